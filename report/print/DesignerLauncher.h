// Starting the report designer Tablovex on a template file, for every
// command of the main program that hands a template to it (the lists, the
// page lists and editors, the data sheets and the report centre).
//
// The designer is started from an argument vector, never through a shell:
// the program "tablovex" in the program folder (the build puts it beside
// "fabrikon"), the template path, "-o" when the file exists or "-n", then
// the database type, server, server account, an empty password field and
// the database name. The server password reaches the designer only through
// a pipe on its descriptor 3, named in its environment
// (TABLOVEX_SERVER_PWD_FD=3) and read once at its start: every local user
// can read a command line, and an environment stays readable in the
// process's /proc entry. The child inherits no other descriptor but the
// standard three and runs in the template's folder.
#pragma once

#include "platform/base/String.h"

#include <vector>

// The environment variable naming the descriptor the designer reads the
// server password from.
inline constexpr const char* kDesignerPwdFdEnvVar = "TABLOVEX_SERVER_PWD_FD";
// The variable that once carried the password itself: never passed on.
inline constexpr const char* kDesignerPwdEnvVar = "TABLOVEX_SERVER_PWD";

// The main window's status line while it waits for the designer.
inline constexpr const char* kDesignerOpenText =
    "Tablovex is open on this template; close it to come back.";

// What the designer is told about the account it designs for.
struct CDesignerAccount
{
    CString strDBType;     // "ACCESS" or "SQLSERVER"
    CString strServerName; // server, or the folder of the account file
    CString strServerAcc;
    CString strServerPwd; // only ever written into the designer's pipe
    CString strDBName;
};

// The account the program is logged into (CDBWinApp's settings); all empty
// without an application object.
CDesignerAccount GetCurrentDesignerAccount();

// Whether a report name may name a template file: not empty, not "." or
// "..", and without "/", "\" or a control character. Every command that
// makes a file name from a report name tests it first.
BOOL IsReportFileName(const CString& strName);
// Says that the report name strName cannot name a template file.
void RefuseReportFileName(const CString& strName);

class CDesignerLauncher
{
public:
    // The designer program: "tablovex" in the program folder.
    static CString GetDesignerPath();

    // The argument vector for a template (argument 0 is the designer).
    static std::vector<CString> BuildArguments(const CString& strTemplate,
                                               const CDesignerAccount& account);

    // Starts the designer on the template without waiting for it (New and
    // Modify of the report centre, Edit of a data sheet). FALSE when it
    // could not be started.
    static BOOL Start(const CString& strTemplate, const CString& strFolder,
                      const CDesignerAccount& account);

    // Starts the designer and waits, without a time limit, until it ends.
    // Meanwhile the main window is disabled, its status line says so
    // (kDesignerOpenText) and messages keep being
    // dispatched, so windows repaint and timers fire; a quit request that
    // arrives is passed on afterwards. nExitCode is the designer's exit code
    // (-1 when it did not exit normally). FALSE when it could not be
    // started.
    static BOOL RunAndWait(const CString& strTemplate, const CString& strFolder,
                           const CDesignerAccount& account, int& nExitCode);
};
