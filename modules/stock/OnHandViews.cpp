// Each stock's on-hand list, the single-stock ledger and the material
// page's on-hand grid.
#include "modules/stock/OnHandViews.h"

#include "common/Allowment.h"
#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/LotRule.h"
#include "common/business/OnHand.h"
#include "common/business/RowLock.h"
#include "common/business/Statement.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DataInputViewEx.h"
#include "forms/DbObject.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListViewShared.h"
#include "modules/stock/ListColumns.h"
#include "modules/stock/OnHandTotalViews.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/frames/MultiViewFrame.h"

#include <array>
#include <cstdlib>
#include <utility>

using namespace stocklist;

// The unit cost of an on-hand cell's goods: its lot's step goods' price for
// a cell of a routing's work procedure, else its finished goods' price.
#define CELL_PRICE LOT_UNIT_COST_SQL("OnHand.WP")

namespace
{

// The stock journal and the ledger's work table, for the statement.
constexpr StatementTables kStkAccTables = {"StockInOutTrans", "InOutDate", "StkAccList",
                                           StatementStart::FirstRow};

// The statement keys of one on-hand cell: journal column, work-table
// column, value.
std::vector<StatementKey> CellKeys(const CString& strStock, const CString& strMate,
                                   const CString& strLot, const CString& strWP)
{
    // The stock is the one key whose column names differ: StockCode in the journal, Code in the
    // work table. The order stock, material, lot, work procedure is also that of the codes
    // CalcAccList collects.
    return {{"StockCode", "Code", strStock},
            {"MateCode", "MateCode", strMate},
            {"Lot", "Lot", strLot},
            {"WP", "WP", strWP}};
}

// AddDbObject is given its sizes as text, while the field table below keeps the caption widths as
// numbers.
CString Num(int n)
{
    CString str;
    str.Format("%d", n);
    return str;
}

} // namespace

// ------------------------------------------------------------ on-hand list

IMPLEMENT_DYNCREATE(CStockView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CStockView, CBasicListViewEx)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateDelete)
ON_COMMAND(ID_STOCK_INOUT_TRANS, RebuildStkAccList)
END_MESSAGE_MAP()

CStockView::CStockView()
{
    SetAllowmentNo(RightsByte::OnHandTotal);
}

// Lists the OnHand cells one by one, without grouping: a material in two lots and two work
// procedures can take four rows. The left joins keep a cell whose stock, material, lot or work
// procedure has no master row.
void CStockView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    // A cell of a step's goods is worth the lot's step goods' price, a cell
    // of finished goods the finished goods' price.
    g.SQLText = "Select OnHand.*, " CELL_PRICE " As Price, OnHand.Qty*" CELL_PRICE " As SubTotal, "
                "StockWorkroom.Name As StockName, Mate.Name as MateName, Mate.Script As "
                "MateScript,  Mate.Unit As MateUnit, Mate.Custom1, Mate.Custom2, Mate.Custom3, "
                "WorkProcedure.Name As WPName  from (((OnHand Left Join StockWorkroom On "
                "OnHand.StockCode=StockWorkroom.Code)  Left Join Mate On "
                "OnHand.MateCode=Mate.Code)  Left Join MateLot On "
                "OnHand.MateCode=MateLot.MateCode And OnHand.Lot=MateLot.Lot)  Left Join "
                "WorkProcedure On OnHand.WP=WorkProcedure.Code ";
    g.TableName = "OnHand";
    g.OrderBy = "OnHand.MateCode,OnHand.Lot,OnHand.WP";
    g.EditorClass = SetupPageKind();
    const ListColumnSpec head[] = {
        {"StockCode", "OnHand.StockCode", "StockCode", GridFieldString, 30, kAlignLeft, 1},
        {"StockName", "StockWorkroom.Name", "StockName", GridFieldString, 30, kAlignLeft, 1},
        {"MateCode", "", "Code", GridFieldString, 75, kAlignLeft},
        {"MateName", "Mate.Name", "Name", GridFieldString, 75, kAlignLeft},
        {"MateScript", "Mate.Script", "Script", GridFieldString, 75, kAlignLeft},
        {"MateUnit", "Mate.Unit", "Unit", GridFieldString, 75, kAlignLeft}};
    AddListColumns(g, head);
    AddMateCustomColumnsAsStored(g);
    // The quantity is added before the rights test and the bad quantity after it, so that the
    // price columns stand between them when they are shown.
    const ListColumnSpec cell[] = {{"Lot", "", "Lot", GridFieldString, 75, kAlignLeft},
                                   {"WP", "", "FinishedWP", GridFieldString, 75, kAlignLeft},
                                   {"Qty", "", "Qty", GridFieldNumber, 75, kAlignRight}};
    AddListColumns(g, cell);
    // Prices follow the user's right to see them when the list is made.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        // A cell of 12 units at a unit cost of 2.5 shows 2.5 as the price and 30 as the total.
        // Both columns repeat the expression of the query, so a change to CELL_PRICE reaches the
        // select and the columns together.
        const ListColumnSpec prices[] = {
            {"Price", CELL_PRICE, "Stock Price", GridFieldMoney, 75, kAlignRight},
            {"SubTotal", "OnHand.Qty*" CELL_PRICE, "Stock Total", GridFieldTotalMoney, 75,
             kAlignRight}};
        AddListColumns(g, prices);
    }
    const ListColumnSpec bad[] = {{"OnHandBad", "", "OnHandBad", GridFieldNumber, 75, kAlignRight}};
    AddListColumns(g, bad);
    // StockCode alone doesn't tell the cells of one stock apart. DeleteRecord therefore adds
    // material, lot and work procedure to this key.
    g.AddKeyField(g.GetFieldIndex("StockCode"));
}

