// Shared pieces of the stock-page routines.
#include "posting/StockPageSupport.h"

#include "common/LanguageTable.h"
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

bool TakeOutOfCell(const CCheckFrame& frame, const CString& strStock, const CString& strMate,
                   const CString& strLot, const CString& strWP, double dGood, double dExtra,
                   double dBad, bool bTestStock)
{
    CString strSql;
    strSql.Format("Select * from OnHand Where  WP=%s AND StockCode=%s And MateCode=%s And Lot=%s ",
                  SqlQuote(strWP).GetString(), SqlQuote(strStock).GetString(),
                  SqlQuote(strMate).GetString(), SqlQuote(strLot).GetString());
    CScopedSet cell(OpenSet(strSql));
    if (!cell)
    {
        frame.RefusePrefixed(FormatWith(TranslateText("Open onhand %s failure!"), "OnHand"));
        return false;
    }
    const int d = frame.Direction();
    const bool bExists = !cell.Get()->IsEOF();
    const double dCellQty = bExists ? GetFieldDouble(cell.Get(), "Qty") : 0;
    const double dCellBad = bExists ? GetFieldDouble(cell.Get(), "OnHandBad") : 0;
    if (bTestStock)
    {
        if (!bExists)
        {
            AfxMessageBox(FormatWith(TranslateText("There is have no goods(%s) in stock, Please "
                                                   "check it."),
                                     strMate),
                          MB_OK | MB_ICONSTOP);
            return false;
        }
        if (d * dGood > dCellQty || d * dBad > dCellBad)
        {
            AfxMessageBox(FormatWith(TranslateText("Goods(%s) on hand is not enough, Please check "
                                                   "it."),
                                     strMate),
                          MB_OK | MB_ICONSTOP);
            return false;
        }
    }
    const double dNewQty = dCellQty - d * (dGood + dExtra);
    const double dNewBad = dCellBad - d * dBad;
    if (bExists)
        strSql.Format("Update OnHand Set Qty=%f,OutQty=OutQty+%f,OnHandBad=%f Where StockCode=%s "
                      "And MateCode=%s And Lot=%s AND WP=%s ",
                      dNewQty, d * dGood, dNewBad, SqlQuote(strStock).GetString(),
                      SqlQuote(strMate).GetString(), SqlQuote(strLot).GetString(),
                      SqlQuote(strWP).GetString());
    else
        strSql.Format("INSERT INTO OnHand(Qty,OutQty,OnHandBad,StockCode,MateCode,Lot,WP) "
                      "VALUES(%f,%f,%f,%s,%s,%s,%s)",
                      dNewQty, d * dGood, dNewBad, SqlQuote(strStock).GetString(),
                      SqlQuote(strMate).GetString(), SqlQuote(strLot).GetString(),
                      SqlQuote(strWP).GetString());
    return ExecuteSQL(strSql) != FALSE;
}

bool PutIntoCell(const CCheckFrame& frame, const CString& strStock, const CString& strMate,
                 const CString& strLot, const CString& strWP, double dGood, double dBad)
{
    CString strSql;
    strSql.Format("Select * from OnHand Where  WP=%s AND StockCode=%s And MateCode=%s And Lot=%s ",
                  SqlQuote(strWP).GetString(), SqlQuote(strStock).GetString(),
                  SqlQuote(strMate).GetString(), SqlQuote(strLot).GetString());
    CScopedSet cell(OpenSet(strSql));
    if (!cell)
    {
        frame.RefusePrefixed(FormatWith(TranslateText("Open onhand %s failure!"), "OnHand"));
        return false;
    }
    const int d = frame.Direction();
    if (!cell.Get()->IsEOF())
        strSql.Format("Update OnHand Set Qty=%f,InQty=InQty+%f,OnHandBad=%f Where StockCode=%s "
                      "And MateCode=%s And Lot=%s AND WP=%s ",
                      GetFieldDouble(cell.Get(), "Qty") + d * dGood, d * dGood,
                      GetFieldDouble(cell.Get(), "OnHandBad") + d * dBad,
                      SqlQuote(strStock).GetString(), SqlQuote(strMate).GetString(),
                      SqlQuote(strLot).GetString(), SqlQuote(strWP).GetString());
    else
        strSql.Format("Insert Into OnHand(StockCode,MateCode,Lot,WP,Qty,InQty,OnHandBad) "
                      "Values(%s,%s,%s,%s,%f,%f,%f)",
                      SqlQuote(strStock).GetString(), SqlQuote(strMate).GetString(),
                      SqlQuote(strLot).GetString(), SqlQuote(strWP).GetString(), d * dGood,
                      d * dGood, d * dBad);
    return ExecuteSQL(strSql) != FALSE;
}

void RegisterLot(const CString& strMate, const CString& strLot)
{
    CString strSql;
    strSql.Format("INSERT INTO MateLot(MateCode, Lot) VALUES(%s,%s)", SqlQuote(strMate).GetString(),
                  SqlQuote(strLot).GetString());
    ExecuteSQL(strSql, FALSE);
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
