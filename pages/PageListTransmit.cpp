// Follow-on commands run from a page list.
#include "pages/PageListTransmit.h"

#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"
#include "lists/ListViewShared.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/AppLoop.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/ViewHooks.h"

void CFrameMadePageOpener::OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                                        const CString& strCode)
{
    // The cast gives null both when there is no main window and when it is another kind of frame;
    // in either case nothing is opened.
    auto* pFrame = dynamic_cast<CMultiViewFrame*>(AfxGetMainWnd());
    if (!pFrame) return;
    const CRuntimeClass* pListClass = CRuntimeClass::FromName(lpszListClass);
    const CRuntimeClass* pEditorClass = CRuntimeClass::FromName(lpszEditorClass);
    // Both classes are looked up before a view is opened, so a missing editor class does not leave
    // the list opened alone.
    if (!pListClass || !pEditorClass) return;
    CView* pList = pFrame->ActiveView(pListClass);
    if (!pList) return;
    // The list is activated first and the editor second, so the editor ends up in front and the
    // list already exists to be handed to it.
    CView* pEditor = pFrame->ActiveView(pEditorClass, "", strCode);
    auto* pEntry = dynamic_cast<IDataEntryView*>(pEditor);
    if (!pEntry) return;
    pEntry->SetListView(pList);
    // As the list's own New and Modify do: the list's grid unlinks the
    // editor when the list's tab closes first, so the editor never reaches
    // into a destroyed list.
    if (auto* pListView = dynamic_cast<CDLTreeListView*>(pList))
        if (CDLDBGrid* pGrid = pListView->GetGrid()) pGrid->RememberView(pEditor);
}

// Returns copies of the cell texts, so the codes stay usable after the grid is refreshed or its
// selection changes. A negative row number ends the walk, which makes the result empty when no row
// is selected.
std::vector<CString> GetSelectedPageCodes(CDLTreeListView& list)
{
    std::vector<CString> codes;
    CDLDBGrid* pGrid = list.GetGrid();
    if (!pGrid) return codes;
    const int nKey = pGrid->GetKeyColumn();
    if (nKey < 0) return codes;
    for (int nRow = pGrid->GetFirstSelectedRow(); nRow >= 0; nRow = pGrid->GetNextSelectedRow(nRow))
        codes.push_back(pGrid->GetCellText(nRow, nKey));
    return codes;
}

BOOL RunPageListTransmit(CDLTreeListView& list, const CTransmitCommand& command,
                         IMadePageOpener* pOpener)
{
    // The table and key are tested before the selection, because a missing key column would also
    // give an empty code list and so the wrong message.
    CDLDBGrid* pGrid = list.GetGrid();
    if (!pGrid || pGrid->TableName.IsEmpty() || pGrid->GetKeyColumn() < 0)
    {
        AfxMessageBox(ListViewShared::StringText(IDS_NO_TABLE_OR_KEY,
                                                 "Table Name or Key field name can't be null!"));
        return FALSE;
    }
    const std::vector<CString> codes = GetSelectedPageCodes(list);
    if (codes.empty())
    {
        AfxMessageBox(ListViewShared::StringText(IDS_LIST_SELECT_A_ROW, "You must select a row!"));
        list.SetFocus();
        return FALSE;
    }
    // Lives only until this function returns, so the command may use the opener during its run but
    // must not keep the pointer. It is passed only when the caller gave no opener of its own.
    CFrameMadePageOpener frameOpener;
    if (RunTransmitCommand(command, codes, pOpener ? pOpener : &frameOpener)) return TRUE;
    list.SetFocus();
    return FALSE;
}
