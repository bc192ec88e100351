/*
 * Finds how a declared column type reads by looking its name up in a fixed table. The declaration
 * is split into an upper-cased name and an optional length, and the matching rule fills the
 * result, with the length used only where the rule sets no size of its own.
 */
#include "platform/data/DeclaredType.h"

#include <cstdlib>
#include <string>

namespace
{
struct TypeRule
{
    const char* name;
    ValueKind kind;
    DataTypeEnum type;
    long size; // defined size; -1: the declared length
    long attributes;
};

// Names must be in upper case, as the lookup folds the declaration and compares exactly. MONEY,
// NUMERIC and DECIMAL read as doubles, so their values are binary floating point.
const TypeRule kTypeRules[] = {
    {"INT", ValueKind::I4, adInteger, 4, adFldFixed},
    {"INTEGER", ValueKind::I4, adInteger, 4, adFldFixed},
    {"SMALLINT", ValueKind::I2, adSmallInt, 2, adFldFixed},
    {"TINYINT", ValueKind::UI1, adUnsignedTinyInt, 1, adFldFixed},
    {"BIGINT", ValueKind::I8, adBigInt, 8, adFldFixed},
    {"BIT", ValueKind::Bool, adBoolean, 2, adFldFixed},
    {"FLOAT", ValueKind::R8, adDouble, 8, adFldFixed},
    {"REAL", ValueKind::R8, adDouble, 8, adFldFixed},
    {"DOUBLE", ValueKind::R8, adDouble, 8, adFldFixed},
    {"MONEY", ValueKind::R8, adDouble, 8, adFldFixed},
    {"SMALLMONEY", ValueKind::R8, adDouble, 8, adFldFixed},
    {"NUMERIC", ValueKind::R8, adDouble, 8, adFldFixed},
    {"DECIMAL", ValueKind::R8, adDouble, 8, adFldFixed},
    {"DATETIME", ValueKind::Date, adDBTimeStamp, 16, adFldFixed},
    {"SMALLDATETIME", ValueKind::Date, adDBTimeStamp, 16, adFldFixed},
    {"DATE", ValueKind::Date, adDBTimeStamp, 16, adFldFixed},
    {"VARCHAR", ValueKind::Text, adVarChar, -1, 0},
    {"NVARCHAR", ValueKind::Text, adVarWChar, -1, 0},
    {"CHAR", ValueKind::Text, adChar, -1, adFldFixed},
    {"NCHAR", ValueKind::Text, adWChar, -1, adFldFixed},
    {"TEXT", ValueKind::Text, adLongVarChar, kLongFieldSize, adFldLong},
    {"NTEXT", ValueKind::Text, adLongVarWChar, kLongFieldSize, adFldLong},
    {"IMAGE", ValueKind::Bytes, adLongVarBinary, kLongFieldSize, adFldLong},
    {"BLOB", ValueKind::Bytes, adLongVarBinary, kLongFieldSize, adFldLong},
    {"BINARY", ValueKind::Bytes, adBinary, -1, adFldFixed},
    {"VARBINARY", ValueKind::Bytes, adVarBinary, -1, 0},
};
} // namespace

bool LookupDeclaredType(const char* pszDecl, DeclaredType& out)
{
    if (!pszDecl) return false;
    std::string name;
    const char* p = pszDecl;
    // The name ends at a blank or a parenthesis, so whatever follows a blank, such as NOT NULL,
    // does not disturb the match.
    while (*p && *p != '(' && *p != ' ')
    {
        const char c = *p++;
        name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    while (*p == ' ')
        ++p;
    // Reads the digits up to the first other character: VARCHAR (25) gives 25, and a declaration
    // without a parenthesis gives 0.
    const long length = *p == '(' ? std::strtol(p + 1, nullptr, 10) : 0;
    for (const TypeRule& rule : kTypeRules)
        if (name == rule.name)
        {
            out.kind = rule.kind;
            out.type = rule.type;
            // NUMERIC(10,2) parses a length of 10 but keeps the fixed size 8, while VARCHAR(25)
            // takes 25.
            out.definedSize = rule.size >= 0 ? rule.size : length;
            out.attributes = rule.attributes;
            return true;
        }
    return false;
}
