// CWnd: message dispatch through the message maps, commands and their
// update test, notifications, reflection to child controls, the default
// handlers, pre-translation and registered messages.
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/DC.h"

#include <cstring>
#include <deque>
#include <string>
#include <strings.h>

static_assert(WM_COMMAND == kAfxCommandMessage && WM_NOTIFY == kAfxNotifyMessage,
              "message maps and the window system must agree on the command messages");

namespace
{

// The message being processed by an object's WindowProc, for Default() and
// for reflection; saved and restored around nested messages.
MSG g_lastSentMsg{};

// The window whose control notifications are ignored while UpdateData runs.
HWND g_hLockoutNotifyWindow = nullptr;

// The drawing layer lies below the framework, so its own objects serve at once.
AfxDCFromHandleFn g_pfnDCFromHandle = &CDC::FromHandle;
// Null until AfxSetMenuFromHandle installs a function; until then AfxMenuFromHandle answers null
// for every handle.
AfxMenuFromHandleFn g_pfnMenuFromHandle = nullptr;
// Null until AfxSetDataExchange installs a function; until then UpdateData succeeds without moving
// any data.
AfxDataExchangeFn g_pfnDataExchange = nullptr;

// The colour type of a WM_CTLCOLOR* message; -1 for other messages.
int CtlColorType(UINT message)
{
    // The colour messages are numbered consecutively, so the offset from the first is the type:
    // WM_CTLCOLORBTN lies 3 above WM_CTLCOLORMSGBOX and gives 3, the value of CTLCOLOR_BTN.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return static_cast<int>(message - WM_CTLCOLORMSGBOX);
    return -1;
}

// Records the message for Default() and the reflection calls, then runs the object's WindowProc.
// pWnd must not be used after that call, because the object may have deleted itself while handling
// the message.
LRESULT CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The copy lives on the stack, so each nested message puts back the one around it. Without
    // this, an outer handler that calls Default() after sending a message would pass on the inner
    // message.
    const MSG saved = g_lastSentMsg;
    g_lastSentMsg = MSG{hWnd, message, wParam, lParam, 0, POINT{0, 0}};
    LRESULT lResult = 0;
    try
    {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    }
    catch (const CException& e)
    {
        // A failure inside a handler ends that message, not the program: the
        // user sees its text, and a window whose creation failed is not made.
        AfxMessageBox(e.GetErrorMessage().GetString(), MB_ICONEXCLAMATION);
        // A result of -1 from WM_CREATE makes the window system abandon the creation; for other
        // messages a failure counts as 0.
        lResult = message == WM_CREATE ? -1 : 0;
    }
    g_lastSentMsg = saved;
    return lResult;
}

} // namespace

// The window procedure of framework windows: finds the object by handle and hands it the message.
// Handles without a permanent object get the system's default handling.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) return ::DefWindowProc(hWnd, message, wParam, lParam);
    const LRESULT lResult = CallWndProc(pWnd, hWnd, message, wParam, lParam);
    // The object is looked up again by handle instead of through pWnd, which may already be
    // deleted. After the normal path through OnNcDestroy the handle is detached and nothing is
    // found.
    if (message == WM_NCDESTROY)
    {
        // A handler that did not pass WM_NCDESTROY on leaves its object
        // attached to a dead handle; finish the detaching here.
        if (CWnd* pStill = CWnd::FromHandlePermanent(hWnd))
        {
            // Detaching comes first and PostNcDestroy last, since PostNcDestroy may delete the
            // object and nothing of it can be touched afterwards.
            pStill->Detach();
            pStill->m_pfnSuper = nullptr;
            pStill->PostNcDestroy();
        }
    }
    return lResult;
}

// Returns the previous function so that the caller can put it back later. Installing null makes
// AfxDCFromHandle answer null.
AfxDCFromHandleFn AfxSetDCFromHandle(AfxDCFromHandleFn pfn)
{
    AfxDCFromHandleFn pfnOld = g_pfnDCFromHandle;
    g_pfnDCFromHandle = pfn;
    return pfnOld;
}

