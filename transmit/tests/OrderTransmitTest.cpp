// The purchase and sale follow-ons: pages per stock with the order's
// partner, lots, the quantity already sent and its rounding, the second
// run, refusals and the rollback at every statement.
#include "common/DateText.h"
#include "transmit/PageTransmit.h"
#include "transmit/TransmitRun.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "transmit/tests/TransmitFixture.h"

#include <clocale>
#include <cstring>

namespace
{
using Routine = BOOL (CPageTransmit::*)(const CString&, CString&);

struct Variant
{
    const char* pszName;
    Routine pfnRoutine;
    const char* pszSource;
    const char* pszOrderTable;
    const char* pszStockColumn;
    const char* pszPartnerColumn;
    const char* pszPartner;
    const char* pszType;
    const char* pszFirstCode; // the numbering of the kind in a new account
    const char* pszSecondCode;
    bool bVirtualSent;
    bool bTotalQty;
};

const Variant kVariants[] = {
    {"purchase-in", &CPageTransmit::PurcToPurcIn, "PO1", "Purc", "InStock", "SuppCode", "S1", "1",
     "PI0001", "PI0002", false, true},
    {"purchase return-out", &CPageTransmit::PurcReturnToRetOut, "PO1", "Purc", "OutStock",
     "SuppCode", "S1", "64", "PRO0001", "PRO0002", true, false},
    {"sale-out", &CPageTransmit::SaleToSaleOut, "SO1", "Sale", "OutStock", "CustCode", "C1", "2",
     "SOUT0001", "SOUT0002", true, false},
    {"sale return-in", &CPageTransmit::SaleReturnToRetIn, "SO1", "Sale", "InStock", "CustCode",
     "C1", "32", "SRI0001", "SRI0002", true, false},
};

const char* const kNothingToSend = "There are no pages to generate, or they were generated before.";

class OrderTransmitTest : public TransmitTest
{
protected:
    BOOL Run(Routine pfnRoutine, const CString& strSource, CString& strOut)
    {
        CPageTransmit transmit;
        return (transmit.*pfnRoutine)(strSource, strOut);
    }
    BOOL SaleOut(const CString& strSource, CString& strOut)
    {
        return Run(&CPageTransmit::SaleToSaleOut, strSource, strOut);
    }
    // The made lines: page, material, lot, quantity.
    std::vector<std::string> SaleOutLines()
    {
        return Rows("SELECT InOutCode, MateCode, Lot, Qty FROM InOutDtl ORDER BY InOutCode, "
                    "MateCode");
    }
};

TEST_P(OrderTransmitTest, EachVariantMakesOnePagePerStockWithTheOrdersPartner)
{
    const std::string today = DateTextFromToday(0).str();
    for (const Variant& v : kVariants)
    {
        SCOPED_TRACE(v.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        CString strOut;
        EXPECT_TRUE(Run(v.pfnRoutine, v.pszSource, strOut));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(strOut, v.pszSecondCode);

        // Stock A sorts first, so its page is numbered first.
        CString strSql;
        strSql.Format("SELECT Code, %s, %s, PageCode, TypeCode, EmplCode, Notes, Checked FROM "
                      "InOut ORDER BY Code",
                      v.pszStockColumn, v.pszPartnerColumn);
        const std::string tail = std::string("|") + v.pszPartner + "|" + v.pszSource + "|" +
                                 v.pszType + "||Auto generate|0";
        EXPECT_EQ(Rows(strSql),
                  (std::vector<std::string>{std::string(v.pszFirstCode) + "|A" + tail,
                                            std::string(v.pszSecondCode) + "|B" + tail}));
        EXPECT_EQ(Column("SELECT InOutDate FROM InOut")[0].substr(0, 10), today);
        // Each page made today, as a page saved in its editor.
        for (const std::string& date : Column("SELECT CreateDate FROM InOut"))
            EXPECT_EQ(date.substr(0, 10), today);

        // MA takes the lot made last, MB has none; only purchase-in leaves
        // the virtual MV out and writes TotalQty.
        std::vector<std::string> lines = {
            std::string(v.pszFirstCode) + "|MA|L1|10|3|" + (v.bTotalQty ? "10" : "<null>"),
        };
        if (v.bVirtualSent) lines.push_back(std::string(v.pszFirstCode) + "|MV|P01|3|4|<null>");
        lines.push_back(std::string(v.pszSecondCode) + "|MB|P01|5|2|" +
                        (v.bTotalQty ? "5" : "<null>"));
        EXPECT_EQ(Rows("SELECT InOutCode, MateCode, Lot, Qty, Price, TotalQty FROM InOutDtl "
                       "ORDER BY InOutCode, MateCode"),
                  lines);
        Conn()->RollbackTrans();
    }
}

// L1, the lot MA made last, is used up in stock A while L9 holds 6 there:
// the pages that take goods out of the stock draw on L9 and leave the
// newest lot the rest; those that bring goods in name the newest lot.
TEST_P(OrderTransmitTest, PagesTakingGoodsOutDrawOnTheLotsTheStockHolds)
{
    for (const Variant& v : kVariants)
    {
        SCOPED_TRACE(v.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Build().OnHand("A", "MA", "L1", 0).OnHand("A", "MA", "L9", 6);
        CString strOut;
        EXPECT_TRUE(Run(v.pfnRoutine, v.pszSource, strOut));
        EXPECT_EQ(Rows("SELECT Lot, Qty, Price FROM InOutDtl WHERE MateCode='MA' ORDER BY Lot"),
                  CString(v.pszStockColumn) == "OutStock"
                      ? (std::vector<std::string>{"L1|4|3", "L9|6|3"})
                      : (std::vector<std::string>{"L1|10|3"}));
        Conn()->RollbackTrans();
    }
}

TEST_P(OrderTransmitTest, LinesWithoutMainStockEachStartAPage)
{
    Build()
        .Mate("MN1")
        .Mate("MN2")
        .SaleOrder("SO2", {.checked = 1, .custCode = "C1"})
        .SaleLine("SO2", "MN1", 1)
        .SaleLine("SO2", "MN2", 2);
    CString strOut;
    EXPECT_TRUE(SaleOut("SO2", strOut));
    EXPECT_EQ(strOut, "SOUT0002");
    EXPECT_EQ(Rows("SELECT Code, OutStock FROM InOut ORDER BY Code"),
              (std::vector<std::string>{"SOUT0001|", "SOUT0002|"}));
    EXPECT_EQ(SaleOutLines(),
              (std::vector<std::string>{"SOUT0001|MN1|P01|1", "SOUT0002|MN2|P01|2"}));
}

struct QuantityCase
{
    const char* pszName;
    const char* pszMate;
    double dOrdered;
    // An earlier page: kind, source and quantity (none when pszType is null).
    const char* pszType;
    const char* pszPageSource;
    int nChecked;
    double dEarlier;
    const char* pszMade; // the made line's quantity; null: nothing is made
};

const QuantityCase kQuantityCases[] = {
    {"half rounds up to the decimals", "M0", 2.5, nullptr, nullptr, 0, 0, "3"},
    {"rest rounds to nothing", "M0", 0.4, nullptr, nullptr, 0, 0, nullptr},
    {"partly sent, unchecked", "MA", 10, "2", "SO2", 0, 4, "6"},
    {"partly sent, checked", "MA", 10, "2", "SO2", 1, 4, "6"},
    {"rest of a partly sent line rounds", "M0", 10, "2", "SO2", 0, 3.6, "6"},
    {"all sent", "MA", 10, "2", "SO2", 0, 10, nullptr},
    {"more than ordered sent", "MA", 10, "2", "SO2", 0, 12, nullptr},
    {"a page of another kind", "MA", 10, "32", "SO2", 0, 4, "10"},
    {"a page of another order", "MA", 10, "2", "SO1", 0, 4, "10"},
};

TEST_P(OrderTransmitTest, QuantityAlreadySentAndRounding)
{
    for (const QuantityCase& c : kQuantityCases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Build()
            .SaleOrder("SO2", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO2", c.pszMate, c.dOrdered);
        if (c.pszType)
            Build()
                .StockPage("E1", {.checked = c.nChecked, .typeCode = c.pszType})
                .StockLine("E1", c.pszMate, "L1", c.dEarlier)
                .Row("UPDATE InOut SET PageCode=? WHERE Code='E1'", {CString(c.pszPageSource)});
        CString strOut;
        const BOOL bMade = SaleOut("SO2", strOut);
        if (c.pszMade)
        {
            EXPECT_TRUE(bMade);
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
            EXPECT_EQ(Rows("SELECT Qty FROM InOutDtl WHERE InOutCode='SOUT0001'"),
                      std::vector<std::string>{c.pszMade});
        }
        else
        {
            EXPECT_FALSE(bMade);
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNothingToSend});
            EXPECT_EQ(Count("InOut"), c.pszType ? 1 : 0);
        }
        Conn()->RollbackTrans();
    }
}

TEST_P(OrderTransmitTest, SecondRunMakesNothingUntilTheMadePageIsDeleted)
{
    CString strOut;
    ASSERT_TRUE(SaleOut("SO1", strOut));
    const CTableSnapshot made = SnapshotTables(Conn());

    strOut = "kept";
    EXPECT_FALSE(SaleOut("SO1", strOut));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNothingToSend});
    EXPECT_EQ(DiffSnapshots(made, SnapshotTables(Conn())), "");

