// The account commands, headless, over a frame that notes what it is asked
// to bring into line: open (versions, a wrong password, cancel, a missing
// file), create, save as, backup, delete (what it checks and what it
// closes), close, adjust, the enabling test and the sample account's first
// copy. Accounts are copies of the fixture template in temporary folders;
// the settings file's text is the oracle of what was remembered.
#include "account/AccountCreator.h"
#include "account/AccountSchema.h"
#include "account/Password.h"
#include "common/LanguageTable.h"
#include "common/ProgramDecimals.h"
#include "common/app/DBWinApp.h"
#include "common/db/Catalogue.h"
#include "common/db/DatabaseError.h"
#include "common/db/OpenSet.h"
#include "common/tests/DatabaseLog.h"
#include "testing/TestFolder.h"
#include "forms/LayoutTable.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/PrivateFile.h"
#include "platform/base/tests/ScopedEnv.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "shell/AccountCommands.h"
#include "testing/fixtures/AccountTemplate.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"
#include "ui/dialogs/AccountDlg.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/ViewTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

// Drives the account commands from start to end with scripted answers in place of a user, then
// compares the files, the settings text, the program's state and the requests the frame noted.
// Dialogs and boxes run inside a command, so a test queues its answers beforehand, in the order
// they will be asked. The fixture holds what the steps share: the application with its database,
// the two scripts, the temporary folder and the frame. Open() puts an account in place and empties
// the logs; TakeCalls() and Boxes() empty what they return, so a check covers what happened since
// the previous one.
class CAccountTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CAccountTestDoc)
};
IMPLEMENT_DYNCREATE(CAccountTestDoc, CDocument)

class CAccountTestView : public CView
{
    // The frame gets a run-time class in its creation context, not a view object, so the view has
    // to be creatable from that class.
    DECLARE_DYNCREATE(CAccountTestView)
protected:
    // Pure virtual in CView, so a body is required. The tests look at the document's title and the
    // frame's log, not at what the view paints.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CAccountTestView, CView)

// The main window as the commands see it: every request is noted.
class CLogFrame : public CMultiViewFrame, public CAccountCommandSite
{
public:
    // The site and the frame are one object, so the views the commands open or close are the ones
    // the tests count with GetEntryCount().
    CMultiViewFrame* GetAccountFrame() override { return this; }
    void OnMainPage() override { m_calls.push_back("MainPage"); }
    void ShowReminders() override { m_calls.push_back("Reminders"); }
    void UpdateViewTabs(BOOL) override { m_calls.push_back("ViewTabs"); }
    void SendNetMessage(const CString& strText) override
    {
        m_calls.push_back("Net " + strText.str());
    }
    // Notes the database's state at the moment of the call. "Menu none" therefore also proves that
    // the account was already closed when the menu was rebuilt, and a menu rebuilt too early would
    // show as the wrong text.
    void RebuildMenu() override { m_calls.push_back(IsDBOpen() ? "Menu open" : "Menu none"); }
    void SetSysStarted(int nStarted) override
    {
        m_calls.push_back("Started " + std::to_string(nStarted));
    }
    std::vector<std::string> TakeCalls()
    {
        // The swap hands over the list and leaves the log empty, so a second call with no command
        // in between returns nothing.
        std::vector<std::string> calls;
        calls.swap(m_calls);
        return calls;
    }

private:
    // In the order the requests came in; the comparisons depend on that order.
    std::vector<std::string> m_calls;
};

// Shared by all the employees of an account from MakeAccount(), so a refused login with it is
// about rights and not about the password.
constexpr const char* kPassword = "Pw-7";

// Every row of the table in key order, each field as "name=value" (bytes
// in hex, NULL as "<null>"): the same text on both providers for the same
// rows.
std::string TableText(const ConnectionPtr& pConn, const char* pszTable, const char* pszOrder)
{
    Recordset rs;
    // Without the ORDER BY the engines may return the rows in any order and equal tables could
    // give different texts. The table and column names are joined in unquoted, so they must be
    // names that need no quoting.
    rs.Open(CString("SELECT * FROM ") + pszTable + " ORDER BY " + pszOrder, pConn);
    std::string text;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        Fields& fields = rs.GetFields();
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            const _variant_t& value = fields[i].GetValue();
            std::string strValue;
            // Tested before the type, so that a missing value is not turned into an empty text: an
            // empty string gives "name=;" and a NULL "name=<null>;".
            if (value.IsNullOrEmpty())
                strValue = "<null>";
            else if (value.vt == (VT_ARRAY | VT_UI1))
                for (BYTE b : value.GetBytes())
                {
                    // Two digits and the terminator. The fixed width keeps the bytes apart: 52 00
                    // ff gives "5200ff", where a plain %x would give "520ff".
                    char sz[3];
                    std::snprintf(sz, sizeof sz, "%02x", b);
                    strValue += sz;
                }
            else
                strValue = CString(value).str();
            CString strName = fields[i].GetName();
            // PostgreSQL folds unquoted names to lower case while SQLite keeps them as they were
            // declared; without this the same table would give two different texts.
            strName.MakeLower();
            text += strName.str() + "=" + strValue + ";";
        }
        text += "\n";
    }
    return text;
}

// The tables of the account on the connection, from the engine's catalogue.
std::vector<std::string> TableNames(const ConnectionPtr& pConn)
{
    Recordset rs;
    // In LIKE an underscore matches any character, so it is escaped with '!': the pattern leaves
    // out SQLite's internal tables, whose names begin with "sqlite_", and not a user's table that
    // merely begins with "sqlite". On PostgreSQL the BASE TABLE condition leaves out views, and
    // the names come back as the server stores them, in lower case if they were created unquoted.
    rs.Open(pConn->GetEngine() == SqlEngine::Sqlite
                ? "SELECT name AS n FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                  "'sqlite!_%' ESCAPE '!'"
                : "SELECT table_name AS n FROM information_schema.tables WHERE "
                  "table_schema=current_schema() AND table_type='BASE TABLE'",
            pConn);
    std::vector<std::string> names;
    for (; !rs.IsEOF(); rs.MoveNext())
        names.push_back(CString(rs.GetCollect("n")).str());
    return names;
}

long RowCount(const ConnectionPtr& pConn, const std::string& table)
{
    Recordset rs;
    // The name goes in unquoted, so this works for plain names; one with a space in it would break
    // the statement.
    rs.Open(("SELECT COUNT(*) AS n FROM " + table).c_str(), pConn);
    return static_cast<long>(rs.GetCollect("n"));
}

// Puts one row into every empty table: a value of its kind in every column.
void FillEveryEmptyTable(const ConnectionPtr& pConn)
{
    // A zero byte and a high byte, so a copy that handles the column as text is likely to cut or
    // change it.
    const BYTE bytes[] = {0x52, 0x00, 0xff};
    for (const std::string& table : TableNames(pConn))
    {
        Recordset rs;
        // Read even when the table is empty, because the record set describes its columns without
        // having a row.
        rs.Open(("SELECT * FROM " + table).c_str(), pConn);
        // Tables that already hold rows are left alone; one row is enough to show whether a copy
        // took the table along.
        if (!rs.IsEOF()) continue;
        Fields& fields = rs.GetFields();
        std::string columns, marks;
        std::vector<_variant_t> values;
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            // Names, marks and values grow together, so the nth mark belongs to the nth column.
            // Columns a, b and c give "a,b,c" and "?,?,?".
            columns += (i ? "," : "") + fields[i].GetName().str();
            marks += i ? ",?" : "?";
            // The value has to suit the column's type, since a typed server column refuses a text
            // that it cannot convert. The 1.5 has a fraction, so a copy that rounds to whole
            // numbers changes it.
            switch (fields[i].GetType())
            {
            case adSmallInt:
            case adUnsignedTinyInt:
            case adInteger:
            case adBigInt:
            case adBoolean:
                values.emplace_back(1L);
                break;
            case adSingle:
            case adDouble:
            case adCurrency:
            case adDecimal:
            case adNumeric:
                values.emplace_back(1.5);
                break;
            case adDate:
            case adDBTimeStamp:
                values.emplace_back("2007-04-16");
                break;
            case adBinary:
            case adVarBinary:
            case adLongVarBinary:
                values.push_back(_variant_t::FromBytes(bytes, sizeof bytes));
                break;
            default:
                // Short enough for a text column of a single character.
                values.emplace_back("1");
                break;
            }
        }
        pConn->Execute(
            ("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")").c_str(), values);
    }
}

// A template's stored bytes: not text, with a zero byte and high bytes.
const BYTE kTemplateBytes[] = {0x52, 0x50, 0x54, 0x00, 0xff, 0x80, 0x0a, 0x27, 0x00, 0x01};

