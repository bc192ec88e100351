// A page list over 100,000 stock pages (InOut, two kinds by turns) with ten
// columns and a type filter, on an SQLite account, headless. Aims, each
// against the statements the list ran, recorded as it ran and stepped bare
// through sqlite3 on a connection of its own, prepared before the clock
// starts, every value read by its type:
// - opening the list (the frame makes the view, its initial update runs
//   the first query and fills the first page) within 2x the bare walk;
// - a filter made by the filter dialog's builder, requeried, within 2x the
//   bare walk of the query with that WHERE;
// - a quick find (the find box's 4096 until the list's status text reaches
//   the main window) within 2x the bare walk of the query with the find's
//   condition as its WHERE (the find itself runs no statement).
// And the modules' own lists, each on an account of its own, opened through
// the frame to their first drawn page within 2x the bare walk of the
// statements they ran:
// - the purchase orders (CPurcView) over 100,000 orders with their
//   suppliers and employees;
// - the exchange pages (CInOutView) over 100,000 exchange pages between
//   stocks;
// - the take-material pages (CTakeMate) over 100,000 take-material pages
//   from 20 stocks to 10 workrooms, each for one of 10,000 produce orders.
// - the purchase receipts (CPurcInView) over 100,000 receipts with their
//   suppliers and receiving stocks.
// - the produce orders (CProduceOrderView) over 100,000 orders of 10
//   workrooms, each from one of 1,000 produce plans.
// - the outsourcing orders (CExtProduceView) over 100,000 orders of 200
//   outside suppliers, each from one of 1,000 produce plans.
// - the customer receipts (CGatheringView) over 100,000 receipts of 500
//   customers.
// - the sale orders (CSaleView) over 100,000 orders with their customers
//   and employees.
// - the deliveries (CSaleOutView) over 100,000 stock pages, half of them
//   deliveries of 500 customers from 20 stocks, half receipts.
// And command 4834 (product requests) of the sale order list on one order
// of the requirement-calculation account (its tenth), the tree shown by a
// stand-in action, within 1.2x of CalculateMRP alone on that order.
// And AutoFill of a receipt for a customer with 10,000 open delivery lines
// within 1.5x the bare run of the statements it ran.
#include "common/app/DBWinApp.h"
#include "grid/DLDBGrid.h"
#include "grid/FilterDlg.h"
#include "grid/GridClasses.h"
#include "lists/DLTreeListView.h"
#include "modules/purchasing/PurcInOutViews.h"
#include "modules/production/ProductionModule.h"
#include "modules/production/ProductionPageViews.h"
#include "modules/production/ProduceFinishDtlView.h"
#include "modules/production/ProduceOrder.h"
#include "modules/production/ExtProduce.h"
#include "modules/finance/FinanceDetailGrids.h"
#include "modules/finance/FinanceModule.h"
#include "modules/finance/FinanceViews.h"
#include "modules/finance/MoneyPageDlgs.h"
#include "grid/LookupCombos.h"
#include "modules/purchasing/PurcView.h"
#include "modules/purchasing/PurchasingModule.h"
#include "modules/sales/SaleInOutViews.h"
#include "modules/sales/SaleView.h"
#include "modules/sales/SalesModule.h"
#include "common/business/ProdRequest.h"
#include "lists/VQTreeView.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"
#include "modules/stock/StockModule.h"
#include "modules/stock/StockPageViews.h"
#include "platform/base/MessageBox.h"
#include "platform/data/sqlite/SqliteFunctions.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/wm/MessageQueue.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/bars/QuickFindNotify.h"
#include "ui/frames/MultiViewFrame.h"

#include "bench/BareEngine.h"
#include "bench/BareSqlite.h"
#include "bench/PlanningAccount.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kPages = 100000;

class CBenchDoc : public CDocument
{
    DECLARE_DYNCREATE(CBenchDoc)
};
IMPLEMENT_DYNCREATE(CBenchDoc, CDocument)

