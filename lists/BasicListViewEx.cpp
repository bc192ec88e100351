// The record list with report templates and stored columns.
#include "lists/BasicListViewEx.h"

#include "grid/DLDBGrid.h"
#include "grid/GridColumnDesign.h"
#include "lists/ListReport.h"
#include "lists/ListViewShared.h"
#include "platform/win/res/Menu.h"

IMPLEMENT_DYNCREATE(CBasicListViewEx, CDLTreeListView)

BEGIN_MESSAGE_MAP(CBasicListViewEx, CDLTreeListView)
ON_COMMAND(ID_LIST_EDIT_REPORT, OnEditReport)
ON_COMMAND_RANGE(ID_GRID_ADD_FIELD_BEFORE, ID_GRID_MOVE_FIELD_RIGHT, OnColumnCommand)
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
    strCondition.Empty();
}

void CBasicListViewEx::GetReportFilter(CString& strFilter)
{
    strFilter = m_pGrid ? ListReport::ReportFilter(*m_pGrid) : CString();
}

void CBasicListViewEx::GetReportName(CString& strName)
{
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
    ListReport::EditReportTemplate(strName, !m_sReportTitle.IsEmpty());
}

void CBasicListViewEx::OnColumnCommand(UINT nID)
{
    if (m_pGrid) ListReport::RunColumnCommand(nID, *m_pGrid, this);
}

void CBasicListViewEx::PrintList(BOOL bPreview)
{
    CString strName, strCondition, strFilter;
    GetReportName(strName);
    GetReportCondition(strCondition);
    GetReportFilter(strFilter);
    // The rows print in the order the list shows them.
    ListReport::PrintList(strName, strCondition, strFilter, !m_sReportTitle.IsEmpty(), bPreview,
                          m_pGrid ? m_pGrid->GetOrderText() : CString());
}

void CBasicListViewEx::OnFilePrint()
{
    PrintList(FALSE);
}

void CBasicListViewEx::OnFilePrintPreview()
{
    PrintList(TRUE);
}
