// CDC: the class library's device context object over an HDC, and the
// memory contexts made from it. Every member passes to the handle-level
// call of the same name (DCApi.h, RasterOps.h, Text.h); the object owns a
// context it created and deletes it when it goes away.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/PrintDoc.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/Text.h"

// Draws through one handle and answers questions through another: the inline setters and drawing
// calls go to m_hDC, while the inline attribute getters and unit conversions read m_hAttribDC.
// Code that points the two at different contexts must keep their attributes in step, or a getter
// will not report what a setter just stored. Overloads taking a point, size, rectangle or CString
// mostly unpack it and call the plain form; where that form is virtual, one override in a derived
// class serves both. A context has to be created or attached before the other calls have anything
// to work on. Printing then runs StartDoc, StartPage, drawing, EndPage and finally EndDoc.
class CFont;
class CWnd;

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    // The member initialisers do all the work: both handles start null, and the object is neither
    // printing nor owning. Nothing is created until a Create call or Attach.
    CDC() = default;
    ~CDC() override;
    // Copying is ruled out because two objects holding the same owned handle would both delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The object attached to a context, or a temporary one that lives as
    // long as the context; null for null.
    static CDC* FromHandle(HDC hDC);
    // Null means the object holds no context. The object itself must exist, since the member is
    // read without testing this.
    HDC GetSafeHdc() const { return m_hDC; }
    // Lets a CDC be passed straight to the handle-level calls. Ownership does not move with the
    // handle, so the result must not be kept beyond the life of the context.
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();

    // Shares its name with the handle-level function. Inside the class an unqualified call finds
    // the member first, which is why the inline wrappers write :: before the names they forward
    // to; without it they would call themselves or fail to match.
    BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput,
                  const void* lpInitData);
    BOOL CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput,
                  const void* lpInitData)
    {
        // An information context here is an ordinary one from CreateDC, so it comes with the same
        // ownership and failure result.
        return CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData);
    }
    // A memory context like pDC (the screen when null).
    BOOL CreateCompatibleDC(CDC* pDC);
    // Deletes the context the object holds; FALSE when there is none.
    BOOL DeleteDC();

    // Printed documents (PrintDoc.h).
    int StartDoc(LPDOCINFO lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }
    // Shortcut for a job that needs nothing but a name. The text is not copied here, so it must
    // stay valid for the length of the call.
    int StartDoc(LPCSTR lpszDocName)
    {
        // The empty braces zero the whole structure, so the fields not set below reach StartDoc as
        // null or 0 and not as stack garbage.
        DOCINFO di{};
        // The structure carries its own size, as the Windows calling convention for DOCINFO
        // requires.
        di.cbSize = sizeof(di);
        di.lpszDocName = lpszDocName;
        return ::StartDoc(m_hDC, &di);
    }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    // Ends the job by discarding it, where EndDoc completes it; a job finishes with one or the
    // other.
    int AbortDoc() { return ::AbortDoc(m_hDC); }

    // Saves the state of m_hDC alone; a separate m_hAttribDC is not touched. Keep the returned
    // level if other code may save in between: after saves returning 1 and 2, RestoreDC(1) drops
    // both, while RestoreDC(-1) undoes just the second.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    // Asks the attribute context, so layout code measures the device that m_hAttribDC describes.
    // With LOGPIXELSX at 96, for example, half an inch is 48 device pixels.
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }
    // Reports the flag as it stands. The StartDoc wrappers above do not set it, so starting a job
    // through them leaves the answer unchanged.
    BOOL IsPrinting() const { return m_bPrinting; }
    CWnd* GetWindow() const;

    // Selected objects.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    // The one virtual overload among the typed selections, so a derived context can step in when a
    // font changes. An override in a derived class hides the other SelectObject overloads there
    // unless a using declaration brings them back.
    virtual CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Returns a region kind, not a previous object, because selecting a region copies it into the
    // clipping. There is nothing to select back afterwards, and the caller keeps its region.
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // Goes straight to m_hDC: it passes by the virtual font overload and leaves m_hAttribDC alone.
    // A font selected this way is not seen by GetTextMetrics when the two handles differ. Keep the
    // returned handle and select it back before deleting the new object.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    virtual CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Attributes.
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    // Virtual, like SetBkColor, so a derived context can substitute or record colours. The value
    // returned is the previous colour of m_hDC, which is the one to put back, and not necessarily
    // what GetTextColor reads from m_hAttribDC.
    virtual COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    virtual COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
    int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    int SetStretchBltMode(int nMode) { return ::SetStretchBltMode(m_hDC, nMode); }
    CPoint GetBrushOrg() const;
    CPoint SetBrushOrg(int x, int y);
    // Unpacks the point for the two-number form. The brush origin is in device units, so a logical
    // point has to go through LPtoDP first.
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

    // Mapping.
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    // Set the mode before the extents: outside MM_ISOTROPIC and MM_ANISOTROPIC an extent call
    // succeeds but changes nothing.
    virtual int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    CPoint GetViewportOrg() const;
    virtual CPoint SetViewportOrg(int x, int y);
    // Calls the virtual two-number form, so an override of that one also sees origins given as a
    // point.
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CSize GetViewportExt() const;
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);

    // Converts in place, using the mapping of the attribute context. The default count of 1 fits a
    // single point; for an array, nCount must not exceed its length.
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
    // Treats the rectangle as two points, (left, top) and (right, bottom), relying on RECT and
    // POINT being made of the same LONG fields in that order. The result is not put back in order:
    // in MM_LOMETRIC on a 96-pixel screen with zero origins, device (0, 0, 96, 96) becomes (0, 0,
    // 254, -254), with bottom below top in value. Normalise it before code that expects top <=
    // bottom.
    void DPtoLP(LPRECT lpRect) const
    {
        ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    // Sizes convert by the ratio of the extents' magnitudes, so each
    // component keeps its sign whatever way the axes point.
    void DPtoLP(LPSIZE lpSize) const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
    // The same two-point view as in DPtoLP, so a logical rectangle whose y axis grows upward can
    // come out with its edges in either order.
    void LPtoDP(LPRECT lpRect) const
    {
        ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    void LPtoDP(LPSIZE lpSize) const;
    // Hundredths of a millimetre and device units, in both directions.
    void HIMETRICtoDP(LPSIZE lpSize) const;
    void DPtoHIMETRIC(LPSIZE lpSize) const;
    void HIMETRICtoLP(LPSIZE lpSize) const;
    void LPtoHIMETRIC(LPSIZE lpSize) const;

    // Clipping.
    virtual int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    // Tests against the clipping of m_hDC, not the attribute context, because visibility depends
    // on where the output goes. The point is in logical units.
    virtual BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
    virtual BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
    // The region is in device units, unlike the rectangles given to ExcludeClipRect and
    // IntersectClipRect. A null pRgn is handed on as a null handle and not dereferenced. The
    // clipping takes a copy, so the caller may change or delete its region afterwards.
    int SelectClipRgn(CRgn* pRgn)
    {
        return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr);
    }
    // Combines the region with the present clipping as nMode says, where the one-argument form
    // replaces it.
    int SelectClipRgn(CRgn* pRgn, int nMode)
    {
        return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr, nMode);
    }
    int ExcludeClipRect(int x1, int y1, int x2, int y2)
    {
        return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
    }
    int ExcludeClipRect(LPCRECT lpRect)
    {
        return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    // Can only narrow the clipping. To widen it again, restore a level saved with SaveDC or select
    // a new region.
    int IntersectClipRect(int x1, int y1, int x2, int y2)
    {
        return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
    }
    int IntersectClipRect(LPCRECT lpRect)
    {
        return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
    int OffsetClipRgn(SIZE size) { return ::OffsetClipRgn(m_hDC, size.cx, size.cy); }

    // Lines and shapes.
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // Starts at the current position and leaves out the end point: in MM_TEXT with a 1-pixel pen,
    // going from (0, 0) to (10, 0) paints x = 0 to 9. The next LineTo starts at (10, 0), so joined
    // segments do not paint a corner twice, which matters in inverting mix modes.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    // Begins at the current position and moves it to the last point; Polyline does neither.
    BOOL PolylineTo(const POINT* lpPoints, int nCount)
    {
        return ::PolylineTo(m_hDC, lpPoints, nCount);
    }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT lpRect)
    {
        return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    // x3 and y3 are the full width and height of the corner ellipse, not radii: 20 and 20 give
    // corners of radius 10.
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
    }
    BOOL RoundRect(LPCRECT lpRect, POINT point)
    {
        return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x,
                         point.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT lpRect)
    {
        return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    // A null brush pointer becomes a null handle. The int result of the underlying call is
    // dropped, so a caller cannot learn of a failure here.
    void FillRect(LPCRECT lpRect, CBrush* pBrush)
    {
        ::FillRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
    }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush)
    {
        ::FrameRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
    }
    // Inverting the same rectangle twice brings the original pixels back, provided nothing drew
    // there in between.
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    // Fills with a colour; the background colour stays that colour
    // afterwards, as callers of the class library expect.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // The rectangle is writable because BF_ADJUST in nFlags shrinks it to the area inside the
    // edge. Pass a copy if the outer bounds are still needed.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
    {
        return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
    }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
    {
        return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
    }
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    // Both pointers are dereferenced to get their handles, so neither may be null; FillRect, by
    // contrast, accepts a null brush.
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
    {
        return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight);
    }
    BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, *pRgn); }
    BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }
    // Reads from m_hDC, since the pixels are on the output side. Check for CLR_INVALID, the answer
    // outside the clipping area or the device, before using the result as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    // Reports only success, where SetPixel returns a colour; use it when that colour is not
    // needed.
    BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }

    // Raster operations.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        // The source may be null for operations that use only the brush and the destination. The
        // source handle is its m_hDC, the context its bitmap is selected into.
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc,
                            ySrc, nSrcWidth, nSrcHeight, dwRop);
    }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
    {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent)
    {
        return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight,
                                pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth, nSrcHeight,
                                clrTransparent);
    }
    // The mask is taken by reference, so it cannot be left out as the source context can; it
    // converts to its handle in the call.
    BOOL MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 CBitmap& maskBitmap, int xMask, int yMask, DWORD dwRop)
    {
        return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                         maskBitmap, xMask, yMask, dwRop);
    }
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = nullptr)
    {
        // The bitmap handle travels in the LPARAM data argument, and DST_BITMAP tells the call to
        // read it that way. The type is joined to nFlags by OR, so callers should pass state flags
        // only; a second DST_ type would blend into a different one.
        return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y,
                           size.cx, size.cy, nFlags | DST_BITMAP);
    }
    // pBitmap is dereferenced and must not be null, while a null pBrush is passed on as no brush.
    BOOL DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush = nullptr)
    {
        return DrawState(pt, size, static_cast<HBITMAP>(*pBitmap), nFlags,
                         pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
    }
    // The picture is drawn by lpDrawProc, which receives lData unchanged; whatever lData refers to
    // must stay valid during the call.
    BOOL DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags,
                   HBRUSH hBrush = nullptr)
    {
        return ::DrawState(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy,
                           nFlags | DST_COMPLEX);
    }

    BOOL DrawState(CPoint pt, CSize size, LPCSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE,
                   int nTextLen = 0, HBRUSH hBrush = nullptr)
    {
        // bPrefixText picks whether an ampersand marks the next character as a mnemonic or is
        // drawn as it is. Text from users or file names normally wants FALSE. The default length
        // of 0 stands for a null-terminated string.
        return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText),
                           static_cast<WPARAM>(nTextLen), pt.x, pt.y, size.cx, size.cy,
                           nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
    }

    // Text.
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
    int SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
    virtual BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount)
    {
        return ::TextOut(m_hDC, x, y, lpszString, nCount);
    }
    // Passes the stored length, so the text is not scanned for its end, and goes through the
    // virtual form so that overrides see it.
    BOOL TextOut(int x, int y, const CString& str)
    {
        return TextOut(x, y, str.GetString(), str.GetLength());
    }
    virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString,
                            UINT nCount, const int* lpDxWidths)
    {
        return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                    const int* lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, str.GetString(),
                          static_cast<UINT>(str.GetLength()), lpDxWidths);
    }
    virtual int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const
    {
        return GetTextExtent(str.GetString(), str.GetLength());
    }
    CSize GetOutputTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const
    {
        return GetOutputTextExtent(str.GetString(), str.GetLength());
    }
    // Measures with the font of the attribute context; GetOutputTextMetrics uses that of m_hDC.
    // The answers can differ when the handles do.
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const
    {
        return ::GetTextMetrics(m_hAttribDC, lpMetrics);
    }
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const
    {
        return ::GetTextMetrics(m_hDC, lpMetrics);
    }
    int GetTextFace(int nCount, LPSTR lpszFacename) const
    {
        return ::GetTextFace(m_hAttribDC, nCount, lpszFacename);
    }
    int GetTextFace(CString& rString) const;
    // lpBuffer needs room for nLastChar - nFirstChar + 1 values, as both ends are included: 'A' to
    // 'Z' fills 26.
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, int* lpBuffer) const
    {
        return ::GetCharWidth32(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
    }
    BOOL GetOutputCharWidth(UINT nFirstChar, UINT nLastChar, int* lpBuffer) const
    {
        return ::GetCharWidth32(m_hDC, nFirstChar, nLastChar, lpBuffer);
    }
    int GetTextCharset() const { return ::GetTextCharset(m_hAttribDC); }

    // Target of the inline drawing and setter calls.
    HDC m_hDC = nullptr;
    // Source for the inline attribute getters, device capabilities and unit conversions. Being
    // public, it can be changed apart from m_hDC, and the wrappers do not check that the two
    // agree.
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

protected:
    // Whether the object deletes its context when it goes away.
    bool m_bOwnsDC = false;
};
