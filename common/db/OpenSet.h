// Short-lived recordsets opened on SQL text in one call, read field by field
// with typed readers and closed by another call:
//
//     RecordsetPtr pSet = OpenSet(strSql);
//     if (pSet) for (; !pSet->IsEOF(); pSet->MoveNext()) n += GetFieldInt(pSet, "Qty");
//     CloseSet(pSet);
//
// The openers never return a half-open recordset: on failure they show the
// error and return an empty reference. The readers never fail outward: they
// give the empty value (0, 0.0, "", the zero date, FALSE).
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/data/Recordset.h"

#include <functional>

class CADODatabase;

// A static recordset on the database's connection (the application's when
// none is given), under the wait cursor. Empty when the database is not open
// (silently) or the statement fails (the provider's description is shown).
RecordsetPtr OpenSet(LPCTSTR lpszSQL, CADODatabase* pDB = nullptr);
// The same with bound values for the statement's '?' parameters.
RecordsetPtr OpenSet(LPCTSTR lpszSQL, const std::vector<_variant_t>& params,
                     CADODatabase* pDB = nullptr);
// A static recordset on the given connection. A failure shows the error's
// standard text, source, description and the statement (or "SQL语句为空."
// for an empty statement) and gives an empty reference.
RecordsetPtr OpenSetOn(const ConnectionPtr& pConnection, LPCTSTR lpszSQL);
// A dynamic recordset on the application's connection; failures as OpenSetOn.
RecordsetPtr OpenSetDynamic(LPCTSTR lpszSQL);
// Closes the recordset; an empty reference does nothing.
void CloseSet(RecordsetPtr pSet);
// Moves to the first row; FALSE (silently) for an empty reference or a
// failure.
BOOL MoveFirstSet(RecordsetPtr pSet);

// The field of the current row, converted to the reader's type. Past the
// last row, for NULL, or when the value does not convert, the empty value;
// a provider error is shown (when bShowErrors) with "\nFieldName:" and the
// name, any other failure always.
int GetFieldInt(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors = TRUE);
double GetFieldDouble(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors = TRUE);
// The same for a value found by the caller: find gives it (nullptr past the
// last row) or throws as a recordset's field lookup does.
double GetFieldDouble(const std::function<const _variant_t*()>& find, LPCTSTR lpszField,
                      BOOL bShowErrors = TRUE);
CString GetFieldString(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors = TRUE);
// The empty value is the zero date (1899-12-30 00:00, valid).
COleDateTime GetFieldDate(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors = TRUE);
// TRUE when the value is not 0.
BOOL GetFieldBool(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors = TRUE);