class AccountCommandsTest : public ::testing::Test
{
protected:
    AccountCommandsTest()
    {
        // The drawing is installed before the frame below is created, as that window is made
        // visible at once.
        InstallWindowDrawing();
        // Comes before the language table: "Langs/" is a relative path, and the test program
        // folder is the one that holds the language folders.
        AfxSetProgramFolder(TestProgramFolder());
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        // The box texts compared in the tests are the English ones, so the language is fixed here
        // whatever a previous test chose.
        GetLangTable().SetLanguage(437, FALSE);
        // The settings lie in the temporary folder, where IniText() reads them back; a test
        // therefore starts without any remembered account.
        m_app.GetIniFile().Open(m_dir.Path("Fabrikon.ini").c_str());
        // Not deleted by the fixture; the destructor just destroys its window, if that still
        // exists.
        m_pFrame = new CLogFrame;
        EXPECT_TRUE(
            m_pFrame->Create(nullptr, "Fabrikon", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600)));
        // Set before a command runs, so that code asking the application for its main window finds
        // this frame.
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CAccountTestView);
        context.m_pCurrentDoc = new CAccountTestDoc;
        // The same view becomes both the active and the back view, and its document is the one
        // whose title the tests compare.
        m_pView = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(m_pView);
        m_pFrame->SetBackView(m_pView);
        // The decimals belong to the program and not to the fixture. Opening an account changes
        // them, to 3 and 1 in one test, so they are put back for the next.
        SetProgramDecimals(2, 2);
    }
    ~AccountCommandsTest() override
    {
        // The failure counter is static and would otherwise strike in the next test; a test may
        // end with it still set.
        Connection::FailStatementAfter(0);
        m_app.GetDatabase().Close();
        // Cleared before the window goes, so the application is not left pointing at a destroyed
        // frame.
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        // Takes back the program folder set in the constructor, which is shared by the whole
        // process.
        AfxSetProgramFolder(nullptr);
    }

    // A new account file: the fixture template with "Admin" on kPassword,
    // "li" without rights and "wang" with System Setup's Read bit, both on
    // kPassword too.
    std::string MakeAccount(const std::string& name, int nVersion = 360)
    {
        const std::string path = m_dir.Path(name);
        // Works on a copy, so nothing a test does to an account reaches the fixture template.
        CopyTemplateAccount(FixtureAccountSeed(), path);
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(path));
        const CString strStored = EncodePassword(kPassword);
        // Has no WHERE, so all the employees in the template get the password, Admin among them.
        pConn->Execute("UPDATE Empl SET EmplPass=?", {_variant_t(strStored)});
        // Sixty-four zero bytes grant nothing. Bit 0 of byte 1 is the right the account commands
        // ask for: "wang" has that one and no other, which lets a test show that it is sufficient.
        std::vector<BYTE> none(64, 0), setup(64, 0);
        setup[1] = 1;
        for (const auto& [pszCode, rights] : {std::pair{"li", none}, std::pair{"wang", setup}})
            pConn->Execute("INSERT INTO Empl (Code,Name,EmplPass,Allowment) VALUES (?,?,?,?)",
                           {_variant_t(pszCode), _variant_t(pszCode), _variant_t(strStored),
                            _variant_t::FromBytes(rights.data(), rights.size())});
        // The program's version is 360. Any other number makes an account that OpenAccount() will
        // not simply open: a lower one leads to the offer of an upgrade, a higher one to a
        // refusal.
        pConn->Execute("UPDATE UserInfo SET AccountVer=?", {_variant_t(nVersion)});
        return path;
    }

    // Queues the account dialog's answer: the name, user and password typed,
    // then OK.
    void AnswerAccount(const std::string& name, const char* pszUser = "Admin",
                       const char* pszPass = kPassword)
    {
        // Captured by value, as the lambda runs later, inside the command. The name is copied with
        // its text, but the user and password are copied as pointers and must outlive the command;
        // string literals do.
        m_dialogs.Push(
            [=](CDialog* p)
            {
                p->SetDlgItemText(CAccountDlg::IDC_DBNAME, name.c_str());
                p->SetDlgItemText(CAccountDlg::IDC_USERNAME, pszUser);
                p->SetDlgItemText(CAccountDlg::IDC_USERPASS, pszPass);
                p->SendMessage(WM_COMMAND, CAccountDlg::IDC_OK, 0);
            });
    }
    // Queues the account dialog's Cancel, after the account name it shows
    // is read into strName.
    void CancelAccountReadingName(std::string& strName)
    {
        // Captured by reference: the string has to live until the command has run, and it stays as
        // it was if the dialog is not shown.
        m_dialogs.Push(
            [&strName](CDialog* p)
            {
                CString str;
                p->GetDlgItemText(CAccountDlg::IDC_DBNAME, str);
                strName = str.str();
                p->SendMessage(WM_COMMAND, CAccountDlg::IDC_CANCEL, 0);
            });
    }
    // Queues the file dialog's answer.
    void AnswerFile(const std::string& path)
    {
        m_dialogs.Push(
            [=](CDialog* p)
            {
                // edt1 is the file name box of the common file dialog.
                p->SetDlgItemText(edt1, path.c_str());
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    }
    // Opens the account through the command.
    void Open(const std::string& path)
    {
        AnswerAccount(path);
        // A failed ASSERT here returns from this helper, not from the calling test, so the checks
        // that follow in the test still run.
        ASSERT_TRUE(Commands().OpenAccount());
        // The calls, boxes and dialogs of the login are dropped, so that a test counts those of
        // its own command alone.
        m_pFrame->TakeCalls();
        m_boxes.Clear();
        m_dialogs.Clear();
    }

    // A new object for each call: what one command leaves for the next has to be in the
    // application, the frame or the settings file.
    CAccountCommands Commands() { return CAccountCommands(*m_pFrame); }
    // Read from the disk each time, so a check sees what was really written and not a value still
    // held in memory.
    std::string IniText() const { return CTestFolder::Read(m_dir.Path("Fabrikon.ini")); }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        // Emptied after reading, so a later call returns the boxes shown since this one.
        m_boxes.Clear();
        return texts;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    // Members are built in this order and destroyed in reverse. The host therefore exists before
    // the scripts, the folder and the application, and outlasts them.
    HeadlessHost m_host{SIZE{1024, 768}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
    CTestFolder m_dir;
    CDBWinApp m_app{"Fabrikon"};
    CLogFrame* m_pFrame = nullptr;
    CView* m_pView = nullptr;
};

} // namespace

TEST_F(AccountCommandsTest, OpenLogsInAndBringsTheWindowIntoLine)
{
    const std::string path = MakeAccount("plant.edb");
    {
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(path));
        // Both differ from the 2 and 2 set by the fixture, so the 3 and 1 read further down can
        // only come from this account.
        pConn->Execute("UPDATE UserInfo SET PriceDot=3, QtyDot=1, CurAccState=1");
    }
    AnswerAccount(path);
    ASSERT_TRUE(Commands().OpenAccount());
    EXPECT_TRUE(IsDBOpen());
    EXPECT_EQ(m_app.GetDBName(), path.c_str());
    EXPECT_EQ(m_app.GetUserCode(), "Admin");
    EXPECT_EQ(m_app.GetServerPass(), "");
    EXPECT_EQ(GetProgramPriceDot(), 3);
    EXPECT_EQ(GetProgramQtyDot(), 1);
    // The order counts as well as the content: the menu comes last, when the database is open, and
    // so reads "Menu open".
    EXPECT_EQ(m_pFrame->TakeCalls(),
              (std::vector<std::string>{"Started 1", "Reminders", "ViewTabs",
                                        "Net Opened database " + path, "Menu open"}));
    EXPECT_EQ(m_pView->GetDocument()->GetTitle(), ("Main Page - " + path + " - Admin").c_str());
    // The whole text is compared and not searched, so any further entry, such as a password, would
    // fail the check.
    EXPECT_EQ(IniText(), "[Login]\r\nDBType=ACCESS\r\nACCESS_ServerName=\r\nACCESS_ServerAcc=\r\n"
                         "ACCESS_DBName=" +
                             path + "\r\nACCESS_UserName=Admin\r\n\r\n");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AccountCommandsTest, OtherVersionsAreRefusedAndTheOpenAccountIsKept)
{
    const std::string open = MakeAccount("open.edb");
    Open(open);
    struct Case
    {
        int nVersion;
        const char* pszText;
    };
    // One below and one above the program's 360, the nearest values on either side.
    for (const Case c :
         {Case{359, "The account version (359) is lower than the program version (360). "
                    "Update the account to go on."},
          Case{361, "The program version (360) is lower than the account version (361). "
                    "Update the program to go on."}})
    {
        const std::string other =
            MakeAccount("v" + std::to_string(c.nVersion) + ".edb", c.nVersion);
        AnswerAccount(other);
        // An older account is offered the upgrade; No keeps it as it is.
        std::vector<std::string> boxes{c.pszText};
        // The older account brings two boxes, so two answers are queued: OK to the message and No
        // to the question. The newer one brings a message alone, and nothing is queued for it.
        if (c.nVersion < 360)
        {
            m_boxes.PushAnswer(IDOK);
            m_boxes.PushAnswer(IDNO);
            boxes.push_back("Update your account?");
        }
        EXPECT_FALSE(Commands().OpenAccount());
        EXPECT_EQ(Boxes(), boxes);
        // The version is judged before the open account is given up: the connection, name and user
        // are unchanged and the frame was asked for nothing.
        EXPECT_TRUE(IsDBOpen());
        EXPECT_EQ(m_app.GetDBName(), open.c_str());
        EXPECT_EQ(m_app.GetUserCode(), "Admin");
        EXPECT_TRUE(m_pFrame->TakeCalls().empty());
    }
}

