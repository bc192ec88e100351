/*
 * Answers what a main-window command does and whether it is enabled, from one constant table.
 * Small constexpr builders make the rows, so the table is fixed at compile time and needs no
 * set-up. The main window finds a row with FindMainCommand and enables it when both IsRuleMet
 * (account, started flag, right) and IsMainCommandLinked (view class and action registered) agree.
 * The rows hold names, not addresses: a misspelled class or step still compiles and shows only as
 * a command that stays greyed.
 */
#include "shell/MainCommandTable.h"

#include "platform/base/Object.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

#include <iterator>

namespace
{

using K = MainCommandKind;

// Short names for the rule parts, so that a row fits on one line. They are joined with |, as in S
// | O for an open and started account.
constexpr unsigned O = kRuleOpen;
constexpr unsigned S = kRuleStarted;
constexpr unsigned NS = kRuleNotStarted;
constexpr EnableRule kNever = FlagRule(kRuleNever);
constexpr EnableRule kAlways = FlagRule(kRuleAlways);
constexpr EnableRule kNone = FlagRule(kRuleNone);
constexpr EnableRule kOpen = FlagRule(kRuleOpen);

// A row for one id. First and last id are both set, since FindMainCommand tests every row as a
// range. Members not set here keep their defaults, so a row without title or code has null there.
constexpr MainCommand Row(UINT nID, K kind, EnableRule rule)
{
    MainCommand row;
    row.nFirstId = row.nLastId = nID;
    row.kind = kind;
    row.rule = rule;
    return row;
}

// A row for consecutive ids, both ends included: Range(167, 169, ...) answers 167, 168 and 169.
// RunMainCommand also gets the id that was sent, so a Frame range can still tell its items apart.
constexpr MainCommand Range(UINT nFirst, UINT nLast, K kind, EnableRule rule)
{
    MainCommand row = Row(nFirst, kind, rule);
    row.nLastId = nLast;
    return row;
}

// The opener pattern: the view of that class, no title, no code.
constexpr MainCommand View(UINT nID, const char* pszClass, EnableRule rule)
{
    MainCommand row = Row(nID, K::View, rule);
    row.pszClass = pszClass;
    return row;
}

constexpr MainCommand MessageView(UINT nID, const char* pszText, const char* pszClass,
                                  EnableRule rule)
{
    MainCommand row = View(nID, pszClass, rule);
    // View has already set its own kind, so it is replaced afterwards. The message shares pszText
    // with the step name of the step kinds.
    row.kind = K::MessageView;
    row.pszText = pszText;
    return row;
}

// The step comes before the class, the order in which RunMainCommand uses them. Both are plain
// texts, so swapping them compiles and leaves the row unlinked.
constexpr MainCommand StepView(UINT nID, const char* pszStep, const char* pszClass, EnableRule rule)
{
    MainCommand row = View(nID, pszClass, rule);
    row.kind = K::StepView;
    row.pszText = pszStep;
    return row;
}

// Takes the class before the step, the reverse of StepView, because here the view opens first. The
// call below therefore swaps the two.
constexpr MainCommand ViewStep(UINT nID, const char* pszClass, const char* pszStep, EnableRule rule)
{
    MainCommand row = StepView(nID, pszStep, pszClass, rule);
    row.kind = K::ViewStep;
    return row;
}

// RunMainCommand rebuilds the menu after such a row, whatever its action returned. The two rows
// made with it have opposite rules, kRuleNotStarted and kRuleStarted, so at most one of them is
// enabled at a time.
constexpr MainCommand RebuildingRow(UINT nID, EnableRule rule)
{
    MainCommand row = Row(nID, K::Registered, rule);
    row.bRebuildMenu = TRUE;
    return row;
}

// The one row with a title and a code of its own. The title is an English key that is translated
// each time the command runs, so it follows a language change.
constexpr MainCommand UserInfoRow()
{
    MainCommand row = View(41127, "CUserInfoDlg", RightRule(1, 0));
    row.pszTitle = "User Basic Info";
    row.pszCode = "1";
    row.bTranslateTitle = TRUE;
    return row;
}

// Each row's text and rule as the main menu and the main page have them.
constexpr MainCommand kCommands[] = {
    // File
    Range(167, 169, K::Frame, kNone), // the language items decide themselves
    Row(41102, K::Empty, kNever),
    Row(41003, K::Frame, kAlways),
    Row(41004, K::Frame, kAlways),
    Row(44019, K::Frame, kAlways),
    Row(41006, K::Frame, RightRule(1, 0, O)),
    Row(41703, K::Frame, kOpen),
    Row(41702, K::Frame, RightRule(1, 0, O)),
    Row(41037, K::Frame, RightRule(1, 0, O)),
    Row(41944, K::Frame, RightRule(1, 0, O)),
    Row(41945, K::Empty, kNever),
    Row(41946, K::Frame, RightRule(1, 0, O)),
    Row(41925, K::Registered, RightRule(1, 0, O)),
    Row(44103, K::Registered, RightRule(1, 0)),
    Row(44102, K::Registered, RightRule(1, 0)),
    Row(44108, K::Registered, RightRule(1, 0)),

    // Basic
    Row(157, K::Frame, kOpen),
    UserInfoRow(),
    Row(166, K::Registered, RightRule(1, 0)),
    Row(44009, K::Registered, RightRule(1, 0)),
    Row(44110, K::Frame, RightRule(1, 0)),
    View(41132, "CStkNameView", RightRule(2, 0)),
    View(41133, "CDepartmentView", RightRule(2, 0)),
    View(41701, "CEmplView", RightRule(0, 0)),
    View(41933, "CWorkProcedureView", RightRule(18, 0)),
    View(41039, "CSuppView", RightRule(16, 0)),
    View(41040, "CMateView", RightRule(11, 0)),
    View(41704, "CCustView", RightRule(14, 0)),
    View(41134, "CStockInitView", RightRule(2, 0)),
    View(41914, "CRevInitView", RightRule(2, 0)),
    View(41915, "CPayInitView", RightRule(2, 0)),
    RebuildingRow(41935, RightRule(1, 0, NS)),
    RebuildingRow(41936, RightRule(1, 0, S)),
    Row(41937, K::Registered, RightRule(1, 0, S)),
    View(44113, "CDataSheetListView", RightRule(11, 0)),
    View(44114, "CDataInputDlgList", RightRule(11, 0)),

    // Sale
    Row(44112, K::Registered, RightRule(14, 0, O)),
    View(41066, "CSaleQuoteView", RightRule(22, 0, S)),
    View(41705, "CSaleView", RightRule(23, 0, S)),
    View(44106, "CStockUpOrder", RightRule(51, 0, S)),
    View(41108, "CSaleReturn", RightRule(36, 0, S)),
    View(41138, "CSaleDtlOutDateView", RightRule(23, 0, S)),
    View(41137, "CSaleDtlTodayView", RightRule(23, 0, S)),
    View(41136, "CSaleDtlRecentDayView", RightRule(23, 0, S)),
    View(154, "CSaleDtlView", RightRule(23, 0, S)),
    View(41916, "CGatheringView", RightRule(40, 0, S)),
    View(41918, "CRevOutdateView", RightRule(40, 0, S)),
    View(41919, "CRevTodayView", RightRule(40, 0, S)),
    View(41920, "CRevRecentView", RightRule(40, 0, S)),
    ViewStep(44008, "CBusinessTreeView", kFillBusinessTree, RightRule(23, 0)),

    // Plan
    ViewStep(44007, "CBOMView", kShowProdRequestTree, RightRule(11, 0)),
    View(41070, "CPOView", RightRule(28, 0, S)),
    Row(44010, K::Registered, RightRule(28, 0, S)),
    View(143, "CMateRequest", RightRule(11, 0, S)),
    Row(141, K::Registered, RightRule(21, 1, S)),

    // Purchase
    View(41067, "CPurcQuoteView", RightRule(20, 0, S)),
    View(41041, "CPurcView", RightRule(21, 0, S)),
    View(41109, "CPurcReturn", RightRule(37, 0, S)),
    View(41139, "CPurcDtlOutDateView", RightRule(21, 0, S)),
    View(41140, "CPurcDtlTodayView", RightRule(21, 0, S)),
    View(41141, "CPurcDtlRecentDayView", RightRule(21, 0, S)),
    View(155, "CPurcDtlView", RightRule(21, 0, S)),
    View(41926, "CMateNotEnough", RightRule(21, 0, S | O)),
    View(41927, "CProdNotEnough", RightRule(21, 0, S | O)),
    View(41928, "CMateOverflow", RightRule(21, 0, S | O)),
    View(41929, "CProdOverflow", RightRule(21, 0, S | O)),
    View(41917, "CPaymentView", RightRule(41, 0, S)),
    View(41921, "CPayOutdateView", RightRule(41, 0, S)),
    View(41922, "CPayTodayView", RightRule(41, 0, S)),
    View(41923, "CPayRecentView", RightRule(41, 0, S)),

    // Finance (its other items are those of Sale and Purchase)
    View(142, "CRptListView", RightRule(11, 0)),

    // StockInOut
    View(44002, "CPurcQuickView", RightRule(43, 0, S)),
    View(41069, "CPurcInView", RightRule(24, 0, S)),
    View(41111, "CPurcRetOut", RightRule(32, 0, S)),
    View(44001, "CSaleQuickView", RightRule(42, 0, S)),
    View(41068, "CSaleOutView", RightRule(25, 0, S)),
    View(41110, "CSaleRetIn", RightRule(31, 0, S)),
    View(41046, "CInOutView", RightRule(26, 0, S)),
    View(41104, "CStockCheckView", RightRule(27, 0, S)),
    View(44003, "CGoodBadView", RightRule(44, 0, S)),
    View(41114, "CAllInOutView", RightRule(26, 0, S)),
    View(156, "CInOutDtlView", RightRule(26, 0, S)),

    // OnHand and OnHandDtl: the totals over all stocks (the per-stock
    // items are the stock menus of the frame)
    StepView(41942, kBuildOnHandTotalAll, "CTotalAllStockView", RightRule(3, 0)),
    StepView(41099, kBuildOnHandTotal, "CAllStockView", RightRule(3, 0)),

    // Produce
    View(41071, "CProduceOrderView", RightRule(29, 0, S)),
    Row(44012, K::Registered, RightRule(29, 0, S)),
    MessageView(
        44005,
        "Please open ProduceOrder-WorkProduce, then right click, use the popup menu to do this.",
        "CProduceFinishDtlView", RightRule(39, 0, S)),
    MessageView(41106,
                "You can open ProduceOrder-WorkProduce, then right click, use the popup menu to "
                "generate takemate.",
                "CTakeMate", RightRule(33, 0, S)),
    View(41126, "CAddMate", RightRule(34, 0, S)),
    View(41107, "CReturnMate", RightRule(35, 0, S)),
    Row(44011, K::Registered, RightRule(33, 0, S)),
    View(41105, "CProduceInView", RightRule(30, 0, S)),
    View(44100, "CProduceRetView", RightRule(49, 0)),
    View(44121, "CWPListView", RightRule(19, 0)),
    View(44016, "CExtProduceView", RightRule(46, 0, S)),
    Row(44006, K::Registered, RightRule(47, 0, S)),
    View(44017, "CExtTakeMateView", RightRule(47, 0, S)),
    Row(44014, K::Registered, RightRule(47, 0, S)),
    View(44018, "CExtProduceInView", RightRule(48, 0, S)),
    Row(44015, K::Registered, RightRule(48, 0, S)),
    View(44101, "CExtProduceRetView", RightRule(50, 0)),

    // Help
    Row(41931, K::Frame, kNone),
    Row(159, K::Frame, kNone),
    Row(158, K::Frame, kNone),
    Row(41135, K::Frame, kNone),
    Row(41097, K::Frame, kNone),
    Row(41095, K::Frame, kNone),
    Row(41096, K::Frame, kNone),
    Row(41098, K::Frame, kNone),

    // Commands without a menu item
    Row(41036, K::Frame, kNone),
    Row(147, K::Frame, kAlways),
    Row(148, K::Frame, kAlways),
    Row(149, K::Frame, kAlways),
    Row(41064, K::Frame, kNone),
    Row(41065, K::Frame, kNone),
    Row(57601, K::Frame, kNone),
    Row(57616, K::Frame, kNone),
    Range(57617, 57631, K::Empty, kNone),
    Row(41094, K::Frame, kNone),
    Row(41125, K::Frame, kNone),
    Row(41124, K::Frame, kNone),
    Row(41101, K::Frame, RightRule(1, 0)),
    Row(41924, K::Registered, RightRule(1, 0, O | NS)),
    MessageView(164, "Here is the TOTAL of produce request. Can't generate Produce Plan at here!",
                "CProdRequest", RightRule(28, 0, S)),
    Row(140, K::Registered, RightRule(28, 1, S)),
    View(41103, "CStockCheckDlg", RightRule(27, 3, S)),
    Row(41005, K::Empty, kOpen),
    Row(44111, K::Empty, kAlways),
    Row(41038, K::Empty, kNever),
    Row(41048, K::Empty, kNever),
    Row(41934, K::Empty, kNever),
    Row(41042, K::Empty, RightRule(21, 0, S)),
    Row(41043, K::Empty, RightRule(23, 0, S)),
    Row(41047, K::Empty, RightRule(3, 0)),
    Row(170, K::Empty, RightRule(21, 1, S)),
    Row(41932, K::Empty, RightRule(39, 0, S)),
    Range(41115, 41121, K::Empty, kOpen),

    // New pages
    View(41072, "CCustDlg", RightRule(14, 3)),
    View(41074, "CSuppDlg", RightRule(16, 3)),
    View(41077, "CMateDlg", RightRule(11, 3)),
    View(41089, "CEmplDlg", RightRule(0, 3)),
    View(41086, "CInOutDlg", RightRule(26, 3)),
    View(41085, "CPurcInDlg", RightRule(24, 3)),
    View(41087, "CPODlg", RightRule(28, 3)),
    View(41083, "CPurcQuoteDlg", RightRule(20, 3, S)),
    View(41082, "CPurcDlg", RightRule(21, 3, S)),
    View(151, "CPurcReturnDlg", RightRule(21, 3, S)),
    View(41081, "CSaleQuoteDlg", RightRule(22, 3, S)),
    View(41080, "CSaleDlg", RightRule(23, 3, S)),
    View(41084, "CSaleOutDlg", RightRule(25, 3, S)),
    View(150, "CSaleReturnDlg", RightRule(23, 3, S)),
    View(152, "CSaleRetInDlg", RightRule(26, 3, S)),
    View(41088, "CProduceOrderDlg", RightRule(29, 3, S)),
    View(146, "CProduceInDlg", RightRule(30, 3, S)),
    View(144, "CTakeMateDlg", RightRule(33, 3, S)),
    View(145, "CReturnMateDlg", RightRule(35, 3, S)),
    View(153, "CPurcRetOutDlg", RightRule(26, 3, S)),
};

} // namespace

