// The page list with report templates and stored columns.
#include "pages/BasicPageViewEx.h"

#include "grid/DLDBGrid.h"
#include "grid/GridColumnDesign.h"
#include "lists/ListReport.h"
#include "lists/ListViewShared.h"
#include "platform/win/res/Menu.h"

// Adds printing, template editing and column commands to the page list and hands the actual work
// to ListReport. Both print commands end in PrintList, which collects the report name, condition
// and filter through virtual getters, so a derived list can replace one of them and keep the rest.
// The getters and commands that use the grid test it first.
IMPLEMENT_DYNCREATE(CBasicPageViewEx, CBasicPageView)

BEGIN_MESSAGE_MAP(CBasicPageViewEx, CBasicPageView)
ON_COMMAND(ID_LIST_EDIT_REPORT, OnEditReportTemplate)
ON_COMMAND_RANGE(ID_GRID_ADD_FIELD_BEFORE, ID_GRID_MOVE_FIELD_RIGHT, OnColumnCommand)
ON_COMMAND(ID_LIST_PRINT, OnFilePrint)
ON_COMMAND(ID_LIST_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

void CBasicPageViewEx::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageView::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    CGridColumnDesign::AppendColumnItems(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CBasicPageViewEx::GetReportName(CString& strName)
{
    strName = ListReport::ReportName(m_pGrid ? m_pGrid->GetTitle() : CString());
}

void CBasicPageViewEx::GetReportCondition(CString& strCondition)
{
    // Emptied rather than left alone, so a string the caller has used before brings no old
    // condition into the report.
    strCondition.Empty();
}

void CBasicPageViewEx::GetReportFilter(CString& strFilter)
{
    strFilter = m_pGrid ? ListReport::ReportFilter(*m_pGrid) : CString();
}

void CBasicPageViewEx::LoadListLayout()
{
    if (m_pGrid) ListReport::LoadListLayout(*m_pGrid);
}

void CBasicPageViewEx::OnEditReportTemplate()
{
    CString strName;
    GetReportName(strName);
    ListReport::EditReportTemplate(strName, FALSE);
}

void CBasicPageViewEx::OnColumnCommand(UINT nID)
{
    // One handler serves the whole id range of the message map, so nID tells the column commands
    // apart and their ids have to stay within that range.
    if (m_pGrid) ListReport::RunColumnCommand(nID, *m_pGrid, this);
}

void CBasicPageViewEx::PrintList(BOOL bPreview)
{
    CString strName, strCondition, strFilter;
    GetReportName(strName);
    GetReportCondition(strCondition);
    GetReportFilter(strFilter);
    // The rows print in the order the list shows them.
    ListReport::PrintList(strName, strCondition, strFilter, FALSE, bPreview,
                          m_pGrid ? m_pGrid->GetOrderText() : CString());
}

void CBasicPageViewEx::OnFilePrint()
{
    PrintList(FALSE);
}

void CBasicPageViewEx::OnFilePrintPreview()
{
    PrintList(TRUE);
}