TEST_F(AccountCommandsTest, WrongPasswordShowsTheDialogAgainWithTheLastValues)
{
    const std::string first = MakeAccount("first.edb");
    const std::string path = MakeAccount("plant.edb");
    Open(first);
    // "li" exists in the account, so the password is the one thing wrong.
    AnswerAccount(path, "li", "wrong");
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CString name, user, pass;
            p->GetDlgItemText(CAccountDlg::IDC_DBNAME, name);
            p->GetDlgItemText(CAccountDlg::IDC_USERNAME, user);
            p->GetDlgItemText(CAccountDlg::IDC_USERPASS, pass);
            EXPECT_EQ(name, path.c_str());
            EXPECT_EQ(user, "li");
            EXPECT_EQ(pass, "wrong");
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_CANCEL, 0);
        });
    EXPECT_FALSE(Commands().OpenAccount());
    // The first showing and the one after the refusal; the second script entry is where the typed
    // values are compared.
    EXPECT_EQ(m_dialogs.GetLog().size(), 2u);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"The user name or password is wrong. Please try again."});
    // The failed login closed the connection of the account open before:
    // the window shows no account any longer.
    EXPECT_FALSE(IsDBOpen());
    EXPECT_EQ(m_app.GetUserCode(), "");
    // Unlike after a refused version, the window has to be told that no account is open any more.
    EXPECT_EQ(m_pFrame->TakeCalls(),
              (std::vector<std::string>{"Started 0", "ViewTabs", "Menu none"}));
}

TEST_F(AccountCommandsTest, CancelOrAMissingFileLeavesNoAccountAndCreatesNothing)
{
    m_dialogs.PushCommand(CAccountDlg::IDC_CANCEL);
    EXPECT_FALSE(Commands().OpenAccount());
    EXPECT_FALSE(IsDBOpen());

    // A file deleted or moved since: named, logged, and the dialog comes
    // back with what was typed.
    ClearDatabaseLog();
    // Empties the log of the first part, so that the count of 2 below belongs to the second
    // command.
    m_dialogs.Clear();
    const std::string missing = m_dir.Path("missing.edb");
    const std::string text = "The account file " + missing + " does not exist.";
    AnswerAccount(missing);
    std::string shownAgain;
    CancelAccountReadingName(shownAgain);
    EXPECT_FALSE(Commands().OpenAccount());
    EXPECT_EQ(m_dialogs.GetLog().size(), 2u);
    EXPECT_EQ(shownAgain, missing);
    EXPECT_FALSE(IsDBOpen());
    // SQLite creates a file that is not there when it opens one in its default mode. This makes
    // sure that trying to open the account left no empty database behind.
    EXPECT_FALSE(Exists(missing));
    EXPECT_EQ(Boxes(), std::vector<std::string>{text});
    // The same sentence has to be in the log, not just in the box.
    EXPECT_NE(DatabaseLogText().find(text), std::string::npos);
    EXPECT_TRUE(m_pFrame->TakeCalls().empty());
}

TEST_F(AccountCommandsTest, AFileThatIsNoAccountIsSaidOnceAndTheDialogComesBack)
{
    const std::string open = MakeAccount("open.edb");
    Open(open);
    const std::string title = "Main Page - " + open + " - Admin";
    // A damaged file, and a database of another program.
    const std::string damaged = m_dir.Path("damaged.edb");
    {
        // Starts with the fifteen letters of SQLite's signature, but the zero byte that should
        // follow is 0x5a, as is all the rest. The file is 4015 bytes long, so it is neither empty
        // nor short enough to pass for a new database.
        std::ofstream out(damaged, std::ios::binary);
        out << "SQLite format 3" << std::string(4000, '\x5a');
    }
    const std::string foreign = m_dir.Path("foreign.edb");
    {
        auto pConn = std::make_shared<Connection>();
        // A sound database that merely lacks the account's tables, so opening the file succeeds
        // and it is the content that gives it away.
        pConn->Create(SqliteConnectionString(foreign));
        pConn->Execute("CREATE TABLE Notes (Text varchar(20))");
    }
    for (const std::string& path : {damaged, foreign})
    {
        SCOPED_TRACE(path);
        AnswerAccount(path);
        // Answers the second showing of the dialog; the count of 2 below proves that it came.
        m_dialogs.PushCommand(CAccountDlg::IDC_CANCEL);
        EXPECT_FALSE(Commands().OpenAccount());
        EXPECT_EQ(m_dialogs.GetLog().size(), 2u) << "the account dialog comes back";
        m_dialogs.Clear();
        EXPECT_EQ(Boxes(), std::vector<std::string>{"The file " + path +
                                                    " is not an account, or it is damaged."});
        // The open account stays open and named.
        EXPECT_TRUE(IsDBOpen());
        EXPECT_EQ(m_app.GetDBName(), open.c_str());
        EXPECT_EQ(m_pView->GetDocument()->GetTitle(), title.c_str());
        // Nothing was asked of the frame, because the open account was not touched.
        EXPECT_TRUE(m_pFrame->TakeCalls().empty());
    }
}

TEST_F(AccountCommandsTest, CreateProposesAFreeNameAndOverwritesOnlyOnAYes)
{
    const std::string open = MakeAccount("open.edb");
    Open(open);
    // Takes the first number, so the proposal has to move on to Account02.edb, in the folder of
    // the open account.
    MakeAccount("Account01.edb");
    CString strProposed;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetDlgItemText(CAccountDlg::IDC_DBNAME, strProposed);
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_CANCEL, 0);
        });
    EXPECT_FALSE(Commands().CreateAccount());
    EXPECT_EQ(strProposed, m_dir.Path("Account02.edb").c_str());

    // An existing name typed anyway: the question answers No on Enter.
    const std::string existing = MakeAccount("existing.edb");
    // The time of the last write is the witness that the file was not overwritten.
    const auto before = std::filesystem::last_write_time(existing);
    AnswerAccount(existing, "admin", "x");
    EXPECT_FALSE(Commands().CreateAccount());
    const std::vector<CMessageBoxRecord> log = m_boxes.GetLog();
    // One box, the overwrite question: the open account has no window, so there is no question
    // about closing any. No answer was queued, and the box fell back to its default button,
    // recorded as unscripted with IDNO.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].bScripted);
    EXPECT_EQ(log[0].nAnswer, IDNO);
    EXPECT_EQ(std::filesystem::last_write_time(existing), before);
}

TEST_F(AccountCommandsTest, CreateMakesTheAccountAndLogsInAsAdmin)
{
    // Given without the extension and in a folder that the test has not made: the command has to
    // add ".edb" and create "new".
    const std::string path = m_dir.Path("new/Shop");
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // The user name is left as the dialog shows it; the login further down turns out to be
            // "admin".
            p->SetDlgItemText(CAccountDlg::IDC_DBNAME, path.c_str());
            p->SetDlgItemText(CAccountDlg::IDC_USERPASS, "first");
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_OK, 0);
        });
    ASSERT_TRUE(Commands().CreateAccount());
    EXPECT_TRUE(Exists(path + ".edb"));
    EXPECT_EQ(m_app.GetDBName(), (path + ".edb").c_str());
    EXPECT_EQ(m_app.GetUserCode(), "admin");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Account " + path + ".edb is created."});
    // Compared with an ordinary open there is no request for reminders and no network message.
    EXPECT_EQ(m_pFrame->TakeCalls(),
              (std::vector<std::string>{"Started 0", "Started 0", "ViewTabs", "Menu open"}));
    // The main page names the new account at once, and it is the one
    // proposed next time.
    EXPECT_EQ(m_pView->GetDocument()->GetTitle(), ("Main Page - " + path + ".edb - admin").c_str());
    EXPECT_NE(IniText().find("ACCESS_DBName=" + path + ".edb\r\n"), std::string::npos);
    // The password is stored encoded and logs in as typed.
    auto pConn = std::make_shared<Connection>();
    // A connection of its own, so the password is read from the account's file and not from the
    // program's state.
    pConn->Open(SqliteConnectionString(path + ".edb"));
    Recordset rs;
    rs.Open("SELECT EmplPass FROM Empl WHERE Code='admin'", pConn);
    const CString strStored = static_cast<CString>(rs.GetCollect("EmplPass"));
    // Two halves of one rule: the typed text must not be what is stored, and the stored text must
    // still accept it.
    EXPECT_NE(strStored, "first");
    EXPECT_TRUE(VerifyPassword(strStored, "first"));
}