class CBenchBackView : public CView
{
    DECLARE_DYNCREATE(CBenchBackView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBenchBackView, CView)

// The main window: it counts the status texts the lists send it.
class CBenchFrame : public CMultiViewFrame
{
public:
    int m_nStatus = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LIST_STATUSTEXT) ++m_nStatus;
        return CMultiViewFrame::WindowProc(message, wParam, lParam);
    }
};

// The stock pages, ten columns, filtered by their kind.
class CStockPageList : public CBasicPageView
{
    DECLARE_DYNCREATE(CStockPageList)
public:
    void SetupList() override
    {
        CDLDBGrid& g = *m_pGrid;
        g.SQLText = "SELECT Code, InOutDate, TypeCode, Checked, CustCode, SuppCode, InStock, "
                    "OutStock, PageCode, Total FROM InOut";
        g.TableName = "InOut";
        g.OrderBy = "Code";
        g.SetTitle("Stock Pages");
        const struct
        {
            const char* name;
            int type;
        } columns[] = {{"Code", GridFieldString},     {"InOutDate", GridFieldDate},
                       {"TypeCode", GridFieldString}, {"Checked", GridField3State},
                       {"CustCode", GridFieldString}, {"SuppCode", GridFieldString},
                       {"InStock", GridFieldString},  {"OutStock", GridFieldString},
                       {"PageCode", GridFieldString}, {"Total", GridFieldMoney}};
        for (const auto& c : columns)
            g.AddField(c.name, c.name, c.type, 80, 0, "", 0, 0, 0, nullptr, "InOut");
        g.AddKeyField(0);
        g.SetReadOnly(TRUE);
        m_sTypeField = "TypeCode";
        m_nAllowmentNo = 20;
    }
};
IMPLEMENT_DYNCREATE(CStockPageList, CBasicPageView)

// The rows an account is made with.
enum class Rows
{
    // Stock pages of the kinds 1 and 2 by turns, for the list base.
    StockPages,
    // Purchase orders, each with one of 500 suppliers and of 50 employees.
    PurchaseOrders,
    // Exchange pages (kind 4), each between two of 20 stocks.
    ExchangePages,
    // Take-material pages (kind 128) from 20 stocks to 10 workrooms, each
    // for one of 10,000 produce orders.
    TakeMatePages,
    // Purchase receipts (kind 1), each from one of 500 suppliers into one
    // of 20 stocks.
    PurchaseReceipts,
    // Customer receipts, each of one of 500 customers.
    Receipts,
    // One customer with a checked delivery of 10,000 lines, each of a
    // material of its own.
    OpenLines,
    // Completion rows: 1,000 produce orders, each with 20 products at five
    // work procedures.
    FinishRows,
    // Sale orders, each of one of 500 customers and of 50 employees.
    SaleOrders,
    // The requirement-calculation account, its tenth.
    PlanningOrders,
    // Produce orders (TypeCode 0), each in one of 10 workrooms and from
    // one of 1,000 produce plans.
    ProduceOrders,
    // Outsourcing orders (TypeCode 1), each with one of 200 outside
    // suppliers and from one of 1,000 produce plans.
    ExtProduceOrders,
    // Stock pages, deliveries (kind 2) and receipts (kind 1) by turns, the
    // deliveries each of one of 500 customers from one of 20 stocks.
    SaleOuts,
};

constexpr int kOpenLines = 10000;

CString PageDate(int i)
{
    CString strDate;
    strDate.Format("2004-%02d-%02d", 1 + i % 12, 1 + i % 28);
    return strDate;
}

