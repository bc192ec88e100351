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
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Copies report templates between database rows and .rpt files, matching the two by title. A
// backup runs a query for titles, checks that each can name a file, then reads that row's bytes by
// title and writes them out. An import goes the other way: the file's bare name becomes the title
// that finds the row to store into. Table names enter the SQL text unquoted, so they are either
// built-in constants or pass SqlIsPlainName first, while titles are quoted as values. The command
// handlers at the end add the dialogs and are registered as named actions.
const char* TableOf(BOOL bCustom)
{
    return bCustom ? kCustomTemplateTable : kBuiltInTemplateTable;
}

// BackupRows acts on the difference: Written and Skipped leave its result alone, NotWritten makes
// the result FALSE but lets the next row follow, and Failed ends the run at once.
enum class WriteResult
{
    Written,
    Skipped,    // no bytes
    NotWritten, // the file could not be made; the message was shown
    Failed      // writing failed; the message was shown
};

// Writes all the bytes to the descriptor; 0, or the error number.
int WriteAll(int fd, const BYTE* pData, size_t nBytes)
{
    while (nBytes > 0)
    {
        // One call may take fewer bytes than asked, so the loop moves on by what was accepted: if
        // 4096 of 10000 go out, 5904 remain. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, pData, nBytes);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as EIO; otherwise the loop could
        // go round without progress.
        if (n <= 0) return n < 0 ? errno : EIO;
        pData += n;
        nBytes -= static_cast<size_t>(n);
    }
    return 0;
}

// Writes the LayOut bytes of the table's row titled strTitle to
// <folder><Title>.rpt. A row without bytes writes nothing. A file that
// cannot be made (a title too long for a file name, a folder that is not
// writable, a symbolic link in its place: a backup never writes through
// one) is named in a message with the reason; a failed write shows the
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
    // The bytes arrive in pBuffer, which owns them until the function returns. Loading them before
    // the folder and file are made means that a row without bytes leaves nothing on disk.
    if (!LoadBLOB2File(pApp->GetDatabase(), strSql, "LayOut", nBytes, pBuffer) || nBytes <= 0)
        return WriteResult::Skipped;
    CreateFolderPath(strFolder);
    CString strPath;
    // Nothing is put between folder and title, so strFolder must already end in a slash:
    // "/tmp/out/" and "Sales" give "/tmp/out/Sales.rpt". WithTrailingSlash sees to that for the
    // folder dialog.
    strPath.Format("%s%s.%s", strFolder.GetString(), strTitle.GetString(), "rpt");
    // O_TRUNC empties a file already there, so a new backup replaces the old one of that title.
    // O_NOFOLLOW makes the open fail with ELOOP when the last part of the path is a symbolic link,
    // which the message below relies on.
    const int fd =
        ::open(strPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
    {
        // Kept at once, because the calls that build the message may change errno.
        const int nError = errno;
        const CString strReason =
            nError == ELOOP ? TranslateText("the file is a symbolic link")
                            : CString(std::strerror(nError)).Left(255);
        CString strText;
        strText.Format(TranslateText("The report template \"%s\" was not written: %s"),
                       strTitle.GetString(), strReason.GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
        return WriteResult::NotWritten;
    }
    int nError = WriteAll(fd, pBuffer.get(), static_cast<size_t>(nBytes));
    // Some file systems report a failed write only on close, so its result counts too. An earlier
    // error from WriteAll is kept, since it is the first cause.
    if (::close(fd) != 0 && nError == 0) nError = errno;
    if (nError == 0) return WriteResult::Written;
    AfxMessageBox(TranslateText("The data file Error because of this error: ") +
                      CString(std::strerror(nError)).Left(255),
                  MB_OK | MB_ICONEXCLAMATION);
    return WriteResult::Failed;
}

// Writes every row the query gives (its Title column names the row) into
// the folder; FALSE when a write failed (the backup ends there) or a
// template was not written (the backup goes on with the next).
BOOL BackupRows(const char* pszTable, const CString& strSql, const CString& strFolder)
{
    CADORecordset rs;
    if (!rs.Open(strSql)) return TRUE;
    BOOL bAll = TRUE;
    while (!rs.IsEOF())
    {
        CString strTitle;
        if (!rs.GetFieldValue("Title", strTitle)) break;
        // The title becomes part of a path, so this check has to come before WriteTemplateBytes
        // builds it.
        if (!IsReportFileName(strTitle))
            RefuseReportFileName(strTitle);
        else
        {
            const WriteResult result = WriteTemplateBytes(pszTable, strTitle, strFolder);
            if (result == WriteResult::Failed)
            {
                rs.Close();
                return FALSE;
            }
            // Remembered across the remaining rows; a later success does not set it back to TRUE.
            if (result == WriteResult::NotWritten) bAll = FALSE;
        }
        // Stands outside the branches so that a refused title also moves on; otherwise the loop
        // would stay on that row for good.
        rs.MoveNext();
    }
    rs.Close();
    return bAll;
}

// The title of an imported file: its name without folder and extension.
CString TitleOfFile(const CString& strPath)
{
    CString strFolder, strTitle, strExt;
    SplitPath(strPath, strFolder, strTitle, strExt);
    return strTitle;
}

} // namespace

