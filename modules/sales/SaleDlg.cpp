/*
 * Defines the four kinds of sale page, which differ here in form title, rights byte and type code
 * and leave the rest to CBasicSaleDlg. Each constructor sets the title and the rights byte, and
 * InitTypeCode supplies the type code. The quote page also has a command that turns the quote into
 * a sale order, made of a menu entry, an enabling test and a handler.
 */
#include "modules/sales/SaleDlg.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "pages/PageListTransmit.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "transmit/PageTransmit.h"
#include "transmit/TransmitRoutines.h"

IMPLEMENT_DYNCREATE(CSaleDlg, CBasicSaleDlg)
IMPLEMENT_DYNCREATE(CSaleQuoteDlg, CBasicSaleDlg)
IMPLEMENT_DYNCREATE(CSaleReturnDlg, CBasicSaleDlg)
IMPLEMENT_DYNCREATE(CStockUpOrderDlg, CBasicSaleDlg)

BEGIN_MESSAGE_MAP(CSaleQuoteDlg, CBasicSaleDlg)
ON_COMMAND(ID_SALE_QUOTE_TO_ORDER, OnTransmitToSaleOrder)
ON_UPDATE_COMMAND_UI(ID_SALE_QUOTE_TO_ORDER, OnUpdateTransmitToSaleOrder)
END_MESSAGE_MAP()

CSaleDlg::CSaleDlg()
{
    m_strFormTitle = "Sale Order";
    m_nRightsByte = RightsByte::SaleOrder;
}

void CSaleDlg::InitTypeCode()
{
    SetTypeCode(SaleTypeCode::SaleOrder);
}

CSaleQuoteDlg::CSaleQuoteDlg()
{
    m_strFormTitle = "Sale Quote";
    m_nRightsByte = RightsByte::SaleQuote;
}

void CSaleQuoteDlg::InitTypeCode()
{
    SetTypeCode(SaleTypeCode::SaleQuote);
}

void CSaleQuoteDlg::OnDesignMenu(CMenu* pMenu)
{
    // The base fills the menu first, so the transmit entry comes after its items.
    CBasicSaleDlg::OnDesignMenu(pMenu);
    const UINT nState = HasAllowment(RightsByte::SaleQuote, RightsBit::Edit) ? 0 : MF_GRAYED;
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nState, ID_SALE_QUOTE_TO_ORDER,
                      TranslateText("->Transmit to Sale Order"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CSaleQuoteDlg::OnTransmitToSaleOrder()
{
    // The transmit routine is given only the page's code, so edits on the form have to be stored
    // first. If saving does not succeed, no order is made.
    if (!SaveModified()) return;
    CString strNewCode;
    if (!TransmitQuoteToOrder(GetCode(), strNewCode)) return;
    CFrameMadePageOpener frameOpener;
    // An opener set on the page takes precedence over the frame's. The local one is declared
    // before the transmit object and so outlives it.
    CPageTransmit transmit(m_pMadePageOpener ? m_pMadePageOpener : &frameOpener);
    transmit.OfferMadePage(kSaleOrderView, strNewCode);
}

void CSaleQuoteDlg::OnUpdateTransmitToSaleOrder(CCmdUI* pCmdUI)
{
    // The same right as in OnDesignMenu; the two tests must change together, or the entry's first
    // state and its updated state would disagree.
    pCmdUI->Enable(HasAllowment(RightsByte::SaleQuote, RightsBit::Edit) ? TRUE : FALSE);
}

CSaleReturnDlg::CSaleReturnDlg()
{
    m_strFormTitle = "Sale Return";
    m_nRightsByte = RightsByte::SaleReturn;
}

void CSaleReturnDlg::InitTypeCode()
{
    // CSaleDetailGrid keeps cost prices for quotes and orders only, so the lines of this type get
    // none.
    SetTypeCode(SaleTypeCode::SaleReturn);
}

CStockUpOrderDlg::CStockUpOrderDlg()
{
    m_strFormTitle = "StockUp Order";
    m_nRightsByte = RightsByte::StockUpOrder;
}

void CStockUpOrderDlg::InitTypeCode()
{
    SetTypeCode(SaleTypeCode::StockUpOrder);
}
