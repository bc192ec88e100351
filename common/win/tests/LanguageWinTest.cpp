// The window half of the language manager: menus translated in place, the
// main window's menu rebuilt for a new language (plain frame and a frame
// with a menu bar), dialog texts, and the message box buttons.
#include "CommonWinTestSupport.h"

#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "resources/sample/SampleResource.h"

#include <string>

// A control class of the interface layer, which TranslateDialog finds by
// its runtime-class name.
class CPrintStatic : public CWnd
{
    // The macro stores the class name as a string, so renaming this class changes what the lookup
    // compares, and the printStatic check further down depends on it.
    DECLARE_DYNAMIC(CPrintStatic)
};
IMPLEMENT_DYNAMIC(CPrintStatic, CWnd)

namespace
{

// Looks the item up by position, because an item that opens a submenu has no ordinary command id
// to ask for. The zeroed buffer makes an item without text come back as an empty string, and a
// text longer than 127 bytes is cut.
std::string ItemText(HMENU hMenu, int nPos)
{
    char buf[128] = {};
    GetMenuString(hMenu, static_cast<UINT>(nPos), buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

// The handle must belong to a live window, since the object found for it is used without a test.
std::string WindowText(HWND hWnd)
{
    CString str;
    CWnd::FromHandle(hWnd)->GetWindowText(str);
    return str.GetString();
}

class LanguageWinTest : public CommonWinTest
{
protected:
    LanguageWinTest()
    {
        RegisterSampleResources();
        GetLangTable().Init("Langs/", 437, IDR_SAMPLE, FALSE);
        // The \t inside these strings is a real tab, so the key for Save covers the whole menu
        // text, shortcut column included. "&Recent" has no entry here, and the first test relies
        // on that to see an untranslated item stay as it is.
        m_folder.Write("vq_test.ini", "[String]\n"
                                      "&File=文件(&F)\n"
                                      "&Save\tCtrl+S=保存(&S)\tCtrl+S\n"
                                      "None=无\n"
                                      "E&xit=退出(&X)\n"
                                      "Title=标题\n"
                                      "Caption=说明\n");
    }
    ~LanguageWinTest() override
    {
        // The item changer and the frame hook are not members of the fixture and would outlast it.
        // Without this reset, later tests would still run through FailNthChange or the test menu
        // bar.
        SetMenuItemChanger(nullptr);
        SetMenuBarFrameHook(CMenuBarFrameHook{});
    }

    // Simplified Chinese from the test's own language file.
    void UseTestLanguage()
    {
        // FALSE means no notification: the texts are switched, but the main window's menu is not
        // rebuilt until a test asks for it.
        GetLangTable().SetLanguage(936, FALSE, m_folder.Path("vq_test.ini").c_str());
    }

    // A plain frame with the English sample menu, as the main window.
    CFrameWnd* MakeMainFrame()
    {
        // The frame is created with new and never deleted here, because a CFrameWnd deletes itself
        // once its window is destroyed. Tests therefore end it with DestroyWindow and must not use
        // the pointer afterwards.
        auto* pFrame = new CFrameWnd;
        EXPECT_TRUE(pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(0, 0, 600, 400), nullptr, MAKEINTRESOURCE(IDR_SAMPLE)));
        // TranslateFrameMenu takes no window argument and works on the application's main window,
        // so a frame not stored here would not be translated.
        m_app.m_pMainWnd = pFrame;
        return pFrame;
    }

    CTestFolder m_folder;
};

// File: &Save, separator, &Recent { None }, E&xit;  审核(&K) { 审核 }
TEST_F(LanguageWinTest, TranslateMenuChangesTextsKeepsIdsSubmenusAndSeparators)
{
    UseTestLanguage();
    HMENU hMenu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_SAMPLE));
    // The submenu handles are fetched before the translation so that the checks below can compare
    // identity and not just content. Position 2 is "&Recent" because the separator counts as
    // position 1.
    HMENU hFile = GetSubMenu(hMenu, 0);
    HMENU hRecent = GetSubMenu(hFile, 2);

    ASSERT_TRUE(GetLangTable().TranslateMenu(hMenu));

