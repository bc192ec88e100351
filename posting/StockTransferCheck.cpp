// Stock transfer between two stocks.
#include "posting/StockTransferCheck.h"

#include "common/LanguageTable.h"
#include "common/business/OnHand.h"
#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"

int CheckInOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;

    // The lines are opened first: a page without lines is refused as such
    // whatever its header holds.
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode));
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;

    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_INSTOCK)) ||
        !frame.RequireHeader("OutStock", PostingText(IDS_PAGE_NO_OUTSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strInStock = frame.HeaderString("InStock");
    const CString strOutStock = frame.HeaderString("OutStock");
    const CString strDate = frame.HeaderString("InOutDate");
    const CString strNote = TranslateText("Exchange");
    const int d = nDirection;
    if (!frame.LockLineMaterials(pLines)) return 0;

    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const CString strWP = GetFieldString(pLines, "WP");
        const double q = GetFieldDouble(pLines, "Qty");
        const double b = GetFieldDouble(pLines, "BadQty");
        if (strLot.IsEmpty())
        {
            CString strText;
            strText.Format(StockPageText(IDS_LINE_NO_LOT), strPageCode);
            return frame.Refuse(strText);
        }

        // Receiving cell: no limit on this side. The issuing cell is read
        // after the receiving write, so a page whose two stocks are the same
        // sees the goods it just received.
        if (!PutIntoStockCell(frame, strInStock, strMate, strLot, strWP, q, b, "InQty") ||
            !IssueFromCell(frame, strOutStock, strMate, strLot, strWP, q, b, "OutQty"))
            return 0;

        // Both journal rows after both cells, so each row's balance is its
        // own cell's quantity after the line.
        if (!PostStockTrans(strMate, strLot, strWP, strInStock, strDate, strPageCode, strNote, q, 0,
                            strInStock, strOutStock, d) ||
            !PostStockTrans(strMate, strLot, strWP, strOutStock, strDate, strPageCode, strNote, 0,
                            q, strInStock, strOutStock, d))
            return frame.FailAlone();
    }
    return frame.Mark() ? 1 : 0;
}
