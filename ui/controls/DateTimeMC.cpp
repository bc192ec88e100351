// CDateTimeMC.
#include "ui/controls/DateTimeMC.h"

#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(CDateTimeMC, CWnd, 1)

CDateTimeMC::CDateTimeMC() = default;

CDateTimeMC::~CDateTimeMC()
{
    DestroyWindow();
}

BOOL CDateTimeMC::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxRegisterDateTimeClasses();
    m_bModified = FALSE;
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeMC::SetTime(const SYSTEMTIME* pTimeNew)
{
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE,
                                         reinterpret_cast<LPARAM>(pTimeNew)));
}

BOOL CDateTimeMC::SetTime(const CTime* pTimeNew)
{
    SYSTEMTIME st{};
    if (!pTimeNew || !pTimeNew->GetAsSystemTime(st))
        return SetTime(static_cast<SYSTEMTIME*>(nullptr));
    return SetTime(&st);
}

BOOL CDateTimeMC::SetTimeOle(const COleDateTime& timeNew)
{
    SYSTEMTIME st{};
    if (timeNew.GetStatus() != COleDateTime::valid || !timeNew.GetAsSystemTime(st))
        return SetTime(static_cast<SYSTEMTIME*>(nullptr));
    return SetTime(&st);
}

BOOL CDateTimeMC::GetTime(COleDateTime& timeDest) const
{
    SYSTEMTIME st{};
    const LRESULT result = SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    if (result == GDT_VALID)
        timeDest = COleDateTime(st);
    else if (result == GDT_NONE)
        timeDest.SetStatus(COleDateTime::null);
    else
        timeDest.SetStatus(COleDateTime::invalid);
    return TRUE;
}

CString CDateTimeMC::GetDateText() const
{
    COleDateTime date;
    GetTime(date);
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
        SetTime(static_cast<SYSTEMTIME*>(nullptr));
}
