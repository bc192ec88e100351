// The lists of the three purchase stock pages, each made with its kind's
// row (modules/purchasing/PurcInOutKinds.h): it shows only its kind, opens
// its editor and checks through its kind's posting routine. CPurcInView
// (receipts), CPurcRetOut (returns out) and CPurcQuickView (quick
// purchases).
#pragma once

#include "pages/BasicInOutDlg.h"

class CPurcInView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CPurcInView)
public:
    CPurcInView();
};

class CPurcRetOut : public CBasicInOutView
{
    DECLARE_DYNCREATE(CPurcRetOut)
public:
    CPurcRetOut();
};

class CPurcQuickView : public CBasicInOutView
{
    DECLARE_DYNCREATE(CPurcQuickView)
public:
    CPurcQuickView();
};
