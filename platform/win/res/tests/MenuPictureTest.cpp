// The look of menus, drawn headless and written to a PNG file to be looked
// at: a frame with its bar, a popup opened from the keyboard with check and
// radio marks, a disabled item, an owner-drawn item and an item image, and
// an open submenu with its default item, in Chinese and English.
#include "MenuTestSupport.h"

#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>

namespace
{

constexpr UINT kReport = 900, kRefresh = 901;

HMENU BuildMenu()
{
    HMENU zoom = CreatePopupMenu();
    AppendMenu(zoom, MF_STRING, 950, "50%");
    AppendMenu(zoom, MF_STRING, 951, "100%");
    AppendMenu(zoom, MF_STRING, 952, "200% 放大");
    SetMenuDefaultItem(zoom, 951, FALSE);

    HMENU view = CreatePopupMenu();
    AppendMenu(view, MF_STRING | MF_CHECKED, 910, "工具栏(&T)");
    AppendMenu(view, MF_STRING | MF_CHECKED, 911, "状态栏(&S)\tCtrl+B");
    AppendMenu(view, MF_SEPARATOR, 0, nullptr);
    AppendMenu(view, MF_STRING, 912, "大图标(&L)");
    AppendMenu(view, MF_STRING, 913, "小图标 Small icons(&M)");
    CheckMenuRadioItem(view, 912, 913, 912, MF_BYCOMMAND);
    AppendMenu(view, MF_SEPARATOR, 0, nullptr);
    AppendMenu(view, MF_OWNERDRAW, kReport, reinterpret_cast<LPCSTR>(42));
    AppendMenu(view, MF_STRING, kRefresh, "刷新 Refresh(&R)\tF5");
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_BITMAP;
    mii.hbmpItem = HBMMENU_CALLBACK;
    SetMenuItemInfo(view, kRefresh, FALSE, &mii);
    AppendMenu(view, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), "缩放 &Zoom");
    AppendMenu(view, MF_STRING | MF_GRAYED, 914, "全屏 Full screen(&U)");
    AppendMenu(view, MF_STRING, 915, "&Options...");

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 920, "打开(&O)");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 930, "复制(&C)");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, 940, "&About");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "文件(&F)");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "编辑(&E)");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "视图(&V)");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

