#include "platform/data/Field.h"

#include "platform/base/TextAddressHints.h"
#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"

#include <atomic>
#include <cassert>

void ThrowFieldNotFound(const CString& strWhat)
{
    throw DataError(ADO_E_ITEMNOTFOUND, DataErrorKind::Refused,
                    "Item cannot be found in the collection corresponding to the requested name or "
                    "ordinal: " +
                        strWhat);
}

const ColumnInfo& Field::Info() const
{
    return m_pOwner->m_rows.columns[static_cast<size_t>(m_nIndex)];
}

const CString& Field::GetName() const
{
    return Info().name;
}

DataTypeEnum Field::GetType() const
{
    return Info().type;
}

long Field::GetDefinedSize() const
{
    return Info().definedSize;
}

long Field::GetAttributes() const
{
    return Info().attributes;
}

const _variant_t& Field::GetValue() const
{
    return m_pOwner->Value(m_nIndex);
}

void Field::PutValue(const _variant_t& value)
{
    m_pOwner->PutValue(m_nIndex, value);
}

void Field::AppendChunk(const void* pData, size_t nBytes)
{
    m_pOwner->AppendChunk(m_nIndex, pData, nBytes);
}

void Field::AppendChunk(const _variant_t& data)
{
    if (data.vt == VT_BSTR)
        AppendChunk(data.bstrVal.GetString(), static_cast<size_t>(data.bstrVal.GetLength()));
    else if (data.vt == (VT_ARRAY | VT_UI1))
        AppendChunk(data.GetBytes().data(), data.GetBytes().size());
    else
        throw DataError(DB_E_CANTCONVERTVALUE, DataErrorKind::Refused,
                        "AppendChunk takes bytes or text.");
}

_variant_t Field::GetChunk(long nBytes)
{
    return m_pOwner->GetChunk(m_nIndex, nBytes);
}

long Field::GetActualSize() const
{
    const _variant_t& v = GetValue();
    switch (v.vt)
    {
    case VT_NULL:
    case VT_EMPTY:
        return 0;
    case VT_BSTR:
        return v.bstrVal.GetLength();
    case VT_ARRAY | VT_UI1:
        return static_cast<long>(v.GetBytes().size());
    default:
        return Info().definedSize;
    }
}

size_t ColumnNameHash::operator()(std::string_view name) const
{
    size_t h = 14695981039346656037ull;
    for (char c : name)
    {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

bool ColumnNameEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size()) return false;
    // Code mostly names a column as the account spells it.
    if (a == b) return true;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace
{
// Where the thread last found a name given at an address in some names,
// remembered with the names' serial. The key views the names' own key:
// valid while names of that serial live, which they do while they are being
// looked in (a serial is never given again, so the hint of names that went
// is never given).
struct FoundName
{
    std::string_view key;
    long nIndex = -1;
};

// Two places for each home: a routine's names at a few dozen addresses in a
// few dozen results share the table with few losses.
using FoundNames = TextAddressHints<FoundName, 512, 2>;

FoundNames& ThreadFoundNames()
{
    thread_local FoundNames found;
    return found;
}
} // namespace

long ColumnNames::Find(const char* pszName) const
{
    if (!pszName) return -1;
    const std::string_view name(pszName);
    FoundNames& found = ThreadFoundNames();
    if (const FoundName* pFound = found.Find(pszName, m_serial.n);
        pFound && ColumnNameEqual()(pFound->key, name))
    {
        // A hint with these names' serial was made in these names, which
        // have not changed since.
        assert(find(pFound->key) != end() && find(pFound->key)->second == pFound->nIndex);
        return pFound->nIndex;
    }
    const auto it = find(name);
    if (it == end()) return -1;
    found.Remember(pszName, FoundName{it->first, it->second}, m_serial.n);
    return it->second;
}

std::shared_ptr<const ColumnNames> MakeColumnNames(const std::vector<ColumnInfo>& columns)
{
    auto names = std::make_shared<ColumnNames>();
    names->reserve(columns.size() * 2);
    for (size_t i = 0; i < columns.size(); ++i)
        names->emplace(columns[i].name.str(), static_cast<long>(i));
    for (size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].baseTable.IsEmpty())
            names->emplace((columns[i].baseTable + "." + columns[i].baseColumn).str(),
                           static_cast<long>(i));
    return names;
}

void Fields::Reset(Recordset* pOwner, const std::vector<ColumnInfo>& columns,
                   std::shared_ptr<const ColumnNames> names)
{
    Clear();
    m_fields.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        m_fields.emplace_back(pOwner, static_cast<long>(i));
    m_pNames = names ? std::move(names) : MakeColumnNames(columns);
}

void Fields::Clear()
{
    m_fields.clear();
    m_pNames.reset();
}

long Fields::Find(const char* pszName) const
{
    return m_pNames ? m_pNames->Find(pszName) : -1;
}

Field& Fields::GetItem(long nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
    {
        CString str;
        str.Format("%ld", nIndex);
        ThrowFieldNotFound(str);
    }
    return m_fields[static_cast<size_t>(nIndex)];
}

Field& Fields::GetItem(const char* pszName)
{
    const long n = Find(pszName);
    if (n < 0) ThrowFieldNotFound(pszName ? pszName : "");
    return m_fields[static_cast<size_t>(n)];
}
