// The main program headless: start-up with and without settings and with
// an account file on the command line, the message-box buttons in the
// current language, the menus by account state, the Skins menu, the view
// tabs, the quick-find bar, SetViewFrameTitle, the band layout, the
// runtime classes registered at start-up, and a picture of the window.
#include "ProgramFolderTestSupport.h"
#include "account/CreateMDB.h"
#include "shell/MainFrame.h"
#include "grid/DLDBGrid.h"
#include "grid/GridColumnDesign.h"
#include "lists/BasicListViewEx.h"
#include "lists/DataSheetListView.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "resources/ui/UiResource.h"
#include "shell/MainPagePictures.h"
#include "shell/Mirolan2007App.h"
#include "shell/Mirolan2007View.h"
#include "shell/ShellClasses.h"

#include "common/IniFile.h"
#include "common/db/SqlExec.h"
#include "common/LanguageTable.h"
#include "testing/TestFolder.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ReBar.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinStyles.h"
#include "resources/shell/ShellResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

class CBoxLog : public CMessageBoxPresenter
{
public:
    int Show(const CMessageBoxRequest& request) override
    {
        m_texts.push_back(request.strText);
        return request.GetDefaultAnswer();
    }
    std::vector<CString> m_texts;
};

// Notes the commands the main window is sent: the frame is subclassed when
// its first child window is made (the framework has then taken it over).
struct CommandSpy
{
    static inline HHOOK s_hook = nullptr;
    static inline HWND s_hFrame = nullptr;
    static inline WNDPROC s_oldProc = nullptr;
    static inline std::vector<int> s_commands;
    static inline std::vector<UINT> s_keys;
    static inline std::vector<std::pair<UINT, CString>> s_notifies;

    static LRESULT FrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Commands only: a control's notification names the control in lParam.
        if (message == WM_COMMAND && !lParam) s_commands.push_back(LOWORD(wParam));
        if (message == WM_KEYDOWN) s_keys.push_back(static_cast<UINT>(wParam));
        if (message == WM_NOTIFY && wParam == ID_QUICKFIND_BAR)
        {
            const auto* pNotify = reinterpret_cast<const QuickFindNotify*>(lParam);
            s_notifies.emplace_back(pNotify->hdr.code, pNotify->strText);
        }
        return CallWindowProc(s_oldProc, hWnd, message, wParam, lParam);
    }
    static LRESULT CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND)
        {
            const CREATESTRUCT* pcs = reinterpret_cast<LPCBT_CREATEWND>(lParam)->lpcs;
            if (!s_hFrame && !pcs->hwndParent && (pcs->style & FWS_ADDTOTITLE))
                s_hFrame = reinterpret_cast<HWND>(wParam);
            else if (s_hFrame && !s_oldProc && pcs->hwndParent == s_hFrame)
                s_oldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
                    s_hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
        }
        return CallNextHookEx(s_hook, nCode, wParam, lParam);
    }
    static void Install()
    {
        s_hFrame = nullptr;
        s_oldProc = nullptr;
        s_commands.clear();
        s_keys.clear();
        s_notifies.clear();
        s_hook = SetWindowsHookEx(WH_CBT, &CbtProc, nullptr, 0);
    }
    static void Remove()
    {
        if (s_hook) UnhookWindowsHookEx(s_hook);
        s_hook = nullptr;
    }
};

