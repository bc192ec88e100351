// The layout tables on a fresh account of each provider: creation, the
// plain-name refusal, and creation inside a transaction that goes on.
#include "common/db/SqlExec.h"
#include "forms/LayoutTable.h"
#include "platform/data/Connection.h"
#include "testing/fixtures/BusinessFixture.h"

namespace
{

class LayoutTableTest : public BusinessTest
{
};

TEST_P(LayoutTableTest, CreatesOnceWithSortOrderAndKeyOnId)
{
    ASSERT_FALSE(IsTableExist(App().GetDatabase(), "Layout_Tmp"));
    ASSERT_EQ(CreateLayoutTable("Layout_Tmp"), 1);
    ASSERT_TRUE(IsTableExist(App().GetDatabase(), "Layout_Tmp"));
    EXPECT_TRUE(TakeBoxes().empty());

    // Defaults as declared; SortID numbers the rows in insert order.
    Exec("INSERT INTO Layout_Tmp(ID, Caption) VALUES(7, 'b')");
    Exec("INSERT INTO Layout_Tmp(ID, Caption) VALUES(3, 'a')");
    EXPECT_EQ(Column("SELECT Caption FROM Layout_Tmp ORDER BY SortID"),
              (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Number("SELECT nTabGroup FROM Layout_Tmp WHERE ID=7"), -1);
    EXPECT_EQ(Number("SELECT nTabGroupIndex FROM Layout_Tmp WHERE ID=7"), -1);
    EXPECT_EQ(Number("SELECT bStatic FROM Layout_Tmp WHERE ID=7"), 0);
    EXPECT_EQ(Number("SELECT BorderType FROM Layout_Tmp WHERE ID=7"), 0);
    // ID is the key.
    EXPECT_ANY_THROW(Exec("INSERT INTO Layout_Tmp(ID, Caption) VALUES(7, 'dup')"));

    // A second call finds the table and keeps its rows.
    const long long nBefore = Connection::StatementCount();
    EXPECT_EQ(CreateLayoutTable("Layout_Tmp"), 1);
    EXPECT_EQ(Connection::StatementCount() - nBefore, 1) << "only the existence test runs";
    EXPECT_EQ(Count("Layout_Tmp"), 2);
    // The account's own form tables are found as they are.
    EXPECT_EQ(CreateLayoutTable("Form_2"), 1);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(LayoutTableTest, RefusesNamesThatAreNotPlainWithoutRunningAnything)
{
    for (const char* pszName : {"Layout_a b", "Form_1;DROP TABLE Empl", "Layout_'x'", "", "1abc",
                                "Layout_\xe9\x94\x80\xe5\x94\xae",
                                // Longer than PostgreSQL keeps with "PK_".
                                "Layout_Llllllllllllllllllllllllllllllllllllllllllllllllllll54"})
    {
        const long long nBefore = Connection::StatementCount();
        EXPECT_EQ(CreateLayoutTable(pszName), 0) << pszName;
        EXPECT_EQ(Connection::StatementCount(), nBefore) << pszName;
        EXPECT_TRUE(LayoutTableSql(pszName).IsEmpty()) << pszName;
    }
    EXPECT_EQ(CreateLayoutTable(nullptr), 0);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_GT(Count("Empl"), 0);
}

TEST_P(LayoutTableTest, FailedStatementShowsTheProviderMessage)
{
    Connection::FailStatementAfter(2); // the existence test runs, the CREATE fails
    EXPECT_EQ(CreateLayoutTable("Layout_Tmp"), 0);
    Connection::FailStatementAfter(0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_FALSE(IsTableExist(App().GetDatabase(), "Layout_Tmp"));
}

TEST_P(LayoutTableTest, MissingTableIsCreatedInsideAnOpenTransaction)
{
    // On PostgreSQL the failed existence test must not abort the
    // transaction it runs in.
    ASSERT_EQ(BeginTrans(), 1);
    EXPECT_EQ(CreateLayoutTable("Layout_InTrans"), 1);
    ExecuteSQL("INSERT INTO Layout_InTrans(ID, Caption) VALUES(1, 'x')");
    Conn()->CommitTrans();
    EXPECT_EQ(Count("Layout_InTrans"), 1);
    EXPECT_TRUE(TakeBoxes().empty());
}

} // namespace

FAB_BUSINESS_PROVIDERS(LayoutTableTest);
