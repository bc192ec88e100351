// CMyButton: creation on the platform's button class and the owner-draw
// message handed back to the object.
#include "ui/controls/MyButton.h"

#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(CMyButton, CWnd, 1)

CMyButton::CMyButton()
{
    RegisterStandardControls();
}

CMyButton::~CMyButton()
{
    DestroyWindow();
}

BOOL CMyButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CMyButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CMyButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
