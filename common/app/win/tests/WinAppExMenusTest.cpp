// The window members of the application base: constants and switches, menu
// images (by icon and by file type), the recent-file list with icons,
// menu preparation and popup tracking with the thread's tracking state.
#include "common/app/WinAppEx.h"
#include "common/app/win/RecentFileListEx.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/ShellFileInfo.h"
#include "platform/win/docview/DocManager.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/ThreadState.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageList.h"
#include "platform/win/res/Menu.h"
#include "resources/framework/AfxRes.h"

#include <gtest/gtest.h>

namespace
{

// Builds an opaque 16x16 icon of one colour, so that a single pixel later tells which icon landed
// in a list slot. The caller owns the handle and has to destroy it.
HICON SolidIcon(COLORREF colour)
{
    ImagePixels img;
    img.width = img.height = 16;
    // 256 is 16 x 16. A COLORREF keeps red in its low byte while the pixel keeps blue there, so
    // the channels are swapped: RGB(0, 0, 255) is 0x00FF0000 and becomes 0xFF0000FF.
    img.pixels.assign(256, 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                               (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
                               GetBValue(colour));
    return CreateIconFromPixels(img);
}

// Gives the middle pixel as 0xRRGGBB with the alpha masked off. An image that cannot be read gives
// 0, the same as black, so expect a colour other than black.
std::uint32_t ImageCentre(CImageList* pList, int nImage)
{
    ImagePixels out;
    if (!ImageList_GetImagePixels(pList->GetSafeHandle(), nImage, out)) return 0;
    return out.At(8, 8) & 0xFFFFFFu;
}

// Each test gets a new fixture, so its image indexes start at 0. The host is declared before the
// application and therefore outlives it.
class WinAppExMenus : public ::testing::Test
{
protected:
    HeadlessHost m_host{SIZE{800, 600}};
    CWinAppEx m_app{"Fabrikon"};
};

TEST_F(WinAppExMenus, FamilyVersionAndSwitchesFollowTheTheme)
{
    EXPECT_EQ(m_app.m_nOsFamily, 3);
    EXPECT_EQ(m_app.m_dwComCtlVersion, 0x60000u);
    EXPECT_TRUE(m_app.IsMenuImagesEnabled());
    // The theme reports every effect off, so nothing animates.
    m_app.UpdateSystemSettings();
    EXPECT_FALSE(m_app.IsMenuAnimation());
    EXPECT_FALSE(m_app.IsMenuFade());
    EXPECT_FALSE(m_app.IsKeyboardCues());
    EXPECT_NE(m_app.GetNonClientMetrics().lfMenuFont.lfHeight, 0);
    // On the newest family every switch needs UI effects as well.
    m_app.m_bMenuAnimation = m_app.m_bMenuFade = m_app.m_bKeyboardCues = TRUE;
    // The three switches are on here, but m_bUIEffects is still off from the theme and overrules
    // them.
    EXPECT_FALSE(m_app.IsMenuAnimation());
    EXPECT_FALSE(m_app.IsMenuFade());
    EXPECT_FALSE(m_app.IsKeyboardCues());
    m_app.m_bUIEffects = TRUE;
    EXPECT_TRUE(m_app.IsMenuAnimation());
    EXPECT_TRUE(m_app.IsMenuFade());
    EXPECT_TRUE(m_app.IsKeyboardCues());
    m_app.m_nOsFamily = 1;
    m_app.m_bUIEffects = FALSE;
    // Family 1 goes by the switch alone: m_bUIEffects is off again, yet the animation stays on.
    EXPECT_TRUE(m_app.IsMenuAnimation());
}

TEST_F(WinAppExMenus, AddSetReplaceAndRemoveImages)
{
    HICON red = SolidIcon(RGB(255, 0, 0));
    HICON green = SolidIcon(RGB(0, 255, 0));
    HICON blue = SolidIcon(RGB(0, 0, 255));
    CImageList* pList = m_app.GetMenuImageList();
    ASSERT_NE(pList->GetSafeHandle(), nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(pList->GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);

    m_app.AddMenuImage(100, red);
    m_app.AddMenuImage(101, green);
    EXPECT_EQ(m_app.GetMenuImage(100), 0);
    EXPECT_EQ(m_app.GetMenuImage(101), 1);
    // Adding again maps the command to a new image.
    m_app.AddMenuImage(101, blue);
    // The green image stays in the list at index 1 with no command mapped to it, so the count
    // below is 3 for two commands.
    EXPECT_EQ(m_app.GetMenuImage(101), 2);
    EXPECT_EQ(pList->GetImageCount(), 3);

    // Setting an existing image replaces it in place: same index, same count.
    m_app.SetMenuImage(100, blue);
    EXPECT_EQ(m_app.GetMenuImage(100), 0);
    EXPECT_EQ(pList->GetImageCount(), 3);
    // Index 0 was red. The expected value is in ImageCentre's order, where 0x0000FF is blue; as a
    // COLORREF it would be red.
    EXPECT_EQ(ImageCentre(pList, 0), 0x0000FFu);
    // A command without one gets a new image.
    m_app.SetMenuImage(102, red);
    EXPECT_EQ(m_app.GetMenuImage(102), 3);
    EXPECT_EQ(pList->GetImageCount(), 4);

    // Removing forgets the mapping; the list keeps the image.
    m_app.RemoveMenuImage(102);
    // 0 is a valid image index, so a missing image has to be tested as -1.
    EXPECT_EQ(m_app.GetMenuImage(102), -1);
    EXPECT_EQ(pList->GetImageCount(), 4);
    m_app.RemoveMenuImage(100);
    m_app.RemoveMenuImage(101);
    EXPECT_EQ(m_app.GetMenuImageMapCount(), 0);
    EXPECT_EQ(m_app.GetMenuImage(999), -1);
    for (HICON h : {red, green, blue})
        ::DestroyIcon(h);
}

TEST_F(WinAppExMenus, FileTypeIconsAreAddedOncePerType)
{
    CImageList* pList = m_app.GetMenuImageList();
    m_app.SetMenuImageFromFile(200, "/data/accounts/factory.edb");
    // Folder, name and case all differ from the first path; only the extension decides the type,
    // whatever its case.
    m_app.SetMenuImageFromFile(201, "/elsewhere/OTHER.EDB");
    EXPECT_EQ(pList->GetImageCount(), 1);
    EXPECT_EQ(m_app.GetMenuImage(200), 0);
    EXPECT_EQ(m_app.GetMenuImage(201), 0);
    m_app.SetMenuImageFromFile(202, "/reports/stock.rpt");
    m_app.SetMenuImageFromFile(203, "/notes/readme"); // the generic document
    EXPECT_EQ(m_app.GetMenuImage(202), 1);
    EXPECT_EQ(m_app.GetMenuImage(203), 2);
    EXPECT_EQ(pList->GetImageCount(), 3);
    // The image is the file type's own icon.
    SHFILEINFO info{};
    ::SHGetFileInfo("x.edb", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    ImagePixels type, menu;
    // iIcon counts in the system image list and has no relation to the menu list's index 0, so the
    // pixels are compared, not the indexes.
    ASSERT_TRUE(ImageList_GetImagePixels(AfxGetSystemImageList(), info.iIcon, type));
    ASSERT_TRUE(ImageList_GetImagePixels(pList->GetSafeHandle(), 0, menu));
    EXPECT_EQ(type.pixels, menu.pixels);

    // A path without a file name has no icon: the mapping goes, nothing is added.
    for (const char* pszPath : {"", "/data/accounts/"})
    {
        m_app.SetMenuImageFromFile(200, pszPath);
        EXPECT_EQ(m_app.GetMenuImage(200), -1) << pszPath;
    }
    // A null path acts like an empty one. Command 201 still had image 0 up to this call, and the
    // list keeps that image.
    m_app.SetMenuImageFromFile(201, nullptr);
    EXPECT_EQ(m_app.GetMenuImage(201), -1);
    EXPECT_EQ(pList->GetImageCount(), 3);
}

TEST_F(WinAppExMenus, RecentFilesShowTheirIconsUpToTheFirstEmptyName)
{
    constexpr UINT kFirst = ID_FILE_MRU_FILE1;
    AfxInstallDocManagerHost();
    m_app.SetRegistryKey("Brimot");
    m_app.LoadStdProfileSettings(4);
    auto* pList = dynamic_cast<CRecentFileListEx*>(m_app.m_pRecentFileList);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetSize(), 4);
    EXPECT_EQ(pList->m_strSectionName, "Recent File List");
    EXPECT_EQ(pList->m_strEntryFormat, "File%d");
    (*pList)[0] = "/data/a.edb";
    (*pList)[1] = "/data/b.edb";
    (*pList)[3] = "/reports/c.rpt"; // after the empty entry 2: not reached

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // This placeholder marks where the file names go. Entries 0 and 1 replace it, so one item
    // becomes two.
    menu.AppendMenu(MF_STRING, kFirst, "Recent File");
    CCmdUI state;
    // The state is filled by hand as a menu update would do it: the placeholder's ID, its position
    // and the item count.
    state.m_pMenu = &menu;
    state.m_nID = kFirst;
    state.m_nIndex = 0;
    state.m_nIndexMax = menu.GetMenuItemCount();
    pList->UpdateMenu(&state);

    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(m_app.GetMenuImage(kFirst), 0);
    EXPECT_EQ(m_app.GetMenuImage(kFirst + 1), 0);
    EXPECT_EQ(m_app.GetMenuImage(kFirst + 2), -1);
    EXPECT_EQ(m_app.GetMenuImage(kFirst + 3), -1);
    // Two files of one type: one image.
    EXPECT_EQ(m_app.GetMenuImageList()->GetImageCount(), 1);
}

// Looks the item up by position, so separators count. The structure starts zeroed, so a failed
// lookup reads as null, like an item without a bitmap.
HBITMAP ItemBitmap(CMenu& menu, UINT nPos)
{
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_BITMAP;
    menu.GetMenuItemInfo(nPos, &mii, TRUE);
    return mii.hbmpItem;
}

DWORD MenuStyle(CMenu& menu)
{
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_STYLE;
    menu.GetMenuInfo(&mi);
    return mi.dwStyle;
}

// Replaces the whole style, not just the given bits; the mask keeps the menu's other properties
// out of the call.
void SetMenuStyle(CMenu& menu, DWORD dwStyle)
{
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_STYLE;
    mi.dwStyle = dwStyle;
    menu.SetMenuInfo(&mi);
}

TEST_F(WinAppExMenus, PrepareMenuMarksImageItemsAndSharesTheCheckColumn)
{
    HICON icon = SolidIcon(RGB(0, 128, 0));
    // Commands 300 and 302 have images and 301 has none; all the menus below rely on this.
    m_app.AddMenuImage(300, icon);
    m_app.AddMenuImage(302, icon);
    ::DestroyIcon(icon);

    struct Case
    {
        const char* name;
        UINT checkedId; // 0: nothing checked
        // Each case starts from the opposite of the expected style, so PrepareMenu has to change
        // it in every one.
        DWORD styleBefore;
        // With the style set, check mark and image share one column. A checked image item needs
        // both, so there the style has to go.
        bool checkOrBmp;
    } const cases[] = {
        {"no image item checked", 0, 0, true},
        {"a plain item checked", 301, 0, true},
        {"the image item checked", 300, MNS_CHECKORBMP, false},
    };
    for (const Case& c : cases)
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 300, "保存 Save");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, 301, "Plain");
        if (c.checkedId) menu.CheckMenuItem(c.checkedId, MF_CHECKED);
        SetMenuStyle(menu, c.styleBefore);
        m_app.PrepareMenu(&menu, FALSE);
        // HBMMENU_CALLBACK is a marker, not a real bitmap: it makes the menu ask its owner window
        // to draw the image.
        EXPECT_EQ(ItemBitmap(menu, 0), HBMMENU_CALLBACK) << c.name;
        EXPECT_EQ(ItemBitmap(menu, 2), nullptr) << c.name;
        EXPECT_EQ((MenuStyle(menu) & MNS_CHECKORBMP) != 0, c.checkOrBmp) << c.name;
    }

