// The period commands as the main window runs them, by their command ids:
// Start takes the on-hand as the opening balances, Unstart clears the flag
// only, and End Month is refused while an exchange page of the period is
// unchecked, then rolls the on-hand and advances the month.
#include "StockTest.h"

#include "common/db/SqlExec.h"
#include "modules/stock/PeriodCommands.h"
#include "posting/StockTransferCheck.h"
#include "ui/frames/NamedActions.h"

namespace
{

using Strings = std::vector<std::string>;

class PeriodCommandsTest : public StockTest
{
protected:
    void SetUpAccount() override
    {
        StockTest::SetUpAccount();
        Exec("UPDATE UserInfo SET CurAccState=0, CurAccMonth=12, CurAccYear=2004, "
             "LastAccDayOfMonth=0");
    }
};

TEST_P(PeriodCommandsTest, StartUnstartAndEndMonthRunUnderTheirCommandIds)
{
    Build().Stock("A").Stock("B").Mate("M1").OnHand("A", "M1", "P01", 10);
    Exec("UPDATE OnHand SET InQty=4, OutQty=2, UseQty=1");
    for (UINT nID : {kSysStartCommand, kSysUnstartCommand, kSysEndMonthCommand})
        EXPECT_TRUE(CNamedActions::IsRegistered(nID)) << nID;

    m_boxes.PushAnswer(IDYES);
    EXPECT_EQ(CNamedActions::Run(kSysStartCommand), 1);
    const Strings started = TakeBoxes();
    ASSERT_EQ(started.size(), 2u);
    // The question says what the start ends: entering the opening stock.
    EXPECT_NE(started[0].find("opening stock can no longer be entered"), std::string::npos)
        << started[0];
    EXPECT_EQ(started[1], "The system is started.");
    EXPECT_EQ(Number("SELECT CurAccState FROM UserInfo"), 1);
    EXPECT_EQ(Number("SELECT BalQty FROM OnHand"), 10);

    // An unchecked exchange page on the period's last day refuses the month
    // end and writes nothing.
    Build().StockPage("X1", {.date = "2004-12-31", .typeCode = "4", .inStock = "B",
                             .outStock = "A"})
        .StockLine("X1", "M1", "P01", 3);
    Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    EXPECT_EQ(CNamedActions::Run(kSysEndMonthCommand), 0);
    const Strings refused = TakeBoxes();
    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(refused[2], "Some Stock In/Out pages (X1) are not checked!");
    EXPECT_EQ(refused[3], "The month could not be ended.");
    EXPECT_EQ(Number("SELECT CurAccMonth FROM UserInfo"), 12);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand WHERE StockCode='A'"), 4);

    // Checked, the month closes: balances from the quantities, counters 0,
    // December to January of the next year.
    ASSERT_TRUE(BeginTrans());
    ASSERT_EQ(CheckInOut("InOut", "X1", 1), 1);
    ASSERT_TRUE(SUCCEEDED(CommitTrans()));
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    EXPECT_EQ(CNamedActions::Run(kSysEndMonthCommand), 1);
    EXPECT_EQ(TakeBoxes().back(), "The month is ended.");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM OnHand WHERE BalQty<>Qty OR InQty<>0 OR OutQty<>0 OR "
                     "UseQty<>0"),
              0);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='A'"), 7);
    EXPECT_EQ(Number("SELECT CurAccMonth FROM UserInfo"), 1);
    EXPECT_EQ(Number("SELECT CurAccYear FROM UserInfo"), 2005);

    // Once a month was ended the start is not undone: X1 lies in it.
    m_boxes.PushAnswer(IDYES);
    EXPECT_EQ(CNamedActions::Run(kSysUnstartCommand), 0);
    EXPECT_EQ(TakeBoxes().back(),
              "A month has been ended since the system was started (page X1 is in a closed "
              "month), so the start can't be undone: the opening stock would no longer match the "
              "closed months.");
    EXPECT_EQ(Number("SELECT CurAccState FROM UserInfo"), 1);
    EXPECT_EQ(Number("SELECT BalQty FROM OnHand WHERE StockCode='A'"), 7);

    // Declined: nothing changes.
    m_boxes.PushAnswer(IDNO);
    EXPECT_EQ(OnSysStart(), 0);
    EXPECT_EQ(Number("SELECT CurAccState FROM UserInfo"), 1);
}

TEST_P(PeriodCommandsTest, ALotOfTwelveBytesIsCheckedIntoTheOnHandAndOutAgain)
{
    // Six Chinese characters: twelve GBK bytes, the width of every lot
    // column.
    const CString strLot = "批次批次批次";
    Build().Stock("A").Stock("B").Mate("M1").OnHand("A", "M1", strLot, 10);
    Build().StockPage("X1", {.date = "2004-12-15", .typeCode = "4", .inStock = "B",
                             .outStock = "A"})
        .StockLine("X1", "M1", strLot, 3);
    Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");
    ASSERT_TRUE(BeginTrans());
    ASSERT_EQ(CheckInOut("InOut", "X1", 1), 1);
    ASSERT_TRUE(SUCCEEDED(CommitTrans()));
    EXPECT_EQ(Text("SELECT Lot FROM OnHand WHERE StockCode='B'"), strLot.str());
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='B'"), 3);
    ASSERT_TRUE(BeginTrans());
    ASSERT_EQ(CheckInOut("InOut", "X1", -1), 1);
    ASSERT_TRUE(SUCCEEDED(CommitTrans()));
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='A'"), 10);
    EXPECT_EQ(Number("SELECT COALESCE(SUM(Qty), 0) FROM OnHand WHERE StockCode='B'"), 0);
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

FAB_BUSINESS_PROVIDERS(PeriodCommandsTest);
