/*
 * Gives the order, enquiry and return lists their page kind, rights and follow-on commands. A
 * constructor fixes the list's rights byte, which then selects the check routine and decides
 * whether the commands are enabled. A popup pick travels as a command id through the message map
 * to a handler, which passes the list and a command description to RunPageListTransmit, or to
 * RunPageListStop for stopping. The same Edit right is tested when the popup is built and when a
 * command's state is updated, so the two agree.
 */
#include "modules/purchasing/PurcView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/StopExecute.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "modules/purchasing/PurcCommands.h"
#include "modules/purchasing/PurcDlg.h"
#include "pages/PageListStop.h"
#include "pages/PageListTransmit.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "posting/CheckDispatch.h"

// The shared base takes the DYNAMIC macro, not DYNCREATE: its constructor is protected, so it
// cannot be created by name as the three lists can.
IMPLEMENT_DYNAMIC(CPurcPageListView, CBasicPurcView)
IMPLEMENT_DYNCREATE(CPurcView, CPurcPageListView)
IMPLEMENT_DYNCREATE(CPurcQuoteView, CPurcPageListView)
IMPLEMENT_DYNCREATE(CPurcReturn, CPurcPageListView)

BEGIN_MESSAGE_MAP(CPurcView, CPurcPageListView)
ON_COMMAND(ID_PURC_TO_PURCIN, OnTransmitToPurcIn)
ON_COMMAND(ID_PURC_TO_QUOTE, OnConvertToQuote)
ON_COMMAND(ID_PURC_STOP_EXECUTE, OnStopExecute)
ON_UPDATE_COMMAND_UI(ID_PURC_TO_PURCIN, OnUpdatePurcCommand)
ON_UPDATE_COMMAND_UI(ID_PURC_TO_QUOTE, OnUpdatePurcCommand)
ON_UPDATE_COMMAND_UI(ID_PURC_STOP_EXECUTE, OnUpdatePurcCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPurcQuoteView, CPurcPageListView)
ON_COMMAND(ID_PURC_QUOTE_TO_ORDER, OnTransmitToPurc)
ON_UPDATE_COMMAND_UI(ID_PURC_QUOTE_TO_ORDER, OnUpdateTransmitToPurc)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPurcReturn, CPurcPageListView)
ON_COMMAND(ID_PURC_RETURN_TO_RETOUT, OnTransmitToRetOut)
ON_UPDATE_COMMAND_UI(ID_PURC_RETURN_TO_RETOUT, OnUpdateTransmitToRetOut)
END_MESSAGE_MAP()

namespace
{

// The follow-on items of a list's popup, between separators; greyed without
// the Edit right of the list's rights byte.
void AppendItems(CMenu* pMenu, int nRightsByte,
                 std::initializer_list<std::pair<UINT, const char*>> items)
{
    // The right is read once per popup, so the items of one list are all greyed or all enabled
    // together.
    const UINT nState = HasAllowment(nRightsByte, RightsBit::Edit) ? 0 : MF_GRAYED;
    pMenu->AppendMenu(MF_SEPARATOR);
    for (const auto& [nID, pszText] : items)
        pMenu->AppendMenu(MF_STRING | nState, nID, TranslateText(pszText));
    pMenu->AppendMenu(MF_SEPARATOR);
}
} // namespace

// ------------------------------------------------------------ the base

void CPurcPageListView::EnableByEditRight(CCmdUI* pCmdUI) const
{
    // The rights byte is the one the derived constructor stored, which lets this one test serve
    // the three lists.
    pCmdUI->Enable(HasAllowment(m_nAllowmentNo, RightsBit::Edit) ? TRUE : FALSE);
}

// ------------------------------------------------------------ the orders

CPurcView::CPurcView()
{
    // The byte must be stored before the next line, which reads it to find the check routine.
    // Swapped, the lookup would use whatever the base had left there.
    m_nAllowmentNo = RightsByte::PurchaseOrder;
    m_pfnCheck = GetCheckRoutine(m_nAllowmentNo);
}

