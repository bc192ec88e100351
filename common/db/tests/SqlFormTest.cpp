// Statements written once as forms and run with bound values: they store and
// read what the text with the values written in stores and reads, on both
// providers, and a failure shows that text.
#include "DbTestSupport.h"

#include "common/db/OpenSet.h"
#include "common/db/SqlForm.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace
{
// Runs forms, which are statements with %s and %f places and a list of values, through
// ExecuteForm, OpenForm and CFormRow, and compares them with the same statements written out in
// full. Mate starts empty, so each test inserts the rows it needs. Row turns a stored row into a
// text for comparing, while the connection's observer and statement counter show what really
// reached it. FormWithName makes a form from a pattern by writing a column name into it; the
// pattern's %%s and %%f come out as the places for values.
class SqlFormTest : public AppDbTest
{
protected:
    void SetUpTables() override
    {
        Exec("CREATE TABLE Mate (Code VARCHAR(20) NOT NULL, Name VARCHAR(40), Qty float, "
             "Total float, CONSTRAINT PK_Mate PRIMARY KEY(Code))");
    }

    // The row's columns as stored: the text and the doubles' exact bits.
    std::string Row(const char* pszCode)
    {
        Recordset rs;
        rs.Open(CString("SELECT Name, Qty, Total FROM Mate WHERE Code=") + SqlQuote(pszCode),
                Conn());
        // No stored row can give this text, since theirs contain a bar before each number.
        if (rs.IsEOF()) return "(none)";
        const _variant_t name = rs.GetCollect("Name");
        const _variant_t qty = rs.GetCollect("Qty");
        const _variant_t total = rs.GetCollect("Total");
        char numbers[80];
        // %a prints a double in hexadecimal without loss, so two rows are equal only if their
        // numbers are identical. Decimals could round a difference away. A NULL number is printed
        // as zero.
        std::snprintf(numbers, sizeof(numbers), "|%a|%a",
                      qty.IsNull() ? 0.0 : static_cast<double>(qty),
                      total.IsNull() ? 0.0 : static_cast<double>(total));
        // NULL is spelled out to keep it apart from an empty name, which one of the cases stores.
        return (name.IsNull() ? std::string("NULL") : CString(name).str()) + numbers;
    }
};

TEST_P(SqlFormTest, StoresAndReadsWhatTheWrittenTextDoes)
{
    struct Case
    {
        const char* name;
        double qty;
        double total;
    };
    // %f writes six decimals, so these are values where a bound double could differ from its text:
    // 1e-7 is written as 0.000000, 0.0000005 lies at the edge of rounding, and 123456789.123456789
    // loses its last digits. The form has to store what the text stores.
    const Case cases[] = {
        {"O'Brien steel", 1.5, -2.25},
        {"", 0.1, 1e-7},
        {"钢板 '' quoted", -0.0000004, 123456789.123456789},
        {"big", 1e20, -1e-9},
        {"halves", 0.0000005, 2.0000025},
    };
    std::vector<std::string> texts;
    // The observer keeps a reference to texts, so it has to be taken off before texts goes out of
    // scope.
    Connection::ObserveStatements([&texts](const CString& sql, const std::vector<_variant_t>&, bool)
                                  { texts.push_back(sql.str()); });
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case is stored twice, as F0 by the form and as T0 by the text, then F1 and T1,
        // because the primary key allows a code once. n goes up only after both names are made.
        CString strForm, strText;
        strForm.Format("F%d", n);
        strText.Format("T%d", n++);
        ASSERT_TRUE(ExecuteForm("INSERT INTO Mate (Code, Name, Qty, Total) VALUES (%s, %s, %f, %f)",
                                {strForm, c.name, c.qty, c.total}));
        // Here the number is part of a sum and not a value by itself. In the first case Total goes
        // from -2.25 to -4.5.
        ASSERT_TRUE(
            ExecuteForm("UPDATE Mate SET Total=Total+%f WHERE Code=%s ", {c.total, strForm}));
        CString strSql;
        strSql.Format("INSERT INTO Mate (Code, Name, Qty, Total) VALUES (%s, %s, %f, %f)",
                      SqlQuote(strText).GetString(), SqlQuote(c.name).GetString(), c.qty, c.total);
        ASSERT_TRUE(ExecuteSQL(strSql));
        strSql.Format("UPDATE Mate SET Total=Total+%f WHERE Code=%s ", c.total,
                      SqlQuote(strText).GetString());
        ASSERT_TRUE(ExecuteSQL(strSql));
        EXPECT_EQ(Row(strForm), Row(strText)) << c.name;

        // Finds the row only if a number is treated in a comparison as it was in the INSERT.
        // -0.0000004, for instance, becomes zero when written with six decimals.
        RecordsetPtr pForm =
            OpenForm("SELECT * FROM Mate WHERE Code=%s AND Qty=%f", {strForm, c.qty});
        ASSERT_TRUE(pForm);
        EXPECT_FALSE(pForm->IsEOF()) << c.name;
        EXPECT_EQ(GetFieldString(pForm, "Name"), CString(c.name));
    }
    // The statement looked for next also lacks the trailing space that the form has.
    Connection::ObserveStatements(nullptr);
    // The forms ran as their lifted statements, values bound.
    EXPECT_NE(
        std::find(texts.begin(), texts.end(),
                  "UPDATE Mate SET Total=Total+" +
                      std::string(GetParam() == TestProvider::Sqlite ? "(?+0)" : "?::numeric") +
                      " WHERE Code=?"),
        texts.end());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(SqlFormTest, ValuesThatCannotBeBoundAreWrittenIntoTheText)
{
    Exec("INSERT INTO Mate (Code, Name, Qty) VALUES ('M1', 'Steel', 2)");
    // A value in the result columns stays in the text; so does a number
    // that is not finite, which the written text refuses.
    RecordsetPtr pSet = OpenForm("SELECT %s AS Word, Qty FROM Mate WHERE Code=%s", {"hi", "M1"});
    ASSERT_TRUE(pSet);
    EXPECT_EQ(GetFieldString(pSet, "Word"), "hi");
    EXPECT_EQ(GetFieldDouble(pSet, "Qty"), 2.0);
    EXPECT_FALSE(ExecuteForm("UPDATE Mate SET Qty=%f WHERE Code=%s",
                             {std::numeric_limits<double>::infinity(), "M1"}, FALSE));
    // Still the inserted 2, so the refused statement changed nothing.
    EXPECT_EQ(Scalar("SELECT Qty FROM Mate WHERE Code='M1'"), 2);
}

TEST_P(SqlFormTest, AFailureShowsTheTextWithItsValuesWrittenIn)
{
    Exec("INSERT INTO Mate (Code, Name) VALUES ('M1', 'Steel')");
    const char* pszForm = "INSERT INTO Mate (Code, Name, Qty) VALUES (%s, %s, %f)";
    // M1 is taken, so both runs break the primary key; this one must do so without a box.
    EXPECT_FALSE(ExecuteForm(pszForm, {"M1", "it's", -1.25}, FALSE));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_FALSE(ExecuteForm(pszForm, {"M1", "it's", -1.25}));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    // Shows how values look once written in: the apostrophe is doubled and -1.25 gets six
    // decimals.
    EXPECT_NE(ReadLog().find(
                  "lpstrExec=INSERT INTO Mate (Code, Name, Qty) VALUES ('M1', 'it''s', -1.250000)"),
              std::string::npos);
    // The same statement through the written text shows the same box.
    EXPECT_FALSE(
        ExecuteSQL("INSERT INTO Mate (Code, Name, Qty) VALUES ('M1', 'it''s', -1.250000)"));
    ASSERT_EQ(m_boxes.GetCount(), 2);
    // GetLog lists the boxes shown so far, not the database log. The first came from the form and
    // the second from the written text.
    EXPECT_EQ(m_boxes.GetLog()[0].strText, m_boxes.GetLog()[1].strText);
}

TEST_P(SqlFormTest, AFormBufferFilledWithAnotherFormRunsTheNewOne)
{
    Exec("INSERT INTO Mate (Code, Name, Qty, Total) VALUES ('M1', 'Steel', 2, 3)");
    // Forms built at run time share one buffer: the same address holds a
    // new text (of another shape) each time.
    char form[96];
    // Qty comes back in the third round, after the Total form has been in the same buffer.
    const char* const columns[] = {"Qty", "Total", "Qty"};
    double expected[] = {5, 7, 11};
    for (int i = 0; i < 3; ++i)
    {
        // The doubled percent signs survive as single ones, so round 0 leaves "UPDATE Mate SET
        // Qty=%f WHERE Code=%s" in the buffer.
        std::snprintf(form, sizeof(form), "UPDATE Mate SET %s=%%f WHERE Code=%%s", columns[i]);
        ASSERT_TRUE(ExecuteForm(form, {expected[i], "M1"}));
        // The address that held an UPDATE with two values now holds a SELECT with one, so a form
        // remembered by its address alone would fail here.
        std::snprintf(form, sizeof(form), "SELECT %s AS V FROM Mate WHERE Code=%%s", columns[i]);
        RecordsetPtr pSet = OpenForm(form, {"M1"});
        ASSERT_TRUE(pSet);
        EXPECT_EQ(GetFieldDouble(pSet, "V"), expected[i]) << form;
    }
    // Only the second round writes Total. A 7 here shows that the third round did not run the
    // Total form again, which would have stored 11.
    EXPECT_EQ(Scalar("SELECT Total FROM Mate WHERE Code='M1'"), 7);
}

TEST_P(SqlFormTest, AFormRowReadsAsARecordsetAndItsFieldReaderWould)
{
    Exec("INSERT INTO Mate (Code, Name, Qty, Total) VALUES ('M1', '2.5', 4, NULL)");
    Exec("INSERT INTO Mate (Code, Name, Qty, Total) VALUES ('M2', 'Steel', -1.25, 3)");
    struct Case
    {
        const char* form;
        const char* code;
        const char* field;
    };
    // No results are listed: the recordset and GetFieldDouble set what is expected, both the value
    // and the boxes, and CFormRow has to follow them.
    const Case cases[] = {
        {"SELECT * FROM Mate WHERE Code=%s", "M1", "Qty"},
        {"SELECT * FROM Mate WHERE Code=%s", "M1", "qty"},                 // any case
        {"SELECT * FROM Mate WHERE Code=%s", "M1", "Mate.Qty"},            // with its table
        {"SELECT * FROM Mate WHERE Code=%s", "M1", "Total"},               // NULL
        {"SELECT * FROM Mate WHERE Code=%s", "M1", "Name"},                // a text of a number
        {"SELECT * FROM Mate WHERE Code=%s", "M2", "Name"},                // a text of none
        {"SELECT * FROM Mate WHERE Code=%s", "M2", "NoSuch"},              // no such field
        {"SELECT * FROM Mate WHERE Code=%s", "M9", "Qty"},                 // no row
        {"SELECT %s AS Word, Qty FROM Mate WHERE Code='M2'", "7", "Word"}, // runs as written
    };
    for (const Case& c : cases)
        for (const BOOL bShow : {TRUE, FALSE})
        {
            SCOPED_TRACE(std::string(c.form) + " " + c.code + " " + c.field);
            m_boxes.Clear();
            RecordsetPtr pSet = OpenForm(c.form, {c.code});
            ASSERT_TRUE(pSet);
            const double dExpected = GetFieldDouble(pSet, c.field, bShow);
            // Copied before the boxes are cleared, so the second read starts from none and the two
            // lists can be compared as they are.
            const std::vector<std::string> expectedBoxes = BoxTexts();
            m_boxes.Clear();
            CFormRow row;
            // Opening succeeds for the missing M9 too: that no row was found is told by IsEOF, not
            // by a failed open.
            ASSERT_TRUE(row.Open(c.form, {c.code}));
            EXPECT_EQ(row.IsEOF(), pSet->IsEOF());
            EXPECT_EQ(row.GetDouble(c.field, bShow), dExpected);
            EXPECT_EQ(BoxTexts(), expectedBoxes);
        }
    // One row's fields read one after the other, back and forth, each give
    // their own value.
    for (const char* pszCode : {"M1", "M2"})
    {
        RecordsetPtr pSet = OpenForm("SELECT * FROM Mate WHERE Code=%s", {pszCode});
        ASSERT_TRUE(pSet);
        // One object serves all these reads, so something left over from one field would show in
        // the next. Code holds no number, which puts a failed conversion between good reads.
        CFormRow mixed;
        ASSERT_TRUE(mixed.Open("SELECT * FROM Mate WHERE Code=%s", {pszCode}));
        for (const char* pszField : {"Total", "Name", "Qty", "Total", "Code", "Qty"})
            EXPECT_EQ(mixed.GetDouble(pszField, FALSE), GetFieldDouble(pSet, pszField, FALSE))
                << pszCode << " " << pszField;
    }

    // A query that cannot run fails to open, as OpenForm does, and says so.
    m_boxes.Clear();
    CFormRow row;
    EXPECT_FALSE(row.Open("SELECT Nothing FROM Mate WHERE Code=%s", {"M1"}));
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_FALSE(row.Open("SELECT Nothing FROM Mate WHERE Code=%s", {"M1"}, FALSE));
    EXPECT_EQ(m_boxes.GetCount(), 1);
    // A row whose open failed may still be read and gives the empty value.
    EXPECT_EQ(row.GetDouble("Nothing", FALSE), 0.0);
}

TEST_P(SqlFormTest, FormRowsOpenTogetherKeepTheirOwnRows)
{
    Exec("INSERT INTO Mate (Code, Name, Qty) VALUES ('M1', 'A', 4)");
    Exec("INSERT INTO Mate (Code, Name, Qty) VALUES ('M2', 'A longer name', 7)");
    const char* const pszForm = "SELECT Name, Qty FROM Mate WHERE Code=%s";
    // The second round starts after the rows of the first are destroyed, and must find nothing
    // left over from them.
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        CFormRow first;
        ASSERT_TRUE(first.Open(pszForm, {"M1"}));
        {
            // Runs the same form while first is still open. The block ends before first is read
            // again, so neither the other queries nor the end of their rows may disturb its 4.
            CFormRow second;
            ASSERT_TRUE(second.Open(pszForm, {"M2"}));
            CFormRow none;
            ASSERT_TRUE(none.Open(pszForm, {"M9"}));
            EXPECT_EQ(second.GetDouble("Qty"), 7.0);
            EXPECT_TRUE(none.IsEOF());
        }
        EXPECT_FALSE(first.IsEOF());
        EXPECT_EQ(first.GetDouble("Qty"), 4.0);
        // Opening a row that is already open replaces what it held; it needs no closing in
        // between.
        ASSERT_TRUE(first.Open(pszForm, {"M2"}));
        EXPECT_EQ(first.GetDouble("Qty"), 7.0);
        // Opened again, a row holds only what the new query found.
        ASSERT_TRUE(first.Open(pszForm, {"M9"}));
        EXPECT_TRUE(first.IsEOF());
    }
    CFormRow after;
    ASSERT_TRUE(after.Open(pszForm, {"M2"}));
    EXPECT_EQ(after.GetDouble("Qty"), 7.0);
}

