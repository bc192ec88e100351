// CEBBaseView: the title and the close request.
#include "ui/frames/EBBaseView.h"

#include "ui/frames/MultiViewFrame.h"

// Saves a view's record and asks the parent window to close the view, with commands 1 and 2 as
// entries to the two virtual methods that do it.
IMPLEMENT_DYNCREATE(CEBBaseView, CResizableView)

BEGIN_MESSAGE_MAP(CEBBaseView, CResizableView)
ON_WM_CREATE()
ON_COMMAND(1, OnSaveAndCloseCommand)
ON_COMMAND(2, OnCloseCommand)
END_MESSAGE_MAP()

CEBBaseView::CEBBaseView() = default;

int CEBBaseView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CResizableView::OnCreate(lpCreateStruct) == -1) return -1;
    SetWindowText(m_strTitle);
    return 0;
}

void CEBBaseView::OnRecordLoaded() {}

void CEBBaseView::UpdateCodeFromKeyField() {}

void CEBBaseView::SaveAndClose()
{
    UpdateCodeFromKeyField();
    // A zero from SaveRecord keeps the view open. The base version returns zero, so a view has to
    // override it to close this way.
    if (SaveRecord())
    {
        if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_CLOSEVIEW, 0, 0);
    }
}

void CEBBaseView::CloseView()
{
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_CLOSEVIEW, 0, 0);
}

BOOL CEBBaseView::SaveRecord()
{
    return 0;
}

void CEBBaseView::OnSaveAndCloseCommand()
{
    SaveAndClose();
}

void CEBBaseView::OnCloseCommand()
{
    CloseView();
}
