// The four stock pages in their lists and editors: New from the list with
// the stored layout and with the default header, lines typed and saved,
// Check and Uncheck from the list and from an editor that belongs to no
// list, a refused page rolled back while the next goes on, each list
// showing only its kind, the two lists of every stock page and line, and
// the stock-in journal page, which saves its header and lines unchecked.
#include "StockTest.h"

#include "common/LanguageTable.h"
#include "grid/tests/PumpMessages.h"
#include "modules/stock/StockLineGrids.h"
#include "modules/stock/StockPageDlgs.h"
#include "modules/stock/StockPageViews.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/SysColors.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{

using Strings = std::vector<std::string>;

// The colour of a client point of the window as it is shown.
COLORREF PixelOf(CWnd& w, int x, int y)
{
    RunUntilIdle();
    ::UpdateWindow(::GetAncestor(w.m_hWnd, GA_ROOT));
    HDC hdc = ::GetDC(w.m_hWnd);
    const COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(w.m_hWnd, hdc);
    return c;
}

struct Kind
{
    const CRuntimeClass* pList;
    const CRuntimeClass* pEditor;
    const CRuntimeClass* pGrid;
    const char* pszTitle;
    const char* pszLayout;
    int nTypeCode;
    std::vector<int> stockIds; // the stock combos of the default header
};

const Kind kKinds[] = {
    {RUNTIME_CLASS(CInOutView), RUNTIME_CLASS(CInOutDlg), RUNTIME_CLASS(CInOutDtlGrid), "Exchange",
     "Form_8", 4, {253, 254}},
    {RUNTIME_CLASS(CStockCheckView), RUNTIME_CLASS(CStockCheckDlg),
     RUNTIME_CLASS(CStockCheckDtlGrid), "Stock Check", "Form_5", 8, {254}},
    {RUNTIME_CLASS(CStockInitView), RUNTIME_CLASS(CStockInitDlg), RUNTIME_CLASS(CStockInitDtlGrid),
     "OnHand Initial", "Form_31", 2048, {254}},
    {RUNTIME_CLASS(CGoodBadView), RUNTIME_CLASS(CGoodBadDlg), RUNTIME_CLASS(CGoodBadDtlGrid),
     "GoodBad Exchange", "Form_46", 16384, {254}},
};

class StockPagesTest : public StockTest
{
protected:
    // The list of the kind, and the editor its New opens.
    CBasicInOutView* OpenList(const Kind& k)
    {
        return Open<CBasicInOutView>(k.pList);
    }
    CBasicInOutDlg* NewFromList(const Kind& k)
    {
        CBasicInOutView* pList = OpenList(k);
        if (!pList) return nullptr;
        pList->GetGrid()->OnNewRecord();
        RunUntilIdle();
        auto* v = dynamic_cast<CBasicInOutDlg*>(m_pFrame->GetActiveView());
        return v && v->IsKindOf(k.pEditor) ? v : nullptr;
    }
    static CDLDBGrid* Lines(CDataInputView& v)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(kInOutDetailGridId));
    }
    // A new page of the kind, the only one of the account: code K1, stock B.
    // Its lines' grid; null when the editor did not open.
    CDLDBGrid* NewPageOnB(const Kind& k, CBasicInOutDlg*& v)
    {
        Exec("DELETE FROM InOutDtl");
        Exec("DELETE FROM InOut");
        v = NewFromList(k);
        if (!v) return nullptr;
        Type(*v, 248, "K1");
        Type(*v, 254, "B");
        return Lines(*v);
    }
};

