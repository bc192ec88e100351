// A delivery editor on one station while another station works on the same
// page, on a fresh account of each provider: a save that meets the page
// checked, stopped, finished or deleted meanwhile is refused and keeps the
// edits; a transaction that cannot begin or commit saves nothing and leaves
// no transaction open; and many rounds of saving against checking,
// unchecking and deleting leave the stock, the order and the customer as
// the checked pages say.
#include "FormTest.h"
#include "MainSubTest.h"

#include "common/business/PageLines.h"
#include "common/business/PageTotal.h"
#include "common/db/SqlExec.h"
#include "common/tests/DatabaseLog.h"
#include "forms/LayoutTable.h"
#include "forms/MultiMainSubView.h"
#include "grid/GridClasses.h"
#include "grid/tests/ImportScript.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "posting/SaleOutCheck.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/fixtures/OtherStation.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "ui/UiClasses.h"
#include "ui/frames/ViewHooks.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <sys/stat.h>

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
        RegisterUiResources();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        App().GetAllowment()[5] = 0xFF;
        // Stock W1 holds 100 of M (lot L1, valued 100); customer C1 owes
        // 1,000; sale order SO1 sells M at 2.
        Build()
            .Stock("W1")
            .Cust("C1", 1000)
            .CustOpening("C1", 1000)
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
        if (m_host2.m_hWnd) m_host2.DestroyWindow();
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
        m_pView = MakeView(m_host);
        return *m_pView;
    }
    CDLDBGrid& Lines() { return *dynamic_cast<CDLDBGrid*>(m_pView->GetDlgItem(201)); }
    // A second editor window of this program, in a host of its own.
    CDeliveryView* SecondView() { return MakeView(m_host2); }
    // An editor window in the host.
    CDeliveryView* MakeView(CEditorHostWnd& host)
    {
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                      nullptr, nullptr);
        auto* pView = new CDeliveryView; // owned by its window
        pView->m_strFormTitle = "Delivery";
        EXPECT_TRUE(pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600),
                                  &host, 1));
        pView->OnInitialUpdate();
        RunUntilIdle();
        return pView;
    }
    // Runs work with pView as the editor the helpers type into.
    void On(CDeliveryView* pView, const std::function<void()>& work)
    {
        std::swap(m_pView, pView);
        work();
        std::swap(m_pView, pView);
    }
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
    // Opens the page as stored, typing nothing.
    void Open(const CString& strCode)
    {
        m_pView->SetAddNewMode(FALSE);
        m_pView->SetCode(strCode, FALSE);
        m_pView->ShowRecord();
        RunUntilIdle();
        ASSERT_FALSE(m_pView->IsReadOnly()) << strCode.str();
    }
    // Types into a line's cell and leaves it: the grid writes the line.
    BOOL Type(int nRow, int nCol, const char* pszText, int nState)
    {
        EditCell(Lines(), nRow, nCol, pszText, nState);
        const BOOL bTaken = Lines().OnCellCommitted(nRow);
        RunUntilIdle();
        return bTaken;
    }
    // The other station does its work in a transaction of its own, which
    // it commits when the work says it was done, and ends.
    void OnOtherStation(const std::function<bool()>& work, bool bMustBeDone = true)
    {
        COtherStation other(Account(), App(),
                            [&](COtherStation&)
                            {
                                ConnectionPtr pConnection = GetDBApp()->GetConnection();
                                pConnection->BeginTrans();
                                const bool bDone = work();
                                if (bDone)
                                    pConnection->CommitTrans();
                                else
                                    pConnection->RollbackTrans();
                                return bDone ? 0 : 1;
                            });
        const int nStatus = other.Join();
        EXPECT_TRUE(nStatus == 0 || (!bMustBeDone && nStatus == 1))
            << "the other station's work ended with " << nStatus;
    }
    void OtherStationChecks(const CString& strCode, int nDirection)
    {
        OnOtherStation([&]() { return CheckSaleOut("InOut", strCode, nDirection) == 1; });
    }
    void OtherStationRuns(const CString& strSql)
    {
        OnOtherStation(
            [&]()
            {
                GetDBApp()->GetConnection()->Execute(strSql);
                return true;
            });
    }
    // Material/lot = quantity for every line of the page, in that order.
    std::vector<std::string> LotLines(const CString& strCode)
    {
        return Column("SELECT MateCode || '/' || Lot || '=' || CAST(CAST(Qty AS int) AS "
                      "varchar(20)) FROM InOutDtl WHERE InOutCode='" +
                      strCode + "' ORDER BY MateCode, Lot");
    }
    // Material = quantity for every line of the page, in material order.
    std::vector<std::string> StoredLines(const CString& strCode)
    {
        return Column("SELECT MateCode || '=' || CAST(CAST(Qty AS int) AS varchar(20)) FROM "
                      "InOutDtl WHERE InOutCode='" +
                      strCode + "' ORDER BY MateCode");
    }
    std::string StoredPage(const CString& strCode)
    {
        return Text("SELECT COALESCE(InOut.Notes, '') || '/' || CAST(CAST(InOutDtl.Qty AS int) AS "
                    "varchar(20)) FROM InOut JOIN InOutDtl ON InOutDtl.InOutCode=InOut.Code "
                    "WHERE InOut.Code='" +
                    strCode + "'");
    }
    int Level() { return Conn()->GetTransactionLevel(); }
    // Starts a new page in the editor, as New does.
    void NewPage()
    {
        m_pView->SetAddNewMode(TRUE);
        m_pView->SetCode("", FALSE);
        m_pView->ShowRecord();
        RunUntilIdle();
    }
    // Types the code over the page's code; bLeave leaves the field.
    void TypeCode(const CString& strCode, bool bLeave)
    {
        TypeInto(*m_pView, kKeyFieldCtrlId, strCode);
        if (bLeave) m_pView->SendMessage(WM_CHECKCODEUNIQUE, 0, kKeyFieldCtrlId);
        RunUntilIdle();
    }
    CString ShownCode()
    {
        CString strShown;
        m_pView->GetDlgItem(kKeyFieldCtrlId)->GetWindowText(strShown);
        return strShown;
    }
    // Adds a line of the material (lot L1) with the quantity and leaves it:
    // the grid writes it.
    BOOL AddLine(const char* pszMate, const char* pszQty)
    {
        if (Lines().GetRowCount() == 0 ||
            Lines().GetRowState(Lines().GetRowCount() - 1) != GridRowBlank)
            if (!Lines().AddRow()) return FALSE;
        const int nNew = Lines().GetRowCount() - 1;
        Lines().SetCellText(nNew, 0, pszMate);
        Lines().SetCellText(nNew, 1, "L1");
        return Type(nNew, 3, pszQty, GridRowAdded);
    }
    // Types the quantity into the new page's first line, or into a new line
    // of N when it has none.
    void TypeQuantityIntoNewPage(int nQty)
    {
        CString strQty;
        strQty.Format("%d", nQty);
        if (Lines().GetRowCount() > 0 && Lines().GetRowState(0) != GridRowBlank)
            Type(0, 3, strQty, GridRowChanged);
        else
            AddLine("N", strQty);
        m_pView->SetRecordModified(TRUE);
    }
    // How a code typed over a new page's own reaches it: the field left, a
    // line written at once (or first one the grid refuses, whose write is
    // rolled back), or the page saved at once.
    enum class Take
    {
        FieldLeft,
        LineWritten,
        LineRefusedFirst,
        Saved,
    };
    // This editor starts a new page, takes the code for it as take says,
    // types a line of 7 N and saves: the page holds that line alone, and
    // the books reconcile.
    void SavesANewPageWithItsOwnLine(const CString& strCode, Take take)
    {
        NewPage();
        TypeCode(strCode, take == Take::FieldLeft);
        if (take == Take::LineRefusedFirst)
        {
            EXPECT_FALSE(AddLine("NONE", "1"));
            EXPECT_EQ(TakeBoxes(),
                      std::vector<std::string>{"Line 1: material 'NONE' is not found!"});
        }
        if (take == Take::Saved)
        {
            m_pView->SetRecordModified(TRUE);
            EXPECT_EQ(m_pView->Save(), 1);
            EXPECT_TRUE(StoredLines(strCode).empty());
            Open(strCode);
        }
        EXPECT_TRUE(AddLine("N", "7"));
        EXPECT_EQ(m_pView->Save(), 1);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(StoredLines(strCode), std::vector<std::string>{"N=7"});
        EXPECT_EQ(Level(), 0);
        EXPECT_TRUE(AccountReconciles(Conn()));
    }
    // Another program on the account starts a new page, types the code
    // over the one proposed and leaves the field, and writes a line of M
    // and one of N; then it is killed, as a crash or a power cut ends it,
    // before its page was saved.
    void OtherProgramDiesTyping(const CString& strCode)
    {
        COtherStation other(Account(), App(),
                            [&](COtherStation& station)
                            {
                                // Once this program holds its codes again
                                // (its connection was opened anew).
                                if (!station.WaitForGo()) return 1;
                                NewPage();
                                TypeCode(strCode, true);
                                const bool bWritten = AddLine("M", "1") && AddLine("N", "2");
                                station.Signal();
                                if (bWritten) ::raise(SIGKILL);
                                return 1;
                            });
        other.Go();
        ASSERT_TRUE(other.WaitForSignal());
        EXPECT_EQ(other.Join(), -1) << "the other program wrote its lines and was killed";
        ASSERT_EQ(StoredLines(strCode), (std::vector<std::string>{"M=1", "N=2"}));
    }
    // Imports a sheet of lines (material, lot, work procedure, quantity)
    // into the page's grid through its context-menu command.
    void ImportLines(const std::vector<std::vector<const char*>>& lines)
    {
        std::vector<std::vector<const char*>> rows = {{"Material", "Lot", "WP", "Qty"}};
        rows.insert(rows.end(), lines.begin(), lines.end());
        const std::string path = m_dir.Path("lines" + std::to_string(++m_nSheets) + ".xlsx");
        WriteTestSheet(path, "Sheet1", rows);
        QueueImportAnswers(m_dialogs, path);
        Lines().SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
        RunUntilIdle();
    }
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
    CEditorHostWnd m_host2;
    CDialogScript m_dialogs;
    TempFolder m_dir;
    int m_nSheets = 0;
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
        {"deleted",
         [&](const CString& strCode)
         {
             // As the list deletes a page: with its lines.
             return statement("DELETE FROM InOut WHERE Code='%s'")(strCode) &&
                    statement("DELETE FROM InOutDtl WHERE InOutCode='%s'")(strCode);
         },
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
        // The header's edits stay in the editor. The lines of a page no
        // longer open show what is stored (its check posted them); those of
        // a deleted record stay as typed.
        EXPECT_TRUE(m_pView->IsRecordModified());
        const bool bClosed = n <= 3;
        EXPECT_EQ(Lines().GetRowState(0), bClosed ? GridRowLoaded : GridRowChanged);
        EXPECT_EQ(atof(Lines().GetCellText(0, 3)), bClosed ? 1 : 5);
        // A page no longer open is shown in its state: stamped, its fields
        // read-only, nothing to save and no question when it is left.
        const int kStates[] = {1, -1, 2, 0};
        EXPECT_EQ(m_pView->GetChecked(), kStates[n - 1]);
        EXPECT_EQ(m_pView->IsReadOnly(), bClosed);
        EXPECT_EQ((m_pView->GetDlgItem(256)->GetStyle() & ES_READONLY) != 0, bClosed);
        EXPECT_EQ(m_pView->HasUnsavedChanges(), !bClosed);
    }
    // The check went through whole: one M left W1 for C1.
    EXPECT_EQ(Number("SELECT OutQty FROM OnHand"), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl"), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1002);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A page open in this editor is checked, stopped or finished on the other
// station: every line write of this editor is refused with the save's
// message, a cell left, a row added and a row deleted alike; nothing
// reaches the page, the lines show what is stored and the editor shows the
// page in its state, stamped and read-only. Each write meets the page
// closed anew, after the other station opened it again and this editor
// loaded it open. Unchecked again, the page leaves the books as they were.
TEST_P(StationSaveTest, ALineWriteOnAPageNoLongerOpenIsRefusedAndShowsWhatIsStored)
{
    struct CCase
    {
        const char* pszWhat;
        const char* pszClose; // the other station's statement, or a check
        const char* pszOpen;  // its statement that opens the page again, or an uncheck
        int nState;
        const char* pszMessage;
    };
    const CCase cases[] = {
        {"checked", nullptr, nullptr, 1,
         "Page D01 has been checked since it was opened; nothing was saved."},
        {"stopped", "UPDATE InOut SET Checked=-1 WHERE Code='D02'",
         "UPDATE InOut SET Checked=0 WHERE Code='D02'", -1,
         "Page D02 has been stopped since it was opened; nothing was saved."},
        {"finished", "UPDATE InOut SET Checked=2 WHERE Code='D03'",
         "UPDATE InOut SET Checked=0 WHERE Code='D03'", 2,
         "Page D03 has been finished since it was opened; nothing was saved."},
    };
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    Deliveries(3);
    View();
    int n = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        const CString strCode = PageCode(++n);
        enum class Write
        {
            CellLeft,
            RowAdded,
            RowDeleted
        };
        for (const Write write : {Write::CellLeft, Write::RowAdded, Write::RowDeleted})
        {
            SCOPED_TRACE(static_cast<int>(write));
            if (write != Write::CellLeft)
            {
                if (c.pszOpen)
                    OtherStationRuns(c.pszOpen);
                else
                    OtherStationChecks(strCode, -1);
            }
            Open(strCode);
            const CString strShown = Lines().GetCellText(0, 3);
            if (c.pszClose)
                OtherStationRuns(c.pszClose);
            else
                OtherStationChecks(strCode, 1);

            if (write == Write::CellLeft)
            {
                EXPECT_FALSE(Type(0, 3, "10", GridRowChanged));
            }
            else if (write == Write::RowAdded)
            {
                ASSERT_NE(Lines().AddRow(), nullptr);
                const int nNew = Lines().GetRowCount() - 1;
                Lines().SetCellText(nNew, 1, "L1");
                EXPECT_FALSE(Type(nNew, 0, "N", GridRowAdded));
            }
            else
            {
                Lines().SelectRow(0, TRUE);
                Lines().DeleteSelectedRows();
                RunUntilIdle();
            }
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
            EXPECT_EQ(Lines().GetRowCount() > 0 ? Lines().GetCellText(0, 3) : CString(), strShown);
            EXPECT_EQ(Lines().GetRowState(0), GridRowLoaded);
            EXPECT_EQ(StoredLines(strCode), std::vector<std::string>{"M=1"});
            EXPECT_EQ(Level(), 0);
            // The editor shows the page closed: stamped and read-only, with
            // nothing left to save.
            EXPECT_EQ(m_pView->GetChecked(), c.nState);
            EXPECT_TRUE(m_pView->IsReadOnly());
            EXPECT_NE(m_pView->GetDlgItem(256)->GetStyle() & ES_READONLY, 0u);
            EXPECT_FALSE(m_pView->HasUnsavedChanges());
            m_pView->SetRecordModified(FALSE);
        }
    }
    EXPECT_EQ(Number("SELECT OutQty FROM OnHand WHERE MateCode='M'"), 1);
    OtherStationChecks(PageCode(1), -1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE MateCode='M'"), 100);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1000);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A code typed over the page's own that another page holds (a checked
// one or an open one) is refused when the field is left: the field gets its last free
// code back and the next line goes there, never to the other page. A code
// another station takes after it was typed refuses the line write itself.
TEST_P(StationSaveTest, ACodeAnotherPageHoldsNeverTakesThePagesLines)
{
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    Deliveries(3);
    OtherStationChecks(PageCode(1), 1);
    View();
    struct CCase
    {
        bool bNew;          // a new page, else D03 as stored
        const char* pszTyped;
    };
    const CCase cases[] = {{true, "D01"}, {true, "D02"}, {false, "D01"}, {false, "D02"}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.bNew ? "new page, " : "D03, ") + c.pszTyped);
        CString strOwn = PageCode(3);
        if (c.bNew)
        {
            m_pView->SetAddNewMode(TRUE);
            m_pView->SetCode("", FALSE);
            m_pView->ShowRecord();
            RunUntilIdle();
            // A free code typed first is the one the field gets back.
            strOwn = "N1";
            TypeInto(*m_pView, kKeyFieldCtrlId, strOwn);
            m_pView->SendMessage(WM_CHECKCODEUNIQUE, 0, kKeyFieldCtrlId);
        }
        else
            Open(strOwn);
        TypeInto(*m_pView, kKeyFieldCtrlId, c.pszTyped);
        m_pView->SendMessage(WM_CHECKCODEUNIQUE, 0, kKeyFieldCtrlId);
        RunUntilIdle();
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(std::string("'") + c.pszTyped + "' exists already"),
                  std::string::npos)
            << boxes[0];
        CString strShown;
        m_pView->GetDlgItem(kKeyFieldCtrlId)->GetWindowText(strShown);
        EXPECT_EQ(strShown, strOwn);
        EXPECT_EQ(Lines().GetLinkValue(0), strOwn);

        // The next line goes to this page.
        if (c.bNew)
        {
            if (Lines().GetRowCount() == 0)
            {
                ASSERT_NE(Lines().AddRow(), nullptr);
            }
            const int nNew = Lines().GetRowCount() - 1;
            Lines().SetCellText(nNew, 0, "N");
            Lines().SetCellText(nNew, 1, "L1");
            EXPECT_TRUE(Type(nNew, 3, "7", GridRowAdded));
        }
        else
            EXPECT_TRUE(Type(0, 3, "7", GridRowChanged));
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(StoredLines(strOwn), std::vector<std::string>{c.bNew ? "N=7" : "M=7"});
        EXPECT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=1"});
        EXPECT_EQ(StoredLines(PageCode(2)), std::vector<std::string>{"M=1"});
        m_pView->OnRestore();
        RunUntilIdle();
        TakeBoxes();
        EXPECT_EQ(Level(), 0);
        ASSERT_TRUE(AccountReconciles(Conn()));
    }

    // A free code taken by another station after it was typed: the line
    // write holds that code's record, finds it another page's and is
    // refused; the field gets back the page's own code.
    Open(PageCode(3));
    TypeInto(*m_pView, kKeyFieldCtrlId, "D09");
    m_pView->SendMessage(WM_CHECKCODEUNIQUE, 0, kKeyFieldCtrlId);
    RunUntilIdle();
    ASSERT_EQ(Lines().GetLinkValue(0), "D09");
    OtherStationRuns("INSERT INTO InOut (Code, TypeCode, OutStock) VALUES ('D09', '2', 'W1')");
    EXPECT_FALSE(Type(0, 3, "6", GridRowChanged));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The code D09 belongs to another record; "
                                                    "nothing was written under it. This page "
                                                    "keeps its code D03."});
    CString strShown;
    m_pView->GetDlgItem(kKeyFieldCtrlId)->GetWindowText(strShown);
    EXPECT_EQ(strShown, PageCode(3));
    EXPECT_EQ(Lines().GetLinkValue(0), PageCode(3));
    EXPECT_TRUE(StoredLines("D09").empty());
    EXPECT_EQ(StoredLines(PageCode(3)), std::vector<std::string>{"M=1"});
    EXPECT_EQ(Level(), 0);

    // The checked page's uncheck takes back what its check posted.
    OtherStationChecks(PageCode(1), -1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE MateCode='M'"), 100);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1000);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Another program wrote lines of a new page and was killed before it saved
// the page. Its lines are no page's: this editor, taking their code for its
// own new page (the field left, a line written at once, also after a first
// line the grid refused, or saved at once), removes them first, and the
// page it saves holds its own line alone.
TEST_P(StationSaveTest, TheLinesOfAPageNeverSavedGoToNoPageThatTakesItsCode)
{
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    View();
    const struct
    {
        const char* pszCode;
        Take take;
    } cases[] = {{"D07", Take::FieldLeft},
                 {"D08", Take::LineWritten},
                 {"D09", Take::LineRefusedFirst},
                 {"D10", Take::Saved}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCode);
        OtherProgramDiesTyping(c.pszCode);
        SavesANewPageWithItsOwnLine(c.pszCode, c.take);
    }
}

