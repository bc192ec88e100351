// CDateRangeDlg: the "Select Date" dialog (resource 107 of the stock
// module's set) in which the user picks the first and the last day of the
// stock journal; Cur Month and Cur Year fill both pickers with one click.
// Both dates start at the current date and time.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

class CDateRangeDlg : public CDialog
{
public:
    explicit CDateRangeDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // Midnight of the first and the last day of the month, or of the year,
    // of the given day.
    static void MonthOf(const COleDateTime& day, COleDateTime& begin, COleDateTime& end);
    static void YearOf(const COleDateTime& day, COleDateTime& begin, COleDateTime& end);

    COleDateTime m_begin;
    COleDateTime m_end;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCurMonth();
    afx_msg void OnCurYear();
    DECLARE_MESSAGE_MAP()

    void SetRange(const COleDateTime& begin, const COleDateTime& end);

    // The controls are members so that the dialog's translation finds them.
    CDateTimeCtrl m_dtBegin;
    CDateTimeCtrl m_dtEnd;
    CButton m_btnCurMonth;
    CButton m_btnCurYear;
    CButton m_btnSelect;
    CButton m_btnClose;
    CStatic m_stBegin;
    CStatic m_stEnd;
};
