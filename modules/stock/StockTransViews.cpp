// The stock journal and the period totals of one stock.
#include "modules/stock/StockTransViews.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/SqlText.h"
#include "common/db/OpenSet.h"
#include "lists/ListViewShared.h"
#include "modules/stock/DateRangeDlg.h"
#include "modules/stock/ListColumns.h"
#include "modules/stock/OnHandTotalViews.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/res/Menu.h"
#include "report/print/RptPrintView.h"
#include "ui/frames/MultiViewFrame.h"

using namespace stocklist;

namespace
{

// The report of the template title, run from a category command.
struct CategoryReport
{
    // The same number has to stand in the message map of CTransTotalView, which ties the menu item
    // to its handler.
    UINT nID;
    // The menu text, translated each time the menu is built.
    const char* pszText;
    // The template's title as stored in the database. It is looked up as it stands, so it must not
    // be translated.
    const char* pszTitle;
};

// The order counts: the four command handlers pick their row by the fixed indexes 0 to 3, and the
// context menu lists the reports in this order. A row moved here makes a menu item run another
// report.
constexpr CategoryReport kCategoryReports[] = {
    {ID_TRANS_PROD_TOTAL, "OnHand Product Total", "ProdTotal"},
    {ID_TRANS_SEMIPROD_TOTAL, "OnHand Semi Product Total", "SemiProdTotal"},
    {ID_TRANS_STOCKMATE_TOTAL, "OnHand Stock Mate Total", "StockMateTotal"},
    {ID_TRANS_WORKROOMMATE_TOTAL, "OnHand Workroom Mate total", "WorkroomMateTotal"},
};

// Matches the whole title, passed as a parameter and not written into the SQL text. A null
// recordset counts as not found. The answer is taken before the set is closed, as it can't be read
// afterwards.
bool HasTemplate(const CString& strTitle)
{
    RecordsetPtr pSet =
        OpenSet("SELECT Title FROM _vqys_ReportTemplateList WHERE Title=?", {_variant_t(strTitle)});
    const bool bFound = pSet && !pSet->IsEOF();
    CloseSet(pSet);
    return bFound;
}

// The format has to hold exactly one %s, for the title; a translated text must keep it.
void ShowMissingReport(const CString& strFormat, const CString& strTitle)
{
    CString strText;
    strText.Format(strFormat.GetString(), strTitle.GetString());
    AfxMessageBox(strText, MB_OK);
}

} // namespace

// ------------------------------------------------------------ the journal

IMPLEMENT_DYNCREATE(CInOutTransView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CInOutTransView, CBasicListViewEx)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoDelete)
END_MESSAGE_MAP()

CInOutTransView::CInOutTransView()
{
    SetAllowmentNo(RightsByte::OnHandTotal);
}

