// The main window's command table: one row per command id (or id range)
// that the main window answers from its menus, its main page and the
// new-page commands, with what the command does and when it is enabled.
// CMainFrame routes the commands and their update handlers through it, so
// the behaviour of every command is read here, not spread over handlers.
//
// What a row does (MainCommandKind):
// - View: opens or activates a view of another subsystem, found by its
//   runtime-class name, with the row's title, code and type flag;
// - MessageView: shows a translated message first, then opens the view;
// - StepView: runs a named action (a build step) and opens the view only
//   when it returned non-zero;
// - ViewStep: opens the view, then runs a named action on the opened view
//   and refreshes the view tabs;
// - Registered: runs the action another library registered under the id;
// - Frame: a handler of the main window itself;
// - Empty: handled, does nothing.
//
// When a row is enabled: its rule holds (EnableRule) and its action is
// linked (the view class is registered, the named action is registered).
// A row whose action is not linked stays greyed, so no item does nothing.
#pragma once

#include "platform/win/wm/WinTypes.h"

#include <functional>

enum class MainCommandKind
{
    View,
    MessageView,
    StepView,
    ViewStep,
    Registered,
    Frame,
    Empty,
};

// The parts of a rule, joined by "and". kRight tests right byte nByte and
// bit nBit of the logged-in employee; kOpen an open account; kStarted and
// kNotStarted the system-started flag; kNever is always disabled; kAlways
// and kNoRule are enabled (kNoRule: the command has no update rule of its
// own, so only its link decides).
enum : unsigned
{
    kRuleRight = 1u << 0,
    kRuleOpen = 1u << 1,
    kRuleStarted = 1u << 2,
    kRuleNotStarted = 1u << 3,
    kRuleNever = 1u << 4,
    kRuleAlways = 1u << 5,
    kRuleNone = 1u << 6,
};

struct EnableRule
{
    unsigned nFlags = kRuleNone;
    int nByte = 0;
    int nBit = 0;
};

constexpr EnableRule RightRule(int nByte, int nBit, unsigned nMore = 0)
{
    return EnableRule{kRuleRight | nMore, nByte, nBit};
}

constexpr EnableRule FlagRule(unsigned nFlags)
{
    return EnableRule{nFlags, 0, 0};
}

// What a rule is tested against.
struct CommandState
{
    BOOL bOpen = FALSE;
    BOOL bStarted = FALSE;
    // HasAllowment(byte, bit) of the logged-in employee.
    std::function<BOOL(int, int)> hasRight;
};

// Whether the rule holds in that state (the link is not part of it).
BOOL IsRuleMet(const EnableRule& rule, const CommandState& state);

struct MainCommand
{
    UINT nFirstId = 0;
    UINT nLastId = 0;
    MainCommandKind kind = MainCommandKind::Empty;
    // View kinds: the view's runtime-class name, the title (translated
    // when bTranslateTitle), the code (null: none) and the type flag.
    const char* pszClass = nullptr;
    const char* pszTitle = nullptr;
    const char* pszCode = nullptr;
    int nTypeFlag = 0;
    // MessageView: the message (translated when shown); StepView and
    // ViewStep: the name of the registered step.
    const char* pszText = nullptr;
    EnableRule rule;
    BOOL bTranslateTitle = FALSE;
    // Registered: the menus are rebuilt for the account state afterwards
    // (starting and unstarting the system change which menus there are).
    BOOL bRebuildMenu = FALSE;
};

// Every row, in menu order, then the commands without a menu item and the
// new-page commands.
const MainCommand* GetMainCommands(int* pnCount);
// The row answering nID; null when the table has none.
const MainCommand* FindMainCommand(UINT nID);

// Whether the row's action can run in this program: its view class and
// its named action are registered. Frame and Empty rows are linked.
BOOL IsMainCommandLinked(const MainCommand& command);
