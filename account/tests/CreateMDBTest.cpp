// Logging in to an account on each engine: by code and by name, the password
// check, the rights blocks and who gets every right, the version test before
// the login, logout, reloading the rights, connection failures and deleting
// an account.
#include "AccountAppTest.h"

#include "account/AccountSchema.h"
#include "common/business/CodeHold.h"
#include "common/db/Catalogue.h"
#include "common/db/SqlExec.h"

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

namespace
{

constexpr const char* kWrongLogin = "The user name or password is wrong. Please try again.";
constexpr const char* kCantConnect = "Can't connect to the database server. The server may be "
                                     "shut down or the network may be down.";

std::vector<BYTE> Block(std::initializer_list<BYTE> head, size_t nSize)
{
    std::vector<BYTE> block(head);
    block.resize(nSize, 0);
    return block;
}

// An account made by the creator (first employee "boss", whose seeded rights
// are every right and no stock right) with three more employees:
//   e01 "Clerk Wang"  rights 05 00 .., stock rights 80 01 (shorter than the block)
//   e02 "admin"       no rights (NULL): a name is no code
//   Admin "Keeper"    no rights stored; the code "admin" holds every right
class LoginTest : public AccountAppTest
{
protected:
    void SetUp() override
    {
        AccountAppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(Create("boss"));
        const char* insert = "INSERT INTO Empl (Code, Name, EmplPass, Allowment, StockAllowment) "
                             "VALUES (?, ?, ?, ?, ?)";
        const std::vector<BYTE> allow = Block({0x05}, 64);
        const BYTE stock[] = {0x80, 0x01};
        Exec(insert, {"e01", "Clerk Wang", EncodePassword("pw-clerk"),
                      _variant_t::FromBytes(allow.data(), allow.size()),
                      _variant_t::FromBytes(stock, sizeof stock)});
        Exec(insert,
             {"e02", "admin", EncodePassword("pw-e02"), _variant_t::Null(), _variant_t::Null()});
        Exec(insert, {"Admin", "Keeper", EncodePassword("pw-keeper"), _variant_t::Null(),
                      _variant_t::Null()});
        m_app.GetDatabase().Close();
        TakeBoxes();
    }

