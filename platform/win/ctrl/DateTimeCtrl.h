// The date picker (class "SysDateTimePick32"), its drop-down month
// calendar (class "SysMonthCal32") and CDateTimeCtrl.
//
// The picker shows and edits a date as ISO "YYYY-MM-DD" (the program's own
// date form, whatever the locale), keeping the time of day it was given.
// A day that does not exist in its month is never kept: it becomes the
// month's last day. With DTS_SHOWNONE a check box in front of the date
// says whether there is a date at all; unchecked, DTM_GETSYSTEMTIME answers
// GDT_NONE.
//
// Keys: Left and Right choose the field (year, month, day); Up and Down
// step it, wrapping round inside the field; Home and End take its first and
// last value; digits type it ("-" or "/" go to the next field); Space
// toggles the check box; F4 or Alt+Down opens the calendar. Editing a field
// while there is no date checks the box. Each change the user makes tells
// the parent with DTN_DATETIMECHANGE (an NMDATETIMECHANGE carrying GDT_VALID
// and the date, or GDT_NONE); DTM_SETSYSTEMTIME changes the date silently,
// as every setter does, so that loading a record does not read as an edit.
//
// The calendar: a click on the drop button, F4 or Alt+Down sends
// DTN_DROPDOWN and shows the month of the date (DTM_GETMONTHCAL gives the
// calendar while it is open). The arrows in its heading step a month (‹ ›)
// or a year (« »); the keys move the marked day (arrows by a day or a week,
// Page Up and Page Down by a month, with Ctrl by a year, Home and End to the
// month's first and last day). A click on a day, the today line, Enter, F4
// or Alt+Up take the marked date; Escape, a click outside the calendar or
// the picker losing the focus close it without a change. Closing sends
// DTN_CLOSEUP, after DTN_DATETIMECHANGE when a date was taken.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/Time.h"
#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"

#define DATETIMEPICK_CLASS "SysDateTimePick32"
#define MONTHCAL_CLASS "SysMonthCal32"

#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_SHORTDATECENTURYFORMAT 0x000C
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

// DTM_GETSYSTEMTIME: lParam a SYSTEMTIME to fill, returns GDT_VALID or
// GDT_NONE. DTM_SETSYSTEMTIME: wParam GDT_VALID with lParam the date, or
// GDT_NONE (DTS_SHOWNONE only); returns FALSE for a month outside 1 to 12,
// a year outside 1601 to 9999, a day below 1 or a missing date.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)
#define DTM_CLOSEMONTHCAL (DTM_FIRST + 13)

#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)
#define DTN_CLOSEUP (DTN_FIRST2)

struct tagNMDATETIMECHANGE
{
    NMHDR nmhdr;
    DWORD dwFlags; // GDT_VALID or GDT_NONE
    SYSTEMTIME st; // the date when GDT_VALID
};
using NMDATETIMECHANGE = tagNMDATETIMECHANGE;
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

// The calendar's marked date and its today (lParam a SYSTEMTIME); the
// setters return FALSE for a date that does not exist.
#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_SETTODAY (MCM_FIRST + 10)
#define MCM_GETTODAY (MCM_FIRST + 11)

// Registers both classes (once); CDateTimeCtrl does it when made.
void AfxRegisterDateTimeClasses();

class CDateTimeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl();
    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // GDT_VALID with the date, or GDT_NONE (the value unchanged).
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
    DWORD GetTime(CTime& timeDest) const;
    // A valid date, or status null when there is none; TRUE in both cases.
    BOOL GetTime(COleDateTime& timeDest) const;
    // A null pointer clears the date (GDT_NONE).
    BOOL SetTime(const SYSTEMTIME* pTimeNew = nullptr);
    BOOL SetTime(const CTime* pTimeNew);
    // A value that is not valid clears the date.
    BOOL SetTime(const COleDateTime& timeNew);

    // The open calendar; null while it is closed.
    CWnd* GetMonthCalCtrl() const;
    void CloseMonthCal() { SendMessage(DTM_CLOSEMONTHCAL); }
};

// CDateTimeCtrl's date calls on any picker window, for other objects over
// one. GetDateTimePickerTime gives a valid date, status null when there is
// none and status invalid for any other answer. The setters clear the date
// (GDT_NONE) for a null pointer, a value that is not valid or one that does
// not convert; each returns the picker's answer.
void GetDateTimePickerTime(HWND hWnd, COleDateTime& timeDest);
BOOL SetDateTimePickerTime(HWND hWnd, const SYSTEMTIME* pTimeNew);
BOOL SetDateTimePickerTime(HWND hWnd, const CTime* pTimeNew);
BOOL SetDateTimePickerTime(HWND hWnd, const COleDateTime& timeNew);

namespace ctrl
{
// 0 = Sunday.
int DayOfWeek(int year, int month, int day);
} // namespace ctrl
