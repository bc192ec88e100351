// The production receipt follow-ons: finished work of a produce order into
// produce-in pages, and the lines of an outsourcing order into its receipt
// page. Each runs its own transaction and reports its own errors.
#include "pages/transmit/PageTransmit.h"

#include "common/LanguageTable.h"
#include "common/business/PageState.h"
#include "common/db/OpenSet.h"
#include "pages/transmit/ProductionRun.h"
#include "platform/base/ComError.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"

#include <exception>
#include <functional>

namespace
{
// Returns the INSERT for one receipt page header. The order code goes into PageCode and the type
// into TypeCode, which the received sums of both routines filter on; FinishToProduceIn filters on
// OutStock as well, where the workroom is kept. A column changed here has to change in those
// queries too, or a later run no longer finds what this page received.
CString ReceiptHeaderSql(const CString& strCode, const COleDateTime& date,
                         const CString& strOrderCode, const CString& strOutStock,
                         const CString& strInStock, int nTypeCode)
{
    CString strSql;
    strSql.Format("INSERT INTO InOut(Code,InOutDate,PageCode,OutStock,InStock,TypeCode) "
                  "VALUES(%s,%s,%s,%s,%s,'%d') ",
                  SqlQuote(strCode), SqlDateOrNull(date), SqlQuote(strOrderCode),
                  SqlQuote(strOutStock), SqlQuote(strInStock), nTypeCode);
    return strSql;
}

// Runs a receipt walk inside the run. A statement that fails (shown by the
// data layer) fails the run; an error that escapes the data layer is shown
// (a provider error with its source, text and description, anything else
// as an unidentified error), the run is rolled back and lpszNothingMadeText
// follows, as after a run that made nothing.
BOOL RunReceipt(CTransmitRun& run, LPCTSTR lpszNothingMadeText, const std::function<bool()>& walk)
{
    try
    {
        // False stands for a failed statement or, in OrderDtlToProduceIn, for an order that
        // CanSendPage refuses. Neither means that everything was received already, so
        // lpszNothingMadeText is not shown here.
        if (!walk()) return run.Fail();
        return run.Finish(lpszNothingMadeText);
    }
    catch (const _com_error& e)
    {
        AfxMessageBox(e.Source() + ";\n" + e.ErrorMessage() + ";\n" + e.Description(), MB_OK);
    }
    catch (const std::exception&)
    {
        AfxMessageBox(TranslateText("*** 不可知的错误! ***"), MB_OK);
    }
    // Reached only from the two handlers, since both paths inside the try return. Fail comes
    // before the last message, so the run is already rolled back while that box waits for an
    // answer.
    run.Fail();
    AfxMessageBox(TranslateText(lpszNothingMadeText), MB_OK);
    return FALSE;
}
} // namespace