TEST_P(StockPagesTest, NewFromTheListOpensTheStoredLayoutAndWithoutItTheDefaultHeader)
{
    // The size the percentages of the rectangles were given for.
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const Kind& k : kKinds)
    {
        SCOPED_TRACE(k.pszTitle);
        CBasicInOutDlg* v = NewFromList(k);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(v->m_strFormTitle, k.pszTitle);
        EXPECT_EQ(v->GetTypeCodeValue(), std::to_string(k.nTypeCode).c_str());
        CDbObject* pGrid = v->FindDbObjectByID(kInOutDetailGridId);
        ASSERT_NE(pGrid, nullptr);
        EXPECT_TRUE(pGrid->GetCtrlWnd()->IsKindOf(k.pGrid));
        const int nStored = v->GetDbObjectCount();
        EXPECT_GE(nStored, 7);
        m_pFrame->CloseAllViews();
        RunUntilIdle();

        Exec(CString("DELETE FROM ") + k.pszLayout);
        v = NewFromList(k);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TakeBoxes(), Strings());
        std::vector<int> ids = {248, 252, 255, 256, 249, 201};
        ids.insert(ids.end(), k.stockIds.begin(), k.stockIds.end());
        ASSERT_EQ(v->GetDbObjectCount(), static_cast<int>(ids.size()));
        for (int nID : ids)
            EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
        pGrid = v->FindDbObjectByID(kInOutDetailGridId);
        EXPECT_TRUE(pGrid->GetCtrlWnd()->IsKindOf(k.pGrid));
        EXPECT_EQ(pGrid->X2, "7.5490%");
        EXPECT_EQ(pGrid->Y2, "25.3707%");
        EXPECT_EQ(pGrid->W2, "85.7843%");
        EXPECT_EQ(pGrid->H2, "35.7496%");
        CDbObject* pStock = v->FindDbObjectByID(k.stockIds[0]);
        EXPECT_EQ(pStock->GetClassName(), "CStkNameCombo");
        EXPECT_EQ(pStock->X2, "16.6667%");
        EXPECT_EQ(pStock->Y2, "18.6161%");
        EXPECT_EQ(pStock->ExtWidth, 650);
        EXPECT_EQ(v->GetSubPageCount(), 1);
        EXPECT_EQ(Overlaps(*v), Strings());
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(StockPagesTest, TheDefaultHeadersCaptionTheirStocks)
{
    const std::pair<int, const char*> expected[] = {
        {253, "Out Stock"}, {254, "Stock To Check"}, {254, "仓库"}, {254, "In Stock"}};
    for (size_t i = 0; i < std::size(kKinds); ++i)
    {
        Exec(CString("DELETE FROM ") + kKinds[i].pszLayout);
        CBasicInOutDlg* v = NewFromList(kKinds[i]);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->FindDbObjectByID(expected[i].first)->Caption, expected[i].second);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

TEST_P(StockPagesTest, LinesTypedIntoTheGridAreSavedWithTheDefaultLotAndWorkProcedure)
{
    Build().Stock("A").Stock("B").Mate("M1").Mate("M2");
    for (const Kind& k : kKinds)
    {
        SCOPED_TRACE(k.pszTitle);
        CBasicInOutDlg* v = nullptr;
        CDLDBGrid* g = NewPageOnB(k, v);
        ASSERT_NE(g, nullptr);
        TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "3"}});
        TypeLine(*g, {{"MateCode", "M2"}, {"Lot", "L7"}, {"Qty", "1"}, {"BadQty", "2"}});
        ASSERT_EQ(v->Save(), 1);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || WP FROM InOutDtl WHERE "
                         "InOutCode='K1' ORDER BY MateCode"),
                  (Strings{"M1/P01/AllWP", "M2/L7/AllWP"}));
        EXPECT_EQ(Number("SELECT TypeCode FROM InOut WHERE Code='K1'"), k.nTypeCode);
        EXPECT_EQ(Text("SELECT InStock FROM InOut WHERE Code='K1'"), "B");
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

// Two lines of one material in two lots, typed key by key on every kind:
// each line keeps what was typed into it.
TEST_P(StockPagesTest, TwoLinesOfOneMaterialInTwoLotsKeepWhatWasTypedOnEveryKind)
{
    Build().Stock("B").Mate("M1");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const Kind& k : kKinds)
    {
        SCOPED_TRACE(k.pszTitle);
        CBasicInOutDlg* v = nullptr;
        CDLDBGrid* g = NewPageOnB(k, v);
        ASSERT_NE(g, nullptr);
        TypeLineByKeys(*g, {{"MateCode", "M1"}, {"Lot", "L1"}, {"Qty", "4"}});
        TypeLineByKeys(*g, {{"MateCode", "M1"}, {"Lot", "L2"}, {"Qty", "3"}});
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || CAST(Qty AS INTEGER) FROM "
                         "InOutDtl WHERE InOutCode='K1' ORDER BY ID"),
                  (Strings{"M1/L1/4", "M1/L2/3"}));
        ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

