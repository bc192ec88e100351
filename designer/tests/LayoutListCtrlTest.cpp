// The sortable list: the field lists' headings, stored widths restored only
// for the same column count and saved when the list goes, the column sort
// (integers, decimals, texts; both directions; a click twice) and the sort
// mark drawn in the heading.
#include "designer/LayoutListCtrl.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/SysColors.h"

#include "platform/win/gdi/DC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The tests drive a real list window inside a headless host: the fixture makes a popup parent and
// a child list, a test hands the list a heading string, and the results are read back as widths,
// row texts or pixels. A heading string is a run of text, width and number entries parted by
// semicolons. Column widths travel through the application's profile, in the section "ListCtrls"
// under the name the list itself returns. That profile outlives a list window, so the teardown
// erases the section after the list is gone.
const char kFieldListHeadings[] = "Field,100,0;Desc,70,0;";

// A layout record: the count and the widths, as 32-bit little-endian integers.
std::vector<BYTE> Record(std::initializer_list<int> values)
{
    // The low byte goes first: 150 becomes 150, 0, 0, 0, so a record of three values is 12 bytes
    // long. The cast to unsigned keeps the right shift from copying a sign bit.
    std::vector<BYTE> bytes;
    for (int v : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(static_cast<unsigned>(v) >> (8 * i)));
    return bytes;
}

// The host is declared first, so it exists before the windows are made and is destroyed after
// them.
class LayoutListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Fields", WS_POPUP | WS_VISIBLE, 50, 50, 300, 300,
                                      nullptr, nullptr));
        CreateList();
    }
    void TearDown() override
    {
        // Destroying the list writes its widths to the profile, so the section is erased last; the
        // other way round the widths would be back for the next test. The handles are tested
        // because a test may have destroyed the list itself.
        if (m_list.m_hWnd) m_list.DestroyWindow();
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        m_app.WriteProfileString("ListCtrls", nullptr, nullptr);
    }
    void CreateList()
    {
        // A failed assertion returns from this helper alone. Called from SetUp it still keeps the
        // test body from running; called from a test body it does not stop that test.
        ASSERT_TRUE(
            m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                          CRect(0, 0, 300, 300), &m_parent, 100));
        ASSERT_NE(m_list.m_wndHeader.m_hWnd, nullptr);
    }
    std::vector<std::string> Column(int nColumn)
    {
        // Rows are read in the order the list holds them at this moment, so comparing the result
        // with a fixed vector checks the sort order as well as the texts.
        std::vector<std::string> texts;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            texts.emplace_back(m_list.GetItemText(i, nColumn).GetString());
        return texts;
    }
    void ClickHeading(int nColumn)
    {
        // The centre of the heading is well away from the dividers, where a press would start a
        // resize. The clock is moved on after the click so that a second click on the same heading
        // counts as a new single click and not as a double-click.
        CRect rc;
        m_list.m_wndHeader.GetItemRect(nColumn, &rc);
        ClickClient(m_list.m_wndHeader.m_hWnd, rc.CenterPoint());
        RunUntilIdle();
        m_host.AdvanceTime(1000);
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CWinApp m_app;
    CWnd m_parent;
    CLayoutListCtrl m_list;
};

TEST_F(LayoutListTest, TheFieldListHeadingsMakeTwoLeftAlignedColumns)
{
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    EXPECT_EQ(m_list.m_nColumns, 2);
    EXPECT_EQ(m_list.m_wndHeader.GetItemCount(), 2);
    EXPECT_EQ(m_list.GetColumnWidth(0), 100);
    EXPECT_EQ(m_list.GetColumnWidth(1), 70);
    // The format word can carry other flags beside the alignment, so it is masked before the
    // comparison.
    for (int c = 0; c < 2; ++c)
    {
        LVCOLUMN col{};
        col.mask = LVCF_FMT;
        ASSERT_TRUE(m_list.GetColumn(c, &col));
        EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    }
    // Stored widths are found by this name. If it changed, widths saved under the old name would
    // no longer be restored.
    EXPECT_EQ(m_list.GetLayoutValueName(), "CListCtrlCWnd");
}

