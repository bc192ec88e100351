// Lists configured after their window exists.
#include "lists/ListOpening.h"

#include "grid/DLDBGrid.h"
#include "lists/BasicListViewEx.h"
#include "platform/win/framework/AppLoop.h"
#include "ui/frames/MultiViewFrame.h"

// Opens a list in two halves: one hands back a newly made view, the caller gives its grid a query
// and columns, and the other fills and shows it.
CBasicListViewEx* OpenFreshList(const CString& strTitle, const CRuntimeClass* pViewClass)
{
    auto* pFrame = dynamic_cast<CMultiViewFrame*>(AfxGetMainWnd());
    if (!pFrame) return nullptr;
    const CRuntimeClass* pClass = RUNTIME_CLASS(CBasicListViewEx);
    if (pViewClass && pViewClass->IsDerivedFrom(pClass)) pClass = pViewClass;
    // FindView comes first because ActiveView also creates a missing view, which would then be
    // made only to be closed.
    if (pFrame->FindView(pClass, strTitle, nullptr) >= 0 && pFrame->ActiveView(pClass, strTitle))
        pFrame->CloseActiveView();
    return dynamic_cast<CBasicListViewEx*>(pFrame->ActiveView(pClass, strTitle));
}

void ShowConfiguredList(CBasicListViewEx& list)
{
    CDLDBGrid* pGrid = list.GetGrid();
    // Restored before the initial update, so its query fills columns that are already in their
    // saved state.
    if (pGrid) pGrid->LoadColumnState();
    list.OnInitialUpdate();
    if (pGrid && pGrid->m_hWnd) pGrid->FillPage();
    // The main window brings its view tabs up to date with its title.
    if (auto* pFrame = dynamic_cast<CMultiViewFrame*>(AfxGetMainWnd()))
        pFrame->OnUpdateFrameTitle(TRUE);
}