// A second line of a material whose first line kept the default lot is not
// refused as its material is typed: it waits for its own lot, and with one
// typed both lines are kept. Left at the first line's lot and work
// procedure, it is refused as its next cell is left, naming both.
TEST_P(StockPagesTest, ASecondLineOfAMaterialIsJudgedByItsWholeKeyOnceItsLotCanBeTyped)
{
    Build().Stock("B").Mate("LEG");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const Kind& k : kKinds)
    {
        SCOPED_TRACE(k.pszTitle);
        CBasicInOutDlg* v = nullptr;
        CDLDBGrid* g = NewPageOnB(k, v);
        ASSERT_NE(g, nullptr);
        TypeLineByKeys(*g, {{"MateCode", "LEG"}, {"Qty", "4"}});
        TypeLineByKeys(*g, {{"MateCode", "LEG"}, {"Lot", "L2"}, {"Qty", "3"}});
        EXPECT_EQ(TakeBoxes(), Strings());
        const char* const pszLines = "SELECT MateCode || '/' || Lot || '/' || WP || '/' || "
                                     "CAST(Qty AS INTEGER) FROM InOutDtl WHERE InOutCode='K1' "
                                     "ORDER BY ID";
        EXPECT_EQ(Column(pszLines), (Strings{"LEG/P01/AllWP/4", "LEG/L2/AllWP/3"}));

        // A third line of LEG left at the default lot: nothing is said as
        // its material is taken, the quantity's cell refuses it.
        const int nRow = g->GetCurRow();
        ASSERT_EQ(g->GetRowState(nRow), GridRowBlank);
        ASSERT_EQ(g->GetCurCol(), g->GetFieldIndex("MateCode"));
        TypeText("LEG");
        DeliverInput();
        PressKey(VK_TAB);
        DeliverInput();
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(g->GetCurRow(), nRow);
        for (int n = 0; n < g->GetFieldCount() && g->GetCurCol() != g->GetFieldIndex("Qty"); ++n)
        {
            PressKey(VK_TAB);
            DeliverInput();
        }
        TypeText("2");
        DeliverInput();
        PressKey(VK_TAB);
        DeliverInput();
        EXPECT_EQ(TakeBoxes(), (Strings{"Line 3: LEG in lot P01 at work procedure All Procedures "
                                        "is on another line already. Change this line or that "
                                        "one."}));
        EXPECT_EQ(Column(pszLines), (Strings{"LEG/P01/AllWP/4", "LEG/L2/AllWP/3"}));
        m_boxes.PushAnswer(IDNO);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        TakeBoxes();
    }
}

// A line typed on a transfer is proposed the newest lot its material holds
// in the stock the goods leave: not a newer lot that holds nothing there or
// holds goods only in another stock. A material without such a lot keeps
// the default lot.
TEST_P(StockPagesTest, ATypedTransferLineIsProposedTheNewestLotHeldInItsOutStock)
{
    Build()
        .Stock("A")
        .Stock("B")
        .Mate("BOARD")
        .Mate("LEG")
        .Lot("BOARD", "L1", 10, 2)
        .Lot("BOARD", "L2", 6, 2)
        .Lot("BOARD", "L3", 0, 2)
        .OnHand("A", "BOARD", "L1", 5)
        .OnHand("B", "BOARD", "L2", 3)
        .OnHand("A", "BOARD", "L3", 0);
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    CBasicInOutDlg* v = nullptr;
    CDLDBGrid* g = NewPageOnB(kKinds[0], v);
    ASSERT_NE(g, nullptr);
    Type(*v, 253, "A");
    TypeLineByKeys(*g, {{"MateCode", "BOARD"}, {"Qty", "2"}});
    EXPECT_EQ(g->GetCellTextByName(0, "Lot"), "L1");
    TypeLineByKeys(*g, {{"MateCode", "LEG"}, {"Qty", "1"}});
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || CAST(Qty AS INTEGER) FROM InOutDtl "
                     "WHERE InOutCode='K1' ORDER BY ID"),
              (Strings{"BOARD/L1/2", "LEG/P01/1"}));
}

