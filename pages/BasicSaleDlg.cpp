/*
 * Gives the rows of the Sale table an editor form and a list. On creation the editor sets its type
 * and key field first, then lets the base class make the window, then fills the employee combo. A
 * customer picked by the user comes in as WM_LOOKUPCHANGED and passes through FillPartner into the
 * address controls and on to the sub grids. The list half filters one table of columns by a bit
 * per list kind and hands the outcome, with a single query, to the common list setup.
 */
#include "pages/BasicSaleDlg.h"
#include "common/Rights.h"
#include "pages/PageEditorSteps.h"
#include "pages/TradePageList.h"

#include <iterator>
#include <vector>

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/app/DBWinApp.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DataInputViewEx.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "grid/LookupCombos.h"
#include "platform/data/SqlQuote.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

// ------------------------------------------------------------ the editor

IMPLEMENT_DYNCREATE(CBasicSaleDlg, CPageDataInputViewEx)

BEGIN_MESSAGE_MAP(CBasicSaleDlg, CPageDataInputViewEx)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
END_MESSAGE_MAP()

CBasicSaleDlg::CBasicSaleDlg()
{
    m_strTableName = "Sale";
}

// The message handler only forwards to the virtual OnCreatePage, so a derived editor changes
// creation by overriding that and needs no message map entry of its own.
int CBasicSaleDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreatePage(lpCreateStruct);
}

int CBasicSaleDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    // Type column, type value and key column are settled before the base class handles creation.
    // CreateHeadCtrls binds its hidden type control to m_strTypeFieldName and m_strTypeValue, so
    // both must be set by the time it runs.
    m_strTypeFieldName = "TypeCode";
    InitTypeCode();
    SetKeyFieldName("Code");
    // Answering WM_CREATE with -1 makes Windows destroy the window, so a failed base creation is
    // passed on at once. The employee combo is looked up by control id and therefore comes last;
    // without such a combo on the form the refill does nothing.
    if (CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    RefillPageEmployees(*this, kPageEmployeeCtrlId);
    return 0;
}

LRESULT CBasicSaleDlg::OnLookupChanged(WPARAM wParam, LPARAM lParam)
{
    // Only a customer the user picked; one set while loading a page keeps
    // the page's own header.
    if (wParam == kSaleCustomerCtrlId && lParam == 0) FillPartner();
    return 0;
}

void CBasicSaleDlg::CreateHeadCtrls()
{
    CPageDataInputViewEx::CreateHeadCtrls();
    // The control ids matter beyond the layout: FillPartner writes to 254 to 258 and 260 by
    // number, and a control missing under its id is skipped without a message. Change an id here
    // and there together.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "编号", "Code", kFieldString, 1,
                "62.1569%", "23.3937%", "68", "16", "71.0784%", "22.0758%", "104", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 252, "Order Date", "SaleDate", kFieldDate, 1,
                "62.1569%", "17.7924%", "68", "16", "71.0784%", "16.9687%", "104", "24", 1, 1, "");
    if (CDbObject* pCust = AddDbObject(RUNTIME_CLASS(CCustCombo), kSaleCustomerCtrlId, "Customer",
                                       "CustCode", kFieldString, 1, "18.7255%", "10.8731%", "33",
                                       "16", "24.8039%", "10.8731%", "257", "24", 1, 1, ""))
        pCust->SetExtSize(650, 300);
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 254, "Address", "Address", kFieldString, 1, "18.4314%",
                "16.9687%", "33", "16", "24.8039%", "16.8040%", "257", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 256, "Contact", "Contact", kFieldString, 1, "18.5294%",
                "28.0066%", "50", "16", "24.8039%", "27.8418%", "257", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 255, "Post", "Post", kFieldString, 1, "18.5294%",
                "22.0758%", "33", "16", "24.8039%", "22.0758%", "257", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 257, "Tel", "Tel", kFieldString, 1, "18.5294%",
                "33.9374%", "33", "16", "24.8039%", "33.9374%", "257", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 258, "Fax", "Fax", kFieldString, 1, "18.4314%",
                "40.0329%", "33", "16", "24.8039%", "40.0329%", "257", "24", 1, 1, "");
    // Caption and column differ: what the user sees as Contract Code is stored in Haiguan.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 264, "Contract Code", "Haiguan", kFieldString, 1,
                "62.1569%", "12.3558%", "78", "16", "71.0784%", "10.8731%", "104", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 265, "Customer Page Code", "CustPageNo", kFieldString, 1,
                "62.1569%", "27.5124%", "68", "16", "71.0784%", "26.0297%", "104", "24", 1, 1, "");
    if (CDbObject* pPay = AddDbObject(RUNTIME_CLASS(CPayStyleCombo), 263, "Rev Style",
                                      "PayStyleCode", kFieldString, 1, "62.1569%", "33.1137%", "68",
                                      "16", "71.0784%", "32.6194%", "104", "24", 1, 1, ""))
        pPay->SetExtSize(650, 300);
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 260, "Ship Address", "ShipAddress", kFieldString, 1,
                "62.1569%", "37.3970%", "68", "16", "71.0784%", "35.9143%", "104", "24", 1, 1, "");
    // No header ship date: Sale has no such column (each line carries its
    // own), and a field bound to it would make every save fail.
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 267, "Notes", "Notes", kFieldString, 1, "9.8039%",
                "72.9819%", "33", "16", "9.8039%", "77.2652%", "80.2941%", "10.8649%", 1, 1, "");
    // ShowPageLinesTotal finds this control through a dynamic_cast to CPrintEdit. For a Sale page
    // it shows and stores nothing when that cast fails, so a replacement class has to derive from
    // CPrintEdit.
    AddDbObject(RUNTIME_CLASS(CReadOnlyEdit), kSaleTotalCtrlId, "All Total", "Total",
                kFieldTotalMoney, 1, "72.3529%", "73.1466%", "33", "16", "78.5294%", "73.1466%",
                "104", "24", 1, 1, "");
    // Hidden: carries the page type into every new page.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kStyleCodeCtrlId, "类型", m_strTypeFieldName,
                kFieldNumber, 1, "24.8039%", "10.8731%", "142", "16", "24.8039%", "10.8731%", "142",
                "24", 0, 0, m_strTypeValue);
    // The sale module's line grid, found by its class name; the view
    // collects it as the first sub page once the layout is loaded.
    if (const CRuntimeClass* pGrid = GetRuntimeClassByName("CSaleDetailGrid"))
        AddDbObject(pGrid, kSaleDetailGridId, "", "", kFieldString, 1, "9.8039%", "75%", "33", "16",
                    "9.2157%", "45.4695%", "80.2941%", "25.8649%", 1, 1, "");
}

