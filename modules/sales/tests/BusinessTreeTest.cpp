// The business tree of the sale orders: the line formats (fields padded by
// GBK bytes, never cut, the total right-aligned), the pages under each
// order and plan, the plans of no order at the top level, the kinds that
// never show, a second fill through the main window's action, and close.
#include "SalesTest.h"

#include "common/LanguageTable.h"
#include "lists/ListViewShared.h"
#include "modules/sales/BusinessTreeLine.h"
#include "modules/sales/BusinessTreeView.h"
#include "platform/data/Connection.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

#include <cstring>
#include <sstream>

namespace
{

using Strings = std::vector<std::string>;

TEST(BusinessTreeLine, FieldsArePaddedByGbkBytesAndNeverCut)
{
    struct Case
    {
        const char* pszFormat;
        std::vector<TreeLineField> fields;
        const char* pszExpected;
    } cases[] = {
        {"%-8s|", {"abc"}, "abc     |"},
        // A Chinese character takes two bytes of the width.
        {"%-8s|", {"齿轮箱"}, "齿轮箱  |"},
        {"%8s|", {"齿轮"}, "    齿轮|"},
        // A longer text is written whole and pushes the rest right.
        {"%-4s|%-2s|", {"齿轮箱体", "ab"}, "齿轮箱体|ab|"},
        {"%-3s %-3s", {"", "x"}, "    x  "},
        // The total: two decimals, right-aligned in 20.
        {"[%20.2f]", {12.5}, "[               12.50]"},
        {"[%20.2f]", {0.0}, "[                0.00]"},
        // Digits grouped by thousands.
        {"[%4.2f]", {-1234.567}, "[-1,234.57]"},
        {"[%14.2f]", {1234567.5}, "[  1,234,567.50]"},
        {"%-10s: %-8s", {"Sale Out", ""}, "Sale Out  :         "},
        {"100%% %-3s", {"a"}, "100% a  "},
        // Missing fields give the empty text and 0.
        {"%-2s|%5.1f", {}, "  |  0.0"},
    };
    for (const Case& c : cases)
    {
        CString strLine;
        switch (c.fields.size())
        {
        case 0:
            strLine = FormatTreeLine(c.pszFormat, {});
            break;
        case 1:
            strLine = FormatTreeLine(c.pszFormat, {c.fields[0]});
            break;
        default:
            strLine = FormatTreeLine(c.pszFormat, {c.fields[0], c.fields[1]});
            break;
        }
        EXPECT_EQ(strLine, c.pszExpected) << c.pszFormat;
    }
}

TEST(BusinessTreeLine, InAProportionalFaceSpacesBringEachFieldToItsPlace)
{
    // A face of whole pixels: a space 2, a digit 6, a Chinese character
    // 12, anything else 5. A GBK byte counts 6, as a digit does.
    const TreeTextMeasure measure = [](const CString& str)
    {
        int n = 0;
        for (unsigned char ch : str.str())
            n += ch == ' ' ? 2 : (ch >= '0' && ch <= '9') ? 6 : ch >= 0xE0 ? 12 : ch >= 0x80 ? 0 : 5;
        return n;
    };
    struct Case
    {
        const char* pszFormat;
        std::vector<TreeLineField> fields;
        const char* pszExpected;
    } cases[] = {
        // "ab" is 10 pixels; the bar belongs at 24: seven spaces.
        {"%-4s|", {"ab"}, "ab       |"},
        // Two Chinese characters fill their 4 bytes exactly.
        {"%-4s|", {"齿轮"}, "齿轮|"},
        // A longer text pushes the bar on.
        {"%-2s|", {"齿轮箱"}, "齿轮箱|"},
        // The number ends at 48: 29 pixels of it, ten spaces before.
        {"%8.2f|", {12.5}, "          12.50|"},
        {"%9.2f", {-1234.5}, "  -1,234.50"},
        // Empty fields at the end leave no spaces.
        {"%-3s %-3s %-3s", {"a", "", ""}, "a"},
    };
    for (const Case& c : cases)
    {
        CString strLine;
        if (c.fields.size() == 1)
            strLine = FormatTreeLine(c.pszFormat, {c.fields[0]}, measure);
        else
            strLine = FormatTreeLine(c.pszFormat, {c.fields[0], c.fields[1], c.fields[2]}, measure);
        EXPECT_EQ(strLine, c.pszExpected) << c.pszFormat;
    }
}

class BusinessTreeTest : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Build().Cust("C1").Cust("C2").Supp("S1");
        Exec("UPDATE Cust SET Name='华东机械' WHERE Code='C1'");
        Exec("UPDATE Cust SET Name='A customer whose name runs past forty bytes' "
             "WHERE Code='C2'");
        Exec("UPDATE Supp SET Name='Steel Co' WHERE Code='S1'");
        Exec("INSERT INTO Empl(Code, Name) VALUES('E1', '王工')");
    }

    CBusinessTreeView* OpenTree()
    {
        auto* pTree = Open<CBusinessTreeView>(RUNTIME_CLASS(CBusinessTreeView));
        EXPECT_NE(pTree, nullptr);
        return pTree;
    }

    // As the main window's command does: the view, then the fill.
    CBusinessTreeView* RunCommand()
    {
        CBusinessTreeView* pTree = OpenTree();
        if (!pTree) return nullptr;
        NamedActionArgs args;
        args.pView = pTree;
        EXPECT_EQ(CNamedActions::Run(kFillBusinessTree, args), 1);
        RunUntilIdle();
        return pTree;
    }

    // Each node as "<two spaces per level><its text, spaces collapsed>"; the
    // spaces before the caption's colon depend on the face, and go.
    static Strings Nodes(CBusinessTreeView& view)
    {
        Strings nodes;
        CTreeCtrl& tree = view.GetTreeCtrl();
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM h, int nLevel)
        {
            for (; h; h = tree.GetNextSiblingItem(h))
            {
                std::istringstream words(tree.GetItemText(h).str());
                std::string word, text;
                while (words >> word)
                    text += (text.empty() || word == ":" ? "" : " ") + word;
                nodes.push_back(std::string(static_cast<size_t>(nLevel) * 2, ' ') + text);
                walk(tree.GetChildItem(h), nLevel + 1);
            }
        };
        walk(tree.GetRootItem(), 0);
        return nodes;
    }

    // A sale page of the kind with a plan line, a delivery and a plan with
    // its orders and their pages, none of which may show.
    void HiddenKind(const char* pszCode, const char* pszType)
    {
        Build().SaleOrder(pszCode, {.checked = 1, .typeCode = pszType, .custCode = "C1"});
        Plan(CString("PL-") + pszCode, {pszCode});
        Stock(CString("OUT-") + pszCode, "2", pszCode);
    }
    // A plan with one line per sale code ("" for a line of no order).
    void Plan(const CString& strCode, std::initializer_list<const char*> saleCodes,
              int nChecked = 1)
    {
        Build().ProducePlan(strCode, {.checked = nChecked});
        int n = 0;
        for (const char* pszSale : saleCodes)
        {
            const CString strMate = CString("M") + std::to_string(++n).c_str();
            Build().ProducePlanLine(strCode, strMate, 1);
            if (*pszSale)
                Exec(CString("UPDATE PODtl SET SaleCode='") + pszSale + "', DtlNotes='for " +
                     pszSale + "' WHERE POCode='" + strCode + "' AND MateCode='" + strMate + "'");
        }
    }
    void Stock(const CString& strCode, const char* pszType, const CString& strFrom)
    {
        Build().StockPage(strCode,
                          {.checked = 1, .typeCode = pszType, .inStock = "IN", .outStock = "OUT"});
        Exec("UPDATE InOut SET EmplCode='E1', PageCode='" + strFrom + "' WHERE Code='" + strCode +
             "'");
    }
};