void AddRows(CAccountBuilder& build, Rows rows)
{
    switch (rows)
    {
    case Rows::StockPages:
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strCust;
            strCode.Format("SO%07d", i);
            strCust.Format("C%02d", i % 50);
            build.StockPage(strCode, {.date = PageDate(i),
                                      .typeCode = i % 2 ? "1" : "2",
                                      .custCode = strCust,
                                      .inStock = "S1"});
        }
        break;
    case Rows::PurchaseOrders:
        for (int i = 0; i < 500; ++i)
        {
            CString strCode;
            strCode.Format("P%03d", i);
            build.Supp(strCode);
        }
        for (int i = 0; i < 50; ++i)
        {
            CString strCode, strName;
            strCode.Format("E%02d", i);
            strName.Format("Employee %02d", i);
            build.Row("INSERT INTO Empl(Code, Name) VALUES(?, ?)",
                      {_variant_t(strCode.GetString()), _variant_t(strName.GetString())});
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strSupp, strEmpl;
            strCode.Format("PO%07d", i);
            strSupp.Format("P%03d", i % 500);
            strEmpl.Format("E%02d", i % 50);
            build.PurcOrder(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                      .suppCode = strSupp});
            build.Row("UPDATE Purc SET EmplCode = ?, Total = ? WHERE Code = ?",
                      {_variant_t(strEmpl.GetString()), _variant_t(double(i % 1000)),
                       _variant_t(strCode.GetString())});
        }
        break;
    case Rows::ExchangePages:
        for (int i = 0; i < 20; ++i)
        {
            CString strCode;
            strCode.Format("S%02d", i);
            build.Stock(strCode, "Stock " + strCode);
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strOut, strIn;
            strCode.Format("EX%07d", i);
            strOut.Format("S%02d", i % 20);
            strIn.Format("S%02d", (i + 1) % 20);
            build.StockPage(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                      .typeCode = "4", .inStock = strIn, .outStock = strOut});
        }
        break;
    case Rows::TakeMatePages:
        for (int i = 0; i < 30; ++i)
        {
            CString strCode;
            strCode.Format(i < 20 ? "S%02d" : "W%02d", i < 20 ? i : i - 20);
            build.Stock(strCode, "Stock " + strCode);
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strOut, strIn;
            strCode.Format("TM%07d", i);
            strOut.Format("S%02d", i % 20);
            strIn.Format("W%02d", i % 10);
            build.StockPage(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                      .typeCode = "128", .inStock = strIn, .outStock = strOut});
        }
        // Each page's order: PO and the last four digits of its code.
        build.Row("UPDATE InOut SET PageCode = 'PO' || SUBSTR(Code, 6, 4)");
        break;
    case Rows::PurchaseReceipts:
        for (int i = 0; i < 500; ++i)
        {
            CString strCode;
            strCode.Format("P%03d", i);
            build.Supp(strCode);
        }
        for (int i = 0; i < 20; ++i)
        {
            CString strCode;
            strCode.Format("S%02d", i);
            build.Stock(strCode, "Stock " + strCode);
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strSupp, strIn;
            strCode.Format("PI%07d", i);
            strSupp.Format("P%03d", i % 500);
            strIn.Format("S%02d", i % 20);
            build.StockPage(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                      .typeCode = "1", .suppCode = strSupp, .inStock = strIn});
        }
        break;
    case Rows::Receipts:
        for (int i = 0; i < 500; ++i)
        {
            CString strCode;
            strCode.Format("C%03d", i);
            build.Cust(strCode);
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strCust;
            strCode.Format("GA%07d", i);
            strCust.Format("C%03d", i % 500);
            build.Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, Checked) "
                      "VALUES(?, ?, ?, ?, ?)",
                      {_variant_t(strCode.GetString()), _variant_t(PageDate(i).GetString()),
                       _variant_t(strCust.GetString()), _variant_t(double(i % 1000)),
                       _variant_t(i % 3 == 0 ? 1 : 0)});
        }
        break;
    case Rows::FinishRows:
        for (int i = 0; i < 20; ++i)
        {
            CString strMate;
            strMate.Format("P%02d", i);
            build.Mate(strMate, {.name = "Product " + strMate});
        }
        for (int i = 0; i < kPages / 100; ++i)
        {
            CString strOrder;
            strOrder.Format("MO%05d", i);
            build.ProduceOrder(strOrder, {.date = PageDate(i), .checked = 1});
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strOrder, strMate, strWP;
            strOrder.Format("MO%05d", i / 100);
            strMate.Format("P%02d", i % 20);
            strWP.Format("WP%d", i / 20 % 5);
            build.Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP, "
                      "ToProduceQty, FinishedGood, BeginDate, FinishDate) VALUES(?, ?, ?, ?, ?, "
                      "?, ?)",
                      {_variant_t(strOrder.GetString()), _variant_t(strMate.GetString()),
                       _variant_t(strWP.GetString()), _variant_t(double(10 + i % 7)),
                       _variant_t(double(i % 10)), _variant_t(PageDate(i).GetString()),
                       _variant_t(PageDate(i + 3).GetString())});
        }
        break;
    case Rows::ProduceOrders:
        for (int i = 0; i < 10; ++i)
        {
            CString strCode;
            strCode.Format("W%02d", i);
            build.Stock(strCode, "Workroom " + strCode);
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strRoom;
            strCode.Format("MO%07d", i);
            strRoom.Format("W%02d", i % 10);
            build.ProduceOrder(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                         .suppCode = strRoom});
        }
        // Each order's plan: PP and the last three digits of its code.
        build.Row("UPDATE ProduceOrder SET POCode = 'PP' || SUBSTR(Code, 7, 3)");
        break;
    case Rows::ExtProduceOrders:
        for (int i = 0; i < 200; ++i)
        {
            CString strCode;
            strCode.Format("X%03d", i);
            build.Supp(strCode);
        }
        build.Row("UPDATE Supp SET TypeCode='2', Name='Outside firm ' || Code");
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strSupp;
            strCode.Format("EP%07d", i);
            strSupp.Format("X%03d", i % 200);
            build.ProduceOrder(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                         .typeCode = "1", .suppCode = strSupp});
        }
        build.Row("UPDATE ProduceOrder SET POCode = 'PP' || SUBSTR(Code, 7, 3)");
        break;
    case Rows::OpenLines:
        build.Cust("C1").StockPage("D1", {.checked = 1, .typeCode = "2", .custCode = "C1"});
        for (int i = 0; i < kOpenLines; ++i)
        {
            CString strMate;
            strMate.Format("M%05d", i);
            build.Mate(strMate).StockLine("D1", strMate, "P01", 1 + i % 7, 2.5);
        }
        build.Row("INSERT INTO Gathering(Code, GatheringDate, CustCode) VALUES('G1', "
                  "'2004-01-15', 'C1')");
        break;
    case Rows::SaleOrders:
        for (int i = 0; i < 500; ++i)
        {
            CString strCode;
            strCode.Format("C%03d", i);
            build.Cust(strCode);
        }
        for (int i = 0; i < 50; ++i)
        {
            CString strCode, strName;
            strCode.Format("E%02d", i);
            strName.Format("Employee %02d", i);
            build.Row("INSERT INTO Empl(Code, Name) VALUES(?, ?)",
                      {_variant_t(strCode.GetString()), _variant_t(strName.GetString())});
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strCust, strEmpl;
            strCode.Format("SO%07d", i);
            strCust.Format("C%03d", i % 500);
            strEmpl.Format("E%02d", i % 50);
            build.SaleOrder(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                      .custCode = strCust});
            build.Row("UPDATE Sale SET EmplCode = ?, Total = ? WHERE Code = ?",
                      {_variant_t(strEmpl.GetString()), _variant_t(double(i % 1000)),
                       _variant_t(strCode.GetString())});
        }
        break;
    case Rows::SaleOuts:
        for (int i = 0; i < 500; ++i)
        {
            CString strCode;
            strCode.Format("C%03d", i);
            build.Cust(strCode);
        }
        for (int i = 0; i < 20; ++i)
        {
            CString strCode;
            strCode.Format("S%02d", i);
            build.Stock(strCode, "Stock " + strCode);
        }
        for (int i = 0; i < kPages; ++i)
        {
            CString strCode, strCust, strStock;
            strCode.Format("SD%07d", i);
            strCust.Format("C%03d", i % 500);
            strStock.Format("S%02d", i % 20);
            if (i % 2)
                build.StockPage(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                          .typeCode = "1", .inStock = strStock});
            else
                build.StockPage(strCode, {.date = PageDate(i), .checked = i % 3 == 0,
                                          .typeCode = "2", .custCode = strCust,
                                          .outStock = strStock});
        }
        // Each delivery's order: SO and the last four digits of its code.
        build.Row("UPDATE InOut SET PageCode = 'SO' || SUBSTR(Code, 6, 4) WHERE TypeCode = '2'");
        break;
    case Rows::PlanningOrders:
        break; // built outside the builder's transaction
    }
}

