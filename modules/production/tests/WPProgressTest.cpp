// The work-procedure progress of a produce order: the progress grid's menu
// and its rights, the finish check's order of refusals and the completion
// dialog it opens, the two take tests, the three documents generated from a
// progress row, and the work-procedure return with its dialog.
//
// The fixture: order O (workroom W1) makes 10 of product P (main stock S1)
// through CUT (own, W1), PAINT (outsourced to SUP) and WELD (own, W1); the
// bill of materials uses 2 M1 and 1 M2 at CUT and 1 M3 at WELD.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "common/business/RecordCopy.h"
#include "common/business/RowLock.h"
#include "modules/production/ProduceFinishCheckDlg.h"
#include "modules/production/ProduceOrderGrids.h"
#include "modules/production/ProduceWPGrid.h"
#include "modules/production/WPCommands.h"
#include "modules/production/WPReturnDlg.h"
#include "modules/production/WPTakeState.h"
#include "transmit/PageTransmit.h"
#include "transmit/ProductionCommand.h"
#include "transmit/WPLineMarker.h"
#include "posting/ProduceGoodsCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/res/Menu.h"
#include "resources/production/ProductionResource.h"

namespace
{

using Strings = std::vector<std::string>;

// Records the made pages a command offers to open.
class CRecordingOpener : public IMadePageOpener
{
public:
    // Opens nothing: it joins list class, editor class and page code with spaces, so a test can
    // compare one text, such as "CTakeMate CTakeMateDlg " followed by the code.
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override
    {
        m_opened.push_back(std::string(lpszListClass) + " " + lpszEditorClass + " " +
                           strCode.GetString());
    }
    // Entries add up over a test and are not cleared between commands, so a later command that
    // offers nothing is recognised by an unchanged count.
    Strings m_opened;
};

// Holds one progress grid that is made on first use and reused by the test's commands. Helpers
// write rows straight to the tables, Grid() reads them in, and Command() runs a menu command on a
// step's row; messages and dialogs are answered from queues filled beforehand.
class WPProgressTest : public ProductionTest
{
protected:
    // The routing in WPListDtl and the progress rows list the same three steps in the same order.
    // What counts as the previous step of WELD, namely PAINT, rests on that order, so new steps
    // should be added to both.
    void SetUpAccount() override
    {
        ProductionTest::SetUpAccount();
        Build()
            .Stock("S1")
            .Stock("W1")
            .Supp("SUP")
            .Mate("P", {.name = "Frame", .stockCode = "S1"})
            .Mate("M1", {.stockCode = "S1"})
            .Mate("M2", {.stockCode = "S1"})
            .Mate("M3", {.stockCode = "S1"})
            .ProduceOrder("O", {.checked = 1})
            .ProduceOrderLine("O", "P", 10)
            .Row("UPDATE ProduceOrder SET WorkroomCode='W1' WHERE Code='O'")
            .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES('P', "
                 "'CUT', 0, 'W1', '')")
            .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES('P', "
                 "'PAINT', 1, '', 'SUP')")
            .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES('P', "
                 "'WELD', 0, 'W1', '')");
        // With 10 to produce, CUT needs 20 M1 and 10 M2, WELD needs 10 M3, and PAINT needs no
        // material.
        Bom("M1", 2, "CUT");
        Bom("M2", 1, "CUT");
        Bom("M3", 1, "WELD");
        // Own steps name a workroom and no supplier; the outsourced one, type 1, names a supplier
        // and no workroom.
        Step("CUT", 0, "W1", "", 10);
        Step("PAINT", 1, "", "SUP", 10);
        Step("WELD", 0, "W1", "", 10);
    }

    // The waste rate is a percentage on top of the quantity: 2 per piece for 10 pieces at -5 makes
    // 19 instead of 20.
    void Bom(const char* pszMate, double dQty, const char* pszWP, double dWaste = 0)
    {
        Build().Row(
            "INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('P', ?, ?, ?, ?)",
            {_variant_t(pszMate), _variant_t(dQty), _variant_t(dWaste), _variant_t(pszWP)});
    }
    // A progress row of P in O (parent pszParent) at the work procedure.
    void Step(const char* pszWP, int nType, const char* pszWorkroom, const char* pszExtSupp,
              double dToProduce, double dGood = 0, double dBad = 0, const char* pszParent = "",
              const char* pszMate = "P")
    {
        // FinishedQty is stored as good plus bad, so 6 and 2 give 8. The three fixed dates differ
        // on purpose within the row: later tests recognise from a made page's date which of them
        // it was taken from.
        Build().Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, SaleCode, TopProdCode, "
                    "ParentMateCode, MateCode, Lot, WP, ProduceType, Workroom, ExtSupp, BeginDate, "
                    "FinishDate, InFactFinishDate, ToProduceQty, FinishedQty, FinishedGood, "
                    "FinishedBad, Checked) VALUES('O', '', '', ?, ?, 'P01', ?, ?, ?, ?, "
                    "'2026-03-02', '2026-03-09', '2026-03-05', ?, ?, ?, ?, 1)",
                    {_variant_t(pszParent), _variant_t(pszMate), _variant_t(pszWP),
                     _variant_t(nType), _variant_t(pszWorkroom), _variant_t(pszExtSupp),
                     _variant_t(dToProduce), _variant_t(dGood + dBad), _variant_t(dGood),
                     _variant_t(dBad)});
    }
    // A stock page of the order and a line on it.
    void Page(const char* pszCode, int nKind, int nChecked, const char* pszOut, const char* pszIn)
    {
        // The kind is given as a number but stored as text in TypeCode.
        CString strKind;
        strKind.Format("%d", nKind);
        // The order's code goes into PageCode, which ties the page to order O. Note the arguments:
        // the stock the goods leave comes before the one they enter.
        Build()
            .StockPage(
                pszCode,
                {.checked = nChecked, .typeCode = strKind, .inStock = pszIn, .outStock = pszOut})
            .Row("UPDATE InOut SET PageCode='O' WHERE Code=?", {_variant_t(pszCode)});
    }
    void Line(const char* pszPage, const char* pszMate, const char* pszLot, const char* pszWP,
              double dQty, const CString& strNotes = "", const char* pszParent = "",
              double dBad = 0)
    {
        // Only parent, material, lot, step and quantities vary; sale and top product stay empty,
        // as in the progress rows written by Step. The notes can carry the marker that assigns a
        // material line to a step.
        Build().Row("INSERT INTO InOutDtl(InOutCode, SaleCode, TopProdCode, ParentMateCode, "
                    "MateCode, Lot, WP, Qty, BadQty, Notes) VALUES(?, '', '', ?, ?, ?, ?, ?, ?, ?)",
                    {_variant_t(pszPage), _variant_t(pszParent), _variant_t(pszMate),
                     _variant_t(pszLot), _variant_t(pszWP), _variant_t(dQty), _variant_t(dBad),
                     _variant_t(strNotes.GetString())});
    }
    // The item as a line marker describes it: product P in lot P01 with its other keys empty,
    // differing only in the step.
    static CWPLineItem Item(const char* pszWP) { return {"", "", "", "P", "P01", pszWP}; }

