// Rows changed through the recordset are written to the base table by key.
#include "DataTestSupport.h"

namespace
{
// Gives each test two seeded tables that differ in their key: Mate is keyed by Code and has an
// identity beside it, InOutDtl is keyed by the identity itself. The tests change rows through a
// Recordset and then read them back with a separate SELECT, so a change that stayed in the
// recordset's memory would show.
class ChangeTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it must be
        // checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_pConn->Execute(
            "CREATE TABLE Mate (ID int IDENTITY(1,1), Code VARCHAR(25), Name VARCHAR(50), "
            "Qty float default 0, Made DATETIME, CONSTRAINT PK_Mate PRIMARY KEY(Code) )");
        m_pConn->Execute("CREATE TABLE InOutDtl (ID int IDENTITY(1,1) PRIMARY KEY CLUSTERED, "
                         "MateCode VARCHAR(25), Qty float default 0)");
        // The inserts run in order, so the identities are 1 to 3 in Mate and 1 to 2 in InOutDtl.
        // Tests below count on the next ones being 4 and 3.
        for (const char* sql : {"INSERT INTO Mate (Code, Name, Qty) VALUES ('A', 'Bolt', 1)",
                                "INSERT INTO Mate (Code, Name, Qty) VALUES ('B', 'Nut', 2)",
                                "INSERT INTO Mate (Code, Name, Qty) VALUES ('C', 'Washer', 3)",
                                "INSERT INTO InOutDtl (MateCode, Qty) VALUES ('A', 10)",
                                "INSERT INTO InOutDtl (MateCode, Qty) VALUES ('B', 20)"})
            m_pConn->Execute(sql);
    }
    std::vector<std::string> Names()
    {
        return Column("SELECT Name FROM Mate ORDER BY Code", "Name");
    }
};

FAB_DATA_PROVIDERS(ChangeTest);

TEST_P(ChangeTest, AddEditDeleteRoundTrips)
{
    Recordset rs;
    rs.Open("SELECT * FROM Mate ORDER BY Code", m_pConn);
    rs.AddNew();
    EXPECT_EQ(rs.GetEditMode(), adEditAdd);
    rs.GetFields()["Code"].PutValue("D");
    rs.GetFields()["Name"].PutValue("Pin");
    // The date is a count of days from 30 December 1899: 39083 is 1 January 2007, and 105 days
    // later is 16 April.
    rs.GetFields()["Made"].PutValue(_variant_t::FromDate(39188.0));
    rs.Update();
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    EXPECT_EQ(rs.GetCollect("ID"), _variant_t(4)) << "the identity appears after Update";
    EXPECT_EQ(rs.GetRecordCount(), 4);
    EXPECT_EQ(Column("SELECT Made FROM Mate WHERE Code = 'D'", "Made"),
              (std::vector<std::string>{"2007-04-16"}));
    EXPECT_EQ(Column("SELECT Qty FROM Mate WHERE Code = 'D'", "Qty"),
              (std::vector<std::string>{"0"}))
        << "unset fields take their defaults";

    rs.MoveFirst();
    rs.GetFields()["Name"].PutValue("Hex bolt");
    EXPECT_EQ(rs.GetCollect("Name"), _variant_t("Hex bolt")) << "the pending value reads back";
    rs.Update();
    // Moves from A to B, so B is the row deleted. Delete takes effect without a call to Update.
    rs.MoveNext();
    rs.Delete();
    EXPECT_THROW(rs.GetCollect("Name"), DataError) << "the deleted row is gone";
    // The deleted row keeps its place until the move, so this step lands on C and does not skip to
    // D.
    rs.MoveNext();
    EXPECT_EQ(rs.GetCollect("Code"), _variant_t("C"))
        << "MoveNext after Delete reaches the next row";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hex bolt", "Washer", "Pin"}));
    EXPECT_EQ(rs.GetRecordCount(), 3);
}

