/*
 * Connects the controls of the Data Clear dialog with m_options through one exchange routine,
 * which fills the controls at the start and reads them back on OK. The two range buttons change
 * the date pickers alone, so their dates reach m_options only with that later exchange, and Cancel
 * leaves the options as they were.
 */
#include "ui/dialogs/DataClearDlg.h"

#include "common/DateText.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/UiResource.h"

namespace
{

// The position here is the index into m_btnChecks. That array has six elements, so another id
// needs a larger array too, or the loop in DoDataExchange runs past its end.
const int kCheckIds[] = {IDC_DATACLEAR_BASIC,    IDC_DATACLEAR_INITIAL, IDC_DATACLEAR_GENERAL,
                         IDC_DATACLEAR_ACCOUNTS, IDC_DATACLEAR_UNCHECK, IDC_DATACLEAR_DATERANGE};

COleDateTime Midnight(const CTime& t)
{
    return COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

CTime Day(const COleDateTime& dt)
{
    return CTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
}

} // namespace

BEGIN_MESSAGE_MAP(CDataClearDlg, CDialog)
ON_COMMAND(IDC_DATACLEAR_CURMONTH, OnCurMonth)
ON_COMMAND(IDC_DATACLEAR_CURYEAR, OnCurYear)
END_MESSAGE_MAP()

CDataClearDlg::CDataClearDlg(CWnd* pParent) : CDialog(IDD_DATACLEAR, pParent) {}

void CDataClearDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The DDX_Control calls attach the member objects to their windows; the value exchanges after
    // them go by control id.
    for (size_t i = 0; i < std::size(kCheckIds); ++i)
        DDX_Control(pDX, kCheckIds[i], m_btnChecks[i]);
    DDX_Control(pDX, IDC_DATACLEAR_ITEMS_GROUP, m_btnGroups[0]);
    DDX_Control(pDX, IDC_DATACLEAR_DATE_GROUP, m_btnGroups[1]);
    DDX_Control(pDX, IDC_DATACLEAR_CURMONTH, m_btnCurMonth);
    DDX_Control(pDX, IDC_DATACLEAR_CURYEAR, m_btnCurYear);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_DATACLEAR_BEGIN_LABEL, m_stBegin);
    DDX_Control(pDX, IDC_DATACLEAR_END_LABEL, m_stEnd);
    DDX_Control(pDX, IDC_DATACLEAR_BEGIN, m_dtBegin);
    DDX_Control(pDX, IDC_DATACLEAR_END, m_dtEnd);
    DDX_Check(pDX, IDC_DATACLEAR_BASIC, m_options.bBasicData);
    DDX_Check(pDX, IDC_DATACLEAR_INITIAL, m_options.bInitialPages);
    DDX_Check(pDX, IDC_DATACLEAR_GENERAL, m_options.bGeneralPages);
    DDX_Check(pDX, IDC_DATACLEAR_ACCOUNTS, m_options.bAllAccounts);
    DDX_Check(pDX, IDC_DATACLEAR_UNCHECK, m_options.bResetUnchecked);
    DDX_Check(pDX, IDC_DATACLEAR_DATERANGE, m_options.bDateRange);
    DDX_DateTimeCtrl(pDX, IDC_DATACLEAR_BEGIN, m_options.dtBegin);
    DDX_DateTimeCtrl(pDX, IDC_DATACLEAR_END, m_options.dtEnd);
}

BOOL CDataClearDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this);
    return TRUE;
}

void CDataClearDlg::CurMonthRange(const COleDateTime& today, COleDateTime& begin, COleDateTime& end)
{
    // Day drops the time from today and Midnight drops it from both results: for 15 February 2024
    // at 17:45, begin is 1 February 00:00 and end is 29 February 00:00, the start of the last day
    // and not its close.
    CTime first, last;
    GetThisMonthRange(Day(today), first, last);
    begin = Midnight(first);
    end = Midnight(last);
}

void CDataClearDlg::CurYearRange(const COleDateTime& today, COleDateTime& begin, COleDateTime& end)
{
    CTime first, last;
    GetThisYearRange(Day(today), first, last);
    begin = Midnight(first);
    end = Midnight(last);
}

void CDataClearDlg::SetRange(const COleDateTime& begin, const COleDateTime& end)
{
    // Only the pickers change; the check box for the date range stays as the user left it.
    m_dtBegin.SetTime(begin);
    m_dtEnd.SetTime(end);
}

void CDataClearDlg::OnCurMonth()
{
    COleDateTime begin, end;
    CurMonthRange(COleDateTime::GetCurrentTime(), begin, end);
    SetRange(begin, end);
}

void CDataClearDlg::OnCurYear()
{
    COleDateTime begin, end;
    CurYearRange(COleDateTime::GetCurrentTime(), begin, end);
    SetRange(begin, end);
}
