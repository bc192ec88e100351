// Small services around master records and generated pages: copying a
// record (with its detail rows) under a new code, a free "copy" name, the
// next code of a table, a value test, one integer column set by key, the
// captions of the custom fields, and the main window.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include "platform/data/Field.h"

#include <functional>

class CWnd;

// Longest copy name, in GBK bytes (the width of the code columns the copy
// commands use).
constexpr int kMaxCopyNameBytes = 20;

// What a row copy writes into one column of the new row.
enum class CopiedColumn
{
    Write, // the value: the source row's, or what the rule put in its place
    Skip,  // nothing: the column takes its default
};

// Decides one column of a copied row. strColumn and nIndex (0 for the
// first) name the column, source is the source row, and value holds the
// source's value, which the rule may replace.
using CopyColumnRule = std::function<CopiedColumn(const CString& strColumn, long nIndex,
                                                  Fields& source, _variant_t& value)>;

// The copy engine of the record and page copies: every row of strSelect (a
// "Select * from" query on strTable) is added to strTable as a new row,
// column by column in the query's order, as the rule decides. The rule sees
// every column, but a column named "ID" (any case) is never written: the
// table numbers the row, and neither is a column whose source value cannot
// be read.
// Provider errors (opening, a value that does not suit its column, adding
// the row) are thrown as _com_error; the rows added before stay.
void CopyRowsAsNew(const CString& strTable, const CString& strSelect, const CopyColumnRule& rule);

// Copies every row of the table whose key column holds strKeyValue (ordered
// by strOrderBy when given) as a new row whose key column holds strNewCode.
// When strNewCode is empty and there is a row to copy, it is decided
// first: MakeUniqueCopyName, else GetNewCodeForTable with the type field
// and value; it is returned through strNewCode. When neither gives a code
// the copy is refused (shown) and nothing is written. Columns of pSkipFields (any
// case; the list is lower-cased in place) keep their column default, a
// column named "ID" (any case) is numbered by the table. Returns 1 when
// every row was copied (also when there were none); 0 at the first failure
// (shown), keeping the rows already written. Runs CopyRowsAsNew.
int CopyRecordAsNew(const CString& strTable, const CString& strKeyValue,
                    const CString& strTypeValue, const CString& strKeyField,
                    const CString& strTypeField, CStringArray* pSkipFields, CString& strNewCode,
                    const CString& strOrderBy);

// The next code of the table by its layout row (never filling gaps), with
// strStyleCode as the counter's style; without a layout row a bare
// four-digit number, tested against strStyleCode's column when that is not
// empty. Empty when the layout has no automatic codes.
CString GetNewCodeForTable(const CString& strTable, const CString& strTypeField,
                           const CString& strTypeValue, const CString& strStyleCode);

// The first of the source value followed by the translated "copy", then
// with 1 to 49 after it, that the column does not hold yet. The empty text
// when a candidate is longer than kMaxCopyNameBytes, when all are taken, or
// when the column cannot be read.
CString MakeUniqueCopyName(const CString& strTable, const CString& strColumn,
                           const CString& strValue);

// 1 when the column of the table holds the value, 0 when it does not, -1
// when the query cannot be opened (shown).
int RecordExists(const CString& strTable, const CString& strColumn, const CString& strValue);

// 1 when the statement gives a row, 0 when it gives none or cannot be read
// (nothing shown: the reminders at account open ask this of every due list).
int QueryGivesRow(const CString& strSql);

// Sets the integer column of the row whose key column holds the key value.
// 0 without doing anything when the key value, key field or column is
// empty; otherwise whether the statement ran (shown when not).
int SetIntFieldByKey(const CString& strTable, const CString& strKeyValue, int nValue,
                     const CString& strKeyField, const CString& strColumn);

// The caption of custom field 1 (index 0), 2 (index 1) or 3 (any other
// index) of the table for one page kind; empty without a row.
CString GetCustomLabels(const CString& strTable, int nTypeCode, int nIndex);

// The current application's main window; null without one.
CWnd* GetMainFrame();
