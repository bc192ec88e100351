// The outsourcing stock pages: material issued to the outside firm (kind
// 32768), goods received from it (65536) and goods returned to it (131072),
// each related to an outsourcing order in PageCode. Rows of the production
// page kinds: editors and lists as the other production pages, told apart
// by the parties their headers hold (the outside firm is a supplier in the
// stored layouts) and by the issue editor's supplier list.
#pragma once

#include "modules/production/ProductionPageDlgs.h"
#include "modules/production/ProductionPageViews.h"

// The issue: the issuing stock (OutStock) and the outside firm (InStock).
// When 254 is the supplier lookup it lists the suppliers of type 2 only.
class CExtTakeMateDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CExtTakeMateDlg)
public:
    CExtTakeMateDlg();
    int OnCreatePage(LPCREATESTRUCT lpCreateStruct) override;

protected:
    // With TakeMate_To_Produce set, an order picked in 257 fetches the
    // relation lookup; the lines stay as they are either way.
    afx_msg LRESULT OnExtTakeLookupChanged(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The receipt: the outside firm (OutStock) and the receiving stock.
class CExtProduceInDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CExtProduceInDlg)
public:
    CExtProduceInDlg();
    CDLLookupCombo* GetRelationCombo() { return ::GetRelationCombo(*this); }
};

// The return: the returning stock (OutStock) and the outside firm.
class CExtProduceRetDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CExtProduceRetDlg)
public:
    CExtProduceRetDlg();
    CDLLookupCombo* GetRelationCombo() { return ::GetRelationCombo(*this); }
};

class CExtTakeMateView : public CProductionPageView
{
    DECLARE_DYNCREATE(CExtTakeMateView)
public:
    CExtTakeMateView();
};

class CExtProduceInView : public CProductionPageView
{
    DECLARE_DYNCREATE(CExtProduceInView)
public:
    CExtProduceInView();
};

class CExtProduceRetView : public CProductionPageView
{
    DECLARE_DYNCREATE(CExtProduceRetView)
public:
    CExtProduceRetView();
};