class ListBench
{
public:
    explicit ListBench(Rows rows) : m_rows(rows)
    {
        RegisterUiClasses();
        RegisterGridClasses();
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(TestProvider::Sqlite, m_app);
        if (rows != Rows::StockPages)
        {
            // The modules' lists as their users see them: with every right,
            // so that no list is cut down to the employee's own pages.
            RegisterPurchasingModule();
            RegisterStockModule();
            RegisterProductionModule();
            RegisterFinanceModule();
            RegisterSalesModule();
            std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        }
        ConnectionPtr pConn = m_app.GetConnection();
        CAccountBuilder build(pConn);
        if (rows == Rows::PlanningOrders)
            planningbench::BuildAccount(planningbench::kTenth, pConn);
        else
        {
            pConn->BeginTrans();
            AddRows(build, rows);
            pConn->CommitTrans();
        }
        m_pBare = std::make_unique<barebench::BareEngine>(*m_pAccount);

        m_pFrame = new CBenchFrame;
        m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         CRect(0, 0, 1000, 700));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBenchBackView);
        context.m_pCurrentDoc = new CBenchDoc;
        auto* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(pBack);
        m_pFrame->SetBackView(pBack);
        RunUntilIdle();
    }
    ~ListBench()
    {
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
    }

    // The list of the kind "2" pages, opened through the frame.
    CStockPageList* Open()
    {
        return static_cast<CStockPageList*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CStockPageList), nullptr, "2", 1));
    }
    void Close()
    {
        m_pFrame->CloseActiveView();
        RunUntilIdle();
    }

    // The statements a list ran, run bare (see BareEngine): made ready
    // before the clock starts, as the list's connection holds what it ran
    // before; seconds, or a negative figure when one failed or there were
    // none.
    double BareRun(const barebench::StatementLog& log)
    {
        if (log.empty()) return -1;
        const barebench::BareEngine::Ready ready = m_pBare->MakeReady(log);
        return m_pBare->RunSeconds(ready);
    }

    // A module's list opened through the frame to its first drawn page:
    // the layout the opening queued done, the grid painted.
    CDLTreeListView* OpenDrawn(const CRuntimeClass* pClass)
    {
        auto* pList = dynamic_cast<CDLTreeListView*>(m_pFrame->ActiveView(pClass));
        if (!pList) return nullptr;
        RunUntilIdle();
        ::UpdateWindow(pList->GetGrid()->m_hWnd);
        return pList;
    }

    CBenchFrame& Frame() { return *m_pFrame; }
    barebench::BareEngine& Bare() { return *m_pBare; }
    Rows GetRows() const { return m_rows; }
    ConnectionPtr Conn() { return m_app.GetConnection(); }

