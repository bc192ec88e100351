// The work-procedure completion of a produce-order item: the completion
// dialog in both modes (procedure list, row load, Save kept open, Save's
// rights), the two saves behind it, and the produce-finish detail list.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "modules/production/ProduceFinish.h"
#include "modules/production/ProduceFinishCheckDlg.h"
#include "modules/production/ProduceFinishDtlView.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/CmdUI.h"
#include "resources/production/ProductionResource.h"

namespace
{

using Strings = std::vector<std::string>;

// Drives the completion dialog, the two save functions and the detail list against one small
// seeded account. The helpers split the work: RunDialog opens the dialog on the seeded item and
// hands it to a test's lambda, Item and Entry build the arguments for calling the saves directly,
// and Row reads back what is stored. Tests compare the stored row, the dialog's members and the
// message boxes, so a save is judged by its effect as well as by its return value.
class ProduceFinishTest : public ProductionTest
{
protected:
    void SetUpAccount() override
    {
        // The base account comes first, as the rows below are added to it. The order line says 4
        // finished while each completion row says 8, so a test can tell from the number alone
        // which of the two the dialog read.
        ProductionTest::SetUpAccount();
        // Product P made in CUT then WELD; order O makes 10 of it.
        Build()
            .Mate("P", {.name = "Frame"})
            .Mate("Q", {.name = "Plain part"})
            .ProduceOrder("O", {.checked = 1})
            .ProduceOrderLine("O", "P", 10, 4)
            .Row("INSERT INTO WPListDtl(MateCode, WP) VALUES('P', 'CUT')")
            .Row("INSERT INTO WPListDtl(MateCode, WP) VALUES('P', 'WELD')");
        // Both procedures start alike: 10 to produce, 8 finished, of which 7 good and 1 bad,
        // leaving 2. Order O, material P and lot P01 must agree with Item(), or the saves would
        // not find these rows.
        for (const char* pszWP : {"CUT", "WELD"})
            Exec(CString("INSERT INTO ProduceFinishDtl(ProduceOrderCode, SaleCode, TopProdCode, "
                         "ParentMateCode, MateCode, Lot, WP, ToProduceQty, FinishedQty, "
                         "FinishedGood, FinishedBad, Checked) VALUES('O', '', '', '', 'P', "
                         "'P01', '") +
                 pszWP + "', 10, 8, 7, 1, 1)");
    }
    // Names the item without its procedure, which the saves take as a separate argument. One key
    // therefore covers both the CUT and the WELD row.
    static CProduceItemKey Item(const char* pszMate = "P")
    {
        return {"O", "", "", "", pszMate, "P01"};
    }
    // Gives a procedure's row as to produce/finished/good/bad/Checked, so a seeded row reads
    // "10/8/7/1/1". The casts to INTEGER drop the decimals, which keeps the text the same whatever
    // scale a provider returns. The filter is the procedure alone, so it suits tests with one row
    // per procedure.
    std::string Row(const char* pszWP)
    {
        return Text(CString("SELECT CAST(CAST(ToProduceQty AS INTEGER) AS VARCHAR(20)) || '/' || "
                            "CAST(CAST(FinishedQty AS INTEGER) AS VARCHAR(20)) || '/' || "
                            "CAST(CAST(FinishedGood AS INTEGER) AS VARCHAR(20)) || '/' || "
                            "CAST(CAST(FinishedBad AS INTEGER) AS VARCHAR(20)) || '/' || "
                            "CAST(Checked AS VARCHAR(20)) FROM ProduceFinishDtl WHERE WP='") +
                    pszWP + "'");
    }
    // Sets just the two amounts of this entry; the other values keep the defaults of
    // CProduceFinishValues.
    static CProduceFinishValues Entry(double dGood, double dBad)
    {
        CProduceFinishValues v;
        v.goodThisTime = dGood;
        v.badThisTime = dBad;
        return v;
    }
    // Reads the procedure combo in list order. These are the texts a user sees, so the code
    // "AllWP" appears here under its display name.
    static Strings Items(CProduceFinishCheckDlg& dlg)
    {
        CComboBox* p = &dlg.m_cbWP;
        Strings out;
        for (int i = 0; i < p->GetCount(); ++i)
        {
            CString s;
            p->GetLBText(i, s);
            out.push_back(s.str());
        }
        return out;
    }
    // Reads the control itself, to check that a loaded value has also reached the screen and not
    // just the dialog's member. The ID must belong to a control of the dialog.
    static std::string TextOf(CDialog& dlg, int nID)
    {
        CString s;
        dlg.GetDlgItem(nID)->GetWindowText(s);
        return s.str();
    }
    // Runs the dialog for the item with the action, then closes it.
    void RunDialog(int nMode, const char* pszMate, const char* pszWP,
                   std::function<void(CProduceFinishCheckDlg&)> action)
    {
        CProduceFinishCheckDlg dlg;
        // The mode and the item are set before DoModal, because the dialog loads its list and row
        // from them as it opens. Mode 0 is the finish check, mode 1 is send to produce.
        dlg.m_nMode = nMode;
        dlg.m_strProduceOrderCode = "O";
        dlg.m_strMateCode = pszMate;
        dlg.m_strLot = "P01";
        dlg.m_strWP = pszWP;
        // Queued before DoModal, since that call does not return until the dialog has ended.
        // Capturing the action by reference is enough for the same reason: this scope is still
        // alive while the dialog runs. The cast relies on the next dialog being the one opened
        // here.
        m_dialogs.Push([&](CDialog* p) { action(*static_cast<CProduceFinishCheckDlg*>(p)); });
        dlg.DoModal();
    }
    bool Shown(const Strings& boxes, const char* pszText)
    {
        // The wanted text is translated first, so callers pass the English key whatever language
        // is set. A match anywhere in a box counts, which allows for text around it.
        const std::string want = TranslateText(pszText).str();
        for (const std::string& box : boxes)
            if (box.find(want) != std::string::npos) return true;
        return false;
    }
};

TEST_P(ProduceFinishTest, TheProcedureListAndTheRowOfTheChosenProcedure)
{
    // A routing without "AllWP" gets it last; a material without one offers
    // only it; a routing that holds it gets no second one. The list shows it
    // by its name, the selection gives its code.
    RunDialog(0, "P", "WELD",
              [&](CProduceFinishCheckDlg& d)
              {
                  EXPECT_EQ(Items(d), (Strings{"CUT", "WELD", "All Procedures"}));
                  // The chosen procedure is WELD, so the figures come from its completion row: 10
                  // to produce and 8 finished. The dialog proposes the difference, 10 - 8 = 2, as
                  // good and 0 as bad.
                  EXPECT_EQ(d.GetSelectedWP(), "WELD");
                  EXPECT_EQ(d.m_dToProduceQty, 10);
                  EXPECT_EQ(d.m_dFinishedQty, 8);
                  EXPECT_EQ(d.m_dGoodThisTime, 2);
                  EXPECT_EQ(d.m_dBadThisTime, 0);
                  // Mode 0 records what was finished: the quantity to produce is locked and the
                  // fields for this entry are shown. Mode 1 below is the reverse.
                  EXPECT_FALSE(d.GetDlgItem(IDC_PF_TO_PRODUCE)->IsWindowEnabled());
                  EXPECT_TRUE(d.GetDlgItem(IDC_PF_GOOD_THIS_TIME)->IsWindowVisible());
              });
    // Q has neither a routing nor a completion row, so the list falls back to the one entry and
    // selects it although no procedure was given.
    RunDialog(1, "Q", "",
              [&](CProduceFinishCheckDlg& d)
              {
                  EXPECT_EQ(Items(d), (Strings{"All Procedures"}));
                  EXPECT_EQ(d.GetSelectedWP(), "AllWP");
                  CString strTitle;
                  d.GetWindowText(strTitle);
                  EXPECT_EQ(strTitle, TranslateText("Send To Produce"));
                  EXPECT_TRUE(d.GetDlgItem(IDC_PF_TO_PRODUCE)->IsWindowEnabled());
                  EXPECT_FALSE(d.GetDlgItem(IDC_PF_GOOD_THIS_TIME)->IsWindowVisible());
                  EXPECT_FALSE(d.GetDlgItem(IDC_PF_FINISHED_ALL)->IsWindowEnabled());
              });
    Exec("INSERT INTO WPListDtl(MateCode, WP) VALUES('P', 'AllWP')");
    RunDialog(0, "P", "",
              [&](CProduceFinishCheckDlg& d)
              {
                  EXPECT_EQ(Items(d), (Strings{"CUT", "WELD", "All Procedures"}));
                  // No completion row at "AllWP": the order line's 10 and
                  // 4 finished.
                  CComboBox* p = &d.m_cbWP;
                  // SetCurSel changes the selection without notifying the parent, so the
                  // CBN_SELENDOK a user's choice would cause is sent by hand. Without it the
                  // dialog would keep the figures of the earlier procedure. Index 2 is "All
                  // Procedures", as the list checked above shows.
                  p->SetCurSel(2);
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PF_WP, CBN_SELENDOK),
                                reinterpret_cast<LPARAM>(p->m_hWnd));
                  EXPECT_EQ(d.m_dToProduceQty, 10);
                  EXPECT_EQ(d.m_dFinishedQty, 4);
                  EXPECT_EQ(d.m_dFinishedGood, 4);
                  // The proposal follows the order line this time: 10 - 4 = 6.
                  EXPECT_EQ(TextOf(d, IDC_PF_GOOD_THIS_TIME), "6");
              });
}

