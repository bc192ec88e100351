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
#include "pages/transmit/TransmitRoutines.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "posting/CheckDispatch.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/TemplateRoundTrip.h"
#include "ui/dialogs/PromptDialogs.h"
#include "ui/frames/MultiViewFrame.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNCREATE(CDataSheetListView, CIconListView)

BEGIN_MESSAGE_MAP(CDataSheetListView, CIconListView)
ON_WM_CONTEXTMENU()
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

namespace
{

void RefuseFileName(const CString& strTitle)
{
    CString strText;
    strText.Format(TranslateText("The report name \"%s\" cannot name a template file.").GetString(),
                   strTitle.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CDataSheetListView::CDataSheetListView() : CIconListView(IDB_DATASHEET_ICON, "CustomDataSheet") {}

CString CDataSheetListView::GetFillSql() const
{
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE ParentTitle='' ", kDataSheetTable);
    return strSql;
}

CString CDataSheetListView::GetReportFile(const CString& strTitle)
{
    return GetTemplateEditFolder(TRUE) + strTitle + ".rpt";
}

void CDataSheetListView::OnNewSheet()
{
    CTextInputDialog dlg(this);
    dlg.SetPrompt(TranslateText("Please input datasheet title"));
    if (dlg.DoModal() != IDOK) return;
    const CString strTitle = dlg.GetText();
    // A row with an empty title would be hidden from the icons.
    if (strTitle.IsEmpty())
    {
        AfxMessageBox(TranslateText("The title can't be empty!"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString strSql;
    strSql.Format(" INSERT INTO %s(Title) VALUES(%s) ", kDataSheetTable,
                  SqlQuote(strTitle).GetString());
    if (ExecuteSQL(strSql)) FillList();
}

void CDataSheetListView::OnEditSheetReport()
{
    if (GetSelectedIndex() < 0) return;
    const CString strTitle = GetSelectedText();
    if (!IsReportFileName(strTitle))
    {
        RefuseFileName(strTitle);
        return;
    }
    const CString strFolder = GetTemplateEditFolder(TRUE);
    CreateFolderPath(strFolder);
    // The designer works on the file itself: the list neither waits nor
    // stores anything.
    CDesignerLauncher::Start(GetReportFile(strTitle), strFolder, GetCurrentDesignerAccount());
}

void CDataSheetListView::OnDeleteSheet()
{
    if (GetSelectedIndex() < 0) return;
    const CString strTitle = GetSelectedText();
    const BOOL bFileName = IsReportFileName(strTitle);
    const CString strPath = bFileName ? GetReportFile(strTitle) : strTitle;
    CString strQuestion;
    strQuestion.Format(TranslateText("Are you sure to delete the report file(%s)?").GetString(),
                       strPath.GetString());
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The row goes first: a sheet whose row stays keeps its template.
    CString strSql;
    strSql.Format("DELETE FROM %s WHERE Title=%s AND ParentTitle='' ", kDataSheetTable,
                  SqlQuote(strTitle).GetString());
    if (!ExecuteSQL(strSql, FALSE)) return;
    if (bFileName)
    {
        std::error_code ec;
        std::filesystem::remove(strPath.GetString(), ec);
    }
    else
        RefuseFileName(strTitle);
    FillList();
}

void CDataSheetListView::OnProperties()
{
    if (GetSelectedIndex() < 0) return;
    CDataSheetSetupDlg dlg(this);
    dlg.m_values.Title = GetSelectedText();
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE Title=%s ", kDataSheetTable,
                  SqlQuote(dlg.m_values.Title).GetString());
    CADORecordset rs;
    const BOOL bRow = rs.Open(strSql) && !rs.IsEOF();
    if (bRow) dlg.LoadFromRecord(rs);
    if (dlg.DoModal() == IDOK && bRow) dlg.SaveToRecord(rs);
    rs.Close();
}

void CDataSheetListView::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_DATASHEET_PROPERTIES, TranslateText("Properties"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.TrackPopupMenu(0, point.x, point.y, this);
    menu.DestroyMenu();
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
    pList->LoadListLayout();
    int nStart = 0;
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
    pList->m_pfnTransfer =
        bRow && values.ModuleID >= 0 ? GetTransmitRoutine(values.ModuleID) : nullptr;

    ShowConfiguredList(*pList);
    return pList;
}