TEST_P(ChangeTest, CancelUpdateAndNothingPending)
{
    Recordset rs;
    rs.Open("SELECT * FROM Mate ORDER BY Code", m_pConn);
    rs.Update(); // nothing pending: nothing written
    rs.GetFields()["Name"].PutValue("Changed");
    rs.CancelUpdate();
    EXPECT_EQ(rs.GetCollect("Name"), _variant_t("Bolt"));
    rs.AddNew();
    // Cancelling a new row makes the row that was current before AddNew current again, here A.
    rs.CancelUpdate();
    EXPECT_EQ(rs.GetCollect("Code"), _variant_t("A"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bolt", "Nut", "Washer"}));
}

TEST_P(ChangeTest, ValuesTakeTheFieldType)
{
    Recordset rs;
    rs.Open("SELECT * FROM Mate ORDER BY Code", m_pConn);
    rs.GetFields()["Qty"].PutValue("2.5");
    rs.GetFields()["Made"].PutValue("2007-04-16");
    // Read before Update: the text was already converted when it was put, not when it was written.
    EXPECT_EQ(rs.GetCollect("Qty"), _variant_t(2.5));
    EXPECT_EQ(rs.GetCollect("Made"), _variant_t::FromDate(39188.0));
    // A text that is no number fails at PutValue and leaves the earlier pending 2.5 in place,
    // which the Update below then writes.
    EXPECT_THROW(rs.GetFields()["Qty"].PutValue("many"), DataError);
    rs.Update();
    EXPECT_EQ(Column("SELECT Qty FROM Mate WHERE Code = 'A'", "Qty"),
              (std::vector<std::string>{"2.5"}));
}

TEST_P(ChangeTest, MovingWritesThePendingChange)
{
    Recordset rs;
    rs.Open("SELECT Code, Qty FROM Mate ORDER BY Code", m_pConn);
    rs.GetFields()["Qty"].PutValue(9.5);
    // No Update is called; leaving the row is what writes 9.5.
    rs.MoveNext();
    EXPECT_EQ(Column("SELECT Qty FROM Mate WHERE Code = 'A'", "Qty"),
              (std::vector<std::string>{"9.5"}));
}

TEST_P(ChangeTest, JoinWritesOnlyItsBaseTable)
{
    Recordset rs;
    rs.Open(
        "SELECT d.ID, d.MateCode, d.Qty, m.Name FROM InOutDtl d JOIN Mate m ON m.Code = d.MateCode "
        "ORDER BY d.ID",
        m_pConn);
    rs.GetFields()["Qty"].PutValue(11.0);
    EXPECT_THROW(rs.Update(), DataError) << "two tables and none named";
    rs.SetUniqueTable("InOutDtl");
    // The value is put again because the failed Update dropped the first one.
    rs.GetFields()["Qty"].PutValue(11.0);
    // Name comes from Mate, not from the named table, so Update leaves it out without an error.
    rs.GetFields()["Name"].PutValue("not written");
    rs.Update();
    EXPECT_EQ(Column("SELECT Qty FROM InOutDtl ORDER BY ID", "Qty"),
              (std::vector<std::string>{"11", "20"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bolt", "Nut", "Washer"}));
    // A new row follows the same rule: one INSERT goes to InOutDtl, which gives identity 3, and
    // Mate keeps its three rows.
    rs.AddNew();
    rs.GetFields()["MateCode"].PutValue("C");
    rs.GetFields()["Name"].PutValue("not written either");
    rs.Update();
    EXPECT_EQ(rs.GetCollect("ID"), _variant_t(3));
    EXPECT_EQ(Count("InOutDtl"), 3);
    EXPECT_EQ(Count("Mate"), 3);
}

TEST_P(ChangeTest, RowsAreLocatedByKeyNeverByPosition)
{
    Recordset rs;
    rs.Open("SELECT Code, Name FROM Mate ORDER BY Code", m_pConn);
    // The recordset has already read its rows, so it still shows A and the old name of C after
    // these two statements.
    m_pConn->Execute("DELETE FROM Mate WHERE Code = 'A'");               // someone else deletes
    m_pConn->Execute("UPDATE Mate SET Name = 'Other' WHERE Code = 'C'"); // and changes
    rs.MoveLast();
    rs.GetFields()["Name"].PutValue("Mine");
    rs.Update(); // still written, by key (optimistic)
    rs.MoveFirst();
    rs.GetFields()["Name"].PutValue("Gone");
    try
    {
        rs.Update();
        FAIL() << "updated a row that no longer exists";
    }
    catch (const DataError& e)
    {
        EXPECT_NE(e.Description().Find("Row cannot be located"), -1);
    }
    EXPECT_EQ(rs.GetCollect("Name"), _variant_t("Bolt")) << "a failed Update drops the change";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Nut", "Mine"}));
}

TEST_P(ChangeTest, KeyChangeUsesTheKeyAsRead)
{
    Recordset rs;
    rs.Open("SELECT Code, Name FROM Mate WHERE Code = 'B'", m_pConn);
    // The row must be searched for by B, the value read, while B2 is only the value to set. A
    // search by B2 would match no row.
    rs.GetFields()["Code"].PutValue("B2");
    rs.Update();
    EXPECT_EQ(Column("SELECT Code FROM Mate ORDER BY Code", "Code"),
              (std::vector<std::string>{"A", "B2", "C"}));
}

TEST_P(ChangeTest, FailuresLeaveTheDatabaseAndTheRowAsTheyWere)
{
    Recordset rs;
    rs.Open("SELECT * FROM Mate ORDER BY Code", m_pConn);
    rs.AddNew();
    rs.GetFields()["Code"].PutValue("a"); // duplicate key, ignoring case
    try
    {
        rs.Update();
        FAIL() << "inserted a duplicate";
    }
    catch (const DataError& e)
    {
        EXPECT_TRUE(e.IsDuplicateKey());
    }
    // The rejected new row is gone from the recordset, and the row current before AddNew is
    // current again.
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetCollect("Code"), _variant_t("A"));

    // Armed after Open, so the SELECT does not use it up and the statement sent by Update is the
    // one that fails.
    Connection::FailStatementAfter(1);
    rs.GetFields()["Name"].PutValue("x");
    EXPECT_THROW(rs.Update(), DataError);
    EXPECT_EQ(rs.GetCollect("Name"), _variant_t("Bolt"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bolt", "Nut", "Washer"}));

    Recordset noKey;
    noKey.Open("SELECT Name FROM Mate", m_pConn);
    noKey.GetFields()["Name"].PutValue("x");
    EXPECT_THROW(noKey.Update(), DataError) << "without its key a row cannot be located";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bolt", "Nut", "Washer"}));
}

TEST_P(ChangeTest, IdentityLocatesRowsOfTablesKeyedByIt)
{
    Recordset rs;
    rs.Open("SELECT * FROM InOutDtl ORDER BY ID", m_pConn);
    rs.MoveLast();
    rs.Delete();
    rs.MoveFirst();
    // Row 2 was deleted, so row 1 is the one left and the unfiltered SELECT below returns a single
    // value.
    rs.GetFields()["Qty"].PutValue(5.0);
    rs.Update();
    EXPECT_EQ(Column("SELECT Qty FROM InOutDtl", "Qty"), (std::vector<std::string>{"5"}));
}
} // namespace
