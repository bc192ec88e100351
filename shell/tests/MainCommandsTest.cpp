// The main window's commands, headless, on the started main program with
// stand-ins for the views and actions of the other libraries: every
// command's enabled state by account state and rights, disabled commands
// sent by code, the per-stock menus, view navigation, the data-input
// message, the status panes, the help commands' missing files, the
// language switch and Change Password through the menu.
#include "ProgramFolderTestSupport.h"
#include "shell/MainCommandTable.h"
#include "shell/MainFrame.h"
#include "shell/Mirolan2007App.h"
#include "shell/Mirolan2007View.h"

#include "account/Password.h"
#include "common/Blob.h"
#include "common/IniFile.h"
#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "testing/TestFolder.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ReBar.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/docview/View.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "posting/StockTransferCheck.h"
#include "resources/shell/ShellResource.h"
#include "shell/ChangePassDlg.h"
#include "testing/paths/TestPaths.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "ui/dialogs/XFolderDialog.h"
#include "testing/fixtures/BusinessFixture.h"
#include "MenuTestSupport.h"
#include "testing/BarPictureChecks.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A view standing in for a view class of another library: it answers to
// the runtime-class record registered under that class's name.
class CStandInView : public CView
{
public:
    // One C++ class answers for many view names, so the record is held per object instead of being
    // fixed by the class. It is null until CreateStandIn sets it right after construction.
    const CRuntimeClass* GetRuntimeClass() const override { return m_pClass; }
    void OnDraw(CDC*) override {}
    const CRuntimeClass* m_pClass = nullptr;
};

// The number of records and also of the creator functions generated for them. RegisterStandInView
// checks it before it indexes either array.
constexpr size_t kMaxStandIns = 160;
std::array<CRuntimeClass, kMaxStandIns> g_standInClasses;
// Owns the text behind each record's m_lpszClassName. The strings must not move once a record
// points into them, so the vector may not grow past its reserved size.
std::vector<std::string> g_standInNames;

// A record's creator is a plain function without arguments, so it can't be told which record it
// serves. The template index builds that in: CreateStandIn<5> makes a view that answers as record
// 5.
template <size_t N> CObject* CreateStandIn()
{
    auto* pView = new CStandInView;
    pView->m_pClass = &g_standInClasses[N];
    return pView;
}

// Expands the index sequence into one function pointer per index, so that slot N of the array
// creates views for record N.
template <size_t... N> constexpr auto StandInCreators(std::index_sequence<N...>)
{
    return std::array<CObject* (*)(), sizeof...(N)>{&CreateStandIn<N>...};
}
constexpr auto kStandInCreators = StandInCreators(std::make_index_sequence<kMaxStandIns>());

// Registers a stand-in view class under the name, once per process.
void RegisterStandInView(const char* pszName)
{
    // A name that is already registered is left alone. This keeps a real view class that is linked
    // in, and lets several table rows name the same class.
    if (CRuntimeClass::FromName(pszName)) return;
    // The count of names so far is the slot for the name, the record and the creator alike. The
    // three must stay in step, or a view would answer under another name.
    const size_t n = g_standInNames.size();
    ASSERT_LT(n, kMaxStandIns);
    g_standInNames.emplace_back(pszName);
    CRuntimeClass& record = g_standInClasses[n];
    record.m_lpszClassName = g_standInNames.back().c_str();
    record.m_nObjectSize = sizeof(CStandInView);
    // The schema value that the framework's own macros give to classes that are not serialized.
    record.m_wSchema = 0xFFFF;
    record.m_pfnCreateObject = kStandInCreators[n];
    // The base link makes the record count as derived from CView, as the record of a real view
    // class does.
    record.m_pBaseClass = RUNTIME_CLASS(CView);
    AfxRegisterClass(&record);
}

// Every view class of the command table and of the per-stock menus.
void RegisterAllStandInViews()
{
    // Must come before the first registration. Short strings hold their characters inside the
    // string object, so a reallocation of the vector would leave the class names of earlier
    // records dangling.
    g_standInNames.reserve(kMaxStandIns);
    int nCount = 0;
    const MainCommand* pCommands = GetMainCommands(&nCount);
    for (int i = 0; i < nCount; ++i)
        if (pCommands[i].pszClass) RegisterStandInView(pCommands[i].pszClass);
    for (const char* pszName :
         {"CStockView", "CTotalStockView", "CInOutTransView", "CTransTotalView"})
        RegisterStandInView(pszName);
}

// What the stand-in actions were asked, in order.
std::vector<std::string> g_actions;

// Writes one call as one line that tests can compare, for example "OpenFormTemplateView
// title=Repair code=R-7". The result 1 stands for success; a step that returns 0 keeps its view
// from opening, as the tests with a failing build step show.
int NoteAction(const std::string& strName, const NamedActionArgs& args)
{
    std::string strCall = strName;
    if (!args.strTitle.IsEmpty()) strCall += " title=" + args.strTitle.str();
    // Goes by the flag and not by the text, so a code that was passed but is empty still shows: a
    // tree fill is noted as "CBusinessTreeView::FillTree code= view".
    if (args.bHasCode) strCall += " code=" + args.strCode.str();
    if (args.pView) strCall += " view";
    g_actions.push_back(strCall);
    return 1;
}

// Stand-ins for every registered command and step of the table.
class CActionStandIns
{
public:
    CActionStandIns()
    {
        int nCount = 0;
        const MainCommand* pCommands = GetMainCommands(&nCount);
        std::set<std::string> names;
        for (int i = 0; i < nCount; ++i)
        {
            const MainCommand& c = pCommands[i];
            if (c.kind == MainCommandKind::Registered)
            {
                // Registered commands are lent by number and noted as that number's decimal text,
                // such as "41925".
                const std::string strName = std::to_string(c.nFirstId);
                m_standIns.push_back(std::make_unique<CNamedActionStandIn>(
                    c.nFirstId,
                    [strName](const NamedActionArgs& a) { return NoteAction(strName, a); }));
            }
            if ((c.kind == MainCommandKind::StepView || c.kind == MainCommandKind::ViewStep) &&
                names.insert(c.pszText).second)
                Add(c.pszText);
        }
        // Added by hand because it is not a command row's step here: the data-input message of the
        // main window runs it.
        Add(kOpenFormTemplateView);
    }

private:
    void Add(const char* pszName)
    {
        const std::string strName = pszName;
        m_standIns.push_back(std::make_unique<CNamedActionStandIn>(
            pszName, [strName](const NamedActionArgs& a) { return NoteAction(strName, a); }));
    }
    std::vector<std::unique_ptr<CNamedActionStandIn>> m_standIns;
};