// The owner draws its item: a small picture and a text, and the image of
// the item that asks for one.
std::optional<LRESULT> OwnerDraw(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_MEASUREITEM)
    {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlType != ODT_MENU) return std::nullopt;
        mis->itemWidth = mis->itemID == kReport ? 150 : 16;
        mis->itemHeight = mis->itemID == kReport ? 28 : 16;
        return TRUE;
    }
    if (msg != WM_DRAWITEM) return std::nullopt;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (dis->CtlType != ODT_MENU) return std::nullopt;
    const RECT rc = dis->rcItem;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    HBRUSH picture =
        CreateSolidBrush(dis->itemID == kReport ? RGB(230, 120, 30) : RGB(40, 160, 80));
    if (dis->itemID == kRefresh)
    {
        RECT icon{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
        FillRect(dis->hDC, &icon, picture);
        DeleteObject(picture);
        return TRUE;
    }
    FillRect(dis->hDC, &rc, GetSysColorBrush(selected ? COLOR_MENUHILIGHT : COLOR_MENU));
    const int cy = (rc.top + rc.bottom) / 2;
    RECT icon{rc.left + 6, cy - 8, rc.left + 22, cy + 8};
    FillRect(dis->hDC, &icon, picture);
    DeleteObject(picture);
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    ncm.lfMenuFont.lfItalic = TRUE;
    HFONT font = CreateFontIndirect(&ncm.lfMenuFont);
    HGDIOBJ old = SelectObject(dis->hDC, font);
    SetBkMode(dis->hDC, TRANSPARENT);
    SetTextColor(dis->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT text{rc.left + 34, rc.top, rc.right, rc.bottom};
    DrawText(dis->hDC, "报表 Report (owner)", -1, &text, DT_SINGLELINE | DT_VCENTER);
    SelectObject(dis->hDC, old);
    DeleteObject(font);
    return TRUE;
}

using MenuPicture = MenuTest;

TEST_F(MenuPicture, FrameWithBarPopupAndSubmenuLooksRight)
{
    HWND f = MakeFrame("Fabrikon 菜单 Menus", BuildMenu(), RECT{40, 40, 600, 420});
    On(&OwnerDraw);
    const std::string path = ::testing::TempDir() + "menu-look.png";
    std::filesystem::remove(path);
    COLORREF selectedRow = 0;
    PressKey('V', ModAlt); // 视图, from the keyboard: its first item selected
    for (int i = 0; i < 6; ++i)
        PressKey(VK_DOWN); // past the separators to Zoom
    PressKey(VK_RIGHT);    // its submenu, on 50%
    PressKey(VK_DOWN);     // 100%, the default item
    Probe(
        [&]
        {
            const std::vector<HWND> popups = OpenPopups();
            ASSERT_EQ(popups.size(), 2u);
            EXPECT_TRUE(SaveScreen(RECT{20, 20, 820, 500}, path.c_str()));
            // Read back: the selected submenu row in the accent colour.
            HDC hdc = GetDC(popups[1]);
            HMENU zoom = GetSubMenu(GetSubMenu(GetMenu(f), 2), 8);
            RECT wr{};
            GetWindowRect(popups[1], &wr);
            const POINT row = PopupItemCenter(popups[1], zoom, f, 1);
            selectedRow = GetPixel(hdc, 8, row.y - wr.top);
            ReleaseDC(popups[1], hdc);
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
        });
    RunUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(selectedRow, GetSysColor(COLOR_MENUHILIGHT));
    const std::vector<std::string> log = TakeLog();
    // Both owner-drawn parts were drawn, unselected, with access keys shown.
    EXPECT_NE(std::find(log.begin(), log.end(), "DRAWITEM 1 900 0"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "DRAWITEM 1 901 0"), log.end());
}

// The Chinese language file's system-menu captions.
CString ChineseSystemMenu(LPCTSTR psz)
{
    const std::string s = psz;
    for (const auto& [en, zh] :
         {std::pair{"&Restore", "还原(&R)"}, std::pair{"&Move", "移动(&M)"},
          std::pair{"&Size", "大小(&S)"}, std::pair{"Mi&nimize", "最小化(&N)"},
          std::pair{"Ma&ximize", "最大化(&X)"}, std::pair{"&Close", "关闭(&C)"}})
        if (s == en) return zh;
    return psz;
}

// The system menu (Alt+Space; the page tabs' right-click menu too) in the
// interface language: English without a translator, Chinese with one.
TEST_F(MenuPicture, SystemMenuInEnglishAndChinese)
{
    ASSERT_NE(MakeFrame("Fabrikon", nullptr, RECT{40, 40, 600, 420}), nullptr);
    for (const bool bChinese : {false, true})
    {
        SetMessageBoxTextTranslator(bChinese ? &ChineseSystemMenu : nullptr);
        const std::string path =
            ::testing::TempDir() + (bChinese ? "system-menu-chs.png" : "system-menu-eng.png");
        std::filesystem::remove(path);
        PressKey(VK_SPACE, ModAlt);
        Probe(
            [&]
            {
                EXPECT_EQ(OpenPopups().size(), 1u);
                EXPECT_TRUE(SaveScreen(RECT{20, 20, 420, 300}, path.c_str()));
                PressKey(VK_ESCAPE);
            });
        RunUntilIdle();
        EXPECT_TRUE(std::filesystem::exists(path));
        std::printf("system menu picture %s\n", path.c_str());
    }
    SetMessageBoxTextTranslator(nullptr);
}

} // namespace
