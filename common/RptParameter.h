// Report parameters: tokens "{kind:prompt:name}" in a report's SQL text that
// the user fills in before the report opens.
//
// The kind is the text before the first ':', the name the text after the
// last ':', and the prompt everything between (it may hold ':'); all three
// must be non-empty. The kind decides how a value goes into the SQL
// (compared exactly, case-sensitive):
//   "date", "yearmonthbegin", "yearmonthend", "yearbegin", "yearend"
//              a date literal (FormatSQLDate); only a date is accepted
//   "str"      a quoted text literal (SqlQuote)
//   any other  the value as typed ("yearmonth", "year", ...); only a number
//              is accepted
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"

#include <vector>

// Lists the tokens of the text in order (a token met twice is listed twice)
// into three parallel arrays, emptied first. Text between braces that is not
// a token is skipped; a '{' without a later '}' ends the scan.
void ParseRptParameters(const CString& strText, CStringArray& kinds, CStringArray& prompts,
                        CStringArray& names);

// The value in the form its kind asks for, into strReplacement. A value the
// kind does not accept (not a date, not a number) is refused: a message says
// so and the result is FALSE, so the caller does not open the data source.
BOOL FormatRptParameter(const CString& strKind, const CString& strValue, CString& strReplacement);

// A token's text ("{kind:prompt:name}") and what takes its place.
struct RptParameterValue
{
    CString strToken;
    CString strReplacement;
};
using RptParameterValues = std::vector<RptParameterValue>;

// The text with every occurrence of each token replaced, in one pass over
// the text as designed: a replacement is never scanned again, so a typed
// value that holds another token's text (or quotes around it) stays inside
// its own value. Where two entries have the same token, the first counts.
CString SubstituteRptParameters(const CString& strText, const RptParameterValues& values);

// Replaces every occurrence of the token text in strText with the value in
// the form its kind asks for (FormatRptParameter, then one substitution).
// A refused value leaves the text unchanged and gives FALSE.
BOOL ReplaceRptParameter(CString& strText, const CString& strToken, const CString& strKind,
                         const CString& strValue);
