// A delivery editor on one station while another station works on the same
// page, on a fresh account of each provider: a save that meets the page
// checked, stopped, finished or deleted meanwhile is refused and keeps the
// edits; a transaction that cannot begin or commit saves nothing and leaves
// no transaction open; and many rounds of saving against checking,
// unchecking and deleting leave the stock, the order and the customer as
// the checked pages say.
#include "FormTest.h"
#include "MainSubTest.h"

#include "forms/LayoutTable.h"
#include "forms/MultiMainSubView.h"
#include "grid/GridClasses.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "posting/SaleOutCheck.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/fixtures/OtherStation.h"
#include "ui/UiClasses.h"

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

class CDeliveryView : public CMultiMainSubViewEx
{
public:
    CDeliveryView()
    {
        m_strTableName = "InOut";
        m_strKeyFieldName = "Code";
        m_nRightsByte = 5;
    }
};

// Passes every box on as before, and first lets the other station go on:
// it gives up its lock the moment the editor reports that it could not get
// it.
class CGoOnAtABox : public CMessageBoxPresenter
{
public:
    explicit CGoOnAtABox(COtherStation& station)
        : m_station(station), m_pPrevious(AfxSetMessageBoxPresenter(this))
    {
    }
    ~CGoOnAtABox() override { AfxSetMessageBoxPresenter(m_pPrevious); }
    int Show(const CMessageBoxRequest& request) override
    {
        m_station.Go();
        AfxSetMessageBoxPresenter(m_pPrevious);
        const int nAnswer = AfxShowMessageBox(request);
        AfxSetMessageBoxPresenter(this);
        return nAnswer;
    }

private:
    COtherStation& m_station;
    CMessageBoxPresenter* m_pPrevious;
};

// The delivery list of the other station: its grid deletes the selected
// pages with their lines.
class CDeliveryList : public CWnd, public IGridListOwner
{
};

CString PageCode(int n)
{
    CString str;
    str.Format("D%02d", n);
    return str;
}

class StationSaveTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterTestLineGrids();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        App().GetAllowment()[5] = 0xFF;
        // Stock W1 holds 100 of M (lot L1, valued 100); customer C1 owes
        // 1,000; sale order SO1 sells M at 2.
        Build()
            .Stock("W1")
            .Cust("C1", 1000)
            .Mate("M", {.price = 1, .total = 100})
            .Lot("M", "L1", 100, 1)
            .OnHand("W1", "M", "L1", 100)
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO1", "M", 1000, 2);
        ASSERT_EQ(CreateLayoutTable("Layout_Delivery"), 1);
        const std::vector<CLayoutRowSpec> rows = {
            {.nID = 248, .pszCaption = "Code", .pszField = "Code"},
            {.nID = 256, .pszCaption = "Notes", .pszField = "Notes", .y1 = "40", .y2 = "40"},
            {.nID = 201,
             .pszCaption = "Lines",
             .pszClass = "CTestLineGrid",
             .y1 = "80",
             .y2 = "80",
             .w2 = "500",
             .h2 = "200"},
        };
        for (const CLayoutRowSpec& row : rows)
            Build().Row(LayoutRowInsertSql("Layout_Delivery"), LayoutRowValues(row));
    }
    void TearDown() override
    {
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }

    // Deliveries D01 .. Dnn of SO1, each taking one M from W1.
    void Deliveries(int nPages)
    {
        for (int n = 1; n <= nPages; ++n)
            Build()
                .StockPage(PageCode(n), {.typeCode = "2", .outStock = "W1"})
                .StockLine(PageCode(n), "M", "L1", 1);
        Exec("UPDATE InOut SET PageCode='SO1'");
        Exec("UPDATE InOutDtl SET WP='AllWP'");
    }

    CDeliveryView& View()
    {
        m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                        nullptr, nullptr);
        m_pView = new CDeliveryView; // owned by its window
        m_pView->m_strFormTitle = "Delivery";
        EXPECT_TRUE(m_pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600),
                                    &m_host, 1));
        m_pView->OnInitialUpdate();
        RunUntilIdle();
        return *m_pView;
    }
    CDLDBGrid& Lines() { return *dynamic_cast<CDLDBGrid*>(m_pView->GetDlgItem(201)); }
    // Opens the page and types a new quantity into its line and new notes.
    void Edit(const CString& strCode, const char* pszQty, const char* pszNotes)
    {
        m_pView->SetAddNewMode(FALSE);
        m_pView->SetCode(strCode, FALSE);
        m_pView->ShowRecord();
        RunUntilIdle();
        ASSERT_FALSE(m_pView->IsReadOnly()) << strCode.str();
        ASSERT_EQ(Lines().GetRowCount(), 1) << strCode.str();
        EditCell(Lines(), 0, 3, pszQty, GridRowChanged);
        TypeInto(*m_pView, 256, pszNotes);
        RunUntilIdle();
    }
    std::string StoredPage(const CString& strCode)
    {
        return Text("SELECT COALESCE(InOut.Notes, '') || '/' || CAST(CAST(InOutDtl.Qty AS int) AS "
                    "varchar(20)) FROM InOut JOIN InOutDtl ON InOutDtl.InOutCode=InOut.Code "
                    "WHERE InOut.Code='" +
                    strCode + "'");
    }
    int Level() { return Conn()->GetTransactionLevel(); }
    // The application connection again, waiting at most nMilliseconds for
    // another program's lock on an SQLite account.
    void ShortBusyTimeout(int nMilliseconds)
    {
        CString strConnection;
        strConnection.Format("%sBusy Timeout=%d;", Account().ConnectionString().GetString(),
                             nMilliseconds);
        ASSERT_TRUE(App().GetDatabase().Open(strConnection, Account().User(),
                                             Account().Password()));
    }

    CEditorHostWnd m_host;
    CDeliveryView* m_pView = nullptr;
};

