// The sample account the build writes into the program folder holds the
// demonstration rows.
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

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
    const std::string path = std::string(FAB_PROGRAM_FOLDER) + "SampleDB.edb";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    auto conn = std::make_shared<Connection>();
    conn->Open(CString("Provider=SQLite;Data Source=\"") + path.c_str() + "\";");
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM StockWorkroom WHERE Code='Product Stock'"), 1);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM Department WHERE Code='Prod Workroom'"), 1);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM Empl WHERE Name LIKE 'Employee%'"), 10);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM WorkProcedure WHERE Name LIKE 'WorkProcedure%'"), 5);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM WPListDtl"), 7);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM MateLot"), 7);
    EXPECT_EQ(CountRows(conn, "SELECT COUNT(*) AS n FROM BOM"), 24);
    conn->Close();
}

} // namespace
