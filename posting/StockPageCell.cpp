// On-hand cells of stock-page lines.
#include "posting/StockPageCell.h"

#include "common/LanguageTable.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "platform/base/MessageBox.h"
#include "posting/CheckFrame.h"

namespace
{
struct StockPageString
{
    UINT nID;
    const char* pszText;
};

// The English (or original) texts are the translation keys.
constexpr StockPageString kStockPageStrings[] = {
    {IDS_OPEN_ONHAND_FAILED, "Open onhand %s failure!"},
    {IDS_NO_GOODS_IN_STOCK, "There is have no goods(%s) in stock, Please check it."},
    {IDS_ONHAND_NOT_ENOUGH, "Goods(%s) on hand is not enough, Please check it."},
    {IDS_PAGE_NO_INSTOCK, "%s号单的入仓仓库不能为空"},
    {IDS_PAGE_NO_STOCK, "%s号单的仓库不能为空"},
    {IDS_LINE_NO_LOT, "%s号单细项中的批次不能为空"},
};
} // namespace

CString StockPageText(UINT nID)
{
    for (const StockPageString& s : kStockPageStrings)
        if (s.nID == nID) return TranslateText(s.pszText);
    return CString();
}

bool ReadStockCell(const CCheckFrame& frame, const CString& strStock, const CString& strMateCode,
                   const CString& strLot, const CString& strWP, CStockCell& cell)
{
    if (!LockMateRow(strMateCode)) return false;
    CFormRow row;
    if (!row.Open("Select * from OnHand Where  WP=%s AND StockCode=%s And MateCode=%s And Lot=%s ",
                  {strWP, strStock, strMateCode, strLot}))
    {
        CString strText;
        strText.Format(StockPageText(IDS_OPEN_ONHAND_FAILED), "OnHand");
        frame.RefusePrefixed(strText);
        return false;
    }
    cell = CStockCell();
    if (!row.IsEOF())
    {
        cell.bExists = true;
        cell.dQty = row.GetDouble("Qty");
        cell.dBad = row.GetDouble("OnHandBad");
    }
    return true;
}

bool WriteStockCell(const CStockCell& cell, const CString& strStock, const CString& strMateCode,
                    const CString& strLot, const CString& strWP, LPCTSTR lpszPeriodColumn,
                    double dNewQty, double dPeriodAdd, double dNewBad)
{
    if (cell.bExists)
    {
        // The moved column is a name of the code's, part of the form.
        if (lpszPeriodColumn)
        {
            return ExecuteForm(FormWithName("Update OnHand Set Qty=%%f,%s=%s+%%f,OnHandBad=%%f "
                                            "Where StockCode=%%s And MateCode=%%s And Lot=%%s "
                                            "AND WP=%%s ",
                                            lpszPeriodColumn),
                               {dNewQty, dPeriodAdd, dNewBad, strStock, strMateCode, strLot,
                                strWP}) != FALSE;
        }
        return ExecuteForm("Update OnHand Set Qty=%f,OnHandBad=%f Where StockCode=%s And "
                           "MateCode=%s And Lot=%s AND WP=%s ",
                           {dNewQty, dNewBad, strStock, strMateCode, strLot, strWP}) != FALSE;
    }
    // A new cell stands in a lot the material has: a lot without a row gets
    // one, in the one statement (ReadStockCell holds the material's row, so
    // no other station registers it in between; the line's lot cost reads
    // the row once after this). The row holds no value at price 0, as a lot
    // without a row reads, so goods taken from it move no value; goods
    // brought in give it their value.
    if (!strLot.IsEmpty() &&
        !ExecuteForm("INSERT INTO MateLot(MateCode, Lot, Price, Total) SELECT CAST(%s AS "
                     "VARCHAR(25)), CAST(%s AS VARCHAR(12)), 0, 0 WHERE NOT EXISTS (SELECT Lot "
                     "FROM MateLot WHERE MateCode=%s AND Lot=%s)",
                     {strMateCode, strLot, strMateCode, strLot}))
        return false;
    // The moved column, when there is one, is a name of the code's, part of
    // the form.
    if (lpszPeriodColumn)
    {
        return ExecuteForm(FormWithName("Insert Into OnHand(StockCode,MateCode,Lot,WP,Qty,%s,"
                                        "OnHandBad) Values(%%s,%%s,%%s,%%s,%%f,%%f,%%f)",
                                        lpszPeriodColumn),
                           {strStock, strMateCode, strLot, strWP, dNewQty, dPeriodAdd, dNewBad}) !=
               FALSE;
    }
    return ExecuteForm("Insert Into OnHand(StockCode,MateCode,Lot,WP,Qty,OnHandBad) "
                       "Values(%s,%s,%s,%s,%f,%f)",
                       {strStock, strMateCode, strLot, strWP, dNewQty, dNewBad}) != FALSE;
}

