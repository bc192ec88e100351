// The tree view with many items: inserting 10,000 items in three levels
// (100 top-level items, 9 below each, 10 below each of those) and painting
// the first screen, against filling plain arrays with the same texts and
// drawing the visible rows with DrawText. Both run in the same iterations
// into the same memory context; "ratio" is tree time over array time.
#include "bench/BenchWindows.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

// That makes 100 * (1 + 9 * (1 + 10)) = 10,000 items. The reserve in the baseline and the count
// check in the benchmark are derived from these same constants, so a change here carries through
// to both.
constexpr int kTop = 100, kMiddle = 9, kLeaves = 10;
constexpr int kWidth = 400, kHeight = 600;

// A negative j or k leaves its part out: Label(3, -1, -1) is "Item 3", Label(3, 4, -1) is "Item
// 3.4", and Label(3, 4, 5) adds ".5" and the Chinese word, so leaf rows also measure non-ASCII
// text.
std::string Label(int i, int j, int k)
{
    std::string text = "Item " + std::to_string(i);
    if (j >= 0) text += "." + std::to_string(j);
    if (k >= 0) text += "." + std::to_string(k) + " 零件";
    return text;
}

void InsertTree(HWND tree)
{
    // One structure serves every insert; just the parent and the text pointer change between
    // calls.
    TVINSERTSTRUCT ins{};
    // Appending keeps the items in the order in which the baseline fills its rows.
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    for (int i = 0; i < kTop; ++i)
    {
        std::string text = Label(i, -1, -1);
        ins.hParent = TVI_ROOT;
        ins.item.pszText = text.data();
        auto top = reinterpret_cast<HTREEITEM>(
            SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
        for (int j = 0; j < kMiddle; ++j)
        {
            // The string is reused while the parent stays in the tree, which relies on
            // TVM_INSERTITEM copying the text. The pointer is fetched again after each assignment
            // because the string may have moved its buffer.
            text = Label(i, j, -1);
            ins.hParent = top;
            ins.item.pszText = text.data();
            auto middle = reinterpret_cast<HTREEITEM>(
                SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
            for (int k = 0; k < kLeaves; ++k)
            {
                text = Label(i, j, k);
                ins.hParent = middle;
                ins.item.pszText = text.data();
                SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins));
            }
        }
    }
    // The first screen shows all three levels.
    auto first = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // Expanding the item and then its first child puts "Item 0", "Item 0.0" and its ten leaves at
    // the top, followed by "Item 0.1" to "Item 0.8" and "Item 1" onwards. The shown flags of the
    // baseline must describe the same state.
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
    auto child = reinterpret_cast<HTREEITEM>(
        SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(first)));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(child));
}

struct Row
{
    std::string text;
    int level = 0;
    bool shown = false; // on the first screen: the first item and its first child open
};

// The baseline: the same texts in arrays, the visible rows drawn.
void ArraysAndDrawText(HDC hdc, int rowHeight)
{
    std::vector<Row> rows;
    // Room for 9,000 + 900 + 100 rows, so growing the vector is not part of the measured time.
    rows.reserve(kTop * kMiddle * kLeaves + kTop * kMiddle + kTop);
    for (int i = 0; i < kTop; ++i)
    {
        rows.push_back(Row{Label(i, -1, -1), 0, true});
        for (int j = 0; j < kMiddle; ++j)
        {
            rows.push_back(Row{Label(i, j, -1), 1, i == 0});
            for (int k = 0; k < kLeaves; ++k)
                rows.push_back(Row{Label(i, j, k), 2, i == 0 && j == 0});
        }
    }
    FillSolid(hdc, RECT{0, 0, kWidth, kHeight}, GetSysColor(COLOR_WINDOW));
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    int y = 0;
    // Hidden rows are passed without moving y, and the loop ends at the bottom edge. With 18-pixel
    // rows, 34 are drawn, the last one starting at y = 594.
    for (size_t r = 0; r < rows.size() && y < kHeight; ++r)
    {
        if (!rows[r].shown) continue;
        // Each level is indented by 19 pixels: the texts start at x = 20, 39 and 58.
        RECT rc{20 + rows[r].level * 19, y, kWidth, y + rowHeight};
        DrawText(hdc, rows[r].text.c_str(), static_cast<int>(rows[r].text.size()), &rc,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        y += rowHeight;
    }
    // Keeps the optimizer from treating the filled rows as unused work.
    benchmark::DoNotOptimize(rows.data());
}

void BM_TreeInsertAndPaintFirstScreen(benchmark::State& state)
{
    HeadlessHost host;
    InstallWindowDrawing();
    // The class has to be registered before the loop can create a WC_TREEVIEW window.
    AfxRegisterTreeViewClass();
    HWND parent = MakeBenchParent(kWidth + 20, kHeight + 20);
    if (!BenchWindowMade(state, parent, "parent window")) return;
    HDC screen = GetDC(parent);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the window's context, since a fresh memory context holds a monochrome bitmap and
    // would yield another monochrome one.
    HBITMAP bmp = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(parent, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    double treeSeconds = 0, arraySeconds = 0;
    // Just a starting value; the tree's own item height replaces it before the baseline draws.
    int rowHeight = 18;
    for (auto _ : state)
    {
        // A new tree is made for each iteration so that every insert run starts empty. Creating
        // and destroying it is kept out of the library's timing.
        state.PauseTiming();
        HWND tree =
            CreateWindowEx(0, WC_TREEVIEW, "",
                           WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                           0, 0, kWidth, kHeight, parent, nullptr, nullptr, nullptr);
        state.ResumeTiming();
        if (!BenchWindowMade(state, tree, "tree view")) break;
        // The library times the whole iteration, tree and arrays together, so separate clock
        // readings are needed to split it into the two sums.
        const auto t0 = std::chrono::steady_clock::now();
        InsertTree(tree);
        // The memory context travels in wParam, so the control paints into the bitmap there and
        // then, and no update region is needed.
        SendMessage(tree, WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
        const auto t1 = std::chrono::steady_clock::now();
        // A failed insert would make the tree look faster than it is, so a wrong count ends the
        // run with an error instead of a figure.
        if (SendMessage(tree, TVM_GETCOUNT, 0, 0) != kTop * (1 + kMiddle * (1 + kLeaves)))
        {
            state.SkipWithError("the tree view lost items");
            break;
        }
        // Using the tree's row height makes both sides fill the 600 pixels with the same number of
        // rows.
        rowHeight = static_cast<int>(SendMessage(tree, TVM_GETITEMHEIGHT, 0, 0));
        ArraysAndDrawText(mem, rowHeight);
        const auto t2 = std::chrono::steady_clock::now();
        treeSeconds += std::chrono::duration<double>(t1 - t0).count();
        arraySeconds += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        DestroyWindow(tree);
        state.ResumeTiming();
    }
    // The sums are in seconds over all iterations; these are mean milliseconds per iteration. The
    // ratio needs no such division, but it is 0 when no array time was gathered.
    state.counters["tree_ms"] = benchmark::Counter(treeSeconds * 1000 / state.iterations());
    state.counters["arrays_ms"] = benchmark::Counter(arraySeconds * 1000 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(arraySeconds > 0 ? treeSeconds / arraySeconds : 0);
    // The bitmap must leave the context before it is deleted, because GDI does not delete a bitmap
    // that is still selected.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    DestroyWindow(parent);
}
BENCHMARK(BM_TreeInsertAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace
