// StatementCache: the statements a connection keeps ready, by shape (the
// text with its literal values lifted out, see SqlLiftLiterals): the shape
// adapted to the engine once, and the provider's prepared statement. It
// holds at most kStatementCacheSize shapes; the least recently used one
// goes first.
#pragma once

#include "platform/base/TextAddressHints.h"
#include "platform/data/Provider.h"

#include <cassert>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// Enough for every statement a posting routine repeats per line, and small
// enough that the prepared statements a server keeps per connection stay a
// few megabytes.
inline constexpr size_t kStatementCacheSize = 256;

struct CachedStatement
{
    std::string adapted; // the shape in the engine's form
    // The shape does not run with bound values (its rewrite lost a marker,
    // or its bound form failed where the written text ran): such a
    // statement runs as written, once each time.
    bool bLiteralOnly = false;
    std::unique_ptr<ProviderStatement> prepared; // made at the first run
    // The shape is a text that lifting leaves as it is, with its values
    // bound to nValues markers: that text, coming again with as many
    // values, runs without being lifted.
    bool bLiftsToItself = false;
    size_t nValues = 0;
    // The columns of its last result and their names, shared by its
    // results while the columns stay the same.
    ColumnList columns;
    std::shared_ptr<const ColumnNames> names;
    std::uint64_t nLastUse = 0; // the cache's count of uses at its last use
};

// Where a caller that runs one text again and again finds its entry
// without looking the text up: valid while the cache that gave it has lost
// no entry since. The caller keeps it beside the text it was given for.
struct StatementTicket
{
    std::uint64_t nCache = 0;
    std::uint64_t nGeneration = 0;
    CachedStatement* pEntry = nullptr;
};

class StatementCache
{
public:
    explicit StatementCache(size_t nCapacity = kStatementCacheSize)
        : m_nCapacity(nCapacity > 0 ? nCapacity : 1)
    {
    }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The entry of a shape, now the most recently used; nullptr when there
    // is none.
    CachedStatement* Find(const std::string& shape);
    // Adds the entry of a shape not held yet; the least recently used entry
    // goes when the cache is full. The reference stays valid until that
    // entry goes.
    CachedStatement& Add(const std::string& shape, CachedStatement entry);
    void Clear();

    // A ticket for an entry of this cache.
    StatementTicket TicketFor(CachedStatement& entry) const
    {
        return StatementTicket{m_nId, m_nGeneration, &entry};
    }
    // The ticket's entry, now the most recently used; nullptr when the
    // ticket is another cache's or an entry has gone since it was given.
    CachedStatement* Redeem(const StatementTicket& ticket)
    {
        // A ticket of this cache was given in one of its generations so far.
        assert(ticket.nCache != m_nId || ticket.nGeneration <= m_nGeneration);
        if (!ticket.pEntry || ticket.nCache != m_nId || ticket.nGeneration != m_nGeneration)
            return nullptr;
        // No entry went since: the ticket's entry is still one of the cache's.
        assert(Holds(ticket.pEntry));
        ticket.pEntry->nLastUse = ++m_nUses;
        return ticket.pEntry;
    }
    size_t Size() const { return m_items.size(); }

private:
    struct Item
    {
        Item(const std::string& shape, CachedStatement&& statement)
            : key(shape), entry(std::move(statement))
        {
        }
        const std::string key;
        CachedStatement entry;
    };
    using ItemList = std::list<Item>;

    CachedStatement& Use(Item& item)
    {
        item.entry.nLastUse = ++m_nUses;
        return item.entry;
    }
    // Every ticket given so far is void (an entry went).
    void Lose()
    {
        ++m_nGeneration;
        assert(m_nGeneration != 0); // a generation is never given twice
        m_hints.ForgetAll();
    }
    // Whether the entry is one of the cache's (for the debug checks).
    bool Holds(const CachedStatement* pEntry) const
    {
        for (const Item& item : m_items)
            if (&item.entry == pEntry) return true;
        return false;
    }

    ItemList m_items;
    // Keys view the strings of m_items.
    std::unordered_map<std::string_view, ItemList::iterator> m_index;
    size_t m_nCapacity;
    std::uint64_t m_nUses = 0;
    const std::uint64_t m_nId = NextSerial(); // no other cache's, ever
    std::uint64_t m_nGeneration = 0;
    // The statements a routine runs again and again come from texts that
    // stay where they are (the forms of the posting routines); their
    // entries are found by the address first. Void once an entry has gone.
    TextAddressHints<ItemList::iterator> m_hints;
};