    std::vector<BYTE> Allowment()
    {
        return {m_app.GetAllowment(), m_app.GetAllowment() + m_app.GetAllowmentSize()};
    }
    std::vector<BYTE> StockAllowment()
    {
        return {m_app.GetStockAllowment(),
                m_app.GetStockAllowment() + m_app.GetStockAllowmentSize()};
    }
    void ExpectNobodyLoggedIn()
    {
        EXPECT_EQ(m_app.GetUserCode(), "");
        EXPECT_EQ(m_app.GetUserName(), "");
        EXPECT_EQ(Allowment(), Block({}, 64));
        EXPECT_EQ(StockAllowment(), Block({}, 256));
    }
};

struct LoginCase
{
    const char* what;
    const char* login;
    const char* password;
    const char* code = nullptr; // null: refused
    const char* name = nullptr;
    std::vector<BYTE> allow = {};
    std::vector<BYTE> stock = {};
};

TEST_P(LoginTest, LogsInByCodeOrNameWithTheRightPasswordOnly)
{
    const std::vector<BYTE> none64 = Block({}, 64), none256 = Block({}, 256);
    const std::vector<BYTE> all64(64, 0xFF), all256(256, 0xFF);
    const LoginCase cases[] = {
        {"by code", "e01", "pw-clerk", "e01", "Clerk Wang", Block({0x05}, 64),
         Block({0x80, 0x01}, 256)},
        {"by name, password in other case", "Clerk Wang", "PW-Clerk", "e01", "Clerk Wang",
         Block({0x05}, 64), Block({0x80, 0x01}, 256)},
        {"first employee", "boss", kFirstPassword, "boss", "boss", all64, none256},
        {"named admin", "e02", "pw-e02", "e02", "admin", none64, none256},
        {"code admin in any case", "keeper", "pw-keeper", "Admin", "Keeper", all64, all256},
        {"wrong password", "e01", "pw-clerk ", nullptr},
        {"another's password", "e01", "pw-e02", nullptr},
        {"nobody", "nobody", "pw-clerk", nullptr},
        {"empty login", "", "", nullptr},
        {"quote in the login", "x' OR '1'='1", "x' OR '1'='1", nullptr},
        {"quote in the login, a real password", "x' OR '1'='1", "pw-clerk", nullptr},
    };
    for (const LoginCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Someone is logged in before: a refused login must not leave them.
        ASSERT_TRUE(OpenDB("boss", kFirstPassword));
        TakeBoxes();
        const BOOL bOpened = OpenDB(c.login, c.password);
        EXPECT_EQ(AfxGetWaitCursorCount(), 0);
        if (!c.code)
        {
            EXPECT_FALSE(bOpened);
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kWrongLogin});
            EXPECT_FALSE(m_app.GetDatabase().IsOpen());
            ExpectNobodyLoggedIn();
            continue;
        }
        ASSERT_TRUE(bOpened);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_TRUE(m_app.GetDatabase().IsOpen());
        EXPECT_EQ(m_app.GetUserCode(), c.code);
        EXPECT_EQ(m_app.GetUserName(), c.name);
        EXPECT_EQ(Allowment(), c.allow);
        EXPECT_EQ(StockAllowment(), c.stock);
        EXPECT_EQ(m_app.GetDBType(), m_strDBType);
        EXPECT_EQ(m_app.GetDBName(), m_strDBName);
        EXPECT_EQ(m_app.GetServerAcc(), m_strServerAcc);
    }
}

TEST_P(LoginTest, RightsBitsAreReadFromTheBlocks)
{
    ASSERT_TRUE(OpenDB("e01", "pw-clerk"));
    // 0x05: bits 0 and 2 of right 0; stock 0x80 0x01: bit 7 of 0, bit 0 of 1.
    EXPECT_EQ(m_app.HasAllowment(0, 0), 1);
    EXPECT_EQ(m_app.HasAllowment(0, 1), 0);
    EXPECT_EQ(m_app.HasAllowment(0, 2), 1);
    EXPECT_EQ(m_app.HasAllowment(1, 0), 0);
    EXPECT_EQ(m_app.HasStockAllowment(0, 7), 1);
    EXPECT_EQ(m_app.HasStockAllowment(1, 0), 1);
    EXPECT_EQ(m_app.HasStockAllowment(2, 0), 0);
}

TEST_P(LoginTest, LogoutLeavesNobodyAndClosesTheAccount)
{
    ASSERT_TRUE(OpenDB("keeper", "pw-keeper"));
    m_app.SetServerPass("server secret");
    CAccountCreator creator;
    EXPECT_TRUE(creator.Logout());
    EXPECT_FALSE(m_app.GetDatabase().IsOpen());
    ExpectNobodyLoggedIn();
    EXPECT_EQ(m_app.GetServerName(), "");
    EXPECT_EQ(m_app.GetServerAcc(), "");
    EXPECT_EQ(m_app.GetServerPass(), "");
    EXPECT_EQ(m_app.GetDBName(), "");
    EXPECT_EQ(m_app.GetDBType(), m_strDBType);
}