// No to the overwrite question changes nothing: the open account stays
// open with its views. After a Yes, a creation that fails half-way (a
// statement, or the file's copy on a read-only file system) says why once
// and leaves the open account open with its windows; the question is asked
// once.
TEST_F(AccountCommandsTest, DecliningTheOverwriteOrAFailedCreateKeepsTheOpenAccount)
{
    const std::string open = MakeAccount("open.edb");
    Open(open);
    const CString strUser = m_app.GetUserCode();
    ASSERT_FALSE(strUser.IsEmpty());
    // Opens one window. Without it the question about closing windows is not asked, and the
    // answers queued below would go to the wrong boxes.
    ASSERT_NE(m_pFrame->ActiveView(RUNTIME_CLASS(CAccountTestView), "Stock List"), nullptr);
    m_pFrame->TakeCalls();
    const std::string title = m_pView->GetDocument()->GetTitle().str();
    const std::string existing = MakeAccount("existing.edb");
    const auto before = std::filesystem::last_write_time(existing);
    // The state that has to survive all three attempts. Besides the flags it reads a row through
    // the program's connection, since a name and a user could still be set over a connection that
    // was lost.
    const auto keptOpen = [&]
    {
        EXPECT_TRUE(IsDBOpen());
        EXPECT_EQ(m_app.GetDBName(), open.c_str());
        EXPECT_EQ(m_app.GetUserCode(), strUser);
        EXPECT_NE(m_app.HasAllowment(1, 0), 0);
        EXPECT_EQ(m_pFrame->GetEntryCount(), 1) << "the open account's window stays";
        // Also empties the log, so each of the three uses covers the attempt just made.
        EXPECT_EQ(m_pFrame->TakeCalls(), std::vector<std::string>{});
        EXPECT_EQ(m_pView->GetDocument()->GetTitle(), title.c_str());
        RecordsetPtr pSet = OpenSet("SELECT AccountVer FROM UserInfo");
        EXPECT_TRUE(pSet && !pSet->IsEOF()) << "the connection still reads the open account";
    };
    // Box order matters: first the question about the windows, then the one about the existing
    // file.
    AnswerAccount(existing, "admin", "x");
    m_boxes.PushAnswer(IDYES); // the windows close for the new account
    m_boxes.PushAnswer(IDNO);  // not over the existing file
    EXPECT_FALSE(Commands().CreateAccount());
    keptOpen();
    EXPECT_EQ(Boxes().size(), 2u) << "the two questions alone";
    EXPECT_EQ(std::filesystem::last_write_time(existing), before);

    AnswerAccount(existing, "admin", "x");
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDYES);
    // The fifth statement from here fails, when the creation is already under way and after both
    // questions were answered.
    Connection::FailStatementAfter(5);
    EXPECT_FALSE(Commands().CreateAccount());
    // Switched off before the check, because keptOpen() runs a statement of its own.
    Connection::FailStatementAfter(0);
    keptOpen();
    const std::vector<CMessageBoxRecord> log = m_boxes.GetLog();
    // The two questions and one report of the failure; a repeated question or a second report
    // would change the count.
    ASSERT_EQ(log.size(), 3u);
    // Zero means that the text begins with this; the reason after it is not compared.
    EXPECT_EQ(log[2].strText.Find(("Account " + existing + " was not created.").c_str()), 0)
        << log[2].strText.str();
    // Starts behind the two questions, the second of which is the overwrite question itself.
    for (size_t i = 2; i < log.size(); ++i)
        EXPECT_EQ(log[i].strText.Find("Overwrite"), -1) << "asked twice: " << log[i].strText.str();
    m_boxes.Clear();

    const std::string fresh = m_dir.Path("fresh.edb");
    // This file does not exist, so the question about the windows is the only one and a single Yes
    // is queued.
    AnswerAccount(fresh, "admin", "x");
    m_boxes.PushAnswer(IDYES);
    // Makes the next copy of the file fail with "read-only file system", a state that could not be
    // set up without mounting one.
    AfxFailNextPrivateCopy(EROFS);
    EXPECT_FALSE(Commands().CreateAccount());
    AfxFailNextPrivateCopy(0);
    keptOpen();
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Account " + fresh + " was not created.\nThe folder " +
                            std::filesystem::path(fresh).parent_path().string() +
                            " is on a read-only file system.");
    // The failed copy must not leave a part of a file under the new name.
    EXPECT_FALSE(Exists(fresh));
}

// The windows of the open account are closed for a new one only after a
// Yes; a No changes nothing.
// The open account's own file, by its name, without its extension or
// through another path, is refused with a message that says so; the dialog
// comes back for another name and the account keeps its data.
TEST_F(AccountCommandsTest, CreateRefusesTheOpenAccountsOwnFile)
{
    const std::string open = MakeAccount("open.edb");
    Open(open);
    ASSERT_NE(m_pFrame->ActiveView(RUNTIME_CLASS(CAccountTestView), "Stock List"), nullptr);
    m_pFrame->TakeCalls();
    const long nEmployees = RowCount(m_app.GetConnection(), "Empl");
    const auto before = std::filesystem::last_write_time(open);
    // Has to exist, since the system looks up "other" before it follows the "..".
    std::filesystem::create_directory(m_dir.Path("other"));
    // Three texts for one file: the exact path, the name before ".edb" is added, and a detour
    // through another folder. Comparing the texts as typed would catch the first alone.
    for (const std::string& name :
         {open, m_dir.Path("open"), m_dir.Path("other/../open.edb")})
    {
        AnswerAccount(name, "admin", "x");
        // Answers the dialog that comes back after the refusal; the pending count of 0 further
        // down shows that it was used.
        m_dialogs.Push([](CDialog* p) { p->SendMessage(WM_COMMAND, CAccountDlg::IDC_CANCEL, 0); });
        // Yes to whatever a creation would ask.
        for (int i = 0; i < 3; ++i)
            m_boxes.PushAnswer(IDYES);
        EXPECT_FALSE(Commands().CreateAccount()) << name;
        // The refusal is the only box. The queued Yes answers were there so that a creation that
        // did go ahead would run through its questions and show up in the file's time and row
        // count.
        EXPECT_EQ(Boxes(), std::vector<std::string>{"This is the account you have open; choose another "
                                                    "name."})
            << name;
        m_boxes.Clear();
        EXPECT_EQ(m_dialogs.GetPendingCount(), 0) << "the dialog came back: " << name;
        m_dialogs.Clear();
        EXPECT_TRUE(IsDBOpen());
        EXPECT_EQ(m_app.GetDBName(), open.c_str());
        EXPECT_EQ(m_pFrame->GetEntryCount(), 1) << "the open account's window stays";
        // Counted through the connection that was open all along, so it also shows that this
        // connection still works.
        EXPECT_EQ(RowCount(m_app.GetConnection(), "Empl"),
                  nEmployees);
        EXPECT_EQ(std::filesystem::last_write_time(open), before);
    }
}

TEST_F(AccountCommandsTest, CreateAsksBeforeClosingTheOpenAccountsWindows)
{
    const std::string open = MakeAccount("open.edb");
    Open(open);
    ASSERT_NE(m_pFrame->ActiveView(RUNTIME_CLASS(CAccountTestView), "Stock List"), nullptr);
    // One window is open, which is the condition for the question.
    ASSERT_EQ(m_pFrame->GetEntryCount(), 1);
    const std::string path = m_dir.Path("Fresh.edb");
    const std::string question =
        "Creating a new account closes the open windows of the account " + open + ". Go on?";

    // Enter answers with the default button, No.
    AnswerAccount(path, "admin", "x");
    // No box answer is queued, so the default button decides.
    EXPECT_FALSE(Commands().CreateAccount());
    EXPECT_EQ(Boxes(), std::vector<std::string>{question});
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(m_pFrame->GetEntryCount(), 1);
    EXPECT_EQ(m_app.GetDBName(), open.c_str());
    EXPECT_TRUE(m_pFrame->TakeCalls().empty());

    AnswerAccount(path, "admin", "x");
    m_boxes.PushAnswer(IDYES);
    // After the Yes the order is question, then report; the window count drops from 1 to 0 and the
    // program is logged in to the new account.
    EXPECT_TRUE(Commands().CreateAccount());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{question, "Account " + path + " is created."}));
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    EXPECT_EQ(m_app.GetDBName(), path.c_str());
    EXPECT_EQ(m_pView->GetDocument()->GetTitle(), ("Main Page - " + path + " - admin").c_str());
}

