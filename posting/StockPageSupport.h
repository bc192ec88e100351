// Small pieces the stock-page routines share: the date texts they write
// (ISO texts, which both providers read back as the same date) and the
// formatting of a message with one text argument.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"
#include "platform/data/Recordset.h"

class CCheckFrame;

class CCheckFrame;

// "YYYY-MM-DD", with " HH:MM:SS" when the value carries a time of day.
CString IsoDateText(const COleDateTime& date);
// The date-only ISO text of the date moved on by whole days.
CString IsoDatePlusDays(const COleDateTime& date, int nDays);
// The format with its one "%s" filled in.
CString FormatWith(const CString& strFormat, const CString& strArg);

// Takes dGood + dExtra (times the direction) out of the cell's Qty, dGood
// into OutQty and dBad out of OnHandBad; a missing cell is created holding
// the negative amounts, and nothing is clamped. With bTestStock a missing
// cell ("There is have no goods(%s) in stock, ...") or one holding less good
// or bad goods than dGood or dBad ("Goods(%s) on hand is not enough, ...")
// refuses. Returns false after a refusal or failure (shown).
bool TakeOutOfCell(const CCheckFrame& frame, const CString& strStock, const CString& strMate,
                   const CString& strLot, const CString& strWP, double dGood, double dExtra,
                   double dBad, bool bTestStock);

// Puts dGood (times the direction) into the cell's Qty and InQty and dBad
// into OnHandBad; a missing cell is created. Nothing is tested or clamped.
// Returns false after a failure (shown).
bool PutIntoCell(const CCheckFrame& frame, const CString& strStock, const CString& strMate,
                 const CString& strLot, const CString& strWP, double dGood, double dBad);

// Registers the lot of a material coming in. An existing lot makes the
// insert fail, which is not looked at: either way the lot then exists.
void RegisterLot(const CString& strMate, const CString& strLot);

// The quantities of one stock-page detail line (InOutDtl).
struct CStockPageLine
{
    CString strMate;
    CString strLot;
    CString strWP;
    double dTotalQty = 0;
    double dQty = 0;
    double dViceQty = 0;
    double dBadQty = 0;
};

// Reads the current line of an InOutDtl recordset.
CStockPageLine ReadStockPageLine(const RecordsetPtr& pLines);

// The order a stock page comes from, as the page's routine reads it: the
// order's partner, its credit days (when asked for) and the page date.
struct CSourceOrder
{
    CString strPartner;
    int nCreditDays = 0;
    COleDateTime pageDate;
    CString strDate; // the page date as ISO text
};

enum class CreditDays
{
    Skip,
    Read
};

// Reads the partner (lpszPartnerField of the order table lpszOrderTable),
// optionally the order's credit days, and the page date through the page's
// PageCode. False when the query failed (shown) or the page has no row.
bool ReadSourceOrder(CCheckFrame& frame, const CString& strPageCode, LPCTSTR lpszOrderTable,
                     LPCTSTR lpszPartnerField, CreditDays creditDays, CSourceOrder& order);