    // A menu without image items has the style cleared.
    CMenu plain;
    ASSERT_TRUE(plain.CreatePopupMenu());
    plain.AppendMenu(MF_STRING, 301, "Plain");
    SetMenuStyle(plain, MNS_CHECKORBMP);
    m_app.PrepareMenu(&plain, FALSE);
    EXPECT_EQ(MenuStyle(plain) & MNS_CHECKORBMP, 0u);

    // Recursion prepares the submenus, not theirs.
    CMenu top, sub, subsub;
    ASSERT_TRUE(top.CreatePopupMenu() && sub.CreatePopupMenu() && subsub.CreatePopupMenu());
    subsub.AppendMenu(MF_STRING, 302, "Deep");
    sub.AppendMenu(MF_STRING, 302, "Second");
    // Detach hands the handle to the parent menu, which destroys its submenus along with itself.
    // Kept in the CMenu as well, it would be destroyed twice.
    sub.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subsub.Detach()), "More");
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Sub");
    top.AppendMenu(MF_STRING, 300, "First");
    m_app.PrepareMenu(&top, TRUE);
    // The sub and subsub objects are empty after Detach, so the submenus are reached through top,
    // by position.
    CMenu* pSub = top.GetSubMenu(0);
    CMenu* pDeep = pSub->GetSubMenu(1);
    EXPECT_EQ(ItemBitmap(top, 1), HBMMENU_CALLBACK);
    EXPECT_EQ(ItemBitmap(*pSub, 0), HBMMENU_CALLBACK);
    EXPECT_NE(MenuStyle(*pSub) & MNS_CHECKORBMP, 0u);
    // Command 302 got its image one level up, so the null here comes from the depth and not from a
    // missing mapping.
    EXPECT_EQ(ItemBitmap(*pDeep, 0), nullptr);
    EXPECT_EQ(MenuStyle(*pDeep) & MNS_CHECKORBMP, 0u);

    // Without menu images, or without a menu, nothing happens.
    m_app.m_bMenuImagesEnabled = false;
    CMenu off;
    ASSERT_TRUE(off.CreatePopupMenu());
    off.AppendMenu(MF_STRING, 300, "Save");
    m_app.PrepareMenu(&off, TRUE);
    // Command 300 still has its image; only the switch keeps the item unmarked.
    EXPECT_EQ(ItemBitmap(off, 0), nullptr);
    m_app.PrepareMenu(nullptr, TRUE);
}

