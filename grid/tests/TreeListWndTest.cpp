// The drop-down window on a fresh account of each provider: placing the
// tree, grid and buttons, the type filter and ShowAll, the tree narrowing
// the list, the rights of Add and Edit and the Ctrl test of the picks.
#include "LookupTest.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLTreeListWnd.h"
#include "platform/win/ctrl/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Sets up three rows of types A, B and A1, with A1 below A in the type table. A filter on the code
// A therefore finds M01 alone, while the branch A in the tree finds M01 and M03.
class TreeListWndTest : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this test the inserts
        // would run for a skipped provider.
        if (IsSkipped()) return;
        Build()
            .Mate("M01", {.name = "Bolt", .typeCode = "A"})
            .Mate("M02", {.name = "Nut", .typeCode = "B"})
            .Mate("M03", {.name = "Washer", .typeCode = "A1"});
        Exec("INSERT INTO MateType (Code, ParentCode, Name) VALUES ('A', '', 'Metal')");
        Exec("INSERT INTO MateType (Code, ParentCode, Name) VALUES ('A1', 'A', 'Steel')");
        Exec("INSERT INTO MateType (Code, ParentCode, Name) VALUES ('B', '', 'Plastic')");
    }
    void TearDown() override
    {
        // The window is a child of m_parent, so it is destroyed before the base class clears up.
        m_pWnd.reset();
        LookupTest::TearDown();
    }

    // Fields and levels are added before CreateEx, so the window comes up with them in place. With
    // bGrid 0 there is no list grid, hence the null test. A second call in a test destroys the
    // window of the first.
    CDLTreeListWnd& Make(bool bTree, int bGrid = 1)
    {
        m_pWnd = std::make_unique<CDLTreeListWnd>(bGrid);
        if (CDLDBGrid* pGrid = m_pWnd->GetListGrid())
        {
            pGrid->SQLText = "SELECT * FROM Mate ";
            pGrid->TableName = "Mate";
            pGrid->OrderBy = "Code";
            pGrid->AddField("Code", "Code", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
            pGrid->AddField("Name", "Name", GridFieldString, 120, 0, "", 0, 0, 0, nullptr, "");
            pGrid->AddKeyField(0);
        }
        if (bTree)
        {
            // Handed to the window by SetTree; the fixture doesn't delete it.
            auto* pTree = new CDLDBTreeCtrl;
            pTree->SetMultiSelection(false);
            pTree->AddLevel("MateType", "MateType", "SELECT * FROM MateType", "Code", 0, "Name",
                            "ParentCode", "Mate.TypeCode", 1);
            m_pWnd->SetTree(pTree);
        }
        EXPECT_TRUE(m_pWnd->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                     CRect(0, 0, 500, 250), &m_parent, 0));
        RunUntilIdle();
        return *m_pWnd;
    }
    // Gives the child's rectangle relative to the client area of the drop-down, so the window's
    // border doesn't shift the numbers.
    CRect Place(CWnd* pChild) const
    {
        CRect rc;
        pChild->GetWindowRect(&rc);
        m_pWnd->ScreenToClient(&rc);
        return rc;
    }
    std::vector<int> ButtonLefts() const
    {
        std::vector<int> lefts;
        for (const auto& pButton : m_pWnd->GetButtons())
        {
            const CRect rc = Place(pButton.get());
            // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
            // returns a value.
            EXPECT_EQ(rc.Height(), 26);
            EXPECT_EQ(rc.top, 0);
            lefts.push_back(rc.left);
        }
        return lefts;
    }
    std::vector<std::string> ListCodes() const
    {
        std::vector<std::string> codes;
        CDLDBGrid* pGrid = m_pWnd->GetListGrid();
        for (int r = 0; r < pGrid->GetRowCount(); ++r)
            codes.push_back(pGrid->GetCellTextByName(r, "Code").str());
        return codes;
    }

    std::unique_ptr<CDLTreeListWnd> m_pWnd;
};

TEST_P(TreeListWndTest, PlacesTreeGridAndButtons)
{
    // Without a tree the buttons keep their creation places.
    Make(false);
    // The last gap here is 54, from 100 to 154. Beside a tree the buttons are laid out again in
    // even steps of 50: 150, 200, 250, 300.
    EXPECT_EQ(ButtonLefts(), (std::vector<int>{0, 50, 100, 154}));
    CRect rcGrid = Place(m_pWnd->GetListGrid());
    // The grid starts right below the buttons, which ButtonLefts checks to be 26 high.
    EXPECT_EQ(rcGrid.TopLeft(), CPoint(0, 26));
    std::vector<CString> texts;
    for (const auto& pButton : m_pWnd->GetButtons())
    {
        CString str;
        pButton->GetWindowText(str);
        texts.push_back(str);
    }
    EXPECT_EQ(texts, (std::vector<CString>{TranslateText("Sel"), TranslateText("Add"),
                                           TranslateText("Edit"), TranslateText("ShowAll")}));

    // Beside a tree: the tree is 150 wide and the buttons follow it.
    Make(true);
    EXPECT_EQ(Place(m_pWnd->GetTree()).Width(), 150);
    EXPECT_EQ(Place(m_pWnd->GetListGrid()).TopLeft(), CPoint(150, 26));
    EXPECT_EQ(ButtonLefts(), (std::vector<int>{150, 200, 250, 300}));
    for (const auto& pButton : m_pWnd->GetButtons())
        EXPECT_EQ(Place(pButton.get()).Width(), 50);

    // A tree-only drop-down: the tree fills it, no buttons.
    Make(true, 0);
    CRect rcClient;
    // The window is created 500 wide with a border, so the tree is compared with the real client
    // width.
    m_pWnd->GetClientRect(&rcClient);
    EXPECT_EQ(Place(m_pWnd->GetTree()).Width(), rcClient.Width());
    EXPECT_TRUE(m_pWnd->GetButtons().empty());
}

