// The on-hand cell of one stock-page line as the stock posting routines
// (transfer, good/bad exchange, stock count, sample return, opening stock,
// fix-in and fix-out) read and write it, and the texts they share.
#pragma once

#include "platform/base/String.h"

class CCheckFrame;

// Stored values of the cell (StockCode, MateCode, Lot, WP); a missing cell
// holds 0 and 0.
struct CStockCell
{
    bool bExists = false;
    double dQty = 0;
    double dBad = 0;
};

// Locks the material's Mate row (the cells of a material change only under
// that lock) and reads the cell. A query that cannot be opened refuses with
// the failure head and "Open onhand OnHand failure!" and returns false; a
// lock that cannot be had returns false (shown).
bool ReadStockCell(const CCheckFrame& frame, const CString& strStock, const CString& strMateCode,
                   const CString& strLot, const CString& strWP, CStockCell& cell);

// Writes the new good and bad quantities of the cell and adds dPeriodAdd to
// its period column (none when lpszPeriodColumn is null). A missing cell is
// inserted with the new quantities and the period amount, and its lot gets
// its MateLot row (no value, price 0) when it has none: goods stand only in
// lots the material has, so they are costed and offered where lots are
// chosen.
// Returns false when a statement failed (the provider's error has been
// shown).
bool WriteStockCell(const CStockCell& cell, const CString& strStock, const CString& strMateCode,
                    const CString& strLot, const CString& strWP, LPCTSTR lpszPeriodColumn,
                    double dNewQty, double dPeriodAdd, double dNewBad);

// Puts direction x dGood into the cell's Qty and its period column
// (InQty, UseOther, ...) and direction x dBad into OnHandBad; a missing
// cell is created. Nothing is tested or clamped: an uncheck may leave the
// cell negative. Returns false after a failure (shown).
bool PutIntoStockCell(const CCheckFrame& frame, const CString& strStock, const CString& strMateCode,
                      const CString& strLot, const CString& strWP, double dGood, double dBad,
                      LPCTSTR lpszPeriodColumn);

// Whether the cell can give dGood good and dBad bad goods: a missing cell
// ("There is have no goods(%s) in stock, ...") or one holding less
// ("Goods(%s) on hand is not enough, ...") refuses with the stop icon and
// returns false; giving exactly what is there passes.
bool CellHolds(const CStockCell& cell, const CString& strMateCode, double dGood, double dBad);

// Takes direction x (dGood + dExtra) out of the cell's Qty and direction x
// dBad out of OnHandBad, and adds direction x dGood to lpszMoveColumn
// (OutQty, or InQty for a return to production). With bTestStock a missing
// cell ("There is have no goods(%s) in stock, ...") or one holding less
// good or bad goods than taken ("Goods(%s) on hand is not enough, ...")
// refuses with the stop icon; taking exactly what is there passes. Without
// it a missing cell is created holding the negative amounts. Returns false
// after a refusal or failure (shown). pNewQty, when given, receives the
// cell's Qty as written.
bool TakeFromStockCell(const CCheckFrame& frame, const CString& strStock,
                       const CString& strMateCode, const CString& strLot, const CString& strWP,
                       double dGood, double dExtra, double dBad, LPCTSTR lpszMoveColumn,
                       bool bTestStock, double* pNewQty = nullptr);

// Gives the lot its MateLot row when it has none, so that it is costed. An
// existing lot is no error; a lookup or insert that fails is (shown).
bool RegisterLot(const CString& strMateCode, const CString& strLot);

// Shows the text with the stop icon and returns 0.
int RefuseStop(const CString& strText);

// Asks the question with Yes and No, No the default: a check asks it where
// a line may lawfully go on outside its order, and stops (nothing posted)
// unless the user answers Yes. True on Yes.
bool AskToGoOn(const CString& strQuestion);

// Whether the line names a lot; a line without one refuses through the
// frame with the empty-lot text naming its material, and gives false.
bool LineHasLot(const CCheckFrame& frame, const CString& strMateCode, const CString& strLot);

// The translated string-table texts of the stock pages.
CString StockPageText(UINT nID);

enum : UINT
{
    IDS_OPEN_ONHAND_FAILED = 181, // "Open onhand %s failure!"
    IDS_NO_GOODS_IN_STOCK = 182,  // "There is have no goods(%s) in stock, Please check it."
    IDS_ONHAND_NOT_ENOUGH = 183,  // "Goods(%s) on hand is not enough, Please check it."
    IDS_PAGE_NO_INSTOCK = 204,    // "%s号单的入仓仓库不能为空"
    IDS_PAGE_NO_STOCK = 220,      // "%s号单的仓库不能为空"
    IDS_LINE_NO_LOT = 238,        // "%s号单细项中的批次不能为空"
};
