// The produce plan: the editor with its stored form and its default header,
// the save that offers to rebuild the material list, the code change, the
// grids; the list with its stop, transmit and material request commands;
// and the main window's two generation commands.
#include "PlanningTest.h"

#include "common/business/MaterialList.h"
#include "common/business/StopExecute.h"
#include "modules/planning/PODlg.h"
#include "modules/planning/POGrids.h"
#include "modules/planning/POView.h"
#include "modules/planning/PlanLists.h"
#include "modules/planning/PlanningModule.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "ui/frames/NamedActions.h"

namespace
{

// The saves below compare this text whole with the boxes shown, while the failure case arms on its
// opening words only, so a new wording has to keep both in step.
constexpr const char* kRegenerate =
    "Generate the material list again and update it? The page is saved first.";

// Answers Yes to every box and arms the statement failure hook when the
// box's text holds the trigger.
class CArmingPresenter : public CMessageBoxPresenter
{
public:
    // Installing in the constructor and restoring in the destructor ties the presenter to a block:
    // the boxes shown inside it land in m_texts, and m_boxes takes over again once the block ends.
    explicit CArmingPresenter(std::string trigger) : m_trigger(std::move(trigger))
    {
        m_pPrevious = AfxSetMessageBoxPresenter(this);
    }
    ~CArmingPresenter() override { AfxSetMessageBoxPresenter(m_pPrevious); }
    int Show(const CMessageBoxRequest& request) override
    {
        const std::string text = request.strText.GetString();
        m_texts.push_back(text);
        // The failure is armed before the answer goes back, so what ran ahead of the box is
        // untouched and the statement that fails is the first one after Yes.
        if (text.find(m_trigger) != std::string::npos) Connection::FailStatementAfter(1);
        return IDYES;
    }
    Strings m_texts;

private:
    std::string m_trigger;
    CMessageBoxPresenter* m_pPrevious = nullptr;
};

// Opens the plan editor and list for the tests and reads back the tables they write. The helpers
// return null instead of asserting, so each test has to check the pointer before it goes on.
class ProducePlanTest : public PlanningTest
{
protected:
    CPODlg* OpenEditor(LPCTSTR pszCode = nullptr)
    {
        return Open<CPODlg>(RUNTIME_CLASS(CPODlg), "Produce Plan", pszCode);
    }
    // Starts a new record and lets the pending messages run before typing the code into 248, so
    // that the typed code is not overwritten by the setup of the new page. The plan is not stored
    // until the test saves it.
    CPODlg* NewPlan(const char* pszCode)
    {
        auto* v = OpenEditor();
        if (!v) return nullptr;
        v->OnNewRecord();
        RunUntilIdle();
        Type(*v, 248, pszCode);
        return v;
    }
    // Gives null both when the control is missing and when it is not a grid.
    static CDLDBGrid* Grid(CDataInputView& v, UINT nID)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(nID));
    }
    CPOView* OpenList() { return Open<CPOView>(RUNTIME_CLASS(CPOView)); }
    // The plan's rows in the four tables that carry its code.
    Strings Owners()
    {
        // Each entry is table and code, in the order of the table list. DISTINCT makes a table
        // with rows under two codes give two entries and an empty table none, so a half-done
        // rename can't look like a full one.
        Strings out;
        for (const char* pszTable : {"PODtl", "POMate", "Purc", "ProduceOrder"})
            for (const std::string& s : Column(CString("SELECT DISTINCT POCode FROM ") + pszTable))
                out.push_back(std::string(pszTable) + ":" + s);
        return out;
    }
    double Mate(const char* pszCode, const char* pszColumn)
    {
        return Number(CString("SELECT ") + pszColumn + " FROM Mate WHERE Code='" + pszCode + "'");
    }
};

