// The on-hand total lists: the cross table of every material and lot over
// all stocks (OnHandTotal), the totals of every material over all stocks
// (OnHandTotalAll), both with one column per stock as the list is opened,
// and the totals of one stock read from OnHand by a grouping query. All
// three are read-only and open no editor.
#pragma once

#include "lists/BasicListViewEx.h"

class CCmdUI;

// The cross table over the work table OnHandTotal.
class CAllStockView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CAllStockView)
public:
    CAllStockView();
    void SetupList() override;
    // The title "OnHand All List", no type value; no editor.
    const CRuntimeClass* SetupPageKind() override;
};

// The totals over all stocks, per material, over OnHandTotalAll.
class CTotalAllStockView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CTotalAllStockView)
public:
    CTotalAllStockView();
    // Opening a row does nothing.
    int OnRowDblClick() override { return 1; }
    void SetupList() override;
    // The title "OnHand Total All List", no type value; no editor.
    const CRuntimeClass* SetupPageKind() override;
};

// The on-hand totals of the stock that is the list's type value: one row
// per material over its lots and work procedures, with the price and the
// stock value for those who may see prices. Deletes nothing.
class CTotalStockView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CTotalStockView)
public:
    CTotalStockView();
    // Titles the list after the stock's name and loads the rows.
    void OnInitialUpdate() override;
    int OnRowDblClick() override { return 1; }
    void SetupList() override;
    // Code='<stock>' for the template "OnHand Total List".
    void GetReportFilter(CString& strFilter) override;
    void GetReportName(CString& strName) override;
    const CRuntimeClass* SetupPageKind() override;

    // The stock's name, read when the list is initialised.
    CString m_strStockName;

protected:
    // Delete is never offered.
    afx_msg void OnUpdateNoDelete(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// The stock's name from StockWorkroom; FALSE (the name empty) when the
// stock has no row or the row cannot be read.
BOOL ReadStockName(const CString& strCode, CString& strName);
