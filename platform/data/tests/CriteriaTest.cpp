// The criteria grammar of Find and Filter, and bookmarks.
#include "DataTestSupport.h"

#include "testing/FuzzSupport.h"

#include <thread>

// The criteria fuzz target's body (fuzz/CriteriaFuzz.cpp, built into these
// tests too).
void FuzzCriteria(Recordset& rs, const uint8_t* pData, size_t nSize);

namespace
{
// Checks which rows a criterion selects, using a five-row Mate table built anew for each test on
// SQLite and on PostgreSQL. SetUp fills the table and opens one recordset on it, sorted by Code.
// The tests then drive that recordset through SetFilter, Find and bookmarks, and name the expected
// rows by their codes. The filter and the current row are state that carries over from one call to
// the next within a test, so the order of calls matters.
class CriteriaTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the code below would run on a connection that was not opened.
        if (IsSkipped() || HasFatalFailure()) return;
        m_pConn->Execute(
            "CREATE TABLE Mate (ID int IDENTITY(1,1), Code VARCHAR(25), Name VARCHAR(50), "
            "Amount float, Made DATETIME, Active bit, CONSTRAINT PK_Mate PRIMARY KEY(Code) )");
        // The expected codes in the tests depend on these values: M2 has a time of day, M3 a
        // negative amount and a quote, and M4 has NULL in both Amount and Made.
        const char* rows[] = {
            "('M1', 'Steel Bolt', 12, '2007-04-16', 1)",
            "('M2', 'abc nut', 7.5, '2007-04-16 10:00:00', 0)",
            "('M3', 'O''Brien pin', -3, '2007-05-01', 1)",
            "('M4', 'Washer', NULL, NULL, 0)",
            "('M5', '螺栓 ab', 100, '2006-12-31', 1)",
        };
        for (const char* values : rows)
            m_pConn->Execute(
                CString("INSERT INTO Mate (Code, Name, Amount, Made, Active) VALUES ") + values);
        // The sort fixes the row order that the code lists, the positions and the direction of
        // Find rely on.
        m_rs.Open("SELECT Mate.* FROM Mate ORDER BY Code", m_pConn);
    }

    // Sets the filter, walks from the first matching row to the end and joins the codes, as in
    // "M1,M5" for Amount > 7.5. The filter stays set and the recordset is left at EOF, so a later
    // call depends on SetFilter moving back to the first match.
    std::string Filtered(const char* criteria)
    {
        m_rs.SetFilter(criteria);
        std::string codes;
        for (; !m_rs.IsEOF(); m_rs.MoveNext())
            codes += (codes.empty() ? "" : ",") + m_rs.GetCollect("Code").bstrVal.str();
        return codes;
    }

    Recordset m_rs;
};

FAB_DATA_PROVIDERS(CriteriaTest);

struct CriteriaCase
{
    const char* criteria;
    const char* codes;
};

TEST_P(CriteriaTest, GrammarAsATable)
{
    // M4's NULL amount satisfies neither < nor >, so "Amount < 0" gives M3 alone and only "= NULL"
    // finds M4. A date without a time means midnight: "Made = #2007-04-16#" misses M2 at 10:00,
    // and the whole day needs the range in the next case.
    const CriteriaCase cases[] = {
        {"Code = 'M2'", "M2"},
        {"code = 'm2'", "M2"}, // fields and texts ignore case
        {"Code <> 'M2'", "M1,M3,M4,M5"},
        {"Amount > 7.5", "M1,M5"},
        {"Amount >= 7.5", "M1,M2,M5"},
        {"Amount < 0", "M3"},
        {"Amount <= -3", "M3"},
        {"Amount = 12", "M1"},
        {"Amount = '12'", "M1"}, // a number written as text
        {"Name LIKE '%ab%'", "M2,M5"},
        {"Name Like 'STEEL*'", "M1"}, // * and % alike, case ignored
        {"Name LIKE '*nut'", "M2"},
        {"Name LIKE '螺栓%'", "M5"},
        {"Name = 'O''Brien pin'", "M3"}, // a quote inside a text
        {"Made = #2007-04-16#", "M1"},
        {"Made >= #2007-04-16# AND Made < #2007-04-17#", "M1,M2"},
        {"Made < '2007-01-01'", "M5"},
        {"Amount = NULL", "M4"},
        {"Made <> NULL", "M1,M2,M3,M5"},
        {"Active = -1", "M1,M3,M5"},    // a bit reads -1 for true
        {"Mate.Name = 'washer'", "M4"}, // qualified by the table
        {"[Code] = 'M1'", "M1"},
        {"((Name Like '%ab%') OR (Amount=12))", "M1,M2,M5"},
        {"Code = 'M1' OR Code = 'M2' AND Amount > 100", "M1"}, // AND binds first
        {"(Code = 'M1' OR Code = 'M2') AND Amount > 10", "M1"},
        {"Code = 'none'", ""},
    };
    for (const CriteriaCase& c : cases)
        EXPECT_EQ(Filtered(c.criteria), c.codes) << c.criteria;
}

