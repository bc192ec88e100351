// The lookup combo on a fresh account of each provider: the code and its
// lookup, the picks and their reports, typing, the keys, the focus rules
// and placing the drop-down; and a picture of an open drop-down.
#include "LookupTest.h"

#include "common/LanguageTable.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLLookupCombo.h"
#include "grid/DLTreeListWnd.h"
#include "grid/LookupCombos.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/wm/HostInput.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "testing/paths/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

constexpr UINT kLookupComboId = 400;

// A material list with the name shown after the code.
class CTestMateLookup : public CDLLookupCombo
{
public:
    CDLTreeListWnd* CreateDropDown() override
    {
        auto* pWnd = new CDLTreeListWnd(1);
        CDLDBGrid& grid = *pWnd->GetListGrid();
        grid.SQLText = "SELECT * FROM Mate ";
        grid.TableName = "Mate";
        grid.OrderBy = "Code";
        grid.AddField("Code", "Code", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
        grid.AddField("Name", "Name", GridFieldString, 120, 0, "", 0, 0, 0, nullptr, "");
        grid.AddField("TypeCode", "Type", GridFieldString, 60, 0, "", 0, 0, 0, nullptr, "");
        grid.AddKeyField(0);
        grid.NameColumn = 1;
        return pWnd;
    }
};

class LookupComboTest : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Mate("M01", {.name = "Bolt", .typeCode = "1"})
            .Mate("M02", {.name = "Nut", .typeCode = "2"})
            .Mate("M03", {.name = "Washer", .typeCode = "1"})
            .Mate("X10", {.name = "X10", .typeCode = "2"});
    }
    void TearDown() override
    {
        m_pCombo.reset();
        LookupTest::TearDown();
    }

    template <typename T = CTestMateLookup> T& Make()
    {
        auto p = std::make_unique<T>();
        EXPECT_TRUE(p->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 220, 40), &m_parent,
                              kLookupComboId));
        T& combo = *p;
        m_pCombo = std::move(p);
        Pump();
        m_parent.Clear();
        return combo;
    }

    CDLDBGrid& List() { return *m_pCombo->GetListGrid(); }
    HWND Edit() { return m_pCombo->GetEditPart()->m_hWnd; }
    CString Text() { return m_pCombo->GetEditText(); }
    using LookupTest::Key;
    void Key(UINT vk) { Key(Edit(), vk); }
    void Caret(int n) { ::SendMessage(Edit(), EM_SETSEL, static_cast<WPARAM>(n), n); }

    std::unique_ptr<CDLLookupCombo> m_pCombo;
};