// A program ended from outside while a new page is typed in it (SIGTERM:
// a kill, the desktop's log-out; SIGHUP: its session hung up) ends as a
// close does, with nobody to ask: its loop ends, the page's lines are
// removed and its number given back, and it ends with status 0. A page
// typed later under the same code holds its own line alone.
TEST_P(StationSaveTest, AProgramEndedBySignalWhileANewPageIsTypedLeavesNoLine)
{
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    View();
    const struct
    {
        int nSignal;
        const char* pszCode;
    } cases[] = {{SIGTERM, "D07"}, {SIGHUP, "D08"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nSignal);
        COtherStation other(Account(), App(),
                            [&](COtherStation& station)
                            {
                                AfxCatchEndSignals();
                                NewPage();
                                TypeCode(c.pszCode, true);
                                const bool bWritten = AddLine("M", "1") && AddLine("N", "2") &&
                                                      StoredLines(c.pszCode).size() == 2;
                                station.Signal();
                                if (!bWritten) return 1;
                                AfxInstallAppLoop()->Run(App());
                                return AfxCaughtEndSignal() == c.nSignal ? 0 : 2;
                            });
        ASSERT_TRUE(other.WaitForSignal());
        ASSERT_EQ(::kill(other.Pid(), c.nSignal), 0);
        EXPECT_EQ(other.Join(), 0) << "the program ended as a close ends it";
        EXPECT_TRUE(StoredLines(c.pszCode).empty());
        EXPECT_TRUE(AccountReconciles(Conn()));
        SavesANewPageWithItsOwnLine(c.pszCode, Take::FieldLeft);
    }
}

