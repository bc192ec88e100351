// Values between the data layer and the PostgreSQL server: bound values
// sent as parameters, and result values read from their text form into a
// RowStore by the column's declared type or, for an expression, the
// engine's type.
#pragma once

#include "platform/data/DeclaredType.h"
#include "platform/data/RowStore.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

// The engine's built-in type numbers the provider reads.
namespace PgType
{
inline constexpr Oid Bool = 16;
inline constexpr Oid Bytea = 17;
inline constexpr Oid Int8 = 20;
inline constexpr Oid Int2 = 21;
inline constexpr Oid Int4 = 23;
inline constexpr Oid Float4 = 700;
inline constexpr Oid Float8 = 701;
inline constexpr Oid Date = 1082;
inline constexpr Oid Timestamp = 1114;
inline constexpr Oid TimestampTz = 1184;
inline constexpr Oid Numeric = 1700;
} // namespace PgType

// The parameters of one statement, ready for PQexecParams. Texts go with an
// unknown type so the server takes the type the statement needs there;
// binary values go as bytea in binary form.
class PgParams
{
public:
    // Throws DataError (Refused) for a value that cannot be stored.
    PgParams(const std::vector<_variant_t>& values, const std::string& sql);

    int Count() const { return static_cast<int>(m_values.size()); }
    const Oid* Types() const { return m_types.data(); }
    const char* const* Values() const { return m_values.data(); }
    const int* Lengths() const { return m_lengths.data(); }
    const int* Formats() const { return m_formats.data(); }

private:
    std::vector<std::string> m_storage;
    std::vector<const char*> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
    std::vector<Oid> m_types;
};

// How a result column of the engine's type reads when no declaration says
// more (an expression, or a table made outside the layer).
DeclaredType PgTypeOfOid(Oid type);

// Appends one value in text form to the row being written.
void PgReadValue(RowStore& store, ValueKind kind, Oid type, const char* pszText, size_t nLength);