// A view shown in a tab that notes the quick-find notifications it gets.
class CQuickFindTestView : public CView
{
    DECLARE_DYNCREATE(CQuickFindTestView)

public:
    std::vector<std::pair<UINT, CString>> m_notifies;

protected:
    void OnDraw(CDC*) override {}
    afx_msg void OnQuickFind(NMHDR* pNMHDR, LRESULT* pResult)
    {
        const auto* pNotify = reinterpret_cast<const QuickFindNotify*>(pNMHDR);
        m_notifies.emplace_back(pNMHDR->code, pNotify->strText);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CQuickFindTestView, CView)

BEGIN_MESSAGE_MAP(CQuickFindTestView, CView)
ON_NOTIFY(kQuickFindChanged, kQuickFindBarId, OnQuickFind)
ON_NOTIFY(kQuickFindNext, kQuickFindBarId, OnQuickFind)
END_MESSAGE_MAP()

std::vector<std::string> MenuTitles(HMENU hMenu)
{
    std::vector<std::string> titles;
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
    {
        char sz[256] = {};
        GetMenuString(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        titles.emplace_back(sz);
    }
    return titles;
}

class MainProgramTest : public ::testing::Test
{
protected:
    // One program folder with the language files and the main page's
    // pictures for the whole suite.
    static void SetUpTestSuite()
    {
        InstallWindowDrawing();
        s_pFolder = new CTestFolder;
        FillProgramFolder(*s_pFolder, MainPagePictures::Drawn);
    }
    static void TearDownTestSuite()
    {
        delete s_pFolder;
        s_pFolder = nullptr;
    }

    MainProgramTest()
    {
        InstallWindowDrawing();
        RegisterShellResources();
        AfxSetProgramTitle("Fabrikon");
        AfxSetProgramFolder(s_pFolder->Path().c_str());
        std::filesystem::remove(IniPath());
        m_pOldBoxes = AfxSetMessageBoxPresenter(&m_boxes);
        SetMessageBoxTextTranslator(nullptr);
    }
    ~MainProgramTest() override
    {
        CommandSpy::Remove();
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        GetLangTable().SetLanguage(437, FALSE);
        AfxSetMessageBoxPresenter(m_pOldBoxes);
        AfxSetProgramArgs(0, nullptr);
        AfxSetProgramFolder(nullptr);
    }

    static std::string IniPath()
    {
        return std::string(AfxGetUserFolder().GetString()) + "Fabrikon.ini";
    }
    static CString IniValue(const char* pszKey)
    {
        CIniFile ini;
        ini.Open(IniPath().c_str());
        return ini.GetString("Login", pszKey, "<missing>");
    }

    void Start(std::vector<const char*> args = {})
    {
        m_argv = {"fabrikon"};
        m_argv.insert(m_argv.end(), args.begin(), args.end());
        AfxSetProgramArgs(static_cast<int>(m_argv.size()), m_argv.data());
        CommandSpy::Install();
        ASSERT_TRUE(m_app.InitInstance());
        CommandSpy::Remove();
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        RunUntilIdle();
        ASSERT_NE(m_pFrame, nullptr);
    }

    // Delivers the queued messages as the program's loop does, accelerators
    // included.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && AfxPumpMessage())
        {
        }
    }

    static inline CTestFolder* s_pFolder = nullptr;
    HeadlessHost m_host{SIZE{1280, 800}};
    CBoxLog m_boxes;
    CMessageBoxPresenter* m_pOldBoxes = nullptr;
    std::vector<const char*> m_argv;
    CMirolan2007App m_app;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(MainProgramTest, FirstStartProposesTheSampleAccountAndOpensAnAccount)
{
    Start();
    EXPECT_EQ(IniValue("ACCESS_DBName"), AfxGetUserFolder() + "SampleDB.edb");
    EXPECT_EQ(IniValue("ACCESS_UserName"), "admin");
    EXPECT_EQ(IniValue("ACCESS_ServerName"), "");
    EXPECT_EQ(IniValue("DBType"), "<missing>");
    EXPECT_EQ(m_app.GetDBType(), "");
    EXPECT_EQ(m_app.GetAppName(), "__MIROLAN_CLIENT__");
    EXPECT_EQ(m_app.GetVersionStyle(), "PRO");
    EXPECT_EQ(CommandSpy::s_commands, std::vector<int>{ID_OPEN_ACCOUNT});
    EXPECT_TRUE(m_boxes.m_texts.empty());
    // The main page is the shown view and the back view.
    EXPECT_NE(dynamic_cast<CMirolan2007View*>(m_pFrame->GetActiveView()), nullptr);
    EXPECT_EQ(m_pFrame->GetBackView(), m_pFrame->GetActiveView());
    EXPECT_TRUE(m_pFrame->IsZoomed());
}

// While the first dialog of the start is up (the tip, then the account
// dialog), before any idle pass, the tool bar already shows Save, Check and
// Delete disabled: no account is open.
TEST_F(MainProgramTest, TheToolBarShowsNoPageCommandsEnabledBeforeAnAccountIsOpen)
{
    CDialogScript dialogs;
    std::vector<int> enabled;
    bool bRead = false;
    dialogs.Push(
        [&](CDialog* p)
        {
            auto* pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
            bRead = pFrame != nullptr;
            if (pFrame)
                for (int nID : {41009, 41021, 41008})
                    if (pFrame->m_wndToolBar.GetToolBarCtrl().IsButtonEnabled(nID))
                        enabled.push_back(nID);
            p->EndDialog(IDCANCEL);
        });
    Start();
    EXPECT_TRUE(bRead);
    EXPECT_EQ(enabled, std::vector<int>{});
}

TEST_F(MainProgramTest, AccountFileOnTheCommandLineBecomesTheJetAccount)
{
    CTestFolder data;
    const std::string strPath = data.Path("Plant1.edb");
    std::ofstream(strPath) << "";
    Start({strPath.c_str()});
    EXPECT_EQ(IniValue("DBType"), "ACCESS");
    EXPECT_EQ(IniValue("ACCESS_DBName"), strPath.c_str());
    EXPECT_EQ(IniValue("ACCESS_ServerName"), "");
    EXPECT_EQ(m_app.GetDBType(), "ACCESS");
    EXPECT_EQ(CommandSpy::s_commands, std::vector<int>{ID_OPEN_ACCOUNT});

    // A path that names a folder only changes nothing.
    m_app.UseCommandLineAccount("/data/");
    EXPECT_EQ(IniValue("ACCESS_DBName"), strPath.c_str());
    m_app.UseCommandLineAccount("/data/Plant1.edb");
    EXPECT_EQ(IniValue("ACCESS_DBName"), "/data/Plant1.edb");
}

// A missing or unreadable account file on the command line ends the start
// with a message that names the file and a status a script sees as failure.
TEST_F(MainProgramTest, MissingAccountFileOnTheCommandLineEndsStartUp)
{
    const std::vector<const char*> argv = {"fabrikon", "/nonexistent/Plant9.edb"};
    AfxSetProgramArgs(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(m_app.InitInstance());
    EXPECT_EQ(m_boxes.m_texts,
              std::vector<CString>{"The account file /nonexistent/Plant9.edb does not exist."});
    EXPECT_EQ(IniValue("ACCESS_DBName"), "<missing>");
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(m_app.ExitInstance(), 1);

    CTestFolder data;
    const std::string strFolder = data.Path("Plant8.edb");
    const std::string strFile = data.Path("Plant7.edb");
    std::filesystem::create_directory(strFolder);
    std::ofstream(strFile) << "";
    const struct
    {
        std::string strPath;
        const char* pszText; // null: readable
    } cases[] = {{"/nonexistent/Plant9.edb", "The account file %s does not exist."},
                 {strFolder, "The account file %s cannot be read."},
                 {strFile, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.strPath);
        m_boxes.m_texts.clear();
        EXPECT_EQ(CCreateMDB::CanReadAccountFile(c.strPath.c_str()), c.pszText == nullptr);
        std::vector<CString> expected;
        if (c.pszText)
        {
            CString strText;
            strText.Format(c.pszText, c.strPath.c_str());
            expected.push_back(strText);
        }
        EXPECT_EQ(m_boxes.m_texts, expected);
    }
}

// A start that went on ends with status 0.
TEST_F(MainProgramTest, AStartThatWentOnEndsWithStatusZero)
{
    Start();
    EXPECT_EQ(m_app.ExitInstance(), 0);
}

TEST_F(MainProgramTest, MessageBoxButtonsSpeakTheCurrentLanguage)
{
    EXPECT_EQ(AfxTranslateFrameworkText("&Yes"), "&Yes");
    Start();
    GetLangTable().SetLanguage(936, FALSE);
    EXPECT_EQ(AfxTranslateFrameworkText("&Yes"), "是(&Y)");
    EXPECT_EQ(AfxTranslateFrameworkText("OK"), "确定");
}

TEST_F(MainProgramTest, MenusFollowTheAccountState)
{
    Start();
    EXPECT_EQ(MenuTitles(m_pFrame->m_hMenuDefault),
              (std::vector<std::string>{"&File", "S&kins", "&Help"}));
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), m_pFrame->m_hMenuDefault);
    EXPECT_EQ(m_pFrame->m_nCurAccState, 0);

    CFreshAccount account(TestProvider::Sqlite, m_app);
    m_pFrame->RebuildMenu();
    EXPECT_EQ(MenuTitles(m_pFrame->m_hMenuDefault),
              (std::vector<std::string>{"&File", "S&kins", "&Basic", "&Help"}));
    EXPECT_EQ(m_pFrame->m_nCurAccState, 0);

    ASSERT_TRUE(ExecuteSQL("UPDATE UserInfo SET CurAccState=1"));
    m_pFrame->RebuildMenu();
    EXPECT_EQ(MenuTitles(m_pFrame->m_hMenuDefault),
              (std::vector<std::string>{"&File", "S&kins", "&Basic", "&Sale", "P&lan", "P&urchase",
                                        "Fi&nance", "Stock &In/Out", "&On Hand", "De&tails",
                                        "T&ransactions", "Pro&duction", "&Help"}));
    EXPECT_EQ(m_pFrame->m_nCurAccState, 1);

    // In Chinese the rebuilt menu is translated.
    GetLangTable().SetLanguage(936, FALSE);
    m_pFrame->RebuildMenu();
    EXPECT_EQ(MenuTitles(m_pFrame->m_hMenuDefault).front(), "文件(&F)");
}

// A switch changes every text in sight at once: the caption, the status
// bar and the menus; the language menu names each language in its own
// words, in every language.
TEST_F(MainProgramTest, ALanguageSwitchChangesCaptionStatusBarAndMenusAtOnce)
{
    Start();
    auto caption = [this]
    {
        CString str;
        m_pFrame->GetWindowText(str);
        return str;
    };
    auto item = [this](UINT nID)
    {
        char sz[64] = {};
        ::GetMenuString(::GetMenu(m_pFrame->m_hWnd), nID, sz, sizeof(sz), MF_BYCOMMAND);
        return std::string(sz);
    };
    auto message = [this]
    {
        CString str;
        m_pFrame->m_wndStatusBar.GetPaneText(
            m_pFrame->m_wndStatusBar.CommandToIndex(ID_SEPARATOR), str);
        return str;
    };
    const struct
    {
        UINT nCommand;
        const char* pszCaption;
        const char* pszMessage;
    } steps[] = {{167, "主页", "就绪"}, {169, "Main Page", "Ready"}};
    for (const auto& step : steps)
    {
        m_pFrame->SendMessage(WM_COMMAND, step.nCommand);
        EXPECT_EQ(caption().Left(static_cast<int>(std::strlen(step.pszCaption))), step.pszCaption)
            << caption().GetString();
        EXPECT_EQ(message(), step.pszMessage);
        EXPECT_EQ(item(167), "简体中文");
        EXPECT_EQ(item(168), "繁體中文");
        EXPECT_EQ(item(169), "English");
    }
}

TEST_F(MainProgramTest, SkinsNoneAndDefaultAreStoredAsZeroAndOne)
{
    Start();
    HMENU hSkins = ::GetSubMenu(m_pFrame->m_hMenuDefault, 1);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hSkins), 1);
    const std::vector<std::string> items = MenuTitles(hSkins);
    ASSERT_GE(items.size(), 2u);
    // The two built-in entries are named in the user's words, not as raw keys.
    EXPECT_EQ(items[0], "No Skin");
    EXPECT_EQ(items[1], "Built-in Skin");

    CIniFile ini;
    m_pFrame->SendMessage(WM_COMMAND, ID_SKIN_FIRST);
    ini.Open(IniPath().c_str());
    EXPECT_EQ(ini.GetInt("Options", "Skin", -1), 0);
    EXPECT_EQ(m_pFrame->m_nCurSkin, 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_SKIN_FIRST + 1);
    ini.Open(IniPath().c_str());
    EXPECT_EQ(ini.GetInt("Options", "Skin", -1), 1);
    EXPECT_TRUE(m_boxes.m_texts.empty());
}

