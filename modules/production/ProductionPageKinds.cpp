// The rows of the production page kinds.
#include "modules/production/ProductionPageKinds.h"

#include "grid/DLGrid.h"
#include "posting/ExtProduceGoodsCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/ProduceGoodsCheck.h"
#include "posting/TakeMateCheck.h"

namespace
{

constexpr int kColLeft = 0;
constexpr int kColCentred = 2;

// Each kind's default header holds its two stocks and the produce order.
constexpr CProductionHeadCtrl kTakeHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {254, "Workroom", "InStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CProduceOrderCombo"}};
constexpr CProductionHeadCtrl kReturnHead[] = {
    {254, "In Stock", "InStock", "CStkNameCombo"},
    {253, "Workroom", "OutStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CProduceOrderCombo"}};
constexpr CProductionHeadCtrl kProduceRetHead[] = {
    {257, "Produce Order", "PageCode", "CProduceOrderCombo"},
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};

// The receipt's stock stands right of the order, so the three lookups share
// one row without covering each other; the add-material header keeps the
// order of its default controls.
constexpr CProductionHeadCtrl kProduceInHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CProduceOrderCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};
constexpr CProductionHeadCtrl kAddMateHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {254, "Workroom", "InStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CProduceOrderCombo"}};

constexpr CProductionListColumn kTakeColumns[] = {
    {"Checked", "CurState", GridField3State, 30, kColLeft},
    {"PageCode", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColLeft},
    {"OutStock", "Out Stock", GridFieldString, 75, kColLeft},
    {"InStock", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft}};
constexpr CProductionListColumn kReturnColumns[] = {
    {"Checked", "CurState", GridField3State, 30, kColLeft},
    {"PageCode", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColLeft},
    {"OutStock", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"InStock", "In Stock", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft}};
constexpr CProductionListColumn kProduceRetColumns[] = {
    {"Checked", "CurState", GridField3State, 30, kColCentred},
    {"PageCode", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "OutStock", GridFieldString, 75, kColLeft},
    {"InStock", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft},
    {"CreateDate", "CreateDate", GridFieldDate, 75, kColLeft}};
constexpr CProductionListColumn kProduceInColumns[] = {
    {"Checked", "CurState", GridField3State, 30, kColCentred},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "ProduceDepart", GridFieldString, 75, kColLeft},
    {"InStock", "In Stock", GridFieldString, 75, kColLeft},
    {"PageCode", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft}};

constexpr CProductionListColumn kAddMateColumns[] = {
    {"Checked", "CurState", GridField3State, 30, kColCentred},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "Out Stock", GridFieldString, 75, kColLeft},
    {"InStock", "Workroom", GridFieldString, 75, kColLeft},
    {"PageCode", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft}};

const CProductionPageKind kTakeMate{.pszEditor = "CTakeMateDlg",
                                    .pszFormTitle = "Take Material",
                                    .nFormCode = 25,
                                    .nModuleID = 33,
                                    .nTypeCode = 128,
                                    .pszList = "CTakeMate",
                                    .pszListTitle = "Take Material List",
                                    .pfnCheck = &CheckTakeMate,
                                    .pszGrid = "CMateInOutDtlGrid",
                                    .head = kTakeHead,
                                    .columns = kTakeColumns};
const CProductionPageKind kReturnMate{.pszEditor = "CReturnMateDlg",
                                      .pszFormTitle = "Return Material",
                                      .nFormCode = 26,
                                      .nModuleID = 35,
                                      .nTypeCode = 256,
                                      .pszList = "CReturnMate",
                                      .pszListTitle = "Return Material List",
                                      .pfnCheck = &CheckReturnMate,
                                      .pszGrid = "CRetMateDtlGrid",
                                      .head = kReturnHead,
                                      .columns = kReturnColumns};
const CProductionPageKind kProduceRet{.pszEditor = "CProduceRetDlg",
                                      .pszFormTitle = "ProduceRet",
                                      .nFormCode = 51,
                                      .nModuleID = 49,
                                      .nTypeCode = 512,
                                      .pszList = "CProduceRetView",
                                      .pszListTitle = "Produce Ret List",
                                      .pfnCheck = &CheckProduceRet,
                                      .pszGrid = "CInOutDtlGrid",
                                      .head = kProduceRetHead,
                                      .columns = kProduceRetColumns};
const CProductionPageKind kProduceIn{.pszEditor = "CProduceInDlg",
                                     .pszFormTitle = "Produce In",
                                     .nFormCode = 24,
                                     .nModuleID = 30,
                                     .nTypeCode = 16,
                                     .pszList = "CProduceInView",
                                     .pszListTitle = "Produce In List",
                                     .pfnCheck = &CheckProduceIn,
                                     .pszGrid = "CProduceInDtlGrid",
                                     .head = kProduceInHead,
                                     .columns = kProduceInColumns};