private:
    Rows m_rows;
    HeadlessHost m_host{SIZE{1280, 1024}};
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    std::unique_ptr<barebench::BareEngine> m_pBare;
    CBenchFrame* m_pFrame = nullptr;
};

// The account, made on first use and dropped before the program ends (the
// libraries it uses are gone by the time statics are destroyed).
// One account at a time: asked for other rows, the old one is dropped.
ListBench* g_pBench = nullptr;

ListBench& Bench(Rows rows = Rows::StockPages)
{
    if (g_pBench && g_pBench->GetRows() != rows)
    {
        delete g_pBench;
        g_pBench = nullptr;
    }
    if (!g_pBench) g_pBench = new ListBench(rows);
    return *g_pBench;
}

void Report(benchmark::State& state, double listSeconds, double bareSeconds)
{
    state.counters["x bare"] = bareSeconds > 0 ? listSeconds / bareSeconds : 0;
}

void BM_OpenList(benchmark::State& state)
{
    ListBench& bench = Bench();
    double listSeconds = 0, bareSeconds = 0;
    int nRecords = 0;
    for (auto _ : state)
    {
        CStockPageList* pList = nullptr;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record([&] { pList = bench.Open(); });
        listSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (!pList) return state.SkipWithError("the list did not open");
        nRecords = pList->GetGrid()->RecordCount;
        const double bare = bench.BareRun(log);
        if (bare < 0) return state.SkipWithError("the bare query failed");
        bareSeconds += bare;
        bench.Close();
        state.ResumeTiming();
    }
    if (nRecords != kPages / 2) return state.SkipWithError("the type filter did not hold");
    Report(state, listSeconds, bareSeconds);
}

