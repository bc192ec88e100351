// The lists of the three sale stock pages, each showing only its kind,
// opening its editor and checking through its kind's posting routine:
// CSaleOutView (deliveries, kind 2, rights byte 25, with the customer),
// CSaleRetIn (returns into stock, 32, byte 31, with the receiving stock's
// name) and CSaleQuickView (quick sales, 4096, byte 42, with the total
// and the customer).
#pragma once

#include "pages/BasicInOutDlg.h"

class CSaleOutView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CSaleOutView)
public:
    CSaleOutView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

class CSaleRetIn : public CBasicInOutView
{
    DECLARE_DYNCREATE(CSaleRetIn)
public:
    CSaleRetIn();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

class CSaleQuickView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CSaleQuickView)
public:
    CSaleQuickView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};
