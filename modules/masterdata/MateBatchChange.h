// The batch change of one material field: the fixed list of fields it may
// change, and the statement that writes the chosen value into one
// material. The list and the batch-change dialog share the field list, so
// no other field name ever reaches the statement.
//
// A value is checked against its field's kind before anything is written:
// numbers (Number, Money, TotalMoney fields) must read as a number from the
// first character to the last (C locale, thousands separators allowed) and
// are written formatted; dates must read as a date and are written as ISO
// texts; every other value is written as a quoted text.
#pragma once

#include "platform/base/String.h"

#include <span>
#include <vector>

// One field the batch change offers.
struct MateBatchField
{
    const char* pszField;
    // The source text of the field's caption (translated when shown).
    const char* pszCaption;
    // The grid's field type: 0 Number, 2 String, 3 Date, 5 Money, 6
    // TotalMoney.
    int nType;
};

// The sixteen fields, in the order the dialog lists them.
std::span<const MateBatchField> MateBatchFields();

// The statement that sets the field of the material strCode to the value:
// "UPDATE Mate SET <field>=<value> WHERE Code=<code>". FALSE, with the
// statement empty, when the field is not one of MateBatchFields or the
// value does not suit the field's type (nType, as the dialog gave it).
BOOL BuildMateBatchSql(const CString& strField, int nType, const CString& strValue,
                       const CString& strCode, CString& strSql);

// The value as it goes into the statement for a field of the type; FALSE
// when it does not suit the type.
BOOL MateBatchValueSql(int nType, const CString& strValue, CString& strSql);

// The message refusing a value for the field (translated caption).
CString MateBatchRefusedText(const CString& strField, const CString& strValue);

// Whether the batch change may write the value into the field, before any
// material is changed. A figure the stock ledgers keep (StockTotal, the sum
// of the material's lots, and Price, its finished goods' unit cost) is never
// set here; a code field (the main stock, the main supplier) takes only the
// code of a stock or supplier the account holds, or nothing. FALSE with the
// refusal (translated) in strRefusal, or with it empty after a failed read
// (shown).
BOOL MateBatchValueAllowed(const CString& strField, const CString& strValue, CString& strRefusal);

// Writes the value into the field of each material, in order, one
// statement each (errors shown); stops at the first that fails. Returns
// how many were changed; 0 without writing anything when the field or the
// value is refused.
int ApplyMateBatchChange(const CString& strField, int nType, const CString& strValue,
                         const std::vector<CString>& codes);
