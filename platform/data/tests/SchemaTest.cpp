// The account's table definitions run unchanged through the dialect adapter,
// and the adapted tables keep the rules the system relies on.
#include "DataTestSupport.h"

namespace
{
// The account's table definitions as the account library keeps them
// (account/schema/account_tables.sql): every CREATE TABLE text, and the
// form layout table text made for form code 1. Seed and comment lines are
// left out.
std::vector<std::string> AccountTableTexts()
{
    // FAB_TEST_DATA replaces the data directory. Without it the directory is two parents up from
    // this source, platform/data. Both are joined with ../../account, so an override must also lie
    // two levels below the directory that holds account.
    const char* dir = std::getenv("FAB_TEST_DATA");
    const std::filesystem::path data =
        dir ? std::filesystem::path(dir)
            : std::filesystem::path(__FILE__).parent_path().parent_path();
    const std::filesystem::path file = data / "../../account/schema/account_tables.sql";
    std::ifstream in(file);
    // A missing file throws here, since an unread stream would otherwise give an empty list and
    // tests without tables.
    if (!in) throw std::runtime_error("missing " + file.string());
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);)
    {
        // The file is read line by line, so a definition must stand whole on one line and start in
        // its first column. Lines with neither prefix are dropped without notice.
        if (line.starts_with("CREATE TABLE "))
            texts.push_back(line);
        else if (line.starts_with("@formtables "))
        {
            // 12 is the length of "@formtables " with its blank; what follows is the table text
            // itself.
            std::string text = line.substr(12);
            // Each %s in turn becomes the form code, so a name like Form_%s turns into Form_1, the
            // table IdentityColumnsFill writes to. The search restarts at the front and ends
            // because the inserted "1" brings no new %s.
            for (size_t at; (at = text.find("%s")) != std::string::npos;)
                text.replace(at, 2, "1");
            texts.push_back(text);
        }
    }
    return texts;
}

// Runs every definition before each test, so the test bodies start with the tables in place and
// only insert and query.
class AccountSchema : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function. Without
        // this check the loop would go on to use a connection that may not have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const std::string& sql : AccountTableTexts())
            m_pConn->Execute(CString(sql));
    }
};

FAB_DATA_PROVIDERS(AccountSchema);

// The definitions have already run in SetUp, where a refused one throws. What is left to check is
// that none was lost: the first count covers the lines read from the file, the second the tables
// they made. A table added to the file changes both numbers.
TEST_P(AccountSchema, EveryTableDefinitionRunsUnchanged)
{
    const std::vector<std::string> texts = AccountTableTexts();
    // 94 tables of fixed name, the routing templates and one form layout table
    ASSERT_EQ(texts.size(), 96u);
    EXPECT_EQ(TableCount(), 96);
}

// The inserts leave the identity column out, and the numbers must start at 1 and follow the order
// of insertion. Column gives values as text, hence "1" and not 1.
TEST_P(AccountSchema, IdentityColumnsFill)
{
    m_pConn->Execute("INSERT INTO Cust (Code, Name) VALUES ('C1', 'One')");
    m_pConn->Execute("INSERT INTO Cust (Code, Name) VALUES ('C2', 'Two')");
    EXPECT_EQ(Column("SELECT ID FROM Cust ORDER BY Code", "ID"),
              (std::vector<std::string>{"1", "2"}));
    // An identity that is the key (PRIMARY KEY CLUSTERED) fills the same way.
    m_pConn->Execute("INSERT INTO OnHand (StockCode, MateCode) VALUES ('S', 'M')");
    EXPECT_EQ(Column("SELECT ID FROM OnHand", "ID"), (std::vector<std::string>{"1"}));
    // The form layout table: SortID is the identity, ID the key.
    m_pConn->Execute("INSERT INTO Form_1 (ID, Caption) VALUES (5001, 'Tab')");
    // The given key 5001 has no effect on SortID, which still counts from 1.
    EXPECT_EQ(Column("SELECT SortID FROM Form_1", "SortID"), (std::vector<std::string>{"1"}));
}

