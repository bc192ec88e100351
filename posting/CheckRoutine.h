// The signature of a page kind's check routine: the page's header table,
// the page code and the direction (1 check, -1 uncheck); 1 when the page
// was posted and marked, 0 when it was refused or failed. posting/CheckFrame.h
// describes the frame every routine runs; editors and lists keep a routine
// by this type.
#pragma once

#include "platform/base/String.h"

using CheckRoutine = int (*)(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
