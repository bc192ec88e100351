// The detail lists of production documents as a table of values.
#include "lists/DetailLists.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/Costing.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "lists/BasicListViewEx.h"
#include "lists/ListOpening.h"
#include "platform/base/WaitCursor.h"

// A take line's goods at what their lot holds a unit of them now: a step's
// goods at the step price, material and finished goods at theirs.
#define TAKE_LINE_VALUE "(InOutDtl.Qty*" LOT_UNIT_COST_SQL("InOutDtl.WP") ")"

namespace
{

using Columns = std::vector<CDetailColumn>;

// The state column of the page's header table.
CDetailColumn State(const char* pszFullName)
{
    // The inner braces fill the column description and leave bPrice at its default; Price is the
    // one helper here that sets it. The field name is the same for every list, so the caller
    // passes the full name to say which header table's Checked is meant.
    return {{"Checked", pszFullName, "CurState", GridField3State, 30}};
}

CDetailColumn Text(const char* pszField, const char* pszFullName, const char* pszCaption,
                   int nWidth = 75)
{
    return {{pszField, pszFullName, pszCaption, GridFieldString, nWidth}};
}

CDetailColumn Date(const char* pszField, const char* pszFullName, const char* pszCaption)
{
    return {{pszField, pszFullName, pszCaption, GridFieldDate, 75, 2}};
}

CDetailColumn Number(const char* pszField, const char* pszFullName, const char* pszCaption)
{
    return {{pszField, pszFullName, pszCaption, GridFieldNumber, 75, 1}};
}

// Columns 4 to 10 of every list: the material, its name, script and unit,
// and its three user-named fields, kept 1 pixel wide.
void AppendMaterial(Columns& columns)
{
    // These columns rely on the list's query joining Mate and selecting its name, script, unit and
    // custom fields. MateCode comes from the detail line itself, so the code still shows when the
    // material has no Mate row.
    columns.push_back(Text("MateCode", "", "Goods Code"));
    columns.push_back(Text("Name", "Mate.Name", "MateName"));
    columns.push_back(Text("Script", "Mate.Script", "Script"));
    columns.push_back(Text("Unit", "Mate.Unit", "Unit"));
    for (int i = 0; i < 3; ++i)
        columns.push_back({MateCustomColumn(i)});
}

// The stock-page lists: state, page, line page, date, material, lot and
// quantity; the caller adds its price columns.
Columns StockPageColumns(const char* pszPageCaption, const char* pszCodeCaption,
                         const char* pszDateCaption, int nLotWidth)
{
    // Fields of the InOut header carry their full name, while the line's own fields leave it
    // blank. The four columns here put InOutCode at position 2, counted from 0, and the stock
    // lists name that position as their key column, so a column inserted before it means changing
    // those entries too.
    Columns columns{State("InOut.Checked"), Text("PageCode", "InOut.PageCode", pszPageCaption),
                    Text("InOutCode", "", pszCodeCaption),
                    Date("InOutDate", "InOut.InOutDate", pszDateCaption)};
    AppendMaterial(columns);
    columns.push_back(Text("Lot", "", "Lot", nLotWidth));
    columns.push_back(Number("Qty", "", "Qty"));
    return columns;
}

// The arguments run full name, caption, field, unlike Text, Date and Number, which start with the
// field. All three are plain strings, so a swapped pair still compiles.
CDetailColumn Price(const char* pszFullName, const char* pszCaption, const char* pszField,
                    int nType)
{
    // OpenDetailList leaves out columns marked bPrice when the employee lacks the price right. A
    // column that shows money must therefore be built here and not with Number.
    CDetailColumn column{{pszField, pszFullName, pszCaption, nType, 75, 1}};
    column.bPrice = true;
    return column;
}

Columns ProduceOrderColumns(const char* pszCodeCaption)
{
    // The dates come from the order header, which kProduceOrderSql selects next to the line's
    // fields. The order code sits at position 1, the key column of both lists that use this set.
    Columns columns{State("ProduceOrder.Checked"), Text("ProduceOrderCode", "", pszCodeCaption),
                    Date("BeginDate", "ProduceOrder.BeginDate", "BeginDate"),
                    Date("EndDate", "ProduceOrder.EndDate", "EndDate")};
    AppendMaterial(columns);
    columns.push_back(Text("Lot", "", "Lot"));
    columns.push_back(Number("Qty", "", "Qty"));
    columns.push_back(Number("InFactQty", "", "InFinishedGood"));
    // The expression repeats the one selected as NotFinishedQty in kProduceOrderSql, so change
    // both together. With Qty 100 and InFactQty 30 it gives 70; it goes negative when more is
    // finished than was ordered.
    columns.push_back(Number("NotFinishedQty", "(ProduceOrderDtl.Qty-ProduceOrderDtl.InFactQty)",
                             "NotFinishedGood"));
    return columns;
}

Columns ProducePlanColumns()
{
    // The plan's dates are its lines' own: PODtl.* holds them, PO's are
    // not selected.
    Columns columns{State("PO.Checked"), Text("POCode", "", "Produce Plan Code"),
                    Date("BeginDate", "PODtl.BeginDate", "BeginDate"),
                    Date("EndDate", "PODtl.EndDate", "EndDate")};
    AppendMaterial(columns);
    columns.push_back(Number("Qty", "", "Qty"));
    // In a plan, InFactQty is shown as the quantity in production and FinishedGood as the finished
    // one. The remainder therefore subtracts FinishedGood: with Qty 100, InFactQty 60 and
    // FinishedGood 40, NotFinished is 60. In the order lists InFactQty itself is the finished
    // quantity.
    columns.push_back(Number("InFactQty", "", "Producing"));
    columns.push_back(Number("FinishedGood", "", "InFinishedGood"));
    columns.push_back(Number("NotFinished", "(PODtl.Qty-PODtl.FinishedGood)", "NotFinished"));
    return columns;
}

Columns TakeMateColumns()
{
    Columns columns = StockPageColumns("ProduceOrderCode", "TakeMateCode", "Date", 75);
    // The price shown is the line's own (InOutDtl.*), not the material's.
    columns.push_back(Price("InOutDtl.Price", "Unit Price", "Price", GridFieldMoney));
    // The subtotal is valued from the lot and not from the price column beside it, so the two need
    // not agree: 5 units from a lot now holding 12 a unit give 60 whatever price the line carries.
    columns.push_back(Price(TAKE_LINE_VALUE, "SubTotal", "SubTotal", GridFieldTotalMoney));
    return columns;
}

Columns ExtTakeMateColumns()
{
    Columns columns = StockPageColumns("ExtProduce", "ExtTakeMateCode", "BeginDate", 75);
    columns.push_back(Price("", "Unit Price", "Price", GridFieldMoney));
    // Here the subtotal is the line's own quantity times its own price, so 5 units at 12 give 60.
    // The same expression is selected as SubTotal in this list's query.
    columns.push_back(
        Price("(InOutDtl.Qty*InOutDtl.Price)", "SubTotal", "SubTotal", GridFieldTotalMoney));
    return columns;
}

// Holds neither a condition nor an order, because the type filter and OrderBy are set on the list
// separately; that lets two lists share it. The inner join drops lines without an order header,
// while the left join keeps lines whose material is not in Mate. The literals are joined as they
// stand, so each break needs its own space.
constexpr const char* kProduceOrderSql =
    "Select ProduceOrderDtl.*, ProduceOrder.BeginDate, ProduceOrder.EndDate, "
    "ProduceOrder.Checked, ProduceOrder.TypeCode, Mate.Name, Mate.Script, Mate.Unit, "
    "Mate.Custom1, Mate.Custom2, Mate.Custom3,  (ProduceOrderDtl.Qty-ProduceOrderDtl.InFactQty) "
    "As NotFinishedQty   from ((ProduceOrderDtl Inner Join ProduceOrder On "
    "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code)  LEFT JOIN Mate ON "
    "ProduceOrderDtl.MateCode = Mate.Code) ";
// Sorting by state first groups the lines of checked and unchecked orders, then keeps each order's
// lines together by material.
constexpr const char* kProduceOrderOrder =
    "ProduceOrder.Checked, ProduceOrderDtl.ProduceOrderCode, ProduceOrderDtl.MateCode";
constexpr const char* kStockPageOrder = "InOut.Checked, InOutDtl.InOutCode, InOutDtl.MateCode";

std::vector<CDetailList> MakeLists()
{
    // Each entry is filled by position: title, command, rights number, table, query, order, type
    // field, type value, editor class, key column and columns. The columns must match what the
    // query of the same entry selects.
    std::vector<CDetailList> lists;
    // The one entry with an empty type field; its value of -1 goes with that, as for a data sheet,
    // which also has no type field.
    lists.push_back({"Produce Plan Dtl List", ID_PRODUCE_PLAN_DTL_LIST, 28, "PODtl",
                     "Select PODtl.*, PO.Checked, PO.TypeCode, Mate.Name, Mate.Script, Mate.Unit, "
                     "Mate.Custom1, Mate.Custom2, Mate.Custom3,  (PODtl.Qty-PODtl.FinishedGood) "
                     "As NotFinished  from ((PODtl Inner Join PO On PODtl.POCode=PO.Code)  LEFT "
                     "JOIN Mate ON PODtl.MateCode = Mate.Code) ",
                     "PO.Checked, PODtl.POCode, PODtl.MateCode", "", -1, "CPODlg", 1,
                     ProducePlanColumns()});
    // Shares its query, order and column set with the ExtProduce list. The type value, 0 here and
    // 1 there, is what separates their rows.
    lists.push_back({"ProduceOrder Dtl List", ID_PRODUCE_ORDER_DTL_LIST, 29, "ProduceOrderDtl",
                     kProduceOrderSql, kProduceOrderOrder, "ProduceOrder.TypeCode", 0,
                     "CProduceOrderDlg", 1, ProduceOrderColumns("ProduceOrderCode")});
    // MateLot is joined on material and lot together; on the lot alone, a line could match lots of
    // other materials and appear more than once. The join is a left one, so a line without a lot
    // record still appears.
    lists.push_back({"TakeMate Dtl List", ID_TAKE_MATE_DTL_LIST, 33, "InOutDtl",
                     "Select InOutDtl.*, InOut.PageCode, InOut.InOutDate, InOut.Checked, "
                     "InOut.TypeCode, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, "
                     "Mate.Custom2, Mate.Custom3, " TAKE_LINE_VALUE " AS SubTotal  FROM "
                     "(((InOutDtl Inner Join InOut On InOutDtl.InOutCode=InOut.Code)  LEFT JOIN "
                     "Mate ON InOutDtl.MateCode = Mate.Code)  LEFT JOIN MateLot ON "
                     "InOutDtl.MateCode=MateLot.MateCode AND InOutDtl.Lot=MateLot.Lot) ",
                     kStockPageOrder, "InOut.TypeCode", 128, "CTakeMateDlg", 2, TakeMateColumns()});
    // The list tests rights number 46; its command is enabled by 47.
    lists.push_back({"ExtProduce Detail", ID_EXT_PRODUCE_DETAIL, 46, "ProduceOrderDtl",
                     kProduceOrderSql, kProduceOrderOrder, "ProduceOrder.TypeCode", 1,
                     "CExtProduceDlg", 1, ProduceOrderColumns("ExtProduce")});
    // This list has no price columns and its query selects no SubTotal, so the price right changes
    // nothing in it. The last argument keeps the lot column 1 pixel wide.
    lists.push_back({"ExtProduceIn Detail", ID_EXT_PRODUCE_IN_DETAIL, 48, "InOutDtl",
                     "Select InOutDtl.*, InOut.PageCode, InOut.InOutDate, InOut.Checked, "
                     "InOut.TypeCode, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, "
                     "Mate.Custom2, Mate.Custom3  from ((InOutDtl Inner Join InOut On "
                     "InOutDtl.InOutCode=InOut.Code)  LEFT JOIN Mate ON InOutDtl.MateCode = "
                     "Mate.Code) ",
                     kStockPageOrder, "InOut.TypeCode", 65536, "CExtProduceInDlg", 2,
                     StockPageColumns("ExtProduce", "ExtProduceInCode", "Date", 1)});
    lists.push_back({"ExtTakeMate Detail", ID_EXT_TAKE_MATE_DETAIL, 47, "InOutDtl",
                     "Select InOutDtl.*, InOut.PageCode, InOut.InOutDate, InOut.Checked, "
                     "InOut.TypeCode, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, "
                     "Mate.Custom2, Mate.Custom3, (InOutDtl.Qty*InOutDtl.Price) AS SubTotal  "
                     "from ((InOutDtl Inner Join InOut On InOutDtl.InOutCode=InOut.Code)  LEFT "
                     "JOIN Mate ON InOutDtl.MateCode = Mate.Code) ",
                     kStockPageOrder, "InOut.TypeCode", 32768, "CExtTakeMateDlg", 2,
                     ExtTakeMateColumns()});
    return lists;
}

} // namespace

