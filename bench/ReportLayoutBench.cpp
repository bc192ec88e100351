// Report layout: a template bound to 50,000 rows at 50 per page (1,000 A4
// pages) printed through the PDF driver: begin printing (the counting pass
// included), every page and end printing, into a PDF file. The template has
// a page header with labels and "={curtotalpage}", five data fields in
// several formats and a line per row, a page total and an all total.
//
// The baseline draws the same strings and lines at the same places with
// bare Pango and Cairo calls on a Cairo PDF surface. Both run in the same
// iterations; "ratio" is the report's time over the baseline's and "pps"
// the report's pages per second.
#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/report_print/RptPdfDriver.h"
#include "testing/report_print/RptBuild.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kRows = 50000;
constexpr int kPerPage = 50;
constexpr int kPages = kRows / kPerPage;
// A4 in twips, the page header, the page footer and a row: 50 rows fit
// between them.
constexpr int kPageTwips = 16838;
constexpr int kPageHeader = 600;
constexpr int kPageFooter = 500;
constexpr int kRow = 310;

struct Column
{
    const char* pszField;
    int nFormat;
    int nDecimals;
    int nLeft;
    int nWidth;
};
constexpr Column kColumns[] = {{"ID", 9, 0, 300, 1000},
                               {"Code", 9, 0, 1400, 2000},
                               {"Made", 14, 0, 3500, 1800},
                               {"Qty", 2, 2, 5400, 1500},
                               {"Amount", 8, 2, 7000, 2200}};

std::string OutputPath(const char* name)
{
    return std::string(P_tmpdir) + "/fab-report-layout-bench-" + name + ".pdf";
}

void BuildTemplate(CReport& report, const ConnectionPtr& pConnection)
{
    report.SetConnection(pConnection);
    report.m_nRptHeaderVisible = report.m_nTopMainBodyVisible = 0;
    report.m_nBottomMainBodyVisible = 0;
    report.m_PageHeader.m_nHeight = kPageHeader;
    const char* headers[] = {"编号", "代码 Code", "日期", "数量 Qty", "金额 Amount"};
    for (size_t i = 0; i < std::size(kColumns); ++i)
        RptAddTo<CRptLabel>(report.m_PageHeader, kColumns[i].nLeft, -50, kColumns[i].nWidth, 280)
            .m_strCaption = headers[i];
    RptAddTo<CRptEdit>(report.m_PageHeader, 9400, -50, 2000, 280).m_strField = "={curtotalpage}";
    RptAddTo<CRptLine>(report.m_PageHeader, 300, -560, 11000, 20);

    CRptSubBody* pSub = report.AppendSubBody(std::make_unique<CRptSubBody>());
    pSub->m_DataSource.SetConnection(pConnection);
    pSub->m_DataSource.SetSQL("SELECT * FROM BenchRows ORDER BY ID");
    pSub->m_Content.m_nHeight = kRow;
    for (const Column& c : kColumns)
    {
        auto& field = RptAddTo<CRptEdit>(pSub->m_Content, c.nLeft, -20, c.nWidth, 260);
        field.m_strField = c.pszField;
        field.m_nFormat = c.nFormat;
        field.m_nDecimals = c.nDecimals;
        field.m_nDataSrcType = 1;
    }
    RptAddTo<CRptLine>(pSub->m_Content, 300, -285, 11000, 20);

    report.m_PageFooter.m_nHeight = kPageFooter;
    auto& pageTotal = RptAddTo<CRptEdit>(report.m_PageFooter, 7000, -50, 2200, 280);
    pageTotal.m_strField = "Amount";
    pageTotal.m_nSummary = 2;
    pageTotal.m_nDecimals = 2;
    pageTotal.m_nDataSrcType = 1;
    report.m_RptFooter.m_nHeight = 400;
    auto& allTotal = RptAddTo<CRptEdit>(report.m_RptFooter, 7000, -50, 2200, 280);
    allTotal.m_strField = "Amount";
    allTotal.m_nSummary = 3;
    allTotal.m_nDecimals = 2;
    allTotal.m_nDataSrcType = 1;
}

void FillRows(const ConnectionPtr& pConnection)
{
    pConnection->Execute(
        "CREATE TABLE BenchRows (ID int NOT NULL, Code VARCHAR(20), Made datetime, "
        "Qty float, Amount float, CONSTRAINT PK_BenchRows PRIMARY KEY(ID))");
    pConnection->BeginTrans();
    for (int nStart = 1; nStart <= kRows; nStart += 500)
    {
        std::string sql = "INSERT INTO BenchRows (ID, Code, Made, Qty, Amount) VALUES ";
        for (int i = nStart; i < nStart + 500; ++i)
        {
            if (i > nStart) sql += ", ";
            sql += "(" + std::to_string(i) + ", 'M-" + std::to_string(i * 7) + "', '2026-0" +
                   std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "', " +
                   std::to_string(i % 97) + ".5, " + std::to_string(i % 1000) + ".25)";
        }
        pConnection->Execute(sql.c_str());
    }
    pConnection->CommitTrans();
}

