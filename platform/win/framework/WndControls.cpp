// CWnd: the font, the caret and the scroll bars of a window, as thin
// wrappers over the window system.
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // WM_SETFONT takes a null handle to mean the system font, so passing no font puts the window
    // back to that one.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    auto hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The answer is null while the window uses the system font, so callers must be ready for no
    // object.
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight);
}

// The value 1 in place of a bitmap handle is the window system's own code for a gray caret; no
// bitmap object stands behind it.
void CWnd::CreateGrayCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), nWidth, nHeight);
}

void CWnd::CreateCaret(CBitmap* pBitmap)
{
    // A caret picture is not drawn: the caret takes the picture's size and
    // is solid.
    BITMAP bm{};
    // Without a bitmap the record stays zeroed, so the caret is requested with width and height 0.
    if (pBitmap) pBitmap->GetBitmap(&bm);
    ::CreateCaret(m_hWnd, nullptr, bm.bmWidth, bm.bmHeight);
}

void CWnd::ShowCaret()
{
    ::ShowCaret(m_hWnd);
}

void CWnd::HideCaret()
{
    ::HideCaret(m_hWnd);
}

CPoint CWnd::GetCaretPos()
{
    CPoint point;
    ::GetCaretPos(&point);
    return point;
}

void CWnd::SetCaretPos(POINT point)
{
    ::SetCaretPos(point.x, point.y);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // Only a missing record gives FALSE. The position that the system call returns is dropped, and
    // the caller must have filled in cbSize and fMask itself.
    if (!lpScrollInfo) return FALSE;
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!lpScrollInfo) return FALSE;
    // Size and mask are written here, so whatever the caller left in these two fields is
    // overwritten; nMask alone decides which values come back.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

// Gives the highest position the thumb can reach, which is less than nMax once a page size is set.
// With range 0 to 99 and page 10, lastPage is 9 and the limit is 90; with page 0 it is 99.
int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, nBar, &si)) return 0;
    const int lastPage = si.nPage > 0 ? static_cast<int>(si.nPage) - 1 : 0;
    // A page larger than the range would push the limit below the minimum, so nMin is returned
    // then: range 0 to 99 with page 200 gives 0, not -100.
    return si.nMax - lastPage > si.nMin ? si.nMax - lastPage : si.nMin;
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    return nullptr;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags)
{
    // Without a region object no update region is asked for. Otherwise prgnUpdate must already own
    // a region, because the call changes that region and does not create one.
    return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                            prgnUpdate ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr,
                            lpRectUpdate, flags);
}