void BM_FilterRequery(benchmark::State& state)
{
    ListBench& bench = Bench();
    CStockPageList* pList = bench.Open();
    if (!pList) return state.SkipWithError("the list did not open");
    CDLDBGrid& g = *pList->GetGrid();
    std::vector<CFilterRow> rows(2);
    rows[0] = {true, GridFieldString, "InOut.CustCode", "=", "C08", "", true};
    rows[1] = {true, GridFieldDate, "InOut.InOutDate", "within", "2004-03-01", "2004-08-31", true};
    CString strCondition, strError;
    if (!BuildFilterCondition(rows, false, strCondition, strError))
        return state.SkipWithError("the filter was refused");
    double listSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        g.FilterText = strCondition;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record([&] { g.Requery(); });
        listSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        const double bare = bench.BareRun(log);
        if (bare < 0) return state.SkipWithError("the bare query failed");
        bareSeconds += bare;
        g.FilterText.Empty();
        state.ResumeTiming();
    }
    if (g.RecordCount <= 0) state.SkipWithError("the filter found nothing");
    Report(state, listSeconds, bareSeconds);
    bench.Close();
}

void BM_QuickFind(benchmark::State& state)
{
    ListBench& bench = Bench();
    CStockPageList* pList = bench.Open();
    if (!pList) return state.SkipWithError("the list did not open");
    CDLDBGrid& g = *pList->GetGrid();
    // The layout the opening left queued is done first: a refill waits for
    // a running find, which would count its time into the find's.
    RunUntilIdle();
    QuickFindNotify notify{};
    // As the main window's bar sends it: a notification names its sender,
    // one without is not delivered.
    notify.hdr.hwndFrom = bench.Frame().m_hWnd;
    notify.hdr.idFrom = kQuickFindBarId;
    notify.hdr.code = kQuickFindChanged;
    notify.strText = "C08";
    double listSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        bench.Frame().m_nStatus = 0;
        const Clock::time_point start = Clock::now();
        pList->SendMessage(WM_NOTIFY, kQuickFindBarId, reinterpret_cast<LPARAM>(&notify));
        // The find's end arrives as a posted message, and its status text
        // follows it.
        const Clock::time_point deadline = start + std::chrono::seconds(60);
        while ((g.IsFinding() || bench.Frame().m_nStatus == 0) && Clock::now() < deadline)
        {
            RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (bench.Frame().m_nStatus == 0) return state.SkipWithError("the find ended unseen");
        listSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        // The find filters the rows the list holds and runs no statement;
        // a plain program would run the list's query with the find's
        // condition as its WHERE.
        const double bare =
            bench.BareRun({{g.BuildQueryText(g.BuildFindFilter(notify.strText)), {}}});
        if (bare < 0) return state.SkipWithError("the bare query failed");
        bareSeconds += bare;
        state.ResumeTiming();
    }
    Report(state, listSeconds, bareSeconds);
    bench.Close();
}

