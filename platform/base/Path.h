// Path texts and folders. Paths are built with '/'; these helpers split a
// path into its folder, file name, title and extension, join two parts, and
// create a folder with every missing parent.
#pragma once

#include "platform/base/String.h"

// The folder part: the text before the last '/', without it ("a/b/c.rpt"
// gives "a/b"; "/c.rpt" gives "/"; "c.rpt" gives the empty text).
CString PathDirectory(const CString& strPath);
// The text after the last '/' (the whole path when it has none).
CString PathFileName(const CString& strPath);
// The file name without its extension ("a/b/c.tar.gz" gives "c.tar").
CString PathFileTitle(const CString& strPath);
// The file name's extension from its last '.', dot included (".gz"); the
// empty text when the file name has no '.'.
CString PathExtension(const CString& strPath);
// The folder and the name joined by exactly one '/'; either part may be
// empty, and then the other is returned unchanged.
CString PathJoin(const CString& strFolder, const CString& strName);

// True when the path names an existing folder (following links).
bool PathIsDirectory(const CString& strPath);
// Creates the folder and every missing folder above it. True when the
// folder exists afterwards (whether it was created now or existed before);
// false when it could not be created or a file stands in its way.
bool CreateDirectoryPath(const CString& strPath);