// The rules as the menus of the main window list them, one line per id:
// "R n.b", "open", "started", "not started" joined by "and"; "never",
// "always", or "-" for a command without a rule of its own.
const std::vector<std::pair<UINT, const char*>> kRules = {
    {41102, "never"},
    {41003, "always"},
    {41004, "always"},
    {44019, "always"},
    {41006, "R 1.0 and open"},
    {41703, "open"},
    {41702, "R 1.0 and open"},
    {41037, "R 1.0 and open"},
    {41944, "R 1.0 and open"},
    {41945, "never"},
    {41946, "R 1.0 and open"},
    {41925, "R 1.0 and open"},
    {44103, "R 1.0"},
    {44102, "R 1.0"},
    {44108, "R 1.0"},
    // Basic
    {157, "open"},
    {41127, "R 1.0"},
    {166, "R 1.0"},
    {44009, "R 1.0"},
    {44110, "R 1.0"},
    {41132, "R 2.0"},
    {41133, "R 2.0"},
    {41701, "R 0.0"},
    {41933, "R 18.0"},
    {41039, "R 16.0"},
    {41040, "R 11.0"},
    {41704, "R 14.0"},
    {41134, "R 2.0"},
    {41914, "R 2.0"},
    {41915, "R 2.0"},
    {41935, "R 1.0 and not started"},
    {41936, "R 1.0 and started"},
    {41937, "R 1.0 and started"},
    {44113, "R 11.0"},
    {44114, "R 11.0"},
    // Sale
    {44112, "R 14.0 and open"},
    {41066, "started and R 22.0"},
    {41705, "started and R 23.0"},
    {44106, "started and R 51.0"},
    {41108, "started and R 36.0"},
    {41138, "started and R 23.0"},
    {41137, "started and R 23.0"},
    {41136, "started and R 23.0"},
    {154, "started and R 23.0"},
    {41916, "started and R 40.0"},
    {41918, "started and R 40.0"},
    {41919, "started and R 40.0"},
    {41920, "started and R 40.0"},
    {44008, "R 23.0"},
    // Plan
    {44007, "R 11.0"},
    {41070, "started and R 28.0"},
    {44010, "started and R 28.0"},
    {143, "started and R 11.0"},
    {141, "started and R 21.1"},
    // Purchase
    {41067, "started and R 20.0"},
    {41041, "started and R 21.0"},
    {41109, "started and R 37.0"},
    {41139, "started and R 21.0"},
    {41140, "started and R 21.0"},
    {41141, "started and R 21.0"},
    {155, "started and R 21.0"},
    {41926, "started and R 21.0 and open"},
    {41927, "started and R 21.0 and open"},
    {41928, "started and R 21.0 and open"},
    {41929, "started and R 21.0 and open"},
    {41917, "started and R 41.0"},
    {41921, "started and R 41.0"},
    {41922, "started and R 41.0"},
    {41923, "started and R 41.0"},
    // Finance
    {142, "R 11.0"},
    // StockInOut
    {44002, "started and R 43.0"},
    {41069, "started and R 24.0"},
    {41111, "started and R 32.0"},
    {44001, "started and R 42.0"},
    {41068, "started and R 25.0"},
    {41110, "started and R 31.0"},
    {41046, "started and R 26.0"},
    {41104, "started and R 27.0"},
    {44003, "started and R 44.0"},
    {41114, "started and R 26.0"},
    {156, "started and R 26.0"},
    // OnHand, OnHandDtl
    {41942, "R 3.0"},
    {41099, "R 3.0"},
    // Produce
    {41071, "started and R 29.0"},
    {44012, "started and R 29.0"},
    {44005, "started and R 39.0"},
    {41106, "started and R 33.0"},
    {41126, "started and R 34.0"},
    {41107, "started and R 35.0"},
    {44011, "started and R 33.0"},
    {41105, "started and R 30.0"},
    {44100, "R 49.0"},
    {44121, "R 19.0"},
    {44016, "started and R 46.0"},
    {44006, "started and R 47.0"},
    {44017, "started and R 47.0"},
    {44014, "started and R 47.0"},
    {44018, "started and R 48.0"},
    {44015, "started and R 48.0"},
    {44101, "R 50.0"},
    // Help
    {41931, "-"},
    {159, "-"},
    {158, "-"},
    {41135, "-"},
    {41097, "-"},
    {41095, "-"},
    {41096, "-"},
    {41098, "-"},
    // Without a menu item
    {41036, "-"},
    {147, "always"},
    {148, "always"},
    {149, "always"},
    {41064, "-"},
    {41065, "-"},
    {57601, "-"},
    {57616, "-"},
    {57617, "-"},
    {57624, "-"},
    {57631, "-"},
    {41094, "-"},
    {41125, "-"},
    {41124, "-"},
    {41101, "R 1.0"},
    {41924, "R 1.0 and open and not started"},
    {164, "started and R 28.0"},
    {140, "started and R 28.1"},
    {41103, "started and R 27.3"},
    {41005, "open"},
    {44111, "always"},
    {41038, "never"},
    {41048, "never"},
    {41934, "never"},
    {41042, "started and R 21.0"},
    {41043, "started and R 23.0"},
    {41047, "R 3.0"},
    {170, "started and R 21.1"},
    {41932, "started and R 39.0"},
    {41115, "open"},
    {41118, "open"},
    {41121, "open"},
    // New pages
    {41072, "R 14.3"},
    {41074, "R 16.3"},
    {41077, "R 11.3"},
    {41089, "R 0.3"},
    {41086, "R 26.3"},
    {41085, "R 24.3"},
    {41087, "R 28.3"},
    {41083, "started and R 20.3"},
    {41082, "started and R 21.3"},
    {151, "started and R 21.3"},
    {41081, "started and R 22.3"},
    {41080, "started and R 23.3"},
    {41084, "started and R 25.3"},
    {150, "started and R 23.3"},
    {152, "started and R 26.3"},
    {41088, "started and R 29.3"},
    {146, "started and R 30.3"},
    {144, "started and R 33.3"},
    {145, "started and R 35.3"},
    {153, "started and R 26.3"},
};

// An account state with a set of rights. ApplyProfile puts it into the program and Expected reads
// a rule against it, so both must take the fields the same way.
struct Profile
{
    const char* pszName;
    bool bOpen;
    bool bStarted;
    // The rights: all, none, or only byte 23 bit 0.
    enum Rights
    {
        None,
        All,
        SaleOrderOnly
    } rights;
};

// The profile with right 23.0 alone tells bits of one byte apart: 41705 (R 23.0) must be enabled
// while 41080 (R 23.3) stays grey. "Open, not started" has all rights, so whatever is grey there
// is grey because of the state.
const Profile kProfiles[] = {
    {"no account", false, false, Profile::None},
    {"open, not started", true, false, Profile::All},
    {"started, no rights", true, true, Profile::None},
    {"started, only 23.0", true, true, Profile::SaleOrderOnly},
    {"admin", true, true, Profile::All},
};

// The counterpart of SetRights: what that writes into the rights bytes, this must report. Change
// both together.
bool HasRight(const Profile& p, int nByte, int nBit)
{
    switch (p.rights)
    {
    case Profile::All:
        return true;
    case Profile::SaleOrderOnly:
        return nByte == 23 && nBit == 0;
    default:
        return false;
    }
}