AfxMenuFromHandleFn AfxSetMenuFromHandle(AfxMenuFromHandleFn pfn)
{
    AfxMenuFromHandleFn pfnOld = g_pfnMenuFromHandle;
    g_pfnMenuFromHandle = pfn;
    return pfnOld;
}

CDC* AfxDCFromHandle(HDC hDC)
{
    return hDC && g_pfnDCFromHandle ? g_pfnDCFromHandle(hDC) : nullptr;
}

CMenu* AfxMenuFromHandle(HMENU hMenu)
{
    return hMenu && g_pfnMenuFromHandle ? g_pfnMenuFromHandle(hMenu) : nullptr;
}

CScrollBar* AfxScrollBarFromHandle(HWND hWndScrollBar)
{
    // Only an object that really is a scroll bar is handed out as one; the
    // scroll-bar class derives from CWnd alone and adds no data, so the
    // object's address is the same under both types.
    static const CRuntimeClass* pScrollBarClass = nullptr;
    // The class is searched by name, so this code needs no link to it. A failed search is repeated
    // on the next call, and a successful one is kept.
    if (!pScrollBarClass) pScrollBarClass = CRuntimeClass::FromName("CScrollBar");
    CWnd* pWnd = CWnd::FromHandlePermanent(hWndScrollBar);
    if (!pWnd || !pScrollBarClass || !pWnd->IsKindOf(pScrollBarClass)) return nullptr;
    return reinterpret_cast<CScrollBar*>(pWnd);
}

AfxDataExchangeFn AfxSetDataExchange(AfxDataExchangeFn pfn)
{
    AfxDataExchangeFn pfnOld = g_pfnDataExchange;
    g_pfnDataExchange = pfn;
    return pfnOld;
}

// Gives equal names, compared without regard to case, the same number. The number is 0xC000 plus
// the place in the list, so the third name gets 0xC002; names are not removed, which keeps the
// numbers stable. An empty or null name gives 0.
UINT RegisterWindowMessage(LPCSTR lpString)
{
    static std::deque<std::string> names;
    if (!lpString || !*lpString) return 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), lpString) == 0) return static_cast<UINT>(0xC000 + i);
    // 0x4000 names fill the range 0xC000 to 0xFFFF; a further new name gets 0, while names already
    // known are still found above.
    if (names.size() >= 0x4000) return 0;
    names.emplace_back(lpString);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

// Apart from WM_NCDESTROY, these entries exist for reflection: their handlers below offer the
// message to the child control before the default runs. A derived class that handles one of them
// without calling the base handler cuts its controls off from it.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_COMPAREITEM()
ON_WM_DELETEITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // The default procedure runs only if no handler took the message, so a handler that wants it
    // as well must call Default() itself.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window goes on to the procedure it had before, which is where a standard
    // control keeps its behaviour; only windows without one use the system default.
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the recorded message, not the handler's arguments, so a handler that alters its own
// parameters does not affect what is passed on. It is meant to be called while this object is
// handling a message.
LRESULT CWnd::Default()
{
    return DefWindowProc(g_lastSentMsg.message, g_lastSentMsg.wParam, g_lastSentMsg.lParam);
}

// Returns FALSE for a message nobody took, which makes WindowProc run the default. Commands and
// notifications branch off to OnCommand and OnNotify; the rest is looked up in the message map.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        // A notification that names no sending window cannot be reflected or routed, so it counts
        // as not handled.
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }

    AFX_MSGCALL call;
    call.nMessage = message;
    call.wParam = wParam;
    call.lParam = lParam;
    UINT nLookup = message;
    if (const int nCtlType = CtlColorType(message); nCtlType >= 0)
    {
        // All the colour messages share the one WM_CTLCOLOR map entry; the type travels in nCode,
        // so the handler can still tell them apart.
        nLookup = WM_CTLCOLOR;
        call.nCode = static_cast<UINT>(nCtlType);
    }
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), nLookup);
    // A thunk can also answer FALSE, and then the message goes to the default as if there were no
    // entry. In that case *pResult is left unchanged.
    if (!pEntry || !pEntry->pfnThunk(this, call)) return FALSE;
    if (pResult) *pResult = call.lResult;
    return TRUE;
}

