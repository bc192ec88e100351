// A property of the money routines: whatever order deliveries, returns,
// receipts, payments and opening balances of customers and a supplier are
// checked and unchecked in, with partners deleted from their lists and
// saved receipts moved to another customer in between (each step
// succeeding or refused), the account reconciles after every step. A
// partner the books name is never deleted, and a receipt paying another
// customer's delivery is never checked.
#include "posting/GatheringCheck.h"
#include "posting/OpeningBalanceCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcOrderCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/SaleOrderCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "common/db/SqlExec.h"
#include "modules/masterdata/PartnerList.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <random>

namespace
{
_variant_t PageDate()
{
    return _variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt);
}

struct CPropertyPage
{
    CheckRoutine pfnRoutine;
    const char* pszTable;
    const char* pszCode;
};

// Customer C1 and supplier S1 with every kind of page that moves what they
// owe. Receipts and payments pay lines of goods pages that may not be
// checked yet (then their lines have no price and the payment is refused),
// or that are unchecked after being paid.
const CPropertyPage kMoneyPages[] = {
    {CheckRevInit, "RevInit", "OBC"},     {CheckPayInit, "PayInit", "OBS"},
    {CheckSaleOut, "InOut", "DO1"},       {CheckSaleOut, "InOut", "DO2"},
    {CheckSaleRetIn, "InOut", "RI1"},     {CheckPurcIn, "InOut", "PI1"},
    {CheckPurcIn, "InOut", "PI2"},        {CheckPurcRetOut, "InOut", "RO1"},
    {CheckGathering, "Gathering", "G1"},  {CheckGathering, "Gathering", "G2"},
    {CheckGathering, "Gathering", "G3"},  {CheckGathering, "Gathering", "GA"},
    {CheckPayment, "Payment", "P1"},      {CheckPayment, "Payment", "P2"},
    {CheckPayment, "Payment", "PA"},      {CheckSaleOut, "InOut", "DO3"},
    {CheckGathering, "Gathering", "G4"},
};

// The receipts a step may move between C1 and C2 while they are not
// checked; their lines stay, as a saved or imported page keeps them.
const char* const kMovableReceipts[] = {"G1", "G2", "G3", "G4"};

// The partners a step may try to delete: C3 is named by nothing.
const struct
{
    PartnerListSide side;
    const char* pszTable;
    const char* pszCode;
} kDeletablePartners[] = {{PartnerListSide::Customer, "Cust", "C1"},
                          {PartnerListSide::Customer, "Cust", "C2"},
                          {PartnerListSide::Customer, "Cust", "C3"},
                          {PartnerListSide::Supplier, "Supp", "S1"}};

class MoneyPropertyTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("W1")
            .Cust("C1")
            .Cust("C2")
            .Cust("C3")
            .Supp("S1")
            .Mate("M", {.price = 2})
            .Lot("M", "L1", 0, 2)
            .Row("UPDATE UserInfo SET AllowNegativeOnHand=1, SaleOutQtyNotGreat=0")
            // Orders: sale at 10, sale return at 10, purchase at 4, purchase
            // return at 4.
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO1", "M", 1000, 10)
            .SaleOrder("SO2", {.checked = 1, .custCode = "C2"})
            .SaleLine("SO2", "M", 1000, 10)
            .SaleOrder("SR1", {.checked = 1, .typeCode = "2", .custCode = "C1"})
            .SaleLine("SR1", "M", 1000, 10)
            .PurcOrder("PO1", {.checked = 1, .suppCode = "S1"})
            .PurcLine("PO1", "M", 1000, 4)
            .PurcOrder("PR1", {.checked = 1, .typeCode = "2", .suppCode = "S1"})
            .PurcLine("PR1", "M", 1000, 4)
            // Opening balances of 100 and 50.
            .Row("INSERT INTO RevInit(Code, InitDate) VALUES('OBC', ?)", {PageDate()})
            .Row("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance) VALUES('OBC', 'C1', 100)")
            .Row("INSERT INTO PayInit(Code, InitDate) VALUES('OBS', ?)", {PageDate()})
            .Row("INSERT INTO PayInitDtl(PayInitCode, SuppCode, Balance) VALUES('OBS', 'S1', 50)");
        // Goods pages: deliveries of 3 and 5 (30, 50), a return of 1 (10),
        // a delivery of 2 to C2 (20); receipts of 10 and 4 (40, 16), a
        // purchase return of 2 (8).
        const struct
        {
            const char* pszCode;
            const char* pszType;
            const char* pszOrder;
            double dQty;
        } goods[] = {{"DO1", "2", "SO1", 3},  {"DO2", "2", "SO1", 5}, {"RI1", "32", "SR1", 1},
                     {"PI1", "1", "PO1", 10}, {"PI2", "1", "PO1", 4}, {"RO1", "64", "PR1", 2},
                     {"DO3", "2", "SO2", 2}};
        for (const auto& g : goods)
        {
            const bool bCustomer = g.pszType[0] != '1' && g.pszType[0] != '6';
            const char* pszCust = CString(g.pszOrder) == "SO2" ? "C2" : "C1";
            Build()
                .StockPage(g.pszCode, {.typeCode = g.pszType,
                                       .custCode = bCustomer ? pszCust : "",
                                       .suppCode = bCustomer ? "" : "S1",
                                       .inStock = "W1",
                                       .outStock = "W1"})
                .StockLine(g.pszCode, "M", "L1", g.dQty)
                .Row("UPDATE InOut SET PageCode=? WHERE Code=?",
                     {_variant_t(g.pszOrder), _variant_t(g.pszCode)});
        }
        // Money pages: G1 pays DO1 in full; G2 pays DO2 less the return;
        // G3 pays DO1 in part (refused once G1 has paid it); GA is an
        // advance; G4 of C2 pays DO3. The same for the supplier.
        Money("Gathering", "G1", 30, {{"DO1", 30}});
        Money("Gathering", "G2", 40, {{"DO2", 50}, {"RI1", -10}});
        Money("Gathering", "G3", 20, {{"DO1", 20}});
        Money("Gathering", "GA", 15, {});
        Money("Gathering", "G4", 20, {{"DO3", 20}}, "C2");
        Money("Payment", "P1", 40, {{"PI1", 40}});
        Money("Payment", "P2", 8, {{"PI2", 16}, {"RO1", -8}});
        Money("Payment", "PA", 5, {});
    }

    void Money(const char* pszTable, const char* pszCode, double dAmount,
               const std::vector<std::pair<const char*, double>>& lines,
               const char* pszCust = "C1")
    {
        const bool bReceipt = CString(pszTable) == "Gathering";
        CString strSql;
        strSql.Format("INSERT INTO %s(Code, %s, %s, Amount, %s) VALUES(?, ?, ?, ?, ?)", pszTable,
                      bReceipt ? "GatheringDate" : "PaymentDate", bReceipt ? "CustCode" : "SuppCode",
                      bReceipt ? "IsPreRev" : "IsPrePay");
        Build().Row(strSql, {_variant_t(pszCode), PageDate(), _variant_t(bReceipt ? pszCust : "S1"),
                             _variant_t(dAmount), _variant_t(lines.empty() ? 1 : 0)});
        for (const auto& [pszGoods, dLine] : lines)
        {
            strSql.Format("INSERT INTO %sDtl(%sCode, %s, MateCode, Lot, Amount) "
                          "VALUES(?, ?, 'M', 'L1', ?)",
                          pszTable, pszTable, bReceipt ? "SaleOutCode" : "PurcInCode");
            Build().Row(strSql, {_variant_t(pszCode), _variant_t(pszGoods), _variant_t(dLine)});
        }
    }

    // Whether a line of the money page pays a goods page of a partner
    // other than the money page's.
    bool PaysAnotherPartner(const CPropertyPage& page)
    {
        const bool bReceipt = CString(page.pszTable) == "Gathering";
        CString strSql;
        strSql.Format("SELECT COUNT(*) FROM %sDtl INNER JOIN %s ON %sDtl.%sCode=%s.Code INNER "
                      "JOIN InOut ON InOut.Code=%sDtl.%s WHERE %s.Code='%s' AND "
                      "InOut.%s<>%s.%s",
                      page.pszTable, page.pszTable, page.pszTable, page.pszTable, page.pszTable,
                      page.pszTable, bReceipt ? "SaleOutCode" : "PurcInCode", page.pszTable,
                      page.pszCode, bReceipt ? "CustCode" : "SuppCode", page.pszTable,
                      bReceipt ? "CustCode" : "SuppCode");
        return Number(strSql) > 0;
    }
    // Whether any row of the account names the partner or it holds money.
    bool IsNamed(const char* pszTable, const char* pszCode)
    {
        const bool bCustomer = CString(pszTable) == "Cust";
        CString strSql;
        strSql.Format("SELECT (SELECT COUNT(*) FROM InOut WHERE %s='%s') + (SELECT COUNT(*) FROM "
                      "%s WHERE %s='%s') + (SELECT COUNT(*) FROM %s WHERE %s='%s') + (SELECT "
                      "COUNT(*) FROM %s WHERE %s='%s') + (SELECT COUNT(*) FROM %s WHERE Code='%s' "
                      "AND (Balance<>0 OR PreBalance<>0))",
                      bCustomer ? "CustCode" : "SuppCode", pszCode, bCustomer ? "Sale" : "Purc",
                      bCustomer ? "CustCode" : "SuppCode", pszCode,
                      bCustomer ? "Gathering" : "Payment", bCustomer ? "CustCode" : "SuppCode",
                      pszCode, bCustomer ? "RevAccTrans" : "PayAccTrans",
                      bCustomer ? "CustCode" : "SuppCode", pszCode, pszTable, pszCode);
        return Number(strSql) > 0;
    }
    // A step that deletes a partner through its list's delete, or moves an
    // unchecked receipt to the other customer.
    void PartnerStep(std::mt19937& random, bool bDelete)
    {
        if (bDelete)
        {
            const auto& p =
                kDeletablePartners[std::uniform_int_distribution<size_t>(
                    0, std::size(kDeletablePartners) - 1)(random)];
            SCOPED_TRACE(::testing::Message() << "delete " << p.pszCode);
            const bool bNamed = IsNamed(p.pszTable, p.pszCode);
            BeginTrans();
            const BOOL bDeleted = DeletePartner(p.side, p.pszCode);
            if (bDeleted)
                CommitTrans();
            else
                RollbackTrans();
            TakeBoxes();
            EXPECT_EQ(bDeleted != FALSE, !bNamed);
            CString strSql;
            strSql.Format("SELECT COUNT(*) FROM %s WHERE Code='%s'", p.pszTable, p.pszCode);
            EXPECT_EQ(Number(strSql), bDeleted ? 0 : 1);
            // The unnamed partner comes back for the next try.
            if (bDeleted && !bNamed)
            {
                if (CString(p.pszTable) == "Cust")
                    Build().Cust(p.pszCode);
                else
                    Build().Supp(p.pszCode);
            }
            return;
        }
        const char* pszCode = kMovableReceipts[std::uniform_int_distribution<size_t>(
            0, std::size(kMovableReceipts) - 1)(random)];
        SCOPED_TRACE(::testing::Message() << "move " << pszCode);
        CString strSql;
        strSql.Format("UPDATE Gathering SET CustCode=CASE WHEN CustCode='C1' THEN 'C2' ELSE 'C1' "
                      "END WHERE Code='%s' AND Checked=0",
                      pszCode);
        Exec(strSql);
    }

    bool IsChecked(const CPropertyPage& page)
    {
        CString strSql;
        strSql.Format("SELECT Checked FROM %s WHERE Code='%s'", page.pszTable, page.pszCode);
        return Number(strSql) == 1;
    }
};

