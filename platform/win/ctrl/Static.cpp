// CStatic: messages of the "Static" control and the owner-draw reflection.
#include "platform/win/ctrl/Static.h"

#include "platform/win/image/ResourceImage.h"

// Turns calls into messages for the "Static" window, which holds the icon or bitmap handle; the
// object stores neither. Drawing comes the other way: the parent reflects WM_DRAWITEM to
// OnChildNotify, which passes it to the virtual DrawItem.
IMPLEMENT_DYNAMIC(CStatic, CWnd)

CStatic::CStatic()
{
    RegisterStandardControls();
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}

HICON CStatic::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(STM_GETICON));
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(
        SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Messages other than WM_DRAWITEM keep the base handling. For WM_DRAWITEM, TRUE reports it as
    // handled, even when DrawItem is not overridden and draws nothing.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
