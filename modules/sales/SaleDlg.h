// The editors of the four Sale page kinds, all on the common sale editor:
// the quote (TypeCode 0, rights byte 22), the order (1, byte 23), the
// return (2, byte 36) and the stock-up order (4, byte 51). Each names its
// form and sets its type; header, lines, total, customer fill and code
// change are the base's. The quote editor adds "->Transmit to Sale Order"
// (4800), which needs the quote's Edit right (byte 22 bit 1).
#pragma once

#include "pages/BasicSaleDlg.h"

class CCmdUI;
class IMadePageOpener;

constexpr UINT ID_SALE_QUOTE_TO_ORDER = 4800;

class CSaleDlg : public CBasicSaleDlg
{
    DECLARE_DYNCREATE(CSaleDlg)
public:
    CSaleDlg();
    void InitTypeCode() override;
};

class CSaleQuoteDlg : public CBasicSaleDlg
{
    DECLARE_DYNCREATE(CSaleQuoteDlg)
public:
    CSaleQuoteDlg();
    void InitTypeCode() override;
    // The editor's popup: a separator, 4800 (greyed without the right) and
    // a separator.
    void OnDesignMenu(CMenu* pMenu) override;

    // Where the made order is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

    // Offers to save a modified page (Cancel stops), copies the shown quote
    // into a new sale order (TransmitQuoteToOrder) and offers to open it.
    afx_msg void OnTransmitToSaleOrder();

protected:
    afx_msg void OnUpdateTransmitToSaleOrder(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CSaleReturnDlg : public CBasicSaleDlg
{
    DECLARE_DYNCREATE(CSaleReturnDlg)
public:
    CSaleReturnDlg();
    void InitTypeCode() override;
};

class CStockUpOrderDlg : public CBasicSaleDlg
{
    DECLARE_DYNCREATE(CStockUpOrderDlg)
public:
    CStockUpOrderDlg();
    void InitTypeCode() override;
};