// Tests the parts in a fixed order: kRuleNever wins over every other flag, kRuleAlways and
// kRuleNone then pass at once, and the remaining parts must all hold. RightRule(21, 0, S | O) with
// an open but not started account fails at kRuleStarted, and the right is not asked.
BOOL IsRuleMet(const EnableRule& rule, const CommandState& state)
{
    const unsigned f = rule.nFlags;
    if (f & kRuleNever) return FALSE;
    // Either flag makes the other parts of a rule count for nothing, so neither belongs in the
    // nMore of RightRule.
    if (f & (kRuleAlways | kRuleNone)) return TRUE;
    if ((f & kRuleOpen) && !state.bOpen) return FALSE;
    if ((f & kRuleStarted) && !state.bStarted) return FALSE;
    // This part also holds with no account open, since bStarted is then FALSE. A row that needs an
    // open account joins kRuleOpen as well, as 41924 does with O | NS.
    if ((f & kRuleNotStarted) && state.bStarted) return FALSE;
    // An empty hasRight counts as no right, because calling an empty std::function would throw.
    // The right comes last, so it is asked only when the account parts hold.
    if ((f & kRuleRight) && !(state.hasRight && state.hasRight(rule.nByte, rule.nBit)))
        return FALSE;
    return TRUE;
}

