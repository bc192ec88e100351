// CDC over the handle-level calls.
#include "platform/win/gdi/DC.h"

#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/Font.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC()
{
    // A wrapper that merely attached to a handle leaves the device context alive and just takes
    // itself out of its record, so that FromHandle does not return a destroyed object.
    if (m_bOwnsDC)
        DeleteDC();
    else
        Detach();
}

// Prefers the object attached to the handle; otherwise it makes a wrapper once and keeps it in the
// device context's record, so repeated calls give the same pointer. An unknown handle gives null.
CDC* CDC::FromHandle(HDC hDC)
{
    gdi::DeviceContext* dc = gdi::LookupDC(hDC);
    if (!dc) return nullptr;
    if (dc->permanent) return dc->permanent;
    if (!dc->temporary)
    {
        dc->temporary = new CDC;
        // The handles are set directly, not through Attach, which would register the wrapper as
        // the permanent object.
        dc->temporary->m_hDC = dc->temporary->m_hAttribDC = hDC;
    }
    return dc->temporary;
}

// Makes this the object FromHandle finds for the handle. It does not take ownership; CreateDC and
// CreateCompatibleDC set m_bOwnsDC themselves afterwards.
BOOL CDC::Attach(HDC hDC)
{
    if (!hDC) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    if (gdi::DeviceContext* dc = gdi::LookupDC(hDC)) dc->permanent = this;
    return TRUE;
}

// Gives the handle back to the caller along with the duty to delete it. The record is cleared only
// if it names this object, so another wrapper attached to the same handle stays registered.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (gdi::DeviceContext* dc = gdi::LookupDC(h))
        if (dc->permanent == this) dc->permanent = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    m_bOwnsDC = false;
    return h;
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput,
                   const void* lpInitData)
{
    // A failed creation arrives as a null handle, which Attach refuses, so the ownership and
    // printing flags are left as they were.
    if (!Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData))) return FALSE;
    m_bOwnsDC = true;
    m_bPrinting = ::GetDeviceCaps(m_hDC, TECHNOLOGY) == DT_RASPRINTER;
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (!Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr))) return FALSE;
    m_bOwnsDC = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    // Detaching first clears the record while the handle still exists, and leaves this object
    // empty, so a second call returns FALSE.
    return ::DeleteDC(Detach());
}

// Returns the object that was selected before, for the caller to select again when done. A null
// pointer changes nothing and returns null; the overloads below work alike.
CPen* CDC::SelectObject(CPen* pPen)
{
    return pPen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, *pPen))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return pBrush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, *pBrush)))
                  : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return pFont ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, *pFont))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return pBitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, *pBitmap)))
                   : nullptr;
}

int CDC::SelectObject(CRgn* pRgn)
{
    // A region replaces the clip and has no previous object to return; the result is the kind of
    // region, or ERROR. A null pointer never reaches SelectClipRgn, where a null region would
    // remove the clipping.
    return pRgn ? ::SelectClipRgn(m_hDC, *pRgn) : ERROR;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    return pObject ? CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::GetBrushOrg() const
{
    POINT p{0, 0};
    ::GetBrushOrgEx(m_hDC, &p);
    return p;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return p;
}

CPoint CDC::GetViewportOrg() const
{
    // Queries of the mapping go to m_hAttribDC and changes to m_hDC; Attach sets both to the same
    // handle.
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Receives the origin from before the change, which is what the mapping setters return so that
    // callers can restore it.
    POINT p{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return p;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT p{0, 0};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &p);
    return p;
}

CSize CDC::GetViewportExt() const
{
    SIZE s{0, 0};
    ::GetViewportExtEx(m_hAttribDC, &s);
    return s;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE s{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &s);
    return s;
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE s{0, 0};
    ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return s;
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return p;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT p{0, 0};
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &p);
    return p;
}

CSize CDC::GetWindowExt() const
{
    SIZE s{0, 0};
    ::GetWindowExtEx(m_hAttribDC, &s);
    return s;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE s{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &s);
    return s;
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE s{0, 0};
    ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return s;
}

// Scales by the extents alone, as a size has no origin, and by their absolute values, so that a
// flipped axis does not turn it negative. With a window extent of 1000 over a viewport extent of
// 500, 50 pixels become 100 units.
void CDC::DPtoLP(LPSIZE lpSize) const
{
    if (!lpSize) return;
    const CSize win = GetWindowExt(), vp = GetViewportExt();
    lpSize->cx = MulDiv(lpSize->cx, std::abs(win.cx), std::abs(vp.cx));
    lpSize->cy = MulDiv(lpSize->cy, std::abs(win.cy), std::abs(vp.cy));
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    if (!lpSize) return;
    const CSize win = GetWindowExt(), vp = GetViewportExt();
    lpSize->cx = MulDiv(lpSize->cx, std::abs(vp.cx), std::abs(win.cx));
    lpSize->cy = MulDiv(lpSize->cy, std::abs(vp.cy), std::abs(win.cy));
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const
{
    if (!lpSize) return;
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch: at 96 pixels per inch, 1270
    // become 48.
    lpSize->cx = MulDiv(lpSize->cx, GetDeviceCaps(LOGPIXELSX), 2540);
    lpSize->cy = MulDiv(lpSize->cy, GetDeviceCaps(LOGPIXELSY), 2540);
}

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const
{
    if (!lpSize) return;
    lpSize->cx = MulDiv(lpSize->cx, 2540, GetDeviceCaps(LOGPIXELSX));
    lpSize->cy = MulDiv(lpSize->cy, 2540, GetDeviceCaps(LOGPIXELSY));
}

void CDC::HIMETRICtoLP(LPSIZE lpSize) const
{
    // Goes through pixels, so the result is rounded twice. Both steps ignore a null pointer.
    HIMETRICtoDP(lpSize);
    DPtoLP(lpSize);
}

void CDC::LPtoHIMETRIC(LPSIZE lpSize) const
{
    LPtoDP(lpSize);
    DPtoHIMETRIC(lpSize);
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT p{0, 0};
    ::MoveToEx(m_hDC, x, y, &p);
    return p;
}

// Also leaves clr as the background colour of the device context, which later text and other
// drawing that uses it will see.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (!lpRect) return;
    ::SetBkColor(m_hDC, clr);
    HBRUSH brush = ::CreateSolidBrush(clr);
    ::FillRect(m_hDC, lpRect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const RECT rc{x, y, x + cx, y + cy};
    FillSolidRect(&rc, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (!lpRect) return;
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top and left edges stop one pixel short, leaving the top right and bottom left corners
    // to the other colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // A width of -1 puts the edge inside the rectangle: for x 10 and cx 20 it runs from 30 back to
    // 29. This counts on FillRect accepting reversed edges.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}
