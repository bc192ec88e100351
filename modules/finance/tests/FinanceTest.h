// The fixture of the finance tests: the page tests' stand-in main window on
// a fresh account of each provider, with every right, the module's classes
// registered, the stored layouts of the four finance pages, and the master
// data's supplier lookup standing in under its name (testing/stand_ins);
// and the table of the two twins (receipt and payment) the tests run
// through.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "forms/DbObject.h"
#include "grid/LookupCombos.h"
#include "modules/finance/FinanceDetailGrids.h"
#include "modules/finance/FinanceModule.h"
#include "modules/finance/FinanceViews.h"
#include "modules/finance/MoneyPageDlgs.h"
#include "modules/finance/OpeningBalanceDlgs.h"
#include "lists/ListViewShared.h"
#include "platform/data/Connection.h"
#include "platform/win/ctrl/StandardControls.h"
#include "testing/stand_ins/MasterDataStandIns.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// One of the twins: receipt or payment.
struct MoneyTwin
{
    const char* pszName;
    const CRuntimeClass* pEditor;
    const CRuntimeClass* pList;
    const char* pszTitle;        // form title
    const char* pszTable;        // header table
    const char* pszDtlTable;     // detail table
    const char* pszLinkField;    // detail link field
    const char* pszDocField;     // detail document field
    const char* pszPartnerTable; // Cust or Supp
    const char* pszPartnerField; // CustCode or SuppCode
    const char* pszAdvanceField; // IsPreRev or IsPrePay
    const char* pszDateField;    // GatheringDate or PaymentDate
    const char* pszDocType;      // a stock document type the partner's lines come from
    const char* pszJournal;      // RevAccTrans or PayAccTrans
    int nAmountAlign;            // list amount column
};

inline const std::vector<MoneyTwin>& MoneyTwins()
{
    static const std::vector<MoneyTwin> twins = {
        {"receipt", RUNTIME_CLASS(CGatheringDlg), RUNTIME_CLASS(CGatheringView), "Gathering",
         "Gathering", "GatheringDtl", "GatheringCode", "SaleOutCode", "Cust", "CustCode",
         "IsPreRev", "GatheringDate", "2", "RevAccTrans", 1},
        {"payment", RUNTIME_CLASS(CPaymentDlg), RUNTIME_CLASS(CPaymentView), "Payment", "Payment",
         "PaymentDtl", "PaymentCode", "PurcInCode", "Supp", "SuppCode", "IsPrePay", "PaymentDate",
         "1", "PayAccTrans", 0},
    };
    return twins;
}

class FinanceTest : public PagePrintTest
{
protected:
    FinanceTest() : PagePrintTest({}, {}) {}
    void SetUpAccount() override
    {
        AfxRegisterClass(RUNTIME_CLASS(CSupplierLookupStandIn));
        RegisterFinanceModule();
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_33" || row.strTable == "Form_35" ||
                row.strTable == "Form_37" || row.strTable == "Form_38")
                Exec(row.strInsert);
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        m_dialogs.Clear();
        PagePrintTest::TearDown();
    }
    CMoneyPageDlg* OpenPage(const MoneyTwin& t, LPCTSTR pszCode)
    {
        return Open<CMoneyPageDlg>(t.pEditor, t.pszTitle, pszCode);
    }
    // Every page, line, material and partner of a twin's case gone, and
    // the goods its pages moved.
    void Reset()
    {
        for (const char* pszTable :
             {"Gathering", "GatheringDtl", "Payment", "PaymentDtl", "InOut", "InOutDtl", "Mate",
              "Cust", "Supp", "RevAccTrans", "PayAccTrans", "StockInOutTrans", "OnHand"})
            Exec(CString("DELETE FROM ") + pszTable);
    }

    static CWnd* Ctrl(CDataInputView& v, UINT nID)
    {
        CDbObject* pObj = v.FindDbObjectByID(static_cast<int>(nID));
        return pObj ? pObj->GetCtrlWnd() : nullptr;
    }
    static std::string TextOf(CDataInputView& v, UINT nID)
    {
        CWnd* pWnd = Ctrl(v, nID);
        if (!pWnd) return "<none>";
        CString s;
        pWnd->GetWindowText(s);
        return s.GetString();
    }
    static CMoneyDtlGrid* Lines(CDataInputView& v)
    {
        return dynamic_cast<CMoneyDtlGrid*>(Ctrl(v, kMoneyDetailGridCtrl));
    }
    // The user picks (or types) the partner in combo 253.
    static void PickPartner(CDataInputView& v, const char* pszCode)
    {
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(Ctrl(v, kMoneyPartnerCtrl));
        ASSERT_NE(pCombo, nullptr);
        pCombo->SetCode(pszCode);
        v.SendMessage(WM_LOOKUPCHANGED, kMoneyPartnerCtrl, 0);
        RunUntilIdle();
    }
    // The user ticks or clears a check box of the header.
    static void Tick(CDataInputView& v, UINT nID, bool bOn)
    {
        CWnd* pWnd = Ctrl(v, nID);
        ASSERT_NE(pWnd, nullptr) << nID;
        pWnd->SendMessage(BM_SETCHECK, bOn ? BST_CHECKED : BST_UNCHECKED);
        if (auto* pCheck = dynamic_cast<CPrintCheck*>(pWnd)) pCheck->m_bModified = TRUE;
        v.SendMessage(WM_FIELDCHANGED, 0, nID);
        RunUntilIdle();
    }
    static void AutoFill(CDataInputView& v)
    {
        v.SendMessage(WM_COMMAND, kMoneyAutoFillCtrl);
        RunUntilIdle();
    }

    // The window as a PNG (see SavePicture).
    void Picture(CWnd& w, const std::string& name)
    {
        SavePicture(w, "FAB_FINANCE_PNG_DIR", "finance", name);
    }
};