const CRuntimeClass* CStockView::SetupPageKind()
{
    m_pGrid->SetTitle("OnHand List");
    m_sTypeField = "StockCode";
    SetTypeValueText("", FALSE);
    return nullptr;
}

// The stock's name is read and the title set before the base class runs its own initial update.
// When the stock isn't found the title is the plain list title and m_strStockName stays unchanged.
void CStockView::OnInitialUpdate()
{
    CString strName;
    if (ReadStockName(m_sTypeValue, strName))
    {
        m_strStockName = strName;
        m_pGrid->SetTitle(strName + "-" + TranslateText("OnHand List"));
    }
    else
    {
        m_pGrid->SetTitle(TranslateText("OnHand List"));
    }
    CBasicListViewEx::OnInitialUpdate();
}

void CStockView::BuildContextMenu(CMenu* pMenu)
{
    // The base class fills the menu first, so the ledger command follows the common ones. It runs
    // the same RebuildStkAccList as a double click on a row.
    CBasicListViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, ID_STOCK_INOUT_TRANS, TranslateText("InOutTrans"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

// Opens the ledger of the current row in place of an editor. The result is 1 even when no
// statement could be built.
int CStockView::OnRowDblClick()
{
    RebuildStkAccList();
    return 1;
}

// Offers Delete only to a user with both the read and the delete right, for exactly one selected
// row whose cell holds no stock. The test for a valid row stands before the cell reads, which the
// && then skips when nothing is selected. An empty quantity cell is read by atof as 0.
void CStockView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    const CDLDBGrid& g = *m_pGrid;
    const int nRow = g.GetFirstSelectedRow();
    pCmdUI->Enable(
        HasAllowment(RightsByte::OnHandTotal, RightsBit::Read) &&
        HasAllowment(RightsByte::OnHandTotal, RightsBit::Del) && nRow >= 0 &&
        g.GetNextSelectedRow(nRow) < 0 &&
        !OnHandHoldsStock(std::atof(g.GetCellTextByName(nRow, "Qty").GetString()),
                          std::atof(g.GetCellTextByName(nRow, "OnHandBad").GetString())));
}

BOOL CStockView::DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                              const CString& strKey)
{
    // Table and column names go into the statement as they are, since they can't be quoted as
    // values, so anything but a plain name is refused here.
    if (!SqlIsPlainName(strTable) || !SqlIsPlainName(strKeyField)) return FALSE;
    const CDLDBGrid& g = *m_pGrid;
    // The quantities are tested again in the statement: a cell that took
    // stock since the list was read stays.
    CString strSql;
    // strKey is only the stock's code, which many rows share. The three further columns narrow the
    // statement to one cell, for example stock S1, material M1, lot P01, work procedure AllWP;
    // without them it would reach the stock's other empty cells too.
    strSql.Format("DELETE FROM %s WHERE %s=%s AND MateCode=%s AND Lot=%s AND WP=%s AND NOT %s",
                  strTable.GetString(), strKeyField.GetString(), SqlQuote(strKey).GetString(),
                  SqlQuote(g.GetCellTextByName(nRow, "MateCode")).GetString(),
                  SqlQuote(g.GetCellTextByName(nRow, "Lot")).GetString(),
                  SqlQuote(g.GetCellTextByName(nRow, "WP")).GetString(), kOnHandHoldsStockSql);
    return ExecuteSQL(strSql, FALSE);
}