TEST_P(SqlFormTest, AFormWithANameThatIsNotPlainIsRefusedAndRunsNothing)
{
    Exec("INSERT INTO Mate (Code, Name, Qty) VALUES ('M1', 'Steel', 2)");
    const char* const pszPattern = "UPDATE Mate SET %s=%%f WHERE Code=%%s ";
    // One character more than the longest name accepted, which is tried further down with 128.
    const std::string tooLong(129, 'Q');
    // The name goes into the statement without quotes, so only a plain one is accepted.
    // "Qty=0,Name", for instance, would make the UPDATE set two columns instead of one.
    const char* const names[] = {"Qty=0,Name", "Qty--", "Qty Name", "1Qty", "", "钢",
                                 "Name='x'", tooLong.c_str()};
    const long long nBefore = Connection::StatementCount();
    for (const char* pszName : names)
        for (int nRun = 0; nRun < 2; ++nRun)
        {
            SCOPED_TRACE(pszName);
            // Each name is tried twice, so the refusal must also hold when the same name comes
            // again.
            const char* pszForm = FormWithName(pszPattern, pszName);
            EXPECT_EQ(pszForm, nullptr);
            // A null form is allowed and just gives failure without a box, so the result of
            // FormWithName can be passed on without a test for null.
            EXPECT_FALSE(ExecuteForm(pszForm, {7.0, "M1"}));
            EXPECT_EQ(OpenForm(pszForm, {7.0, "M1"}), nullptr);
            CFormRow row;
            EXPECT_FALSE(row.Open(pszForm, {7.0, "M1"}));
        }
    EXPECT_EQ(FormWithName(pszPattern, nullptr), nullptr);
    // Compared before the Scalar below, which runs a statement itself and would raise the count.
    // An unchanged count means that the refused forms never reached the connection, rather than
    // failing there.
    EXPECT_EQ(Connection::StatementCount(), nBefore);
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(Scalar("SELECT Qty FROM Mate WHERE Code='M1'"), 2);

    // The longest plain name has its form; a buffer that held a refused
    // name gets the form of the plain one written there now.
    EXPECT_NE(FormWithName(pszPattern, std::string(128, 'Q').c_str()), nullptr);
    char buffer[16] = "Qty Name";
    EXPECT_EQ(FormWithName(pszPattern, buffer), nullptr);
    std::snprintf(buffer, sizeof(buffer), "Qty");
    EXPECT_TRUE(ExecuteForm(FormWithName(pszPattern, buffer), {7.0, "M1"}));
    EXPECT_EQ(Scalar("SELECT Qty FROM Mate WHERE Code='M1'"), 7);
}

