// CDateTimeMC.
#include "ui/controls/DateTimeMC.h"

#include "platform/base/Archive.h"

// The date lives in the picker window, not in the object: setters end in SetDateTimePickerTime and
// readers start from GetTime, both on m_hWnd. Create must therefore come first. The text methods
// convert on top of these, with empty text standing for no date in both directions.
IMPLEMENT_SERIAL(CDateTimeMC, CWnd, 1)

CDateTimeMC::CDateTimeMC() = default;

CDateTimeMC::~CDateTimeMC()
{
    DestroyWindow();
}

BOOL CDateTimeMC::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window class must be registered before a window of it can be made.
    AfxRegisterDateTimeClasses();
    m_bModified = FALSE;
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeMC::SetTime(const SYSTEMTIME* pTimeNew)
{
    return SetDateTimePickerTime(m_hWnd, pTimeNew);
}

BOOL CDateTimeMC::SetTime(const CTime* pTimeNew)
{
    return SetDateTimePickerTime(m_hWnd, pTimeNew);
}

BOOL CDateTimeMC::SetTimeOle(const COleDateTime& timeNew)
{
    return SetDateTimePickerTime(m_hWnd, timeNew);
}

BOOL CDateTimeMC::GetTime(COleDateTime& timeDest) const
{
    GetDateTimePickerTime(m_hWnd, timeDest);
    return TRUE;
}

CString CDateTimeMC::GetDateText() const
{
    COleDateTime date;
    GetTime(date);
    // No date and an invalid answer both give the empty text.
    if (date.GetStatus() != COleDateTime::valid) return CString();
    return date.Format(VAR_DATEVALUEONLY);
}

void CDateTimeMC::SetDateText(LPCTSTR lpszText)
{
    const CString strText(lpszText ? lpszText : "");
    SetDateTextParse(strText);
}

void CDateTimeMC::SetDateTextParse(LPCTSTR lpszText)
{
    COleDateTime date;
    if (lpszText && *lpszText && date.ParseDateTime(lpszText, VAR_DATEVALUEONLY))
        SetTimeOle(date);
    else
        SetTime(static_cast<const SYSTEMTIME*>(nullptr));
}
