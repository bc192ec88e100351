// CMyComboBox: creation on the platform's combo-box class and the
// owner-draw messages handed back to the object.
#include "ui/controls/MyComboBox.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ReflectItems.h"

// Wraps a standard combo box in an object that answers its own owner-draw messages: OnChildNotify
// offers a message to ReflectItemMessage first and passes to CWnd what that does not take.
IMPLEMENT_DYNCREATE(CMyComboBox, CWnd)

CMyComboBox::CMyComboBox()
{
    AfxRegisterComboBoxClass();
}

CMyComboBox::~CMyComboBox()
{
    // Destroyed here, the window goes while the object is still a CMyComboBox, so messages sent
    // during destruction still find its overrides.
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
    if (ctrl::ReflectItemMessage(*this, message, lParam, pResult)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