// The hold file of an SQLite account cannot be used (a folder in its place;
// as well a file another user made for himself alone, or an immutable one)
// while this program types a new page: another program's login removes no
// line (it cannot tell whose lines they are, and says so in the log), and
// its New is refused with a word; this page is saved with its line.
TEST_P(StationSaveTest, HoldsThatCannotBeReadRemoveNoLineAndRefuseNew)
{
    if (IsPostgres()) GTEST_SKIP() << "an SQLite account's hold file";
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    View();
    NewPage();
    const CString strCode = m_pView->GetCode();
    ASSERT_FALSE(strCode.IsEmpty());
    ASSERT_TRUE(AddLine("N", "7"));
    const std::string holds = Account().DBName().str() + "-holds";
    COtherStation other(Account(), App(),
                        [&](COtherStation& station)
                        {
                            if (!station.WaitForGo()) return 1;
                            ClearDatabaseLog();
                            if (RemoveLinesWithoutPage()) return 2;
                            if (StoredLines(strCode) != std::vector<std::string>{"N=7"}) return 3;
                            if (DatabaseLogText().find("cannot be read") == std::string::npos)
                                return 4;
                            TakeBoxes();
                            On(SecondView(), [&] { NewPage(); });
                            const std::vector<std::string> boxes = TakeBoxes();
                            for (const std::string& box : boxes)
                                std::fprintf(stderr, "box: %s\n", box.c_str());
                            if (boxes.size() != 1 || boxes[0].rfind("No new page can be made now: "
                                                                    "the file that keeps two users "
                                                                    "from making the same page "
                                                                    "cannot be used. Nothing was "
                                                                    "written.",
                                                                    0) != 0)
                                return 5;
                            return 0;
                        });
    // This program holds its code on the file it opened; the other one
    // finds a folder.
    ASSERT_EQ(::rename(holds.c_str(), (holds + ".kept").c_str()), 0);
    ASSERT_EQ(::mkdir(holds.c_str(), 0700), 0);
    other.Go();
    EXPECT_EQ(other.Join(), 0) << "1: no go, 2: the login's sweep did not fail, 3: it removed "
                                  "the line, 4: nothing logged, 5: New was not refused";
    ::rmdir(holds.c_str());
    ::rename((holds + ".kept").c_str(), holds.c_str());
    EXPECT_EQ(StoredLines(strCode), std::vector<std::string>{"N=7"});
    m_pView->SetRecordModified(TRUE);
    EXPECT_EQ(m_pView->Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(StoredLines(strCode), std::vector<std::string>{"N=7"});
    EXPECT_EQ(Level(), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Lines of a new page removed under it by another program (one that did
// not ask whether the code was held, as an earlier version's login did):
// the save says so and writes nothing; the page shows what stands, and the
// lines typed again are saved with it.
TEST_P(StationSaveTest, ASaveOfANewPageWhoseLinesWereRemovedSaysSoAndWritesNothing)
{
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    View();
    NewPage();
    const CString strCode = m_pView->GetCode();
    ASSERT_FALSE(strCode.IsEmpty());
    ASSERT_TRUE(AddLine("N", "7"));
    OtherStationRuns("DELETE FROM InOutDtl WHERE InOutCode=" + SqlQuote(strCode));
    m_pView->SetRecordModified(TRUE);
    EXPECT_EQ(m_pView->Save(), 0);
    CString strExpected;
    strExpected.Format("Lines of page %s were removed by another user before it was saved; "
                       "nothing was saved. The page now shows the lines that are stored: type "
                       "the missing ones again and save.",
                       strCode.GetString());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strExpected.GetString()});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM InOut WHERE Code=" + SqlQuote(strCode)), "0");
    EXPECT_EQ(Level(), 0);
    int nShown = 0;
    for (int nRow = 0; nRow < Lines().GetRowCount(); ++nRow)
        if (Lines().GetRowState(nRow) != GridRowBlank) ++nShown;
    EXPECT_EQ(nShown, 0) << "the page shows the lines that stand";
    EXPECT_TRUE(AddLine("N", "5"));
    EXPECT_EQ(m_pView->Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(StoredLines(strCode), std::vector<std::string>{"N=5"});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Two new pages in two programs: the code one has taken for its new page
// (lines under it, the page not saved yet) is refused to the other, whether
// it leaves the field, writes a line at once or saves at once; its field
// gets back the code it had, and its line goes there. Each page then holds
// its own line.
TEST_P(StationSaveTest, ACodeAnotherWindowMakesANewPageUnderIsRefused)
{
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    View();
    const struct
    {
        const char* pszOther;
        const char* pszOwn;
        Take take;
    } cases[] = {{"D07", "N1", Take::FieldLeft},
                 {"D08", "N2", Take::LineWritten},
                 {"D09", "N3", Take::Saved}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszOther);
        COtherStation other(Account(), App(),
                            [&](COtherStation& station)
                            {
                                NewPage();
                                TypeCode(c.pszOther, true);
                                const bool bWritten = AddLine("M", "1");
                                station.Signal();
                                if (!bWritten || !station.WaitForGo()) return 1;
                                return m_pView->Save() == 1 ? 0 : 2;
                            });
        ASSERT_TRUE(other.WaitForSignal());
        NewPage();
        TypeCode(c.pszOwn, true);
        TypeCode(c.pszOther, c.take == Take::FieldLeft);
        CString strExpected;
        strExpected.Format("Another window is making a new page under the code %s; nothing was "
                           "written under it. This page keeps its code %s.",
                           c.pszOther, c.pszOwn);
        if (c.take == Take::LineWritten)
            EXPECT_FALSE(AddLine("N", "7"));
        else if (c.take == Take::Saved)
        {
            m_pView->SetRecordModified(TRUE);
            EXPECT_EQ(m_pView->Save(), 0);
        }
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strExpected.GetString()});
        EXPECT_EQ(ShownCode(), c.pszOwn);
        EXPECT_EQ(Lines().GetLinkValue(0), c.pszOwn);
        if (c.take != Take::LineWritten || Lines().GetRowState(0) != GridRowAdded)
            EXPECT_TRUE(AddLine("N", "7"));
        else
            EXPECT_TRUE(Type(0, 3, "7", GridRowAdded));
        EXPECT_EQ(StoredLines(c.pszOther), std::vector<std::string>{"M=1"});
        other.Go();
        EXPECT_EQ(other.Join(), 0) << "the other program saved its page";
        EXPECT_EQ(m_pView->Save(), 1);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(StoredLines(c.pszOther), std::vector<std::string>{"M=1"});
        EXPECT_EQ(StoredLines(c.pszOwn), std::vector<std::string>{"N=7"});
        EXPECT_EQ(Level(), 0);
        ASSERT_TRUE(AccountReconciles(Conn()));
    }
}

// A line write let through under a checked delivery (written here by a
// statement of its own, where no guard stands): the reconciliation names the
// page with its customer and its material while the page is checked, and
// again once the other station has unchecked it from the changed line.
TEST_P(StationSaveTest, TheReconciliationNamesAPageWhoseLineWasWrittenAfterItsCheck)
{
    using ::testing::Contains;
    Deliveries(1);
    OtherStationChecks(PageCode(1), 1);
    ASSERT_EQ(Number("SELECT Checked FROM InOut WHERE Code='D01'"), 1);
    ASSERT_TRUE(AccountReconciles(Conn()));
    Exec("UPDATE InOutDtl SET Qty=10 WHERE InOutCode='D01'");
    Exec("UPDATE InOut SET Total=20 WHERE Code='D01'");
    std::vector<std::string> problems = ReconciliationProblems(Conn());
    EXPECT_THAT(problems, Contains("customer C1: stock page D01 (kind 2) is checked, its "
                                   "RevAccTrans rows move 2.00 but the page books 20.00"));
    EXPECT_THAT(problems, Contains("stock page D01 (kind 2), material M: its journal took out 1 "
                                   "but its lines hold 10"));

    OtherStationChecks(PageCode(1), -1);
    ASSERT_EQ(Number("SELECT Checked FROM InOut WHERE Code='D01'"), 0);
    problems = ReconciliationProblems(Conn());
    EXPECT_THAT(problems, Contains("customer C1: stock page D01 (kind 2) is not checked, but its "
                                   "RevAccTrans rows move -18.00 where they cancel out to 0.00"));
    EXPECT_THAT(problems, Contains("stock page D01 (kind 2), material M: its journal took out -9 "
                                   "but it is not checked"));
    EXPECT_FALSE(AccountReconciles(Conn()));
}

// A cell write refused because the other station checked the page leaves
// nothing of this station unsaved: closing asks no question and says
// nothing. Notes typed in the header are still unsaved; closing asks, and
// their save is refused with the save's message.
TEST_P(StationSaveTest, ARefusedLineWriteLeavesNothingToSaveButTheHeaderEdits)
{
    const std::string strChecked = "Page D01 has been checked since it was opened; nothing was saved.";
    Deliveries(1);
    View();
    Open(PageCode(1));
    OtherStationChecks(PageCode(1), 1);
    // The typing reaches the editor before the cell is left.
    EditCell(Lines(), 0, 3, "10", GridRowChanged);
    RunUntilIdle();
    ASSERT_TRUE(m_pView->IsRecordModified());
    EXPECT_FALSE(Lines().OnCellCommitted(0));
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strChecked});
    EXPECT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=1"});
    EXPECT_FALSE(m_pView->IsRecordModified());
    EXPECT_EQ(m_pView->SaveModified(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>()) << "closing asks nothing";

    OtherStationChecks(PageCode(1), -1);
    Open(PageCode(1));
    TypeInto(*m_pView, 256, "mine");
    OtherStationChecks(PageCode(1), 1);
    EXPECT_FALSE(Type(0, 3, "10", GridRowChanged));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strChecked});
    EXPECT_TRUE(m_pView->IsRecordModified()) << "the notes are not saved";
    m_boxes.PushAnswer(IDYES);
    EXPECT_EQ(m_pView->SaveModified(), 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{
                               "The data is not saved. Save it before going on?", strChecked}));
    EXPECT_EQ(StoredPage(PageCode(1)), "/1");
    EXPECT_EQ(Level(), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A quantity typed into a line and left with Tab after the other station
// checked the page: the refusal closes the cell, which shows the stored
// quantity again, and the page shows read-only, so digits typed next go
// nowhere and closing asks nothing.
TEST_P(StationSaveTest, ACellRefusedByAPageCheckedMeanwhileClosesShowingWhatIsStored)
{
    const std::string strChecked =
        "Page D01 has been checked since it was opened; nothing was saved.";
    Deliveries(1);
    View();
    Open(PageCode(1));
    CDLDBGrid& g = Lines();
    const CString strStored = g.GetCellText(0, 3);
    OtherStationChecks(PageCode(1), 1);
    auto deliver = []
    {
        for (int n = 0; n < 3; ++n)
        {
            PumpWaitingMessages();
            RunUntilIdle();
        }
    };
    g.SetFocus();
    g.SetCurCell(0, 3);
    deliver();
    TypeText("10");
    deliver();
    PressKey(VK_TAB);
    deliver();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strChecked});
    CWnd* pEditor = g.GetColumnEditor(3);
    ASSERT_NE(pEditor, nullptr);
    EXPECT_FALSE(pEditor->IsWindowVisible()) << "the refused cell is closed";
    EXPECT_EQ(g.GetCellText(0, 3), strStored);
    EXPECT_TRUE(m_pView->IsReadOnly()) << "the page shows as checked";

    TypeText("55");
    deliver();
    PressKey(VK_TAB);
    deliver();
    EXPECT_FALSE(pEditor->IsWindowVisible());
    EXPECT_EQ(g.GetCellText(0, 3), strStored);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=1"});
    EXPECT_EQ(m_pView->SaveModified(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>()) << "closing asks nothing";
    EXPECT_EQ(Level(), 0);

    OtherStationChecks(PageCode(1), -1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// No on a page whose line this editor wrote and the other station checked
// meanwhile writes nothing, and says the page holds this window's line
// change: the check posted the line as it stood, and its uncheck takes back
// exactly that.
TEST_P(StationSaveTest, NoOnAPageCheckedElsewhereWritesNothing)
{
    Deliveries(1);
    View();
    Open(PageCode(1));
    ASSERT_TRUE(Type(0, 3, "5", GridRowChanged));
    ASSERT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=5"});
    ASSERT_TRUE(m_pView->IsRecordModified());
    OtherStationChecks(PageCode(1), 1);
    EXPECT_EQ(Number("SELECT OutQty FROM OnHand"), 5);

    m_pView->OnRestore();
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Page D01 was checked by another user with this window's "
                                       "unsaved line changes in it; they could not be undone. "
                                       "Uncheck the page to correct them."});
    EXPECT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=5"});
    EXPECT_EQ(Level(), 0);
    EXPECT_FALSE(m_pView->IsRecordModified());
    EXPECT_TRUE(m_pView->IsReadOnly()) << "the page shows as checked";

    OtherStationChecks(PageCode(1), -1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 100);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1000);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Lines imported from a workbook go through the page's guard as typed lines
