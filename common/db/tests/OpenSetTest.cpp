// Recordsets opened in one call and the typed readers: which failures show
// what, and the empty values.
#include "DbTestSupport.h"

#include "common/db/OpenSet.h"
#include "platform/data/DataError.h"

#include <functional>

namespace
{
// Checks recordset openers, the close and rewind helpers and the typed field readers against a
// small table with one filled row and one that is mostly NULL. What a call returns and what it
// shows are checked together, through the boxes collected in m_boxes. That count adds up within a
// test, so a part that counts afresh clears it first. Failures come in two kinds: a provider error
// from a bad statement, and an unexpected one armed by FailNextDataCallUnexpectedly just before
// the call under test.
class OpenSetTest : public AppDbTest
{
protected:
    void SetUpTables() override
    {
        Exec("CREATE TABLE Lot (Code VARCHAR(20), Qty int, Cost float, Note VARCHAR(20), "
             "Made datetime, Closed bit)");
        Exec("INSERT INTO Lot (Code, Qty, Cost, Note, Made, Closed) "
             "VALUES ('L1', 5, 2.25, '12', '2007-04-16', 1)");
        // L2 leaves Qty, Cost, Made and Closed NULL and has a Note that is no number, so one
        // MoveNext takes the reader test to its empty values.
        Exec("INSERT INTO Lot (Code, Note) VALUES ('L2', 'abc')");
    }

    // The provider's error for a statement, as the openers see it.
    DataError ErrorOf(const char* pszSql)
    {
        try
        {
            Recordset rs;
            rs.Open(pszSql, Conn());
        }
        catch (const DataError& e)
        {
            return e;
        }
        // Reached only when the statement ran. The test is marked failed by then, and the General
        // error just gives the caller something to go on with.
        ADD_FAILURE() << "statement did not fail: " << pszSql;
        return DataError(E_FAIL, DataErrorKind::General, "");
    }
};

TEST_P(OpenSetTest, OpenersGiveAWalkableRecordset)
{
    struct Case
    {
        const char* name;
        RecordsetPtr (*open)(const char*);
    };
    // The lambdas bring the three openers to one signature, so the same walk runs over each.
    const Case cases[] = {
        {"OpenSet", [](const char* sql) { return OpenSet(sql); }},
        {"OpenSetOn", [](const char* sql) { return OpenSetOn(GetDBApp()->GetConnection(), sql); }},
        {"OpenSetDynamic", [](const char* sql) { return OpenSetDynamic(sql); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordsetPtr pSet = c.open("SELECT * FROM Lot ORDER BY Code");
        ASSERT_TRUE(pSet);
        std::vector<std::string> codes;
        for (; !pSet->IsEOF(); pSet->MoveNext())
            codes.push_back(GetFieldString(pSet, "Code").str());
        EXPECT_EQ(codes, (std::vector<std::string>{"L1", "L2"}));
        // The walk above ended at EOF, so the rewind has to bring L1 back before the next read.
        EXPECT_TRUE(MoveFirstSet(pSet));
        EXPECT_EQ(GetFieldString(pSet, "Code"), "L1");
        CloseSet(pSet);
        // CloseSet closes the recordset but leaves the caller's pointer set, so it can still be
        // asked; a rewind then gives false.
        EXPECT_FALSE(pSet->IsOpen());
        EXPECT_FALSE(MoveFirstSet(pSet));
    }
    EXPECT_EQ(OpenSetDynamic("SELECT * FROM Lot")->GetCursorType(), adOpenDynamic);
    EXPECT_EQ(OpenSet("SELECT * FROM Lot")->GetCursorType(), adOpenStatic);
    // Bound as 'l2' while 'L2' is stored: the row is found only if bound values are compared
    // without regard to case too.
    RecordsetPtr pBound = OpenSet("SELECT * FROM Lot WHERE Code=?", {_variant_t("l2")});
    ASSERT_TRUE(pBound);
    EXPECT_EQ(GetFieldString(pBound, "Note"), "abc");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(OpenSetTest, FailedOpensShowTheirOwnBoxesAndGiveNothing)
{
    const char* pszSql = "SELECT * FROM Nowhere";
    const DataError e = ErrorOf(pszSql);

    EXPECT_FALSE(OpenSet(pszSql));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().strText, ShortDatabaseErrorText(e));
    EXPECT_EQ(m_boxes.GetLast().GetIcon(), MB_ICONEXCLAMATION);
    CloseSet(OpenSet(pszSql)); // an empty reference closes without a word

    m_boxes.Clear();
    EXPECT_FALSE(OpenSetOn(Conn(), pszSql));
    // An empty statement is a failure with a box of its own, which makes three with the two bad
    // statements around it.
    EXPECT_FALSE(OpenSetOn(Conn(), ""));
    EXPECT_FALSE(OpenSetDynamic(pszSql));
    // Each shows the short text; the statement goes to the log.
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 3u);
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("Nowhere"), std::string::npos) << text;
    EXPECT_EQ(texts[0], ShortDatabaseErrorText(e).str());
    EXPECT_NE(ReadLog().find("OpenSetOn"), std::string::npos);
    EXPECT_NE(ReadLog().find("OpenSetDynamic"), std::string::npos);
    EXPECT_NE(ReadLog().find(pszSql), std::string::npos);
}

TEST_P(OpenSetTest, OpenSetOnAClosedDatabaseIsSilent)
{
    Db().Close();
    EXPECT_FALSE(OpenSet("SELECT * FROM Lot"));
    CADODatabase other;
    EXPECT_FALSE(OpenSet("SELECT * FROM Lot", &other));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(OpenSetTest, UnexpectedFailuresOfTheOpenersAndCloseShowUnknownError)
{
    // The armed failure hits the next data call, so it is armed anew each time. The OpenSet
    // further down runs unarmed, because CloseSet needs an open recordset to fail on.
    FailNextDataCallUnexpectedly();
    EXPECT_FALSE(OpenSetOn(Conn(), "SELECT * FROM Lot"));
    FailNextDataCallUnexpectedly();
    EXPECT_FALSE(OpenSetDynamic("SELECT * FROM Lot"));
    RecordsetPtr pSet = OpenSet("SELECT * FROM Lot");
    FailNextDataCallUnexpectedly();
    CloseSet(pSet);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>(3, "Unknown error")));
}

