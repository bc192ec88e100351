// The produce-finish detail list.
#include "modules/production/ProduceFinishDtlView.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"

namespace
{

// Values for the last member of a column row: text stands left, dates centred and quantities
// right.
constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 1;
constexpr int kAlignCentred = 2;

// The inner join leaves out completion rows whose produce order does not exist. The two left joins
// keep rows without a matching sale order or material; their customer, name or script is then
// null. That matters for stock-up orders, whose code also stands in SaleCode.
constexpr const char* kQuery =
    "SELECT ProduceFinishDtl.*, Sale.CustCode, ProduceOrder.POCode, Mate.Name AS "
    "ProduceMateName, Mate.Script  FROM  ((ProduceFinishDtl LEFT JOIN Sale ON "
    "ProduceFinishDtl.SaleCode=Sale.Code) INNER JOIN ProduceOrder ON ProduceOrder.Code = "
    "ProduceFinishDtl.ProduceOrderCode)  LEFT JOIN Mate ON ProduceFinishDtl.MateCode = Mate.Code";

constexpr int kFinishColumnWidth = 75;

// The first text is the field's name in the query's result, the second its source column where the
// field comes from a joined table or its name needs the table in front. ProduceMateName, for
// example, exists only as an alias, and its source is Mate.Name. The third is the caption.
constexpr ListColumnSpec kColumns[] = {
    {"Checked", "", "CurState", GridField3State, kFinishColumnWidth, kAlignLeft},
    {"SaleCode", "", "SaleOrder Or StockupOrder", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"CustCode", "Sale.CustCode", "Cust", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"POCode", "ProduceOrder.POCode", "POCode", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"ProduceOrderCode", "", "ProduceOrderCode", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"MateCode", "ProduceFinishDtl.MateCode", "ProduceMateCode", GridFieldString,
     kFinishColumnWidth, kAlignLeft},
    {"ProduceMateName", "Mate.Name", "ProduceMateName", GridFieldString, kFinishColumnWidth,
     kAlignLeft},
    {"Script", "Mate.Script", "Script", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"Lot", "ProduceFinishDtl.Lot", "Lot", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"WP", "", "WP", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"Workroom", "", "Workroom", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"Extsupp", "", "ExtSupp", GridFieldString, kFinishColumnWidth, kAlignLeft},
    {"BeginDate", "", "BeginDate", GridFieldDate, kFinishColumnWidth, kAlignCentred},
    {"FinishDate", "", "FinishDate", GridFieldDate, kFinishColumnWidth, kAlignCentred},
    {"ToProduceQty", "", "ToProduceQty", GridFieldNumber, kFinishColumnWidth, kAlignRight},
    {"InFactFinishDate", "", "InFactFinishDate", GridFieldDate, kFinishColumnWidth, kAlignCentred},
    {"FinishedGood", "", "FinishedGood", GridFieldNumber, kFinishColumnWidth, kAlignRight},
    {"FinishedBad", "", "FinishedBad", GridFieldNumber, kFinishColumnWidth, kAlignRight}};

} // namespace

// The view can be created from its runtime class, which needs the default constructor. Its message
// map catches the four editing commands with an empty handler, so they end here and do not reach
// the base class's handlers.
IMPLEMENT_DYNCREATE(CProduceFinishDtlView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CProduceFinishDtlView, CBasicListViewEx)
ON_COMMAND(ID_LIST_NEW, OnNoEditor)
ON_COMMAND(ID_LIST_EDIT, OnNoEditor)
ON_COMMAND(ID_LIST_VIEW, OnNoEditor)
ON_COMMAND(ID_LIST_DELETE, OnNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_EDIT, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_VIEW, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoEditor)
END_MESSAGE_MAP()

CProduceFinishDtlView::CProduceFinishDtlView()
{
    // The same rights byte that decides whether the completion dialog's Save is enabled.
    SetAllowmentNo(RightsByte::ProduceFinish);
}

// Reached through SetupList, which stores the null result as the grid's editor class. It uses
// m_pGrid, so the grid must exist by then.
const CRuntimeClass* CProduceFinishDtlView::SetupPageKind()
{
    m_pGrid->SetTitle("ProduceFinish Dtl List");
    return nullptr;
}

void CProduceFinishDtlView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = kQuery;
    g.TableName = "ProduceFinishDtl";
    // The identity column leads, so rows are listed by their number and not grouped by order or
    // material.
    g.OrderBy = "ProduceFinishDtl.ID,ProduceFinishDtl.Checked,ProduceOrder.POCode,"
                "ProduceFinishDtl.ProduceOrderCode,ProduceFinishDtl.MateCode,ProduceFinishDtl.WP";
    g.EditorClass = SetupPageKind();
    AddListColumns(g, kColumns);
    // One completion row by its identity column; nothing addresses rows by
    // it, since the list neither edits nor deletes.
    g.KeyFieldList.Add("ID");
}

// Greys the command whatever the user's rights are, since no row can be edited from here.
void CProduceFinishDtlView::OnUpdateNoEditor(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