TEST_P(LoginTest, ReloadTakesTheStoredRightsOfTheCode)
{
    ASSERT_TRUE(OpenDB("keeper", "pw-keeper"));
    const BYTE allow[] = {0x02};
    Exec("UPDATE Empl SET Allowment = ? WHERE Code = 'Admin'",
         {_variant_t::FromBytes(allow, sizeof allow)});
    // An employee whose name is the code is not taken for it.
    Exec("UPDATE Empl SET Name = 'Admin' WHERE Code = 'e01'");
    EXPECT_TRUE(ReloadUserAllowment("Admin"));
    EXPECT_EQ(Allowment(), Block({0x02}, 64));
    EXPECT_EQ(StockAllowment(), Block({}, 256));
    // No row keeps the blocks.
    EXPECT_TRUE(ReloadUserAllowment("gone"));
    EXPECT_EQ(Allowment(), Block({0x02}, 64));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(LoginTest, TheVersionIsTestedInBothFormsAndBeforeTheLogin)
{
    CAccountCreator creator;
    ASSERT_TRUE(OpenDB("e01", "pw-clerk"));
    EXPECT_TRUE(creator.CheckVersion());
    EXPECT_TRUE(creator.CheckVersion(m_strServer, m_strServerAcc, m_strServerPass, m_strDBName, "",
                                     "", m_strDBType));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());

    const std::string lower = "The account version (359) is lower than the program version "
                              "(360). Update the account to go on.";
    const std::string higher = "The program version (360) is lower than the account version "
                               "(361). Update the program to go on.";
    const std::string none = "The account version (0) is lower than the program version "
                             "(360). Update the account to go on.";
    struct
    {
        const char* sql;
        const std::string& text;
    } cases[] = {{"UPDATE UserInfo SET AccountVer = 359", lower},
                 {"UPDATE UserInfo SET AccountVer = 361", higher},
                 {"DELETE FROM UserInfo", none}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(m_app.GetDatabase().IsOpen());
        Exec(c.sql);
        EXPECT_FALSE(creator.CheckVersion());
        EXPECT_FALSE(creator.CheckVersion(m_strServer, m_strServerAcc, m_strServerPass, m_strDBName,
                                          "", "", m_strDBType));
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{c.text, c.text}));
        // Opening refuses the account before anybody logs in.
        EXPECT_FALSE(OpenDB("e01", "pw-clerk"));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.text});
        EXPECT_FALSE(m_app.GetDatabase().IsOpen());
        ExpectNobodyLoggedIn();
        // A plain account object does not test the version.
        CCreateMDB plain;
        ASSERT_TRUE(plain.OpenDB(m_strServer, m_strServerAcc, m_strServerPass, m_strDBName, "e01",
                                 "pw-clerk", m_strDBType));
    }
}

TEST_P(LoginTest, AnAccountThatCannotBeReachedIsNotOpened)
{
    ASSERT_TRUE(OpenDB("e01", "pw-clerk"));
    if (IsServer())
        m_strServerPass = "wrong password";
    else
        m_strDBName += ".missing";
    EXPECT_FALSE(OpenDB("e01", "pw-clerk"));
    // A server that refuses: the connection's own report, then the
    // program's. A file that is not there: named, once, and never as a
    // server that cannot be reached.
    const std::vector<std::string> refused =
        IsServer() ? std::vector<std::string>{kCantConnect}
                   : std::vector<std::string>{"The account file " + m_strDBName.str() +
                                              " does not exist."};
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), IsServer() ? 2u : 1u);
    EXPECT_EQ(boxes.back(), refused.back());
    EXPECT_FALSE(m_app.GetDatabase().IsOpen());
    ExpectNobodyLoggedIn();
    EXPECT_FALSE(FileExists(m_strDBName)) << "opening never creates an account file";

    CCreateMDB plain;
    EXPECT_EQ(plain.OpenConnection(m_strDBType, m_strServer, m_strServerAcc, m_strServerPass,
                                   m_strDBName),
              nullptr);
    EXPECT_EQ(TakeBoxes(), refused);
}