void CPurcView::BuildContextMenu(CMenu* pMenu)
{
    // CBasicPageViewEx is named directly, so an override in a class between it and this one would
    // be passed over. Its items go in first and the follow-on items come below them.
    CBasicPageViewEx::BuildContextMenu(pMenu);
    AppendItems(pMenu, m_nAllowmentNo,
                {{ID_PURC_TO_PURCIN, "->Transmit to Purchase In"},
                 {ID_PURC_TO_QUOTE, "->Convert to Purchase Enquire"},
                 {ID_PURC_STOP_EXECUTE, "Stop Execute"}});
}

void CPurcView::SetupList()
{
    // The base has to run first: the next line adds to m_pGrid, and POCode belongs after the
    // common columns. The enquiry and return lists do not override this, so they have no such
    // column.
    CBasicPurcView::SetupList();
    m_pGrid->AddField(
        {.pszField = "POCode", .pszCaption = "POCode", .nType = GridFieldString, .nWidth = 75});
}

const CRuntimeClass* CPurcView::SetupPageKind()
{
    // The type code separates the orders from the enquiries and returns, and the editor class must
    // be the one for that type, or a page would open in the wrong editor.
    return FilterPageKind(*this, "Purchase Order List", PurcTypeCode::PurcOrder,
                          RUNTIME_CLASS(CPurcDlg));
}

void CPurcView::OnTransmitToPurcIn()
{
    RunPageListTransmit(*this, PurcToPurcInCommand(), m_pMadePageOpener);
}

void CPurcView::OnConvertToQuote()
{
    RunPageListTransmit(*this, PurcToQuoteCommand(), m_pMadePageOpener);
}

void CPurcView::OnStopExecute()
{
    // Unlike the two transmits this takes no page opener, since stopping an order makes no new
    // page to show.
    RunPageListStop(*this, "Purc", StopExecutePurc);
}

void CPurcView::OnUpdatePurcCommand(CCmdUI* pCmdUI)
{
    // The message map sends the update of all three order commands here, so a command that needs
    // another condition must get its own handler.
    EnableByEditRight(pCmdUI);
}

// ------------------------------------------------------------ the enquiries

CPurcQuoteView::CPurcQuoteView()
{
    // The enquiries have their own byte, so a user may be allowed to edit enquiries and still find
    // the order list's commands greyed.
    m_nAllowmentNo = RightsByte::PurchaseEnquire;
    m_pfnCheck = GetCheckRoutine(m_nAllowmentNo);
}

void CPurcQuoteView::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    AppendItems(pMenu, m_nAllowmentNo, {{ID_PURC_QUOTE_TO_ORDER, "->Transmit to Purchase Order"}});
}

const CRuntimeClass* CPurcQuoteView::SetupPageKind()
{
    return FilterPageKind(*this, "Purchase Enquire List", PurcTypeCode::PurcQuote,
                          RUNTIME_CLASS(CPurcQuoteDlg));
}

void CPurcQuoteView::OnTransmitToPurc()
{
    // The opener is read at the time of the command, so it can be set after the list is made.
    RunPageListTransmit(*this, PurcQuoteToPurcCommand(), m_pMadePageOpener);
}

void CPurcQuoteView::OnUpdateTransmitToPurc(CCmdUI* pCmdUI)
{
    EnableByEditRight(pCmdUI);
}

// ------------------------------------------------------------ the returns

CPurcReturn::CPurcReturn()
{
    // As in the other two lists, changing this byte changes three things at once: the commands'
    // Edit right, the popup's greying and the check routine.
    m_nAllowmentNo = RightsByte::PurcReturn;
    m_pfnCheck = GetCheckRoutine(m_nAllowmentNo);
}

void CPurcReturn::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    AppendItems(pMenu, m_nAllowmentNo,
                {{ID_PURC_RETURN_TO_RETOUT, "->Transmit to Purchase Return Out"}});
}

const CRuntimeClass* CPurcReturn::SetupPageKind()
{
    return FilterPageKind(*this, "Purchase Return List", PurcTypeCode::PurcReturn,
                          RUNTIME_CLASS(CPurcReturnDlg));
}

void CPurcReturn::OnTransmitToRetOut()
{
    // Only the command description differs from the other transmits; what is copied and which page
    // results is decided there, not in the list.
    RunPageListTransmit(*this, PurcReturnToRetOutCommand(), m_pMadePageOpener);
}

void CPurcReturn::OnUpdateTransmitToRetOut(CCmdUI* pCmdUI)
{
    EnableByEditRight(pCmdUI);
}
