// Where the program lives, folder creation, file search and path splitting.
// Paths use '/'.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"

// The program folder with a trailing '/', as the system gives it (never
// case-folded). Read-only resources live there; writable files go to the
// per-user folder.
CString GetProgramFolder();

// Creates each folder along the path in turn (every prefix that ends at a
// '/', then the whole path), ignoring failures on the way. Returns whether
// the whole path was created now: FALSE when its last folder already existed,
// although every folder exists afterwards.
BOOL CreateFolderPath(const CString& strPath);

// Appends to the array the full paths of the files in the folder whose
// extension matches the pattern list ("*.esf|*.smf"; "*.*" matches every
// file that has an extension; extensions compare without regard to ASCII
// case). Files without '.' in their name never match. With bIncludeFolders
// the folders directly in the folder are appended too; with bRecursive the
// search goes down into every folder, appending files only. Entries are
// visited in name order, so the list is the same on every run. A missing
// folder appends nothing. Symbolic links to folders are listed but not
// entered.
void FindFilesByExt(const CString& strFolder, const CString& strPatterns, CStringArray& files,
                    BOOL bRecursive, BOOL bIncludeFolders);

// TRUE when the path names a file that can be opened for reading; FALSE for
// a missing file, a folder, or a file this user cannot read.
BOOL FileExists(const CString& strPath);

// Splits a path. The extension is the text after the last '.' of the file
// name (unchanged when the name has none). Without '/', the title is the
// whole path and the folder is unchanged; otherwise the folder is the text
// before the last '/' and the title the name up to its last '.' (empty when
// the name has no '.').
void SplitPath(const CString& strPath, CString& strFolder, CString& strTitle, CString& strExt);

// An account file's path with ".edb" added when its file name (the text
// after the last '/') holds no '.': "Shop" and "/data/v1.2/Shop" gain it,
// "Shop.db" keeps its own. A dot in a folder name never counts.
CString WithAccountExtension(const CString& strPath);