// Asks for the date range first and then sets up the query and columns. Cancelling the dialog does
// not stop the list: no extra condition is set, and the journal comes without a date limit. The
// stock is not in the SQL either; it is chosen through the type field that SetupPageKind names.
void CInOutTransView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    CDateRangeDlg dlg(AfxGetMainWnd());
    if (dlg.DoModal() == IDOK)
    {
        // Both days whole: from the first day's midnight to the last
        // second of the last day, whatever time of day a movement carries.
        CString strCondition;
        // The column carries its table's name because InOut, joined in the query below, has an
        // InOutDate too. The time 23:59:59 is plain text in the format, so a range from the 1st to
        // the 3rd still takes a movement at 18:30 on the 3rd.
        strCondition.Format("StockInOutTrans.InOutDate>=%s And StockInOutTrans.InOutDate<=%s",
                            FormatSQLDate(dlg.m_begin.Format("%Y-%m-%d")).GetString(),
                            FormatSQLDate(dlg.m_end.Format("%Y-%m-%d 23:59:59")).GetString());
        g.SetExtraCondition(strCondition);
    }
    // The left joins keep a movement whose page, material or lot is not found; its joined columns
    // are then empty. StockWorkroom and MateLot give no column to the result.
    g.SQLText =
        "Select StockInOutTrans.*, InOut.PageCode, Mate.Name, Mate.Script,  Mate.Unit  from "
        "(((StockInOutTrans Left Join StockWorkroom On "
        "StockInOutTrans.StockCode=StockWorkroom.Code)  Left Join InOut On "
        "StockInOutTrans.InOutCode=InOut.Code)  Left Join Mate On "
        "StockInOutTrans.MateCode=Mate.Code)  Left Join MateLot On "
        "StockInOutTrans.MateCode=MateLot.MateCode And StockInOutTrans.Lot=MateLot.Lot ";
    g.TableName = "StockInOutTrans";
    g.EditorClass = SetupPageKind();
    const ListColumnSpec columns[] = {
        {"InOutDate", "", "Date", GridFieldDate, 30, kAlignCentre},
        {"Notes", "", "Notes", GridFieldNotes, 75, kAlignLeft},
        {"InOutCode", "", "InOut Code", GridFieldString, 75, kAlignLeft},
        {"PageCode", "", "Relate Page", GridFieldString, 75, kAlignLeft},
        {"MateCode", "", "Goods Code", GridFieldString, 75, kAlignLeft},
        {"Name", "Mate.Name", "Name", GridFieldString, 75, kAlignLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kAlignLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kAlignLeft},
        {"Lot", "", "Lot", GridFieldString, 75, kAlignLeft},
        {"InportQty", "", "In Qty", GridFieldNumber, 75, kAlignRight},
        {"OutportQty", "", "Out Qty", GridFieldNumber, 75, kAlignRight},
        // Each row's balance is the cell's quantity after it: a running
        // figure, which the totals line leaves out (a sum of balances
        // means nothing).
        {"Balance", "", "Balance", GridFieldTotalMoney, 75, kAlignRight, 0, 0, 0, nullptr, "",
         ColumnSum::Never}};
    AddListColumns(g, columns);
    g.AddKeyField(g.GetFieldIndex("InOutDate"));
}

// Called from SetupList. Naming StockCode as the type field makes m_sTypeValue the code of the
// stock shown. The title set here is a first one, which OnInitialUpdate replaces once the stock's
// name can be read.
const CRuntimeClass* CInOutTransView::SetupPageKind()
{
    m_pGrid->SetTitle("StockInOut Trans List");
    m_sTypeField = "StockCode";
    SetTypeValueText("", FALSE);
    return nullptr;
}

// Needs m_sTypeValue to hold the stock's code already. For a stock named Main the title becomes
// Main-Trans; if no name is read, it is plain Trans and m_strStockName is left as it was. The
// title is set before the base does its part of the first update.
void CInOutTransView::OnInitialUpdate()
{
    CString strName;
    if (ReadStockName(m_sTypeValue, strName))
    {
        m_strStockName = strName;
        m_pGrid->SetTitle(strName + "-Trans");
    }
    else
    {
        m_pGrid->SetTitle("Trans");
    }
    CBasicListViewEx::OnInitialUpdate();
}

// Built from the stored stock name and not from the grid's title, which holds the untranslated
// word. An empty name gives the translated word alone, without a leading dash.
CString CInOutTransView::ShownTitle() const
{
    if (m_strStockName.IsEmpty()) return TranslateText("Trans");
    return m_strStockName + "-" + TranslateText("Trans");
}

void CInOutTransView::GetReportFilter(CString& strFilter)
{
    // The printed journal is the one on screen: the stock and its range.
    strFilter = "Code=" + SqlQuote(m_sTypeValue);
    // The range is empty when the date dialog was cancelled; the test then keeps a dangling And
    // out of the filter. The condition is passed on as it was built for the list, table name
    // included.
    if (!m_pGrid->ExtraCondition.IsEmpty()) strFilter += " And " + m_pGrid->ExtraCondition;
}

// Each row carries a running balance, so a row taken out would leave the later balances out of
// step with the movements.
void CInOutTransView::OnUpdateNoDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CInOutTransView::GetReportName(CString& strName)
{
    // The title names the stock; every stock's journal prints through one
    // template.
    strName = "StockInOut Trans List";
}

