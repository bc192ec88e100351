// The product request, material request and stock-limit lists.
#include "modules/planning/PlanLists.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/SqlText.h"
#include "common/business/MateRequest.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "lists/ListColumns.h"
#include "lists/ListViewShared.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/CmdUI.h"
#include "grid/CodeNameDataInputDialog.h"

#include <vector>

namespace
{

// Sets up read-only lists over the planning work tables. Each SetupList gives the grid its query,
// table, title and columns, and the columns pass through AddColumns for their alignment. The
// material request and stock-limit lists first recompute their table, so opening one does more
// than read; the product request list shows the rows as they are. The stock-limit lists share one
// SetupList, driven by a row of kStockLimitKinds. A material request list can be narrowed later by
// setting its codes and calling RefreshByCode.
constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 1;
constexpr int kAlignCentred = 2;

// Adds the columns aligned by type: text left, dates centred, the rest
// right. A null caption key is the material's next custom column.
void AddColumns(CDLDBGrid& g, std::span<const ListColumnSpec> columns)
{
    // Works on a copy because the callers' arrays are const. Their entries leave the alignment
    // out, and it is set here: Name gets 0, RequestDate 2, TotalNeed 1. Money columns fall into
    // the last case and go right as well.
    std::vector<ListColumnSpec> aligned(columns.begin(), columns.end());
    for (ListColumnSpec& c : aligned)
        c.nAlign = c.nType == GridFieldString ? kAlignLeft
                   : c.nType == GridFieldDate ? kAlignCentred
                                              : kAlignRight;
    AddListColumns(g, aligned);
}

constexpr int S = GridFieldString;
constexpr int N = GridFieldNumber;
constexpr int D = GridFieldDate;

} // namespace

// ------------------------------------------------------------ shared shape

IMPLEMENT_DYNAMIC(CPlanReadOnlyList, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CPlanReadOnlyList, CBasicListViewEx)
ON_COMMAND(ID_LIST_NEW, OnNoEditor)
ON_COMMAND(ID_LIST_EDIT, OnNoEditor)
ON_COMMAND(ID_LIST_VIEW, OnNoEditor)
ON_COMMAND(ID_LIST_DELETE, OnNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_EDIT, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_VIEW, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoEditor)
END_MESSAGE_MAP()

void CPlanReadOnlyList::OnUpdateNoEditor(CCmdUI* pCmdUI)
{
    // The message map also sends the four commands themselves to OnNoEditor. A derived map is
    // searched before its base, so the base list's handlers for them are not reached.
    pCmdUI->Enable(FALSE);
}

void CPlanReadOnlyList::GetReportFilter(CString& strFilter)
{
    CBasicListViewEx::GetReportFilter(strFilter);
    // Adds the grid's own condition, so a report is limited to the same rows, for instance to
    // POCode='P1' after RefreshByCode. Before the grid exists the base filter stands alone.
    if (m_pGrid) strFilter = JoinAnd(strFilter, m_pGrid->ExtraCondition, "");
}

// ------------------------------------------------------------ product requests

IMPLEMENT_DYNCREATE(CProdRequest, CPlanReadOnlyList)

CProdRequest::CProdRequest()
{
    SetAllowmentNo(RightsByte::ProducePlan);
}

