// The page copies: a quote into an order column by column (custom columns
// too) with its lines, the source's state, the numbering, a stock page sent
// out again, a line copy that fails, an ID column out of place, and the
// rollback at every statement.
#include "common/DateText.h"
#include "posting/PurcInCheck.h"
#include "transmit/TransmitRoutines.h"
#include "transmit/tests/TransmitFixture.h"

#include <algorithm>
#include <map>

namespace
{
using CRowMap = std::map<std::string, std::string>;

class PageCopyTest : public TransmitTest
{
protected:
    void SetUp() override
    {
        TransmitTest::SetUp();
        if (IsSkipped()) return;
        // A checked quote with three lines, every header column filled, and
        // a column the user added to the table.
        Exec("ALTER TABLE Sale ADD ExtraNote VARCHAR(20)");
        Build()
            .SaleOrder("Q1", {.checked = 1, .typeCode = "0", .custCode = "C1"})
            .SaleLine("Q1", "MA", 10, 3, 4)
            .SaleLine("Q1", "MB", 5, 2)
            .SaleLine("Q1", "M0", 7, 1.5, 7);
        Exec("UPDATE Sale SET Address='Road 1', Notes='first quote', Total=42.5, Custom1='c1', "
             "Custom3='c3', ExtraNote='mine', Checker='boss', CheckDate='2004-01-16', "
             "CaclMRP=1, CreateDate='2004-01-14', EmplCode='E9' "
             "WHERE Code='Q1'");
        Exec("UPDATE SaleDtl SET AllocQty=2, ShipDate='2004-03-01', DtlNotes='urgent' WHERE "
             "SaleCode='Q1' AND MateCode='MA'");
    }

    // Checks receipt PI7 (supplier S1, into stock A) of purchase order PO1
    // as its editor would: the stock page copied is one whose check posted
    // its goods.
    void CheckReceiptPI7()
    {
        Exec("UPDATE InOut SET PageCode='PO1' WHERE Code='PI7'");
        Exec("UPDATE InOutDtl SET TotalQty=Qty WHERE InOutCode='PI7'");
        ASSERT_EQ(RunInTransaction(CheckPurcIn, "InOut", "PI7", 1), 1)
            << ::testing::PrintToString(TakeBoxes());
    }

    // The rows of the table whose column holds the value, column -> text,
    // by material.
    std::vector<CRowMap> RowsWhere(const char* pszTable, const char* pszColumn,
                                   const std::string& value)
    {
        std::vector<CRowMap> rows;
        const CTableSnapshot snapshot = SnapshotTables(Conn(), {pszTable});
        for (const CSnapshotRow& row : snapshot.at(pszTable))
        {
            CRowMap map(row.begin(), row.end());
            if (map[pszColumn] == value) rows.push_back(map);
        }
        std::sort(rows.begin(), rows.end(),
                  [](CRowMap a, CRowMap b) { return a["MateCode"] < b["MateCode"]; });
        return rows;
    }

    // Each row with its link column set to the code and its ID left out.
    static std::vector<CRowMap> Relinked(std::vector<CRowMap> rows, const char* pszLink,
                                         const std::string& code)
    {
        for (CRowMap& row : rows)
        {
            row[pszLink] = code;
            row.erase("ID");
        }
        return rows;
    }
    static std::vector<CRowMap> WithoutId(std::vector<CRowMap> rows)
    {
        for (CRowMap& row : rows)
            row.erase("ID");
        return rows;
    }
};

TEST_P(PageCopyTest, CheckedQuoteBecomesAnUncheckedOrderWithEveryOtherColumnAndItsLines)
{
    const std::vector<CRowMap> quoteHeader = RowsWhere("Sale", "Code", "Q1");
    const std::vector<CRowMap> quoteLines = RowsWhere("SaleDtl", "SaleCode", "Q1");
    CString strNew;
    ASSERT_EQ(CopySalePage("Q1", strNew), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(strNew, "SO0001") << "the sale order numbering of a new account";

    CRowMap expected = quoteHeader.at(0);
    expected["Code"] = "SO0001";
    expected["TypeCode"] = "1";
    expected["Checked"] = "0";
    // The copy is made today, whenever its quote was.
    std::vector<CRowMap> order = RowsWhere("Sale", "Code", "SO0001");
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0]["CreateDate"].substr(0, 10), DateTextFromToday(0).str());
    expected["CreateDate"] = order[0]["CreateDate"];
    EXPECT_EQ(order, std::vector<CRowMap>{expected});
    EXPECT_EQ(expected["ExtraNote"], "mine");
    EXPECT_EQ(expected["Checker"], "boss");