// A module's list opened to its first drawn page against the bare walk of
// its query; nListed of the account's pages are of the list's kind (every
// one unless told).
void OpenModuleList(benchmark::State& state, Rows rows, const CRuntimeClass* pClass,
                    int nListed = kPages)
{
    ListBench& bench = Bench(rows);
    double listSeconds = 0, bareSeconds = 0;
    int nRecords = 0;
    for (auto _ : state)
    {
        CDLTreeListView* pList = nullptr;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log =
            barebench::Record([&] { pList = bench.OpenDrawn(pClass); });
        listSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (!pList) return state.SkipWithError("the list did not open");
        // A page was drawn only if the grid is shown with a size.
        CRect rect;
        ::GetClientRect(pList->GetGrid()->m_hWnd, &rect);
        if (!::IsWindowVisible(pList->GetGrid()->m_hWnd) || rect.Height() <= 0)
            return state.SkipWithError("the list was not shown");
        nRecords = pList->GetGrid()->RecordCount;
        const double bare = bench.BareRun(log);
        if (bare < 0) return state.SkipWithError("the bare query failed");
        bareSeconds += bare;
        bench.Close();
        state.ResumeTiming();
    }
    if (nRecords != nListed) return state.SkipWithError("the list did not show every page");
    Report(state, listSeconds, bareSeconds);
}

void BM_OpenPurchaseOrders(benchmark::State& state)
{
    OpenModuleList(state, Rows::PurchaseOrders, RUNTIME_CLASS(CPurcView));
}

void BM_OpenExchangePages(benchmark::State& state)
{
    OpenModuleList(state, Rows::ExchangePages, RUNTIME_CLASS(CInOutView));
}

void BM_OpenTakeMatePages(benchmark::State& state)
{
    OpenModuleList(state, Rows::TakeMatePages, RUNTIME_CLASS(CTakeMate));
}

void BM_OpenPurchaseReceipts(benchmark::State& state)
{
    OpenModuleList(state, Rows::PurchaseReceipts, RUNTIME_CLASS(CPurcInView));
}

void BM_OpenProduceFinishRows(benchmark::State& state)
{
    OpenModuleList(state, Rows::FinishRows, RUNTIME_CLASS(CProduceFinishDtlView));
}

void BM_OpenProduceOrders(benchmark::State& state)
{
    OpenModuleList(state, Rows::ProduceOrders, RUNTIME_CLASS(CProduceOrderView));
}

void BM_OpenExtProduceOrders(benchmark::State& state)
{
    OpenModuleList(state, Rows::ExtProduceOrders, RUNTIME_CLASS(CExtProduceView));
}

void BM_OpenReceipts(benchmark::State& state)
{
    OpenModuleList(state, Rows::Receipts, RUNTIME_CLASS(CGatheringView));
}

void BM_OpenSaleOrders(benchmark::State& state)
{
    OpenModuleList(state, Rows::SaleOrders, RUNTIME_CLASS(CSaleView));
}

void BM_OpenSaleOuts(benchmark::State& state)
{
    OpenModuleList(state, Rows::SaleOuts, RUNTIME_CLASS(CSaleOutView), kPages / 2);
}

// The planning module's tree view, by the name the command opens it by.
class CBOMView : public VQTreeView
{
    DECLARE_DYNCREATE(CBOMView)
};
IMPLEMENT_DYNCREATE(CBOMView, VQTreeView)

// 4834 on the first order of the requirement-calculation account, through
// the sale order list (the order's state read, the view opened and emptied,
// the calculation, the flag, the stand-in tree action), against
// CalculateMRP alone on the same order; the order's flag is cleared before
// each run so that the command computes without asking.
void BM_ProductRequestCommand(benchmark::State& state)
{
    ListBench& bench = Bench(Rows::PlanningOrders);
    AfxRegisterClass(RUNTIME_CLASS(CBOMView));
    int nShown = 0;
    CNamedActionStandIn action(kShowProdRequestTree, [&nShown](const NamedActionArgs&)
                               { return ++nShown; });
    auto* pList = dynamic_cast<CSaleView*>(bench.OpenDrawn(RUNTIME_CLASS(CSaleView)));
    if (!pList) return state.SkipWithError("the list did not open");
    CDLDBGrid& g = *pList->GetGrid();
    const CString strOrder = planningbench::Code("SO", 0);
    int nRow = -1;
    for (int n = 0; n < g.GetRowCount(); ++n)
        if (g.GetCellText(n, g.GetKeyColumn()) == strOrder) nRow = n;
    if (nRow < 0) return state.SkipWithError("the order is not listed");
    g.ClearSelection();
    g.SetCurCell(nRow, 0);
    g.SelectRow(nRow, TRUE);
    ConnectionPtr pConn = bench.Conn();
    const CString strClear = "UPDATE Sale SET CaclMRP=0 WHERE Code='" + strOrder + "'";
    double commandSeconds = 0, mrpSeconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        pConn->Execute(strClear);
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        pList->SendMessage(WM_COMMAND, ID_SALE_PROD_REQUEST);
        commandSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        pConn->Execute(strClear); // the same write before either
        start = Clock::now();
        const BOOL bCalculated = CalculateMRP(strOrder);
        mrpSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!bCalculated) return state.SkipWithError("CalculateMRP failed");
        state.ResumeTiming();
    }
    if (nShown != static_cast<int>(state.iterations()))
        return state.SkipWithError("the command did not show the tree");
    state.counters["x CalculateMRP"] = mrpSeconds > 0 ? commandSeconds / mrpSeconds : 0;
    bench.Frame().CloseAllViews();
    RunUntilIdle();
}

