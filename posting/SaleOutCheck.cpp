// Delivery out of stock.
#include "posting/SaleOutCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/OpenAmount.h"
#include "common/business/PageState.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/StockPageCell.h"
#include "posting/StockPageSupport.h"

namespace
{
// Advances the order line of the material and reads its price. A material
// the order does not hold refuses. Returns false after a refusal or
// failure.
bool AdvanceSaleOrderLine(const CCheckFrame& frame, COrderLines& orderLines,
                          const CString& strOrder, const CStockPageLine& line, double& dPrice)
{
    const char* const pszMissing = "销售细项中没有Code为%s的物品!";
    if (orderLines.KnowsPosting(line.strMate))
    {
        COrderLines::CPosting* pPosting = orderLines.Posting(line.strMate);
        if (!pPosting)
        {
            frame.Refuse(FormatWith(TranslateText(pszMissing), line.strMate));
            return false;
        }
        dPrice = pPosting->dPrice;
        return AdvanceKnownOrderLine(frame.Direction(), *pPosting, OrderKind::Sale, strOrder, line);
    }
    orderLines.ForgetPostings();
    CString strSql;
    strSql.Format("Select SaleDtl.* from SaleDtl Where MateCode=%s And SaleCode=%s ",
                  SqlQuote(line.strMate).GetString(), SqlQuote(strOrder).GetString());
    CScopedSet order(OpenSet(strSql));
    if (!order)
    {
        frame.RefusePrefixed(TranslateText("打开销售细项表时出错!"));
        return false;
    }
    if (order.Get()->IsEOF())
    {
        frame.Refuse(FormatWith(TranslateText(pszMissing), line.strMate));
        return false;
    }
    dPrice = GetFieldDouble(order.Get(), "Price");
    const double dPosted = GetFieldDouble(order.Get(), "PostedQty") + frame.Direction() * line.dQty;
    strSql.Format("Update SaleDtl Set PostedQty=%f Where MateCode=%s And SaleCode=%s ", dPosted,
                  SqlQuote(line.strMate).GetString(), SqlQuote(strOrder).GetString());
    return ExecuteSQL(strSql) != FALSE;
}
} // namespace

int CheckSaleOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    const int d = nDirection;

    const CString strOrder = frame.HeaderString("PageCode");
    const bool bNotGreater = frame.Options().GetBool("SaleOutQtyNotGreat") != 0;
    const bool bTestStock = frame.Options().GetBool("AllowNegativeOnHand") == 0;
    const CString strSaleOut = TranslateText("Sale Out");
    if (!frame.RequireHeader("PageCode", TranslateText("%s号单的销售订购单号不能为空"))) return 0;
    const int nOrderState = GetCheckedState("Sale", strOrder);
    if (nOrderState != 1 && nOrderState != 2)
        return frame.Refuse(FormatWith(
            TranslateText(
                "Correspending sale(%s)'s state is NOT CHECKED! You can't CHECK this page."),
            strOrder));
    if (!frame.RequireHeader("OutStock", PostingText(IDS_PAGE_NO_OUTSTOCK))) return 0;
    if (!frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE))) return 0;
    const CString strStock = frame.HeaderString("OutStock");

    CSourceOrder source;
    if (!ReadSourceOrder(frame, strPageCode, PartnerKind::Customer, CreditDays::Read, source))
        return 0;
    const CString& strCust = source.strPartner;
    const int nCreditDays = source.nCreditDays;
    const COleDateTime& pageDate = source.pageDate;
    const CString& strDate = source.strDate;

    CString strSql;

    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !frame.LockLineMaterials(pLines) || !LockPartner(PartnerKind::Customer, strCust))
        return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;
    // The order's lines are read under the locks, so what is still open is
    // what other stations have left.
    strSql.Format("Select * from SaleDtl Where SaleCode=%s", SqlQuote(strOrder).GetString());
    RecordsetPtr pOrderLines = frame.Open(strSql);
    if (!pOrderLines) return 0;
    COrderLines orderLines(pOrderLines);
    if (!TestOrderQuantities(frame, orderLines, OrderKind::Sale, strOrder, bNotGreater, pLines))
        return 0;

    CPartnerGoodsJournal journal(frame, PartnerKind::Customer, BalanceEffect::Raise, strCust,
                                 strDate, "Sale Out");
    double dTotal = 0;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CStockPageLine line = ReadStockPageLine(pLines);
        if (line.strLot.IsEmpty())
            return frame.Refuse(
                FormatWith(TranslateText("%s号单细项中的批次不能为空"), strPageCode));
        if (!TestOrderQuantity(frame, orderLines, OrderKind::Sale, strOrder, bNotGreater, line))
            return 0;
        const double q = line.dQty;
        // Nothing else in the line writes the cell, so what was written is
        // the journal's balance.
        double dCellQty = 0;
        if (!TakeFromStockCell(frame, strStock, line.strMate, line.strLot, line.strWP, q,
                               line.dViceQty, line.dBadQty, "OutQty", bTestStock, &dCellQty))
            return 0;
        // A lot without a row gets one as its value moves, from the same
        // read, so the check and its uncheck move the value at the same
        // price, even when a return registers the lot in between.
        if (!AddLotTotalAtPrice(line.strMate, line.strLot, -d * (q + line.dViceQty),
                                MissingLot::Registered, line.strWP))
            return 0;

        double p = 0;
        if (!AdvanceSaleOrderLine(frame, orderLines, strOrder, line, p)) return 0;
        // The check prices the line from the order; an uncheck takes back
        // what the check posted, at the line's own price, whatever the
        // order says now.
        if (d == -1)
            p = line.dPrice;
        else if (!ExecuteForm("UPDATE InOutDtl SET Price=%f WHERE InOutDtl.InOutCode=%s AND "
                              "InOutDtl.MateCode=%s AND InOutDtl.Lot=%s ",
                              {p, strPageCode, line.strMate, line.strLot}))
            return 0;
        if (!PostStockTrans(line.strMate, line.strLot, line.strWP, strStock, strDate, strPageCode,
                            strSaleOut, 0, q + line.dViceQty, strStock, strStock, d,
                            &dCellQty))
            return frame.FailAlone();
        if (!journal.Post(line.strMate, line.strLot, q, p)) return 0;
        dTotal += LineAmount(q, p);
        // The sale's top-level request for the material is served by what
        // leaves; a request left behind would misstate what is located.
        if (!AddProdRequestLocateSrc(strOrder, "", "", line.strMate, -d * q))
            return frame.FailAlone();
    }

    if (!journal.Finish()) return 0;
    if (UpdateSaleFinishState(strOrder) < 0) return frame.FailAlone();

    strSql.Format(" Update %s Set Checked=%d, Total=%f, LastPayDate=%s, CustCode=%s Where Code=%s ",
                  frame.Table(), d == 1 ? 1 : 0, dTotal,
                  SqlQuote(IsoDatePlusDays(pageDate, nCreditDays)).GetString(),
                  SqlQuote(strCust).GetString(), SqlQuote(strPageCode).GetString());
    if (!ExecuteSQL(strSql) || !frame.WriteStockPageTotal()) return frame.FailAlone();
    return 1;
}