TEST_P(LoginTest, AServerAccountTakesItsTlsModeFromTheSettings)
{
    CIniFile& ini = m_app.GetIniFile();
    if (!IsServer())
    {
        // A file account has no connection to secure: the settings change
        // nothing.
        ini.SetString(kLoginSection, kSslModeKey, "verify-full");
        EXPECT_TRUE(OpenDB("e01", "pw-clerk"));
        EXPECT_TRUE(TakeBoxes().empty());
        ini.SetString(kLoginSection, kSslModeKey, "");
        return;
    }
    // The test server speaks no TLS: a mode that demands it cannot connect,
    // "prefer" (the default) and "disable" can.
    struct Case
    {
        const char* mode;
        bool bConnects;
    };
    for (const Case c : {Case{"", true}, Case{"disable", true}, Case{"prefer", true},
                         Case{"require", false}, Case{"verify-full", false}})
    {
        SCOPED_TRACE(c.mode);
        ini.SetString(kLoginSection, kSslModeKey, c.mode);
        ini.SetString(kLoginSection, kSslRootCertKey, *c.mode ? "/nonexistent/root.crt" : "");
        ClearDatabaseLog();
        EXPECT_EQ(OpenDB("e01", "pw-clerk"), c.bConnects ? TRUE : FALSE);
        const std::vector<std::string> boxes = TakeBoxes();
        if (!c.bConnects)
        {
            // The user gets the short message; the server's TLS refusal is logged.
            ASSERT_EQ(boxes.size(), 2u);
            const std::string log = DatabaseLogText();
            EXPECT_NE(log.find("SSL"), std::string::npos) << log;
        }
        m_app.GetDatabase().Close();
    }
    ini.SetString(kLoginSection, kSslModeKey, "");
    ini.SetString(kLoginSection, kSslRootCertKey, "");
}