const std::vector<CDetailList>& GetDetailLists()
{
    // Built on the first call and kept unchanged until the program ends, so pointers from
    // FindDetailList stay valid. Whatever MateCustomColumn returns on that first call is also kept
    // for the whole run.
    static const std::vector<CDetailList> lists = MakeLists();
    return lists;
}

const CDetailList* FindDetailList(UINT nCommand)
{
    // Walks by reference so that the address returned is that of the stored entry and not of a
    // copy. A command that belongs to no detail list gives null, which the caller must test before
    // OpenDetailList.
    for (const CDetailList& list : GetDetailLists())
        if (list.nCommand == nCommand) return &list;
    return nullptr;
}

CBasicListViewEx* OpenDetailList(const CDetailList& list)
{
    CWaitCursor wait;
    CBasicListViewEx* pList = OpenFreshList(list.pszTitle);
    // The result may be null, or a list without a grid that has been left unconfigured.
    if (!pList || !pList->GetGrid()) return pList;
    CDLDBGrid& grid = *pList->GetGrid();
    pList->SetAllowmentNo(list.nAllowmentNo);
    grid.SQLText = list.pszSql;
    grid.TableName = list.pszTable;
    grid.OrderBy = list.pszOrderBy;
    grid.SetTitle(list.pszTitle);
    pList->m_sTypeField = list.pszTypeField;
    // The condition is made from the type field and this value, so the field has to be set first.
    // FALSE holds back the requery, since the grid has no columns yet.
    pList->SetTypeValue(list.nTypeValue, FALSE);
    // Editor views are known by their class names once their modules are
    // in the program.
    grid.EditorClass = CRuntimeClass::FromName(list.pszEditorClass);
    // Tested against the list's own rights number, so an employee may see prices in one detail
    // list and not in another. Only the columns are left out; the query still selects the values.
    const BOOL bPrices = HasAllowment(list.nAllowmentNo, RightsBit::APrice) != 0;
    std::vector<ListColumnSpec> shown;
    for (const CDetailColumn& c : list.columns)
        if (!c.bPrice || bPrices) shown.push_back(c.column);
    AddListColumns(grid, shown);
    // The position counts from the state column as 0: 1 is the order or plan code, 2 the stock
    // page code. Price columns come last in their lists, so leaving them out does not shift it.
    grid.AddKeyField(list.nKeyColumn);
    ShowConfiguredList(*pList);
    return pList;
}
