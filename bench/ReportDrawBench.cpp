// Report text objects drawn on a twips memory context: every Draw creates,
// selects and deletes its own font, as the objects do, so this measures what
// a page of labels costs with the platform's font descriptions reused from
// their cache. "FontPerDraw" draws labels; "SharedFont" draws the same texts
// with one font selected once, the baseline the per-draw fonts are judged
// against.
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptTextObj.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kLabels = 200;

struct Page
{
    Page()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(800, 600, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.SetMapMode(MM_TWIPS);
        dc.m_bPrinting = TRUE;
        info.m_pDC = &dc;
        for (int i = 0; i < kLabels; ++i)
        {
            auto& label = labels.emplace_back(std::make_unique<CRptLabel>());
            label->m_strCaption = ("物料 Widget-" + std::to_string(i)).c_str();
            label->m_nLeft = (i % 4) * 2800;
            label->m_nTop = -(i / 4) * 170;
            label->m_nWidth = 2700;
            label->m_nHeight = 160;
            label->m_nFontSize = 9 + i % 3;
            label->m_nBold = i % 2;
        }
    }
    CDC dc;
    CBitmap bitmap;
    CRptDrawInfo info;
    std::vector<std::unique_ptr<CRptLabel>> labels;
};

void FontPerDraw(benchmark::State& state)
{
    Page page;
    for (auto _ : state)
        for (auto& label : page.labels)
            benchmark::DoNotOptimize(label->Draw(&page.info));
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(FontPerDraw)->Unit(benchmark::kMillisecond);

void SharedFont(benchmark::State& state)
{
    Page page;
    LOGFONT lf;
    page.labels[0]->GetLogFont(lf);
    CFont font;
    font.CreateFontIndirect(&lf);
    page.dc.SelectObject(&font);
    for (auto _ : state)
        for (auto& label : page.labels)
        {
            CRect rc = label->GetRect();
            benchmark::DoNotOptimize(
                page.dc.DrawText(label->m_strCaption, &rc, DT_SINGLELINE | DT_END_ELLIPSIS));
        }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(SharedFont)->Unit(benchmark::kMillisecond);
} // namespace
