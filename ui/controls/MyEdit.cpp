// CMyEdit: creation on the platform's edit class.
#include "ui/controls/MyEdit.h"

IMPLEMENT_DYNCREATE(CMyEdit, CWnd)

CMyEdit::CMyEdit()
{
    RegisterStandardControls();
}

CMyEdit::~CMyEdit()
{
    DestroyWindow();
}

BOOL CMyEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}