    // The progress grid of order O, not editable, its made pages recorded.
    CProduceWPGrid& Grid()
    {
        // The window is created once per test, while the code below runs on each call, so a caller
        // gets rows that reflect the latest SQL changes.
        if (!m_pGrid)
        {
            m_pGrid = std::make_unique<CProduceWPGrid>();
            EXPECT_TRUE(m_pGrid->Create(CRect(0, 0, 800, 300), m_pFrame, 203, nullptr,
                                        WS_CHILD | WS_VISIBLE));
            // Made pages go to the recorder instead of opening views. The grid keeps a plain
            // pointer to it, so the grid has to go before the fixture's members do.
            m_pGrid->m_pMadePageOpener = &m_opener;
        }
        // The order code must be linked before the requery that depends on it. Read-only comes
        // last because the commands are offered only while the grid can't be edited.
        m_pGrid->SetLinkValue(0, "O");
        m_pGrid->Requery();
        m_pGrid->SetReadOnly(TRUE);
        return *m_pGrid;
    }
    // The grid's current row set to the work procedure's (of parent "").
    CWPProgressRow At(const char* pszWP)
    {
        // Requeries through Grid() and then looks for the step among rows without a parent, so
        // steps of the same name belonging to a sub-item are passed over.
        CProduceWPGrid& g = Grid();
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetCellTextByName(r, "WP") == pszWP &&
                g.GetCellTextByName(r, "ParentMateCode").IsEmpty())
            {
                g.SetCurCell(r, 1);
                return ReadWPProgressRow(g, r);
            }
        // The failure is recorded without stopping the test, and an empty row is returned, so
        // follow-on failures can appear after this one.
        ADD_FAILURE() << "no row " << pszWP;
        return {};
    }
    // Selects the row and sends the command as the menu would. Grid() requeries a second time
    // here, so the row chosen by At() has to stay current through a requery. SendMessage returns
    // when the command is done, which is why answers and dialog handlers must be queued before the
    // call.
    void Command(const char* pszWP, UINT nID)
    {
        At(pszWP);
        Grid().SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }
    // Asks whether the previous step's products were brought to this step, passing the key, type
    // and quantity just read from the grid row. SQL changes made before the call are therefore
    // taken into account.
    int WPProdState(const char* pszWP)
    {
        const CWPProgressRow r = At(pszWP);
        return GetWPProdTakeState(r.strSaleCode, r.strOrderCode, r.strTopProdCode,
                                  r.strParentMateCode, r.strMateCode, r.strLot, r.strWP,
                                  r.nProduceType, r.dToProduceQty);
    }
    // The counterpart for the step's materials from the bill, fed from the same freshly read row.
    int MateState(const char* pszWP)
    {
        const CWPProgressRow r = At(pszWP);
        return GetMateTakeState(r.strSaleCode, r.strOrderCode, r.strTopProdCode,
                                r.strParentMateCode, r.strMateCode, r.strLot, r.strWP,
                                r.nProduceType, r.dToProduceQty);
    }
    // A cell of the grid's row of the work procedure, as it shows it now.
    std::string Cell(const char* pszWP, const char* pszField)
    {
        // Uses the grid as it stands and does not requery, unlike Grid(). A changed value seen
        // here proves that the command itself refreshed the grid. The grid must already exist, so
        // a Command() or At() has to come first.
        CProduceWPGrid& g = *m_pGrid;
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetCellTextByName(r, "WP") == pszWP &&
                g.GetCellTextByName(r, "ParentMateCode").IsEmpty())
                return g.GetCellTextByName(r, pszField).str();
        return "<no row>";
    }
    // The rows of a query as "a|b|..." texts.
    Strings Rows(const CString& strSql) { return Column(strSql); }
    // Expected texts pass through the same translation as the shown ones, so the comparison holds
    // in the current language.
    static std::string Translated(const char* pszText) { return TranslateText(pszText).str(); }
    // The message the box showed formatted with one count.
    static std::string Counted(const char* pszText)
    {
        // The count is fixed at 1, which fits commands that make a single page.
        CString str;
        str.Format(TranslateText(pszText).GetString(), 1);
        return str.str();
    }
    // The next code the numbering gives for the table and kind, the
    // counter left as it was.
    static CString PeekCode(const char* pszTable, const char* pszKind)
    {
        // A transaction is begun in any case, so that the step of the counter has something to be
        // rolled back with.
        CWriteTransaction transaction(CWriteTransaction::Begin::Always);
        const CString str = GetNewCodeForTable(pszTable, "TypeCode", pszKind, CString());
        // FALSE rolls the numbering back. The command run next is then given the very code
        // returned here, which lets a test name the page before it exists.
        transaction.End(FALSE);
        return str;
    }

    void TearDown() override
    {
        // The window is destroyed while its object and its parent frame still exist; the object
        // follows, and the base class takes down the rest at the end.
        if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
        m_pGrid.reset();
        // The language table is shared by the whole process, so a test that switched to 936 must
        // not leave it so for the next one.
        GetLangTable().SetLanguage(437, FALSE);
        ProductionTest::TearDown();
    }

    std::unique_ptr<CProduceWPGrid> m_pGrid;
    CRecordingOpener m_opener;
};

// Texts of numbers as the account stores them, for the row checks.
constexpr const char* kQtyText = "CAST(CAST(%s AS INTEGER) AS VARCHAR(20))";
// Puts the column into the pattern: Qty becomes CAST(CAST(Qty AS INTEGER) AS VARCHAR(20)), so 10
// reads as "10" whatever decimals the provider would print. It suits whole quantities only, since
// a fraction is lost.
CString IntText(const char* pszColumn)
{
    CString str;
    str.Format(kQtyText, pszColumn);
    return str;
}

// Builds the context menu under different rights and compares which commands are enabled, then
// checks the items' order and texts, and last that a disabled command does nothing when sent
// directly.
TEST_P(WPProgressTest, TheMenuOffersEachCommandUnderItsRightWhileTheGridIsNotEditable)
{
    // The order of these ids gives the meaning of the digits in pszEnabled. For instance "1111001"
    // has the fifth and sixth off: the finish check and the produce-in.
    const UINT kIds[] = {ID_WP_SEND_TO_PRODUCE, ID_WP_EXT_PRODUCE,  ID_WP_TAKE_WP_PROD,
                         ID_WP_TAKE_MATE,       ID_WP_FINISH_CHECK, ID_WP_TO_PRODUCE_IN,
                         ID_WP_RETURN};
    struct Case
    {
        // The rights are byte and bit pairs that are taken away for one case and given back after
        // it, so a case shows the effect of its own denial alone.
        const char* pszWhy;
        bool bEditable;
        std::vector<std::pair<int, int>> denied; // rights bits taken away
        const char* pszEnabled;                  // per id above: 1 enabled
    } cases[] = {
        {"every right, read-only order", false, {}, "1111111"},
        {"the order editable", true, {}, "0000000"},
        {"produce finish edit without its check", false, {{39, 5}}, "1111001"},
        {"produce finish check without its edit", false, {{39, 1}}, "0111110"},
        {"without produce order check", false, {{29, 5}}, "1010111"},
        {"take WP prod by produce order edit", false, {{29, 1}}, "1101111"},
    };
    CProduceWPGrid& g = Grid();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        for (auto [nByte, nBit] : c.denied)
            Allow(nByte, nBit, false);
        g.SetReadOnly(c.bEditable ? FALSE : TRUE);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        g.OnBuildContextMenu(&menu);
        std::string enabled;
        for (UINT nID : kIds)
        {
            // GetMenuState gives -1 for an item that isn't there. This is checked before the
            // grayed bit, because -1 has that bit set too and a missing command would pass for a
            // disabled one.
            const UINT nState = menu.GetMenuState(nID, MF_BYCOMMAND);
            ASSERT_NE(nState, static_cast<UINT>(-1)) << nID;
            enabled += (nState & MF_GRAYED) ? '0' : '1';
        }
        EXPECT_EQ(enabled, c.pszEnabled);
        menu.DestroyMenu();
        for (auto [nByte, nBit] : c.denied)
            Allow(nByte, nBit, true);
    }
    // The items in their order after the grid's own, with their texts.
    g.SetReadOnly(TRUE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    g.OnBuildContextMenu(&menu);
    Strings texts;
    bool bOurs = false;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
    {
        const UINT nID = menu.GetMenuItemID(i);
        // The grid's own items come first; collecting starts at the first command of this grid and
        // then takes everything to the end. A separator has id 0 and is noted as "-".
        bOurs = bOurs || nID == ID_WP_SEND_TO_PRODUCE;
        if (!bOurs) continue;
        CString str;
        menu.GetMenuString(i, str, MF_BYPOSITION);
        texts.push_back(nID == 0 ? "-" : str.str());
    }
    EXPECT_EQ(texts, (Strings{"Send To Produce", "Generate Outsourcing Order", "-",
                              "Generate Procedure Transfer", "Generate 'Take Material'",
                              "Procedure Finish Check", "Create Produce In", "-", "WP Return"}));
    menu.DestroyMenu();

    // A disabled command does not run when it is sent anyway.
    Allow(29, 1, false);
    // The right for taking the previous products is missing, so neither a message nor a page may
    // result.
    Command("WELD", ID_WP_TAKE_WP_PROD);
    Allow(29, 1, true);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Count("InOut"), 0);
}