void CStockView::GetReportFilter(CString& strFilter)
{
    strFilter = "Code=" + SqlQuote(m_sTypeValue);
}

void CStockView::GetReportName(CString& strName)
{
    // Given untranslated, unlike the window title set in OnInitialUpdate.
    strName = "OnHand List";
}

// Turns the current row into the four statement keys, fills the work table StkAccList for the
// current month and then opens the ledger on it. The ledger view reads that table, so the table
// has to be filled first.
void CStockView::RebuildStkAccList()
{
    CWaitCursor wait;
    const CDLDBGrid& g = *m_pGrid;
    const int nRow = g.GetCurRow();
    // Without a current row the statement is built with no keys and no dates, and the ledger isn't
    // opened.
    if (!g.IsValidRow(nRow))
    {
        BuildStatement(kStkAccTables, {}, COleDateTime(), COleDateTime());
        return;
    }
    const CString strStock = g.GetCellTextByName(nRow, "StockCode");
    const std::vector<StatementKey> keys =
        CellKeys(strStock, g.GetCellTextByName(nRow, "MateCode"),
                 g.GetCellTextByName(nRow, "Lot"), g.GetCellTextByName(nRow, "WP"));
    CTime first, last;
    GetThisMonthRange(first, last);
    // The dates are rebuilt from year, month and day so that no time of day goes with them: in
    // April the range is 1 April 00:00 and 30 April 00:00.
    const COleDateTime firstDay(first.GetYear(), first.GetMonth(), first.GetDay(), 0, 0, 0);
    const COleDateTime lastDay(last.GetYear(), last.GetMonth(), last.GetDay(), 0, 0, 0);
    // After a failure the ledger stays closed, since its work table wasn't filled for this cell.
    if (!BuildStatement(kStkAccTables, keys, firstDay, lastDay)) return;
    ActiveView(RUNTIME_CLASS(CStkAccList), nullptr, strStock, 0);
}

// ------------------------------------------------------------------ ledger

IMPLEMENT_DYNCREATE(CStkAccList, CAccListView)

BEGIN_MESSAGE_MAP(CStkAccList, CAccListView)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnComboChanged)
END_MESSAGE_MAP()

CStkAccList::CStkAccList()
{
    // The table name must stay the one in kStkAccTables, because the statement writes the row that
    // this form shows. The ledger has a rights byte of its own, Exchange, and not that of the
    // on-hand list it is opened from.
    m_strFormTitle = "Single Stock Trans";
    m_strTableName = "StkAccList";
    m_nRightsByte = RightsByte::Exchange;
}

// The key field is named before the base class creates the window, and the controls are looked up
// only after it, when they exist. A result of -1 makes Windows give up the creation.
int CStkAccList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    SetKeyFieldName("Code");
    if (CAccListView::OnCreate(lpCreateStruct) == -1) return -1;
    // The lookups go through dynamic_cast because CreateHeadCtrls leaves out a control whose class
    // isn't registered; the step is then skipped.
    if (auto* pMate = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kStkAccMateId)))
        pMate->RequeryList();
    // The grid's link values are set by this form itself, in OnComboChanged and CalcAccList.
    if (auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kStkAccGridId)))
        pGrid->SetSubPageLink(FALSE);
    return 0;
}