    const std::vector<CRowMap> orderLines = RowsWhere("SaleDtl", "SaleCode", "SO0001");
    EXPECT_EQ(WithoutId(orderLines), Relinked(quoteLines, "SaleCode", "SO0001"));
    for (const CRowMap& line : orderLines)
        for (const CRowMap& source : quoteLines)
            EXPECT_NE(line.at("ID"), source.at("ID")) << "the database numbers the new lines";

    // The quote is left as it was, and nothing else is added.
    EXPECT_EQ(RowsWhere("Sale", "Code", "Q1"), quoteHeader);
    EXPECT_EQ(RowsWhere("SaleDtl", "SaleCode", "Q1"), quoteLines);
    EXPECT_EQ(Count("Sale"), 3);
    EXPECT_EQ(Count("SaleDtl"), 9);
}

struct StateCase
{
    const char* pszName;
    int nChecked;
    bool bLines;
    int nResult;
    std::vector<std::string> boxes;
};

TEST_P(PageCopyTest, OnlyACheckedOrFinishedPageIsCopied)
{
    const StateCase cases[] = {
        {"finished", 2, true, 1, {}},
        {"checked without lines", 1, false, 1, {}},
        {"unchecked", 0, true, 0, {"Page Q1 is not CHECKED, can't be sent again!"}},
        {"stop-executed", -1, true, 0, {"Page Q1 is StopExecuted, can't be sent again!"}},
    };
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        CString strSql;
        strSql.Format("UPDATE Sale SET Checked=%d WHERE Code='Q1'", c.nChecked);
        Exec(strSql);
        if (!c.bLines) Exec("DELETE FROM SaleDtl WHERE SaleCode='Q1'");
        const CTableSnapshot before = SnapshotTables(Conn());
        CString strNew;
        EXPECT_EQ(CopySalePage("Q1", strNew), c.nResult);
        EXPECT_EQ(TakeBoxes(), c.boxes);
        if (c.nResult)
        {
            EXPECT_EQ(Count("Sale"), 3);
            EXPECT_EQ(Number("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SO0001'"),
                      c.bLines ? 3 : 0);
        }
        else
            EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
        Conn()->RollbackTrans();
    }

    // A code that names no page: nothing, and no message.
    CString strNew;
    EXPECT_EQ(CopySalePage("NONE", strNew), 0);
    EXPECT_EQ(CopyStockPage("NONE", strNew), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(PageCopyTest, StockPageIsSentOutOfTheStockItCameIntoUnderAYearMonthCode)
{
    Build()
        .StockPage("PI7", {.typeCode = "1", .suppCode = "S1", .inStock = "A"})
        .StockLine("PI7", "MA", "L1", 4, 3)
        .StockLine("PI7", "MB", "P01", 2, 5);
    CheckReceiptPI7();
    Exec("UPDATE InOut SET Notes='received', Custom2='x', PageCode='PO1' WHERE Code='PI7'");
    const std::string today = DateTextFromToday(0).str();
    const std::string code = today.substr(0, 4) + today.substr(5, 2) + "0001";

    CString strNew;
    ASSERT_EQ(CopyStockPage("PI7", strNew), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(strNew, code.c_str());

    CRowMap expected = WithoutId(RowsWhere("InOut", "Code", "PI7")).at(0);
    expected["Code"] = code;
    expected["TypeCode"] = "6";
    expected["Checked"] = "0";
    expected["PageCode"] = "PI7";
    expected["InStock"] = "";
    expected["OutStock"] = "A";
    expected["CreateDate"] = today; // made today
    EXPECT_EQ(WithoutId(RowsWhere("InOut", "Code", code)), std::vector<CRowMap>{expected});
    EXPECT_NE(RowsWhere("InOut", "Code", code).at(0)["ID"],
              RowsWhere("InOut", "Code", "PI7").at(0)["ID"]);
    EXPECT_EQ(WithoutId(RowsWhere("InOutDtl", "InOutCode", code)),
              Relinked(RowsWhere("InOutDtl", "InOutCode", "PI7"), "InOutCode", code));
}

struct NumberingCase
{
    const char* pszName;
    const char* pszLayout; // the GenNewCodeSetup row of the copy's kind; null: none
    const char* pszCode;   // the copy's code; null: refused
};

TEST_P(PageCopyTest, TheCopysCodeFollowsTheLayoutOfItsKind)
{
    Build()
        .StockPage("PI7", {.suppCode = "S1", .inStock = "A"})
        .StockLine("PI7", "MA", "L1", 4);
    CheckReceiptPI7();
    const NumberingCase cases[] = {
        {"a layout row", "1, 'CP', 1, '-', 0, '', 3", "CP-001"},
        {"a back logo is not used", "1, 'CP', 1, '', 1, 'Z', 3", "CP001"},
        {"a layout without automatic codes", "0, 'CP', 1, '', 0, '', 3", nullptr},
    };
    for (const NumberingCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(CString("INSERT INTO GenNewCodeSetup(sTableName, TypeCode, bAutoCode, sLogoName, "
                     "bIncludeLogo, sSpacer1, bIncludeBkLogo, sBkLogoName, nOrderLen) "
                     "VALUES('InOut', '6', ") +
             c.pszLayout + ")");
        const CTableSnapshot before = SnapshotTables(Conn());
        CString strNew;
        EXPECT_EQ(CopyStockPage("PI7", strNew), c.pszCode ? 1 : 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        if (c.pszCode)
            EXPECT_EQ(Column("SELECT Code FROM InOut WHERE TypeCode='6'"),
                      std::vector<std::string>{c.pszCode});
        else
            EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
        Conn()->RollbackTrans();
    }
}

// The provider's error as the copy shows it: source, message text and
// description, each but the last followed by ";" and a line break.
void ExpectOneProviderBox(const std::vector<std::string>& boxes)
{
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    const std::string& box = boxes[0];
    const size_t first = box.find(";\n");
    ASSERT_NE(first, std::string::npos) << box;
    EXPECT_NE(box.find(";\n", first + 2), std::string::npos) << box;
}

TEST_P(PageCopyTest, ARefusedRowRollsTheWholeCopyBack)
{
    // Without a layout row the order keeps the quote's code: refused as a
    // duplicate.
    Exec("DELETE FROM GenNewCodeSetup WHERE sTableName='Sale' AND TypeCode='1'");
    CTableSnapshot before = SnapshotTables(Conn());
    CString strNew;
    EXPECT_EQ(CopySalePage("Q1", strNew), 0);
    ExpectOneProviderBox(TakeBoxes());
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");

    // The provider refuses the third line copied (as a broken key or a full
    // disk would): the header and the lines copied before go too.
    Exec("INSERT INTO GenNewCodeSetup(sTableName, TypeCode, bAutoCode, sLogoName, bIncludeLogo, "
         "bIncludeTypeCode, nOrderLen) VALUES('Sale', '1', 1, 'SO', 1, 0, 4)");
    const int nPlace =
        PlaceOfStatement([&] { return CopySalePage("Q1", strNew); }, "INSERT INTO SaleDtl", 3);
    ASSERT_GT(nPlace, 0);
    before = SnapshotTables(Conn());
    Connection::FailStatementAfter(nPlace, DataErrorKind::DuplicateKey);
    EXPECT_EQ(CopySalePage("Q1", strNew), 0);
    ExpectOneProviderBox(TakeBoxes());
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

// A detail table laid out with its ID column after others: its rows would
// be copied without their ID, so the copy is refused before any is written.
TEST_P(PageCopyTest, AnIdColumnOutOfPlaceRefusesTheLineCopy)
{
    Exec("CREATE TABLE NoteDtl (PageCode VARCHAR(25), ID int, Note VARCHAR(20))");
    Exec("INSERT INTO NoteDtl(PageCode, ID, Note) VALUES('Q1', 7, 'a')");
    Exec("INSERT INTO NoteDtl(PageCode, ID, Note) VALUES('Q1', 8, 'b')");
    const CTableSnapshot before = SnapshotTables(Conn());
    EXPECT_EQ(CopyDetailRows("Q1", "Q2", "NoteDtl", "PageCode"), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{
                  "The ID column of table NoteDtl must come first; nothing was copied."});
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
    // A page without lines there has nothing to copy wrongly.
    EXPECT_EQ(CopyDetailRows("Q9", "Q2", "NoteDtl", "PageCode"), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());

    // The quotes' own name copies the sale lines (under the page a copy
    // writes first).
    Exec("INSERT INTO Sale(Code, TypeCode) VALUES('Q3', '0')");
    EXPECT_EQ(CopySaleLines("Q1", "Q3"), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Number("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='Q3'"), 3);
}

TEST_P(PageCopyTest, RollbackAtEveryStatement)
{
    Build()
        .StockPage("PI7", {.suppCode = "S1", .inStock = "A"})
        .StockLine("PI7", "MA", "L1", 4);
    CheckReceiptPI7();
    for (TransmitRoutine pfnRoutine : {&CopySalePage, &CopyStockPage})
    {
        const CString strSource = pfnRoutine == &CopySalePage ? "Q1" : "PI7";
        SCOPED_TRACE(strSource.str());
        EXPECT_GT(ExpectRollbackAtEveryStatement(
                      [&]
                      {
                          CString strNew;
                          return pfnRoutine(strSource, strNew);
                      }),
                  5);
    }
}

FAB_BUSINESS_PROVIDERS(PageCopyTest);
} // namespace