TEST_P(CriteriaTest, MalformedCriteriaFailClearly)
{
    // NULL is valid after = and <>, as the table above shows, but not after an ordering operator
    // such as >. LIKE needs a text pattern, and month 13 makes the date literal invalid.
    const char* bad[] = {"()",
                         "Code",
                         "Code =",
                         "Code = 'M1' AND",
                         "(Code = 'M1'",
                         "Code = 'M1')",
                         "Nope = 1",
                         "Code LIKE 5",
                         "Code ~ 'x'",
                         "Code = 'open",
                         "Made = #2007-13-01#",
                         "Amount > NULL",
                         "Code = M1"};
    // This filter leaves four of the five rows. The count at the end would be 5 if a refused
    // criterion had cleared it.
    m_rs.SetFilter("Code <> 'M1'");
    for (const char* criteria : bad)
    {
        try
        {
            m_rs.SetFilter(criteria);
            ADD_FAILURE() << "accepted: " << criteria;
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Error(), ADO_E_INVALIDARGUMENT) << criteria;
            EXPECT_NE(e.Description().Find("Invalid criterion"), -1) << e.Description().GetString();
        }
        EXPECT_THROW(m_rs.Find(criteria), DataError) << criteria;
    }
    EXPECT_EQ(m_rs.GetRecordCount(), 4) << "a bad criterion leaves the filter as it was";
}

TEST_P(CriteriaTest, NestingIsBoundedAndLongRunsStayFlat)
{
    auto nested = [](int n)
    {
        return std::string(static_cast<size_t>(n), '(') + "Code = 'M1'" +
               std::string(static_cast<size_t>(n), ')');
    };
    // The limit itself is still accepted; one more pair of parentheses is refused.
    EXPECT_EQ(Filtered(nested(kMaxCriteriaDepth).c_str()), "M1");
    try
    {
        m_rs.SetFilter(nested(kMaxCriteriaDepth + 1).c_str());
        ADD_FAILURE() << "accepted";
    }
    catch (const DataError& e)
    {
        EXPECT_NE(e.Description().Find("nested too deeply"), -1) << e.Description().GetString();
    }

    // A long run of one operator is read and evaluated without recursing
    // once per operand.
    std::string run = "Code = 'M9'";
    // Adds 100000 terms that match no row, half of them with an AND inside. Only the last term,
    // added below, selects M2, so the result is right only if the whole run is evaluated.
    for (int i = 0; i < 100000; ++i)
        run += i % 2 ? " OR Code = 'M9'" : " OR Code = 'M8' AND Amount > 0";
    EXPECT_EQ(Filtered((run + " OR Code = 'M2'").c_str()), "M2");
}

