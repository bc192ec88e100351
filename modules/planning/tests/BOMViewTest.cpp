// The bill-of-materials view through the actions the module lends: the
// product request tree of one order and of every order, its loop guard and
// "Auto Gen Produce Plan", and the BOM and reverse BOM trees.
#include "PlanningTest.h"

#include "common/business/ProdRequest.h"
#include "modules/planning/BOMView.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

namespace
{

// Checks the bill-of-materials view by running the lent tree fills through CNamedActions and
// reading the tree and its header back as plain strings. A test first stores materials, BOM rows
// or request rows, opens the view emptied, runs a fill and compares depth, cells and captions.
// Request tests can start from RequestCase, where CalculateMRP turns a sale order into the rows
// the tree shows. Message boxes are collected on the side, so a test takes them out to prove that
// a warning came or that none did.
class BOMViewTest : public PlanningTest
{
protected:
    // Returns null when the view cannot be opened, which callers must test. Emptying the tree
    // keeps items put there by opening the view out of the expected lists.
    CBOMView* OpenTree()
    {
        auto* v = Open<CBOMView>(RUNTIME_CLASS(CBOMView));
        if (v) v->DeleteAllItems();
        return v;
    }
    // An empty pszCode asks for every order; bHasCode stays TRUE so that the action still gets a
    // code. The ASSERT leaves this helper alone, not the calling test, so the caller's own checks
    // still run after a failure.
    void FillRequests(CBOMView& v, const char* pszCode)
    {
        NamedActionArgs args;
        args.pParent = m_pFrame;
        args.pView = &v;
        args.strCode = pszCode;
        args.bHasCode = TRUE;
        ASSERT_EQ(CNamedActions::Run(kShowProdRequestTree, args), 1);
        RunUntilIdle();
    }
    // dQty is the quantity of the root item; nFlag 0 walks down from a product to its parts, 1
    // walks up from a part to its users.
    void FillBom(CBOMView& v, const char* pszCode, double dQty, int nFlag)
    {
        NamedActionArgs args;
        args.pView = &v;
        args.strCode = pszCode;
        args.bHasCode = TRUE;
        args.dQty = dQty;
        args.nFlag = nFlag;
        ASSERT_EQ(CNamedActions::Run(kShowBomTree, args), 1);
        RunUntilIdle();
    }
    // Every item as its depth in dots and its text, depth first.
    static Strings Items(CBOMView& v)
    {
        Strings out;
        CTreeCtrl& t = v.GetTreeCtrl();
        // Held in a std::function captured by reference because the lambda calls itself for the
        // children. Siblings are handled by the loop, so recursion goes as deep as the tree and no
        // deeper.
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM h, int nDepth)
        {
            for (; h; h = t.GetNextSiblingItem(h))
            {
                out.push_back(std::string(nDepth, '.') + t.GetItemText(h).GetString());
                walk(t.GetChildItem(h), nDepth + 1);
            }
        };
        walk(t.GetRootItem(), 0);
        return out;
    }
    // The first n tab-separated values of each item, trimmed, joined by '|'.
    static Strings Cells(CBOMView& v, size_t n)
    {
        Strings out;
        for (const std::string& item : Items(v))
        {
            // The leading dots are the depth added by Items, so an item text that itself began
            // with a dot would be read as deeper. With n = 2, ".A \t S1 \t Axle" becomes ".A|S1".
            const size_t nDots = item.find_first_not_of('.');
            std::string row(item.substr(0, nDots));
            std::string rest = item.substr(nDots);
            for (size_t i = 0; i < n; ++i)
            {
                const size_t tab = rest.find('\t');
                std::string cell = rest.substr(0, tab);
                // A cell of blanks finds no other character, gets npos and is erased whole; the
                // next line then adds 1 to npos, which wraps to 0 and erases nothing more. Empty
                // columns thus show as "||".
                cell.erase(0, cell.find_first_not_of(' '));
                cell.erase(cell.find_last_not_of(' ') + 1);
                row += (i ? "|" : "") + cell;
                if (tab == std::string::npos) break;
                rest = rest.substr(tab + 1);
            }
            out.push_back(row);
        }
        return out;
    }
    static Strings Header(CBOMView& v)
    {
        Strings out;
        CHeaderCtrl& h = v.GetHeaderCtrl();
        // Each column becomes caption, slash, width and alignment, such as "Qty/100R"; whatever is
        // not right-aligned is written as L.
        for (int i = 0; i < h.GetItemCount(); ++i)
        {
            char sz[80] = {};
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            item.pszText = sz;
            item.cchTextMax = sizeof sz;
            h.GetItem(i, &item);
            out.push_back(std::string(sz) + "/" + std::to_string(item.cxy) +
                          ((item.fmt & HDF_RIGHT) ? "R" : "L"));
        }
        return out;
    }
    // The requests of a checked sale order S1 of 10 P: P is made of A (2,
    // waste 5 %) and the bought B, A of the outsourced C.
    void RequestCase()
    {
        Build()
            .Mate("P", {.name = "Pump", .fromType = 1})
            .Mate("A", {.name = "Axle", .fromType = 1})
            .Mate("B", {.name = "Bolt", .fromType = 0})
            .Mate("C", {.name = "Cap", .fromType = 2})
            .SaleOrder("S1", {.checked = 1})
            .SaleLine("S1", "P", 10);
        Bom("P", "A", 2, 5);
        Bom("P", "B", 1);
        Bom("A", "C", 1);
        // The BOM rows must be stored before this call, since the requests are worked out from
        // them. The boxes are dropped afterwards so that tests count their own messages.
        ASSERT_TRUE(CalculateMRP("S1"));
        TakeBoxes();
    }
};