TEST_F(MainProgramTest, TabBarShowsTheMainPageAlone)
{
    Start();
    CMdiTabBar& tabs = m_pFrame->m_wndViewTabs;
    ASSERT_EQ(tabs.GetItemCount(), 1);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    char sz[128] = {};
    TCITEM tci{};
    tci.mask = TCIF_TEXT | TCIF_PARAM;
    tci.pszText = sz;
    tci.cchTextMax = sizeof(sz);
    ASSERT_TRUE(tabs.GetItem(0, &tci));
    EXPECT_EQ(reinterpret_cast<MdiTabRecord*>(tci.lParam)->pWnd, m_pFrame->GetBackView());
    CString strText;
    m_pFrame->GetBackView()->GetWindowText(strText);
    EXPECT_EQ(CString(sz), strText);

    // Choosing the tab shows the main page again.
    NMHDR hdr{tabs.m_hWnd, IDC_MDITABBAR, static_cast<UINT>(TCN_SELCHANGE)};
    m_pFrame->SendMessage(WM_NOTIFY, IDC_MDITABBAR, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pFrame->GetBackView());

    // The print preview hides the tabs and shows them again.
    m_pFrame->ShowViewTabs(FALSE);
    EXPECT_FALSE(tabs.IsWindowVisible());
    EXPECT_FALSE(tabs.IsWindowEnabled());
    m_pFrame->ShowViewTabs(TRUE);
    EXPECT_TRUE(tabs.IsWindowVisible());
    EXPECT_TRUE(tabs.IsWindowEnabled());
}

