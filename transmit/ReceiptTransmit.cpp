// The production receipt follow-ons: finished work of a produce order into
// produce-in pages, and the lines of an outsourcing order into its receipt
// page. Each runs its own transaction and reports its own errors.
#include "transmit/PageTransmit.h"

#include "common/LanguageTable.h"
#include "common/business/PageState.h"
#include "common/business/WorkProcedureSeq.h"
#include "common/db/OpenSet.h"
#include "platform/base/ComError.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "transmit/ProductionRun.h"

#include <exception>
#include <functional>

namespace
{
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

// The receipt of one source row: its need, added to the needs earlier rows
// of its counted key had in this run, less what the order's pages of the
// kind hold under the conditions of that key, rounded half up to the
// product's decimals; the rest goes onto the page of the row's group.
class CReceiptWalk
{
public:
    CReceiptWalk(CTransmitRun& run, const CString& strOrderCode, int nTypeCode)
        : m_run(run), m_strOrderCode(strOrderCode), m_nTypeCode(nTypeCode)
    {
    }

    // strReceivedWhere: the conditions on the lines of the key. A new page
    // gets the date and the out and in stocks given.
    bool Receive(CProductionPageLine& line, const CString& strCountKey, double dNeed,
                 const CString& strReceivedWhere, const CString& strGroup, const COleDateTime& date,
                 const CString& strOutStock, const CString& strInStock)
    {
        CString strSql;
        strSql.Format("SELECT SUM(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER JOIN InOut ON "
                      "InOutDtl.InOutCode=InOut.Code WHERE InOut.PageCode=%s AND "
                      "InOut.TypeCode='%d' AND %s",
                      SqlQuote(m_strOrderCode), m_nTypeCode, strReceivedWhere);
        double dReceived = 0;
        if (!ReadSumOfQty(strSql, dReceived) ||
            !m_run.RemainingQty(line.strMateCode, m_needs.Add(strCountKey, dNeed), dReceived,
                                line.dQty))
            return false;
        if (line.dQty <= 0) return true;
        if (m_run.StartsNewPage(strGroup) &&
            !m_run.WritePage("InOut", m_nTypeCode,
                             [&](const CString& strCode) {
                                 return ReceiptHeaderSql(strCode, date, m_strOrderCode, strOutStock,
                                                         strInStock, m_nTypeCode);
                             }))
            return false;
        return WriteStockLine(m_run, m_keys, line);
    }

private:
    CTransmitRun& m_run;
    CString m_strOrderCode;
    int m_nTypeCode;
    CRunNeeds m_needs;
    CPageLineKeys m_keys;
};

// Runs a receipt walk inside the run. A statement that fails (shown by the
// data layer) fails the run; an error that escapes the data layer is shown
// (a provider error with its source, text and description, anything else
// as an unidentified error), the run is rolled back and lpszNothingMadeText
// follows, as after a run that made nothing.
// The text is read once the walk has run, so that the walk may choose it.
BOOL RunReceipt(CTransmitRun& run, const CString& strNothingMadeText,
                const std::function<bool()>& walk)
{
    try
    {
        if (!walk()) return run.Fail();
        return run.Finish(strNothingMadeText);
    }
    catch (const _com_error& e)
    {
        AfxMessageBox(e.Source() + ";\n" + e.ErrorMessage() + ";\n" + e.Description(), MB_OK);
    }
    catch (const std::exception&)
    {
        AfxMessageBox(TranslateText("*** 不可知的错误! ***"), MB_OK);
    }
    run.Fail();
    AfxMessageBox(TranslateText(strNothingMadeText), MB_OK);
    return FALSE;
}
} // namespace