TEST_P(BOMViewTest, TheRequestTreeOfOneOrder)
{
    RequestCase();
    auto* v = OpenTree();
    ASSERT_NE(v, nullptr);
    FillRequests(*v, "S1");
    ASSERT_EQ(Header(*v).size(), 24u);
    const auto caption = [](const char* psz) { return std::string(TranslateText(psz)); };
    EXPECT_EQ(Header(*v).front(), caption("MateCode") + "/180L");
    EXPECT_EQ(Header(*v)[22], caption("Need To Produce Qty") + "/120R");
    EXPECT_EQ(Header(*v)[23], caption("IsGenProducePlan") + "/80R");
    const Strings items = Items(*v);
    ASSERT_EQ(items.size(), 3u) << ::testing::PrintToString(items);
    EXPECT_EQ(items[0],
              "P \t S1 \t Pump \t  \t  \t 10.00 \t 0.00 \t 2005-06-01 \t 0.00 \t 10.00 \t 0.00 \t "
              "0.00 \t 0.00 \t 10.00 \t 0.00 \t 0.00 \t 0.00 \t 0.00 \t 0.00 \t 0.00 \t "
              "0.00 \t 0.00 \t10.00 \t No");
    // The seventh value is the quantity from the BOM: 10 P need 10 x 2 x 1.05 = 21 A with the 5 %
    // waste, and 21 x 1 = 21 C. The bought B has no item, and the root P shows 0 there.
    EXPECT_EQ(Cells(*v, 7), (Strings{"P|S1|Pump|||10.00|0.00", ".A|S1|Axle|||0.00|21.00",
                                     "..C|S1|Cap|||0.00|21.00"}));
    EXPECT_EQ(v->m_strSaleCode, "S1");
    EXPECT_TRUE(IsEnabled(*v, ID_AUTO_GEN_PRODUCE_PLAN));
    EXPECT_EQ(TakeBoxes(), Strings());

    // Without the Edit right of produce plans the command is greyed.
    Allow(28, 1, false);
    // The menu is built while the right is missing, so its grey state and the update handler are
    // checked separately. The right is given back below because the command is run next.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    v->BuildContextMenu(&menu);
    EXPECT_TRUE(menu.GetMenuState(ID_AUTO_GEN_PRODUCE_PLAN, MF_BYCOMMAND) & MF_GRAYED);
    menu.DestroyMenu();
    EXPECT_FALSE(IsEnabled(*v, ID_AUTO_GEN_PRODUCE_PLAN));
    Allow(28, 1, true);

    // "Auto Gen Produce Plan" plans the order on show.
    CRecordingOpener opener;
    // The opener and both answers must be in place before the message is sent, because SendMessage
    // runs the handler, boxes included, before it returns.
    v->m_pMadePageOpener = &opener;
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, ID_AUTO_GEN_PRODUCE_PLAN);
    RunUntilIdle();
    TakeBoxes();
    // Plans are made for the made P and A and the outsourced C, but not for the bought B. One page
    // is offered for opening, not one for each plan.
    EXPECT_EQ(Column("SELECT MateCode FROM PODtl ORDER BY MateCode"), (Strings{"A", "C", "P"}));
    EXPECT_EQ(opener.m_opened.size(), 1u);
}