TEST_F(MainProgramTest, QuickFindSendsChangesAndFindNextAndPassesListKeys)
{
    Start();
    CEdit& edit = m_pFrame->m_wndQuickFind.m_wndEdit;
    ASSERT_TRUE(::IsWindow(edit.m_hWnd));
    EXPECT_EQ(edit.GetDlgCtrlID(), IDC_QUICKFIND_EDIT);
    EXPECT_EQ(m_pFrame->m_wndQuickFind.GetDlgCtrlID(), static_cast<int>(ID_QUICKFIND_BAR));
    // The lists reach the edit by the ids on the path from the main window.
    HWND hWnd = m_pFrame->m_hWnd;
    for (int nID : {AFX_IDW_SIZABLEREBAR, AFX_IDW_INNERREBAR, static_cast<int>(ID_QUICKFIND_BAR),
                    IDC_QUICKFIND_EDIT})
    {
        hWnd = ::GetDlgItem(hWnd, nID);
        ASSERT_NE(hWnd, nullptr) << nID;
    }
    EXPECT_EQ(hWnd, edit.m_hWnd);

    edit.SetFocus();
    RunUntilIdle();
    TypeText("ab");
    Pump();
    using Notes = std::vector<std::pair<UINT, CString>>;
    EXPECT_EQ(CommandSpy::s_notifies, (Notes{{kQuickFindChanged, "a"}, {kQuickFindChanged, "ab"}}));
    // The idle update between keys leaves the edit as it is: enabled, with
    // the focus, nothing selected, so the next key adds to the text.
    m_pFrame->m_wndQuickFind.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    Pump();
    EXPECT_TRUE(edit.IsWindowEnabled());
    EXPECT_EQ(CWnd::GetFocus(), &edit);
    TypeText("c");
    Pump();
    ASSERT_EQ(CommandSpy::s_notifies.size(), 3u);
    EXPECT_EQ(CommandSpy::s_notifies.back().second, "abc");
    PressKey(VK_BACK);
    Pump();

    CommandSpy::s_notifies.clear();
    PressKey(VK_RETURN);
    PressKey(VK_F3);
    Pump();
    EXPECT_EQ(CommandSpy::s_notifies, (Notes{{kQuickFindNext, "ab"}, {kQuickFindNext, "ab"}}));
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_EQ(strText, "ab");

    CommandSpy::s_keys.clear();
    for (UINT vk : {VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN, VK_LEFT})
        PressKey(vk);
    Pump();
    EXPECT_EQ(CommandSpy::s_keys, (std::vector<UINT>{VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}));

    // Ctrl+Z is an accelerator the edit keeps while no view answers undo.
    CommandSpy::s_commands.clear();
    PressKey('Z', ModCtrl);
    Pump();
    EXPECT_TRUE(CommandSpy::s_commands.empty());
}