FAB_ON_EVERY_PROVIDER(SqlFormTest);

TEST(FormWithNameTest, WritesTheNameOnceAndKeepsTheText)
{
    // The one name given fills both %s places, so "Qty" leads to "Qty=Qty+%f".
    const char* const pszPattern = "UPDATE Mate SET %s=%s+%%f WHERE Code=%%s ";
    const char* const pszQty = FormWithName(pszPattern, "Qty");
    EXPECT_STREQ(pszQty, "UPDATE Mate SET Qty=Qty+%f WHERE Code=%s ");
    EXPECT_STREQ(FormWithName(pszPattern, "Total"),
                 "UPDATE Mate SET Total=Total+%f WHERE Code=%s ");
    // The name from another buffer finds the same text.
    const std::string name = "Qty";
    // Compares the pointers and not the texts: the same pattern and name lead back to the form
    // made first, even after the one for Total was made. The caller gets a shared text and does
    // not free it.
    EXPECT_EQ(FormWithName(pszPattern, name.c_str()), pszQty);
    // A buffer written again with another name gives that name's form.
    char buffer[8] = "Qty";
    EXPECT_EQ(FormWithName(pszPattern, buffer), pszQty);
    std::snprintf(buffer, sizeof(buffer), "Total");
    EXPECT_STREQ(FormWithName(pszPattern, buffer), "UPDATE Mate SET Total=Total+%f WHERE Code=%s ");
}
} // namespace
