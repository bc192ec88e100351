// CBasicSaleDlg: the common editor of the pages kept in Sale with their
// lines in SaleDtl (quotes, orders, returns and stock-up orders, told apart
// by TypeCode). The concrete editors give the form title, the rights number
// and the page type (InitTypeCode). Without a stored layout the editor shows
// the customer's address block, the order's dates and codes, the notes, the
// total and the detail grid (201). Picking a customer copies the customer's
// address and contact into the header; the header total follows the detail
// grid into the total field (266) and the page's Total; a code change moves
// the page's production plans and lines to the new code inside the save's
// transaction.
//
// CBasicSaleView: the common list of the Sale pages, with the names of the
// customer and the employee beside each page. A user without the right to
// see all pages of the kind sees only his or her own. The order and stock-up
// order lists are sale lists too: one table of columns serves the three,
// each list showing the columns marked for it (SaleListKind).
#pragma once

#include "forms/PageDataInputView.h"
#include "pages/BasicPageViewEx.h"

// The header fields the sale editor itself reads.
constexpr UINT kSaleCustomerCtrlId = 253;
constexpr UINT kSaleDetailGridId = 201;
constexpr UINT kSaleTotalCtrlId = 266;
constexpr UINT kPageEmployeeCtrlId = 353;

class CBasicSaleDlg : public CPageDataInputViewEx
{
    DECLARE_DYNCREATE(CBasicSaleDlg)
public:
    CBasicSaleDlg();

    // The production plans and the lines follow the page to its new code;
    // FALSE (the save rolls back) when either statement fails.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    void CreateHeadCtrls() override;
    void OnSubGridChanged() override { UpdateTotal(); }

    // The detail grid's total of column 0 into field 266, and into the
    // page's Total when the page has a code.
    virtual void UpdateTotal();
    // The concrete editor sets its type number (SetTypeCode); nothing here.
    virtual void InitTypeCode() {}
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);
    // The detail grid is the layout's field 201; nothing is made here.
    virtual int CreateDetailGrid() { return 0; }
    // Copies the picked customer's address and contact into the header and
    // requeries the sub pages; an unknown customer changes nothing.
    virtual void FillPartner();

protected:
    // Requeries every sub page that is a database grid.
    void RequerySubPages();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The lists of Sale pages, each with its own choice of the sale columns:
// every list shows state, code, date, customer, employee and creation date;
// Pages (the common list) adds the total and the notes, Orders the total
// and whether the product requests were computed, StockUpOrders the total
// quantity, the notes and the product requests' flag.
enum class SaleListKind
{
    Pages,
    Orders,
    StockUpOrders
};

class CBasicSaleView : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CBasicSaleView)
public:
    void SetupList() override;

protected:
    // Sets the grid up as the sale list of that kind: the Sale query with
    // the customer's and the employee's names, the kind's columns and the
    // own-pages rule of the quote, order and return rights bytes.
    void SetupSaleList(SaleListKind kind);
};