// ------------------------------------------------------- the period totals

IMPLEMENT_DYNCREATE(CTransTotalView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CTransTotalView, CBasicListViewEx)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoDelete)
ON_COMMAND(ID_TRANS_PROD_TOTAL, OnProdTotal)
ON_COMMAND(ID_TRANS_SEMIPROD_TOTAL, OnSemiProdTotal)
ON_COMMAND(ID_TRANS_STOCKMATE_TOTAL, OnStockMateTotal)
ON_COMMAND(ID_TRANS_WORKROOMMATE_TOTAL, OnWorkroomMateTotal)
END_MESSAGE_MAP()

CTransTotalView::CTransTotalView()
{
    SetAllowmentNo(RightsByte::OnHandTotal);
}

// The OnHand rows are added up to one row for each stock, material and lot: two rows with Qty 3
// and 5 show a balance of 8. Every selected column that is not a sum has to stand in Group By as
// well, so a new one goes into both places.
void CTransTotalView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText =
        "Select OnHand.StockCode,OnHand.MateCode, OnHand.Lot,  StockWorkroom.Name AS StockName, "
        "Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3,  "
        "Sum(OnHand.BalQty) AS SumOfBalQty, Sum(OnHand.InQty) As SumOfInQty, Sum(OnHand.OutQty) "
        "AS SumOfOutQty,  Sum(OnHand.UseQty) AS SumOfUseQty, Sum(OnHand.GenQty) As SumOfGenQty,  "
        "Sum(OnHand.UseOther) AS SumOfUseOther, Sum(OnHand.Qty) AS SumOfQty, "
        "Sum(OnHand.OnHandBad) AS SumOfOnHandBad  FROM ((OnHand LEFT JOIN StockWorkroom ON "
        "OnHand.StockCode = StockWorkroom.Code)  LEFT JOIN Mate ON OnHand.MateCode = Mate.Code)  "
        "GROUP BY OnHand.MateCode, OnHand.Lot, StockWorkroom.Name, OnHand.StockCode, Mate.Name, "
        "Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3 ";
    g.TableName = "OnHand";
    // Kept apart from the SQL text, which ends with Group By. Sorting by stock, material and lot
    // puts the lots of one material next to each other.
    g.OrderBy = "OnHand.StockCode,OnHand.MateCode,OnHand.Lot";
    g.EditorClass = SetupPageKind();
    const ListColumnSpec head[] = {
        {"MateCode", "OnHand.MateCode", "Code", GridFieldString, 75, kAlignLeft},
        {"Name", "Mate.Name", "Name", GridFieldString, 75, kAlignLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kAlignLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kAlignLeft}};
    AddListColumns(g, head);
    AddMateCustomColumnsAsStored(g);
    // The fields are aliases of sums, so each row also gives the full Sum expression. Some
    // captions differ from the column behind them: BalQty is shown as Balance Before, UseOther as
    // StockCheck and Qty as Balance. Columns are found by name, so GenQty may stand before UseQty
    // here though the query has them the other way round.
    const ListColumnSpec sums[] = {
        {"Lot", "OnHand.Lot", "Lot", GridFieldString, 75, kAlignLeft},
        {"SumOfBalQty", "Sum(OnHand.BalQty)", "Balance Before", GridFieldNumber, 75, kAlignRight},
        {"SumOfInQty", "Sum(OnHand.InQty)", "In Qty", GridFieldNumber, 75, kAlignRight},
        {"SumOfOutQty", "Sum(OnHand.OutQty)", "Out Qty", GridFieldNumber, 75, kAlignRight},
        {"SumOfGenQty", "Sum(OnHand.GenQty)", "GenQty", GridFieldNumber, 75, kAlignRight},
        {"SumOfUseQty", "Sum(OnHand.UseQty)", "UseQty", GridFieldNumber, 75, kAlignRight},
        {"SumOfUseOther", "Sum(OnHand.UseOther)", "StockCheck", GridFieldNumber, 75, kAlignRight},
        {"SumOfQty", "Sum(OnHand.Qty)", "Balance", GridFieldNumber, 75, kAlignRight},
        {"SumOfOnHandBad", "Sum(OnHand.OnHandBad)", "OnHandBad", GridFieldNumber, 75, kAlignRight}};
    AddListColumns(g, sums);
    g.AddKeyField(g.GetFieldIndex("MateCode"));
}

