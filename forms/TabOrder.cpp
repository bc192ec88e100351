#include "forms/TabOrder.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace
{

using Span = std::pair<int, int>; // [left, right) across the page

// The spans merged into a sorted list of disjoint spans.
std::vector<Span> Merge(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end());
    std::vector<Span> merged;
    for (const Span& s : spans)
    {
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    return merged;
}

// The empty strips between the merged spans that are wide enough to part
// columns.
std::vector<Span> Gaps(const std::vector<Span>& merged)
{
    std::vector<Span> gaps;
    for (size_t i = 1; i < merged.size(); ++i)
        if (merged[i].first - merged[i - 1].second >= kMinColumnGap)
            gaps.push_back({merged[i - 1].second, merged[i].first});
    return gaps;
}

// Whether one of the block's gaps is still (partly) open with the row.
bool KeepsAGap(const std::vector<Span>& before, const std::vector<Span>& after)
{
    for (const Span& a : before)
        for (const Span& b : after)
            if (std::max(a.first, b.first) < std::min(a.second, b.second)) return true;
    return false;
}

} // namespace

std::vector<int> ColumnTabOrder(const std::vector<TabOrderField>& fields)
{
    const int n = static_cast<int>(fields.size());
    std::vector<int> shown;
    for (int i = 0; i < n; ++i)
        if (fields[i].bShown) shown.push_back(i);

    // Rows: the shown fields by their tops, a row growing while the next
    // field starts above its lowest bottom.
    std::vector<int> byTop = shown;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](int a, int b) { return fields[a].rc.top < fields[b].rc.top; });
    std::vector<int> rowOf(n, -1);
    std::vector<std::vector<Span>> rowSpans;
    int nBottom = 0;
    for (int i : byTop)
    {
        const CRect& rc = fields[i].rc;
        if (rowSpans.empty() || rc.top >= nBottom)
        {
            rowSpans.emplace_back();
            nBottom = rc.bottom;
        }
        else
            nBottom = std::max(nBottom, static_cast<int>(rc.bottom));
        rowOf[i] = static_cast<int>(rowSpans.size()) - 1;
        rowSpans.back().push_back({rc.left, rc.right});
    }

    // Blocks: consecutive rows that keep a common gap open.
    std::vector<int> blockOf(rowSpans.size(), 0);
    std::vector<std::vector<Span>> blockGaps;
    std::vector<Span> blockSpans;
    for (size_t r = 0; r < rowSpans.size(); ++r)
    {
        std::vector<Span> joined = blockSpans;
        joined.insert(joined.end(), rowSpans[r].begin(), rowSpans[r].end());
        const std::vector<Span> joinedGaps = Gaps(Merge(joined));
        if (r > 0 && KeepsAGap(blockGaps.back(), joinedGaps))
        {
            blockSpans = std::move(joined);
            blockGaps.back() = joinedGaps;
        }
        else
        {
            blockSpans = rowSpans[r];
            blockGaps.push_back(Gaps(Merge(blockSpans)));
        }
        blockOf[r] = static_cast<int>(blockGaps.size()) - 1;
    }

    // The shown fields by block, then by strip, keeping reading order.
    auto key = [&](int i)
    {
        const int nBlock = blockOf[rowOf[i]];
        int nStrip = 0;
        for (const Span& gap : blockGaps[nBlock])
            if (fields[i].rc.left >= gap.second) ++nStrip;
        return std::make_pair(nBlock, nStrip);
    };
    std::vector<int> ordered = shown;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](int a, int b) { return key(a) < key(b); });

    // The hidden fields go back after the shown field before them.
    std::vector<int> order;
    order.reserve(n);
    for (int i = 0; i < n && !fields[i].bShown; ++i)
        order.push_back(i);
    for (int i : ordered)
    {
        order.push_back(i);
        for (int j = i + 1; j < n && !fields[j].bShown; ++j)
            order.push_back(j);
    }
    return order;
}
