// What the desktop's window manager is told about a window beyond SDL's own
// flags: its type (a dialog or a normal window) and the functions its frame
// offers. SDL has no call for either; on X11 the standard window-manager
// properties are set, elsewhere nothing is done.
#pragma once

struct SDL_Window;

struct DesktopFrameHints
{
    bool dialog = false;   // an owned window with a caption: a dialog
    bool resize = false;   // the frame can be dragged to a new size
    bool minimize = false; // the frame offers a minimise button
    bool maximize = false; // the frame offers a maximise button
    bool modal = false;    // its owner takes no input while it is up
};

// Sets the hints on a window not yet shown (the window manager reads them
// when the window is mapped).
//
// Openbox keeps the minimise button of a dialog whatever the Motif hints
// say, and then draws the maximise button too (disabled) to keep the
// buttons' places; it leaves out both only for the tool bar and menu
// types. Under openbox a dialog that offers neither is therefore typed a
// tool bar first and a dialog second, and a modal one is marked modal so
// that openbox still gives it the focus. Other window managers get the
// dialog type alone.
void SetDesktopFrameHints(SDL_Window* window, const DesktopFrameHints& hints);

// Keeps the program alive when the display reports an error about a window
// that no longer exists (a message sent to a window destroyed a moment
// before, by this program or the window manager): such requests are left
// undone. Xlib's own handler would end the program on any error. Other
// errors still go to the handler that was there before.
void TolerateVanishedWindows();