// Works as in the journal: StockCode becomes the type field, and the title lasts until
// OnInitialUpdate.
const CRuntimeClass* CTransTotalView::SetupPageKind()
{
    m_pGrid->SetTitle("OnHand Trans Total");
    m_sTypeField = "StockCode";
    SetTypeValueText("", FALSE);
    return nullptr;
}

// For a stock named Main the title is Main- followed by the translated words. They are translated
// here at once, unlike in the journal, where ShownTitle does it.
void CTransTotalView::OnInitialUpdate()
{
    CString strName;
    if (ReadStockName(m_sTypeValue, strName))
    {
        m_strStockName = strName;
        m_pGrid->SetTitle(strName + "-" + TranslateText("Trans Total"));
    }
    else
    {
        m_pGrid->SetTitle(TranslateText("Trans Total"));
    }
    CBasicListViewEx::OnInitialUpdate();
}

// The base fills the menu first, so the reports follow its items, between two separators. A new
// report needs a row in the table, an ON_COMMAND line and a handler; the loop adds only the menu
// item.
void CTransTotalView::BuildContextMenu(CMenu* pMenu)
{
    CBasicListViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    for (const CategoryReport& report : kCategoryReports)
        pMenu->AppendMenu(MF_STRING, report.nID, TranslateText(report.pszText));
    pMenu->AppendMenu(MF_SEPARATOR);
}

// Only the stock limits the print: this list asks for no date range, so there is no further
// condition to add.
void CTransTotalView::GetReportFilter(CString& strFilter)
{
    strFilter = "Code=" + SqlQuote(m_sTypeValue);
}

void CTransTotalView::GetReportName(CString& strName)
{
    strName = "Trans Total";
}

// The template is looked up before the print window is opened, so a title that is not in the
// template list gives a message and no empty window. If no print view can be opened, the method
// ends without a message.
void CTransTotalView::PrintRptFile(const CString& strTitle, BOOL bPreview)
{
    if (!HasTemplate(strTitle))
    {
        ShowMissingReport(TranslateText("Can't Find Rpt File:%s!"), strTitle);
        return;
    }
    CRptPrintView* pView = OpenReportPrintView(TranslateText("Print"));
    if (!pView) return;
    // The command goes out only after the report is loaded, since the view would have nothing to
    // print before. SendMessage returns when the view has handled it. The category handlers all
    // pass TRUE and so get the preview.
    if (pView->LoadReport(strTitle, CString(), CString(), FALSE, CString()))
        pView->SendMessage(WM_COMMAND, bPreview ? ID_LIST_PRINT_PREVIEW : ID_LIST_PRINT);
    else
        ShowMissingReport("Can't Find Rpt File:%s!", strTitle);
}

// A shown row is a sum and may stand for several OnHand rows, so there is no single record behind
// it to delete.
void CTransTotalView::OnUpdateNoDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// Row 0 of the table, ProdTotal, opened as a preview.
void CTransTotalView::OnProdTotal()
{
    PrintRptFile(kCategoryReports[0].pszTitle, TRUE);
}

// Row 1, SemiProdTotal.
void CTransTotalView::OnSemiProdTotal()
{
    PrintRptFile(kCategoryReports[1].pszTitle, TRUE);
}

// Row 2, StockMateTotal.
void CTransTotalView::OnStockMateTotal()
{
    PrintRptFile(kCategoryReports[2].pszTitle, TRUE);
}

// Row 3, WorkroomMateTotal, the last one: the table must not become shorter than four rows while
// this index is used.
void CTransTotalView::OnWorkroomMateTotal()
{
    PrintRptFile(kCategoryReports[3].pszTitle, TRUE);
}
