#include "platform/data/StatementCache.h"

CachedStatement* StatementCache::Find(const std::string& shape)
{
    const auto it = m_index.find(shape);
    if (it == m_index.end()) return nullptr;
    m_items.splice(m_items.begin(), m_items, it->second);
    return &it->second->second;
}

CachedStatement& StatementCache::Add(const std::string& shape, CachedStatement entry)
{
    if (m_items.size() >= m_nCapacity)
    {
        m_index.erase(m_items.back().first);
        m_items.pop_back();
    }
    m_items.emplace_front(shape, std::move(entry));
    m_index.emplace(m_items.front().first, m_items.begin());
    return m_items.front().second;
}

void StatementCache::Clear()
{
    m_index.clear();
    m_items.clear();
}
