// The lists of the three purchase page kinds on the common purchase list,
// each with its editor, its check routine and its follow-on commands:
//
// - CPurcQuoteView, the enquiries: 4806 copies checked enquiries into new
//   purchase orders;
// - CPurcView, the orders: 4808 makes purchase receipts, 4821 turns an
//   unchecked order back into an enquiry, 4822 stops a checked order;
// - CPurcReturn, the return orders: 4807 makes return-out pages.
//
// Each command needs the Edit right of its list's rights byte (the right of
// the list's own Edit command); without it the popup item is greyed and the
// command is refused.
#pragma once

#include "pages/BasicPurcDlg.h"

class CCmdUI;
class IMadePageOpener;

// The commands' ids.
constexpr UINT ID_PURC_QUOTE_TO_ORDER = 4806;
constexpr UINT ID_PURC_RETURN_TO_RETOUT = 4807;
constexpr UINT ID_PURC_TO_PURCIN = 4808;
constexpr UINT ID_PURC_TO_QUOTE = 4821;
constexpr UINT ID_PURC_STOP_EXECUTE = 4822;

// The part the three lists share: where a made page opens.
class CPurcPageListView : public CBasicPurcView
{
    DECLARE_DYNAMIC(CPurcPageListView)
public:
    // Where a made page is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

protected:
    CPurcPageListView() = default;
    // Enables a command for the Edit right of the list's rights byte.
    void EnableByEditRight(CCmdUI* pCmdUI) const;
};

class CPurcView : public CPurcPageListView
{
    DECLARE_DYNCREATE(CPurcView)
public:
    CPurcView();
    void BuildContextMenu(CMenu* pMenu) override;
    void SetupList() override;
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnTransmitToPurcIn();
    afx_msg void OnConvertToQuote();
    afx_msg void OnStopExecute();

protected:
    afx_msg void OnUpdatePurcCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CPurcQuoteView : public CPurcPageListView
{
    DECLARE_DYNCREATE(CPurcQuoteView)
public:
    CPurcQuoteView();
    void BuildContextMenu(CMenu* pMenu) override;
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnTransmitToPurc();

protected:
    afx_msg void OnUpdateTransmitToPurc(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CPurcReturn : public CPurcPageListView
{
    DECLARE_DYNCREATE(CPurcReturn)
public:
    CPurcReturn();
    void BuildContextMenu(CMenu* pMenu) override;
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnTransmitToRetOut();

protected:
    afx_msg void OnUpdateTransmitToRetOut(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
