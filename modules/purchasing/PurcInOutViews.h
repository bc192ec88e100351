// The lists of the three purchase stock pages, each showing only its kind,
// opening its editor and checking through its kind's posting routine:
// CPurcInView (receipts, kind 1, rights byte 24), CPurcRetOut (returns
// out, 64, byte 32) and CPurcQuickView (quick purchases, 8192, byte 43).
#pragma once

#include "pages/BasicInOutDlg.h"

class CPurcInView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CPurcInView)
public:
    CPurcInView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

class CPurcRetOut : public CBasicInOutView
{
    DECLARE_DYNCREATE(CPurcRetOut)
public:
    CPurcRetOut();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};

class CPurcQuickView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CPurcQuickView)
public:
    CPurcQuickView();
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* InitPageType() override;
};