// The rule text read against the profile.
bool Expected(const std::string& strRule, const Profile& p)
{
    if (strRule == "never") return false;
    if (strRule == "always" || strRule == "-") return true;
    std::string strRest = strRule;
    bool bResult = true;
    // Takes one part off the front in each round. "started and R 21.0 and open" gives "started",
    // "R 21.0" and "open", and all three must hold.
    while (!strRest.empty())
    {
        const size_t nAnd = strRest.find(" and ");
        const std::string strPart = strRest.substr(0, nAnd);
        // The 5 is the length of " and ". After the last part the rest becomes empty, which ends
        // the loop.
        strRest = nAnd == std::string::npos ? "" : strRest.substr(nAnd + 5);
        // For "R 23.3" the scan gives byte 23 and bit 3. It must fill both numbers, so a mistyped
        // rule ends in the failure branch instead of passing as some other right.
        int nByte = 0, nBit = 0;
        if (strPart == "open")
            bResult = bResult && p.bOpen;
        else if (strPart == "started")
            bResult = bResult && p.bStarted;
        else if (strPart == "not started")
            bResult = bResult && !p.bStarted;
        else if (std::sscanf(strPart.c_str(), "R %d.%d", &nByte, &nBit) == 2)
            bResult = bResult && HasRight(p, nByte, nBit);
        else
            ADD_FAILURE() << "unknown rule part " << strPart;
    }
    return bResult;
}

// Turns a menu into text for comparing: a separator becomes "-" and a greyed item gets " (grey)"
// at its end. Ampersands stay as the menu holds them, so the stock R&D reads "R&&D".
std::vector<std::string> MenuItems(HMENU hMenu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
    {
        const UINT nState = GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        if (IsMenuSeparator(hMenu, i))
        {
            items.emplace_back("-");
            continue;
        }
        char sz[256] = {};
        GetMenuString(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        items.emplace_back(std::string(sz) + ((nState & MF_GRAYED) ? " (grey)" : ""));
    }
    return items;
}

// The popup of the menu bar whose title is strTitle; null when none.
HMENU FindPopup(HMENU hBar, const std::string& strTitle, UINT* pnIndex = nullptr)
{
    // Compares the stored title with its ampersand, so callers write "Stock &In/Out". It works on
    // any menu, not just the bar; the journal popup inside another popup is found this way too.
    for (int i = 0; i < GetMenuItemCount(hBar); ++i)
    {
        char sz[256] = {};
        GetMenuString(hBar, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        if (strTitle == sz)
        {
            if (pnIndex) *pnIndex = static_cast<UINT>(i);
            return GetSubMenu(hBar, i);
        }
    }
    return nullptr;
}

class MainCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        InstallWindowDrawing();
        RegisterAllStandInViews();
        s_pFolder = new CTestFolder;
        // The language files only: the main page goes without its pictures
        // here.
        FillProgramFolder(*s_pFolder, MainPagePictures::Without);
    }
    static void TearDownTestSuite()
    {
        delete s_pFolder;
        s_pFolder = nullptr;
    }

    // Sets up what InitInstance runs on, so it has to be done before Start. The members, m_app
    // among them, already exist at this point.
    MainCommandsTest()
    {
        InstallWindowDrawing();
        RegisterShellResources();
        AfxSetProgramTitle("Fabrikon");
        AfxSetProgramFolder(s_pFolder->Path().c_str());
        // Settings are kept in this file, such as the chosen language and the web address.
        // Removing it keeps one test's choices from reaching the next; a file that does not exist
        // is no error.
        std::filesystem::remove(IniPath());
        SetMessageBoxTextTranslator(nullptr);
        // The list is global and outlives the fixture, so calls noted by an earlier test have to
        // go.
        g_actions.clear();
    }
    // Takes things down in order: the account, then the window, then the process-wide settings.
    // The language, arguments and program folder are not owned by the fixture and would otherwise
    // carry over to the next test.
    ~MainCommandsTest() override
    {
        m_pAccount.reset();
        // The frame is null if Start did not get that far, and its window may already be gone, so
        // both are checked.
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        // The program object is destroyed after this body and must not find a pointer to the
        // destroyed frame.
        m_app.m_pMainWnd = nullptr;
        GetLangTable().SetLanguage(437, FALSE);
        AfxSetProgramArgs(0, nullptr);
        AfxSetProgramFolder(nullptr);
    }

    static std::string IniPath()
    {
        return std::string(AfxGetUserFolder().GetString()) + "Fabrikon.ini";
    }

    // The program started, its Open Account cancelled: no account.
    void Start()
    {
        // Static, so that the pointers handed over stay valid after Start returns.
        static const char* const argv[] = {"fabrikon", "-nologo"};
        AfxSetProgramArgs(2, argv);
        ASSERT_TRUE(m_app.InitInstance());
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        RunUntilIdle();
        // Starting up has already shown a dialog, the cancelled Open Account. Both logs are
        // emptied so that a test sees only what its own commands bring up.
        m_boxes.Clear();
        m_dialogs.Clear();
    }

    // A fresh file account, the user "Admin", the rights and state given.
    void OpenAccount(Profile::Rights rights, bool bStarted)
    {
        m_pAccount = std::make_unique<CFreshAccount>(TestProvider::Sqlite, m_app);
        m_app.SetUserCode("Admin");
        SetRights(rights);
        if (bStarted)
        {
            // The state is written to the account itself, since RebuildMenu reads it from there.
            // The check after the rebuild confirms that the frame took it over.
            ASSERT_TRUE(ExecuteSQL("UPDATE UserInfo SET CurAccState=1"));
        }
        m_pFrame->RebuildMenu();
        EXPECT_EQ(m_pFrame->m_nCurAccState, bStarted ? 1 : 0);
    }

    // Writes the rights bytes directly. Right "n.b" is bit b of byte n, so 23.0 is p[23] = 1. The
    // rights per stock are all set or all cleared; SaleOrderOnly leaves them cleared. No rebuild
    // is needed, as commands look at the bytes when asked.
    void SetRights(Profile::Rights rights)
    {
        BYTE* p = m_app.GetAllowment();
        std::memset(p, rights == Profile::All ? 0xFF : 0, CDBWinApp::kAllowmentSize);
        if (rights == Profile::SaleOrderOnly) p[23] = 1;
        std::memset(m_app.GetStockAllowment(), rights == Profile::All ? 0xFF : 0,
                    CDBWinApp::kStockAllowmentSize);
    }

    // Moves an account that OpenAccount has made into another state. It sets the frame's started
    // flag only; neither the account's own CurAccState nor the menus change.
    void ApplyProfile(const Profile& p)
    {
        if (!p.bOpen)
        {
            // Closes the database but keeps m_pAccount, so that a later profile can reopen the
            // same account.
            m_app.GetDatabase().Close();
            SetRights(Profile::None);
            m_pFrame->SetSysStarted(0);
            return;
        }
        // Needed only after a profile without an account; the other profiles find the database
        // still open.
        if (!IsDBOpen())
        {
            ASSERT_TRUE(m_pAccount->Reopen());
        }
        SetRights(p.rights);
        m_pFrame->SetSysStarted(p.bStarted ? 1 : 0);
    }

    BOOL Enabled(UINT nID) { return AfxIsCommandEnabled(m_pFrame, nID, TRUE); }
    // Sends what a menu click sends and returns when the command is done. It doesn't ask whether
    // the command is enabled, so refusing a greyed one is up to the frame.
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }

    // Opens the popup of the menu bar with that title as a click does.
    std::vector<std::string> OpenMenu(const std::string& strTitle)
    {
        UINT nIndex = 0;
        HMENU hPopup = FindPopup(m_pFrame->m_hMenuDefault, strTitle, &nIndex);
        // A title that is not there gives a text no expected list contains, so the failed
        // comparison names the menu.
        if (!hPopup) return {"<no menu " + strTitle + ">"};
        // The popup is filled and greyed on this message. Reading the items without it would show
        // the state of an earlier opening.
        m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), nIndex);
        return MenuItems(hPopup);
    }

    // The shown view's class name, title and code.
    std::string Shown()
    {
        // Gives for example "CTransTotalView Trans Total [R&D]". Title and code are left out when
        // empty, so a plain page reads as its class name alone.
        CView* pView = m_pFrame->GetActiveView();
        if (!pView) return "<none>";
        if (pView == m_pFrame->GetBackView()) return "main page";
        const ViewEntry* pEntry = m_pFrame->GetEntry(m_pFrame->GetCurrentIndex());
        std::string str = pView->GetRuntimeClass()->m_lpszClassName;
        if (pEntry && !pEntry->title.IsEmpty()) str += " " + pEntry->title.str();
        if (pEntry && !pEntry->code.IsEmpty()) str += " [" + pEntry->code.str() + "]";
        return str;
    }

    // Hands over the texts of the boxes shown since the last call and empties the log. A second
    // call for the same step therefore returns nothing.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        m_boxes.Clear();
        return texts;
    }

    // The order of the codes matters: stocks are listed by ID, and their position in that list
    // picks both the menu command and the rights byte.
    void AddStocks(std::initializer_list<const char*> codes)
    {
        CAccountBuilder builder(m_app.GetConnection());
        for (const char* pszCode : codes)
            builder.Stock(pszCode);
    }

    static inline CTestFolder* s_pFolder = nullptr;
    // Members are destroyed in reverse order, so the host comes first and outlives the program
    // object and its windows.
    HeadlessHost m_host{SIZE{1280, 800}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
    CMirolan2007App m_app;
    CMainFrame* m_pFrame = nullptr;
    // Made with m_app and so declared after it. The destructor resets it before the frame goes.
    std::unique_ptr<CFreshAccount> m_pAccount;
};

} // namespace

