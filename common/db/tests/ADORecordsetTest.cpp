// The recordset wrapper: opening by option, the field conversions, the
// edit-status state machine, searching and its error boxes.
#include "DbTestSupport.h"

#include "common/db/ADORecordset.h"
#include "platform/data/DataError.h"

namespace
{
// The suite works on two rows: A1 has a value in every column, and B2 has only its key, so its
// other columns read as NULL. Changes are made through the wrapper, then checked with Scalar,
// which runs its own query on the connection, so a value that only reached the recordset's buffer
// does not pass.
class ADORecordsetTest : public AppDbTest
{
protected:
    void SetUpTables() override
    {
        // One column for each type whose conversion the tests check; the primary key and NOT NULL
        // on Code also supply the refused updates.
        Exec("CREATE TABLE Goods (Code VARCHAR(20) NOT NULL, Name VARCHAR(40), Qty int, "
             "Price float, Small smallint, Tiny tinyint, Flag bit, Made datetime, Amount money, "
             "CONSTRAINT PK_Goods PRIMARY KEY(Code))");
        Exec("INSERT INTO Goods (Code, Name, Qty, Price, Small, Tiny, Flag, Made, Amount) "
             "VALUES ('A1', 'Apple', 12, 2.5, 7, 200, 1, '2007-04-16', 1234.5)");
        Exec("INSERT INTO Goods (Code) VALUES ('B2')");
    }

