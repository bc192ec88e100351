/*
 * Finds tables in the server's system catalogue and caches what it reads. A finder turns its
 * question into an oid through Lookup, which then reads the columns with kTableQuery and fills two
 * maps: m_oids from question to oid, m_tables from oid to table. Returned pointers lead into
 * m_tables; its nodes stay put as tables are added, so they hold until Clear.
 */
#include "platform/data/postgres/PgCatalogue.h"

#include "platform/data/postgres/PgValues.h"

#include <cstdlib>

namespace
{
// The columns of one table with their declarations and key places.
constexpr const char* kTableQuery =
    "SELECT a.attnum, a.attname, col_description(c.oid, a.attnum), a.attnotnull, "
    "a.attidentity <> '', COALESCE(array_position(k.conkey, a.attnum), 0), c.relname, "
    "obj_description(c.oid, 'pg_class'), a.atttypid "
    "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
    "LEFT JOIN pg_constraint k ON k.conrelid = c.oid AND k.contype = 'p' "
    "WHERE c.oid = $1::oid AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND a.attnum > 0 "
    "AND NOT a.attisdropped ORDER BY a.attnum";

const char* Value(PGresult* r, int row, int col)
{
    // libpq gives an empty string for NULL, so NULL has to be asked for separately. The pointer
    // belongs to the result and dies with it.
    return PQgetisnull(r, row, col) ? nullptr : PQgetvalue(r, row, col);
}

// A declared name is kept only when it is the engine's name in its case.
CString DeclaredName(const char* pszComment, const CString& pgName, CString* pType)
{
    if (!pszComment) return pgName;
    std::string text(pszComment);
    // For pgName "code" and the comment "Code VARCHAR(25)", the blank at 4 gives the name "Code"
    // and the type "VARCHAR(25)". With no blank the whole comment is the name and the type stays
    // as it was.
    const size_t blank = text.find(' ');
    CString name(text.substr(0, blank));
    if (name.CompareNoCase(pgName) != 0) return pgName;
    if (pType && blank != std::string::npos) *pType = CString(text.substr(blank + 1));
    return name;
}
} // namespace

const PgColumn* PgTable::Column(int number) const
{
    // Searched by number, not used as an index: dropped columns leave gaps in the numbering.
    for (const PgColumn& c : columns)
        if (c.number == number) return &c;
    return nullptr;
}

const PgColumn* PgTable::ColumnNamed(const char* pszPgName) const
{
    for (const PgColumn& c : columns)
        if (c.pgName == pszPgName) return &c;
    return nullptr;
}

std::vector<CString> PgTable::KeyColumns() const
{
    std::vector<CString> keys;
    // Collects place 1, then place 2, and stops at the first place no column holds. Without a key
    // that is place 1, and the list is empty.
    for (int place = 1;; ++place)
    {
        const size_t before = keys.size();
        for (const PgColumn& c : columns)
            if (c.nKeyPosition == place) keys.push_back(c.name);
        if (keys.size() == before) return keys;
    }
}

CString PgTable::IdentityColumn() const
{
    for (const PgColumn& c : columns)
        if (c.bIdentity) return c.name;
    return CString();
}

const PgTable* PgCatalogue::Table(Oid oid)
{
    const auto it = m_tables.find(oid);
    if (it != m_tables.end()) return &it->second;
    // This query echoes the number, so an unknown oid shows only when kTableQuery returns no rows.
    // The prefixes "o", "w" and "n" keep the three kinds of question apart in m_oids.
    return Lookup("o " + std::to_string(oid), "SELECT $1::oid", {std::to_string(oid)});
}

const PgTable* PgCatalogue::TableWritten(const CString& name)
{
    // to_regclass yields NULL for an unknown name instead of an error.
    return Lookup("w " + name.str(), "SELECT to_regclass($1)::oid", {name.str()});
}

const PgTable* PgCatalogue::TableNamed(const std::string& pgName, const std::string& schema)
{
    return Lookup("n " + schema + "." + pgName,
                  "SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                  "WHERE c.relname = $1 AND n.nspname = $2",
                  {pgName, schema});
}

const PgTable* PgCatalogue::Lookup(const std::string& key, const std::string& sql,
                                   const std::vector<std::string>& params)
{
    // A name found once is not asked for again; one not found may be made
    // later by another connection, and is asked for every time.
    const auto known = m_oids.find(key);
    if (known != m_oids.end())
        if (const auto it = m_tables.find(known->second); it != m_tables.end()) return &it->second;
    PgResultPtr found = m_query(sql, params);
    const char* pszOid = PQntuples(found.get()) > 0 ? Value(found.get(), 0, 0) : nullptr;
    if (!pszOid) return nullptr;
    const Oid oid = static_cast<Oid>(std::strtoul(pszOid, nullptr, 10));
    // Already read through another question: only the new key is recorded.
    if (const auto it = m_tables.find(oid); it != m_tables.end())
    {
        m_oids[key] = oid;
        return &it->second;
    }

    PgResultPtr r = m_query(kTableQuery, {std::to_string(oid)});
    PGresult* res = r.get();
    // No rows also means an oid of another kind, such as an index.
    if (PQntuples(res) == 0) return nullptr;
    PgTable table;
    table.oid = oid;
    table.pgName = Value(res, 0, 6);
    table.name = DeclaredName(Value(res, 0, 7), table.pgName, nullptr);
    for (int row = 0; row < PQntuples(res); ++row)
    {
        PgColumn c;
        c.number = std::atoi(Value(res, row, 0));
        c.pgName = Value(res, row, 1);
        CString declaredType;
        c.name = DeclaredName(Value(res, row, 2), c.pgName, &declaredType);
        c.bDeclaredType = LookupDeclaredType(declaredType, c.type);
        if (!c.bDeclaredType)
            c.type = PgTypeOfOid(static_cast<Oid>(std::strtoul(Value(res, row, 8), nullptr, 10)));
        c.bNotNull = Value(res, row, 3)[0] == 't';
        c.bIdentity = Value(res, row, 4)[0] == 't';
        c.nKeyPosition = std::atoi(Value(res, row, 5));
        table.columns.push_back(c);
    }
    // Recorded only once the table is complete, so a query that throws leaves both maps unchanged.
    m_oids[key] = oid;
    return &m_tables.emplace(oid, std::move(table)).first->second;
}
