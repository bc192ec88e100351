// The lists of the four Sale page kinds on the common sale list, each with
// its editor, its check routine and its commands:
//
// - CSaleQuoteView, the quotes: 4800 copies checked quotes into new sale
//   orders (needs the Edit right, byte 22 bit 1);
// - CSaleView, the orders: 4810 makes delivery pages (byte 25 bit 3), 4822
//   stops checked orders (byte 23 bit 6), 4820 shows the materials the
//   first order needs and 4834 computes and shows its product requests
//   (byte 23 bit 1);
// - CStockUpOrder, the stock-up orders of every user: 4822 (byte 51 bit 1),
//   4820 and 4834 (byte 51 bit 1) as on the order list;
// - CSaleReturn, the returns: 4809 makes return-in pages (byte 36 bit 1).
//
// Without the right an item is greyed and the command is refused; 4820 and
// 4834 are greyed while the program has no bill-of-materials view or its
// tree action.
#pragma once

#include "pages/BasicSaleDlg.h"

class CCmdUI;
class IMadePageOpener;

// The commands' ids (4800 is the quote editor's too).
constexpr UINT ID_SALE_LIST_QUOTE_TO_ORDER = 4800;
constexpr UINT ID_SALE_RETURN_TO_RETIN = 4809;
constexpr UINT ID_SALE_TO_SALEOUT = 4810;
constexpr UINT ID_SALE_BOM_MATERIAL = 4820;
constexpr UINT ID_SALE_STOP_EXECUTE = 4822;
constexpr UINT ID_SALE_PROD_REQUEST = 4834;

// The part the four lists share: where a made page opens.
class CSalePageListView : public CBasicSaleView
{
    DECLARE_DYNAMIC(CSalePageListView)
public:
    // Where a made page is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

protected:
    CSalePageListView() = default;
    // The first selected page's code; empty (string 4010 shown) when no row
    // is selected.
    CString FirstSelectedCode();
};

// The order commands the sale order and stock-up lists share.
class CSaleOrderListView : public CSalePageListView
{
    DECLARE_DYNAMIC(CSaleOrderListView)
public:
    afx_msg void OnStopExecute();
    afx_msg void OnBomMaterialToUse();
    afx_msg void OnCaclMRP();

protected:
    CSaleOrderListView() = default;
    // The stop, 4820 and 4834 items of the popup.
    void AppendOrderItems(CMenu* pMenu, UINT nStopState);
    afx_msg void OnUpdateBomMaterial(CCmdUI* pCmdUI);
    afx_msg void OnUpdateProdRequest(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CSaleView : public CSaleOrderListView
{
    DECLARE_DYNCREATE(CSaleView)
public:
    CSaleView();
    void BuildContextMenu(CMenu* pMenu) override;
    void SetupList() override;
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnTransmitToSaleOut();

protected:
    afx_msg void OnUpdateTransmitToSaleOut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStopExecute(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CStockUpOrder : public CSaleOrderListView
{
    DECLARE_DYNCREATE(CStockUpOrder)
public:
    CStockUpOrder();
    void BuildContextMenu(CMenu* pMenu) override;
    void SetupList() override;
    const CRuntimeClass* SetupPageKind() override;

protected:
    afx_msg void OnUpdateStopExecute(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CSaleQuoteView : public CSalePageListView
{
    DECLARE_DYNCREATE(CSaleQuoteView)
public:
    CSaleQuoteView();
    void BuildContextMenu(CMenu* pMenu) override;
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnTransmitToSaleOrder();

protected:
    afx_msg void OnUpdateTransmitToSaleOrder(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CSaleReturn : public CSalePageListView
{
    DECLARE_DYNCREATE(CSaleReturn)
public:
    CSaleReturn();
    void BuildContextMenu(CMenu* pMenu) override;
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnTransmitToSaleRetIn();

protected:
    afx_msg void OnUpdateTransmitToSaleRetIn(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