// do: into a page another station checked meanwhile none is written (the
// import stops at its first line with the save's message); into an open
// page they are written, and No takes them off again.
TEST_P(StationSaveTest, AnImportWritesLinesOnlyUnderAPageThatIsStillOpen)
{
    const char* const pszCaution = "Caution: Select the correct sheet name and header line.";
    Build().Mate("N", {.price = 1}).Lot("N", "L1", 0, 1);
    Deliveries(2);
    View();
    Open(PageCode(1));
    OtherStationChecks(PageCode(1), 1);
    ImportLines({{"N", "L1", "AllWP", "4"}, {"N", "L1", "AllWP", "6"}});
    EXPECT_EQ(
        TakeBoxes(),
        (std::vector<std::string>{
            pszCaution, "Page D01 has been checked since it was opened; nothing was saved."}));
    EXPECT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=1"});
    EXPECT_EQ(Level(), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));

    Open(PageCode(2));
    ImportLines({{"N", "L1", "AllWP", "4"}});
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{pszCaution, "Finish import from Excel!"}));
    EXPECT_EQ(StoredLines(PageCode(2)), (std::vector<std::string>{"M=1", "N=4"}));
    m_pView->OnRestore();
    RunUntilIdle();
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(StoredLines(PageCode(2)), std::vector<std::string>{"M=1"});

    OtherStationChecks(PageCode(1), -1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE MateCode='M'"), 100);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1000);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// No puts back the lines this editor wrote since the page was loaded, and
// leaves the lines the other station saved meanwhile: a line it changed and
// a line it added stay.
TEST_P(StationSaveTest, NoPutsBackOnlyTheLinesThisStationWrote)
{
    Build()
        .Mate("N", {.price = 1})
        .Mate("P", {.price = 1})
        .StockPage("D01", {.typeCode = "2", .outStock = "W1"})
        .StockLine("D01", "M", "L1", 1)
        .StockLine("D01", "N", "L1", 2);
    View();
    Open("D01");
    ASSERT_EQ(Lines().GetRowCount(), 2);
    ASSERT_TRUE(Type(0, 3, "5", GridRowChanged));
    OtherStationRuns("UPDATE InOutDtl SET Qty=4 WHERE InOutCode='D01' AND MateCode='N'");
    OtherStationRuns("INSERT INTO InOutDtl (InOutCode, MateCode, Lot, WP, Qty) VALUES ('D01', "
                     "'P', 'L1', 'AllWP', 3)");
    ASSERT_EQ(StoredLines("D01"), (std::vector<std::string>{"M=5", "N=4", "P=3"}));

    m_pView->OnRestore();
    RunUntilIdle();
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(StoredLines("D01"), (std::vector<std::string>{"M=1", "N=4", "P=3"}));
    EXPECT_FALSE(m_pView->IsRecordModified());
    EXPECT_EQ(Lines().GetRowCount(), 3) << "the lines as stored now";
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A line this editor wrote and the other station then changed or deleted
// is the other station's: No leaves it as that station saved it and names
// it, and puts back the line only this editor touched.
TEST_P(StationSaveTest, NoLeavesALineAnotherStationChangedSinceThisOneWroteItAndNamesIt)
{
    struct CCase
    {
        const char* pszWhat;
        const char* pszOther; // the other station's statement
        std::vector<std::string> after;
    };
    const CCase cases[] = {
        {"changed", "UPDATE InOutDtl SET Qty=7 WHERE InOutCode='D01' AND MateCode='M'",
         {"M=7", "N=2"}},
        {"deleted", "DELETE FROM InOutDtl WHERE InOutCode='D01' AND MateCode='M'", {"N=2"}},
    };
    Build().Mate("N", {.price = 1}).StockPage("D01", {.typeCode = "2", .outStock = "W1"});
    View();
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        Exec("DELETE FROM InOutDtl");
        Build().StockLine("D01", "M", "L1", 1).StockLine("D01", "N", "L1", 2);
        Open("D01");
        ASSERT_EQ(Lines().GetRowCount(), 2);
        ASSERT_TRUE(Type(0, 3, "5", GridRowChanged));
        ASSERT_TRUE(Type(1, 3, "6", GridRowChanged));
        OtherStationRuns(c.pszOther);

        m_pView->OnRestore();
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                                   "Page D01: lines another user changed or deleted after this "
                                   "window wrote them stay as that user left them: M"});
        EXPECT_EQ(StoredLines("D01"), c.after);
        EXPECT_FALSE(m_pView->IsRecordModified());
        EXPECT_EQ(Level(), 0);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A put-back whose first statement fails says so, writes nothing and keeps
// the editor's edits; the next No puts the line back.
TEST_P(StationSaveTest, APutBackThatFailsSaysSoAndKeepsTheEdits)
{
    Deliveries(1);
    View();
    Open(PageCode(1));
    ASSERT_TRUE(Type(0, 3, "5", GridRowChanged));
    Connection::FailStatementAfter(1);
    m_pView->OnRestore();
    RunUntilIdle();
    Connection::FailStatementAfter(0);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(),
              "The lines of page D01 could not be put back as last saved; nothing was changed.");
    EXPECT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=5"});
    EXPECT_TRUE(m_pView->IsRecordModified());
    EXPECT_EQ(Level(), 0);

    m_pView->OnRestore();
    RunUntilIdle();
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(StoredLines(PageCode(1)), std::vector<std::string>{"M=1"});
    EXPECT_FALSE(m_pView->IsRecordModified());
    EXPECT_TRUE(AccountReconciles(Conn()));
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
    EXPECT_TRUE(AccountReconciles(Conn()));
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
    EXPECT_TRUE(AccountReconciles(Conn()));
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
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// This editor types quantities, imports lines, answers No and saves while
// the other station checks and unchecks the same pages and changes the
// line this editor changed, in an order each fixed seed draws; it also
// starts new pages and types another page's code (checked or open) over the
// code of the page it shows, stored or new, before it types a line, and
// types a second line of a page's material in another lot. A second
// window of this program makes new pages too, and this editor types the
// code that window's new page holds (refused, its lines stay that page's);
// that window is closed unsaved or ended as the program's end ends it; and
// another program types a new page and is killed before it saves it, and
// this editor takes that page's code, or the next login removes its lines.
// After every step the books reconcile and no line stands under a code that
// neither a page nor a window holds. A failure names its seed and step.
TEST_P(StationSaveTest, EditsNoAndChecksOnTwoStationsKeepTheBooks)
{
    constexpr unsigned kSeeds[] = {1, 2, 3};
    constexpr int kSteps = 20;
    // A new page's lines and the imported ones take N; M and N also stand
    // in lot L2.
    Build()
        .Mate("N", {.price = 1, .total = 120})
        .Lot("N", "L1", 100, 1)
        .Lot("N", "L2", 20, 1)
        .OnHand("W1", "N", "L1", 100)
        .OnHand("W1", "N", "L2", 20)
        .Lot("M", "L2", 20, 1)
        .OnHand("W1", "M", "L2", 20)
        .Row("UPDATE Mate SET Total=120 WHERE Code='M'")
        .SaleLine("SO1", "N", 1000, 2);
    Deliveries(3);
    View();
    CDeliveryView* pSecond = nullptr;
    std::vector<std::string> secondLines; // what the second window's new page wrote
    int nDead = 0;
    for (const unsigned nSeed : kSeeds)
    {
        std::mt19937 random(nSeed);
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            const CString strCode = PageCode(1 + static_cast<int>(random() % 3));
            const int nAction = static_cast<int>(random() % 15);
            const int nQty = 1 + static_cast<int>(random() % 5);
            SCOPED_TRACE(::testing::Message() << "seed " << nSeed << ", step " << nStep
                                              << ", action " << nAction << " on "
                                              << strCode.str());
            std::printf("seed %u step %d: action %d on %s\n", nSeed, nStep, nAction,
                        strCode.GetString());
            switch (nAction)
            {
            case 0: // this editor opens the page (declining what it held)
                if (m_pView->IsRecordModified()) m_pView->OnRestore();
                m_pView->SetAddNewMode(FALSE);
                m_pView->SetCode(strCode, FALSE);
                m_pView->ShowRecord();
                break;
            case 1: // and types a quantity into the page it shows, whatever
                    // the other station did to it since
            case 6: // the same after typing another page's code over the
                    // page's own and leaving the field
                if (nAction == 6 && !m_pView->IsReadOnly())
                {
                    TypeInto(*m_pView, kKeyFieldCtrlId, strCode);
                    m_pView->SendMessage(WM_CHECKCODEUNIQUE, 0, kKeyFieldCtrlId);
                    RunUntilIdle();
                }
                if (!m_pView->IsReadOnly() && !m_pView->GetCode().IsEmpty())
                {
                    CString strQty;
                    strQty.Format("%d", nQty);
                    if (Lines().GetRowCount() > 0 && Lines().GetRowState(0) != GridRowBlank)
                        Type(0, 3, strQty, GridRowChanged);
                    else if (m_pView->IsAddNewMode() &&
                             (Lines().GetRowCount() > 0 || Lines().AddRow()))
                    {
                        Lines().SetCellText(0, 0, "N");
                        Lines().SetCellText(0, 1, "L1");
                        Type(0, 3, strQty, GridRowAdded);
                    }
                    m_pView->SetRecordModified(TRUE);
                }
                break;
            case 2: // No
                m_pView->OnRestore();
                break;
            case 3: // a new page is declined rather than saved: it has no kind
                if (m_pView->IsAddNewMode())
                    m_pView->OnRestore();
                else
                    m_pView->Save();
                break;
            case 7: // a new page (declining what it held)
                if (m_pView->IsRecordModified()) m_pView->OnRestore();
                m_pView->SetAddNewMode(TRUE);
                m_pView->SetCode("", FALSE);
                m_pView->ShowRecord();
                break;
            case 8: // imports a line into the page it shows
                if (!m_pView->IsReadOnly() && !m_pView->GetCode().IsEmpty())
                {
                    CString strQty;
                    strQty.Format("%d", nQty);
                    ImportLines({{"N", "L1", "AllWP", strQty.GetString()}});
                }
                break;
            case 10: // the second window starts a new page and writes a line
            case 11: // this editor types the code of the second window's new
                     // page (started first when it has none) over its own:
                     // refused, both keep their own lines
            if (nAction == 10 || !pSecond || !pSecond->IsAddNewMode())
            {
                if (!pSecond) pSecond = SecondView();
                CString strQty;
                strQty.Format("%d", nQty);
                On(pSecond,
                   [&]
                   {
                       if (m_pView->IsRecordModified()) m_pView->OnRestore();
                       NewPage();
                       secondLines.clear();
                       if (!m_pView->GetCode().IsEmpty() && AddLine("N", strQty))
                           secondLines.push_back("N=" + strQty.str());
                   });
                if (nAction == 10) break;
            }
            {
                const CString strOther =
                    pSecond && pSecond->IsAddNewMode() ? pSecond->GetCode() : CString();
                if (strOther.IsEmpty() || m_pView->IsReadOnly()) break;
                const CString strOwn = m_pView->GetCode();
                TypeCode(strOther, true);
                EXPECT_EQ(ShownCode(), strOwn);
                EXPECT_EQ(Lines().GetLinkValue(0), strOwn);
                if (m_pView->IsAddNewMode() && !strOwn.IsEmpty())
                {
                    TypeQuantityIntoNewPage(nQty);
                }
                EXPECT_EQ(StoredLines(strOther), secondLines);
                break;
            }
            case 12: // the second window is closed before its new page is
                     // saved: No, or the program's end, which asks nothing
                if (pSecond)
                {
                    const CString strOther = pSecond->IsAddNewMode() ? pSecond->GetCode() : "";
                    if (nQty % 2)
                    {
                        m_boxes.PushAnswer(IDNO);
                        pSecond->CloseView();
                    }
                    else
                        pSecond->SendMessage(WM_ENDSESSION, TRUE, 0);
                    RunUntilIdle();
                    m_host2.DestroyWindow();
                    pSecond = nullptr;
                    secondLines.clear();
                    if (!strOther.IsEmpty())
                    {
                        EXPECT_TRUE(StoredLines(strOther).empty());
                    }
                }
                break;
            case 13: // another program types a new page and is killed before
                     // it saves it; this editor (declining what it held)
                     // takes the code for a new page and types a line, or
                     // the next login removes the lines
            {
                CString strDead;
                strDead.Format("K%02d", ++nDead);
                OtherProgramDiesTyping(strDead);
                if (nQty % 2)
                {
                    if (m_pView->IsRecordModified()) m_pView->OnRestore();
                    NewPage();
                }
                if (m_pView->IsAddNewMode() && !m_pView->IsReadOnly() && nQty % 2)
                {
                    TypeCode(strDead, true);
                    EXPECT_EQ(ShownCode(), strDead);
                    EXPECT_TRUE(StoredLines(strDead).empty());
                    TypeQuantityIntoNewPage(nQty);
                }
                else
                {
                    EXPECT_TRUE(RemoveLinesWithoutPage());
                    EXPECT_TRUE(StoredLines(strDead).empty());
                }
                break;
            }
            case 9: // both stations change the first line, then No
                if (!m_pView->IsReadOnly() && Lines().GetRowCount() > 0 &&
                    !m_pView->GetCode().IsEmpty())
                {
                    CString strQty;
                    strQty.Format("%d", nQty);
                    Type(0, 3, strQty, GridRowChanged);
                    CString strOther;
                    strOther.Format("UPDATE InOutDtl SET Qty=%d WHERE InOutCode='%s' AND "
                                    "MateCode='M' AND InOutCode IN (SELECT Code FROM InOut WHERE "
                                    "Checked=0)",
                                    nQty + 1, m_pView->GetCode().GetString());
                    OtherStationRuns(strOther);
                    m_pView->OnRestore();
                }
                break;
            case 14: // a second line of the first line's material, in lot L2
                if (!m_pView->IsReadOnly() && !m_pView->GetCode().IsEmpty() &&
                    Lines().GetRowCount() > 0 && Lines().GetRowState(0) != GridRowBlank)
                {
                    const CString strMate = Lines().GetCellText(0, 0);
                    const CString strPage = m_pView->GetCode();
                    std::vector<std::string> lines = LotLines(strPage);
                    const int nRow = Lines().GetRowCount();
                    if (!Lines().AddRow()) break;
                    CString strQty;
                    strQty.Format("%d", nQty);
                    // Each cell is written as it is left; a line the page
                    // holds already is refused at its material.
                    if (Type(nRow, 0, strMate, GridRowAdded) &&
                        Type(nRow, 1, "L2", GridRowChanged) &&
                        Type(nRow, 3, strQty, GridRowChanged))
                    {
                        lines.push_back((strMate + "/L2=" + strQty).str());
                        std::sort(lines.begin(), lines.end());
                        ASSERT_EQ(LotLines(strPage), lines)
                            << "the new line as typed, the others as they were";
                    }
                    m_pView->SetRecordModified(TRUE);
                }
                break;
            default: // the other station checks or unchecks the page shown
            {
                const CString strPage = m_pView->GetCode().IsEmpty() || m_pView->IsAddNewMode()
                                            ? strCode
                                            : m_pView->GetCode();
                OnOtherStation([&]()
                               { return CheckSaleOut("InOut", strPage, nAction == 4 ? 1 : -1) == 1; },
                               false);
                // This editor, showing the page as it was opened, types a
                // quantity into its first line: a page the other station
                // checked takes no line (the reconciliation would name it).
                if (nAction == 4 && !m_pView->IsAddNewMode() && !m_pView->IsReadOnly() &&
                    m_pView->GetCode() == strPage && Lines().GetRowCount() > 0 &&
                    Lines().GetRowState(0) != GridRowBlank &&
                    Number("SELECT Checked FROM InOut WHERE Code='" + strPage + "'") == 1)
                {
                    const std::vector<std::string> stored = LotLines(strPage);
                    CString strQty;
                    strQty.Format("%d", nQty + 10);
                    EXPECT_FALSE(Type(0, 3, strQty, GridRowChanged));
                    EXPECT_EQ(LotLines(strPage), stored) << "no line of a checked page is written";
                }
                break;
            }
            }
            RunUntilIdle();
            TakeBoxes();
            EXPECT_EQ(Level(), 0);
            ASSERT_TRUE(AccountReconciles(Conn()));
            // No line stands under a code no page holds but the codes the
            // two windows' new pages hold (this one's lines hang on the code
            // typed over its own).
            const CString strNew = m_pView->IsAddNewMode() ? Lines().GetLinkValue(0) : CString();
            const CString strOwn = m_pView->IsAddNewMode() ? m_pView->GetCode() : CString();
            const CString strSecond =
                pSecond && pSecond->IsAddNewMode() ? pSecond->GetCode() : CString();
            ASSERT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode NOT IN (SELECT Code "
                             "FROM InOut) AND InOutCode<>'" +
                             strNew + "' AND InOutCode<>'" + strOwn + "' AND InOutCode<>'" +
                             strSecond + "'"),
                      0);
            if (!strSecond.IsEmpty())
            {
                ASSERT_EQ(StoredLines(strSecond), secondLines);
            }
            // The lines under the code this editor's new page hangs on are
            // the ones it shows as written: no line another program left
            // there is adopted.
            if (!strNew.IsEmpty())
            {
                int nShown = 0;
                for (int nRow = 0; nRow < Lines().GetRowCount(); ++nRow)
                    if (Lines().GetRowState(nRow) == GridRowLoaded ||
                        Lines().GetRowState(nRow) == GridRowChanged)
                        ++nShown;
                ASSERT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode='" + strNew + "'"),
                          nShown);
            }
        }
    }
}

