// The lists of the three sale stock pages, each made with its kind's row
// (modules/sales/SaleInOutKinds.h): it shows only its kind, opens its
// editor and checks through its kind's posting routine. CSaleOutView
// (deliveries, with the customer), CSaleRetIn (returns into stock, with the
// receiving stock's name) and CSaleQuickView (quick sales, with the total
// and the customer).
#pragma once

#include "pages/BasicInOutDlg.h"

class CSaleOutView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CSaleOutView)
public:
    CSaleOutView();
};

class CSaleRetIn : public CBasicInOutView
{
    DECLARE_DYNCREATE(CSaleRetIn)
public:
    CSaleRetIn();
};

class CSaleQuickView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CSaleQuickView)
public:
    CSaleQuickView();
};
