// A picture of a dialog made from a template, driven by the test input: an
// open owner-drawn drop list over a list box, a radio group, the default
// button, Chinese and English captions. The dropped list is its own popup,
// so its image is laid over the dialog's at its place on the screen.
#include "DialogTestSupport.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"

#include <cairo.h>

#include <cstdio>
#include <string>

namespace
{

// Builds a dialog from a compiled template, drives it with simulated mouse and keyboard input and
// saves a picture of it with the combo's list open. CStoreDialog answers the measure and draw
// messages of control 71, taking each swatch colour from the item data and the text from the
// combo. The test renders dialog and list to separate PNG files, and Overlay merges the second
// into the first. The keyboard checks come after the picture because they close the list and
// finally the dialog.
class CStoreDialog : public CDialog
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM && wParam == 71)
        {
            // Draw insets the swatch by 4 pixels above and below, so a height of 22 gives a swatch
            // 14 pixels high, as wide as it is high.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 22;
            return TRUE;
        }
        if (message == WM_DRAWITEM && wParam == 71)
        {
            Draw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    // A colour swatch from the item data and the item's text.
    static void Draw(const DRAWITEMSTRUCT& dis)
    {
        const bool selected = (dis.itemState & ODS_SELECTED) != 0;
        RECT rc = dis.rcItem;
        // The whole item is painted first, so a highlight left from an earlier state is covered.
        FillRect(dis.hDC, &rc, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // itemID is unsigned, so the cast turns the "no item" value into -1; there is then only a
        // background to draw and no text to fetch.
        if (static_cast<int>(dis.itemID) < 0) return;
        RECT swatch{rc.left + 3, rc.top + 4, rc.left + 17, rc.bottom - 4};
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(dis.itemData));
        FillRect(dis.hDC, &swatch, brush);
        DeleteObject(brush);
        // CB_GETLBTEXT is given no buffer size, so the store names, including their multi-byte
        // characters, must stay under 64 bytes.
        char text[64] = {};
        ::SendMessage(dis.hwndItem, CB_GETLBTEXT, dis.itemID, reinterpret_cast<LPARAM>(text));
        SetBkMode(dis.hDC, TRANSPARENT);
        SetTextColor(dis.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT textRect{rc.left + 22, rc.top, rc.right, rc.bottom};
        DrawText(dis.hDC, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
};

// Lays the image at over onto the image at base, offset by (x, y).
bool Overlay(const std::string& base, const std::string& over, int x, int y)
{
    // On failure cairo returns a surface carrying an error status, not null, which is why both can
    // be checked and destroyed below in either case.
    cairo_surface_t* b = cairo_image_surface_create_from_png(base.c_str());
    cairo_surface_t* o = cairo_image_surface_create_from_png(over.c_str());
    bool ok = cairo_surface_status(b) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_status(o) == CAIRO_STATUS_SUCCESS;
    if (ok)
    {
        cairo_t* cr = cairo_create(b);
        // The offset places the top left corner of the overlay. The base image keeps its size, so
        // parts of the list reaching beyond the dialog are cut off.
        cairo_set_source_surface(cr, o, x, y);
        cairo_paint(cr);
        cairo_destroy(cr);
        ok = cairo_surface_write_to_png(b, base.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_destroy(b);
    cairo_surface_destroy(o);
    return ok;
}

} // namespace

TEST_F(DialogTest, PictureOfADialogWithAnOpenOwnerDrawnCombo)
{
    const std::vector<BYTE> bytes = CompileTemplate(R"(
DIALOGEX 402 0, 0, 224, 150
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT
CAPTION "出库单 Issue slip"
FONT 9, "宋体"
{
    CONTROL "仓库 Store:", -1, "Static", 0, 7, 9, 50, 10
    CONTROL "", 71, "ComboBox", 0x0003 | 0x0010 | 0x0200 | WS_VSCROLL | WS_TABSTOP, 62, 7, 110, 84
    CONTROL "", 72, "ListBox", WS_BORDER | WS_VSCROLL | WS_TABSTOP | 0x0001, 7, 24, 50, 56
    CONTROL "优先级 Priority", -1, "Button", 7 | WS_GROUP, 7, 92, 210, 28
    CONTROL "紧急 Urgent", 73, "Button", 9 | WS_GROUP | WS_TABSTOP, 15, 104, 80, 10
    CONTROL "普通 Normal", 74, "Button", 9, 110, 104, 80, 10
    CONTROL "确定 OK", 1, "Button", 1 | WS_GROUP | WS_TABSTOP, 112, 128, 50, 14
    CONTROL "取消 Cancel", 2, "Button", 0 | WS_TABSTOP, 167, 128, 50, 14
}
)");
    CStoreDialog dlg;
    // This creates a modeless dialog, so the call returns at once and the test itself has to pump
    // messages and destroy the window.
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    HWND combo = ::GetDlgItem(dlg, 71);
    HWND list = ::GetDlgItem(dlg, 72);
    const struct
    {
        const char* text;
        COLORREF color;
    } stores[] = {{"原料仓 Raw", RGB(200, 60, 50)},
                  {"成品仓 Finished", RGB(40, 150, 70)},
                  {"半成品仓 Semi", RGB(230, 170, 30)},
                  {"废品仓 Scrap", RGB(110, 110, 110)}};
    for (const auto& s : stores)
    {
        // The colour is attached through the index the combo returns, so it stays with its text
        // wherever the item was inserted.
        const int i = static_cast<int>(
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.text)));
        ::SendMessage(combo, CB_SETITEMDATA, i, static_cast<LPARAM>(s.color));
    }
    for (const char* t : {"螺丝 M6", "垫圈", "Bolt"})
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    ::SendMessage(combo, CB_SETCURSEL, 1, 0);

    ClickClient(::GetDlgItem(dlg, 74), POINT{4, 5});
    Pump();
    EXPECT_TRUE(dlg.IsDlgButtonChecked(74));
    m_host.Clock().Advance(1000);
    ClickClient(combo, POINT{20, 8});
    Pump();
    ASSERT_TRUE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT drop{};
    ::SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    // The point lies 5 pixels inside the reported rectangle. The check against the combo makes
    // sure that the list messages below reach the popup and not the combo itself.
    HWND dropped = ::WindowFromPoint(POINT{drop.left + 5, drop.top + 5});
    ASSERT_TRUE(dropped);
    ASSERT_NE(dropped, combo);
    // The pointer over the third item highlights it.
    RECT item{};
    ::SendMessage(dropped, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    MouseMove(ClientToScreenPoint(dropped, POINT{10, (item.top + item.bottom) / 2}));
    Pump();
    // Hovering moves only the popup's highlight to 2; the combo's own selection is still 1, which
    // the Esc check further down depends on.
    EXPECT_EQ(::SendMessage(dropped, LB_GETCURSEL, 0, 0), 2);

    // Both windows are painted now so that the images include the highlight just moved.
    dlg.UpdateWindow();
    ::UpdateWindow(dropped);
    const std::string path = ::testing::TempDir() + "dialog_combo.png";
    const std::string over = ::testing::TempDir() + "dialog_combo_list.png";
    ASSERT_TRUE(SaveWindowImage(dlg, path.c_str())) << path;
    ASSERT_TRUE(SaveWindowImage(dropped, over.c_str())) << over;
    // Both rectangles are in screen coordinates, so their difference is the list's place in the
    // dialog's image: a dialog at (100, 80) and a list at (110, 130) give an offset of (10, 50).
    RECT dr{}, lr{};
    ::GetWindowRect(dlg, &dr);
    ::GetWindowRect(dropped, &lr);
    EXPECT_TRUE(Overlay(path, over, lr.left - dr.left, lr.top - dr.top));
    std::printf("picture: %s\n", path.c_str());
    // Esc and Enter close the open list, not the dialog.
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(::SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "Esc keeps the selection";
    EXPECT_TRUE(dlg.IsWindowVisible());
    // F4 reopens the list with item 1 selected, Down moves to item 2 and Enter accepts it, hence
    // the 2 expected below.
    PressKey(VK_F4);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(::SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_FALSE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(dlg.IsWindowVisible());
    // With the list closed, Esc is the dialog's again.
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Esc has only hidden the modeless dialog, so the window still has to be destroyed here,
    // before dlg goes out of scope.
    dlg.DestroyWindow();
}