// The same editor is opened twice, first from the stored layout and then from the header built in
// code, and both must give the two sub pages.
TEST_P(ProducePlanTest, TheEditorWithItsStoredFormAndWithTheDefaultHeader)
{
    StoreLayouts({"Form_9"});
    auto* v = OpenEditor();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetModuleId(), 28);
    EXPECT_TRUE(v->HasCheckRoutine());
    ASSERT_EQ(v->GetSubPageCount(), 2);
    EXPECT_STREQ(v->GetSubPage(0)->GetRuntimeClass()->m_lpszClassName, "CPODtlGrid");
    EXPECT_STREQ(v->GetSubPage(1)->GetRuntimeClass()->m_lpszClassName, "CPOMateDtlGrid");
    CloseAll();

    // With the layout rows gone the next editor has to build its own header. The first one is
    // closed beforehand because its controls were already made from the stored rows.
    Exec("DELETE FROM Form_9");
    v = NewPlan("PP1");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetDbObjectCount(), 8);
    for (int nID : {248, 254, 252, 253, 249, 201, 202, 255})
        EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
    // This default is what reaches the TypeCode column: nothing is typed into 249, yet the saved
    // row below must hold 0.
    EXPECT_EQ(v->FindDbObjectByID(249)->DefFieldValue, "0");
    EXPECT_EQ(v->FindDbObjectByID(202)->H2, "22%");
    EXPECT_EQ(v->GetSubPageCount(), 2);
    ASSERT_TRUE(v->SavePage());
    EXPECT_EQ(Text("SELECT TypeCode FROM PO WHERE Code='PP1'"), "0");
    EXPECT_EQ(TakeBoxes(), Strings());
}

