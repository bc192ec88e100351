// The read-only lists of planning, each over a work table that only the
// planning routines write: the product requests (CProdRequest), the
// material requests (CMateRequest) and the four stock-limit lists. They
// have no editor and their key fields do not name one row, so New, Edit,
// View and Delete are greyed (a delete by SaleCode or MateCode would take
// every row of an order or material).
#pragma once

#include "common/business/StockLimit.h"
#include "lists/BasicListViewEx.h"

class CCmdUI;

// The shared shape: no editor, the four record commands greyed, no check.
class CPlanReadOnlyList : public CBasicListViewEx
{
    DECLARE_DYNAMIC(CPlanReadOnlyList)
public:
    int CheckPage(LPCTSTR, const CString&, int) override { return 0; }
    int FinishPage(LPCTSTR, const CString&, int) override { return 0; }
    // The base's filter and the list's fixed condition: the print shows the
    // rows the list shows.
    void GetReportFilter(CString& strFilter) override;

protected:
    CPlanReadOnlyList() = default;
    afx_msg void OnNoEditor() {}
    afx_msg void OnUpdateNoEditor(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// "Product Request List": every product request of a made item.
class CProdRequest : public CPlanReadOnlyList
{
    DECLARE_DYNCREATE(CProdRequest)
public:
    CProdRequest();
    void SetupList() override;
};

// "Material Request List": the material requests, recomputed each time the
// view is made; its tree narrows to a material type, source kind or main
// stock. The produce plan list narrows it to one plan (RefreshByCode).
class CMateRequest : public CPlanReadOnlyList
{
    DECLARE_DYNCREATE(CMateRequest)
public:
    CMateRequest();
    // Recomputes the requests, then describes the list and its tree.
    void SetupList() override;
    // The rows of the plan and sale filters (both empty: every row).
    void RefreshByCode();

    CString m_strPOCode;
    CString m_strSaleCode;
};

// One stock-limit list: its work table is rebuilt when the view is made.
class CStockLimitList : public CPlanReadOnlyList
{
    DECLARE_DYNAMIC(CStockLimitList)
public:
    void SetupList() override;
    // Fills the work table anew; FALSE (shown) keeps the old rows.
    BOOL RebuildTable();
    // Sets the grid's title; no editor.
    const CRuntimeClass* SetupPageKind() override;

protected:
    explicit CStockLimitList(StockLimitTable table);

private:
    StockLimitTable m_table;
};

class CMateNotEnough : public CStockLimitList
{
    DECLARE_DYNCREATE(CMateNotEnough)
public:
    CMateNotEnough() : CStockLimitList(StockLimitTable::MateNotEnough) {}
};

class CProdNotEnough : public CStockLimitList
{
    DECLARE_DYNCREATE(CProdNotEnough)
public:
    CProdNotEnough() : CStockLimitList(StockLimitTable::ProdNotEnough) {}
};

class CMateOverflow : public CStockLimitList
{
    DECLARE_DYNCREATE(CMateOverflow)
public:
    CMateOverflow() : CStockLimitList(StockLimitTable::MateOverflow) {}
};

class CProdOverflow : public CStockLimitList
{
    DECLARE_DYNCREATE(CProdOverflow)
public:
    CProdOverflow() : CStockLimitList(StockLimitTable::ProdOverflow) {}
};
