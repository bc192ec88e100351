// The date range dialog of the stock journal.
#include "modules/stock/DateRangeDlg.h"

#include "common/DateText.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/stock/StockResource.h"

namespace
{

// Keeps year, month and day and sets the clock to zero, so 15 March 14:30 becomes 15 March 00:00.
COleDateTime Midnight(const CTime& t)
{
    return COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

// Drops the time of day before the range is worked out, so two moments of one day give the same
// month or year.
CTime Day(const COleDateTime& dt)
{
    return CTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
}

} // namespace

BEGIN_MESSAGE_MAP(CDateRangeDlg, CDialog)
ON_COMMAND(IDC_SELECT_DATE_CURMONTH, OnCurMonth)
ON_COMMAND(IDC_SELECT_DATE_CURYEAR, OnCurYear)
END_MESSAGE_MAP()

CDateRangeDlg::CDateRangeDlg(CWnd* pParent)
    : CDialog(IDD_SELECT_DATE, pParent), m_begin(COleDateTime::GetCurrentTime()), m_end(m_begin)
{
}

void CDateRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    // Loading attaches the control members and shows m_begin and m_end in the pickers; saving
    // copies the pickers back into the two dates.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECT_DATE_BEGIN, m_dtBegin);
    DDX_Control(pDX, IDC_SELECT_DATE_END, m_dtEnd);
    DDX_Control(pDX, IDC_SELECT_DATE_CURMONTH, m_btnCurMonth);
    DDX_Control(pDX, IDC_SELECT_DATE_CURYEAR, m_btnCurYear);
    DDX_Control(pDX, IDOK, m_btnSelect);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
    DDX_Control(pDX, IDC_SELECT_DATE_BEGIN_LABEL, m_stBegin);
    DDX_Control(pDX, IDC_SELECT_DATE_END_LABEL, m_stEnd);
    DDX_DateTimeCtrl(pDX, IDC_SELECT_DATE_BEGIN, m_begin);
    DDX_DateTimeCtrl(pDX, IDC_SELECT_DATE_END, m_end);
}

BOOL CDateRangeDlg::OnInitDialog()
{
    // The base call comes first because it runs the data exchange that attaches the control
    // members, which the translation then looks for.
    CDialog::OnInitDialog();
    TranslateDialog(this);
    return TRUE;
}

void CDateRangeDlg::MonthOf(const COleDateTime& day, COleDateTime& begin, COleDateTime& end)
{
    CTime first, last;
    // A day such as 15 February 2024 gives 1 February and 29 February, both at 00:00. The end is
    // the start of the last day, so a caller that wants that whole day must extend it.
    GetThisMonthRange(Day(day), first, last);
    begin = Midnight(first);
    end = Midnight(last);
}

void CDateRangeDlg::YearOf(const COleDateTime& day, COleDateTime& begin, COleDateTime& end)
{
    CTime first, last;
    GetThisYearRange(Day(day), first, last);
    begin = Midnight(first);
    end = Midnight(last);
}

void CDateRangeDlg::SetRange(const COleDateTime& begin, const COleDateTime& end)
{
    // Only the pickers change here. m_begin and m_end follow at the next saving data exchange, so
    // closing with Cancel leaves them as they were.
    m_dtBegin.SetTime(begin);
    m_dtEnd.SetTime(end);
}

void CDateRangeDlg::OnCurMonth()
{
    COleDateTime begin, end;
    MonthOf(COleDateTime::GetCurrentTime(), begin, end);
    SetRange(begin, end);
}

void CDateRangeDlg::OnCurYear()
{
    COleDateTime begin, end;
    YearOf(COleDateTime::GetCurrentTime(), begin, end);
    SetRange(begin, end);
}
