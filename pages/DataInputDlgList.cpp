// The page kinds as icons.
#include "pages/DataInputDlgList.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "forms/DataInputViewEx.h"
#include "forms/LayoutTable.h"
#include "pages/DataInputDlgPropertiesDlg.h"
#include "pages/FormTemplateView.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "report/print/TemplateBackup.h"
#include "report/print/TemplateRoundTrip.h"
#include "ui/dialogs/ULFileDialog.h"
#include "ui/dialogs/XFolderDialog.h"

IMPLEMENT_DYNCREATE(CDataInputDlgList, CIconListView)

BEGIN_MESSAGE_MAP(CDataInputDlgList, CIconListView)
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

CDataInputDlgList::CDataInputDlgList() : CIconListView(IDB_DATAINPUTDLG_ICON, "CustomDataInputDlg")
{
}

CString CDataInputDlgList::GetFillSql() const
{
    // The name comes from the same constant that GetTitleTable returns, so the rows shown as icons
    // and the rows the title commands work on stay in one table.
    CString strSql;
    strSql.Format("SELECT * FROM %s ", kFormTemplateTable);
    return strSql;
}

LPCTSTR CDataInputDlgList::GetTitleTable() const
{
    return kFormTemplateTable;
}

UINT CDataInputDlgList::GetPropertiesCommand() const
{
    return ID_DATAINPUTDLG_PROPERTIES;
}

void CDataInputDlgList::AppendMenuItems(CMenu& menu)
{
    menu.AppendMenu(MF_STRING, ID_DATAINPUTDLG_BACKUP,
                    TranslateText("Backup Custom Report Template"));
    menu.AppendMenu(MF_STRING, ID_DATAINPUTDLG_IMPORT, TranslateText("Import ExtReport Template"));
    menu.AppendMenu(MF_SEPARATOR);
}

void CDataInputDlgList::OnNewKind()
{
    NewTitle("Please input DataInputDlg title");
}

BOOL CDataInputDlgList::AddTitleRow(const CString& strTitle)
{
    // A level of 0 means no transaction was started, and the method leaves before writing
    // anything. Otherwise the level is kept, because RollbackTransTo needs it to undo just the
    // work begun here.
    const long nLevel = BeginTrans();
    if (nLevel == 0) return FALSE;
    // A title that names no plain table has its layout table made at its
    // first layout save, when FormList gives it a code.
    BOOL bDone = CIconListView::AddTitleRow(strTitle);
    // The layout table is looked for only after the row has been added; a failed insert goes
    // straight to the rollback.
    if (bDone)
    {
        // An empty name has two meanings. If "Layout_" plus the title passes IsLayoutTableName, a
        // name was due, so bDone turns false and the new row is rolled back. If it does not pass,
        // the row is committed without a table.
        const CString strTable = CDataInputViewEx::FindLayoutTableName(strTitle);
        // No name for a title that names a plain table: FormList could not
        // be read (the error has been shown).
        if (strTable.IsEmpty())
            bDone = !IsLayoutTableName("Layout_" + strTitle);
        else
            bDone = CreateLayoutTable(strTable);
    }
    // The commit counts as a step of its own: when it fails, control falls through to the same
    // rollback as a failed insert or table creation, so TRUE means that the commit succeeded.
    if (bDone && SUCCEEDED(CommitTrans())) return TRUE;
    RollbackTransTo(nLevel);
    return FALSE;
}

void CDataInputDlgList::OnEditKindReport()
{
    EditSelectedReport();
}

void CDataInputDlgList::OnDeleteKind()
{
    DeleteSelected();
}

void CDataInputDlgList::OnProperties()
{
    // A negative index means nothing is selected, and then there is no row whose values the dialog
    // could show.
    if (GetSelectedIndex() < 0) return;
    CDataInputDlgPropertiesDlg dlg(this);
    dlg.m_strTitle = GetSelectedText();
    ShowSelectedProperties(dlg);
}

void CDataInputDlgList::OnBackupTemplates()
{
    // The titles are copied before the folder dialog opens, so the backup works on the selection
    // as it was when the command was given. An empty selection or a cancelled dialog ends the
    // command quietly.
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
    // ImportPickedTemplates calls back with nothing but the picked paths, so the lambda supplies
    // the target table and the last argument.
    const auto import = [](const std::vector<CString>& paths)
    { return ImportTemplatesInto(kFormTemplateTable, paths, FALSE); };
    // The icons are read again only after a true result; otherwise the list stays as it is.
    if (ImportPickedTemplates(dlg, import, "SUCCESS to import %d ext report template!")) FillList();
}

void CDataInputDlgList::OpenSelectedKind()
{
    if (GetSelectedIndex() < 0) return;
    // The empty code asks for a new page: OpenFormTemplateView passes it to the frame as null.
    OpenFormTemplateView(GetSelectedText(), "");
}

void CDataInputDlgList::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    // A double click while nothing is selected is harmless, because OpenSelectedKind tests the
    // index itself.
    if (pResult) *pResult = 0;
    OpenSelectedKind();
}

void RegisterPageKindListClass()
{
    // Creation by class name relies on IMPLEMENT_DYNCREATE above, which in turn needs the
    // constructor without parameters.
    AfxRegisterClass(RUNTIME_CLASS(CDataInputDlgList));
}
