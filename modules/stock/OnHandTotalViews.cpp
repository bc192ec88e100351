// The on-hand total lists.
#include "modules/stock/OnHandTotalViews.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/Costing.h"
#include "common/db/OpenSet.h"
#include "grid/DLDBGrid.h"
#include "modules/stock/ListColumns.h"
#include "modules/stock/OnHandTotals.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/CmdUI.h"

using namespace stocklist;

// What one stock's goods of a material are worth: each cell at its lot's
// unit cost for the goods of its work procedure; and that over the
// quantity.
#define STOCK_VALUE "Sum(OnHand.Qty*" LOT_UNIT_COST_SQL("OnHand.WP") ")"
// The average unit cost weighted by quantity: 10 units at 2 and 30 units at 4 are worth 140, which
// over 40 units gives 3.5. Where the quantities add up to zero the CASE avoids a division by zero
// and takes Mate.Price, so a grouping query that uses this must also group by Mate.Price.
#define STOCK_PRICE                                                                                \
    "(CASE WHEN Sum(OnHand.Qty)<>0 THEN " STOCK_VALUE "/Sum(OnHand.Qty) ELSE Mate.Price END)"

namespace
{

// One column per stock, in ID order, named by the stock's code and read by
// its quoted name; captioned by the code or by the name.
enum class StockCaption
{
    Code,
    Name
};

// Adds one number column for each row of StockWorkroom. The work table named by pszTable must have
// been built with the same stocks, because each column added here is read from it by name.
void AddStockColumns(CDLDBGrid& g, LPCTSTR pszTable, StockCaption caption, int nType)
{
    RecordsetPtr pSet = OpenSet("Select * from StockWorkroom Order By ID");
    // When the stocks can't be read the list keeps its fixed columns and simply gets no stock
    // columns.
    if (!pSet) return;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strCode = GetFieldString(pSet, "Code");
        const CString strCaption =
            caption == StockCaption::Code ? strCode : GetFieldString(pSet, "Name");
        // The rebuild creates the columns through the same StockColumnName, so both sides must
        // keep using it. A code with a hyphen such as A-1 is read from OnHandTotal as a name in
        // double quotes, while the grid's field name stays the bare code.
        const CString strSqlName = CString(pszTable) + "." + StockColumnName(strCode);
        g.AddField({.pszField = strCode,
                    .pszFullName = strSqlName,
                    .nType = nType,
                    .nWidth = 75,
                    .nAlign = kAlignRight},
                   strCaption);
    }
    CloseSet(pSet);
}

} // namespace

BOOL ReadStockName(const CString& strCode, CString& strName)
{
    // Emptied before the query so that a name left from an earlier call can't survive a failed
    // read.
    strName.Empty();
    RecordsetPtr pSet = OpenSet("Select * from StockWorkroom Where Code=" + SqlQuote(strCode));
    if (!pSet) return FALSE;
    // The result tells whether the row exists, not whether it has a name: a stock with an empty
    // name still gives TRUE. It is taken before the set is closed.
    const BOOL bFound = !pSet->IsEOF();
    if (bFound) strName = GetFieldString(pSet, "Name");
    CloseSet(pSet);
    return bFound;
}

// ------------------------------------------------------------ cross table

IMPLEMENT_DYNCREATE(CAllStockView, CBasicListViewEx)

CAllStockView::CAllStockView()
{
    SetAllowmentNo(RightsByte::OnHandTotal);
}

