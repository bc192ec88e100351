// The production page editors: take material (kind 128), return material
// (256), produce return (512), the finished-goods receipt (16) and add
// material (1024), each an InOut page with its line grid as
// sub page 0 and, in the default header, its two stocks and the produce
// order. Each carries its kind's page-kind number and check routine, so
// Check and Uncheck work in an editor opened without its list.
#pragma once

#include "modules/production/ProductionPageKinds.h"
#include "pages/BasicInOutDlg.h"

class CDLLookupCombo;

// The editor's related-order lookup: its control 257 when that is a
// lookup combo, else null. Changes nothing.
CDLLookupCombo* GetRelationCombo(CWnd& editor);

class CProductionPageDlg : public CBasicInOutDlg
{
    DECLARE_DYNAMIC(CProductionPageDlg)
public:
    const PageKind& GetKind() const { return *GetPageKind(); }

protected:
    explicit CProductionPageDlg(const PageKind& kind);

    // The default header's stocks and produce order, side by side in one
    // row under the page's first row.
    void AddHeadLookups() override;

    // An order picked in the header (control 257) fills nothing and keeps
    // the lines as they stand: neither its change report nor its notice
    // reloads the page; the out-stock lookup's notice (253) is ignored too.
    afx_msg LRESULT OnLookupChanged(WPARAM, LPARAM) { return 0; }
    afx_msg void OnOrderNotify(NMHDR*, LRESULT* pResult)
    {
        if (pResult) *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

class CTakeMateDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CTakeMateDlg)
public:
    CTakeMateDlg();
};

class CReturnMateDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CReturnMateDlg)
public:
    CReturnMateDlg();
};

class CProduceRetDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CProduceRetDlg)
public:
    CProduceRetDlg();
};

// The finished-goods receipt: the producing department, the receiving
// stock and the produce order over the receipt's line grid.
class CProduceInDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CProduceInDlg)
public:
    CProduceInDlg();
    CDLLookupCombo* GetRelationCombo() { return ::GetRelationCombo(*this); }
};

// Material added to a produce order from a stock to a workroom.
class CAddMateDlg : public CProductionPageDlg
{
    DECLARE_DYNCREATE(CAddMateDlg)
public:
    CAddMateDlg();

protected:
    // With TakeMate_To_Produce set, an order picked in 257 fetches the
    // relation lookup; the lines stay as they are either way.
    afx_msg LRESULT OnAddMateLookupChanged(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()
};