const CProductionPageKind kAddMate{.pszEditor = "CAddMateDlg",
                                   .pszFormTitle = "Add Material",
                                   .nFormCode = 27,
                                   .nModuleID = 34,
                                   .nTypeCode = 1024,
                                   .pszList = "CAddMate",
                                   .pszListTitle = "Add Material List",
                                   .pfnCheck = &CheckAddMate,
                                   .pszGrid = "CMateInOutDtlGrid",
                                   .head = kAddMateHead,
                                   .columns = kAddMateColumns};

// The outsourcing pages hold the outside firm in a stock lookup by default;
// their stored layouts put a supplier lookup there. The receipt's and the
// return's stocks stand right of the order, so that the three lookups share
// one row without covering each other.
constexpr CProductionHeadCtrl kExtTakeHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {254, "Workroom", "InStock", "CStkNameCombo"},
    {257, "ExtProduce", "PageCode", "CExtProduceCombo"}};
constexpr CProductionHeadCtrl kExtProduceInHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {257, "ExtProduceIn", "PageCode", "CExtProduceCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};
constexpr CProductionHeadCtrl kExtProduceRetHead[] = {
    {253, "Out Stock", "OutStock", "CStkNameCombo"},
    {257, "Produce Order", "PageCode", "CExtProduceCombo"},
    {254, "In Stock", "InStock", "CStkNameCombo"}};

// The outsourcing lists' state columns are 60 px wide, so that "To Check"
// and "Checked" are read whole.
constexpr CProductionListColumn kExtTakeColumns[] = {
    {"Checked", "CurState", GridField3State, 60, kColCentred},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "Out Stock", GridFieldString, 75, kColLeft},
    {"InStock", "ExtSupp", GridFieldString, 75, kColLeft},
    {"PageCode", "ExtProduce", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft}};
constexpr CProductionListColumn kExtProduceInColumns[] = {
    {"Checked", "CurState", GridField3State, 60, kColCentred},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "ExtSupp", GridFieldString, 75, kColLeft},
    {"InStock", "In Stock", GridFieldString, 75, kColLeft},
    {"PageCode", "ExtProduce", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft}};
constexpr CProductionListColumn kExtProduceRetColumns[] = {
    {"Checked", "CurState", GridField3State, 60, kColCentred},
    {"Code", "PageCode", GridFieldString, 75, kColLeft},
    {"InOutDate", "Date", GridFieldDate, 75, kColCentred},
    {"OutStock", "OutStock", GridFieldString, 75, kColLeft},
    {"InStock", "ExtSupp", GridFieldString, 75, kColLeft},
    {"PageCode", "Relate Produce Order", GridFieldString, 75, kColLeft},
    {"Notes", "Notes", GridFieldNotes, 75, kColLeft}};

const CProductionPageKind kExtTakeMate{.pszEditor = "CExtTakeMateDlg",
                                       .pszFormTitle = "ExtTakeMate",
                                       .nFormCode = 49,
                                       .nModuleID = 47,
                                       .nTypeCode = 32768,
                                       .pszList = "CExtTakeMateView",
                                       .pszListTitle = "ExtTakeMate List",
                                       .pfnCheck = &CheckExtTakeMate,
                                       .pszGrid = "CMateInOutDtlGrid",
                                       .head = kExtTakeHead,
                                       .columns = kExtTakeColumns};
const CProductionPageKind kExtProduceIn{.pszEditor = "CExtProduceInDlg",
                                        .pszFormTitle = "ExtProduceIn",
                                        .nFormCode = 50,
                                        .nModuleID = 48,
                                        .nTypeCode = 65536,
                                        .pszList = "CExtProduceInView",
                                        .pszListTitle = "ExtProduceIn List",
                                        .pfnCheck = &CheckExtProduceIn,
                                        .pszGrid = "CInOutDtlGrid",
                                        .head = kExtProduceInHead,
                                        .columns = kExtProduceInColumns};
const CProductionPageKind kExtProduceRet{.pszEditor = "CExtProduceRetDlg",
                                         .pszFormTitle = "ExtProduceRet",
                                         .nFormCode = 52,
                                         .nModuleID = 50,
                                         .nTypeCode = 131072,
                                         .pszList = "CExtProduceRetView",
                                         .pszListTitle = "ExtProduce Ret List",
                                         .pfnCheck = &CheckExtProduceRet,
                                         .pszGrid = "CInOutDtlGrid",
                                         .head = kExtProduceRetHead,
                                         .columns = kExtProduceRetColumns};

} // namespace

const CProductionPageKind& TakeMateKind()
{
    return kTakeMate;
}

const CProductionPageKind& ReturnMateKind()
{
    return kReturnMate;
}

const CProductionPageKind& ProduceRetKind()
{
    return kProduceRet;
}

const CProductionPageKind& ProduceInKind()
{
    return kProduceIn;
}

const CProductionPageKind& AddMateKind()
{
    return kAddMate;
}

const CProductionPageKind& ExtTakeMateKind()
{
    return kExtTakeMate;
}

const CProductionPageKind& ExtProduceInKind()
{
    return kExtProduceIn;
}

const CProductionPageKind& ExtProduceRetKind()
{
    return kExtProduceRet;
}
