// The sample account the build writes into the program folder holds the
// demonstration rows and the built-in report templates.
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

long CountRows(const ConnectionPtr& conn, const char* pszSql)
{
    Recordset rs;
    rs.Open(pszSql, conn);
    return rs.IsEOF() ? -1 : std::stol(static_cast<CString>(rs.GetCollect("n")).str());
}

TEST(SampleAccountTest, TheBuiltSampleAccountHoldsTheSampleRows)
{
    const std::string path = std::string(TestProgramFolder()) + "SampleDB.edb";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    auto conn = std::make_shared<Connection>();
    conn->Open(CString("Provider=SQLite;Data Source=\"") + path.c_str() + "\";");
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM StockWorkroom WHERE Code='Product Stock'"),
              1);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM Department WHERE Code='Final Workroom'"),
              1);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM Empl WHERE Name LIKE 'Employee%'"), 10);
    EXPECT_EQ(
        CountRows(conn,
                  "SELECT COUNT(*) AS n FROM WorkProcedure WHERE Name LIKE 'Work Procedure%'"),
        5);
    conn->Close();
}

// Each language's sample holds no lot, bill or work-procedure line of a
// material it does not have: a material a user names PD0001 would find
// bill rows that its BOM tab does not show. The samples and the account
// template are program files, readable by every user of the machine.
TEST(SampleAccountTest, TheSamplesHoldNoRowsOfMissingMaterialsAndAreProgramFiles)
{
    const std::string folder = TestProgramFolder();
    for (const std::string& path : {folder + "SampleDB.edb", folder + "Langs/chs/SampleDB.edb",
                                   folder + "Langs/cht/SampleDB.edb"})
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  static_cast<std::filesystem::perms>(0644));
        auto conn = std::make_shared<Connection>();
        conn->Open(CString("Provider=SQLite;Data Source=\"") + path.c_str() + "\";");
        EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM BOM WHERE ProdCode NOT IN (SELECT "
                                  "Code FROM Mate) OR MateCode NOT IN (SELECT Code FROM Mate)"),
                  0);
        EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM MateLot WHERE MateCode NOT IN "
                                  "(SELECT Code FROM Mate)"),
                  0);
        EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM WPListDtl WHERE MateCode NOT IN "
                                  "(SELECT Code FROM Mate)"),
                  0);
        conn->Close();
    }
    EXPECT_EQ(std::filesystem::status(folder + "AccessSrc.edb").permissions() &
                  std::filesystem::perms::all,
              static_cast<std::filesystem::perms>(0644));
}

// Every template of the program folder's English Report folder is a row,
// its layout the file's bytes.
TEST(SampleAccountTest, TheBuiltSampleAccountHoldsTheBuiltInReportTemplates)
{
    const std::string folder = std::string(TestProgramFolder()) + "Langs/eng/Report/";
    auto conn = std::make_shared<Connection>();
    conn->Open(CString("Provider=SQLite;Data Source=\"") + TestProgramFolder() + "SampleDB.edb\";");
    int nTemplates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".rpt") continue;
        ++nTemplates;
        const std::string title = entry.path().stem().string();
        const std::string sql =
            "SELECT LENGTH(LayOut) AS n FROM _vqys_ReportTemplateList WHERE Title=" +
            std::string(SqlQuote(CString(title.c_str())).GetString());
        EXPECT_EQ(CountRows(conn, sql.c_str()), static_cast<long>(entry.file_size())) << title;
    }
    EXPECT_GE(nTemplates, 6);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM _vqys_ReportTemplateList"), nTemplates);
    conn->Close();
}

} // namespace
