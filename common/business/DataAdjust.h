// Repairs that bring derived and repeated columns of an account back into
// line: blanks around values, NULL amounts, document totals, material codes
// and the contact columns that customers and suppliers repeat from their
// first contact.
#pragma once

#include "platform/base/String.h"

// Strips leading and trailing blanks from every value of the column.
// Returns whether the statement ran; errors are not shown.
int TrimFieldSpaces(LPCTSTR lpszTable, LPCTSTR lpszColumn);
// Sets every NULL of the column to 0; errors are not shown.
int SetNullFieldZero(LPCTSTR lpszTable, LPCTSTR lpszColumn);

// Strips leading and trailing blanks from every material code, in Mate and
// in every table that holds material codes, in one transaction. Returns 1
// when all of it was committed; 0 (shown) when any statement failed, and
// then nothing is changed.
int TrimAllMateCodes();

// Recompute Total of every page of the table from its lines: the sum of
// Qty * Price of each line rounded to 2 decimals. A page without lines gets
// 0. Failed updates are not shown and do not stop the run.
void RecalcPurcTotals();
void RecalcSaleTotals();
void RecalcInOutTotals();
void RecalcProduceOrderTotals();

// Copies ContactName, HandPhone and EMail of each customer's (supplier's)
// first contact row (in key order: by contact name) into the Cust (Supp)
// row: the given one, or every one when the code is empty. A customer
// without contacts keeps its values. A failed update (shown) ends the run.
// Always returns 1.
int SyncCustContact(const CString& strCustCode);
int SyncSuppContact(const CString& strSuppCode);