// The rows live as long as the program: the caller may keep the pointer and must not free it.
// pnCount may be null when the number is not wanted.
const MainCommand* GetMainCommands(int* pnCount)
{
    if (pnCount) *pnCount = static_cast<int>(std::size(kCommands));
    return kCommands;
}

// Searches from the top and takes the first row whose range holds nID, so an id listed twice is
// answered by the upper row alone. 168 is found in the row from 167 to 169.
const MainCommand* FindMainCommand(UINT nID)
{
    for (const MainCommand& row : kCommands)
    {
        if (nID >= row.nFirstId && nID <= row.nLastId) return &row;
    }
    return nullptr;
}

BOOL IsMainCommandLinked(const MainCommand& command)
{
    switch (command.kind)
    {
    case MainCommandKind::View:
    case MainCommandKind::MessageView:
        return CRuntimeClass::FromName(command.pszClass) != nullptr;
    case MainCommandKind::StepView:
    case MainCommandKind::ViewStep:
        // Both halves are needed: without the step the view would open without its data, and
        // without the class the step would run and show nothing.
        return CRuntimeClass::FromName(command.pszClass) != nullptr &&
               CNamedActions::IsRegistered(command.pszText);
    case MainCommandKind::Registered:
        // Asks for the first id only, while RunMainCommand runs the id that was sent. That is
        // enough as long as each Registered row holds a single id, as here.
        return CNamedActions::IsRegistered(command.nFirstId);
    case MainCommandKind::Frame:
    case MainCommandKind::Empty:
        return TRUE;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that checks enumerations can point out a new kind missing above.
    return FALSE;
}
