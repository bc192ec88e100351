// CPOView: the produce plan list ("Produce Plan List"), every plan of the
// account with its state, period and notes, edited through CPODlg. Beside
// the page-list commands it offers, for the selected plans:
// "->Transmit to produce order" (4801) makes produce and outsourcing orders
// from checked plans; "Stop Execute" (4822) stops checked plans and gives
// their open quantities back; "MateRequest" (4836) opens the material
// request list on the first selected plan. 4801 and 4822 need the Edit
// right of produce plans: greyed without it, and refused when sent anyway.
#pragma once

#include "pages/BasicPageViewEx.h"

class CCmdUI;
class IMadePageOpener;

constexpr UINT ID_PO_TO_PRODUCE_ORDER = 4801;
constexpr UINT ID_PO_STOP_EXECUTE = 4822;
constexpr UINT ID_PO_MATE_REQUEST = 4836;

class CPOView : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CPOView)
public:
    CPOView();

    void BuildContextMenu(CMenu* pMenu) override;
    void SetupList() override;
    // Sets the grid's title; the plan editor's class.
    virtual const CRuntimeClass* GetEditorClass();

    afx_msg void OnTransmitToProduceOrder();
    afx_msg void OnStopExecute();
    afx_msg void OnMateRequest();

    // Where a made page is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

protected:
    // FALSE, with a message naming the right, without the Edit right.
    BOOL MayChange() const;
    afx_msg void OnUpdateChangeCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
