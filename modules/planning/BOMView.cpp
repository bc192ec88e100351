// The bill-of-materials view: the BOM trees and the product request tree.
#include "modules/planning/BOMView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RequestRow.h"
#include "common/db/OpenSet.h"
#include "pages/PageListTransmit.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "transmit/PageTransmit.h"
#include "ui/frames/MultiViewFrame.h"

#include <cmath>
#include <utility>

namespace
{

// Fills one column tree from two sources. The BOM trees query Bom again for each material they
// descend into, carrying a path of codes and a running quantity; the request tree reads its rows
// once, groups them by order, top product and parent, and then recurses in memory. Both set title
// and columns first, and each item is one tab-separated text whose values must keep the order of
// the columns. Both recursions stop at a code already on the current path. The order code kept by
// the request fill decides whether the produce plan command is enabled.
constexpr const char* kRequestSelect =
    "SELECT ProdRequest.*,Mate.Name,Mate.Unit,Mate.Script,Mate.Custom1,Mate.Custom2,Mate.Custom3  "
    "From (ProdRequest Left Join Mate On ProdRequest.MateCode=Mate.Code) ";

// A BOM quantity this close to 0 makes no product in the reverse tree.
constexpr double kZeroBomQty = 1e-12;

// Serves as translation key and as format string, so a translation must keep the single %s that
// takes the material code.
constexpr const char* kLoopText = "成品/半成品(%s)的物料清单出现死循环.";

// The 24 values of a request row as one item text, tab between values.
CString RequestItemText(const RecordsetPtr& pSet)
{
    auto d = [&](const char* pszField) { return GetFieldDouble(pSet, pszField); };
    CString strText;
    // The values follow the 24 columns of ShowProdRequestTree one for one; a change here needs the
    // same change there. The temporary strings live until the whole call ends, so their GetString
    // pointers stay valid while Format reads them.
    strText.Format(
        "%s \t %s \t %s \t %s \t %s \t %.2f \t %.2f \t %s \t %.2f \t %.2f \t %.2f \t "
        "%.2f \t %.2f \t %.2f \t %.2f \t %.2f \t %.2f \t %.2f \t %.2f \t %.2f \t %.2f "
        "\t %.2f \t%.2f \t %s",
        GetFieldString(pSet, "MateCode").GetString(), GetFieldString(pSet, "SaleCode").GetString(),
        GetFieldString(pSet, "Name").GetString(), GetFieldString(pSet, "Script").GetString(),
        GetFieldString(pSet, "Unit").GetString(), d("OnSaleNotPost"), d("BomQty"),
        RequestDateText(GetFieldDate(pSet, "RequestDate")).GetString(), d("LeastQty"),
        d("TotalNeed"), d("OnProducePlan"), d("OnProduce"), d("NotCheckedQty"), d("PureNeed"),
        d("OnHandInMainStock"), d("OnPurcPlan"), d("OnPurc"), d("TotalResource"), d("OnTakeMate"),
        d("OtherItemLocateSrc"), d("ValidResource"), d("LocateSrc"), d("NeedToAdd"),
        TranslateText(GetFieldInt(pSet, "IsGenProducePlan") != 0 ? "Yes" : "No").GetString());
    return strText;
}

} // namespace

IMPLEMENT_DYNCREATE(CBOMView, VQTreeView)

BEGIN_MESSAGE_MAP(CBOMView, VQTreeView)
ON_WM_CREATE()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_AUTO_GEN_PRODUCE_PLAN, OnAutoGenProducePlan)
ON_UPDATE_COMMAND_UI(ID_AUTO_GEN_PRODUCE_PLAN, OnUpdateAutoGenProducePlan)
END_MESSAGE_MAP()

CBOMView::CBOMView() = default;

CBOMView::~CBOMView() = default;

int CBOMView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // What the column tree view's creation does, run here: the view's
    // bases make no window of their own at creation.
    return VQTreeView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CBOMView::OnInitialUpdate()
{
    VQTreeView::OnInitialUpdate();
    SetWindowText(TranslateText("BomTree"));
}

