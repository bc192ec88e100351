// A fixture for the bar controls: the controls' fixture, with the parent
// also recording the WM_NOTIFY messages it gets, as "7 TBN_DROPDOWN 103"
// (the sender's id, the code and its main values), tool-bar commands as
// "COMMAND 101" and owner-drawn status parts as "DRAWITEM 5 part 2 data
// 77"; the test answers notifications through m_answer.
#pragma once

#include "ControlTest.h"

#include "platform/win/ctrl/ReBar.h"
#include "platform/win/ctrl/StatusBar.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/image/ImageList.h"

class BarTest : public ControlTest
{
public:
    // A notification as the log shows it.
    static std::string Describe(const NMHDR* hdr);

protected:
    BarTest();
    ~BarTest() override;

    // A bar control in the parent (visible).
    HWND MakeBar(LPCSTR cls, DWORD style, int id, int x = 0, int y = 0, int cx = 0, int cy = 0);
    // An image list of n squares of side px, each in its own colour (see
    // ImageColor), the corners magenta and so transparent.
    static HIMAGELIST MakeImages(int n, int px);
    static COLORREF ImageColor(int i);
    // The dialog class comes from the dialog layer, which these tests do
    // not link: a plain "#32770" class stands in for it.
    static void RegisterDialogStandIn();
    // n buttons from id first, image i for button i, text "B<i>" when withText.
    static std::vector<TBBUTTON> Buttons(int n, int first, BYTE style = BTNS_BUTTON);
    // Notifications logged since the last call (commands and draw items
    // included); the parent's WM_COMMAND log of the standard controls is
    // in Take().
    Log Notes();

    // Answers a notification (a null function, or -1 returned, leaves the
    // default: 0, and TRUE for TBN_QUERYINSERT and TBN_QUERYDELETE).
    std::function<LRESULT(NMHDR*)> m_answer;
    // Runs once when a modal loop owned by the parent waits (WM_ENTERIDLE).
    std::function<void(HWND dialog)> m_onIdle;
    // Logged NM_CUSTOMDRAW stages (off by default: painting is frequent).
    bool m_logCustomDraw = false;
    // Colour the parent fills owner-drawn status parts with, unless
    // m_drawItem draws them.
    COLORREF m_ownerDrawColor = RGB(200, 30, 30);
    std::function<void(const DRAWITEMSTRUCT&)> m_drawItem;
};
