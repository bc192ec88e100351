// The tooltip control (class "tooltips_class32") and CToolTipCtrl.
//
// A tooltip keeps a list of tools (TOOLINFO, ToolTipInfo.h): rectangles of
// a window's client area, or whole windows (TTF_IDISHWND). It learns where
// the pointer is from the mouse messages relayed to it (TTM_RELAYEVENT), or
// from the tool's window itself with TTF_SUBCLASS. When the pointer comes
// to rest on a tool, the tip shows after the initial delay (the double-
// click time), near the pointer, on the platform clock; it hides when the
// pointer leaves the tool, on a click or key, and after the automatic pop
// delay (ten times the initial delay unless TTDT_AUTOPOP sets it). Moving
// from a shown tip to another tool shows that one after the shorter
// reshow delay. Without TTS_ALWAYSTIP tips show only while the tool's top-
// level window, or a window owning it (the frame of a floating tool
// window), is active; TTM_ACTIVATE(FALSE) stops them altogether.
//
// The text is the tool's own, a string resource, or with
// LPSTR_TEXTCALLBACK asked for each time through TTN_NEEDTEXT: WM_NOTIFY to
// the tool's window (TOOLINFO.hwnd, idFrom the tool's uId) with an
// NMTTDISPINFO, whose answer is either a text copied into its 80-byte
// szText (read up to its terminator, at most 79 bytes, and never ending in
// part of a character), a pointer in lpszText to the caller's own text,
// or a string resource id in lpszText with hinst. An empty text shows no
// tip. TTN_SHOW and TTN_POP go the same way when a tip shows and hides.
//
// The tip is drawn flat in the theme's info colours (COLOR_INFOBK,
// COLOR_INFOTEXT) in the user-interface font, which covers Chinese; "\n"
// breaks lines, and TTM_SETMAXTIPWIDTH wraps longer lines.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/framework/Wnd.h"

#define TTN_GETDISPINFO (TTN_FIRST - 0)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_NEEDTEXT TTN_GETDISPINFO

struct tagNMTTDISPINFO
{
    NMHDR hdr;
    LPSTR lpszText; // points at szText when asked
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags; // the tool's TTF_* flags
    LPARAM lParam;
};
using NMTTDISPINFO = tagNMTTDISPINFO;
using LPNMTTDISPINFO = NMTTDISPINFO*;
using TOOLTIPTEXT = NMTTDISPINFO;
using LPTOOLTIPTEXT = NMTTDISPINFO*;

// Registers the class (once); CToolTipCtrl does it when made.
void AfxRegisterToolTipClass();

class CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    using CWnd::Create;
    // A popup owned by pParentWnd, with TTS_* styles.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    void Activate(BOOL bActivate);
    // Without a rectangle and with id 0 the tool is the whole window pWnd
    // (TTF_IDISHWND, its parent asked for the text); otherwise the
    // rectangle of pWnd's client area with that id.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFO lpToolInfo);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const;
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
    void RelayEvent(LPMSG lpMsg);
    // TTDT_AUTOMATIC: the initial delay, the others following from it.
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    void Pop();
    void Update();

private:
    // The tool of pWnd: with a rectangle that part of it; else with id 0
    // the whole window (its parent asked for the text), or id's tool.
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect = nullptr) const;
};
