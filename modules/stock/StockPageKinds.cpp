// The rows of the stock pages.
#include "modules/stock/StockPageKinds.h"

#include "common/Rights.h"
#include "grid/DLGrid.h"
#include "posting/StockCountCheck.h"

namespace
{

// The alignment values that end each column row: 0 is left and 2 is centred. The value 1, right,
// is not needed here, but the lists in StockPageViews.cpp use it.
constexpr int kKindLeft = 0;
constexpr int kKindCentred = 2;

// The stocks of the second header row; the stock lookup belongs to the
// master-data module.
constexpr PageKindHeadCtrl kExchangeHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo", InOutHeadPlace::Left},
    {254, "In Stock", "InStock", "CStkNameCombo", InOutHeadPlace::Right}};
// A kind with one stock keeps it in InStock, under the same control number 254 as the receiving
// stock of an exchange. The number equals kInStockCtrlId in StockPageDlgs.h, so the two have to be
// changed together.
constexpr PageKindHeadCtrl kStockCheckHead[] = {
    {254, "Stock To Check", "InStock", "CStkNameCombo", InOutHeadPlace::Left}};
// The same field and place as in the stock check; only the caption differs.
constexpr PageKindHeadCtrl kStockInitHead[] = {
    {254, "仓库", "InStock", "CStkNameCombo", InOutHeadPlace::Left}};
// Good/bad exchange has one stock, not two: the header offers no Out Stock.
constexpr PageKindHeadCtrl kGoodBadHead[] = {
    {254, "In Stock", "InStock", "CStkNameCombo", InOutHeadPlace::Left}};

// Each row gives the result field, the SQL expression behind it, the caption, the field type, the
// width and the alignment. The expression is empty where the field's own name is enough. Both
// stocks are shown here by their codes, so no joined name is needed.
constexpr ListColumnSpec kExchangeColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kKindCentred},
    {"Code", "", "PageCode", GridFieldString, 75, kKindLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kKindCentred},
    {"OutStock", "", "Out Stock", GridFieldString, 75, kKindLeft},
    {"InStock", "", "In Stock", GridFieldString, 75, kKindLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kKindLeft},
    {"CreateDate", "", "CreateDate", GridFieldDate, 75, kKindLeft}};
// The kinds with one stock: state, code, date, the stock's name under its
// caption, notes.
constexpr ListColumnSpec kStockCheckColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kKindLeft},
    {"Code", "", "PageCode", GridFieldString, 75, kKindLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kKindLeft},
    {"DesStockName", "StockWorkroom1.Name", "Stock For Check", GridFieldString, 75, kKindLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kKindLeft}};
// DesStockName is an alias and not a column of InOut, so the row also gives the expression
// StockWorkroom1.Name: SQL does not know a select alias in a Where clause. The list's query has to
// join the stock table under the name StockWorkroom1. A page whose InStock is A1 then shows the
// name of stock A1, not the code.
constexpr ListColumnSpec kStockInitColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kKindLeft},
    {"Code", "", "PageCode", GridFieldString, 75, kKindLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kKindLeft},
    {"DesStockName", "StockWorkroom1.Name", "Stock", GridFieldString, 75, kKindLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kKindLeft}};
// The stock's code is captioned "ExtSupp", as the page has always shown it.
constexpr ListColumnSpec kGoodBadColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kKindCentred},
    {"Code", "", "PageCode", GridFieldString, 75, kKindLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kKindCentred},
    {"DesStockName", "StockWorkroom1.Name", "Stock/Workroom", GridFieldString, 75, kKindLeft},
    {"InStock", "", "ExtSupp", GridFieldString, 75, kKindLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kKindLeft}};

// The editor, list and grid are named by strings, which have to match the classes in
// RegisterStockModule; a misspelt one still compiles. Designated initializers have to follow the
// order in which PageKind declares its members, and a member left out keeps its default. The
// control numbers 253 and 254 in the head row are those of kOutStockCtrlId, whose notification
// CInOutDlg handles, and kInStockCtrlId.
const PageKind kExchange{.pszEditor = "CInOutDlg",
                         .pszFormTitle = "Exchange",
                         .nFormCode = 8,
                         .nModuleID = RightsByte::Exchange,
                         .nTypeCode = InOutTypeCode::InOut,
                         .pszList = "CInOutView",
                         .pszListTitle = "Exchange List",
                         .pszGrid = "CInOutDtlGrid",
                         .head = kExchangeHead,
                         .columns = kExchangeColumns};
// Like the exchange and good/bad rows, this one sets no pfnOwnCheck; only the opening stock brings
// a check routine of its own in its row.
const PageKind kStockCheck{.pszEditor = "CStockCheckDlg",
                           .pszFormTitle = "Stock Check",
                           .nFormCode = 5,
                           .nModuleID = RightsByte::StockCheck,
                           .nTypeCode = InOutTypeCode::StockCheck,
                           .pszList = "CStockCheckView",
                           .pszListTitle = "Stock Check List",
                           .pszGrid = "CStockCheckDtlGrid",
                           .head = kStockCheckHead,
                           .columns = kStockCheckColumns};
// The opening stock has no page-kind number of its own: its rights are
// those of the stock set-up, and only its own list and editor check it.
const PageKind kStockInit{.pszEditor = "CStockInitDlg",
                          .pszFormTitle = "OnHand Initial",
                          .nFormCode = 31,
                          .nModuleID = RightsByte::SetupStock,
                          .nTypeCode = InOutTypeCode::StockInit,
                          .pszList = "CStockInitView",
                          .pszListTitle = "OnHand Initial List",
                          .pfnOwnCheck = &CheckStockInit,
                          .pszGrid = "CStockInitDtlGrid",
                          .head = kStockInitHead,
                          .columns = kStockInitColumns};
// The header holds one stock, and the list shows it twice: first its name through DesStockName,
// then its code straight from InStock.
const PageKind kGoodBad{.pszEditor = "CGoodBadDlg",
                        .pszFormTitle = "GoodBad Exchange",
                        .nFormCode = 46,
                        .nModuleID = RightsByte::GoodBadExchange,
                        .nTypeCode = InOutTypeCode::GoodBad,
                        .pszList = "CGoodBadView",
                        .pszListTitle = "GoodBad Exchange List",
                        .pszGrid = "CGoodBadDtlGrid",
                        .head = kGoodBadHead,
                        .columns = kGoodBadColumns};

} // namespace

// Gives the one row of this file, not a copy. It lives as long as the program, so a page may keep
// the reference, and CInOutDlg and CInOutView work from the same object.
const PageKind& ExchangeKind()
{
    return kExchange;
}

// Shared by CStockCheckDlg and CStockCheckView, so a column or caption changed in the row needs no
// change in either class.
const PageKind& StockCheckKind()
{
    return kStockCheck;
}

// Shared by CStockInitDlg and CStockInitView. The rule that a started system locks the page is not
// in the row; the editor adds it.
const PageKind& StockInitKind()
{
    return kStockInit;
}

// Shared by CGoodBadDlg and CGoodBadView.
const PageKind& GoodBadKind()
{
    return kGoodBad;
}
