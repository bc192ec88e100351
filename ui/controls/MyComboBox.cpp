// CMyComboBox: creation on the platform's combo-box class and the
// owner-draw messages handed back to the object.
#include "ui/controls/MyComboBox.h"

#include "platform/win/ctrl/ComboBox.h"

IMPLEMENT_DYNCREATE(CMyComboBox, CWnd)

CMyComboBox::CMyComboBox()
{
    AfxRegisterComboBoxClass();
}

CMyComboBox::~CMyComboBox()
{
    DestroyWindow();
}

BOOL CMyComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CMyComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CMyComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CMyComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CMyComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CMyComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = TRUE;
    switch (message)
    {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        result = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult) *pResult = result;
    return TRUE;
}
