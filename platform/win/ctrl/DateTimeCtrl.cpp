// CDateTimeCtrl: the class library's object for a date picker.
#include "platform/win/ctrl/DateTimeCtrl.h"

// Wraps a date picker window in a CWnd object and converts between its SYSTEMTIME and the CTime
// and COleDateTime classes. The members send DTM_* messages themselves or pass m_hWnd to the free
// functions, which also serve a bare window handle. Every setter ends in the SYSTEMTIME overload
// of SetDateTimePickerTime, where a null pointer means no date.
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

CDateTimeCtrl::CDateTimeCtrl()
{
    // Done here so that the class is registered before Create asks for it by name.
    AfxRegisterDateTimeClasses();
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const
{
    return static_cast<DWORD>(
        SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const
{
    SYSTEMTIME st{};
    const DWORD result = GetTime(&st);
    // Without a date timeDest keeps its old value, so callers must check the result.
    if (result == GDT_VALID) timeDest = CTime(st);
    return result;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const
{
    GetDateTimePickerTime(m_hWnd, timeDest);
    // The outcome is in the status of timeDest (valid, null or invalid), not in this return value.
    return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew)
{
    return SetDateTimePickerTime(m_hWnd, pTimeNew);
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
    return SetDateTimePickerTime(m_hWnd, pTimeNew);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew)
{
    return SetDateTimePickerTime(m_hWnd, timeNew);
}

CWnd* CDateTimeCtrl::GetMonthCalCtrl() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(DTM_GETMONTHCAL)));
}

void GetDateTimePickerTime(HWND hWnd, COleDateTime& timeDest)
{
    SYSTEMTIME st{};
    const LRESULT result = ::SendMessage(hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    if (result == GDT_VALID)
        timeDest = COleDateTime(st);
    else if (result == GDT_NONE)
        timeDest.SetStatus(COleDateTime::null);
    else
        timeDest.SetStatus(COleDateTime::invalid);
}

BOOL SetDateTimePickerTime(HWND hWnd, const SYSTEMTIME* pTimeNew)
{
    return static_cast<BOOL>(::SendMessage(hWnd, DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE,
                                           reinterpret_cast<LPARAM>(pTimeNew)));
}

BOOL SetDateTimePickerTime(HWND hWnd, const CTime* pTimeNew)
{
    SYSTEMTIME st{};
    // A missing or unconvertible time clears the date. The cast picks the overload; a bare nullptr
    // would fit both pointer types.
    if (!pTimeNew || !pTimeNew->GetAsSystemTime(st))
        return SetDateTimePickerTime(hWnd, static_cast<const SYSTEMTIME*>(nullptr));
    return SetDateTimePickerTime(hWnd, &st);
}

BOOL SetDateTimePickerTime(HWND hWnd, const COleDateTime& timeNew)
{
    SYSTEMTIME st{};
    // Null and invalid dates both become no date, so an invalid one reads back as null if the
    // picker accepts it.
    if (timeNew.GetStatus() != COleDateTime::valid || !timeNew.GetAsSystemTime(st))
        return SetDateTimePickerTime(hWnd, static_cast<const SYSTEMTIME*>(nullptr));
    return SetDateTimePickerTime(hWnd, &st);
}