    // A recordset on the row of the code.
    void OpenRow(CADORecordset& rs, const char* pszCode)
    {
        // The ASSERT macros need a function returning void, and a failure leaves this helper only.
        ASSERT_TRUE(rs.Open(CString("SELECT * FROM Goods WHERE Code='") + pszCode + "'"));
        ASSERT_FALSE(rs.IsEOF());
    }
};

TEST_P(ADORecordsetTest, OpenTakesSelectTextsAndWhatTheOptionAllows)
{
    struct Case
    {
        const char* source;
        CADORecordset::cadoOpenEnum option;
        BOOL opens;
        int boxes;
    };
    // With openUnknown the text must be the word SELECT, in any letter case and after any leading
    // blanks, with a blank behind it. "SELECT*" and a bare table name are therefore turned away
    // without a box, yet both open once the matching option is named. A missing table and the
    // stored procedure option fail with one box each.
    const Case cases[] = {
        {" \r\n\tsElEcT * FROM Goods", CADORecordset::openUnknown, TRUE, 0},
        {"SELECT* FROM Goods", CADORecordset::openUnknown, FALSE, 0},
        {"Goods", CADORecordset::openUnknown, FALSE, 0},
        {"SELECT* FROM Goods", CADORecordset::openQuery, TRUE, 0},
        {"Goods", CADORecordset::openTable, TRUE, 0},
        {"SELECT * FROM NoSuchTable", CADORecordset::openUnknown, FALSE, 1},
        {"Goods", CADORecordset::openStoredProc, FALSE, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        // The boxes are counted per case, so those of the case before must go.
        m_boxes.Clear();
        CADORecordset rs(Db());
        EXPECT_EQ(rs.Open(c.source, TRUE, c.option), c.opens);
        EXPECT_EQ(rs.IsOpen(), c.opens);
        EXPECT_EQ(m_boxes.GetCount(), c.boxes);
        if (c.opens)
        {
            EXPECT_EQ(rs.GetRecordCount(), 2);
        }
    }

    CADORecordset table(Db());
    ASSERT_TRUE(table.Open("Goods", CADORecordset::openTable));
    // The option also decides the cursor: a table gets a keyset cursor, a query a dynamic one.
    EXPECT_EQ(table.m_pRecordset->GetCursorType(), adOpenKeyset);
    CADORecordset query(Db());
    ASSERT_TRUE(query.Open("  SELECT * FROM Goods"));
    EXPECT_EQ(query.m_pRecordset->GetCursorType(), adOpenDynamic);
    // The query is kept without its leading blanks.
    EXPECT_EQ(query.GetQuery(), "SELECT * FROM Goods");
}

TEST_P(ADORecordsetTest, FailedOpenShowsTheReportAndTheWrapperOpensAgain)
{
    CADORecordset rs; // takes the application's connection
    const char* pszSql = "SELECT * FROM NoSuchTable";
    EXPECT_FALSE(rs.Open(pszSql, FALSE));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_FALSE(rs.Open(pszSql));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    const CMessageBoxRecord box = m_boxes.GetLast();
    EXPECT_EQ(box.GetIcon(), MB_ICONEXCLAMATION);
    // A short text for the user; the operation and the query in the log.
    EXPECT_EQ(box.strText.Find(pszSql), -1);
    EXPECT_NE(ReadLog().find("CADORecordset::Open"), std::string::npos);
    EXPECT_NE(ReadLog().find(pszSql), std::string::npos);
    // Position 0 means that the kept string begins with the query.
    EXPECT_EQ(rs.GetLastErrorString().Find(CString("Query = ") + pszSql + "\n"), 0);
    EXPECT_EQ(rs.GetLastError(), DB_E_NOTABLE);

    // The same object is used again on purpose: a failed opening must not leave it unusable.
    EXPECT_TRUE(rs.Open("SELECT * FROM Goods ORDER BY Code"));
    EXPECT_EQ(RsFieldString(rs, "Code"), "A1");
}

TEST_P(ADORecordsetTest, FieldsReadAsTextByTheirType)
{
    CADORecordset rs(Db());
    OpenRow(rs, "A1");
    struct Case
    {
        const char* field;
        const char* format;
        const char* text;
    };
    // Floating-point and money values come out with six decimals, so 2.5 gives "2.500000". A date
    // without a format is written year first, and a set bit reads as -1, not 1.
    const Case cases[] = {
        {"Code", "", "A1"},         {"Qty", "", "12"},
        {"Small", "", "7"},         {"Tiny", "", "200"},
        {"Price", "", "2.500000"},  {"Amount", "", "1234.500000"},
        {"Made", "", "2007-04-16"}, {"Made", "%d/%m/%Y", "16/04/2007"},
        {"Flag", "", "-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        // The old text shows that the call really replaces the string.
        CString str = "old";
        EXPECT_TRUE(rs.GetFieldValue(c.field, str, c.format));
        EXPECT_EQ(str, c.text);
    }
    CADORecordset empty(Db());
    // B2 has no Name: a NULL counts as a successful read and gives an empty string.
    OpenRow(empty, "B2");
    CString str = "old";
    EXPECT_TRUE(empty.GetFieldValue("Name", str));
    EXPECT_EQ(str, "");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(ADORecordsetTest, FieldsReadAsNumbersAndFlagsByTheirType)
{
    CADORecordset rs(Db());
    OpenRow(rs, "A1");
    struct IntCase
    {
        const char* field;
        BOOL ok;
        int value;
    };
    // Whole-number and bit columns convert to int; a float or a text does not. The refused reads
    // still overwrite the variable: n starts at 99 and ends at 0, so a caller that ignores the
    // result sees 0 and not its former value.
    const IntCase ints[] = {
        {"Qty", TRUE, 12},  {"Small", TRUE, 7},  {"Tiny", TRUE, 200},
        {"Flag", TRUE, -1}, {"Price", FALSE, 0}, {"Code", FALSE, 0},
    };
    for (const IntCase& c : ints)
    {
        SCOPED_TRACE(c.field);
        int n = 99;
        EXPECT_EQ(rs.GetFieldValue(c.field, n), c.ok);
        EXPECT_EQ(n, c.value);
    }

    double d = 0;
    EXPECT_TRUE(rs.GetFieldValue("Price", d));
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(rs.GetFieldValue("Qty", d));
    EXPECT_EQ(d, 12.0);
    EXPECT_TRUE(rs.GetFieldValue("Amount", d));
    EXPECT_EQ(d, 1234.5);
    // A date read as a double gives its day number, the same value COleDateTime holds in m_dt.
    EXPECT_TRUE(rs.GetFieldValue("Made", d));
    EXPECT_EQ(d, COleDateTime(2007, 4, 16, 0, 0, 0).m_dt);

    long l = 0;
    EXPECT_TRUE(rs.GetFieldValue("Qty", l));
    EXPECT_EQ(l, 12);
    bool b = false;
    EXPECT_TRUE(rs.GetFieldValue("Flag", b));
    EXPECT_TRUE(b);
    b = false;
    // Any number other than zero should read as true; here it is 12.
    EXPECT_TRUE(rs.GetFieldValue("Qty", b));
    EXPECT_TRUE(b);

    COleDateTime dt(1999, 1, 1, 0, 0, 0);
    EXPECT_TRUE(rs.GetFieldValue("Made", dt));
    EXPECT_EQ(dt.Format("%Y-%m-%d"), "2007-04-16");
    EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
    // Set to a known date again, because a refused date read must leave the variable alone, unlike
    // the refused int reads above.
    dt = COleDateTime(1999, 1, 1, 0, 0, 0);
    EXPECT_FALSE(rs.GetFieldValue("Code", dt));
    EXPECT_EQ(dt.GetYear(), 1999);

    _variant_t v;
    EXPECT_TRUE(rs.GetFieldValue("Qty", v));
    EXPECT_EQ(v, _variant_t(12));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(ADORecordsetTest, NullFieldsReadAsEmptyValues)
{
    CADORecordset rs(Db());
    OpenRow(rs, "B2");
    // The variables start at values other than the expected ones, so that a read which wrote
    // nothing would be noticed.
    int n = 5;
    EXPECT_TRUE(rs.GetFieldValue("Qty", n));
    EXPECT_EQ(n, 0);
    double d = 5;
    EXPECT_TRUE(rs.GetFieldValue("Price", d));
    EXPECT_EQ(d, 0.0);
    long l = 5;
    EXPECT_TRUE(rs.GetFieldValue("Qty", l));
    EXPECT_EQ(l, 0);
    bool b = true;
    EXPECT_TRUE(rs.GetFieldValue("Flag", b));
    EXPECT_FALSE(b);
    // Dates are the exception: a NULL reads with TRUE but leaves the earlier date in place, so the
    // result alone does not tell a caller that a date was found.
    COleDateTime dt(1999, 1, 1, 0, 0, 0);
    EXPECT_TRUE(rs.GetFieldValue("Made", dt));
    EXPECT_EQ(dt.GetYear(), 1999);
    _variant_t v;
    EXPECT_TRUE(rs.GetFieldValue("Name", v));
    // Only the variant read keeps NULL apart from an empty value.
    EXPECT_TRUE(v.IsNull());
}

TEST_P(ADORecordsetTest, NothingIsReadAtTheEndOfTheRows)
{
    CADORecordset rs(Db());
    // The condition is never true, so the query opens properly but has no rows, and the set is at
    // both ends at once.
    ASSERT_TRUE(rs.Open("SELECT * FROM Goods WHERE 1=0"));
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());
    int n = 5;
    double d = 5;
    CString str = "old";
    COleDateTime dt(1999, 1, 1, 0, 0, 0);
    EXPECT_FALSE(rs.GetFieldValue("Qty", n));
    EXPECT_FALSE(rs.GetFieldValue("Price", d));
    EXPECT_FALSE(rs.GetFieldValue("Code", str));
    EXPECT_FALSE(rs.GetFieldValue("Made", dt));
    // With no current row the numbers and the date keep their values, but the string is emptied
    // even though its read failed.
    EXPECT_EQ(n, 5);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(str, "");
    EXPECT_EQ(dt.GetYear(), 1999);
    EXPECT_EQ(rs.GetRecordCount(), 0);
    rs.SetAbsolutePosition(1); // no rows: nothing happens
    rs.MoveNext();             // fails silently
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(RsFieldInt(rs, "Qty"), 0);
    // With no row the state gets the same word as a stored 0.
    EXPECT_EQ(CheckStateText(rs, "Qty"), "To Check");
}

TEST_P(ADORecordsetTest, UnknownFieldIsReportedWhenAsked)
{
    CADORecordset rs(Db());
    OpenRow(rs, "A1");
    CString str = "old";
    EXPECT_FALSE(rs.GetFieldValue("Nope", str, "", FALSE));
    EXPECT_EQ(str, "");
    EXPECT_EQ(m_boxes.GetCount(), 0);
    int n = 3;
    EXPECT_FALSE(rs.GetFieldValue("Nope", n));
    // An unknown field leaves the int untouched, whereas a field of the wrong type sets it to 0.
    EXPECT_EQ(n, 3);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(ReadLog().find("CADORecordset::GetFieldValue"), std::string::npos);
    EXPECT_NE(ReadLog().find("FieldName=Nope"), std::string::npos);
    // This reader returns 0 for the unknown field and reports it too, which makes the second box.
    EXPECT_EQ(RsFieldDouble(rs, "Nope"), 0.0);
    EXPECT_EQ(m_boxes.GetCount(), 2);
}

TEST_P(ADORecordsetTest, EditStatusDecidesWhatIsWritten)
{
    CADORecordset rs(Db());
    OpenRow(rs, "A1");
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
    // Without Edit or AddNew first, a value is refused with FALSE and no box. The Update after it
    // still returns TRUE, so its result does not prove that anything was written.
    EXPECT_FALSE(rs.PutFieldValue("Name", "Pear"));
    EXPECT_TRUE(rs.Update()); // nothing pending
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Goods WHERE Name='Apple'"), 1);

    rs.Edit();
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEdit);
    EXPECT_TRUE(rs.PutFieldValue("Name", "Pear"));
    EXPECT_TRUE(rs.PutFieldValue("Small", static_cast<short>(9)));
    // 40000 is too large for a 16-bit integer, so the sum 40000 + 9 = 40009 also shows that the
    // value was not cut on its way to the table.
    EXPECT_TRUE(rs.PutFieldValue("Qty", _variant_t(40000)));
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
    EXPECT_EQ(Scalar("SELECT Qty + Small FROM Goods WHERE Code='A1' AND Name='Pear'"), 40009);

    // AddNew puts the set in its own state; a successful Update brings it back to dbEditNone just
    // as it does after Edit.
    EXPECT_TRUE(rs.AddNew());
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNew);
    EXPECT_TRUE(rs.PutFieldValue("Code", CString("C3")));
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Goods"), 3);

    rs.Edit();
    EXPECT_TRUE(rs.PutFieldValue("Name", "Plum"));
    // Cancelling drops the pending name and resets the state, so the Update that follows has
    // nothing to write.
    EXPECT_EQ(rs.CancelUpdate(), S_OK);
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Goods WHERE Name='Plum'"), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(ADORecordsetTest, RefusedChangesAreReportedAndLeaveNothingPending)
{
    CADORecordset rs(Db());
    OpenRow(rs, "A1");
    rs.Edit();
    // The text cannot become an int, and it is refused when the value is put, before any Update.
    EXPECT_FALSE(rs.PutFieldValue("Qty", "lots"));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(ReadLog().find("CADORecordset::PutFieldValue"), std::string::npos);
    EXPECT_NE(ReadLog().find("FieldName: Qty Value: lots"), std::string::npos);

    m_boxes.Clear();
    EXPECT_TRUE(rs.AddNew());
    EXPECT_TRUE(rs.PutFieldValue("Code", "B2")); // the key is taken
    EXPECT_FALSE(rs.Update());
    // A failed Update also ends the edit. The next Update therefore returns TRUE without trying
    // the refused row again, and the count stays at 2.
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    // The user sees a sentence about the code, while the constraint's name for the failure goes to
    // the log only.
    EXPECT_EQ(m_boxes.GetLast().strText, "This code is taken already. Enter another code.");
    EXPECT_NE(ReadLog().find("Violation of PRIMARY KEY constraint"), std::string::npos);
    EXPECT_NE(ReadLog().find("CADORecordset::Update"), std::string::npos);
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Goods"), 2);

    m_boxes.Clear();
    EXPECT_TRUE(rs.AddNew());
    // FALSE keeps the failure silent, but the pending row is dropped all the same.
    EXPECT_FALSE(rs.Update(FALSE)); // Code is NOT NULL
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::dbEditNone);
}

TEST_P(ADORecordsetTest, DeleteRemovesTheCurrentRowInOneCall)
{
    CADORecordset rs(Db());
    OpenRow(rs, "B2");
    // Neither Edit before it nor Update after it is needed; the row is gone from the table at
    // once.
    EXPECT_TRUE(rs.Delete());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Goods"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Goods WHERE Code='A1'"), 1);
    EXPECT_FALSE(rs.Delete(FALSE)); // no current row any more
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(ADORecordsetTest, FindAndFilterWorkOnTheRowsAndReportBadCriteria)
{
    // Gives C3 the same quantity as A1, so that a search has a second match to go on to, with B2
    // between them.
    Exec("INSERT INTO Goods (Code, Qty) VALUES ('C3', 12)");
    CADORecordset rs(Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM Goods ORDER BY Code"));

    EXPECT_TRUE(rs.FindFirst("Qty = 12"));
    EXPECT_EQ(RsFieldString(rs, "Code"), "A1");
    // Steps off A1, which matches too, so the search forward ends on C3.
    rs.MoveNext();
    EXPECT_TRUE(rs.Find("Qty = 12"));
    EXPECT_EQ(RsFieldString(rs, "Code"), "C3");
    // Going back from C3, 'a1' finds A1: the comparison ignores letter case.
    EXPECT_TRUE(rs.Find("Code = 'a1'", CADORecordset::searchBackward));
    EXPECT_EQ(RsFieldString(rs, "Code"), "A1");
    // The current row A1 meets this condition, so the FALSE comes from the direction 0. It is
    // refused without a box.
    EXPECT_FALSE(rs.Find("Qty = 12", 0));
    EXPECT_FALSE(rs.Find("Qty = 99"));
    // A search without a match leaves the set past its last row, so a caller must move back to a
    // row before reading fields.
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // Finding nothing is silent, but a criterion that cannot be evaluated is reported.
    EXPECT_FALSE(rs.FindFirst("Nope = 1"));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(ReadLog().find("ToFind: Nope = 1"), std::string::npos);

    m_boxes.Clear();
    // The filter narrows the open set to A1 and C3; an empty one brings back all three rows
    // without a new query.
    EXPECT_TRUE(rs.SetFilter("Qty = 12"));
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_TRUE(rs.SetFilter(""));
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_FALSE(rs.SetFilter("Qty = "));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(ReadLog().find("Filter: Qty = "), std::string::npos);

    m_boxes.Clear();
    rs.Close();
    // On a closed set these calls fail quietly and the count is 0.
    EXPECT_FALSE(rs.SetFilter("Qty = 12"));
    EXPECT_FALSE(rs.FindFirst("Qty = 12"));
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
    // IsEOF throws instead of returning a value, so a loop on it needs a set that is open.
    EXPECT_THROW(rs.IsEOF(), _com_error);
}

TEST_P(ADORecordsetTest, PositionAndFieldInfo)
{
    CADORecordset rs(Db());
    // The alias has 32 characters, longer than the name buffer of the field info takes.
    ASSERT_TRUE(rs.Open("SELECT Code, Qty AS QuantityOnHandInTheMainStockRoom FROM Goods "
                        "ORDER BY Code"));
    // Positions count from 1, so 2 is the second row, B2.
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(RsFieldString(rs, "Code"), "B2");
    EXPECT_EQ(m_boxes.GetCount(), 0);
    rs.SetAbsolutePosition(9);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(ReadLog().find("nPosition: 9"), std::string::npos);

    // Returns to a known row after the refused position, since the size checked below is that of
    // the row's value.
    rs.MoveFirst();
    CADORecordset::CADOFieldInfo info;
    EXPECT_TRUE(rs.GetFieldInfo(0, &info));
    EXPECT_STREQ(info.m_strName, "Code");
    EXPECT_EQ(info.m_nType, adVarChar);
    // The length of "A1", not the 20 the column was declared with.
    EXPECT_EQ(info.m_lSize, 2);
    EXPECT_TRUE(rs.GetFieldInfo(1, &info));
    EXPECT_STREQ(info.m_strName, "QuantityOnHandInTheMainStockR"); // 29 bytes
    EXPECT_EQ(rs.GetFieldCount(), 2);
    // Fields count from 0, so with two fields 2 is the first index out of range. It throws rather
    // than returning FALSE.
    EXPECT_THROW(rs.GetFieldInfo(2, &info), _com_error);
}

TEST_P(ADORecordsetTest, BackwardMovesNamesSizesAndChunks)
{
    CADORecordset rs(Db());
    ASSERT_TRUE(rs.Open("SELECT Name, Code, Qty FROM Goods ORDER BY Code"));
    CStringArray names;
    // Names come in the order of the query, which differs on purpose from that of the table.
    ASSERT_TRUE(rs.GetFieldNames(names));
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], "Name");
    EXPECT_EQ(names[1], "Code");
    EXPECT_EQ(names[2], "Qty");