    // Deleting the made pages gives their quantities back; a changed
    // quantity sends the rest.
    Exec("DELETE FROM InOutDtl WHERE InOutCode='SOUT0001'");
    Exec("DELETE FROM InOut WHERE Code='SOUT0001'");
    Exec("UPDATE InOutDtl SET Qty=3 WHERE InOutCode='SOUT0002'");
    ASSERT_TRUE(SaleOut("SO1", strOut));
    EXPECT_EQ(strOut, "SOUT0004");
    EXPECT_EQ(SaleOutLines(), (std::vector<std::string>{"SOUT0002|MB|P01|3", "SOUT0003|MA|L1|10",
                                                        "SOUT0003|MV|P01|3", "SOUT0004|MB|P01|2"}));
}

TEST_P(OrderTransmitTest, MissingOrderHeaderGivesAnEmptyPartner)
{
    Exec("DELETE FROM Purc");
    Exec("DELETE FROM Sale");
    for (const Variant& v : {kVariants[0], kVariants[2]})
    {
        SCOPED_TRACE(v.pszName);
        CString strOut;
        EXPECT_TRUE(Run(v.pfnRoutine, v.pszSource, strOut));
        CString strSql;
        strSql.Format("SELECT %s FROM InOut WHERE PageCode='%s'", v.pszPartnerColumn, v.pszSource);
        EXPECT_EQ(Column(strSql), (std::vector<std::string>{"", ""}));
    }
    // The orders' lines left without their headers belong to no page: the
    // reconciliation names them, and they go.
    EXPECT_EQ(LinesWithoutPage(Conn()),
              (std::vector<std::string>{
                  "SaleDtl: 3 lines under 'SO1', but no Sale page holds that code",
                  "PurcDtl: 3 lines under 'PO1', but no Purc page holds that code"}));
    Exec("DELETE FROM SaleDtl");
    Exec("DELETE FROM PurcDtl");
}

