// The rows of the purchase stock pages.
#include "modules/purchasing/PurcInOutKinds.h"

#include "common/Rights.h"
#include "grid/DLGrid.h"

namespace
{

// The pages with their supplier's name and their stocks' names.
constexpr const char* kSupplierPagesSql =
    "Select InOut.*, Supp.Name AS SuppName, StockWorkroom.Name As SourceStockName, "
    "StockWorkroom1.Name As DesStockName  from ((InOut Left Join StockWorkroom On "
    "InOut.OutStock=StockWorkroom.Code) LEFT JOIN Supp ON InOut.SuppCode=Supp.Code )  Left Join "
    "StockWorkroom As StockWorkroom1 On InOut.InStock=StockWorkroom1.Code";

// The second header row: the source page or the supplier at the right
// (control 257), the stock at the left. The stock and supplier lookups
// belong to the master-data module.
constexpr PageKindHeadCtrl kPurcInHead[] = {
    {257, "Purchase Order", "PageCode", "CPurcCombo", InOutHeadPlace::Right},
    {254, "In Stock", "InStock", "CStkNameCombo", InOutHeadPlace::Left}};
// PageCode holds the code of the return order here, as it holds the purchase order on a receipt.
// Goods leave the stock, so the left lookup fills OutStock and has its own control id, 253, where
// the other two pages use 254 for InStock.
constexpr PageKindHeadCtrl kPurcRetOutHead[] = {
    {257, "Purchase Return", "PageCode", "CPurcReturnCombo", InOutHeadPlace::Right},
    {253, "Out Stock", "OutStock", "CStkNameCombo", InOutHeadPlace::Left}};
// Control 257 fills SuppCode here and not PageCode, so the header of a quick purchase names no
// source page. Code that tests for 257 must therefore know which page it is on.
constexpr PageKindHeadCtrl kPurcQuickHead[] = {
    {257, "Supp", "SuppCode", "CSuppCombo", InOutHeadPlace::Right},
    {254, "In Stock", "InStock", "CStkNameCombo", InOutHeadPlace::Left}};

// In Stock shows the stock's code and sorts and filters by its name.
constexpr ListColumnSpec kPurcInColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"InOutDate", "", "Date", GridFieldDate, 75},
    {"InStock", "Stockworkroom1.Name", "In Stock", GridFieldString, 75},
    {"PageCode", "", "Relate Purchase Order", GridFieldString, 75},
    {"SuppName", "Supp.Name", "SuppName", GridFieldString, 75},
    {"Notes", "", "Notes", GridFieldNotes, 75}};
// These columns name plain page fields only, with no supplier or stock name, which suits a kind
// that sets no list query of its own. A SuppName column here would also need a query with that
// join in kPurcRetOut.
constexpr ListColumnSpec kPurcRetOutColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30},
    {"PageCode", "", "Relate Purchase Return", GridFieldString, 75},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"InOutDate", "", "Date", GridFieldDate, 75},
    {"OutStock", "", "Out Stock", GridFieldString, 75},
    {"Notes", "", "Notes", GridFieldNotes, 75}};
// DesStockName and SuppName are aliases made by kSupplierPagesSql, so the second entry gives the
// joined field behind each. Those entries have to follow any change of the join aliases in that
// query. Unlike the receipt list, this one shows the stock's name and not its code.
constexpr ListColumnSpec kPurcQuickColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"InOutDate", "", "Date", GridFieldDate, 75},
    {"DesStockName", "Stockworkroom1.Name", "In Stock", GridFieldString, 75},
    {"Total", "", "TotalAmount", GridFieldTotalMoney, 75},
    {"SuppName", "Supp.Name", "SuppName", GridFieldString, 75},
    {"Notes", "", "Notes", GridFieldNotes, 75}};

// Editor, list and grid are given as class names in text, so a renamed class has to be changed
// here too; the compiler will not notice a mismatch. The named members must stay in the order
// PageKind declares them, and those left out take their defaults.
const PageKind kPurcIn{.pszEditor = "CPurcInDlg",
                       .pszFormTitle = "Purchase In",
                       .nFormCode = 7,
                       .nModuleID = RightsByte::PurchaseIn,
                       .nTypeCode = InOutTypeCode::PurcIn,
                       .pszList = "CPurcInView",
                       .pszListTitle = "Purchase In List",
                       .pszGrid = "CPurcInDtlGrid",
                       .head = kPurcInHead,
                       .columns = kPurcInColumns,
                       .pszListSql = kSupplierPagesSql};
// No pszListSql is set, so the member keeps its default. The list class is named without the View
// ending that the other two kinds have, and the string must stay as it is.
const PageKind kPurcRetOut{.pszEditor = "CPurcRetOutDlg",
                           .pszFormTitle = "Purchase Return Out",
                           .nFormCode = 23,
                           .nModuleID = RightsByte::PurchaseReturnOut,
                           .nTypeCode = InOutTypeCode::PurcRetOut,
                           .pszList = "CPurcRetOut",
                           .pszListTitle = "Purchase Return Out List",
                           .pszGrid = "CPurcRetOutDtlGrid",
                           .head = kPurcRetOutHead,
                           .columns = kPurcRetOutColumns};
// The supplier query is needed because two of the columns, DesStockName and SuppName, exist only
// in its result.
const PageKind kPurcQuick{.pszEditor = "CPurcQuickDlg",
                          .pszFormTitle = "Purc Quick",
                          .nFormCode = 45,
                          .nModuleID = RightsByte::PurcQuick,
                          .nTypeCode = InOutTypeCode::PurcQuick,
                          .pszList = "CPurcQuickView",
                          .pszListTitle = "Purc Quick List",
                          .pszGrid = "CPurcQuickDtlGrid",
                          .head = kPurcQuickHead,
                          .columns = kPurcQuickColumns,
                          .pszListSql = kSupplierPagesSql};

} // namespace

// The records are local to this file, so these functions are the way to them from outside. The
// reference is to a constant that lasts for the whole run, so a caller may keep it.
const PageKind& PurcInKind()
{
    return kPurcIn;
}

// The CPurcRetOutDlg constructor passes this record to its base, so the editor and the record that
// names it must stay paired.
const PageKind& PurcRetOutKind()
{
    return kPurcRetOut;
}

// Each call gives the same object, so the address can serve to compare kinds.
const PageKind& PurcQuickKind()
{
    return kPurcQuick;
}
