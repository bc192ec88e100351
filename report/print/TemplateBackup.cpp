// Report templates backed up into files and imported from them.
#include "report/print/TemplateBackup.h"

#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/FileDialog.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/RptListView.h"
#include "report/print/RptPrintView.h"
#include "report/print/TemplateRoundTrip.h"
#include "ui/dialogs/ULFileDialog.h"
#include "ui/dialogs/XFolderDialog.h"
#include "ui/frames/NamedActions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

const char* TableOf(BOOL bCustom)
{
    return bCustom ? kCustomTemplateTable : kBuiltInTemplateTable;
}

enum class WriteResult
{
    Written,
    Skipped, // no bytes, or the file did not open
    Failed   // writing failed; the message was shown
};

// Writes the LayOut bytes of the table's row titled strTitle to
// <folder><Title>.rpt. A row without bytes writes nothing; a file that
// does not open is skipped without a word; a failed write shows the
// system's reason.
WriteResult WriteTemplateBytes(const char* pszTable, const CString& strTitle,
                               const CString& strFolder)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return WriteResult::Skipped;
    CString strSql;
    strSql.Format("SELECT %s FROM %s WHERE Title=%s ", "LayOut", pszTable,
                  SqlQuote(strTitle).GetString());
    long nBytes = 0;
    std::unique_ptr<BYTE[]> pBuffer;
    if (!LoadBLOB2File(pApp->GetDatabase(), strSql, "LayOut", nBytes, pBuffer) || nBytes <= 0)
        return WriteResult::Skipped;
    CreateFolderPath(strFolder);
    CString strPath;
    strPath.Format("%s%s.%s", strFolder.GetString(), strTitle.GetString(), "rpt");
    FILE* pFile = std::fopen(strPath, "wb");
    if (!pFile) return WriteResult::Skipped;
    const size_t nWritten = std::fwrite(pBuffer.get(), 1, static_cast<size_t>(nBytes), pFile);
    int nError = nWritten == static_cast<size_t>(nBytes) ? 0 : errno;
    if (std::fclose(pFile) != 0 && nError == 0) nError = errno;
    if (nWritten == static_cast<size_t>(nBytes) && nError == 0) return WriteResult::Written;
    AfxMessageBox(TranslateText("The data file Error because of this error: ") +
                      CString(std::strerror(nError ? nError : EIO)).Left(255),
                  MB_OK | MB_ICONEXCLAMATION);
    return WriteResult::Failed;
}

// The refusal of a title that cannot name a file.
void RefuseTitle(const CString& strTitle)
{
    CString strText;
    strText.Format(TranslateText("The report name \"%s\" cannot name a template file.").GetString(),
                   strTitle.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

// Writes every row the query gives (its Title column names the row) into
// the folder; FALSE when a write failed.
BOOL BackupRows(const char* pszTable, const CString& strSql, const CString& strFolder)
{
    CADORecordset rs;
    if (!rs.Open(strSql)) return TRUE;
    while (!rs.IsEOF())
    {
        CString strTitle;
        if (!rs.GetFieldValue("Title", strTitle)) break;
        if (!IsReportFileName(strTitle))
            RefuseTitle(strTitle);
        else if (WriteTemplateBytes(pszTable, strTitle, strFolder) == WriteResult::Failed)
        {
            rs.Close();
            return FALSE;
        }
        rs.MoveNext();
    }
    rs.Close();
    return TRUE;
}

// The title of an imported file: its name without folder and extension.
CString TitleOfFile(const CString& strPath)
{
    CString strFolder, strTitle, strExt;
    SplitPath(strPath, strFolder, strTitle, strExt);
    return strTitle;
}

} // namespace

CString WithTrailingSlash(const CString& strFolder)
{
    if (strFolder.IsEmpty() || strFolder.Right(1) != "/") return strFolder + "/";
    return strFolder;
}

BOOL BackupReportTemplate(const CString& strTitle, BOOL bFromCustomList, const CString& strFolder)
{
    return BackupReportTemplate(strTitle, TableOf(bFromCustomList), strFolder);
}

BOOL BackupReportTemplate(const CString& strTitle, const char* pszTable, const CString& strFolder)
{
    if (!SqlIsPlainName(pszTable)) return FALSE;
    CWaitCursor wait;
    CString strSql;
    strSql.Format("SELECT Title,%s FROM %s WHERE Title=%s ", "LayOut", pszTable,
                  SqlQuote(strTitle).GetString());
    return BackupRows(pszTable, strSql, strFolder);
}

BOOL BackupTemplateTable(BOOL bCustom, const CString& strFolder)
{
    const char* pszTable = TableOf(bCustom);
    CString strSql;
    strSql.Format("SELECT Title,%s FROM %s", "LayOut", pszTable);
    return BackupRows(pszTable, strSql, strFolder);
}

int ImportReportTemplates(const std::vector<CString>& paths)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return 0;
    int nCount = 0;
    for (const CString& strPath : paths)
    {
        CString strSql;
        strSql.Format("SELECT * FROM %s WHERE Title=%s", kBuiltInTemplateTable,
                      SqlQuote(TitleOfFile(strPath)).GetString());
        if (!VQSaveBLOB2DB(pApp->GetDatabase(), strSql, "LayOut", strPath)) break;
        ++nCount;
    }
    return nCount;
}

