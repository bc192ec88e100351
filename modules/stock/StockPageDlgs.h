// The stock page editors: exchange, stock check, opening stock and good/bad
// exchange, each an InOut page made with its kind's row
// (modules/stock/StockPageKinds.h), with its line grid as sub page 0; and the stock-in journal
// page, a plain master/detail editor of InOut with no page kind and no check.
//
// Each page editor checks and unchecks through its kind's posting routine
// when it was opened without a list, in one transaction, as its list
// would.
#pragma once

#include "pages/BasicInOutDlg.h"

constexpr UINT kOutStockCtrlId = 253;
constexpr UINT kInStockCtrlId = 254;

class CInOutDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CInOutDlg)
public:
    CInOutDlg();

protected:
    // A stock picked in a combo changes nothing else on the page.
    afx_msg LRESULT OnLookupChanged(WPARAM, LPARAM) { return 0; }
    afx_msg void OnOutStockNotify(NMHDR*, LRESULT* pResult)
    {
        if (pResult) *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

class CStockCheckDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CStockCheckDlg)
public:
    CStockCheckDlg();

protected:
    DECLARE_MESSAGE_MAP()
};

class CStockInitDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CStockInitDlg)
public:
    CStockInitDlg();

    // Once the system is started the opening stock is fixed: a new page
    // says so as it opens, and no opening page can be changed.
    void OnRecordLoaded() override;
    int RecordEditable() const override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CGoodBadDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CGoodBadDlg)
public:
    CGoodBadDlg();

protected:
    afx_msg LRESULT OnLookupChanged(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()
};

// The stock-in journal page: the InOut header with the receiving stock and
// the lines; rights and title of the purchase-in page. Nothing opens it;
// it is registered by its class name.
class CInOutTransDlg : public CMultiMainSubViewEx
{
    DECLARE_DYNCREATE(CInOutTransDlg)
public:
    CInOutTransDlg();
    void CreateHeadCtrls() override;
    virtual void InitTypeCode() {}
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) { return OnCreatePage(lpCreateStruct); }
    afx_msg void OnReloadNotify(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