TEST_P(LoginTest, DeletedAccountIsGone)
{
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    const CString strHolds = m_strDBName + "-holds";
    if (!IsServer())
    {
        // A code held on a file account makes its hold file, for its owner
        // only, as the account file is.
        ASSERT_TRUE(m_app.GetConnection()->HoldName(CodeHoldName("Sale", "SQ0001")));
        struct stat st{};
        ASSERT_EQ(::stat(strHolds.str().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    CAccountCreator creator;
    ASSERT_TRUE(creator.Logout());
    ASSERT_TRUE(AccountExists());
    if (IsServer())
    {
        EXPECT_TRUE(
            creator.DeleteSQLServerDB(m_strServer, m_strServerAcc, m_strServerPass, m_strDBName));
        EXPECT_FALSE(AccountExists());
        // A second drop fails and leaves the connection on the server.
        EXPECT_FALSE(
            creator.DeleteSQLServerDB(m_strServer, m_strServerAcc, m_strServerPass, m_strDBName));
        EXPECT_EQ(TakeBoxes().size(), 1u);
        EXPECT_TRUE(m_app.GetDatabase().IsOpen());
    }
    else
    {
        EXPECT_TRUE(creator.DeleteAccessDB(m_strDBName));
        EXPECT_FALSE(AccountExists());
        EXPECT_FALSE(FileExists(strHolds)) << "the hold file goes with the account";
        EXPECT_FALSE(creator.DeleteAccessDB(m_strDBName));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    }
    EXPECT_FALSE(OpenDB("boss", kFirstPassword));
}

// Whether the account holds an index of the name, as its engine spells it.
bool HoldsIndex(const std::vector<CString>& indexes, const CString& strName)
{
    return std::any_of(indexes.begin(), indexes.end(),
                       [&](const CString& strHeld) { return strHeld.CompareNoCase(strName) == 0; });
}

// An account made before an index joined the script gets it at its next
// open, its rows kept. An index whose name another object has taken cannot
// be made: the failure is logged, the open goes on and the other indexes
// are made.
TEST_P(LoginTest, AnAccountWithoutAnIndexOfTheScriptGetsItWhenOpened)
{
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    Exec("INSERT INTO Gathering(Code) VALUES('G1')");
    Exec("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, Amount) VALUES('G1', 'D1', 5)");
    Exec("DROP INDEX IX_GatheringDtl_SaleOutCode");
    Exec("DROP INDEX IX_PaymentDtl_PurcInCode");
    Exec("DROP INDEX IX_InOut_PageCode");
    Exec("CREATE TABLE IX_InOut_PageCode (ID int)");
    m_app.GetDatabase().Close();
    ClearDatabaseLog();

    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    const std::vector<CString> indexes = ListIndexes(m_app.GetConnection());
    for (const CAccountIndex& index : CAccountSchema::GetIndexes())
        EXPECT_EQ(HoldsIndex(indexes, index.strName), index.strName != "IX_InOut_PageCode")
            << index.strName;
    EXPECT_NE(DatabaseLogText().find("CREATE INDEX IX_InOut_PageCode"), std::string::npos);
    EXPECT_EQ(Value("SELECT SaleOutCode FROM GatheringDtl WHERE GatheringCode='G1'"), "D1");
    EXPECT_EQ(m_app.GetUserCode(), "boss");
}

// Lines a program wrote for a page it never saved (it was killed first)
// belong to no page: the next login removes them, and says so in the log.
// It looks only under the codes noted for pages being made (a line under a
// code never noted stays for the window that takes the code); an account
// from before the note looks under every code once. A page's own lines
// stay, and so do the lines under a code another program holds for the new
// page it is making now, until that program has ended. When the holds
// cannot be read (an SQLite account's hold file is a folder) no line is
// removed, and the log says why.
TEST_P(LoginTest, TheLinesOfAPageNeverSavedAreRemovedAtTheLogin)
{
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    Exec("INSERT INTO Sale(Code) VALUES('SQ0001')");
    for (const char* pszCode : {"SQ0001", "SQ0002", "SQ0002", "SQ0003", "SQ0004", "SQ0005"})
        Exec("INSERT INTO SaleDtl(SaleCode, MateCode, Qty) VALUES(?, ?, 1)",
             {pszCode, CString(pszCode) + "-M" + Value("SELECT COUNT(*) FROM SaleDtl").c_str()});
    for (const char* pszCode : {"SQ0001", "SQ0002", "SQ0003", "SQ0005"})
        Exec("INSERT INTO PendingPage(PageTable, Code) VALUES('Sale', ?)", {pszCode});
    Exec("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, Amount) VALUES('GA9', 'D1', 5)");
    m_app.GetDatabase().Close();
    const std::string holds = m_strDBName.str() + "-holds";
    if (!IsServer())
    {
        // The holds cannot be read: nothing goes.
        ASSERT_EQ(::mkdir(holds.c_str(), 0700), 0);
        ClearDatabaseLog();
        ASSERT_TRUE(OpenDB("boss", kFirstPassword));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl"), "6");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PendingPage"), "4");
        EXPECT_NE(DatabaseLogText().find("cannot be read: the lines without a page are left"),
                  std::string::npos)
            << DatabaseLogText();
        m_app.GetDatabase().Close();
        ASSERT_EQ(::rmdir(holds.c_str()), 0);
    }
    ClearDatabaseLog();
    Connection other;
    if (IsServer())
        other.Open(m_server->ConnectionString(m_database), m_server->user.c_str(),
                   m_server->password.c_str());
    else
        other.Open("Provider=SQLite;Data Source=" + m_strDBName + ";");
    ASSERT_TRUE(other.HoldName(CodeHoldName("Sale", "SQ0003")));

    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0001'"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0002'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0003'"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0004'"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0005'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM GatheringDtl"), "1");
    EXPECT_EQ(Value("SELECT Code FROM PendingPage"), "SQ0003");
    EXPECT_NE(DatabaseLogText().find("2 lines under Sale SQ0002, of a page never saved"),
              std::string::npos);

    other.Close();
    m_app.GetDatabase().Close();
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0003'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PendingPage"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl"), "2");

    // An account from before the note.
    Exec("DROP TABLE PendingPage");
    m_app.GetDatabase().Close();
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0004'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleDtl"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM GatheringDtl"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PendingPage"), "0");
}

