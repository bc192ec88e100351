// The stock page lists.
#include "modules/stock/StockPageViews.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "lists/ListViewShared.h"
#include "platform/win/framework/CmdUI.h"
#include "modules/stock/StockPageKinds.h"

namespace
{

// The same numbers as in StockPageKinds.cpp, with 1 added for right-aligned quantities and money.
constexpr int kCentred = 2;
constexpr int kLeft = 0;
constexpr int kRight = 1;

} // namespace

// This list and the three after it have no code beyond the kind row passed to the base, so their
// columns and titles are changed in StockPageKinds.cpp and not here.
IMPLEMENT_DYNCREATE(CInOutView, CBasicInOutView)
CInOutView::CInOutView() : CBasicInOutView(ExchangeKind()) {}

IMPLEMENT_DYNCREATE(CStockCheckView, CBasicInOutView)
CStockCheckView::CStockCheckView() : CBasicInOutView(StockCheckKind()) {}

IMPLEMENT_DYNCREATE(CStockInitView, CBasicInOutView)
CStockInitView::CStockInitView() : CBasicInOutView(StockInitKind()) {}

IMPLEMENT_DYNCREATE(CGoodBadView, CBasicInOutView)
CGoodBadView::CGoodBadView() : CBasicInOutView(GoodBadKind()) {}

// ---------------------------------------------------- every stock page

IMPLEMENT_DYNCREATE(CAllInOutView, CBasicInOutView)

BEGIN_MESSAGE_MAP(CAllInOutView, CBasicInOutView)
ON_UPDATE_COMMAND_UI(ID_LIST_CHECK, OnUpdateNotOffered)
ON_UPDATE_COMMAND_UI(ID_LIST_UNCHECK, OnUpdateNotOffered)
ON_UPDATE_COMMAND_UI(ID_LIST_FINISH, OnUpdateNotOffered)
ON_UPDATE_COMMAND_UI(ID_LIST_UNFINISH, OnUpdateNotOffered)
END_MESSAGE_MAP()

CAllInOutView::CAllInOutView()
{
    // Made without a kind row, so the rights are set by hand. Those of the exchange page govern
    // the whole list, whatever kind a page in it has.
    SetAllowmentNo(RightsByte::Exchange);
}

// The query has no condition on the type, so pages of every kind come through. The left joins keep
// a page whose stock or type code is empty or unknown: with only InStock filled, SourceStockName
// is null and the row stays. The stock table is joined twice, so the second join needs the alias
// StockWorkroom1.
void CAllInOutView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "Select InOut.*, InOutType.Name As TypeName, StockWorkroom.Name As "
                "SourceStockName, StockWorkroom1.Name As DesStockName  from ((InOut Left Join "
                "StockWorkroom On InOut.OutStock=StockWorkroom.Code) Left Join InOutType On "
                "InOut.TypeCode=InOutType.Code)  Left Join StockWorkroom As StockWorkroom1 On "
                "InOut.InStock=StockWorkroom1.Code";
    g.TableName = "InOut";
    // The call is needed for its side effect as well: it sets the title, and the null it returns
    // leaves the list without an editor.
    g.EditorClass = SetupPageKind();
    g.CodeNameFallback = FALSE;
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30, kCentred},
        {"TypeName", "InOutType.Name", "Type", GridFieldString, 75, kLeft},
        {"Code", "", "PageCode", GridFieldString, 75, kLeft},
        {"InOutDate", "", "Date", GridFieldDate, 75, kCentred},
        {"OutStock", "", "Out Stock", GridFieldString, 75, kLeft},
        {"InStock", "", "In Stock", GridFieldString, 75, kLeft},
        {"Notes", "", "Notes", GridFieldNotes, 75, kLeft}};
    AddListColumns(g, columns);
    // The key column is looked up by name, so the columns have to be added first.
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CAllInOutView::SetupPageKind()
{
    m_pGrid->SetTitle("All StockInOut List");
    return nullptr;
}

// One handler serves the four check and finish commands. This class's message map is searched
// before the base's, so a base handler that would enable them is not reached.
void CAllInOutView::OnUpdateNotOffered(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---------------------------------------------------- every stock line

IMPLEMENT_DYNCREATE(CInOutDtlView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CInOutDtlView, CBasicListViewEx)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNotOffered)
END_MESSAGE_MAP()

CInOutDtlView::CInOutDtlView()
{
    SetAllowmentNo(RightsByte::Exchange);
}

// Gives one row for each line. The inner join drops a line that has no page, while the left joins
// keep a line whose material, lot or type is unknown. MateLot adds no column; as long as it holds
// each material and lot once, no line is doubled. SubTotal is worked out by the database: quantity
// 4 at price 2.5 gives 10.
void CInOutDtlView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "Select InOutDtl.*, InOut.InOutDate, InOut.TypeCode, InOutType.Name As TypeName, "
                "Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3, "
                "InOutDtl.Qty*InOutDtl.Price As SubTotal  from (((InOutDtl Inner Join InOut On "
                "InOutDtl.InOutCode=InOut.Code)  LEFT JOIN Mate ON InOutDtl.MateCode = Mate.Code)  "
                "Left Join MateLot On InOutDtl.MateCode=MateLot.MateCode And "
                "InOutDtl.Lot=MateLot.Lot)  Left Join InOutType On InOut.TypeCode=InOutType.Code ";
    g.TableName = "InOutDtl";
    g.EditorClass = SetupPageKind();
    g.CodeNameFallback = FALSE;
    // Both InOutType and Mate have a column Name, so the second string says which one is meant;
    // the bare name would be ambiguous in a condition.
    const ListColumnSpec head[] = {
        {"TypeName", "InOutType.Name", "Type", GridFieldString, 30, kLeft},
        {"InOutCode", "", "InOut Code", GridFieldString, 75, kLeft},
        {"InOutDate", "InOut.InOutDate", "InOutDate", GridFieldDate, 75, kLeft},
        {"MateCode", "", "Goods Code", GridFieldString, 75, kLeft},
        {"Name", "Mate.Name", "Name", GridFieldString, 75, kLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kLeft}};
    AddListColumns(g, head);
    // Added between the two arrays so that the custom columns stand after Unit and before Lot:
    // columns appear in the order they are added.
    AddMateCustomColumns(g, kLeft);
    const ListColumnSpec lot[] = {{"Lot", "", "Lot", GridFieldString, 75, kLeft},
                                  {"Qty", "", "Qty", GridFieldNumber, 75, kRight}};
    AddListColumns(g, lot);
    // The two price columns depend on the right to read goods prices. It is tested while the list
    // is set up, so a right changed later shows only when the list is set up again.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        const ListColumnSpec prices[] = {{"Price", "", "Unit Price", GridFieldMoney, 75, kRight},
                                         {"SubTotal", "InOutDtl.Qty*InOutDtl.Price", "SubTotal",
                                          GridFieldTotalMoney, 75, kRight}};
        AddListColumns(g, prices);
    }
    g.AddKeyField(g.GetFieldIndex("InOutCode"));
}

// Called from SetupList, which takes the null as its editor class; the title is set on the way.
const CRuntimeClass* CInOutDtlView::SetupPageKind()
{
    m_pGrid->SetTitle("All StockInOut Dtl List");
    return nullptr;
}

// Bound to Delete alone here, unlike the handler of the same name in CAllInOutView.
void CInOutDtlView::OnUpdateNotOffered(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
