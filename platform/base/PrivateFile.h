// Files that hold the user's data and secrets (accounts with their password
// hashes, safety copies, the log): created readable and writable by this
// user only (mode 0600), whatever the process's umask says.
#pragma once

// Creates a new file of mode 0600, failing when the name exists (also as a
// symbolic link). Returns the open descriptor (close-on-exec), or -1 with
// errno set.
int AfxCreatePrivateFile(const char* pszPath);

// Copies the source file to the target as a file of mode 0600: written under
// a new name beside the target and renamed over it, so a target that was
// there is replaced whole or not at all. FALSE with errno set when the copy
// failed; nothing is then left beside the target.
bool AfxCopyToPrivateFile(const char* pszSource, const char* pszTarget);

// Test hook: the next AfxCopyToPrivateFile fails with the given errno
// before it touches anything, as a full disk or a read-only file system
// would make it fail. 0 takes a pending failure back.
void AfxFailNextPrivateCopy(int nError);