TEST_F(LayoutListTest, AHeadingListStopsAtAnEntryWithoutItsCommas)
{
    // "A,50,0;B,60" gives one column because B has one comma where two are needed, while "A,50,2"
    // counts although no semicolon ends it. An empty string is accepted and leaves no columns. The
    // cases share one list, so they also show that new headings replace the old ones.
    const struct
    {
        const char* headings;
        int columns;
    } cases[] = {
        {"A,50,0;B,60", 1}, {"A,50,1;B", 1}, {"", 0}, {"A,50,2", 1}, {"A,50,0;B,60,1;C,70,2;", 3}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_list.SetHeadings(c.headings)) << c.headings;
        EXPECT_EQ(m_list.m_nColumns, c.columns) << c.headings;
        EXPECT_EQ(m_list.m_wndHeader.GetItemCount(), c.columns) << c.headings;
    }
}

TEST_F(LayoutListTest, AStoredLayoutIsRestoredOnlyForTheSameColumnCount)
{
    const CString strName = m_list.GetLayoutValueName();
    const auto two = Record({2, 150, 40});
    ASSERT_TRUE(
        m_app.WriteProfileBinary("ListCtrls", strName, two.data(), static_cast<UINT>(two.size())));
    // The headings ask for 100 and 70, but the stored record has the matching count of 2, so its
    // 150 and 40 win. The record is read on this call, which is why one list can be used for all
    // three records.
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    EXPECT_EQ(m_list.GetColumnWidth(0), 150);
    EXPECT_EQ(m_list.GetColumnWidth(1), 40);

    const auto three = Record({3, 150, 40, 20});
    ASSERT_TRUE(m_app.WriteProfileBinary("ListCtrls", strName, three.data(),
                                         static_cast<UINT>(three.size())));
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    EXPECT_EQ(m_list.GetColumnWidth(0), 100);
    EXPECT_EQ(m_list.GetColumnWidth(1), 70);

    // A record cut short changes nothing either.
    const auto cut = Record({2, 150});
    // The count of 2 matches here, so the length must give the record away: 8 bytes where a count
    // and two widths need 12. Taking over the part that is there would show as a first width of
    // 150.
    ASSERT_TRUE(
        m_app.WriteProfileBinary("ListCtrls", strName, cut.data(), static_cast<UINT>(cut.size())));
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    EXPECT_EQ(m_list.GetColumnWidth(0), 100);
    EXPECT_EQ(m_list.GetColumnWidth(1), 70);
}

TEST_F(LayoutListTest, TheWidthsAreSavedWhenTheListGoes)
{
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    // One width is changed and the other left alone, so the saved record must hold the list's
    // current widths, 123 and 70, and not those of the heading string.
    m_list.SetColumnWidth(0, 123);
    const CString strName = m_list.GetLayoutValueName();
    m_list.DestroyWindow();
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    // GetProfileBinary allocates the buffer and hands it to the caller, hence the delete[] after
    // the comparison.
    ASSERT_TRUE(m_app.GetProfileBinary("ListCtrls", strName, &pData, &nBytes));
    EXPECT_EQ(std::vector<BYTE>(pData, pData + nBytes), Record({2, 123, 70}));
    delete[] pData;

    // A new list with the same value name starts with them.
    CreateList();
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    EXPECT_EQ(m_list.GetColumnWidth(0), 123);
}

TEST_F(LayoutListTest, RowsKeepTheirTextsAndAreFreedWithTheList)
{
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    EXPECT_EQ(m_list.AddRow({"Code", "Field Desc"}), 0);
    // A row may have fewer texts than there are columns; the missing one reads back as an empty
    // string.
    EXPECT_EQ(m_list.AddRow({"Name"}), 1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Code", "Name"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Field Desc", ""}));
    m_list.DeleteAllRows();
    EXPECT_EQ(m_list.GetItemCount(), 0);
    // New headings drop the rows too.
    m_list.AddRow({"Qty", "x"});
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(LayoutListTest, ColumnsSortAsNumbersDecimalsOrTexts)
{
    // In the first case "1,200" ranks above "900", so the comma is passed over and the values
    // compared are 1200 and 900; as text the "1" would come first. In the last case the empty text
    // ranks as 0, between -1 and 7.
    const struct
    {
        std::vector<CString> texts;
        std::vector<std::string> ascending;
    } cases[] = {
        {{"1,200", "-35", "900"}, {"-35", "900", "1,200"}},
        // Letters read as 0 against a decimal.
        {{"1.5", "abc", "-2.25"}, {"-2.25", "abc", "1.5"}},
        // Two '-': neither an integer nor a decimal; compared as text.
        {{"b-1-2", "a-1-2", "1-2-3"}, {"1-2-3", "a-1-2", "b-1-2"}},
        // Case matters: capitals before small letters.
        {{"b", "B", "a"}, {"B", "a", "b"}},
        {{"", "7", "-1"}, {"-1", "", "7"}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_list.SetHeadings("Value,80,1;Row,40,0;"));
        for (size_t i = 0; i < c.texts.size(); ++i)
            m_list.AddRow({c.texts[i], CString(std::to_string(i).c_str())});
        // The values within a case all differ, so the descending order must be the exact reverse
        // of the ascending one.
        m_list.SortColumn(0, TRUE);
        EXPECT_EQ(Column(0), c.ascending) << c.ascending.front();
        m_list.SortColumn(0, FALSE);
        EXPECT_EQ(Column(0), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()))
            << c.ascending.front();
    }
}

