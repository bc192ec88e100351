// The follow-on routines a record list runs through its Transfer command,
// and the table that gives a page kind's routine by its module id.
//
//     if (TransmitRoutine pfnRoutine = GetTransmitRoutine(nModuleID))
//         for (each selected row)
//         {
//             BeginTrans();
//             CString strMade;
//             pfnRoutine(strCode, strMade) ? CommitTrans() : RollbackTrans();
//         }
//
// Each routine makes its pages in a transaction of its own on the
// application's connection, nested in the caller's when there is one: it
// commits that level and returns 1 when it made its pages, and otherwise
// rolls the level back and returns 0. It shows its own messages; a failed
// statement has been shown by the data layer. The second argument receives
// the code of the page made (the last one when there are several).
#pragma once

#include "platform/base/String.h"

// A follow-on routine: the source page's code in, the made page's code out;
// 1 when pages were made and committed, else 0.
using TransmitRoutine = int (*)(const CString& strSourceCode, CString& strNewCode);

// The routine of the page kind with the module id: 22, 52, 54, 57 and 61
// have one; any other value gives null.
TransmitRoutine GetTransmitRoutine(unsigned int nModuleID);

// The stock-page kinds (InOut.TypeCode) the follow-on routines make.
inline constexpr int kSaleOutPagesType = 3;
inline constexpr int kSaleInPagesType = 5;
inline constexpr int kStockCopyType = 6;
inline constexpr int kOemOutType = 10;

// Page copies: the source page, checked or finished (CanSendPage shows why
// not), copied column by column through its table's own field list, custom
// columns too, with its lines. The copy gets a new code from the numbering
// layout of its table and kind and is unchecked. A missing source page
// gives 0 without a message; a new code that comes back empty refuses the
// copy; a provider error is shown in one box (source, message text and
// description) and rolls the copy back, lines and header together.
//
// A sale page (a quote) becomes a sale order (TypeCode "1"). Without a
// layout row for that kind the copy keeps the source's code and is refused
// as a duplicate.
int CopySalePage(const CString& strSourceCode, CString& strNewCode);
// A stock page becomes a page of kStockCopyType that sends the goods out of
// the stock the source took them into: OutStock is the source's InStock,
// InStock empty, PageCode the source's code. Without a layout row the code
// is the year and month and a four-digit number.
int CopyStockPage(const CString& strSourceCode, CString& strNewCode);
// The sale quotes' own names of the sale page copy and its line copy.
int TransmitQuoteToOrder(const CString& strQuoteCode, CString& strNewCode);
int CopySaleLines(const CString& strSourceCode, const CString& strTargetCode);
// A purchase enquiry becomes a purchase order (TypeCode "1"), and the copy
// of a purchase page's lines. Without a layout row for that kind the order
// is numbered by the year-month default.
int TransmitQuoteToPurc(const CString& strQuoteCode, CString& strNewCode);
int CopyPurcDtlLines(const CString& strSourceCode, const CString& strTargetCode);

// Copies every row of the detail table whose link field holds the source
// page's code as a new row under the new code, runs inside the caller's
// transaction and returns 1 when all were copied (also none). A column
// named ID is never written; where it is not the table's first column and
// there are rows to copy, the copy is refused with a message naming the
// table and gives 0 before any row is written. A provider error is shown
// in one box as above and gives 0, the rows written so far left to the
// caller's rollback.
int CopyDetailRows(const CString& strSourceCode, const CString& strNewCode,
                   const CString& strDetailTable, const CString& strLinkField);

// The sale page's lines onto stock pages of kSaleOutPagesType (OutStock) or
// kSaleInPagesType (InStock), one per main stock, for what earlier pages of
// the kind have not taken yet: the purchase and sale follow-on of
// CPageTransmit with these kinds. The source's state is not tested.
int SaleToOutPages(const CString& strSourceCode, CString& strNewCode);
int SaleToInPages(const CString& strSourceCode, CString& strNewCode);

// The OEM produce order's delivery page: one page of kOemOutType with, per
// line, what earlier pages of the kind made from this order have not taken
// yet, whatever the stocks of the materials; CustCode is the order's
// WorkRoomCode, InOutDate its EndDate, OutStock empty. The order must be
// checked or finished (CanSendPage shows why not); the code is taken before
// the first line. With nothing open, or when a line or a read fails, shows
// "OEMProduceOut had been generated before!" (translated) after the
// rollback.
int OEMOrderToOutPage(const CString& strSourceCode, CString& strNewCode);
