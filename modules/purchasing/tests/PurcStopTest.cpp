// Stopping purchase orders: the stop body (the open rest given back to the
// materials' on-order quantity, the order marked stopped, all or nothing)
// and command 4822 of the order list over orders in every state.
#include "PurchasingTest.h"

#include "common/business/StopExecute.h"
#include "modules/purchasing/PurcView.h"
#include "platform/win/res/Menu.h"

namespace
{

class PurcStopTest : public PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Build()
            .Supp("S1")
            .Mate("M1", {.qtyDot = 0})
            .Mate("M2", {.qtyDot = 0})
            .Mate("V1", {.qtyDot = 0, .isVirtual = true});
        Exec("UPDATE Mate SET OnPurcOrder=20");
    }
    double OnOrder(const char* pszMate)
    {
        return Number(CString("SELECT OnPurcOrder FROM Mate WHERE Code='") + pszMate + "'");
    }
    double State(const char* pszCode)
    {
        return Number(CString("SELECT Checked FROM Purc WHERE Code='") + pszCode + "'");
    }
    // A checked order: 10 ordered and 4 received of M1, a received line of
    // M2 and an open line of a virtual material.
    void OrderWithThreeLines(const char* pszCode, int nChecked = 1)
    {
        Build()
            .PurcOrder(pszCode, {.checked = nChecked, .suppCode = "S1"})
            .PurcLine(pszCode, "M1", 10, 2, 4)
            .PurcLine(pszCode, "M2", 5, 2, 5)
            .PurcLine(pszCode, "V1", 8, 2, 0);
    }
};

TEST_P(PurcStopTest, GivesBackTheOpenRestOfStockedMaterialsAndMarksTheOrderStopped)
{
    OrderWithThreeLines("P1");
    EXPECT_EQ(StopExecutePurc("P1"), 1);
    EXPECT_EQ(OnOrder("M1"), 14);
    EXPECT_EQ(OnOrder("M2"), 20);
    EXPECT_EQ(OnOrder("V1"), 20);
    EXPECT_EQ(State("P1"), -1);
    EXPECT_TRUE(TakeBoxes().empty());

    // A rest larger than the on-order quantity ends at 0.
    Build().PurcOrder("P2", {.checked = 1}).PurcLine("P2", "M1", 10, 0, 4);
    Exec("UPDATE Mate SET OnPurcOrder=3 WHERE Code='M1'");
    EXPECT_EQ(StopExecutePurc("P2"), 1);
    EXPECT_EQ(OnOrder("M1"), 0);
}

TEST_P(PurcStopTest, AnOrderNoLongerCheckedIsNotStopped)
{
    // Another station unchecked or stopped it after the list was read.
    for (int nState : {0, -1, 2})
    {
        const CString strCode = CString("Q") + std::to_string(nState + 1).c_str();
        OrderWithThreeLines(strCode, nState);
        EXPECT_EQ(StopExecutePurc(strCode), 0) << nState;
        EXPECT_EQ(State(strCode), nState);
    }
    EXPECT_EQ(OnOrder("M1"), 20);
}

TEST_P(PurcStopTest, AFailureAtAnyStatementLeavesMaterialsAndOrderAsBefore)
{
    OrderWithThreeLines("P1");
    int nFailures = 0;
    for (int k = 1; k < 40; ++k)
    {
        Connection::FailStatementAfter(k);
        const int nResult = StopExecutePurc("P1");
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (nResult == 1) break;
        ++nFailures;
        EXPECT_EQ(OnOrder("M1"), 20) << k;
        EXPECT_EQ(State("P1"), 1) << k;
    }
    // The state read, the lines, the material's lock and update, the stop.
    EXPECT_GE(nFailures, 3);
    EXPECT_EQ(State("P1"), -1);
    EXPECT_EQ(OnOrder("M1"), 14);
}

TEST_P(PurcStopTest, TheListStopsOnlyTheCheckedOrderAndTellsWhyNotForTheOthersInGridOrder)
{
    OrderWithThreeLines("A1", 0);
    OrderWithThreeLines("A2", 1);
    OrderWithThreeLines("A3", -1);
    OrderWithThreeLines("A4", 2);
    auto* pList = Open<CPurcView>(RUNTIME_CLASS(CPurcView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    SelectCodes(g, {"A1", "A2", "A3", "A4"});
    TakeBoxes();
    pList->SendMessage(WM_COMMAND, ID_PURC_STOP_EXECUTE);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page A1 is not checked, so it can't be stopped.",
                                        "Page A3 is stopped already and can't be stopped again!",
                                        "Page A4 is finished, so it can't be stopped."}));
    EXPECT_EQ(Column("SELECT Checked FROM Purc ORDER BY Code"),
              (std::vector<std::string>{"0", "-1", "-1", "2"}));
    EXPECT_EQ(OnOrder("M1"), 14);
    // The list was refreshed: the stopped order shows its new state.
    const std::vector<int> rows = RowsOf(g, {"A2"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(g.GetCellText(rows[0], g.GetFieldIndex("Checked")), TranslateText("Stoped"));
}

TEST_P(PurcStopTest, WithoutTheEditRightTheCommandIsRefused)
{
    OrderWithThreeLines("A2", 1);
    Allow(21, 1, false);
    auto* pList = Open<CPurcView>(RUNTIME_CLASS(CPurcView));
    ASSERT_NE(pList, nullptr);
    // The popup shows the item greyed.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    pList->BuildContextMenu(&menu);
    EXPECT_TRUE(menu.GetMenuState(ID_PURC_STOP_EXECUTE, MF_BYCOMMAND) & MF_GRAYED);
    Allow(21, 1, true);
    CMenu allowed;
    ASSERT_TRUE(allowed.CreatePopupMenu());
    pList->BuildContextMenu(&allowed);
    EXPECT_FALSE(allowed.GetMenuState(ID_PURC_STOP_EXECUTE, MF_BYCOMMAND) & MF_GRAYED);
    Allow(21, 1, false);

    // A command sent anyway is refused.
    SelectCodes(*pList->GetGrid(), {"A2"});
    pList->SendMessage(WM_COMMAND, ID_PURC_STOP_EXECUTE);
    RunUntilIdle();
    EXPECT_EQ(State("A2"), 1);
    EXPECT_EQ(OnOrder("M1"), 20);
}

} // namespace

FAB_BUSINESS_PROVIDERS(PurcStopTest);