bool PutIntoStockCell(const CCheckFrame& frame, const CString& strStock, const CString& strMateCode,
                      const CString& strLot, const CString& strWP, double dGood, double dBad,
                      LPCTSTR lpszPeriodColumn)
{
    CStockCell cell;
    if (!ReadStockCell(frame, strStock, strMateCode, strLot, strWP, cell)) return false;
    const int d = frame.Direction();
    return WriteStockCell(cell, strStock, strMateCode, strLot, strWP, lpszPeriodColumn,
                          cell.dQty + d * dGood, d * dGood, cell.dBad + d * dBad);
}

bool CellHolds(const CStockCell& cell, const CString& strMateCode, double dGood, double dBad)
{
    CString strText;
    if (!cell.bExists)
    {
        strText.Format(StockPageText(IDS_NO_GOODS_IN_STOCK), strMateCode.GetString());
        RefuseStop(strText);
        return false;
    }
    if (QtyExceeds(dGood, cell.dQty) || QtyExceeds(dBad, cell.dBad))
    {
        strText.Format(StockPageText(IDS_ONHAND_NOT_ENOUGH), strMateCode.GetString());
        RefuseStop(strText);
        return false;
    }
    return true;
}

bool TakeFromStockCell(const CCheckFrame& frame, const CString& strStock,
                       const CString& strMateCode, const CString& strLot, const CString& strWP,
                       double dGood, double dExtra, double dBad, LPCTSTR lpszMoveColumn,
                       bool bTestStock, double* pNewQty)
{
    CStockCell cell;
    if (!ReadStockCell(frame, strStock, strMateCode, strLot, strWP, cell)) return false;
    const int d = frame.Direction();
    if (bTestStock && !CellHolds(cell, strMateCode, d * dGood, d * dBad)) return false;
    const double dNewQty = cell.dQty - d * (dGood + dExtra);
    if (pNewQty) *pNewQty = FloatAsWritten(dNewQty);
    return WriteStockCell(cell, strStock, strMateCode, strLot, strWP, lpszMoveColumn, dNewQty,
                          d * dGood, cell.dBad - d * dBad);
}

bool RegisterLot(const CString& strMateCode, const CString& strLot)
{
    // Looking first keeps an existing lot from failing the insert inside
    // the caller's transaction; the material's row lock keeps another
    // station from registering the same lot in between.
    if (!LockMateRow(strMateCode)) return false;
    CFormRow lot;
    if (!lot.Open("SELECT Lot FROM MateLot WHERE MateCode=%s AND Lot=%s ", {strMateCode, strLot}))
        return false;
    if (!lot.IsEOF()) return true;
    return ExecuteForm("INSERT INTO MateLot(MateCode, Lot) VALUES(%s,%s)", {strMateCode, strLot}) !=
           FALSE;
}

int RefuseStop(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONSTOP);
    return 0;
}

bool AskToGoOn(const CString& strQuestion)
{
    return AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool LineHasLot(const CCheckFrame& frame, const CString& strMateCode, const CString& strLot)
{
    if (!strLot.IsEmpty()) return true;
    CString strText;
    strText.Format(StockPageText(IDS_LINE_NO_LOT), strMateCode.GetString());
    frame.Refuse(strText);
    return false;
}