// A line of a page never saved, left under the code the first page would
// get, is no page's: the run takes the next code, and its pages hold their
// own lines alone.
TEST_P(OrderTransmitTest, ALineOfAPageNeverSavedGoesToNoPageOfTheRun)
{
    Build().StockLine("SOUT0001", "M0", "L1", 1);
    CString strOut;
    ASSERT_TRUE(SaleOut("SO1", strOut));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Count("InOut"), 2);
    EXPECT_EQ(Rows("SELECT InOutDtl.InOutCode, InOutDtl.MateCode FROM InOutDtl INNER JOIN InOut "
                   "ON InOut.Code=InOutDtl.InOutCode ORDER BY InOutDtl.MateCode"),
              (std::vector<std::string>{"SOUT0002|MA", "SOUT0003|MB", "SOUT0002|MV"}));
    EXPECT_EQ(LinesWithoutPage(Conn()),
              std::vector<std::string>{
                  "InOutDtl: 1 lines under 'SOUT0001', but no InOut page holds that code"});
    Exec("DELETE FROM InOutDtl WHERE InOutCode='SOUT0001'");
}

TEST_P(OrderTransmitTest, RefusedLineEndsTheRunWithTheProvidersErrorOnly)
{
    // The provider refuses the first page's line (as a broken key or a
    // full disk would).
    CString strOut;
    const int nPlace = PlaceOfStatement([&] { return SaleOut("SO1", strOut); },
                                        "Insert Into InOutDtl");
    ASSERT_GT(nPlace, 0);
    const CTableSnapshot before = SnapshotTables(Conn());
    strOut.Empty();
    Connection::FailStatementAfter(nPlace, DataErrorKind::DuplicateKey);
    EXPECT_FALSE(SaleOut("SO1", strOut));
    EXPECT_EQ(strOut, "");
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0], kNothingToSend);
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

