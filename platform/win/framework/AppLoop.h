// The application's message loop and idle work, which the window layer
// adds to the windowless CWinApp through its host hook: taking messages,
// offering them to PreTranslateMessage of the target window and its
// ancestors, dispatching them, and running CWinApp::OnIdle whenever the
// queue runs dry (command-state updates first, then clean-up).
#pragma once

#include "platform/base/WinApp.h"
#include "platform/win/framework/Wnd.h"

// The framework's loop for CWinApp::Run and its idle work for
// CWinApp::OnIdle.
class CAppLoop : public CWinAppHost
{
public:
    // Pumps until WM_QUIT, then returns app.ExitInstance().
    int Run(CWinApp& app) override;
    // lCount 0: sends WM_IDLEUPDATECMDUI (wParam TRUE) to a visible main
    // window and all its descendants with objects, and asks for more idle
    // time; later counts delete the temporary window objects and stop.
    BOOL OnIdle(CWinApp& app, LONG lCount) override;
};

// The signals that end the program from outside: SIGTERM (a kill, the
// desktop's log-out or shut-down), SIGHUP (the terminal or session hung
// up) and SIGINT (Ctrl+C). Caught, they end the program as a close does,
// with nobody there to answer: the loops end as on a quit request (each
// modal loop, message box and dialog answering as closing it would), every
// window is sent WM_ENDSESSION (wParam TRUE) so that it drops what it holds
// unsaved without asking, and the program ends normally (status 0). Call
// once, at the start of main; a program started from this one gets the
// signals as usual.
void AfxCatchEndSignals();
// The end signal caught, 0 while none was.
int AfxCaughtEndSignal();
// Sends WM_ENDSESSION (wParam bEnding) to every top-level window and each
// of its descendants.
void AfxSendEndSession(BOOL bEnding);

// Installs the framework's loop as the application host (once per
// program; later calls change nothing) and returns it.
CAppLoop* AfxInstallAppLoop();

// Installs the loop, then runs the current application: InitInstance, and
// Run when it succeeded, else ExitInstance. Returns the exit code.
int AfxWinMain();

// The application's main window; null when none.
CWnd* AfxGetMainWnd();

// Takes one message (waiting for it), pre-translates and dispatches it.
// FALSE when it was WM_QUIT.
BOOL AfxPumpMessage();
// The message AfxPumpMessage took last.
const MSG* AfxGetCurrentMessage();
// Whether a message may change what the user sees, so that idle work is
// due afterwards (not for paints, nor for a mouse move that did not move).
BOOL AfxIsIdleMessage(const MSG* pMsg);
// Offers a queued message to PreTranslateMessage of its window and each
// ancestor up to the main window, the innermost first, then to the main
// window for windows outside it. TRUE when one consumed it.
BOOL AfxPreTranslateMessage(MSG* pMsg);
