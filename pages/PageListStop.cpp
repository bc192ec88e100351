// The Stop Execute walk of the order lists.
#include "pages/PageListStop.h"

#include "common/LanguageTable.h"
#include "common/business/PageState.h"
#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"
#include "lists/ListViewShared.h"
#include "pages/PageListTransmit.h"
#include "platform/base/MessageBox.h"

namespace
{
// The text is translated before it is filled in, so the language table is asked for the sentence
// with its %s still in place, and a translation has to keep exactly one %s for the page code.
void ShowStateMessage(LPCTSTR lpszFormat, const CString& strCode)
{
    CString strText;
    strText.Format(TranslateText(lpszFormat).GetString(), strCode.GetString());
    AfxMessageBox(strText, MB_OK);
}
} // namespace

int RunStopExecute(LPCTSTR lpszTable, const std::vector<CString>& codes, StopRoutine pfnStop)
{
    // Counts only the routines that returned nonzero. With three codes in the states 1, 0 and 1,
    // where the first routine returns 0, the second shows its message and the result is 1.
    int nStopped = 0;
    for (const CString& strCode : codes)
    {
        // The state is asked for each code in its turn, after the stops before it have run, and
        // not once for the whole selection.
        switch (GetCheckedState(lpszTable, strCode))
        {
        case 1:
            if (pfnStop(strCode)) ++nStopped;
            break;
        case -1:
            ShowStateMessage("Page %s is StopExecuted, can't be STOPEXECUTE again!", strCode);
            break;
        case 0:
            ShowStateMessage("Page %s is not CHECKED, can't be STOPEXECUTE again!", strCode);
            break;
        default:
            ShowStateMessage("Page %s is FINISHED, can't be STOPEXECUTE again!", strCode);
            break;
        }
    }
    return nStopped;
}

int RunPageListStop(CDLTreeListView& list, LPCTSTR lpszTable, StopRoutine pfnStop)
{
    // These tests must come before the codes are collected: GetSelectedPageCodes also returns
    // nothing without a grid or key column, and the user would then be told to select a row.
    CDLDBGrid* pGrid = list.GetGrid();
    if (!pGrid || pGrid->TableName.IsEmpty() || pGrid->GetKeyColumn() < 0)
    {
        AfxMessageBox(ListViewShared::StringText(IDS_NO_TABLE_OR_KEY,
                                                 "Table Name or Key field name can't be null!"));
        return 0;
    }
    const std::vector<CString> codes = GetSelectedPageCodes(list);
    if (codes.empty())
    {
        AfxMessageBox(ListViewShared::StringText(IDS_LIST_SELECT_A_ROW, "You must select a row!"));
        return 0;
    }
    const int nStopped = RunStopExecute(lpszTable, codes, pfnStop);
    // Refreshes even when nothing was stopped. It waits until the walk is over; the codes were
    // copied out of the grid, so the walk itself needs no rows.
    list.OnRefresh();
    return nStopped;
}