// The cases build on one another: each arrange step adds or checks a page on top of what the
// earlier ones left, moving on to the next refusal. Reordering them would change the outcome.
TEST_P(WPProgressTest, TheFinishCheckRefusesInItsOrderThenOpensTheDialogOnTheRow)
{
    // With the option off, materials have to be issued before the finish check; the last part of
    // the test turns it on.
    Exec("UPDATE UserInfo SET AllowProduceFinishBeforeTakeMate=0");
    struct Case
    {
        const char* pszWhy;
        const char* pszWP;
        std::function<void()> arrange;
        const char* pszRefusal; // null: the dialog opens
    } cases[] = {
        {"an outsourced row first, though nothing was taken", "PAINT", [] {},
         "For outsourced production, do the finish check in the outsourcing order list, not here."},
        {"the previous products not taken", "WELD", [] {},
         "The previous procedure's products are not transferred yet, so the finish check can't be "
         "done!"},
        {"the previous products taken, not checked", "WELD",
         [this]
         {
             // WELD needs the 10 pieces that PAINT delivers. They are moved from main stock S1
             // into workroom W1, on a page that is still unchecked.
             Page("T1", 128, 0, "S1", "W1");
             Line("T1", "P", "P01", "PAINT", 10);
         },
         "The transfer of the previous procedure's products is not checked yet, so the finish "
         "check can't be done!"},
        {"the products checked, the materials not taken", "WELD",
         [this] { Exec("UPDATE InOut SET Checked=1 WHERE Code='T1'"); },
         "The materials of this procedure are not issued yet, so the finish check can't be done!"},
        {"the materials taken, not checked", "WELD",
         [this]
         {
             // The 10 M3 are WELD's full need, one for each of 10 pieces; the page is again left
             // unchecked.
             Page("T2", 128, 0, "S1", "W1");
             Line("T2", "M3", "P01", "AllWP", 10);
         },
         "The material issue of this procedure is not checked yet, so the finish check can't be "
         "done!"},
        {"the first step with its materials checked", "CUT",
         [this]
         {
             // CUT has no previous step, so just its materials matter: 20 M1 and 10 M2, on a page
             // checked from the start.
             Exec("UPDATE InOut SET Checked=1 WHERE Code='T2'");
             Page("T3", 128, 1, "S1", "W1");
             Line("T3", "M1", "P01", "AllWP", 20);
             Line("T3", "M2", "P01", "AllWP", 10);
         },
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        c.arrange();
        bool bOpened = false;
        // A handler is queued only where the dialog is expected, so a case that should be refused
        // leaves none behind for a later one.
        if (!c.pszRefusal)
            m_dialogs.Push(
                [&](CDialog* p)
                {
                    auto* d = dynamic_cast<CProduceFinishCheckDlg*>(p);
                    ASSERT_NE(d, nullptr);
                    bOpened = true;
                    EXPECT_EQ(d->m_nMode, CProduceFinishCheckDlg::kModeFinishCheck);
                    EXPECT_EQ(d->m_strProduceOrderCode, "O");
                    EXPECT_EQ(d->m_strMateCode, "P");
                    EXPECT_EQ(d->m_strLot, "P01");
                    EXPECT_EQ(d->m_strWP, c.pszWP);
                    EXPECT_EQ(d->m_strWorkroom, "W1");
                    // Meanwhile another station changed the row: the grid
                    // shows it after the dialog, also when it is cancelled.
                    Exec("UPDATE ProduceFinishDtl SET FinishedGood=7 WHERE WP='CUT'");
                });
        Command(c.pszWP, ID_WP_FINISH_CHECK);
        const Strings boxes = TakeBoxes();
        if (c.pszRefusal)
            EXPECT_EQ(boxes, (Strings{Translated(c.pszRefusal)}));
        else
        {
            EXPECT_EQ(boxes, Strings());
            EXPECT_TRUE(bOpened);
            // Cell() does not requery, so the 7.00 written while the dialog was open shows that
            // the command reloads the grid after the dialog closes.
            EXPECT_EQ(Cell("CUT", "FinishedGood"), "7.00");
        }
    }
    // With AllowProduceFinishBeforeTakeMate the materials are not asked,
    // the previous products still are.
    Exec("UPDATE UserInfo SET AllowProduceFinishBeforeTakeMate=1");
    // M3 is now not issued at all, which would have refused WELD before; with the option on, the
    // dialog opens nevertheless.
    Exec("DELETE FROM InOutDtl WHERE InOutCode='T2'");
    m_dialogs.Push([](CDialog*) {});
    Command("WELD", ID_WP_FINISH_CHECK);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_PRODUCE_FINISH_CHECK));
    // T1 is the transfer of PAINT's products. Taking back its check brings the refusal back, as
    // the option does not cover products.
    Exec("UPDATE InOut SET Checked=0 WHERE Code='T1'");
    Command("WELD", ID_WP_FINISH_CHECK);
    EXPECT_EQ(TakeBoxes(),
              (Strings{Translated("You not CHECK WPProd yet! You can't FinishCheck!")}));
}

// Opens the dialogs from two rows' menus and records what each dialog was given. The progress grid
// passes its current row's step, while the order's line grid knows no step and has to start from
// the first one, CUT.
TEST_P(WPProgressTest, SendToProduceAndTheReturnOpenTheirDialogsFromBothGrids)
{
    Exec("UPDATE UserInfo SET AllowProduceFinishBeforeTakeMate=1");
    struct Seen
    {
        UINT nTemplate;
        int nMode;
        std::string wp, workroom;
    };
    // Filled by the dialog handler in the order the dialogs open: two entries from the progress
    // grid and then three from the line grid.
    std::vector<Seen> seen;
    auto record = [&](CDialog* p)
    {
        // Tells the two dialogs apart by class. The return dialog has no mode, so -1 is noted for
        // it.
        if (auto* d = dynamic_cast<CProduceFinishCheckDlg*>(p))
            seen.push_back(
                {IDD_PRODUCE_FINISH_CHECK, d->m_nMode, d->m_strWP.str(), d->m_strWorkroom.str()});
        else if (auto* r = dynamic_cast<CWPReturnDlg*>(p))
            seen.push_back({IDD_WP_RETURN, -1, r->m_strWP.str(), ""});
        // Each dialog raises PAINT's quantity by 1 behind the grid's back: 10 becomes 11 after the
        // first and 12 after the second. Seeing these values in the cell shows that the grid was
        // reloaded each time.
        Exec("UPDATE ProduceFinishDtl SET ToProduceQty=ToProduceQty+1 WHERE WP='PAINT'");
    };
    // One handler serves one dialog, so it is queued anew before each command.
    m_dialogs.Push(record);
    Command("PAINT", ID_WP_SEND_TO_PRODUCE);
    EXPECT_EQ(Cell("PAINT", "ToProduceQty"), "11.00");
    m_dialogs.Push(record);
    Command("PAINT", ID_WP_RETURN);
    EXPECT_EQ(Cell("PAINT", "ToProduceQty"), "12.00");

    // The line grid: the same dialogs for its line's item at its first step.
    std::unique_ptr<CProduceOrderDtlGrid> pLines(new CProduceOrderDtlGrid);
    ASSERT_TRUE(
        pLines->Create(CRect(0, 0, 600, 300), m_pFrame, 201, nullptr, WS_CHILD | WS_VISIBLE));
    // As with the progress grid, the order code is linked before the requery, and the commands
    // need the grid read-only.
    pLines->SetLinkValue(0, "O");
    pLines->Requery();
    pLines->SetReadOnly(TRUE);
    // Row 0 is the order's single line, product P, whose first step is CUT.
    pLines->SetCurCell(0, 3);
    for (UINT nID : {ID_WP_SEND_TO_PRODUCE, ID_WP_FINISH_CHECK, ID_WP_RETURN})
    {
        m_dialogs.Push(record);
        pLines->SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }
    EXPECT_EQ(TakeBoxes(), Strings());
    pLines->DestroyWindow();
    ASSERT_EQ(seen.size(), 5u);
    // Mode 1 belongs to sending to produce and mode 0 to the finish check; the same dialog class
    // serves both.
    EXPECT_EQ(seen[0].nMode, 1);
    EXPECT_EQ(seen[0].wp, "PAINT");
    // PAINT is done by a supplier and names no workroom, so the dialog gets an empty one.
    EXPECT_EQ(seen[0].workroom, "");
    EXPECT_EQ(seen[1].nTemplate, static_cast<UINT>(IDD_WP_RETURN));
    EXPECT_EQ(seen[2].nMode, 1);
    EXPECT_EQ(seen[2].wp, "CUT");
    EXPECT_EQ(seen[3].nMode, 0);
    EXPECT_EQ(seen[3].wp, "CUT");
    EXPECT_EQ(seen[3].workroom, "W1");
    EXPECT_EQ(seen[4].nTemplate, static_cast<UINT>(IDD_WP_RETURN));
    EXPECT_EQ(seen[4].wp, "CUT");
}

// Follows the test of the previous products through not taken, not checked and taken, with lines
// that count and lines that must not. At the end it removes the product, so that its main stock
// can't be found.
TEST_P(WPProgressTest, ThePreviousProductsCountTheItemsLinesOfEveryLot)
{
    EXPECT_EQ(WPProdState("CUT"), WPTakeState::kTaken); // the first step: nothing to take
    // WELD comes after PAINT, and no page has moved PAINT's products yet.
    EXPECT_EQ(WPProdState("WELD"), WPTakeState::kNotTaken);
    // 6 and 4 in two lots: 10 taken, on a page not checked.
    Page("T1", 128, 0, "S1", "W1");
    // The row's lot is P01 while these lines are L1 and L2; their 6 and 4 still add up to the 10
    // needed, so the lot does not separate them.
    Line("T1", "P", "L1", "PAINT", 6);
    Line("T1", "P", "L2", "PAINT", 4);
    // Another item's line, another stock's and another kind's do not count.
    Page("T2", 128, 1, "S1", "W1");
    // The three pages that follow are checked and carry 10 each, but differ in one respect: the
    // parent item here, the source stock on T3, and the page kind and receiver on T4. If one of
    // them counted, WELD would read as taken at once.
    Line("T2", "P", "L1", "PAINT", 10, "", "OTHER");
    Page("T3", 128, 1, "W1", "W1");
    Line("T3", "P", "L1", "PAINT", 10);
    Page("T4", 32768, 1, "S1", "SUP");
    Line("T4", "P", "L1", "PAINT", 10);
    // The quantity is complete but lies on an unchecked page, which gives a state of its own.
    EXPECT_EQ(WPProdState("WELD"), WPTakeState::kNotChecked);
    Exec("UPDATE InOut SET Checked=1 WHERE Code='T1'");
    EXPECT_EQ(WPProdState("WELD"), WPTakeState::kTaken);
    // The outsourced step counts the outsourcer's take pages.
    EXPECT_EQ(WPProdState("PAINT"), WPTakeState::kNotTaken);
    Page("T5", 32768, 1, "S1", "SUP");
    // PAINT looks for what CUT made, so the line names CUT as its step, and the goods go to the
    // supplier SUP instead of a workroom.
    Line("T5", "P", "P01", "CUT", 10);
    EXPECT_EQ(WPProdState("PAINT"), WPTakeState::kTaken);
    // A material that cannot be read.
    Exec("DELETE FROM Mate WHERE Code='P'");
    // Without the product's record there is no main stock to compare the pages with. The test then
    // answers not taken, even though T1 is checked, and says why in a single message.
    EXPECT_EQ(WPProdState("WELD"), WPTakeState::kNotTaken);
    CString str;
    str.Format(TranslateText("%s's SotckCode can't set to empty!").GetString(), "P");
    EXPECT_EQ(TakeBoxes(), (Strings{str.str()}));
}