// A stock check's line takes the count's difference to the books: its
// column says so, and the stock's on-hand of the line stands beside it as
// soon as the material and lot are in, so a user who counted 61 of the 65 on
// hand types -4, not 61. In English and Chinese.
TEST_P(StockPagesTest, AStockCheckLineShowsTheOnHandBesideTheDifferenceItTakes)
{
    Build()
        .Stock("A")
        .Stock("B")
        .Mate("M1")
        .Mate("M2")
        .OnHand("B", "M1", "L1", 65)
        .OnHand("A", "M1", "L1", 7);
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    const Kind& k = kKinds[1];
    const struct
    {
        int nCodePage;
        const char *pszDifference, *pszOnHand, *pszPicture;
    } languages[] = {{437, "Difference", "On Hand", "stock-check-eng.png"},
                     {936, "数量差异", "库存", "stock-check-chs.png"}};
    for (const auto& l : languages)
    {
        SCOPED_TRACE(l.nCodePage);
        GetLangTable().SetLanguage(l.nCodePage, FALSE);
        CBasicInOutDlg* v = nullptr;
        CDLDBGrid* g = NewPageOnB(k, v);
        ASSERT_NE(g, nullptr);
        const int nQty = g->GetFieldIndex("Qty");
        const int nOnHand = g->GetFieldIndex("OnHandQty");
        ASSERT_EQ(nOnHand, nQty + 1);
        EXPECT_EQ(g->GetFieldCaption(nQty), l.pszDifference);
        EXPECT_EQ(g->GetFieldCaption(nOnHand), l.pszOnHand);
        EXPECT_FALSE(g->IsColumnEditable(nOnHand));
        auto onHand = [&](int nRow) { return std::atof(g->GetCellText(nRow, nOnHand)); };

        // The material and lot in: stock B's 65 shows before the difference.
        TypeLine(*g, {{"MateCode", "M1"}, {"Lot", "L1"}});
        const int nRow = g->GetRowCount() - 1;
        g->OnCellCommitted(nRow);
        EXPECT_EQ(onHand(nRow), 65);
        g->SetCellText(nRow, nQty, "-4");
        g->SetRowState(nRow, GridRowChanged);
        EXPECT_TRUE(g->OnCellCommitted(nRow));
        EXPECT_EQ(onHand(nRow), 65);
        EXPECT_EQ(Number("SELECT Qty FROM InOutDtl WHERE InOutCode='K1'"), -4);
        // A material the stock holds none of.
        TypeLine(*g, {{"MateCode", "M2"}, {"Lot", "L1"}, {"Qty", "2"}});
        EXPECT_TRUE(g->OnCellCommitted(nRow + 1));
        EXPECT_EQ(g->GetCellText(nRow + 1, nOnHand).IsEmpty(), FALSE);
        EXPECT_EQ(onHand(nRow + 1), 0);
        ASSERT_EQ(v->Save(), 1);
        EXPECT_EQ(TakeBoxes(), Strings());
        Picture(*v, l.pszPicture);

        // Read again from the stored page: the on-hand of the stock it names.
        g->Requery();
        ASSERT_EQ(g->GetRowCount() >= 2, true);
        EXPECT_EQ(onHand(0), 65);
        EXPECT_EQ(std::atof(g->GetCellText(0, nQty)), -4);
        EXPECT_EQ(Number("SELECT SUM(Qty) FROM InOutDtl WHERE InOutCode='K1'"), -2);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
    GetLangTable().SetLanguage(437, FALSE);
}

// Every stock page's line grid holds hidden written columns (the
// production codes) after its shown ones. Tab and Right stop, line by line,
// in each shown editable column and only there; Shift+Tab and Left go back
// through the same columns. Tab or Right past the last one of a filled last
// line starts a new line at its material; Shift+Tab or Left from there goes
// back to the last stop of the line before.
TEST_P(StockPagesTest, TabAndTheArrowsStopOnlyInShownEditableColumns)
{
    Build().Stock("B").Mate("M1");
    for (const Kind& k : kKinds)
    {
        SCOPED_TRACE(k.pszTitle);
        CBasicInOutDlg* v = nullptr;
        CDLDBGrid* g = NewPageOnB(k, v);
        ASSERT_NE(g, nullptr);
        std::vector<int> shown; // the shown editable columns, left to right
        for (int nCol = 0; nCol < g->GetFieldCount(); ++nCol)
            if (g->GetFieldInfo(nCol).IsEditable && !g->GetFieldInfo(nCol).IsHidden)
                shown.push_back(nCol);
        ASSERT_GE(shown.size(), 2u);
        const int nHidden = g->GetFieldIndex("SaleCode");
        ASSERT_TRUE(g->GetFieldInfo(nHidden).IsHidden && nHidden > shown.back())
            << "a hidden column after the last shown one";
        TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "1"}});
        const std::vector<int> back(shown.rbegin(), shown.rend());
        const struct
        {
            const char* pszKey;
            UINT vk;
            UINT modifiers;
            const std::vector<int>& expected;
        } keys[] = {{"Tab", VK_TAB, ModNone, shown},
                    {"Right", VK_RIGHT, ModNone, shown},
                    {"Shift+Tab", VK_TAB, ModShift, back},
                    {"Left", VK_LEFT, ModNone, back}};
        for (const auto& key : keys)
        {
            SCOPED_TRACE(key.pszKey);
            // Forward from the first stop of line 1, back from the last
            // stop of line 2; the keys are pressed until the line changes.
            const bool bBack = key.expected.front() == shown.back();
            const int nStartRow = bBack ? 1 : 0;
            if (bBack && g->GetRowCount() < 2) g->AddRow();
            g->SetFocus();
            g->SetCurCell(nStartRow, key.expected.front());
            RunUntilIdle();
            std::vector<int> stops{g->GetCurCol()};
            for (int n = 0; n < g->GetFieldCount() && g->GetCurRow() == nStartRow; ++n)
            {
                PressKey(key.vk, key.modifiers);
                PumpWaitingMessages();
                stops.push_back(g->GetCurCol());
            }
            ASSERT_NE(g->GetCurRow(), nStartRow) << "the keys left the line";
            // The key that left the line stopped in the other line's first
            // stop on that side: the material, or the last shown column.
            std::vector<int> expected = key.expected;
            expected.push_back(bBack ? shown.back() : shown.front());
            EXPECT_EQ(stops, expected);
            EXPECT_EQ(g->GetCurRow(), bBack ? 0 : 1);
            EXPECT_EQ(g->GetRowCount(), 2) << "one new line at most";
        }
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

