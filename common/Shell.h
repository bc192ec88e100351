// Starting documents, addresses and other programs, and showing the last
// system error.
//
// Programs are started from an argument vector, never through a shell, so no
// text is ever read as a command. Started programs inherit no open file of
// this program other than the standard input, output and error.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"

// Opens a file or an address with the desktop's preferred application
// (xdg-open). TRUE when the opener could be started; it runs on by itself.
BOOL ShellOpen(const CString& strTarget);

// Whether the desktop names an application for files of the MIME type
// (xdg-mime's default for it), so that ShellOpen can show such a file.
BOOL HasDesktopApplication(const CString& strMimeType);

// Opens a new mail to the address in the desktop's mail program.
BOOL SendMailTo(const CString& strAddress);

// Starts args[0] (found on PATH when it holds no '/') with the arguments in
// args, in the working folder (the current one when empty). FALSE when it
// cannot be started (no such program, a bad folder). With bWait, waits
// until the program ends. TRUE otherwise, whatever the program returns.
BOOL RunProgram(const CStringArray& args, const CString& strWorkingFolder, BOOL bWait);

// Shows the system's text for the last error (errno) in an information box
// with the caption; when the system has no text, the caption is the text too.
void ShowLastError(const CString& strCaption);