// An account made before an outsourced receipt's line kept its material
// value gets the column at its next open, and its checked receipts the value
// their check brought in: their share of what the order's checked issues
// sent, over the order's quantity. Unchecked receipts keep 0.
TEST_P(LoginTest, AnAccountWithoutTheReceiptsMaterialValueGetsItWhenOpened)
{
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    Exec("ALTER TABLE InOutDtl DROP COLUMN MateValue");
    Exec("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Qty) VALUES('EP1', 'T', 10)");
    Exec("INSERT INTO InOut(Code, TypeCode, PageCode, Checked) VALUES('MI1', '32768', 'EP1', 1)");
    Exec("INSERT INTO InOutDtl(InOutCode, MateCode, Qty, Price) VALUES('MI1', 'A', 20, 3)");
    Exec("INSERT INTO InOut(Code, TypeCode, PageCode, Checked) VALUES('ER1', '65536', 'EP1', 1)");
    Exec("INSERT INTO InOutDtl(InOutCode, MateCode, Qty, Price) VALUES('ER1', 'T', 5, 2)");
    Exec("INSERT INTO InOut(Code, TypeCode, PageCode, Checked) VALUES('ER2', '65536', 'EP1', 0)");
    Exec("INSERT INTO InOutDtl(InOutCode, MateCode, Qty, Price) VALUES('ER2', 'T', 5, 2)");
    m_app.GetDatabase().Close();

    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Value("SELECT MateValue FROM InOutDtl WHERE InOutCode='ER1'"), "30");
    EXPECT_EQ(Value("SELECT MateValue FROM InOutDtl WHERE InOutCode='ER2'"), "0");
    EXPECT_EQ(Value("SELECT MateValue FROM InOutDtl WHERE InOutCode='MI1'"), "0");
}

// An account made before the orders kept their bill gets the table at the
// login, and each order already checked, finished or stopped the bill its
// products have then; an order not checked yet gets none (its check takes
// the bill).
TEST_P(LoginTest, AnAccountWithoutTheOrdersBillsGetsThemWhenOpened)
{
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    Exec("DROP TABLE ProduceOrderBOM");
    Exec("INSERT INTO BOM(ProdCode, WP, MateCode, Qty, WasteRate) VALUES('T', '', 'A', 2, 5)");
    for (const char* pszOrder : {"PT1", "PT2", "PT3"})
        Exec(CString("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Qty) VALUES('") +
             pszOrder + "', 'T', 10)");
    Exec("INSERT INTO ProduceOrder(Code, TypeCode, Checked) VALUES('PT1', '0', 2)");
    Exec("INSERT INTO ProduceOrder(Code, TypeCode, Checked) VALUES('PT2', '0', -1)");
    Exec("INSERT INTO ProduceOrder(Code, TypeCode, Checked) VALUES('PT3', '0', 0)");
    m_app.GetDatabase().Close();

    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ProduceOrderBOM"), "2");
    EXPECT_EQ(Value("SELECT ProdCode || ' ' || MateCode FROM ProduceOrderBOM WHERE "
                    "ProduceOrderCode='PT2' AND Qty=2 AND WasteRate=5"),
              "T A");
}