// Builds the form from a table with one row for each control, then makes the journal grid its sub
// page. The base class adds its own controls first.
void CStkAccList::CreateHeadCtrls()
{
    CAccListView::CreateHeadCtrls();
    // Percent places of an 800 x 560 client area: the four combos in a
    // column at the left (the WP combo where the stored form has it), the
    // dates and the buttons to their right, the grid below them, Balance
    // Before above the grid's right end and the three totals under it.
    struct Field
    {
        const char* pszClass;
        UINT nID;
        const char* pszCaption;
        const char* pszField;
        int nType;
        // Place of the caption; the place of the control itself is in x2 and y2. For the stock
        // combo on the 800 wide area the caption starts at 20 (2.5 %) and is 110 wide, so it ends
        // at 130, exactly where the control starts (16.25 %). A wider caption would run under the
        // control.
        const char* x1;
        const char* y1;
        int w1;
        const char* x2;
        const char* y2;
        // Width and height of the control. A value with a percent sign grows with the window, as
        // for the grid; a plain number is a fixed size, as for the combos and buttons.
        const char* w2;
        const char* h2;
        // The value the control starts with. The work procedure combo starts on AllWP, so the user
        // needs to choose one only for goods of a step; the buttons repeat their caption here.
        const char* pszDefault;
        // Set for the four combos, which are given an extended size after they are created.
        bool bLookup;
    };
    // The ids have to agree with the kStkAcc constants by which the other methods find these
    // controls. With a differing id the lookup would give null and those methods would return
    // without doing anything.
    static const Field kFields[] = {
        {"CStkNameCombo", 248, "Stock/Workroom", "Code", kFieldString, "2.5000%", "11.5848%", 110,
         "16.2500%", "10.2655%", "176", "24", "", true},
        {"CMateCombo", 253, "Material Code", "MateCode", kFieldString, "2.5000%", "17.5848%", 110,
         "16.2500%", "16.2655%", "176", "24", "", true},
        {"CLotCombo", 254, "Lot", "Lot", kFieldString, "2.5000%", "23.5848%", 110, "16.2500%",
         "22.2655%", "176", "24", "", true},
        {"CWorkProcedureCombo", 270, "WP", "WP", kFieldString, "15.5779%", "29.5503%", 62,
         "26.0050%", "28.2655%", "176", "24", "AllWP", true},
        {"CDateTimeMC", 260, "Begin Date:", "BeginDate", kFieldDate, "52.0000%", "11.5848%", 80,
         "62.5000%", "10.2655%", "176", "24", "", false},
        {"CDateTimeMC", 261, "End Date:", "EndDate", kFieldDate, "52.0000%", "17.5848%", 80,
         "62.5000%", "16.2655%", "176", "24", "", false},
        {"CPrintEdit", 255, "Balance Before", "BalBefore", kFieldString, "62.5000%", "35.2000%",
         108, "76.5000%", "35.0000%", "110", "18", "", false},
        {"CStkAccGrid", 201, "", "", kFieldString, "2.5000%", "40.0000%", 33, "2.5000%",
         "40.0000%", "95.0000%", "45.0000%", "", false},
        {"CPrintEdit", 258, "Total", "InTotal", kFieldString, "2.5000%", "92.9944%", 108,
         "16.7500%", "92.7944%", "110", "18", "", false},
        {"CPrintEdit", 259, "Total", "OutTotal", kFieldString, "34.0000%", "92.9944%", 108,
         "48.2500%", "92.7944%", "110", "18", "", false},
        {"CPrintEdit", 256, "Balance", "BalAfter", kFieldString, "65.5000%", "92.9944%", 108,
         "79.7500%", "92.7944%", "110", "18", "", false},
        {"CPrintButton", 262, "Query", "", kFieldString, "52.0000%", "22.2655%", 90, "52.0000%",
         "22.2655%", "90", "24", "Query", false},
        {"CPrintButton", 263, "Cur Month", "", kFieldString, "64.0000%", "22.2655%", 90,
         "64.0000%", "22.2655%", "90", "24", "Cur Month", false},
        {"CPrintButton", 264, "Cur Year", "", kFieldString, "76.0000%", "22.2655%", 90,
         "76.0000%", "22.2655%", "90", "24", "Cur Year", false},
    };
    for (const Field& f : kFields)
    {
        // The class is found by name at run time. An unknown name costs only that one control,
        // which is why the other methods test each control they look up.
        const CRuntimeClass* pClass = GetRuntimeClassByName(f.pszClass);
        if (!pClass) continue;
        // Buttons and the grid carry no caption label.
        const bool bBare =
            f.nID == kStkAccGridId || (f.nID >= kAccQueryId && f.nID <= kAccCurYearId);
        // For the grid and the buttons the caption place repeats the control's own place and the
        // caption takes the control's height; other captions are 16 high.
        CDbObject* pObj =
            AddDbObject(pClass, f.nID, f.pszCaption, f.pszField, f.nType, 1, f.x1, f.y1, Num(f.w1),
                        bBare ? f.h2 : "16", f.x2, f.y2, f.w2, f.h2, bBare ? 0 : 1, 1,
                        f.pszDefault, "", "", -1, -1, -1, -1);
        if (pObj && f.bLookup) pObj->SetExtSize(650, 300);
    }
    // Has to follow the loop, since the grid exists only once its row of the table was handled. It
    // is the first sub page added here and is then selected as number 0.
    AddSubPage(GetDlgItem(kStkAccGridId));
    SelectSubPage(0);
}

