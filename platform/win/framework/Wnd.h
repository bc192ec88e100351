// CWnd: the class library's object for a window. It owns the link between a
// window handle and a C++ object, turns messages into calls of the handlers
// its message map names (WindowProc -> OnWndMsg -> handler, or
// DefWindowProc), routes WM_COMMAND and WM_NOTIFY through OnCmdMsg, reflects
// control notifications back to the control that sent them, and runs modal
// loops.
//
// Handle maps: a window created or subclassed through a CWnd is attached to
// it for its whole life (FromHandlePermanent). FromHandle also answers for
// windows nobody attached, with a temporary object that the idle work
// deletes; such a pointer must not be kept.
//
// Lifetime: WM_NCDESTROY detaches the object and calls PostNcDestroy, which
// classes allocated with new override to delete themselves. The destructor
// destroys a window that is still attached.
//
// Files: Wnd.cpp (handle maps, attributes), WndCreate.cpp (creation,
// subclassing, destruction), WndMsg.cpp (dispatch, commands, notifications,
// reflection, pre-translation), WndModal.cpp (modal loops). The message-map
// macros for window messages are in WndMsgMap.h.
#pragma once

#include "platform/base/CmdTarget.h"
#include "platform/base/String.h"
#include "platform/win/framework/ChildNotify.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/wm/WinApi.h"

class CDC;
class CFont;
class CBitmap;
class CRgn;
class CMenu;
class CScrollBar;
class CFrameWnd;
class CDataExchange;
struct CCreateContext;
struct TOOLINFO;

// Bits of CWnd::m_nFlags.
#define WF_TOOLTIPS 0x0001 // EnableToolTips: tips from OnToolHitTest
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_STAYACTIVE 0x0020 // the frame keeps its active look (a floating bar of it is active)

// Options of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001  // no WM_ENTERIDLE to the parent
#define MLF_NOKICKIDLE 0x0002 // no WM_KICKIDLE to the window
#define MLF_SHOWONIDLE 0x0004 // show the window when the loop first goes idle