void CBOMView::SetColumns(const Column* pColumns, int nCount)
{
    // A fill can be asked for before the view's initial update has run. The header is made by that
    // update, so it is run here first.
    if (!m_Header.GetSafeHwnd()) OnInitialUpdate();
    if (!m_Header.GetSafeHwnd()) return;
    // Deleting index 0 moves the remaining columns down by one, so the loop ends with an empty
    // header.
    while (m_Header.GetItemCount() > 0)
        m_Header.DeleteItem(0);
    for (int i = 0; i < nCount; ++i)
    {
        const CString strCaption = TranslateText(pColumns[i].pszCaption);
        HDITEM item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        // The cast is needed because HDITEM has a non-const pointer. The caption must live until
        // InsertItem returns, which is why it is a named local.
        item.pszText = const_cast<char*>(strCaption.GetString());
        item.cxy = pColumns[i].nWidth;
        item.fmt = (pColumns[i].bRight ? HDF_RIGHT : HDF_LEFT) | HDF_STRING;
        m_Header.InsertItem(i, &item);
    }
    // Comes after the loop, so that the tree takes its widths from the complete set of columns.
    UpdateColumns();
}

// ------------------------------------------------------------ BOM trees

void CBOMView::ShowBomTree(const CString& strCode, double dQty, BOOL bReverse)
{
    SetViewFrameTitle(this, TranslateText(bReverse ? "ReverseBomTree" : "BomTree"));
    static const Column kColumns[] = {{"MateCode", 300, false},    {"Name", 100, false},
                                      {"Script", 100, false},      {"Qty", 100, true},
                                      {"WasteRate(%)", 100, true}, {"Notes", 100, false}};
    SetColumns(kColumns, 6);
    // Title and columns are already set at this point, so an empty code leaves a view with proper
    // headings.
    if (strCode.IsEmpty() || !m_Tree.GetSafeHwnd()) return;
    CString strSql;
    // SqlQuote supplies the quotation marks, so the format has none around %s.
    strSql.Format("SELECT * FROM Mate WHERE Code=%s ORDER BY Code", SqlQuote(strCode).GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strMate = GetFieldString(pSet, "Code");
        CString strText;
        // Waste rate and notes belong to a Bom line. The root is not one, so it shows 0 and an
        // empty text.
        strText.Format("%s \t %s \t %s \t %0.4f \t %0.4f \t %s", strMate.GetString(),
                       GetFieldString(pSet, "Name").GetString(),
                       GetFieldString(pSet, "Script").GetString(), dQty, 0.0, "");
        HTREEITEM hRoot = m_Tree.InsertItem(strText, TVI_ROOT, TVI_LAST);
        // Each root starts with its own empty path, so codes met under one root do not count as a
        // loop under another.
        std::vector<CString> path;
        if (bReverse)
            ReverseBomTree(strMate, hRoot, path, dQty);
        else
            BomTree(strMate, hRoot, path, dQty);
    }
    CloseSet(pSet);
}

void CBOMView::BomTree(const CString& strCode, HTREEITEM hParent, std::vector<CString>& path,
                       double dQty)
{
    AddBomLevel(strCode, hParent, path, dQty, FALSE);
}

void CBOMView::ReverseBomTree(const CString& strCode, HTREEITEM hParent, std::vector<CString>& path,
                              double dQty)
{
    AddBomLevel(strCode, hParent, path, dQty, TRUE);
}

