// The one way a text value goes into SQL text: between single quotes with
// every quote inside doubled. Names (tables, columns, databases) that come
// from data or input are checked against a strict pattern instead. A number
// goes in through SqlNumber.
#pragma once

#include "platform/base/String.h"

#include <string>

// 'text' with inner quotes doubled. A NUL byte cannot be part of a text
// value and ends it.
CString SqlQuote(const char* pszText);
inline CString SqlQuote(const CString& str)
{
    return SqlQuote(str.GetString());
}
void SqlQuoteAppend(std::string& out, std::string_view text);

// A number for SQL text, with six decimals as "%f" writes it; a negative
// one stands in parentheses, "(-1.500000)", so that pasted after an
// operator ("Qty=Qty-" + SqlNumber(d)) it cannot make "--", which would
// start a comment and silently drop the rest of the statement.
CString SqlNumber(double d);

// True when the name is a plain identifier: a letter or '_' first, then
// letters, digits and '_', at most 128 bytes.
bool SqlIsPlainName(const char* pszName);

// True when the name, in any case, is a key word that either engine refuses
// as a bare column name (PostgreSQL's reserved words and SQLite's key
// words). Such a name stays in double quotes wherever it is written, also
// in a table's definition.
bool SqlIsReservedWord(const char* pszName);
