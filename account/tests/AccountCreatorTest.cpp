// Making a new account on each engine: the whole account with its first
// employee and report templates, an existing account replaced only after
// the user's Yes, and a creation that fails part-way leaving nothing behind.
#include "AccountAppTest.h"

#include "common/db/DatabaseError.h"
#include "platform/base/PrivateFile.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{

class CreateAccountTest : public AccountAppTest
{
protected:
    std::string Success() const { return "Account " + m_strDBName.str() + " is created."; }
    // The question asked before an existing account is replaced.
    std::string OverwriteQuestion() const
    {
        return IsServer()
                   ? "Account " + m_strDBName.str() + " already exists. Overwrite the old account?"
                   : "Account " + m_strDBName.str() +
                         " already exists. Overwriting it deletes all its data. "
                         "Overwrite it?";
    }
    // Gives the test another account name, as a new folder or database.
    void UseAnotherAccount(int n)
    {
        if (IsServer())
        {
            m_database = UniqueTestDatabase();
            m_strDBName = m_database.c_str();
        }
        else
            m_strDBName = m_files.Path("try" + std::to_string(n) + "/made/account.edb").c_str();
    }
};

TEST_P(CreateAccountTest, MakesAWholeAccountToLogInTo)
{
    ASSERT_TRUE(Create("admin"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Success()});
    EXPECT_TRUE(AccountExists());

    // The connection is left open on the new account.
    ASSERT_TRUE(m_app.GetDatabase().IsOpen());
    EXPECT_EQ(Value("SELECT AccountVer FROM UserInfo"), "360");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FormList"), "46");
    EXPECT_NE(Value("SELECT COUNT(*) FROM Form_2"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM _vqys_ReportTemplateList"), "0");
    const std::string stored = Value("SELECT EmplPass FROM Empl WHERE Code = 'admin'");
    EXPECT_TRUE(VerifyPassword(stored.c_str(), kFirstPassword)) << stored;

    ASSERT_TRUE(OpenDB("ADMIN", "secret-1"));
    EXPECT_EQ(m_app.GetUserCode(), "admin");
    EXPECT_EQ(m_app.HasStockAllowment(255, 7), 1);
    CAccountCreator creator;
    EXPECT_TRUE(creator.CheckVersion(m_strServer, m_strServerAcc, m_strServerPass, m_strDBName, "",
                                     "", m_strDBType));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(CreateAccountTest, LoadsTheReportTemplatesOfTheLanguageAndOfTheUser)
{
    const std::string layout("RPT\0\x01\xff layout bytes", 19);
    m_program.Write("Langs/eng/Report/Sale Order.rpt", layout);
    m_program.Write("Langs/eng/Report/Stock's list.RPT", "second");
    m_program.Write("Langs/eng/Report/notes.txt", "not a template");
    m_program.Write("Langs/eng/Report/older/Nested.rpt", "not in the folder itself");
    m_user.Folder().Write("Langs/eng/ExtReport/Mine.rpt", "my own");

    ASSERT_TRUE(Create());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Success()});
    Recordset rs;
    rs.Open("SELECT Title, LayOut FROM _vqys_ReportTemplateList ORDER BY Title",
            m_app.GetConnection());
    std::vector<std::pair<std::string, std::string>> rows;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const std::vector<BYTE>& bytes = rs.GetCollect("LayOut").GetBytes();
        rows.emplace_back(static_cast<CString>(rs.GetCollect("Title")).str(),
                          std::string(bytes.begin(), bytes.end()));
    }
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"Sale Order", layout},
                                                                      {"Stock's list", "second"}}));
    EXPECT_EQ(Value("SELECT Title FROM _vqys_CustomReportList"), "Mine");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM _vqys_CustomReportList"), "1");
}

TEST_P(CreateAccountTest, AFailureHalfWayLeavesNothingAndSaysWhy)
{
    // The first statement, a form layout table, a business table or seed
    // row and a default form layout row.
    const int failAt[] = {1, 100, 250, 420};
    for (int k : failAt)
    {
        SCOPED_TRACE("statement " + std::to_string(k));
        UseAnotherAccount(k);
        ClearDatabaseLog();
        Connection::FailStatementAfter(k);
        EXPECT_FALSE(Create());
        Connection::FailStatementAfter(0);
        // One short message that says the account was not made; the
        // provider's text goes to the log only.
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Account " + m_strDBName.str() + " was not created.\n", 0), 0u)
            << boxes[0];
        EXPECT_EQ(boxes[0].find("Statement failed by the test hook."), std::string::npos)
            << boxes[0];
        const std::string log = DatabaseLogText();
        EXPECT_NE(log.find("Statement failed by the test hook."), std::string::npos) << log;
        EXPECT_FALSE(AccountExists());
        EXPECT_FALSE(m_app.GetDatabase().IsOpen());
        if (!IsServer())
        {
            EXPECT_FALSE(FileExists(m_files.Path("try" + std::to_string(k)).c_str()))
                << "the folders made for the account are removed too";
        }
    }
}