TEST_P(MoneyPropertyTest, EveryStepOfARandomSequenceReconciles)
{
    constexpr int kSteps = 60;
    for (const unsigned nSeed : {20041u, 7u})
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        std::mt19937 random(nSeed);
        // The pages, then the two partner steps.
        std::uniform_int_distribution<size_t> pick(0, std::size(kMoneyPages) + 1);
        int nMoneyChecked = 0;
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            const size_t nPick = pick(random);
            if (nPick >= std::size(kMoneyPages))
            {
                SCOPED_TRACE(::testing::Message() << "step " << nStep);
                PartnerStep(random, nPick == std::size(kMoneyPages));
                ASSERT_TRUE(AccountReconciles(Conn()));
                continue;
            }
            const CPropertyPage& page = kMoneyPages[nPick];
            const int nDirection = IsChecked(page) ? -1 : 1;
            SCOPED_TRACE(::testing::Message() << "step " << nStep << ": "
                                              << (nDirection == 1 ? "check " : "uncheck ")
                                              << page.pszCode);
            const bool bForeign = nDirection == 1 &&
                                  (page.pfnRoutine == CheckGathering ||
                                   page.pfnRoutine == CheckPayment) &&
                                  PaysAnotherPartner(page);
            const int nResult =
                RunInTransaction(page.pfnRoutine, page.pszTable, page.pszCode, nDirection);
            TakeBoxes();
            EXPECT_EQ(IsChecked(page), (nDirection == 1) == (nResult == 1));
            if (bForeign)
            {
                EXPECT_EQ(nResult, 0) << "it pays another partner's page";
            }
            if (nResult == 1 && nDirection == 1 &&
                (page.pfnRoutine == CheckGathering || page.pfnRoutine == CheckPayment))
                ++nMoneyChecked;
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        // The sequence did reach the money pages.
        EXPECT_GT(nMoneyChecked, 2);
        // Unchecking everything still checked leaves the partners at 0.
        for (int nPass = 0; nPass < 2; ++nPass)
            for (const CPropertyPage& page : kMoneyPages)
                if (IsChecked(page))
                    RunInTransaction(page.pfnRoutine, page.pszTable, page.pszCode, -1);
        TakeBoxes();
        EXPECT_TRUE(AccountReconciles(Conn()));
        EXPECT_NEAR(Number("SELECT SUM(ABS(Balance)) FROM Cust"), 0, 1e-9);
        EXPECT_NEAR(Number("SELECT SUM(ABS(Balance)) FROM Supp"), 0, 1e-9);
    }
}