// Once the system is started, a new opening stock page says at once that
// opening stock can no longer be entered, and takes nothing: not after a
// whole page was typed and saved, at its check. Before the start it is an
// ordinary page.
TEST_P(StockPagesTest, ANewOpeningPageAfterTheStartSaysSoAtOnce)
{
    Build().Stock("A").Mate("M1");
    const Kind& init = kKinds[2];
    for (int nState : {1, 0})
    {
        SCOPED_TRACE(nState);
        Exec(CString("UPDATE UserInfo SET CurAccState=") + (nState ? "1" : "0"));
        CBasicInOutDlg* v = NewFromList(init);
        ASSERT_NE(v, nullptr);
        const Strings boxes = TakeBoxes();
        if (nState)
        {
            EXPECT_EQ(boxes, Strings{"The system is started: opening stock can no longer be "
                                     "entered or checked."});
            EXPECT_TRUE(v->IsReadOnly());
            EXPECT_FALSE(Lines(*v)->IsEditable()) << "no line can be typed";
            // Code and Stock take no keys and look it, on the face colour
            // of the greyed Date; the grid takes no line.
            for (int nID : {kKeyFieldCtrlId, kInStockCtrlId})
            {
                SCOPED_TRACE(nID);
                CWnd* pField = v->GetDlgItem(nID);
                ASSERT_NE(pField, nullptr);
                EXPECT_TRUE(pField->GetStyle() & ES_READONLY);
                CString strBefore, strAfter;
                pField->GetWindowText(strBefore);
                pField->SetFocus();
                TypeText("Z9");
                PumpWaitingMessages();
                pField->GetWindowText(strAfter);
                EXPECT_EQ(strAfter, strBefore);
                EXPECT_EQ(PixelOf(*pField, 2, 2), ::GetSysColor(COLOR_3DFACE));
            }
            CDLDBGrid* g = Lines(*v);
            g->SetFocus();
            g->SetCurCell(0, g->GetFieldIndex("Qty"));
            TypeText("7");
            PressKey(VK_RETURN);
            PumpWaitingMessages();
            EXPECT_EQ(g->GetRowCount(), 0);
            EXPECT_FALSE(v->HasUnsavedChanges());
            Picture(*v, "opening-stock-started-eng.png");
        }
        else
        {
            EXPECT_EQ(boxes, Strings());
            EXPECT_FALSE(v->IsReadOnly());
            Type(*v, 248, "K1");
            Type(*v, 254, "A");
            TypeLine(*Lines(*v), {{"MateCode", "M1"}, {"Qty", "3"}});
            ASSERT_EQ(v->Save(), 1);
        }
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
    EXPECT_EQ(Count("InOut"), 1);
    // The page saved before the start opens read-only once it is started.
    Exec("UPDATE UserInfo SET CurAccState=1");
    auto* v = Open<CStockInitDlg>(RUNTIME_CLASS(CStockInitDlg), "OnHand Initial", "K1");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsReadOnly());
    EXPECT_EQ(TakeBoxes(), Strings());
    m_pFrame->CloseAllViews();
    RunUntilIdle();

    // The new page after the start in Chinese.
    GetLangTable().SetLanguage(936, FALSE);
    CBasicInOutDlg* pChinese = NewFromList(init);
    ASSERT_NE(pChinese, nullptr);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    Picture(*pChinese, "opening-stock-started-chs.png");
    m_pFrame->CloseAllViews();
    RunUntilIdle();
    GetLangTable().SetLanguage(437, FALSE);
}

