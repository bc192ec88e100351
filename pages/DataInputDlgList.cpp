// The page kinds as icons.
#include "pages/DataInputDlgList.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "pages/DataInputDlgPropertiesDlg.h"
#include "pages/FormTemplateView.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/TemplateBackup.h"
#include "report/print/TemplateRoundTrip.h"
#include "ui/dialogs/PromptDialogs.h"
#include "ui/dialogs/ULFileDialog.h"
#include "ui/dialogs/XFolderDialog.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNCREATE(CDataInputDlgList, CIconListView)

BEGIN_MESSAGE_MAP(CDataInputDlgList, CIconListView)
ON_WM_CONTEXTMENU()
ON_NOTIFY(NM_DBLCLK, IDC_ICONLIST_LIST, OnListDblClk)
ON_COMMAND(ID_DATAINPUTDLG_NEW, OnNewKind)
ON_COMMAND(ID_DATAINPUTDLG_EDIT, OnEditKindReport)
ON_COMMAND(ID_DATAINPUTDLG_DELETE, OnDeleteKind)
ON_COMMAND(ID_DATAINPUTDLG_REFRESH, OnRefresh)
ON_COMMAND(ID_DATAINPUTDLG_BACKUP, OnBackupTemplates)
ON_COMMAND(ID_DATAINPUTDLG_IMPORT, OnImportTemplates)
ON_COMMAND(ID_DATAINPUTDLG_PROPERTIES, OnProperties)
ON_COMMAND(ID_DATAINPUTDLG_CLOSE, OnCloseCommand)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_NEW, OnUpdateSetupRight)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_EDIT, OnUpdateSetupRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_DELETE, OnUpdateSetupRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_REFRESH, OnUpdateEnable)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_BACKUP, OnUpdateSetupRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_IMPORT, OnUpdateSetupRight)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_PROPERTIES, OnUpdateSetupRight)
ON_UPDATE_COMMAND_UI(ID_DATAINPUTDLG_CLOSE, OnUpdateEnable)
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

CDataInputDlgList::CDataInputDlgList() : CIconListView(IDB_DATAINPUTDLG_ICON, "CustomDataInputDlg")
{
}

CString CDataInputDlgList::GetFillSql() const
{
    CString strSql;
    strSql.Format("SELECT * FROM %s ", kFormTemplateTable);
    return strSql;
}

CString CDataInputDlgList::GetReportFile(const CString& strTitle)
{
    return GetTemplateEditFolder(TRUE) + strTitle + ".rpt";
}

void CDataInputDlgList::OnNewKind()
{
    CTextInputDialog dlg(this);
    dlg.SetPrompt(TranslateText("Please input DataInputDlg title"));
    if (dlg.DoModal() != IDOK) return;
    const CString strTitle = dlg.GetText();
    // A row with an empty title would be hidden from the icons.
    if (strTitle.IsEmpty())
    {
        AfxMessageBox(TranslateText("The title can't be empty!"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString strSql;
    strSql.Format(" INSERT INTO %s(Title) VALUES(%s) ", kFormTemplateTable,
                  SqlQuote(strTitle).GetString());
    if (ExecuteSQL(strSql)) FillList();
}

void CDataInputDlgList::OnEditKindReport()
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
    // stores anything, and says nothing when it cannot be started.
    CDesignerLauncher::Start(GetReportFile(strTitle), strFolder, GetCurrentDesignerAccount());
}

void CDataInputDlgList::OnDeleteKind()
{
    if (GetSelectedIndex() < 0) return;
    const CString strTitle = GetSelectedText();
    const BOOL bFileName = IsReportFileName(strTitle);
    const CString strPath = bFileName ? GetReportFile(strTitle) : strTitle;
    CString strQuestion;
    strQuestion.Format(TranslateText("Are you sure to delete the report file(%s)?").GetString(),
                       strPath.GetString());
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The row goes first: a kind whose row stays keeps its template.
    CString strSql;
    strSql.Format("DELETE FROM %s WHERE Title=%s ", kFormTemplateTable,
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

void CDataInputDlgList::OnProperties()
{
    if (GetSelectedIndex() < 0) return;
    CDataInputDlgPropertiesDlg dlg(this);
    dlg.m_strTitle = GetSelectedText();
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE Title=%s ", kFormTemplateTable,
                  SqlQuote(dlg.m_strTitle).GetString());
    CADORecordset rs;
    const BOOL bRow = rs.Open(strSql) && !rs.IsEOF();
    if (bRow) dlg.LoadFromRecord(rs);
    if (dlg.DoModal() == IDOK && bRow) dlg.SaveToRecord(rs);
    rs.Close();
}

void CDataInputDlgList::OnBackupTemplates()
{
    const std::vector<CString> titles = GetSelectedTexts();
    if (titles.empty()) return;
    CXFolderDialog dlg(nullptr, 0, this);
    if (dlg.DoModal() != IDOK) return;
    const CString strFolder = WithTrailingSlash(dlg.GetPath());
    // A title that cannot name a file is named and skipped; a file that
    // cannot be written is named and the next kind follows.
    for (const CString& strTitle : titles)
        BackupReportTemplate(strTitle, kFormTemplateTable, strFolder);
}

void CDataInputDlgList::OnImportTemplates()
{
    CULFileDialog dlg(TRUE, "rpt", nullptr, OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                      "Report files(*.rpt)|*.rpt|All files(*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK) return;
    std::vector<CString> paths;
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        paths.push_back(dlg.GetNextPathName(pos));
    CWaitCursor wait;
    const int nCount = ImportTemplatesInto(kFormTemplateTable, paths, FALSE);
    CString strText;
    strText.Format(TranslateText("SUCCESS to import %d ext report template!").GetString(), nCount);
    AfxMessageBox(strText);
    FillList();
}

void CDataInputDlgList::OpenSelectedKind()
{
    if (GetSelectedIndex() < 0) return;
    OpenFormTemplateView(GetSelectedText(), "");
}

void CDataInputDlgList::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_DATAINPUTDLG_PROPERTIES, TranslateText("Properties"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_DATAINPUTDLG_BACKUP,
                    TranslateText("Backup Custom Report Template"));
    menu.AppendMenu(MF_STRING, ID_DATAINPUTDLG_IMPORT, TranslateText("Import ExtReport Template"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.TrackPopupMenu(0, point.x, point.y, this);
    menu.DestroyMenu();
}

void CDataInputDlgList::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    if (pResult) *pResult = 0;
    OpenSelectedKind();
}

void RegisterPageKindListClass()
{
    AfxRegisterClass(RUNTIME_CLASS(CDataInputDlgList));
}
