// The rows of the production page kinds.
#include "modules/production/ProductionPageKinds.h"

#include "common/Rights.h"
#include "grid/DLGrid.h"

namespace
{

// Holds the constant tables that set the production and outsourcing pages apart. For a stock page
// these are three header controls, the list's columns and a PageKind row that names both; the two
// order kinds leave the header empty and bring a list select of their own. The tables sit in an
// unnamed namespace, so other files reach a row only through the accessor functions at the end,
// which hand out const references. Editor, list, grid and lookup classes are named as text, so the
// compiler does not notice when such a class is renamed.
constexpr int kColLeft = 0;
// The value skips 1 because that code means right alignment, as kStepRight in Routings.cpp shows.
constexpr int kColCentred = 2;

// Each kind's default header holds its two stocks and the produce order.
constexpr PageKindHeadCtrl kTakeHead[] = {{253, "Out Stock", "OutStock", "CStkNameCombo"},
                                          {254, "Workroom", "InStock", "CStkNameCombo"},
                                          {257, "Produce Order", "PageCode", "CProduceOrderCombo"}};
// Material flows against the direction of a take, so the workroom is the OutStock and the
// warehouse the InStock. The ids stay bound to their fields in all the header tables: 253 to
// OutStock, 254 to InStock, 257 to PageCode. Only sequence, captions and lookup classes may
// differ, and here the workroom and the order each have a lookup made for returns.
constexpr PageKindHeadCtrl kReturnHead[] = {
    {254, "In Stock", "InStock", "CStkNameCombo"},
    {253, "Workroom", "OutStock", "CReturnMateWorkroomCombo"},
    {257, "Produce Order", "PageCode", "CReturnMateOrderCombo"}};
// The order leads the row, and its lookup is the class the receipt uses too, not the
// CProduceOrderCombo of take and add material.
constexpr PageKindHeadCtrl kProduceRetHead[] = {
    {257, "Produce Order", "PageCode", "CProduceOrderOrStoppedCombo"},
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};

// The receipt's stock stands right of the order, so the three lookups share
// one row without covering each other; the add-material header keeps the
// order of its default controls.
constexpr PageKindHeadCtrl kProduceInHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CProduceOrderOrStoppedCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};
// Equal to kTakeHead entry by entry, yet a table of its own, so that a change to one kind's header
// leaves the other alone.
constexpr PageKindHeadCtrl kAddMateHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {254, "Workroom", "InStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CProduceOrderCombo"}};

// Field names and captions cross over here: the page's own number is the field Code, captioned
// "PageCode", while the field PageCode holds the code of the order the page belongs to. Swapping
// the two by their captions would show the wrong number. InStock is captioned as the department
// because a take moves material from a stock into a workroom.
constexpr ListColumnSpec kTakeColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kColLeft},
    {"PageCode", "", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColLeft},
    {"OutStock", "", "Out Stock", GridFieldString, 75, kColLeft},
    {"InStock", "", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft}};
// The mirror of kTakeColumns: the department's caption moves to OutStock, since a return leaves
// the workroom and enters a stock. The fields and their sequence are the same.
constexpr ListColumnSpec kReturnColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kColLeft},
    {"PageCode", "", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColLeft},
    {"OutStock", "", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"InStock", "", "In Stock", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft}};
// The one stock-page list here with an eighth column, CreateDate. Its widths add up to 30 + 7 * 75
// = 555, against 30 + 6 * 75 = 480 for the take list.
constexpr ListColumnSpec kProduceRetColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kColCentred},
    {"PageCode", "", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "", "OutStock", GridFieldString, 75, kColLeft},
    {"InStock", "", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft},
    {"CreateDate", "", "CreateDate", GridFieldDate, 75, kColLeft}};
// The page's own code comes right after the state, and the related order moves behind the two
// stocks. A receipt comes out of the workroom, so OutStock carries the department's caption.
constexpr ListColumnSpec kProduceInColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kColCentred},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"InStock", "", "In Stock", GridFieldString, 75, kColLeft},
    {"PageCode", "", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft}};

