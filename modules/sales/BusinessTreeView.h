// CBusinessTreeView: the read-only tree of how far each sale order has
// travelled. Under every sale order stand its produce plans and its
// deliveries; under a plan its purchase and produce orders; under a
// purchase order its receipts, under a produce order its material issues,
// additional issues, finished-goods receipts and material returns. The
// plans that belong to no order follow the orders at the top level.
//
// Every node is one line of fixed-width fields with the page's state in
// it, drawn in the tree's own proportional face and spaced in it so that
// the fields of the lines line up and the total stands right-aligned with
// its digits grouped. The main window fills the
// tree through the named action kFillBusinessTree, which empties it first.
// Close (command 2, Alt+X) asks the main window to close the view.
#pragma once

#include "platform/win/docview/TreeView.h"
#include "modules/sales/BusinessTreeLine.h"

class CBusinessTreeView : public CTreeView
{
    DECLARE_DYNCREATE(CBusinessTreeView)
public:
    CBusinessTreeView();
    ~CBusinessTreeView() override;

    // The tree's four styles added to what it has.
    static constexpr DWORD kTreeStyles = 0x1007;

    // Adds the styles and sets the window text and the document's title.
    void OnInitialUpdate() override;

    // Adds, after the nodes already there, the sale order of the code (every
    // sale order when it is empty) with what grew out of it, then the plans
    // of no sale order; expands the first top-level node. Adds nothing when
    // the sale orders cannot be read (the error is shown).
    virtual void FillTree(const CString& strSaleCode);

    // The levels: each adds the pages of its kind below the parent node and
    // the levels below them. Nothing without a parent node, nor (all but the
    // plans) without a code; a query that fails adds nothing (shown). With
    // an empty code the plans are those of no sale order.
    void AddProducePlans(const CString& strSaleCode, HTREEITEM hParent);
    void AddSaleOuts(const CString& strSaleCode, HTREEITEM hParent);
    void AddPurchaseOrders(const CString& strPlanCode, HTREEITEM hParent);
    void AddProduceOrders(const CString& strPlanCode, HTREEITEM hParent);
    void AddPurchaseIns(const CString& strPurcCode, HTREEITEM hParent);
    void AddTakeMates(const CString& strOrderCode, HTREEITEM hParent);
    void AddAddMates(const CString& strOrderCode, HTREEITEM hParent);
    void AddReturnMates(const CString& strOrderCode, HTREEITEM hParent);
    void AddProduceIns(const CString& strOrderCode, HTREEITEM hParent);

protected:
    void OnDraw(CDC*) override {}

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnCloseViewCommand();
    DECLARE_MESSAGE_MAP()

private:
    // The stock pages of the kind made from the parent page: a receipt line
    // shows its in-stock, a delivery its out-stock, a production page both.
    enum class StockColumns
    {
        In,
        Out,
        Both
    };
    void AddStockPages(const CString& strPageCode, HTREEITEM hParent, int nTypeCode,
                       const char* pszCaption, StockColumns columns);
    HTREEITEM AddNode(const CString& strText, HTREEITEM hParent);
    // A node's line spaced for the tree's face (by bytes without a window).
    CString FormatLine(const char* pszFormat, std::initializer_list<TreeLineField> fields);
};

// Registers the tree's fill as kFillBusinessTree: it empties the business
// tree given as pView and fills it with the sale order of strCode (every
// order when empty); 0 when pView is not a business tree.
void RegisterBusinessTreeActions();
