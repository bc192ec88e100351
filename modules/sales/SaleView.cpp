/*
 * Builds the popups of the four sale lists, runs their commands and greys what the user may not
 * do. Each constructor stores its rights byte and takes the check routine from it; popups and
 * update handlers later test rights through that same byte. Commands act on the selected pages
 * through the shared stop and transmit runners, or on the first selected code for the
 * bill-of-materials views. Each item's right is tested twice, in the popup and in its update
 * handler, so a changed rule has to be changed in both.
 */
#include "modules/sales/SaleView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/StopExecute.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "lists/ListViewShared.h"
#include "lists/PageCommands.h"
#include "modules/sales/SaleCommands.h"
#include "modules/sales/SaleDlg.h"
#include "pages/PageListStop.h"
#include "pages/PageListTransmit.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "posting/CheckDispatch.h"
#include "posting/PurcOrderCheck.h"
#include "ui/frames/NamedActionNames.h"

// The two shared bases are only DYNAMIC: their constructors are protected, so they serve type
// tests and cannot be created by name. The four lists below them are DYNCREATE and can be.
IMPLEMENT_DYNAMIC(CSalePageListView, CBasicSaleView)
IMPLEMENT_DYNAMIC(CSaleOrderListView, CSalePageListView)
IMPLEMENT_DYNCREATE(CSaleView, CSaleOrderListView)
IMPLEMENT_DYNCREATE(CStockUpOrder, CSaleOrderListView)
IMPLEMENT_DYNCREATE(CSaleQuoteView, CSalePageListView)
IMPLEMENT_DYNCREATE(CSaleReturn, CSalePageListView)

BEGIN_MESSAGE_MAP(CSaleOrderListView, CSalePageListView)
ON_COMMAND(ID_SALE_STOP_EXECUTE, OnStopExecute)
ON_COMMAND(ID_SALE_BOM_MATERIAL, OnBomMaterialToUse)
ON_COMMAND(ID_SALE_PROD_REQUEST, OnCaclMRP)
ON_UPDATE_COMMAND_UI(ID_SALE_BOM_MATERIAL, OnUpdateBomMaterial)
ON_UPDATE_COMMAND_UI(ID_SALE_PROD_REQUEST, OnUpdateProdRequest)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSaleView, CSaleOrderListView)
ON_COMMAND(ID_SALE_TO_SALEOUT, OnTransmitToSaleOut)
ON_UPDATE_COMMAND_UI(ID_SALE_TO_SALEOUT, OnUpdateTransmitToSaleOut)
ON_UPDATE_COMMAND_UI(ID_SALE_STOP_EXECUTE, OnUpdateStopExecute)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CStockUpOrder, CSaleOrderListView)
ON_UPDATE_COMMAND_UI(ID_SALE_STOP_EXECUTE, OnUpdateStopExecute)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSaleQuoteView, CSalePageListView)
ON_COMMAND(ID_SALE_LIST_QUOTE_TO_ORDER, OnTransmitToSaleOrder)
ON_UPDATE_COMMAND_UI(ID_SALE_LIST_QUOTE_TO_ORDER, OnUpdateTransmitToSaleOrder)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSaleReturn, CSalePageListView)
ON_COMMAND(ID_SALE_RETURN_TO_RETIN, OnTransmitToSaleRetIn)
ON_UPDATE_COMMAND_UI(ID_SALE_RETURN_TO_RETIN, OnUpdateTransmitToSaleRetIn)
END_MESSAGE_MAP()

namespace
{
UINT StateFor(BOOL bEnabled)
{
    // MF_GRAYED also disables the item, and 0 is MF_ENABLED, so the result can be OR-ed into the
    // item's other flags.
    return bEnabled ? 0 : MF_GRAYED;
}

void AppendItem(CMenu* pMenu, UINT nID, const char* pszText, BOOL bEnabled)
{
    // The English text is the key for the translation, so rewording it at a call loses the match
    // in the language table.
    pMenu->AppendMenu(MF_STRING | StateFor(bEnabled), nID, TranslateText(pszText));
}

// The product-request command: the list's Edit right and the linked view.
BOOL CanComputeRequests(int nRightsByte)
{
    // Both must hold: a user with the Edit right still gets a grey item when the tree action is
    // not linked.
    return HasAllowment(nRightsByte, RightsBit::Edit) && IsBomViewLinked(kShowProdRequestTree);
}
} // namespace

