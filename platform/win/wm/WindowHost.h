// The host: where top-level windows appear and where input comes from. The
// headless host keeps them off-screen for tests; the SDL host shows them as
// real windows. Code above the platform layer never sees which one runs.
//
// The window system tells the host about top-level windows and waits
// through it when the queue is empty; the host feeds input back through
// HostInput.h. Without a host the screen is 1024 x 768 and waiting is a
// plain wait for posted messages.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

// What changed on a top-level window (TopLevelChanged).
enum HostChange : UINT
{
    HostChangeMoved = 0x01,
    HostChangeSized = 0x02,
    HostChangeShown = 0x04,
    HostChangeHidden = 0x08,
    HostChangeText = 0x10,
    HostChangeActivated = 0x20,
    HostChangeZOrder = 0x40,
    HostChangeStyle = 0x80
};

class IWindowHost
{
public:
    virtual ~IWindowHost() = default;

    virtual SIZE GetScreenSize() const = 0;

    // Called on the user-interface thread.
    virtual void TopLevelCreated(HWND) {}
    virtual void TopLevelDestroyed(HWND) {}
    virtual void TopLevelChanged(HWND, UINT /*HostChange bits*/) {}
    // Part of a top-level window (or one of its children) needs painting.
    virtual void TopLevelNeedsPaint(HWND) {}
    // Something drew on a top-level window outside painting (a device
    // context from GetDC was released).
    virtual void TopLevelDrawn(HWND) {}
    virtual void CursorChanged(HCURSOR) {}
    virtual void CaptureChanged(HWND) {}

    // Called from any thread after a message was posted, so that a host
    // blocked in its own event wait wakes up. Must be thread-safe.
    virtual void Wake() {}

    // Called by GetMessage and WaitMessage when nothing is queued: gather
    // the host's events (turning them into input) or wait for a posted
    // message, for at most timeoutMs milliseconds (INFINITE: no limit).
    virtual void WaitForEvents(DWORD timeoutMs) = 0;

    // The desktop's clipboard text (UTF-8), shared with other programs. A
    // host without a desktop answers FALSE to both, and the clipboard stays
    // among the programs' own processes.
    virtual BOOL SetClipboardText(const CString& /*text*/) { return FALSE; }
    virtual BOOL GetClipboardText(CString& /*text*/) { return FALSE; }

    // MessageBeep: refused input or a message box (uType as given).
    virtual void Beep(UINT /*uType*/) {}
    // The caret of hWnd moved to rcScreen (screen coordinates), or went
    // away (null): where text typed through an input method goes, so the
    // host can place the method's candidate window beside it.
    virtual void CaretChanged(HWND /*hWnd*/, const RECT* /*rcScreen*/) {}
};

// Installs the host (the caller keeps ownership) and returns the previous one.
IWindowHost* SetWindowHost(IWindowHost* pHost);
IWindowHost* GetWindowHost();
SIZE GetScreenSize();
