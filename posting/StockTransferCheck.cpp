// Stock transfer between two stocks.
#include "posting/StockTransferCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/OnHand.h"
#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"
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

    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_INSTOCK)) ||
        !frame.RequireHeader("OutStock", PostingText(IDS_PAGE_NO_OUTSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strInStock = frame.HeaderString("InStock");
    const CString strOutStock = frame.HeaderString("OutStock");
    const CString strDate = frame.HeaderString("InOutDate");
    const CString strNote = TranslateText("Exchange");
    const int d = nDirection;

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

        // Receiving cell: no limit on this side.
        CStockCell in;
        if (!ReadStockCell(frame, strInStock, strMate, strLot, strWP, in)) return 0;
        if (!WriteStockCell(in, strInStock, strMate, strLot, strWP, "InQty", in.dQty + d * q, d * q,
                            in.dBad + d * b))
            return 0;

        // Issuing cell: read after the receiving write, so a page whose two
        // stocks are the same sees the goods it just received.
        CStockCell out;
        if (!ReadStockCell(frame, strOutStock, strMate, strLot, strWP, out)) return 0;
        const bool bAllowNegative = GetUserInfoBool("AllowNegativeOnHand") != 0;
        CString strText;
        if (!bAllowNegative && !out.bExists)
        {
            strText.Format(StockPageText(IDS_NO_GOODS_IN_STOCK), strMate);
            return RefuseStop(strText);
        }
        if (!bAllowNegative && (out.dQty < d * q || out.dBad < d * b))
        {
            strText.Format(StockPageText(IDS_ONHAND_NOT_ENOUGH), strMate);
            return RefuseStop(strText);
        }
        if (!WriteStockCell(out, strOutStock, strMate, strLot, strWP, "OutQty", out.dQty - d * q,
                            d * q, out.dBad - d * b))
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