// Records the tracking state the popup's owner sees.
class CTrackingOwner : public CWnd
{
public:
    HWND m_hSeenWindow = nullptr;
    HMENU m_hSeenMenu = nullptr;
    int m_nInitPopups = 0;

protected:
    // WM_INITMENUPOPUP arrives while the tracking call is still running. The state is copied then
    // because it is back to its old values once the call returns.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP)
        {
            ++m_nInitPopups;
            m_hSeenWindow = AfxGetThreadState()->m_hTrackingWindow;
            m_hSeenMenu = AfxGetThreadState()->m_hTrackingMenu;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(WinAppExMenus, TrackPopupMenuWithStateRecordsOwnerAndMenuWhileTracking)
{
    CTrackingOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE,
                               CRect(10, 10, 200, 200), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 400, "Item");
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The old values are saved, not assumed to be null: tracking has to restore what was there,
    // not merely clear it.
    const HWND hBeforeWindow = pState->m_hTrackingWindow;
    const HMENU hBeforeMenu = pState->m_hTrackingMenu;

    // The keys are queued first because the tracking call does not return until the menu closes.
    // Down selects the only item and Return chooses it.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    const BOOL bResult =
        TrackPopupMenuWithState(menu.m_hMenu, TPM_RETURNCMD, 50, 50, &owner, nullptr);
    // With TPM_RETURNCMD the result is the chosen command's ID, not a success flag; a cancelled
    // menu would give 0.
    EXPECT_EQ(bResult, 400);
    EXPECT_EQ(owner.m_nInitPopups, 1);
    EXPECT_EQ(owner.m_hSeenWindow, owner.m_hWnd);
    EXPECT_EQ(owner.m_hSeenMenu, menu.m_hMenu);
    EXPECT_EQ(pState->m_hTrackingWindow, hBeforeWindow);
    EXPECT_EQ(pState->m_hTrackingMenu, hBeforeMenu);
    // Closed here while the object is still a complete CTrackingOwner, so its own WindowProc gets
    // the closing messages.
    owner.DestroyWindow();
}

} // namespace
