/*
 * Changes one field of many materials to the same value. A field must be in a fixed table to be
 * written; its value is turned into an SQL literal according to the type passed in, and one UPDATE
 * is then run for each material code. Whether a field may be changed at all, and whether a code
 * value exists in its own table, is a separate question that ApplyMateBatchChange does not ask, so
 * it has to be put before the change is applied.
 */
#include "modules/masterdata/MateBatchChange.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "grid/DLGrid.h"
#include "platform/base/Variant.h"
#include "platform/data/SqlQuote.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace
{

// Each row holds the column of Mate, the caption that is translated for messages, and the value
// type. The column and the caption can differ, as StockCode and MainStock do.
constexpr MateBatchField kFields[] = {
    {"StockCode", "MainStock", GridFieldString},
    {"TypeCode", "MateTypeCode", GridFieldString},
    {"LastSuppCode", "LastSuppCode", GridFieldString},
    {"FromType", "FromType", GridFieldNumber},
    {"LastPurcPrice", "LastPurcPrice", GridFieldMoney},
    {"LeastQty", "LeastQty", GridFieldNumber},
    {"LargestQty", "LargestQty", GridFieldNumber},
    {"PurcAheadDay", "PurcAheadDay", GridFieldNumber},
    {"PurcMinBatch", "PurcMinBatch", GridFieldNumber},
    {"PurcQtyMultipleMinBatch", "PurcQtyMultipleMinBatch", GridFieldNumber},
    {"CreateDate", "CreateDate", GridFieldDate},
    {"Price", "Price", GridFieldMoney},
    {"SalePrice", "SalePrice", GridFieldMoney},
    {"Total", "StockTotal", GridFieldTotalMoney},
    {"QtyDot", "QtyDot", GridFieldNumber},
    {"PriceDot", "PriceDot", GridFieldNumber}};

// The figures the stock ledgers keep: posting writes them from the
// material's lots (its value, and the unit cost of its finished goods that
// the on-hand lists and receipts without an order read), and the
// reconciliation holds them to those lots.
constexpr const char* kLedgerFields[] = {"Total", "Price"};

// The code fields and the table whose codes each takes.
struct MateBatchCodeField
{
    const char* pszField;
    const char* pszTable;
};
constexpr MateBatchCodeField kCodeFields[] = {{"StockCode", "StockWorkroom"},
                                              {"LastSuppCode", "Supp"}};

// The comparison is case-sensitive, so qtydot does not find QtyDot. The pointer refers to the
// constant table and stays valid.
const MateBatchField* FindField(const CString& strField)
{
    for (const MateBatchField& f : kFields)
        if (strField == f.pszField) return &f;
    return nullptr;
}

bool IsNumberType(int nType)
{
    return nType == GridFieldNumber || nType == GridFieldMoney || nType == GridFieldTotalMoney;
}

// The whole text as one finite number, commas between digits dropped.
bool ReadWholeNumber(const CString& strValue, double& d)
{
    std::string s;
    for (const char* p = strValue.GetString(); *p; ++p)
        if (*p != ',') s += *p;
    // strtod skips leading blanks, so they are refused here; a trailing blank fails the end check
    // below.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
    const char* pszBegin = s.c_str();
    char* pszEnd = nullptr;
    d = std::strtod(pszBegin, &pszEnd);
    return pszEnd == pszBegin + s.size() && std::isfinite(d) &&
           // strtod also reads hexadecimal numbers and "infinity".
           s.find_first_of("xXiInN") == std::string::npos;
}

} // namespace

std::span<const MateBatchField> MateBatchFields()
{
    return kFields;
}

// Gives the literal for the right side of the SET: 1,234.50 as a number becomes 1234.5, while
// dates and text come out quoted. Empty text is refused for a number but becomes an empty quoted
// string for a text field. When the value is refused, strSql is left empty.
BOOL MateBatchValueSql(int nType, const CString& strValue, CString& strSql)
{
    strSql.Empty();
    if (IsNumberType(nType))
    {
        double d = 0;
        if (!ReadWholeNumber(strValue, d)) return FALSE;
        strSql.Format("%.15g", d);
        return TRUE;
    }
    if (nType == GridFieldDate)
    {
        DATE dt = 0;
        if (!ParseIsoDateText(strValue.GetString(), dt)) return FALSE;
        strSql = SqlQuote(FormatIsoDateText(dt));
        return TRUE;
    }
    strSql = SqlQuote(strValue);
    return TRUE;
}

BOOL BuildMateBatchSql(const CString& strField, int nType, const CString& strValue,
                       const CString& strCode, CString& strSql)
{
    strSql.Empty();
    // The field name goes into the statement unquoted as a column name, so only names from the
    // table above get past this point.
    if (!FindField(strField)) return FALSE;
    CString strValueSql;
    if (!MateBatchValueSql(nType, strValue, strValueSql)) return FALSE;
    strSql.Format("UPDATE Mate SET %s=%s WHERE Code=%s", strField.GetString(),
                  strValueSql.GetString(), SqlQuote(strCode).GetString());
    return TRUE;
}

CString MateBatchRefusedText(const CString& strField, const CString& strValue)
{
    const MateBatchField* pField = FindField(strField);
    CString str;
    // A field that is not in the table is shown by its raw name.
    str.Format(TranslateText("The value %s does not suit the field %s!"), strValue.GetString(),
               pField ? TranslateText(pField->pszCaption).GetString() : strField.GetString());
    return str;
}

// Ledger fields are refused whatever the value. A code field accepts an empty value, which clears
// it, or a code found in its table; other fields pass without a look at the value, which is judged
// when its literal is built.
BOOL MateBatchValueAllowed(const CString& strField, const CString& strValue, CString& strRefusal)
{
    strRefusal.Empty();
    const MateBatchField* pField = FindField(strField);
    const CString strCaption = pField ? TranslateText(pField->pszCaption) : CString(strField);
    for (const char* pszLedger : kLedgerFields)
        if (strField == pszLedger)
        {
            strRefusal.Format(TranslateText("%s is kept by the stock ledgers from the material's "
                                            "lots; it can't be changed here."),
                              strCaption.GetString());
            return FALSE;
        }
    for (const MateBatchCodeField& c : kCodeFields)
    {
        if (strField != c.pszField || strValue.IsEmpty()) continue;
        RecordsetPtr pSet = OpenSet(CString("SELECT Code FROM ") + c.pszTable + " WHERE Code=?",
                                    {_variant_t(strValue)});
        // FALSE with an empty strRefusal means that the lookup itself failed, not that the value
        // was turned down.
        if (!pSet) return FALSE;
        const BOOL bFound = !pSet->IsEOF();
        CloseSet(pSet);
        if (bFound) return TRUE;
        strRefusal.Format(TranslateText("%s: \"%s\" is not in the list. Pick an item from the "
                                        "list, or clear the field."),
                          strCaption.GetString(), strValue.GetString());
        return FALSE;
    }
    return TRUE;
}

// Returns how many statements succeeded before the first failure: with five codes and a failure at
// the third, the result is 2 and the last two are not tried. A result below the number of codes
// therefore tells the caller that the change is incomplete. A value that does not suit the type
// stops at the first code and gives 0, as an empty list does.
int ApplyMateBatchChange(const CString& strField, int nType, const CString& strValue,
                         const std::vector<CString>& codes)
{
    int nChanged = 0;
    for (const CString& strCode : codes)
    {
        CString strSql;
        if (!BuildMateBatchSql(strField, nType, strValue, strCode, strSql) || !ExecuteSQL(strSql))
            break;
        ++nChanged;
    }
    return nChanged;
}