TEST_F(MainProgramTest, SetViewFrameTitleNamesViewAccountAndUser)
{
    Start();
    m_app.SetDBName("Plant1");
    m_app.SetUserName("Admin");
    CView* pMainPage = m_pFrame->GetBackView();
    SetViewFrameTitle(pMainPage, "Main Page");
    CString strText;
    pMainPage->GetWindowText(strText);
    EXPECT_EQ(strText, "Main Page");
    // No account is open: the names the settings propose are not shown.
    EXPECT_EQ(pMainPage->GetDocument()->GetTitle(), "Main Page");

    // A view without a document: only its window text changes.
    const CString strDocTitle = pMainPage->GetDocument()->GetTitle();
    auto* pLoose = new CMirolan2007View;
    ASSERT_TRUE(pLoose->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), m_pFrame, 1234));
    SetViewFrameTitle(pLoose, "Loose");
    pLoose->GetWindowText(strText);
    EXPECT_EQ(strText, "Loose");
    EXPECT_EQ(pLoose->GetDocument(), nullptr);
    EXPECT_EQ(pMainPage->GetDocument()->GetTitle(), strDocTitle);
    pLoose->DestroyWindow();

    // Logged in: the account and the user follow the view's name.
    CFreshAccount account(TestProvider::Sqlite, m_app);
    m_app.SetUserName("Admin");
    SetViewFrameTitle(pMainPage, "Main Page");
    EXPECT_EQ(pMainPage->GetDocument()->GetTitle(), "Main Page - " + m_app.GetDBName() + " - Admin");
}

