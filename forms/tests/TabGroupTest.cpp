// Tab groups of a view loaded from its layout rows: one strip per group
// over the first member's caption, pages switched by the strip, the
// remembered page, the design arrangement, and pictures in English and
// Chinese.
#include "LayoutViewTest.h"

#include "common/LanguageTable.h"
#include "forms/LayoutTable.h"
#include "grid/GridClasses.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// Each test inserts its rows into one table, Layout_Tabs, has a view built from it, and then reads
// the real child windows. The helpers ask m_pView again at each call instead of keeping window
// pointers, so they follow a rebuilt strip or a newly made view. m_pView is null until Load has
// run, and the helpers need it set.
class TabGroupTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        // Drawing and the control classes are set up ahead of the base fixture; rows name their
        // controls by class, as in "CNotesEdit", so a view can be built only from registered
        // classes.
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        BusinessTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the code
        // below would go on with a fixture that is not set up.
        if (IsSkipped()) return;
        if (IsPostgres()) GTEST_SKIP() << "the tab groups read no data of their own";
        // The table starts empty for each test, which Load relies on because it only adds rows.
        ASSERT_EQ(CreateLayoutTable("Layout_Tabs"), 1);
    }
    void TearDown() override
    {
        // gtest calls TearDown after a skipped SetUp too, when the host may have no window yet.
        // The windows go before the base fixture is taken down.
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }

    // Inserts the rows in the order given, which is also the load order the tests speak of, and
    // builds the view from the table. Nothing is deleted first, so a second call in one test would
    // add to the earlier rows.
    CLayoutTestView& Load(const std::vector<CLayoutRowSpec>& rows, int nWidth = 800,
                          int nHeight = 560)
    {
        for (const CLayoutRowSpec& row : rows)
            Build().Row(LayoutRowInsertSql("Layout_Tabs"), LayoutRowValues(row));
        m_pView = MakeLayoutView(m_host, "Tabs", nWidth, nHeight);
        EXPECT_NE(m_pView, nullptr);
        return *m_pView;
    }
    CWnd* Ctrl(int nID) { return m_pView->FindDbObjectByID(nID)->GetCtrlWnd(); }
    CWnd* Caption(int nID) { return m_pView->FindDbObjectByID(nID)->GetCaptionWnd(); }
    // Takes the group number, not a position among the strips: a lone group 2 is Strip(2).
    CTabCtrl* Strip(int nGroup) { return m_pView->GetTabGroupCtrl(nGroup); }
    std::vector<std::string> TabTexts(CTabCtrl* pTab)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < pTab->GetItemCount(); ++i)
        {
            char sz[128] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = sz;
            // The size bounds the copy into sz: a text longer than 127 characters would come back
            // cut, with its closing zero.
            item.cchTextMax = sizeof sz;
            pTab->GetItem(i, &item);
            texts.emplace_back(sz);
        }
        return texts;
    }
    // Clicks the middle of a tab through the input path instead of calling SetCurSel, which would
    // change the selection without the notification that switches pages.
    void ClickTab(CTabCtrl* pTab, int nItem)
    {
        CRect rc;
        ASSERT_TRUE(pTab->GetItemRect(nItem, &rc));
        // GetItemRect answers in the strip's client coordinates, which is what ClickClient is
        // given.
        ClickClient(pTab->m_hWnd, rc.CenterPoint());
        // Lets pending messages be handled, so the checks after a click see the switched page.
        RunUntilIdle();
    }
    // Keeps the order of GetTabGroupMembers as it is; sorting here would hide what the order
    // checks test.
    std::vector<int> MemberIds()
    {
        std::vector<int> ids;
        for (CDbObject* p : m_pView->GetTabGroupMembers())
            ids.push_back(p->ID);
        return ids;
    }
    void Picture(const std::string& name)
    {
        SaveLayoutPicture(m_host, *m_pView, "tab group", name);
    }

    CEditorHostWnd m_host;
    CLayoutTestView* m_pView = nullptr;
};

// Three pages of group 0 with their own stored places, and one plain field.
std::vector<CLayoutRowSpec> ThreePages()
{
    // The three controls are stored at different places and sizes on purpose, so a page shown at
    // its own place instead of the first one's is noticed. The plain field sets no group. Rows 11
    // and 12 leave out h1 and get a caption 16 high.
    return {
        {.nID = 20, .pszCaption = "Plain", .x1 = "20", .y1 = "40", .x2 = "100", .y2 = "40"},
        {.nID = 10,
         .pszCaption = "Employee",
         .x1 = "20",
         .y1 = "100",
         .w1 = "60",
         .h1 = "16",
         .x2 = "20",
         .y2 = "130",
         .w2 = "300",
         .h2 = "100",
         .nGroup = 0,
         .nGroupIndex = 0},
        {.nID = 11,
         .pszCaption = "Cash",
         .x1 = "90",
         .y1 = "100",
         .w1 = "40",
         .x2 = "40",
         .y2 = "140",
         .w2 = "200",
         .h2 = "80",
         .nGroup = 0,
         .nGroupIndex = 1},
        {.nID = 12,
         .pszCaption = "Exchange",
         .x1 = "150",
         .y1 = "100",
         .w1 = "70",
         .x2 = "30",
         .y2 = "150",
         .w2 = "250",
         .h2 = "90",
         .nGroup = 0,
         .nGroupIndex = 2},
    };
}