class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    // Destroys the window if it is still attached.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    // The handle; the object must exist (check the pointer first).
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& wnd) const { return m_hWnd == wnd.m_hWnd; }

    // Handle maps.
    // The object attached to hWnd, or a temporary one; null for a null or
    // dead handle.
    static CWnd* FromHandle(HWND hWnd);
    // The object attached to hWnd; null when none.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Deletes the temporary objects (the idle work calls it).
    static void DeleteTempMap();
    // FALSE when the object already has a window or hWndNew is not a
    // window or already has an object.
    BOOL Attach(HWND hWndNew);
    HWND Detach();

    // Creation. Create makes a child window (WS_CHILD is added). A class
    // that adds a Create of its own keeps this one callable beside it
    // (using CWnd::Create), so that its own does not hide it.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    // Runs PreCreateWindow, creates the window with this object attached
    // from its first message on, and returns whether it exists. On failure
    // the object may already have been deleted by PostNcDestroy.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                          DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                          HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // May change the creation values; FALSE cancels the creation. The base
    // gives a window without class the framework's own class.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called once the window is attached, before it is subclassed.
    virtual void PreSubclassWindow();
    // Called after the window's last message; the object is detached.
    virtual void PostNcDestroy();

    // Subclassing: attaches an existing window and sends its messages
    // through this object's message map; unhandled ones go to the window's
    // previous procedure. FALSE when either side is already taken.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its previous procedure back and detaches it.
    HWND UnsubclassWindow();

    // Message processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's previous procedure (for subclassed windows and windows of
    // other classes), else the system's default.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Finds the handler in the message map; FALSE when none took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: reflects control notifications to the control first;
    // menu, accelerator and code-sent commands (no control) whose update
    // handler disables them do not run.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflects to the sender first, then routes through OnCmdMsg.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A message the parent got from this control; the base reflects it into
    // this object's own map (ON_*_REFLECT). TRUE when it was handled here.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Hands the message being processed to the child window's object.
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    // The default processing of the message being processed.
    LRESULT Default();
    // Sees a queued message before it is dispatched; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers the message to the objects of its window and each ancestor in
    // turn, the innermost first, up to hWndStop; TRUE when one consumed it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // Tooltips (WndToolTips.cpp). With tips enabled, the mouse messages of
    // this window and its children (PreTranslateMessage) ask OnToolHitTest
    // for the tool under the pointer and drive the thread's one tooltip
    // control (a "tooltips_class32" popup with TTS_ALWAYSTIP, which the
    // controls layer registers; without it there are no tips). The
    // innermost window with tips enabled takes the message.
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    // The tool at a client point: fills pTI (hwnd, uId, uFlags, rect,
    // lpszText) and returns a nonzero id, or returns -1. lpszText is
    // LPSTR_TEXTCALLBACK (TTN_NEEDTEXT goes to pTI->hwnd) or a copy made
    // with malloc, which the framework frees. The base finds the child
    // control under the point: the child itself is the tool (TTF_IDISHWND),
    // this window is asked for its text, and its control id is returned.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;
    // Hands one queued message to the tooltip as above; PreTranslateMessage
    // calls it, and so can a window that handles its mouse messages itself.
    void FilterToolTipMessage(MSG* pMsg);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sends to every child (with bDeep all descendants); bOnlyPerm skips
    // windows without an object.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE) const;

    // Data exchange and command state of child controls.
    // Runs the installed data exchange on this window (see
    // AfxSetDataExchange); control notifications to this window are ignored
    // meanwhile. FALSE when the exchange failed validation.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Sets the state of every child control whose id is a command, through
    // pTarget's update handlers (the idle update of bars and dialogs).
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Modal loops. RunModalLoop pumps messages until EndModalLoop is called
    // for this window and returns its result; loops nest, and each ends
    // only when its own window's loop was ended. -1 when the program quits.
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Relatives.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    // The owner set with SetOwner, else the parent.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    // The nearest ancestor that is a frame; null when none.
    CFrameWnd* GetParentFrame() const;
    // The outermost frame above this window (itself when it is a frame and
    // nothing above it is); null when there is no frame.
    CFrameWnd* GetTopLevelFrame() const;
    // TRUE for frame windows (CFrameWnd and the classes built on it).
    virtual BOOL IsFrameWnd() const { return FALSE; }
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    // The first descendant with the id, depth first; null when none.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetTopWindow() const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    BOOL IsChild(const CWnd* pWnd) const;
    static CWnd* GetDesktopWindow();
    static CWnd* WindowFromPoint(POINT point);
    CWnd* ChildWindowFromPoint(POINT point) const;

    // Focus, capture, activation.
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetCapture();
    CWnd* SetCapture();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();

    // Styles, text, state.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes then adds style bits; with nFlags also calls SetWindowPos with
    // them (SWP_FRAMECHANGED makes a new frame take effect). FALSE when
    // nothing changed.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    // Whether files dropped from the desktop come as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE) { ::DragAcceptFiles(m_hWnd, bAccept); }
    BOOL ShowWindow(int nCmdShow);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void SetRedraw(BOOL bRedraw = TRUE);

    // Geometry.
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // Centres a top-level window over its owner (or pAlternateOwner) when
    // that is visible and not minimised, else over the screen; it stays on
    // the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);

    // Only one window at a time has its updates locked: it stops painting
    // until UnlockWindowUpdate repaints it whole. FALSE when another window
    // holds the lock.
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();

    // Lays out the child bars with ids nIDFirst..nIDLast through
    // WM_SIZEPARENT, in the order they were made, each taking its room from the client area (or
    // lpRectClient), then gives the rest to the child nIDLeftOver. With
    // reposQuery nothing moves and lpRectParam gets the rest; with
    // reposExtra lpRectParam holds extra borders kept around it.
    enum RepositionFlags
    {
        reposDefault = 0,
        reposQuery = 1,
        reposExtra = 2,
        reposNoPosLeftOver = 0x8000
    };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr,
                        BOOL bStretch = TRUE);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // The window's menu bar and system menu. These four are defined with
    // the menus (platform/win/res), which callers of them link.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // A message box owned by this window.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = 0);

    // Font, caret and scrolling (WndControls.cpp).
    // WM_SETFONT and WM_GETFONT; GetFont is null when the window has none.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    void CreateSolidCaret(int nWidth, int nHeight);
    void CreateGrayCaret(int nWidth, int nHeight);
    void CreateCaret(CBitmap* pBitmap);
    void ShowCaret();
    void HideCaret();
    static CPoint GetCaretPos();
    static void SetCaretPos(POINT point);
    // The window's own bars (SB_HORZ, SB_VERT), see ScrollBar.h.
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    // Reads what nMask names into lpScrollInfo.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    // The largest position: nMax less the page.
    int GetScrollLimit(int nBar);
    // A sibling scroll-bar control standing in for the window's own bar;
    // none here, so the window's own bars are used.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
                      LPCRECT lpClipRect = nullptr);
    int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                       LPRECT lpRectUpdate, UINT flags);

    UINT m_nFlags = 0; // WF_*

