// The editors of the three purchase stock pages, on the common stock-page
// editor, each made with its kind's row (modules/purchasing/PurcInOutKinds.h):
// its line grid as sub page 0 and its header lookups.
//
// - CPurcInDlg, the purchase receipt: the receiving stock and the purchase
//   order (257). Under the option
//   PurcIn_To_Purc the line lookup lists the lines of the chosen order;
// - CPurcRetOutDlg, the return out: the shipping stock and the purchase
//   return order (257). Under PurcRetOut_To_PurcRet a
//   return order picked by the user brings its lines into the grid as new
//   rows, written with the page by its Save;
// - CPurcQuickDlg, the quick purchase: the receiving stock and the
//   supplier; picking changes nothing else.
//
// Each checks and unchecks through its kind's posting routine when it was
// opened without a list. A pick in 257 keeps the grid's rows as they are
// (the common editor would reload them, dropping unsaved lines).
#pragma once

#include "pages/BasicInOutDlg.h"

constexpr UINT kPurcInOrderCtrlId = 257;
constexpr UINT kPurcInStockCtrlId = 254;
constexpr UINT kPurcRetOutStockCtrlId = 253;
constexpr UINT kPurcQuickSuppCtrlId = 257;

class CPurcInDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CPurcInDlg)
public:
    CPurcInDlg();
    // A loaded or new page restricts the line lookup to its own order.
    void OnRecordLoaded() override;

    // Restricts the line lookup to the order in 257, when the grid picks
    // order lines; changes no line.
    virtual void CheckRelation();

protected:
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeepLines(NMHDR*, LRESULT* pResult)
    {
        if (pResult) *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

class CPurcRetOutDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CPurcRetOutDlg)
public:
    CPurcRetOutDlg();

    // Appends the lines of the return order in 257 after the grid's rows,
    // as new rows (material and full quantity) that the page's Save
    // writes. A failing read ends the append; the rows already there stay.
    virtual void CheckRelation();

protected:
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeepLines(NMHDR*, LRESULT* pResult)
    {
        if (pResult) *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

class CPurcQuickDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CPurcQuickDlg)
public:
    CPurcQuickDlg();

protected:
    // The supplier or stock picked changes nothing else on the page.
    afx_msg LRESULT OnLookupChanged(WPARAM, LPARAM) { return 0; }
    afx_msg void OnKeepLines(NMHDR*, LRESULT* pResult)
    {
        if (pResult) *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};