TEST_P(AccountSchema, DefaultsApply)
{
    // Only the two key columns are named, so ShipDate and Qty can get their values from nowhere
    // but the defaults in the definition.
    m_pConn->Execute("INSERT INTO SaleDtl (SaleCode, MateCode) VALUES ('S1', 'M1')");
    Recordset rs;
    rs.Open("SELECT * FROM SaleDtl", m_pConn);
    // Dates count days from 1899-12-30: 2005-01-01 is 38353, and the 151 days of January to May
    // bring it to 38504.
    EXPECT_EQ(rs.GetCollect("ShipDate"), _variant_t::FromDate(38504.0)); // 2005-06-01
    EXPECT_EQ(rs.GetCollect("Qty"), _variant_t(0.0));
    m_pConn->Execute("INSERT INTO InOutDtl (InOutCode) VALUES ('P1')");
    EXPECT_EQ(Column("SELECT WP, Lot FROM InOutDtl", "WP"), (std::vector<std::string>{"AllWP"}));
}

// Two statements of which the first must succeed and the second collide with it, and a part of the
// error description the collision must give.
struct DuplicateCase
{
    const char* first;
    const char* second;
    const char* text;
};

TEST_P(AccountSchema, DuplicateKeysFormOneClassWithTheServerTexts)
{
    // Made here because the last case needs it. Its error must read as a UNIQUE KEY constraint
    // although it was created as an index.
    m_pConn->Execute("CREATE UNIQUE INDEX UQ_Mate_Name ON Mate (Name)");
    // The cases share one database and their rows stay, so a new case must not collide with an
    // earlier one. 'C1' with 'c1' and 'Bolt' with 'BOLT' also show that keys differing only in
    // case are duplicates. The OnHand pair repeats ID 7 but changes MateCode, so only the identity
    // key can collide.
    const DuplicateCase cases[] = {
        // declared key kept as a UNIQUE constraint beside the identity
        {"INSERT INTO Cust (Code) VALUES ('C1')", "INSERT INTO Cust (Code) VALUES ('c1')",
         "Violation of PRIMARY KEY constraint 'PK_Cust'"},
        // a table without identity keeps its PRIMARY KEY
        {"INSERT INTO Sale (Code) VALUES ('S1')", "INSERT INTO Sale (Code) VALUES ('S1')",
         "Violation of PRIMARY KEY constraint 'PK_Sale'"},
        // composite declared key
        {"INSERT INTO SaleDtl (SaleCode, MateCode) VALUES ('S1', 'M1')",
         "INSERT INTO SaleDtl (SaleCode, MateCode) VALUES ('S1', 'M1')",
         "Violation of PRIMARY KEY constraint 'PK_SaleDtl'"},
        // the identity key itself
        {"INSERT INTO OnHand (ID, StockCode, MateCode) VALUES (7, 'S', 'M')",
         "INSERT INTO OnHand (ID, StockCode, MateCode) VALUES (7, 'S', 'N')",
         "Violation of PRIMARY KEY constraint"},
        // a unique index
        {"INSERT INTO Mate (Code, Name) VALUES ('M1', 'Bolt')",
         "INSERT INTO Mate (Code, Name) VALUES ('M2', 'BOLT')",
         "Violation of UNIQUE KEY constraint 'UQ_Mate_Name'"},
    };
    for (const DuplicateCase& c : cases)
    {
        // Outside the try block: if the first insert fails, the exception ends the test instead of
        // passing for the expected duplicate.
        m_pConn->Execute(c.first);
        try
        {
            m_pConn->Execute(c.second);
            // Without this line a second insert that went through would pass unnoticed. It is not
            // fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error: " << c.second;
        }
        catch (const DataError& e)
        {
            EXPECT_TRUE(e.IsDuplicateKey()) << c.second;
            EXPECT_EQ(e.Error(), DB_E_INTEGRITYVIOLATION);
            EXPECT_NE(e.Description().Find(c.text), -1) << e.Description().GetString();
            // The error carries the statement as the caller wrote it, not the text after
            // adaptation.
            EXPECT_EQ(e.Statement(), c.second);
        }
    }
}

