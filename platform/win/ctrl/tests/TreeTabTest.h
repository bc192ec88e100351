// A fixture for the tree view and tab controls: a parent window inside the
// standard fixture's window that records what the controls tell it through
// WM_NOTIFY and WM_DRAWITEM, as "TVN_SELCHANGING mouse A+ > B-" (cause, old
// and new item with their TVIS_SELECTED bit), "NM_CLICK", "TCN_SELCHANGE",
// "DRAWITEM tab 1 selected", and lets a test answer each notification.
#pragma once

#include "ControlTest.h"

#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/ctrl/TreeCtrl.h"

// The label of an item ("?" for a bad handle).
CString TreeTabTest_ItemText(HWND tree, HTREEITEM item);

class TreeTabTest : public ControlTest
{
protected:
    TreeTabTest();

    HWND MakeTree(DWORD style, int x = 10, int y = 10, int cx = 220, int cy = 200, int id = 7);
    HWND MakeTab(DWORD style, int x, int y, int cx, int cy, int id = 9);
    HTREEITEM Add(HWND tree, const char* text, HTREEITEM parent = TVI_ROOT,
                  HTREEITEM after = TVI_LAST, LPARAM data = 0);
    static CString ItemText(HWND tree, HTREEITEM item);
    static UINT State(HWND tree, HTREEITEM item, UINT mask = 0xFFFF);
    static HTREEITEM Caret(HWND tree);
    // The client rectangle of an item's label, or of its whole row.
    static RECT ItemRect(HWND tree, HTREEITEM item, bool textOnly = true);
    // Clicks the middle of an item's label, far in time from other clicks.
    void ClickItem(HWND tree, HTREEITEM item, UINT modifiers = ModNone,
                   MouseButton button = MouseButton::Left);
    // The labels of the items with TVIS_SELECTED, in visible order.
    static std::string Selected(HWND tree);
    // The parent's notifications since the last call.
    Log Notes();

    HWND m_sink = nullptr; // the controls' parent
    // Answers notifications (0 when not set or when it returns -1 for "no
    // opinion").
    std::function<LRESULT(NMHDR*)> m_answer;
    // Custom-draw stages are recorded too when set.
    bool m_logDraw = false;
};