// Covers how issued material is assigned to a step: by a marker in the line's notes, or to the
// step that needs it when there is no marker. After that come the waste rate and a component
// without a main stock.
TEST_P(WPProgressTest, TheMaterialsCountMarkedAndUnmarkedLinesInAnyLanguage)
{
    // CUT needs 20 M1 and 10 M2.
    EXPECT_EQ(MateState("CUT"), WPTakeState::kNotTaken);
    // A step without materials in the bill has nothing to wait for and reads as taken.
    EXPECT_EQ(MateState("PAINT"), WPTakeState::kTaken); // no bill of materials there

    // The M1 lines were taken under the English interface: one with the
    // row's marker, one without any; another row's marker does not count.
    GetLangTable().SetLanguage(437, FALSE);
    // The marker text depends on the interface language, so it is kept here to be used and
    // compared after the switch.
    const CString strEnglish = WPLineMarker(Item("CUT"));
    Page("T1", 128, 1, "S1", "W1");
    // The 12 marked pieces and the 8 unmarked ones on T2 together make the 20 M1 that CUT needs.
    Line("T1", "M1", "P01", "AllWP", 12, strEnglish);
    Page("T2", 128, 1, "S1", "W1");
    Line("T2", "M1", "P01", "AllWP", 8);
    // These 10 M2 are enough in number but marked for WELD, so CUT still lacks its M2.
    Line("T2", "M2", "P01", "AllWP", 10, WPLineMarker(Item("WELD")));
    GetLangTable().SetLanguage(936, FALSE);
    // If both languages gave the same marker, the rest would prove nothing about reading a marker
    // written in another one.
    ASSERT_NE(WPLineMarker(Item("CUT")), strEnglish);
    EXPECT_EQ(MateState("CUT"), WPTakeState::kNotTaken);
    Page("T3", 128, 0, "S1", "W1");
    // M2 is now marked for CUT in the current language, while M1's marker is still the English
    // one. Both have to be recognised; the state stays at not checked because T3 is unchecked.
    Line("T3", "M2", "P01", "AllWP", 10, WPLineMarker(Item("CUT")));
    EXPECT_EQ(MateState("CUT"), WPTakeState::kNotChecked);
    Exec("UPDATE InOut SET Checked=1");
    EXPECT_EQ(MateState("CUT"), WPTakeState::kTaken);
    EXPECT_EQ(TakeBoxes(), Strings());

    // The need with the waste rate: 0.00005 is none, -5 lowers it to 19.
    struct Case
    {
        double dWaste;
        double dTaken;
        int nState;
    } cases[] = {{0.00005, 19.99, WPTakeState::kNotTaken},
                 {0.00005, 20, WPTakeState::kTaken},
                 {-5, 18.99, WPTakeState::kNotTaken},
                 {-5, 19, WPTakeState::kTaken}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dWaste);
        SCOPED_TRACE(c.dTaken);
        // At -5 percent the need is 20 - 1 = 19. At 0.00005 percent the surplus would be 0.00001
        // pieces, which must not make 20 look too few.
        Exec("UPDATE BOM SET WasteRate=" + SqlNumber(c.dWaste) + " WHERE MateCode='M1'");
        // T2 supplies 8 M1 without a marker, so T1's line is set to the rest: for 19 taken it
        // holds 11.
        Exec("UPDATE InOutDtl SET Qty=" + SqlNumber(c.dTaken - 8) +
             " WHERE InOutCode='T1' AND MateCode='M1'");
        EXPECT_EQ(MateState("CUT"), c.nState);
    }

    // A component without main stock stops the test with string 193.
    Exec("UPDATE Mate SET StockCode='' WHERE Code='M2'");
    // Enough M2 was issued, but without its main stock the component can't be matched, so the step
    // is reported as not taken.
    EXPECT_EQ(MateState("CUT"), WPTakeState::kNotTaken);
    const Strings boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("M2"), std::string::npos) << boxes[0];
    // With nothing to produce nothing is needed, but the stock still is.
    Exec("UPDATE ProduceFinishDtl SET ToProduceQty=0");
    // WELD's M3 still has its stock and a need of 0, so it reads as taken. CUT still uses M2,
    // whose missing stock is reported again, though its need is 0 as well.
    EXPECT_EQ(MateState("WELD"), WPTakeState::kTaken);
    EXPECT_EQ(MateState("CUT"), WPTakeState::kNotTaken);
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

// Makes the material page in one language and repeats the command in the other. The second run has
// to recognise the first one's lines, or the material would be issued twice.
TEST_P(WPProgressTest, TakeMaterialCountsTheLinesTakenUnderAnotherLanguage)
{
    // There must be enough on hand for the whole need, so that a short stock can't be the reason
    // for a smaller quantity.
    Build().OnHand("S1", "M1", "P01", 100).OnHand("S1", "M2", "P01", 100);
    GetLangTable().SetLanguage(437, FALSE);
    // The first answer accepts the page to be made, the second declines to open it.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDNO);
    Command("CUT", ID_WP_TAKE_MATE);
    TakeBoxes();
    // 20 M1 and 10 M2 for CUT make 30.
    ASSERT_EQ(Number("SELECT SUM(Qty) FROM InOutDtl"), 30);
    GetLangTable().SetLanguage(936, FALSE);
    Command("CUT", ID_WP_TAKE_MATE);
    // Neither quantity nor page count may grow, since the full need was already issued.
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM InOutDtl"), 30);
    EXPECT_EQ(Count("InOut"), 1);
    TakeBoxes();
}

