// RowStore: the fetched rows of a result, packed. Each value takes a type
// byte and its bytes (texts and binaries with their length), so a large
// fetch costs little more than the engine's own reading; a row turns into
// _variant_t values only when the cursor reaches it.
#pragma once

#include "platform/base/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RowStore
{
public:
    RowStore() = default;
    RowStore(RowStore&&) noexcept = default;
    RowStore& operator=(RowStore&& other) noexcept
    {
        if (this != &other)
        {
            Clear();
            m_scratch = std::move(other.m_scratch);
            m_blocks = std::move(other.m_blocks);
            m_blockSizes = std::move(other.m_blockSizes);
            m_used = other.m_used;
            m_rows = std::move(other.m_rows);
            other.m_blocks.clear();
            other.m_blockSizes.clear();
            other.m_rows.clear();
        }
        return *this;
    }
    ~RowStore();

    // Writing: BeginRow, one Add per column, EndRow.
    void BeginRow() { m_scratch.clear(); }
    void AddNull() { m_scratch.push_back(static_cast<char>(Tag::Null)); }
    void AddInt(std::int64_t n);
    void AddI2(SHORT n);
    void AddUI1(BYTE n);
    void AddBool(bool b) { m_scratch.push_back(static_cast<char>(b ? Tag::True : Tag::False)); }
    void AddDouble(double d) { AddFixed(Tag::R8, d); }
    void AddDate(DATE dt) { AddFixed(Tag::Date, dt); }
    void AddText(const char* p, size_t n) { AddSized(Tag::Text, p, n); }
    void AddBytes(const void* p, size_t n) { AddSized(Tag::Bytes, p, n); }
    void Add(const _variant_t& v);
    // Appends the row written since BeginRow; returns its index.
    size_t EndRow();
    // Replaces a row by the row written since BeginRow.
    void EndRowReplacing(size_t nRow);

    size_t RowCount() const { return m_rows.size(); }
    void Clear();

    // The values of a row (out is resized to the row's column count).
    void ReadRow(size_t nRow, std::vector<_variant_t>& out) const;
    // One value; the row's earlier columns are skipped, not read.
    _variant_t Read(size_t nRow, size_t nColumn) const;

private:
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

    template <typename T> void AddFixed(Tag tag, const T& value)
    {
        m_scratch.push_back(static_cast<char>(tag));
        m_scratch.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    void AddSized(Tag tag, const void* p, size_t n);
    RowRef Store();
    // Decodes the value at p into v; returns the position after it.
    static const char* Decode(const char* p, _variant_t& v);
    static const char* Skip(const char* p);

    std::string m_scratch;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::uint32_t> m_blockSizes;
    std::uint32_t m_used = 0; // bytes used in the last block
    std::vector<RowRef> m_rows;
};