    rs.MoveLast();
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);
    rs.MovePrevious();
    EXPECT_EQ(rs.GetAbsolutePosition(), 1);
    EXPECT_EQ(rs.GetFieldActualSize("Name"), 5);
    // Each call goes on where the last one stopped: "Apple" in pieces of 3 gives "App", then "le",
    // then NULL once nothing is left. A reading loop can stop on that NULL.
    EXPECT_EQ(static_cast<CString>(rs.GetChunk("Name", 3)), "App");
    EXPECT_EQ(static_cast<CString>(rs.GetChunk("Name", 3)), "le");
    EXPECT_EQ(rs.GetChunk("Name", 3).vt, VT_NULL);
    // From position 1 this steps before the first row, where the position is the constant adPosBOF
    // and no row number.
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.GetAbsolutePosition(), adPosBOF);
    rs.MovePrevious(); // past BOF: silent, still at BOF
    EXPECT_TRUE(rs.IsBOF());
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_EQ(rs.GetAbsolutePosition(), adPosEOF);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // No current row, an unknown field: reported, with the failure values.
    EXPECT_EQ(rs.GetFieldActualSize("Name"), -1);
    rs.MoveFirst();
    // A failed read gives VT_EMPTY, which keeps it apart from the VT_NULL that marks the end of
    // the data.
    EXPECT_EQ(rs.GetChunk("NoSuchField", 4).vt, VT_EMPTY);
    ASSERT_EQ(m_boxes.GetCount(), 2);
    EXPECT_NE(ReadLog().find("FieldName=NoSuchField"), std::string::npos);
}

