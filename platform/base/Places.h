// Where the program lives and where it keeps its writable state.
//
// The program folder is the folder of the running executable. It holds the
// read-only resources (language files, templates, pictures) and is returned
// as the system gives it, never case-folded. Tests point it elsewhere with
// AfxSetProgramFolder.
//
// The per-user folder holds everything the programs write: settings files,
// the profile, the user's own templates, downloads. It is
// $XDG_CONFIG_HOME/Brimot/ (~/.config/Brimot/ when that is unset), or the
// folder named by the environment variable FABRIKON_USER_DIR, which tests
// set so that nothing touches the real home folder.
//
// The program title is a constant each program sets at start-up; settings
// files are named after it whatever the executable's file name is.
#pragma once

#include "platform/base/String.h"

// Name of the environment variable that replaces the per-user folder.
inline constexpr const char* kUserFolderEnvVar = "FABRIKON_USER_DIR";

// The folder of the running executable with a trailing '/', or the folder
// set by AfxSetProgramFolder. Empty when neither is known.
CString AfxGetProgramFolder();

// Replaces the program folder for the rest of the run (a trailing '/' is
// added when missing); an empty or null path goes back to the executable's.
void AfxSetProgramFolder(const char* pszFolder);

// The per-user folder with a trailing '/', created (with its parents, for
// this user only) when missing. When it cannot be created the path is still returned and the
// writes into it fail where they happen.
CString AfxGetUserFolder();

// Sets the program title ("Fabrikon", "Tablovex"); null or empty clears it.
void AfxSetProgramTitle(const char* pszTitle);

// The program title set at start-up; before that, the executable's file name
// without its extension.
CString GetExeTitle();