// Splits the command by origin: lParam is the control's window for a notification and null for a
// menu, an accelerator or code. TRUE means the command is finished, even if nothing was run.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);

    if (!hWndCtrl)
    {
        // A menu item, an accelerator or code: the command runs only while
        // its update handler (if any) leaves it enabled.
        if (nID == 0) return FALSE;
        // A disabled command is swallowed: TRUE keeps it from reaching the default procedure as an
        // unhandled one.
        if (!AfxIsCommandEnabled(this, nID, FALSE)) return TRUE;
        nCode = CN_COMMAND;
    }
    else
    {
        // While UpdateData runs on this window its controls' notifications are dropped, so filling
        // a field does not set off the handlers meant for user input.
        if (g_hLockoutNotifyWindow == m_hWnd) return TRUE;
        // The control may handle its own notification (ON_CONTROL_REFLECT).
        if (ReflectLastMsg(hWndCtrl)) return TRUE;
        // This test follows the reflection on purpose: a control with id 0 can still handle its
        // own notification, but there is no id to route it by.
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    const UINT nID = static_cast<UINT>(pNMHDR->idFrom);
    const int nCode = static_cast<int>(pNMHDR->code);

    // Notifications are dropped during UpdateData just like control commands; the result stays at
    // the 0 set by OnWndMsg.
    if (g_hLockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;

    AFX_NOTIFY notify{pResult, pNMHDR};
    // The code goes in the low word and WM_NOTIFY in the high word, which keeps notifications
    // apart from command codes. NM_CLICK, -2, becomes 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::ReflectMessageToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult)
{
    // Only a control with a permanent object can answer for itself. For others FALSE lets the
    // parent carry on with its own handling.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd) return FALSE;
    return pWnd->OnChildNotify(message, wParam, lParam, pResult);
}

// Works only while the parent is still handling the message, because it resends the recorded one.
// Handlers rely on this to reflect the original parameters without packing them again.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    return ReflectMessageToChild(hWndChild, g_lastSentMsg.message, g_lastSentMsg.wParam,
                                 g_lastSentMsg.lParam, pResult);
}

// Asks this object itself, with no child lookup, to treat the message being processed as a
// reflected one.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    return OnChildNotify(g_lastSentMsg.message, g_lastSentMsg.wParam, g_lastSentMsg.lParam,
                         pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Turns a parent's message into its reflected form by adding WM_REFLECT_BASE, and looks that up in
// the control's map. FALSE tells the parent to go on as if the control had not been asked.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only this object's own map is asked: a reflected notification is the
    // control's business, not something to route through frames.
    if (message == WM_COMMAND)
    {
        const int nCode = HIWORD(wParam);
        // Id 0 is used for reflected entries, because the control need not know which id its
        // parent gave it.
        return CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), pResult,
                                    nullptr);
    }
    if (message == WM_NOTIFY)
    {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // Callers may pass no result pointer, but the handler gets the address of this spare value
        // and can write through it.
        LRESULT lDummy = 0;
        AFX_NOTIFY notify{pResult ? pResult : &lDummy, pNMHDR};
        return CCmdTarget::OnCmdMsg(
            0, MAKELONG(static_cast<int>(pNMHDR->code), WM_REFLECT_BASE + WM_NOTIFY), &notify,
            nullptr);
    }
    if (const int nCtlType = CtlColorType(message); nCtlType >= 0)
    {
        // The original parameters are repacked into one record on the stack, so the handler must
        // not keep the pointer after it returns.
        AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), static_cast<UINT>(nCtlType)};
        LRESULT lResult = 0;
        if (!CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl),
                            &lResult))
            return FALSE;
        // A null brush means the control declines, and the parent's own colour handling takes
        // over.
        if (!lResult) return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }
    switch (message)
    {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_PARENTNOTIFY:
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
        return FALSE;
    }
}

// The tool tip filter only watches the message; FALSE lets the message continue to normal
// dispatch.
BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_nFlags & WF_TOOLTIPS) FilterToolTipMessage(pMsg);
    return FALSE;
}

