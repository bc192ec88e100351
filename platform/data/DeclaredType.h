// The declared types of the account's tables (the SQL Server and Jet names
// the table definitions use) and how each reads: the value kind a provider
// stores and the field type, size and attributes a recordset shows. Both
// providers read a column by its declared type, so a `bit` column reads as a
// boolean and a VARCHAR(25) has the defined size 25 whatever the engine keeps.
#pragma once

#include "platform/data/DataTypes.h"

enum class ValueKind
{
    Dynamic, // an expression: the value's own type decides
    I4,
    I2,
    UI1,
    I8,
    Bool,
    R8,
    Date,
    Text,
    Bytes,
};

struct DeclaredType
{
    ValueKind kind = ValueKind::Dynamic;
    DataTypeEnum type = adEmpty;
    long definedSize = 0;
    long attributes = 0;
};

// Size of the long types (text, image).
inline constexpr long kLongFieldSize = 2147483647;

// Reads a declaration such as "VARCHAR(25)" or "bit" (any case). Returns
// false for a type name it does not know (out is left unchanged).
bool LookupDeclaredType(const char* pszDecl, DeclaredType& out);