// ------------------------------------------------------------ the base

CString CSalePageListView::FirstSelectedCode()
{
    const std::vector<CString> codes = GetSelectedPageCodes(*this);
    // The message is shown here, so callers take an empty code as "already reported" and simply
    // return.
    if (codes.empty())
    {
        AfxMessageBox(ListViewShared::StringText(IDS_LIST_SELECT_A_ROW, "You must select a row!"));
        return CString();
    }
    // Further selected rows are ignored: with three orders selected, the commands built on this
    // show one.
    return codes.front();
}

// ------------------------------------------------- the order commands

void CSaleOrderListView::AppendOrderItems(CMenu* pMenu, UINT nStopState)
{
    // The caller passes the state because the two order lists ask for different rights: Uncheck
    // for sale orders, Edit for stock-up orders.
    pMenu->AppendMenu(MF_STRING | nStopState, ID_SALE_STOP_EXECUTE, TranslateText("Stop Execute"));
    pMenu->AppendMenu(MF_SEPARATOR);
    AppendItem(pMenu, ID_SALE_BOM_MATERIAL, "BOM Material to use", IsBomViewLinked(kShowBomTree));
    AppendItem(pMenu, ID_SALE_PROD_REQUEST, "Product Request List",
               CanComputeRequests(m_nAllowmentNo));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CSaleOrderListView::OnStopExecute()
{
    // Both lists stop rows of the Sale table, but through different routines, chosen by the
    // runtime class. A new list derived from CSaleOrderListView gets StopSaleOrder unless it is a
    // CStockUpOrder.
    RunPageListStop(*this, "Sale",
                    IsKindOf(RUNTIME_CLASS(CStockUpOrder)) ? StopExecuteStockUpOrder
                                                           : StopSaleOrder);
}

void CSaleOrderListView::OnBomMaterialToUse()
{
    const CString strCode = FirstSelectedCode();
    if (!strCode.IsEmpty()) ShowOrderBomMaterials(strCode);
}

void CSaleOrderListView::OnCaclMRP()
{
    const CString strCode = FirstSelectedCode();
    if (!strCode.IsEmpty()) ShowOrderProdRequests(strCode);
}

void CSaleOrderListView::OnUpdateBomMaterial(CCmdUI* pCmdUI)
{
    // Asks only for the linked view and no right, unlike the product requests below.
    pCmdUI->Enable(IsBomViewLinked(kShowBomTree));
}

void CSaleOrderListView::OnUpdateProdRequest(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanComputeRequests(m_nAllowmentNo));
}

// ------------------------------------------------------------ the orders

CSaleView::CSaleView()
{
    m_nAllowmentNo = RightsByte::SaleOrder;
    // The rights byte is the key to the routine, so it has to be set first.
    m_pfnCheck = GetCheckRoutine(m_nAllowmentNo);
}

void CSaleView::BuildContextMenu(CMenu* pMenu)
{
    // Calls CBasicPageViewEx by name, not the direct base, so a BuildContextMenu added to a class
    // in between would not run from here.
    CBasicPageViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    // The right asked for is Add on the delivery page to be made, not a right on this order list.
    AppendItem(pMenu, ID_SALE_TO_SALEOUT, "->Transmit to Sale Out",
               HasAllowment(RightsByte::SaleOut, RightsBit::Add));
    AppendOrderItems(pMenu, StateFor(HasAllowment(m_nAllowmentNo, RightsBit::Uncheck)));
}

void CSaleView::SetupList()
{
    // Only the two order lists choose a SaleListKind; the quotes and returns keep the inherited
    // SetupList.
    SetupSaleList(SaleListKind::Orders);
}

const CRuntimeClass* CSaleView::SetupPageKind()
{
    // The type code and the editor class belong together: change one without the other and the
    // list opens its pages in another kind's editor.
    return FilterPageKind(*this, "Sale Order List", SaleTypeCode::SaleOrder,
                          RUNTIME_CLASS(CSaleDlg));
}