TEST_P(StockPagesTest, PagesAreCheckedFromTheirListAndFromAnEditorWithoutAList)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build().Stock("A").Stock("B").Mate("M1").OnHand("A", "M1", "P01", 10).OnHand("B", "M1", "P01",
                                                                                 10);
    struct Case
    {
        const Kind& kind;
        CPageSpec spec;
        const char* pszOnHand; // the on-hand that shows the page was posted
        double dChecked, dUnchecked;
    } cases[] = {
        {kKinds[0], {.typeCode = "4", .inStock = "B", .outStock = "A"},
         "SELECT Qty FROM OnHand WHERE StockCode='A'", 7, 10},
        {kKinds[1], {.typeCode = "8", .inStock = "B"},
         "SELECT Qty FROM OnHand WHERE StockCode='B'", 13, 10},
        // Opening stock adds to the on-hand and takes it back on uncheck.
        {kKinds[2], {.typeCode = "2048", .inStock = "B"},
         "SELECT Qty FROM OnHand WHERE StockCode='B'", 13, 10},
        {kKinds[3], {.typeCode = "16384", .inStock = "B"},
         "SELECT Qty FROM OnHand WHERE StockCode='B'", 7, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.pszTitle);
        Build().StockPage("K1", c.spec).StockLine("K1", "M1", "P01", 3);
        Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");

        CBasicInOutView* pList = OpenList(c.kind);
        ASSERT_NE(pList, nullptr);
        RunListCommand(*pList, ID_LIST_CHECK);
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 1);
        EXPECT_EQ(Number(c.pszOnHand), c.dChecked);
        EXPECT_TRUE(AccountReconciles(Conn()));
        RunListCommand(*pList, ID_LIST_UNCHECK);
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 0);
        EXPECT_EQ(Number(c.pszOnHand), c.dUnchecked);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        TakeBoxes();

        // An editor opened from the list whose list tab closed first, and
        // one opened by itself, check through their kind's routine.
        CBasicInOutView* pOpener = OpenList(c.kind);
        ASSERT_NE(pOpener, nullptr);
        pOpener->GetGrid()->Requery();
        pOpener->GetGrid()->EditRecord("K1");
        RunUntilIdle();
        auto* v = dynamic_cast<CBasicInOutDlg*>(m_pFrame->GetActiveView());
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->IsKindOf(c.kind.pEditor));
        m_pFrame->ActiveView(c.kind.pList);
        RunUntilIdle();
        m_pFrame->CloseActiveView();
        RunUntilIdle();
        ASSERT_EQ(m_pFrame->GetActiveView(), v);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 1);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdUncheck);
        RunUntilIdle();
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 0);
        m_pFrame->CloseAllViews();
        RunUntilIdle();

        v = Open<CBasicInOutDlg>(c.kind.pEditor, c.kind.pszTitle, "K1");
        ASSERT_NE(v, nullptr);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 1);
        EXPECT_EQ(Number(c.pszOnHand), c.dChecked);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdUncheck);
        RunUntilIdle();
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 0);
        EXPECT_EQ(Number(c.pszOnHand), c.dUnchecked);
        for (const std::string& box : TakeBoxes())
            EXPECT_EQ(box.find("No check routine"), std::string::npos) << box;
        EXPECT_TRUE(AccountReconciles(Conn()));
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        Exec("DELETE FROM InOutDtl");
        Exec("DELETE FROM InOut");
        Exec("DELETE FROM StockInOutTrans");
    }
}

