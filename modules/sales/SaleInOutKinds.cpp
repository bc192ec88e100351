// The rows of the sale stock pages.
#include "modules/sales/SaleInOutKinds.h"

#include "common/Rights.h"
#include "grid/DLGrid.h"

namespace
{

// The pages with their customer's name and their stocks' names.
constexpr const char* kSaleStockPagesSql =
    "Select InOut.*, Cust.Name AS CustName, StockWorkroom.Name As SourceStockName, "
    "StockWorkroom1.Name As DesStockName  from ((InOut Left Join StockWorkroom On "
    "InOut.OutStock=StockWorkroom.Code) LEFT JOIN Cust ON InOut.CustCode=Cust.Code )  Left Join "
    "StockWorkroom As StockWorkroom1 On InOut.InStock=StockWorkroom1.Code";

// The second header row: the source page or the customer at the right
// (control 257), the stock at the left. The stock lookup belongs to the
// master-data module.
constexpr PageKindHeadCtrl kSaleOutHead[] = {
    {257, "Sale Order", "PageCode", "CSaleCombo", InOutHeadPlace::Right},
    {253, "Out Stock", "OutStock", "CStkNameCombo", InOutHeadPlace::Left}};
// The source return sits in the same control and field as the delivery's order, but the stock is
// the receiving one, so it uses control 254 and the field InStock.
constexpr PageKindHeadCtrl kSaleRetInHead[] = {
    {257, "销售退货单", "PageCode", "CSaleReturnCombo", InOutHeadPlace::Right},
    {254, "In Stock", "InStock", "CStkNameCombo", InOutHeadPlace::Left}};
// Here 257 fills CustCode instead of PageCode: a quick sale names its customer directly and has no
// source page.
constexpr PageKindHeadCtrl kSaleQuickHead[] = {
    {257, "Cust", "CustCode", "CCustCombo", InOutHeadPlace::Right},
    {253, "Out Stock", "OutStock", "CStkNameCombo", InOutHeadPlace::Left}};

// Captions and fields cross over: the caption PageCode stands above the field Code, the page's own
// code, while the field PageCode holds the source order and is captioned Relate Sale Order.
// CustName is an alias in the query, so its row also gives the real column Cust.Name.
constexpr ListColumnSpec kSaleOutColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"InOutDate", "", "Date", GridFieldDate, 75},
    {"OutStock", "", "Out Stock", GridFieldString, 75},
    {"CustName", "Cust.Name", "CustName", GridFieldString, 75},
    {"PageCode", "", "Relate Sale Order", GridFieldString, 75},
    {"Notes", "", "Notes", GridFieldNotes, 75}};
// DesStockName comes from the second join of the stock table, the one on InStock, hence the full
// name StockWorkroom1.Name.
constexpr ListColumnSpec kSaleRetInColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30},
    {"PageCode", "", "Relate Sale Return", GridFieldString, 75},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"InOutDate", "", "Date", GridFieldDate, 75},
    {"DesStockName", "StockWorkroom1.Name", "In Stock", GridFieldString, 75},
    {"Notes", "", "Notes", GridFieldNotes, 75}};
// Has no source page column, and adds the page's Total as money. Out Stock shows the stock's code
// as stored in InOut, not the SourceStockName the query also selects.
constexpr ListColumnSpec kSaleQuickColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"InOutDate", "", "Date", GridFieldDate, 75},
    {"OutStock", "", "Out Stock", GridFieldString, 75},
    {"Total", "", "TotalAmount", GridFieldTotalMoney, 75},
    {"CustName", "Cust.Name", "CustName", GridFieldString, 75},
    {"Notes", "", "Notes", GridFieldNotes, 75}};

// Editor, list and grid are named as text, so the compiler does not notice when a class is
// renamed; these strings must be changed with it. The designated fields must also stay in the
// order PageKind declares them.
const PageKind kSaleOut{.pszEditor = "CSaleOutDlg",
                        .pszFormTitle = "Sale Out",
                        .nFormCode = 6,
                        .nModuleID = RightsByte::SaleOut,
                        .nTypeCode = InOutTypeCode::SaleOut,
                        .pszList = "CSaleOutView",
                        .pszListTitle = "Sale Out List",
                        .pszGrid = "CSaleOutDtlGrid",
                        .head = kSaleOutHead,
                        .columns = kSaleOutColumns,
                        .pszListSql = kSaleStockPagesSql};
// pszListSql is left at its default here, unlike in the other two kinds. The DesStockName column
// relies on the alias StockWorkroom1 being in the SQL the list runs.
const PageKind kSaleRetIn{.pszEditor = "CSaleRetInDlg",
                          .pszFormTitle = "Sale Return In",
                          .nFormCode = 21,
                          .nModuleID = RightsByte::SaleReturnIn,
                          .nTypeCode = InOutTypeCode::SaleRetIn,
                          .pszList = "CSaleRetIn",
                          .pszListTitle = "Sale Return In List",
                          .pszGrid = "CSaleRetInDtlGrid",
                          .head = kSaleRetInHead,
                          .columns = kSaleRetInColumns};
// Shares its SQL with the delivery, so a change to that query's aliases affects both lists.
const PageKind kSaleQuick{.pszEditor = "CSaleQuickDlg",
                          .pszFormTitle = "Sale Quick",
                          .nFormCode = 44,
                          .nModuleID = RightsByte::SaleQuick,
                          .nTypeCode = InOutTypeCode::SaleQuick,
                          .pszList = "CSaleQuickView",
                          .pszListTitle = "Sale Quick List",
                          .pszGrid = "CSaleQuickDtlGrid",
                          .head = kSaleQuickHead,
                          .columns = kSaleQuickColumns,
                          .pszListSql = kSaleStockPagesSql};

} // namespace

// Hands out the one constant row, which lives as long as the program, so a caller may keep the
// reference. The CSaleOutDlg constructor passes it to the common stock-page editor.
const PageKind& SaleOutKind()
{
    return kSaleOut;
}

const PageKind& SaleRetInKind()
{
    return kSaleRetIn;
}

const PageKind& SaleQuickKind()
{
    return kSaleQuick;
}