// The settings file keeps the last account that opened: a file that is no
// account, a missing file or a wrong password leaves it as it was, and
// while no account is open the title names none.
TEST_F(AccountCommandsTest, OnlyAnAccountThatOpenedIsRemembered)
{
    // A name alone, with no database open: the title must go by whether an account is open and not
    // by the remembered name.
    m_app.SetDBName(m_dir.Path("remembered.edb").c_str());
    EXPECT_EQ(ViewDocumentTitle("Main Page"), "Main Page");

    const std::string good = MakeAccount("good.edb");
    Open(good);
    // The text all the failed attempts are measured against. Comparing the whole text would also
    // reveal a changed user or type.
    const std::string remembered = IniText();
    ASSERT_NE(remembered.find("ACCESS_DBName=" + good + "\r\n"), std::string::npos);

    const std::string damaged = m_dir.Path("damaged.edb");
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "SQLite format 3" << std::string(4000, '\x5a');
    }
    AnswerAccount(damaged);
    m_dialogs.PushCommand(CAccountDlg::IDC_CANCEL);
    EXPECT_FALSE(Commands().OpenAccount());
    EXPECT_EQ(IniText(), remembered) << "a damaged file";

    AnswerAccount(m_dir.Path("missing.edb"));
    EXPECT_FALSE(Commands().OpenAccount());
    EXPECT_EQ(IniText(), remembered) << "a missing file";

    // Stands last of the three failures, because a wrong password closes the account that the
    // other two leave open.
    AnswerAccount(MakeAccount("other.edb"), "li", "wrong");
    m_dialogs.PushCommand(CAccountDlg::IDC_CANCEL);
    EXPECT_FALSE(Commands().OpenAccount());
    EXPECT_EQ(IniText(), remembered) << "a wrong password";
    // That login closed the account that was open: the title names none.
    EXPECT_FALSE(IsDBOpen());
    EXPECT_EQ(m_pView->GetDocument()->GetTitle(), "Main Page");

    // The next showing proposes the account that opened last.
    CString strProposed;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetDlgItemText(CAccountDlg::IDC_DBNAME, strProposed);
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_CANCEL, 0);
        });
    EXPECT_FALSE(Commands().OpenAccount());
    // Comes from the settings: at this point no account is open from which the dialog could take a
    // name.
    EXPECT_EQ(strProposed, good.c_str());
    Boxes();
}

TEST_F(AccountCommandsTest, SaveAsOverwritesTheTargetAndNoLeavesTheSettingsAlone)
{
    const std::string path = MakeAccount("plant.edb");
    Open(path);
    // Added through the program's own connection after the login, so finding it in the target
    // proves that the current data was saved and not the template's.
    m_app.GetConnection()->Execute("INSERT INTO Empl (Code,Name) VALUES ('copied','copied')");
    const std::string target = m_dir.Path("copy.edb");
    // Not a database, and already there: it brings up the overwrite question and has to be
    // replaced entirely for the copy to open.
    m_dir.Write("copy.edb", "an older file");
    const std::string before = IniText();

    AnswerFile(target);
    m_boxes.PushAnswer(IDYES); // overwrite the file
    m_boxes.PushAnswer(IDNO);  // open it now?
    Commands().SaveAccountAs();
    EXPECT_EQ(Boxes().back(), "The account is saved under the new name. Open it now?");
    // Declining to open the copy leaves the settings naming the account still in use.
    EXPECT_EQ(IniText(), before);
    {
        // The inner block closes this connection before the same file is overwritten a second time
        // below.
        auto pCopy = std::make_shared<Connection>();
        pCopy->Open(SqliteConnectionString(target));
        Recordset rs;
        rs.Open("SELECT Name FROM Empl WHERE Code='copied'", pCopy);
        EXPECT_FALSE(rs.IsEOF());
    }

    // Yes: the settings name the copy, and Open Account proposes it.
    AnswerFile(target);
    // The two answers are for overwriting and for opening now; the second leads to the account
    // dialog, answered by the script entry that follows.
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDYES);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CString name;
            p->GetDlgItemText(CAccountDlg::IDC_DBNAME, name);
            EXPECT_EQ(name, target.c_str());
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_CANCEL, 0);
        });
    Commands().SaveAccountAs();
    EXPECT_NE(IniText().find("DBType=ACCESS\r\nACCESS_ServerName=\r\n"), std::string::npos);
    // The copy is written to the settings as soon as the question is answered with Yes, before the
    // login, which is then cancelled.
    EXPECT_NE(IniText().find("ACCESS_DBName=" + target + "\r\n"), std::string::npos);
    EXPECT_EQ(m_app.GetDBName(), path.c_str()) << "the cancelled open keeps the account";
}

TEST_F(AccountCommandsTest, BackupCopiesTheAccountNamedWithoutExtension)
{
    const std::string path = MakeAccount("plant.edb");
    Open(path);
    const std::string target = m_dir.Path("backup.edb");
    // The target is new, so no overwrite question comes and no answer is queued.
    AnswerFile(target);
    EXPECT_TRUE(Commands().BackupData());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The data is backed up."});
    EXPECT_TRUE(Exists(target));

    const std::string second = m_dir.Path("second.edb");
    // The form that takes folder and account name apart. "plant" has no extension and must be
    // found as plant.edb in the folder.
    EXPECT_TRUE(CAccountCommands::BackupAccount(m_dir.Path("").c_str(), "", "", "plant", "Admin",
                                                "", "ACCESS", second.c_str()));
    EXPECT_TRUE(Exists(second));
    // An account that does not exist: the backup has to report failure, without creating the
    // target or, by opening it, the source.
    EXPECT_FALSE(CAccountCommands::BackupAccount("", "", "", m_dir.Path("none").c_str(), "", "",
                                                 "ACCESS", m_dir.Path("third.edb").c_str()));
    EXPECT_FALSE(Exists(m_dir.Path("third.edb")));
    EXPECT_FALSE(Exists(m_dir.Path("none.edb")));
}

TEST_F(AccountCommandsTest, DeletingTheOpenAccountClosesItFirst)
{
    const std::string path = MakeAccount("plant.edb");
    Open(path);
    // Deleting asks for a login of its own, even for the account that is already open.
    AnswerAccount(path);
    EXPECT_TRUE(Commands().DeleteAccount());
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(IsDBOpen());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Account " + path + " is deleted."});
    EXPECT_EQ(m_pView->GetDocument()->GetTitle(), "Main Page");
    // Taken now, because the open command below adds requests of its own. The last check of the
    // test still refers to this list.
    const std::vector<std::string> calls = m_pFrame->TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    // The views leave for the main page before the account they show is closed.
    EXPECT_EQ(calls.front(), "MainPage");

    // Open Account no longer proposes the file that is gone.
    std::string proposed;
    CancelAccountReadingName(proposed);
    EXPECT_FALSE(Commands().OpenAccount());
    EXPECT_EQ(proposed.find("plant"), std::string::npos) << proposed;
    EXPECT_EQ(Boxes(), std::vector<std::string>());
    EXPECT_EQ(calls.back(), "Menu none");
}

TEST_F(AccountCommandsTest, DeletingAnotherAccountLeavesTheOpenOneAndChecksTheLogin)
{
    const std::string open = MakeAccount("open.edb");
    const std::string other = MakeAccount("other.edb");
    // Has the extension of an account but holds plain text.
    m_dir.Write("notes.edb", "not an account");
    Open(open);
    struct Case
    {
        std::string path;
        const char* pszUser;
        const char* pszPass;
        std::string lastBox;
    };
    // One case for each way to be refused: not an account, a wrong password, and a correct login
    // without the needed right. Admin is logged in to the open account all the while, so what
    // counts is the login typed for the account to be deleted.
    const Case refused[] = {
        {m_dir.Path("notes.edb"), "Admin", kPassword,
         "Failure to delete account " + m_dir.Path("notes.edb") + "!"},
        {other, "Admin", "wrong", "Failure to delete account " + other + "!"},
        {other, "li", kPassword, "Failure to delete account " + other + "!"},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.path + " " + c.pszUser + " " + c.pszPass);
        AnswerAccount(c.path, c.pszUser, c.pszPass);
        EXPECT_FALSE(Commands().DeleteAccount());
        EXPECT_TRUE(Exists(c.path));
        // Just the last box is compared, as a more exact message may come before it.
        EXPECT_EQ(Boxes().back(), c.lastBox);
    }
    // Has the one bit set in MakeAccount() and nothing else, which is enough to delete.
    AnswerAccount(other, "wang", kPassword);
    EXPECT_TRUE(Commands().DeleteAccount());
    EXPECT_FALSE(Exists(other));
    EXPECT_TRUE(IsDBOpen());
    EXPECT_EQ(m_app.GetDBName(), open.c_str());
    // The open account is untouched, so there is no return to the main page, just the menu.
    EXPECT_EQ(m_pFrame->TakeCalls(), std::vector<std::string>{"Menu open"});
}

TEST_F(AccountCommandsTest, CloseEndsOnTheMainPageWithNoAccount)
{
    const std::string path = MakeAccount("plant.edb");
    Open(path);
    Commands().CloseAccount();
    EXPECT_FALSE(IsDBOpen());
    EXPECT_EQ(m_app.GetDBName(), "");
    EXPECT_EQ(m_pView->GetDocument()->GetTitle(), "Main Page");
    // "Menu none" in third place shows that the database was closed by then; the network message
    // at the end still carries the path, although the program's name for the account is empty.
    EXPECT_EQ(m_pFrame->TakeCalls(),
              (std::vector<std::string>{"MainPage", "Started 0", "Menu none", "ViewTabs",
                                        "Net Closed database " + path}));
}

TEST_F(AccountCommandsTest, AdjustReportsFailureWhenTheCostStepFails)
{
    Open(MakeAccount("plant.edb"));
    // The same account adjusts without trouble first, so the failure further down can only come
    // from the statement made to fail.
    EXPECT_TRUE(Commands().AdjustData());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The data is adjusted."});
    // The three trims run first; the cost recomputation's first statement
    // fails.
    Connection::FailStatementAfter(4);
    EXPECT_FALSE(Commands().AdjustData());
    // The failure counter is not reset here; the fixture's destructor does that.
    EXPECT_EQ(Boxes().back(), "The data could not be adjusted.");
}

