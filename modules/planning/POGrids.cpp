// The line and material grids of the produce plan editor.
#include "modules/planning/POGrids.h"

#include "common/LanguageTable.h"
#include "common/business/RecordCopy.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListColumns.h"
#include "platform/win/res/Menu.h"

namespace
{

// Configures the two grids of the plan editor. Each SetupColumns names a query, its table and the
// POCode field that ties the rows to the open plan, then adds the columns in sequence. Neither
// query has a WHERE clause, so the parent field is what narrows it to one plan. The line grid
// takes input, while the material grid reads grouped sums and is closed to edits by its
// constructor, its menu and its message map together.
constexpr int kDefaultWidth = 75;
constexpr UINT kMateComboId = 211;

// The left joins keep a line whose material or sale code finds no match; its joined columns then
// come back null.
constexpr const char* kDtlQuery =
    "Select PODtl.*, Sale.CustCode AS Cust, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, "
    "Mate.Custom2, Mate.Custom3,  PODtl.Price * PODtl.Qty AS SubTotal FROM (PODtl LEFT JOIN Mate "
    "ON PODtl.MateCode = Mate.Code) LEFT JOIN Sale ON (PODtl.SaleCode=Sale.Code) ";

// Two POMate rows of one material with Total 10 and 15 come back as one row with SumOfTotal 25. A
// plain column added to the select list must be added to the GROUP BY too, or the query is no
// longer valid.
constexpr const char* kMateQuery =
    "Select POMate.POCode, POMate.MateCode, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, "
    "Mate.Custom2, Mate.Custom3, FromType.Name AS FromTypeName,  Sum(POMate.Total) As "
    "SumOfTotal, SUM(POMate.UsedQty) AS SumOfUsedQty  FROM ((POMate LEFT JOIN Mate ON "
    "POMate.MateCode = Mate.Code) LEFT JOIN FromType ON Mate.FromType=FromType.Code) GROUP BY "
    "POMate.POCode, POMate.MateCode, FromType.Name, Mate.Name, Mate.Script, Mate.Unit, "
    "Mate.Custom1, Mate.Custom2, Mate.Custom3 ";

} // namespace

// ------------------------------------------------------------ plan lines

IMPLEMENT_DYNCREATE(CPODtlGrid, CCustomGrid)

CPODtlGrid::CPODtlGrid()
{
    SetTitle(TranslateText("Detail"));
}

void CPODtlGrid::SetupColumns()
{
    SQLText = kDtlQuery;
    TableName = "PODtl";
    OrderBy = "ID";
    // Position 0 is ID, so ID has to stay the first entry of kHead.
    UniqueField = 0;
    // The two parent lists run in step: one value slot for each field name.
    ParentFieldList.Add("POCode");
    ParentFieldValues.Add("");
    for (const char* pszKey : {"MateCode", "SaleCode", "TopProdCode", "ParentMateCode"})
        KeyFieldList.Add(pszKey);

    // The second text is the real column behind a joined one, blank for PODtl's own fields.
    // Standard SQL does not let a WHERE clause name a select alias such as Cust.
    static const ListColumnSpec kHead[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1, 0},
        {"POCode", "", "POCode", GridFieldString, 30, 0, 1, 0},
        {"SaleCode", "", "SaleOrder Or StockupOrder", GridFieldString, kDefaultWidth, 0, 0, 1},
        {"Cust", "Sale.CustCode", "Cust", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"TopProdCode", "", "TopProdCode", GridFieldString, kDefaultWidth, 0, 0, 1},
        {"ParentMateCode", "", "ParentMateCode", GridFieldString, kDefaultWidth, 0, 0, 1},
    };
    AddListColumns(*this, kHead);
    CWnd* pMate = MakeEditor("CMateCombo", kMateComboId);
    // An editor of another class fails the cast and merely keeps its own drop-down size; it is
    // still used for the column.
    if (auto* p = dynamic_cast<CDLLookupCombo*>(pMate)) p->SetDropDownSize(500, 250);
    // Added between the two arrays so that the material code stands after ParentMateCode and just
    // before the name it looks up.
    AddField(LookupColumn("MateCode", "MateCode", kDefaultWidth, pMate));
    static const ListColumnSpec kRest[] = {
        {"Name", "Mate.Name", "Name", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"Script", "Mate.Script", "Script", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"Custom1", "Mate.Custom1", nullptr, GridFieldString, 1, 0, 0, 0},
        {"Custom2", "Mate.Custom2", nullptr, GridFieldString, 1, 0, 0, 0},
        {"Custom3", "Mate.Custom3", nullptr, GridFieldString, 1, 0, 0, 0},
        {"BeginDate", "", "BeginDate", GridFieldDate, kDefaultWidth, 2, 0, 1},
        {"EndDate", "", "EndDate", GridFieldDate, kDefaultWidth, 2, 0, 1},
        {"Qty", "", "PlanQty", GridFieldNumber, kDefaultWidth, 1, 0, 1},
        // Kept by produce orders and finished-goods receipts, never here.
        {"InFactQty", "", "Producing", GridFieldNumber, kDefaultWidth, 1, 0, 0},
        {"FinishedGood", "", "InFinishedGood", GridFieldNumber, kDefaultWidth, 1, 0, 0},
    };
    AddListColumns(*this, kRest);
    AddField(MatePhotoColumn(kDefaultWidth));
}

