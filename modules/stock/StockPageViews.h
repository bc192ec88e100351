// The lists of the stock pages: one per page kind (exchange, stock check,
// opening stock, good/bad exchange), each made with its kind's row
// (modules/stock/StockPageKinds.h): it shows only its kind, opens its
// editor and checks through its kind's routine; and the two lists of
// every stock page and every stock line, which open and check nothing.
#pragma once

#include "lists/BasicListViewEx.h"
#include "pages/BasicInOutDlg.h"

class CInOutView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CInOutView)
public:
    CInOutView();
};

class CStockCheckView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CStockCheckView)
public:
    CStockCheckView();
};

class CStockInitView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CStockInitView)
public:
    CStockInitView();
};

class CGoodBadView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CGoodBadView)
public:
    CGoodBadView();
};

// Every stock page with its kind's name. It opens no editor (New is not
// offered, a double click opens nothing) and checks nothing: Check,
// Uncheck, Finish and Unfinish are not offered.
class CAllInOutView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CAllInOutView)
public:
    CAllInOutView();
    void SetupList() override;
    const CRuntimeClass* SetupPageKind() override;

protected:
    afx_msg void OnUpdateNotOffered(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// Every stock line with its page's kind and date and its material. It is
// read only: it opens no editor and deletes nothing (its key is the page
// code, so a delete would take every line of the page, checked or not).
class CInOutDtlView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CInOutDtlView)
public:
    CInOutDtlView();
    void SetupList() override;
    // The list's title; no editor.
    const CRuntimeClass* SetupPageKind() override;

protected:
    afx_msg void OnUpdateNotOffered(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
