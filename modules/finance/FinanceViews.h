// The page lists of the finance pages: receipts (CGatheringView, rights
// 40), payments (CPaymentView, 41) and the receivable and payable opening
// balances (CRevInitView, CPayInitView, rights 2). Each shows its pages,
// opens its editor and checks through its posting routine.
#pragma once

#include "lists/ListColumns.h"
#include "pages/BasicPageViewEx.h"
#include "posting/CheckFrame.h"

#include <vector>

// What differs between the twin lists.
struct CFinanceListKind
{
    const char* pszQuery;
    const char* pszTable;
    const char* pszTitle;
    int nRightsNo;
    // Only for the opening balances, which the check dispatch does not hold:
    // their routine. Null: the dispatch's routine of nRightsNo.
    CheckRoutine pfnOwnCheck;
    const CRuntimeClass* pEditor;
    std::vector<ListColumnSpec> columns;
};

class CFinanceListView : public CBasicPageViewEx
{
    DECLARE_DYNAMIC(CFinanceListView)
public:
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    // Sets the list title and gives the editor's class.
    virtual const CRuntimeClass* GetEditorClass();

protected:
    explicit CFinanceListView(const CFinanceListKind& kind);

    const CFinanceListKind* m_pKind;
};

class CGatheringView : public CFinanceListView
{
    DECLARE_DYNCREATE(CGatheringView)
public:
    CGatheringView();
};

class CPaymentView : public CFinanceListView
{
    DECLARE_DYNCREATE(CPaymentView)
public:
    CPaymentView();
};

class CRevInitView : public CFinanceListView
{
    DECLARE_DYNCREATE(CRevInitView)
public:
    CRevInitView();
};

class CPayInitView : public CFinanceListView
{
    DECLARE_DYNCREATE(CPayInitView)
public:
    CPayInitView();
};