TEST_P(ADORecordsetTest, StateWordsOfThePageStates)
{
    Exec("CREATE TABLE Page (ID int, Checked int)");
    Exec("INSERT INTO Page (ID, Checked) VALUES (1, 1)");
    Exec("INSERT INTO Page (ID, Checked) VALUES (2, -1)");
    Exec("INSERT INTO Page (ID, Checked) VALUES (3, 0)");
    // The rows cover the four values that have a word (1, -1, 0 and 2), then 3, which has none and
    // gives an empty text, and a NULL, which reads like 0.
    Exec("INSERT INTO Page (ID, Checked) VALUES (4, 2)");
    Exec("INSERT INTO Page (ID, Checked) VALUES (5, 3)");
    Exec("INSERT INTO Page (ID) VALUES (6)");
    CADORecordset rs(Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM Page ORDER BY ID"));
    std::vector<std::string> words;
    for (; !rs.IsEOF(); rs.MoveNext())
        words.push_back(CheckStateText(rs, "Checked").str());
    // Compared as one list, which the ORDER BY keeps in step with the IDs 1 to 6.
    EXPECT_EQ(words, (std::vector<std::string>{"Checked", "Stopped", "To Check", "Finished", "",
                                               "To Check"}));
}

// The TEST_P bodies run only through this instantiation, once for each provider in
// TestProviders().
FAB_ON_EVERY_PROVIDER(ADORecordsetTest);
} // namespace
