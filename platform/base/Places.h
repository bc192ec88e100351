// Where the program lives and where it keeps its writable state.
//
// The program folder is the folder of the running executable. It holds the
// read-only resources (language files, templates, pictures) and is returned
// as the system gives it, never case-folded. Tests point it elsewhere with
// AfxSetProgramFolder.
//
// The per-user folder holds the settings files, the profile, the user's own
// templates and downloads. It is $XDG_CONFIG_HOME/Brimot/ (~/.config/Brimot/
// when that is unset), or the folder named by the environment variable
// FABRIKON_USER_DIR, which tests set so that nothing touches the real home
// folder.
//
// The rest of the writable state lies where Linux desktops keep it: the log
// in the state folder ($XDG_STATE_HOME/Brimot/, ~/.local/state/Brimot/), the
// user's copy of the sample account and the upgrade's safety copies in the
// data folder ($XDG_DATA_HOME/Brimot/, ~/.local/share/Brimot/), temporary
// files in $XDG_RUNTIME_DIR/Brimot/ or else the cache folder
// ($XDG_CACHE_HOME/Brimot/, ~/.cache/Brimot/). With FABRIKON_USER_DIR set,
// all of them are that folder (temporary files its Temp/ folder), so a test
// keeps everything in one place.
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

// The state folder (the log), the data folder (accounts the program makes
// for the user, safety copies) and the folder of temporary files, each with
// a trailing '/' and created for this user only when missing, as
// AfxGetUserFolder.
CString AfxGetStateFolder();
CString AfxGetDataFolder();
CString AfxGetTempFolder();

// Whether the file (or folder) lies on a network file system (NFS, SMB/CIFS),
// where SQLite's file locking cannot be relied on. False for a local file
// or a path that cannot be examined.
bool AfxIsOnNetworkFileSystem(const char* pszPath);
// Whether a file system type as statfs gives it is one of those.
bool AfxIsNetworkFileSystemType(long nType);

// Sets the program title ("Fabrikon", "Tablovex"); null or empty clears it.
void AfxSetProgramTitle(const char* pszTitle);

// The program title set at start-up; before that, the executable's file name
// without its extension.
CString GetExeTitle();
