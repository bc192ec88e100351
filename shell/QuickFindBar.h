// CQuickFindBar: the dialog bar in the main window's rebar that holds the
// quick-find edit. Each change of the edit's text, and Enter or F3 in it,
// is sent to the bar's owner (the main window) as a notification carrying
// the text; the main window routes it to the shown view, whose list
// searches for the text. Page Up, Page Down, Up and Down also go to the
// main window, so the list moves while the user types.
#pragma once

#include "ui/bars/QuickFindNotify.h"
#include "ui/bars/ToolBar24.h"

#include "platform/win/ctrl/Edit.h"

// The edit of the bar: hands Enter and F3 to the bar instead of inserting
// them, and passes the list keys on to the main window.
class CQuickFindEdit : public CEdit
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CQuickFindBar : public CTransparentDialogBar
{
    DECLARE_DYNAMIC(CQuickFindBar)
public:
    // Sends the notification with the code and the edit's text to the
    // owner (or, without one, the parent).
    void SendQuickFindNotify(UINT nCode);

    CQuickFindEdit m_wndEdit;

    // The edit is no command: the idle update leaves it alone. (Greying it
    // as a control without a handler would move the focus away and back,
    // which selects its text after every key.)
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
