// The editors of customer receipts (CGatheringDlg) and supplier payments
// (CPaymentDlg): one body, CMoneyPageDlg, driven by the kind's table of
// differences (tables, partner, fields, module id and check routine).
//
// The editor shows the partner's usable balance (its advance money plus any
// balance paid in excess) in control 269, switches the usable-balance
// controls off for an advance page (268), narrows the detail grid's line
// editor to the partner's checked stock documents, and fills the page with
// AutoFill (271): one detail row per line of those documents, each settling
// the line's open amount, and the page amount their sum less the usable
// balance spent.
//
// AutoFill writes the page at once: the detail rows of the page are
// replaced and the header saved with the new amount in one transaction, so
// the stored page and its rows always agree; a failure rolls everything
// back and leaves the editor as it was.
//
// Picking another partner takes off the detail rows that pay documents of
// other partners, so a saved page never pays a line its partner does not
// owe.
//
// Check and Uncheck run through the page's list when it is open, else
// through the kind's own routine.
#pragma once

#include "common/business/OpenAmount.h"
#include "forms/PageDataInputView.h"
#include "posting/CheckFrame.h"

class CDLLookupCombo;
class CMoneyDtlGrid;

// The header controls the editors work with.
enum MoneyPageCtrl : UINT
{
    kMoneyDateCtrl = 252,
    kMoneyPartnerCtrl = 253,
    kMoneyStyleCtrl = 263,
    kMoneyInvoiceCtrl = 265,
    kMoneyAmountCtrl = 266,
    kMoneyNotesCtrl = 267,
    kMoneyAdvanceCtrl = 268,
    kMoneyUsableCtrl = 269,
    kMoneyUseBalanceCtrl = 270,
    kMoneyAutoFillCtrl = 271,
    kMoneyDetailGridCtrl = 201,
};

// What differs between the receipt and the payment editor.
struct CMoneyPageKind
{
    const char* pszTable;          // "Gathering"
    int nModuleId;                 // RightsByte::RevAcc or PayAcc; selects the check routine
    const char* pszPartnerField;   // "CustCode"
    const char* pszPartnerTable;   // "Cust"
    const char* pszPartnerCombo;   // "CCustCombo"
    const char* pszDateField;      // "GatheringDate"
    const char* pszDateCaption;    // "Gathering Date"
    const char* pszPartnerCaption; // "Customer"
    const char* pszStyleCaption;   // "Rev Style"
    const char* pszDetailTable;    // "GatheringDtl"
    const char* pszLinkField;      // "GatheringCode"
    const CRuntimeClass* pGridClass;
    MoneySide side;                // the documents the partner owes on
    const char* pszGoodsField;     // "SaleOutCode": the detail's document column
};

class CMoneyPageDlg : public CPageDataInputViewEx
{
    DECLARE_DYNAMIC(CMoneyPageDlg)
public:
    // Slots of the base.
    void OnRecordShown() override;
    void CreateHeadCtrls() override;
    void OnPageKind(const CString& strTitle) override;
    // Writes the usable balance shown into CurBal with every save.
    BOOL SaveRecord() override;
    // These pages keep no type field.
    virtual void InitTypeCode() {}

    // The editor's own operations.
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);
    virtual void OnPartnerChanged();
    // After the user picked or typed another partner: the detail rows that
    // pay a document of some other partner are taken off the page (deleted
    // with the next save); rows of the new partner's documents, and rows
    // naming no document found, stay.
    void DropLinesOfOtherPartners();
    void ShowUsableBalance();
    void UpdateAdvanceControls();
    // Shows the loaded amount with two decimals.
    void ShowAmountAsMoney();
    void OnAutoFill();

    const CMoneyPageKind& Kind() const { return *m_pKind; }

protected:
    explicit CMoneyPageDlg(const CMoneyPageKind& kind);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) { return OnCreatePage(lpCreateStruct); }
    afx_msg LRESULT OnComboChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFieldChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnAutoFillCommand() { OnAutoFill(); }
    DECLARE_MESSAGE_MAP()

    // The window of a header control; null when the header has none.
    CWnd* HeaderCtrl(UINT nID) const;
    CDLLookupCombo* PartnerCombo() const;
    CMoneyDtlGrid* DetailGrid() const;
    // The check state of a check box of the header; 0 without it.
    int CheckState(UINT nID) const;

    // The AutoFill writes, inside the caller's transaction, and the page
    // amount they give (left alone on an advance page); FALSE at the first
    // failure (shown). With an amount typed (dTyped above 0) the lines are
    // filled up to it and the advance spent, set-offs first, the amount
    // stays as typed and the left-over is what the open lines could not take;
    // without one every open line is filled whole and the amount is their
    // total less the advance spent.
    struct CAutoFill
    {
        double dAmount = 0;   // the page amount
        double dLines = 0;    // what the lines written pay
        double dLeftOver = 0; // what the open lines could not take of the amount typed
    };
    BOOL WriteAutoFill(CMoneyDtlGrid& grid, BOOL bAdvance, double dTyped, CAutoFill& fill);

    const CMoneyPageKind* m_pKind;
};

class CGatheringDlg : public CMoneyPageDlg
{
    DECLARE_DYNCREATE(CGatheringDlg)
public:
    CGatheringDlg();
};

class CPaymentDlg : public CMoneyPageDlg
{
    DECLARE_DYNCREATE(CPaymentDlg)
public:
    CPaymentDlg();
};

const CMoneyPageKind& GatheringPageKind();
const CMoneyPageKind& PaymentPageKind();
