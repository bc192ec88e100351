// The layout tables of the stored forms: one row per field object of a
// form, in the table "Form_<code>" of the form's FormList row or
// "Layout_<title>" for a title that is itself a plain name. The table is
// created by CreateLayoutTable, which the form designer's save and the
// account import both call.
//
// Table names are only ever made from plain names: a name that fails
// IsLayoutTableName is refused before any statement is built.
#pragma once

#include "platform/base/String.h"

// TRUE for a plain name short enough that PostgreSQL keeps it and its key
// constraint "PK_<name>" whole: it cuts identifiers at 63 bytes, so two long
// titles would otherwise share one table.
bool IsLayoutTableName(const CString& strTableName);

// The CREATE TABLE statement of a layout table: SortID is an identity that
// gives the load order, ID (the field's control id) is the primary key.
// Empty when the name is not a layout table name.
CString LayoutTableSql(LPCTSTR lpszTableName);

// Creates the layout table when it does not exist, on the application's
// connection. 1 when it exists already or was created; 0 without a database
// application, for a name that is not a layout table name (nothing is run), or when
// the statement failed (its error has been shown).
int CreateLayoutTable(LPCTSTR lpszTableName);