// Takes one step's goods through the whole transfer: two refusals, nothing received yet, a first
// transfer of 10, a repeat that finds nothing, and a second transfer of the 3 that came in later.
// The checked transfers then serve as the proposed quantity for sending WELD to produce.
TEST_P(WPProgressTest, TakeWPProdMovesThePreviousProductsOnceIntoTheWorkroom)
{
    Command("CUT", ID_WP_TAKE_WP_PROD);
    EXPECT_EQ(TakeBoxes(),
              (Strings{Translated("The first WP is not need to generate TakeWPProd!")}));
    Command("PAINT", ID_WP_TAKE_WP_PROD);
    EXPECT_EQ(TakeBoxes(), (Strings{Translated("For ExtProduce, NOT here to generate TakeWPProd! "
                                               "You should generate them at ExtProduce list.")}));
    // Nothing of PAINT is in stock yet: nothing to move on, and the user is
    // told what to do first: PAINT is done outside, so its goods come in
    // on an outsourced receipt.
    Command("WELD", ID_WP_TAKE_WP_PROD);
    CString strFirst;
    strFirst.Format(TranslateText("Nothing of work procedure %s has come in from its outsourcing "
                                  "orders yet. Receive its goods first on an Outsourced In.")
                        .GetString(),
                    "PAINT");
    EXPECT_EQ(TakeBoxes(), (Strings{strFirst.str()}));
    EXPECT_EQ(Count("InOut"), 0);

    // 10 of PAINT received (and 3 more on a page not checked) are moved on.
    Page("PR1", 65536, 1, "SUP", "S1");
    // Only this checked receipt is available to move; the 3 on PR2 have to wait until that page is
    // checked.
    Line("PR1", "P", "P01", "PAINT", 10);
    Page("PR2", 65536, 0, "SUP", "S1");
    Line("PR2", "P", "P01", "PAINT", 3);
    // The code is read in advance so that the opened page and the stored one can be compared with
    // it by name.
    const CString strCode = PeekCode("InOut", "128");
    // IDOK accepts the number of pages to be made, and IDYES agrees to open the made page.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    Command("WELD", ID_WP_TAKE_WP_PROD);
    EXPECT_EQ(TakeBoxes(), (Strings{Counted("Caculate result:Generate %d 'take material'!"),
                                    Translated("Transmit Success! Turn to the made page now?")}));
    EXPECT_EQ(m_opener.m_opened, (Strings{"CTakeMate CTakeMateDlg " + strCode.str()}));
    // The goods leave the product's main stock S1 for WELD's workroom W1. The page belongs to
    // order O, carries the current user and starts unchecked.
    EXPECT_EQ(Rows("SELECT Code || '|' || PageCode || '|' || TypeCode || '|' || InStock || '|' || "
                   "OutStock || '|' || Checked || '|' || EmplCode FROM InOut WHERE TypeCode='128'"),
              (Strings{strCode.str() + "|O|128|W1|S1|0|" + App().GetUserCode().str()}));
    // The date is the step's begin date, 2026-03-02. Comparing with a range up to the next day
    // lets a stored time of day pass.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut WHERE TypeCode='128' AND InOutDate >= "
                     "'2026-03-02' AND InOutDate < '2026-03-03'"),
              1);
    // The line keeps the step that made the goods, PAINT, and not WELD, which takes them.
    EXPECT_EQ(Rows("SELECT MateCode || '|' || Lot || '|' || WP || '|' || " + IntText("Qty") +
                   " FROM InOutDtl WHERE InOutCode='" + strCode + "'"),
              (Strings{"P|P01|PAINT|10"}));
    // The second run finds the first one's line.
    Command("WELD", ID_WP_TAKE_WP_PROD);
    EXPECT_EQ(TakeBoxes(), (Strings{Translated("No Need to generate any pages!")}));
    // The two receipts and the one transfer; the repeated command added nothing.
    EXPECT_EQ(Count("InOut"), 3);
    // Without the take pages' read right nothing is offered; what came in
    // since is moved on.
    Exec("UPDATE InOut SET Checked=1 WHERE Code='PR2'");
    // Without this right the question about opening the page is not asked, so a single answer is
    // queued below.
    Allow(33, 0, false);
    m_boxes.PushAnswer(IDOK);
    Command("WELD", ID_WP_TAKE_WP_PROD);
    EXPECT_EQ(TakeBoxes(), (Strings{Counted("Caculate result:Generate %d 'take material'!")}));
    EXPECT_EQ(m_opener.m_opened.size(), 1u);
    // Checked receipts now come to 13, of which 10 were moved, so the newest line holds the
    // remaining 3.
    EXPECT_EQ(Number("SELECT Qty FROM InOutDtl ORDER BY ID DESC"), 3);

    // Sending WELD to produce proposes what its checked transfers brought.
    double dIntake = -1;
    const CProduceItemKey key{"O", "", "", "", "P", "P01"};
    ASSERT_TRUE(ReadWorkProcedureIntake(key, "WELD", dIntake));
    // Both transfers are still unchecked, and unchecked ones bring the step nothing yet.
    EXPECT_EQ(dIntake, 0);
    Exec("UPDATE InOut SET Checked=1 WHERE TypeCode='128'");
    ASSERT_TRUE(ReadWorkProcedureIntake(key, "WELD", dIntake));
    // Once they are checked, the 10 and the 3 count together.
    EXPECT_EQ(dIntake, 13);
    // The first step receives no products from an earlier one, so the call succeeds with 0.
    ASSERT_TRUE(ReadWorkProcedureIntake(key, "CUT", dIntake));
    EXPECT_EQ(dIntake, 0);
}

// First the order's workroom W9 stands in for the steps' empty ones, as receiver of the transfer
// and as source of the receipt. Then the order's is emptied too, and both commands have to refuse.
TEST_P(WPProgressTest, AStepWithoutAWorkroomTakesTheOrdersElseSaysWhatToFill)
{
    // Without the read rights the commands don't offer to open their pages, so one IDOK for each
    // is enough.
    Allow(33, 0, false);
    Allow(30, 0, false);
    // The 3 finished pieces give CUT something to receive; PAINT's goods for WELD come from the
    // receipt below.
    Exec("UPDATE ProduceFinishDtl SET Workroom='', FinishedGood=3, FinishedQty=3");
    Exec("UPDATE ProduceOrder SET WorkroomCode='W9' WHERE Code='O'");
    Page("PR", 65536, 1, "SUP", "S1");
    Line("PR", "P", "P01", "PAINT", 3);
    m_boxes.PushAnswer(IDOK);
    Command("WELD", ID_WP_TAKE_WP_PROD);
    m_boxes.PushAnswer(IDOK);
    Command("CUT", ID_WP_TO_PRODUCE_IN);
    EXPECT_EQ(TakeBoxes(), (Strings{Counted("Caculate result:Generate %d 'take material'!"),
                                    Counted("Caculate result:Generate %d 'Produce In'!")}));
    // TypeCode is text and sorts as such, so 128 comes before 16 and 65536 comes last.
    EXPECT_EQ(Rows("SELECT TypeCode || '|' || InStock || '|' || OutStock FROM InOut ORDER BY "
                   "TypeCode"),
              (Strings{"128|W9|S1", "16|S1|W9", "65536|S1|SUP"}));

    // Neither the step nor the order names one: one message each, nothing
    // written.
    Exec("DELETE FROM InOutDtl");
    // PAINT's receipt goes as well, yet WELD is refused for the workroom and not for missing
    // goods, so the workroom is looked at first.
    Exec("DELETE FROM InOut");
    Exec("UPDATE ProduceOrder SET WorkroomCode='' WHERE Code='O'");
    Command("WELD", ID_WP_TAKE_WP_PROD);
    Command("CUT", ID_WP_TO_PRODUCE_IN);
    EXPECT_EQ(TakeBoxes(),
              (Strings{Translated("Produce order O names no Workroom, and its routing names none "
                                  "for work procedure WELD. Uncheck the order, fill in its "
                                  "Workroom, and check it again."),
                       Translated("Produce order O names no Workroom, and its routing names none "
                                  "for work procedure CUT. Uncheck the order, fill in its "
                                  "Workroom, and check it again.")}));
    // A page without a workroom would have an empty stock on one side, so nothing may be stored.
    EXPECT_EQ(Count("InOut"), 0);
}

// Each command runs once undisturbed to count its statements, its result is removed, and it is
// repeated with a failure at each of its last five statements. Pages, orders and the number
// counter must be unchanged after each failed run.
TEST_P(WPProgressTest, AFailureAtAnyStepOfAGenerationKeepsNothingAndGivesTheCodeBack)
{
    Allow(33, 0, false);
    Allow(30, 0, false);
    struct Case
    {
        const char* pszWhy;
        const char* pszWP;
        UINT nID;
        const char* pszTable;
        const char* pszKind;
    } cases[] = {
        {"take WP prod", "WELD", ID_WP_TAKE_WP_PROD, "InOut", "128"},
        {"produce in", "CUT", ID_WP_TO_PRODUCE_IN, "InOut", "16"},
        {"ext produce", "PAINT", ID_WP_EXT_PRODUCE, "ProduceOrder", "1"},
    };
    // Gives CUT 3 finished pieces for the receipt command to take in.
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=3, FinishedQty=3 WHERE WP='CUT'");
    // PAINT's goods are in stock for WELD's transfer.
    Page("PR", 65536, 1, "SUP", "S1");
    Line("PR", "P", "P01", "PAINT", 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        const CString strCode = PeekCode(c.pszTable, c.pszKind);
        // Both tables are counted in each case, so a command that writes to the other one by
        // mistake is noticed too.
        const long nPages = Count("InOut"), nOrders = Count("ProduceOrder");
        At(c.pszWP);
        // The row is selected before the count is taken, so the statements At() needs are left out
        // of the number. For the same reason the command goes to m_pGrid directly, as Command()
        // would requery in between.
        const long long nBefore = Connection::StatementCount();
        m_boxes.PushAnswer(IDOK);
        m_pGrid->SendMessage(WM_COMMAND, c.nID);
        const long long nStatements = Connection::StatementCount() - nBefore;
        TakeBoxes();
        // Exactly one page or one order is made, whichever of the two tables it goes into.
        ASSERT_EQ(Count("InOut") + Count("ProduceOrder"), nPages + nOrders + 1);
        EXPECT_EQ(
            Number(CString("SELECT COUNT(*) FROM ") + c.pszTable + " WHERE Code='" + strCode + "'"),
            1);
        // Lines and page are removed again, or the repeated runs would find nothing left to
        // generate and would pass without reaching the writes.
        Exec(CString("DELETE FROM ") +
             (c.pszTable == CString("InOut") ? "InOutDtl WHERE InOutCode='"
                                             : "ProduceOrderDtl WHERE "
                                               "ProduceOrderCode='") +
             strCode + "'");
        Exec(CString("DELETE FROM ") + c.pszTable + " WHERE Code='" + strCode + "'");
        // The counter stepped on; the failed runs below must not step it.
        // They fail at each of the last five statements: the command's own
        // reads and writes after the numbering.
        const CString strNext = PeekCode(c.pszTable, c.pszKind);
        // If the good run took 20 statements, for example, the failures are set at 16, 17, 18, 19
        // and 20.
        for (long long k = nStatements - 4; k <= nStatements; ++k)
        {
            SCOPED_TRACE(k);
            // The row is selected before the failure is armed, so that the failure's countdown
            // starts with the command itself.
            At(c.pszWP);
            Connection::FailStatementAfter(static_cast<int>(k));
            m_pGrid->SendMessage(WM_COMMAND, c.nID);
            // Switched off before the counts, which are statements too.
            Connection::FailStatementAfter(0);
            TakeBoxes();
            EXPECT_EQ(Count("InOut"), nPages);
            EXPECT_EQ(Count("ProduceOrder"), nOrders);
            // The code taken in the failed run was rolled back with the page, so the next number
            // is still the same.
            EXPECT_EQ(PeekCode(c.pszTable, c.pszKind), strNext);
        }
    }
    // What remains is the one line of the receipt PR, and in the orders the line that O had from
    // the start.
    EXPECT_EQ(Count("InOutDtl"), 1);
    EXPECT_EQ(Count("ProduceOrderDtl"), 1);
}

