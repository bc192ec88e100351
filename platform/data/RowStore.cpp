#include "platform/data/RowStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
// Rows are packed into blocks: the first of kFirstBlockSize, each next one
// kGrowth times the last up to kBlockSize; a larger row gets a block of its
// own.
constexpr std::uint32_t kFirstBlockSize = 4u << 10;
constexpr std::uint32_t kGrowth = 8;
constexpr std::uint32_t kBlockSize = 1u << 20;

// Full-size and first blocks of finished row stores are kept for the next
// fetch, so opening recordsets one after the other does not make the system
// hand out (and, for large ones, clear) fresh memory each time. Each thread
// keeps at most kPoolBlocks of each size; a block goes to the pool of the
// thread that finishes its store (memory is memory to any thread).
constexpr size_t kPoolBlocks = 64;

using BlockPool = std::vector<std::unique_ptr<char[]>>;

struct ThreadPools
{
    BlockPool large, first;
};

// The thread's pools are reached through plain pointers, which stay
// readable while the thread's other objects are destroyed: a row store of
// one of those finishing after the pools went frees its blocks instead.
thread_local ThreadPools* t_pPools = nullptr;
thread_local bool t_bPoolsGone = false;

struct PoolsOwner
{
    ~PoolsOwner()
    {
        delete t_pPools;
        t_pPools = nullptr;
        t_bPoolsGone = true;
    }
};

BlockPool* PoolOf(std::uint32_t size)
{
    // Once the thread's pools went, none is made again.
    assert(!(t_bPoolsGone && t_pPools));
    if (size != kBlockSize && size != kFirstBlockSize) return nullptr;
    if (!t_pPools)
    {
        if (t_bPoolsGone) return nullptr;
        thread_local PoolsOwner owner;
        t_pPools = new ThreadPools;
    }
    return size == kBlockSize ? &t_pPools->large : &t_pPools->first;
}

std::unique_ptr<char[]> TakeBlock(std::uint32_t size)
{
    if (BlockPool* pool = PoolOf(size); pool && !pool->empty())
    {
        std::unique_ptr<char[]> block = std::move(pool->back());
        pool->pop_back();
        return block;
    }
    // Left uninitialised: every byte is written before it is read.
    return std::unique_ptr<char[]>(new char[size]);
}

void GiveBlock(std::unique_ptr<char[]> block, std::uint32_t size)
{
    BlockPool* pool = PoolOf(size);
    // A block given back is in no store's use and not in the pool already.
    assert(block && (!pool || std::none_of(pool->begin(), pool->end(),
                                           [&](const std::unique_ptr<char[]>& kept)
                                           { return kept.get() == block.get(); })));
    if (pool && pool->size() < kPoolBlocks) pool->push_back(std::move(block));
}

// The places of the first rows are held in a vector, of the rest in chunks.
constexpr size_t kFirstRows = 4096;

template <typename T> const char* ReadFixed(const char* p, T& value)
{
    std::memcpy(&value, p, sizeof(T));
    return p + sizeof(T);
}
} // namespace

void RowStore::AddInt(std::int64_t n)
{
    if (n >= std::numeric_limits<LONG>::min() && n <= std::numeric_limits<LONG>::max())
        AddFixed(Tag::I4, static_cast<LONG>(n));
    else
        AddFixed(Tag::I8, n);
}

void RowStore::AddI2(SHORT n)
{
    AddFixed(Tag::I2, n);
}

void RowStore::AddUI1(BYTE n)
{
    AddFixed(Tag::UI1, n);
}

void RowStore::AddSized(Tag tag, const void* p, size_t n)
{
    const std::uint32_t size = static_cast<std::uint32_t>(n);
    char* out = Room(1 + sizeof(size) + n);
    *out = static_cast<char>(tag);
    std::memcpy(out + 1, &size, sizeof(size));
    if (n) std::memcpy(out + 1 + sizeof(size), p, n);
}