// An account that takes no writes is said to be so once, at the login, and
// opens for reading; a writable one says nothing. Read-only here: a file
// of a later format, which the engine opens for reading only, and a server
// database whose transactions are read-only by default.
TEST_P(LoginTest, AReadOnlyAccountIsSaidAtTheLoginAndCanBeRead)
{
    const std::string kReadOnly =
        "This account is read-only: you can look at its data, but nothing can be saved in it.";
    ASSERT_TRUE(OpenDB("boss", kFirstPassword));
    EXPECT_FALSE(m_app.GetConnection()->IsReadOnly());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    if (IsServer())
        Exec("ALTER DATABASE \"" + m_strDBName + "\" SET default_transaction_read_only = on");
    m_app.GetDatabase().Close();
    if (!IsServer())
    {
        std::fstream file(m_strDBName.str(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);
        file.put(3); // the file format's write version
    }

    ASSERT_TRUE(OpenDB("e01", "pw-clerk"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kReadOnly});
    EXPECT_TRUE(m_app.GetConnection()->IsReadOnly());
    EXPECT_EQ(m_app.GetUserCode(), "e01");
    EXPECT_EQ(Value("SELECT Name FROM Empl WHERE Code='e01'"), "Clerk Wang");
    EXPECT_FALSE(m_app.GetDatabase().Execute("UPDATE Empl SET Name='Wang' WHERE Code='e01'", FALSE));
    EXPECT_EQ(Value("SELECT Name FROM Empl WHERE Code='e01'"), "Clerk Wang");
    // A write the user starts (a new page takes its code from the counters)
    // says why it cannot be saved, not that the database reported an error.
    EXPECT_FALSE(ExecuteSQL("UPDATE NextNewCode SET NewKey=NewKey+1"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kReadOnly});
}

FAB_ON_BOTH_ENGINES(LoginTest);

TEST(CreateMDB, AnAccountWithoutEmployeesOpensWithoutALogin)
{
    CTestUserFolder user;
    CTestFolder folder;
    CDBWinApp app("Fabrikon");
    CMessageBoxScript boxes;
    const CString strFile = folder.Path("report-data.edb").c_str();
    {
        Connection conn;
        conn.Create(CString("Provider=SQLite;Data Source=") + strFile + ";");
        conn.Execute("CREATE TABLE Sales (Code varchar(10))");
    }
    app.SetUserCode("earlier");
    app.GetAllowment()[0] = 0xFF;
    CCreateMDB mdb;
    EXPECT_TRUE(mdb.OpenDB("", "", "", strFile, "anyone", "anything", "access"));
    EXPECT_TRUE(app.GetDatabase().IsOpen());
    EXPECT_EQ(app.GetUserCode(), "");
    EXPECT_EQ(app.HasAllowment(0, 0), 0);
    EXPECT_EQ(app.GetDBType(), "ACCESS");
    EXPECT_EQ(boxes.GetCount(), 0);
    EXPECT_TRUE(ListIndexes(app.GetConnection()).empty()) << "none of the account's tables";
}

TEST(CreateMDB, ADatabaseNameThatIsNoPlainNameGoesIntoNoStatement)
{
    CTestUserFolder user;
    CDBWinApp app("Fabrikon");
    CMessageBoxScript boxes;
    const char* bad = "acc; DROP DATABASE other";
    ClearDatabaseLog();
    CAccountCreator creator;
    // The server is never reached: the name is refused first.
    EXPECT_FALSE(creator.OpenDB("127.0.0.1:1", "u", "p", bad, "admin", "x", "SQLSERVER"));
    EXPECT_FALSE(creator.DeleteSQLServerDB("127.0.0.1:1", "u", "p", bad));
    EXPECT_FALSE(creator.CheckVersion("127.0.0.1:1", "u", "p", bad, "", "", "SQLSERVER"));
    EXPECT_FALSE(creator.CreateAccount("SQLSERVER", "127.0.0.1:1", "u", "p", bad, "admin",
                                       EncodePassword("x"), TRUE));
    const std::vector<CMessageBoxRecord> log = boxes.GetLog();
    ASSERT_EQ(log.size(), 4u);
    // Each refusal is one short message; why it was refused is logged.
    const std::string details = DatabaseLogText();
    EXPECT_NE(details.find("not a plain name"), std::string::npos) << details;
    EXPECT_FALSE(app.GetDatabase().IsOpen());
}

} // namespace
