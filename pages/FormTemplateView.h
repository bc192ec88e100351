// Opening the editor of a page kind: the generic page editor
// (CPageDataInputViewEx) in the main window, given the page kind's title
// and a page code. The main window's message 1525 (sent by a data grid
// whose list has no editor class of its own) reaches it through the
// action registry; RegisterPageActions puts it there.
#pragma once

#include "platform/base/String.h"

class CView;

// Shows the editor of the page kind strTitle on the page strCode (a new
// page when the code is empty) under the wait cursor. The editor, or null
// without a main window of views.
CView* OpenFormTemplateView(const CString& strTitle, const CString& strCode);

// Registers the actions pages/ lends to the main window.
void RegisterPageActions();