TEST_P(LookupComboTest, SetCodeShowsTheNameFromTheListsQuery)
{
    auto& combo = Make();
    ASSERT_EQ(List().GetRowCount(), 4) << "the list is queried when the drop-down is made";
    EXPECT_EQ(combo.GetDropDownWidth(), 500);
    EXPECT_EQ(combo.GetDropDownHeight(), 250);

    combo.SetCode("M02");
    EXPECT_STREQ(Text(), "M02 Nut");
    EXPECT_STREQ(List().GetCellText(List().GetCurRow(), 0), "M02") << "the list moves to it";

    // A code in another case: the lookup compares without regard to case,
    // the code and the text keep what was given.
    combo.SetCode("m03");
    EXPECT_STREQ(Text(), "m03 Washer");
    EXPECT_STREQ(combo.GetCode(), "m03");

    // A code the list does not have: the code alone, the list stays.
    const int nRow = List().GetCurRow();
    combo.SetCode("ZZ9");
    EXPECT_STREQ(Text(), "ZZ9");
    EXPECT_EQ(List().GetCurRow(), nRow);

    // A name equal to the code is shown once.
    combo.SetCode("X10");
    EXPECT_STREQ(Text(), "X10");

    // A quote in the code stays a value.
    combo.SetCode("O'X");
    EXPECT_STREQ(Text(), "O'X");
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // A refilled list goes back to the row of the current code.
    combo.SetCode("M03");
    List().SetCurRow(-1);
    combo.RequeryList();
    Pump();
    EXPECT_STREQ(List().GetCellText(List().GetCurRow(), 0), "M03");

    // An empty code runs no query: a broken query shows no error.
    const CString strSql = List().SQLText;
    List().SQLText = "SELECT Nothing FROM NoSuchTable";
    List().SelectRow(0, TRUE);
    m_boxes.Clear();
    combo.SetCode("");
    EXPECT_STREQ(Text(), "");
    EXPECT_EQ(List().GetSelectedCount(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // A lookup that fails keeps the text and the code it was given.
    combo.SetCode("M01");
    EXPECT_EQ(m_boxes.GetCount(), 1) << "the database error is shown";
    EXPECT_STREQ(combo.GetCode(), "M01");
    EXPECT_STREQ(Text(), "");
    List().SQLText = strSql;

    EXPECT_FALSE(combo.IsModified());
    EXPECT_EQ(m_parent.m_notifyCodes.size(), 0u);
    Pump();
    EXPECT_EQ(m_parent.m_nFieldChanged, 0);
}

TEST_P(LookupComboTest, OnlyATypeConditionStartingWithTypeCodeNarrowsTheLookup)
{
    struct Case
    {
        const char* condition;
        const char* text; // shown for M02 (type 2)
    } cases[] = {
        {"TypeCode='1'", "M02"}, // narrows: M02 is not found
        {"TYPECODE='1' OR TypeCode='3'", "M02"},
        {" TypeCode='1' ", "M02 Nut"}, // a leading blank: not part of the lookup
        {"Name<>'' AND TypeCode='1'", "M02 Nut"},
        {"", "M02 Nut"},
    };
    auto& combo = Make();
    for (const Case& c : cases)
    {
        combo.SetListCondition(c.condition);
        combo.SetCode("");
        combo.SetCode("M02");
        EXPECT_STREQ(Text(), c.text) << c.condition;
    }
    // The filter text always takes part.
    combo.SetListCondition("");
    List().FilterText = "Name='Bolt'";
    combo.SetCode("M02");
    EXPECT_STREQ(Text(), "M02");
}

TEST_P(LookupComboTest, PicksEnterAndEscReportAsTheyShould)
{
    auto& combo = Make();
    // A list pick of a new code: one report of each kind.
    List().SetCurCell(1, 0);
    combo.SendMessage(WM_LOOKUP_LISTSELECT);
    Pump();
    EXPECT_STREQ(combo.GetCode(), "M02");
    EXPECT_STREQ(Text(), "M02 Nut");
    EXPECT_EQ(m_parent.m_nLookupChanged, 1);
    EXPECT_EQ(m_parent.NotifyCount(1), 1);
    EXPECT_EQ(m_parent.m_nFieldChanged, 1);
    EXPECT_TRUE(combo.IsModified());
    EXPECT_EQ(::GetFocus(), Edit());

    // The same row again: no change report, the field still marked.
    combo.SetModified(0);
    combo.SendMessage(WM_LOOKUP_LISTSELECT2);
    Pump();
    EXPECT_EQ(m_parent.m_nLookupChanged, 1);
    EXPECT_EQ(m_parent.m_nFieldChanged, 2);
    EXPECT_TRUE(combo.IsModified());

    // No current row: the code empties, which is a change once.
    List().SetCurRow(-1);
    combo.OnListSelect();
    combo.OnListSelect();
    Pump();
    EXPECT_STREQ(combo.GetCode(), "");
    EXPECT_EQ(m_parent.m_nLookupChanged, 2);
    EXPECT_EQ(m_parent.m_nFieldChanged, 4);

    // Enter with the drop-down open takes the current row, and always
    // reports, also without a change.
    m_parent.Clear();
    combo.ShowDropDown();
    List().SetCurCell(2, 0);
    Key(VK_RETURN);
    EXPECT_STREQ(combo.GetCode(), "M03");
    EXPECT_STREQ(Text(), "M03 Washer");
    EXPECT_FALSE(combo.IsDropDownVisible());
    combo.ShowDropDown();
    Key(VK_RETURN);
    EXPECT_EQ(m_parent.m_nLookupChanged, 2);
    EXPECT_EQ(m_parent.NotifyCount(1), 2);

    // Enter without a current row makes the typed text the code.
    combo.ShowDropDown();
    List().SetCurRow(-1);
    combo.SetEditTextQuiet("NEW1");
    Key(VK_RETURN);
    EXPECT_STREQ(combo.GetCode(), "NEW1");

    // Esc closes an open drop-down; on a closed one it clears the code
    // without a report or a mark.
    m_parent.Clear();
    combo.SetModified(0);
    combo.ShowDropDown();
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_STREQ(combo.GetCode(), "NEW1");
    Key(VK_ESCAPE);
    EXPECT_STREQ(combo.GetCode(), "");
    EXPECT_STREQ(Text(), "");
    EXPECT_FALSE(combo.IsModified());
    EXPECT_EQ(m_parent.m_nLookupChanged, 0);
    EXPECT_EQ(m_parent.m_nFieldChanged, 0);
}

TEST_P(LookupComboTest, ATreeOnlyComboPicksAndShowsTreeItems)
{
    auto& combo = Make<CMateTypeCombo>();
    ASSERT_EQ(combo.GetListGrid(), nullptr);
    CDLDBTreeCtrl* pTree = combo.GetDropDown()->GetTree();
    ASSERT_NE(pTree, nullptr);

    combo.SetCode("3");
    EXPECT_STREQ(pTree->GetSelectedCode(), "3");
    EXPECT_STREQ(Text(), "3 Semi-product");

    pTree->SelectItemByCode("2");
    combo.OnTreeSelect();
    Pump();
    EXPECT_STREQ(combo.GetCode(), "2");
    EXPECT_STREQ(Text(), "2 Material");
    EXPECT_EQ(m_parent.m_nLookupChanged, 1);
    EXPECT_EQ(m_parent.m_nFieldChanged, 1);
    combo.OnTreeSelect(); // the same item: nothing to report
    Pump();
    EXPECT_EQ(m_parent.m_nLookupChanged, 1);
    EXPECT_EQ(m_parent.m_nFieldChanged, 1);

    combo.SetCode("");
    EXPECT_STREQ(pTree->GetSelectedCode(), "");
    EXPECT_STREQ(Text(), "");
}

TEST_P(LookupComboTest, ATreeClickOnAComboWithAListPicksNothing)
{
    auto& combo = Make<CMateCombo>();
    combo.SetCode("M01");
    combo.OnTreeSelect();
    Pump();
    EXPECT_STREQ(combo.GetCode(), "M01");
    EXPECT_EQ(m_parent.m_nLookupChanged, 0);
}

TEST_P(LookupComboTest, TypingOpensTheDropDownAndNarrowsTheList)
{
    auto& combo = Make();
    ::SetFocus(Edit());
    Pump();
    TypeText("m0");
    WaitForFind(List());
    EXPECT_TRUE(combo.IsDropDownVisible());
    EXPECT_EQ(::GetFocus(), Edit()) << "the focus stays where the user types";
    EXPECT_EQ(List().GetRowCount(), 3);
    EXPECT_TRUE(combo.IsModified());
    EXPECT_GT(m_parent.m_nFieldChanged, 0);
    EXPECT_EQ(m_parent.m_nLookupChanged, 0) << "typing alone commits nothing";

    TypeText("2");
    WaitForFind(List());
    ASSERT_EQ(List().GetRowCount(), 1);
    EXPECT_STREQ(List().GetCellText(0, 1), "Nut");

    // Emptying the text clears the code and shows every row again.
    combo.SetCode("M02");
    combo.SetEditTextQuiet("m02");
    PressKey(VK_END);
    for (int i = 0; i < 3; ++i)
        PressKey(VK_BACK);
    WaitForFind(List());
    EXPECT_STREQ(combo.GetCode(), "");
    EXPECT_EQ(List().GetRowCount(), 4);

    // The program's own texts are not typing.
    m_parent.Clear();
    combo.SetModified(0);
    combo.SetEditTextQuiet("M01");
    combo.SetCode("M03");
    Pump();
    EXPECT_FALSE(combo.IsModified());
    EXPECT_EQ(m_parent.m_nFieldChanged, 0);
}

// Enter after typing: an exact code wins, then an exact name, then the one
// row as shown that holds the text; a text several rows hold takes none and
// keeps the list open until the user moves to a row; with no row shown the
// text is the code.
TEST_P(LookupComboTest, EnterAfterTypingTakesTheCodeThenTheNameThenTheOneRow)
{
    Build()
        .Mate("LEG", {.name = "Table leg", .typeCode = "1"})
        .Mate("TABLE", {.name = "Dining table", .typeCode = "1"});
    auto& combo = Make();
    struct Case
    {
        const char* typed;
        int nDowns;       // Down keys after the list narrowed
        const char* code; // null: nothing taken
        const char* text;
    };
    const Case cases[] = {
        {"table", 0, "TABLE", "TABLE Dining table"},
        {"TABLE", 0, "TABLE", "TABLE Dining table"},
        {"table leg", 0, "LEG", "LEG Table leg"},
        {"ash", 0, "M03", "M03 Washer"},
        {"tab", 0, nullptr, "tab"},
        {"t", 0, nullptr, "t"},
        {"tab", 1, "TABLE", "TABLE Dining table"},
        {"zzz", 0, "zzz", "zzz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " with " + std::to_string(c.nDowns) + " Down");
        combo.SetCode("M02");
        m_parent.Clear();
        ::SetFocus(Edit());
        ::SendMessage(Edit(), EM_SETSEL, 0, -1);
        TypeText(c.typed);
        WaitForFind(List());
        ASSERT_TRUE(combo.IsDropDownVisible());
        List().SetCurRow(List().GetRowCount() > 1 ? 1 : -1); // where the refill may leave it
        if (c.nDowns) List().SetCurRow(0);
        for (int i = 0; i < c.nDowns; ++i)
            Key(VK_DOWN);
        Key(VK_RETURN);
        EXPECT_STREQ(Text(), c.text);
        if (!c.code)
        {
            EXPECT_STREQ(combo.GetCode(), "M02") << "nothing taken";
            EXPECT_TRUE(combo.IsAmbiguous());
            EXPECT_TRUE(combo.IsDropDownVisible()) << "the user picks from the list";
            EXPECT_EQ(m_parent.m_nLookupChanged, 0);
            Key(VK_ESCAPE);
            continue;
        }
        EXPECT_STREQ(combo.GetCode(), c.code);
        EXPECT_EQ(m_parent.m_nLookupChanged, 1);
        // The list stands on the row taken: a parent grid copies from it.
        if (List().GetCurRow() >= 0)
        {
            EXPECT_STREQ(List().GetCellText(List().GetCurRow(), 0), c.code);
        }
    }
}

TEST_P(LookupComboTest, TheKeysActAsTheirTableSays)
{
    auto& combo = Make();
    combo.SetCode("M01");
    ::SetFocus(Edit());

    // Left before the first character and Right after the last go to the
    // parent; inside the text they move the caret.
    Caret(0);
    Key(VK_LEFT);
    Caret(3);
    Key(VK_RIGHT);
    Key(VK_LEFT);
    const int nLen = ::GetWindowTextLength(Edit());
    Caret(nLen);
    Key(VK_RIGHT);
    ASSERT_EQ(m_parent.m_keys.size(), 2u);
    EXPECT_EQ(m_parent.m_keys[0], static_cast<UINT>(VK_LEFT));
    EXPECT_EQ(m_parent.m_keys[1], static_cast<UINT>(VK_RIGHT));

    // F4 opens and closes; the arrows move within the open list: Up stops
    // at the first row, Down at the last one without closing.
    Key(VK_F4);
    ASSERT_TRUE(combo.IsDropDownVisible());
    List().SetCurCell(0, 0);
    Key(VK_UP);
    EXPECT_EQ(List().GetCurRow(), 0);
    Key(VK_DOWN);
    EXPECT_EQ(List().GetCurRow(), 1);
    Key(VK_UP);
    EXPECT_EQ(List().GetCurRow(), 0);
    for (int i = 0; i < 5; ++i)
        Key(VK_DOWN);
    EXPECT_EQ(List().GetCurRow(), 3);
    EXPECT_TRUE(combo.IsDropDownVisible());
    Key(VK_F4);
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_EQ(::GetFocus(), Edit());

    // F3 narrows the list to the text.
    combo.SetEditTextQuiet("Nut");
    Key(VK_F3);
    WaitForFind(List());
    EXPECT_EQ(List().GetRowCount(), 1);

    // Read-only: nothing opens, the edit part is disabled.
    combo.SetReadOnly(1);
    Key(VK_F4);
    combo.SendMessage(WM_COMMAND, ID_LOOKUP_TOGGLE);
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_FALSE(::IsWindowEnabled(Edit()));
    combo.SetReadOnly(0);
    EXPECT_TRUE(::IsWindowEnabled(Edit()));
}

TEST_P(LookupComboTest, TheFocusGoesToTheEditAndLeavingClosesTheDropDown)
{
    auto& combo = Make();
    m_parent.SetFocus();
    combo.SetFocus();
    EXPECT_EQ(::GetFocus(), Edit()) << "from outside: the edit part";
    combo.SetFocus();
    EXPECT_EQ(::GetFocus(), Edit()) << "from the edit part, the list hidden: the edit part";
    EXPECT_FALSE(combo.IsDropDownVisible());

    combo.ShowDropDown();
    ::SetFocus(Edit());
    combo.SetFocus();
    EXPECT_EQ(::GetFocus(), List().m_hWnd) << "from the edit part, the list shown: the list";
    ::SetFocus(Edit());
    List().SetFocus();
    EXPECT_TRUE(combo.IsDropDownVisible()) << "the list is part of the combo";
    ::SetFocus(Edit());
    m_parent.SetFocus();
    EXPECT_FALSE(combo.IsDropDownVisible());
}

TEST(LookupComboPlacement, TheDropDownGoesWhereItFits)
{
    struct Case
    {
        CRect combo;
        int w, h;
        CRect expected;
    } cases[] = {
        // Below and left-aligned.
        {CRect(100, 100, 200, 120), 500, 250, CRect(100, 120, 600, 370)},
        // The 1024 x 768 example: above, aligned with the right edge.
        {CRect(900, 680, 1000, 700), 500, 250, CRect(500, 430, 1000, 680)},
        // Neither below nor above fits: above from the top of the screen
        // when there is more room above, else below to the bottom.
        {CRect(100, 500, 200, 520), 500, 600, CRect(100, 0, 600, 500)},
        {CRect(100, 100, 200, 120), 500, 700, CRect(100, 120, 600, 768)},
        // Neither aligned edge fits: from the left screen edge when there
        // is more room left, else to the right screen edge.
        {CRect(700, 100, 750, 120), 800, 250, CRect(0, 120, 750, 370)},
        {CRect(300, 100, 400, 120), 800, 250, CRect(300, 120, 1024, 370)},
    };
    for (const Case& c : cases)
    {
        const CRect rc = CDLLookupCombo::PlaceDropDown(c.combo, 1024, 768, c.w, c.h);
        EXPECT_TRUE(rc == c.expected) << c.combo.left << "," << c.combo.top << " -> " << rc.left
                                      << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

TEST_P(LookupComboTest, TheDropDownPassesRefillsEnterAndTheLostFocusToTheCombo)
{
    auto& combo = Make();
    combo.SetCode("M03");
    combo.ShowDropDown();
    Pump();

    // A refill of the list (1724) asks the combo (WM_USER+102), which
    // moves the list to the row of its code; the list stays whole.
    List().SetCurCell(0, 0);
    List().Requery();
    Pump();
    EXPECT_EQ(List().GetRowCount(), 4);
    ASSERT_GE(List().GetCurRow(), 0);
    EXPECT_STREQ(List().GetCellText(List().GetCurRow(), 0), "M03");

    // Enter pressed in the list is the combo's: it takes the current row.
    List().SetCurCell(1, 0);
    List().SetFocus();
    Key(List().m_hWnd, VK_RETURN);
    EXPECT_STREQ(combo.GetCode(), "M02");
    EXPECT_FALSE(combo.IsDropDownVisible());

    // WM_USER+600 hands a lost focus on: to a window outside the combo it
    // closes the drop-down, to the list it does not.
    combo.ShowDropDown();
    combo.GetDropDown()->SendMessage(WM_TREELIST_KILLFOCUS, reinterpret_cast<WPARAM>(List().m_hWnd),
                                     0);
    EXPECT_TRUE(combo.IsDropDownVisible());
    combo.GetDropDown()->SendMessage(WM_TREELIST_KILLFOCUS,
                                     reinterpret_cast<WPARAM>(m_parent.m_hWnd), 0);
    EXPECT_FALSE(combo.IsDropDownVisible());
}

// The list that typing dropped: a click on one of its rows takes that row
// and closes the list; a click elsewhere closes it too.
TEST_P(LookupComboTest, AClickInTheTypedListTakesTheRowAndClosesTheList)
{
    auto& combo = Make();
    ::SetFocus(Edit());
    Pump();
    TypeText("m0");
    WaitForFind(List());
    ASSERT_TRUE(combo.IsDropDownVisible());
    ASSERT_EQ(List().GetRowCount(), 3);
    ClickClient(List().m_hWnd, List().GetCellRect(1, 1).CenterPoint());
    Pump();
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_STREQ(combo.GetCode(), "M02");
    EXPECT_STREQ(Text(), "M02 Nut");
    EXPECT_EQ(m_parent.m_nLookupChanged, 1);
    EXPECT_EQ(::GetFocus(), Edit()) << "the user goes on from the field";

    // A click on another field of the header.
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(600, 360, 740, 380),
                             &m_parent, 401));
    TypeText("m0");
    WaitForFind(List());
    ASSERT_TRUE(combo.IsDropDownVisible());
    ClickClient(other.m_hWnd, POINT{10, 10});
    Pump();
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_EQ(::GetFocus(), other.m_hWnd);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(LookupComboTest, ADoubleClickWithEitherCtrlDownPicksNothing)
{
    auto& combo = Make();
    combo.ShowDropDown();
    List().SetCurCell(1, 0);
    NMHDR nm{List().m_hWnd, IDC_TREELIST_GRID, static_cast<UINT>(NM_DBLCLK)};
    for (UINT vk : {VK_LCONTROL, VK_RCONTROL})
    {
        InjectKey(vk, KeyAction::Down);
        Pump();
        combo.GetDropDown()->SendMessage(WM_NOTIFY, IDC_TREELIST_GRID,
                                         reinterpret_cast<LPARAM>(&nm));
        EXPECT_STREQ(combo.GetCode(), "") << vk;
        InjectKey(vk, KeyAction::Up);
        Pump();
    }
    combo.GetDropDown()->SendMessage(WM_NOTIFY, IDC_TREELIST_GRID, reinterpret_cast<LPARAM>(&nm));
    EXPECT_STREQ(combo.GetCode(), "M02");
}

TEST_P(LookupComboTest, PictureOfAnOpenDropDown)
{
    Build().Mate("M04", {.name = "螺栓 M8 bolt"}).Mate("M05", {.name = "垫圈 washer"});
    // Drawn in English and in Simplified Chinese: the buttons' captions
    // must fit their 50 pixels in both.
    for (const auto& [nCodePage, pszLang] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        const std::string file =
            TestSourcePath("resources/langs/Langs/") + pszLang + "/vq_" + pszLang + ".ini";
        GetLangTable().SetLanguage(nCodePage, FALSE, file.c_str());
        auto& combo = Make<CMateCombo>();
        combo.SetCode("M04");
        ::SetFocus(Edit());
        combo.ShowDropDown();
        RunUntilIdle();
        ASSERT_TRUE(combo.IsDropDownVisible());
        CRect rcDrop;
        combo.GetDropDown()->GetWindowRect(&rcDrop);
        EXPECT_EQ(rcDrop.Width(), 500);
        EXPECT_EQ(rcDrop.Height(), 250);
        CRect rcCombo;
        combo.GetWindowRect(&rcCombo);
        EXPECT_EQ(rcDrop.top, rcCombo.bottom);

        const char* env = std::getenv("FAB_LOOKUP_PNG");
        const std::string path = env && *env && nCodePage == 437
                                     ? env
                                     : ::testing::TempDir() + "lookup-dropdown-" +
                                           (IsPostgres() ? "pg" : "sqlite") + "-" + pszLang +
                                           ".png";
        ASSERT_TRUE(SaveScreenImage(CRect(0, 0, 760, 420), path.c_str()));
        std::printf("drop-down picture: %s\n", path.c_str());
        m_pCombo.reset();
    }
    GetLangTable().SetLanguage(437, FALSE);
}

FAB_BUSINESS_PROVIDERS(LookupComboTest);

} // namespace