// Passes a combo's new value on to the journal grid. wParam is the id of the changed control, and
// the link numbers 0 to 3 follow the order in which CStkAccGrid::SetupColumns adds its parent
// fields. The balances aren't computed here; that is left to CalcAccList.
LRESULT CStkAccList::OnComboChanged(WPARAM wParam, LPARAM)
{
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kStkAccGridId));
    CDbObject* pObj = FindDbObjectByID(static_cast<int>(wParam));
    if (!pGrid || !pObj) return 0;
    const CString strCode = pObj->GetFieldValueStr();
    switch (wParam)
    {
    case kStkAccStockId:
        pGrid->SetLinkValue(0, strCode);
        break;
    case kStkAccMateId:
        // A new material also changes which lots can be chosen. Its code becomes link value 0 of
        // the lot combo's own list, which is a different grid from the journal, and the list must
        // be read again to show that material's lots.
        pGrid->SetLinkValue(1, strCode);
        if (auto* pLot = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kStkAccLotId)))
            if (CDLDBGrid* pList = pLot->GetListGrid())
            {
                pList->SetLinkValue(0, strCode);
                pLot->RequeryList();
            }
        break;
    case kStkAccLotId:
        pGrid->SetLinkValue(2, strCode);
        break;
    case kStkAccWPId:
        pGrid->SetLinkValue(3, strCode);
        break;
    default:
        break;
    }
    return 0;
}

// Computes the statement of one cell over the chosen range. It first collects the range and the
// four codes, and returns without changing anything if one is missing; then it filters the grid,
// computes the amounts, stores them in StkAccList and shows them.
void CStkAccList::CalcAccList(int nFlag)
{
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kStkAccGridId));
    COleDateTime begin, end;
    if (!pGrid || !GetRange(begin, end)) return;
    CString codes[4];
    // The order is that of the grid's link values and of the arguments of CellKeys, so one index
    // serves both; changing it here alone would mix up the codes.
    const UINT ids[4] = {kStkAccStockId, kStkAccMateId, kStkAccLotId, kStkAccWPId};
    for (int i = 0; i < 4; ++i)
    {
        CDbObject* pObj = FindDbObjectByID(static_cast<int>(ids[i]));
        if (!pObj || !pObj->GetCtrlWnd()) return;
        codes[i] = pObj->GetFieldValueStr();
    }
    // A statement belongs to exactly one cell, so all four codes are needed. An empty one ends the
    // calculation silently.
    for (const CString& str : codes)
        if (str.IsEmpty()) return;

    // The grid lists the range's movements of the cell, both days whole.
    auto has = [](const COleDateTime& d) { return d.GetStatus() == COleDateTime::valid; };
    // For 1 to 31 March 2024 the condition runs from '2024-03-01' to '2024-03-31 23:59:59',
    // because a bare end date would lose the movements made during the last day. A date that isn't
    // valid drops its half, and without both the condition is empty and the grid isn't limited by
    // date.
    CString strRange;
    if (has(begin))
        strRange = "StockInOutTrans.InOutDate>=" + SqlQuote(begin.Format("%Y-%m-%d"));
    if (has(end))
        strRange += CString(strRange.IsEmpty() ? "" : " And ") +
                    "StockInOutTrans.InOutDate<=" + SqlQuote(end.Format("%Y-%m-%d 23:59:59"));
    pGrid->SetExtraCondition(strRange);
    // The links are set again from the codes just read, so the grid and the amounts below describe
    // the same cell even if a change message didn't arrive.
    for (int i = 0; i < 4; ++i)
        pGrid->SetLinkValue(i, codes[i]);
    if (nFlag == 0) pGrid->SaveChanges(FALSE, FALSE);

    // Filled by ComputeStatement with the balances before and after the range and the totals in
    // and out. If that fails, the stored row and the amounts on the form stay as they are.
    StatementAmounts a;
    if (!ComputeStatement(kStkAccTables, CellKeys(codes[0], codes[1], codes[2], codes[3]), begin,
                          end, a))
        return;
    // The table holds this connection's one row.
    CString strSql;
    strSql.Format("Update StkAccList Set Code=%s,MateCode=%s,Lot=%s,BalBefore=%s,BalAfter=%s,"
                  "InTotal=%s,OutTotal=%s",
                  SqlQuote(codes[0]).GetString(), SqlQuote(codes[1]).GetString(),
                  SqlQuote(codes[2]).GetString(), SqlNumber(a.dBalBefore).GetString(),
                  SqlNumber(a.dBalAfter).GetString(), SqlNumber(a.dInTotal).GetString(),
                  SqlNumber(a.dOutTotal).GetString());
    // The amounts are shown only after the row was written, so the form doesn't show figures that
    // the work table doesn't hold.
    if (!ExecuteSQL(strSql)) return;
    ShowAmounts(a);
}

