// The one round trip of a stored template through the designer: the
// template's bytes (the LayOut field of its row) are written to a file in
// the per-user template folder, the designer is started on the file and
// waited for, and the file is stored back into the row.
//
// The file is stored back only when the designer ended with exit code 0,
// the file changed, and it still reads as a template; otherwise the row
// keeps its bytes and a message says why. The program folder is never
// written: templates being edited live in <user folder>/Langs/<lang>/Report/
// (the built-in templates of _vqys_ReportTemplateList) or .../ExtReport/
// (the user's own of _vqys_CustomReportList).
#pragma once

#include "report/print/DesignerLauncher.h"

// The two template tables.
inline constexpr const char* kBuiltInTemplateTable = "_vqys_ReportTemplateList";
inline constexpr const char* kCustomTemplateTable = "_vqys_CustomReportList";

// How an edit ended.
enum class TemplateEditResult
{
    Stored,         // the edited file is in the row
    NoTemplate,     // no row, or an empty LayOut: nothing was started
    BadName,        // the title cannot name a file (message shown)
    FileError,      // the file could not be written (message shown)
    NotStarted,     // the designer could not be started; nothing stored
    DesignerFailed, // the designer ended with another code (message shown)
    Unchanged,      // the file was not changed (message shown)
    Damaged,        // the file no longer reads as a template (message shown)
    StoreFailed     // storing the file failed (the store's message shown)
};

// The per-user folder of the templates of one table being edited, with a
// trailing '/': <user folder>/Langs/<lang>/Report/ or .../ExtReport/.
CString GetTemplateEditFolder(BOOL bCustom);

// Whether the bytes read as a template (the report model's reader, which
// stops at damage with an exception).
BOOL IsReadableTemplate(const BYTE* pBytes, size_t nBytes);

// Edits the template titled strTitle of _vqys_CustomReportList (bCustom) or
// _vqys_ReportTemplateList in the designer, on the program's connection,
// as the account's settings name it.
TemplateEditResult EditStoredTemplate(const CString& strTitle, BOOL bCustom);
// The same in a given folder and for a given account (the callers above
// and the tests).
TemplateEditResult EditStoredTemplate(const CString& strTitle, BOOL bCustom,
                                      const CString& strFolder, const CDesignerAccount& account);

// The path New of the report centre proposes: strFileName (新报表.rpt in
// Chinese) in strFolder, or the first of its title followed by 1, 2, ...
// that names neither a file there nor a stored template, so that a new
// template never replaces one made before.
CString FreeNewTemplatePath(const CString& strFolder, const CString& strFileName);

// New template of the report centre: starts the designer on the file at
// strPath (in strFolder) and waits for it, as Edit does. Every template
// file the designer saved in strFolder during the round, the proposed one
// and those saved with Save As under other names, is stored in
// _vqys_CustomReportList under its file's title (a row added when there is
// none) and the centre lists it; a title stored already is replaced only
// after the user's Yes. Nothing is stored when the designer did not end
// normally (message), saved nothing (Unchanged, no message) or saved a
// file that does not read as a template (message).
TemplateEditResult MakeNewTemplate(const CString& strPath, const CString& strFolder,
                                   const CDesignerAccount& account);
