// The client-side cursor, field lookup and the typed values of every column
// type of the account schema.
#include "DataTestSupport.h"

#include <cstdio>

namespace
{
// Three rows serve the tests: A has a value in every column, B has only a flag and a date beside
// its key, and C has nothing but its key, so it shows defaults and NULLs.
class RecordsetTest : public DataTest
{
protected:
    // The check after the base SetUp is needed because a skip or fatal failure there does not
    // leave this function.
    void SetUp() override
    {
        DataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pConn->Execute("CREATE TABLE Typed (ID int IDENTITY(1,1), Code VARCHAR(25), Small "
                         "SMALLINT, Flag bit default 0, "
                         "Qty float default 0, Amount money, Notes text, Pic IMAGE, Rights "
                         "binary(4), Made DATETIME, "
                         "CONSTRAINT PK_Typed PRIMARY KEY(Code) )");
        // The picture's bytes begin with zero, so a reader that treats them as a C string would
        // lose them all.
        m_pConn->Execute(
            "INSERT INTO Typed (Code, Small, Flag, Qty, Amount, Notes, Pic, Rights, Made) VALUES "
            "('A', 7, 1, 2.5, 12.34, 'long text', 0x0001FF, 0xFFFFFFFF, '2007-04-16 12:00:00')");
        // B gives the bit as -1 and the date between # signs, two spellings that have to be
        // understood on every provider.
        m_pConn->Execute("INSERT INTO Typed (Code, Flag, Made) VALUES ('B', -1, #2007-04-16#)");
        m_pConn->Execute("INSERT INTO Typed (Code) VALUES ('C')");
    }
};

FAB_DATA_PROVIDERS(RecordsetTest);

// What one column must report: its type and declared size, and its values in the first and the
// last row.
struct TypedCase
{
    const char* field;
    DataTypeEnum type;
    long definedSize;
    _variant_t a; // row A
    _variant_t c; // row C, defaults or NULL
};

TEST_P(RecordsetTest, EveryColumnTypeReadsAsItsDeclaredType)
{
    // A date is a count of days from 30 December 1899 with the time as a fraction: 39188 is 16
    // April 2007 and .5 is noon. ID is 3 in row C because it was inserted third. Amount is
    // declared money but reads as a double, and the long columns report 2147483647, the largest
    // 32-bit signed number, as their size.
    const TypedCase cases[] = {
        {"ID", adInteger, 4, _variant_t(1), _variant_t(3)},
        {"Code", adVarChar, 25, _variant_t("A"), _variant_t("C")},
        {"Small", adSmallInt, 2, _variant_t(static_cast<short>(7)), _variant_t::Null()},
        {"Flag", adBoolean, 2, _variant_t(true), _variant_t(false)},
        {"Qty", adDouble, 8, _variant_t(2.5), _variant_t(0.0)},
        {"Amount", adDouble, 8, _variant_t(12.34), _variant_t::Null()},
        {"Notes", adLongVarChar, 2147483647, _variant_t("long text"), _variant_t::Null()},
        {"Pic", adLongVarBinary, 2147483647, _variant_t::FromBytes("\x00\x01\xFF", 3),
         _variant_t::Null()},
        {"Rights", adBinary, 4, _variant_t::FromBytes("\xFF\xFF\xFF\xFF", 4), _variant_t::Null()},
        {"Made", adDBTimeStamp, 16, _variant_t::FromDate(39188.5), _variant_t::Null()},
    };
    Recordset rs;
    rs.Open("SELECT * FROM Typed ORDER BY Code", m_pConn);
    // Ten columns match the ten cases, so a column added to the table without a case is noticed
    // here.
    ASSERT_EQ(rs.GetFields().GetCount(), 10);
    for (const TypedCase& c : cases)
    {
        const Field& f = rs.GetFields()[c.field];
        EXPECT_EQ(f.GetName(), c.field);
        EXPECT_EQ(f.GetType(), c.type) << c.field;
        EXPECT_EQ(f.GetDefinedSize(), c.definedSize) << c.field;
        EXPECT_EQ(f.GetValue(), c.a) << c.field;
    }
    rs.MoveNext();
    EXPECT_EQ(rs.GetCollect("Flag"), _variant_t(true)) << "-1 reads as true too";
    // B's date was written without a time and reads as midnight, a whole number of days.
    EXPECT_EQ(rs.GetCollect("Made"), _variant_t::FromDate(39188.0));
    rs.MoveNext();
    for (const TypedCase& c : cases)
        EXPECT_EQ(rs.GetFields()[c.field].GetValue(), c.c) << c.field;
}

TEST_P(RecordsetTest, FieldsReadInAnyOrderGiveTheirOwnValues)
{
    // A row's values are found once and kept: reading a later column first,
    // the same column twice, or going back to a row must give each column
    // its own value, also after the row was changed.
    const char* const names[] = {"ID",     "Code",  "Small", "Flag",   "Qty",
                                 "Amount", "Notes", "Pic",   "Rights", "Made"};
    Recordset rs;
    rs.Open("SELECT * FROM Typed ORDER BY Code", m_pConn);
    // Indexed by row and then by column in the order of names, both from 0; the reads below are
    // compared with it.
    std::vector<std::vector<_variant_t>> inOrder;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        inOrder.emplace_back();
        for (const char* name : names)
            inOrder.back().push_back(rs.GetCollect(name));
    }
    // The first order starts with the last column, reads columns 6 and 9 twice and leaves out 5
    // and 7. The second reads each of the ten once, out of order.
    const int orders[][10] = {{9, 0, 6, 2, 6, 9, 1, 8, 3, 4}, {5, 7, 0, 9, 1, 4, 2, 8, 3, 6}};
    for (const auto& order : orders)
    {
        // The rows jump backwards and row 0 comes up twice, so values kept from another row would
        // show. Positions count from 1, hence row + 1.
        for (int row : {2, 0, 1, 0})
        {
            rs.SetAbsolutePosition(row + 1);
            for (int k : order)
                EXPECT_EQ(rs.GetCollect(names[k]),
                          inOrder[static_cast<size_t>(row)][static_cast<size_t>(k)])
                    << "row " << row << ", " << names[k];
        }
    }
    // Position 2 is row B, inOrder[1]. Made is read before the change so that values of this row
    // are already kept when Notes, which lies before it in the table, goes from NULL to a text.
    // Afterwards Made must be the same and Notes the new one.
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.GetCollect("Made"), inOrder[1][9]);
    rs.GetFields()["Notes"].PutValue(_variant_t("changed"));
    rs.Update();
    EXPECT_EQ(rs.GetCollect("Made"), inOrder[1][9]);
    EXPECT_EQ(rs.GetCollect("Notes"), _variant_t("changed"));
    EXPECT_EQ(rs.GetCollect("Code"), _variant_t("B"));
}

