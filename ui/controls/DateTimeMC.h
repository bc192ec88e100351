// CDateTimeMC: the date field of the data-entry forms and the date cell
// editor of the grids, on the platform's date picker ("SysDateTimePick32").
// The form creates it with DTS_SHOWNONE, so "no date" is a state of the
// field. Date texts are the program's own ISO form, "YYYY-MM-DD".
//
// The modified flag is the owner's: the control never sets it; the owner
// sets it when the user changes the date and clears it after saving.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/Time.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/framework/Wnd.h"

class CDateTimeMC : public CWnd
{
    DECLARE_SERIAL(CDateTimeMC)
public:
    CDateTimeMC();
    ~CDateTimeMC() override;

    using CWnd::Create;
    // Registers the picker's class if need be, clears the modified flag and
    // makes the window without text; FALSE when it could not be made.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Sets the date, or clears it for a null pointer (or a CTime that does
    // not convert); the picker's answer.
    BOOL SetTime(const SYSTEMTIME* pTimeNew);
    BOOL SetTime(const CTime* pTimeNew);
    // A value that is not valid, or that does not convert, clears the date.
    BOOL SetTimeOle(const COleDateTime& timeNew);
    // The date with status valid, status null when there is none, status
    // invalid for any other answer of the picker; always TRUE.
    BOOL GetTime(COleDateTime& timeDest) const;

    // "YYYY-MM-DD", or the empty text when there is no date.
    CString GetDateText() const;
    CString GetDateTextCopy() const { return GetDateText(); }
    // Sets the date a text reads as (COleDateTime::ParseDateTime, date
    // only); an empty or unreadable text clears it.
    void SetDateText(LPCTSTR lpszText);
    void SetDateTextParse(LPCTSTR lpszText);

    BOOL GetModify() const { return m_bModified; }
    void SetModify(BOOL bModified) { m_bModified = bModified; }

protected:
    BOOL m_bModified = FALSE;
};