// "/tmp/out" becomes "/tmp/out/", and a folder that already ends in a slash comes back unchanged.
// An empty text becomes "/", the root folder, so callers should rule that out first.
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
    // A table name cannot be passed as a quoted value, so anything but a plain name is turned away
    // before it reaches the SQL text.
    if (!SqlIsPlainName(pszTable)) return FALSE;
    CWaitCursor wait;
    CString strSql;
    strSql.Format("SELECT Title,%s FROM %s WHERE Title=%s ", "LayOut", pszTable,
                  SqlQuote(strTitle).GetString());
    return BackupRows(pszTable, strSql, strFolder);
}

BOOL BackupTemplateTable(BOOL bCustom, const CString& strFolder)
{
    // No name check is needed here, as TableOf yields one of two constants.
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
        // The query is not run here; it tells VQSaveBLOB2DB which row takes the bytes.
        strSql.Format("SELECT * FROM %s WHERE Title=%s", kBuiltInTemplateTable,
                      SqlQuote(TitleOfFile(strPath)).GetString());
        // The count covers the files before the failure: if the second of three cannot be stored,
        // the result is 1 and the third is not tried.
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
        // Used twice: first to see whether the title has a row, then, after a possible insert, to
        // point the store at that row.
        strSql.Format("SELECT * FROM %s WHERE Title=%s", pszTable, SqlQuote(strTitle).GetString());
        CADORecordset rs;
        // A query that will not open ends the import whatever bStopOnFailedStore says.
        if (!rs.Open(strSql)) break;
        if (rs.IsEOF())
        {
            CString strInsert;
            strInsert.Format("INSERT INTO %s(Title) VALUES(%s)", pszTable,
                             SqlQuote(strTitle).GetString());
            // The new row carries just its title; the bytes follow through the same store as for
            // an existing row.
            if (!ExecuteSQL(strInsert)) continue;
        }
        // The recordset was needed only for the existence test and is closed before the store
        // works on the same row.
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

// The dialog opens at the table's own edit folder, and cancelling it writes nothing. The result of
// the backup is not used, because templates that could not be written have already been named in
// messages.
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

BOOL ImportPickedTemplates(CFileDialog& dlg,
                           const std::function<int(const std::vector<CString>&)>& import,
                           LPCTSTR pszDoneFormat)
{
    if (dlg.DoModal() != IDOK) return FALSE;
    std::vector<CString> paths;
    // The dialog hands out the picked paths one at a time; pos turns null after the last, which
    // ends the loop.
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        paths.push_back(dlg.GetNextPathName(pos));
    CWaitCursor wait;
    const int nCount = import(paths);
    CString strText;
    // The count is passed as an int, so pszDoneFormat and each translation of it must hold exactly
    // one %d.
    strText.Format(TranslateText(pszDoneFormat).GetString(), nCount);
    AfxMessageBox(strText);
    // TRUE tells that the dialog was confirmed, not that anything was stored; the count may be 0.
    return TRUE;
}

void OnImportReportTemplate(CWnd* pParent)
{
    // OFN_ALLOWMULTISELECT is what lets the path loop in ImportPickedTemplates receive more than
    // one file.
    CULFileDialog dlg(TRUE, "rpt", nullptr, OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                      "Report files(*.rpt)|*.rpt|All files(*.*)|*.*||", pParent);
    ImportPickedTemplates(dlg, ImportReportTemplates, "SUCCESS to import %d report template!");
}

void RegisterReportTemplateActions()
{
    AfxRegisterClass(RUNTIME_CLASS(CRptListView));
    AfxRegisterClass(RUNTIME_CLASS(CRptPrintView));
    // The handlers capture nothing and take the parent window from the arguments of each call, so
    // no window has to exist when they are registered.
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