// Walks the finish rows of the order, works out for each what is still to be received, and writes
// it as a line on a page for its workroom and stock. An nKind that ReceiptTypeCode does not accept
// returns FALSE before any run is started.
BOOL CPageTransmit::FinishToProduceIn(const CString& strOrderCode, CString& strMadeCode, int nKind)
{
    int nTypeCode = 0;
    if (!ReceiptTypeCode(nKind, nTypeCode)) return FALSE;
    // The run is declared outside the walk so that it outlives it: RunReceipt still needs it to
    // finish or roll back after the walk has returned or thrown.
    CTransmitRun run(strMadeCode);
    if (!run.IsOpen()) return FALSE;
    // The left join keeps finish rows whose material has no Mate record. Sorting by Workroom first
    // brings the rows of one workroom together, and ID fixes the order in which rows of one key
    // meet the received quantity.
    const CString strSql =
        "SELECT ProduceFinishDtl.*, ProduceOrder.Checked,ProduceOrder.POCode, Mate.Name AS "
        "ProduceMateName, Mate.StockCode, Mate.Script  FROM (ProduceFinishDtl INNER JOIN "
        "ProduceOrder ON ProduceOrder.Code = ProduceFinishDtl.ProduceOrderCode)  LEFT JOIN Mate ON "
        "ProduceFinishDtl.MateCode = Mate.Code WHERE ProduceOrder.Code=" +
        SqlQuote(strOrderCode) + " ORDER BY ProduceFinishDtl.Workroom, ProduceFinishDtl.ID";
    return RunReceipt(
        run, "ProduceIn had been generated before!",
        [&]
        {
            RecordsetPtr pRows = OpenSet(strSql);
            // A set that did not open fails the run. An order without finish rows is a different
            // case: the loop is skipped, the walk returns true and Finish is given the
            // nothing-made text.
            if (!pRows) return false;
            CRunNeeds needs;
            CPageLineKeys keys;
            for (; !pRows->IsEOF(); pRows->MoveNext())
            {
                CStockPageLine line;
                line.strMateCode = GetFieldString(pRows, "MateCode");
                line.strLot = GetFieldString(pRows, "Lot");
                line.strWP = GetFieldString(pRows, "WP");
                const CString strStock = GetFieldString(pRows, "StockCode");
                const CString strWorkroom = GetFieldString(pRows, "Workroom");
                // Each progress row is measured against its own quantity;
                // rows of one product, lot and work procedure in one
                // workroom meet what was received in turn.
                const double dNeed =
                    needs.Add(JoinKey({line.strMateCode, line.strLot, line.strWP, strWorkroom}),
                              GetFieldDouble(pRows, "ToProduceQty"));
                CString strReceived;
                // The filter uses the same four values as the key given to needs, with the
                // workroom compared to OutStock because the header stores it there. Key and filter
                // must change together, or need and received quantity would cover different rows.
                // The sum is read for each row, not once before the loop, because this walk itself
                // adds lines under the same order and type.
                strReceived.Format(
                    "SELECT SUM(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER JOIN InOut ON "
                    "InOutDtl.InOutCode=InOut.Code WHERE InOut.PageCode=%s AND "
                    "InOut.TypeCode='%d' AND InOutDtl.MateCode=%s AND InOutDtl.Lot=%s AND "
                    "InOutDtl.WP=%s AND InOut.OutStock=%s ",
                    SqlQuote(strOrderCode), nTypeCode, SqlQuote(line.strMateCode),
                    SqlQuote(line.strLot), SqlQuote(line.strWP), SqlQuote(strWorkroom));
                double dReceived = 0;
                // RemainingQty sets line.dQty and is only reached when the sum could be read.
                // False from either one gives up the whole run, including pages written for
                // earlier rows.
                if (!ReadSumOfQty(strReceived, dReceived) ||
                    !run.RemainingQty(line.strMateCode, dNeed, dReceived, line.dQty))
                    return false;
                // Skipping comes before the page test, so a workroom and stock whose rows are all
                // received get no header without lines.
                if (line.dQty <= 0) continue;
                if (run.StartsNewPage(JoinKey({strWorkroom, strStock})))
                {
                    // A page has one date, taken from the row that opens it. Later rows on the
                    // same page do not change it, even when their FinishDate differs.
                    const COleDateTime finishDate = GetFieldDate(pRows, "FinishDate");
                    if (!run.WritePage("InOut", nTypeCode,
                                       [&](const CString& strCode) {
                                           return ReceiptHeaderSql(strCode, finishDate,
                                                                   strOrderCode, strWorkroom,
                                                                   strStock, nTypeCode);
                                       }))
                        return false;
                }
                if (!WriteStockLine(run, keys, line)) return false;
            }
            // The set is closed before the walk returns, so it is no longer open when RunReceipt
            // calls Finish.
            CloseSet(pRows);
            return true;
        });
}