TEST_F(AccountCommandsTest, AccountCommandsNeedTheRightAndAnOpenAccount)
{
    // Without an open account the answer is no, whatever the rights.
    EXPECT_FALSE(CAccountCommands::IsAccountCommandEnabled());
    Open(MakeAccount("plant.edb"));
    EXPECT_TRUE(CAccountCommands::IsAccountCommandEnabled()) << "Admin holds every right";
    // 0xFE is 1111 1110: it clears bit 0 of byte 1 and leaves the other seven bits set. The
    // refusal therefore hangs on that single bit, the one "wang" is given in MakeAccount().
    m_app.GetAllowment()[1] = 0xFE;
    EXPECT_FALSE(CAccountCommands::IsAccountCommandEnabled());
}

TEST_F(AccountCommandsTest, FirstStartCopiesTheSampleIntoTheUserFolder)
{
    CTestUserFolder user;
    const std::string copy = (AfxGetUserFolder() + "SampleDB.edb").str();
    // Makes sure that the first call really has something to copy; otherwise the test would check
    // the second start twice.
    ASSERT_FALSE(Exists(copy));
    EXPECT_EQ(InstallSampleAccount(), copy.c_str());
    ASSERT_TRUE(Exists(copy));
    // The copy is the user's own: a second start keeps it.
    {
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(copy));
        // A row of the user's own as a mark: a second copy of the sample over this file would wipe
        // it out.
        pConn->Execute("INSERT INTO Empl (Code,Name) VALUES ('mine','mine')");
    }
    EXPECT_EQ(InstallSampleAccount(), copy.c_str());
    auto pConn = std::make_shared<Connection>();
    pConn->Open(SqliteConnectionString(copy));
    Recordset rs;
    rs.Open("SELECT Code FROM Empl WHERE Code='mine'", pConn);
    EXPECT_FALSE(rs.IsEOF());
}

// A first start gives the user the sample of the language they work in:
// its seed and demonstration rows and its report templates are in that
// language; English gets the program folder's own.
TEST_F(AccountCommandsTest, FirstStartGivesTheSampleOfTheCurrentLanguage)
{
    struct Case
    {
        int nCodePage;
        const char* pszStock; // the first stock's code
        const char* pszLang;  // the folder of its report templates
    } const cases[] = {{936, "成品仓", "chs"}, {437, "Product Stock", "eng"}};
    for (const Case& c : cases)
    {
        // A fresh user folder for each language. In a shared one the second round would find the
        // first round's sample and keep it, as a later start has to.
        CTestUserFolder user;
        GetLangTable().SetLanguage(c.nCodePage, FALSE);
        const CString strCopy = InstallSampleAccount();
        ASSERT_TRUE(Exists(strCopy.str())) << c.nCodePage;
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(strCopy.str()));
        Recordset rs;
        // The code is data from the table of cases and is quoted as an SQL text, non-ASCII letters
        // included.
        rs.Open("SELECT Code FROM StockWorkroom WHERE Code=" + SqlQuote(CString(c.pszStock)),
                pConn);
        EXPECT_FALSE(rs.IsEOF()) << c.nCodePage;
        // The sale order's template is the one of the language's folder.
        const std::string strTemplate =
            std::string(TestProgramFolder()) + "Langs/" + c.pszLang + "/Report/Sale Order.rpt";
        Recordset layout;
        layout.Open("SELECT LENGTH(LayOut) AS n FROM _vqys_ReportTemplateList "
                    "WHERE Title='Sale Order'",
                    pConn);
        ASSERT_FALSE(layout.IsEOF()) << c.nCodePage;
        // For stored bytes SQLite's LENGTH counts bytes, which is what the file size gives. Equal
        // lengths are taken as the sign of the right template; the contents are not compared.
        EXPECT_EQ(std::stol(static_cast<CString>(layout.GetCollect("n")).str()),
                  static_cast<long>(std::filesystem::file_size(strTemplate)))
            << c.nCodePage;
    }
    // The language is shared by the whole process, so English is put back after the last round.
    GetLangTable().SetLanguage(437, FALSE);
}

// The permission bits of a file or folder.
unsigned ModeOf(const std::string& path)
{
    struct stat st
    {
    };
    // The mask keeps the permission bits and drops the file type. If stat fails, the result is
    // 07777, which equals neither 0600 nor 0700, so a file that does not exist fails the check
    // instead of passing it.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

TEST_F(AccountCommandsTest, NewAccountBackupSampleCopyAndLogAreTheUsersAlone)
{
    CTestUserFolder user;
    // Whatever the umask lets through and whatever the mode of the program
    // folder's files (an installed program's are readable by all), these
    // files hold password hashes and the account's data.
    const mode_t oldMask = ::umask(022);
    // Gives the sources the mode 0644, which the mask 022 lets through unchanged. A copy that took
    // over the source's mode, or a file created with the usual 0666 less the mask, would end at
    // 0644 and not at 0600.
    for (const char* pszFile : {"AccessSrc.edb", "SampleDB.edb"})
        ::chmod((std::string(TestProgramFolder()) + pszFile).c_str(), 0644);
    const std::string path = m_dir.Path("Private");
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->SetDlgItemText(CAccountDlg::IDC_DBNAME, path.c_str());
            p->SetDlgItemText(CAccountDlg::IDC_USERPASS, "first");
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_OK, 0);
        });
    EXPECT_TRUE(Commands().CreateAccount());
    // The owner may read and write; the group and others get nothing.
    EXPECT_EQ(ModeOf(path + ".edb"), 0600u);

    const std::string target = m_dir.Path("private-backup.edb");
    AnswerFile(target);
    EXPECT_TRUE(Commands().BackupData());
    EXPECT_EQ(ModeOf(target), 0600u);

    EXPECT_EQ(ModeOf(InstallSampleAccount().str()), 0600u);

    // Writes an entry so that there is a log file whose mode can be looked at.
    LogDatabaseError(_com_error(E_FAIL, "failed"), "Test", "");
    EXPECT_EQ(ModeOf(DatabaseLogPath().str()), 0600u);
    // A folder needs the execute bit to be entered, hence 0700 where the files have 0600.
    EXPECT_EQ(ModeOf(AfxGetStateFolder().str()), 0700u);
    ::umask(oldMask);
}

TEST_F(AccountCommandsTest, ASampleCopyInTheSettingsFolderMovesToTheDataFolder)
{
    CTestFolder root;
    // Removes the variable for the length of the test, so that the folders come from the two XDG
    // variables set next; otherwise a value in the tester's environment could redirect them.
    ScopedEnv noOverride("FABRIKON_USER_DIR", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", root.Path("config").c_str());
    ScopedEnv data("XDG_DATA_HOME", root.Path("data").c_str());
    const std::string old = root.Path("config/Brimot/SampleDB.edb");
    const std::string moved = root.Path("data/Brimot/SampleDB.edb");
    // The old place, below the configuration folder; the sample is expected below the data folder
    // afterwards.
    EXPECT_EQ(SettingsFolderSampleAccount(), old.c_str());
    // The user's work in the old copy, with its journal beside it.
    std::filesystem::create_directories(root.Path("config/Brimot"));
    // The stream is a temporary and is closed at the end of the statement, so the text is on the
    // disk before the move. It is no database, which also shows that the file is moved without
    // being opened as one.
    std::ofstream(old) << "the user's account";
    // SQLite finds a rollback journal by the database's name with "-journal" added. If it stayed
    // behind, an interrupted change could no longer be undone in the moved file.
    std::ofstream(old + "-journal") << "its journal";

    EXPECT_EQ(InstallSampleAccount(), moved.c_str());
    EXPECT_FALSE(Exists(old));
    EXPECT_FALSE(Exists(old + "-journal"));
    // The line written above tells a moved file from a new copy of the sample.
    std::ifstream in(moved);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "the user's account") << "moved, not copied afresh";
    EXPECT_TRUE(Exists(moved + "-journal"));
    // Later starts find it there.
    EXPECT_EQ(InstallSampleAccount(), moved.c_str());
}

TEST_F(AccountCommandsTest, SampleAccountOpensAsAdminWithTheEmptyPassword)
{
    CTestUserFolder user;
    const CString strSample = InstallSampleAccount();
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // The name and the user are typed, the password box is left as it is; the login has to
            // succeed with that.
            p->SetDlgItemText(CAccountDlg::IDC_DBNAME, strSample);
            p->SetDlgItemText(CAccountDlg::IDC_USERNAME, "admin");
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_OK, 0);
        });
    EXPECT_TRUE(Commands().OpenAccount());
    EXPECT_EQ(m_app.GetUserCode(), "admin");
}