int ImportExtReportTemplates(const std::vector<CString>& paths)
{
    return ImportTemplatesInto(kCustomTemplateTable, paths, TRUE);
}

int ImportTemplatesInto(const char* pszTable, const std::vector<CString>& paths,
                        BOOL bStopOnFailedStore)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp || !SqlIsPlainName(pszTable)) return 0;
    int nCount = 0;
    for (const CString& strPath : paths)
    {
        const CString strTitle = TitleOfFile(strPath);
        CString strSql;
        strSql.Format("SELECT * FROM %s WHERE Title=%s", pszTable, SqlQuote(strTitle).GetString());
        CADORecordset rs;
        if (!rs.Open(strSql)) break;
        if (rs.IsEOF())
        {
            CString strInsert;
            strInsert.Format("INSERT INTO %s(Title) VALUES(%s)", pszTable,
                             SqlQuote(strTitle).GetString());
            if (!ExecuteSQL(strInsert)) continue;
        }
        rs.Close();
        if (VQSaveBLOB2DB(pApp->GetDatabase(), strSql, "LayOut", strPath))
            ++nCount;
        else if (bStopOnFailedStore)
            break;
    }
    return nCount;
}

namespace
{

void BackupTableCommand(BOOL bCustom, CWnd* pParent)
{
    CXFolderDialog dlg(GetTemplateEditFolder(bCustom), 0, pParent);
    if (dlg.DoModal() != IDOK) return;
    const CString strFolder = WithTrailingSlash(dlg.GetPath());
    if (bCustom)
    {
        BackupTemplateTable(TRUE, strFolder);
        return;
    }
    CWaitCursor wait;
    BackupTemplateTable(FALSE, strFolder);
}

} // namespace

void OnBackupCustomReportTemplate(CWnd* pParent)
{
    BackupTableCommand(TRUE, pParent);
}

void OnBackupReportTemplate(CWnd* pParent)
{
    BackupTableCommand(FALSE, pParent);
}

void OnImportReportTemplate(CWnd* pParent)
{
    CULFileDialog dlg(TRUE, "rpt", nullptr, OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                      "Report files(*.rpt)|*.rpt|All files(*.*)|*.*||", pParent);
    if (dlg.DoModal() != IDOK) return;
    std::vector<CString> paths;
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        paths.push_back(dlg.GetNextPathName(pos));
    CWaitCursor wait;
    const int nCount = ImportReportTemplates(paths);
    CString strText;
    strText.Format(TranslateText("SUCCESS to import %d report template!").GetString(), nCount);
    AfxMessageBox(strText);
}

void RegisterReportTemplateActions()
{
    AfxRegisterClass(RUNTIME_CLASS(CRptListView));
    AfxRegisterClass(RUNTIME_CLASS(CRptPrintView));
    CNamedActions::Register(ID_BACKUP_CUSTOM_REPORT_TEMPLATE,
                            [](const NamedActionArgs& args)
                            {
                                OnBackupCustomReportTemplate(args.pParent);
                                return 1;
                            });
    CNamedActions::Register(ID_BACKUP_REPORT_TEMPLATE,
                            [](const NamedActionArgs& args)
                            {
                                OnBackupReportTemplate(args.pParent);
                                return 1;
                            });
    CNamedActions::Register(ID_IMPORT_REPORT_TEMPLATE,
                            [](const NamedActionArgs& args)
                            {
                                OnImportReportTemplate(args.pParent);
                                return 1;
                            });
}