protected:
    // Default handlers: each runs the default processing of the message.
    // Handlers of derived classes call them to keep that processing.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // Posts the quit request when this is the application's main window,
    // detaches the window and calls PostNcDestroy.
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnCancelMode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnSysColorChange();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    // These reflect the message to the control that sent it first.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);

    WNDPROC m_pfnSuper = nullptr; // the procedure the window had before this object
    HWND m_hWndOwner = nullptr;   // set by SetOwner
    int m_nModalResult = 0;

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend void AfxAttachCreatedWindow(CWnd* pWnd, HWND hWnd);
    // Sends the message being processed on to the child's object, if any.
    static BOOL ReflectMessageToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT* pResult);
};

// The procedure of every window that has an object: dispatches to the
// object's WindowProc.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers (once) a window class with the framework's procedure and the
// given values and returns its name, which stays valid for the program's
// life. A null cursor or brush means none.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                            HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// Moves hWnd (a child) to lpRect in its parent's client coordinates: at
// once, or as part of lpLayout's deferred moves when it has them.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

// The class of plain framework windows and the class of frames and views
// (window background), registered on first use.
LPCTSTR AfxWndClassName();
LPCTSTR AfxFrameOrViewClassName();

// A message number that is the same for every caller of the same name
// (compared without regard to case), from 0xC000 up; 0 for an empty name.
UINT RegisterWindowMessage(LPCSTR lpString);

// The objects handed to handlers for device-context and menu handles come
// from the drawing and menu layers (their FromHandle); each installs its
// function here and gets the previous one back. Device contexts come from
// CDC::FromHandle from the start; menus are null until the menu layer
// installs its function.
using AfxDCFromHandleFn = CDC* (*)(HDC hDC);
using AfxMenuFromHandleFn = CMenu* (*)(HMENU hMenu);
AfxDCFromHandleFn AfxSetDCFromHandle(AfxDCFromHandleFn pfn);
AfxMenuFromHandleFn AfxSetMenuFromHandle(AfxMenuFromHandleFn pfn);
CDC* AfxDCFromHandle(HDC hDC);
CMenu* AfxMenuFromHandle(HMENU hMenu);
// The scroll-bar control object of a scroll message; null for a window's
// own scroll bars (lParam 0).
CScrollBar* AfxScrollBarFromHandle(HWND hWndScrollBar);

// The dialog layer installs how UpdateData exchanges a window's data with
// its controls (building the exchange object and calling DoDataExchange);
// the function returns FALSE when validation failed. Returns the previous
// one. Without one UpdateData calls nothing and succeeds.
using AfxDataExchangeFn = BOOL (*)(CWnd* pWnd, BOOL bSaveAndValidate);
AfxDataExchangeFn AfxSetDataExchange(AfxDataExchangeFn pfn);

#include "platform/win/framework/WndMsgMap.h"