TEST_F(AccountCommandsTest, ServerAccountRefusesSaveAsAndDeleteDropsItsDatabase)
{
    const std::optional<PgTestServer> server = PgTestServerFromEnvironment();
    FAB_REQUIRE_PG_SERVER(server);
    const std::string database = UniqueTestDatabase();
    // A database of this test's own, under a unique name, so runs that share a server do not meet.
    CreateFromTemplateAccount(FixtureAccountSeed(), *server, database);
    const CString strServer = (server->host + ":" + server->port).c_str();
    // Tries to connect and takes a failure to open as "gone". A data error of any other kind fails
    // the test, as it would say nothing about whether the database exists.
    const auto exists = [&]
    {
        try
        {
            Connection conn;
            conn.Open(server->ConnectionString(database), server->user.c_str(),
                      server->password.c_str());
            return true;
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::CannotOpen);
            return false;
        }
    };
    {
        // The block ends this connection before the deletion further down; PostgreSQL refuses to
        // drop a database while other sessions use it.
        auto pConn = std::make_shared<Connection>();
        pConn->Open(server->ConnectionString(database), server->user.c_str(),
                    server->password.c_str());
        pConn->Execute("UPDATE Empl SET EmplPass=?", {_variant_t(EncodePassword(kPassword))});
    }
    CAccountCreator creator;
    // Makes the server account the open one, without the account dialog, so that the save and the
    // delete meet it as such.
    ASSERT_TRUE(creator.OpenDB(strServer, server->user.c_str(), server->password.c_str(),
                               database.c_str(), "Admin", kPassword, "SQLSERVER"));

    Commands().SaveAccountAs();
    // In the interface's language, English here (once two lines of Chinese
    // in every language).
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "A SQL Server account can't be saved as another account.\nTo keep a "
                           "copy of its data, back up the database on the server with the SQL "
                           "Server tools."});
    EXPECT_TRUE(m_dialogs.GetLog().empty()) << "no file is asked for";

    // The dialog offers only file accounts; the server type is chosen in
    // its hidden type list, as the settings of a server account give it.
    m_app.GetIniFile().SetString("Login", "SQLSERVER_ServerName", strServer);
    m_app.GetIniFile().SetString("Login", "SQLSERVER_ServerAcc", server->user.c_str());
    m_app.GetIniFile().SetString("Login", "SQLSERVER_DBName", database.c_str());
    m_dialogs.Push(
        [&](CDialog* p)
        {
            auto* pType = static_cast<CComboBox*>(p->GetDlgItem(CAccountDlg::IDC_DBTYPE));
            // AddString returns the index of the new entry, which is then selected. Selecting by
            // code sends no notification, so the CBN_SELCHANGE of a user's choice is sent by hand
            // in the next statement.
            pType->SetCurSel(pType->AddString("SQLSERVER"));
            p->SendMessage(WM_COMMAND, MAKEWPARAM(CAccountDlg::IDC_DBTYPE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pType->m_hWnd));
            p->SetDlgItemText(CAccountDlg::IDC_SERVERPASS, server->password.c_str());
            p->SetDlgItemText(CAccountDlg::IDC_USERNAME, "Admin");
            p->SetDlgItemText(CAccountDlg::IDC_USERPASS, kPassword);
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_OK, 0);
        });
    const BOOL bDeleted = Commands().DeleteAccount();
    // Looked up and tidied away before the first check of the outcome, so a deletion that failed
    // does not leave the database on the server.
    const bool bStillThere = exists();
    if (bStillThere) DropTestDatabase(*server, database);
    EXPECT_TRUE(bDeleted);
    EXPECT_FALSE(bStillThere);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Account " + database + " is deleted."});
    EXPECT_FALSE(IsDBOpen()) << "the open account was closed first";
    // The server password was typed into the dialog, and the settings file must not contain it.
    EXPECT_EQ(IniText().find(server->password), std::string::npos);
}

TEST_F(AccountCommandsTest, UpgradeRebuildsAVersion340AccountAndCopiesItsDataBack)
{
    CTestUserFolder user;
    // Two steps: the current template is labelled 340 here and then changed below to resemble such
    // an account.
    const std::string path = MakeAccount("old.edb", 340);
    {
        // Version 340 held the passwords in the clear.
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(path));
        pConn->Execute("UPDATE Empl SET EmplPass=?", {_variant_t(kPassword)});
        // Two customers, counted again after the upgrade as proof that the rows came back.
        CAccountBuilder(pConn).Cust("C1").Cust("C2");
        // Made before the money lines were indexed by the goods page.
        pConn->Execute("DROP INDEX IX_GatheringDtl_SaleOutCode");
        pConn->Execute("DROP INDEX IX_PaymentDtl_PurcInCode");
        // The user's own report template, kept in the account only.
        pConn->Execute("INSERT INTO _vqys_CustomReportList (Title,Notes,LayOut) VALUES (?,?,?)",
                       {_variant_t("Visit sheet"), _variant_t("mine"),
                        _variant_t::FromBytes(kTemplateBytes, sizeof kTemplateBytes)});
    }
    // The text of the table before the upgrade, bytes included, to be compared with the text
    // afterwards.
    std::string customTemplates;
    {
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(path));
        customTemplates = TableText(pConn, "_vqys_CustomReportList", "Title");
    }
    const auto backups = []
    {
        int n = 0;
        // rfind with position 0 can match at the start alone, so this counts the entries whose
        // name begins with "Upgrade-"; the comparison adds 1 or 0.
        for (const auto& entry : std::filesystem::directory_iterator(AfxGetUserFolder().str()))
            n += entry.path().filename().string().rfind("Upgrade-", 0) == 0;
        return n;
    };

    // A wrong password is refused before anything is touched.
    AnswerAccount(path, "wang", "wrong");
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    EXPECT_FALSE(Commands().OpenAccount());
    EXPECT_EQ(Boxes().back(), "The user name or password is wrong. Please try again.");
    // No backup means that the upgrade had not begun: the password is checked first, although the
    // user had already agreed to the update.
    EXPECT_EQ(backups(), 0);

    // The version message, Yes to the update, and a deliberate Yes to
    // overwriting the old file (Enter would answer No there).
    AnswerAccount(path, "wang", kPassword);
    // The answers in the order of the boxes; one too few would leave the overwrite question at its
    // default No.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDYES);
    ASSERT_TRUE(Commands().OpenAccount());
    const std::vector<std::string> boxes = Boxes();
    // At least the three questions and messages answered above; the indexing that follows relies
    // on it.
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "Update your account?");
    EXPECT_EQ(boxes.back(), "Success Import Data!");
    // The user who agreed to the upgrade is logged in to the rebuilt account.
    EXPECT_EQ(m_app.GetUserCode(), "wang");
    EXPECT_EQ(backups(), 0) << "the backup is deleted once everything was copied back";

    ConnectionPtr pConn = m_app.GetConnection();
    Recordset rs;
    rs.Open("SELECT AccountVer FROM UserInfo", pConn);
    EXPECT_EQ(static_cast<long>(rs.GetCollect("AccountVer")), 360);
    rs.Open("SELECT COUNT(*) AS n FROM Cust", pConn);
    EXPECT_EQ(static_cast<long>(rs.GetCollect("n")), 2);
    rs.Open("SELECT EmplPass FROM Empl WHERE Code='li'", pConn);
    // The password went in as clear text and must now be stored in a form that VerifyPassword()
    // accepts.
    EXPECT_TRUE(VerifyPassword(static_cast<CString>(rs.GetCollect("EmplPass")), kPassword));
    EXPECT_EQ(TableText(pConn, "_vqys_CustomReportList", "Title"), customTemplates);
    // All the indexes of the schema are looked for, not just the two dropped above, since a
    // rebuilt account should have the complete set.
    const std::vector<CString> indexes = ListIndexes(pConn);
    for (const CAccountIndex& index : CAccountSchema::GetIndexes())
        EXPECT_NE(std::find(indexes.begin(), indexes.end(), index.strName), indexes.end())
            << index.strName;
}