// ------------------------------------------------------------ journal grid

IMPLEMENT_DYNCREATE(CStkAccGrid, CDLDBGrid)

void CStkAccGrid::SetupColumns()
{
    // The left joins keep a movement that has no InOut row or no material row; its related page or
    // its material data is then empty. The Balance column comes with the journal row as stored and
    // isn't computed here.
    SQLText = " Select StockInOutTrans.*, InOut.PageCode, Mate.Name, Mate.Script, Mate.Unit, "
              "Mate.Custom1, Mate.Custom2, Mate.Custom3  from (((StockInOutTrans Left Join "
              "StockWorkroom On StockInOutTrans.StockCode=StockWorkroom.Code)  Left Join InOut "
              "On StockInOutTrans.InOutCode=InOut.Code)  Left Join Mate On "
              "StockInOutTrans.MateCode=Mate.Code) ";
    TableName = "StockInOutTrans";
    // Movements are listed by ID, not by date, so an entry with an earlier date but a higher ID
    // stands further down.
    OrderBy = "StockInOutTrans.ID";
    UniqueField = 0;
    // The position in this list is the number used with SetLinkValue: 0 stock, 1 material, 2 lot,
    // 3 work procedure. Each name gets an empty value at once, so the two lists stay equally long;
    // the ledger fills the values in later.
    for (const char* pszLink : {"StockCode", "MateCode", "Lot", "WP"})
    {
        ParentFieldList.Add(pszLink);
        ParentFieldValues.Add(CString());
    }
    static const GridColumnRow kColumns[] = {
        {"StockCode", "", "StockCode", GridFieldString, 30, kAlignLeft, 1},
        {"MateCode", "", "MateCode", GridFieldString, 75, kAlignLeft, 1, 1},
        {"Lot", "", "Lot", GridFieldString, 75, kAlignLeft, 1, 1},
        {"WP", "", "WP", GridFieldString, 75, kAlignLeft, 1, 1},
        {"InOutDate", "", "Date", GridFieldDate, 75, kAlignCentre},
        {"Notes", "", "Notes", GridFieldNotes, 75, kAlignLeft},
        {"InOutCode", "", "InOutCode", GridFieldString, 75, kAlignLeft},
        {"PageCode", "", "Relate Page", GridFieldString, 75, kAlignLeft},
        {"InportQty", "", "In Qty", GridFieldNumber, 75, kAlignRight},
        {"OutportQty", "", "Out Qty", GridFieldNumber, 75, kAlignRight},
        {"Balance", "", "Balance", GridFieldNumber, 75, kAlignRight},
    };
    for (const GridColumnRow& c : kColumns)
        AddField(c);
    AddKeyField(GetFieldIndex("MateCode"));
    // The ledger only shows the journal; its rows can't be edited in this grid.
    SetReadOnly(TRUE);
}

// ---------------------------------------------------------- on-hand grid

IMPLEMENT_DYNCREATE(CMateOnHandGrid, CDLDBGrid)

CMateOnHandGrid::CMateOnHandGrid()
{
    SetTitle(TranslateText("MateOnHandGrid"));
}

