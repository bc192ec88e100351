// The title of a view's document, shown in the main window's title.
#pragma once

#include "platform/base/String.h"

// The view's caption, the account and the user joined by " - ", leaving
// out the parts still empty; no account while none is open.
CString ViewDocumentTitle(const CString& strCaption);