// A disk that fills while the tables are written (the template copied, the
// engine writing) names the cause, not the general database message; the
// engine's text goes to the log, nothing of the new account is left, and
// the account that was open stays open.
TEST_P(CreateAccountTest, ADiskThatFillsWhileTheTablesAreMadeSaysSoAndKeepsTheOpenAccount)
{
    ASSERT_TRUE(Create());
    TakeBoxes();
    const CString strOpen = m_app.GetDatabase().GetConnectionString();
    UseAnotherAccount(1);
    ClearDatabaseLog();
    Connection::FailStatementAfter(250, DataErrorKind::DiskFull);
    EXPECT_FALSE(Create());
    Connection::FailStatementAfter(0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Account " + m_strDBName.str() +
                                       " was not created.\nThere is no space left on the disk "
                                       "that holds the account."});
    EXPECT_NE(DatabaseLogText().find("Statement failed by the test hook."), std::string::npos)
        << DatabaseLogText();
    EXPECT_FALSE(AccountExists());
    if (!IsServer())
    {
        EXPECT_FALSE(FileExists(m_files.Path("try1").c_str()));
    }
    ASSERT_TRUE(m_app.GetDatabase().IsOpen());
    EXPECT_EQ(m_app.GetDatabase().GetConnectionString(), strOpen);
    EXPECT_EQ(Value("SELECT AccountVer FROM UserInfo"), "360");
}

// Tables, seed rows, templates and layouts are written in one transaction:
// none of them is left half made, and the engine syncs the file once, not
// once per statement.
TEST_P(CreateAccountTest, EveryTableRowAndTemplateIsWrittenInOneTransaction)
{
    m_program.Write("Langs/eng/Report/Sale Order.rpt", "layout");
    struct Seen
    {
        std::string sql;
        int nLevel;
        long long nTransaction;
    };
    std::vector<Seen> seen;
    // The account is made on a connection of the creation's own.
    CAccountCreator creator;
    CADODatabase db;
    const ConnectionPtr pConnection = db.GetConnection();
    Connection::ObserveStatements(
        [&](const CString& strSql, const std::vector<_variant_t>&, bool)
        {
            seen.push_back({strSql.str(), pConnection->GetTransactionLevel(),
                            pConnection->GetTransactionNumber()});
        });
    const BOOL bMade =
        creator.CreateDatabase(db, m_strDBType, m_strServer, m_strServerAcc, m_strServerPass,
                               m_strDBName, "admin", EncodePassword(kFirstPassword), TRUE);
    Connection::ObserveStatements(nullptr);
    ASSERT_TRUE(bMade);
    TakeBoxes();
    // From the first table on (a server account's database is made before,
    // outside any transaction).
    const auto first = std::find_if(seen.begin(), seen.end(), [](const Seen& s)
                                    { return s.sql.rfind("CREATE TABLE", 0) == 0; });
    ASSERT_NE(first, seen.end());
    bool bTemplate = false;
    for (auto it = first; it != seen.end(); ++it)
    {
        SCOPED_TRACE(it->sql);
        EXPECT_GE(it->nLevel, 1);
        EXPECT_EQ(it->nTransaction, first->nTransaction);
        bTemplate = bTemplate || it->sql.find("_vqys_ReportTemplateList") != std::string::npos;
    }
    EXPECT_TRUE(bTemplate);
    EXPECT_EQ(pConnection->GetTransactionLevel(), 0);
}

