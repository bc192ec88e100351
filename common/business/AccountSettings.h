// The account's settings row (UserInfo): option flags, integer settings and
// the current accounting period, and the test every check routine makes
// first, that the page's date lies inside that period.
#pragma once

#include "platform/base/String.h"
#include "platform/data/Recordset.h"

// The settings row read once and kept, so that one piece of work asks the
// account for it once however many options it tests. Keep one only while
// the options cannot change under it (one check run, inside the caller's
// transaction): another station may change them between runs. A read that
// failed is not kept; the next question reads again.
class CAccountOptions
{
public:
    CAccountOptions() = default;
    ~CAccountOptions();
    CAccountOptions(const CAccountOptions&) = delete;
    CAccountOptions& operator=(const CAccountOptions&) = delete;

    // As GetUserInfoBool and GetUserInfoInt, from the kept row.
    int GetBool(LPCTSTR lpszColumn);
    int GetInt(LPCTSTR lpszColumn, int& nValue);
    // Whether the settings row could be read; a failed read has been shown.
    bool HasRow() { return Row() && !Row()->IsEOF(); }

private:
    // The kept row, read first when there is none; empty after a failed
    // read (shown).
    const RecordsetPtr& Row();

    RecordsetPtr m_pRow;
};

// 1 when the column of the settings row is non-zero; 0 for no row, NULL, or
// a column that cannot be read (the reader shows why).
int GetUserInfoBool(LPCTSTR lpszColumn);

// Stores the column's integer value (0 for no row or NULL) and returns 1.
int GetUserInfoInt(LPCTSTR lpszColumn, int& nValue);

// The first and last day of the current accounting period as "YYYY-MM-DD".
// With LastAccDayOfMonth 0 it is the calendar month CurAccMonth of
// CurAccYear; with a cut-off day D it runs from the day after D of the
// month before to day D of the month. A cut-off day past a month's end
// stands for that month's last day.
void GetAccPeriod(CString& strStart, CString& strEnd);
// The same from the options row at hand.
void GetAccPeriod(CAccountOptions& options, CString& strStart, CString& strEnd);

// The date a new page proposes, "YYYY-MM-DD": today when it lies in the
// current period, else the period's day nearest to it (the open month's
// first day once the month of today has been ended), so that the page can
// be checked as it comes. Today when the account has no settings row.
CString ProposedPageDate();

// 1 when the page with Code strPageCode in the table has its date column
// inside the current period (both ends included, the last day whole: a date
// with a time of day on it is inside too). 0 for a failed query or
// a missing page, silently; 0 for a page outside the period after showing
// "Page(%s %s) is not in current AccPeriod(%s to %s)!" and the hint where
// the period is set (both translated).
int IsPageInAccPeriod(LPCTSTR lpszTable, LPCTSTR lpszDateField, const CString& strPageCode);
// The same with the period taken from the options row at hand.
int IsPageInAccPeriod(CAccountOptions& options, LPCTSTR lpszTable, LPCTSTR lpszDateField,
                      const CString& strPageCode);