// The strings the report prints, at the same places, drawn bare.
void PrintBare()
{
    const std::string out = OutputPath("bare");
    const double w = 595.3, h = 841.9; // A4 in points
    cairo_surface_t* surface = cairo_pdf_surface_create(out.c_str(), w, h);
    const double k = 1.0 / 20; // twips to points
    PangoFontDescription* desc = pango_font_description_from_string("Noto Serif CJK SC 9");
    const char* headers[] = {"编号", "代码 Code", "日期", "数量 Qty", "金额 Amount"};
    char sz[64];
    for (int page = 0; page < kPages; ++page)
    {
        cairo_t* cr = cairo_create(surface);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, desc);
        auto text = [&](const char* psz, int x, int y)
        {
            pango_layout_set_text(layout, psz, -1);
            cairo_move_to(cr, x * k, -y * k);
            pango_cairo_show_layout(cr, layout);
        };
        auto rule = [&](int y)
        {
            cairo_move_to(cr, 300 * k, -y * k);
            cairo_line_to(cr, 11300 * k, -y * k);
        };
        for (size_t i = 0; i < std::size(kColumns); ++i)
            text(headers[i], kColumns[i].nLeft, -50);
        std::snprintf(sz, sizeof sz, "第 %d 页 共 %d 页", page + 1, kPages);
        text(sz, 9400, -50);
        rule(-560);
        double total = 0;
        for (int r = 0; r < kPerPage; ++r)
        {
            const int id = page * kPerPage + r + 1;
            const int y = -kPageHeader - r * kRow - 20;
            text(std::to_string(id).c_str(), kColumns[0].nLeft, y);
            text(("M-" + std::to_string(id * 7)).c_str(), kColumns[1].nLeft, y);
            std::snprintf(sz, sizeof sz, "2026/0%d/1%d", 1 + id % 9, id % 10);
            text(sz, kColumns[2].nLeft, y);
            std::snprintf(sz, sizeof sz, "%d.50", id % 97);
            text(sz, kColumns[3].nLeft, y);
            std::snprintf(sz, sizeof sz, "%d.25", id % 1000);
            text(sz, kColumns[4].nLeft, y);
            total += id % 1000 + 0.25;
            rule(y - 265);
        }
        std::snprintf(sz, sizeof sz, "%.2f", total);
        text(sz, 7000, -kPageTwips + kPageFooter - 50);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_show_page(surface);
    }
    pango_font_description_free(desc);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    std::remove(out.c_str());
}

void BM_ReportThousandPages(benchmark::State& state)
{
    HeadlessHost host;
    CMessageBoxScript boxes;
    CDBWinApp app;
    CFreshAccount account(TestProvider::Sqlite, app);
    FillRows(app.GetConnection());
    CReport report;
    BuildTemplate(report, app.GetConnection());
    if (!report.GetSubBodies()[0]->m_DataSource.Open())
    {
        state.SkipWithError("the rows did not open");
        return;
    }
    const std::string out = OutputPath("report");
    double reportSeconds = 0, bareSeconds = 0, reportCpu = 0, bareCpu = 0;
    auto cpuNow = []
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec + ts.tv_nsec / 1e9;
    };
    int nPages = 0;
    for (auto _ : state)
    {
        const double c0 = cpuNow();
        const auto t0 = std::chrono::steady_clock::now();
        RptPdfResult result = PrintReportToPdf(report, out);
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = cpuNow();
        PrintBare();
        const auto t2 = std::chrono::steady_clock::now();
        const double c2 = cpuNow();
        reportCpu += c1 - c0;
        bareCpu += c2 - c1;
        if (!result.bOk || result.nFailed)
        {
            state.SkipWithError("printing failed");
            break;
        }
        nPages = result.nPages;
        reportSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    std::remove(out.c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["pages"] = benchmark::Counter(nPages);
    state.counters["report_ms"] = benchmark::Counter(reportSeconds * 1000 / n);
    state.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1000 / n);
    state.counters["pps"] = benchmark::Counter(reportSeconds > 0 ? nPages * n / reportSeconds : 0);
    state.counters["cpu_pps"] = benchmark::Counter(reportCpu > 0 ? nPages * n / reportCpu : 0);
    state.counters["cpu_ratio"] = benchmark::Counter(bareCpu > 0 ? reportCpu / bareCpu : 0);
    state.counters["ratio"] = benchmark::Counter(bareSeconds > 0 ? reportSeconds / bareSeconds : 0);
}
} // namespace

BENCHMARK(BM_ReportThousandPages)->Unit(benchmark::kMillisecond)->Iterations(2);