// First compares the rule list with the command table in both directions, so that neither can gain
// a command unnoticed. Then it asks for every listed command under each profile.
TEST_F(MainCommandsTest, EveryCommandIsEnabledByItsRuleForEachProfile)
{
    Start();
    // Without these a command whose action is not lent would be grey whatever its rule says.
    CActionStandIns actions;
    CIniFile& ini = m_app.GetIniFile();
    // The web site and feedback commands are grey while their addresses are empty, and the rules
    // expect them enabled.
    ini.SetString("Options", "WebSite", "https://www.brimot.example/");
    ini.SetString("Options", "SupportMail", "support@brimot.example");
    // Makes the account that ApplyProfile later closes and reopens; the profiles can't do without
    // it.
    OpenAccount(Profile::All, true);

    // The list and the table name the same commands.
    std::set<UINT> listed;
    for (const auto& [nID, pszRule] : kRules)
    {
        listed.insert(nID);
        EXPECT_NE(FindMainCommand(nID), nullptr) << nID;
    }
    int nCount = 0;
    const MainCommand* pCommands = GetMainCommands(&nCount);
    for (int i = 0; i < nCount; ++i)
    {
        const UINT nID = pCommands[i].nFirstId;
        // The language commands are left out because their state follows the current language and
        // not the account. The language switch test covers them.
        if (nID >= ID_LANGUAGE_CHS && nID <= ID_LANGUAGE_ENG) continue;
        EXPECT_TRUE(listed.count(nID)) << nID << " has no rule in the test's list";
    }

    for (const Profile& profile : kProfiles)
    {
        ApplyProfile(profile);
        for (const auto& [nID, pszRule] : kRules)
            EXPECT_EQ(Enabled(nID) != FALSE, Expected(pszRule, profile))
                << nID << " (" << pszRule << ") for " << profile.pszName;
    }
}

TEST_F(MainCommandsTest, CommandsWithoutTheirActionOrAddressStayGreyed)
{
    Start();
    OpenAccount(Profile::All, true);
    // No stand-in: the commands of later libraries are not linked (the
    // data clear's action, the custom fields dialog, the detail lists and
    // the period commands are lent at start-up).
    // The planning and sales modules lend the tree fills.
    for (UINT nID : {44007u, 44008u})
        EXPECT_TRUE(Enabled(nID)) << nID;
    // The stock module, registered at start-up, lends the on-hand builds.
    for (UINT nID : {41942u, 41099u})
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_TRUE(Enabled(44009));
    // A view class that is not registered.
    MainCommand row;
    row.kind = MainCommandKind::View;
    row.pszClass = "CNoSuchView";
    EXPECT_FALSE(IsMainCommandLinked(row));
    // Web site and feedback while the settings are empty.
    for (UINT nID : {41097u, 41094u, 41095u, 41096u, 41098u})
        EXPECT_FALSE(Enabled(nID)) << nID;
    // The setting is read at each query, so the command comes alive without a restart. The web
    // address alone doesn't enable feedback, which has its own address.
    m_app.GetIniFile().SetString("Options", "WebSite", "https://www.brimot.example/");
    EXPECT_TRUE(Enabled(41097));
    EXPECT_FALSE(Enabled(41095));
}