TEST_P(TabGroupTest, ThreePagesOfOneGroupShareTheFirstPlace)
{
    // 936 is the Windows code page of simplified Chinese. It is set before the view is built, and
    // the tab texts expected below are the translations of the stored English captions.
    GetLangTable().SetLanguage(936, FALSE);
    CLayoutTestView& v = Load(ThreePages());
    ASSERT_EQ(v.GetTabGroupCtrls().size(), 1u);
    CTabCtrl* pTab = Strip(0);
    ASSERT_NE(pTab, nullptr);
    // The control ID is 5000 plus the group number.
    EXPECT_EQ(pTab->GetDlgCtrlID(), 5000);
    EXPECT_TRUE(pTab->GetStyle() & TCS_BUTTONS);
    EXPECT_EQ(TabTexts(pTab), (std::vector<std::string>{"员工", "现金", "调拨单"}));
    EXPECT_EQ(v.FindTabGroupFirst(0)->ID, 10);
    EXPECT_EQ(v.FindTabGroupFirst(1), nullptr);

    // The strip stands over the first caption, grown 10 right and down and
    // widened by each further caption's width + 18.
    EXPECT_EQ(ChildRectOf(pTab), CRect(20, 100, 20 + 70 + 58 + 88, 126));
    for (int nID : {10, 11, 12})
        EXPECT_FALSE(Caption(nID)->IsWindowVisible()) << nID;

    // Page 0 at first.
    const CRect rcPage = ChildRectOf(Ctrl(10));
    EXPECT_EQ(rcPage, CRect(20, 130, 320, 230));
    EXPECT_EQ(pTab->GetCurSel(), 0);
    EXPECT_TRUE(Ctrl(10)->IsWindowVisible());
    EXPECT_FALSE(Ctrl(11)->IsWindowVisible());
    EXPECT_FALSE(Ctrl(12)->IsWindowVisible());

    // The third tab shows the third field on page 0's place.
    ClickTab(pTab, 2);
    EXPECT_EQ(pTab->GetCurSel(), 2);
    EXPECT_TRUE(Ctrl(12)->IsWindowVisible());
    // From its own row, field 12 would stand at (30, 150), 250 x 90; the switch gives it the first
    // page's rectangle, size included.
    EXPECT_EQ(ChildRectOf(Ctrl(12)), rcPage);
    EXPECT_FALSE(Ctrl(10)->IsWindowVisible());
    EXPECT_FALSE(Ctrl(11)->IsWindowVisible());
    // The plain field is never touched.
    EXPECT_TRUE(Ctrl(20)->IsWindowVisible());
    EXPECT_TRUE(Caption(20)->IsWindowVisible());
    Picture("tab-group-chs.png");

    // The page is remembered through a rebuild and the next initial update.
    v.CreateTabGroup();
    v.OnInitialUpdate();
    RunUntilIdle();
    // The strip is looked up again, since pTab was taken before the rebuild.
    ASSERT_NE(Strip(0), nullptr);
    EXPECT_EQ(Strip(0)->GetCurSel(), 2);
    EXPECT_TRUE(Ctrl(12)->IsWindowVisible());
    EXPECT_FALSE(Ctrl(10)->IsWindowVisible());
}