TEST_F(LayoutListTest, ClickingAHeadingTwiceSortsUpThenDownAndFlipsTheMark)
{
    ASSERT_TRUE(m_list.SetHeadings("Qty,80,1;Name,100,0;"));
    m_list.AddRow({"900", "螺钉"});
    m_list.AddRow({"1,200", "bolt"});
    m_list.AddRow({"-35", "垫圈"});
    RunUntilIdle();

    CRect rc;
    m_list.m_wndHeader.GetItemRect(0, &rc);
    // The probe point is derived from the heading's height: at 20 pixels o is 5, and the point
    // lies 10 pixels left of the right edge and 5 below the top.
    const int o = rc.Height() / 4;
    const CPoint ptMark(rc.right - 2 * o, o);
    auto markPixel = [&]
    {
        // Pending painting must be done before the pixel is read, or the colour of the previous
        // state would come back.
        RunUntilIdle();
        HDC hdc = ::GetDC(m_list.m_wndHeader.m_hWnd);
        const COLORREF c = ::GetPixel(hdc, ptMark.x, ptMark.y);
        ::ReleaseDC(m_list.m_wndHeader.m_hWnd, hdc);
        return c;
    };

    ClickHeading(0);
    EXPECT_EQ(m_list.m_nSortColumn, 0);
    EXPECT_TRUE(m_list.m_bSortAscending);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"-35", "900", "1,200"}));
    // The second column must follow the first: the texts move with their rows.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"垫圈", "螺钉", "bolt"}));
    HDITEM hdi{};
    hdi.mask = HDI_FORMAT;
    ASSERT_TRUE(m_list.m_wndHeader.GetItem(0, &hdi));
    EXPECT_TRUE(hdi.fmt & HDF_OWNERDRAW);
    // The same point is read in both directions. It is in the highlight colour when ascending and
    // in the shadow colour when descending, which tells the two marks apart.
    EXPECT_EQ(markPixel(), ::GetSysColor(COLOR_BTNHIGHLIGHT));

    ClickHeading(0);
    EXPECT_FALSE(m_list.m_bSortAscending);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1,200", "900", "-35"}));
    EXPECT_EQ(markPixel(), ::GetSysColor(COLOR_BTNSHADOW));

    // Another column starts ascending again; the first stays owner-drawn.
    ClickHeading(1);
    EXPECT_EQ(m_list.m_nSortColumn, 1);
    EXPECT_TRUE(m_list.m_bSortAscending);
    ASSERT_TRUE(m_list.m_wndHeader.GetItem(0, &hdi));
    EXPECT_TRUE(hdi.fmt & HDF_OWNERDRAW);
}

TEST_F(LayoutListTest, ADescendingStyleListKeepsRowsInOrderAsTheyComeIn)
{
    // The sort style is given at creation, so the fixture's list is replaced by one that has it.
    m_list.DestroyWindow();
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SORTDESCENDING,
                              CRect(0, 0, 300, 300), &m_parent, 100));
    ASSERT_TRUE(m_list.SetHeadings(kFieldListHeadings));
    m_list.AddRow({"Amount", "Field Desc"});
    m_list.AddRow({"Code", "Field Desc"});
    // "Batch" belongs between the two rows already there, so appending or putting it first would
    // both fail. No sort is asked for; the order comes from the insertion itself.
    m_list.AddRow({"Batch", "Field Desc"});
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Code", "Batch", "Amount"}));
}

} // namespace
