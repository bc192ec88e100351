// The message box as a modal window of its own, drawn without controls: an
// icon, the text wrapped to a sensible width, and a row of buttons. The
// host that shows real windows installs it as the message-box presenter
// (AfxSetMessageBoxPresenter); tests keep the scripted one.
//
// While the box is up its owner (the caller's window, else the main
// window, else the active window) is disabled. Answers: a click on a
// button; Enter for the focused button (the default one at first); Esc and
// the close box for Cancel (for OK when OK is the only button); the
// underlined letter of a button (Y, N, A, R, I, T, C) for that button;
// Tab and the arrow keys move between the buttons. A quit request (the
// program's end) ends the box with the answer that does nothing (Cancel,
// else No, else Abort; OK when OK is the only button), never the default
// button, and is passed on to the outer loop.
#pragma once

#include "platform/base/MessageBox.h"

// Turns the English texts of the buttons ("OK", "&Yes", ...) into the
// current language. The language layer installs it; without one the texts
// stay English, and so they do for a box asked in English
// (CMessageBoxRequest::wLanguageId). Returns the previous translator.
using MessageBoxTextTranslator = CString (*)(LPCTSTR pszText);
MessageBoxTextTranslator SetMessageBoxTextTranslator(MessageBoxTextTranslator pfn);
// A text of the framework through the installed translator (unchanged
// without one): the button texts, and the texts the framework shows in
// message boxes of its own.
CString AfxTranslateFrameworkText(LPCTSTR pszText);

class CWindowMessageBox : public CMessageBoxPresenter
{
public:
    // Shows the box and waits for the answer. When the window cannot be
    // made, answers as a quit request does, without showing anything.
    int Show(const CMessageBoxRequest& request) override;
};
