// The reminders of an opened account and the two timed warnings, as the
// main window runs them.
//
// Reminders: the lists of receivables, payables, purchase receipts and
// sale deliveries that are overdue, due today or due soon, opened as views
// when the account's settings row switches them on, the user holds the
// group's right and the list has rows. The lists belong to the business
// modules: the main window finds each by its runtime-class name and says
// whether it has rows; a list that is not linked counts as having none.
//
// Warnings: unchecked pages (section Options, WarnNotCheck and
// WarnNotCheckTime, default off and 15 minutes) and newly checked sale and
// stock-up orders (WarnChecked and WarnCheckedTime, default on and 15
// minutes), each shown once at account open and then by its own window
// timer on the main window. An interval below one minute runs every
// minute. A tick that comes while that warning's boxes are still open is
// skipped. A tick that comes while another modal box is open (a dialog the
// user is working in, a question) waits: the wait timer looks again every
// second and shows the warning once no modal box is open, so the warning
// never comes up over the user's box and takes its clicks.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

#include <functional>

class CWnd;

// The window timers of the two warnings (any two distinct non-zero ids).
constexpr UINT_PTR kNotCheckedTimerId = 0x5701;
constexpr UINT_PTR kCheckedTimerId = 0x5702;
// The timer of a warning that waits for the open modal boxes to close, and
// how often it looks.
constexpr UINT_PTR kModalWaitTimerId = 0x5703;
constexpr UINT kModalWaitMilliseconds = 1000;

class CReminders
{
public:
    // Opens the list of that runtime-class name in the main window
    // (activates an open one of that class).
    using OpenList = std::function<void(const CString& strClass)>;
    // Whether the list of that runtime-class name is linked and has at
    // least one row.
    using PendingRows = std::function<BOOL(const CString& strClass)>;

    // The window that owns the timers and the boxes; it outlives this.
    CReminders(CWnd& wnd, OpenList openList, PendingRows pendingRows);

    // The reminder lists, then each warning once and its timer started.
    void ShowReminders();

    // The unchecked-pages warning, when switched on: one line per kind of
    // page that has unchecked pages, in one box.
    void WarnNotCheckedPages();
    // The newly-checked warning, when switched on: sale orders, then
    // stock-up orders.
    void WarnNewCheckedOrders();

    // Stop the warning's timer, then start it again from the settings.
    // The timer id, 0 when the warning is off.
    UINT_PTR StartNotCheckedTimer();
    UINT_PTR StartCheckedTimer();
    // Stops both timers (closing the account).
    void StopTimers();
    UINT_PTR GetNotCheckedTimer() const { return m_nNotCheckedTimer; }
    UINT_PTR GetCheckedTimer() const { return m_nCheckedTimer; }

    // A window timer's tick; FALSE when the id is not a warning's.
    BOOL OnTimer(UINT_PTR nIDEvent);
    // Whether a warning waits for the open modal boxes to close.
    BOOL IsWaitingForModalBoxes() const { return m_nWaitTimer != 0; }

    // One line of the unchecked-pages warning: "caption : code code \n\r",
    // empty when the kind has no unchecked page or the query fails.
    static CString ListNotCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode);
    // Asks about each newly checked page of one kind that the user was not
    // told about; No records the user in the page's AlarmedUserList. FALSE
    // when the pages cannot be read or a record fails (the kind's questions
    // end there).
    static BOOL WarnNewCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode);
    // TRUE when the lower-cased AlarmedUserList names the lower-cased user,
    // by the list's substring tests.
    static BOOL IsUserAlreadyTold(const CString& strListLower, const CString& strUserLower);

private:
    // A warning's tick: shown now, or when the open modal boxes have
    // closed.
    void WarnOrWait(BOOL& bWaits, void (CReminders::*pfnWarn)());
    // The wait timer's tick: the waiting warnings, once no modal box is
    // open.
    void ShowWaitingWarnings();

    UINT_PTR StartTimer(UINT_PTR& nStored, UINT_PTR nID, const char* pszSwitch,
                        const char* pszMinutes, int nDefaultSwitch);

    CWnd& m_wnd;
    OpenList m_openList;
    PendingRows m_pendingRows;
    UINT_PTR m_nNotCheckedTimer = 0;
    UINT_PTR m_nCheckedTimer = 0;
    UINT_PTR m_nWaitTimer = 0;
    // The warnings whose ticks came while a modal box was open.
    BOOL m_bNotCheckedWaits = FALSE;
    BOOL m_bCheckedWaits = FALSE;
    BOOL m_bInNotChecked = FALSE;
    BOOL m_bInChecked = FALSE;
};
