// The period lists of one stock: the stock journal (StockInOutTrans) over a
// date range asked when the list opens, and the period totals of the
// current accounting period (the period columns of OnHand) with the four
// category reports on its context menu. The stock is the list's type
// value, given by the main window's per-stock menus.
#pragma once

#include "lists/BasicListViewEx.h"

class CCmdUI;

// The stock journal of one stock.
class CInOutTransView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CInOutTransView)
public:
    CInOutTransView();
    // Titles the list "<stock name>-Trans" and loads the rows.
    void OnInitialUpdate() override;
    // "<stock name>-" and the word translated ("Trans" alone without a
    // stock); the grid keeps the untranslated title its layout is kept under.
    CString ShownTitle() const override;
    // Asks for the date range first; Close lists the whole journal.
    void SetupList() override;
    // The stock and the chosen range, for the template
    // "StockInOut Trans List".
    void GetReportFilter(CString& strFilter) override;
    // "StockInOut Trans List" for every stock.
    void GetReportName(CString& strName) override;
    const CRuntimeClass* SetupPageKind() override;

    CString m_strStockName;

protected:
    // Delete is never offered: the rows are the posted journal.
    afx_msg void OnUpdateNoDelete(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// The period totals of one stock, per material and lot.
class CTransTotalView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CTransTotalView)
public:
    CTransTotalView();
    // Titles the list "<stock name>-Trans Total" and loads the rows.
    void OnInitialUpdate() override;
    // The record list's items, then the four category reports.
    void BuildContextMenu(CMenu* pMenu) override;
    // Opening a row does nothing.
    int OnRowDblClick() override { return 1; }
    void SetupList() override;
    void GetReportFilter(CString& strFilter) override;
    void GetReportName(CString& strName) override;
    const CRuntimeClass* SetupPageKind() override;

    // Previews (or prints) the account's template of that title; a title
    // the account does not hold shows "Can't Find Rpt File:%s!".
    void PrintRptFile(const CString& strTitle, BOOL bPreview);

    CString m_strStockName;

protected:
    // Delete is never offered: a row sums on-hand cells, which a delete by
    // its material would remove in every stock.
    afx_msg void OnUpdateNoDelete(CCmdUI* pCmdUI);
    afx_msg void OnProdTotal();
    afx_msg void OnSemiProdTotal();
    afx_msg void OnStockMateTotal();
    afx_msg void OnWorkroomMateTotal();
    DECLARE_MESSAGE_MAP()
};

// The context-menu commands of the category reports.
constexpr unsigned ID_TRANS_PROD_TOTAL = 4813;
constexpr unsigned ID_TRANS_SEMIPROD_TOTAL = 4814;
constexpr unsigned ID_TRANS_STOCKMATE_TOTAL = 4815;
constexpr unsigned ID_TRANS_WORKROOMMATE_TOTAL = 4816;