// Receives the ordered quantities themselves, not reported work, and puts every line still open on
// a single page. It shares the steps of FinishToProduceIn but tests the state of the order first
// and groups quantities by order item.
BOOL CPageTransmit::OrderDtlToProduceIn(const CString& strOrderCode, CString& strMadeCode,
                                        int nKind)
{
    int nTypeCode = 0;
    if (!ReceiptTypeCode(nKind, nTypeCode)) return FALSE;
    CTransmitRun run(strMadeCode);
    if (!run.IsOpen()) return FALSE;
    // The WHERE on ProduceOrder.Code drops lines without an order in spite of the left join, while
    // lines without a Mate record stay. The sort by ID matters beyond the line order: it decides
    // which line comes first and so which stock the page gets.
    const CString strSql =
        "Select ProduceOrder.Checked, ProduceOrder.WorkRoomCode, ProduceOrder.EndDate, "
        "ProduceOrderDtl.SaleCode, ProduceOrderDtl.TopProdCode, ProduceOrderDtl.ParentMateCode, "
        "ProduceOrderDtl.MateCode, ProduceOrderDtl.Lot, ProduceOrderDtl.WP, ProduceOrderDtl.Qty, "
        "Mate.StockCode  FROM ( (ProduceOrderDtl LEFT JOIN ProduceOrder ON "
        "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code) LEFT JOIN Mate ON "
        "ProduceOrderDtl.MateCode=Mate.Code )  WHERE ProduceOrder.Code=" +
        SqlQuote(strOrderCode) + " ORDER BY ProduceOrderDtl.ID";
    return RunReceipt(
        run, "ExtProduceIn had been generated before!",
        [&]
        {
            RecordsetPtr pRows = OpenSet(strSql);
            if (!pRows) return false;
            CRunNeeds needs;
            CPageLineKeys keys;
            bool bStateTested = false;
            for (; !pRows->IsEOF(); pRows->MoveNext())
            {
                // Checked belongs to the order and is the same in each row, so one test on the
                // first row is enough and a refusal is not repeated per line. An order without
                // lines is never tested and ends as a run that made nothing.
                if (!bStateTested && !CanSendPage(GetFieldInt(pRows, "Checked"), strOrderCode))
                    return false;
                bStateTested = true;
                CStockPageLine line;
                line.strSaleCode = GetFieldString(pRows, "SaleCode");
                line.strTopProdCode = GetFieldString(pRows, "TopProdCode");
                line.strParentMateCode = GetFieldString(pRows, "ParentMateCode");
                line.strMateCode = GetFieldString(pRows, "MateCode");
                line.strLot = GetFieldString(pRows, "Lot");
                line.strWP = GetFieldString(pRows, "WP");
                // Lines of one order item (lots or work procedures apart)
                // meet what was received of it in turn.
                const double dNeed = needs.Add(JoinKey({line.strSaleCode, line.strTopProdCode,
                                                        line.strParentMateCode, line.strMateCode}),
                                               GetFieldDouble(pRows, "Qty"));
                CString strReceived;
                // Lot and WP are left out here just as they are in the key above, so two lots of
                // one item share one received sum. Adding either column to only one of the two
                // places would count receipts against the wrong need.
                strReceived.Format(
                    "SELECT SUM(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER JOIN InOut ON "
                    "InOutDtl.InOutCode=InOut.Code WHERE InOut.PageCode=%s AND "
                    "InOut.TypeCode='%d' AND InOutDtl.SaleCode=%s AND InOutDtl.TopProdCode=%s AND "
                    "InOutDtl.ParentMateCode=%s AND InOutDtl.MateCode=%s ",
                    SqlQuote(strOrderCode), nTypeCode, SqlQuote(line.strSaleCode),
                    SqlQuote(line.strTopProdCode), SqlQuote(line.strParentMateCode),
                    SqlQuote(line.strMateCode));
                double dReceived = 0;
                if (!ReadSumOfQty(strReceived, dReceived) ||
                    !run.RemainingQty(line.strMateCode, dNeed, dReceived, line.dQty))
                    return false;
                // A line with nothing left is passed over before it can open the page, so its
                // stock is not the one used for the header.
                if (line.dQty <= 0) continue;
                // One page for the order, in the stock of the first product
                // with something to receive.
                if (run.StartsNewPage("order"))
                {
                    // EndDate and WorkRoomCode come from the order and are equal in each row, but
                    // StockCode belongs to the material of this line. With lines for stocks A, A
                    // and B, all three go on one page with InStock A.
                    const COleDateTime endDate = GetFieldDate(pRows, "EndDate");
                    const CString strWorkRoom = GetFieldString(pRows, "WorkRoomCode");
                    const CString strStock = GetFieldString(pRows, "StockCode");
                    if (!run.WritePage("InOut", nTypeCode,
                                       [&](const CString& strCode) {
                                           return ReceiptHeaderSql(strCode, endDate, strOrderCode,
                                                                   strWorkRoom, strStock,
                                                                   nTypeCode);
                                       }))
                        return false;
                }
                if (!WriteStockLine(run, keys, line)) return false;
            }
            CloseSet(pRows);
            return true;
        });
}
