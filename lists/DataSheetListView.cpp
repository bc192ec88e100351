// The data sheets as icons, and the opening of a sheet.
#include "lists/DataSheetListView.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "grid/DataSheetSetupDlg.h"
#include "lists/BasicListViewEx.h"
#include "lists/ListOpening.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "posting/CheckDispatch.h"
#include "report/print/TemplateRoundTrip.h"
#include "transmit/TransmitRoutines.h"
#include "ui/frames/MultiViewFrame.h"

// Shows the top-level data sheets as icons and turns a chosen one into a working list window. The
// view supplies the table, the row filter and the command numbers, and its handlers pass creating,
// editing and deleting on to shared icon-list helpers. A double click hands the selected title to
// OpenDataSheet, which opens a fresh list, reads the sheet's row by that title and copies query,
// keys, rights number and routines into the list. ShowConfiguredList has to come after those
// settings, because it works on the configured list.
IMPLEMENT_DYNCREATE(CDataSheetListView, CIconListView)

BEGIN_MESSAGE_MAP(CDataSheetListView, CIconListView)
ON_NOTIFY(NM_DBLCLK, IDC_ICONLIST_LIST, OnListDblClk)
ON_COMMAND(ID_DATASHEET_NEW, OnNewSheet)
ON_COMMAND(ID_DATASHEET_EDIT, OnEditSheetReport)
ON_COMMAND(ID_DATASHEET_DELETE, OnDeleteSheet)
ON_COMMAND(ID_DATASHEET_REFRESH, OnRefresh)
ON_COMMAND(ID_DATASHEET_PROPERTIES, OnProperties)
ON_COMMAND(ID_DATASHEET_CLOSE, OnCloseCommand)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_NEW, OnUpdateSetupRight)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_EDIT, OnUpdateSetupRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_DELETE, OnUpdateSetupRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_REFRESH, OnUpdateEnable)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_PROPERTIES, OnUpdateSetupRight)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_CLOSE, OnUpdateEnable)
END_MESSAGE_MAP()

CDataSheetListView::CDataSheetListView() : CIconListView(IDB_DATASHEET_ICON, "CustomDataSheet") {}

CString CDataSheetListView::GetFillSql() const
{
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE ParentTitle='' ", kDataSheetTable);
    return strSql;
}

LPCTSTR CDataSheetListView::GetTitleTable() const
{
    return kDataSheetTable;
}

CString CDataSheetListView::GetDeleteCondition() const
{
    // A fragment that can only follow an existing WHERE term. It limits a delete to the same
    // top-level rows that GetFillSql lists, so a child row with an equal title is not matched.
    return "AND ParentTitle='' ";
}

UINT CDataSheetListView::GetPropertiesCommand() const
{
    return ID_DATASHEET_PROPERTIES;
}

void CDataSheetListView::OnNewSheet()
{
    NewTitle("Please input datasheet title");
}

void CDataSheetListView::OnEditSheetReport()
{
    EditSelectedReport();
}

void CDataSheetListView::OnDeleteSheet()
{
    DeleteSelected();
}

void CDataSheetListView::OnProperties()
{
    // The update handler mapped to this command is not the one that also asks for a selection, so
    // the test for a selected icon has to be made here.
    if (GetSelectedIndex() < 0) return;
    CDataSheetSetupDlg dlg(this);
    dlg.m_values.Title = GetSelectedText();
    ShowSelectedProperties(dlg);
}

void CDataSheetListView::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    if (pResult) *pResult = 0;
    if (GetSelectedIndex() < 0) return;
    OpenDataSheet(GetSelectedText());
}

CBasicListViewEx* OpenDataSheet(const CString& strTitle)
{
    CWaitCursor wait;
    CBasicListViewEx* pList = OpenFreshList(strTitle);
    if (!pList || !pList->GetGrid()) return pList;
    CDLDBGrid& grid = *pList->GetGrid();
    grid.SetTitle(strTitle);
    if (auto* pFrame = dynamic_cast<CMultiViewFrame*>(AfxGetMainWnd()))
        pFrame->m_strOpeningSheetTitle = strTitle;

    CDataSheetSetupDlg sheet;
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE Title=%s AND ParentTitle=%s ", kDataSheetTable,
                  SqlQuote(strTitle).GetString(), SqlQuote("").GetString());
    CADORecordset rs;
    // Open is tested first, so IsEOF is not asked of a recordset that failed to open. A failed
    // query and a missing row are treated alike from here on.
    const BOOL bRow = rs.Open(strSql) && !rs.IsEOF();
    if (bRow) sheet.LoadFromRecord(rs);
    rs.Close();
    const CDataSheetValues& values = sheet.m_values;
    grid.SQLText = values.SQLStament;
    grid.TableName = values.TableName;
    grid.OrderBy = values.OrderBy;

    pList->SetAllowmentNo(bRow ? values.ModuleID : -1);
    pList->m_sTypeField.Empty();
    pList->SetTypeValue(-1, FALSE);
    grid.EditorClass = nullptr;
    grid.DataInputDlg = values.DataInputDlg;
    // The layout is stored under the grid's title, so SetTitle must already have run.
    pList->LoadListLayout();
    int nStart = 0;
    // Splits at semicolons and skips empty parts. "Code;Lot" has length 8: the first pass takes 0
    // to 4, the second 5 to 8, and nStart becomes 9 and ends the loop. An empty list makes one
    // pass and adds nothing.
    while (nStart <= values.KeyFieldList.GetLength())
    {
        int nEnd = values.KeyFieldList.Find(';', nStart);
        if (nEnd < 0) nEnd = values.KeyFieldList.GetLength();
        const CString strKey = values.KeyFieldList.Mid(nStart, nEnd - nStart);
        if (!strKey.IsEmpty()) grid.KeyFieldList.Add(strKey);
        nStart = nEnd + 1;
    }
    pList->m_sReportTitle = values.ReportList;
    pList->m_pfnCheck = bRow ? GetCheckRoutine(values.ModuleID) : nullptr;
    // A negative ModuleID gets no transfer routine even when the row exists, whereas the check
    // routine is looked up for whatever number the row holds.
    pList->m_pfnTransfer =
        bRow && values.ModuleID >= 0 ? GetTransmitRoutine(values.ModuleID) : nullptr;

    ShowConfiguredList(*pList);
    pList->RunQueryBeforeColumns();
    return pList;
}