// The orders the sequences below reprice: unchecked, given a new price and
// checked again, as a user corrects an order.
struct CRepricedOrder
{
    CPropertyPage page;
    const char* pszLines; // the order's detail table
    double adPrices[3];
};

const CRepricedOrder kRepricedOrders[] = {
    {{CheckSale, "Sale", "SO1"}, "SaleDtl", {10, 12, 8}},
    {{CheckSaleReturn, "Sale", "SR1"}, "SaleDtl", {10, 9, 11}},
    {{CheckPurc, "Purc", "PO1"}, "PurcDtl", {4, 5, 3}},
    {{CheckPurcReturn, "Purc", "PR1"}, "PurcDtl", {4, 3, 5}},
};

// What users do around the happy path: besides checking and unchecking
// pages, an order is unchecked, repriced and checked again (refused while
// a checked page made from it exists), and a goods page is unchecked after
// it was paid (refused while the money page that pays it is checked). The
// account reconciles after every step.
TEST_P(MoneyPropertyTest, RepricedOrdersAndPaidPagesKeepTheBooks)
{
    constexpr int kSteps = 60;
    int nRepriced = 0;
    int nPaidRefused = 0;
    for (const unsigned nSeed : {148u, 31u})
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pickPage(0, std::size(kMoneyPages) - 1);
        std::uniform_int_distribution<size_t> pickOrder(0, std::size(kRepricedOrders) - 1);
        std::uniform_int_distribution<int> pickAction(0, 3);
        std::uniform_int_distribution<size_t> pickPrice(0, 2);
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            if (pickAction(random) == 0)
            {
                const CRepricedOrder& order = kRepricedOrders[pickOrder(random)];
                const double dPrice = order.adPrices[pickPrice(random)];
                SCOPED_TRACE(::testing::Message() << "step " << nStep << ": reprice "
                                                  << order.page.pszCode << " to " << dPrice);
                CString strSql;
                strSql.Format("SELECT COUNT(*) FROM InOut WHERE PageCode='%s' AND Checked=1",
                              order.page.pszCode);
                const bool bFollowed = Number(strSql) > 0;
                const int nResult = RunInTransaction(order.page.pfnRoutine, order.page.pszTable,
                                                     order.page.pszCode, -1);
                TakeBoxes();
                EXPECT_EQ(nResult, bFollowed ? 0 : 1);
                if (nResult == 1)
                {
                    strSql.Format("UPDATE %s SET Price=%g", order.pszLines, dPrice);
                    Exec(strSql);
                    // A return order beyond what the account shows
                    // delivered asks first; the user goes on.
                    m_boxes.PushAnswer(IDYES);
                    ASSERT_EQ(RunInTransaction(order.page.pfnRoutine, order.page.pszTable,
                                               order.page.pszCode, 1),
                              1);
                    TakeBoxes();
                    m_boxes.Clear();
                    ++nRepriced;
                }
                ASSERT_TRUE(AccountReconciles(Conn()));
                continue;
            }
            const CPropertyPage& page = kMoneyPages[pickPage(random)];
            const int nDirection = IsChecked(page) ? -1 : 1;
            SCOPED_TRACE(::testing::Message() << "step " << nStep << ": "
                                              << (nDirection == 1 ? "check " : "uncheck ")
                                              << page.pszCode);
            CString strSql;
            strSql.Format("SELECT COUNT(*) FROM GatheringDtl INNER JOIN Gathering ON "
                          "GatheringDtl.GatheringCode=Gathering.Code WHERE Gathering.Checked=1 "
                          "AND GatheringDtl.SaleOutCode='%s'",
                          page.pszCode);
            double dPaidBy = Number(strSql);
            strSql.Format("SELECT COUNT(*) FROM PaymentDtl INNER JOIN Payment ON "
                          "PaymentDtl.PaymentCode=Payment.Code WHERE Payment.Checked=1 "
                          "AND PaymentDtl.PurcInCode='%s'",
                          page.pszCode);
            dPaidBy += Number(strSql);
            const int nResult =
                RunInTransaction(page.pfnRoutine, page.pszTable, page.pszCode, nDirection);
            TakeBoxes();
            if (nDirection == -1 && dPaidBy > 0)
            {
                EXPECT_EQ(nResult, 0) << "a paid page is not unchecked";
                ++nPaidRefused;
            }
            EXPECT_EQ(IsChecked(page), (nDirection == 1) == (nResult == 1));
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        for (int nPass = 0; nPass < 2; ++nPass)
            for (const CPropertyPage& page : kMoneyPages)
                if (IsChecked(page))
                    RunInTransaction(page.pfnRoutine, page.pszTable, page.pszCode, -1);
        TakeBoxes();
        EXPECT_TRUE(AccountReconciles(Conn()));
        EXPECT_NEAR(Number("SELECT Balance FROM Cust"), 0, 1e-9);
        EXPECT_NEAR(Number("SELECT Balance FROM Supp"), 0, 1e-9);
    }
    // The sequences did reach both.
    EXPECT_GT(nRepriced, 0);
    EXPECT_GT(nPaidRefused, 0);
}

