// CBOMView: the bill-of-materials view, a column tree in one tab of the
// main window. It shows, for a material and a quantity, what the material
// is made of level by level (the BOM tree) or the products that use it up
// to the top (the reverse BOM tree); several calls add several roots. The
// same view shows the product requests of one order, or of every order, as
// a tree (root rows of made products, their components below), and offers
// "Auto Gen Produce Plan" (4834) for the order on show.
//
// A code that stands on its own path is shown once more and not descended:
// the BOM trees say so for every place a loop closes, the request tree once
// per fill.
#pragma once

#include "lists/VQTreeView.h"

#include <map>
#include <string>
#include <vector>

class CCmdUI;
class CMenu;
class IMadePageOpener;

constexpr UINT ID_AUTO_GEN_PRODUCE_PLAN = 4834;

class CBOMView : public VQTreeView
{
    DECLARE_DYNCREATE(CBOMView)
public:
    CBOMView();
    ~CBOMView() override;

    void OnInitialUpdate() override;

    // Appends the root line of the material (quantity dQty) and its
    // subtree: its components when bReverse is FALSE, the products that
    // use it when TRUE. The title and the six columns are set first; an
    // empty code or one that names no material adds no line.
    virtual void ShowBomTree(const CString& strCode, double dQty, BOOL bReverse);
    // Appends separator, "Auto Gen Produce Plan" (greyed without an order
    // code or without the Edit right of produce plans) and separator.
    virtual void BuildContextMenu(CMenu* pMenu);

    // Replaces title, columns and items by the product requests of the
    // order (every order for an empty code), read in one query.
    void ShowProdRequestTree(const CString& strSaleCode);
    // Adds the components of the parent within the order and top product
    // under the item, level by level, from the rows the fill has read.
    void AddProdRequestChildren(const CString& strSaleCode, const CString& strTopProdCode,
                                const CString& strParentCode, HTREEITEM hParent);

    void BomTree(const CString& strCode, HTREEITEM hParent, std::vector<CString>& path,
                 double dQty);
    void ReverseBomTree(const CString& strCode, HTREEITEM hParent, std::vector<CString>& path,
                        double dQty);
    static BOOL IsInBomPath(const CString& strCode, const std::vector<CString>& path);

    // The order whose requests are on show; empty for none or every order.
    CString m_strSaleCode;
    // Where a made plan is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

    // Whether 4834 may run: an order on show and the Edit right of plans.
    BOOL CanGenProducePlan() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnAutoGenProducePlan();
    afx_msg void OnUpdateAutoGenProducePlan(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    struct Column
    {
        const char* pszCaption;
        int nWidth;
        bool bRight;
    };
    // Replaces the header's columns and takes over their widths.
    void SetColumns(const Column* pColumns, int nCount);
    void AddBomLevel(const CString& strCode, HTREEITEM hParent, std::vector<CString>& path,
                     double dQty, BOOL bReverse);
    // One stored request as the tree shows it.
    struct RequestRow
    {
        CString strSale;
        CString strTop;
        CString strMate;
        CString strText;
    };
    static std::string LevelKey(const CString& strSale, const CString& strTop,
                                const CString& strParent);

    // The rows of the fill under way, and per order, top product and
    // parent the rows of that level, in the order they were stored.
    std::vector<RequestRow> m_requestRows;
    std::map<std::string, std::vector<size_t>> m_requestLevels;
    // The materials from the request root down to the level being filled.
    std::vector<CString> m_requestPath;
    // The loop message of the request tree was shown in this fill.
    bool m_bRequestLoopShown = false;
};
