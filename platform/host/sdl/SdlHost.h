// The SDL host: every shown top-level window of the window system is a
// desktop window that shows the window's drawing surface, and desktop input
// becomes the window system's input.
//
// Windows with a caption get the desktop's frame and caption in place of
// their own, so the desktop window shows the window less its frame and
// caption; moving, sizing, minimising, maximising and closing them follows
// the desktop. Windows without a caption are shown whole, without a frame;
// owned ones (menus, drop-down lists, tips) are popups placed exactly over
// their owner, which the desktop neither decorates nor focuses.
//
// Surfaces reach the screen when the loop runs dry, after every pending
// paint; nothing is copied while nothing changed, and the loop sleeps in
// the desktop's event wait until an event, a posted message or the next
// timer. While the host is installed the message boxes are real windows
// (CWindowMessageBox), modal dialogs run their own loop until the user ends
// them, the wait cursor shows over the windows, and the clipboard's text is
// the desktop's.
#pragma once

#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/wm/WindowHost.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

class CSdlHost : public IWindowHost
{
public:
    // Starts the desktop's video and installs the host; null when there is
    // no display to show windows on.
    static std::unique_ptr<CSdlHost> Create();
    // Destroys every window and restores what Create replaced.
    ~CSdlHost() override;
    CSdlHost(const CSdlHost&) = delete;
    CSdlHost& operator=(const CSdlHost&) = delete;

    SIZE GetScreenSize() const override;
    void TopLevelDestroyed(HWND hWnd) override;
    void TopLevelChanged(HWND hWnd, UINT what) override;
    void TopLevelNeedsPaint(HWND hWnd) override;
    void TopLevelDrawn(HWND hWnd) override;
    void CursorChanged(HCURSOR hCursor) override;
    void CaptureChanged(HWND hWnd) override;
    void Wake() override;
    void WaitForEvents(DWORD timeoutMs) override;
    BOOL SetClipboardText(const CString& text) override;
    BOOL GetClipboardText(CString& text) override;
    void CaretChanged(HWND hWnd, const RECT* rcScreen) override;

    // The desktop window showing a top-level window; null while it has none
    // (it is made when the window is first shown).
    SDL_Window* GetSdlWindow(HWND hWnd) const;
    // Copies every changed surface to the screen now.
    void PresentAll();

private:
    struct Shown
    {
        SDL_Window* window = nullptr;
        RECT inset{}; // frame and caption the desktop draws instead
        bool popup = false;
        bool dirty = true;
    };

    CSdlHost();
    Shown* Find(HWND hWnd);
    HWND FromDesktop(unsigned int windowId) const;
    Shown* Ensure(HWND hWnd);
    void Present(HWND hWnd, Shown& shown);
    // Copies the window's surface as it stands to the desktop window.
    void Blit(HWND hWnd, Shown& shown);
    // Puts the last picture of every shown window back on the screen, after
    // a window over them went away.
    void ShowUncovered();
    RECT ContentRect(HWND hWnd, const Shown& shown) const;
    POINT ToScreen(unsigned int windowId, int x, int y) const;
    void HandleDrop(unsigned int windowId);
    void PushGeometry(HWND hWnd, Shown& shown);
    void TakeDesktopGeometry(HWND hWnd);
    void Activate(Shown& shown);
    void Handle(const SDL_Event& e);
    void HandleWindowEvent(const SDL_Event& e);
    void HandleKey(const SDL_Event& e);
    void DesktopFocusLost();
    void ShowCursorShape();
    // The desktop cursor showing a program cursor's picture with its hot
    // spot; null when the handle has no picture or the desktop has no
    // coloured cursors.
    SDL_Cursor* ProgramCursor(HCURSOR hCursor);
    static void OnWaitCursor(int nCount);

    std::map<HWND, Shown> m_windows;
    std::map<UINT, SDL_Cursor*> m_cursors;           // by standard cursor id
    std::map<HCURSOR, SDL_Cursor*> m_programCursors; // program cursors' pictures
    HWND m_applying = nullptr;                       // window whose desktop change is being applied
    POINT m_pointer{0, 0};
    std::vector<std::string> m_dropFiles; // the files of the drop in progress
    unsigned int m_wakeEvent = 0;
    std::atomic<bool> m_wakePending{false};
    std::atomic<bool> m_running{false};
    bool m_checkFocus = false;
    // Alt was held when a window of the program got the focus: the press
    // the desktop reports for it next was made in another program.
    bool m_altHeldAtFocus = false;
    CWindowMessageBox m_messageBox;
    IWindowHost* m_previousHost = nullptr;
    CMessageBoxPresenter* m_previousPresenter = nullptr;
    CModalLoopDialogRunner m_dialogRunner;
    CDialogRunner* m_previousDialogRunner = nullptr;
    void (*m_previousWaitHook)(int) = nullptr;
};
