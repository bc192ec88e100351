// The GDI object wrappers.
#include "platform/win/gdi/GdiObject.h"

#include "platform/base/Exceptions.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/SysColors.h"

// Wraps GDI handles in owning objects. A creating method calls the global function of the same
// purpose and hands the result to Attach, which turns a null handle into FALSE; the constructors
// that create turn that FALSE into an exception. Attach and Detach keep two links in step: the
// handle in the wrapper, and the pointer back to the wrapper in the handle's record. FromHandle
// follows the second link, and destruction goes through DeleteObject, which detaches before it
// deletes.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace
{

BitmapResourceLoader g_bitmapResourceLoader = nullptr;

// The class made here must agree with the kind, because the typed FromHandle methods cast the
// result without a check. Kinds without a case, such as palettes, get a plain CGdiObject. The
// wrapper starts without a handle; the caller sets it.
CGdiObject* NewWrapper(gdi::Kind kind)
{
    switch (kind)
    {
    case gdi::Kind::Pen:
        return new CPen;
    case gdi::Kind::Brush:
        return new CBrush;
    case gdi::Kind::Bitmap:
        return new CBitmap;
    case gdi::Kind::Region:
        return new CRgn;
    case gdi::Kind::Font:
        return gdi::NewFontWrapper();
    default:
        return new CGdiObject;
    }
}

} // namespace

// Does nothing for an object that is empty or was detached, so Detach is the way to let a handle
// outlive its wrapper.
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// An attached object takes precedence over a temporary wrapper, and an unknown handle gives null.
// The temporary one is made once and kept in the record, so repeated calls return the same
// pointer; callers must not delete it.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    std::shared_ptr<gdi::GdiObj> obj = gdi::FindObject(hObject);
    if (!obj) return nullptr;
    if (obj->permanent) return obj->permanent;
    if (!obj->temporary)
    {
        obj->temporary = NewWrapper(obj->kind);
        // Set directly and not through Attach, which would register the temporary wrapper as the
        // permanent one.
        obj->temporary->m_hObject = hObject;
    }
    return obj->temporary;
}

// A null handle is refused before anything changes, so a failed create leaves the object holding
// what it had. For example, when CreatePen fails on a CPen that already has a pen, the old pen
// stays.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject) return FALSE;
    // Attaching the handle already held must stop here; going on would delete the very object
    // being attached.
    if (m_hObject == hObject) return TRUE;
    // An object owns its handle: creating again (a window object made a
    // second time, say) deletes the one it held, which would otherwise leak
    // and keep pointing back at this object after it is gone.
    if (m_hObject) DeleteObject();
    m_hObject = hObject;
    if (auto obj = gdi::FindObject(hObject)) obj->permanent = this;
    return TRUE;
}

// Passes ownership to the caller, who must now delete the handle; null when none was held.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (auto obj = gdi::FindObject(h))
        if (obj->permanent == this) obj->permanent = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Detach runs first, as the argument, so both links are already cut when the global function
    // deletes the object. This matters for records that survive the call, such as stock objects,
    // which would otherwise still point to this wrapper.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

// Stock handles can be held like others, since deleting one does nothing. With several wrappers on
// one stock handle, FromHandle returns the last one attached.
BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // If this throws, the base part is still destroyed, but it holds no handle then, so nothing is
    // deleted.
    if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
           const DWORD* lpStyle)
{
    if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle)) AfxThrowResourceException();
}

// The handle must be a pen's: the cast is unchecked. Null stays null.
CPen* CPen::FromHandle(HPEN hPen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(hPen));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
                     const DWORD* lpStyle)
{
    return Attach(::ExtCreatePen(static_cast<DWORD>(nPenStyle), static_cast<DWORD>(nWidth),
                                 pLogBrush, static_cast<DWORD>(nStyleCount), lpStyle));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    return Attach(::CreatePenIndirect(lpLogPen));
}

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}

// A null pBitmap also ends in the exception, since CreatePatternBrush answers FALSE for it.
CBrush::CBrush(CBitmap* pBitmap)
{
    if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return Attach(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap && Attach(::CreatePatternBrush(*pBitmap));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

// The brush belongs to the system, so the delete made when this object goes away leaves it in
// place.
BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return Attach(::GetSysColorBrush(nIndex));
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* lpBitmap)
{
    return Attach(::CreateBitmapIndirect(lpBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // Without a context this fails before Attach, so a bitmap already held is kept.
    return pDC && Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}

// Returning the old loader lets a caller put it back later.
BitmapResourceLoader SetBitmapResourceLoader(BitmapResourceLoader pfnLoader)
{
    const BitmapResourceLoader pfnOld = g_bitmapResourceLoader;
    g_bitmapResourceLoader = pfnLoader;
    return pfnOld;
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    // The loader makes a new bitmap for each call, so this object can own it; a null from the
    // loader becomes FALSE in Attach.
    return g_bitmapResourceLoader && Attach(g_bitmapResourceLoader(lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // The id travels inside the pointer value, so a loader must tell ids from names before reading
    // the pointer as a string.
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    return static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(dwCount), lpBits));
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    return static_cast<DWORD>(::SetBitmapBits(*this, dwCount, lpBits));
}

CRgn* CRgn::FromHandle(HRGN hRgn)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateEllipticRgnIndirect(lpRect));
}

// Writes into the region this object already holds and attaches nothing, so one of the create
// methods must have succeeded first. A null argument is passed on as a null handle.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn(*this, pRgn1 ? static_cast<HRGN>(*pRgn1) : nullptr,
                        pRgn2 ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}

// Copies the area, not the handle, so the two regions stay independent. RGN_COPY uses only the
// first source, hence the null second one.
int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return ::CombineRgn(*this, pRgnSrc ? static_cast<HRGN>(*pRgnSrc) : nullptr, nullptr, RGN_COPY);
}