// Same sequence as the receipt's list, but the workroom is on the receiving side, as in a take,
// and so its caption is on InStock.
constexpr ListColumnSpec kAddMateColumns[] = {
    {"Checked", "", "CurState", GridField3State, 30, kColCentred},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "", "Out Stock", GridFieldString, 75, kColLeft},
    {"InStock", "", "Workroom", GridFieldString, 75, kColLeft},
    {"PageCode", "", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft}};

// Designated initialisers must follow the order in which PageKind declares its members, and a
// member left out, such as pszListSql here, takes its default. The pszList text has to equal the
// run-time class name that IMPLEMENT_DYNCREATE gives the list in ProductionPageViews.cpp.
const PageKind kTakeMate{.pszEditor = "CTakeMateDlg",
                         .pszFormTitle = "Take Material",
                         .nFormCode = 25,
                         .nModuleID = RightsByte::TakeMaterial,
                         .nTypeCode = InOutTypeCode::TakeMate,
                         .pszList = "CTakeMate",
                         .pszListTitle = "Take Material List",
                         .pszGrid = "CMateInOutDtlGrid",
                         .head = kTakeHead,
                         .columns = kTakeColumns};
// Besides its own header and columns, this kind has a detail grid class that no other row here
// names.
const PageKind kReturnMate{.pszEditor = "CReturnMateDlg",
                           .pszFormTitle = "Return Material",
                           .nFormCode = 26,
                           .nModuleID = RightsByte::ReturnMaterial,
                           .nTypeCode = InOutTypeCode::ReturnMate,
                           .pszList = "CReturnMate",
                           .pszListTitle = "Return Material List",
                           .pszGrid = "CRetMateDtlGrid",
                           .head = kReturnHead,
                           .columns = kReturnColumns};
// The detail grid is the general CInOutDtlGrid, which the outsourced receipt and the outsourced
// return name as well.
const PageKind kProduceRet{.pszEditor = "CProduceRetDlg",
                           .pszFormTitle = "ProduceRet",
                           .nFormCode = 51,
                           .nModuleID = RightsByte::ProduceRet,
                           .nTypeCode = InOutTypeCode::ProduceRet,
                           .pszList = "CProduceRetView",
                           .pszListTitle = "Produce Ret List",
                           .pszGrid = "CInOutDtlGrid",
                           .head = kProduceRetHead,
                           .columns = kProduceRetColumns};
// The form code differs in all ten rows of this file (this one has 24, its neighbours 51 and 27),
// so a row made by copying needs a new number as well as a new type code and rights byte.
const PageKind kProduceIn{.pszEditor = "CProduceInDlg",
                          .pszFormTitle = "Produce In",
                          .nFormCode = 24,
                          .nModuleID = RightsByte::ProduceIn,
                          .nTypeCode = InOutTypeCode::ProduceIn,
                          .pszList = "CProduceInView",
                          .pszListTitle = "Produce In List",
                          .pszGrid = "CProduceInDtlGrid",
                          .head = kProduceInHead,
                          .columns = kProduceInColumns};
// Shares its detail grid class with the two take kinds. What keeps its pages apart from theirs is
// nTypeCode, since stock pages of different kinds are stored in the one table InOut.
const PageKind kAddMate{.pszEditor = "CAddMateDlg",
                        .pszFormTitle = "Add Material",
                        .nFormCode = 27,
                        .nModuleID = RightsByte::AddMaterial,
                        .nTypeCode = InOutTypeCode::AddMate,
                        .pszList = "CAddMate",
                        .pszListTitle = "Add Material List",
                        .pszGrid = "CMateInOutDtlGrid",
                        .head = kAddMateHead,
                        .columns = kAddMateColumns};

// The outsourcing pages hold the outside firm in a stock lookup by default;
// their stored layouts put a supplier lookup there. The receipt's and the
// return's stocks stand right of the order, so that the three lookups share
// one row without covering each other.
constexpr PageKindHeadCtrl kExtTakeHead[] = {{253, "Out Stock", "OutStock", "CStkNameCombo"},
                                             {254, "Workroom", "InStock", "CStkNameCombo"},
                                             {257, "ExtProduce", "PageCode", "CExtProduceCombo"}};
// The caption of control 257 varies among the outsourcing headers, but the field behind it remains
// PageCode. The order lookup is the one the outsourced return uses, while the outsourced take has
// CExtProduceCombo.
constexpr PageKindHeadCtrl kExtProduceInHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {257, "ExtProduceIn", "PageCode", "CExtProduceOrStoppedCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};
// Differs from the receipt's header only in the caption of the order control; the sequence of
// stock, order, stock is the same.
constexpr PageKindHeadCtrl kExtProduceRetHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CExtProduceOrStoppedCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};