// Sets up the query first, then the columns in display groups: the material, its custom columns,
// the lot with its totals, and last the stocks, whose number is known only at run time.
void CAllStockView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    // The left joins keep a total whose material has no Mate row; its name, script and unit are
    // then empty.
    g.SQLText = "Select OnHandTotal.*, Mate.Name as MateName, Mate.Script As MateScript,  "
                "Mate.Unit As MateUnit, Mate.Custom1, Mate.Custom2, Mate.Custom3  from "
                "(OnHandTotal Left Join Mate On OnHandTotal.MateCode=Mate.Code) Left Join MateLot "
                "On OnHandTotal.MateCode=MateLot.MateCode And OnHandTotal.Lot=MateLot.Lot ";
    g.TableName = "OnHandTotal";
    g.OrderBy = "OnHandTotal.MateCode";
    // SetupPageKind does two things in this call: it sets the title and type field, and its null
    // result leaves the list without an editor.
    g.EditorClass = SetupPageKind();
    const ListColumnSpec head[] = {
        {"MateCode", "OnHandTotal.MateCode", "Code", GridFieldString, 75, kAlignLeft},
        {"MateName", "Mate.Name", "Name", GridFieldString, 75, kAlignLeft},
        {"MateScript", "Mate.Script", "Script", GridFieldString, 75, kAlignLeft},
        {"MateUnit", "Mate.Unit", "Unit", GridFieldString, 75, kAlignLeft}};
    AddListColumns(g, head);
    AddMateCustomColumnsAsStored(g);
    const ListColumnSpec totals[] = {
        {"Lot", "OnHandTotal.Lot", "Lot", GridFieldString, 75, kAlignLeft},
        {"Total", "OnHandTotal.Total", "Total Qty", GridFieldNumber, 75, kAlignLeft},
        {"TotalBad", "OnHandTotal.TotalBad", "TotalBad", GridFieldNumber, 75, kAlignLeft}};
    AddListColumns(g, totals);
    AddStockColumns(g, "OnHandTotal", StockCaption::Code, GridFieldTotalMoney);
    // The key column is found by name after the columns were added, so a column inserted before it
    // doesn't shift the key.
    g.AddKeyField(g.GetFieldIndex("MateCode"));
}

const CRuntimeClass* CAllStockView::SetupPageKind()
{
    m_pGrid->SetTitle("OnHand All List");
    m_sTypeField = "StockCode";
    SetTypeValueText("", FALSE);
    return nullptr;
}

// ------------------------------------------------- totals over all stocks

IMPLEMENT_DYNCREATE(CTotalAllStockView, CBasicListViewEx)

CTotalAllStockView::CTotalAllStockView()
{
    SetAllowmentNo(RightsByte::OnHandTotal);
}

void CTotalAllStockView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    // OnHandTotalAll has one row per material and no lot, so unlike the cross table this query
    // needs no join to MateLot.
    g.SQLText = "Select OnHandTotalAll.*, Mate.Name as MateName, Mate.Script As MateScript, "
                "Mate.Unit As MateUnit, Mate.Custom1, Mate.Custom2, Mate.Custom3  from "
                "(OnHandTotalAll Left Join Mate On OnHandTotalAll.MateCode=Mate.Code) ";
    g.TableName = "OnHandTotalAll";
    g.OrderBy = "OnHandTotalAll.MateCode";
    g.EditorClass = SetupPageKind();
    const ListColumnSpec head[] = {
        {"MateCode", "OnHandTotalAll.MateCode", "Code", GridFieldString, 75, kAlignLeft},
        {"MateName", "Mate.Name", "Name", GridFieldString, 75, kAlignLeft},
        {"MateScript", "Mate.Script", "Script", GridFieldString, 75, kAlignLeft},
        {"MateUnit", "Mate.Unit", "Unit", GridFieldString, 75, kAlignLeft}};
    AddListColumns(g, head);
    AddMateCustomColumnsAsStored(g);
    const ListColumnSpec totals[] = {
        {"Total", "", "Total Qty", GridFieldNumber, 75, kAlignRight},
        {"TotalBad", "", "TotalBad", GridFieldNumber, 75, kAlignRight}};
    AddListColumns(g, totals);
    // Only the caption is the stock's name here. Field and SQL name still come from the code, so
    // two stocks with the same name keep separate columns.
    AddStockColumns(g, "OnHandTotalAll", StockCaption::Name, GridFieldNumber);
    g.AddKeyField(g.GetFieldIndex("MateCode"));
}

const CRuntimeClass* CTotalAllStockView::SetupPageKind()
{
    m_pGrid->SetTitle("OnHand Total All List");
    m_sTypeField = "StockCode";
    SetTypeValueText("", FALSE);
    return nullptr;
}

// ------------------------------------------------------ one stock's totals

IMPLEMENT_DYNCREATE(CTotalStockView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CTotalStockView, CBasicListViewEx)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoDelete)
END_MESSAGE_MAP()

CTotalStockView::CTotalStockView()
{
    SetAllowmentNo(RightsByte::OnHandTotal);
}

