// Emptying parts of the open account: master data, opening pages, general
// pages and journals, optionally narrowed to a date range, and setting the
// remaining pages unchecked. Data Clear runs it with the options the user
// ticked, UnInitial with fixed options. It works table by table with SQL on
// the program's connection; there is no transaction around it, so the
// statements that ran before a failure stay done.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

// What to clear. A new set has every option cleared and both dates at the
// current date and time.
struct CDataClearOptions
{
    CDataClearOptions();

    BOOL bBasicData = FALSE;      // customers, suppliers, materials, stocks ...
    BOOL bInitialPages = FALSE;   // opening stock, receivables and payables
    BOOL bGeneralPages = FALSE;   // orders, plans, stock pages, receipts ...
    BOOL bAllAccounts = FALSE;    // journals, price history, on-hand, requests
    BOOL bResetUnchecked = FALSE; // set the remaining pages unchecked
    BOOL bDateRange = FALSE;      // narrow the others to [dtBegin, dtEnd]
    COleDateTime dtBegin;
    COleDateTime dtEnd;
};

// The stock pages of this kind (InOut.TypeCode) are the opening-stock pages.
constexpr int kStockInitTypeCode = 2048;

// The date condition on the field: "F>='YYYY-MM-DD' And F<='YYYY-MM-DD'"
// with the date parts of the two dates, both bounds inclusive; empty without
// the Date range option or without a field. The literals are ISO on both
// providers, whatever the user's date form.
CString BuildDateRange(const CDataClearOptions& options, LPCTSTR lpszDateField);

// "Delete From T where <extra AND range>" (the range of the date field when
// one is given), failures shown. After a delete narrowed by a date range the
// numbering counters of the table are set back to 0 (failures not shown), so
// the next code is found again from the codes still in use. FALSE for an
// empty or unusual table name, when the delete failed, or when the counter
// reset failed.
BOOL DeleteRows(LPCTSTR lpszTable, const CString& strExtraCondition,
                const CDataClearOptions& options, LPCTSTR lpszDateField);

// "Update T Set Checked=0 where <extra AND range>", failures shown.
BOOL UncheckPages(LPCTSTR lpszTable, const CString& strExtraCondition,
                  const CDataClearOptions& options, LPCTSTR lpszDateField);

// Runs the clear for the options: basic data, initial pages, all accounts,
// general pages (dated page by page with the Date range option), then the
// unchecking (also with all accounts alone: a page whose journal is gone is
// not left checked), in this order. With a date range the ledgers keep the
// balances of the journal rows outside it, and the money pages of the range
// take back what they paid and what they did to the advance. A failed
// statement is shown and the clear goes on with the next. FALSE, with
// nothing written, when a dated clear of the general pages or the ledgers
// would take away a checked receipt or payment but keep a goods page it
// pays, or the other way round (shown, naming both pages); FALSE when a
// page query of the dated general-page clear cannot be opened: the clear
// ends there and the later steps do not run. Nothing ticked runs no
// statement.
BOOL ClearAccountData(const CDataClearOptions& options);