TEST_P(OrderTransmitTest, RollbackAtEveryStatement)
{
    // An earlier page of each kind took 4.004 of MA, so a sent quantity,
    // like the lot, the partner and the decimals (the rest 5.996 rounds to
    // 6), reads as something other than its empty value: a failed read
    // taken for "none" would change the pages made.
    for (const Variant& v : kVariants)
    {
        const CString strEarlier = CString("E") + v.pszType;
        Build()
            .StockPage(strEarlier, {.typeCode = v.pszType})
            .StockLine(strEarlier, "MA", "L1", 4.004)
            .Row("UPDATE InOut SET PageCode=? WHERE Code=?", {CString(v.pszSource), strEarlier});
    }
    for (const Variant& v : kVariants)
    {
        SCOPED_TRACE(v.pszName);
        const int nStatements = ExpectRollbackAtEveryStatement(
            [&]
            {
                CString strOut = "before";
                const BOOL bMade = Run(v.pfnRoutine, v.pszSource, strOut);
                if (!bMade)
                {
                    EXPECT_EQ(strOut, "");
                }
                return bMade;
            });
        EXPECT_GT(nStatements, 10);
    }
}

// Puts a locale with a decimal comma into LC_NUMERIC and the C locale back
// afterwards; Name() is empty when none is installed.
class CCommaLocale
{
public:
    CCommaLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name) &&
                std::strcmp(std::localeconv()->decimal_point, ",") == 0)
            {
                m_name = name;
                return;
            }
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CCommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

TEST_P(OrderTransmitTest, QuotesInCodesAndADecimalCommaLocale)
{
    Build()
        .Stock("A'1")
        .Cust("C'1")
        .Mate("M'1", {.stockCode = "A'1"})
        .Lot("M'1", "L'1")
        .SaleOrder("S'1", {.checked = 1, .custCode = "C'1"})
        .SaleLine("S'1", "M'1", 2.25, 1.5);
    CCommaLocale locale;
    ASSERT_FALSE(locale.Name().empty()) << "no locale with a decimal comma is installed";
    CString strOut;
    EXPECT_TRUE(SaleOut("S'1", strOut));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Rows("SELECT OutStock, CustCode, PageCode FROM InOut"),
              std::vector<std::string>{"A'1|C'1|S'1"});
    EXPECT_EQ(Rows("SELECT MateCode, Lot, Qty, Price FROM InOutDtl"),
              std::vector<std::string>{"M'1|L'1|2.25|1.5"});
}

TEST_P(OrderTransmitTest, SentQuantityFindsTheSourcePagesByIndex)
{
    if (IsPostgres()) GTEST_SKIP() << "the plan is read on SQLite";
    const std::vector<std::string> plan = Rows("EXPLAIN QUERY PLAN " + SentQtySql("MA", "SO1", 2));
    std::string text;
    for (const std::string& row : plan)
        text += row + "\n";
    EXPECT_NE(text.find("SEARCH InOut USING INDEX IX_InOut_PageCode"), std::string::npos) << text;
    EXPECT_NE(text.find("SEARCH InOutDtl USING INDEX IX_InOutDtl_InOutCode (InOutCode=? AND "
                        "MateCode=?)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("SCAN"), std::string::npos) << text;
}

FAB_BUSINESS_PROVIDERS(OrderTransmitTest);
} // namespace