TEST_P(BOMViewTest, EveryOrdersRootsAndALoopBetweenTwoParents)
{
    RequestCase();
    Build().Mate("Q", {.name = "Quill", .fromType = 1}).Mate("R", {.fromType = 1});
    // A resale line (a bought product) has a root row and no item; two
    // parents that name each other are shown once and not walked.
    for (const char* pszRow :
         {"INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, "
          "OnSaleNotPost, NeedToAdd) VALUES('S2', 'B', '', 'B', 4, 4)",
          "INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, "
          "OnSaleNotPost, NeedToAdd) VALUES('S2', 'Q', '', 'Q', 3, 3)",
          "INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, BomQty) "
          "VALUES('S2', 'Q', 'Q', 'R', 3)",
          "INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, BomQty) "
          "VALUES('S2', 'Q', 'R', 'Q', 3)"})
        Exec(pszRow);
    auto* v = OpenTree();
    ASSERT_NE(v, nullptr);
    FillRequests(*v, "S1");
    // The second fill replaces the first: P of S1 is expected once although the tree was not
    // emptied in between.
    FillRequests(*v, "");
    EXPECT_EQ(Cells(*v, 2), (Strings{"P|S1", ".A|S1", "..C|S1", "Q|S2", ".R|S2", "..Q|S2"}));
    // Q leads to R and R back to Q; the repeated Q gets an item, then the walk stops and one
    // message names it. S1's branch is unaffected.
    CString strLoop;
    strLoop.Format(TranslateText("成品/半成品(%s)的物料清单出现死循环.").GetString(), "Q");
    EXPECT_EQ(TakeBoxes(), Strings{strLoop.GetString()});
    // The all-orders tree plans no order.
    EXPECT_EQ(v->m_strSaleCode, "");
    EXPECT_FALSE(IsEnabled(*v, ID_AUTO_GEN_PRODUCE_PLAN));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    v->BuildContextMenu(&menu);
    EXPECT_TRUE(menu.GetMenuState(ID_AUTO_GEN_PRODUCE_PLAN, MF_BYCOMMAND) & MF_GRAYED);
    menu.DestroyMenu();
    // The command is sent directly, past the greyed menu item; the PO table staying empty proves
    // that nothing was planned.
    v->SendMessage(WM_COMMAND, ID_AUTO_GEN_PRODUCE_PLAN);
    RunUntilIdle();
    EXPECT_EQ(Count("PO"), 0);
}

