// CDataClearDlg: the dialog "Data Clear" (resource 239) in which the user
// ticks what to clear (basic data, initial pages, general pages, all
// accounts, unchecking) and, optionally, the date range that narrows it.
// Cur Month and Cur Year put the current month's or year's first and last
// days into the two date pickers. The caller runs DoModal and, on IDOK,
// hands the options to the clear.
#pragma once

#include "common/business/AccountDataClear.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

class CDataClearDlg : public CDialog
{
public:
    explicit CDataClearDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The first and last day (midnight) of the month, or of the year, of
    // the given day.
    static void CurMonthRange(const COleDateTime& today, COleDateTime& begin, COleDateTime& end);
    static void CurYearRange(const COleDateTime& today, COleDateTime& begin, COleDateTime& end);

    // The options exchanged with the dialog: all cleared and both dates at
    // the current date and time for a new dialog.
    CDataClearOptions m_options;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCurMonth();
    afx_msg void OnCurYear();
    DECLARE_MESSAGE_MAP()

    void SetRange(const COleDateTime& begin, const COleDateTime& end);

    CButton m_btnChecks[6];
    CButton m_btnGroups[2];
    CButton m_btnCurMonth;
    CButton m_btnCurYear;
    CButton m_btnOK;
    CButton m_btnCancel;
    CStatic m_stBegin;
    CStatic m_stEnd;
    CDateTimeCtrl m_dtBegin;
    CDateTimeCtrl m_dtEnd;
};