TEST_P(TreeListWndTest, TypeCodesShowAllAndTheTreeNarrowTheList)
{
    Make(true);
    m_pWnd->m_sTypeField = "Mate.TypeCode";
    m_pWnd->AddTypeCode("A", FALSE);
    m_pWnd->AddTypeCode("B", TRUE);
    // Codes are compared whole: M03 has type A1 and stays out, although A1 lies below A.
    CString strExpected = JoinOr(" Mate.TypeCode='A' ", " Mate.TypeCode='B' ", "");
    EXPECT_EQ(m_pWnd->GetListGrid()->TypeCondition, strExpected);
    EXPECT_EQ(ListCodes(), (std::vector<std::string>{"M01", "M02"}));

    // ShowAll keeps the codes: a later code joins them.
    m_pWnd->SendMessage(WM_COMMAND, ID_TREELIST_SHOWALL);
    EXPECT_EQ(m_pWnd->GetListGrid()->TypeCondition, "");
    EXPECT_EQ(ListCodes(), (std::vector<std::string>{"M01", "M02", "M03"}));
    EXPECT_EQ(m_pWnd->GetTypeCodes().GetSize(), 2);
    // With A and B kept, the three codes match all three rows. Had ShowAll dropped them, only M03
    // would be listed.
    m_pWnd->AddTypeCode("A1", TRUE);
    EXPECT_EQ(ListCodes(), (std::vector<std::string>{"M01", "M02", "M03"}));
    m_pWnd->SendMessage(WM_COMMAND, ID_TREELIST_SHOWALL);

    // A quote in a code stays inside its literal.
    m_pWnd->m_TypeCodes.RemoveAll();
    // The earlier codes are removed first, as they would still bring up M01 to M03. An empty list
    // then shows that the whole text was compared as one code, since OR 1=1 read as SQL would
    // match every row.
    m_pWnd->AddTypeCode("x' OR 1=1 --", TRUE);
    EXPECT_TRUE(ListCodes().empty());
    m_pWnd->SendMessage(WM_COMMAND, ID_TREELIST_SHOWALL);

    // The tree: a level item narrows the list to its branch, the root
    // shows everything again.
    CDLDBTreeCtrl* pTree = m_pWnd->GetTree();
    // A branch takes in the types below it, so A also brings M03 through A1, unlike the type code
    // A above.
    ASSERT_TRUE(pTree->SelectItemByCode("A"));
    RunUntilIdle();
    EXPECT_EQ(ListCodes(), (std::vector<std::string>{"M01", "M03"}));
    pTree->SelectItem(pTree->GetRootItem());
    RunUntilIdle();
    EXPECT_EQ(m_pWnd->GetListGrid()->ListCondition, "");
    EXPECT_EQ(ListCodes(), (std::vector<std::string>{"M01", "M02", "M03"}));
}

TEST_P(TreeListWndTest, TheTreeHasItsTwoIcons)
{
    Make(true);
    CImageList* pImages = m_pWnd->GetTree()->GetImageList(TVSIL_NORMAL);
    ASSERT_NE(pImages, nullptr);
    EXPECT_EQ(pImages->GetImageCount(), 2);
}

TEST_P(TreeListWndTest, AddAndEditObeyTheRightsNumber)
{
    Make(false);
    // Has to be the number that the Allow calls use, or they would not affect this window.
    m_pWnd->SetAllowmentNo(14);
    Allow(14, 3, false);
    Allow(14, 1, false);
    // Cleared before each command, so GetLast can't return the message of an earlier one.
    m_boxes.Clear();
    m_pWnd->SendMessage(WM_COMMAND, ID_TREELIST_ADD);
    EXPECT_STREQ(m_boxes.GetLast().strText, TranslateText("You have no allowment to add!"));
    // Edit looks for a current row before it looks at the right, so a row is needed to get the
    // message about the right.
    m_pWnd->GetListGrid()->SetCurRow(0);
    m_boxes.Clear();
    m_pWnd->SendMessage(WM_COMMAND, ID_TREELIST_EDIT);
    EXPECT_STREQ(m_boxes.GetLast().strText, TranslateText("You have no allowment to edit!"));

    // Without a current row Edit asks for one.
    m_pWnd->GetListGrid()->SetCurRow(-1);
    // The right is still withdrawn here, yet the message is about the row, which shows the order
    // of the two checks.
    m_boxes.Clear();
    m_pWnd->SendMessage(WM_COMMAND, ID_TREELIST_EDIT);
    EXPECT_STREQ(m_boxes.GetLast().strText, TranslateText("You must select a row!"));
}

// The TEST_P cases above run only for the providers instantiated here.
FAB_BUSINESS_PROVIDERS(TreeListWndTest);

} // namespace