// Both statements leave out Code, the key. The refusal must name that column and count as a
// constraint error.
TEST_P(AccountSchema, KeyColumnsRefuseNull)
{
    for (const char* sql : {"INSERT INTO Cust (Name) VALUES ('no code')",
                            "INSERT INTO Sale (SaleDate) VALUES ('2007-01-01')"})
    {
        try
        {
            m_pConn->Execute(sql);
            ADD_FAILURE() << "no error: " << sql;
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::Constraint);
            EXPECT_NE(e.Description().Find("Cannot insert the value NULL into column 'Code'"), -1)
                << e.Description().GetString();
        }
    }
    // Counts cannot be negative, so a sum of 0 means both tables are empty and the refused rows
    // left nothing behind.
    EXPECT_EQ(Count("Cust") + Count("Sale"), 0);
}

// A Chinese character takes 2 bytes in GBK, so 10 make 20 and 11 make 22. Counting characters
// would let the 11 through, and counting UTF-8 bytes, 3 each, would refuse even the 10 with 30.
TEST_P(AccountSchema, DeclaredLengthsCountGbkBytes)
{
    // Region.Name is VARCHAR(20): 10 Chinese characters fit, 11 do not,
    // 20 ASCII letters fit, 21 do not.
    m_pConn->Execute("INSERT INTO Region (Code, Name) VALUES ('R1', '一二三四五六七八九十')");
    m_pConn->Execute("INSERT INTO Region (Code, Name) VALUES ('R2', '12345678901234567890')");
    // The last statement lengthens R2 from 20 to 21 bytes, so the limit is checked on UPDATE as
    // well as on INSERT.
    for (const char* sql :
         {"INSERT INTO Region (Code, Name) VALUES ('R3', '一二三四五六七八九十一')",
          "INSERT INTO Region (Code, Name) VALUES ('R4', '123456789012345678901')",
          "UPDATE Region SET Name = Name || 'x' WHERE Code = 'R2'"})
    {
        try
        {
            m_pConn->Execute(sql);
            ADD_FAILURE() << "no error: " << sql;
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::Constraint);
            EXPECT_NE(e.Description().Find("String or binary data would be truncated."), -1);
            EXPECT_NE(e.Description().Find("Name"), -1);
        }
    }
    // R3 and R4 are absent and R2 has no 'x': a refused statement changes nothing.
    EXPECT_EQ(Column("SELECT Name FROM Region ORDER BY Code", "Name"),
              (std::vector<std::string>{"一二三四五六七八九十", "12345678901234567890"}));
}

// A date without a time stands for midnight at the start of its day. The rows lie around that
// point: A and B on it in two spellings, C later that day, D a day later, E one second before.
TEST_P(AccountSchema, DateOnlyLiteralCompareIncludesItsDay)
{
    m_pConn->Execute("INSERT INTO InOut (Code, InOutDate) VALUES ('A', '2007-04-16 00:00:00')");
    m_pConn->Execute("INSERT INTO InOut (Code, InOutDate) VALUES ('B', #2007-04-16#)");
    m_pConn->Execute("INSERT INTO InOut (Code, InOutDate) VALUES ('C', '2007-04-16 10:30:00')");
    m_pConn->Execute("INSERT INTO InOut (Code, InOutDate) VALUES ('D', '2007-04-17')");
    m_pConn->Execute("INSERT INTO InOut (Code, InOutDate) VALUES ('E', '2007-04-15 23:59:59')");
    // C, at 10:30, is after midnight and so not in the result of <= with the bare date.
    EXPECT_EQ(
        Column("SELECT Code FROM InOut WHERE InOutDate <= '2007-04-16' ORDER BY Code", "Code"),
        (std::vector<std::string>{"A", "B", "E"}));
    EXPECT_EQ(Column("SELECT Code FROM InOut WHERE InOutDate = #2007-04-16# ORDER BY Code", "Code"),
              (std::vector<std::string>{"A", "B"}));
    // A whole day is asked for as a half-open range: from its midnight, which takes in C, up to
    // but without the next midnight, which leaves out D.
    EXPECT_EQ(Column("SELECT Code FROM InOut WHERE InOutDate >= '2007-04-16' AND InOutDate < "
                     "'2007-04-17' ORDER BY Code",
                     "Code"),
              (std::vector<std::string>{"A", "B", "C"}));
    // A and B hold the same moment, so Code is needed as second key for a fixed order.
    EXPECT_EQ(Column("SELECT Code FROM InOut ORDER BY InOutDate, Code", "Code"),
              (std::vector<std::string>{"E", "A", "B", "C", "D"}));
}