    EXPECT_EQ(ItemText(hMenu, 0), "文件(&F)");
    EXPECT_EQ(GetSubMenu(hMenu, 0), hFile) << "the item keeps its submenu";
    EXPECT_EQ(ItemText(hFile, 0), "保存(&S)\tCtrl+S");
    // Changing an item's text also passes an id to the menu call, so the command id has to be
    // handed back unchanged or the item would stop sending its command.
    EXPECT_EQ(GetMenuItemID(hFile, 0), static_cast<UINT>(ID_SAMPLE_SAVE));
    EXPECT_EQ(GetMenuState(hFile, 1, MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(ItemText(hFile, 2), "&Recent") << "no translation: the text stays";
    EXPECT_EQ(GetSubMenu(hFile, 2), hRecent);
    EXPECT_EQ(ItemText(hRecent, 0), "无") << "submenus of submenus are translated";
    EXPECT_TRUE(GetMenuState(hRecent, 0, MF_BYPOSITION) & MF_GRAYED) << "the state stays";
    EXPECT_EQ(ItemText(hFile, 3), "退出(&X)");
    EXPECT_EQ(GetMenuItemID(hFile, 3), static_cast<UINT>(ID_APP_EXIT));
    // A loaded menu that belongs to no window must be destroyed by hand; its submenus go with it.
    DestroyMenu(hMenu);
}

// Makes the n-th change from now fail.
int g_changesLeft = 0;
// The counter is decremented before the test, so 1 fails the very next change and 2 lets one
// through first. After the failure it goes below zero and later changes work again, so items that
// stay English show that the translation stopped, not that every change was refused.
BOOL FailNthChange(HMENU hMenu, UINT uPos, UINT uFlags, UINT_PTR uId, LPCSTR psz)
{
    if (--g_changesLeft == 0) return FALSE;
    return ModifyMenu(hMenu, uPos, uFlags, uId, psz);
}

TEST_F(LanguageWinTest, TranslateMenuStopsAtTheFirstChangeThatFails)
{
    UseTestLanguage();
    SetMenuItemChanger(&FailNthChange);
    HMENU hMenu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_SAMPLE));
    HMENU hFile = GetSubMenu(hMenu, 0);

    // File: "&Save" fails; "None" and "E&xit" after it stay English.
    g_changesLeft = 1;
    // Translating the File menu directly makes its own failure the return value, unlike the call
    // from the bar below.
    EXPECT_FALSE(GetLangTable().TranslateMenu(hFile));
    EXPECT_EQ(ItemText(hFile, 0), "&Save\tCtrl+S");
    EXPECT_EQ(ItemText(GetSubMenu(hFile, 2), 0), "None");
    EXPECT_EQ(ItemText(hFile, 3), "E&xit");

    // From the bar: "&File" changes, "&Save" fails; a submenu's result is
    // not tested, so the bar's translation goes on and succeeds.
    g_changesLeft = 2;
    EXPECT_TRUE(GetLangTable().TranslateMenu(hMenu));
    // The counter goes from 2 to 1 for "&File", which is changed, and from 1 to 0 for "&Save",
    // which is refused.
    EXPECT_EQ(ItemText(hMenu, 0), "文件(&F)");
    EXPECT_EQ(ItemText(hFile, 0), "&Save\tCtrl+S");
    EXPECT_EQ(ItemText(hFile, 3), "E&xit");
    DestroyMenu(hMenu);
}

TEST_F(LanguageWinTest, FrameMenuWithoutMainWindowIsZero)
{
    EXPECT_EQ(GetLangTable().TranslateFrameMenu(437, 936), 0);
}