void CSaleView::OnTransmitToSaleOut()
{
    // The opener may be null, which stands for the main window.
    RunPageListTransmit(*this, SaleToSaleOutCommand(), m_pMadePageOpener);
}

void CSaleView::OnUpdateTransmitToSaleOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SaleOut, RightsBit::Add));
}

void CSaleView::OnUpdateStopExecute(CCmdUI* pCmdUI)
{
    // Same right as the popup's stop item. The handler sits here and not in the shared base
    // because the stock-up list tests Edit instead.
    pCmdUI->Enable(HasAllowment(m_nAllowmentNo, RightsBit::Uncheck));
}

// ------------------------------------------------------------ the stock-up orders

CStockUpOrder::CStockUpOrder()
{
    m_nAllowmentNo = RightsByte::StockUpOrder;
    m_pfnCheck = GetCheckRoutine(m_nAllowmentNo);
}

void CStockUpOrder::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    // Stopping a stock-up order takes the Edit right, where a sale order takes Uncheck;
    // OnUpdateStopExecute below tests the same.
    AppendOrderItems(pMenu, StateFor(HasAllowment(m_nAllowmentNo, RightsBit::Edit)));
}

void CStockUpOrder::SetupList()
{
    SetupSaleList(SaleListKind::StockUpOrders);
}

const CRuntimeClass* CStockUpOrder::SetupPageKind()
{
    return FilterPageKind(*this, "StockUp Order List", SaleTypeCode::StockUpOrder,
                          RUNTIME_CLASS(CStockUpOrderDlg));
}

void CStockUpOrder::OnUpdateStopExecute(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(m_nAllowmentNo, RightsBit::Edit));
}

// ------------------------------------------------------------ the quotes

CSaleQuoteView::CSaleQuoteView()
{
    m_nAllowmentNo = RightsByte::SaleQuote;
    m_pfnCheck = GetCheckRoutine(m_nAllowmentNo);
}

void CSaleQuoteView::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    // Here the Edit right on the quotes themselves decides, while the order list asks for Add on
    // its target page.
    AppendItem(pMenu, ID_SALE_LIST_QUOTE_TO_ORDER, "->Transmit to Sale Order",
               HasAllowment(m_nAllowmentNo, RightsBit::Edit));
    pMenu->AppendMenu(MF_SEPARATOR);
}

const CRuntimeClass* CSaleQuoteView::SetupPageKind()
{
    return FilterPageKind(*this, "Sale Quote List", SaleTypeCode::SaleQuote,
                          RUNTIME_CLASS(CSaleQuoteDlg));
}

void CSaleQuoteView::OnTransmitToSaleOrder()
{
    RunPageListTransmit(*this, QuoteToOrderCommand(), m_pMadePageOpener);
}

void CSaleQuoteView::OnUpdateTransmitToSaleOrder(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(m_nAllowmentNo, RightsBit::Edit));
}

// ------------------------------------------------------------ the returns

CSaleReturn::CSaleReturn()
{
    m_nAllowmentNo = RightsByte::SaleReturn;
    m_pfnCheck = GetCheckRoutine(m_nAllowmentNo);
}

void CSaleReturn::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    // As with the quotes, this list's own Edit right decides, not a right on the return-in page.
    AppendItem(pMenu, ID_SALE_RETURN_TO_RETIN, "->Transmit to Sale Return In",
               HasAllowment(m_nAllowmentNo, RightsBit::Edit));
    pMenu->AppendMenu(MF_SEPARATOR);
}

const CRuntimeClass* CSaleReturn::SetupPageKind()
{
    return FilterPageKind(*this, "Sale Return List", SaleTypeCode::SaleReturn,
                          RUNTIME_CLASS(CSaleReturnDlg));
}

void CSaleReturn::OnTransmitToSaleRetIn()
{
    RunPageListTransmit(*this, SaleReturnToRetInCommand(), m_pMadePageOpener);
}

void CSaleReturn::OnUpdateTransmitToSaleRetIn(CCmdUI* pCmdUI)
{
    // Repeats the popup's test, so the command is greyed alike wherever its state is updated.
    pCmdUI->Enable(HasAllowment(m_nAllowmentNo, RightsBit::Edit));
}
