// The record list with report templates and stored columns.
#include "lists/BasicListViewEx.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/GridColumnDesign.h"
#include "lists/ListReport.h"
#include "lists/ListViewShared.h"
#include "platform/base/MessageBox.h"
#include "platform/win/res/Menu.h"

// Adds report printing, template editing and stored columns to the tree list. Printing and
// previewing both end in PrintList, which gathers the name, condition and filter from the virtual
// GetReport methods, takes the order from the grid and passes them all to ListReport. Commands
// that depend on the list's query consult TellMissingQuery, which shows a message when the SQL is
// blank.
IMPLEMENT_DYNCREATE(CBasicListViewEx, CDLTreeListView)

BEGIN_MESSAGE_MAP(CBasicListViewEx, CDLTreeListView)
ON_COMMAND(ID_LIST_EDIT_REPORT, OnEditReport)
ON_COMMAND_RANGE(ID_GRID_ADD_FIELD_BEFORE, ID_GRID_MOVE_FIELD_RIGHT, OnColumnCommand)
ON_COMMAND(ID_GRID_PROPERTIES, OnGridProperties)
ON_COMMAND(ID_LIST_PRINT, OnFilePrint)
ON_COMMAND(ID_LIST_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

void CBasicListViewEx::BuildContextMenu(CMenu* pMenu)
{
    CDLTreeListView::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    CGridColumnDesign::AppendSetupGridPopup(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CBasicListViewEx::GetReportCondition(CString& strCondition)
{
    // Clears whatever the caller's string held, so no old text gets into the report.
    strCondition.Empty();
}

void CBasicListViewEx::GetReportFilter(CString& strFilter)
{
    strFilter = m_pGrid ? ListReport::ReportFilter(*m_pGrid) : CString();
}

void CBasicListViewEx::GetReportName(CString& strName)
{
    // The user's own title wins over the grid's. With neither a title nor a grid, an empty text
    // goes to ReportName.
    const CString strText =
        !m_sReportTitle.IsEmpty() ? m_sReportTitle : (m_pGrid ? m_pGrid->GetTitle() : CString());
    strName = ListReport::ReportName(strText);
}

void CBasicListViewEx::LoadListLayout()
{
    if (m_pGrid) ListReport::LoadListLayout(*m_pGrid);
}

void CBasicListViewEx::OnEditReport()
{
    CString strName;
    GetReportName(strName);
    // The flag tells a template of the user's own from a built-in one.
    ListReport::EditReportTemplate(strName, !m_sReportTitle.IsEmpty());
}

void CBasicListViewEx::OnColumnCommand(UINT nID)
{
    if (!m_pGrid) return;
    // A column is added by the name of a field of the query: a sheet
    // without a query is told to get one first, and no name is asked.
    if ((nID == ID_GRID_ADD_FIELD_BEFORE || nID == ID_GRID_ADD_FIELD_AFTER) && TellMissingQuery())
        return;
    // An add command gets here only when there is SQL, so the message after this call is meant for
    // the other commands, such as moving a column.
    ListReport::RunColumnCommand(nID, *m_pGrid, this);
    // The columns are kept, but without a SELECT they show no rows.
    TellMissingQuery();
}

void CBasicListViewEx::OnGridProperties()
{
    if (TellMissingQuery()) return;
    AfxMessageBox(TranslateText("The query of this list is fixed; its columns are set with the "
                                "other commands of Setup Grid."),
                  MB_OK | MB_ICONINFORMATION);
}

BOOL CBasicListViewEx::TellMissingQuery()
{
    // FALSE here means only that nothing was told. Callers that go on to use the grid must test it
    // themselves.
    if (!m_pGrid) return FALSE;
    CString strSql = m_pGrid->SQLText;
    // Trims a copy, so SQL made of blanks counts as missing while the grid's own text stays
    // unchanged.
    strSql.Trim();
    if (!strSql.IsEmpty()) return FALSE;
    CString strMsg;
    strMsg.Format(TranslateText("Data sheet '%s' has no SQL yet. In Basic > Custom Lists select it, "
                                "right-click > Properties, give it its SQL and table, then open it "
                                "again."),
                  m_pGrid->GetTitle().GetString());
    AfxMessageBox(strMsg, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CBasicListViewEx::RunQueryBeforeColumns()
{
    if (!m_pGrid || TellMissingQuery()) return;
    // A grid that already has a field is left alone, so its query is not run a second time.
    if (m_pGrid->m_hWnd && m_pGrid->GetFieldCount() < 1) m_pGrid->Requery();
}

void CBasicListViewEx::PrintList(BOOL bPreview)
{
    CString strName, strCondition, strFilter;
    // These calls are virtual, so a report list can replace one part and keep the others.
    GetReportName(strName);
    GetReportCondition(strCondition);
    GetReportFilter(strFilter);
    // The rows print in the order the list shows them.
    ListReport::PrintList(strName, strCondition, strFilter, !m_sReportTitle.IsEmpty(), bPreview,
                          m_pGrid ? m_pGrid->GetOrderText() : CString());
}

// This class's message map is searched before its base's, so this handler takes the place of the
// CView::OnFilePrint entry there.
void CBasicListViewEx::OnFilePrint()
{
    PrintList(FALSE);
}

void CBasicListViewEx::OnFilePrintPreview()
{
    PrintList(TRUE);
}
