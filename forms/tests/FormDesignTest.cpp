// Design mode of the views built from stored layouts: selecting and
// dragging with the mouse onto the grid, Shift-clicks, bands and Select
// All, controls that take no input, the right-button menu and leaving
// design mode, the status text and the main window's messages, the field
// property dialog, and saving the layout (new fields, a failing save, Save
// layout As) on a fresh account of each provider.
#include "LayoutViewTest.h"

#include "common/LanguageTable.h"
#include "forms/FieldPropertyDlg.h"
#include "forms/LayoutTable.h"
#include "grid/GridClasses.h"
#include "common/db/SqlExec.h"
#include "forms/FormDesignGeometry.h"
#include "forms/FormFont.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/HostInput.h"
#include "resources/ui/FieldPropertyResource.h"
#include "resources/ui/UiResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// The main window as design mode sees it: the status texts (2024) and the
// requests to hide the design bars (2025).
class CStandInMainWnd : public CWnd
{
public:
    std::vector<std::string> m_texts;
    int m_nHideBars = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 2024)
        {
            m_texts.emplace_back(wParam ? reinterpret_cast<LPCTSTR>(wParam) : "");
            return 0;
        }
        if (message == 2025)
        {
            ++m_nHideBars;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CProbeCmdUI : public CCmdUI
{
public:
    explicit CProbeCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    BOOL m_bEnabled = TRUE;
    int m_nCheck = -1;
};

struct FieldSpec
{
    int nID;
    const char* pszCaption;
    const char* y;
    int bStatic = 1;
    int bObjWnd = 1;
    int nGroup = -1;
    int nGroupIndex = -1;
};

// Captions at x 10, controls at x 80 (120 x 18), one row per field.
std::function<void(CLayoutTestView&)> Fields(std::vector<FieldSpec> specs)
{
    return [specs](CLayoutTestView& v)
    {
        for (const FieldSpec& f : specs)
            v.AddDbObject(RUNTIME_CLASS(CPrintEdit), f.nID, f.pszCaption, f.pszCaption,
                          kFieldString, 1, "10", f.y, "60", "16", "80", f.y, "120", "18", f.bStatic,
                          f.bObjWnd, "", "", "", -1, -1, f.nGroup, f.nGroupIndex);
    };
}

const std::vector<FieldSpec> kThree = {
    {251, "Alpha", "10"}, {252, "Beta", "40"}, {253, "Gamma", "70"}};

class FormDesignTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        RegisterUiResources();
        m_main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr,
                        nullptr);
        App().m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        for (CEditorHostWnd* pHost : {&m_host, &m_host2})
            if (pHost->m_hWnd) pHost->DestroyWindow();
        App().m_pMainWnd = nullptr;
        if (m_main.m_hWnd) m_main.DestroyWindow();
        BusinessTest::TearDown();
    }
    void UiOnly()
    {
        if (IsPostgres()) GTEST_SKIP() << "design mode reads no data here";
    }

    CLayoutTestView& Open(const std::vector<FieldSpec>& specs, const CString& strTitle = "Design")
    {
        m_pView = MakeLayoutView(m_host, strTitle, 800, 560, Fields(specs));
        EXPECT_NE(m_pView, nullptr);
        return *m_pView;
    }
    void GrantDesignRight() { App().GetAllowment()[1] |= 1; }

    // The loop of the program: each message first passes the windows'
    // pre-translation, as the application's pump does.
    static void Pump()
    {
        MSG msg;
        for (int n = 0; n < 100000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n)
        {
            if (msg.message == WM_QUIT) break;
            if (!AfxPreTranslateMessage(&msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    POINT At(CPoint pt) const { return ClientToScreenPoint(m_pView->m_hWnd, pt); }
    void Drag(CPoint from, CPoint to, UINT nModifier = 0)
    {
        MouseMove(At(from));
        if (nModifier) InjectKey(nModifier, KeyAction::Down);
        MouseDown(At(from));
        MouseMove(At(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        MouseMove(At(to));
        MouseUp(At(to));
        if (nModifier) InjectKey(nModifier, KeyAction::Up);
        Pump();
    }
    // Each press a little away from the one before, so that two presses
    // never make a double click.
    void Press(CPoint at, UINT nModifier = 0)
    {
        at.x += 10 * (m_nPresses++ % 3) - 10;
        Drag(at, at, nModifier);
    }

    CDbObject* Obj(int nID) { return m_pView->FindDbObjectByID(nID); }
    CWnd* Ctrl(int nID) { return Obj(nID)->GetCtrlWnd(); }
    CWnd* Caption(int nID) { return Obj(nID)->GetCaptionWnd(); }
    static CPoint Centre(CWnd* pWnd) { return ChildRectOf(pWnd).CenterPoint(); }
    BOOL Enabled(UINT nID, int* pCheck = nullptr)
    {
        CProbeCmdUI probe(nID);
        m_pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (pCheck) *pCheck = probe.m_nCheck;
        return probe.m_bEnabled;
    }
    void Command(UINT nID) { m_pView->SendMessage(WM_COMMAND, nID, 0); }
    std::vector<std::string> Captions(const CString& strTable)
    {
        return Column("SELECT Caption FROM " + strTable + " ORDER BY SortID");
    }
    void Picture(const std::string& name)
    {
        SaveLayoutPicture(m_host, *m_pView, "design", name);
    }

    CStandInMainWnd m_main;
    CDialogScript m_dialogs;
    CEditorHostWnd m_host;
    CEditorHostWnd m_host2;
    CLayoutTestView* m_pView = nullptr;
    int m_nPresses = 0;
};

TEST_P(FormDesignTest, PressOnAFieldSelectsAndDragsItOntoTheGrid)
{
    UiOnly();
    struct Case
    {
        int nDx;
        CRect rcExpected;
    };
    // The control stands at (80, 40); its left edge dropped at 9 goes to 6,
    // at 10 to 12; the top 40 goes to 42.
    for (const Case& c : {Case{-71, CRect(6, 42, 126, 60)}, Case{-70, CRect(12, 42, 132, 60)}})
    {
        CLayoutTestView& v = Open(kThree);
        v.ToggleDesignMode();
        EXPECT_EQ(v.GetCurrentWnd(), Ctrl(251)) << "the first control is current";
        v.SetLayoutChanged(FALSE);
        m_main.m_texts.clear();

        const CPoint from = Centre(Ctrl(252));
        Drag(from, from + CPoint(c.nDx, 0));
        EXPECT_EQ(v.GetCurrentWnd(), Ctrl(252));
        EXPECT_EQ(ChildRectOf(Ctrl(252)), c.rcExpected) << c.nDx;
        EXPECT_EQ(v.GetTracker().m_rect, c.rcExpected);
        EXPECT_TRUE(v.IsLayoutChanged());
        EXPECT_EQ(Obj(252)->X2, std::to_string(c.rcExpected.left).c_str());
        EXPECT_EQ(Obj(252)->Y2, "42");
        EXPECT_EQ(ChildRectOf(Ctrl(251)), CRect(80, 10, 200, 28)) << "nothing else moved";
        ASSERT_FALSE(m_main.m_texts.empty());
        if (c.nDx == -71)
        {
            EXPECT_EQ(m_main.m_texts.back(),
                      "Beta 6 42 w120 h18; 0.7500% 7.5000% 15.0000% 3.2143%");
        }

        // A later arrangement (adding a field runs the initial update)
        // keeps the designed place.
        v.AddNewField();
        EXPECT_EQ(ChildRectOf(Ctrl(252)), c.rcExpected);
    }
}

TEST_P(FormDesignTest, ShiftClicksBandsSelectAllAndTheAlignBar)
{
    UiOnly();
    CLayoutTestView& v = Open(kThree);
    v.ToggleDesignMode();
    ASSERT_EQ(v.GetCurrentWnd(), Ctrl(251));

    // Shift on an unmarked window marks it; on a marked one makes it
    // current and marks the former current window.
    Press(Centre(Ctrl(252)), VK_SHIFT);
    EXPECT_EQ(v.GetCurrentWnd(), Ctrl(251));
    EXPECT_TRUE(Obj(252)->m_bCtrlMarked);
    Press(Centre(Ctrl(252)), VK_SHIFT);
    EXPECT_EQ(v.GetCurrentWnd(), Ctrl(252));
    EXPECT_FALSE(Obj(252)->m_bCtrlMarked);
    EXPECT_TRUE(Obj(251)->m_bCtrlMarked);

    // A band with a current window toggles what it touches.
    Drag(CPoint(400, 5), CPoint(150, 75), VK_SHIFT);
    EXPECT_EQ(v.GetCurrentWnd(), Ctrl(252));
    EXPECT_FALSE(Obj(251)->m_bCtrlMarked);
    EXPECT_TRUE(Obj(253)->m_bCtrlMarked);
    EXPECT_FALSE(Obj(251)->m_bCaptionMarked);

    // A plain band starts afresh: the first window met becomes current.
    Drag(CPoint(420, 8), CPoint(150, 50));
    EXPECT_EQ(v.GetCurrentWnd(), Ctrl(251));
    EXPECT_TRUE(Obj(252)->m_bCtrlMarked);
    EXPECT_FALSE(Obj(253)->m_bCtrlMarked);

    // A click on the empty view clears; Select All then takes everything.
    Press(CPoint(600, 300));
    EXPECT_EQ(v.GetCurrentWnd(), nullptr);
    EXPECT_FALSE(Obj(252)->m_bCtrlMarked);
    Command(kCmdDesignSelectAll);
    EXPECT_EQ(v.GetCurrentWnd(), Caption(251));
    EXPECT_FALSE(Obj(251)->m_bCaptionMarked);
    for (int nID : {251, 252, 253})
    {
        EXPECT_TRUE(Obj(nID)->m_bCtrlMarked) << nID;
        if (nID != 251)
        {
            EXPECT_TRUE(Obj(nID)->m_bCaptionMarked) << nID;
        }
    }

    // The align bar's Align Left (routed as a command) lines every marked
    // window up with the current caption.
    Command(40039);
    for (int nID : {252, 253})
        EXPECT_EQ(ChildRectOf(Ctrl(nID)).left, 10) << nID;
    EXPECT_EQ(ChildRectOf(Ctrl(252)).Width(), 120);
}

TEST_P(FormDesignTest, ControlsTakeNoInputInDesignMode)
{
    UiOnly();
    CLayoutTestView& v = Open(kThree);
    CString str;
    Ctrl(252)->SetFocus();
    TypeText("ab");
    Pump();
    Ctrl(252)->GetWindowText(str);
    EXPECT_EQ(str, "ab") << "outside design mode the edit takes keys";

    v.ToggleDesignMode();
    Ctrl(252)->SetFocus();
    TypeText("cd");
    Pump();
    Ctrl(252)->GetWindowText(str);
    EXPECT_EQ(str, "ab");
    // A click on a control reaches the view at the right place.
    Press(Centre(Ctrl(253)));
    EXPECT_EQ(v.GetCurrentWnd(), Ctrl(253));
    EXPECT_NE(CWnd::GetFocus(), Ctrl(253));
}

TEST_P(FormDesignTest, MenuStateAndLeavingDesignMode)
{
    UiOnly();
    std::vector<FieldSpec> specs = kThree;
    specs.push_back({254, "Hidden", "100", 0, 0});
    specs.push_back({255, "Page A", "130", 1, 1, 0, 0});
    specs.push_back({256, "Page B", "160", 1, 1, 0, 1});
    CLayoutTestView& v = Open(specs);
    auto menuIds = [&]()
    {
        CMenu menu;
        menu.CreatePopupMenu();
        v.BuildContextMenu(&menu);
        std::vector<UINT> ids;
        const int nCount = static_cast<int>(menu.GetMenuItemCount());
        for (int i = 0; i < nCount; ++i)
            ids.push_back(menu.GetMenuItemID(i));
        const UINT nState = menu.GetMenuState(kCmdDesignMode, MF_BYCOMMAND);
        menu.DestroyMenu();
        return std::make_pair(ids, nState);
    };

    // Without the read right of System Setup the item is disabled.
    auto [ids, nState] = menuIds();
    EXPECT_EQ(ids, (std::vector<UINT>{kCmdDesignMode, 0}));
    EXPECT_TRUE(nState & MF_GRAYED);
    EXPECT_FALSE(Enabled(kCmdDesignMode));

    GrantDesignRight();
    // The right button opens the menu; its first item switches design mode.
    const POINT at = At(CPoint(500, 300));
    MouseMove(at);
    MouseDown(at, MouseButton::Right);
    MouseUp(at, MouseButton::Right);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Pump();
    ASSERT_TRUE(v.IsDesignMode());
    std::tie(ids, nState) = menuIds();
    EXPECT_FALSE(nState & MF_GRAYED);
    EXPECT_TRUE(nState & MF_CHECKED);
    int nCheck = -1;
    EXPECT_TRUE(Enabled(kCmdDesignMode, &nCheck));
    EXPECT_EQ(nCheck, 1);
    EXPECT_EQ(
        ids, (std::vector<UINT>{42773, 0,     42785, 42795, 42789, 0, 42786, 42787, 42788, 0, 42774,
                                42775, 42776, 42777, 42778, 42779, 0, 42780, 42781, 42782, 0, 42783,
                                42784, 0,     42790, 42791, 42792, 0, 42793, 42794}));

    // In design the hidden field and the pages' captions show, the strip
    // does not.
    EXPECT_TRUE(Caption(254)->IsWindowVisible());
    EXPECT_TRUE(Ctrl(254)->IsWindowVisible());
    EXPECT_TRUE(Caption(255)->IsWindowVisible());
    EXPECT_TRUE(Caption(256)->IsWindowVisible());
    ASSERT_NE(v.GetTabGroupCtrl(0), nullptr);
    EXPECT_FALSE(v.GetTabGroupCtrl(0)->IsWindowVisible());
    EXPECT_TRUE(Enabled(1)) << "switching sets the layout changed flag";

    // In design mode the button released over a control reaches the view:
    // the same menu leaves design mode.
    const int nHides = m_main.m_nHideBars;
    const POINT atCtrl = At(Centre(Ctrl(252)));
    MouseMove(atCtrl);
    MouseDown(atCtrl, MouseButton::Right);
    MouseUp(atCtrl, MouseButton::Right);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Pump();
    EXPECT_FALSE(v.IsDesignMode());
    EXPECT_EQ(m_main.m_nHideBars, nHides + 1);
    EXPECT_FALSE(Caption(254)->IsWindowVisible());
    EXPECT_FALSE(Ctrl(254)->IsWindowVisible());
    CTabCtrl* pStrip = v.GetTabGroupCtrl(0);
    ASSERT_NE(pStrip, nullptr);
    EXPECT_TRUE(pStrip->IsWindowVisible());
    EXPECT_EQ(pStrip->GetItemCount(), 2);
    EXPECT_EQ(ChildRectOf(pStrip).TopLeft(), ChildRectOf(Caption(255)).TopLeft());
    EXPECT_FALSE(Caption(255)->IsWindowVisible());
    EXPECT_FALSE(Enabled(1)) << "outside design Save follows the record";

    m_host.DestroyWindow();
    EXPECT_EQ(m_main.m_nHideBars, nHides + 2) << "the view going tells the main window too";
}

// Outside design a caption left of a one-line control stands on the
// control's text line, as wide as its text, on the page's own background;
// a caption above its control or beside a notes box keeps its place, and
// design mode shows every caption where it is stored.
TEST_P(FormDesignTest, CaptionsStandOnTheirControlsTextLineOutsideDesignMode)
{
    UiOnly();
    GrantDesignRight();
    m_pView = MakeLayoutView(m_host, "Design", 800, 560, [](CLayoutTestView& v)
    {
        // Stored 8 px below a combo-high control, as the customer page has it.
        v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 251, "Region", "Region", kFieldString, 1, "10",
                      "108", "60", "16", "80", "100", "120", "24", 1, 1, "", "", "", -1, -1, -1, -1);
        v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 252, "Above", "Above", kFieldString, 1, "300",
                      "100", "60", "16", "300", "120", "120", "18", 1, 1, "", "", "", -1, -1, -1,
                      -1);
        v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 253, "Notes", "Notes", kFieldString, 1, "10",
                      "200", "60", "16", "80", "200", "300", "120", 1, 1, "", "", "", -1, -1, -1,
                      -1);
        v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 254, "A caption longer than its box", "Long",
                      kFieldString, 1, "10", "150", "30", "16", "260", "150", "120", "18", 1, 1,
                      "", "", "", -1, -1, -1, -1);
    });
    ASSERT_NE(m_pView, nullptr);
    CLayoutTestView& v = *m_pView;
    auto lined = [&](int nID)
    {
        return std::abs(ChildRectOf(Caption(nID)).CenterPoint().y -
                        ChildRectOf(Ctrl(nID)).CenterPoint().y) <= 1;
    };
    EXPECT_TRUE(lined(251));
    EXPECT_TRUE(lined(254));
    EXPECT_GT(ChildRectOf(Caption(254)).Width(), 30) << "the box grows to its text";
    // Lower than their text, they grow upwards and keep their bottom edge.
    for (const auto& [nID, rcStored] : {std::pair{252, CRect(300, 100, 360, 116)},
                                        std::pair{253, CRect(10, 200, 70, 216)}})
    {
        const CRect rc = ChildRectOf(Caption(nID));
        EXPECT_EQ(rc.left, rcStored.left) << nID;
        EXPECT_EQ(rc.bottom, rcStored.bottom) << nID;
        EXPECT_LE(rc.top, rcStored.top) << nID;
    }

    CClientDC dc(Caption(251));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(v.SendMessage(WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                     reinterpret_cast<LPARAM>(Caption(251)->m_hWnd))),
              ::GetSysColorBrush(COLOR_WINDOW));

    Command(kCmdDesignMode);
    ASSERT_TRUE(v.IsDesignMode());
    EXPECT_EQ(ChildRectOf(Caption(251)), CRect(10, 108, 70, 124));
    EXPECT_EQ(ChildRectOf(Caption(254)), CRect(10, 150, 40, 166));
    Command(kCmdDesignMode);
    ASSERT_FALSE(v.IsDesignMode());
    EXPECT_TRUE(lined(251));
}