TEST_P(CreateAccountTest, AnExistingAccountIsReplacedOnlyAfterYes)
{
    ASSERT_TRUE(Create());
    Exec("INSERT INTO Region (Code, Name) VALUES ('zz', 'Kept')");
    m_app.GetDatabase().Close();
    TakeBoxes();

    // No: nothing changes, also when the caller asked for no question. A
    // server finds its databases without regard to case.
    const CString strName = m_strDBName;
    if (IsServer()) m_strDBName.MakeUpper();
    // Enter answers with the default button, No.
    EXPECT_FALSE(Create("admin", FALSE));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{OverwriteQuestion()});
    m_strDBName = strName;
    ASSERT_TRUE(OpenDB("admin", kFirstPassword));
    EXPECT_EQ(Value("SELECT Name FROM Region WHERE Code = 'zz'"), "Kept");
    m_app.GetDatabase().Close();

    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(Create());
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{OverwriteQuestion(), Success()}));
    EXPECT_EQ(Value("SELECT Name FROM Region WHERE Code = 'zz'"), "<no row>");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Empl"), "1");
}

FAB_ON_BOTH_ENGINES(CreateAccountTest);

class CreateFileAccountTest : public CreateAccountTest
{
};

TEST_P(CreateFileAccountTest, APathWithSeparatorsOfTheConnectionTextNamesOneFile)
{
    m_strDBName = m_files.Path("a;b/acc;Provider=PostgreSQL.edb").c_str();
    ASSERT_TRUE(Create());
    EXPECT_TRUE(FileExists(m_strDBName));
    ASSERT_TRUE(OpenDB("admin", kFirstPassword));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Success()});
}

// A file that cannot be made says why, in the user's words, with the path
// it concerns: the missing template, a path through a file, and the errors
// a read-only folder, a read-only file system, a full disk or any other
// failure of the system give (injected: tests run as root, whom permission
// bits do not stop). The system's own text goes to the log; nothing is
// left, and the account that was open stays open.
TEST_P(CreateFileAccountTest, AFileThatCannotBeMadeNamesItsCauseAndPath)
{
    const CString strMade = m_strDBName;
    m_strDBName = m_files.Path("open.edb").c_str();
    ASSERT_TRUE(Create());
    TakeBoxes();
    m_files.Write("plain", "a file, not a folder");
    const std::string madeFolder = m_files.Path("made/for/it");
    const std::string log = DatabaseLogPath().str();

    struct Case
    {
        const char* name;
        int nInjected;       // the errno the copy fails with, 0 for none
        bool bNoTemplate;    // the program folder lacks AccessSrc.edb
        std::string dbName;  // the account asked for
        std::string cause;   // the box's second line
        std::string logText; // what the log says besides
    };
    const std::string underFile = m_files.Path("plain/sub/account.edb");
    const std::vector<Case> cases = {
        {"no permission", EACCES, false, strMade.str(),
         "You have no permission to write in the folder " + madeFolder + ".",
         std::strerror(EACCES)},
        {"read-only file system", EROFS, false, strMade.str(),
         "The folder " + madeFolder + " is on a read-only file system.", std::strerror(EROFS)},
        {"full disk", ENOSPC, false, strMade.str(),
         "There is no space left on the disk of the folder " + madeFolder + ".",
         std::strerror(ENOSPC)},
        {"another failure", EIO, false, strMade.str(),
         "The file " + strMade.str() + " could not be written. The details are in " + log + ".",
         std::strerror(EIO)},
        {"a path through a file", 0, false, underFile,
         "A part of the path " + underFile + " is a file, not a folder.", std::strerror(ENOTDIR)},
        {"no template", 0, true, strMade.str(),
         "The account template " + m_program.Path("AccessSrc.edb") +
             " is missing: the program is not completely installed.",
         "cannot read the account template"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearDatabaseLog();
        if (c.bNoTemplate)
            std::filesystem::rename(m_program.Path("AccessSrc.edb"), m_program.Path("kept"));
        m_strDBName = c.dbName.c_str();
        AfxFailNextPrivateCopy(c.nInjected);
        EXPECT_FALSE(Create());
        AfxFailNextPrivateCopy(0);
        if (c.bNoTemplate)
            std::filesystem::rename(m_program.Path("kept"), m_program.Path("AccessSrc.edb"));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Account " + c.dbName +
                                                        " was not created.\n" + c.cause});
        EXPECT_NE(DatabaseLogText().find(c.logText), std::string::npos) << DatabaseLogText();
        EXPECT_FALSE(FileExists(c.dbName.c_str()));
        EXPECT_FALSE(FileExists(m_files.Path("made").c_str()));
        EXPECT_TRUE(m_app.GetDatabase().IsOpen());
        EXPECT_EQ(Value("SELECT AccountVer FROM UserInfo"), "360");
        EXPECT_NE(m_app.GetDatabase().GetConnectionString().Find("open.edb"), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CreateFileAccountTest, ::testing::Values(TestProvider::Sqlite),
                         ProviderName);

} // namespace