// Changes what a step has finished and receives it after each change, so a case starts from what
// the earlier ones received. Good and bad are each compared with the pieces already received, and
// a negative difference counts as 0.
TEST_P(WPProgressTest, TheReceiptTakesInWhatIsFinishedAndNotYetReceived)
{
    struct Case
    {
        const char* pszWhy;
        const char* pszWP;
        double dGood, dBad;
        // Traced for CUT: 4 good are received, then 2 bad. At 3 good and 3 bad the good difference
        // is -1, taken as 0, and the bad one is 1, giving "CUT|0|1". At 2 and 3 nothing is left on
        // either side.
        const char* pszLine; // WP|Qty|BadQty of the receipt, or null for none
    } cases[] = {
        {"the last step under AllWP", "WELD", 6, 1, "AllWP|6|1"},
        {"again: nothing left", "WELD", 6, 1, nullptr},
        {"more finished", "WELD", 9, 1, "AllWP|3|0"},
        {"an earlier step under its own", "CUT", 4, 0, "CUT|4|0"},
        {"only bad finished since", "CUT", 4, 2, "CUT|0|2"},
        {"received more good than finished", "CUT", 3, 3, "CUT|0|1"},
        {"nothing above what was received", "CUT", 2, 3, nullptr},
    };
    Allow(30, 0, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        Exec("UPDATE ProduceFinishDtl SET FinishedGood=" + SqlNumber(c.dGood) +
             ", FinishedBad=" + SqlNumber(c.dBad) + " WHERE WP='" + c.pszWP + "'");
        const long nBefore = Count("InOut");
        // Queued only where a page is expected, because an answer left over would be used up by a
        // later case.
        if (c.pszLine) m_boxes.PushAnswer(IDOK);
        Command(c.pszWP, ID_WP_TO_PRODUCE_IN);
        const Strings boxes = TakeBoxes();
        if (!c.pszLine)
        {
            EXPECT_EQ(boxes, (Strings{Translated("No Need to generate any pages!")}));
            EXPECT_EQ(Count("InOut"), nBefore);
            continue;
        }
        EXPECT_EQ(boxes, (Strings{Counted("Caculate result:Generate %d 'Produce In'!")}));
        // A fresh line has no notes, while lines of earlier cases were marked as seen, so this
        // reads what the present case made. It relies on the command leaving Notes null.
        EXPECT_EQ(Rows("SELECT InOutDtl.WP || '|' || " + IntText("InOutDtl.Qty") + " || '|' || " +
                       IntText("InOutDtl.BadQty") + " FROM InOutDtl WHERE Notes IS NULL"),
                  (Strings{c.pszLine}));
        Exec("UPDATE InOutDtl SET Notes='seen'");
    }
    // DISTINCT folds the receipts into one row only if they agree in kind, stocks and order,
    // whether they came from WELD or CUT.
    EXPECT_EQ(
        Rows("SELECT DISTINCT TypeCode || '|' || InStock || '|' || OutStock || '|' || PageCode "
             "FROM InOut"),
        (Strings{"16|S1|W1|O"}));
    // The receipts are dated with the step's actual finish date, 2026-03-05, and not with its
    // begin or planned finish.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut WHERE InOutDate >= '2026-03-05' AND InOutDate < "
                     "'2026-03-06'"),
              Count("InOut"));
}

// Receives the product by two routes, the progress row and the order list, and checks each page,
// so that the order's received quantity and the stock move on. The two routes must know of each
// other's receipts: 6 by the first leaves 4 of 10 for the second.
TEST_P(WPProgressTest, AReceiptFromTheProgressRowOrTheOrderListAdvancesTheOrder)
{
    // The order's item of sale S1; its steps name no workroom, so the
    // receipts come out of the order's.
    Allow(30, 0, false);
    // Sale and top product have to be the same in the order line and in its progress rows, since
    // the receipt line made from the progress row is to find the order line again.
    Exec("UPDATE ProduceOrderDtl SET SaleCode='S1', TopProdCode='P' WHERE ProduceOrderCode='O'");
    Exec("UPDATE ProduceFinishDtl SET SaleCode='S1', TopProdCode='P', Workroom='' WHERE "
         "ProduceOrderCode='O'");
    // The account's current period is set to the month of the fixture's dates, so that the
    // receipts fall into it when they are checked.
    Exec("UPDATE UserInfo SET CurAccYear=2026, CurAccMonth=3");
    // No material was issued here: without a bill the goods need none.
    Exec("DELETE FROM BOM");
    // Sent to produce but nothing finished: nothing is received, and the
    // user is told so.
    CString strNone;
    EXPECT_FALSE(CPageTransmit().FinishToProduceIn("O", strNone, 0));
    EXPECT_EQ(TakeBoxes(), (Strings{Translated("Nothing is finished at the last work procedure "
                                               "yet: there is nothing to receive.")}));
    EXPECT_EQ(Count("InOut"), 0);
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=6, FinishedQty=6 WHERE WP='WELD'");
    // Takes the page with the highest ID, checks it in a transaction of its own and returns its
    // lines. It has to be called straight after the receipt it is meant for; if the check fails,
    // the messages shown are printed with it.
    auto checkNewest = [this]()
    {
        const CString strCode = Text("SELECT Code FROM InOut ORDER BY ID DESC").c_str();
        EXPECT_EQ(RunInTransaction(CheckProduceIn, "InOut", strCode, 1), 1)
            << strCode.str() << ::testing::PrintToString(TakeBoxes());
        return Rows("SELECT SaleCode || '|' || TopProdCode || '|' || WP || '|' || " +
                    IntText("Qty") + " FROM InOutDtl WHERE InOutCode=" + SqlQuote(strCode));
    };

    m_boxes.PushAnswer(IDOK);
    Command("WELD", ID_WP_TO_PRODUCE_IN);
    TakeBoxes();
    EXPECT_EQ(checkNewest(), (Strings{"S1|P|AllWP|6"}));
    // The order line advances by the check of the receipt, to the 6 pieces taken in.
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='O'"), 6);

    // The order list receives what the last step finished and was not
    // received yet: nothing until 4 more are finished, then those.
    CString strMade;
    // 6 are finished and 6 were received from the progress row, so the order list has nothing to
    // add and refers to the earlier receipt.
    EXPECT_FALSE(CPageTransmit().FinishToProduceIn("O", strMade, 0));
    EXPECT_EQ(TakeBoxes(), (Strings{Translated("ProduceIn had been generated before!")}));
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=10, FinishedQty=10 WHERE WP='WELD'");
    // 10 finished less 6 received leaves 4.
    EXPECT_TRUE(CPageTransmit().FinishToProduceIn("O", strMade, 0));
    EXPECT_EQ(checkNewest(), (Strings{"S1|P|AllWP|4"}));
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='O'"), 10);
    // Here W1 and S1 are stocks: the order's workroom, used because the steps name none, and the
    // product's main stock. Both routes have to arrive at the same pair.
    EXPECT_EQ(Rows("SELECT DISTINCT OutStock || '|' || InStock FROM InOut"), (Strings{"W1|S1"}));
    // The receipts of 6 and 4 end up in one stock row under AllWP, the step code for goods that
    // have passed the last step.
    EXPECT_EQ(Rows("SELECT StockCode || '|' || MateCode || '|' || WP || '|' || " + IntText("Qty") +
                   " FROM OnHand"),
              (Strings{"S1|P|AllWP|10"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// An outsourced step uses the same command as an own one, but the page is of another kind, comes
// from the supplier and is opened in the outsourced lists.
TEST_P(WPProgressTest, AnOutsourcedReceiptIsOfferedInTheOutsourcedLists)
{
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=5, FinishedQty=5 WHERE WP='PAINT'");
    const CString strCode = PeekCode("InOut", "65536");
    // Accepts the page and then agrees to open it, so the recorder gets the list and editor
    // classes to compare.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    Command("PAINT", ID_WP_TO_PRODUCE_IN);
    EXPECT_EQ(TakeBoxes(), (Strings{Counted("Caculate result:Generate %d 'ExtProduce In'!"),
                                    Translated("Transmit Success! Turn to the made page now?")}));
    EXPECT_EQ(m_opener.m_opened, (Strings{std::string(kExtProduceInView.pszListClass) + " " +
                                          kExtProduceInView.pszEditorClass + " " + strCode.str()}));
    // The supplier SUP takes the place of the workroom as the stock the goods come from.
    EXPECT_EQ(Rows("SELECT TypeCode || '|' || InStock || '|' || OutStock FROM InOut"),
              (Strings{"65536|S1|SUP"}));
    // PAINT is not the last step, so its 5 pieces are received under its own code and not under
    // AllWP.
    EXPECT_EQ(Rows("SELECT WP || '|' || " + IntText("Qty") + " FROM InOutDtl"),
              (Strings{"PAINT|5"}));
}

// An own step and a step not yet sent are refused. After that the order is made for what is still
// open, less what earlier outsourcing orders of the same item already cover, and a repeat finds
// nothing.
TEST_P(WPProgressTest, ExtProduceGivesOutWhatTheSameItemWasNotGivenYet)
{
    Command("CUT", ID_WP_EXT_PRODUCE);
    EXPECT_EQ(TakeBoxes(), (Strings{Translated("For Produce, can't generate ExtProduce!")}));
    EXPECT_EQ(Count("ProduceOrder"), 1);

    // A step not sent to produce yet has nothing to give out, and the user
    // is told to send it first.
    Exec("UPDATE ProduceFinishDtl SET ToProduceQty=0 WHERE WP='PAINT'");
    Grid().Requery();
    Command("PAINT", ID_WP_EXT_PRODUCE);
    CString strNotSent;
    strNotSent.Format(TranslateText("Work procedure %s of %s (lot %s) has not been sent to produce "
                                    "yet. Send it to produce first (Send To Produce), then "
                                    "generate its outsourcing order.")
                          .GetString(),
                      "PAINT", "P", "P01");
    EXPECT_EQ(TakeBoxes(), (Strings{strNotSent.str()}));
    EXPECT_EQ(Count("ProduceOrder"), 1);
    // The quantity is put back, so the step counts as sent to produce.
    Exec("UPDATE ProduceFinishDtl SET ToProduceQty=10 WHERE WP='PAINT'");
    Grid().Requery();

    // Open at PAINT: 10 less 2 finished. Another item's outsourcing order
    // of the same product and step is not subtracted; the item's own is.
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=2, FinishedQty=2 WHERE WP='PAINT'");
    Exec("UPDATE ProduceOrder SET POCode='PLAN-1' WHERE Code='O'");
    // X1 is an outsourcing order to the same supplier with two lines that differ in the parent: 5
    // for another item and 3 for this one. The open quantity is 10 - 2 finished - 3 ordered = 5.
    Build()
        .ProduceOrder("X1", {.typeCode = "1"})
        .Row("UPDATE ProduceOrder SET WorkroomCode='SUP' WHERE Code='X1'")
        .Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, ParentMateCode, MateCode, Lot, WP, "
             "Qty) VALUES('X1', 'OTHER', 'P', 'P01', 'PAINT', 5)")
        .Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Lot, WP, Qty) VALUES('X1', "
             "'P', 'P01', 'PAINT', 3)");
    const CString strCode = PeekCode("ProduceOrder", "1");
    m_boxes.PushAnswer(IDOK);
    Command("PAINT", ID_WP_EXT_PRODUCE);
    EXPECT_EQ(TakeBoxes(), (Strings{Counted("Caculate result:Generate %d 'ExtProduce'!")}));
    EXPECT_EQ(m_opener.m_opened, Strings());
    // The new order takes the supplier as its workroom and the plan code from order O, and it
    // starts unchecked.
    EXPECT_EQ(Rows("SELECT TypeCode || '|' || WorkroomCode || '|' || POCode || '|' || Checked FROM "
                   "ProduceOrder WHERE Code='" +
                   strCode + "'"),
              (Strings{"1|SUP|PLAN-1|0"}));
    EXPECT_EQ(Rows("SELECT MateCode || '|' || Lot || '|' || WP || '|' || " + IntText("Qty") +
                   " FROM ProduceOrderDtl WHERE ProduceOrderCode='" + strCode + "'"),
              (Strings{"P|P01|PAINT|5"}));
    // Begin and end are the step's begin and planned finish dates, again compared by day.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ProduceOrder WHERE Code='" + strCode +
                     "' AND BeginDate >= '2026-03-02' AND BeginDate < '2026-03-03' AND EndDate >= "
                     "'2026-03-09' AND EndDate < '2026-03-10'"),
              1);
    // The order just made covers the remaining 5: 10 - 2 - 3 - 5 = 0.
    Command("PAINT", ID_WP_EXT_PRODUCE);
    EXPECT_EQ(TakeBoxes(), (Strings{Translated("No Need to generate any pages!")}));
}