TEST_P(FormDesignTest, EachViewArrangesItsOwnStripsOnASizeChange)
{
    UiOnly();
    // Percent places: a resize moves the captions, and the strips must
    // follow in both views of the same size (growing: the layout does not
    // shrink below its first size).
    auto fields = [](CLayoutTestView& v)
    {
        v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 255, "Page A", "A", kFieldString, 1, "10%", "20%",
                      "60", "16", "10%", "30%", "120", "18", 1, 1, "", "", "", -1, -1, 0, 0);
        v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 256, "Page B", "B", kFieldString, 1, "20%", "20%",
                      "60", "16", "20%", "30%", "120", "18", 1, 1, "", "", "", -1, -1, 0, 1);
    };
    CLayoutTestView* pFirst = MakeLayoutView(m_host, "Design", 800, 560, fields);
    CLayoutTestView* pSecond = MakeLayoutView(m_host2, "Design", 800, 560, fields);
    ASSERT_TRUE(pFirst && pSecond);
    for (CLayoutTestView* p : {pFirst, pSecond})
    {
        p->GetParent()->MoveWindow(0, 0, 1000, 700);
        p->MoveWindow(0, 0, 1000, 700);
        RunUntilIdle();
        const CRect rcCaption = ChildRectOf(p->FindDbObjectByID(255)->GetCaptionWnd());
        EXPECT_EQ(rcCaption.TopLeft(), CPoint(100, 140));
        EXPECT_EQ(ChildRectOf(p->GetTabGroupCtrl(0)).TopLeft(), rcCaption.TopLeft());
    }
}

