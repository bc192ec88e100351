// CTipDlg: the tip of the day. It shows one tip at a time from tips.txt of
// the current language's folder and remembers in the profile (section
// "Tip") where it stopped ("FilePos"), which file that was ("TimeStamp")
// and whether to show at start-up ("StartUp": 1 = do not show).
//
// A tip is a line that does not begin with a space, a tab, a line end or
// ";". Every dialog object moves on by one tip, shown or not: the
// constructor reads the first tip and the destructor stores the position
// after the last one read.
#pragma once

#include "platform/win/ctrl/Button.h"
#include "platform/win/dlg/Dialog.h"

#include <cstdio>

class CTipDlg : public CDialog
{
public:
    explicit CTipDlg(CWnd* pParent = nullptr);
    ~CTipDlg() override;

    int m_bStartup = TRUE; // the check box "&Show Tips On Startup"
    CString m_strTip;      // the tip on show

    // Reads the next tip line into strNext, going round to the top at the
    // end; an empty text after a whole pass without any tip.
    void GetNextTipString(CString& strNext);
    // FALSE when the file holds no tip at all (found on the first pass).
    BOOL HasTips() const { return m_bHasTips; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnNextTip();
    DECLARE_MESSAGE_MAP()

private:
    // The buttons, so the dialog's translation reaches their texts.
    CButton m_btnNext;
    CButton m_btnClose;
    CButton m_chkStartup;
    FILE* m_pStream = nullptr; // owned; null when tips.txt cannot be opened
    BOOL m_bHasTips = TRUE;
};
