// The editors of the three sale stock pages, on the common stock-page
// editor, each made with its kind's row (modules/sales/SaleInOutKinds.h):
// its line grid as sub page 0 and its header lookups.
//
// - CSaleOutDlg, the delivery: the shipping stock (253) and the sale order
//   (257). Under the option SaleOut_To_Sale,
//   read at each change of 257, the line lookup lists the lines of the
//   order shown there (ApplySourcePage).
// - CSaleRetInDlg, the return into stock: the receiving stock (254) and the
//   sale return (257). Under SaleRetIn_To_SaleRet a
//   return picked by the user brings its lines into the grid as new rows,
//   written with the page by its Save and dropped by Cancel.
// - CSaleQuickDlg, the quick sale: the customer (257) and the shipping
//   stock (253); a pick changes nothing else, and the
//   lines typed so far stay.
//
// A change of 257 reloads the lines of the delivery and of the return-in
// from the account (the common editor's reaction); the return-in copies
// its return's lines after that reload. Each checks and unchecks through
// its kind's posting routine when it was opened without a list.
#pragma once

#include "pages/BasicInOutDlg.h"

constexpr UINT kSaleSourceCtrlId = 257;
constexpr UINT kSaleOutStockCtrlId = 253;
constexpr UINT kSaleRetInStockCtrlId = 254;
constexpr UINT kSaleQuickCustCtrlId = 257;

class CSaleOutDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CSaleOutDlg)
public:
    CSaleOutDlg();

    // Restricts the grid's line lookup to the lines of the order in 257;
    // nothing when either control is missing or the grid picks from all
    // materials. Changes no line.
    virtual void ApplySourcePage();

protected:
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CSaleRetInDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CSaleRetInDlg)
public:
    CSaleRetInDlg();

    // Appends the lines of the return in 257 after the grid's rows, as new
    // rows (material and quantity) that the page's Save writes. A failing
    // read ends the append (after its message); the rows already there
    // stay.
    virtual void ApplySourcePage();

protected:
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSourceChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // A user's pick waits for the reload of the lines that follows it.
    BOOL m_bCopyPending = FALSE;
};

class CSaleQuickDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CSaleQuickDlg)
public:
    CSaleQuickDlg();

protected:
    // The customer or stock picked changes nothing else on the page.
    afx_msg LRESULT OnLookupChanged(WPARAM, LPARAM) { return 0; }
    // The customer is no source of lines: the lines typed so far stay.
    afx_msg void OnKeepLines(NMHDR*, LRESULT* pResult)
    {
        if (pResult) *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};