TEST_P(ProduceFinishTest, FinishCheckAddsTheEntryWithinWhatIsToProduce)
{
    // The cases run in order on the same CUT row, so each starts from what the one before left.
    // The last has to stay last, since it completes the row.
    struct Case
    {
        const char* pszWhy;
        double dGood, dBad;
        // 1 when the entry was written, 0 when nothing was. A result of 0 does not always come
        // with a message: an empty entry is passed over in silence.
        int nResult;
        const char* pszMessage; // shown, or null for none
        const char* pszCut;     // the row afterwards
    } cases[] = {
        {"nothing entered", 0, 0, 0, nullptr, "10/8/7/1/1"},
        {"one too many", 2, 1, 0,
         "The total finished quantity can't be greater than the quantity to produce!",
         "10/8/7/1/1"},
        {"the rest", 2, 0, 1, nullptr, "10/10/9/1/2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        // With 8 already finished, 2 good and 1 bad would make 11 of 10 and are refused. 2 good
        // make exactly 10, which is accepted: good goes from 7 to 9 and Checked from 1 to 2, the
        // mark of a completed row.
        EXPECT_EQ(SaveFinishCheck(Item(), "CUT", Entry(c.dGood, c.dBad)), c.nResult);
        // Taken inside the loop so that a box of one case is not counted for the next.
        const Strings boxes = TakeBoxes();
        if (c.pszMessage)
            EXPECT_TRUE(Shown(boxes, c.pszMessage)) << ::testing::PrintToString(boxes);
        else
            EXPECT_EQ(boxes, Strings());
        EXPECT_EQ(Row("CUT"), c.pszCut);
        // A save for one procedure leaves the other's quantities and mark alone.
        EXPECT_EQ(Row("WELD"), "10/8/7/1/1");
    }
    // A row reduced below its quantity goes back from 2 to 1.
    Exec("UPDATE ProduceFinishDtl SET ToProduceQty=12 WHERE WP='CUT'");
    // The save is for WELD, yet CUT's mark changes too: the marks are worked out again for the
    // item's rows, not just for the saved one. CUT now has 10 of 12, so it is no longer complete.
    // WELD goes from 8 to 9 finished and stays at 1.
    EXPECT_EQ(SaveFinishCheck(Item(), "WELD", Entry(1, 0)), 1);
    EXPECT_EQ(Row("CUT"), "12/10/9/1/1");
    EXPECT_EQ(Row("WELD"), "10/9/8/1/1");
}

TEST_P(ProduceFinishTest, AllWPWritesEveryProcedureRowInBothModes)
{
    Exec("UPDATE ProduceFinishDtl SET ToProduceQty=6, FinishedQty=0, FinishedGood=0, "
         "FinishedBad=0 WHERE WP='WELD'");
    // Resets both rows to 10 to produce and nothing finished. It has no WHERE, so WELD's own
    // quantity has to be set after it.
    Exec("UPDATE ProduceFinishDtl SET ToProduceQty=10, FinishedQty=0, FinishedGood=0, "
         "FinishedBad=0");
    Exec("UPDATE ProduceFinishDtl SET ToProduceQty=6 WHERE WP='WELD'");
    // The item's first row gives every row its quantity to produce.
    EXPECT_EQ(SaveFinishCheck(Item(), "AllWP", Entry(3, 1)), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    // Each row receives the full entry of 3 good and 1 bad; it is not divided between them. WELD's
    // quantity to produce also goes from 6 to 10, the value of CUT, which is the first row by ID.
    EXPECT_EQ(Column("SELECT CAST(CAST(ToProduceQty AS INTEGER) AS VARCHAR(20)) || '/' || "
                     "CAST(CAST(FinishedGood AS INTEGER) AS VARCHAR(20)) || '/' || "
                     "CAST(CAST(FinishedBad AS INTEGER) AS VARCHAR(20)) FROM "
                     "ProduceFinishDtl ORDER BY ID"),
              (Strings{"10/3/1", "10/3/1"}));

    CProduceFinishValues send;
    send.toProduce = 7;
    send.begin = COleDateTime(2026, 3, 2, 0, 0, 0);
    send.finish = COleDateTime(2026, 3, 9, 0, 0, 0);
    // The second save writes the plan, not progress: the quantity to produce and the two dates,
    // here to both rows.
    EXPECT_EQ(SaveSendToProduce(Item(), "AllWP", send), 1);
    EXPECT_EQ(
        Column("SELECT CAST(CAST(ToProduceQty AS INTEGER) AS VARCHAR(20)) FROM ProduceFinishDtl"),
        (Strings{"7", "7"}));
    // Each date is tested as a range from its day up to the next, so the count does not depend on
    // how a provider stores the time part. Both rows must match.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ProduceFinishDtl WHERE BeginDate >= '2026-03-02' AND "
                     "BeginDate < '2026-03-03' AND FinishDate >= '2026-03-09' AND FinishDate < "
                     "'2026-03-10'"),
              2);
    // One procedure only; above the order line's 10 refused before any write.
    send.toProduce = 9;
    // 9 is within the order line's 10 and goes to WELD alone, so CUT keeps the 7 from the save
    // before.
    EXPECT_EQ(SaveSendToProduce(Item(), "WELD", send), 1);
    EXPECT_EQ(Column("SELECT CAST(CAST(ToProduceQty AS INTEGER) AS VARCHAR(20)) FROM "
                     "ProduceFinishDtl ORDER BY ID"),
              (Strings{"7", "9"}));
    send.toProduce = 11;
    EXPECT_EQ(SaveSendToProduce(Item(), "CUT", send), 0);
    const std::string want =
        TranslateText("%s %s's ToProduceQty can't greater than Qty in ProduceOrderDtl!").str();
    const Strings boxes = TakeBoxes();
    // Stops the test here if there is no box, because the next line reads boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    // The message names the material and the procedure, which fill the two places of its text.
    EXPECT_NE(boxes[0].find("P CUT"), std::string::npos) << boxes[0];
    EXPECT_EQ(Text("SELECT CAST(CAST(ToProduceQty AS INTEGER) AS VARCHAR(20)) FROM "
                   "ProduceFinishDtl WHERE WP='CUT'"),
              "7");
}

