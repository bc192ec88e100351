// PgCatalogue: what the provider knows of the tables of the current
// database. The engine keeps names in lower case; the declared names and
// types live in the comments the dialect adapter writes with every table
// definition ("Code VARCHAR(25)"), and this catalogue reads them back so
// result columns show the names and types the schema declares. Tables, and
// the names they were found by, are read once and kept until the schema
// changes.
#pragma once

#include "platform/base/String.h"
#include "platform/data/DeclaredType.h"
#include "platform/data/postgres/PgResult.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct PgColumn
{
    int number = 0; // the engine's column number
    CString pgName; // as the engine keeps it
    CString name;   // as declared
    DeclaredType type;
    bool bDeclaredType = false; // type read from the declaration
    bool bNotNull = false;
    bool bIdentity = false;
    int nKeyPosition = 0; // 1-based place in the primary key, 0 outside it
};

struct PgTable
{
    Oid oid = 0;
    CString pgName;
    CString name; // as declared
    std::vector<PgColumn> columns;

    const PgColumn* Column(int number) const;
    const PgColumn* ColumnNamed(const char* pszPgName) const;
    // The declared names of the primary key's columns, in key order.
    std::vector<CString> KeyColumns() const;
    // The identity column's declared name; empty when there is none.
    CString IdentityColumn() const;
};

class PgCatalogue
{
public:
    // Runs a catalogue query with text parameters; throws DataError.
    using QueryFn =
        std::function<PgResultPtr(const std::string& sql, const std::vector<std::string>& params)>;

    explicit PgCatalogue(QueryFn query) : m_query(std::move(query)) {}

    // The table or view with this number; nullptr when there is none.
    const PgTable* Table(Oid oid);
    // A table by its name as SQL writes it (unquoted names fold to lower
    // case); nullptr when there is none.
    const PgTable* TableWritten(const CString& name);
    // A table by the engine's name and schema, as errors report them.
    const PgTable* TableNamed(const std::string& pgName, const std::string& schema);
    // Forgets everything (after a schema change).
    void Clear()
    {
        m_tables.clear();
        m_oids.clear();
    }

private:
    // The table a catalogue query finds; key names the question for the
    // names already found.
    const PgTable* Lookup(const std::string& key, const std::string& sql,
                          const std::vector<std::string>& params);

    QueryFn m_query;
    std::map<Oid, PgTable> m_tables;
    std::map<std::string, Oid> m_oids; // names found, by question
};
