// Backing up report templates into .rpt files of a folder the user picks,
// and importing .rpt files into the templates' rows: the main window's
// commands for the built-in templates (_vqys_ReportTemplateList) and for
// the user's own (_vqys_CustomReportList), and the work the report centre
// does for its selection. The file bytes are the template's LayOut bytes
// unchanged, either way.
//
// A template's Title names its file only when it may name a file
// (IsReportFileName); a backup skips any other template and names it in a
// message. Every Title reaches SQL through SqlQuote.
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <vector>

class CFileDialog;
class CWnd;

// The main window's commands that the report-template library lends it.
#define ID_BACKUP_CUSTOM_REPORT_TEMPLATE 44102
#define ID_BACKUP_REPORT_TEMPLATE 44103
#define ID_IMPORT_REPORT_TEMPLATE 44108
#define ID_IMPORT_EXT_REPORT_TEMPLATE 44109

// Writes every row of _vqys_CustomReportList (bFromCustomList nonzero) or
// _vqys_ReportTemplateList titled strTitle to <folder><Title>.rpt, under
// the wait cursor. A file that cannot be made (a long title, an unwritable
// folder, a symbolic link in its place, which is never written through)
// is named in a message with the reason. FALSE when a template was not
// written or writing a file failed (after the message).
BOOL BackupReportTemplate(const CString& strTitle, BOOL bFromCustomList, const CString& strFolder);
// The same for the rows of any table holding templates in Title and LayOut
// (a plain name; the page kinds' _vqys_FormTemplateList too).
BOOL BackupReportTemplate(const CString& strTitle, const char* pszTable, const CString& strFolder);

// Writes every template of the table into the folder (created when
// missing). A template whose file cannot be made is named in a message and
// the next one follows; a failed write ends the backup. FALSE when a
// template was not written (after the messages); the files written stay.
BOOL BackupTemplateTable(BOOL bCustom, const CString& strFolder);

// Stores the files into the built-in templates' rows of their titles, in
// order, until one cannot be stored (a missing row among them: no row is
// ever added). Returns how many were stored.
int ImportReportTemplates(const std::vector<CString>& paths);

// Stores the files into the user's templates' rows of their titles, adding
// a row for a title that has none; a row that cannot be added skips its
// file, a failed store ends the import. Returns how many were stored.
int ImportExtReportTemplates(const std::vector<CString>& paths);

// Stores the files into the rows of pszTable (a plain name) titled after
// them, adding a row for a title that has none (a row that cannot be added
// skips its file). A failed store ends the import when bStopOnFailedStore
// is set, else the next file follows. Returns how many were stored.
int ImportTemplatesInto(const char* pszTable, const std::vector<CString>& paths,
                        BOOL bStopOnFailedStore);

// Shows the file dialog (set up by the caller for several .rpt files) and,
// unless it was cancelled, stores the files picked with import under the
// wait cursor and says how many: the translated pszDoneFormat with the
// count. FALSE when the dialog was cancelled.
BOOL ImportPickedTemplates(CFileDialog& dlg,
                           const std::function<int(const std::vector<CString>&)>& import,
                           LPCTSTR pszDoneFormat);

// The folder a folder dialog gave, ending in '/'.
CString WithTrailingSlash(const CString& strFolder);

// The main window's commands: the folder or file dialogs with pParent as
// their parent, then the work above.
void OnBackupCustomReportTemplate(CWnd* pParent);
void OnBackupReportTemplate(CWnd* pParent);
void OnImportReportTemplate(CWnd* pParent);

// Registers the three commands above as the main window's named actions
// and makes the report centre's views known by class name. The program's
// start-up calls it once.
void RegisterReportTemplateActions();