TEST_P(ProduceFinishTest, AFailedMarkStatementLeavesTheRowAndShowsFail)
{
    // The update, then the first mark statement fails.
    for (int nStatement : {2, 3})
    {
        SCOPED_TRACE(nStatement);
        Connection::FailStatementAfter(nStatement + 1); // after the lock and the read
        // In the second round the quantity update has already run when the mark statement fails.
        // The row still reads as before, so update and marks stand or fall together.
        EXPECT_EQ(SaveFinishCheck(Item(), "CUT", Entry(1, 0)), 0);
        // Zero switches the hook off. It must come before Row(), whose own query could otherwise
        // be the one that fails.
        Connection::FailStatementAfter(0);
        EXPECT_TRUE(Shown(TakeBoxes(), "Fail"));
        EXPECT_EQ(Row("CUT"), "10/8/7/1/1");
    }
}

TEST_P(ProduceFinishTest, SaveInTheDialogKeepsItOpenAndShowsTheRowAgain)
{
    // Save untyped records the rest (2) as good; the dialog stays open and
    // shows 0 still to produce.
    RunDialog(0, "P", "CUT",
              [&](CProduceFinishCheckDlg& d)
              {
                  ASSERT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
                  // Presses Save without typing, so what is recorded is the proposal the dialog
                  // made when it loaded the row. The checks wait for RunUntilIdle, so that
                  // messages posted by the save are handled first.
                  d.SendMessage(WM_COMMAND, IDOK);
                  RunUntilIdle();
                  EXPECT_TRUE(::IsWindow(d.m_hWnd));
                  EXPECT_TRUE(Shown(TakeBoxes(), "Finish Check Success!"));
                  // The members show the row after the save: 8 + 2 = 10 finished and nothing left
                  // to propose.
                  EXPECT_EQ(d.m_dFinishedQty, 10);
                  EXPECT_EQ(d.m_dGoodThisTime, 0);
              });
    EXPECT_EQ(Row("CUT"), "10/10/9/1/2");
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_PRODUCE_FINISH_CHECK));

    // Save is greyed without the mode's right or an open account.
    struct Case
    {
        int nMode;
        // The bit of right 39 that Save needs in that mode: 5 for the finish check, 1 for send to
        // produce.
        int nBit;
    } cases[] = {{0, 5}, {1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMode);
        // Just this one bit is withdrawn, then given back before the next mode is tried. Save
        // being enabled again with it shows that this bit decides. CUT is already complete by now,
        // so Save does not depend on anything being left to finish.
        Allow(39, c.nBit, false);
        RunDialog(c.nMode, "P", "CUT",
                  [&](CProduceFinishCheckDlg& d)
                  { EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled()); });
        Allow(39, c.nBit, true);
        RunDialog(c.nMode, "P", "CUT",
                  [&](CProduceFinishCheckDlg& d)
                  { EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled()); });
    }
    // No open account: Save greyed in both modes.
    App().GetDatabase().Close();
    for (int nMode : {0, 1})
        RunDialog(nMode, "P", "CUT",
                  [&](CProduceFinishCheckDlg& d)
                  { EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled()); });
    // The account was closed for the loop above and has to be open again before the test ends.
    ASSERT_TRUE(Account().Reopen());
    TakeBoxes();
}

