// Statements a routine runs again and again with other values. The text is
// written once, with %s where a text value goes (as SqlQuote would write it)
// and %f where a number goes (as "%f" writes it); nothing else of the text
// changes between runs. Each run binds the values to the statement the text
// lifts to (see SqlLiftLiterals), found on the connection as it stands: the
// text with the values written in is neither formatted nor lifted again.
// What runs, and what a failure shows, is what that text would run and show
// through ExecuteSQL and OpenSet; a form whose values do not all lift, a
// number that is not finite, and a bound run failing where the written text
// may not, run that text instead.
#pragma once

#include "platform/base/String.h"
#include "platform/data/Recordset.h"

#include <initializer_list>
#include <memory>

// One value of a form: a text for %s or a number for %f.
class SqlFormValue
{
public:
    SqlFormValue(const CString& strText) : m_pszText(strText.GetString()) {}
    SqlFormValue(const char* pszText) : m_pszText(pszText ? pszText : "") {}
    SqlFormValue(double d) : m_d(d) {}

    bool IsText() const { return m_pszText != nullptr; }
    const char* Text() const { return m_pszText; }
    double Number() const { return m_d; }

private:
    const char* m_pszText = nullptr;
    double m_d = 0;
};

using SqlFormValues = std::initializer_list<SqlFormValue>;

// The text with the values written in, as the routine would have formatted
// it.
CString SqlFormText(const char* pszForm, SqlFormValues values);

// ExecuteSQL of the form's text with the values written in.
BOOL ExecuteForm(const char* pszForm, SqlFormValues values, BOOL bShowErrors = TRUE);

// OpenSet of the form's text with the values written in; with bShowErrors
// FALSE a failure shows nothing (nullptr).
std::shared_ptr<Recordset> OpenForm(const char* pszForm, SqlFormValues values,
                                    BOOL bShowErrors = TRUE);

// A form whose table or column name is a name of the code's: the pattern
// (printf-style, "%s" for the name, "%%s" and "%%f" for the form's values)
// with the name written in, made once per pattern and name and kept for the
// thread (routines name a few columns, line after line). The text stays
// where it is for as long as the thread runs. The name is checked once, when
// its form is made: one that is not a plain name (SqlIsPlainName) gets no
// form but nullptr, and ExecuteForm, OpenForm and CFormRow::Open refuse a
// null form, running and showing nothing.
const char* FormWithName(const char* pszPattern, const char* pszName);

// The first row of a form's query, opened as OpenForm opens it and read as
// the typed field readers read a recordset's current row, without making a
// recordset: for the lookups a routine makes for every line (a row found by
// its key, a field or two of it).
class CFormRow
{
public:
    CFormRow();
    ~CFormRow();
    CFormRow(const CFormRow&) = delete;
    CFormRow& operator=(const CFormRow&) = delete;

    // FALSE when the query cannot be opened (shown when bShowErrors).
    BOOL Open(const char* pszForm, SqlFormValues values, BOOL bShowErrors = TRUE);
    // True when the query found no row.
    bool IsEOF() const;
    // The field of the first row as GetFieldDouble reads it.
    double GetDouble(LPCTSTR lpszField, BOOL bShowErrors = TRUE) const;

private:
    bool m_bOpen = false;
    // The rows: the thread's spare ones when they are free (their store
    // keeps its room from one lookup to the next; no copy made), else its
    // own.
    RowSet m_ownRows;
    RowSet* m_pRows = &m_ownRows;
    // The recordset, when the form ran as its written text.
    std::shared_ptr<Recordset> m_pSet;
    // Reads the first row's values, each found once.
    mutable RowCursor m_cursor;
    mutable _variant_t m_value;
};