void CProdRequest::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "SELECT ProdRequest.*,Mate.Name,Mate.Unit,Mate.Script,Mate.Custom1,Mate.Custom2,"
                "Mate.Custom3 FROM (ProdRequest Left Join Mate On ProdRequest.MateCode=Mate.Code) ";
    g.TableName = "ProdRequest";
    // A row is listed when at least one of the four quantities is above 0: LeastQty 5 with the
    // others at 0 is enough. The brackets are needed since AND binds tighter than OR; without them
    // the FromType test would apply to LeastQty alone. A request whose material is not found has a
    // null FromType, which fails the test, so it drops out despite the left join.
    g.ExtraCondition.Format("(ProdRequest.OnSaleNotPost>0 OR ProdRequest.BomQty>0 OR "
                            "ProdRequest.OnTakeMate>0 OR ProdRequest.LeastQty>0) AND "
                            "Mate.FromType<>%d",
                            0);
    g.SetTitle("Product Request List");
    // No editor goes with these rows, in line with the commands the base class disables.
    g.EditorClass = nullptr;
    static const ListColumnSpec kColumns[] = {
        {"SaleCode", "", "SaleOrder Or StockupOrder", S, 75},
        {"TopProdCode", "", "TopProdCode", S, 75},
        {"ParentMateCode", "", "ParentMateCode", S, 75},
        {"MateCode", "", "Goods Code", S, 75},
        {"Name", "Mate.Name", "Name", S, 75},
        {"Script", "Mate.Script", "Script", S, 75},
        {"Unit", "Mate.Unit", "Unit", S, 75},
        {"Custom1", "Mate.Custom1", nullptr, S, 1},
        {"Custom2", "Mate.Custom2", nullptr, S, 1},
        {"Custom3", "Mate.Custom3", nullptr, S, 1},
        {"OnSaleNotPost", "", "OnSaleNotPost", N, 75},
        {"BomQty", "", "BomQty", N, 75},
        {"RequestDate", "", "RequestDate", D, 75},
        {"LeastQty", "", "LeastQty", N, 75},
        {"TotalNeed", "", "TotalNeed", N, 75},
        {"OnProducePlan", "", "OnProducePlan", N, 75},
        {"OnProduce", "", "OnProduce", N, 75},
        {"NotCheckedQty", "", "NotCheckPOQty", N, 75},
        {"PureNeed", "", "PureNeed", N, 75},
        {"OnHandInMainStock", "", "OnHand In Main Stock", N, 75},
        {"OnPurcPlan", "", "OnPurcPlan", N, 75},
        {"OnPurc", "", "OnPurc", N, 75},
        {"TotalResource", "", "TotalResource", N, 75},
        {"OnTakeMate", "", "OnTakeMate", N, 75},
        {"OtherItemLocateSrc", "", "OtherItemLocateSrc", N, 75},
        {"ValidResource", "", "ValidResource", N, 75},
        {"LocateSrc", "", "LocateSrc", N, 75},
        {"NeedToAdd", "", "Need To Produce Qty", N, 75},
    };
    AddColumns(g, kColumns);
    g.AddKeyField(g.GetFieldIndex("SaleCode"));
}

// ------------------------------------------------------------ material requests

IMPLEMENT_DYNCREATE(CMateRequest, CPlanReadOnlyList)

CMateRequest::CMateRequest()
{
    SetAllowmentNo(RightsByte::Material);
}

void CMateRequest::SetupList()
{
    // A failed calculation has shown its box and kept the rows it had.
    CalcMateRequest();
    CDLDBGrid& g = *m_pGrid;
    // CurBeHardUpQty is what stock does not cover: BomQty 120 with 80 on hand gives 40. With 50
    // needed it gives -30, and the row is still listed, as no condition is set here. FromType and
    // StockCode are selected without a list column; the tree levels below name them.
    g.SQLText = "SELECT MateRequest.*,Mate.IsVirtualMate,Mate.LastSuppCode,Mate.LastPurcPrice,"
                "Mate.Name,Mate.Unit,Mate.Script,Mate.Custom1,Mate.Custom2,Mate.Custom3,"
                "Mate.FromType,Mate.StockCode, (MateRequest.BomQty-MateRequest.OnHandInMainStock) "
                "AS CurBeHardUpQty  FROM (MateRequest Left Join Mate On "
                "MateRequest.MateCode=Mate.Code) ";
    g.TableName = "MateRequest";
    g.SetTitle("Material Request List");
    g.EditorClass = nullptr;
    // NotCheckedQty and NeedToAdd carry other captions than in the product request list, because
    // here they speak of purchase and not of production. The expression of CurBeHardUpQty repeats
    // the one in the query, so the two must be changed together.
    static const ListColumnSpec kColumns[] = {
        {"SaleCode", "", "SaleOrder Or StockupOrder", S, 75},
        {"POCode", "", "POCode", S, 75},
        {"TopProdCode", "", "TopProdCode", S, 75},
        {"ParentMateCode", "", "ParentMateCode", S, 75},
        {"MateCode", "", "Goods Code", S, 75},
        {"Name", "Mate.Name", "Name", S, 75},
        {"Script", "Mate.Script", "Script", S, 75},
        {"Unit", "Mate.Unit", "Unit", S, 75},
        {"Custom1", "Mate.Custom1", nullptr, S, 1},
        {"Custom2", "Mate.Custom2", nullptr, S, 1},
        {"Custom3", "Mate.Custom3", nullptr, S, 1},
        {"OnSaleNotPost", "", "OnSaleNotPost", N, 75},
        {"BomQty", "", "BomQty", N, 75},
        {"RequestDate", "", "RequestDate", D, 75},
        {"LeastQty", "", "LeastQty", N, 75},
        {"TotalNeed", "", "TotalNeed", N, 75},
        {"OnProducePlan", "", "OnProducePlan", N, 75},
        {"OnProduce", "", "OnProduce", N, 75},
        {"PureNeed", "", "PureNeed", N, 75},
        {"OnHandInMainStock", "", "OnHand In Main Stock", N, 75},
        {"OnPurcPlan", "", "OnPurcPlan", N, 75},
        {"OnPurc", "", "OnPurc", N, 75},
        {"NotCheckedQty", "", "NotCheckPurcQty", N, 75},
        {"TotalResource", "", "TotalResource", N, 75},
        {"OnTakeMate", "", "OnTakeMate", N, 75},
        {"OtherItemLocateSrc", "", "OtherItemLocateSrc", N, 75},
        {"ValidResource", "", "ValidResource", N, 75},
        {"LocateSrc", "", "LocateSrc", N, 75},
        {"CurBeHardUpQty", "MateRequest.BomQty-MateRequest.OnHandInMainStock", "CurBeHardUpQty", N,
         75},
        {"NeedToAdd", "", "Need To Purc Qty", N, 75},
        {"LastSuppCode", "Mate.LastSuppCode", "LastSupp", S, 75},
        {"LastPurcPrice", "Mate.LastPurcPrice", "LastPurcPrice", GridFieldMoney, 75},
    };
    AddColumns(g, kColumns);
    g.AddKeyField(g.GetFieldIndex("SaleCode"));

    // Built in a local pointer and handed to m_pTree at the end. The move leaves pTree empty, so
    // levels and settings have to be in place before it.
    auto pTree = std::make_unique<CDLDBTreeCtrl>();
    // This level alone names a parent column, ParentCode. Its last argument is 1 only for a user
    // who may add materials; the other two levels pass 0 for everyone.
    pTree->AddLevel(TranslateText("MateType"), "MateType", "SELECT * FROM MateType", "Code", 0,
                    "Name", "ParentCode", "TypeCode",
                    HasAllowment(RightsByte::Material, RightsBit::Add) ? 1 : 0);
    pTree->SetEditDialog(new CCodeNameDataInputDialog);
    pTree->SetMultiSelection(false);
    pTree->AddLevel(TranslateText("FromType"), "FromType", "SELECT * FROM FromType", "Code", 1,
                    "Name", "", "FromType", 0);
    pTree->AddLevel(TranslateText("MainStock"), "StockWorkroom", "SELECT * FROM StockWorkroom",
                    "Code", 0, "", "", "StockCode", 0);
    m_pTree = std::move(pTree);
}