// Whatever the code pages, the menu is rebuilt from the resource and
// translated by the file read last (English has a file of its own).
TEST_F(LanguageWinTest, PlainFrameMenuIsRebuiltInTheLanguageOfTheFileRead)
{
    // The pairs include equal pages and both directions. Run under each of the two languages they
    // give eight rounds, in which the expected text depends on bChinese alone.
    const std::pair<int, int> pairs[] = {{437, 936}, {936, 437}, {936, 936}, {437, 437}};
    for (const bool bChinese : {true, false})
    {
        if (bChinese)
            UseTestLanguage();
        else
            GetLangTable().SetLanguage(437, FALSE);
        for (const auto& [nOld, nNew] : pairs)
        {
            SCOPED_TRACE(std::to_string(nOld) + " -> " + std::to_string(nNew));
            // Each round starts with a new frame, so its menu is freshly loaded and the handle
            // compared below is not left from an earlier translation.
            CFrameWnd* pFrame = MakeMainFrame();
            HMENU hBefore = GetMenu(pFrame->m_hWnd);
            ASSERT_TRUE(hBefore);
            EXPECT_EQ(GetLangTable().TranslateFrameMenu(nOld, nNew), TRUE);
            HMENU hAfter = GetMenu(pFrame->m_hWnd);
            EXPECT_EQ(pFrame->m_hMenuDefault, hAfter) << "window menu and default menu agree";
            EXPECT_EQ(ItemText(hAfter, 0), bChinese ? "文件(&F)" : "&File");
            EXPECT_NE(hAfter, hBefore);
            EXPECT_FALSE(IsMenu(hBefore)) << "the replaced menu is destroyed";
            pFrame->DestroyWindow();
            // The frame is gone after DestroyWindow, so the pointer is cleared and cannot lead
            // later code to it.
            m_app.m_pMainWnd = nullptr;
        }
    }
}

// A test menu bar: what the bar was handed, and its answer.
HMENU g_barMenu = nullptr;
// The one frame that counts as having a menu bar. Null makes TestHasMenuBar decline every real
// frame, which the test uses to reach the plain steps with the hook still installed.
CFrameWnd* g_barFrame = nullptr;
BOOL TestHasMenuBar(CFrameWnd* pFrame)
{
    return pFrame == g_barFrame;
}
// Takes over the menu it is handed and destroys the one from the call before, so g_barMenu is the
// only handle left to free. The answer 7 differs from both 0 and TRUE, which shows that the bar's
// own result is passed on.
int TestLoadMenu(CFrameWnd* pFrame, HMENU hMenu)
{
    if (g_barMenu) DestroyMenu(g_barMenu);
    g_barMenu = hMenu;
    pFrame->m_hMenuDefault = hMenu;
    return 7;
}

TEST_F(LanguageWinTest, FrameWithAMenuBarGetsTheTranslatedMenuThroughTheHook)
{
    UseTestLanguage();
    SetMenuBarFrameHook(CMenuBarFrameHook{&TestHasMenuBar, &TestLoadMenu});
    CFrameWnd* pFrame = MakeMainFrame();
    HMENU hWindowMenu = GetMenu(pFrame->m_hWnd);
    g_barFrame = pFrame;
    // Must be null before the first hook call, because TestLoadMenu destroys whatever handle it
    // finds here.
    g_barMenu = nullptr;

    EXPECT_EQ(GetLangTable().TranslateFrameMenu(437, 936), 7) << "the bar's result";
    ASSERT_TRUE(g_barMenu);
    EXPECT_EQ(ItemText(g_barMenu, 0), "文件(&F)");
    EXPECT_EQ(pFrame->m_hMenuDefault, g_barMenu);
    EXPECT_EQ(GetMenu(pFrame->m_hWnd), hWindowMenu) << "the window menu is the bar's business";

    // The hook declines other frames: they get the plain steps.
    g_barFrame = nullptr;
    EXPECT_EQ(GetLangTable().TranslateFrameMenu(437, 936), TRUE);
    EXPECT_EQ(ItemText(GetMenu(pFrame->m_hWnd), 0), "文件(&F)");

    // English: the English file's texts.
    g_barFrame = pFrame;
    GetLangTable().SetLanguage(437, FALSE);
    // This second hook call also destroys the Chinese menu from the first one, so only the English
    // menu remains to be freed at the end.
    EXPECT_EQ(GetLangTable().TranslateFrameMenu(936, 437), 7);
    EXPECT_EQ(ItemText(g_barMenu, 0), "&File");
    DestroyMenu(g_barMenu);
    pFrame->DestroyWindow();
}

