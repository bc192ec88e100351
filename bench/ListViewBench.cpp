// The list view under load, on the headless host: 10,000 items inserted
// into a report list of five columns and the first screen painted, beside
// the bare work of the same result: the same texts copied into plain
// arrays and the visible rows drawn with DrawText into the same window.
// Each iteration measures both; the counters give their times and the
// ratio (the goal is within 3x).
#include "bench/BenchWindows.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/WinApi.h"
#include "platform/win/wm/WindowManager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace
{

// Times two ways of getting the same rows on screen and reports how much slower the first is. One
// set of texts, built once, feeds both sides: a report list filled through window messages, and a
// plain child window whose rows are drawn by hand. Both are children of one parent and are
// created, painted and destroyed within their own timed span. The loop adds up the two spans
// separately, and the counters are computed from those sums.
constexpr int kItems = 10000;
constexpr int kColumns = 5;
constexpr int kWidth = 780;
constexpr int kHeight = 560;
constexpr int kColumnWidth = 150;

using Row = std::array<std::string, kColumns>;

// Each text depends only on the row index, so every run measures the same data. Row 5 becomes
// "M-100005", "螺栓 Bolt 5", "185", "件 pcs" and "备注 note 5".
std::vector<Row> MakeTexts()
{
    static const char* const kinds[] = {"钢板 Steel", "螺栓 Bolt", "电机 Motor", "轴承 Bearing"};
    std::vector<Row> rows(kItems);
    for (int i = 0; i < kItems; ++i)
    {
        Row& r = rows[static_cast<size_t>(i)];
        r[0] = "M-" + std::to_string(100000 + i);
        r[1] = std::string(kinds[i % 4]) + " " + std::to_string(i % 97);
        r[2] = std::to_string((i * 37) % 10000);
        r[3] = i % 2 ? "件 pcs" : "公斤 kg";
        r[4] = "备注 note " + std::to_string(i);
    }
    return rows;
}

// The list: columns, items with their sub-item texts, the first screen.
// False when the list window could not be made.
bool FillAndPaintList(HWND parent, const std::vector<Row>& rows)
{
    HWND h = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, kWidth,
                            kHeight, parent, nullptr, nullptr, nullptr);
    if (!h) return false;
    for (int c = 0; c < kColumns; ++c)
    {
        LVCOLUMN lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH;
        lvc.pszText = const_cast<char*>("Column 列");
        lvc.cx = kColumnWidth;
        SendMessage(h, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&lvc));
    }
    LVITEM lvi{};
    for (int i = 0; i < kItems; ++i)
    {
        const Row& r = rows[static_cast<size_t>(i)];
        lvi.mask = LVIF_TEXT;
        lvi.iItem = i;
        lvi.iSubItem = 0;
        lvi.pszText = const_cast<char*>(r[0].c_str());
        // The index the list returns, not the loop counter, addresses the sub-item texts that
        // follow.
        const int item =
            static_cast<int>(SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&lvi)));
        for (int c = 1; c < kColumns; ++c)
        {
            lvi.iSubItem = c;
            lvi.pszText = const_cast<char*>(r[static_cast<size_t>(c)].c_str());
            SendMessage(h, LVM_SETITEMTEXT, static_cast<WPARAM>(item),
                        reinterpret_cast<LPARAM>(&lvi));
        }
    }
    // RDW_UPDATENOW paints before the call returns, which keeps the painting inside the caller's
    // timed span; otherwise it would wait for the message loop.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const LRESULT nCount = SendMessage(h, LVM_GETITEMCOUNT, 0, 0);
    DestroyWindow(h);
    // A wrong item count also gives false, so a list that dropped rows cannot pass as a fast one.
    return nCount == kItems;
}

// The bare work: the texts into arrays, the visible rows drawn.
bool FillAndPaintPlain(HWND parent, const std::vector<Row>& rows)
{
    HWND h = CreateWindowEx(0, "BenchParent", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight,
                            parent, nullptr, nullptr, nullptr);
    if (!h) return false;
    std::vector<std::array<CString, kColumns>> texts;
    texts.reserve(kItems);
    for (const Row& r : rows)
    {
        std::array<CString, kColumns> row;
        for (int c = 0; c < kColumns; ++c)
            row[static_cast<size_t>(c)] = r[static_cast<size_t>(c)].c_str();
        texts.push_back(std::move(row));
    }
    HDC hdc = GetDC(h);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    const int rowHeight = tm.tmHeight + 4;
    RECT client{0, 0, kWidth, kHeight};
    FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(hdc, TRANSPARENT);
    // Stops at the first row whose top lies at or below the bottom edge, so a partly visible row
    // is still drawn. With a row height of 18, rows 0 to 31 are drawn, the last starting at 558 of
    // 560.
    for (int i = 0; i * rowHeight < kHeight && i < kItems; ++i)
        for (int c = 0; c < kColumns; ++c)
        {
            const CString& s = texts[static_cast<size_t>(i)][static_cast<size_t>(c)];
            // Leaves 6 pixels free on both sides of the column: column 1 spans 150 to 300 and its
            // text 156 to 294.
            RECT cell{c * kColumnWidth + 6, i * rowHeight, (c + 1) * kColumnWidth - 6,
                      (i + 1) * rowHeight};
            DrawText(hdc, s.GetString(), s.GetLength(), &cell,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    // The old font goes back before the DC is released, since the DC should not be returned with
    // another object selected.
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    // Rows below the visible ones are never read, so this keeps the compiler from dropping the
    // work of copying them.
    benchmark::DoNotOptimize(texts.data());
    DestroyWindow(h);
    return true;
}

void BM_ReportListInsertAndPaint(benchmark::State& state)
{
    HeadlessHost host;
    InstallWindowDrawing();
    AfxRegisterListViewClass();
    const std::vector<Row> rows = MakeTexts();
    HWND parent = MakeBenchParent(kWidth + 20, kHeight + 20);
    if (!BenchWindowMade(state, parent, "parent window")) return ShutdownWindows();
    // Handles what creating the parent left in the queue, so that it does not fall into the first
    // measurement.
    RunUntilIdle();
    double listSeconds = 0, plainSeconds = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        const bool bList = FillAndPaintList(parent, rows);
        const auto t1 = std::chrono::steady_clock::now();
        const bool bPlain = FillAndPaintPlain(parent, rows);
        const auto t2 = std::chrono::steady_clock::now();
        listSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Leftover messages are handled after t2, outside both sums but still inside the
        // benchmark's own loop time. That time therefore covers both sides plus this call; the
        // counters are the figures to compare.
        RunUntilIdle();
        if (!bList || !bPlain)
        {
            // When both sides fail, the list's message is the one reported.
            state.SkipWithError(bList ? "could not create the drawing window"
                                      : "the list view was not made or lost items");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["list_ms"] = listSeconds / n * 1000;
    state.counters["plain_ms"] = plainSeconds / n * 1000;
    // A ratio of totals, not a mean of per-iteration ratios: 90 ms against 30 ms gives 3. Zero
    // stands for no plain time measured.
    state.counters["ratio"] = plainSeconds > 0 ? listSeconds / plainSeconds : 0;
    DestroyWindow(parent);
    ShutdownWindows();
}
BENCHMARK(BM_ReportListInsertAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
