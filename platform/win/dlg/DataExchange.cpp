// The data exchange and the DDX_ routines.
#include "platform/win/dlg/DataExchange.h"

#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/WindowMessageBox.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Moves values between controls and members, in the direction m_bSaveAndValidate gives.
// RunExchange calls the window's DoDataExchange, whose DDX_ routines first prepare their control,
// so that Fail knows where to put the focus, and then read or write it. A bad entry is reported
// with a message box and then thrown as CUserException, which skips the remaining routines and
// becomes FALSE in RunExchange.
IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException()
{
    throw CUserException();
}

namespace
{

// Catches the validation failure alone; other exceptions, such as the one for a missing control,
// pass through to the caller.
BOOL RunExchange(CWnd* pWnd, BOOL bSaveAndValidate)
{
    CDataExchange dx(pWnd, bSaveAndValidate);
    try
    {
        pWnd->DoDataExchange(&dx);
    }
    catch (const CUserException&)
    {
        return FALSE;
    }
    return TRUE;
}

CString ControlText(HWND hWnd)
{
    CString text;
    // The length excludes the terminator, so the buffer and the count passed on are one larger.
    const int n = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, text.GetBuffer(n + 1), n + 1);
    text.ReleaseBuffer();
    return text;
}

// Shows the message before Fail moves the focus, so the focus is on the control once the box has
// closed. It does not return, so callers need no branch after it.
[[noreturn]] void FailWith(CDataExchange* pDX, const char* pszMessage)
{
    AfxMessageBox(AfxTranslateFrameworkText(pszMessage), MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Reads a whole integer (spaces around it allowed) within [lo, hi].
bool ReadInteger(const CString& text, long long lo, long long hi, long long& out)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    const char* p = t.GetString();
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old ERANGE
    // would otherwise reject a good number.
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    // Refuses text without digits, trailing characters and values out of range. With int limits
    // "12x" fails at *end, and "3000000000" parses but exceeds hi.
    if (end == p || *end || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadNumber(const CString& text, double& out)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    const char* p = t.GetString();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(p, &end);
    // The finite test turns away words that strtod accepts, such as "inf" and "nan".
    if (end == p || *end || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The limits must fit T, as the checked value is cast to it. When the text is refused, the member
// keeps its old value.
template <typename T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi,
                     const char* pszFormat, const char* pszError)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        long long v = 0;
        if (!ReadInteger(ControlText(hWnd), lo, hi, v)) FailWith(pDX, pszError);
        value = static_cast<T>(v);
        return;
    }
    char sz[32];
    // The value is widened to long long for all types, so the format has to be one for long long.
    std::snprintf(sz, sizeof(sz), pszFormat, static_cast<long long>(value));
    ::SetWindowText(hWnd, sz);
}

template <typename T>
void ExchangeFloat(CDataExchange* pDX, int nIDC, T& value, int nDigits, double limit)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        double v = 0;
        // The limit is tested before narrowing: 1e300 is a valid double but exceeds FLT_MAX, so it
        // is refused for a float member instead of being cast.
        if (!ReadNumber(ControlText(hWnd), v) || std::fabs(v) > limit)
            FailWith(pDX, "Please enter a number.");
        value = static_cast<T>(v);
        return;
    }
    char sz[64];
    // The digit count is what the type holds reliably, so a float 0.1 shows as "0.1" and not as
    // 0.100000001.
    std::snprintf(sz, sizeof(sz), "%.*g", nDigits, static_cast<double>(value));
    ::SetWindowText(hWnd, sz);
}

// A control state read with one message and set (through wParam) with
// another.
void ExchangeByMessages(CDataExchange* pDX, int nIDC, int& value, UINT getMessage, UINT setMessage)
{
    // The value is not checked in either direction; a combo box without a selection gives -1 when
    // saving, and loading -1 clears the selection.
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(hWnd, getMessage, 0, 0));
    else
        ::SendMessage(hWnd, setMessage, static_cast<WPARAM>(value), 0);
}

} // namespace

void AfxInstallDataExchange()
{
    AfxSetDataExchange(&RunExchange);
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWnd = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (!hWnd) AfxThrowNotSupportedException();
    m_hWndLastControl = hWnd;
    // Clears what an earlier edit control left, so that a failure on a control of another kind
    // does not send it EM_SETSEL.
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which resets the flag.
    m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail()
{
    // The focus moves only while saving, and only if the control still exists. The range 0 to -1
    // selects the whole text, ready to be overtyped.
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl))
    {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWnd);
    else
        ::SetWindowText(hWnd, value.GetString());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, "%lld", "Please enter an integer.");
}

// Relies on the preceding DDX_Text for the control that Fail returns to. That routine has already
// stored the value, so with limits 1 and 10 an entry of 12 is refused but stays in the member.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax)
{
    if (!pDX->m_bSaveAndValidate || (value >= nMin && value <= nMax)) return;
    CString strMessage;
    // A translated sentence must keep both %d, in the order minimum, maximum.
    strMessage.Format(
        AfxTranslateFrameworkText("Please enter an integer between %d and %d.").GetString(), nMin,
        nMax);
    AfxMessageBox(strMessage, MB_ICONEXCLAMATION);
    pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, "%lld", "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // The lower limit is 0, so "0" is accepted and "-1" refused.
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, "%lld", "Please enter a positive integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeFloat(pDX, nIDC, value, DBL_DIG, DBL_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeFloat(pDX, nIDC, value, FLT_DIG, FLT_MAX);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeByMessages(pDX, nIDC, value, BM_GETCHECK, BM_SETCHECK);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange runs repeatedly, and a control that is already attached must not be subclassed
    // again.
    if (rControl.GetSafeHwnd()) return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWnd)) AfxThrowNotSupportedException();
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeByMessages(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = ControlText(hWnd);
        return;
    }
    // The search starts at the top of the list with -1. A negative result means no item begins
    // with the text, which is then set directly.
    if (::SendMessage(hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(value.GetString())) < 0)
        ::SetWindowText(hWnd, value.GetString());
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    SYSTEMTIME st{};
    if (pDX->m_bSaveAndValidate)
    {
        const LRESULT result =
            ::SendMessage(hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        // Three outcomes are told apart: a date, an empty picker (null) and anything else, such as
        // an error, which becomes invalid.
        if (result == GDT_VALID)
            value = COleDateTime(st);
        else
            value.SetStatus(result == GDT_NONE ? COleDateTime::null : COleDateTime::invalid);
        return;
    }
    // The status is tested first, so a null or invalid value is not converted, and the picker is
    // set to show no date.
    if (value.GetStatus() == COleDateTime::valid && value.GetAsSystemTime(st))
        ::SendMessage(hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    else
        ::SendMessage(hWnd, DTM_SETSYSTEMTIME, GDT_NONE, 0);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    SYSTEMTIME st{};
    if (pDX->m_bSaveAndValidate)
    {
        // A CTime has no status to record an empty picker, so it is assigned only when a date is
        // returned.
        if (::SendMessage(hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
            value = CTime(st);
        return;
    }
    // A time that cannot be converted shows as no date.
    if (value.GetAsSystemTime(st))
        ::SendMessage(hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    else
        ::SendMessage(hWnd, DTM_SETSYSTEMTIME, GDT_NONE, 0);
}
