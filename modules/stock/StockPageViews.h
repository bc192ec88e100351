// The lists of the stock pages: one per page kind (exchange, stock check,
// opening stock, good/bad exchange), each showing only its kind, opening
// its editor and checking through its kind's routine; and the two lists of
// every stock page and every stock line, which open and check nothing.
#pragma once

#include "lists/BasicListViewEx.h"
#include "pages/BasicInOutDlg.h"

class CInOutView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CInOutView)
public:
    CInOutView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

class CStockCheckView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CStockCheckView)
public:
    CStockCheckView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

class CStockInitView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CStockInitView)
public:
    CStockInitView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

class CGoodBadView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CGoodBadView)
public:
    CGoodBadView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

// Every stock page with its kind's name.
class CAllInOutView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CAllInOutView)
public:
    CAllInOutView();
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

// Every stock line with its page's kind and date and its material.
class CInOutDtlView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CInOutDtlView)
public:
    CInOutDtlView();
    void SetupList() override;
    // The list's title; no editor.
    virtual const CRuntimeClass* InitPageType();
};