// ------------------------------------------------------------ the return

class WPReturnTest : public WPProgressTest
{
protected:
    // Adds product Q on top of the inherited order, once under parent A and once under B. The
    // tests change A's steps, and B's show whether a change spreads to an item that differs only
    // in its parent.
    void SetUpAccount() override
    {
        WPProgressTest::SetUpAccount();
        // Q passes five steps; each has 10 to produce, 6 good and 2 bad.
        Build().Mate("Q", {.stockCode = "S1"});
        // The five rows of a parent are written in step order, which Steps() relies on when it
        // sorts by ID. The step codes S1 to S5 have nothing to do with the stock S1.
        for (const char* pszParent : {"A", "B"})
            for (const char* pszWP : {"S1", "S2", "S3", "S4", "S5"})
                Step(pszWP, 0, "W1", "", 10, 6, 2, pszParent, "Q");
    }
    static CProduceItemKey Key(const char* pszParent = "A")
    {
        return {"O", "", "", pszParent, "Q", "P01"};
    }
    // "To/FinishedQty/Good/Bad" of each step of the item.
    Strings Steps(const char* pszParent = "A")
    {
        // Puts a row's four quantities into one text, so that a whole item can be compared at a
        // glance; the query gives one text for each step.
        return Rows("SELECT " + IntText("ToProduceQty") + " || '/' || " + IntText("FinishedQty") +
                    " || '/' || " + IntText("FinishedGood") + " || '/' || " +
                    IntText("FinishedBad") +
                    " FROM ProduceFinishDtl WHERE MateCode='Q' AND ParentMateCode='" + pszParent +
                    "' ORDER BY ID");
    }
};

// The starting row: 10 to produce, 8 finished, of them 6 good and 2 bad.
constexpr const char* kUnchanged = "10/8/6/2";