TEST_P(ProduceFinishTest, TheDialogInBothModesAndBothLanguages)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string lang = nCodePage == 936 ? "-chs.png" : "-eng.png";
        for (int nMode : {0, 1})
            RunDialog(nMode, "P", "CUT",
                      [&](CProduceFinishCheckDlg& d)
                      {
                          // The picture needs the window on the screen, so the dialog is shown
                          // before it is taken.
                          d.ShowWindow(SW_SHOW);
                          Picture(d,
                                  std::string(nMode ? "send-to-produce" : "finish-check") + lang);
                      });
    }
    // The language belongs to the shared table, not to this test, so English is put back for
    // whatever runs next.
    GetLangTable().SetLanguage(437, FALSE);
}

TEST_P(ProduceFinishTest, TheDetailListShowsRowsOfExistingOrdersInIdOrder)
{
    // Three rows test the joins: WELD names a sales order that exists, CUT one that does not, and
    // the third belongs to a produce order that does not exist. A missing sales order just leaves
    // the customer blank, while a missing produce order drops the row.
    Build().Cust("C1").SaleOrder("S1", {.custCode = "C1"});
    Exec("UPDATE ProduceFinishDtl SET SaleCode='S1' WHERE WP='WELD'");
    Exec("UPDATE ProduceFinishDtl SET SaleCode='GONE' WHERE WP='CUT'");
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP) VALUES('MISSING', 'P', "
         "'CUT')");
    Exec("UPDATE ProduceOrder SET POCode='PLAN-1'");
    auto* v = Open<CProduceFinishDtlView>(RUNTIME_CLASS(CProduceFinishDtlView));
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    g.Requery();
    EXPECT_EQ(v->m_nAllowmentNo, 39);
    EXPECT_EQ(g.GetTitle(), "ProduceFinish Dtl List");
    EXPECT_EQ(g.GetFieldCount(), 18);
    EXPECT_EQ(g.EditorClass, nullptr);
    // Two of the table's three rows are listed. The test stops if not, since the cells of both are
    // read below.
    ASSERT_EQ(g.GetRowCount(), 2);
    EXPECT_STREQ(g.GetCellTextByName(0, "WP"), "CUT");
    EXPECT_STREQ(g.GetCellTextByName(0, "CustCode"), "");
    EXPECT_STREQ(g.GetCellTextByName(1, "CustCode"), "C1");
    EXPECT_STREQ(g.GetCellTextByName(1, "POCode"), "PLAN-1");
    EXPECT_STREQ(g.GetCellTextByName(1, "ProduceMateName"), "Frame");
    // New, Edit, View and Delete have nothing to open or write.
    for (UINT nCmd : {ID_LIST_NEW, ID_LIST_EDIT, ID_LIST_VIEW, ID_LIST_DELETE})
        EXPECT_FALSE(AfxIsCommandEnabled(v, nCmd, TRUE)) << nCmd;
    g.SetCurRow(0);
    // Sends the command straight to the view, past its disabled state, to show that the view
    // deletes nothing even then. All 3 rows remain.
    v->SendMessage(WM_COMMAND, ID_LIST_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ProduceFinishDtl"), 3);
    EXPECT_EQ(v->CheckPage("ProduceFinishDtl", "1", 1), 0);
}

} // namespace

// The tests above are parameterised, so they run only where the suite is instantiated, once for
// each provider.
FAB_BUSINESS_PROVIDERS(ProduceFinishTest);