// ------------------------------------------------------------ material list

IMPLEMENT_DYNCREATE(CPOMateDtlGrid, CCustomGrid)

BEGIN_MESSAGE_MAP(CPOMateDtlGrid, CCustomGrid)
ON_COMMAND(ID_GRID_ADD_ROW, OnNoCommand)
ON_COMMAND(ID_GRID_DELETE_SEL_ROWS, OnNoCommand)
END_MESSAGE_MAP()

CPOMateDtlGrid::CPOMateDtlGrid()
{
    SetTitle(TranslateText("UseMate List"));
    // Covers typing in cells only; CanWriteRow, DeleteSelectedRows and the two OnNoCommand entries
    // close the other ways to change a row.
    SetReadOnly(TRUE);
    // The editor's save writes nothing through it; the rebuild and a
    // renamed plan's links keep its rows.
    SetSubPageLink(FALSE);
}

void CPOMateDtlGrid::SetupColumns()
{
    // The plan's link goes in before the GROUP BY, so each material of the
    // plan is one row whatever order and product needed it.
    SQLText = kMateQuery;
    TableName = "POMate";
    // A grouped query can be sorted only by a grouped column or an aggregate, and MateCode is
    // grouped.
    OrderBy = "POMate.MateCode";
    // Position 0 is POCode here, as a grouped row has no ID of its own.
    UniqueField = 0;
    ParentFieldList.Add("POCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("MateCode");
    static const ListColumnSpec kColumns[] = {
        {"POCode", "", "POCode", GridFieldString, 30, 0, 1, 0},
        {"MateCode", "", "MateCode", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"Name", "Mate.Name", "Name", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"Script", "Mate.Script", "Script", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"Custom1", "Mate.Custom1", nullptr, GridFieldString, 1, 0, 0, 0},
        {"Custom2", "Mate.Custom2", nullptr, GridFieldString, 1, 0, 0, 0},
        {"Custom3", "Mate.Custom3", nullptr, GridFieldString, 1, 0, 0, 0},
        {"FromTypeName", "FromType.Name", "FromTypeName", GridFieldString, kDefaultWidth, 0, 0, 0},
        {"SumOfTotal", "Sum(POMate.Total)", "Qty", GridFieldNumber, kDefaultWidth, 1, 0, 0},
    };
    AddListColumns(*this, kColumns);
    AddField(MatePhotoColumn(kDefaultWidth));
}

void CPOMateDtlGrid::OnBuildContextMenu(CMenu* pMenu)
{
    // The base must run first: it adds the entries that are removed next.
    CCustomGrid::OnBuildContextMenu(pMenu);
    pMenu->DeleteMenu(ID_GRID_ADD_ROW, MF_BYCOMMAND);
    pMenu->DeleteMenu(ID_GRID_DELETE_SEL_ROWS, MF_BYCOMMAND);
}