// Adds the lines directly below strCode and calls itself for each before moving on, so the tree
// grows depth first. The path holds the codes from the root down to this level: it gains strCode
// on entry and loses it at the end. A record set stays open at each level while the levels below
// it are read.
void CBOMView::AddBomLevel(const CString& strCode, HTREEITEM hParent, std::vector<CString>& path,
                           double dQty, BOOL bReverse)
{
    // Has to return before the push, because the matching pop is at the end of the method.
    if (strCode.IsEmpty() || !hParent) return;
    // Pushed before the lines are read, so a line that names strCode itself is already found as a
    // loop.
    path.push_back(strCode);
    CString strSql;
    // The two queries swap the roles of ProdCode and MateCode: one finds the products that use the
    // code, the other its components. The left join keeps a Bom line even when its material has no
    // Mate row.
    if (bReverse)
        strSql.Format("SELECT Bom.*,Mate.Name,Mate.Script,Mate.Unit FROM Bom LEFT JOIN Mate ON "
                      "Bom.ProdCode=Mate.Code  WHERE Bom.MateCode=%s ORDER BY Bom.ProdCode ",
                      SqlQuote(strCode).GetString());
    else
        strSql.Format("SELECT Bom.*,Mate.Name,Mate.Script,Mate.Unit FROM Bom LEFT JOIN Mate ON "
                      "Bom.MateCode=Mate.Code  WHERE Bom.ProdCode=%s ORDER BY Bom.MateCode ",
                      SqlQuote(strCode).GetString());
    // A query that cannot be opened has shown its box; the lines added so
    // far stay.
    RecordsetPtr pSet = OpenSet(strSql);
    if (pSet)
    {
        for (; !pSet->IsEOF(); pSet->MoveNext())
        {
            const CString strLine = GetFieldString(pSet, bReverse ? "ProdCode" : "MateCode");
            const double dBomQty = GetFieldDouble(pSet, "Qty");
            // The reverse line of a zero quantity has no finite product
            // quantity: it shows 0 and stops there.
            const bool bZero = bReverse && std::fabs(dBomQty) < kZeroBomQty;
            // With dQty 10 and a Bom quantity of 2, the component tree shows 20, the amount
            // needed, and the reverse tree 5, the products that 10 can make. The result is passed
            // down, so a component used 3 times in that first line shows 60.
            const double dLineQty = bReverse ? (bZero ? 0.0 : dQty / dBomQty) : dBomQty * dQty;
            CString strText;
            strText.Format("%s \t %s \t %s \t %0.4f \t %0.4f \t %s", strLine.GetString(),
                           GetFieldString(pSet, "Name").GetString(),
                           GetFieldString(pSet, "Script").GetString(), dLineQty,
                           GetFieldDouble(pSet, "WasteRate"),
                           GetFieldString(pSet, "Notes").GetString());
            HTREEITEM hItem = m_Tree.InsertItem(strText, hParent, TVI_LAST);
            // Tested after the insert, so the repeated code is visible where the loop closes. If A
            // contains B and B contains A, the tree shows A, B, A and stops there.
            if (IsInBomPath(strLine, path))
            {
                CString strMsg;
                strMsg.Format(
                    TranslateText("Mate(%s) is EXIST in Bom Loop,please correct it.").GetString(),
                    strLine.GetString());
                AfxMessageBox(strMsg, MB_OK);
                // Leaves out the remaining lines of this level, while the levels above go on with
                // theirs. It must not become a return, since the record set still has to be closed
                // and the path popped.
                break;
            }
            if (!bZero) AddBomLevel(strLine, hItem, path, dLineQty, bReverse);
        }
        CloseSet(pSet);
    }
    // Runs also when the query could not be opened, so the caller gets its path back unchanged.
    path.pop_back();
}

// The path holds only the ancestors of the current line, so a material used in two separate
// branches is not taken for a loop.
BOOL CBOMView::IsInBomPath(const CString& strCode, const std::vector<CString>& path)
{
    for (const CString& s : path)
        if (s.Compare(strCode) == 0) return TRUE;
    return FALSE;
}

// ------------------------------------------------------------ request tree

