// The sale lines onto stock pages of the page-kind table: pages per main
// stock, the quantity earlier pages of the kind took, rounding, lines
// without a main stock, the second run, a refused line and the rollback at
// every statement.
#include "common/DateText.h"
#include "transmit/TransmitRoutines.h"
#include "transmit/tests/TransmitFixture.h"

namespace
{
struct Variant
{
    const char* pszName;
    TransmitRoutine pfnRoutine;
    const char* pszType;
    const char* pszStockColumn;
};

const Variant kVariants[] = {
    {"out pages", &SaleToOutPages, "3", "OutStock"},
    {"in pages", &SaleToInPages, "5", "InStock"},
};

const char* const kNothingToSend = "There are no pages to generate, or they were generated before.";

class SaleToStockPagesTest : public TransmitTest
{
protected:
    // The code of the nth page of a kind without a layout row: the year and
    // month of today and a four-digit number.
    static std::string Code(int n)
    {
        const std::string today = DateTextFromToday(0).str();
        return today.substr(0, 4) + today.substr(5, 2) + "000" + std::to_string(n);
    }
};

TEST_P(SaleToStockPagesTest, OnePagePerMainStockWithTheSalesCustomer)
{
    // SO1's lines: MB of stock B, MA and MV of stock A; the page's state is
    // not tested.
    Exec("UPDATE Sale SET Checked=0");
    for (const Variant& v : kVariants)
    {
        SCOPED_TRACE(v.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        CString strNew;
        EXPECT_EQ(v.pfnRoutine("SO1", strNew), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(strNew, Code(2).c_str());
        CString strSql;
        strSql.Format("SELECT Code, %s, PageCode, CustCode, TypeCode, Notes FROM InOut ORDER BY "
                      "Code",
                      v.pszStockColumn);
        const std::string tail = std::string("|SO1|C1|") + v.pszType + "|Auto generate";
        EXPECT_EQ(Rows(strSql),
                  (std::vector<std::string>{Code(1) + "|A" + tail, Code(2) + "|B" + tail}));
        EXPECT_EQ(Rows("SELECT InOutCode, MateCode, Lot, Qty, Price FROM InOutDtl ORDER BY "
                       "InOutCode, MateCode"),
                  (std::vector<std::string>{Code(1) + "|MA|L1|10|3", Code(1) + "|MV|P01|3|4",
                                            Code(2) + "|MB|P01|5|2"}));
        Conn()->RollbackTrans();
    }
}

struct QuantityCase
{
    const char* pszName;
    double dOrdered;
    const char* pszEarlierType; // an earlier page of SO2 with 4 of MA; null: none
    int nEarlierChecked;
    const char* pszMade;
};

TEST_P(SaleToStockPagesTest, WhatEarlierPagesOfTheKindTookAndRounding)
{
    const QuantityCase cases[] = {
        {"same kind, unchecked", 10, "3", 0, "6"},
        {"same kind, checked", 10, "3", 1, "6"},
        {"another kind", 10, "5", 0, "10"},
        {"a sale-out page", 10, "2", 1, "10"},
        {"rounds half up", 1.236, nullptr, 0, "1.24"},
        {"rounds down", 1.234, nullptr, 0, "1.23"},
    };
    for (const QuantityCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Build().SaleOrder("SO2", {.custCode = "C1"}).SaleLine("SO2", "MA", c.dOrdered);
        if (c.pszEarlierType)
            Build()
                .StockPage("E1", {.checked = c.nEarlierChecked, .typeCode = c.pszEarlierType})
                .StockLine("E1", "MA", "L1", 4)
                .Row("UPDATE InOut SET PageCode='SO2' WHERE Code='E1'");
        CString strNew;
        EXPECT_EQ(SaleToOutPages("SO2", strNew), 1);
        EXPECT_EQ(Rows("SELECT Qty FROM InOutDtl WHERE InOutCode<>'E1'"),
                  std::vector<std::string>{c.pszMade});
        Conn()->RollbackTrans();
    }
}

TEST_P(SaleToStockPagesTest, LinesWithoutMainStockEachMakeAPageAndASecondRunNothing)
{
    Build()
        .Mate("MN1")
        .Mate("MN2")
        .SaleOrder("SO2", {.custCode = "C1"})
        .SaleLine("SO2", "MN1", 1)
        .SaleLine("SO2", "MN2", 2);
    CString strNew;
    EXPECT_EQ(SaleToInPages("SO2", strNew), 1);
    EXPECT_EQ(Rows("SELECT Code, InStock FROM InOut ORDER BY Code"),
              (std::vector<std::string>{Code(1) + "|", Code(2) + "|"}));
    EXPECT_EQ(Rows("SELECT InOutCode, MateCode FROM InOutDtl ORDER BY InOutCode"),
              (std::vector<std::string>{Code(1) + "|MN1", Code(2) + "|MN2"}));

    const CTableSnapshot made = SnapshotTables(Conn());
    EXPECT_EQ(SaleToInPages("SO2", strNew), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNothingToSend});
    EXPECT_EQ(DiffSnapshots(made, SnapshotTables(Conn())), "");
}

TEST_P(SaleToStockPagesTest, ARefusedLineRollsBackEveryPageOfTheRun)
{
    // The provider refuses the second page's line (as a broken key or a
    // full disk would): the first page was written.
    CString strNew;
    const int nPlace = PlaceOfStatement([&] { return SaleToOutPages("SO1", strNew); },
                                        "INSERT INTO InOutDtl", 2);
    ASSERT_GT(nPlace, 0);
    const CTableSnapshot before = SnapshotTables(Conn());
    strNew.Empty();
    Connection::FailStatementAfter(nPlace, DataErrorKind::DuplicateKey);
    EXPECT_EQ(SaleToOutPages("SO1", strNew), 0);
    EXPECT_EQ(strNew, "");
    EXPECT_EQ(TakeBoxes().size(), 1u) << "the provider's error only";
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

TEST_P(SaleToStockPagesTest, RollbackAtEveryStatement)
{
    // Earlier pages of each kind took 4.004 of MA, so a failed read taken
    // for "none" would change the pages made.
    for (const Variant& v : kVariants)
        Build()
            .StockPage(CString("E") + v.pszType, {.typeCode = v.pszType})
            .StockLine(CString("E") + v.pszType, "MA", "L1", 4.004)
            .Row("UPDATE InOut SET PageCode='SO1' WHERE Code=?", {CString("E") + v.pszType});
    for (const Variant& v : kVariants)
    {
        SCOPED_TRACE(v.pszName);
        EXPECT_GT(ExpectRollbackAtEveryStatement(
                      [&]
                      {
                          CString strNew;
                          return v.pfnRoutine("SO1", strNew);
                      }),
                  10);
    }
}

FAB_BUSINESS_PROVIDERS(SaleToStockPagesTest);
} // namespace
