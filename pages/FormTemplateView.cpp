/*
 * Opens the generic page editor as a view of the main window and lends the same function to the
 * action registry, where a caller gets 1 for an opened view and 0 for none.
 */
#include "pages/FormTemplateView.h"

#include "forms/PageDataInputView.h"
#include "platform/base/WaitCursor.h"
#include "platform/win/framework/AppLoop.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

CView* OpenFormTemplateView(const CString& strTitle, const CString& strCode)
{
    auto* pFrame = dynamic_cast<CMultiViewFrame*>(AfxGetMainWnd());
    if (!pFrame) return nullptr;
    CWaitCursor wait;
    // A null code stands for a new page, so an empty string is turned into null.
    return pFrame->ActiveView(RUNTIME_CLASS(CPageDataInputViewEx), strTitle,
                              strCode.IsEmpty() ? nullptr : strCode.GetString());
}

void RegisterPageActions()
{
    CNamedActions::Register(kOpenFormTemplateView, [](const NamedActionArgs& args)
                            { return OpenFormTemplateView(args.strTitle, args.strCode) ? 1 : 0; });
}