void RowStore::Add(const _variant_t& v)
{
    switch (v.vt)
    {
    case VT_NULL:
        AddNull();
        break;
    case VT_EMPTY:
        AddTag(Tag::Empty);
        break;
    case VT_I4:
        AddFixed(Tag::I4, v.lVal);
        break;
    case VT_I8:
        AddFixed(Tag::I8, v.llVal);
        break;
    case VT_I2:
        AddI2(v.iVal);
        break;
    case VT_UI1:
        AddUI1(v.bVal);
        break;
    case VT_BOOL:
        AddBool(v.boolVal != 0);
        break;
    case VT_R8:
        AddDouble(v.dblVal);
        break;
    case VT_R4:
        AddFixed(Tag::R4, v.fltVal);
        break;
    case VT_DATE:
        AddDate(v.date);
        break;
    case VT_CY:
        AddFixed(Tag::Cy, v.cyVal);
        break;
    case VT_DECIMAL:
        AddFixed(Tag::Decimal, v.decVal);
        break;
    case VT_BSTR:
        AddText(v.bstrVal.GetString(), static_cast<size_t>(v.bstrVal.GetLength()));
        break;
    case VT_ARRAY | VT_UI1:
        AddBytes(v.GetBytes().data(), v.GetBytes().size());
        break;
    default:
        throw _com_error(DISP_E_BADVARTYPE);
    }
}

void RowStore::Grow(size_t n)
{
    const std::uint32_t written = m_write - m_used;
    const size_t needed = written + n;
    std::uint32_t size = m_blocks.empty() ? kFirstBlockSize
                         : m_blockSizes.back() >= kBlockSize / kGrowth
                             ? kBlockSize
                             : m_blockSizes.back() * kGrowth;
    if (needed > size) size = static_cast<std::uint32_t>(needed);
    std::unique_ptr<char[]> block = TakeBlock(size);
    // The row written so far moves with it.
    if (written) std::memcpy(block.get(), m_blocks.back().get() + m_used, written);
    m_blocks.push_back(std::move(block));
    m_blockSizes.push_back(size);
    m_pLast = m_blocks.back().get();
    m_nLastSize = size;
    m_used = 0;
    m_write = written;
}

RowStore::RowRef RowStore::Store()
{
    // A row of no values still has its place in the last block.
    if (m_blocks.empty()) Grow(0);
    const RowRef ref{static_cast<std::uint32_t>(m_blocks.size() - 1), m_used, m_write - m_used};
    m_used = m_write;
    return ref;
}

size_t RowStore::EndRow()
{
    constexpr size_t kChunkRows = kBlockSize / sizeof(RowRef);
    const RowRef ref = Store();
    if (m_nRows < kFirstRows)
        m_firstRows.push_back(ref);
    else
    {
        const size_t nAt = m_nRows - kFirstRows;
        if (nAt % kChunkRows == 0) m_rowChunks.push_back(TakeBlock(kBlockSize));
        reinterpret_cast<RowRef*>(m_rowChunks.back().get())[nAt % kChunkRows] = ref;
    }
    return m_nRows++;
}

void RowStore::EndRowReplacing(size_t nRow)
{
    At(nRow) = Store();
}

const RowStore::RowRef& RowStore::At(size_t nRow) const
{
    constexpr size_t kChunkRows = kBlockSize / sizeof(RowRef);
    if (nRow >= m_nRows) throw std::out_of_range("RowStore: no such row");
    if (nRow < kFirstRows) return m_firstRows[nRow];
    const size_t nAt = nRow - kFirstRows;
    return reinterpret_cast<const RowRef*>(m_rowChunks[nAt / kChunkRows].get())[nAt % kChunkRows];
}

void RowStore::ReleaseRowChunks()
{
    for (std::unique_ptr<char[]>& chunk : m_rowChunks)
        GiveBlock(std::move(chunk), kBlockSize);
    m_rowChunks.clear();
}

RowStore::~RowStore()
{
    Release();
}

void RowStore::Clear()
{
    // Most stores hold one row at a time over and over (a routine's
    // lookups): a small first block stays for the next rows.
    const bool bKeep = !m_blocks.empty() && m_blockSizes[0] == kFirstBlockSize;
    if (!bKeep || m_blocks.size() > 1)
    {
        for (size_t i = bKeep ? 1 : 0; i < m_blocks.size(); ++i)
            GiveBlock(std::move(m_blocks[i]), m_blockSizes[i]);
        m_blocks.resize(bKeep ? 1 : 0);
        m_blockSizes.resize(bKeep ? 1 : 0);
    }
    m_used = 0;
    m_write = 0;
    m_firstRows.clear();
    ReleaseRowChunks();
    m_nRows = 0;
    m_pLast = bKeep ? m_blocks[0].get() : nullptr;
    m_nLastSize = bKeep ? kFirstBlockSize : 0;
}

