// A picture of every control in its states, drawn headless and written to
// a PNG file (FAB_CONTROLS_PNG names it; else the test's temporary
// folder), with a few pixels checked: the focus ring, the pressed default
// button, a checked box and the pressed thumb of a dragged scroll bar.
#include "ControlTest.h"

#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"

#include <cstdlib>

namespace
{

// A view that scrolls lines of text with its window scroll bars.
LRESULT ViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_VSCROLL:
        // Arrow and page codes are ignored; the view moves by its thumb alone. The position
        // arrives in 16 bits, which is ample for the range 0 to 59 set below.
        if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)
        {
            SetScrollPos(h, SB_VERT, HIWORD(wParam), TRUE);
            // Moving the thumb does not move the text; the lines are drawn again from the new
            // position in WM_PAINT.
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        const int first = GetScrollPos(h, SB_VERT);
        for (int i = 0; i < 12; ++i)
        {
            CString line;
            line.Format("第 %d 行 Line %d", first + i + 1, first + i + 1);
            TextOut(hdc, 6, 4 + i * 18, line, line.GetLength());
        }
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

class ControlsPicture : public ControlTest
{
};

// The controls are made first and then put into their states by input. The picture is saved and
// the pixels are read while the mouse button is still down, since releasing it would end the
// pressed thumb.
TEST_F(ControlsPicture, EveryControlInItsStates)
{
    // Wider than the fixture's 640, because the right column ends at 360 + 380 = 740.
    SetWindowPos(m_parent, nullptr, 0, 0, 760, 500, SWP_NOZORDER | SWP_NOMOVE);
    const int label = 12, field = 110;
    Make(WC_STATIC, "&Name 姓名:", SS_LEFT, label, 18, 96, 20, 1);
    HWND focused = Make(WC_EDIT, "", WS_BORDER | ES_AUTOHSCROLL, field, 14, 220, 26, 101);
    Make(WC_STATIC, "Read-only 只读:", SS_LEFT, label, 52, 96, 20, 2);
    Make(WC_EDIT, "库存 On hand 120", WS_BORDER | ES_READONLY, field, 48, 220, 26, 102);
    Make(WC_STATIC, "Disabled 禁用:", SS_LEFT, label, 86, 96, 20, 3);
    HWND off = Make(WC_EDIT, "不可编辑 Locked", WS_BORDER, field, 82, 220, 26, 103);
    EnableWindow(off, FALSE);
    Make(WC_STATIC, "Password 密码:", SS_LEFT, label, 120, 96, 20, 4);
    Make(WC_EDIT, "secret", WS_BORDER | ES_PASSWORD, field, 116, 220, 26, 104);
    Make(WC_STATIC, "Number 数量:", SS_LEFT, label, 154, 96, 20, 5);
    Make(WC_EDIT, "42", WS_BORDER | ES_NUMBER | ES_RIGHT, field, 150, 220, 26, 105);
    Make(WC_STATIC, "Notes 备注:", SS_LEFT, label, 188, 96, 20, 6);
    HWND notes =
        Make(WC_EDIT, "", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
             field, 184, 220, 94, 106);
    SetWindowText(notes, "第一行：原材料入库。\r\n第二行：生产领料，按工单发放。\r\n"
                         "第三行：成品检验合格后入库，等待发货。\r\nLine 4: shipped to "
                         "the customer.\r\n第五行\r\n第六行\r\n第七行");
    // Scrolls down one line, so the notes start at their second line and the bar's thumb is off
    // the top.
    SendMessage(notes, EM_LINESCROLL, 0, 1);

    // Buttons, check boxes and radio buttons.
    const int col = 360;
    HWND ok = Make(WC_BUTTON, "确定 OK", BS_DEFPUSHBUTTON, col, 14, 110, 30, 1);
    Make(WC_BUTTON, "取消 Cancel", BS_PUSHBUTTON, col + 122, 14, 110, 30, 2);
    HWND hover = Make(WC_BUTTON, "悬停 Hover", BS_PUSHBUTTON, col, 52, 110, 30, 201);
    HWND dis = Make(WC_BUTTON, "禁用 Disabled", BS_PUSHBUTTON, col + 122, 52, 110, 30, 202);
    EnableWindow(dis, FALSE);
    Make(WC_BUTTON, "未选 Unchecked", BS_AUTOCHECKBOX, col, 94, 150, 22, 211);
    HWND checked = Make(WC_BUTTON, "已选 Checked", BS_AUTOCHECKBOX, col, 118, 150, 22, 212);
    HWND mixed = Make(WC_BUTTON, "部分 Indeterminate", BS_AUTO3STATE, col, 142, 170, 22, 213);
    HWND grey = Make(WC_BUTTON, "禁用 Disabled", BS_AUTOCHECKBOX, col, 166, 150, 22, 214);
    Make(WC_BUTTON, "单位 Unit", BS_GROUPBOX, col + 178, 90, 200, 102, 220);
    // WS_GROUP starts the radio group; the two buttons made after it belong to the same group, so
    // checking one clears the others.
    HWND radioA =
        Make(WC_BUTTON, "公斤 kg", BS_AUTORADIOBUTTON | WS_GROUP, col + 190, 112, 170, 22, 221);
    Make(WC_BUTTON, "吨 t", BS_AUTORADIOBUTTON, col + 190, 136, 170, 22, 222);
    HWND radioC = Make(WC_BUTTON, "件 pieces", BS_AUTORADIOBUTTON, col + 190, 160, 170, 22, 223);
    EnableWindow(radioC, FALSE);
    Make(WC_STATIC, "", SS_ETCHEDHORZ, col, 204, 380, 2, 7);
    HWND hbar = Make(WC_SCROLLBAR, "", SBS_HORZ, col, 216, 230, 16, 231);
    // In field order: range 0 to 100, page 20, position 30.
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 20, 30, 0};
    SetScrollInfo(hbar, SB_CTL, &si, TRUE);

    // A view with window scroll bars, its vertical thumb being dragged.
    WNDCLASS wc{};
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "PictureView";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
    HWND view = CreateWindowEx(0, "PictureView", "",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, col,
                               244, 380, 150, m_parent, nullptr, nullptr, nullptr);
    // Sixty lines with eight to a page, so the furthest position is 59 - 8 + 1 = 52.
    SCROLLINFO vi{sizeof(vi), SIF_ALL, 0, 59, 8, 0, 0};
    SetScrollInfo(view, SB_VERT, &vi, TRUE);
    SCROLLINFO hi{sizeof(hi), SIF_ALL, 0, 300, 200, 0, 0};
    SetScrollInfo(view, SB_HORZ, &hi, TRUE);
    RunUntilIdle();

    // The states, as a user makes them.
    ClickAt(focused, 5, 5);
    Type("张三 Zhang San");
    Press(VK_LEFT, ModCtrl | ModShift); // selects "San"
    ClickAt(checked, 5, 10);
    ClickAt(mixed, 5, 10);
    ClickAt(mixed, 5, 10); // two clicks: indeterminate
    // Ticked before it is disabled, because a disabled window takes no mouse clicks.
    ClickAt(grey, 5, 10);
    EnableWindow(grey, FALSE);
    ClickAt(radioA, 5, 10);
    // The clicks on the boxes moved the focus away; it is put back so that the edit shows its
    // focus ring.
    SetFocus(focused);
    // Sets the pressed look alone: no mouse is involved and no click is reported.
    SendMessage(ok, BM_SETSTATE, TRUE, 0); // the default button held down
    ScrollBarLook look;
    ASSERT_TRUE(GetScrollBarLook(view, SB_VERT, &look));
    RECT wr{};
    GetWindowRect(view, &wr);
    // The thumb's rectangle is relative to the window, so the window's screen origin is added to
    // reach the middle of the thumb.
    const POINT grab{wr.left + (look.thumb.left + look.thumb.right) / 2,
                     wr.top + (look.thumb.top + look.thumb.bottom) / 2};
    MouseMove(grab);
    MouseDown(grab);
    // The button stays down after this 40-pixel drag, so the thumb is still pressed in the picture
    // and the text has scrolled.
    MouseMove(POINT{grab.x, grab.y + 40});
    RunUntilIdle();
    ASSERT_TRUE(IsScrollBarTracking(view, SB_VERT));
    // The pointer is on the thumb, so the hovered button gets its move from
    // here (its leave is posted and not taken before the picture).
    SendMessage(hover, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(SendMessage(hover, BM_GETSTATE, 0, 0) & BST_HOT, BST_HOT);

    const char* env = std::getenv("FAB_CONTROLS_PNG");
    // An unset and an empty variable both fall back to the temporary folder.
    const std::string path = env && *env ? env : ::testing::TempDir() + "controls.png";
    ASSERT_TRUE(SaveWindowImage(m_parent, path.c_str()));
    std::printf("controls picture: %s\n", path.c_str());

    const COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    RECT er{};
    GetWindowRect(focused, &er);
    // The parent sits at 0, 0, so the screen coordinates from GetWindowRect can be used unchanged
    // in its window DC.
    HDC screen = GetWindowDC(m_parent);
    // Taken on the left edge, ten pixels down to stay clear of the corner.
    EXPECT_EQ(GetPixel(screen, er.left, er.top + 10), accent); // the focus ring
    RECT okr{};
    GetWindowRect(ok, &okr);
    EXPECT_NE(GetPixel(screen, okr.left + 6, okr.top + 6), GetSysColor(COLOR_BTNFACE));
    RECT cr{};
    GetWindowRect(checked, &cr);
    const int size = GetThemeMetric(FAB_METRIC_CHECKSIZE);
    // The box is centred in the control's height, so the middle less half the size is its top.
    // With a control from 118 to 140 and a size of 16, that is 129 - 8 = 121, and the sample at
    // 123 lies just inside the corner, away from the tick.
    EXPECT_EQ(GetPixel(screen, cr.left + 2, (cr.top + cr.bottom) / 2 - size / 2 + 2), accent);
    // Read again because the drag moved the thumb; the rectangle from before points at its old
    // place.
    ASSERT_TRUE(GetScrollBarLook(view, SB_VERT, &look));
    EXPECT_EQ(look.pressed, ScrollPart::Thumb);
    EXPECT_EQ(GetPixel(screen, wr.left + (look.thumb.left + look.thumb.right) / 2,
                       wr.top + (look.thumb.top + look.thumb.bottom) / 2),
              accent);
    ReleaseDC(m_parent, screen);
    // Ends the drag where it stopped, so the scroll bar lets go of the mouse before the fixture
    // takes the windows down.
    MouseUp(POINT{grab.x, grab.y + 40});
    RunUntilIdle();
}
