// The on-hand work tables over all stocks, rebuilt from OnHand: the cross
// table by material and lot and the totals by material, each with a column
// per stock. A rebuild is whole or not at all: a refused stock code or a
// failed statement keeps the table of the last good build.
#include "StockTest.h"

#include "modules/stock/OnHandTotals.h"
#include "testing/fixtures/OtherStation.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

namespace
{

using Strings = std::vector<std::string>;

class OnHandTotalsTest : public StockTest
{
protected:
    // Every row of the query, its values joined by '|': texts as read,
    // numbers as %g.
    Strings Rows(const CString& strSql)
    {
        Recordset rs;
        rs.Open(strSql, Conn());
        Strings rows;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            std::string row;
            for (long i = 0; i < rs.GetFields().GetCount(); ++i)
            {
                const _variant_t& v = rs.GetFields()[i].GetValue();
                if (i) row += "|";
                if (v.IsNull())
                    row += "<null>";
                else if (v.vt == VT_BSTR)
                    row += static_cast<CString>(v).str();
                else
                {
                    char sz[64];
                    std::snprintf(sz, sizeof sz, "%g", static_cast<double>(v));
                    row += sz;
                }
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The column names of the table, in their order.
    Strings ColumnsOf(const CString& strTable)
    {
        Recordset rs;
        rs.Open("SELECT * FROM " + strTable, Conn());
        Strings names;
        for (long i = 0; i < rs.GetFields().GetCount(); ++i)
            names.push_back(rs.GetFields()[i].GetName().str());
        return names;
    }

    void OnHandRow(const char* pszStock, const char* pszMate, const char* pszLot, double dQty,
                   double dBad, const char* pszWP = "AllWP")
    {
        Build().Row("INSERT INTO OnHand(StockCode, MateCode, Lot, WP, Qty, OnHandBad) "
                    "VALUES(?, ?, ?, ?, ?, ?)",
                    {pszStock, pszMate, pszLot, pszWP, dQty, dBad});
    }
};

TEST_P(OnHandTotalsTest, TheWorkedExampleAndAnIndependentGrouping)
{
    Build().Stock("S01").Stock("S02").Stock("S03");
    OnHandRow("S01", "M1", "L1", 5, 1);
    OnHandRow("S02", "M1", "L1", 3, 0);
    OnHandRow("S01", "M1", "L2", 2, 0);
    // Further rows: two work procedures of one cell, a negative quantity,
    // a second material.
    OnHandRow("S03", "M2", "P01", 1.25, 0.5, "WP1");
    OnHandRow("S03", "M2", "P01", 2.5, 0, "WP2");
    OnHandRow("S02", "M2", "P01", -4, 0);
    EXPECT_TRUE(CNamedActions::IsRegistered(kBuildOnHandTotal));
    ASSERT_EQ(CNamedActions::Run(kBuildOnHandTotal), 1);
    EXPECT_EQ(ColumnsOf("OnHandTotal"),
              (Strings{"MateCode", "Lot", "Total", "TotalBad", "S01", "S02", "S03"}));
    EXPECT_EQ(Rows("SELECT MateCode, Lot, Total, TotalBad, S01, S02, S03 FROM OnHandTotal "
                   "ORDER BY MateCode, Lot"),
              (Strings{"M1|L1|8|1|5|3|0", "M1|L2|2|0|2|0|0", "M2|P01|-0.25|0.5|0|-4|3.75"}));
    // The same numbers as the database's own grouping.
    EXPECT_EQ(Rows("SELECT MateCode, Lot, Total, TotalBad FROM OnHandTotal ORDER BY MateCode, Lot"),
              Rows("SELECT MateCode, Lot, Sum(Qty), Sum(OnHandBad) FROM OnHand "
                   "GROUP BY MateCode, Lot ORDER BY MateCode, Lot"));

    ASSERT_EQ(CNamedActions::Run(kBuildOnHandTotalAll), 1);
    EXPECT_EQ(ColumnsOf("OnHandTotalAll"),
              (Strings{"MateCode", "Total", "TotalBad", "S01", "S02", "S03"}));
    EXPECT_EQ(Rows("SELECT MateCode, Total, TotalBad, S01, S02, S03 FROM OnHandTotalAll "
                   "ORDER BY MateCode"),
              (Strings{"M1|10|1|7|3|0", "M2|-0.25|0.5|0|-4|3.75"}));
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(OnHandTotalsTest, EdgeRowsOfBothTables)
{
    // No rows yet: both tables made, empty.
    Build().Stock("B2", "Second").Stock("A1", "First");
    ASSERT_EQ(BuildOnHandTotal(), 1);
    ASSERT_EQ(BuildOnHandTotalAll(), 1);
    EXPECT_EQ(Count("OnHandTotal"), 0);
    EXPECT_EQ(Count("OnHandTotalAll"), 0);
    // Columns follow the stocks' ID order, not their codes.
    EXPECT_EQ(ColumnsOf("OnHandTotalAll"), (Strings{"MateCode", "Total", "TotalBad", "B2", "A1"}));

    OnHandRow("A1", "Z0", "P01", 0, 0); // all zero: kept
    OnHandRow("A1", "ab", "P01", 1, 0); // case-only codes: one group
    OnHandRow("B2", "AB", "p01", 2, 0);
    OnHandRow("A1", "", "P01", 9, 9);     // no material: in no row
    OnHandRow("GONE", "Q1", "P01", 4, 1); // a stock no longer listed
    OnHandRow("A1", "Q1", "P01", 1, 0);
    OnHandRow("B2", "BAD", "P01", 0, 6); // only bad quantities
    OnHandRow("B2", "BAD", "P02", 0, 1);
    ASSERT_EQ(BuildOnHandTotal(), 1);
    EXPECT_EQ(Rows("SELECT Lower(MateCode), Lower(Lot), Total, TotalBad, B2, A1 FROM OnHandTotal "
                   "ORDER BY MateCode, Lot"),
              (Strings{"ab|p01|3|0|2|1", "bad|p01|0|6|0|0", "bad|p02|0|1|0|0", "q1|p01|5|1|0|1",
                       "z0|p01|0|0|0|0"}));
    ASSERT_EQ(BuildOnHandTotalAll(), 1);
    EXPECT_EQ(Rows("SELECT Lower(MateCode), Total, TotalBad, B2, A1 FROM OnHandTotalAll "
                   "ORDER BY MateCode"),
              (Strings{"ab|3|0|2|1", "bad|0|7|0|0", "q1|5|1|0|1", "z0|0|0|0|0"}));
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(OnHandTotalsTest, StockCodesThatAreNoPlainNames)
{
    const char* codes[] = {"A'B", "C D", "E-F", "select"};
    for (const char* pszCode : codes)
        Build().Stock(pszCode);
    double dQty = 1;
    for (const char* pszCode : codes)
        OnHandRow(pszCode, "M1", "P01", dQty++, 0);
    ASSERT_EQ(BuildOnHandTotal(), 1);
    ASSERT_EQ(BuildOnHandTotalAll(), 1);
    EXPECT_EQ(ColumnsOf("OnHandTotal"),
              (Strings{"MateCode", "Lot", "Total", "TotalBad", "A'B", "C D", "E-F", "select"}));
    const CString strColumns = StockColumnName("A'B") + ", " + StockColumnName("C D") + ", " +
                               StockColumnName("E-F") + ", " + StockColumnName("select");
    EXPECT_EQ(Rows("SELECT Total, " + strColumns + " FROM OnHandTotal"), (Strings{"10|1|2|3|4"}));
    EXPECT_EQ(Rows("SELECT Total, " + strColumns + " FROM OnHandTotalAll"),
              (Strings{"10|1|2|3|4"}));
    EXPECT_EQ(StockColumnName("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(StockColumnName("S01"), "S01");
    EXPECT_EQ(StockColumnName("Select"), "\"Select\"");
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(OnHandTotalsTest, AFailedRebuildKeepsTheLastGoodTable)
{
    Build().Stock("S01").Mate("M1");
    OnHandRow("S01", "M1", "P01", 5, 0);
    OnHandRow("S01", "M2", "P01", 6, 0);
    ASSERT_EQ(BuildOnHandTotal(), 1);
    ASSERT_EQ(BuildOnHandTotalAll(), 1);
    OnHandRow("S01", "M3", "P01", 7, 0);

    // A failure injected at each statement of a rebuild in turn: the
    // build fails and the table stays as the last good build left it, or
    // the build succeeds whole.
    const Strings before{"M1", "M2"}, after{"M1", "M2", "M3"};
    using Builder = std::pair<int (*)(), const char*>;
    for (auto [pBuild, pszTable] :
         {Builder{BuildOnHandTotal, "OnHandTotal"}, Builder{BuildOnHandTotalAll, "OnHandTotalAll"}})
    {
        SCOPED_TRACE(pszTable);
        const long long nBefore = Connection::StatementCount();
        ASSERT_EQ(pBuild(), 1);
        const int nStatements = static_cast<int>(Connection::StatementCount() - nBefore);
        Exec("DELETE FROM OnHand WHERE MateCode='M3'");
        ASSERT_EQ(pBuild(), 1);
        OnHandRow("S01", "M3", "P01", 7, 0);
        Strings expected = before;
        int nFailed = 0;
        for (int k = 1; k <= nStatements; ++k)
        {
            Connection::FailStatementAfter(k);
            const int nResult = pBuild();
            Connection::FailStatementAfter(0);
            TakeBoxes();
            if (nResult == 1)
                expected = after;
            else
                ++nFailed;
            EXPECT_EQ(Column(CString("SELECT MateCode FROM ") + pszTable + " ORDER BY MateCode"),
                      expected)
                << k;
        }
        EXPECT_GT(nFailed, 3);
        Exec("DELETE FROM OnHand WHERE MateCode='M3'");
        ASSERT_EQ(pBuild(), 1);
        OnHandRow("S01", "M3", "P01", 7, 0);
    }

    // A stock whose code is a fixed column's, in any case: refused with the
    // message, the last table kept.
    for (const char* pszCode : {"Total", "totalbad", "LOT", "MateCode"})
    {
        SCOPED_TRACE(pszCode);
        Build().Stock(pszCode);
        EXPECT_EQ(BuildOnHandTotal(), 0);
        EXPECT_EQ(
            TakeBoxes(),
            (Strings{"Error: can't show the on-hand totals. The stock code may be invalid!"}));
        EXPECT_EQ(Count("OnHandTotal"), 2);
        Exec(CString("DELETE FROM StockWorkroom WHERE Code='") + pszCode + "'");
    }
    Build().Stock("Total");
    EXPECT_EQ(BuildOnHandTotalAll(), 0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(Count("OnHandTotalAll"), 2);
    // "Lot" is no column of the totals by material.
    Exec("DELETE FROM StockWorkroom WHERE Code='Total'");
    Build().Stock("Lot");
    EXPECT_EQ(BuildOnHandTotalAll(), 1);
    EXPECT_EQ(Count("OnHandTotalAll"), 3);
}

TEST_P(OnHandTotalsTest, TwoStationsBuildingAtOnceEachSeeOneWholeTable)
{
    if (!IsPostgres()) GTEST_SKIP() << "stations share an account on the server only";
    Build().Stock("S01").Stock("S02");
    for (int n = 0; n < 200; ++n)
    {
        CString strMate;
        strMate.Format("M%03d", n);
        OnHandRow("S01", strMate, "P01", n, 0);
        OnHandRow("S02", strMate, "P01", 1, 0);
    }
    // Each station builds and reads the table in a loop; a read seeing a
    // half-built table would count fewer rows or a wrong sum.
    auto work = [this](COtherStation* pStation)
    {
        for (int i = 0; i < 5; ++i)
        {
            if (BuildOnHandTotal() != 1) return 1;
            if (Count("OnHandTotal") != 200) return 2;
            if (Number("SELECT Sum(Total) FROM OnHandTotal") != 19900 + 200) return 3;
            if (pStation && i == 0) pStation->Signal();
        }
        return 0;
    };
    COtherStation other(Account(), App(), [&](COtherStation& station) { return work(&station); });
    ASSERT_TRUE(other.WaitForSignal());
    EXPECT_EQ(work(nullptr), 0);
    EXPECT_EQ(other.Join(), 0);
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

FAB_BUSINESS_PROVIDERS(OnHandTotalsTest);