TEST_F(MainCommandsTest, ReportTemplateCommandsRunTheActionsTheReportLibraryLends)
{
    Start();
    OpenAccount(Profile::All, true);
    CAccountBuilder(m_app.GetConnection())
        .Row("INSERT INTO _vqys_CustomReportList(Title) VALUES(?)", {_variant_t("Sales")});
    CTestFolder source;
    source.Write("Sales.rpt", "rpt bytes");
    // Stores the file's bytes in the template's row. The custom backup must later give back these
    // same bytes under the row's title.
    ASSERT_TRUE(VQSaveBLOB2DB(m_app.GetDatabase(),
                              "SELECT * FROM _vqys_CustomReportList WHERE Title='Sales'", "LayOut",
                              source.Path("Sales.rpt").c_str()));
    // Without the System Setup right the three are greyed and do not run.
    m_app.GetAllowment()[1] = 0xFE;
    for (UINT nID : {44102u, 44103u, 44108u})
    {
        EXPECT_FALSE(Enabled(nID)) << nID;
        Command(nID);
    }
    EXPECT_TRUE(m_dialogs.GetLog().empty());

    // With it, each runs its dialog; the custom backup writes the template.
    m_app.GetAllowment()[1] = 0x01;
    CTestFolder target;
    // This script serves the first dialog shown, the folder picker of 44102. The two commands
    // after it get no script, and their dialogs are just noted.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // The picker's own controls sit on its child template.
            for (HWND h = ::GetWindow(*p, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
                if (HWND hCombo = ::GetDlgItem(h, IDC_XFOLDER_COMBO))
                {
                    ::SetWindowText(hCombo, target.Path().c_str());
                    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_XFOLDER_OK, BN_CLICKED), 0);
                    // OK may have closed the dialog and destroyed its windows, so the walk over
                    // the child windows must not go on from h.
                    return;
                }
        });
    for (UINT nID : {44102u, 44103u, 44108u})
    {
        EXPECT_TRUE(Enabled(nID)) << nID;
        Command(nID);
    }
    std::vector<std::string> captions;
    for (const CDialogRecord& record : m_dialogs.GetLog())
        captions.push_back(record.strCaption.str());
    // The captions come in the order the commands were sent: 44102 and 44103 ask for a folder,
    // 44108 for a file.
    EXPECT_EQ(captions, (std::vector<std::string>{"Select Folder", "Select Folder", "Open"}));
    EXPECT_EQ(CTestFolder::Read(target.Path("Sales.rpt")), "rpt bytes");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainCommandsTest, ADisabledCommandSentByCodeDoesNotRun)
{
    Start();
    CActionStandIns actions;
    OpenAccount(Profile::None, true);
    Command(41925); // Data Clear without the System Setup right
    Command(41705); // Sale Order without its right
    Command(41945); // Restore Data, never
    EXPECT_TRUE(g_actions.empty());
    EXPECT_EQ(Shown(), "main page");

    SetRights(Profile::All);
    Command(41925);
    Command(41705);
    EXPECT_EQ(g_actions, std::vector<std::string>{"41925"});
    EXPECT_EQ(Shown(), "CSaleView");
}

TEST_F(MainCommandsTest, OpenersPassTheirTitleCodeMessageAndSteps)
{
    Start();
    CActionStandIns actions;
    OpenAccount(Profile::All, true);

    Command(41127);
    EXPECT_EQ(Shown(), "CUserInfoDlg User Basic Info [1]");
    // This command says where the work is done and then opens its view all the same, so both the
    // message and the page are checked.
    Command(41106);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Open the work procedures of the production order and right-click to "
                           "generate the material issues."});
    EXPECT_EQ(Shown(), "CTakeMate");

    // The tree fills run on the view that opened.
    Command(44008);
    EXPECT_EQ(Shown(), "CBusinessTreeView");
    EXPECT_EQ(g_actions, std::vector<std::string>{"CBusinessTreeView::FillTree code= view"});

    // Starting the system brings the menus of a started system.
    ASSERT_TRUE(ExecuteSQL("UPDATE UserInfo SET CurAccState=0"));
    m_pFrame->RebuildMenu();
    EXPECT_EQ(GetMenuItemCount(m_pFrame->m_hMenuDefault), 4);
    {
        CNamedActionStandIn start(41935, [](const NamedActionArgs&)
                                  { return ExecuteSQL("UPDATE UserInfo SET CurAccState=1"); });
        Command(41935);
    }
    EXPECT_EQ(GetMenuItemCount(m_pFrame->m_hMenuDefault), 13);

    // The totals list opens only when its build step made the table.
    g_actions.clear();
    {
        CNamedActionStandIn failing(kBuildOnHandTotal, [](const NamedActionArgs&) { return 0; });
        Command(41099);
        EXPECT_EQ(Shown(), "CBusinessTreeView");
    }
    Command(41099);
    EXPECT_EQ(g_actions, std::vector<std::string>{"BuildOnHandTotal"});
    EXPECT_EQ(Shown(), "CAllStockView");
    {
        CNamedActionStandIn failing(kBuildOnHandTotalAll, [](const NamedActionArgs&) { return 0; });
        Command(41942);
        EXPECT_EQ(Shown(), "CAllStockView");
    }
    Command(41942);
    EXPECT_EQ(Shown(), "CTotalAllStockView");
}

TEST_F(MainCommandsTest, StockMenusListTheStocksByRight)
{
    Start();
    CActionStandIns actions;
    // No account: the placeholders alone, greyed.
    m_pFrame->SetSysStarted(1);
    m_pFrame->RebuildMenu();
    ASSERT_EQ(FindPopup(m_pFrame->m_hMenuDefault, "T&ransactions"), nullptr);

    OpenAccount(Profile::None, true);
    ASSERT_TRUE(ExecuteSQL("DELETE FROM StockWorkroom"));
    EXPECT_EQ(OpenMenu("De&tails"),
              (std::vector<std::string>{"On-hand Totals (grey)", "-", "First Stock (grey)"}));
    // The menus still stand from when the account was open. Opening one without a database must
    // fall back to the greyed placeholder.
    m_app.GetDatabase().Close();
    EXPECT_EQ(OpenMenu("T&ransactions"), std::vector<std::string>{"First Stock (grey)"});
    ASSERT_TRUE(m_pAccount->Reopen());

    // Stocks in ID order, "&" shown, "-" a separator; greyed by the right of
    // their position and the menu's kind.
    AddStocks({"S1", "R&D", "-", "S4"});
    BYTE* pStock = m_app.GetStockAllowment();
    // The lists below show what the bits do: bit 0 opens Details, bit 1 the journal and bit 2
    // Transactions. S1 has all three, R&D only bit 2 and S4 only bit 0, so each menu greys a
    // different set.
    pStock[0] = 0x07;
    pStock[1] = 0x04; // totals only
    pStock[3] = 0x01;
    EXPECT_EQ(OpenMenu("De&tails"), (std::vector<std::string>{"On-hand Totals (grey)", "-", "S1",
                                                              "R&&D (grey)", "-", "S4"}));
    EXPECT_EQ(OpenMenu("T&ransactions"),
              (std::vector<std::string>{"S1", "R&&D", "-", "S4 (grey)"}));
    // The journal's items stand in a popup at the end of Stock &In/Out, by
    // the journal right; the first one opens the first stock's journal.
    // Opening Stock &In/Out puts no stock beside the popup.
    const std::vector<std::string> stockInOut = OpenMenu("Stock &In/Out");
    ASSERT_FALSE(stockInOut.empty());
    EXPECT_EQ(stockInOut.back(), "Stock In/Out Transactions");
    EXPECT_EQ(std::count(stockInOut.begin(), stockInOut.end(), "S1"), 0);
    UINT nStockInOut = 0;
    HMENU hStockInOut = FindPopup(m_pFrame->m_hMenuDefault, "Stock &In/Out", &nStockInOut);
    ASSERT_NE(hStockInOut, nullptr);
    UINT nJournal = 0;
    HMENU hJournal = FindPopup(hStockInOut, "Stock In/Out Transactions", &nJournal);
    ASSERT_NE(hJournal, nullptr);
    EXPECT_EQ(nJournal, static_cast<UINT>(GetMenuItemCount(hStockInOut) - 1));
    // The nested popup is filled on its own message, with its index in the parent menu. Opening
    // the parent alone puts no stocks into it.
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hJournal), nJournal);
    EXPECT_EQ(MenuItems(hJournal),
              (std::vector<std::string>{"S1", "R&&D (grey)", "-", "S4 (grey)"}));
    Command(ID_STOCK_TRANS_FIRST);
    EXPECT_EQ(Shown(), "CInOutTransView InOut Trans [S1]");
    // A new stock shows at the next opening; a deleted one leaves no item.
    AddStocks({"S5"});
    // Seven entries: On-hand Totals, a separator, then S1, R&D, "-", S4 and S5.
    EXPECT_EQ(OpenMenu("&On Hand").size(), 7u);
    ASSERT_TRUE(ExecuteSQL("DELETE FROM StockWorkroom WHERE Code='S5' OR Code='S4'"));
    EXPECT_EQ(OpenMenu("&On Hand"),
              (std::vector<std::string>{"On-hand Totals (grey)", "-", "S1", "R&&D (grey)", "-"}));

    // The second stock's item opens the totals of that stock; a greyed one
    // does not run when sent by code.
    Command(ID_STOCK_TRANSTOTAL_FIRST + 1);
    EXPECT_EQ(Shown(), "CTransTotalView Trans Total [R&D]");
    Command(ID_STOCK_ONHAND_FIRST + 1);
    EXPECT_EQ(Shown(), "CTransTotalView Trans Total [R&D]");
    Command(ID_STOCK_ONHAND_FIRST);
    EXPECT_EQ(Shown(), "CStockView OnHand List [S1]");
    // Past the last stock nothing opens.
    pStock[10] = 0x07;
    Command(ID_STOCK_TOTAL_FIRST + 10);
    EXPECT_EQ(Shown(), "CStockView OnHand List [S1]");
}