// Lists the OnHand cells of one material with their value. The join to MateLot supplies the lot's
// unit cost; a cell whose lot has no MateLot row is still listed.
void CMateOnHandGrid::SetupColumns()
{
    SQLText =
        " Select OnHand.*," CELL_PRICE " AS Price,(OnHand.Qty*" CELL_PRICE ") AS SubTotal FROM "
        "(OnHand LEFT JOIN MateLot ON OnHand.MateCode=MateLot.MateCode AND "
        "OnHand.Lot=MateLot.Lot) ";
    TableName = "OnHand";
    OrderBy = "ID";
    UniqueField = 0;
    // The grid has one link, the material's code, so the rows it holds belong to a single
    // material. The duplicate test in CanWriteRow relies on this and compares no material codes.
    ParentFieldList.Add("MateCode");
    ParentFieldValues.Add(CString());
    static const GridColumnRow kColumns[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kAlignRight, 1},
        {"MateCode", "", "MateCode", GridFieldString, 75, kAlignLeft, 1},
        {"Lot", "", "Lot", GridFieldString, 75, kAlignLeft, 0, 1},
        {"StockCode", "", "Stock", GridFieldString, 75, kAlignLeft, 0, 1},
        {"WP", "", "WP", GridFieldString, 75, kAlignLeft, 0, 1},
        // Quantities come from pages only: the opening-stock page values
        // them, which a quantity typed here could not be.
        {"Qty", "", "Qty", GridFieldNumber, 75, kAlignRight},
        {"OnHandBad", "", "OnHandBad", GridFieldNumber, 75, kAlignRight},
        // OnHand has no price: the lot's price is shown, never written.
        {"Price", "", "Price", GridFieldMoney, 75, kAlignRight},
        {.pszField = "SubTotal",
         .pszCaption = "SubTotal",
         .nType = GridFieldTotalMoney,
         .nWidth = 75,
         .nAlign = kAlignRight,
         .pszTable = "(OnHand.Qty*" CELL_PRICE ")"},
    };
    // The column table is static and built once, so the user's right can't be part of it. It is
    // read each time the columns are set up and applied in the loop.
    const bool bPrices = HasAllowment(RightsByte::GoodsPrice, RightsBit::Read);
    for (const GridColumnRow& c : kColumns)
    {
        // Without the right to see prices the two columns aren't added at all, so SubTotal can't
        // give the unit price away through the quantity.
        const bool bPrice = CString(c.pszField) == "Price" || CString(c.pszField) == "SubTotal";
        if (bPrice && !bPrices) continue;
        AddField(c);
    }
    AddKeyField(GetFieldIndex("Lot"));
}

// Explains once for each grid why the quantities aren't typed in here, at the moment the user
// first enters one of the two quantity columns. A grid that can't be edited gives no hint.
void CMateOnHandGrid::OnColChanged()
{
    CDLDBGrid::OnColChanged();
    if (m_bToldOpeningStock || !IsEditable()) return;
    const CString strField = GetFieldName(GetCurCol());
    if (strField != "Qty" && strField != "OnHandBad") return;
    // Set before the box opens, so that a column change while it is shown can't bring up a second
    // one.
    m_bToldOpeningStock = TRUE;
    AfxMessageBox(TranslateText("Opening stock is entered with its price on the OnHand Initial "
                                "page."),
                  MB_OK | MB_ICONINFORMATION);
}

