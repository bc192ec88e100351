#include "modules/sales/SaleDlg.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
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

namespace
{
constexpr int kQuoteRights = 22;
constexpr int kQuoteEditBit = 1;
} // namespace

CSaleDlg::CSaleDlg()
{
    m_strFormTitle = "Sale Order";
    m_nRightsByte = 23;
}

void CSaleDlg::InitTypeCode()
{
    SetTypeCode(1);
}

CSaleQuoteDlg::CSaleQuoteDlg()
{
    m_strFormTitle = "Sale Quote";
    m_nRightsByte = kQuoteRights;
}

void CSaleQuoteDlg::InitTypeCode()
{
    SetTypeCode(0);
}

void CSaleQuoteDlg::OnDesignMenu(CMenu* pMenu)
{
    CBasicSaleDlg::OnDesignMenu(pMenu);
    const UINT nState = HasAllowment(kQuoteRights, kQuoteEditBit) ? 0 : MF_GRAYED;
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nState, ID_SALE_QUOTE_TO_ORDER,
                      TranslateText("->Transmit to Sale Order"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CSaleQuoteDlg::OnTransmitToSaleOrder()
{
    if (!SaveModified()) return;
    CString strNewCode;
    if (!TransmitQuoteToOrder(GetCode(), strNewCode)) return;
    CFrameMadePageOpener frameOpener;
    CPageTransmit transmit(m_pMadePageOpener ? m_pMadePageOpener : &frameOpener);
    transmit.OfferMadePage(kSaleOrderView, strNewCode);
}

void CSaleQuoteDlg::OnUpdateTransmitToSaleOrder(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(kQuoteRights, kQuoteEditBit) ? TRUE : FALSE);
}

CSaleReturnDlg::CSaleReturnDlg()
{
    m_strFormTitle = "Sale Return";
    m_nRightsByte = 36;
}

void CSaleReturnDlg::InitTypeCode()
{
    SetTypeCode(2);
}

CStockUpOrderDlg::CStockUpOrderDlg()
{
    m_strFormTitle = "StockUp Order";
    m_nRightsByte = 51;
}

void CStockUpOrderDlg::InitTypeCode()
{
    SetTypeCode(4);
}
