// How many modal boxes are open on this thread, for code that opens a box
// of its own when a timer says so.
#pragma once

// The modal boxes open on this thread: message boxes shown through
// AfxShowMessageBox and dialogs run by CDialog::DoModal. A box the program
// opens on its own, not for what the user just did (a timed reminder),
// waits while one is open, so it does not come up over the user's box and
// take its clicks.
int AfxGetOpenModalBoxCount();

// Counts one open modal box for as long as it lives.
class CModalBoxScope
{
public:
    CModalBoxScope();
    ~CModalBoxScope();
    CModalBoxScope(const CModalBoxScope&) = delete;
    CModalBoxScope& operator=(const CModalBoxScope&) = delete;
};
