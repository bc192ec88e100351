// The dialog skin: the colours that dialogs opened while it is set use in
// place of the theme's, for their face, for the text of their statics and
// buttons, and for the background of their edits and list boxes. A dialog
// takes the skin when it is made and keeps it for its life, so changing the
// skin changes the dialogs opened afterwards. The look settings of the
// programs set it (a skin's "Dialog" colours) and remove it.
#pragma once

#include "platform/win/wm/Color.h"
#include "platform/win/wm/WinTypes.h"

struct AfxDialogSkin
{
    COLORREF crFace = 0;      // the dialog's face, behind statics and buttons too
    COLORREF crText = 0;      // the text of the dialog's statics, buttons, edits and lists
    COLORREF crControlBk = 0; // the background of edits and list boxes
};

// Sets the skin of dialogs opened from now on; null removes it.
void AfxSetDialogSkin(const AfxDialogSkin* pSkin);
// Copies the skin set now; FALSE when none is.
BOOL AfxGetDialogSkin(AfxDialogSkin* pSkin);