TEST_F(MainProgramTest, BandLayoutOrdersAndSizesTheBands)
{
    Start();
    CReBarCtrl& ctrl = m_pFrame->m_wndReBar.GetReBar().GetReBarCtrl();
    ASSERT_EQ(ctrl.GetBandCount(), 5u);
    struct Band
    {
        UINT nID;
        UINT cx;
        bool bHidden;
    };
    std::vector<Band> bands;
    for (UINT i = 0; i < ctrl.GetBandCount(); ++i)
    {
        REBARBANDINFO rbbi{};
        rbbi.cbSize = sizeof(rbbi);
        rbbi.fMask = RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE;
        ASSERT_TRUE(ctrl.GetBandInfo(i, &rbbi));
        bands.push_back({rbbi.wID, rbbi.cx, (rbbi.fStyle & RBBS_HIDDEN) != 0});
    }
    // Quick-find first, the tool bar beside it; the design-mode bars hidden.
    // The widths read back are the laid-out ones: the quick-find band keeps
    // its narrow width (no less than its edit and gripper need), and the
    // tool bar, last on the row, takes the room left.
    EXPECT_EQ(bands[0].nID, ID_QUICKFIND_BAR);
    EXPECT_GE(bands[0].cx, 82u);
    EXPECT_LT(bands[0].cx, 200u);
    EXPECT_EQ(bands[1].nID, ID_MAIN_TOOLBAR);
    EXPECT_GE(bands[1].cx, 712u);
    EXPECT_EQ(bands[2].nID, kAlignBarId);
    EXPECT_EQ(bands[3].nID, kFormatBarId);
    EXPECT_EQ(bands[3].cx, 0u);
    EXPECT_EQ(bands[4].nID, kControlsBarId);
    EXPECT_FALSE(bands[0].bHidden);
    EXPECT_FALSE(bands[1].bHidden);
    EXPECT_TRUE(bands[2].bHidden && bands[3].bHidden && bands[4].bHidden);
}

TEST_F(MainProgramTest, AcceleratorsSendTheirCommandsAndF1NamesTheMissingHelpFile)
{
    Start();
    m_pFrame->GetActiveView()->SetFocus();
    RunUntilIdle();
    CommandSpy::s_commands.clear();
    PressKey('N', ModCtrl);
    PressKey('X', ModAlt);
    PressKey(VK_NEXT, ModCtrl);
    PressKey(VK_F1);
    Pump();
    EXPECT_EQ(CommandSpy::s_commands, (std::vector<int>{41007, 2, 41028, ID_HELP_CONTENT}));
    ASSERT_EQ(m_boxes.m_texts.size(), 1u);
    EXPECT_EQ(m_boxes.m_texts[0], "Can't find the help file. " + GetLangPath() + "Mirolan.html!");
}

