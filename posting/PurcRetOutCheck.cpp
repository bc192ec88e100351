// Purchase return out of stock.
#include "posting/PurcRetOutCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/PageState.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/ReturnLimit.h"
#include "posting/StockPageCell.h"
#include "posting/StockPageSupport.h"

namespace
{
// The return order's price of the material. A material the order does
// not hold refuses. Returns false after a refusal or failure.
bool PurcReturnPrice(const CCheckFrame& frame, const CString& strOrder, const CString& strMate,
                     double& dPrice)
{
    CString strSql;
    strSql.Format("Select PurcDtl.* from PurcDtl Where MateCode=%s And PurcCode=%s ",
                  SqlQuote(strMate).GetString(), SqlQuote(strOrder).GetString());
    CScopedSet order(OpenSet(strSql));
    if (!order)
    {
        frame.RefusePrefixed(FormatWith(TranslateText("打开采购细项表%s时出错!"), "PurcDtl"));
        return false;
    }
    if (order.Get()->IsEOF())
    {
        frame.Refuse(FormatWith(TranslateText("采购细项中没有Code为%s的物品!"), strMate));
        return false;
    }
    dPrice = GetFieldDouble(order.Get(), "Price");
    return true;
}
} // namespace

int CheckPurcRetOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    const int d = nDirection;

    if (!frame.RequireHeader("OutStock", PostingText(IDS_PAGE_NO_OUTSTOCK))) return 0;
    if (!frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE))) return 0;
    const CString strStock = frame.HeaderString("OutStock");
    const CString strOrder = frame.HeaderString("PageCode");
    if (frame.Options().GetBool("PurcRetOut_To_PurcRet") &&
        !frame.RequireHeader("PageCode", TranslateText("%s号单的采购退货单号不能为空")))
        return 0;
    // A page without a return order reads state 0 and stops here too.
    const int nOrderState = GetCheckedState("Purc", strOrder);
    if (nOrderState != 1 && nOrderState != 2)
        return frame.Refuse(FormatWith(TranslateText("Correspending PurchaseReturn(%s)'s state is "
                                                     "NOT CHECKED! You can't CHECK this page."),
                                       strOrder));

    CSourceOrder source;
    if (!ReadSourceOrder(frame, strPageCode, PartnerKind::Supplier, CreditDays::Skip, source))
        return 0;
    const CString& strSupp = source.strPartner;
    const CString& strDate = source.strDate;

    CString strSql;

    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !frame.LockLineMaterials(pLines) || !LockPartner(PartnerKind::Supplier, strSupp))
        return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;
    // A return takes back no more than its return order leaves open.
    if (d == 1 && !TestReturnWithinOrder(frame, PartnerKind::Supplier, strOrder, pLines)) return 0;

    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const CString strWP = GetFieldString(pLines, "WP");
        const double q = GetFieldDouble(pLines, "Qty");
        const double b = GetFieldDouble(pLines, "BadQty");
        if (strLot.IsEmpty())
            return frame.Refuse(
                FormatWith(TranslateText("%s号单细项中的批次不能为空"), strPageCode));
        if (!TakeFromStockCell(frame, strStock, strMate, strLot, strWP, q, 0, b, "OutQty", false))
            return 0;
        // The check prices the line from the return order; an uncheck takes
        // back what the check posted, at the line's own price.
        double p = GetFieldDouble(pLines, "Price");
        if (d == 1 && !PurcReturnPrice(frame, strOrder, strMate, p)) return 0;
        // The line carries its price, as a delivery's does: its open amount
        // is what money pages set off against the supplier's balance.
        if (d == 1 && !ExecuteForm("UPDATE InOutDtl SET Price=%f WHERE InOutDtl.InOutCode=%s AND "
                                   "InOutDtl.MateCode=%s AND InOutDtl.Lot=%s ",
                                   {p, strPageCode, strMate, strLot}))
            return 0;
        if (!PostStockTrans(strMate, strLot, strWP, strStock, strDate, strPageCode,
                            TranslateText("Purchase Return Out"), 0, q, strStock, strStock, d))
            return frame.FailAlone();
        if (!PostPartnerGoodsRow(frame, PartnerKind::Supplier, BalanceEffect::Lower, strSupp,
                                 strDate, strMate, strLot, q, p, "PurcRetOut"))
            return 0;
        // A lot without a row gets one as its value moves, so the uncheck
        // moves it back at the price the check took it at.
        if (!AddLotTotalAtPrice(strMate, strLot, -d * q, MissingLot::Registered, strWP)) return 0;
    }

    strSql.Format(" Update %s Set Checked=%d, SuppCode=%s Where Code=%s ", frame.Table(),
                  d == 1 ? 1 : 0, SqlQuote(strSupp).GetString(), SqlQuote(strPageCode).GetString());
    if (!ExecuteSQL(strSql) || !frame.WriteStockPageTotal()) return frame.FailAlone();
    return 1;
}
