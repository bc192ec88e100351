// CNamedActions: the registry of actions that libraries below the shell
// lend to the main window. A library that owns a main-window command (the
// period commands, plan generation, the detail lists, the report-template
// commands, ...) or a step the main window runs around a view it opened (a
// table build before a list, a tree fill after it) registers a callable
// under the command id or under a name when the program starts. The main
// window then runs it by id or name and needs no code of that library; a
// command whose action is not registered stays greyed.
//
// Registration happens at start-up, before the main window exists: each
// library offers one function that registers its actions, and the program's
// start-up calls it (a registration made only by a static object of a
// static library could be dropped by the linker). Registering again under
// the same key replaces the earlier action. Tests put stand-ins in place
// with CNamedActionStandIn, which restores what was there before.
//
// The registry is used on the user-interface thread; an action may itself
// register or run other actions.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

#include <functional>
#include <optional>

class CView;
class CWnd;

// What an action is given. Commands fill what they have: the main window
// as the parent of the dialogs the action shows, the view the command
// opened (for a step after the opening), and the texts the message
// carried (a title and a record code; bHasCode FALSE when no code came, as
// opposed to an empty one). Actions on a material's tree also take a
// quantity and a flag (their names say what the flag means).
struct NamedActionArgs
{
    CWnd* pParent = nullptr;
    CView* pView = nullptr;
    CString strTitle;
    CString strCode;
    BOOL bHasCode = FALSE;
    double dQty = 0;
    int nFlag = 0;
};

// An action: its result is the action's own answer (a build step's count
// of non-zero for success, a yes/no query's TRUE or FALSE); commands that
// only act return 0 or 1 as they like, and the main window ignores it.
using NamedAction = std::function<int(const NamedActionArgs&)>;

class CNamedActions
{
public:
    // Registers the action under a command id or a name (an empty action
    // removes the key).
    static void Register(UINT nCommandId, NamedAction action);
    static void Register(LPCTSTR pszName, NamedAction action);
    static void Unregister(UINT nCommandId);
    static void Unregister(LPCTSTR pszName);

    static BOOL IsRegistered(UINT nCommandId);
    static BOOL IsRegistered(LPCTSTR pszName);

    // Runs the action and returns its result; 0 when none is registered.
    static int Run(UINT nCommandId, const NamedActionArgs& args = {});
    static int Run(LPCTSTR pszName, const NamedActionArgs& args = {});

    // The registered action, or an empty one.
    static NamedAction Find(UINT nCommandId);
    static NamedAction Find(LPCTSTR pszName);
};

// A stand-in for tests: registers the action for its lifetime, then puts
// back the action that was registered before (or none).
class CNamedActionStandIn
{
public:
    CNamedActionStandIn(UINT nCommandId, NamedAction action);
    CNamedActionStandIn(LPCTSTR pszName, NamedAction action);
    ~CNamedActionStandIn();
    CNamedActionStandIn(const CNamedActionStandIn&) = delete;
    CNamedActionStandIn& operator=(const CNamedActionStandIn&) = delete;

private:
    std::optional<UINT> m_nCommandId;
    CString m_strName;
    NamedAction m_previous;
};