TEST_P(OpenSetTest, ReadersConvertOrGiveTheEmptyValue)
{
    RecordsetPtr pSet = OpenSet("SELECT * FROM Lot ORDER BY Code");
    ASSERT_TRUE(pSet);
    EXPECT_EQ(GetFieldInt(pSet, "Qty"), 5);
    EXPECT_EQ(GetFieldInt(pSet, "Note"), 12); // text holding a number
    // 2.25 loses its fraction without counting as a failed conversion.
    EXPECT_EQ(GetFieldInt(pSet, "Cost"), 2);
    EXPECT_EQ(GetFieldDouble(pSet, "Cost"), 2.25);
    EXPECT_EQ(GetFieldDouble(pSet, "Qty"), 5.0);
    EXPECT_EQ(GetFieldString(pSet, "Cost"), "2.25");
    EXPECT_EQ(GetFieldString(pSet, "Qty"), "5");
    EXPECT_EQ(GetFieldString(pSet, "Made"), "2007-04-16");
    EXPECT_EQ(GetFieldDate(pSet, "Made").Format("%Y-%m-%d"), "2007-04-16");
    EXPECT_EQ(GetFieldDate(pSet, "Note").m_dt, 0.0); // "12" is no date
    EXPECT_EQ(GetFieldBool(pSet, "Closed"), TRUE);
    // Qty is 5, yet the reader gives TRUE itself and not the number.
    EXPECT_EQ(GetFieldBool(pSet, "Qty"), TRUE);
    m_boxes.Clear();

    pSet->MoveNext(); // L2: NULLs and a text that is no number
    EXPECT_EQ(GetFieldInt(pSet, "Qty"), 0);
    EXPECT_EQ(GetFieldDouble(pSet, "Cost"), 0.0);
    EXPECT_EQ(GetFieldString(pSet, "Made"), "");
    EXPECT_EQ(GetFieldBool(pSet, "Closed"), FALSE);
    EXPECT_EQ(GetFieldDate(pSet, "Made").m_dt, 0.0);
    // A NULL is an empty value, but 'abc' is a failed conversion. FALSE only hides the box: the
    // read after it gives the same 0 and shows one.
    EXPECT_EQ(GetFieldInt(pSet, "Note", FALSE), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(GetFieldInt(pSet, "Note"), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    const _com_error mismatch(DISP_E_TYPEMISMATCH);
    EXPECT_EQ(m_boxes.GetLast().strText, ";\n" + mismatch.ErrorMessage() + ";\n\nFieldName:Note");

    m_boxes.Clear();
    // Having no current row counts as empty and not as a failure, so these reads show nothing
    // although errors are not switched off.
    pSet->MoveNext(); // past the last row
    EXPECT_EQ(GetFieldInt(pSet, "Qty"), 0);
    EXPECT_EQ(GetFieldString(pSet, "Code"), "");
    const COleDateTime zero = GetFieldDate(pSet, "Made");
    EXPECT_EQ(zero.m_dt, 0.0);
    // The empty date is a valid date of value 0, so its status does not tell it from a real one.
    EXPECT_EQ(zero.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(OpenSetTest, ReaderFailuresNameTheField)
{
    RecordsetPtr pSet = OpenSet("SELECT * FROM Lot");
    ASSERT_TRUE(pSet);
    // A field that does not exist is a failure, unlike a NULL or a missing row.
    EXPECT_EQ(GetFieldString(pSet, "Nope", FALSE), "");
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(GetFieldString(pSet, "Nope"), "");
    ASSERT_EQ(m_boxes.GetCount(), 1);
    // The 15 characters are the line break, the ten of "FieldName:" and the four of "Nope".
    EXPECT_EQ(m_boxes.GetLast().strText.Right(15), "\nFieldName:Nope");
    EXPECT_EQ(GetFieldInt(nullptr, "Qty", FALSE), 0);

    m_boxes.Clear();
    struct Case
    {
        std::function<void()> read;
        const char* shown;
    };
    // FALSE hides only the expected failures. An unexpected one is shown all the same, with the
    // field's name in brackets, and the reader still gives its empty value.
    const Case cases[] = {
        {[&] { EXPECT_EQ(GetFieldInt(pSet, "Qty", FALSE), 0); }, "Unknown error (Qty)"},
        {[&] { EXPECT_EQ(GetFieldDouble(pSet, "Cost", FALSE), 0.0); },
         "Unknown error (Cost)"},
        {[&] { EXPECT_EQ(GetFieldString(pSet, "Code", FALSE), ""); },
         "Unknown error (Code)"},
        {[&] { EXPECT_EQ(GetFieldDate(pSet, "Made", FALSE).m_dt, 0.0); },
         "Unknown error (Made)"},
        {[&] { EXPECT_EQ(GetFieldBool(pSet, "Closed", FALSE), FALSE); },
         "Unknown error (Closed)"},
    };
    for (const Case& c : cases)
    {
        FailNextDataCallUnexpectedly();
        c.read();
        EXPECT_EQ(m_boxes.GetLast().strText, c.shown);
    }
    EXPECT_EQ(m_boxes.GetCount(), 5);
}

FAB_ON_EVERY_PROVIDER(OpenSetTest);
} // namespace
