#include "platform/data/Field.h"

#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"

namespace
{
std::string LowerKey(const char* psz)
{
    std::string s(psz ? psz : "");
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

[[noreturn]] void ThrowNotFound(const CString& strWhat)
{
    throw DataError(ADO_E_ITEMNOTFOUND, DataErrorKind::Refused,
                    "Item cannot be found in the collection corresponding to the requested name or "
                    "ordinal: " +
                        strWhat);
}
} // namespace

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

void Fields::Reset(Recordset* pOwner, const std::vector<ColumnInfo>& columns)
{
    Clear();
    m_fields.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
    {
        m_fields.emplace_back(pOwner, static_cast<long>(i));
        // The first column of a name wins, as in a join that repeats one.
        m_byName.emplace(LowerKey(columns[i].name), static_cast<long>(i));
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].baseTable.IsEmpty())
            m_byName.emplace(LowerKey(columns[i].baseTable + "." + columns[i].baseColumn),
                             static_cast<long>(i));
}

void Fields::Clear()
{
    m_fields.clear();
    m_byName.clear();
}

long Fields::Find(const char* pszName) const
{
    const auto it = m_byName.find(LowerKey(pszName));
    return it == m_byName.end() ? -1 : it->second;
}

Field& Fields::GetItem(long nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
    {
        CString str;
        str.Format("%ld", nIndex);
        ThrowNotFound(str);
    }
    return m_fields[static_cast<size_t>(nIndex)];
}

Field& Fields::GetItem(const char* pszName)
{
    const long n = Find(pszName);
    if (n < 0) ThrowNotFound(pszName ? pszName : "");
    return m_fields[static_cast<size_t>(n)];
}