// Decides whether a row may be written, in this order: the account must not be started, the lot
// must fit, no other row may name the same cell, and last the base class must agree. The tests on
// the row itself run before the base class is asked.
BOOL CMateOnHandGrid::CanWriteRow(int nRow)
{
    // A page opened before the start keeps an editable grid: the state is
    // read again as the row is written.
    int nAccState = 0;
    // A state that can't be read refuses the row; it isn't taken for 0, which would let the row
    // through.
    if (!GetUserInfoInt("CurAccState", nAccState)) return FALSE;
    if (nAccState != 0)
    {
        AfxMessageBox(TranslateText("The system is started, the on-hand rows can't be changed "
                                    "here!"),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CString strLot = GetCellTextByName(nRow, "Lot");
    // The length is tested on the lot as typed. An empty lot gets its default only in the
    // comparison below.
    if (!LotFits(strLot))
    {
        AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // As the row is written: an empty lot is P01, an empty work procedure
    // AllWP. Codes compare without regard to case, as the database does.
    auto cell = [this](int n)
    {
        // Stock, lot and work procedure in the form they are compared in. A row with stock S1 and
        // nothing else becomes S1, P01, AllWP and so clashes with an existing row s1, p01, AllWP,
        // although the cells on screen look different.
        std::array<CString, 3> c = {GetCellTextByName(n, "StockCode"),
                                    GetCellTextByName(n, "Lot"), GetCellTextByName(n, "WP")};
        if (c[1].IsEmpty()) c[1] = "P01";
        if (c[2].IsEmpty()) c[2] = "AllWP";
        return c;
    };
    auto same = [](const std::array<CString, 3>& a, const std::array<CString, 3>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].CompareNoCase(b[i]) != 0) return false;
        return true;
    };
    const std::array<CString, 3> mine = cell(nRow);
    // Looks through the rows of the grid only and doesn't query the database.
    for (int n = 0; n < GetRowCount(); ++n)
    {
        const int nState = GetRowState(n);
        // The row itself would always match, and a deleted row no longer occupies its cell. A
        // blank row would get the defaults P01 and AllWP and could look like a real cell without a
        // stock.
        if (n == nRow || nState == GridRowDeleted || nState == GridRowBlank) continue;
        if (!same(cell(n), mine)) continue;
        CString strText;
        // The text uses the completed codes, so it names lot P01 even where the user left the lot
        // empty and would otherwise see a gap in the message.
        strText.Format(TranslateText("The stock %s already holds lot %s in work procedure %s "
                                     "for this material!")
                           .GetString(),
                       mine[0].GetString(), mine[1].GetString(), mine[2].GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return CDLDBGrid::CanWriteRow(nRow);
}

// Deletes a cell only if it holds no stock at that moment. The material is locked, the quantities
// are read again and the row is deleted, all inside one write transaction, so the test and the
// delete belong together. The quantities shown in the grid aren't used, as they may be out of
// date.
BOOL CMateOnHandGrid::DeleteRecord(int nRow)
{
    if (!IsValidRow(nRow)) return FALSE;
    const RecordKeys* pKeys = GetRecordKeys(nRow);
    // The unique value kept with the record is preferred; the text of the ID cell serves only when
    // there is none.
    CString strID = pKeys && pKeys->hasUnique ? pKeys->unique : GetCellTextByName(nRow, "ID");
    strID.Trim();
    // Only digits are accepted, so atol below converts the whole text: 42 passes, while -1, 4a and
    // the empty ID are refused before a transaction is opened.
    if (strID.IsEmpty() || strID.SpanIncluding("0123456789") != strID) return FALSE;
    // From here on each return goes through trans.End or follows a call of it, and FALSE is passed
    // wherever the row must stay. A new exit has to do the same.
    CWriteTransaction trans;
    if (!trans.IsOK()) return FALSE;
    // Taken before the quantities are read, so that other code that locks the same material can't
    // change them between the test and the delete.
    if (!LockMateRow(GetCellTextByName(nRow, "MateCode"))) return trans.End(FALSE);
    RecordsetPtr pCell = OpenSet("SELECT StockCode, Lot, WP, Qty, OnHandBad FROM OnHand WHERE ID=?",
                                 {_variant_t(std::atol(strID.GetString()))});
    if (!pCell) return trans.End(FALSE);
    // A row that is already gone counts as holding nothing, and the call goes on to the base
    // class.
    const bool bHolds =
        !pCell->IsEOF() &&
        OnHandHoldsStock(GetFieldDouble(pCell, "Qty"), GetFieldDouble(pCell, "OnHandBad"));
    if (bHolds)
    {
        // The text is put together while the set is still open, because it takes stock, lot and
        // work procedure from it.
        CString strText;
        strText.Format(TranslateText("The stock %s still holds lot %s in work procedure %s of "
                                     "this material, the row can't be deleted!")
                           .GetString(),
                       GetFieldString(pCell, "StockCode").GetString(),
                       GetFieldString(pCell, "Lot").GetString(),
                       GetFieldString(pCell, "WP").GetString());
        CloseSet(pCell);
        trans.End(FALSE); // no lock is held while the user reads the refusal
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CloseSet(pCell);
    // The result of the base class's delete decides how the transaction ends: a delete that fails
    // is passed on as FALSE.
    return trans.End(CDLDBGrid::DeleteRecord(nRow));
}
