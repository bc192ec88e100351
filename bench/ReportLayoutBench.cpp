// Report layout: a template bound to 50,000 rows at 50 per page (1,000 A4
// pages) printed through the PDF driver: begin printing (the counting pass
// included), every page and end printing, into a PDF file. The template has
// a page header with labels and "={curtotalpage}", five data fields in
// several formats and a line per row, a page total and an all total.
//
// The baseline draws the same strings (made before the clock starts) and
// lines at the same places, in the same font, with bare Pango and Cairo
// calls on a Cairo PDF surface, and clips the texts the report clips (those
// whose ink reaches out of their field), so that both print the same page.
// Both run in the same iterations. The machine is shared, so the figures to
// go by are the CPU-time ones:
// "cpu_pps", the report's pages per CPU second, "cpu_bare_pps", the
// baseline's, and "cpu_ratio", the report's CPU time over the baseline's;
// "pps", "bare_pps" and "ratio" are the same in wall-clock time.
#include "bench/BenchClock.h"
#include "common/NumberText.h"
#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "report/model/CapitalNumerals.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/report_print/RptPdfDriver.h"
#include "testing/report_print/RptBuild.h"

#include "bench/BarePdf.h"

#include <benchmark/benchmark.h>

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
// The number in capitals, the code as it stands, the date with slashes, the
// quantity with its decimals, the amount as money.
constexpr Column kColumns[] = {{"ID", 9, 0, 300, 1000},
                               {"Code", 0, 0, 1400, 2000},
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

// What the report prints on each page, made before the clock starts.
struct BarePage
{
    std::string strHeader;
    std::vector<std::string> texts; // five per row
    std::string strTotal;
    std::string strAllTotal; // the last page's
};

// A total as the report prints a summary without a format.
std::string TotalText(double value)
{
    CString str;
    str.Format("%.15g", value);
    FormatNumberText(str, -1, FALSE);
    return str.GetString();
}

std::vector<BarePage> BarePages(int nTotalPages)
{
    std::vector<BarePage> pages(kPages);
    double allTotal = 0;
    char sz[64];
    for (int page = 0; page < kPages; ++page)
    {
        BarePage& p = pages[static_cast<size_t>(page)];
        std::snprintf(sz, sizeof sz, "Page %d Of %d", page + 1, nTotalPages);
        p.strHeader = sz;
        double total = 0;
        for (int r = 0; r < kPerPage; ++r)
        {
            const int id = page * kPerPage + r + 1;
            p.texts.push_back(AmountToCapital(CString(std::to_string(id).c_str())).GetString());
            p.texts.push_back("M-" + std::to_string(id * 7));
            std::snprintf(sz, sizeof sz, "2026/0%d/1%d", 1 + id % 9, id % 10);
            p.texts.push_back(sz);
            p.texts.push_back(std::to_string(id % 97) + ".5");
            p.texts.push_back(std::to_string(id % 1000) + ".25");
            total += id % 1000 + 0.25;
        }
        p.strTotal = TotalText(total);
        allTotal += total;
    }
    // The report footer's all total follows the last row.
    pages.back().strAllTotal = TotalText(allTotal);
    return pages;
}

// The strings the report prints, at the same places, drawn bare. The
// number column is cut with an ellipsis at its width, as the report's is.
void PrintBare(const std::vector<BarePage>& pages)
{
    const double k = 1.0 / 20; // twips to points
    PangoFontDescription* desc = pango_font_description_from_string("Noto Serif CJK SC");
    pango_font_description_set_absolute_size(desc, 10 * PANGO_SCALE);
    const char* headers[] = {"编号", "代码 Code", "日期", "数量 Qty", "金额 Amount"};
    // The number column's layout, made with the first page and kept.
    PangoLayout* cut = nullptr;
    PrintBarePdf(
        OutputPath("bare"), 595.3, 841.9, 1, kPages, desc,
        [&](cairo_t* cr, PangoLayout* layout, int page)
        {
            if (!cut)
            {
                cut = pango_cairo_create_layout(cr);
                pango_layout_set_font_description(cut, desc);
                pango_layout_set_width(cut, static_cast<int>(kColumns[0].nWidth * k * PANGO_SCALE));
                pango_layout_set_ellipsize(cut, PANGO_ELLIPSIZE_END);
            }
            // A text whose ink leaves its field is clipped to the field, as the
            // report's is (a date's slashes reach below it); the others are
            // drawn without a clip.
            auto text = [&](PangoLayout* l, const std::string& str, int x, int y, int w, int h)
            {
                pango_layout_set_text(l, str.c_str(), static_cast<int>(str.size()));
                PangoRectangle ink;
                pango_layout_get_extents(l, &ink, nullptr);
                const double inkLeft = x * k + ink.x / double(PANGO_SCALE);
                const double inkTop = -y * k + ink.y / double(PANGO_SCALE);
                const bool clip =
                    ink.width > 0 && (inkLeft < x * k || inkTop < -y * k ||
                                      inkLeft + ink.width / double(PANGO_SCALE) > (x + w) * k ||
                                      inkTop + ink.height / double(PANGO_SCALE) > (h - y) * k);
                if (clip)
                {
                    cairo_save(cr);
                    cairo_rectangle(cr, x * k, -y * k, w * k, h * k);
                    cairo_clip(cr);
                }
                cairo_move_to(cr, x * k, -y * k);
                pango_cairo_show_layout(cr, l);
                if (clip) cairo_restore(cr);
            };
            auto rule = [&](int y)
            {
                cairo_move_to(cr, 300 * k, -y * k);
                cairo_line_to(cr, 11300 * k, -y * k);
            };
            const BarePage& p = pages[static_cast<size_t>(page)];
            for (size_t i = 0; i < std::size(kColumns); ++i)
                text(layout, headers[i], kColumns[i].nLeft, -50, kColumns[i].nWidth, 280);
            text(layout, p.strHeader, 9400, -50, 2000, 280);
            rule(-560);
            for (int r = 0; r < kPerPage; ++r)
            {
                const int y = -kPageHeader - r * kRow - 20;
                for (size_t c = 0; c < std::size(kColumns); ++c)
                    text(c == 0 ? cut : layout, p.texts[static_cast<size_t>(r) * 5 + c],
                         kColumns[c].nLeft, y, kColumns[c].nWidth, 260);
                rule(y - 265);
            }
            if (!p.strAllTotal.empty())
                text(layout, p.strAllTotal, 7000, -kPageHeader - kPerPage * kRow - 50, 2200, 280);
            text(layout, p.strTotal, 7000, -kPageTwips + kPageFooter - 50, 2200, 280);
            cairo_set_line_width(cr, 0.12);
            cairo_stroke(cr);
        });
    if (cut) g_object_unref(cut);
    pango_font_description_free(desc);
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
    const std::vector<BarePage> bare = BarePages(kPages + 1);
    double reportSeconds = 0, bareSeconds = 0, reportCpu = 0, bareCpu = 0;
    const auto cpuNow = benchclock::ThreadCpuSeconds;
    int nPages = 0;
    for (auto _ : state)
    {
        const double c0 = cpuNow();
        const auto t0 = std::chrono::steady_clock::now();
        RptPdfResult result = PrintReportToPdf(report, out);
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = cpuNow();
        PrintBare(bare);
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
    state.counters["bare_pps"] = benchmark::Counter(bareSeconds > 0 ? nPages * n / bareSeconds : 0);
    state.counters["cpu_bare_pps"] = benchmark::Counter(bareCpu > 0 ? nPages * n / bareCpu : 0);
    state.counters["cpu_ratio"] = benchmark::Counter(bareCpu > 0 ? reportCpu / bareCpu : 0);
    state.counters["ratio"] = benchmark::Counter(bareSeconds > 0 ? reportSeconds / bareSeconds : 0);
}
} // namespace

BENCHMARK(BM_ReportThousandPages)->Unit(benchmark::kMillisecond)->Iterations(2);