TEST_F(MainProgramTest, PicturesOfTheMainWindow)
{
    Start();
    auto save = [this](const char* pszName)
    {
        ::RedrawWindow(m_pFrame->m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
        RunUntilIdle();
        const std::string strPath = ::testing::TempDir() + pszName;
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, strPath.c_str()));
        std::printf("main window picture: %s\n", strPath.c_str());
    };
    save("main-window.png");

    // A started account in Chinese: every menu, translated.
    CFreshAccount account(TestProvider::Sqlite, m_app);
    ASSERT_TRUE(ExecuteSQL("UPDATE UserInfo SET CurAccState=1"));
    GetLangTable().SetLanguage(936, FALSE);
    m_pFrame->RebuildMenu();
    save("main-window-chs.png");
}

// A data sheet opened in the main window: its tab carries its title, and a
// first column added to a sheet without columns gets its heading.
TEST_F(MainProgramTest, AnOpenedDataSheetHasItsTitleOnItsTabAndItsFirstColumnAHeading)
{
    Start();
    CFreshAccount account(TestProvider::Sqlite, m_app);
    m_app.GetAllowment()[1] = 0x01;
    ASSERT_TRUE(ExecuteSQL("INSERT INTO _vqys_DataSheetList(Title, ParentTitle, SQLStament, "
                           "TableName, OrderBy) VALUES('Tools', '', 'SELECT * FROM Mate', 'Mate', "
                           "'Code')"));
    CBasicListViewEx* pList = OpenDataSheet("Tools");
    ASSERT_NE(pList, nullptr);
    RunUntilIdle();
    CMdiTabBar& tabs = m_pFrame->m_wndViewTabs;
    std::vector<std::string> texts;
    for (int i = 0; i < tabs.GetItemCount(); ++i)
    {
        char sz[128] = {};
        TCITEM tci{};
        tci.mask = TCIF_TEXT;
        tci.pszText = sz;
        tci.cchTextMax = sizeof(sz);
        tabs.GetItem(i, &tci);
        texts.emplace_back(sz);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "Tools");

    CDLDBGrid& grid = *pList->GetGrid();
    EXPECT_EQ(grid.GetFieldCount(), 0);
    CDialogScript dialogs;
    dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_INPUT_EDIT, "Code");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    pList->SendMessage(WM_COMMAND, ID_GRID_ADD_FIELD_BEFORE);
    RunUntilIdle();
    ASSERT_EQ(grid.GetFieldCount(), 1);
    EXPECT_EQ(grid.GetFieldCaption(0), "Code");
    EXPECT_GT(grid.GetColumnWidth(0), 20) << "the heading is seen";
    ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd,
                                (::testing::TempDir() + "data-sheet.png").c_str()));

}

TEST(ShellClasses, StartUpRegistersTheClassesOfUiAndShell)
{
    RegisterShellClasses();
    EXPECT_NE(CRuntimeClass::FromName("CGroupBoxMC"), nullptr);
    EXPECT_NE(CRuntimeClass::FromName("CMirolan2007Doc"), nullptr);
    EXPECT_NE(CRuntimeClass::FromName("CQuickFindBar"), nullptr);
}

TEST_F(MainProgramTest, QuickFindReachesTheShownView)
{
    Start();
    auto* pView = dynamic_cast<CQuickFindTestView*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CQuickFindTestView), "Find"));
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(m_pFrame->GetActiveView(), pView);
    CEdit& edit = m_pFrame->m_wndQuickFind.m_wndEdit;
    edit.SetFocus();
    RunUntilIdle();
    TypeText("c");
    PressKey(VK_RETURN);
    Pump();
    using Notes = std::vector<std::pair<UINT, CString>>;
    EXPECT_EQ(pView->m_notifies, (Notes{{kQuickFindChanged, "c"}, {kQuickFindNext, "c"}}));
}

} // namespace