void CBOMView::ShowProdRequestTree(const CString& strSaleCode)
{
    SetViewFrameTitle(this, TranslateText("Prod Request List"));
    static const Column kColumns[] = {
        {"MateCode", 180, false},
        {"SaleOrder Or StockupOrder", 100, false},
        {"MateName", 100, false},
        {"Script", 100, false},
        {"Unit", 100, false},
        {"OnSaleNotPost", 100, true},
        {"BomQty", 100, true},
        {"RequestDate", 100, false},
        {"LeastQty", 100, true},
        {"TotalNeed", 100, true},
        {"OnProducePlan", 100, true},
        {"OnProduce", 100, true},
        {"NotCheckPOQty", 100, true},
        {"PureNeed", 100, true},
        {"OnHand In Main Stock", 100, true},
        {"OnPurcPlan", 100, true},
        {"OnPurc", 100, true},
        {"TotalResource", 100, true},
        {"OnTakeMate", 100, true},
        {"OtherItemLocateSrc", 100, true},
        {"ValidResource", 100, true},
        {"LocateSrc", 100, true},
        {"Need To Produce Qty", 120, true},
        {"IsGenProducePlan", 80, true},
    };
    // The count must match the array above, and the order must match the values in
    // RequestItemText.
    SetColumns(kColumns, 24);
    DeleteAllItems();
    // The all-orders tree plans no order: its 4834 stays greyed.
    m_strSaleCode = strSaleCode;
    // Reset for each fill, so a loop is reported again when the tree is filled anew.
    m_bRequestLoopShown = false;
    if (!m_Tree.GetSafeHwnd()) return;
    // One query for the whole tree: the roots (rows without a parent) and
    // the components still asked for, of made materials only, in the order
    // they were stored. Each level then takes its rows from memory.
    CString strWhere;
    // Both branches end so that strRest can follow directly: one with AND, the other with WHERE.
    if (!strSaleCode.IsEmpty())
        strWhere.Format("WHERE ProdRequest.SaleCode=%s AND ", SqlQuote(strSaleCode).GetString());
    else
        strWhere = "WHERE ";
    CString strRest;
    // A root is kept even when its quantities are 0. A component with none above 0 is left out,
    // and the rows below it are then not reached either. A request without a Mate row drops out
    // too, because its FromType is null and fails the <> test.
    strRest.Format("Mate.FromType<>%d AND (ProdRequest.ParentMateCode='' OR "
                   "ProdRequest.OnSaleNotPost>0 OR ProdRequest.BomQty>0 OR "
                   "ProdRequest.OnTakeMate>0 OR ProdRequest.LeastQty>0) ORDER BY ProdRequest.ID",
                   0);
    m_requestRows.clear();
    m_requestLevels.clear();
    m_requestPath.clear();
    // A query that cannot be opened has shown its box; the tree stays empty.
    RecordsetPtr pSet = OpenSet(CString(kRequestSelect) + strWhere + strRest);
    if (!pSet) return;
    std::vector<size_t> roots;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        RequestRow row{GetFieldString(pSet, "SaleCode"), GetFieldString(pSet, "TopProdCode"),
                       GetFieldString(pSet, "MateCode"), RequestItemText(pSet)};
        const CString strParent = GetFieldString(pSet, "ParentMateCode");
        // Roots and levels store indexes, not pointers, because m_requestRows may move its rows as
        // it grows. The size before the push is the index of this row: with a root read first and
        // its component second, roots holds 0 and the level holds 1.
        if (strParent.IsEmpty())
            roots.push_back(m_requestRows.size());
        else
            m_requestLevels[LevelKey(row.strSale, row.strTop, strParent)].push_back(
                m_requestRows.size());
        // Must stay last in the loop: the level key above still reads the strings that are moved
        // away here, and the index was taken before the row was added.
        m_requestRows.push_back(std::move(row));
    }
    CloseSet(pSet);
    for (size_t n : roots)
    {
        const RequestRow& root = m_requestRows[n];
        HTREEITEM hItem = m_Tree.InsertItem(root.strText, TVI_ROOT, TVI_LAST);
        // A root's own material is both the top product and the parent of its first level, so
        // strMate is passed twice.
        AddProdRequestChildren(root.strSale, root.strMate, root.strMate, hItem);
    }
    m_requestRows.clear();
    m_requestLevels.clear();
}