TEST_P(BOMViewTest, TheBomTrees)
{
    Build()
        .Mate("A", {.name = "Arm"})
        .Mate("B", {.name = "Base"})
        .Mate("C", {.name = "Clip"})
        .Mate("D", {.name = "Disc"})
        .Mate("E", {.name = "Edge"});
    Bom("A", "B", 2);
    Bom("A", "C", 1, 5);
    Bom("B", "D", 3);
    auto* v = OpenTree();
    ASSERT_NE(v, nullptr);
    struct Case
    {
        const char* pszCode;
        double dQty;
        int nFlag;
        Strings cells;
    };
    // Quantities multiply on the way down: 5 A need 5 x 2 = 10 B and 10 x 3 = 30 D. The waste rate
    // is shown but not added, so C stays 5. Upwards they divide: 6 D serve 6 / 3 = 2 B and 2 / 2 =
    // 1 A. An empty or unknown code gives no items, yet columns and title are still set.
    const Case cases[] = {
        {"A",
         1,
         0,
         {"A|Arm||1.0000|0.0000", ".B|Base||2.0000|0.0000", "..D|Disc||6.0000|0.0000",
          ".C|Clip||1.0000|5.0000"}},
        {"A",
         5,
         0,
         {"A|Arm||5.0000|0.0000", ".B|Base||10.0000|0.0000", "..D|Disc||30.0000|0.0000",
          ".C|Clip||5.0000|5.0000"}},
        {"D", 6, 1, {"D|Disc||6.0000|0.0000", ".B|Base||2.0000|0.0000", "..A|Arm||1.0000|0.0000"}},
        {"", 1, 0, {}},
        {"NOPE", 1, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszCode) + " " + std::to_string(c.dQty));
        v->DeleteAllItems();
        FillBom(*v, c.pszCode, c.dQty, c.nFlag);
        EXPECT_EQ(Cells(*v, 5), c.cells);
        EXPECT_EQ(Header(*v),
                  (Strings{std::string(TranslateText("MateCode")) + "/300L", "Name/100L",
                           "Model/100L", "Qty/100R", "Waste Rate (%)/100R", "Notes/100L"}));
        CString strTitle;
        v->GetWindowText(strTitle);
        EXPECT_EQ(strTitle, TranslateText(c.nFlag ? "ReverseBomTree" : "BomTree"));
    }
    // Two calls without clearing: two roots under one set of columns.
    v->DeleteAllItems();
    FillBom(*v, "C", 1, 0);
    FillBom(*v, "E", 2, 0);
    EXPECT_EQ(Cells(*v, 4), (Strings{"C|Clip||1.0000", "E|Edge||2.0000"}));
    EXPECT_EQ(Header(*v).size(), 6u);
    EXPECT_EQ(TakeBoxes(), Strings());

    // A zero quantity in the reverse tree shows 0 and stops there.
    Bom("E", "D", 0);
    v->DeleteAllItems();
    FillBom(*v, "D", 6, 1);
    // E uses 0 of D, so 6 / 0 has no answer and the item shows 0.0000, while the branch through B
    // keeps its values.
    EXPECT_EQ(Cells(*v, 4),
              (Strings{"D|Disc||6.0000", ".B|Base||2.0000", "..A|Arm||1.0000", ".E|Edge||0.0000"}));

    // A loop: A under B is shown once more, then the message, and the rest
    // of B's rows are not shown.
    Bom("B", "A", 1);
    Bom("B", "Z", 1);
    v->DeleteAllItems();
    FillBom(*v, "A", 1, 0);
    // D is missing too although it was stored before A, so B's rows are not read in the order they
    // were stored. The stop ends B's rows only: C, next to B under A, still appears.
    EXPECT_EQ(Cells(*v, 1), (Strings{"A", ".B", "..A", ".C"}));
    CString strLoop;
    strLoop.Format(TranslateText("Mate(%s) is EXIST in Bom Loop,please correct it.").GetString(),
                   "A");
    EXPECT_EQ(TakeBoxes(), Strings{strLoop.GetString()});
}

TEST_P(BOMViewTest, TheTreeAsAUserSeesIt)
{
    RequestCase();
    Build().Mate("A1", {.name = "Arm"}).Mate("B1", {.name = "Base"});
    Bom("A1", "B1", 2);
    for (int nCodePage : {437, 936})
    {
        // The view is opened after the language is set and closed at the end of each round, so its
        // captions are made in that round's language.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string suffix = nCodePage == 936 ? "-chs.png" : "-eng.png";
        auto* v = OpenTree();
        ASSERT_NE(v, nullptr);
        FillBom(*v, "A1", 1, 0);
        v->GetTreeCtrl().Expand(v->GetTreeCtrl().GetRootItem(), TVE_EXPAND);
        Picture(*m_pFrame, "bom-tree" + suffix);
        FillRequests(*v, "S1");
        // Follows the first child at each level, P to A to C, which opens this whole tree because
        // it has one branch.
        for (HTREEITEM h = v->GetTreeCtrl().GetRootItem(); h; h = v->GetTreeCtrl().GetChildItem(h))
            v->GetTreeCtrl().Expand(h, TVE_EXPAND);
        Picture(*m_pFrame, "request-tree" + suffix);
        CloseAll();
    }
    // The language table is shared beyond this test, so it is put back to 437 for whatever runs
    // next.
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

// The TEST_P bodies above run only for parameters bound to the fixture, so a new fixture needs a
// line like this too.
FAB_BUSINESS_PROVIDERS(BOMViewTest);