// Offers a message to its target window first and then to each parent in turn, until one takes it.
// Windows without an object are skipped.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd))
    {
        if (CWnd* pWnd = FromHandlePermanent(hWnd))
            if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
        // Checked after the window was asked, so hWndStop itself still gets its turn. If it is not
        // on the path, the walk runs to the top.
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (!g_pfnDataExchange) return TRUE;
    // The previous lockout is kept, so an UpdateData nested inside another one restores the outer
    // window instead of clearing it.
    const HWND hOldLockout = g_hLockoutNotifyWindow;
    g_hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try
    {
        bOK = g_pfnDataExchange(this, bSaveAndValidate);
    }
    catch (...)
    {
        // The lockout must also be lifted when the exchange throws, or this window would go on
        // ignoring its controls. The exception then travels on to the caller.
        g_hLockoutNotifyWindow = hOldLockout;
        throw;
    }
    g_hLockoutNotifyWindow = hOldLockout;
    return bOK;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Gives every direct child with a usable id the chance to be enabled, checked or relabelled by an
// update handler.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget) return;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild;
         hChild = ::GetNextWindow(hChild, GW_HWNDNEXT))
    {
        const int nID = ::GetDlgCtrlID(hChild);
        // Command ids are 16-bit words. Children with id 0 or -1, often used for static text, have
        // no command to ask about.
        if (nID <= 0 || nID > 0xFFFF) continue;
        CCmdUI state;
        state.m_nID = static_cast<UINT>(nID);
        state.m_pOther = FromHandle(hChild);
        // A control's own update handlers come first, then the target's.
        if (CWnd* pControl = FromHandlePermanent(hChild))
            if (state.DoUpdate(pControl, FALSE)) continue;
        // Only here may a missing handler disable the control, and only if the caller asked for
        // it.
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// The default handlers.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    // This handler and the plain ones after it ignore their parameters, as Default() takes the
    // recorded message. An override that still wants the standard behaviour must call its base
    // handler. Here a result of -1 stops the creation.
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    // FALSE makes the creation fail before WM_CREATE is sent.
    return static_cast<BOOL>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    // The default for WM_CLOSE destroys the window, so an override that does not come here keeps
    // it open.
    Default();
}
void CWnd::OnPaint()
{
    // The default validates the update region. An override must do so too, usually through
    // BeginPaint, or WM_PAINT keeps coming back.
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    // WM_SIZE and WM_MOVE are sent by the default handling of this message, so an override that
    // skips it loses OnSize and OnMove.
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcActivate(BOOL)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnCancelMode()
{
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseHover(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseLeave()
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    // Moving, sizing and closing from the system menu happen in the default, so an override should
    // pass on the commands it does not know.
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnSettingChange(UINT, LPCTSTR)
{
    Default();
}
void CWnd::OnSysColorChange()
{
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}
void CWnd::OnParentNotify(UINT, LPARAM)
{
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    // lParam names the scroll-bar control and is null for the window's own bar, which has no child
    // to ask. The recorded handle is used because the object parameter can be null for a control
    // that is not a CScrollBar.
    HWND hWndScroll = reinterpret_cast<HWND>(g_lastSentMsg.lParam);
    if (hWndScroll && ReflectLastMsg(hWndScroll)) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    // The same rule as in OnHScroll: a separate control is asked first, the window's own bar goes
    // straight to the default.
    HWND hWndScroll = reinterpret_cast<HWND>(g_lastSentMsg.lParam);
    if (hWndScroll && ReflectLastMsg(hWndScroll)) return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // The control's brush is used only if it supplied one; ReflectChildNotify reports a null brush
    // as not handled, which leads to the default below.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Menu items are drawn by the menu's owner itself.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Menu items have no control window to ask, so they go to the default unless a derived class
    // measures them.
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU)
    {
        // The record names the control only by id.
        if (HWND hWndCtrl = ::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID));
            hWndCtrl && ReflectLastMsg(hWndCtrl))
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult = 0;
    // The control's own ordering, if it has one, becomes the answer to the sort: negative, zero or
    // positive.
    if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    // The control gets the first chance to free what it stored with the item.
    if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
    Default();
}
