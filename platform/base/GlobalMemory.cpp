// Movable memory blocks.
#include "platform/base/GlobalMemory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{

// One allocation: its bytes and the number of GlobalLock calls not yet undone. A count above zero
// makes GlobalReAlloc refuse.
struct Block
{
    std::vector<BYTE> bytes;
    int locks = 0;
};

struct BlockTable
{
    std::mutex mutex;
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks;
};

BlockTable& Table()
{
    static BlockTable table;
    return table;
}

// The caller must hold the table's mutex and use the returned pointer only while holding it. Null
// for a handle the table does not have.
Block* Find(HGLOBAL h)
{
    auto& blocks = Table().blocks;
    auto it = blocks.find(h);
    return it == blocks.end() ? nullptr : it->second.get();
}

} // namespace

HGLOBAL GlobalAlloc(UINT, size_t dwBytes)
{
    std::unique_ptr<Block> block(new (std::nothrow) Block);
    if (!block) return nullptr;
    try
    {
        // Always zeroed: a block's bytes are never left uninitialised.
        block->bytes.assign(dwBytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    // The block record's address is the handle: unique while it lives.
    HGLOBAL h = block.get();
    std::lock_guard lock(Table().mutex);
    // h was read before this move, which leaves the local pointer null.
    Table().blocks.emplace(h, std::move(block));
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT)
{
    std::lock_guard lock(Table().mutex);
    Block* block = Find(hMem);
    // Resizing could move the bytes away from a pointer that GlobalLock gave out.
    if (!block || block->locks > 0) return nullptr;
    try
    {
        block->bytes.resize(dwBytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    Block* block = Find(hMem);
    if (!block) return nullptr;
    ++block->locks;
    // An empty block still gives a valid, unique address.
    return block->bytes.empty() ? static_cast<LPVOID>(block) : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    Block* block = Find(hMem);
    if (!block || block->locks == 0) return FALSE;
    --block->locks;
    // With two locks, the first unlock returns TRUE and the second FALSE; a third finds the count
    // at 0 and leaves it there.
    return block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    Block* block = Find(hMem);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    // Erasing the entry destroys the block whatever its lock count, which ends the pointers
    // GlobalLock gave out.
    return Table().blocks.erase(hMem) ? nullptr : hMem;
}