// Groups the OnHand cells by stock and material, so the lots and work procedures of a material
// fall into one row. Each selected column that isn't summed has to stand in the GROUP BY as well;
// Mate.Price is there only because STOCK_PRICE falls back on it. A new material column must be
// added in both places.
void CTotalStockView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    // The stock's goods are worth what their lots hold a unit of them: step
    // goods at their step price, finished goods at theirs. The price shown
    // is that value over the quantity (the material's own where the stock
    // holds none).
    g.SQLText =
        "Select OnHand.StockCode,OnHand.MateCode, Sum(OnHand.Qty) As TotalQty, "
        "Sum(OnHand.OnHandBad) As TotalOnHandBad,  " STOCK_PRICE " As Price, " STOCK_VALUE
        " As SubTotal, StockWorkroom.Name As StockName,  Mate.Name as MateName, Mate.Script As "
        "MateScript, Mate.Unit As MateUnit, Mate.Custom1, Mate.Custom2, Mate.Custom3  from "
        "(((OnHand Left Join StockWorkroom On OnHand.StockCode=StockWorkroom.Code)  Left Join Mate "
        "On OnHand.MateCode=Mate.Code)  Left Join MateLot On OnHand.MateCode=MateLot.MateCode "
        "And OnHand.Lot=MateLot.Lot)  GROUP BY OnHand.StockCode, "
        "OnHand.MateCode,Mate.Price,StockWorkroom.Name,Mate.Name,Mate.Script,Mate.Unit, "
        "Mate.Custom1, Mate.Custom2, Mate.Custom3 ";
    g.TableName = "OnHand";
    g.OrderBy = "OnHand.StockCode,OnHand.MateCode";
    g.EditorClass = SetupPageKind();
    const ListColumnSpec head[] = {
        {"StockCode", "OnHand.StockCode", "StockCode", GridFieldString, 75, kAlignLeft, 1},
        {"StockName", "StockWorkroom.Name", "StockName", GridFieldString, 75, kAlignLeft, 1},
        {"MateCode", "OnHand.MateCode", "Code", GridFieldString, 75, kAlignLeft},
        {"MateName", "Mate.Name", "Name", GridFieldString, 75, kAlignLeft},
        {"MateScript", "Mate.Script", "Script", GridFieldString, 75, kAlignLeft},
        {"MateUnit", "Mate.Unit", "Unit", GridFieldString, 75, kAlignLeft}};
    AddListColumns(g, head);
    AddMateCustomColumnsAsStored(g);
    // The columns come in three arrays so that the two price columns can stand between the good
    // and the bad quantity, or be left out without touching the others.
    const ListColumnSpec qty[] = {
        {"TotalQty", "Sum(OnHand.Qty)", "Qty", GridFieldNumber, 75, kAlignRight}};
    AddListColumns(g, qty);
    // Prices follow the user's right to see them when the list is made.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        // The SQL name of a computed column is its whole expression, since standard SQL doesn't
        // let a WHERE or HAVING clause refer to a select alias such as Price.
        const ListColumnSpec prices[] = {
            {"Price", STOCK_PRICE, "Stock Price", GridFieldMoney, 75, kAlignRight},
            {"SubTotal", STOCK_VALUE, "Stock Total", GridFieldTotalMoney, 75, kAlignRight}};
        AddListColumns(g, prices);
    }
    const ListColumnSpec bad[] = {
        {"TotalOnHandBad", "Sum(OnHand.OnHandBad)", "OnHandBad", GridFieldNumber, 75, kAlignRight}};
    AddListColumns(g, bad);
    g.AddKeyField(g.GetFieldIndex("StockCode"));
}

const CRuntimeClass* CTotalStockView::SetupPageKind()
{
    m_pGrid->SetTitle("OnHand List");
    m_sTypeField = "StockCode";
    SetTypeValueText("", FALSE);
    return nullptr;
}

// Sets the title before the base class loads the rows. A stock named Main gives "Main-" followed
// by the translated list title.
void CTotalStockView::OnInitialUpdate()
{
    CString strName;
    // A stock that isn't found gets the plain title, and m_strStockName keeps its previous value.
    if (ReadStockName(m_sTypeValue, strName))
    {
        m_strStockName = strName;
        m_pGrid->SetTitle(strName + "-" + TranslateText("OnHand Total List"));
    }
    else
    {
        m_pGrid->SetTitle(TranslateText("OnHand Total List"));
    }
    CBasicListViewEx::OnInitialUpdate();
}

void CTotalStockView::GetReportFilter(CString& strFilter)
{
    strFilter = "Code=" + SqlQuote(m_sTypeValue);
}

void CTotalStockView::GetReportName(CString& strName)
{
    // Left untranslated, unlike the window title, because it names the report template and must be
    // the same in every language.
    strName = "OnHand Total List";
}

void CTotalStockView::OnUpdateNoDelete(CCmdUI* pCmdUI)
{
    // A row here is the sum of several OnHand cells, so there is no single record behind it that
    // could be deleted.
    pCmdUI->Enable(FALSE);
}
