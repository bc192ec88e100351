// Good/bad exchange inside one stock.
#include "posting/GoodBadCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/MateFields.h"
#include "common/business/OnHand.h"
#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"
#include "posting/StockPageCell.h"

// Handles each line as two moves within one cell, good to bad by Qty and then bad to good by
// BadQty, each with its own cell write and journal row. With 10 good and 2 bad, a line of Qty 3
// and BadQty 1 gives 7 and 5, then 8 and 4. The uncheck runs the same steps with negated
// quantities: 11 and 1, then 10 and 2.
int CheckGoodBad(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_INSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strStock = frame.HeaderString("InStock");
    const CString strDate = frame.HeaderString("InOutDate");

    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode));
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !frame.LockLineMaterials(pLines)) return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;

    const CString strNote = TranslateText("GoodBad Exchange");
    const int d = nDirection;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const CString strWP = GetFieldString(pLines, "WP");
        // Here Qty is what turns bad and BadQty is what turns good again; neither is a total of
        // the cell.
        double g = GetFieldDouble(pLines, "Qty");
        double r = GetFieldDouble(pLines, "BadQty");
        CString strText;
        if (strLot.IsEmpty())
        {
            strText.Format(StockPageText(IDS_LINE_NO_LOT), strPageCode);
            return frame.Refuse(strText);
        }

        CStockCell cell;
        if (!ReadStockCell(frame, strStock, strMate, strLot, strWP, cell)) return 0;
        // When set, this switches off both shortage tests below, so either quantity of the cell
        // may go below 0.
        const bool bAllowNegative = frame.Options().GetBool("AllowNegativeOnHand") != 0;

        // Good to bad.
        const double dToBad = d * g;
        // dGood and dBad carry the running values through both moves; cell.dQty and cell.dBad are
        // only their starting point.
        double dGood = cell.dQty - dToBad;
        double dBad = cell.dBad + dToBad;
        if (!bAllowNegative && QtyExceeds(dToBad, cell.dQty))
        {
            strText.Format(TranslateText("%s(%s)'s good onhand stock is not enough!"), strMate,
                           strLot);
            return frame.Refuse(strText);
        }
        if (!WriteStockCell(cell, strStock, strMate, strLot, strWP, "OutQty", dGood, dToBad, dBad))
            return 0;
        // The first write has put the row in place even if the read found none, so the second
        // write must treat it as existing.
        cell.bExists = true;
        // The cell moves by the exact quantity; the rounded one shapes the
        // journal row and decides whether there is one.
        RoundByQtyDot(strMate, &g, 1, &frame.Decimals());
        if (g > 0 && !PostStockTrans(strMate, strLot, strWP, strStock, strDate, strPageCode,
                                     strNote, 0, g, strStock, strStock, d))
            return frame.FailAlone();

        // Bad to good, tested on the values the first half left.
        const double dToGood = d * r;
        // Taken before dBad is lowered, or the move would be counted twice. It also guards the
        // uncheck of the first move: with 2 bad left, undoing a Qty of 5 leaves -3, and even a
        // BadQty of 0 exceeds that, so the page is refused.
        const bool bBadShort = QtyExceeds(dToGood, dBad);
        dGood += dToGood;
        dBad -= dToGood;
        if (!bAllowNegative && bBadShort)
        {
            strText.Format(TranslateText("%s(%s)'s bad onhand stock is not enough!"), strMate,
                           strLot);
            return frame.Refuse(strText);
        }
        if (!WriteStockCell(cell, strStock, strMate, strLot, strWP, "InQty", dGood, dToGood, dBad))
            return 0;
        RoundByQtyDot(strMate, &r, 1, &frame.Decimals());
        // Goods turned good again are journaled as incoming, the opposite of the first move's
        // outgoing row.
        if (r > 0 && !PostStockTrans(strMate, strLot, strWP, strStock, strDate, strPageCode,
                                     strNote, r, 0, strStock, strStock, d))
            return frame.FailAlone();
    }
    return frame.Mark() ? 1 : 0;
}