TEST_P(CriteriaTest, FilterThenClearRestoresTheRows)
{
    m_rs.SetFilter("Amount > 0");
    EXPECT_EQ(m_rs.GetRecordCount(), 3);
    EXPECT_EQ(m_rs.GetFilter(), "Amount > 0");
    // Positions count from 1 within the filtered rows M1, M2 and M5.
    m_rs.SetAbsolutePosition(2);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M2"));
    EXPECT_EQ(m_rs.GetAbsolutePosition(), 2);
    m_rs.SetFilter("Code = 'none'");
    EXPECT_TRUE(m_rs.IsEOF() && m_rs.IsBOF());
    m_rs.SetFilter("");
    EXPECT_EQ(m_rs.GetRecordCount(), 5);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M1"));
    m_rs.GetFields()["Name"].PutValue("pending");
    EXPECT_THROW(m_rs.SetFilter("Amount > 0"), DataError)
        << "filtering never writes a pending change";
    m_rs.CancelUpdate();
}

TEST_P(CriteriaTest, FilterOnAWorkerThreadWithTheConnectionClosed)
{
    m_pConn->Close(); // filtering must not need it
    // The join comes before the count is read, so the two threads do not use the recordset at the
    // same time.
    std::thread worker([this] { m_rs.SetFilter("Name LIKE '%ab%'"); });
    worker.join();
    EXPECT_EQ(m_rs.GetRecordCount(), 2);
}

TEST_P(CriteriaTest, FindBothWaysWithTheBookmark)
{
    m_rs.Find("Amount > 10");
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M1")) << "the current row counts";
    const _variant_t first = m_rs.GetBookmark();
    // The 1 skips the current row. With 0 the search would stay on M1, whose amount of 12 matches
    // again.
    m_rs.Find("Amount > 10", 1);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M5"));
    m_rs.Find("Amount > 10", 1);
    EXPECT_TRUE(m_rs.IsEOF());
    m_rs.MoveLast();
    // Going back from M5, neither "螺栓 ab" nor "Washer" contains an n, so "O'Brien pin" in M3 is
    // the first match.
    m_rs.Find("Name LIKE '%n%'", 0, adSearchBackward);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M3"));
    m_rs.Find("Name LIKE '%n%'", 1, adSearchBackward);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M2"));
    m_rs.Find("Code = 'M9'", 0, adSearchBackward);
    EXPECT_TRUE(m_rs.IsBOF());
    m_rs.SetBookmark(first);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M1"));
    m_rs.Find("Amount > 10", 1, adSearchForward, first);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M5")) << "started at the bookmark";

    // A bookmark finds its row through a filter; a filtered-out row is refused.
    const _variant_t m5 = m_rs.GetBookmark();
    m_rs.SetFilter("Amount > 50");
    m_rs.SetBookmark(m5);
    EXPECT_EQ(m_rs.GetCollect("Code"), _variant_t("M5"));
    // The bookmark is that of M1, whose amount of 12 fails the filter.
    EXPECT_THROW(m_rs.SetBookmark(first), DataError);
    EXPECT_THROW(m_rs.SetBookmark(_variant_t(99.0)), DataError);
}

TEST_P(CriteriaTest, SavedFuzzInputsReplayWithoutFault)
{
    const size_t nFiles = fuzzsupport::ReplayCorpus(FAB_CRITERIA_CORPUS_DIR,
                                                    [this](const uint8_t* pData, size_t nSize)
                                                    { FuzzCriteria(m_rs, pData, nSize); });
    // A wrong or empty folder would replay nothing and still pass without this count.
    EXPECT_GT(nFiles, 0u);
}

TEST(LikeMatch, Wildcards)
{
    // The first "ab" is followed by c, so the matcher has to go on to the later "abd" after its
    // first attempt fails.
    EXPECT_TRUE(LikeMatch("abcabd", "%abd"));
    EXPECT_TRUE(LikeMatch("ABC", "a*c"));
    EXPECT_TRUE(LikeMatch("", "%"));
    // The pattern must cover the whole text; a matching beginning is not enough.
    EXPECT_FALSE(LikeMatch("abc", "ab"));
    EXPECT_FALSE(LikeMatch("ab", "abc%"));
}
} // namespace