BOOL CPageTransmit::FinishToProduceIn(const CString& strOrderCode, CString& strMadeCode, int nKind)
{
    int nTypeCode = 0;
    if (!ReceiptTypeCode(nKind, nTypeCode)) return FALSE;
    CTransmitRun run(strMadeCode, "ProduceOrder", strOrderCode);
    if (!run.IsOpen()) return FALSE;
    const CString strSql =
        "SELECT ProduceFinishDtl.*, ProduceOrder.Checked,ProduceOrder.POCode, "
        "ProduceOrder.WorkRoomCode AS OrderWorkroom, Mate.Name AS ProduceMateName, Mate.StockCode, "
        "Mate.Script  FROM (ProduceFinishDtl INNER JOIN ProduceOrder ON ProduceOrder.Code = "
        "ProduceFinishDtl.ProduceOrderCode)  LEFT JOIN Mate ON ProduceFinishDtl.MateCode = "
        "Mate.Code WHERE ProduceOrder.Code=" +
        SqlQuote(strOrderCode) + " ORDER BY ProduceFinishDtl.Workroom, ProduceFinishDtl.ID";
    // With nothing finished at the last procedures nothing was received
    // before either: the user is told that, not that pages exist.
    CString strNothingMade = "ProduceIn had been generated before!";
    return RunReceipt(
        run, strNothingMade,
        [&]
        {
            RecordsetPtr pRows = OpenSet(strSql);
            if (!pRows) return false;
            CReceiptWalk walk(run, strOrderCode, nTypeCode);
            double dFinished = 0;
            for (; !pRows->IsEOF(); pRows->MoveNext())
            {
                // Only the last work procedure's output is the finished
                // product: it is received under AllWP, as from the progress
                // rows, and the line carries the order item (sale, top
                // product and parent), so that its check advances the
                // order. Earlier procedures' products are received from
                // their progress rows, where the next procedure takes them.
                CProductionPageLine line;
                line.strSaleCode = GetFieldString(pRows, "SaleCode");
                line.strTopProdCode = GetFieldString(pRows, "TopProdCode");
                line.strParentMateCode = GetFieldString(pRows, "ParentMateCode");
                line.strMateCode = GetFieldString(pRows, "MateCode");
                line.strLot = GetFieldString(pRows, "Lot");
                line.strWP = GetFieldString(pRows, "WP");
                CString strLastWP;
                if (!ReadLastProduceWP(strOrderCode, line.strMateCode, line.strLot, strLastWP))
                    return false;
                if (line.strWP != strLastWP) continue;
                line.strWP = "AllWP";
                const CString strStock = GetFieldString(pRows, "StockCode");
                // The step's workroom, else the order's.
                CString strWorkroom = GetFieldString(pRows, "Workroom");
                if (strWorkroom.IsEmpty()) strWorkroom = GetFieldString(pRows, "OrderWorkroom");
                // Each progress row is measured against what its last
                // procedure finished good, not what it was sent to make;
                // rows of one item, lot and work procedure in one workroom
                // meet what was received in turn.
                const double dFinishedGood = GetFieldDouble(pRows, "FinishedGood");
                dFinished += dFinishedGood;
                CString strWhere;
                strWhere.Format("InOutDtl.SaleCode=%s AND InOutDtl.TopProdCode=%s AND "
                                "InOutDtl.ParentMateCode=%s AND InOutDtl.MateCode=%s AND "
                                "InOutDtl.Lot=%s AND InOutDtl.WP=%s AND InOut.OutStock=%s ",
                                SqlQuote(line.strSaleCode), SqlQuote(line.strTopProdCode),
                                SqlQuote(line.strParentMateCode), SqlQuote(line.strMateCode),
                                SqlQuote(line.strLot), SqlQuote(line.strWP),
                                SqlQuote(strWorkroom));
                if (!walk.Receive(line,
                                  JoinKey({line.strSaleCode, line.strTopProdCode,
                                           line.strParentMateCode, line.strMateCode, line.strLot,
                                           line.strWP, strWorkroom}),
                                  dFinishedGood, strWhere,
                                  JoinKey({strWorkroom, strStock}),
                                  GetFieldDate(pRows, "FinishDate"), strWorkroom, strStock))
                    return false;
            }
            CloseSet(pRows);
            if (dFinished <= 0)
                strNothingMade = "Nothing is finished at the last work procedure yet: there is "
                                 "nothing to receive.";
            return true;
        });
}

BOOL CPageTransmit::OrderDtlToProduceIn(const CString& strOrderCode, CString& strMadeCode,
                                        int nKind)
{
    int nTypeCode = 0;
    if (!ReceiptTypeCode(nKind, nTypeCode)) return FALSE;
    CTransmitRun run(strMadeCode, "ProduceOrder", strOrderCode);
    if (!run.IsOpen()) return FALSE;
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
            CReceiptWalk walk(run, strOrderCode, nTypeCode);
            bool bStateTested = false;
            for (; !pRows->IsEOF(); pRows->MoveNext())
            {
                if (!bStateTested && !CanSendPage(GetFieldInt(pRows, "Checked"), strOrderCode))
                    return false;
                bStateTested = true;
                CProductionPageLine line;
                line.strSaleCode = GetFieldString(pRows, "SaleCode");
                line.strTopProdCode = GetFieldString(pRows, "TopProdCode");
                line.strParentMateCode = GetFieldString(pRows, "ParentMateCode");
                line.strMateCode = GetFieldString(pRows, "MateCode");
                line.strLot = GetFieldString(pRows, "Lot");
                line.strWP = GetFieldString(pRows, "WP");
                // A line stored without a work procedure is the whole
                // product, received as such.
                if (line.strWP.IsEmpty()) line.strWP = "AllWP";
                // Lines of one order item (lots or work procedures apart)
                // meet what was received of it in turn. The order makes one
                // page, in the stock of the first product with a rest.
                CString strWhere;
                strWhere.Format("InOutDtl.SaleCode=%s AND InOutDtl.TopProdCode=%s AND "
                                "InOutDtl.ParentMateCode=%s AND InOutDtl.MateCode=%s ",
                                SqlQuote(line.strSaleCode), SqlQuote(line.strTopProdCode),
                                SqlQuote(line.strParentMateCode), SqlQuote(line.strMateCode));
                if (!walk.Receive(line,
                                  JoinKey({line.strSaleCode, line.strTopProdCode,
                                           line.strParentMateCode, line.strMateCode}),
                                  GetFieldDouble(pRows, "Qty"), strWhere, "order",
                                  GetFieldDate(pRows, "EndDate"),
                                  GetFieldString(pRows, "WorkRoomCode"),
                                  GetFieldString(pRows, "StockCode")))
                    return false;
            }
            CloseSet(pRows);
            return true;
        });
}