TEST_P(TabGroupTest, TwoGroupsEachPlacedOverItsFirstCaptionAndLoadOrderKept)
{
    // Stored out of order; D and E share page 1 and keep their load order.
    CLayoutTestView& v = Load({
        {.nID = 31,
         .pszCaption = "D",
         .x1 = "460",
         .y1 = "300",
         .w1 = "30",
         .nGroup = 1,
         .nGroupIndex = 1},
        {.nID = 30,
         .pszCaption = "C",
         .x1 = "400",
         .y1 = "300",
         .w1 = "50",
         .nGroup = 1,
         .nGroupIndex = 0},
        {.nID = 32,
         .pszCaption = "E",
         .x1 = "500",
         .y1 = "300",
         .w1 = "44",
         .nGroup = 1,
         .nGroupIndex = 1},
        {.nID = 21,
         .pszCaption = "B",
         .x1 = "80",
         .y1 = "100",
         .w1 = "40",
         .nGroup = 0,
         .nGroupIndex = 1},
        {.nID = 20,
         .pszCaption = "A",
         .x1 = "20",
         .y1 = "100",
         .w1 = "50",
         .nGroup = 0,
         .nGroupIndex = 0},
    });
    // Members are ordered by group, then by page index, with ties left as loaded: 31 comes before
    // 32 because its row came first.
    EXPECT_EQ(MemberIds(), (std::vector<int>{20, 21, 30, 31, 32}));
    ASSERT_EQ(v.GetTabGroupCtrls().size(), 2u);
    ASSERT_NE(Strip(0), nullptr);
    ASSERT_NE(Strip(1), nullptr);
    EXPECT_EQ(Strip(1)->GetDlgCtrlID(), 5001);
    EXPECT_EQ(ChildRectOf(Strip(0)), CRect(20, 100, 20 + 60 + 58, 126));
    EXPECT_EQ(ChildRectOf(Strip(1)), CRect(400, 300, 400 + 60 + 48 + 62, 326));
    // D and E have the same page index, yet each gets a tab of its own.
    EXPECT_EQ(TabTexts(Strip(1)), (std::vector<std::string>{"C", "D", "E"}));

    // Placed again for a new size, not widened twice.
    v.MoveWindow(0, 0, 900, 600);
    RunUntilIdle();
    // Adding the widths of D and E a second time would put the right edge at 680 instead of 570.
    EXPECT_EQ(ChildRectOf(Strip(1)), CRect(400, 300, 400 + 60 + 48 + 62, 326));
}

TEST_P(TabGroupTest, DesignArrangementLinesUpTheCaptions)
{
    CLayoutTestView& v = Load(ThreePages());
    const CRect rcPage = ChildRectOf(Ctrl(10));
    // 0 selects the design arrangement, 1 the arrangement for use.
    v.ShowTabGroups(0);
    EXPECT_FALSE(Strip(0)->IsWindowVisible());
    for (int nID : {10, 11, 12})
        EXPECT_TRUE(Caption(nID)->IsWindowVisible()) << nID;
    const CRect rc0 = ChildRectOf(Caption(10));
    const CRect rc1 = ChildRectOf(Caption(11));
    const CRect rc2 = ChildRectOf(Caption(12));
    // Captions are set in a row, 4 apart, each with its own width. With the first one at 20 to 80,
    // the second runs from 84 to 124 and the third from 128 to 198, whatever x they were stored
    // with.
    EXPECT_EQ(rc1, CRect(rc0.right + 4, rc0.top, rc0.right + 4 + 40, rc0.top + 16));
    EXPECT_EQ(rc2, CRect(rc1.right + 4, rc0.top, rc1.right + 4 + 70, rc0.top + 16));
    EXPECT_TRUE(Ctrl(10)->IsWindowVisible());
    for (int nID : {11, 12})
    {
        EXPECT_FALSE(Ctrl(nID)->IsWindowVisible()) << nID;
        // The hidden pages are moved to the first page's place as well, not just hidden.
        EXPECT_EQ(ChildRectOf(Ctrl(nID)), rcPage) << nID;
    }

    // Back to use: the strip again, the captions hidden, page 0 shown.
    v.ShowTabGroups(1);
    EXPECT_TRUE(Strip(0)->IsWindowVisible());
    for (int nID : {10, 11, 12})
        EXPECT_FALSE(Caption(nID)->IsWindowVisible()) << nID;
    // Page 0 returns here because no tab was clicked before.
    EXPECT_TRUE(Ctrl(10)->IsWindowVisible());
    EXPECT_FALSE(Ctrl(12)->IsWindowVisible());
}

TEST_P(TabGroupTest, GapsAreHarmlessAndGroupsAboveTenStayOrdinary)
{
    CLayoutTestView& v = Load({
        {.nID = 40,
         .pszCaption = "P0",
         .x1 = "20",
         .y1 = "100",
         .x2 = "20",
         .y2 = "130",
         .nGroup = 2,
         .nGroupIndex = 0},
        {.nID = 41,
         .pszCaption = "P1",
         .x1 = "90",
         .y1 = "100",
         .x2 = "60",
         .y2 = "160",
         .nGroup = 2,
         .nGroupIndex = 1},
        {.nID = 50,
         .pszCaption = "Eleven",
         .x1 = "20",
         .y1 = "300",
         .x2 = "100",
         .y2 = "300",
         .nGroup = 11,
         .nGroupIndex = 0},
        {.nID = 51,
         .pszCaption = "Eleven too",
         .x1 = "20",
         .y1 = "340",
         .x2 = "100",
         .y2 = "340",
         .nGroup = 11,
         .nGroupIndex = 1},
    });
    EXPECT_EQ(MemberIds(), (std::vector<int>{40, 41}));
    ASSERT_EQ(v.GetTabGroupCtrls().size(), 1u);
    ASSERT_NE(Strip(2), nullptr);
    EXPECT_EQ(Strip(2)->GetDlgCtrlID(), 5002);
    // With groups 0 and 1 absent, the single strip still has ID 5002: IDs follow the group number
    // and are not closed up.
    EXPECT_EQ(v.GetDlgItem(5000), nullptr);
    EXPECT_EQ(v.GetDlgItem(5011), nullptr);
    ClickTab(Strip(2), 1);
    EXPECT_TRUE(Ctrl(41)->IsWindowVisible());
    EXPECT_FALSE(Ctrl(40)->IsWindowVisible());
    v.CreateTabGroup();
    v.OnInitialUpdate();
    // Group 2 has the first strip in the list, so a page remembered by list position would be a
    // different rule from the one checked here.
    EXPECT_EQ(Strip(2)->GetCurSel(), 1) << "the page is kept by group number";
    // Group 11 is shown as two ordinary fields.
    for (int nID : {50, 51})
    {
        EXPECT_TRUE(Caption(nID)->IsWindowVisible()) << nID;
        EXPECT_TRUE(Ctrl(nID)->IsWindowVisible()) << nID;
    }
}