TEST_F(MainCommandsTest, StockMenusListAtMostAThousandStocks)
{
    Start();
    OpenAccount(Profile::All, true);
    ASSERT_TRUE(ExecuteSQL("DELETE FROM StockWorkroom"));
    // Puts the 1001 inserts into one transaction instead of one for each stock.
    ASSERT_GT(BeginTrans(), 0);
    CAccountBuilder builder(m_app.GetConnection());
    for (int i = 1; i <= 1001; ++i)
    {
        char sz[16];
        // Numbers start at 1 and menu positions at 0, so items[255] is K0256, the last stock that
        // a rights byte covers.
        std::snprintf(sz, sizeof(sz), "K%04d", i);
        builder.Stock(sz);
    }
    CommitTrans();
    const std::vector<std::string> items = OpenMenu("T&ransactions");
    // One stock more than the limit was added; the 1001st must be left out.
    ASSERT_EQ(items.size(), 1000u);
    EXPECT_EQ(items[255], "K0256");
    // The 257th stock on are greyed: the rights cover 256 positions, and
    // their ids run into the next range.
    EXPECT_EQ(items[256], "K0257 (grey)");
    EXPECT_EQ(items[999], "K1000 (grey)");
}

TEST_F(MainCommandsTest, NavigationStopsAtBothEnds)
{
    Start();
    OpenAccount(Profile::All, true);
    // None open, then from the main page: nothing moves.
    Command(ID_NEXT_VIEW);
    Command(ID_PREV_VIEW);
    EXPECT_EQ(Shown(), "main page");
    Command(41132);
    Command(ID_NEXT_VIEW);
    EXPECT_EQ(Shown(), "CStkNameView");
    // A page is still open here, but Next from the main page doesn't go to it.
    Command(ID_MAIN_PAGE);
    Command(ID_NEXT_VIEW);
    EXPECT_EQ(Shown(), "main page");

    // Now three pages are open, in the order they were opened: CStkNameView, CDepartmentView and
    // CMateView. Next on the last and Previous on the first must stay where they are and not wrap
    // round.
    Command(41133);
    Command(41040);
    Command(ID_NEXT_VIEW);
    EXPECT_EQ(Shown(), "CMateView");
    Command(ID_PREV_VIEW);
    Command(ID_PREV_VIEW);
    EXPECT_EQ(Shown(), "CStkNameView");
    Command(ID_PREV_VIEW);
    EXPECT_EQ(Shown(), "CStkNameView");
    Command(ID_NEXT_VIEW);
    EXPECT_EQ(Shown(), "CDepartmentView");

    // The page in the middle, CDepartmentView, is the active one and closes; the other two remain.
    Command(ID_CLOSE_ACTIVE_VIEW);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 2);
    Command(ID_CLOSE_ALL_VIEWS);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    EXPECT_EQ(Shown(), "main page");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainCommandsTest, DataInputMessageAndStatusPanes)
{
    Start();
    CActionStandIns actions;
    OpenAccount(Profile::All, true);
    // The title comes in the first parameter and the code in the second. A code without a title
    // opens nothing, while a title without a code does.
    m_pFrame->SendMessage(WM_MAINFRAME_NOTIFY, 0, reinterpret_cast<LPARAM>("P1"));
    EXPECT_TRUE(g_actions.empty());
    m_pFrame->SendMessage(WM_MAINFRAME_NOTIFY, reinterpret_cast<WPARAM>("Repair"), 0);
    m_pFrame->SendMessage(WM_MAINFRAME_NOTIFY, reinterpret_cast<WPARAM>("Repair"),
                          reinterpret_cast<LPARAM>("R-7"));
    EXPECT_EQ(g_actions, (std::vector<std::string>{"OpenFormTemplateView title=Repair",
                                                   "OpenFormTemplateView title=Repair code=R-7"}));

    MPCStatusBar& bar = m_pFrame->m_wndStatusBar;
    m_pFrame->SendMessage(WM_SET_POSITION_TEXT, reinterpret_cast<WPARAM>("3/10"), 0);
    m_pFrame->SendMessage(WM_SET_TIMING_TEXT, reinterpret_cast<WPARAM>("0.2s"), 0);
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(ID_INDICATOR_POSITION)), "3/10");
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(ID_INDICATOR_TIMING)), "0.2s");
    // On the main page the next update blanks both.
    bar.OnUpdateCmdUI(m_pFrame, FALSE);
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(ID_INDICATOR_POSITION)), "");
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(ID_INDICATOR_TIMING)), "");

    // The design-mode bars come and go as the form engine asks.
    CReBarCtrl& rebar = m_pFrame->m_wndReBar.GetReBar().GetReBarCtrl();
    // Looks the band up by its id, as its position may change. An unknown id counts as not hidden,
    // so the first check, that all three are hidden, also proves that the bands exist.
    const auto hidden = [&rebar](UINT nBarID)
    {
        REBARBANDINFO rbbi{};
        rbbi.cbSize = sizeof(rbbi);
        rbbi.fMask = RBBIM_STYLE;
        const LRESULT nBand = rebar.SendMessage(RB_IDTOINDEX, nBarID, 0);
        return nBand >= 0 && rebar.GetBandInfo(static_cast<UINT>(nBand), &rbbi) &&
               (rbbi.fStyle & RBBS_HIDDEN) != 0;
    };
    EXPECT_TRUE(hidden(kFormatBarId) && hidden(kAlignBarId) && hidden(kControlsBarId));
    m_pFrame->SendMessage(WM_SHOW_DESIGN_BARS, 1, 0);
    EXPECT_FALSE(hidden(kFormatBarId) || hidden(kAlignBarId) || hidden(kControlsBarId));
    // A picture of the bars as the form designer shows them, to look at.
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    RunUntilIdle();
    const std::string shot = ::testing::TempDir() + "main-window-design-bars.png";
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    EXPECT_TRUE(SaveScreenImage(rcFrame, shot.c_str()));
    std::printf("design bars picture: %s\n", shot.c_str());
    barpictures::ExpectBarPictures(m_pFrame->m_wndToolBar, "main tool bar");
    barpictures::ExpectBarPictures(m_pFrame->m_wndFormatBar, "format bar");
    barpictures::ExpectBarPictures(m_pFrame->m_wndAlignBar, "align bar");
    barpictures::ExpectBarPictures(m_pFrame->m_wndControlsBar, "controls bar");
    m_pFrame->SendMessage(WM_SHOW_DESIGN_BARS, 0, 0);
    EXPECT_TRUE(hidden(kFormatBarId) && hidden(kAlignBarId) && hidden(kControlsBarId));

    m_pFrame->SendMessage(WM_SET_DESIGN_TEXT, reinterpret_cast<WPARAM>("X:10 Y:20"), 0);
    CString strEdit;
    m_pFrame->m_pStatusEdit->GetWindowText(strEdit);
    EXPECT_EQ(strEdit, "X:10 Y:20");
}

