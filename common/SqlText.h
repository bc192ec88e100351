// Small text helpers for building SQL and testing texts before they go into
// it: adding a condition to a query, date literals, rounding, number tests,
// splitting and joining lists.
//
// Conditions are SQL the program itself builds; values typed by a user reach
// SQL only through the quoting helper of the data layer (see FormatSQLDate
// and the report parameters).
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"

// The SELECT text with the condition added: "WHERE cond " (or, when the text
// already has a where clause, "AND (cond) ") inserted before the first
// "group by", else before the first "order by", else appended after a blank.
// Keywords are found without regard to case, as words of the statement
// itself: those inside brackets (a subquery's) or quotes do not count, so
// the condition never lands in a subquery or a join's ON condition. The
// text keeps its own case.
// When the condition begins with the word WHERE (in any case, after blanks),
// that word is dropped first; a "where" further on is left where it stands
// (inside a quoted value it is the value's text). An empty condition
// changes nothing.
CString AddWhereClause(const CString& strSelect, const CString& strCondition);

// The SELECT text ordered by strOrder: its own "order by" clause (found as
// AddWhereClause finds its keywords) and all after it give way to
// " ORDER BY <order>"; a text without one has it appended. An empty order
// changes nothing.
CString SetOrderByClause(const CString& strSelect, const CString& strOrder);

// The date text as an SQL date literal both providers accept: the ISO date
// ('YYYY-MM-DD', or 'YYYY-MM-DD HH:MM:SS' when it has a time of day) in
// single quotes. A text that is not a date is quoted as it is, so the
// statement fails where it runs and nothing else is changed.
CString FormatSQLDate(const CString& strDate);

// Rounds in place to nDecimals places (negative: to tens, hundreds, ...).
// nMode 0 cuts toward minus infinity, 1 rounds halves upward, any other mode
// raises any part of at least a tenth of the last place. The scaled value is
// taken at 15 significant digits first, so 1.005 rounds to 1.01 as written
// and not to 1.00 as its binary value would.
void RoundValue(double& dValue, int nDecimals, int nMode);

// TRUE for a plain number: ASCII digits, at most one '.', at most one '-'
// and only in front; "", "-" and "." are not numbers.
BOOL IsNumeric(const CString& str);

// TRUE when every character is a digit, ',', '-' or '.', with at most one
// '-' (anywhere) and one '.'; the empty text passes.
BOOL IsNumericGrouped(const CString& str);

// Fills the array with the parts of the text between separators. An empty
// part ends the split: "a;;b" gives only "a", ";a" gives nothing.
void SplitString(const CString& str, char chSeparator, CStringArray& parts);

// The elements joined by the separator; empty for an empty array.
void JoinStrings(CString& strResult, char chSeparator, const CStringArray& parts);

// TRUE when an element equals the text exactly (case-sensitive); FALSE for
// an empty array.
BOOL IsStringInArray(const CStringArray& strings, const CString& str);

// Joins two conditions with AND: both are lower-cased outside quoted texts
// and names (names are unquoted, so the condition keeps its meaning; a
// quoted value keeps every byte), the leading word (such as "where") is
// removed from both wherever it stands as a word of the condition itself
// (outside quotes and brackets), and the word is put once in front, lower
// case. When both remain, a side holding " or " is put in brackets. Both
// empty gives the empty text; one side alone gives that side.
CString JoinAnd(const CString& strFirst, const CString& strSecond, const CString& strWord);
// The same with OR; a side holding " and " is put in brackets.
CString JoinOr(const CString& strFirst, const CString& strSecond, const CString& strWord);

class CADODatabase;

// The user databases of the database server the connection is on (system
// databases left out), into the array, emptied first. FALSE, the array
// untouched, when the connection is not open; FALSE after showing the
// provider's error when the list cannot be read. An SQLite connection
// reaches one account file and no server: its list is empty.
BOOL VQGetSQLDbList(CADODatabase& db, CStringArray& names);
// TRUE when the server of the connection holds a user database of exactly
// that name (compared case-sensitively).
BOOL IsSQLDbExist(CADODatabase& db, const CString& strName);