TEST_P(RecordsetTest, FieldInformation)
{
    Recordset rs;
    rs.Open("SELECT ID, Code, Notes, Pic FROM Typed WHERE Code = 'A'", m_pConn);
    Fields& fields = rs.GetFields();
    EXPECT_EQ(fields[1L].GetName(), "Code");
    // The actual size is that of the current row's value: 1 for 'A' in a VARCHAR(25), 3 for the
    // three picture bytes.
    EXPECT_EQ(fields["Code"].GetActualSize(), 1);
    EXPECT_EQ(fields["Pic"].GetActualSize(), 3);
    EXPECT_TRUE(fields["Notes"].GetAttributes() & adFldLong);
    // ID counts as a key column although the primary key is declared on Code. It is still not
    // updatable.
    EXPECT_TRUE(fields["ID"].GetAttributes() & adFldKeyColumn);
    EXPECT_FALSE(fields["ID"].GetAttributes() & adFldUpdatable)
        << "the identity is filled by the database";
    EXPECT_TRUE(fields["Code"].GetAttributes() & adFldUpdatable);
    EXPECT_FALSE(fields["Code"].GetAttributes() & adFldIsNullable) << "a key column";
    EXPECT_TRUE(fields["Notes"].GetAttributes() & adFldIsNullable);
}

