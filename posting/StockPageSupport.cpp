// Shared pieces of the stock-page routines.
#include "posting/StockPageSupport.h"

#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "posting/CheckFrame.h"

CString IsoDateText(const COleDateTime& date)
{
    if (date.GetHour() == 0 && date.GetMinute() == 0 && date.GetSecond() == 0)
        return date.Format("%Y-%m-%d");
    return date.Format("%Y-%m-%d %H:%M:%S");
}

CString IsoDatePlusDays(const COleDateTime& date, int nDays)
{
    const COleDateTime day(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    return (day + COleDateTimeSpan(nDays, 0, 0, 0)).Format("%Y-%m-%d");
}

CString FormatWith(const CString& strFormat, const CString& strArg)
{
    CString strText;
    strText.Format(strFormat, strArg.GetString());
    return strText;
}

CStockPageLine ReadStockPageLine(const RecordsetPtr& pLines)
{
    CStockPageLine line;
    line.strMate = GetFieldString(pLines, "MateCode");
    line.strLot = GetFieldString(pLines, "Lot");
    line.strWP = GetFieldString(pLines, "WP");
    line.dTotalQty = GetFieldDouble(pLines, "TotalQty");
    line.dQty = GetFieldDouble(pLines, "Qty");
    line.dViceQty = GetFieldDouble(pLines, "ViceQty");
    line.dBadQty = GetFieldDouble(pLines, "BadQty");
    return line;
}

bool TestOrderQuantity(const CCheckFrame& frame, const RecordsetPtr& pOrderLines, OrderKind kind,
                       const CString& strOrder, bool bNotGreater, CStockPageLine& line)
{
    if (!MoveFirstSet(pOrderLines)) return true;
    for (; !pOrderLines->IsEOF(); pOrderLines->MoveNext())
    {
        if (GetFieldString(pOrderLines, "MateCode").CompareNoCase(line.strMate) != 0) continue;
        double dOpen =
            GetFieldDouble(pOrderLines, "Qty") - GetFieldDouble(pOrderLines, "PostedQty");
        if (!RoundByQtyDot(line.strMate, &line.dQty, 1, &frame.Decimals()) ||
            !RoundByQtyDot(line.strMate, &dOpen, 1, &frame.Decimals()))
        {
            frame.FailAlone();
            return false;
        }
        if (frame.Direction() != 1 || !bNotGreater || !QtyExceeds(line.dQty, dOpen)) continue;
        const bool bSale = kind == OrderKind::Sale;
        CString strText;
        strText.Format(TranslateText(bSale
                                         ? "Page(%s)'s item(%s) is not in the list of "
                                           "SaleOrder(%s),Or the Qty is greater than Not post qty"
                                         : "Page(%s)'s item(%s) is not in the list of "
                                           "PurcOrder(%s),Or the Qty is greater than Not post qty"),
                       frame.Code().GetString(), line.strMate.GetString(), strOrder.GetString());
        if (bSale)
            frame.Refuse(strText);
        else
            frame.RefusePrefixed(strText);
        return false;
    }
    return true;
}

bool ReadSourceOrder(CCheckFrame& frame, const CString& strPageCode, LPCTSTR lpszOrderTable,
                     LPCTSTR lpszPartnerField, CreditDays creditDays, CSourceOrder& order)
{
    const bool bCredit = creditDays == CreditDays::Read;
    CString strSql;
    if (bCredit)
        strSql.Format("Select %s.%s, %s.CreditDays, InOut.InOutDate From InOut Left Join "
                      "%s On InOut.PageCode=%s.Code Where InOut.Code=%s",
                      lpszOrderTable, lpszPartnerField, lpszOrderTable, lpszOrderTable,
                      lpszOrderTable, SqlQuote(strPageCode).GetString());
    else
        strSql.Format("Select %s.%s, InOut.InOutDate From InOut Left Join %s On "
                      "InOut.PageCode=%s.Code Where InOut.Code=%s",
                      lpszOrderTable, lpszPartnerField, lpszOrderTable, lpszOrderTable,
                      SqlQuote(strPageCode).GetString());
    RecordsetPtr pSet = frame.Open(strSql);
    if (!pSet || pSet->IsEOF()) return false;
    order.strPartner = GetFieldString(pSet, lpszPartnerField);
    order.nCreditDays = bCredit ? GetFieldInt(pSet, "CreditDays") : 0;
    order.pageDate = GetFieldDate(pSet, "InOutDate");
    order.strDate = IsoDateText(order.pageDate);
    return true;
}
