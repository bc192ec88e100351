// The OEM delivery page: what earlier delivery pages of the order took, the
// header from the order, the code taken before the first line, the runs
// that make nothing, an unchecked order, a refused line and the rollback at
// every statement.
#include "transmit/TransmitRoutines.h"
#include "transmit/tests/TransmitFixture.h"

namespace
{
const char* const kNothingOpen = "The outsourcing pages were generated before.";

class OemOutPageTest : public TransmitTest
{
protected:
    void SetUp() override
    {
        TransmitTest::SetUp();
        if (IsSkipped()) return;
        // A checked order of workroom W1 with lines of 100 MA and 50 MB, of
        // which an earlier delivery page (E1, unchecked) took 30 MA.
        Build()
            .ProduceOrder("OEM1", {.checked = 1, .typeCode = "1", .suppCode = "W1"})
            .ProduceOrderLine("OEM1", "MA", 100, 0, 0, "L5")
            .ProduceOrderLine("OEM1", "MB", 50)
            .StockPage("E1", {.typeCode = "10"})
            .StockLine("E1", "MA", "L5", 30)
            .Row("UPDATE InOut SET PageCode='OEM1' WHERE Code='E1'")
            .Row("UPDATE ProduceOrder SET EndDate='2004-02-20' WHERE Code='OEM1'");
    }

    int Run(const CString& strOrder, CString& strNew)
    {
        return OEMOrderToOutPage(strOrder, strNew);
    }
    std::vector<std::string> MadeLines()
    {
        return Rows("SELECT InOutCode, MateCode, Lot, Qty, Price FROM InOutDtl WHERE "
                    "InOutCode<>'E1' ORDER BY MateCode");
    }
};

TEST_P(OemOutPageTest, OnePageWithWhatIsNotDeliveredYetForTheOrdersWorkroom)
{
    CString strNew;
    ASSERT_EQ(Run("OEM1", strNew), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    // The kind has no layout row: a bare four-digit number.
    EXPECT_EQ(strNew, "0001");
    EXPECT_EQ(Rows("SELECT Code, PageCode, CustCode, TypeCode, OutStock, InStock, EmplCode, "
                   "Notes, Checked FROM InOut WHERE Code<>'E1'"),
              std::vector<std::string>{"0001|OEM1|W1|10||<null>|<null>|<null>|0"});
    EXPECT_EQ(Text("SELECT InOutDate FROM InOut WHERE Code='0001'").substr(0, 10), "2004-02-20");
    EXPECT_EQ(MadeLines(),
              (std::vector<std::string>{"0001|MA|L5|70|<null>", "0001|MB|P01|50|<null>"}));

    // Everything is delivered now.
    const CTableSnapshot made = SnapshotTables(Conn());
    EXPECT_EQ(Run("OEM1", strNew), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNothingOpen});
    EXPECT_EQ(DiffSnapshots(made, SnapshotTables(Conn())), "");
}

struct OrderCase
{
    const char* pszName;
    const char* pszChange; // a statement run before the routine
    int nResult;
    std::vector<std::string> boxes;
    std::vector<std::string> lines;
};

TEST_P(OemOutPageTest, OrdersThatMakeAPageOrNothing)
{
    const OrderCase cases[] = {
        {"first line delivered: the second under the code taken first",
         "UPDATE InOutDtl SET Qty=100 WHERE InOutCode='E1'",
         1,
         {},
         {"0001|MB|P01|50|<null>"}},
        {"finished order",
         "UPDATE ProduceOrder SET Checked=2",
         1,
         {},
         {"0001|MA|L5|70|<null>", "0001|MB|P01|50|<null>"}},
        {"unchecked order",
         "UPDATE ProduceOrder SET Checked=0",
         0,
         {"Page OEM1 is not CHECKED, can't be sent again!"},
         {}},
        {"stop-executed order",
         "UPDATE ProduceOrder SET Checked=-1",
         0,
         {"Page OEM1 is StopExecuted, can't be sent again!"},
         {}},
        {"order without lines", "DELETE FROM ProduceOrderDtl", 0, {kNothingOpen}, {}},
    };
    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(c.pszChange);
        const CTableSnapshot before = SnapshotTables(Conn());
        CString strNew;
        EXPECT_EQ(Run("OEM1", strNew), c.nResult);
        EXPECT_EQ(TakeBoxes(), c.boxes);
        EXPECT_EQ(MadeLines(), c.lines);
        if (c.nResult)
            EXPECT_EQ(Count("InOut"), 2);
        else
            EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
        Conn()->RollbackTrans();
    }
    // An order without an end date gives a page without a date.
    ASSERT_GE(Conn()->BeginTrans(), 1);
    Exec("UPDATE ProduceOrder SET EndDate=NULL");
    CString strNew;
    ASSERT_EQ(Run("OEM1", strNew), 1);
    EXPECT_EQ(Text("SELECT InOutDate FROM InOut WHERE Code='0001'"), "<null>");
    Conn()->RollbackTrans();
}

TEST_P(OemOutPageTest, ARefusedLineRollsBackAndSaysNothingWasMade)
{
    // The provider refuses the page's line (as a broken key or a full disk
    // would).
    CString strNew;
    const int nPlace = PlaceOfStatement([&] { return Run("OEM1", strNew); },
                                        "INSERT INTO InOutDtl");
    ASSERT_GT(nPlace, 0);
    const CTableSnapshot before = SnapshotTables(Conn());
    strNew.Empty();
    Connection::FailStatementAfter(nPlace, DataErrorKind::DuplicateKey);
    EXPECT_EQ(Run("OEM1", strNew), 0);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[1], kNothingOpen) << "after the provider's error";
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

TEST_P(OemOutPageTest, RollbackAtEveryStatement)
{
    EXPECT_GT(ExpectRollbackAtEveryStatement(
                  [&]
                  {
                      CString strNew;
                      return Run("OEM1", strNew);
                  }),
              10);
}

FAB_BUSINESS_PROVIDERS(OemOutPageTest);
} // namespace