// Returns products from a later step to an earlier one. The to-produce and finished quantities of
// each step in the range drop by the whole return. The from step loses good and bad as entered,
// while the steps before it lose the total from their good pieces, since those pieces had passed
// them as good.
TEST_P(WPReturnTest, TheStepsFromToUpToFromLoseTheReturn)
{
    struct Case
    {
        const char* pszWhy;
        const char* pszFrom;
        const char* pszTo;
        double dGood, dBad;
        const char* pszRefusal; // null: written
        // Worked for 3 good and 1 bad from S4 to S2: S4 goes to 10-4, 8-4, 6-3, 2-1, or "6/4/3/1".
        // S2 and S3 lose 4 good and no bad, giving "6/4/2/2". Left empty, it means that nothing
        // may be written.
        Strings steps;
    } cases[] = {
        {"from 4 to 2",
         "S4",
         "S2",
         3,
         1,
         nullptr,
         {kUnchanged, "6/4/2/2", "6/4/2/2", "6/4/3/1", kUnchanged}},
        {"from = to",
         "S3",
         "S3",
         3,
         1,
         nullptr,
         {kUnchanged, kUnchanged, "6/4/3/1", kUnchanged, kUnchanged}},
        {"to is the first step",
         "S2",
         "S1",
         1,
         1,
         nullptr,
         {"8/6/4/2", "8/6/5/1", kUnchanged, kUnchanged, kUnchanged}},
        {"the whole of the from step",
         "S5",
         "S5",
         6,
         2,
         nullptr,
         {kUnchanged, kUnchanged, kUnchanged, kUnchanged, "2/0/0/0"}},
        {"from before to",
         "S2",
         "S4",
         1,
         0,
         "'From WP(After)' can't come before 'To WP(Before)'!",
         {}},
        {"good below 0", "S3", "S2", -1, 0, "The return quantities can't be below 0!", {}},
        {"bad below 0", "S3", "S2", 0, -1, "The return quantities can't be below 0!", {}},
        {"good above the from step's",
         "S3",
         "S2",
         7,
         0,
         "Good Return can't be larger than the From WP's FinishedGood!",
         {}},
        {"bad above the from step's",
         "S3",
         "S2",
         0,
         3,
         "Bad Return can't be larger than the From WP's FinishedBad!",
         {}},
        {"a step the item does not have", "S9", "S2", 1, 0, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        // Sets Q's rows back under both parents, so a case does not see the previous one's return.
        Exec("UPDATE ProduceFinishDtl SET ToProduceQty=10, FinishedQty=8, FinishedGood=6, "
             "FinishedBad=2 WHERE MateCode='Q'");
        // A case can expect nothing to be written and still name no refusal: the unknown step S9
        // gives FALSE without a message.
        const bool bWritten = !c.steps.empty();
        EXPECT_EQ(ReturnWorkProcedures(Key(), c.pszFrom, c.pszTo, c.dGood, c.dBad),
                  bWritten ? TRUE : FALSE);
        const Strings boxes = TakeBoxes();
        if (c.pszRefusal)
            EXPECT_EQ(boxes, (Strings{Translated(c.pszRefusal)}));
        else
            EXPECT_EQ(boxes, Strings());
        EXPECT_EQ(Steps(),
                  bWritten ? c.steps
                           : (Strings{kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged}));
        // The same product under the other parent is another item.
        EXPECT_EQ(Steps("B"),
                  (Strings{kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged}));
    }
}

// First fails the return at three successive statements and expects no change, then lets it
// through. The finishing sweep looks beyond the item: it also reopens a step of another order that
// is marked finished below its quantity.
TEST_P(WPReturnTest, AFailedStatementKeepsAllAndTheSweepReopensFinishedSteps)
{
    // Another order's step marked finished below its quantity, and this
    // item's S3 finished.
    Build().ProduceOrder("O2", {.checked = 1});
    // 4 of 5 are finished, yet the row is marked 2, as a finished one is. The sweep has to set it
    // back to 1.
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP, ToProduceQty, FinishedQty, "
         "Checked) VALUES('O2', 'Q', 'S1', 5, 4, 2)");
    // S3 becomes 10 of 10 finished, with 8 good and 2 bad.
    Exec("UPDATE ProduceFinishDtl SET FinishedQty=10, FinishedGood=8, Checked=2 WHERE "
         "MateCode='Q' AND ParentMateCode='A' AND WP='S3'");
    for (int k = 1; k <= 3; ++k)
    {
        SCOPED_TRACE(k);
        // The lock and the read of the steps come first.
        Connection::FailStatementAfter(k + (IsPostgres() ? 2 : 1));
        // The failure is counted from past the opening statements, two on Postgres and one
        // otherwise, so k = 1 to 3 meets the statements that follow them.
        EXPECT_FALSE(ReturnWorkProcedures(Key(), "S3", "S2", 1, 1));
        Connection::FailStatementAfter(0);
        const Strings boxes = TakeBoxes();
        ASSERT_FALSE(boxes.empty());
        // Other messages may come first; the last one shown has to be the general failure text.
        EXPECT_EQ(boxes.back(), Translated("Fail"));
        EXPECT_EQ(Steps(), (Strings{kUnchanged, kUnchanged, "10/10/8/2", kUnchanged, kUnchanged}));
        // Still 2, so the sweep over other orders is undone together with the return.
        EXPECT_EQ(Number("SELECT Checked FROM ProduceFinishDtl WHERE ProduceOrderCode='O2'"), 2);
    }
    EXPECT_TRUE(ReturnWorkProcedures(Key(), "S3", "S2", 1, 1));
    // A return of 1 good and 1 bad takes 2 from S3's 10/10/8/2, giving "8/8/7/1", and 2 good from
    // S2, giving "8/6/4/2".
    EXPECT_EQ(Steps(), (Strings{kUnchanged, "8/6/4/2", "8/8/7/1", kUnchanged, kUnchanged}));
    // S3 was stored before O2's row and so comes first. It keeps its 2, because 8 finished of 8 to
    // produce is still complete; O2's row with 4 of 5 goes back to 1.
    EXPECT_EQ(Column("SELECT CAST(Checked AS VARCHAR(5)) FROM ProduceFinishDtl WHERE "
                     "ProduceOrderCode='O2' OR (ParentMateCode='A' AND WP='S3') ORDER BY ID"),
              (Strings{"2", "1"}));
}

// Runs the dialog with its handler acting as the user: it checks the defaults, changes the from
// step, saves one good return and then tries a refused one, all within the same open dialog.
TEST_P(WPReturnTest, TheDialogPreselectsTheRowsStepAndSavesKeepingItOpen)
{
    Build()
        .OnHand("W1", "Q", "P01", 0, "S3")
        .OnHand("S1", "Q", "P01", 0, "S4")
        .Row("UPDATE OnHand SET OnHandBad=2 WHERE StockCode='W1'")
        .Row("UPDATE OnHand SET OnHandBad=9 WHERE StockCode='S1'");
    // The dialog gets its item through these members, which have to be set before DoModal fills
    // the lists from them.
    CWPReturnDlg dlg;
    dlg.m_strProduceOrderCode = "O";
    dlg.m_strParentMateCode = "A";
    dlg.m_strMateCode = "Q";
    dlg.m_strLot = "P01";
    // Written in lower case on purpose: the step S3 has to be found all the same.
    dlg.m_strWP = "s3";
    m_dialogs.Push(
        [&](CDialog*)
        {
            Strings items;
            for (int i = 0; i < dlg.m_cbFromWP.GetCount(); ++i)
            {
                CString s;
                dlg.m_cbFromWP.GetLBText(i, s);
                items.push_back(s.str());
            }
            EXPECT_EQ(items, (Strings{"S1", "S2", "S3", "S4", "S5"}));
            EXPECT_EQ(dlg.m_cbToWP.GetCount(), 5);
            // Index 2 is S3, the row's step, and index 4 in the other list is S5, the last one.
            EXPECT_EQ(dlg.m_cbFromWP.GetCurSel(), 2);
            EXPECT_EQ(dlg.m_cbToWP.GetCurSel(), 4);
            // The bad quantity is proposed from the bad stock of S3 in workroom W1, which is 2;
            // the good quantity starts at 0.
            EXPECT_EQ(dlg.m_dBadReturn, 2);
            EXPECT_EQ(dlg.m_dGoodReturn, 0);
            CString strCaption;
            dlg.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, "WP Return Check");

            // S4 in the order's workroom has no bad on hand (S1 is not the
            // workroom).
            dlg.m_cbFromWP.SetCurSel(3);
            // SetCurSel sends no notification to the parent, so the message a user's choice would
            // cause is sent by hand. Without it the bad quantity would stay at S3's value.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WPR_FROM_WP, CBN_SELENDOK),
                            reinterpret_cast<LPARAM>(dlg.m_cbFromWP.m_hWnd));
            EXPECT_EQ(dlg.m_dBadReturn, 0);

            // From S4 to S2, 2 good typed: saved, still open, defaults again.
            dlg.m_cbToWP.SetCurSel(1);
            dlg.GetDlgItem(IDC_WPR_GOOD)->SetWindowText("2");
            dlg.SendMessage(WM_COMMAND, IDOK);
            RunUntilIdle();
            // IDOK would normally end the dialog; here it has to save and stay open for a further
            // return.
            EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
            EXPECT_EQ(TakeBoxes(), (Strings{Translated("Success to WPReturn!")}));
            EXPECT_EQ(dlg.m_dGoodReturn, 0);
            // The default (From S3, To S5) is refused.
            dlg.m_cbFromWP.SetCurSel(2);
            // S3 to S5 runs forwards, so the reason is shown first and the dialog's own failure
            // message after it.
            dlg.m_cbToWP.SetCurSel(4);
            dlg.SendMessage(WM_COMMAND, IDOK);
            RunUntilIdle();
            EXPECT_EQ(TakeBoxes(),
                      (Strings{Translated("'From WP(After)' can't come before 'To WP(Before)'!"),
                               Translated("FAIL to WPReturn!")}));
        });
    // The handler queued above runs inside this call, so the checks after it see the result of
    // both saves.
    dlg.DoModal();
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_WP_RETURN));
    // 2 good and 0 bad from S4 to S2 take 2 from the to-produce, finished and good quantities of
    // S2, S3 and S4. The refused second attempt left no trace.
    EXPECT_EQ(Steps(), (Strings{kUnchanged, "8/6/4/2", "8/6/4/2", "8/6/4/2", kUnchanged}));
}

// Takes a picture of the dialog in each language; the comparison is of its looks, so one provider
// is enough.
TEST_P(WPReturnTest, TheDialogInBothLanguages)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    for (int nCodePage : {437, 936})
    {
        // The language has to be set before the dialog is created, as its texts are put in while
        // it opens. TearDown sets it back.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CWPReturnDlg dlg;
        dlg.m_strProduceOrderCode = "O";
        dlg.m_strParentMateCode = "A";
        dlg.m_strMateCode = "Q";
        dlg.m_strLot = "P01";
        dlg.m_strWP = "S3";
        m_dialogs.Push(
            [&](CDialog* p)
            {
                // The dialog is made visible and the focus put on a fixed control, so that the
                // picture does not depend on where the focus happened to be.
                p->ShowWindow(SW_SHOW);
                p->GetDlgItem(IDC_WPR_FROM_WP)->SetFocus();
                Picture(*p, nCodePage == 936 ? "wp-return-chs.png" : "wp-return-eng.png");
            });
        dlg.DoModal();
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(WPProgressTest);
// The derived fixture needs an entry of its own, since its tests are registered under its own name
// and not under WPProgressTest.
FAB_BUSINESS_PROVIDERS(WPReturnTest);