// A page deleted from its list while its editor's tab stays open: Check
// asks nothing, says that the page no longer exists and closes the tab.
TEST_P(StockPagesTest, CheckingAPageDeletedMeanwhileSaysItIsGoneAndClosesItsTab)
{
    Build().Stock("A").Stock("B").Mate("M1").OnHand("A", "M1", "P01", 10);
    const Kind& k = kKinds[0];
    Build()
        .StockPage("K1", {.typeCode = "4", .inStock = "B", .outStock = "A"})
        .StockLine("K1", "M1", "P01", 3);
    CBasicInOutView* pList = OpenList(k);
    ASSERT_NE(pList, nullptr);
    pList->GetGrid()->Requery();
    pList->GetGrid()->EditRecord("K1");
    RunUntilIdle();
    auto* v = dynamic_cast<CBasicInOutDlg*>(m_pFrame->GetActiveView());
    ASSERT_NE(v, nullptr);
    m_pFrame->ActiveView(k.pList);
    RunUntilIdle();
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    g.SelectRow(0, TRUE);
    m_boxes.PushAnswer(IDYES);
    g.DeleteSelectedRecords();
    RunUntilIdle();
    ASSERT_EQ(Count("InOut"), 0);
    TakeBoxes();

    // Back in the editor's tab, whose list still stands.
    ASSERT_EQ(m_pFrame->ActiveView(k.pEditor, nullptr, "K1"), v);
    RunUntilIdle();
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, kCmdCheck);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings{"Page K1 no longer exists: it was deleted. Its tab is closed."});
    EXPECT_EQ(m_pFrame->GetActiveView(), pList);
    EXPECT_EQ(Count("InOut"), 0);
    EXPECT_EQ(Count("StockInOutTrans"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockPagesTest, ARefusedPageRollsBackAndTheNextSelectedPageGoesOn)
{
    Build().Stock("A").Stock("B").Mate("M1").OnHand("A", "M1", "P01", 5);
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    struct Case
    {
        const char* pszWhy;
        const Kind& kind;
        CPageSpec bad, good;
        const char* pszBefore; // run before the check
    } cases[] = {
        {"short stock", kKinds[0], {.typeCode = "4", .inStock = "B", .outStock = "A"},
         {.typeCode = "4", .inStock = "B", .outStock = "A"}, ""},
        {"no stock", kKinds[1], {.typeCode = "8"}, {.typeCode = "8", .inStock = "B"}, ""},
        {"after the start", kKinds[2], {.typeCode = "2048", .inStock = "B"},
         {.typeCode = "2048", .inStock = "B"}, "UPDATE UserInfo SET CurAccState=1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        Exec("UPDATE UserInfo SET CurAccState=0");
        Build().StockPage("K1", c.bad).StockPage("K2", c.good);
        // K1 asks for more than the stock holds; K2 for what it holds.
        Build().StockLine("K1", "M1", "P01", 50).StockLine("K2", "M1", "P01", 2);
        Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");
        if (*c.pszBefore) Exec(c.pszBefore);
        CBasicInOutView* pList = OpenList(c.kind);
        ASSERT_NE(pList, nullptr);
        RunListCommand(*pList, ID_LIST_CHECK);
        const Strings boxes = TakeBoxes();
        EXPECT_GE(boxes.size(), 2u);
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 0);
        const double dExpected = c.kind.nTypeCode == 2048 ? 0 : 1;
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K2'"), dExpected);
        EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans WHERE InOutCode='K1'"), 0);
        EXPECT_TRUE(AccountReconciles(Conn()));
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        // Back to where the next case starts.
        Exec("UPDATE UserInfo SET CurAccState=0");
        if (dExpected == 1)
        {
            CBasicInOutView* pAgain = OpenList(c.kind);
            pAgain->GetGrid()->Requery();
            RunListCommand(*pAgain, ID_LIST_UNCHECK);
            m_pFrame->CloseAllViews();
            RunUntilIdle();
        }
        TakeBoxes();
        Exec("DELETE FROM InOutDtl");
        Exec("DELETE FROM InOut");
        Exec("DELETE FROM StockInOutTrans");
    }
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='A'"), 5);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockPagesTest, EachListShowsItsKindAndTheOverviewListsShowEverything)
{
    Build().Stock("A").Stock("B").Mate("M1", {.name = "Bolt"});
    const char* kinds[] = {"4", "8", "2048", "16384", "128", "1", "999"};
    for (const char* pszKind : kinds)
    {
        const CString strCode = CString("P") + pszKind;
        Build().StockPage(strCode, {.typeCode = pszKind, .inStock = "B", .outStock = "A"})
            .StockLine(strCode, "M1", "P01", 1, 2);
    }
    // A line whose page is gone (or was never saved) is no page's: no list
    // shows it.
    Build().StockLine("GONE", "M1", "P01", 1);
    for (const Kind& k : kKinds)
    {
        SCOPED_TRACE(k.pszTitle);
        CBasicInOutView* pList = OpenList(k);
        ASSERT_NE(pList, nullptr);
        CDLDBGrid& g = *pList->GetGrid();
        g.Requery();
        ASSERT_EQ(g.GetRowCount(), 1);
        EXPECT_STREQ(g.GetCellText(0, g.GetFieldIndex("Code")),
                     ("P" + std::to_string(k.nTypeCode)).c_str());
        EXPECT_EQ(g.EditorClass, k.pEditor);
        EXPECT_EQ(g.GetTitle(), CString(k.pszTitle) + " List");
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }

    auto* pAll = Open<CAllInOutView>(RUNTIME_CLASS(CAllInOutView));
    ASSERT_NE(pAll, nullptr);
    CDLDBGrid& all = *pAll->GetGrid();
    all.SortText = "InOut.Code";
    all.Requery();
    ASSERT_EQ(all.GetRowCount(), 7);
    std::map<std::string, std::string> types;
    for (int r = 0; r < all.GetRowCount(); ++r)
        types[all.GetCellText(r, all.GetFieldIndex("Code")).str()] =
            all.GetCellText(r, all.GetFieldIndex("TypeName")).str();
    EXPECT_EQ(types["P4"], TranslateText("Exchange").str());
    EXPECT_EQ(types["P999"], "");
    EXPECT_EQ(all.EditorClass, nullptr);
    // Check changes no page and reports none done.
    RunListCommand(*pAll, ID_LIST_CHECK);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut WHERE Checked<>0"), 0);
    EXPECT_EQ(ReconciliationProblems(Conn()),
              std::vector<std::string>{
                  "InOutDtl: 1 lines under 'GONE', but no InOut page holds that code"});
    m_pFrame->CloseAllViews();
    RunUntilIdle();
    TakeBoxes();

    for (bool bPrice : {true, false})
    {
        Allow(8, 0, bPrice);
        auto* pLines = Open<CInOutDtlView>(RUNTIME_CLASS(CInOutDtlView));
        ASSERT_NE(pLines, nullptr);
        CDLDBGrid& lines = *pLines->GetGrid();
        lines.Requery();
        EXPECT_EQ(lines.GetFieldCount(), bPrice ? 14 : 12);
        ASSERT_EQ(lines.GetRowCount(), 7);
        for (int r = 0; r < lines.GetRowCount(); ++r)
        {
            EXPECT_NE(lines.GetCellText(r, lines.GetFieldIndex("InOutCode")), "GONE");
            EXPECT_STRNE(lines.GetCellText(r, lines.GetFieldIndex("InOutDate")), "");
        }
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

// The two overviews open no editor: New and Edit are not offered, and
// neither they nor a double click on a row fall back to a code/name dialog
// over their tables; the page overview offers no check, the line overview
// no delete (its key is the page code).
TEST_P(StockPagesTest, TheOverviewListsOpenNothingAndOfferNoCheckOrLineDelete)
{
    Build().Stock("A").Stock("B").Mate("M1", {.name = "Bolt"});
    Build()
        .StockPage("P4", {.checked = 1, .typeCode = "4", .inStock = "B", .outStock = "A"})
        .StockLine("P4", "M1", "P01", 1, 2);
    struct Overview
    {
        const CRuntimeClass* pClass;
        std::vector<UINT> notOffered;
    };
    const Overview overviews[] = {
        {RUNTIME_CLASS(CAllInOutView),
         {ID_LIST_NEW, ID_LIST_EDIT, ID_LIST_CHECK, ID_LIST_UNCHECK, ID_LIST_FINISH,
          ID_LIST_UNFINISH}},
        {RUNTIME_CLASS(CInOutDtlView), {ID_LIST_NEW, ID_LIST_EDIT, ID_LIST_DELETE}},
    };
    for (const Overview& o : overviews)
    {
        SCOPED_TRACE(o.pClass->m_lpszClassName);
        auto* pList = Open<CDLTreeListView>(o.pClass);
        ASSERT_NE(pList, nullptr);
        CDLDBGrid& g = *pList->GetGrid();
        g.Requery();
        ASSERT_EQ(g.GetRowCount(), 1);
        g.SetCurCell(0, 1);
        g.SelectRow(0, TRUE);
        for (UINT nID : o.notOffered)
            EXPECT_FALSE(AfxIsCommandEnabled(pList, nID, FALSE)) << nID;
        EXPECT_TRUE(AfxIsCommandEnabled(pList, ID_LIST_REFRESH, FALSE));

        NMHDR hdr{g.m_hWnd, IDC_LIST_GRID, static_cast<UINT>(NM_DBLCLK)};
        pList->SendMessage(WM_NOTIFY, IDC_LIST_GRID, reinterpret_cast<LPARAM>(&hdr));
        g.OnNewRecord();
        RunUntilIdle();
        EXPECT_EQ(m_dialogs.GetLog().size(), 0u);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(m_pFrame->GetActiveView(), pList);
        EXPECT_EQ(Count("InOut"), 1);
        EXPECT_EQ(Count("InOutDtl"), 1);
        CloseAll();
    }
}

// The stock-in journal page saves a header and its lines as they were
// entered and offers no check: nothing is posted, and the page opens again
// with its lines.
TEST_P(StockPagesTest, TheStockInJournalPageSavesItsLinesUncheckedAndOpensThemAgain)
{
    Build().Stock("A").Stock("B").Mate("M1").Mate("M2").OnHand("B", "M1", "P01", 4);
    auto* v = Open<CInOutTransDlg>(RUNTIME_CLASS(CInOutTransDlg), "Purchase In", nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(v->m_strTableName, "InOut");
    EXPECT_EQ(v->GetSubPageCount(), 1);
    EXPECT_FALSE(AfxIsCommandEnabled(v, kCmdCheck, FALSE));
    EXPECT_FALSE(AfxIsCommandEnabled(v, kCmdUncheck, FALSE));
    Type(*v, kKeyFieldCtrlId, "J1");
    Type(*v, kInStockCtrlId, "B");
    CDLDBGrid* g = Lines(*v);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->IsKindOf(RUNTIME_CLASS(CInOutDtlGrid)));
    TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "3"}});
    TypeLine(*g, {{"MateCode", "M2"}, {"Lot", "L7"}, {"Qty", "2"}});
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());

    EXPECT_EQ(Text("SELECT InStock FROM InOut WHERE Code='J1'"), "B");
    EXPECT_EQ(Number("SELECT COALESCE(Checked, 0) FROM InOut WHERE Code='J1'"), 0);
    EXPECT_EQ(Text("SELECT COALESCE(TypeCode, '') FROM InOut WHERE Code='J1'"), "");
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot FROM InOutDtl WHERE InOutCode='J1' ORDER BY "
                     "MateCode"),
              (Strings{"M1/P01", "M2/L7"}));
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM InOutDtl WHERE InOutCode='J1'"), 5);
    // Saved, not posted: the stock holds what it held.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans"), 0);
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM OnHand WHERE StockCode='B'"), 4);
    CloseAll();

    v = Open<CInOutTransDlg>(RUNTIME_CLASS(CInOutTransDlg), "Purchase In", "J1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->FindDbObjectByID(kInStockCtrlId)->GetFieldValueStr(), "B");
    g = Lines(*v);
    ASSERT_NE(g, nullptr);
    int nLoaded = 0;
    for (int r = 0; r < g->GetRowCount(); ++r)
        if (g->GetRowState(r) == GridRowLoaded) ++nLoaded;
    EXPECT_EQ(nLoaded, 2);
    EXPECT_EQ(TakeBoxes(), Strings());
    CloseAll();
    EXPECT_TRUE(AccountReconciles(Conn()));
}

} // namespace

FAB_BUSINESS_PROVIDERS(StockPagesTest);