// Turns the two public codes into the grid's filter and reads the rows again. A plan code alone
// gives POCode='P1', both codes are joined with AND, and with both empty the whole list returns.
// The requests are not recalculated: a caller that has changed them runs CalcMateRequest first, as
// GenPurchaseOrders does.
void CMateRequest::RefreshByCode()
{
    CDLDBGrid* pGrid = GetGrid();
    // Without a grid window nothing is filtered. The codes stay in the members, but they take
    // effect only at a later call.
    if (!pGrid || !pGrid->m_hWnd) return;
    CString strSale;
    CString strPlan;
    if (!m_strSaleCode.IsEmpty()) strSale = "SaleCode=" + SqlQuote(m_strSaleCode);
    if (!m_strPOCode.IsEmpty()) strPlan = "POCode=" + SqlQuote(m_strPOCode);
    // Replaces the condition instead of adding to it, so the codes of an earlier call do not
    // linger.
    pGrid->ExtraCondition = JoinAnd(strSale, strPlan, "");
    pGrid->Requery();
}

// ------------------------------------------------------------ stock limits

namespace
{

// One member of the stock-limit family.
struct StockLimitKind
{
    // What KindOf searches by; the texts below belong to this value.
    StockLimitTable table;
    // Serves as table name, query prefix and join side, so it must be the same name that
    // pszDiffExpr uses.
    const char* pszTable;
    const char* pszTitle;
    const char* pszLimit;     // the limit column and its caption
    const char* pszTypeCond;  // over Mate's columns
    const char* pszDiffField; // the difference column and its caption
    const char* pszDiffExpr;  // over the work table
};

// Shortages subtract stock from the limit and overflows the limit from stock, so a positive
// difference means a hit in both. LeastQty 50 with 30 on hand gives 20 short; LargestQty 100 with
// 130 on hand gives 30 over. The expressions are bracketed because they are pasted into larger SQL
// texts.
constexpr StockLimitKind kStockLimitKinds[] = {
    {StockLimitTable::MateNotEnough, "MateNotEnough", "Material NotEnough List", "LeastQty",
     "TypeCode='2'", "NotEnoughQty", "(MateNotEnough.LeastQty-MateNotEnough.OnHandInMainStock)"},
    {StockLimitTable::ProdNotEnough, "ProdNotEnough", "Product NotEnough List", "LeastQty",
     "IsVirtualMate=0", "NotEnoughQty", "(ProdNotEnough.LeastQty-ProdNotEnough.OnHandInMainStock)"},
    {StockLimitTable::MateOverflow, "MateOverflow", "Material Overflow List", "LargestQty",
     "IsVirtualMate=0", "OverflowQty", "(MateOverflow.OnHandInMainStock-MateOverflow.LargestQty)"},
    {StockLimitTable::ProdOverflow, "ProdOverflow", "Product Overflow List", "LargestQty",
     "IsVirtualMate=0", "OverflowQty", "(ProdOverflow.OnHandInMainStock-ProdOverflow.LargestQty)"},
};

const StockLimitKind& KindOf(StockLimitTable table)
{
    for (const StockLimitKind& k : kStockLimitKinds)
        if (k.table == table) return k;
    // A value without a row gets the first one, with its table and title. A new kind therefore
    // needs its row above, or its list would show the material shortages.
    return kStockLimitKinds[0];
}

} // namespace

