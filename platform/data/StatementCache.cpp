#include "platform/data/StatementCache.h"

#include <algorithm>
#include <cassert>

CachedStatement* StatementCache::Find(const std::string& shape)
{
    if (const ItemList::iterator* pItem = m_hints.Find(shape.data());
        pItem && (*pItem)->key == shape)
        return &Use(**pItem);
    const auto it = m_index.find(shape);
    if (it == m_index.end()) return nullptr;
    m_hints.Remember(shape.data(), it->second);
    return &Use(*it->second);
}

CachedStatement& StatementCache::Add(const std::string& shape, CachedStatement entry)
{
    if (m_items.size() >= m_nCapacity)
    {
        // The least recently used entry goes; a full cache is rare enough
        // (a posting routine uses a few dozen shapes) for a look at all.
        const auto oldest = std::min_element(m_items.begin(), m_items.end(),
                                             [](const Item& a, const Item& b)
                                             { return a.entry.nLastUse < b.entry.nLastUse; });
        m_index.erase(std::string_view(oldest->key));
        m_items.erase(oldest);
        Lose();
    }
    m_items.emplace_front(shape, std::move(entry));
    m_index.emplace(m_items.front().key, m_items.begin());
    // Every entry is found by its key, and the cache holds no more than its
    // capacity.
    assert(m_index.size() == m_items.size() && m_items.size() <= m_nCapacity);
    return Use(m_items.front());
}

void StatementCache::Clear()
{
    m_index.clear();
    m_items.clear();
    Lose();
}