// AutoFill of receipt G1 for the customer with 10,000 open lines: the
// line query, the delete, one insert per line, the header saved and the
// rows read back, in one transaction; beside it the statements it ran,
// recorded once, run bare.
void BM_AutoFillReceipt(benchmark::State& state)
{
    ListBench& bench = Bench(Rows::OpenLines);
    double fillSeconds = 0, bareSeconds = 0;
    auto* pEditor = dynamic_cast<CMoneyPageDlg*>(
        bench.Frame().ActiveView(RUNTIME_CLASS(CGatheringDlg), "Gathering", "G1"));
    if (!pEditor) return state.SkipWithError("the editor did not open");
    RunUntilIdle();
    CDbObject* pCombo = pEditor->FindDbObjectByID(kMoneyPartnerCtrl);
    auto* pPartner = pCombo ? dynamic_cast<CDLLookupCombo*>(pCombo->GetCtrlWnd()) : nullptr;
    if (!pPartner) return state.SkipWithError("no partner combo");
    pPartner->SetCode("C1");
    pEditor->SendMessage(WM_LOOKUPCHANGED, kMoneyPartnerCtrl, 0);
    RunUntilIdle();
    CDbObject* pGridObj = pEditor->FindDbObjectByID(kMoneyDetailGridCtrl);
    auto* pGrid = pGridObj ? dynamic_cast<CMoneyDtlGrid*>(pGridObj->GetCtrlWnd()) : nullptr;
    if (!pGrid || !pGrid->GetLineEditor()) return state.SkipWithError("no detail grid");
    // Recorded from the state every later fill starts from: the page with
    // its rows.
    pEditor->OnAutoFill();
    const barebench::StatementLog log = barebench::Record([pEditor] { pEditor->OnAutoFill(); });
    if (pGrid->RecordCount != kOpenLines) return state.SkipWithError("not every line filled");
    const barebench::BareEngine::Ready bare = bench.Bare().MakeReady(log);
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        pEditor->OnAutoFill();
        fillSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (pGrid->RecordCount != kOpenLines) return state.SkipWithError("not every line filled");
        const double bareRun = bench.Bare().RunSeconds(bare);
        if (bareRun < 0)
            return state.SkipWithError(("the bare fill failed: " + bench.Bare().Failure()).c_str());
        bareSeconds += bareRun;
        state.ResumeTiming();
    }
    Report(state, fillSeconds, bareSeconds);
    state.counters["statements"] = static_cast<double>(log.size());
    bench.Frame().CloseActiveView();
    RunUntilIdle();
}

} // namespace

BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FilterRequery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_QuickFind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenPurchaseOrders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenExchangePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenTakeMatePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenPurchaseReceipts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenReceipts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenProduceFinishRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenSaleOrders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenSaleOuts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ProductRequestCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(BM_OpenProduceOrders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenExtProduceOrders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AutoFillReceipt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    delete g_pBench;
    benchmark::Shutdown();
    return 0;
}