TEST_P(TabGroupTest, PicturesOfAFormWithATabGroup)
{
    // A header of two fields and a group of three pages below it.
    const std::vector<CLayoutRowSpec> rows = {
        {.nID = 248,
         .pszCaption = "Code",
         .x1 = "5%",
         .y1 = "11%",
         .w1 = "80",
         .h1 = "18",
         .x2 = "15%",
         .y2 = "11%",
         .w2 = "25%",
         .h2 = "18"},
        {.nID = 252,
         .pszCaption = "Date",
         .pszClass = "CDateTimeMC",
         .x1 = "55%",
         .y1 = "11%",
         .w1 = "80",
         .h1 = "18",
         .x2 = "65%",
         .y2 = "11%",
         .w2 = "25%",
         .h2 = "24"},
        {.nID = 255,
         .pszCaption = "Employee",
         .x1 = "5%",
         .y1 = "17%",
         .w1 = "80",
         .h1 = "18",
         .x2 = "15%",
         .y2 = "17%",
         .w2 = "25%",
         .h2 = "18"},
        {.nID = 201,
         .pszCaption = "Material",
         .pszClass = "CNotesEdit",
         .x1 = "2.5%",
         .y1 = "25%",
         .w1 = "70",
         .h1 = "14",
         .x2 = "2.5%",
         .y2 = "30%",
         .w2 = "95%",
         .h2 = "63%",
         .nGroup = 0,
         .nGroupIndex = 0},
        {.nID = 256,
         .pszCaption = "Cash",
         .pszClass = "CNotesEdit",
         .x1 = "2.5%",
         .y1 = "25%",
         .w1 = "50",
         .h1 = "14",
         .x2 = "2.5%",
         .y2 = "30%",
         .w2 = "95%",
         .h2 = "63%",
         .nGroup = 0,
         .nGroupIndex = 1},
        {.nID = 257,
         .pszCaption = "Exchange",
         .pszClass = "CNotesEdit",
         .x1 = "2.5%",
         .y1 = "25%",
         .w1 = "70",
         .h1 = "14",
         .x2 = "2.5%",
         .y2 = "30%",
         .w2 = "95%",
         .h2 = "63%",
         .nGroup = 0,
         .nGroupIndex = 2},
    };
    // On 700 pixels of height the strip starts at 175 and is 14 + 10 high, ending at 199; the
    // pages start at 210 and end at 651, so strip and page do not overlap.
    CLayoutTestView& v = Load(rows, 1024, 700);
    v.m_strFormTitle = "Exchange";
    // The texts show in the pictures which page is in front.
    Ctrl(201)->SetWindowText("Page 0");
    Ctrl(257)->SetWindowText("Page 2");
    Picture("tab-group-eng.png");
    ClickTab(Strip(0), 2);
    EXPECT_TRUE(Ctrl(257)->IsWindowVisible());
    Picture("tab-group-eng-page2.png");

    GetLangTable().SetLanguage(936, FALSE);
    // The rows are still in the table, so the view is made directly; Load would insert them a
    // second time. From here on the test goes through m_pView, as v still names the view loaded
    // first.
    m_pView = MakeLayoutView(m_host, "Tabs", 1024, 700);
    ASSERT_NE(m_pView, nullptr);
    m_pView->m_strFormTitle = "Exchange";
    Picture("tab-group-chs-form.png");
    EXPECT_EQ(TabTexts(Strip(0)), (std::vector<std::string>{"物料", "现金", "调拨单"}));
}

} // namespace

// TEST_P bodies run only when their suite is instantiated with parameters. The PostgreSQL run ends
// in SetUp.
FAB_BUSINESS_PROVIDERS(TabGroupTest);