TEST_P(RecordsetTest, FieldsAreFoundWithoutRegardToCase)
{
    Recordset rs;
    rs.Open("SELECT t.code, Qty AS SumOfQty FROM Typed t WHERE Code = 'A'", m_pConn);
    EXPECT_EQ(rs.GetFields()[0L].GetName(), "Code") << "a column keeps the case of the schema";
    EXPECT_EQ(rs.GetFields()[1L].GetName(), "SumOfQty")
        << "an alias keeps the case of the statement";
    EXPECT_EQ(rs.GetCollect("CODE"), _variant_t("A"));
    EXPECT_EQ(rs.GetCollect("sumofqty"), _variant_t(2.5));
    // The statement calls the table t, yet the field is found under the table's real name.
    EXPECT_EQ(rs.GetCollect("Typed.Code"), _variant_t("A")) << "qualified by the base table";
    try
    {
        rs.GetCollect("Nope");
        FAIL() << "found a missing field";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Error(), ADO_E_ITEMNOTFOUND);
    }
    // With two columns the valid indexes are 0 and 1; one past the end and a negative index both
    // throw.
    EXPECT_THROW(rs.GetFields().GetItem(2L), DataError);
    EXPECT_THROW(rs.GetFields().GetItem(-1L), DataError);

    // A name given again at the same address is found by what it says now.
    char name[16] = "code";
    // Find answers with the index, or -1 for an unknown name, where GetCollect throws. Asking
    // repeatedly from one buffer gives a lookup remembered by address the chance to be used.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rs.GetFields().Find(name), 0);
    // The buffer is overwritten in place, so the address stays the same while the name changes. An
    // answer remembered by address alone would still be 0.
    std::snprintf(name, sizeof(name), "SumOfQty");
    EXPECT_EQ(rs.GetFields().Find(name), 1);
    std::snprintf(name, sizeof(name), "Nope");
    EXPECT_EQ(rs.GetFields().Find(name), -1);

    // The same address looked up in turns in another statement's columns
    // is found by each result's own order.
    Recordset other;
    other.Open("SELECT Qty, Code FROM Typed WHERE Code = 'A'", m_pConn);
    std::snprintf(name, sizeof(name), "Code");
    // Code is column 0 in rs and column 1 in other. Taking turns shows that an answer for one
    // result is not handed to the other.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(rs.GetFields().Find(name), 0);
        EXPECT_EQ(other.GetFields().Find(name), 1);
    }
}

TEST_P(RecordsetTest, ExpressionColumnsFollowTheirSourceOrValue)
{
    Recordset rs;
    // COUNT gives 3, SUM gives 2.5 + 0 + 0 since B and C have the default, and MAX gives C. The
    // inner SELECT brings A's date with its type. The count must read as adInteger on each
    // provider, although PostgreSQL itself counts in bigint.
    rs.Open(
        "SELECT COUNT(*) AS n, SUM(Qty) AS total, MAX(Code) AS last, (SELECT Made FROM Typed WHERE "
        "Code='A') AS made FROM Typed",
        m_pConn);
    EXPECT_EQ(rs.GetCollect("n"), _variant_t(3));
    EXPECT_EQ(rs.GetFields()["n"].GetType(), adInteger);
    EXPECT_EQ(rs.GetCollect("total"), _variant_t(2.5));
    EXPECT_EQ(rs.GetFields()["total"].GetType(), adDouble);
    EXPECT_EQ(rs.GetCollect("last"), _variant_t("C"));
    EXPECT_EQ(rs.GetCollect("made"), _variant_t::FromDate(39188.5));
}