TEST_P(FormDesignTest, PropertyDialogEditsTheFieldAndAClassChangeClearsTheSelection)
{
    CLayoutTestView& v = Open(kThree);
    v.ToggleDesignMode();
    Press(Centre(Ctrl(252)));
    ASSERT_EQ(v.GetCurrentField(), Obj(252));
    Obj(251)->m_bCtrlMarked = 1;
    CWnd* pOldCtrl = Ctrl(252);

    for (const auto& [nLang, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        GetLangTable().SetLanguage(nLang, FALSE);
        m_dialogs.Push(
            [&, pszName = pszName](CDialog* p)
            {
                CString str;
                p->GetWindowText(str);
                EXPECT_EQ(str, "Field Object Property");
                p->GetDlgItemText(IDC_FP_ID, str);
                EXPECT_EQ(str, "252");
                p->GetDlgItemText(IDC_FP_CLASS, str);
                EXPECT_EQ(str, "CPrintEdit");
                EXPECT_EQ(p->SendDlgItemMessage(IDC_FP_FIELDTYPE, CB_GETCOUNT), 12);
                EXPECT_EQ(p->SendDlgItemMessage(IDC_FP_FIELDTYPE, CB_GETCURSEL), kFieldString);
                p->UpdateWindow();
                const std::string path =
                    ::testing::TempDir() + "field-property-" + pszName + ".png";
                EXPECT_TRUE(SaveWindowImage(p->m_hWnd, path.c_str()));
                std::printf("design picture %s\n", path.c_str());
                p->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        v.EditFieldProperties();
    }
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(Ctrl(252), pOldCtrl) << "Cancel changes nothing";
    EXPECT_EQ(v.GetCurrentField(), Obj(252));

    // An unknown class is ignored; the other values are taken.
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_FP_CLASS, "CNoSuchControl");
            p->SetDlgItemText(IDC_FP_CAPTION, "Beta2");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    v.EditFieldProperties();
    EXPECT_EQ(Ctrl(252), pOldCtrl);
    EXPECT_EQ(Obj(252)->GetClassName(), "CPrintEdit");
    CString str;
    Caption(252)->GetWindowText(str);
    EXPECT_EQ(str, "Beta2");
    EXPECT_EQ(v.GetCurrentField(), Obj(252));

    // A new class makes a new control; the typed place and type are taken
    // and the selection is cleared.
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_FP_CLASS, "CDateTimeMC");
            p->SendDlgItemMessage(IDC_FP_FIELDTYPE, CB_SETCURSEL, kFieldDate);
            p->SetDlgItemText(IDC_FP_X2, "300");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    v.EditFieldProperties();
    EXPECT_EQ(Obj(252)->GetClassName(), "CDateTimeMC");
    EXPECT_NE(dynamic_cast<CDateTimeMC*>(Ctrl(252)), nullptr);
    EXPECT_EQ(Obj(252)->FieldType, kFieldDate);
    EXPECT_EQ(ChildRectOf(Ctrl(252)).left, 300);
    EXPECT_EQ(v.GetCurrentField(), nullptr);
    EXPECT_EQ(v.GetCurrentWnd(), nullptr);
    EXPECT_FALSE(Obj(251)->m_bCtrlMarked);
    EXPECT_TRUE(v.GetTracker().m_rect.IsRectEmpty());
    // Design commands after it find nothing to act on.
    Command(kDesignAlignLeft);
    Command(kCmdFieldProperties);
    EXPECT_EQ(m_dialogs.GetPendingCount(), 0);
}

TEST_P(FormDesignTest, OrderCentringDeletingRestoringAndDefaultFonts)
{
    UiOnly();
    std::vector<FieldSpec> specs = kThree;
    specs.push_back({254, "Delta", "100"});
    CLayoutTestView& v = Open(specs);
    const int nHeadCalls = v.m_nHeadCalls;
    auto order = [&]()
    {
        std::vector<int> ids;
        for (int i = 0; i < v.GetDbObjectCount(); ++i)
            ids.push_back(v.GetDbObject(i)->ID);
        return ids;
    };
    v.ToggleDesignMode();
    Press(Centre(Ctrl(252)));
    Obj(253)->m_bCaptionMarked = 1;
    Obj(251)->m_bCtrlMarked = 1;
    Command(kCmdSetBottomMost);
    EXPECT_EQ(order(), (std::vector<int>{254, 251, 252, 253}));
    Command(kCmdSetTopMost);
    EXPECT_EQ(order(), (std::vector<int>{253, 252, 251, 254}));

    // Both ways from the align bar: the box of the current and marked
    // windows (10, 10)-(200, 86) goes to the middle of 800 x 560: by
    // (800 - 190) / 2 - 10 and (560 - 76) / 2 - 10.
    Command(kCmdAlignBarCenterBoth);
    EXPECT_EQ(ChildRectOf(Caption(253)).TopLeft(), CPoint(10 + 295, 70 + 232));
    EXPECT_EQ(ChildRectOf(Ctrl(252)).TopLeft(), CPoint(80 + 295, 40 + 232));
    EXPECT_EQ(v.GetTracker().m_rect, ChildRectOf(Ctrl(252)));

    // Delete takes the current field away and leaves nothing current.
    Command(kCmdDeleteField);
    EXPECT_EQ(Obj(252), nullptr);
    EXPECT_EQ(v.GetCurrentField(), nullptr);
    EXPECT_EQ(v.GetDbObjectCount(), 3);

    // Restore rebuilds the built-in fields in their places, nothing
    // selected.
    Obj(253)->m_bCaptionMarked = 1;
    Command(kCmdRestoreDefaultLayout);
    EXPECT_EQ(v.m_nHeadCalls, nHeadCalls + 1);
    EXPECT_EQ(order(), (std::vector<int>{251, 252, 253, 254}));
    EXPECT_EQ(ChildRectOf(Ctrl(252)), CRect(80, 40, 200, 58));
    EXPECT_EQ(v.GetCurrentWnd(), nullptr);
    EXPECT_FALSE(Obj(253)->m_bCaptionMarked);
    Command(kDesignAlignLeft); // nothing current: nothing happens

    // The default fonts keep the chosen font's text; Cancel keeps the old.
    v.m_strEditFontText = "old";
    m_dialogs.PushCommand(IDOK);
    Command(kCmdDefaultCaptionFont);
    m_dialogs.PushCommand(IDCANCEL);
    Command(kCmdDefaultEditFont);
    CFormFont font;
    EXPECT_EQ(v.m_strCaptionFontText, font.GetFontText());
    EXPECT_EQ(v.m_strEditFontText, "old");
    // Background colour and command 1012 do nothing.
    Command(kCmdBackgroundColor);
    Command(1012);
    EXPECT_EQ(m_dialogs.GetPendingCount(), 0);
}

TEST_P(FormDesignTest, NewFieldIdsSkipTheReservedOnes)
{
    UiOnly();
    CLayoutTestView& v = Open({{199, "Alpha", "10"}});
    struct Case
    {
        int nLargest, nNext;
    };
    for (const Case& c :
         {Case{199, 221}, Case{247, 250}, Case{999, 1003}, Case{4999, 5011}, Case{0, 3}})
    {
        Obj(v.GetDbObject(0)->ID)->ID = c.nLargest;
        EXPECT_EQ(v.NextNewFieldID(), c.nNext) << c.nLargest;
    }
}

TEST_P(FormDesignTest, TwoNewFieldsSaveWithDistinctIdsAndAFailedSaveKeepsSaveOn)
{
    CLayoutTestView& v = Open({{251, "Alpha", "10"}, {252, "Beta", "40"}}, "DesignForm");
    TakeBoxes(); // the form has no table yet
    // The Save command takes the record's code first.
    v.SetKeyFieldName("Alpha");
    Ctrl(251)->SetWindowText("A1");
    v.ToggleDesignMode();
    v.AddNewField();
    v.AddNewField();
    ASSERT_EQ(v.GetDbObjectCount(), 4);
    EXPECT_TRUE(Enabled(1));
    Command(1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Column("SELECT ID FROM Layout_DesignForm ORDER BY SortID"),
              (std::vector<std::string>{"251", "252", "253", "254"}));
    EXPECT_FALSE(Enabled(1)) << "nothing left to save";

    // A further field takes the next ID after the stored ones.
    v.AddNewField();
    EXPECT_EQ(v.GetDbObject(4)->ID, 255);

    // A save that fails keeps the old rows and leaves Save on.
    Obj(251)->Caption = "Changed";
    v.SetLayoutChanged(TRUE);
    Connection::FailStatementAfter(5);
    Command(1);
    Connection::FailStatementAfter(0);
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(Captions("Layout_DesignForm"),
              (std::vector<std::string>{"Alpha", "Beta", "Caption1", "Caption1"}));
    EXPECT_TRUE(v.IsLayoutChanged());
    EXPECT_TRUE(Enabled(1));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

TEST_P(FormDesignTest, SaveLayoutAsAListedTitleWritesThatFormsTable)
{
    Build().Row("INSERT INTO FormList(Code,Title) VALUES('91','Other Form')");
    CLayoutTestView& v = Open(kThree, "DesignForm");
    TakeBoxes(); // the form has no table yet
    v.ToggleDesignMode();
    m_dialogs.Push(
        [](CDialog* p)
        {
            CString str;
            p->GetDlgItemText(IDC_INPUT_EDIT, str);
            EXPECT_EQ(str, "DesignForm") << "the form's own title to start with";
            p->SetDlgItemText(IDC_INPUT_EDIT, "Other Form");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Command(kCmdSaveLayoutAs);
    EXPECT_EQ(Captions("Form_91"), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(v.m_strFormTitle, "DesignForm");
    EXPECT_FALSE(IsTableExist(App().GetDatabase(), "Layout_DesignForm"));
}

TEST_P(FormDesignTest, PictureOfAFormInDesignMode)
{
    UiOnly();
    for (const auto& [nLang, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        GetLangTable().SetLanguage(nLang, FALSE);
        CLayoutTestView& v = Open({{251, "Employee", "12"},
                                   {252, "Cash", "42"},
                                   {253, "Exchange", "72"},
                                   {254, "Hidden", "102", 0, 0}});
        v.ToggleDesignMode();
        Press(Centre(Ctrl(252)));
        Press(Centre(Caption(251)), VK_SHIFT);
        Press(Centre(Ctrl(253)), VK_SHIFT);
        Picture(std::string("form-design-") + pszName + ".png");
    }
    GetLangTable().SetLanguage(437, FALSE);
}

} // namespace

FAB_BUSINESS_PROVIDERS(FormDesignTest);