IMPLEMENT_DYNAMIC(CStockLimitList, CPlanReadOnlyList)

CStockLimitList::CStockLimitList(StockLimitTable table) : m_table(table)
{
    SetAllowmentNo(RightsByte::Material);
}

BOOL CStockLimitList::RebuildTable()
{
    return RebuildStockLimitTable(m_table);
}

// Called from SetupList, which stores the result as the editor class: null, since these rows have
// no editor. The title is set on the way, so the grid must already exist.
const CRuntimeClass* CStockLimitList::SetupPageKind()
{
    m_pGrid->SetTitle(KindOf(m_table).pszTitle);
    return nullptr;
}

void CStockLimitList::SetupList()
{
    const StockLimitKind& k = KindOf(m_table);
    // A failed rebuild has shown its box; the list shows the rows of the
    // last one.
    RebuildTable();
    CDLDBGrid& g = *m_pGrid;
    // The five arguments fill the five places in order: table, expression, alias, table, table.
    // Format does not check them, so a place added to the text needs its argument at the same
    // position.
    g.SQLText.Format("SELECT %s.*,Mate.IsVirtualMate,Mate.Name,Mate.Unit,Mate.Script,Mate.Custom1,"
                     "Mate.Custom2,Mate.Custom3,  %s As %s  From (%s Left Join Mate On "
                     "%s.MateCode=Mate.Code) ",
                     k.pszTable, k.pszDiffExpr, k.pszDiffField, k.pszTable, k.pszTable);
    g.TableName = k.pszTable;
    // Tests a column of Mate, so a row whose material is missing compares null and is left out.
    g.TypeCondition = k.pszTypeCond;
    // Repeats the expression because WHERE cannot use the alias. Stock exactly at the limit is not
    // listed: 50 against 50 gives 0.
    g.ExtraCondition.Format("%s>0", k.pszDiffExpr);
    g.EditorClass = SetupPageKind();
    // Not static, unlike the arrays of the other lists: the entries depend on k. A static array
    // would be filled once, by the first stock-limit list opened, and the others would then show
    // its limit and difference columns.
    const ListColumnSpec columns[] = {
        {"MateCode", "", "Goods Code", S, 75},
        {"Name", "Mate.Name", "Name", S, 75},
        {"Script", "Mate.Script", "Script", S, 75},
        {"Unit", "Mate.Unit", "Unit", S, 75},
        {"Custom1", "Mate.Custom1", nullptr, S, 1},
        {"Custom2", "Mate.Custom2", nullptr, S, 1},
        {"Custom3", "Mate.Custom3", nullptr, S, 1},
        {k.pszLimit, "", k.pszLimit, N, 75},
        {"OnHandInMainStock", "", "OnHand In Main Stock", N, 75},
        {k.pszDiffField, k.pszDiffExpr, k.pszDiffField, N, 75},
    };
    AddColumns(g, columns);
    g.AddKeyField(g.GetFieldIndex("MateCode"));
}

// Dynamic creation needs a constructor without arguments, while the shared base takes a
// StockLimitTable. Each of these classes therefore has to settle its own kind, and the base itself
// is only declared dynamic.
IMPLEMENT_DYNCREATE(CMateNotEnough, CStockLimitList)
IMPLEMENT_DYNCREATE(CProdNotEnough, CStockLimitList)
IMPLEMENT_DYNCREATE(CMateOverflow, CStockLimitList)
IMPLEMENT_DYNCREATE(CProdOverflow, CStockLimitList)
