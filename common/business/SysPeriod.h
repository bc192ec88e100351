// The account's period state in its settings row (UserInfo): starting and
// unstarting the system, the month end, and the state the main window reads
// to choose its menus.
#pragma once

#include "platform/base/String.h"

// The three period commands of the main window; one object per command.
// Questions are Yes/No boxes with the stop icon and No as default; only Yes
// goes on. Each command changes everything or nothing: its statements run
// in one transaction, and a failure shows the command's fail notice.
class CSysPeriod
{
public:
    virtual ~CSysPeriod() = default;

    // Takes the current period's opening balances (what is on hand less the
    // moves the stock journal dates in the period, opening stock pages not
    // counted as moves) and marks the system started. 1 when done; 0 when
    // declined or failed.
    int SysStart();
    // Marks the system not started; the balances stay. Refused (with a
    // message naming the page) once a month has been ended since the
    // start: the opening stock could then be changed under months whose
    // balances were rolled from it. 1 when done; 0 when declined, refused
    // or failed.
    int SysUnstart();
    // 1 when a checked page of one of the 29 kinds, or a checked opening
    // stock page, is dated before the current period (its code in strPageCode): its month was ended. 0 when
    // there is none; -1 when the period or a query cannot be read (shown by
    // the data layer).
    int FindPageOfClosedMonth(CString& strPageCode);
    // After a notice and a question: refuses while a page of the period is
    // unchecked (CheckUncheckedPages), then rolls every on-hand row (closing
    // quantities become opening balances, period counters 0) and advances
    // the current month, December to January of the next year; the test,
    // the roll and the advance run in one transaction under the lock of the
    // settings row. 1 when done; 0 when declined, refused or failed (the
    // settings row that cannot be read or locked fails it too), and then
    // the period and the on-hand are as they were.
    int SysEndMonth();
    // 1 when a page of one of the 29 kinds is unchecked (Checked 0) and dated
    // inside the current period, both days included whole (the kind's
    // message with the page's code has been shown), and also when the
    // period or one of the queries cannot be read (shown): the month end
    // must not pass then. 0
    // when every kind is clear.
    int CheckUncheckedPages();
};

// 1 when the settings row's CurAccState is non-zero; 0 for 0, NULL, no row
// or a table that cannot be read. Shows nothing of its own.
int GetCurAccState();