TEST_F(MainCommandsTest, HelpCommandsSayWhatIsMissing)
{
    // No account is opened: the help commands work without one.
    Start();
    Command(ID_READ_FIRST);
    Command(ID_WHAT_IS_NEW);
    Command(ID_TUTORIAL);
    Command(ID_PRODUCT_INFO);
    const std::string strLang = (GetLangPath()).str();
    CString strTutorial;
    // Both the tutorial and the product information answer with this one text, so it is expected
    // twice. It is loaded from the resources so that the check follows the language in use.
    strTutorial.LoadString(IDS_TUTORIAL_MISSING);
    // The tests run in English, which reads its own language file.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"The help file " + strLang + "ReadFirst.html was not found.",
                                        "The help file " + strLang + "WhatIsNew.html was not found.",
                                        strTutorial.str(), strTutorial.str()}));
    // 57616 is Open Account; 57617 to 57631 do nothing.
    Command(57617);
    Command(57631);
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    Command(57616);
    // Stops the test if there is no dialog, since the next check reads the last one.
    ASSERT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_EQ(m_dialogs.GetLast().strClass, "CAccountDlg");
}

TEST_F(MainCommandsTest, LanguageSwitchClosesViewsTranslatesMenusAndPersists)
{
    Start();
    OpenAccount(Profile::All, false);
    Command(41132);
    ASSERT_EQ(m_pFrame->GetEntryCount(), 1);
    // The current language's own command is grey, so a switch can only go to another language.
    EXPECT_FALSE(Enabled(ID_LANGUAGE_ENG));
    EXPECT_TRUE(Enabled(ID_LANGUAGE_CHS));

    // Declined: nothing changes.
    m_boxes.PushAnswer(IDNO);
    Command(ID_LANGUAGE_CHS);
    EXPECT_EQ(GetLangTable().GetCurCodePage(), 437);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 1);

    m_boxes.PushAnswer(IDYES);
    Command(ID_LANGUAGE_CHS);
    EXPECT_EQ(GetLangTable().GetCurCodePage(), 936);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    EXPECT_EQ(Shown(), "main page");
    CString strTitle;
    m_pFrame->GetBackView()->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "主页");
    // The menus of the account state, in Chinese.
    EXPECT_EQ(GetMenuItemCount(m_pFrame->m_hMenuDefault), 4);
    char sz[64] = {};
    GetMenuString(m_pFrame->m_hMenuDefault, 0, sz, sizeof(sz), MF_BYPOSITION);
    EXPECT_STREQ(sz, "文件(&F)");
    EXPECT_FALSE(Enabled(ID_LANGUAGE_CHS));
    EXPECT_TRUE(Enabled(ID_LANGUAGE_ENG));
    // The item of the current language is checked.
    HMENU hFile = GetSubMenu(m_pFrame->m_hMenuDefault, 0);
    // Sent for the language popup, the first submenu of File, since the check marks are set when
    // it opens. The marks can then be read through hFile: a search by command also looks into
    // submenus.
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(hFile, 0)), 0);
    EXPECT_TRUE(GetMenuState(hFile, ID_LANGUAGE_CHS, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(hFile, ID_LANGUAGE_ENG, MF_BYCOMMAND) & MF_CHECKED);

    // The next start reads the choice back.
    CLanguageTable next;
    // The default passed is 437, so ending on 936 can only come from the saved choice.
    next.Init("Langs/", 437, IDR_MAINFRAME, FALSE);
    EXPECT_EQ(next.GetCurCodePage(), 936);
}

TEST_F(MainCommandsTest, ChangePasswordFromTheMenu)
{
    Start();
    OpenAccount(Profile::All, false);
    // Gives the user a known password in its stored form, which the dialog checks the old one
    // against.
    ASSERT_TRUE(ExecuteSQL("UPDATE Empl SET EmplPass=" + SqlQuote(EncodePassword("old")) +
                           " WHERE Code='Admin'"));
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(CChangePassDlg::IDC_OLDPASS, "old");
            p->SetDlgItemText(CChangePassDlg::IDC_NEWPASS, "new");
            p->SetDlgItemText(CChangePassDlg::IDC_CONFIRM, "new");
            // Presses OK inside the script, which runs while the dialog is up; without this the
            // fields would be filled but nothing saved.
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Command(ID_CHANGE_PASSWORD);
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Change Password");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The password is changed."});
    RecordsetPtr pSet = OpenSet("SELECT EmplPass FROM Empl WHERE Code='Admin'");
    ASSERT_TRUE(pSet);
    // Checked through VerifyPassword and not by comparing encoded texts, so the test doesn't
    // depend on the stored form.
    EXPECT_TRUE(VerifyPassword(GetFieldString(pSet, "EmplPass"), "new"));
    CloseSet(pSet);
}

