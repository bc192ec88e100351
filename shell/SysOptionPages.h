// The seven pages of the system parameter dialog, each a child dialog with
// the data-exchange variables of its options: flags (0 or 1, a check box)
// and integers (an edit). The integer edits refuse what is not an integer
// and a value outside the option's range.
#pragma once

#include "platform/win/dlg/Dialog.h"

#include <memory>
#include <vector>

// What every page does: created as a child of the tab container, its
// labels, check boxes and group boxes kept as objects so the page
// translation finds them; Enter and Escape belong to the dialog.
class CSysOptionPage : public CDialog
{
public:
    explicit CSysOptionPage(UINT nIDTemplate);
    ~CSysOptionPage() override;

    BOOL Create(CWnd* pParent);
    // The base, then the page's texts translated.
    BOOL OnInitDialog() override;

protected:
    void OnOK() override {}
    void OnCancel() override {}

private:
    UINT m_nTemplate;
    std::vector<std::unique_ptr<CWnd>> m_texts;
};

class CSysOptionGeneralPage : public CSysOptionPage
{
public:
    CSysOptionGeneralPage();

    int m_bCheckNewVersion = 0;
    int m_nLastAccDayOfMonth = 0;
    int m_nCurAccMonth = 1;
    int m_nCurAccYear = 2003;
    int m_bWarnNotCheck = 0;
    int m_nWarnNotCheckTime = 15;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Puts the current year and month into their edits; stores nothing.
    afx_msg void OnSetToCurDate();
    DECLARE_MESSAGE_MAP()
};

class CSysOptionSalePage : public CSysOptionPage
{
public:
    CSysOptionSalePage();

    int m_bSaleOutOutDate = 0;
    int m_bSaleOutRecent = 0;
    int m_bSaleOutToday = 0;
    int m_nSaleOutRecentDays = 2;
    int m_bSaleRetToSale = 1;
    int m_bRevOutDate = 0;
    int m_bRevRecent = 0;
    int m_bRevToday = 0;
    int m_nRevRecentDays = 2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSysOptionRequestPage : public CSysOptionPage
{
public:
    CSysOptionRequestPage();

    int m_bOneProdAtPO = 0;
    int m_bOneSaleOrderAtPO = 0; // hidden
    int m_bOnePOAtPurc = 0;      // hidden

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSysOptionPurchasePage : public CSysOptionPage
{
public:
    CSysOptionPurchasePage();

    int m_bPurcInOutDate = 0;
    int m_bPurcInRecent = 0;
    int m_bPurcInToday = 0;
    int m_nPurcInRecentDays = 2;
    int m_bPurcRetToPurc = 1;
    int m_bPayOutDate = 0;
    int m_bPayRecent = 0;
    int m_bPayToday = 0;
    int m_nPayRecentDays = 2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSysOptionStockInOutPage : public CSysOptionPage
{
public:
    CSysOptionStockInOutPage();

    int m_bSaleOutToSale = 1; // hidden
    int m_bSaleOutQtyNotGreat = 1;
    int m_bSaleRetInToSaleRet = 1;
    int m_bPurcInToPurc = 1; // hidden
    int m_bPurcInQtyNotGreat = 1;
    int m_bPurcRetOutToPurcRet = 1;
    int m_bTakeMateToProduce = 1;
    int m_bProduceInToProduce = 1;
    int m_bAllowNegativeOnHand = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSysOptionProducePage : public CSysOptionPage
{
public:
    CSysOptionProducePage();

    int m_bProduceToPO = 1;
    int m_bOneMateAtProduce = 0;
    int m_bOneMateAtTakeMate = 0;
    int m_bAllowProduceFinishBeforeTakeMate = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSysOptionOtherPage : public CSysOptionPage
{
public:
    CSysOptionOtherPage();

    int m_nQtyDot = 2;
    int m_nPriceDot = 2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
