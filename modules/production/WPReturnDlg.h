// The work-procedure return: finished quantities of one produce-order item
// taken back through its work procedures, from the latest step whose output
// goes back ("From WP(After)") down to the earliest step it goes back in
// front of ("To WP(Before)"). Every step from the To step up to the From
// step loses the quantity from its quantity to produce and finished
// quantity; the From step loses good and bad from its good and bad, the
// steps before it the whole quantity from their good. No stock moves.
//
// CWPReturnDlg is the modal dialog "WP Return Check" (resource 241) that
// the progress grid and the produce-order line grid open on command 1007.
// Save returns and keeps the dialog open (each Save returns once more);
// Close ends it.
#pragma once

#include "modules/production/ProduceFinish.h"

#include <array>
#include <vector>

#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

// The work procedures of the item's progress rows in their order (ID).
// FALSE when they cannot be read (shown).
BOOL ReadItemProgressWPs(const CProduceItemKey& key, std::vector<CString>& wps);

// The bad quantity on hand of the item's material and lot at the work
// procedure in the order's workroom stock; 0 without such a row. FALSE
// when it cannot be read (shown).
BOOL ReadWPReturnBad(const CProduceItemKey& key, const CString& strWP, double& dBad);

// The return, in one transaction holding the order's row: refused with a
// message and nothing written for a quantity below 0, a From step before
// the To step, good above the From step's finished good or bad above its
// finished bad; a step the item has no row for, or a failed statement
// ("Fail"), keeps nothing either. Afterwards every completion row of the
// account marked finished that no longer reaches its quantity to produce
// is marked unfinished again. TRUE when written.
BOOL ReturnWorkProcedures(const CProduceItemKey& key, const CString& strFromWP,
                          const CString& strToWP, double dGood, double dBad);

class CWPReturnDlg : public CDialog
{
public:
    explicit CWPReturnDlg(CWnd* pParent = nullptr);
    ~CWPReturnDlg() override;

    CString m_strProduceOrderCode;
    CString m_strSaleCode;
    CString m_strCust; // shown by the caller's row; not used here
    CString m_strTopProdCode;
    CString m_strParentMateCode;
    CString m_strMateCode;
    CString m_strLot;
    CString m_strWP; // the From step to preselect; empty: the first
    double m_dBadReturn = 0;
    double m_dGoodReturn = 0;
    CComboBox m_cbFromWP; // 452
    CComboBox m_cbToWP;   // 446

    BOOL OnInitDialog() override;
    // Save: the return with the edits' quantities, its result, then the
    // From step's default quantities again.
    void OnOK() override;

    // Both lists: the item's work procedures in their order.
    void FillWPLists();
    // The From step's defaults: bad = its bad on hand in the order's
    // workroom, good 0.
    afx_msg void OnSelectFromWP();
    // The return with the selected steps; nonzero when written.
    int ReturnWP();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CProduceItemKey Key() const;
    // The code of the step selected in one of the lists; empty without one.
    CString SelectedCode(const CComboBox& combo) const;

    // The codes of the steps both lists show by name, in their order.
    std::vector<CString> m_wpCodes;

    // The labels and buttons, as windows of their own so that the dialog's
    // translation reaches them.
    std::array<CStatic, 4> m_labels;
    CButton m_btnSave;
    CButton m_btnClose;
};