// Pages dated back, opening balances checked after trading began, and
// advances spent by later pages: besides checking and unchecking, a step
// gives an unchecked page another day of the month. An advance is never
// unchecked while the money it held is spent (the advance would go below
// zero), and the account, its statements over any range included,
// reconciles after every step.
TEST_P(MoneyPropertyTest, BackDatedPagesOpeningsAfterTradingAndSpentAdvancesKeepTheBooks)
{
    // GU spends 15 of C1's advance on DO2, PU 5 of S1's on PI2.
    Money("Gathering", "GU", 15, {{"DO2", 30}});
    Money("Payment", "PU", 3, {{"PI2", 8}});
    Exec("UPDATE Gathering SET CurBal=15, IsUseCurBal=1 WHERE Code='GU'");
    Exec("UPDATE Payment SET CurBal=5, IsUseCurBal=1 WHERE Code='PU'");
    std::vector<CPropertyPage> pages(std::begin(kMoneyPages), std::end(kMoneyPages));
    // The advances, the pages that spend them and the goods pages they
    // pay come up more often, so a sequence reaches a spent advance.
    for (int nCopy = 0; nCopy < 3; ++nCopy)
    {
        pages.push_back({CheckGathering, "Gathering", "GU"});
        pages.push_back({CheckPayment, "Payment", "PU"});
        pages.push_back({CheckGathering, "Gathering", "GA"});
        pages.push_back({CheckPayment, "Payment", "PA"});
        pages.push_back({CheckSaleOut, "InOut", "DO2"});
        pages.push_back({CheckPurcIn, "InOut", "PI2"});
    }
    const int kDays[] = {5, 10, 15, 20, 25};
    constexpr int kSteps = 120;
    int nRedated = 0;
    int nAdvanceRefused = 0;
    for (const unsigned nSeed : {5u, 2026u})
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pickPage(0, pages.size() - 1);
        std::uniform_int_distribution<size_t> pickDay(0, std::size(kDays) - 1);
        std::uniform_int_distribution<int> pickAction(0, 4);
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            const CPropertyPage& page = pages[pickPage(random)];
            if (pickAction(random) == 0)
            {
                const int nDay = kDays[pickDay(random)];
                SCOPED_TRACE(::testing::Message()
                             << "step " << nStep << ": date " << page.pszCode << " " << nDay);
                if (IsChecked(page)) continue;
                const CString strTable = page.pszTable;
                const char* pszDate = strTable == "InOut"       ? "InOutDate"
                                      : strTable == "Gathering" ? "GatheringDate"
                                      : strTable == "Payment"   ? "PaymentDate"
                                                                : "InitDate";
                CString strSql;
                strSql.Format("UPDATE %s SET %s=? WHERE Code=?", page.pszTable, pszDate);
                Build().Row(strSql,
                            {_variant_t::FromDate(COleDateTime(2004, 1, nDay, 0, 0, 0).m_dt),
                             _variant_t(page.pszCode)});
                ++nRedated;
                continue;
            }
            const int nDirection = IsChecked(page) ? -1 : 1;
            SCOPED_TRACE(::testing::Message()
                         << "step " << nStep << ": " << (nDirection == 1 ? "check " : "uncheck ")
                         << page.pszCode);
            // An advance page's uncheck takes its amount back from what is
            // left of the advance.
            const CString strCode = page.pszCode;
            const bool bAdvance = strCode == "GA" || strCode == "PA";
            bool bSpent = false;
            if (bAdvance && nDirection == -1)
            {
                const bool bReceipt = strCode == "GA";
                const double dLeft = Number(bReceipt ? "SELECT PreBalance FROM Cust WHERE Code='C1'"
                                                     : "SELECT PreBalance FROM Supp");
                bSpent = dLeft - (bReceipt ? 15 : 5) < -0.005;
            }
            const int nResult =
                RunInTransaction(page.pfnRoutine, page.pszTable, page.pszCode, nDirection);
            TakeBoxes();
            if (bSpent)
            {
                EXPECT_EQ(nResult, 0) << "the advance is spent";
                ++nAdvanceRefused;
            }
            EXPECT_EQ(IsChecked(page), (nDirection == 1) == (nResult == 1));
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        for (int nPass = 0; nPass < 3; ++nPass)
            for (const CPropertyPage& page : pages)
                if (IsChecked(page))
                    RunInTransaction(page.pfnRoutine, page.pszTable, page.pszCode, -1);
        TakeBoxes();
        EXPECT_TRUE(AccountReconciles(Conn()));
        EXPECT_NEAR(Number("SELECT SUM(ABS(Balance)) FROM Cust"), 0, 1e-9);
        EXPECT_NEAR(Number("SELECT SUM(ABS(Balance)) FROM Supp"), 0, 1e-9);
    }
    // The sequences did reach both.
    EXPECT_GT(nRedated, 0);
    EXPECT_GT(nAdvanceRefused, 0);
}

FAB_BUSINESS_PROVIDERS(MoneyPropertyTest);
} // namespace