// The tabs keep the three parts apart: without them, "AB" and "C" would give the same key as "A"
// and "BC". Order "s1", top product "P" and parent "m2" give S1, P and M2 joined by tabs.
std::string CBOMView::LevelKey(const CString& strSale, const CString& strTop,
                               const CString& strParent)
{
    // Codes compare without regard to case, as the database compares them.
    CString strKey = strSale + "\t" + strTop + "\t" + strParent;
    strKey.MakeUpper();
    return strKey.GetString();
}

void CBOMView::AddProdRequestChildren(const CString& strSaleCode, const CString& strTopProdCode,
                                      const CString& strParentCode, HTREEITEM hParent)
{
    const auto it = m_requestLevels.find(LevelKey(strSaleCode, strTopProdCode, strParentCode));
    // No entry means the material has no components in this fill. Returning before the push keeps
    // push and pop in balance, and find, unlike operator[], adds no empty level.
    if (it == m_requestLevels.end()) return;
    m_requestPath.push_back(strParentCode);
    for (size_t n : it->second)
    {
        const RequestRow& row = m_requestRows[n];
        HTREEITEM hItem = m_Tree.InsertItem(row.strText, hParent, TVI_LAST);
        // Stored rows are keyed by parent within a top product: two parents
        // that name each other would be walked without end.
        if (IsInBomPath(row.strMate, m_requestPath))
        {
            if (!m_bRequestLoopShown)
            {
                m_bRequestLoopShown = true;
                CString strMsg;
                strMsg.Format(TranslateText(kLoopText).GetString(), row.strMate.GetString());
                AfxMessageBox(strMsg, MB_OK);
            }
            // Skips only the descent, so the following rows of this level are still shown, unlike
            // in the BOM trees.
            continue;
        }
        // Order and top product stay the same all the way down; only the parent changes from level
        // to level.
        AddProdRequestChildren(strSaleCode, strTopProdCode, row.strMate, hItem);
    }
    m_requestPath.pop_back();
}

// ------------------------------------------------------------ popup menu

BOOL CBOMView::CanGenProducePlan() const
{
    // The menu item, the command update and the command itself all ask here, so they follow the
    // same rule.
    return !m_strSaleCode.IsEmpty() && HasAllowment(RightsByte::ProducePlan, RightsBit::Edit);
}

void CBOMView::BuildContextMenu(CMenu* pMenu)
{
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | (CanGenProducePlan() ? MF_ENABLED : MF_GRAYED),
                      ID_AUTO_GEN_PRODUCE_PLAN, TranslateText("Auto Gen Produce Plan"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CBOMView::OnContextMenu(CWnd*, CPoint pos)
{
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    BuildContextMenu(&menu);
    // WM_CONTEXTMENU gives screen coordinates and TrackPopupMenu takes them, so no conversion is
    // needed. The choice comes back to this view as a command through the message map.
    menu.TrackPopupMenu(TPM_LEFTALIGN, pos.x, pos.y, this);
    menu.DestroyMenu();
}

void CBOMView::OnUpdateAutoGenProducePlan(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanGenProducePlan());
}

void CBOMView::OnAutoGenProducePlan()
{
    // Checked again because the command can reach the handler without the greyed menu item having
    // been asked.
    if (!CanGenProducePlan()) return;
    // Declared before transmit so that it is destroyed after it, as transmit may be given its
    // address.
    CFrameMadePageOpener frameOpener;
    CPageTransmit transmit(m_pMadePageOpener ? m_pMadePageOpener : &frameOpener);
    // A local copy keeps the argument unchanged if the view is filled for another order while the
    // call runs.
    const CString strSaleCode = m_strSaleCode;
    transmit.ProdRequestToPO(strSaleCode);
}