namespace
{

// What ProbeProc runs when the probe message arrives. A window procedure can't carry captured
// variables, so the test leaves its code here.
std::function<void()> g_probe;

LRESULT CALLBACK ProbeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Calling an empty std::function throws, so the message goes to the default handling while no
    // probe is set.
    if (msg == WM_APP + 1 && g_probe)
    {
        g_probe();
        return 0;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

} // namespace

// Pictures of the Basic menu in English and of the OnHandDtl menu with its
// stocks in Chinese, opened from the keyboard as a user does.
TEST_F(MainCommandsTest, MenuPictures)
{
    Start();
    OpenAccount(Profile::All, true);
    AddStocks({"原料仓", "成品仓", "R&D"});
    // Takes all rights from the second stock, so the picture shows one greyed item among enabled
    // ones.
    m_app.GetStockAllowment()[1] = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = &ProbeProc;
    wc.lpszClassName = "MainCommandsProbe";
    RegisterClass(&wc);
    // A window without size that is never shown; it exists to receive the posted probe message.
    HWND hProbe = CreateWindowEx(0, "MainCommandsProbe", "probe", WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, nullptr, nullptr);

    struct Shot
    {
        int nCodePage;
        UINT nKey;
        const char* pszFile;
    };
    for (const Shot& shot :
         {Shot{437, 'B', "main-menu-basic-eng.png"}, Shot{936, 'T', "main-menu-onhanddtl-chs.png"}})
    {
        GetLangTable().SetLanguage(shot.nCodePage, FALSE);
        // The language is set straight in the table and not by the frame's command, so the menus
        // have to be rebuilt here.
        m_pFrame->RebuildMenu();
        const std::string path = ::testing::TempDir() + shot.pszFile;
        size_t nPopups = 0;
        m_pFrame->SetActiveWindow();
        PressKey(shot.nKey, ModAlt);
        // Runs while the menu is open and takes the picture then. It captures the locals of this
        // round by reference, which holds because the queue is emptied before the round ends.
        g_probe = [&]
        {
            nPopups = OpenPopups().size();
            EXPECT_TRUE(SaveScreenImage(RECT{0, 0, 700, 620}, path.c_str()));
            // The first Escape closes the popup and the second leaves the menu bar. Without both
            // the menu would keep its own message loop running and RunUntilIdle would not come
            // back.
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
        };
        // Posted and not sent: an open menu runs its own message loop, which delivers the message
        // while the popup is on the screen.
        PostMessage(hProbe, WM_APP + 1, 0, 0);
        RunUntilIdle();
        // The count starts at 0, so 1 proves both that the probe ran and that the key opened one
        // popup.
        EXPECT_EQ(nPopups, 1u) << shot.pszFile;
        std::printf("menu picture: %s\n", path.c_str());
    }
    // The probe still refers to variables of the last round, which no longer exist.
    g_probe = nullptr;
    DestroyWindow(hProbe);
    UnregisterClass("MainCommandsProbe", nullptr);
}

TEST_F(MainCommandsTest, ThePeriodCommandsOfTheStockModuleRunAndRebuildTheMenus)
{
    Start();
    OpenAccount(Profile::All, false);
    // December is chosen so that ending the month must also move on to the next year.
    ASSERT_TRUE(ExecuteSQL("UPDATE UserInfo SET CurAccMonth=12, CurAccYear=2004, "
                           "LastAccDayOfMonth=0"));
    // X1 is an exchange page that moves 3 of M1 from stock A, which has 10, to stock B. It is
    // dated inside the period and left unchecked, and that is what first blocks the month end.
    CAccountBuilder(m_app.GetConnection())
        .Stock("A")
        .Stock("B")
        .Mate("M1")
        .OnHand("A", "M1", "P01", 10)
        .StockPage("X1", {.date = "2004-12-31", .typeCode = "4", .inStock = "B", .outStock = "A"})
        .StockLine("X1", "M1", "P01", 3);
    ASSERT_TRUE(ExecuteSQL("UPDATE InOutDtl SET WP='AllWP', BadQty=0"));
    EXPECT_EQ(GetMenuItemCount(m_pFrame->m_hMenuDefault), 4);
    EXPECT_TRUE(Enabled(41935));
    EXPECT_FALSE(Enabled(41936));
    EXPECT_FALSE(Enabled(41937));

    m_boxes.PushAnswer(IDYES);
    Command(41935);
    EXPECT_EQ(Boxes().back(), "The system is started.");
    EXPECT_EQ(GetMenuItemCount(m_pFrame->m_hMenuDefault), 13);
    EXPECT_EQ(m_pFrame->m_nCurAccState, 1);

    // Without the period right the commands are grey.
    SetRights(Profile::None);
    for (UINT nID : {41935u, 41936u, 41937u})
        EXPECT_FALSE(Enabled(nID)) << nID;
    SetRights(Profile::All);
    EXPECT_TRUE(Enabled(41937));

    // The unchecked exchange page of the period refuses the month end.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    Command(41937);
    const std::vector<std::string> refused = Boxes();
    // Four boxes: the two questions, then the reason with the page's code, then the result.
    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(refused[2], "Some Stock In/Out pages (X1) are not checked!");
    EXPECT_EQ(refused[3], "The month could not be ended.");
    EXPECT_EQ(GetMenuItemCount(m_pFrame->m_hMenuDefault), 13);

    ASSERT_GT(BeginTrans(), 0);
    // Checking the page removes the one obstacle, so the same command with the same answers now
    // goes through.
    ASSERT_EQ(CheckInOut("InOut", "X1", 1), 1);
    ASSERT_TRUE(SUCCEEDED(CommitTrans()));
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    Command(41937);
    EXPECT_EQ(Boxes().back(), "The month is ended.");
    // Counts the on-hand rows that are not ready for a new month: the balance must equal the
    // quantity, and the in, out and use quantities must be back at zero.
    RecordsetPtr pSet = OpenSet("SELECT COUNT(*) AS N FROM OnHand WHERE BalQty<>Qty OR InQty<>0 "
                                "OR OutQty<>0 OR UseQty<>0");
    ASSERT_TRUE(pSet);
    EXPECT_EQ(GetFieldInt(pSet, "N"), 0);
    CloseSet(pSet);
    pSet = OpenSet("SELECT CurAccMonth*10000+CurAccYear AS P FROM UserInfo");
    ASSERT_TRUE(pSet);
    // Month and year in one number: 1 * 10000 + 2005 = 12005, so the period went from December
    // 2004 to January 2005.
    EXPECT_EQ(GetFieldInt(pSet, "P"), 12005);
    CloseSet(pSet);
    EXPECT_TRUE(AccountReconciles(m_app.GetConnection()));

    // Once a month is ended the start stays: its opening stock must keep
    // matching the closed months.
    m_boxes.PushAnswer(IDYES);
    Command(41936);
    EXPECT_EQ(Boxes().back(),
              "A month has been ended since the system was started (page X1 is in a closed "
              "month), so the start can't be undone: the opening stock would no longer match "
              "the closed months.");
    EXPECT_EQ(GetMenuItemCount(m_pFrame->m_hMenuDefault), 13);
    EXPECT_EQ(m_pFrame->m_nCurAccState, 1);
    EXPECT_TRUE(AccountReconciles(m_app.GetConnection()));
}