// The outsourcing lists' state columns are 60 px wide, so that "To Check"
// and "Checked" are read whole.
constexpr ListColumnSpec kExtTakeColumns[] = {
    {"Checked", "", "CurState", GridField3State, 60, kColCentred},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "", "Out Stock", GridFieldString, 75, kColLeft},
    {"InStock", "", "ExtSupp", GridFieldString, 75, kColLeft},
    {"PageCode", "", "ExtProduce", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft}};
// The outside firm stands where the workroom stands in the produce-in list: it is the OutStock,
// because the goods come from it. The wider state column makes the total 60 + 6 * 75 = 510.
constexpr ListColumnSpec kExtProduceInColumns[] = {
    {"Checked", "", "CurState", GridField3State, 60, kColCentred},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "", "ExtSupp", GridFieldString, 75, kColLeft},
    {"InStock", "", "In Stock", GridFieldString, 75, kColLeft},
    {"PageCode", "", "ExtProduce", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft}};
// Goods go back to the firm, so the "ExtSupp" caption is on InStock, as in the outsourced take.
constexpr ListColumnSpec kExtProduceRetColumns[] = {
    {"Checked", "", "CurState", GridField3State, 60, kColCentred},
    {"Code", "", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "", "OutStock", GridFieldString, 75, kColLeft},
    {"InStock", "", "ExtSupp", GridFieldString, 75, kColLeft},
    {"PageCode", "", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Notes", "", "Notes", GridFieldNotes, 75, kColLeft}};

// The outsourced counterpart of kTakeMate, with the same detail grid class but its own type code
// and rights byte, so the right to one kind is kept separately from the right to the other.
const PageKind kExtTakeMate{.pszEditor = "CExtTakeMateDlg",
                            .pszFormTitle = "ExtTakeMate",
                            .nFormCode = 49,
                            .nModuleID = RightsByte::ExtTakeMate,
                            .nTypeCode = InOutTypeCode::ExtTakeMate,
                            .pszList = "CExtTakeMateView",
                            .pszListTitle = "ExtTakeMate List",
                            .pszGrid = "CMateInOutDtlGrid",
                            .head = kExtTakeHead,
                            .columns = kExtTakeColumns};
// Unlike kProduceIn, which has a receipt grid of its own, this receipt names the general
// CInOutDtlGrid.
const PageKind kExtProduceIn{.pszEditor = "CExtProduceInDlg",
                             .pszFormTitle = "ExtProduceIn",
                             .nFormCode = 50,
                             .nModuleID = RightsByte::ExtProduceIn,
                             .nTypeCode = InOutTypeCode::ExtProduceIn,
                             .pszList = "CExtProduceInView",
                             .pszListTitle = "ExtProduceIn List",
                             .pszGrid = "CInOutDtlGrid",
                             .head = kExtProduceInHead,
                             .columns = kExtProduceInColumns};
// Form code 52 follows the 51 of the produce return, not the 50 of the outsourced receipt, so the
// numbers can't be worked out from the position of a row.
const PageKind kExtProduceRet{.pszEditor = "CExtProduceRetDlg",
                              .pszFormTitle = "ExtProduceRet",
                              .nFormCode = 52,
                              .nModuleID = RightsByte::ExtProduceRet,
                              .nTypeCode = InOutTypeCode::ExtProduceRet,
                              .pszList = "CExtProduceRetView",
                              .pszListTitle = "ExtProduce Ret List",
                              .pszGrid = "CInOutDtlGrid",
                              .head = kExtProduceRetHead,
                              .columns = kExtProduceRetColumns};

// The produce orders and the outsourcing orders: ProduceOrder pages, told
// apart by their TypeCode. Their state columns are 60 px wide, so that
// "Finished" and "Stoped" are read whole.
constexpr ListColumnSpec kProduceOrderColumns[] = {
    {"Checked", "", "CurState", GridField3State, 60, kColCentred},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"BeginDate", "", "BeginDate", GridFieldDate, 75, kColCentred},
    {"EndDate", "", "End Date", GridFieldDate, 75, kColCentred},
    {"POCode", "", "Relate Produce Plan", GridFieldString, 75},
    {"Notes", "", "Notes", GridFieldNotes, 75},
    {"CreateDate", "", "CreateDate", GridFieldDate, 75}};
// ExtSuppName is no column of ProduceOrder but an alias made by the select in kExtProduce. The
// second text names the real column behind it, Supp.Name, so alias, column and select have to be
// changed together. Rows that stop after the width leave their alignment to ListColumnSpec's
// default.
constexpr ListColumnSpec kExtProduceColumns[] = {
    {"Checked", "", "CurState", GridField3State, 60, kColCentred},
    {"Code", "", "PageCode", GridFieldString, 75},
    {"ExtSuppName", "Supp.Name", "ExtSupp", GridFieldString, 75},
    {"POCode", "", "Relate Produce Plan", GridFieldString, 75},
    {"BeginDate", "", "Begin Date", GridFieldDate, 75, kColCentred},
    {"EndDate", "", "End Date", GridFieldDate, 75, kColCentred},
    {"Notes", "", "Notes", GridFieldNotes, 75},
    {"CreateDate", "", "CreateDate", GridFieldDate, 75}};

// The type code comes from ProduceOrderTypeCode, a different set from the InOutTypeCode of the
// stock pages, because these rows live in the table ProduceOrder. WorkroomCode is looked up in
// StockWorkroom here. The left join keeps an order in the list when no workroom matches, with an
// empty name. The select is joined from two literals, so the space that ends the first one is
// needed.
const PageKind kProduceOrder{
    .pszEditor = "CProduceOrderDlg",
    .pszFormTitle = "Produce Order",
    .nFormCode = 10,
    .nModuleID = RightsByte::ProduceOrder,
    .nTypeCode = ProduceOrderTypeCode::ProduceOrder,
    .pszList = "CProduceOrderView",
    .pszListTitle = "Produce Order List",
    .pszGrid = "CProduceOrderDtlGrid",
    .head = {},
    .columns = kProduceOrderColumns,
    .pszListSql = "Select ProduceOrder.*, StockWorkroom.Name As WorkRoomName From ProduceOrder "
                  "Left Join StockWorkroom On ProduceOrder.WorkroomCode=StockWorkroom.Code"};
// Reads the same table as kProduceOrder, but here WorkroomCode holds a supplier's code and is
// joined to Supp; GenerateExtProduce in WPCommands.cpp writes the step's ExtSupp into it. A join
// to StockWorkroom would look for the firm in the wrong table. The select does not restrict the
// type itself; the row's nTypeCode carries that difference.
const PageKind kExtProduce{
    .pszEditor = "CExtProduceDlg",
    .pszFormTitle = "ExtProduce",
    .nFormCode = 48,
    .nModuleID = RightsByte::ExtProduce,
    .nTypeCode = ProduceOrderTypeCode::ExtProduce,
    .pszList = "CExtProduceView",
    .pszListTitle = "ExtProduce List",
    .pszGrid = "CExtProduceDtlGrid",
    .head = {},
    .columns = kExtProduceColumns,
    .pszListSql = "Select ProduceOrder.*, Supp.Name As ExtSuppName From (ProduceOrder Left Join "
                  "Supp On ProduceOrder.WorkroomCode=Supp.Code)"};

} // namespace

// The row has static storage, so the reference stays valid for as long as the program runs and
// callers need no copy.
const PageKind& TakeMateKind()
{
    return kTakeMate;
}

const PageKind& ReturnMateKind()
{
    return kReturnMate;
}

const PageKind& ProduceRetKind()
{
    return kProduceRet;
}

const PageKind& ProduceInKind()
{
    return kProduceIn;
}

const PageKind& AddMateKind()
{
    return kAddMate;
}

const PageKind& ExtTakeMateKind()
{
    return kExtTakeMate;
}

const PageKind& ExtProduceInKind()
{
    return kExtProduceIn;
}

const PageKind& ExtProduceRetKind()
{
    return kExtProduceRet;
}

// The row this returns has an empty head, so a reader of it must not count on the three header
// controls of the stock pages.
const PageKind& ProduceOrderKind()
{
    return kProduceOrder;
}

const PageKind& ExtProduceKind()
{
    return kExtProduce;
}