// A delivery editor that keeps its page's total as the stock page editors
// do: the stored lines' amounts, written whenever a line is written.
class CTotalDeliveryView : public CDeliveryView
{
protected:
    void OnSubGridChanged() override
    {
        double dTotal = 0;
        if (GetCode().IsEmpty() || !SumLineAmounts("InOutDtl", "InOutCode", GetCode(), dTotal))
            return;
        ExecuteSQL("UPDATE InOut SET Total=? WHERE Code=? AND COALESCE(Checked, 0)=0",
                   {_variant_t(dTotal), _variant_t(GetCode())}, FALSE);
    }
};

// Stands in for the delivery list the editor was opened from: only its grid.
class CDeliveryListParts : public CView, public IRecordListParts
{
public:
    CDLDBGrid m_grid;
    CWnd* GetListGridWnd() override { return &m_grid; }
    CWnd* GetListTreeWnd() override { return nullptr; }
    void OnDraw(CDC*) override {}
};

// This editor, which keeps each page's total, changes the line of the page
// it shows (the total follows) and leaves the page by New, by the next
// record or by the program's end with the change answered No, or saves it,
// while the other station checks and unchecks the pages. After every step
// each open page's stored total is the sum of its lines, a page declined
// has the lines it had when it was opened or saved, and the books
// reconcile. A failure names its seed and step.
TEST_P(StationSaveTest, NewNextAndTheEndOfSessionAnsweredNoPutBackTheWholePage)
{
    constexpr unsigned kSeeds[] = {4, 5, 6};
    constexpr int kSteps = 12;
    Deliveries(3);
    Exec("UPDATE InOutDtl SET Price=2");
    Exec("UPDATE InOut SET Total=2");
    m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                    nullptr, nullptr);
    auto* pView = new CTotalDeliveryView; // owned by its window
    pView->m_strFormTitle = "Delivery";
    ASSERT_TRUE(
        pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &m_host, 1));
    pView->OnInitialUpdate();
    RunUntilIdle();
    m_pView = pView;
    CDeliveryListParts list;
    list.m_grid.AddField("Code", "Code", GridFieldString, 80, 0, "InOut.Code", 0, 0, 0, nullptr,
                         "InOut");
    list.m_grid.AddKeyField(0);
    for (int n = 1; n <= 3; ++n)
    {
        CDLGridRow* pRow = list.m_grid.AddRow();
        pRow->nState = GridRowLoaded;
        pRow->arrCells[0] = PageCode(n);
    }
    m_pView->SetListView(&list);
    // The list goes before the editor's window, also when a step fails.
    struct CUnlink
    {
        CDeliveryView* pView;
        ~CUnlink() { pView->SetListView(nullptr); }
    } unlink{m_pView};
    // The page shown, its lines when it was opened or saved, and whether the
    // other station checked or unchecked it since (its lines are then what
    // that check found).
    CString strShown;
    std::vector<std::string> shownLines;
    bool bCheckedSince = false;
    const auto open = [&](const CString& strCode)
    {
        list.m_grid.ClearSelection();
        list.m_grid.SelectRow(strCode[2] - '1', TRUE);
        m_pView->SetAddNewMode(FALSE);
        m_pView->SetCode(strCode, FALSE);
        m_pView->ShowRecord();
        RunUntilIdle();
        strShown = strCode;
        shownLines = LotLines(strCode);
        bCheckedSince = false;
    };
    open(PageCode(1));
    for (const unsigned nSeed : kSeeds)
    {
        std::mt19937 random(nSeed);
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            const CString strCode = PageCode(1 + static_cast<int>(random() % 3));
            const int nAction = static_cast<int>(random() % 7);
            const int nQty = 1 + static_cast<int>(random() % 5);
            SCOPED_TRACE(::testing::Message() << "seed " << nSeed << ", step " << nStep
                                              << ", action " << nAction << " on " << strCode.str());
            std::printf("seed %u step %d: action %d on %s\n", nSeed, nStep, nAction,
                        strCode.GetString());
            const CString strDeclined = strShown;
            const std::vector<std::string> declinedLines = shownLines;
            const bool bDeclinedClean = !bCheckedSince;
            // A quantity typed into the line of the page shown, whatever the
            // other station did to it since; leaving the cell writes it.
            const auto typeQty = [&]()
            {
                if (m_pView->IsReadOnly() || m_pView->IsAddNewMode() ||
                    Lines().GetRowCount() == 0 || Lines().GetRowState(0) == GridRowBlank)
                    return;
                CString strQty;
                strQty.Format("%d", nQty);
                Type(0, 3, strQty, GridRowChanged);
                m_pView->SetRecordModified(TRUE);
            };
            bool bDeclines = false;
            switch (nAction)
            {
            case 0: // opens the page (declining what it held)
                if (m_pView->IsRecordModified()) m_pView->OnRestore();
                open(strCode);
                break;
            case 1: // types a quantity and goes on
                typeQty();
                break;
            case 2: // types a quantity, then New, answered No; then a page
                typeQty();
                bDeclines = m_pView->IsRecordModified() != 0;
                if (bDeclines) m_boxes.PushAnswer(IDNO);
                m_pView->OnNewRecord();
                RunUntilIdle();
                open(strCode);
                break;
            case 3: // types a quantity, then the next record, answered No
                typeQty();
                bDeclines = m_pView->IsRecordModified() != 0;
                if (bDeclines) m_boxes.PushAnswer(IDNO);
                m_pView->OnNext();
                RunUntilIdle();
                open(m_pView->GetCode());
                break;
            case 4: // types a quantity, then the program's end asks nothing
                typeQty();
                bDeclines = m_pView->IsRecordModified() != 0;
                m_pView->SendMessage(WM_ENDSESSION, TRUE, 0);
                RunUntilIdle();
                open(strShown);
                break;
            case 5: // saves
                if (m_pView->Save()) open(strShown);
                break;
            default: // the other station checks or unchecks the page shown
                OnOtherStation([&]()
                               { return CheckSaleOut("InOut", strShown, nQty % 2 ? 1 : -1) == 1; },
                               false);
                bCheckedSince = true;
                break;
            }
            RunUntilIdle();
            TakeBoxes();
            EXPECT_EQ(Level(), 0);
            if (bDeclines && bDeclinedClean)
            {
                EXPECT_EQ(LotLines(strDeclined), declinedLines) << "the lines as last saved";
            }
            ASSERT_EQ(Column("SELECT Code FROM InOut WHERE COALESCE(Checked, 0)=0 AND "
                             "ABS(Total - (SELECT COALESCE(SUM(Qty * Price), 0) FROM InOutDtl "
                             "WHERE InOutDtl.InOutCode=InOut.Code)) > 0.005"),
                      std::vector<std::string>{})
                << "an open page's total is the sum of its lines";
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(StationSaveTest);
