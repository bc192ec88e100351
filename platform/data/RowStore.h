// RowStore: the fetched rows of a result, packed. Each value takes a type
// byte and its bytes (texts and binaries with their length), written
// straight into the store's blocks, so a large fetch costs little more than
// the engine's own reading; a row turns into _variant_t values only when
// the cursor reaches it. The first block is small (most results of a
// posting routine are one row) and later ones grow.
#pragma once

#include "platform/base/Variant.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RowStore
{
public:
    RowStore() = default;
    RowStore(RowStore&& other) noexcept { *this = std::move(other); }
    RowStore& operator=(RowStore&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            m_blocks = std::move(other.m_blocks);
            m_blockSizes = std::move(other.m_blockSizes);
            m_used = other.m_used;
            m_write = other.m_write;
            m_firstRows = std::move(other.m_firstRows);
            m_rowChunks = std::move(other.m_rowChunks);
            m_nRows = other.m_nRows;
            m_pLast = other.m_pLast;
            m_nLastSize = other.m_nLastSize;
            other.m_blocks.clear();
            other.m_blockSizes.clear();
            other.m_firstRows.clear();
            other.m_rowChunks.clear();
            other.m_nRows = 0;
            other.m_used = other.m_write = 0;
            other.m_pLast = nullptr;
            other.m_nLastSize = 0;
        }
        return *this;
    }
    ~RowStore();

    // Writing: BeginRow, one Add per column, EndRow.
    void BeginRow() { m_write = m_used; }
    void AddNull() { AddTag(Tag::Null); }
    void AddInt(std::int64_t n);
    void AddI2(SHORT n);
    void AddUI1(BYTE n);
    void AddBool(bool b) { AddTag(b ? Tag::True : Tag::False); }
    void AddDouble(double d) { AddFixed(Tag::R8, d); }
    void AddDate(DATE dt) { AddFixed(Tag::Date, dt); }
    void AddText(const char* p, size_t n) { AddSized(Tag::Text, p, n); }
    void AddBytes(const void* p, size_t n) { AddSized(Tag::Bytes, p, n); }
    void Add(const _variant_t& v);
    // Appends the row written since BeginRow; returns its index.
    size_t EndRow();
    // Replaces a row by the row written since BeginRow.
    void EndRowReplacing(size_t nRow);

    size_t RowCount() const { return m_nRows; }
    // No rows; a small first block is kept for the next ones.
    void Clear();
    // No rows and no blocks.
    void Release();

    // The values of a row (out is resized to the row's column count).
    void ReadRow(size_t nRow, std::vector<_variant_t>& out) const;
    // One value; the row's earlier columns are skipped, not read.
    _variant_t Read(size_t nRow, size_t nColumn) const;

private:
    friend class RowCursor;
    // Decodes the value at p into v; returns the position after it.
    static const char* Decode(const char* p, _variant_t& v);
    // The position after the value at p.
    static const char* Skip(const char* p);

    enum class Tag : char
    {
        Null,
        Empty,
        I4,
        I8,
        I2,
        UI1,
        True,
        False,
        R8,
        R4,
        Date,
        Cy,
        Decimal,
        Text,
        Bytes,
    };

    struct RowRef
    {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t size;
    };

    // Room for n more bytes of the row being written.
    char* Room(size_t n)
    {
        if (m_write + n > m_nLastSize) Grow(n);
        char* p = m_pLast + m_write;
        m_write += static_cast<std::uint32_t>(n);
        return p;
    }
    void AddTag(Tag tag) { *Room(1) = static_cast<char>(tag); }
    template <typename T> void AddFixed(Tag tag, const T& value)
    {
        char* p = Room(1 + sizeof(T));
        *p = static_cast<char>(tag);
        std::memcpy(p + 1, &value, sizeof(T));
    }
    void AddSized(Tag tag, const void* p, size_t n);
    // A new block with room for the row written so far and n more bytes.
    void Grow(size_t n);
    RowRef Store();
    // The place of a stored row (std::out_of_range past the last).
    const RowRef& At(size_t nRow) const;
    RowRef& At(size_t nRow) { return const_cast<RowRef&>(std::as_const(*this).At(nRow)); }
    // Gives the full-size chunks of the rows' places back to the pool.
    void ReleaseRowChunks();

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::uint32_t> m_blockSizes;
    std::uint32_t m_used = 0;  // bytes of finished rows in the last block
    std::uint32_t m_write = 0; // where the row being written goes on
    // The rows' places: the first kFirstRows in a vector of their own (most
    // results are a few rows), the rest in full-size blocks from the pool,
    // each holding kChunkRows. A chunk never moves, so a large fetch does
    // not copy the places it has written each time the array would grow,
    // and the chunks of an earlier fetch serve the next one without the
    // system handing out (and clearing) fresh memory.
    std::vector<RowRef> m_firstRows;
    std::vector<std::unique_ptr<char[]>> m_rowChunks;
    size_t m_nRows = 0;
    // The last block and its size (none: nullptr and 0), kept beside the
    // vectors so writing a value reads two members, not the vectors' ends.
    char* m_pLast = nullptr;
    std::uint32_t m_nLastSize = 0;
};

// Reads the values of one stored row in any order, finding each value's
// place once: a later column is found from the furthest one found before,
// not by skipping the row's earlier values again. Valid while the row is
// neither replaced nor its store cleared.
class RowCursor
{
public:
    void Start(const RowStore& store, size_t nRow, size_t nColumns)
    {
        const RowStore::RowRef& ref = store.At(nRow);
        const char* p = store.m_blocks[ref.block].get() + ref.offset;
        if (m_at.size() < nColumns + 1) m_at.resize(nColumns + 1);
        m_at[0] = p;
        m_nAt = 1;
        m_pEnd = p + ref.size;
    }
    // Decodes the column's value into v; VT_EMPTY past the row's values.
    void Read(size_t nColumn, _variant_t& v)
    {
        if (nColumn + 1 > m_at.size()) m_at.resize(nColumn + 1);
        const char** at = m_at.data();
        size_t nAt = m_nAt;
        while (nAt <= nColumn && at[nAt - 1] < m_pEnd)
        {
            at[nAt] = RowStore::Skip(at[nAt - 1]);
            ++nAt;
        }
        m_nAt = nAt;
        if (nColumn < nAt && at[nColumn] < m_pEnd)
            RowStore::Decode(at[nColumn], v);
        else
            v.Clear();
    }

private:
    std::vector<const char*> m_at; // the places found: m_at[0] to m_at[m_nAt - 1]
    size_t m_nAt = 0;
    const char* m_pEnd = nullptr;
};