TEST_P(BusinessTreeTest, EveryOrderShowsWhatGrewOutOfItAndThePlansOfNoOrderFollow)
{
    Build().SaleOrder("SO-1", {.checked = 1, .custCode = "C1"});
    Exec("UPDATE Sale SET Total=12.5, Notes='rush' WHERE Code='SO-1'");
    Build().SaleOrder("SO-2", {.checked = 2, .custCode = "C2"});
    Exec("UPDATE Sale SET Total=NULL WHERE Code='SO-2'");
    // A plan for both orders, and one for the first with a line of no order.
    Plan("PL-1", {"SO-1", "SO-2"});
    Plan("PL-2", {"SO-1", ""}, 0);
    Plan("PL-3", {""}, -1);
    Build().PurcOrder("PU-1", {.checked = 1, .suppCode = "S1"});
    Build().PurcOrder("PQ-1", {.checked = 1, .typeCode = "0", .suppCode = "S1"});
    Exec("UPDATE Purc SET POCode='PL-1', Notes='steel'");
    Build()
        .ProduceOrder("PO-1", {.checked = 1})
        .ProduceOrder("EXT-1", {.checked = 1, .typeCode = "1"});
    Exec("UPDATE ProduceOrder SET POCode='PL-1', EmplCode='E1'");
    Stock("IN-1", "1", "PU-1");
    Stock("TM-1", "128", "PO-1");
    Stock("AM-1", "1024", "PO-1");
    Stock("RM-1", "256", "PO-1");
    Stock("PI-1", "16", "PO-1");
    Stock("SOUT-1", "2", "SO-1");
    Stock("SOUT-0", "2", "SO-1");
    Stock("ETM-1", "128", "EXT-1");
    Stock("QI-1", "1", "PQ-1");
    for (const auto& [pszCode, pszType] :
         {std::pair{"SQ-1", "0"}, std::pair{"SR-1", "2"}, std::pair{"SU-1", "4"}})
        HiddenKind(pszCode, pszType);

    CBusinessTreeView* pTree = RunCommand();
    ASSERT_NE(pTree, nullptr);
    const Strings plan1 = {
        "    Purchase Order: Checked PU-1 Steel Co 2004-01-15 steel",
        "      Purchase In: Checked IN-1 王工 2004-01-15 IN",
        "    Produce Order: Checked PO-1 王工 2004-01-15",
        "      Take Material: Checked TM-1 王工 2004-01-15 IN OUT",
        "      Add Material: Checked AM-1 王工 2004-01-15 IN OUT",
        "      Produce In: Checked PI-1 王工 2004-01-15 IN OUT",
        "      Return Material: Checked RM-1 王工 2004-01-15 IN OUT",
    };
    Strings expected = {"Sale Order Checked SO-1 2004-01-15 华东机械 12.50 rush",
                        "  Produce Plan: Checked PL-1 2004-01-31 for SO-1"};
    expected.insert(expected.end(), plan1.begin(), plan1.end());
    const Strings rest = {
        "  Produce Plan: To Check PL-2 2004-01-31 for SO-1",
        "  Sale Out: Checked SOUT-0 王工 2004-01-15 OUT",
        "  Sale Out: Checked SOUT-1 王工 2004-01-15 OUT",
        "Sale Order Finished SO-2 2004-01-15 A customer whose name runs past forty bytes 0.00",
        "  Produce Plan: Checked PL-1 2004-01-31 for SO-2",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.insert(expected.end(), plan1.begin(), plan1.end());
    expected.push_back("Produce Plan: To Check PL-2 2004-01-31");
    expected.push_back("Produce Plan: Stopped PL-3 2004-01-31");
    EXPECT_EQ(Nodes(*pTree), expected);

    // Only the first top-level node is open.
    CTreeCtrl& tree = pTree->GetTreeCtrl();
    HTREEITEM hFirst = tree.GetRootItem();
    EXPECT_TRUE(tree.GetItemState(hFirst, TVIS_EXPANDED) & TVIS_EXPANDED);
    for (HTREEITEM h = tree.GetNextSiblingItem(hFirst); h; h = tree.GetNextSiblingItem(h))
        EXPECT_FALSE(tree.GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED);

    // A second command shows each node once.
    const UINT nCount = tree.GetCount();
    ASSERT_EQ(RunCommand(), pTree);
    EXPECT_EQ(tree.GetCount(), nCount);
    EXPECT_EQ(Nodes(*pTree), expected);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(BusinessTreeTest, LinesLineUpTheirFieldsInTheTreesProportionalFace)
{
    Build().SaleOrder("SO-1", {.checked = 1, .custCode = "C1"});
    Exec("UPDATE Sale SET Total=12.5, Notes='rush' WHERE Code='SO-1'");
    Build().SaleOrder("SO-2", {.custCode = "C2"});
    Exec("UPDATE Sale SET Total=NULL, Checked=3 WHERE Code='SO-2'");
    Build().SaleOrder("SO-3");
    Exec("UPDATE Sale SET Checked=NULL, Total=1234567.5 WHERE Code='SO-3'");
    // Wider than its 40 bytes in any face.
    const CString strWide(std::string(44, 'W').c_str());
    Exec("UPDATE Cust SET Name='" + strWide + "' WHERE Code='C2'");
    Stock("SOUT-1", "2", "SO-1");

    CBusinessTreeView* pTree = RunCommand();
    ASSERT_NE(pTree, nullptr);
    CTreeCtrl& tree = pTree->GetTreeCtrl();
    std::vector<CString> lines;
    for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
        lines.push_back(tree.GetItemText(h));
    ASSERT_EQ(lines.size(), 3u);

    // Widths in the tree's own face, which is no monospace one.
    CClientDC dc(&tree);
    auto hFont = reinterpret_cast<HFONT>(tree.SendMessage(WM_GETFONT));
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hFont ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    auto width = [&dc](const CString& str) { return static_cast<int>(dc.GetTextExtent(str).cx); };
    EXPECT_LT(width("iiiiiiii") * 2, width("WWWWWWWW"));
    const int nSpace = width("          ") / 10 + 1;
    // Where a field starts, and where it ends, in its line.
    auto startOf = [&](const CString& strLine, const char* pszField)
    { return width(strLine.Left(strLine.Find(pszField))); };
    auto endOf = [&](const CString& strLine, const char* pszField)
    { return width(strLine.Left(strLine.Find(pszField) + static_cast<int>(std::strlen(pszField)))); };

    // The codes and dates start at one place whatever stands before them.
    EXPECT_NEAR(startOf(lines[0], "SO-1"), startOf(lines[1], "SO-2"), nSpace);
    EXPECT_NEAR(startOf(lines[0], "SO-1"), startOf(lines[2], "SO-3"), nSpace);
    EXPECT_NEAR(startOf(lines[0], "2004"), startOf(lines[2], "2004"), nSpace);
    // The totals stand right, their digits grouped; a long name pushes
    // its line's total on rather than being cut.
    EXPECT_NEAR(endOf(lines[0], "12.50"), endOf(lines[2], "1,234,567.50"), nSpace);
    EXPECT_GT(endOf(lines[1], " 0.00"), endOf(lines[0], "12.50"));
    EXPECT_NE(lines[1].Find(strWide), -1);
    // States: checked, none for 3, to check for NULL.
    EXPECT_NE(lines[0].Find("Checked"), -1);
    EXPECT_EQ(lines[1].Find("Check"), -1);
    EXPECT_NE(lines[2].Find("To Check"), -1);
    // No spaces trail a line whose last fields are empty.
    EXPECT_EQ(lines[1].Right(4), "0.00");
    HTREEITEM hOut = tree.GetChildItem(tree.GetRootItem());
    ASSERT_NE(hOut, nullptr);
    EXPECT_EQ(tree.GetItemText(hOut).Right(3), "OUT");
    ::SelectObject(dc.m_hDC, hOld);
    // An order without pages has no children.
    EXPECT_EQ(tree.GetChildItem(tree.GetNextSiblingItem(tree.GetRootItem())), nullptr);
}

TEST_P(BusinessTreeTest, WithoutOrdersThePlansOfNoOrderStandAloneTheFirstOpen)
{
    // Nothing at all: an empty tree, nothing shown.
    CBusinessTreeView* pTree = RunCommand();
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(pTree->GetTreeCtrl().GetCount(), 0u);

    Plan("PL-1", {""});
    Plan("PL-2", {""});
    Build().ProduceOrder("PO-1", {.checked = 1});
    Exec("UPDATE ProduceOrder SET POCode='PL-1'");
    ASSERT_EQ(RunCommand(), pTree);
    EXPECT_EQ(Nodes(*pTree), (Strings{"Produce Plan: Checked PL-1 2004-01-31",
                                      "  Produce Order: Checked PO-1 2004-01-15",
                                      "Produce Plan: Checked PL-2 2004-01-31"}));
    CTreeCtrl& tree = pTree->GetTreeCtrl();
    EXPECT_TRUE(tree.GetItemState(tree.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);

    // The fill of one order adds that order only, after the nodes there.
    Build().SaleOrder("SO-1", {.checked = 1}).SaleOrder("SO-2", {.checked = 1});
    pTree->FillTree("SO-2");
    const Strings nodes = Nodes(*pTree);
    ASSERT_EQ(nodes.size(), 7u);
    EXPECT_EQ(nodes[3], "Sale Order Checked SO-2 2004-01-15 0.00");
    // A code that would change the statement is only a code.
    const UINT nCount = tree.GetCount();
    pTree->FillTree("x' OR 'a'='a");
    EXPECT_EQ(tree.GetCount(), nCount + 3);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(BusinessTreeTest, AQueryThatFailsLeavesOutItsLevelOnly)
{
    Build().SaleOrder("SO-1", {.checked = 1}).SaleOrder("SO-2", {.checked = 1});
    Plan("PL-1", {"SO-1", "SO-2"});
    Stock("SOUT-1", "2", "SO-1");
    CBusinessTreeView* pTree = OpenTree();
    ASSERT_NE(pTree, nullptr);
    // The sale orders cannot be read: nothing at all, not even the plans.
    Connection::FailStatementAfter(1);
    pTree->FillTree("");
    Connection::FailStatementAfter(0);
    EXPECT_EQ(pTree->GetTreeCtrl().GetCount(), 0u);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    // The first order's plans cannot be read: its deliveries and the second
    // order still come.
    Connection::FailStatementAfter(2);
    pTree->FillTree("");
    Connection::FailStatementAfter(0);
    EXPECT_EQ(Nodes(*pTree), (Strings{"Sale Order Checked SO-1 2004-01-15 0.00",
                                      "  Sale Out: Checked SOUT-1 王工 2004-01-15 OUT",
                                      "Sale Order Checked SO-2 2004-01-15 0.00",
                                      "  Produce Plan: Checked PL-1 2004-01-31 for SO-2"}));
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_P(BusinessTreeTest, ViewStylesTitlesAndClose)
{
    if (IsPostgres()) GTEST_SKIP() << "no account rows needed";
    m_app.SetUserName("Ann");
    CBusinessTreeView* pTree = OpenTree();
    ASSERT_NE(pTree, nullptr);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(pTree->m_hWnd, GWL_STYLE));
    EXPECT_EQ(dwStyle & CBusinessTreeView::kTreeStyles, CBusinessTreeView::kTreeStyles);
    CString strText;
    pTree->GetWindowText(strText);
    EXPECT_EQ(strText, "Business Tree");
    EXPECT_EQ(pTree->GetDocument()->GetTitle(), "Business Tree - " + m_app.GetDBName() + " - Ann");
    // Only a business tree is filled.
    NamedActionArgs args;
    EXPECT_EQ(CNamedActions::Run(kFillBusinessTree, args), 0);

    pTree->SendMessage(WM_COMMAND, ID_LIST_CLOSE);
    MSG msg{};
    ASSERT_TRUE(::PeekMessage(&msg, m_pFrame->m_hWnd, WM_CLOSEVIEW, WM_CLOSEVIEW, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.lParam, 0);
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->FindView(RUNTIME_CLASS(CBusinessTreeView), nullptr, nullptr), -1);
}

TEST_P(BusinessTreeTest, PicturesOfTheTreeInChineseAndEnglish)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    Build().SaleOrder("SO-0001", {.checked = 1, .custCode = "C1"});
    Exec("UPDATE Sale SET Total=1280.5, Notes='加急' WHERE Code='SO-0001'");
    Build().SaleOrder("SO-0002", {.custCode = "C2"});
    Plan("PL-0001", {"SO-0001"});
    Build().PurcOrder("PU-0001", {.checked = 1, .suppCode = "S1"});
    Build().ProduceOrder("PR-0001", {.checked = 1});
    Exec("UPDATE Purc SET POCode='PL-0001', Notes='钢材'");
    Exec("UPDATE ProduceOrder SET POCode='PL-0001', EmplCode='E1'");
    Stock("IN-0001", "1", "PU-0001");
    Stock("TM-0001", "128", "PR-0001");
    Stock("SOUT-0001", "2", "SO-0001");
    Stock("SOUT-0002", "2", "SO-0001");
    Exec("UPDATE InOut SET Checked=0 WHERE Code='SOUT-0002'");
    Plan("PL-0002", {""}, 0);
    for (const auto& [nCodePage, pszName] :
         {std::pair{437, "business-tree-eng.png"}, std::pair{936, "business-tree-chs.png"}})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CloseAll();
        CBusinessTreeView* pTree = RunCommand();
        ASSERT_NE(pTree, nullptr);
        CTreeCtrl& tree = pTree->GetTreeCtrl();
        std::function<void(HTREEITEM)> expand = [&](HTREEITEM h)
        {
            for (; h; h = tree.GetNextSiblingItem(h))
            {
                tree.Expand(h, TVE_EXPAND);
                expand(tree.GetChildItem(h));
            }
        };
        expand(tree.GetRootItem());
        tree.SelectItem(tree.GetChildItem(tree.GetRootItem()));
        pTree->SetFocus();
        Picture(pszName);
    }
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

FAB_BUSINESS_PROVIDERS(BusinessTreeTest);
