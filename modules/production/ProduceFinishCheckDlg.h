// CProduceFinishCheckDlg: the completion of one produce-order item at its
// work procedures, in one of two modes its caller chooses: send to produce
// (mode 1: the quantity to produce and the planned dates at a procedure) or
// finish check (mode 0: good and bad finished this time and the actual
// finish date). The caller fills the item's key and the procedure to show
// first, then runs DoModal. Save writes through the module's completion
// saves and keeps the dialog open; only Close ends it.
#pragma once

#include "modules/production/ProduceFinish.h"

#include <array>
#include <vector>
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

class CProduceFinishCheckDlg : public CDialog
{
public:
    enum
    {
        kModeFinishCheck = 0,
        kModeSendToProduce = 1
    };

    explicit CProduceFinishCheckDlg(CWnd* pParent = nullptr);
    ~CProduceFinishCheckDlg() override;

    int m_nMode = kModeFinishCheck;
    CString m_strProduceOrderCode;
    CString m_strMateCode;
    CString m_strLot;
    CString m_strWP; // the procedure shown first; empty for the first
    CString m_strWorkroom;
    CString m_strSaleCode;
    CString m_strCust;
    CString m_strTopProdCode;
    CString m_strParentMateCode;
    COleDateTime m_BeginDate;
    COleDateTime m_FinishDate;
    COleDateTime m_InFactFinishDate;
    double m_dToProduceQty = 0;
    double m_dFinishedQty = 0;
    double m_dFinishedGood = 0;
    double m_dFinishedBad = 0;
    double m_dGoodThisTime = 0;
    double m_dBadThisTime = 0;
    CComboBox m_cbWP; // the procedure list (445), showing the names of m_wpCodes
    std::vector<CString> m_wpCodes;

    BOOL OnInitDialog() override;
    // Save: the mode's save, then the selected procedure's row again.
    void OnOK() override;

    // The selected procedure's text ("AllWP" when none is selected).
    CString GetSelectedWP() const;
    // Loads the selected procedure's row into the members and the controls.
    void LoadRow();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelectWP();
    DECLARE_MESSAGE_MAP()

private:
    CProduceItemKey Key() const;

    // The labels and buttons, as windows of their own so that the dialog's
    // translation reaches them.
    std::array<CStatic, 10> m_labels;
    CButton m_btnSave;
    CButton m_btnClose;
    CProduceFinishValues Values() const;
};