TEST_F(AccountCommandsTest, ServerAccountBackupIsAFileAccountWithTheSameRows)
{
    const std::optional<PgTestServer> server = PgTestServerFromEnvironment();
    FAB_REQUIRE_PG_SERVER(server);
    const std::string database = UniqueTestDatabase();
    CreateFromTemplateAccount(FixtureAccountSeed(), *server, database);
    const CString strServer = (server->host + ":" + server->port).c_str();
    {
        auto pConn = std::make_shared<Connection>();
        pConn->Open(server->ConnectionString(database), server->user.c_str(),
                    server->password.c_str());
        pConn->Execute("UPDATE Empl SET EmplPass=?", {_variant_t(EncodePassword(kPassword))});
        // One sale line with the order, customer and material it refers to, so related tables have
        // rows that belong together.
        CAccountBuilder(pConn).Cust("C1").Cust("C2").Mate("M1").SaleOrder("S1").SaleLine("S1", "M1",
                                                                                         3, 2);
        // A user-defined dialog with its stored layout.
        pConn->Execute("INSERT INTO _vqys_FormTemplateList (Title) VALUES ('Visits')");
        // The layout table is made by the same function the program has for it, so its columns are
        // those that the backup expects.
        pConn->Execute(LayoutTableSql("Layout_Visits"));
        pConn->Execute("INSERT INTO Layout_Visits (ID,Caption) VALUES (5,'When')");
        // Sale Order's layout as the designer saved it differs from the
        // default layout a new file account gets; a form registered under a
        // code of its own; the user's own report template.
        pConn->Execute("DELETE FROM Form_2");
        pConn->Execute(
            "INSERT INTO Form_2 (ID,Caption,RuntimeClass,FieldType,FieldName,"
            "LayoutAlign,X1,Y1,W1,H1,bStatic,bObjWnd,nTabGroup) VALUES "
            "(248,'Order no.','CPrintEdit',2,'Code',1,'37%','11.4235%','68','16',1,1,-1),"
            "(250,'Customer','CPrintEdit',2,'CustCode',0,'10','40','90','16',0,1,2)");
        pConn->Execute("INSERT INTO FormList (Code,Title,Notes) VALUES ('54','Visit Page','mine')");
        pConn->Execute(LayoutTableSql("Form_54"));
        // Inserted as 9 and then 3, against the order of the IDs. The later comparison goes by
        // SortID and would show rows that were copied in another order.
        pConn->Execute("INSERT INTO Form_54 (ID,Caption,RuntimeClass,X1,W1) VALUES "
                       "(9,'Visitor','CDBEdit','10','120'),(3,'Date','CDBDateTime','10%','80')");
        pConn->Execute("INSERT INTO _vqys_CustomReportList (Title,Notes,LayOut) VALUES (?,?,?)",
                       {_variant_t("Visit sheet"), _variant_t("mine"),
                        _variant_t::FromBytes(kTemplateBytes, sizeof kTemplateBytes)});
        // Tables users made, one with more rows than the others.
        pConn->Execute("CREATE TABLE UserMade (ID int, Note VARCHAR(20), Amount money, "
                       "Made datetime, Pic image, Done bit)");
        // Three rows with a doubled quote, which stores "It's", a fraction, a time of day and a
        // NULL: values that a copy by way of text can easily change.
        for (long n = 1; n <= 3; ++n)
            pConn->Execute("INSERT INTO UserMade (ID,Note,Amount,Made,Pic,Done) VALUES "
                           "(?,'It''s',2.5,'2007-04-16 08:30:00',NULL,1)",
                           {_variant_t(n)});
        // Stays empty here and gets its row from the call that follows.
        pConn->Execute("CREATE TABLE UserNotes (Code VARCHAR(10) NOT NULL, Body text)");
        // Every other table gets a row, so a table left out shows.
        FillEveryEmptyTable(pConn);
    }
    // Backed up from the program's connection, connected by the backup
    // itself when it is not open.
    const std::string target = m_dir.Path("server-backup.edb");
    // The program has no account open at this point, so the connection has to be made by the
    // backup from the values passed in.
    const BOOL bDone =
        CAccountCommands::BackupAccount(strServer, server->user.c_str(), server->password.c_str(),
                                        database.c_str(), "Admin", "", "SQLSERVER", target.c_str());
    const std::vector<std::string> boxes = Boxes();
    std::map<std::string, long> serverCounts;
    // On the server unquoted names are stored in lower case, which is why the count is looked up
    // as "usermade" below.
    for (const std::string& table : TableNames(m_app.GetConnection()))
        serverCounts[table] = RowCount(m_app.GetConnection(), table);
    // A table with the column that orders its rows. These are compared by content, the others by
    // their number of rows.
    const std::pair<const char*, const char*> layouts[] = {{"FormList", "ID"},
                                                           {"Form_2", "SortID"},
                                                           {"Form_54", "SortID"},
                                                           {"_vqys_CustomReportList", "Title"},
                                                           {"_vqys_ReportTemplateList", "Title"},
                                                           {"UserMade", "ID"}};
    std::map<std::string, std::string> serverLayouts;
    for (const auto& [pszTable, pszOrder] : layouts)
        serverLayouts[pszTable] = TableText(m_app.GetConnection(), pszTable, pszOrder);
    // Ends the program's session, which would otherwise keep the server from dropping the
    // database. What is needed from it has been copied into the two maps by now.
    m_app.GetDatabase().Close();
    DropTestDatabase(*server, database);
    // Waits until the database is dropped, because a failed ASSERT leaves the test at once. The
    // boxes are printed with it, as they give the reason.
    ASSERT_TRUE(bDone) << ::testing::PrintToString(boxes);
    EXPECT_GE(serverCounts.size(), 93u) << "the schema's tables at least";
    EXPECT_EQ(serverCounts["usermade"], 3);

    // The backup opens as an account and holds every table with its rows.
    // The rows are counted on a plain connection: the program's connection
    // sees its own (empty) statement tables in place of the account's.
    CAccountCreator creator;
    // Logs in with the password set on the server, so the stored passwords have to be in the
    // backup too.
    ASSERT_TRUE(creator.OpenDB("", "", "", target.c_str(), "Admin", kPassword, "ACCESS"));
    auto pBackup = std::make_shared<Connection>();
    pBackup->Open(SqliteConnectionString(target));
    for (const auto& [table, nRows] : serverCounts)
    {
        SCOPED_TRACE(table);
        // An empty table on the server would make the comparison below pass without proving that
        // its rows are copied.
        EXPECT_GT(nRows, 0);
        // The names are in the server's lower case; SQLite compares table names without regard to
        // case and finds them.
        EXPECT_EQ(RowCount(pBackup, table), nRows);
    }
    pBackup->Close();
    // Content and not just number: the text holds all the columns, so a lost NULL, a cut byte
    // string or a changed order shows.
    for (const auto& [pszTable, pszOrder] : layouts)
        EXPECT_EQ(TableText(m_app.GetConnection(), pszTable, pszOrder), serverLayouts[pszTable])
            << pszTable;
}

TEST_F(AccountCommandsTest, AServerBackupThatCannotCopyATableNamesItAndFails)
{
    const std::optional<PgTestServer> server = PgTestServerFromEnvironment();
    FAB_REQUIRE_PG_SERVER(server);
    const std::string database = UniqueTestDatabase();
    CreateFromTemplateAccount(FixtureAccountSeed(), *server, database);
    const CString strServer = (server->host + ":" + server->port).c_str();
    {
        auto pConn = std::make_shared<Connection>();
        pConn->Open(server->ConnectionString(database), server->user.c_str(),
                    server->password.c_str());
        // A user's table whose column name no copy can write.
        pConn->Execute("CREATE TABLE \"Odd Table\" (ID int)");
    }
    const std::string target = m_dir.Path("failed-backup.edb");
    // The database is not dropped until the boxes are read and the connection is closed; the
    // checks come after that, so a failure leaves nothing on the server.
    EXPECT_FALSE(CAccountCommands::BackupAccount(strServer, server->user.c_str(),
                                                 server->password.c_str(), database.c_str(),
                                                 "Admin", "", "SQLSERVER", target.c_str()));
    const std::vector<std::string> boxes = Boxes();
    m_app.GetDatabase().Close();
    DropTestDatabase(*server, database);
    ASSERT_EQ(boxes.size(), 1u);
    // Compares the beginning alone: the list of tables, then the line for this one. The reason
    // after the colon is left open.
    EXPECT_EQ(boxes[0].rfind("These tables were not copied completely: Odd Table\nOdd Table: ", 0),
              0u)
        << boxes[0];
}

TEST_F(AccountCommandsTest, DataImportCopiesTheSourceThenAsksForANewLogin)
{
    const std::string target = MakeAccount("target.edb");
    const std::string source = MakeAccount("source.edb");
    {
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(source));
        // One customer and one supplier in the source; the customer is what the test counts in the
        // target at the end.
        CAccountBuilder(pConn).Cust("C1").Supp("P1");
    }
    Open(target);

    // Cancel in the source dialog changes nothing.
    m_dialogs.PushCommand(CAccountDlg::IDC_CANCEL);
    EXPECT_FALSE(Commands().DataImport());
    EXPECT_TRUE(Boxes().empty());

    // Two dialogs in a row: the login to the source, then the new login to the target that the
    // import ends with.
    AnswerAccount(source, "wang", kPassword);
    AnswerAccount(target);
    EXPECT_TRUE(Commands().DataImport());
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Import data will cost some minute, Please wait...",
                                        "Success Import Data!", "Please re-login the system."}));
    EXPECT_TRUE(IsDBOpen());
    EXPECT_EQ(m_app.GetDBName(), target.c_str());
    Recordset rs;
    rs.Open("SELECT COUNT(*) AS n FROM Cust", m_app.GetConnection());
    // Read through the connection of the new login, so the imported row is in the account and not
    // just in the session that copied it.
    EXPECT_EQ(static_cast<long>(rs.GetCollect("n")), 1);
    const std::vector<std::string> calls = m_pFrame->TakeCalls();
    // The menu is rebuilt with a database open both at the beginning and at the end. The requests
    // in between are not compared.
    EXPECT_EQ(calls.front(), "Menu open");
    EXPECT_EQ(calls.back(), "Menu open");
}