// One editor goes through four saves in turn: line edits answered No, a header edit, a line edit
// answered Yes, and a Yes whose second save fails. Each step starts from what the one before left
// stored, so the order can't be changed without new numbers.
TEST_P(ProducePlanTest, SaveAsksForTheMaterialListOnlyAfterLineEdits)
{
    // S1 differs from M1 and M2 by its fromType of 1 and stands in the bill of P2. It must not
    // turn up in the material list, which the expected rows further down show by leaving it out.
    Build().Mate("P1").Mate("P2").Mate("M1").Mate("M2").Mate("S1", {.fromType = 1});
    Bom("P1", "M1", 2);
    Bom("P2", "M1", 3);
    Bom("P2", "M2", 1);
    Bom("P2", "S1", 1);
    StoreLayouts({"Form_9"});
    auto* v = NewPlan("PP1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Grid(*v, kPODtlGridId);
    ASSERT_NE(g, nullptr);
    TypeLine(*g, {{"MateCode", "P1"}, {"Qty", "1"}});
    TypeLine(*g, {{"MateCode", "P2"}, {"Qty", "2"}});
    // No keeps the (empty) list.
    m_boxes.PushAnswer(IDNO);
    // This save goes through the window's command instead of a direct call to SavePage, so the
    // message routing is covered too. The answer has to be queued first, since the box comes up
    // inside SendMessage.
    v->SendMessage(WM_COMMAND, 1);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings{kRegenerate});
    EXPECT_EQ(Column("SELECT MateCode FROM PODtl WHERE POCode='PP1' ORDER BY ID"),
              (Strings{"P1", "P2"}));
    EXPECT_EQ(Text("SELECT TypeCode FROM PO WHERE Code='PP1'"), "0");
    EXPECT_EQ(Count("POMate"), 0);

    // A header edit asks nothing.
    Type(*v, 255, "header only");
    ASSERT_TRUE(v->SavePage());
    EXPECT_EQ(TakeBoxes(), Strings());

    // Yes rebuilds from the stored lines and requeries the material grid.
    g->Requery();
    // The cell is set by code and not by typing, so the row state, the grid's modified flag and
    // the message to the editor are supplied by hand. Together they make the next save see an
    // edited line.
    g->SetCellText(0, g->GetFieldIndex("Qty"), "4");
    g->SetRowState(0, GridRowChanged);
    g->SetModified(TRUE);
    v->SendMessage(WM_FIELDCHANGED, 0, kPODtlGridId);
    m_boxes.PushAnswer(IDYES);
    ASSERT_TRUE(v->SavePage());
    EXPECT_EQ(TakeBoxes(), Strings{kRegenerate});
    // P1 now has 4 and P2 still 2: M1 is 4 * 2 + 2 * 3 = 14 and M2 is 2 * 1 = 2. The grid shows
    // one row for each material, although two products need M1.
    EXPECT_EQ(RowTexts(*Grid(*v, kPOMateGridId), {"MateCode", "SumOfTotal"}),
              (Strings{"M1|14.00", "M2|2.00"}));

    // A failure in the second save leaves the material list as it was.
    g->SetCellText(0, g->GetFieldIndex("Qty"), "1");
    g->SetRowState(0, GridRowChanged);
    g->SetModified(TRUE);
    v->SendMessage(WM_FIELDCHANGED, 0, kPODtlGridId);
    {
        // The block matters: the presenter must be gone before TakeBoxes is used again below.
        CArmingPresenter presenter("Generate the material list again");
        // The result is not looked at; the checks are that the question came up and that the
        // stored list did not change.
        v->SavePage();
        // A fatal check, because front() on an empty list is undefined.
        ASSERT_FALSE(presenter.m_texts.empty());
        EXPECT_EQ(presenter.m_texts.front(), kRegenerate);
    }
    // The totals still belong to the quantity 4: M1 is 8 for P1 and 6 for P2. A rebuild with the
    // new quantity 1 would have given 2 for P1.
    EXPECT_EQ(Column("SELECT MateCode || ':' || CAST(Total AS INT) FROM POMate WHERE "
                     "POCode='PP1' ORDER BY MateCode, ProdCode"),
              (Strings{"M1:8", "M1:6", "M2:2"}));

    // Leaving a line asks nothing: the material grid holds no changes.
    TakeBoxes();
    // The notification is built by hand as the grid would send it. SendMessage returns only after
    // it is handled, so a local structure is enough.
    NMHDR nm{g->m_hWnd, kPODtlGridId, GN_LEAVEROW};
    v->SendMessage(WM_NOTIFY, kPODtlGridId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(TakeBoxes(), Strings());
}

// The save is repeated with the failure one statement later each time, until it gets through. That
// tries a break at each statement of the save, and after each break all the tables must still be
// under A1.
TEST_P(ProducePlanTest, ARenameMovesTheFourTablesOrNothing)
{
    Build().Mate("P1").ProducePlan("A1").ProducePlanLine("A1", "P1", 3);
    Exec("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES('A1', '', 'P1', "
         "'M1', 6)");
    Exec("INSERT INTO Purc(Code, TypeCode, POCode) VALUES('PU1', '1', 'A1')");
    Exec("INSERT INTO ProduceOrder(Code, TypeCode, POCode) VALUES('PR1', '0', 'A1')");
    StoreLayouts({"Form_9"});
    auto* v = OpenEditor("A1");
    ASSERT_NE(v, nullptr);
    const Strings underA1 = {"PODtl:A1", "POMate:A1", "Purc:A1", "ProduceOrder:A1"};
    ASSERT_EQ(Owners(), underA1);
    Type(*v, 248, "A2");
    bool bSaved = false;
    // The code is typed once, before the loop, so a failed save must also leave A2 in the editor
    // for the next try.
    for (int k = 1; k <= 20 && !bSaved; ++k)
    {
        SCOPED_TRACE(k);
        Connection::FailStatementAfter(k);
        bSaved = v->SavePage();
        // Disarmed before the checks, or a count that was not used up would hit the test's own
        // queries.
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (!bSaved)
        {
            EXPECT_EQ(Column("SELECT Code FROM PO"), Strings{"A1"});
            EXPECT_EQ(Owners(), underA1);
        }
    }
    // Still false here means that 20 tries were not enough: either the save never succeeds, or it
    // has grown to 20 statements or more and the limit must go up.
    ASSERT_TRUE(bSaved);
    EXPECT_EQ(Column("SELECT Code FROM PO"), Strings{"A2"});
    EXPECT_EQ(Owners(), (Strings{"PODtl:A2", "POMate:A2", "Purc:A2", "ProduceOrder:A2"}));
}

// The grids are created straight on the frame without an editor, so the test sets the link value
// itself and then requeries.
TEST_P(ProducePlanTest, TheGridsShowTheirRowsAndTheMaterialGridWritesNothing)
{
    Build().Mate("P1", {.name = "Pump"}).Mate("M1").Mate("M2").Cust("C1");
    Build().SaleOrder("S1", {.custCode = "C1"});
    Exec("INSERT INTO PODtl(POCode, SaleCode, MateCode, Qty, EndDate) VALUES('A1', 'S1', 'P1', "
         "2, '2004-01-31')");
    Exec("INSERT INTO PODtl(POCode, SaleCode, MateCode, Qty, EndDate) VALUES('A1', 'NOSALE', "
         "'P1', 3, '2004-01-31')");
    Exec("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES('A1', 'S1', "
         "'P1', 'M1', 2)");
    Exec("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES('A1', "
         "'NOSALE', 'P1', 'M1', 3)");
    Exec("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES('A1', 'S1', "
         "'P1', 'M2', 1)");
    std::unique_ptr<CPODtlGrid> d(new CPODtlGrid);
    ASSERT_TRUE(
        d->Create(CRect(0, 0, 600, 200), m_pFrame, kPODtlGridId, nullptr, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(d->GetFieldCount(), 19);
    d->SetLinkValue(0, "A1");
    d->Requery();
    // The sale order NOSALE does not exist. Its line must stay in the grid with an empty customer;
    // a join that needs the order would drop it.
    EXPECT_EQ(RowTexts(*d, {"SaleCode", "Cust", "Name"}), (Strings{"S1|C1|Pump", "NOSALE||Pump"}));
    // The window goes first, while its object still exists; the unique_ptr deletes the object only
    // at the end of the test.
    d->DestroyWindow();

    std::unique_ptr<CPOMateDtlGrid> g(new CPOMateDtlGrid);
    ASSERT_TRUE(
        g->Create(CRect(0, 0, 600, 200), m_pFrame, kPOMateGridId, nullptr, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(g->GetFieldCount(), 11);
    g->SetLinkValue(0, "A1");
    g->Requery();
    // M1 is needed for two sale orders, 2 + 3 = 5, and is shown as one row.
    EXPECT_EQ(RowTexts(*g, {"MateCode", "SumOfTotal"}), (Strings{"M1|5.00", "M2|1.00"}));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    g->OnBuildContextMenu(&menu);
    // GetMenuState gives -1 for a command that is not in the menu, so this tells a missing entry
    // from a greyed one.
    EXPECT_EQ(menu.GetMenuState(ID_GRID_ADD_ROW, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(menu.GetMenuState(ID_GRID_DELETE_SEL_ROWS, MF_BYCOMMAND), static_cast<UINT>(-1));
    menu.DestroyMenu();
    // Three ways to write are tried against the grid: a changed cell with a save, the delete
    // command sent past the menu, and a direct delete.
    g->SetCellText(0, g->GetFieldIndex("SumOfTotal"), "99");
    g->SetRowState(0, GridRowChanged);
    g->SetModified(TRUE);
    g->SaveChanges(TRUE, FALSE);
    g->SelectRow(0, TRUE);
    g->SendMessage(WM_COMMAND, ID_GRID_DELETE_SEL_ROWS);
    EXPECT_EQ(g->DeleteSelectedRows(), 0);
    // 2 + 3 + 1 = 6, the sum of the rows inserted above, so neither the 99 nor a deletion has
    // reached the table.
    EXPECT_EQ(Number("SELECT SUM(Total) FROM POMate"), 6);
    EXPECT_EQ(Count("POMate"), 3);
    g->DestroyWindow();
}

// Each ordinary item has a virtual partner with the same starting quantities: P1 with V1, M1 with
// MV. The stop may change only the ordinary ones.
TEST_P(ProducePlanTest, StopExecuteGivesBackTheOpenQuantities)
{
    Build()
        .Mate("P1", {.fromType = 1})
        .Mate("V1", {.isVirtual = true, .fromType = 1})
        .Mate("M1")
        .Mate("MV", {.isVirtual = true})
        .ProducePlan("PP1", {.checked = 1})
        .ProducePlanLine("PP1", "P1", 10)
        .ProducePlanLine("PP1", "V1", 5);
    Exec("UPDATE PODtl SET InFactQty=4 WHERE MateCode='P1'");
    Exec("UPDATE Mate SET OnPOQty=20 WHERE Code IN ('P1', 'V1')");
    Exec("UPDATE Mate SET OnNeedQty=3, AllocQty=7 WHERE Code IN ('M1', 'MV')");
    Exec("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total, AllocQty) "
         "VALUES('PP1', '', 'P1', 'M1', 5, 2)");
    Exec("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total, AllocQty) "
         "VALUES('PP1', '', 'P1', 'MV', 5, 2)");
    // The quantities go through std::to_string, which writes six decimals, so the expected values
    // have to be made the same way. Checked is read without a condition, which works because the
    // test has a single plan.
    auto state = [&]
    {
        return Strings{std::to_string(Mate("P1", "OnPOQty")),
                       std::to_string(Mate("V1", "OnPOQty")),
                       std::to_string(Mate("M1", "OnNeedQty")),
                       std::to_string(Mate("M1", "AllocQty")),
                       std::to_string(Mate("MV", "OnNeedQty")),
                       Text("SELECT CAST(Checked AS VARCHAR(4)) FROM PO")};
    };
    const Strings before = state();
    // Any failed statement leaves everything as it was.
    int k = 1;
    // k is declared outside the loop so that the check after it can tell a stop that got through
    // from one that never did, which leaves k at 31.
    for (; k <= 30; ++k)
    {
        Connection::FailStatementAfter(k);
        const int nStopped = StopExecutePO("PP1");
        // The hook is switched off before state() runs its own queries.
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (nStopped) break;
        EXPECT_EQ(state(), before) << k;
    }
    ASSERT_LE(k, 30);
    // P1 has 10 planned and 4 come in, so 6 are open and 20 - 6 = 14. M1 gives back its allocated
    // 2, 7 - 2 = 5, and its need of 3 falls to 0. V1 and MV keep 20 and 3, and the plan ends as
    // stopped, -1.
    EXPECT_EQ(state(), (Strings{std::to_string(14.0), std::to_string(20.0), std::to_string(0.0),
                                std::to_string(5.0), std::to_string(3.0), "-1"}));
}

TEST_P(ProducePlanTest, TheListsCommands)
{
    Build()
        .Mate("P1", {.fromType = 1})
        .ProducePlan("K1", {.checked = 1})
        .ProducePlanLine("K1", "P1", 2)
        .ProducePlan("K0")
        .ProducePlan("KS", {.checked = -1})
        .ProducePlan("KF", {.checked = 2});
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    TakeBoxes();
    // One plan in each state is selected together: the three refusals must not keep K1 from being
    // stopped.
    SelectCodes(*pList->GetGrid(), {"K1", "K0", "KS", "KF"});
    pList->SendMessage(WM_COMMAND, ID_PO_STOP_EXECUTE);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), (Strings{"Page K0 is not checked, so it can't be stopped.",
                                    "Page KS is stopped already and can't be stopped again!",
                                    "Page KF is finished, so it can't be stopped."}));
    EXPECT_EQ(Number("SELECT Checked FROM PO WHERE Code='K1'"), -1);

    // Without a selected row: string 4010.
    pList->GetGrid()->ClearSelection();
    // The current cell is cleared as well as the selection, so that neither can supply a row.
    pList->GetGrid()->SetCurCell(-1, 0);
    pList->SendMessage(WM_COMMAND, ID_PO_MATE_REQUEST);
    RunUntilIdle();
    const Strings boxes = TakeBoxes();
    EXPECT_EQ(boxes, Strings{"You must select a row!"});

    // Without the Edit right 4801 and 4822 are greyed and refused.
    Allow(28, 1, false);
    // Module 28 is the one the editor reports above. The right is taken away before the menu is
    // built, as the greyed state is set while building.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    pList->BuildContextMenu(&menu);
    EXPECT_TRUE(menu.GetMenuState(ID_PO_TO_PRODUCE_ORDER, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(ID_PO_STOP_EXECUTE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(ID_PO_MATE_REQUEST, MF_BYCOMMAND) & MF_GRAYED);
    menu.DestroyMenu();
    EXPECT_FALSE(IsEnabled(*pList, ID_PO_TO_PRODUCE_ORDER));
    EXPECT_FALSE(IsEnabled(*pList, ID_PO_STOP_EXECUTE));
    // Called directly, past the disabled command, to show that the handler checks the right
    // itself.
    pList->OnStopExecute();
    EXPECT_EQ(TakeBoxes(), Strings{"You need the right 'Produce Plan: Edit' for this command!"});
}

TEST_P(ProducePlanTest, TransmitOffersTheLastOrderAndMateRequestTakesTheFirstPlan)
{
    Exec("UPDATE UserInfo SET Produce_To_PO=0");
    Build()
        .Mate("P1", {.fromType = 1})
        .Mate("P2", {.fromType = 1})
        .ProducePlan("K1", {.checked = 1})
        .ProducePlanLine("K1", "P1", 2)
        .ProducePlan("K2", {.checked = 1})
        .ProducePlanLine("K2", "P2", 3);
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    // The list keeps a plain pointer to this local recorder, so the recorder has to outlive the
    // commands sent below.
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"K1", "K2"});
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_PO_TO_PRODUCE_ORDER);
    RunUntilIdle();
    const Strings boxes = TakeBoxes();
    EXPECT_EQ(Count("ProduceOrder"), 2) << ::testing::PrintToString(boxes);
    // Two orders are made but only one page is opened, the order of K2, which is the last one.
    ASSERT_EQ(opener.m_opened.size(), 1u);
    EXPECT_EQ(opener.m_opened[0], "CProduceOrderView CProduceOrderDlg " +
                                      Text("SELECT Code FROM ProduceOrder WHERE POCode='K2'"));

    // Without Read on produce orders nothing is asked.
    Exec("DELETE FROM ProduceOrderDtl");
    Exec("DELETE FROM ProduceOrder");
    Allow(29, 0, false);
    SelectCodes(*pList->GetGrid(), {"K1"});
    pList->SendMessage(WM_COMMAND, ID_PO_TO_PRODUCE_ORDER);
    RunUntilIdle();
    for (const std::string& box : TakeBoxes())
        EXPECT_EQ(box.find("Turn to the made page"), std::string::npos) << box;
    EXPECT_EQ(Count("ProduceOrder"), 1);
    // Still the one page opened by the first transmit.
    EXPECT_EQ(opener.m_opened.size(), 1u);

    // The material request of the first selected plan.
    SelectCodes(*pList->GetGrid(), {"K2", "K1"});
    pList->SendMessage(WM_COMMAND, ID_PO_MATE_REQUEST);
    RunUntilIdle();
    auto* pRequests = dynamic_cast<CMateRequest*>(m_pFrame->GetActiveView());
    ASSERT_NE(pRequests, nullptr);
    EXPECT_EQ(pRequests->m_strPOCode, "K1");
}

// The two commands run in sequence on the same data: the plan made by the first is checked and
// then feeds the purchase orders of the second.
TEST_P(ProducePlanTest, TheMainWindowsGenerationCommands)
{
    Build().Mate("P1", {.fromType = 1}).Mate("M1", {.stockCode = "", .fromType = 0}).Supp("SU1");
    Exec("UPDATE Mate SET LastSuppCode='SU1' WHERE Code='M1'");
    Bom("P1", "M1", 2);
    NamedActionArgs args;
    args.pParent = m_pFrame;
    // 140 without a request stored without an order: the message, nothing
    // written.
    Exec("INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, NeedToAdd) "
         "VALUES('S1', 'P1', '', 'P1', 4)");
    ASSERT_TRUE(CNamedActions::IsRegistered(kGenProducePlansCommand));
    CNamedActions::Run(kGenProducePlansCommand, args);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(),
              Strings{"No order chosen: production plans are generated from one "
                      "order's product request tree (\"Generate Production Plans\")."});
    EXPECT_EQ(Count("PO"), 0);
    // With one, a plan is made.
    Exec("INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, NeedToAdd, "
         "RequestDate) VALUES('', 'P1', '', 'P1', 5, '2004-02-10')");
    // The answers are queued in the order the boxes come up, so a box added or removed in the
    // command shifts them.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDNO);
    CNamedActions::Run(kGenProducePlansCommand, args);
    RunUntilIdle();
    TakeBoxes();
    EXPECT_EQ(Count("PO"), 1);
    // The quantity is the 5 of the request without an order; the 4 requested for S1 must not be
    // added.
    EXPECT_EQ(Number("SELECT Qty FROM PODtl"), 5);

    // 141: purchase orders from the recomputed requests of checked plans.
    Exec("UPDATE PO SET Checked=1");
    Exec("UPDATE PODtl SET BeginDate='2004-02-01'");
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDNO);
    CNamedActions::Run(kGenPurchaseOrdersCommand, args);
    RunUntilIdle();
    TakeBoxes();
    // The supplier comes from the LastSuppCode set on M1 at the start.
    EXPECT_EQ(Column("SELECT SuppCode FROM Purc"), Strings{"SU1"});
    // The plan makes 5 of P1 and each takes 2 of M1, so 10 are bought.
    EXPECT_EQ(Number("SELECT Qty FROM PurcDtl"), 10);
}

TEST_P(ProducePlanTest, TheEditorAsAUserSeesIt)
{
    Build().Mate("P1", {.name = "Pump"}).Mate("M1", {.name = "Bolt"}).ProducePlan("PP9");
    Build().ProducePlanLine("PP9", "P1", 2);
    Exec("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES('PP9', '', "
         "'P1', 'M1', 4)");
    StoreLayouts({"Form_9"});
    for (int nCodePage : {437, 936})
    {
        // Set before the editor is opened, so that its window is built in the language of the
        // picture.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string suffix = nCodePage == 936 ? "-chs.png" : "-eng.png";
        auto* v = OpenEditor("PP9");
        ASSERT_NE(v, nullptr);
        Picture(*m_pFrame, "produce-plan" + suffix);
        if (CTabCtrl* pTabs = v->GetTabGroupCtrl(0))
        {
            pTabs->SetCurSel(1);
            // SetCurSel moves the tab without sending TCN_SELCHANGE, so the notification is sent
            // by hand to make the editor change its page.
            NMHDR nm{pTabs->m_hWnd, static_cast<UINT_PTR>(pTabs->GetDlgCtrlID()), TCN_SELCHANGE};
            v->SendMessage(WM_NOTIFY, pTabs->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&nm));
        }
        Picture(*m_pFrame, "produce-plan-materials" + suffix);
        CloseAll();
        Exec("DELETE FROM Form_9");
        v = OpenEditor("PP9");
        ASSERT_NE(v, nullptr);
        Picture(*m_pFrame, "produce-plan-default" + suffix);
        CloseAll();
        // Puts the stored layout back for the next language; without it the first pictures of the
        // second round would show the default header.
        StoreLayouts({"Form_9"});
    }
    // The language table outlives the loop, so it is set back to 437 for whatever runs next.
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

// The tests above are parameterised, and googletest runs such tests only once a set of parameters
// is given for the fixture.
FAB_BUSINESS_PROVIDERS(ProducePlanTest);