TEST_P(RecordsetTest, CursorMovesCountsAndPositions)
{
    Recordset rs;
    rs.Open("SELECT Code FROM Typed ORDER BY Code", m_pConn);
    EXPECT_EQ(rs.GetState(), adStateOpen);
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.GetAbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.GetCollect("Code"), _variant_t("C"));
    // Stepping off the last row is allowed and reaches EOF; only a further step, or reading a
    // field there, throws.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetAbsolutePosition(), adPosEOF);
    EXPECT_THROW(rs.MoveNext(), DataError);
    EXPECT_THROW(rs.GetCollect("Code"), DataError);
    // From EOF the first step back lands on C and the second on B.
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs.GetCollect("Code"), _variant_t("B"));
    rs.MoveFirst();
    // The start mirrors the end: one step before the first row is BOF, and another step throws.
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.GetAbsolutePosition(), adPosBOF);
    EXPECT_THROW(rs.MovePrevious(), DataError);
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.GetCollect("Code"), _variant_t("B"));
    EXPECT_THROW(rs.SetAbsolutePosition(4), DataError);
    rs.Close();
    EXPECT_EQ(rs.GetState(), adStateClosed);
    // A closed recordset has no position, so even the question for EOF throws instead of answering
    // true.
    EXPECT_THROW(rs.IsEOF(), DataError);
}

TEST_P(RecordsetTest, EmptyResultIsAtBothEnds)
{
    Recordset rs;
    rs.Open("SELECT * FROM Typed WHERE 0=1", m_pConn);
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    // An empty result is at both ends at once, so its position is neither the BOF nor the EOF
    // value. Its columns are still known.
    EXPECT_EQ(rs.GetAbsolutePosition(), adPosUnknown);
    EXPECT_EQ(rs.GetFields().GetCount(), 10);
    EXPECT_THROW(rs.GetCollect("Code"), DataError);
}

TEST_P(RecordsetTest, RowsInsertedWhileWalkingAreNotSeen)
{
    Recordset rs;
    rs.Open("SELECT Code FROM Typed ORDER BY Code", m_pConn);
    int n = 0;
    // The new codes ZA, ZB and ZC sort behind C, just where the walk is heading. A cursor that saw
    // them would go on to insert ZZA and never end; this one keeps to the three rows it opened
    // with.
    for (; !rs.IsEOF(); rs.MoveNext(), ++n)
        m_pConn->Execute(CString("INSERT INTO Typed (Code) VALUES ('Z") +
                         rs.GetCollect("Code").bstrVal + "')");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Count("Typed"), 6);
}

TEST_P(RecordsetTest, OpenOptions)
{
    Recordset rs;
    rs.Open("Typed", m_pConn, adOpenKeyset, adLockOptimistic, adCmdTable);
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetCursorType(), adOpenKeyset);
    // Opened again without a Close in between. Leading blanks, a line break and a lower-case
    // select must still be recognised as a statement when the kind is unknown, and the source is
    // given back unchanged.
    rs.Open("  \n select * from Typed", m_pConn, adOpenDynamic, adLockOptimistic, adCmdUnknown);
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetSource(), "  \n select * from Typed");
    try
    {
        rs.Open("sp_Whatever", m_pConn, adOpenStatic, adLockOptimistic, adCmdStoredProc);
        FAIL() << "ran a stored procedure";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Error(), DB_E_NOTSUPPORTED);
    }
    // The recordset was open on Typed before the failing call; a failed Open does not leave the
    // earlier result in place.
    EXPECT_EQ(rs.GetState(), adStateClosed);
    // With adCmdTable the source has to be a table's name. The count of 3 at the end shows that
    // the DROP behind the semicolon did not run.
    EXPECT_THROW(
        rs.Open("Typed; DROP TABLE Typed", m_pConn, adOpenStatic, adLockOptimistic, adCmdTable),
        DataError);
    EXPECT_THROW(rs.Open("SELECT * FROM Missing", m_pConn), DataError);
    EXPECT_EQ(rs.GetState(), adStateClosed);
    EXPECT_EQ(Count("Typed"), 3);
}
} // namespace