BOOL CBasicSaleDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // The tables are handled in this order and the first failure ends the work. Renaming A1 to A2
    // changes SaleCode in PO, then in SaleDtl; if the second step fails, the PO rows already carry
    // A2, so the caller has to roll back on FALSE.
    return RenamePageLinks({"PO", "SaleDtl"}, "SaleCode", strNewCode, strOldCode);
}

void CBasicSaleDlg::UpdateTotal()
{
    // Column 0 of the grid is summed: lines of 10.50 and 20.25 show 30.75 in the total field, in
    // money format. The same sum goes into Sale.Total only if the page has a code and its Checked
    // is 0 or null.
    ShowPageLinesTotal(*this, "Sale", kSaleTotalCtrlId, kSaleDetailGridId);
}

void CBasicSaleDlg::FillPartner()
{
    // The cast also gives null when the control under this id is of another class, and the header
    // then stays as it is.
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kSaleCustomerCtrlId));
    if (!pCombo) return;
    // The SQL texts below put no quotes around %s, so SqlQuote has to deliver the complete
    // literal. The one result serves both queries.
    const CString strCode = SqlQuote(pCombo->GetCode());
    CString strSql;
    strSql.Format("Select * from Cust Where Code=%s", strCode.GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return;
    // The early return would skip the CloseSet further down, so the set is closed here as well.
    if (pSet->IsEOF())
    {
        CloseSet(pSet);
        return;
    }
    // Testing the control first lets a layout leave out any of these fields without stopping the
    // others from being filled.
    auto setText = [this](UINT nID, const CString& strText)
    {
        if (CWnd* pWnd = GetDlgItem(nID)) pWnd->SetWindowText(strText);
    };
    setText(256, GetFieldString(pSet, "ContactName"));
    setText(257, GetFieldString(pSet, "Tel1"));
    setText(258, GetFieldString(pSet, "Fax"));
    // One value serves both the customer's address (254) and the ship address (260), so picking a
    // customer replaces a ship address the user has already typed.
    const CString strAddress = GetFieldString(pSet, "Address");
    setText(254, strAddress);
    setText(260, strAddress);
    setText(255, GetFieldString(pSet, "Post"));
    CloseSet(pSet);

    strSql.Format("Select CustContact.* from CustContact Left Join Cust On "
                  "CustContact.CustCode=Cust.Code Where CustCode=%s",
                  strCode.GetString());
    pSet = OpenSet(strSql);
    if (!pSet) return;
    setText(256, GetFieldString(pSet, "ContactName"));
    CloseSet(pSet);
    RequerySubPages();
}