TEST_F(LanguageWinTest, SwitchingLanguageWithNotifyRebuildsTheMainMenu)
{
    CFrameWnd* pFrame = MakeMainFrame();
    UseTestLanguage(); // without notify: the menu stays
    EXPECT_EQ(ItemText(GetMenu(pFrame->m_hWnd), 0), "&File");
    // Going back to 437 first makes the next call a real change of language. It then differs from
    // UseTestLanguage only in its notify flag, so the new menu text must come from the
    // notification.
    GetLangTable().SetLanguage(437, FALSE);
    GetLangTable().SetLanguage(936, TRUE, m_folder.Path("vq_test.ini").c_str());
    EXPECT_EQ(ItemText(GetMenu(pFrame->m_hWnd), 0), "文件(&F)");
    GetLangTable().SetLanguage(437, TRUE);
    EXPECT_EQ(ItemText(GetMenu(pFrame->m_hWnd), 0), "&File");
    pFrame->DestroyWindow();
}

TEST_F(LanguageWinTest, TranslateDialogTouchesOnlyButtonsAndStaticsDirectlyInside)
{
    UseTestLanguage();
    CWnd dlg;
    ASSERT_TRUE(
        dlg.CreateEx(0, nullptr, "Title", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CStatic label;
    CButton button;
    CEdit edit;
    CPrintStatic printStatic;
    CWnd plain, group;
    CStatic inner;
    ASSERT_TRUE(label.Create("Caption", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &dlg, 1));
    ASSERT_TRUE(button.Create("E&xit", WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), &dlg, 2));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 60, 80, 80), &dlg, 3));
    // An edit takes no text when it is created, so it is set here. "Caption" has a translation in
    // the test file, so keeping it shows that the control was skipped.
    edit.SetWindowText("Caption");
    ASSERT_TRUE(printStatic.Create(nullptr, "Caption", WS_CHILD | WS_VISIBLE, CRect(0, 90, 80, 110),
                                   &dlg, 4));
    ASSERT_TRUE(
        plain.Create(nullptr, "Caption", WS_CHILD | WS_VISIBLE, CRect(100, 0, 180, 20), &dlg, 5));
    ASSERT_TRUE(
        group.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(100, 30, 280, 150), &dlg, 6));
    // Its class is one that gets translated, and only its parent differs: it sits in group, not in
    // the dialog itself.
    ASSERT_TRUE(inner.Create("Caption", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &group, 7));

    TranslateDialog(&dlg);

    EXPECT_EQ(WindowText(dlg.m_hWnd), "标题");
    EXPECT_EQ(WindowText(label.m_hWnd), "说明");
    EXPECT_EQ(WindowText(button.m_hWnd), "退出(&X)");
    EXPECT_EQ(WindowText(printStatic.m_hWnd), "说明") << "found by its runtime-class name";
    EXPECT_EQ(WindowText(edit.m_hWnd), "Caption") << "edits keep their text";
    EXPECT_EQ(WindowText(plain.m_hWnd), "Caption") << "a child of another class";
    EXPECT_EQ(WindowText(inner.m_hWnd), "Caption") << "children of children are not visited";
    // A null dialog is accepted and does nothing that the test could trip over.
    TranslateDialog(nullptr);
    // Destroying the dialog destroys its child windows too, so the controls need no calls of their
    // own.
    dlg.DestroyWindow();
}

TEST_F(LanguageWinTest, MessageBoxButtonsFollowTheLanguage)
{
    EXPECT_EQ(std::string(AfxTranslateFrameworkText("&Yes").GetString()), "&Yes");
    // No file is named here, because the test's own file has no entries for these button texts.
    GetLangTable().SetLanguage(936, FALSE);
    EXPECT_EQ(std::string(AfxTranslateFrameworkText("OK").GetString()), "确定");
    EXPECT_EQ(std::string(AfxTranslateFrameworkText("&Yes").GetString()), "是(&Y)");
    EXPECT_EQ(std::string(AfxTranslateFrameworkText("Cancel").GetString()), "取消");
}

} // namespace
