// The application object: finding it, its rights tests, the settings it
// reads at start-up and the station name.
#include "common/Allowment.h"
#include "common/app/DBWinApp.h"
#include "testing/TestFolder.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Goes through three states in order: no application, a plain CWinApp, then a CDBWinApp. The inner
// block ends the plain application before the next one is made.
TEST(DBWinApp, IsFoundThroughTheCurrentApplication)
{
    EXPECT_EQ(GetDBApp(), nullptr);
    {
        CWinApp plain("Plain");
        EXPECT_EQ(GetDBApp(), nullptr);
        // Without a CDBWinApp the free function has no rights block to read and must answer 0.
        EXPECT_EQ(HasAllowment(0, 0), 0);
    }
    CDBWinApp app;
    EXPECT_EQ(GetDBApp(), &app);
    EXPECT_TRUE(app.IsKindOf(RUNTIME_CLASS(CWinAppEx)));
    EXPECT_FALSE(IsDBOpen());
    // The connection object exists from construction on, although nothing is open yet.
    EXPECT_TRUE(app.GetConnection());
    EXPECT_EQ(app.GetDatabase().GetConnectionString(), "");
}

TEST(DBWinApp, RightsAreTestedByByteAndBitWithinTheBlocks)
{
    CDBWinApp app;
    EXPECT_EQ(app.GetAllowmentSize(), 64);
    EXPECT_EQ(app.GetStockAllowmentSize(), 256);
    // 0x02 is bit 1 of byte 39; 0x80 is bit 7, here in the last byte of each block, so the upper
    // limits are tested with a bit that is really set.
    app.GetAllowment()[39] = 0x02;
    app.GetAllowment()[63] = 0x80;
    app.GetStockAllowment()[255] = 0x80;
    struct Case
    {
        int byte;
        int bit;
        int rights;
        int stockRights;
    };
    // Byte 64 is just past the rights block but inside the stock block, where it reads a zero
    // byte. {255, 7} is the reverse check: set in the stock block, out of range for the rights.
    // Bits 8 and -1 must give 0 rather than reach a neighbouring byte.
    const Case cases[] = {
        {39, 1, 1, 0}, {39, 0, 0, 0},  {63, 7, 1, 0},  {64, 0, 0, 0},  {-1, 0, 0, 0},
        {39, 8, 0, 0}, {39, -1, 0, 0}, {255, 7, 0, 1}, {256, 7, 0, 0}, {255, 8, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.byte << "/" << c.bit);
        EXPECT_EQ(app.HasAllowment(c.byte, c.bit), c.rights);
        // The free functions must agree with the members for every case, out-of-range indexes
        // included.
        EXPECT_EQ(HasAllowment(c.byte, c.bit), c.rights);
        EXPECT_EQ(app.HasStockAllowment(c.byte, c.bit), c.stockRights);
        EXPECT_EQ(HasStockAllowment(c.byte, c.bit), c.stockRights);
    }
}

TEST(DBWinApp, StartUpReadsTheLastAccountOfItsType)
{
    CTestUserFolder user;
    // The program title makes the file name, so it has to match the "Fabrikon.ini" written below.
    AfxSetProgramTitle("Fabrikon");
    struct Case
    {
        const char* ini;
        const char* type;
        const char* server;
        const char* dbName;
        const char* userName;
    };
    // Each of the first two cases also holds keys of the other type, which must not leak in.
    // ACCESS_ServerName is never read, so the server stays empty for an account file. The last
    // case is an empty file, which gives empty settings and still starts.
    const Case cases[] = {
        {"[Login]\r\nDBType=access\r\nACCESS_DBName=Plant1.edb\r\nACCESS_UserName=admin\r\n"
         "ACCESS_ServerName=/data\r\nSQLSERVER_ServerName=db1\r\n",
         "ACCESS", "", "Plant1.edb", "admin"},
        {"[Login]\r\nDBType=SQLSERVER\r\nSQLSERVER_ServerName=db1:5433\r\n"
         "SQLSERVER_DBName=plant\r\nSQLSERVER_UserName=li\r\nACCESS_DBName=x.edb\r\n",
         "SQLSERVER", "db1:5433", "plant", "li"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ini);
        // The file is written before InitInstance, which reads it once; a fresh application per
        // case keeps values of the previous one out.
        user.Folder().Write("Fabrikon.ini", c.ini);
        CMessageBoxScript boxes;
        CDBWinApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.GetDBType(), c.type);
        EXPECT_EQ(app.GetServerName(), c.server);
        EXPECT_EQ(app.GetDBName(), c.dbName);
        EXPECT_EQ(app.GetUserName(), c.userName);
        EXPECT_EQ(app.GetServerPass(), "");
        EXPECT_EQ(app.GetStation(), GetStationName());
        EXPECT_EQ(app.GetIniFile().GetPath(), user.Folder().Path("Fabrikon.ini"));
    }
    // The title outlives the application objects, so it is reset for the tests that follow.
    AfxSetProgramTitle(nullptr);
}

TEST(DBWinApp, StationNameIsTheHostNameWithinTheColumnWidth)
{
    char szHost[256] = {};
    // The test needs a computer that has a name.
    ASSERT_EQ(gethostname(szHost, sizeof(szHost) - 1), 0);
    const CString strStation = GetStationName();
    EXPECT_FALSE(strStation.IsEmpty());
    // The width counts GBK bytes, not the bytes of the text as held in memory.
    EXPECT_LE(GbkByteLength(strStation), kStationNameBytes);
    EXPECT_EQ(strStation, CutToGbkBytes(szHost, kStationNameBytes));
}
} // namespace
