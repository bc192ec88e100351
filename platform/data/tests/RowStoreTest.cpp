// The packed rows of a result: a store cleared and written again, with rows
// small and larger than its first block, reads back what was written last.
#include "platform/data/RowStore.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::vector<_variant_t> Row(int nRound, int nRow, size_t nTextSize)
{
    return {_variant_t(static_cast<long>(nRound * 1000 + nRow)),
            _variant_t(CString(std::string(nTextSize, static_cast<char>('a' + nRow % 26)))),
            _variant_t::Null(), _variant_t(nRow * 0.5)};
}

void Write(RowStore& store, const std::vector<_variant_t>& row)
{
    store.BeginRow();
    for (const _variant_t& v : row)
        store.Add(v);
    store.EndRow();
}
} // namespace

TEST(RowStoreTest, ClearedStoresReadBackOnlyTheirNewRows)
{
    // Rounds of one small row, many rows, a row larger than any first block,
    // none, and more rows than the places of a first vector and a first
    // chunk hold: each round on the store the round before cleared.
    const std::vector<std::vector<size_t>> rounds = {
        {3}, {10, 2000, 1, 3000, 7}, {100000}, {}, std::vector<size_t>(100000, 2),
        {5, 5}, {1}};
    RowStore store;
    for (size_t r = 0; r < rounds.size(); ++r)
    {
        store.Clear();
        for (size_t i = 0; i < rounds[r].size(); ++i)
            Write(store, Row(static_cast<int>(r), static_cast<int>(i), rounds[r][i]));
        ASSERT_EQ(store.RowCount(), rounds[r].size()) << "round " << r;
        std::vector<_variant_t> got;
        for (size_t i = 0; i < rounds[r].size(); ++i)
        {
            store.ReadRow(i, got);
            EXPECT_EQ(got, Row(static_cast<int>(r), static_cast<int>(i), rounds[r][i]))
                << "round " << r << ", row " << i;
            RowCursor cursor;
            cursor.Start(store, i, 4);
            _variant_t v;
            for (size_t c : {3u, 1u, 0u, 2u, 4u})
            {
                cursor.Read(c, v);
                EXPECT_EQ(v, c < 4 ? got[c] : _variant_t()) << "round " << r << ", row " << i;
            }
        }
    }
    // Moved away, a store's rows go with it and it is empty.
    RowStore moved = std::move(store);
    EXPECT_EQ(store.RowCount(), 0u);
    EXPECT_EQ(moved.RowCount(), 1u);
    std::vector<_variant_t> got;
    moved.ReadRow(0, got);
    EXPECT_EQ(got, Row(6, 0, 1));
}

TEST(RowStoreTest, ReplacedRowsReadBackAcrossThePlacesChunks)
{
    // Rows at the ends of the first places and of the first and second
    // chunks replaced: they and their neighbours read back, and a row past
    // the last is refused.
    RowStore store;
    constexpr int kRows = 100000;
    for (int i = 0; i < kRows; ++i)
        Write(store, Row(0, i, 1));
    const std::set<int> replaced = {0, 4095, 4096, 91476, 91477, kRows - 1};
    for (int i : replaced)
    {
        store.BeginRow();
        for (const _variant_t& v : Row(1, i, 3))
            store.Add(v);
        store.EndRowReplacing(static_cast<size_t>(i));
    }
    std::vector<_variant_t> got;
    for (int r : replaced)
        for (int i : {r - 1, r, r + 1})
        {
            if (i < 0 || i >= kRows) continue;
            store.ReadRow(static_cast<size_t>(i), got);
            EXPECT_EQ(got, replaced.contains(i) ? Row(1, i, 3) : Row(0, i, 1)) << "row " << i;
        }
    EXPECT_EQ(store.RowCount(), static_cast<size_t>(kRows));
    EXPECT_THROW(store.ReadRow(kRows, got), std::out_of_range);
}
