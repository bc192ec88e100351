// Field and Fields: the columns of a recordset's current row, found by index
// or by name (without regard to case; "Table.Column" also finds a column of
// that base table).
#pragma once

#include "platform/data/Provider.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Recordset;

// Throws the error a lookup of an unknown field name or ordinal gives.
[[noreturn]] void ThrowFieldNotFound(const CString& strWhat);

class Field
{
public:
    Field(Recordset* pOwner, long nIndex) : m_pOwner(pOwner), m_nIndex(nIndex) {}

    const CString& GetName() const;
    DataTypeEnum GetType() const;
    long GetDefinedSize() const;
    // Bytes of the current value (text and binary), the defined size of
    // fixed types, 0 for NULL. Throws at EOF or BOF.
    long GetActualSize() const;
    long GetAttributes() const;
    // The current row's value. Throws DataError at EOF or BOF.
    const _variant_t& GetValue() const;
    // Sets the value of the pending change (starting one on the current row
    // when none is pending); the value takes the field's type. Throws
    // DataError without a current row or when the value does not convert.
    void PutValue(const _variant_t& value);
    // Binary and long text values in pieces. AppendChunk's first call in a
    // change replaces the value, later calls add to it. GetChunk returns the
    // next nBytes of the value (fewer at its end), then NULL.
    void AppendChunk(const void* pData, size_t nBytes);
    void AppendChunk(const _variant_t& data);
    _variant_t GetChunk(long nBytes);
    long GetIndex() const { return m_nIndex; }

private:
    const ColumnInfo& Info() const;

    Recordset* m_pOwner;
    long m_nIndex;
};

class Fields
{
public:
    long GetCount() const { return static_cast<long>(m_fields.size()); }
    // Throws DataError (item not found) for an index out of range.
    Field& GetItem(long nIndex);
    // Throws DataError (item not found) for an unknown name.
    Field& GetItem(const char* pszName);
    // -1 when there is no such field.
    long Find(const char* pszName) const;

    Field& operator[](long nIndex) { return GetItem(nIndex); }
    Field& operator[](const char* pszName) { return GetItem(pszName); }

private:
    friend class Recordset;
    // names: the columns' names when the result shares them; made here
    // when it does not.
    void Reset(Recordset* pOwner, const std::vector<ColumnInfo>& columns,
               std::shared_ptr<const ColumnNames> names);
    void Clear();

    std::vector<Field> m_fields;
    std::shared_ptr<const ColumnNames> m_pNames;
};