// Sub pages are visited by index, and one that is not a CDLDBGrid is passed over. Each grid has
// its columns fitted after its own requery, when the new lines are there to measure.
void CBasicSaleDlg::RequerySubPages()
{
    RequeryGridSubPages(*this);
}

// ------------------------------------------------------------- the list

IMPLEMENT_DYNCREATE(CBasicSaleView, CBasicPageViewEx)

namespace
{
// The lists that show a column, one bit per SaleListKind.
constexpr unsigned kInPages = 1u << static_cast<int>(SaleListKind::Pages);
constexpr unsigned kInOrders = 1u << static_cast<int>(SaleListKind::Orders);
constexpr unsigned kInStockUp = 1u << static_cast<int>(SaleListKind::StockUpOrders);
// The enumerators count from 0, so the bits are 1 for Pages, 2 for Orders and 4 for StockUpOrders,
// and kInAll is 7. A new kind needs its own bit here and its own entry in the array of
// SetupSaleList.
constexpr unsigned kInAll = kInPages | kInOrders | kInStockUp;

// Ties a column's description to the mask of the lists that show it, so a column shared by several
// lists is described once.
struct SaleListColumn
{
    unsigned nLists;
    ListColumnSpec column;
};

// Every column of the sale lists, in the order each list shows its own.
const SaleListColumn kSaleListColumns[] = {
    {kInAll, {"Checked", "", "CurState", GridField3State, kTradeListColumnWidth, 2}},
    {kInAll, {"Code", "", "PageCode", GridFieldString, kTradeListColumnWidth}},
    {kInAll, {"SaleDate", "", "Order Date", GridFieldDate, kTradeListColumnWidth, 2}},
    {kInAll, {"CustCode", "", "Customer Code", GridFieldString, kTradeListColumnWidth}},
    {kInAll, {"CustName", "Cust.Name", "Customer Name", GridFieldString, kTradeListColumnWidth}},
    {kInPages | kInOrders,
     {"Total", "", "SubTotal", GridFieldTotalMoney, kTradeListColumnWidth, 1}},
    {kInStockUp, {"TotalQty", "", "TotalQty", GridFieldNumber, kTradeListColumnWidth, 1}},
    {kInPages | kInStockUp, {"Notes", "", "Notes", GridFieldNotes, kTradeListColumnWidth}},
    {kInAll, {"EmplName", "Empl.Name", "Sales", GridFieldString, kTradeListColumnWidth}},
    {kInAll, {"CreateDate", "", "CreateDate", GridFieldDate, kTradeListColumnWidth}},
    {kInOrders | kInStockUp, {"CaclMRP", "", "CaclMRP", GridFieldBool, kTradeListColumnWidth, 2}},
};

// Copies the columns whose mask holds the kind's bit and keeps the table's order. For Orders the
// bit is 2: Total has mask 3 and stays, since 3 & 2 is 2, while Notes has mask 5 and drops out,
// since 5 & 2 is 0.
std::vector<ListColumnSpec> SaleListColumns(SaleListKind kind)
{
    const unsigned nList = 1u << static_cast<int>(kind);
    std::vector<ListColumnSpec> columns;
    for (const SaleListColumn& c : kSaleListColumns)
        if (c.nLists & nList) columns.push_back(c.column);
    return columns;
}
} // namespace

void CBasicSaleView::SetupList()
{
    SetupSaleList(SaleListKind::Pages);
}

// The kind chooses only the columns. Query, table and rights bytes are the same for all three
// lists, and the page type comes separately from m_sTypeValue, so the two have to agree.
void CBasicSaleView::SetupSaleList(SaleListKind kind)
{
    // Built once, at the first call, and then shared by the views. The kind's number is the index,
    // so the entries must stand in the order of the enumerators.
    static const std::vector<ListColumnSpec> columns[] = {
        SaleListColumns(SaleListKind::Pages), SaleListColumns(SaleListKind::Orders),
        SaleListColumns(SaleListKind::StockUpOrders)};
    // Kinds other than 0, 1 and 2 (the stock-up orders, 4) have no rights
    // byte here: every user sees every such page.
    const TradePageList list = {
        "Select Sale.*, Cust.Name As CustName, Empl.Name AS EmplName from (Sale Left "
        "Join Cust On Sale.CustCode=Cust.Code) LEFT JOIN Empl ON Sale.EmplCode=Empl.Code",
        "Sale",
        {RightsByte::SaleQuote, RightsByte::SaleOrder, RightsByte::SaleReturn},
        columns[static_cast<int>(kind)]};
    // CustName and EmplName in the query are the names under which the column table lists those
    // fields. Left joins keep a page whose customer or employee has no match. The lambda captures
    // this, so it may run only while the view exists.
    SetupTradePageList(*m_pGrid, list, m_sTypeValue, [this] { return SetupPageKind(); });
}