// The other station changes the page inside a transaction and holds its
// locks a moment: the editor's save waits for them and then sees the page
// as the other station left it.
TEST_P(StationSaveTest, APageCheckedStoppedFinishedOrDeletedMeanwhileIsNotSaved)
{
    struct CCase
    {
        const char* pszWhat;
        std::function<bool(const CString&)> change; // on the other station
        const char* pszMessage;
        std::string stored; // notes / line quantity afterwards
    };
    auto statement = [](const char* pszSql)
    {
        return [pszSql](const CString& strCode)
        {
            CString strSql;
            strSql.Format(pszSql, strCode.GetString());
            GetDBApp()->GetConnection()->Execute(strSql);
            return true;
        };
    };
    const CCase cases[] = {
        {"checked", [](const CString& strCode) { return CheckSaleOut("InOut", strCode, 1) == 1; },
         "Page D01 has been checked since it was opened; nothing was saved.", "/1"},
        {"stopped", statement("UPDATE InOut SET Checked=-1 WHERE Code='%s'"),
         "Page D02 has been stopped since it was opened; nothing was saved.", "/1"},
        {"finished", statement("UPDATE InOut SET Checked=2 WHERE Code='%s'"),
         "Page D03 has been finished since it was opened; nothing was saved.", "/1"},
        {"deleted", statement("DELETE FROM InOut WHERE Code='%s'"),
         "The record D04 has been deleted since it was opened; nothing was saved.", "<no row>"},
    };
    Deliveries(4);
    View();
    int n = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        const CString strCode = PageCode(++n);
        Edit(strCode, "5", "mine");
        COtherStation other(Account(), App(),
                            [&](COtherStation& station)
                            {
                                ConnectionPtr pConnection = GetDBApp()->GetConnection();
                                pConnection->BeginTrans();
                                const bool bDone = c.change(strCode);
                                station.Signal();
                                COtherStation::Sleep(300);
                                pConnection->CommitTrans();
                                return bDone ? 0 : 1;
                            });
        ASSERT_TRUE(other.WaitForSignal()) << "the station ended with " << other.Join();
        EXPECT_EQ(m_pView->Save(), 0);
        EXPECT_EQ(other.Join(), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
        EXPECT_EQ(Level(), 0);
        EXPECT_EQ(StoredPage(strCode), c.stored);
        // The edits stay in the editor.
        EXPECT_TRUE(m_pView->IsRecordModified());
        EXPECT_EQ(Lines().GetRowState(0), GridRowChanged);
        EXPECT_STREQ(Lines().GetCellText(0, 3), "5");
    }
    // The check went through whole: one M left W1 for C1.
    EXPECT_EQ(Number("SELECT OutQty FROM OnHand"), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl"), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1002);
}

// The commit is refused (on SQLite another program still reads the file
// when the save wants to write it; on the server a deferred rule refuses
// the page): the save fails, nothing of it stays, the connection is outside
// any transaction, and the next save works.
TEST_P(StationSaveTest, ACommitThatFailsSavesNothingAndLeavesNoTransactionOpen)
{
    Deliveries(2);
    View();
    Edit(PageCode(1), "5", "taken");
    std::unique_ptr<COtherStation> pReader;
    if (IsPostgres())
    {
        Exec("CREATE FUNCTION RefuseAtCommit() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE "
             "EXCEPTION ''refused at commit''; END'");
        Exec("CREATE CONSTRAINT TRIGGER RefuseTaken AFTER UPDATE ON InOut DEFERRABLE INITIALLY "
             "DEFERRED FOR EACH ROW WHEN (NEW.Notes = 'taken') EXECUTE FUNCTION RefuseAtCommit()");
    }
    else
    {
        const std::string strFile = Account().DBName().str();
        pReader = std::make_unique<COtherStation>(
            Account(), App(),
            [&](COtherStation& station)
            {
                sqlite3* db = nullptr;
                sqlite3_stmt* stmt = nullptr;
                if (sqlite3_open_v2(strFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                        SQLITE_OK ||
                    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
                    sqlite3_prepare_v2(db, "SELECT Code FROM InOut", -1, &stmt, nullptr) !=
                        SQLITE_OK ||
                    sqlite3_step(stmt) != SQLITE_ROW)
                    return 1;
                station.Signal(); // reading: the file cannot be written
                station.WaitForGo();
                sqlite3_finalize(stmt);
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                return 0;
            });
        ASSERT_TRUE(pReader->WaitForSignal());
        ShortBusyTimeout(300);
    }
    EXPECT_EQ(m_pView->Save(), 0);
    EXPECT_EQ(TakeBoxes().size(), 1u); // the provider's refusal
    EXPECT_EQ(Level(), 0);
    if (pReader)
    {
        pReader->Go();
        EXPECT_EQ(pReader->Join(), 0);
    }
    else
        Exec("DROP TRIGGER RefuseTaken ON InOut");
    EXPECT_EQ(StoredPage(PageCode(1)), "/1");
    EXPECT_TRUE(m_pView->IsRecordModified());

    // Later work is not swallowed by a transaction left open.
    EXPECT_EQ(m_pView->Save(), 1);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(StoredPage(PageCode(1)), "taken/5");
    EXPECT_TRUE(TakeBoxes().empty());
}

// The transaction cannot begin (on SQLite another program holds the write
// lock longer than the editor waits, and gives it up right after; on the
// server the connection was lost): the save ends there and writes nothing,
// even where the statements alone would have gone through.
TEST_P(StationSaveTest, ASaveWhoseTransactionCannotBeginWritesNothing)
{
    Deliveries(1);
    View();
    Edit(PageCode(1), "5", "mine");
    std::unique_ptr<COtherStation> pWriter;
    if (IsPostgres())
    {
        Recordset rs;
        rs.Open("SELECT pg_backend_pid() AS pid", Conn());
        const long nPid = static_cast<long>(rs.GetCollect("pid"));
        rs.Close();
        Account().OpenAnother()->Execute(CString("SELECT pg_terminate_backend(") +
                                         CString(std::to_string(nPid).c_str()) + ")");
    }
    else
    {
        pWriter = std::make_unique<COtherStation>(
            Account(), App(),
            [](COtherStation& station)
            {
                ConnectionPtr pConnection = GetDBApp()->GetConnection();
                pConnection->BeginTrans(); // the write lock
                station.Signal();
                station.WaitForGo();
                pConnection->RollbackTrans();
                return 0;
            });
        ShortBusyTimeout(300);
        ASSERT_TRUE(pWriter->WaitForSignal());
    }
    {
        std::unique_ptr<CGoOnAtABox> pGoOn;
        if (pWriter) pGoOn = std::make_unique<CGoOnAtABox>(*pWriter);
        EXPECT_EQ(m_pView->Save(), 0);
    }
    if (pWriter)
    {
        pWriter->Go(); // in case no box came
        EXPECT_EQ(pWriter->Join(), 0);
    }
    EXPECT_EQ(TakeBoxes().size(), 1u); // why the transaction could not begin
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(StoredPage(PageCode(1)), "/1");
    EXPECT_TRUE(m_pView->IsRecordModified());

    EXPECT_EQ(m_pView->Save(), 1);
    EXPECT_EQ(StoredPage(PageCode(1)), "mine/5");
}

// One station edits and saves each page while the other checks it, checks
// and unchecks it, or deletes it, both at once; whatever wins, the stock,
// the lot, the order and the customer agree with the pages left checked.
TEST_P(StationSaveTest, SavesAgainstChecksUnchecksAndDeletesKeepTheBooksRight)
{
    constexpr int kRounds = 12;
    Deliveries(kRounds);
    View();
    COtherStation other(
        Account(), App(),
        [&](COtherStation& station)
        {
            CEditorHostWnd list;
            list.CreateEx(0, AfxRegisterWndClass(0), "list", WS_POPUP, 0, 0, 400, 300, nullptr,
                          nullptr);
            CDeliveryList owner;
            owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_CHILD, CRect(0, 0, 400, 300),
                           &list, 1);
            CDLDBGrid grid;
            grid.Create(CRect(0, 0, 400, 300), &owner, 100, "Deliveries");
            grid.AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "InOut");
            grid.AddKeyField(0);
            grid.SQLText = "SELECT Code FROM InOut";
            grid.TableName = "InOut";
            grid.OrderBy = "Code";
            ConnectionPtr pConnection = GetDBApp()->GetConnection();
            auto check = [&](const CString& strCode, int nDirection)
            {
                pConnection->BeginTrans();
                if (CheckSaleOut("InOut", strCode, nDirection) == 1)
                    pConnection->CommitTrans();
                else
                    pConnection->RollbackTrans();
            };
            for (int n = 1; n <= kRounds; ++n)
            {
                if (!station.WaitForGo()) return 1;
                const CString strCode = PageCode(n);
                switch (n % 3)
                {
                case 0:
                    check(strCode, 1);
                    break;
                case 1:
                    check(strCode, 1);
                    check(strCode, -1);
                    break;
                default:
                    grid.Requery();
                    grid.ClearSelection();
                    grid.SetCurRow(-1);
                    for (int r = 0; r < grid.GetRowCount(); ++r)
                        if (grid.GetCellText(r, 0) == strCode) grid.SelectRow(r, TRUE);
                    m_boxes.PushAnswer(IDYES);
                    grid.DeleteSelectedRecords();
                    break;
                }
                station.Signal();
            }
            return 0;
        });
    for (int n = 1; n <= kRounds; ++n)
    {
        CString strQty;
        strQty.Format("%d", 2 + n % 4);
        Edit(PageCode(n), strQty, "mine");
        other.Go();
        COtherStation::Sleep((n * 7) % 20); // now one, now the other first
        m_pView->Save();
        ASSERT_TRUE(other.WaitForSignal());
    }
    EXPECT_EQ(other.Join(), 0);
    EXPECT_EQ(Level(), 0);
    TakeBoxes();

    const double dPosted = Number("SELECT COALESCE(SUM(InOutDtl.Qty), 0) FROM InOutDtl JOIN InOut "
                                  "ON InOut.Code=InOutDtl.InOutCode WHERE InOut.Checked=1");
    EXPECT_GT(dPosted, 0);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 100 - dPosted);
    EXPECT_EQ(Number("SELECT OutQty FROM OnHand"), dPosted);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 100 - dPosted);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl"), dPosted);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1000 + 2 * dPosted);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode NOT IN (SELECT Code FROM "
                     "InOut)"),
              0);
}

} // namespace

FAB_BUSINESS_PROVIDERS(StationSaveTest);