TEST_P(AccountSchema, TextComparesIgnoreCase)
{
    // One code is in lower case and the other starts with a blank; the results below must return
    // both exactly as stored.
    m_pConn->Execute("INSERT INTO Mate (Code, Name) VALUES ('ab01', 'Steel Bolt')");
    m_pConn->Execute("INSERT INTO Mate (Code, Name) VALUES (' AB02', 'nut')");
    EXPECT_EQ(Column("SELECT Code FROM Mate WHERE Code = 'AB01'", "Code"),
              (std::vector<std::string>{"ab01"}));
    // The case rule must also hold for the result of a function, not only for a bare column.
    EXPECT_EQ(Column("SELECT Code FROM Mate WHERE LTRIM(Code) = 'ab02'", "Code"),
              (std::vector<std::string>{" AB02"}));
    EXPECT_EQ(Column("SELECT Code FROM Mate WHERE Name LIKE '%BOLT%'", "Code"),
              (std::vector<std::string>{"ab01"}));
    EXPECT_EQ(Column("SELECT Code FROM Mate WHERE UPPER(Name) = 'NUT'", "Code"),
              (std::vector<std::string>{" AB02"}));
    EXPECT_EQ(Column("SELECT COUNT(*) AS n FROM Mate WHERE Code IN ('AB01', 'x')", "n"),
              (std::vector<std::string>{"1"}));
}
} // namespace

namespace
{
TEST_P(AccountSchema, FunctionsOfTheSystemSqlRun)
{
    // The name has five characters before its two trailing blanks: two Chinese ones, a blank, M
    // and 8. LEFT by 2 must therefore return both Chinese characters whole.
    m_pConn->Execute("INSERT INTO Mate (Code, Name) VALUES ('AB-01', '螺栓 M8  ')");
    Recordset rs;
    rs.Open("SELECT LEN(Name) AS n, LEFT(Name, 2) AS l, RIGHT(Code, 2) AS r, SUBSTRING(Code, 2, 2) "
            "AS s, "
            "ISNULL(Script, 'none') AS script, GETDATE() AS now FROM Mate",
            m_pConn);
    EXPECT_EQ(rs.GetCollect("n"), _variant_t(5)) << "characters without the trailing blanks";
    EXPECT_EQ(rs.GetCollect("l"), _variant_t("螺栓"));
    EXPECT_EQ(rs.GetCollect("r"), _variant_t("01"));
    // SUBSTRING counts from 1: two characters from the second of AB-01 are "B-".
    EXPECT_EQ(rs.GetCollect("s"), _variant_t("B-"));
    EXPECT_EQ(rs.GetCollect("script"), _variant_t("none"));
    _variant_t now = rs.GetCollect("now");
    // The current time differs on each run, so the test asks only that the value converts to a
    // date.
    EXPECT_NO_THROW(now.ChangeType(VT_DATE)) << now.bstrVal.GetString();
    // TOP and DELETE * as the system writes them.
    m_pConn->Execute("INSERT INTO Mate (Code, Name) VALUES ('AB-02', 'nut')");
    EXPECT_EQ(Column("SELECT TOP 1 Code FROM Mate ORDER BY Code DESC", "Code"),
              (std::vector<std::string>{"AB-02"}));
    // Execute returns the number of rows affected; the lower-case code still matches AB-02.
    EXPECT_EQ(m_pConn->Execute("DELETE * FROM Mate WHERE Code = 'ab-02'"), 1);
    EXPECT_EQ(Count("Mate"), 1);
}
} // namespace