void RowStore::Release()
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        GiveBlock(std::move(m_blocks[i]), m_blockSizes[i]);
    m_blocks.clear();
    m_blockSizes.clear();
    Clear();
}

const char* RowStore::Decode(const char* p, _variant_t& v)
{
    const Tag tag = static_cast<Tag>(*p++);
    v.Clear();
    switch (tag)
    {
    case Tag::Null:
        v.vt = VT_NULL;
        return p;
    case Tag::Empty:
        return p;
    case Tag::I4:
        v.vt = VT_I4;
        return ReadFixed(p, v.lVal);
    case Tag::I8:
        v.vt = VT_I8;
        return ReadFixed(p, v.llVal);
    case Tag::I2:
        v.vt = VT_I2;
        return ReadFixed(p, v.iVal);
    case Tag::UI1:
        v.vt = VT_UI1;
        return ReadFixed(p, v.bVal);
    case Tag::True:
    case Tag::False:
        v.vt = VT_BOOL;
        v.boolVal = tag == Tag::True ? VARIANT_TRUE : VARIANT_FALSE;
        return p;
    case Tag::R8:
        v.vt = VT_R8;
        return ReadFixed(p, v.dblVal);
    case Tag::R4:
        v.vt = VT_R4;
        return ReadFixed(p, v.fltVal);
    case Tag::Date:
        v.vt = VT_DATE;
        return ReadFixed(p, v.date);
    case Tag::Cy:
        v.vt = VT_CY;
        return ReadFixed(p, v.cyVal);
    case Tag::Decimal:
        v.vt = VT_DECIMAL;
        return ReadFixed(p, v.decVal);
    case Tag::Text:
    case Tag::Bytes:
    {
        std::uint32_t n = 0;
        p = ReadFixed(p, n);
        if (tag == Tag::Text)
        {
            v.vt = VT_BSTR;
            v.bstrVal.str().assign(p, n);
        }
        else
            v = _variant_t::FromBytes(p, n);
        return p + n;
    }
    }
    return p;
}

const char* RowStore::Skip(const char* p)
{
    const Tag tag = static_cast<Tag>(*p++);
    switch (tag)
    {
    case Tag::Null:
    case Tag::Empty:
    case Tag::True:
    case Tag::False:
        return p;
    case Tag::I4:
        return p + sizeof(LONG);
    case Tag::I8:
        return p + sizeof(LONGLONG);
    case Tag::I2:
        return p + sizeof(SHORT);
    case Tag::UI1:
        return p + 1;
    case Tag::R8:
    case Tag::Date:
        return p + sizeof(double);
    case Tag::R4:
        return p + sizeof(float);
    case Tag::Cy:
        return p + sizeof(CY);
    case Tag::Decimal:
        return p + sizeof(DECIMAL);
    case Tag::Text:
    case Tag::Bytes:
    {
        std::uint32_t n = 0;
        p = ReadFixed(p, n);
        return p + n;
    }
    }
    return p;
}

void RowStore::ReadRow(size_t nRow, std::vector<_variant_t>& out) const
{
    const RowRef& ref = At(nRow);
    const char* p = m_blocks[ref.block].get() + ref.offset;
    const char* end = p + ref.size;
    size_t i = 0;
    for (; p < end; ++i)
    {
        if (i == out.size()) out.emplace_back();
        p = Decode(p, out[i]);
    }
    out.resize(i);
}

_variant_t RowStore::Read(size_t nRow, size_t nColumn) const
{
    const RowRef& ref = At(nRow);
    const char* p = m_blocks[ref.block].get() + ref.offset;
    const char* end = p + ref.size;
    for (size_t i = 0; i < nColumn && p < end; ++i)
        p = Skip(p);
    _variant_t v;
    if (p < end) Decode(p, v);
    return v;
}
