// Purchase receipt into stock.
#include "posting/PurcInCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/MateFields.h"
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

#include <algorithm>
#include <vector>

namespace
{
// A material the order does not hold may come in outside the order, at
// price 0 and advancing no order line: the check asks the user about each
// such material before the line pass writes anything, and stops unless
// every answer is Yes. The uncheck takes back what the check posted
// without asking. Leaves the lines at the first row.
bool ReceiveOutsideOrder(const CCheckFrame& frame, const COrderLines& orderLines,
                         const CString& strOrder, const RecordsetPtr& pLines)
{
    bool bYes = true;
    std::vector<CString> asked;
    for (; bYes && frame.Direction() == 1 && !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        if (!orderLines.Find(strMate).empty() ||
            std::find(asked.begin(), asked.end(), strMate) != asked.end())
            continue;
        asked.push_back(strMate);
        CString strText;
        strText.Format(TranslateText("Page(%s): the purchase order %s has no line of %s. Receive "
                                     "it outside the order, at price 0?")
                           .GetString(),
                       frame.Code().GetString(), strOrder.GetString(), strMate.GetString());
        bYes = AskToGoOn(strText);
    }
    MoveFirstSet(pLines);
    return bYes;
}

// Advances the order line of the material and reads its price (0 when the
// order does not hold the material: ReceiveOutsideOrder has asked). Returns
// false after a failure.
bool AdvancePurcOrderLine(const CCheckFrame& frame, COrderLines& orderLines,
                          const CString& strOrder, const CStockPageLine& line, double& dPrice)
{
    dPrice = 0;
    if (orderLines.KnowsPosting(line.strMate))
    {
        COrderLines::CPosting* pPosting = orderLines.Posting(line.strMate);
        if (!pPosting) return true;
        dPrice = pPosting->dPrice;
        return AdvanceKnownOrderLine(frame.Direction(), *pPosting, OrderKind::Purchase, strOrder,
                                     line);
    }
    orderLines.ForgetPostings();
    CString strSql;
    strSql.Format("Select PurcDtl.* from PurcDtl Where MateCode=%s And PurcCode=%s ",
                  SqlQuote(line.strMate).GetString(), SqlQuote(strOrder).GetString());
    CScopedSet order(OpenSet(strSql));
    if (!order)
    {
        frame.RefusePrefixed(FormatWith(TranslateText("打开采购细项表%s时出错!"), "PurcDtl"));
        return false;
    }
    if (order.Get()->IsEOF()) return true;
    dPrice = GetFieldDouble(order.Get(), "Price");
    const double dPosted = GetFieldDouble(order.Get(), "PostedQty") + frame.Direction() * line.dQty;
    strSql.Format("Update PurcDtl Set PostedQty=%f Where MateCode=%s And PurcCode=%s ", dPosted,
                  SqlQuote(line.strMate).GetString(), SqlQuote(strOrder).GetString());
    return ExecuteSQL(strSql) != FALSE;
}
} // namespace

int CheckPurcIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    const int d = nDirection;

    if (!frame.RequireHeader("InStock", TranslateText("%s号单的入仓仓库不能为空"))) return 0;
    if (!frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE))) return 0;
    const CString strStock = frame.HeaderString("InStock");
    const CString strOrder = frame.HeaderString("PageCode");
    const bool bNotGreater = frame.Options().GetBool("PurcInQtyNotGreat") != 0;
    const bool bTestStock = frame.Options().GetBool("AllowNegativeOnHand") == 0;
    if (!frame.RequireHeader("PageCode", TranslateText("%s号单的采购订购单号不能为空"))) return 0;
    const int nOrderState = GetCheckedState("Purc", strOrder);
    if (nOrderState != 1 && nOrderState != 2)
        return frame.Refuse(FormatWith(
            TranslateText(
                "Correspending purchase(%s)'s state is NOT CHECKED! You can't CHECK this page."),
            strOrder));

    CSourceOrder source;
    if (!ReadSourceOrder(frame, strPageCode, PartnerKind::Supplier, CreditDays::Read, source))
        return 0;
    const CString& strSupp = source.strPartner;
    const int nCreditDays = source.nCreditDays;
    const COleDateTime& pageDate = source.pageDate;
    const CString& strDate = source.strDate;

    CString strSql;

    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !frame.LockLineMaterials(pLines) || !LockPartner(PartnerKind::Supplier, strSupp))
        return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;
    // The order's lines are read under the locks, so what is still open is
    // what other stations have left.
    strSql.Format("Select * from PurcDtl Where PurcCode=%s", SqlQuote(strOrder).GetString());
    RecordsetPtr pOrderLines = frame.Open(strSql);
    if (!pOrderLines) return 0;
    COrderLines orderLines(pOrderLines);
    if (!TestOrderQuantities(frame, orderLines, OrderKind::Purchase, strOrder, bNotGreater,
                             pLines) ||
        !ReceiveOutsideOrder(frame, orderLines, strOrder, pLines)) return 0;

    CPartnerGoodsJournal journal(frame, PartnerKind::Supplier, BalanceEffect::Raise, strSupp,
                                 strDate, "PurcIn");
    const CString strPurchaseIn = TranslateText("Purchase In");
    double dTotal = 0;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CStockPageLine line = ReadStockPageLine(pLines);
        if (line.strLot.IsEmpty())
            return frame.Refuse(
                FormatWith(TranslateText("%s号单细项中的批次不能为空"), strPageCode));
        if (QtyExceeds(line.dQty + line.dViceQty + line.dBadQty, line.dTotalQty))
            return frame.Refuse(FormatWith(
                TranslateText("%s's TotalQty can't less than (InfactGood+ViceQty+InfactBad)."),
                line.strMate));

        // The order test comes before the line's first write.
        if (!TestOrderQuantity(frame, orderLines, OrderKind::Purchase, strOrder, bNotGreater, line))
            return 0;
        if (!RegisterLot(line.strMate, line.strLot)) return frame.FailAlone();
        const double q = line.dQty;

        // An uncheck gives the goods back out of the stock; unless the
        // account allows negative stock it is refused once they have left
        // (delivered, moved or used), so the cell never holds less than its
        // journal says.
        if (d == -1 && bTestStock)
        {
            CStockCell cell;
            if (!ReadStockCell(frame, strStock, line.strMate, line.strLot, line.strWP, cell) ||
                !CellHolds(cell, line.strMate, q + line.dViceQty, line.dBadQty))
                return 0;
        }
        // The cell's Qty as written here is the journal's balance: nothing
        // else in the line writes it.
        double dCellQty = 0;
        if (!AddOnHandField(strStock, line.strMate, line.strLot, "Qty", d * (q + line.dViceQty),
                            line.strWP, &dCellQty) ||
            !AddOnHandField(strStock, line.strMate, line.strLot, "InQty", d * q, line.strWP) ||
            !AddOnHandField(strStock, line.strMate, line.strLot, "OnHandBad", d * line.dBadQty,
                            line.strWP))
            return 0;
        if (!AddToMateField(line.strMate, "OnPurcOrder", -d * q)) return 0;

        double p = 0;
        if (!AdvancePurcOrderLine(frame, orderLines, strOrder, line, p)) return 0;
        // The check prices the line from the order; an uncheck takes back
        // what the check posted, at the line's own price, whatever the
        // order says now.
        if (d == -1)
            p = line.dPrice;
        else if (!ExecuteForm("UPDATE InOutDtl SET Price=%f WHERE InOutDtl.InOutCode=%s AND "
                              "InOutDtl.MateCode=%s AND InOutDtl.Lot=%s ",
                              {p, strPageCode, line.strMate, line.strLot}))
            return 0;
        if (!AddLotTotal(line.strMate, line.strLot, d * q * p, &frame.Decimals(), line.strWP))
            return 0;
        if (!PostStockTrans(line.strMate, line.strLot, line.strWP, strStock, strDate, strPageCode,
                            strPurchaseIn, q + line.dViceQty, 0, strStock, strStock,
                            d, &dCellQty))
            return frame.FailAlone();
        if (!journal.Post(line.strMate, line.strLot, q, p)) return 0;
        dTotal += LineAmount(q, p);
    }

    if (!journal.Finish()) return 0;
    if (UpdatePurcFinishState(strOrder) < 0) return frame.FailAlone();

    strSql.Format(" Update %s Set Checked=%d, Total=%f, LastPayDate=%s, SuppCode=%s Where Code=%s ",
                  frame.Table(), d == 1 ? 1 : 0, dTotal,
                  SqlQuote(IsoDatePlusDays(pageDate, nCreditDays)).GetString(),
                  SqlQuote(strSupp).GetString(), SqlQuote(strPageCode).GetString());
    if (!ExecuteSQL(strSql) || !frame.WriteStockPageTotal()) return frame.FailAlone();
    return 1;
}
