// Template bytes stored into and read from a long binary column.
#include "common/Blob.h"
#include "common/db/tests/DbTestSupport.h"
#include "testing/TestFolder.h"

#include "platform/data/DataError.h"

namespace
{
// The fixture's table holds one row, 'Sale', whose LayOut starts as NULL, so a load before the
// first good save succeeds and gives no bytes.
class BlobTest : public AppDbTest
{
protected:
    void SetUpTables() override
    {
        Exec("CREATE TABLE _vqys_ReportTemplateList (ID int IDENTITY(1,1), Title VARCHAR(100), "
             "LayOut IMAGE, CONSTRAINT PK_RptTpl PRIMARY KEY(Title))");
        Exec("INSERT INTO _vqys_ReportTemplateList (Title) VALUES ('Sale')");
    }
    static constexpr const char* kRow = "SELECT * FROM _vqys_ReportTemplateList WHERE Title='Sale'";

    std::string Load(const char* pszSql = kRow)
    {
        long nBytes = -5;
        std::unique_ptr<BYTE[]> pBuffer;
        EXPECT_TRUE(LoadBLOB2File(Db(), pszSql, "LayOut", nBytes, pBuffer));
        // A successful load of a NULL column gives a count of 0 and a null buffer, so the buffer
        // must not be indexed before this check.
        if (nBytes <= 0) return std::string();
        EXPECT_EQ(pBuffer[static_cast<size_t>(nBytes)], 0); // one byte more, zero
        return std::string(reinterpret_cast<const char*>(pBuffer.get()),
                           static_cast<size_t>(nBytes));
    }

    CTestFolder m_files;
};

TEST_P(BlobTest, FileBytesGoIntoTheRowAndComeBack)
{
    std::string bytes(100000, '\0');
    // The low eight bits of the shifted product run 0, 32, 65, 98 and so on. Every 1,024 bytes
    // hold each byte value four times, so zeros and bytes above 127 must survive the trip too.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131) >> 2);
    m_files.Write("sale.rpt", bytes);
    EXPECT_TRUE(VQSaveBLOB2DB(Db(), kRow, "LayOut", m_files.Path("sale.rpt").c_str()));
    EXPECT_EQ(Load(), bytes);

    // The row still holds the first file's bytes, so a save that cleared the column would show in
    // the next load.
    m_files.Write("empty.rpt", "");
    EXPECT_TRUE(VQSaveBLOB2DB(Db(), kRow, "LayOut", m_files.Path("empty.rpt").c_str()));
    EXPECT_EQ(Load(), bytes); // an empty file leaves the column as it was
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(BlobTest, SaveRefusesWithItsMessages)
{
    m_files.Write("sale.rpt", "RPT");
    const CString strFile = m_files.Path("sale.rpt").c_str();
    struct Case
    {
        const char* sql;
        const char* field;
        CString path;
        const char* shown; // null: no box
    };
    // The last path is the test folder itself: it exists but cannot be read as a file, and gets
    // the same text as a missing one.
    const Case cases[] = {
        {"", "LayOut", strFile, nullptr},
        {kRow, "", strFile, nullptr},
        {kRow, "LayOut", "", nullptr},
        {kRow, "LayOut", m_files.Path("missing.rpt").c_str(), "The file could not be opened."},
        {kRow, "LayOut", m_files.Path().c_str(), "The file could not be opened."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql + std::string(" | ") + c.field + " | " + c.path.str());
        m_boxes.Clear();
        EXPECT_FALSE(VQSaveBLOB2DB(Db(), c.sql, c.field, c.path));
        // An empty statement or field name does bring up a box although shown is null: it lists
        // all three arguments, with nothing after the label of the empty one. Only for the empty
        // path does null mean no box.
        if (!*c.sql || !*c.field)
        {
            CString strExpected;
            strExpected.Format("ERROR: Src:%s sSQL:%s sFieldName:%s", c.path, c.sql, c.field);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{strExpected.str()});
        }
        else if (c.shown)
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.shown});
        else
            EXPECT_EQ(m_boxes.GetCount(), 0);
    }
    EXPECT_EQ(Load(), "");
}

TEST_P(BlobTest, SaveIntoNoRowShowsTheProvidersError)
{
    m_files.Write("sale.rpt", "RPT");
    EXPECT_FALSE(VQSaveBLOB2DB(Db(), "SELECT * FROM _vqys_ReportTemplateList WHERE Title='None'",
                               "LayOut", m_files.Path("sale.rpt").c_str()));
    // GetLast needs a box to exist, so a wrong count ends the test here.
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().GetIcon(), MB_ICONEXCLAMATION);
    // The box must not show the statement. The provider's wording varies, so beyond this only a
    // minimum length is checked.
    EXPECT_EQ(m_boxes.GetLast().strText.Find("SELECT"), -1);
    EXPECT_GT(m_boxes.GetLast().strText.GetLength(), 4);
}

TEST_P(BlobTest, LoadFailuresLeaveNoStaleByteCount)
{
    struct Case
    {
        const char* sql;
        const char* field;
        BOOL result;
        int boxes;
    };
    // Only the missing table, an error from the database, shows a box; a missing row or column
    // just returns FALSE.
    const Case cases[] = {
        {"", "LayOut", FALSE, 0},
        {kRow, "", FALSE, 0},
        {"SELECT * FROM _vqys_ReportTemplateList WHERE Title='None'", "LayOut", FALSE, 0},
        {kRow, "NoColumn", FALSE, 0},
        {"SELECT * FROM NoTable", "LayOut", FALSE, 1},
        {kRow, "LayOut", TRUE, 0}, // NULL column: nothing to read
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql + std::string(" | ") + c.field);
        m_boxes.Clear();
        // Both outputs start with leftovers, 77 and a four-byte buffer, so the checks below prove
        // that the call resets them on every path, including the successful NULL column.
        long nBytes = 77;
        auto pBuffer = std::make_unique<BYTE[]>(4);
        EXPECT_EQ(LoadBLOB2File(Db(), c.sql, c.field, nBytes, pBuffer), c.result);
        EXPECT_EQ(nBytes, 0);
        EXPECT_EQ(pBuffer, nullptr);
        EXPECT_EQ(m_boxes.GetCount(), c.boxes);
    }
}

FAB_ON_EVERY_PROVIDER(BlobTest);
} // namespace
