// The delivery page of an OEM produce order: one stock page for all lines,
// numbered before the first line, each line written before the header.
#include "common/LanguageTable.h"
#include "common/business/PageState.h"
#include "common/business/RecordCopy.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "transmit/TransmitRoutines.h"
#include "transmit/TransmitRun.h"

namespace
{
constexpr const char* kNothingOpen = "OEMProduceOut had been generated before!";

// Every line of the order with its header's columns and its material's
// main stock.
CString OrderLinesSql(const CString& strOrder)
{
    return "Select ProduceOrder.*,ProduceOrderDtl.*,Mate.StockCode  FROM ( (ProduceOrderDtl LEFT "
           "JOIN ProduceOrder ON ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code) LEFT JOIN "
           "Mate ON ProduceOrderDtl.MateCode=Mate.Code )  WHERE ProduceOrder.Code=" +
           SqlQuote(strOrder) + " ";
}

// The date column as an ISO date literal; NULL for no date, which neither
// engine takes as an empty text.
CString DateLiteral(const RecordsetPtr& pSet, LPCTSTR lpszField)
{
    if (pSet->GetCollect(lpszField).IsNullOrEmpty()) return "NULL";
    return SqlQuote(GetFieldDate(pSet, lpszField).Format("%Y-%m-%d"));
}

CString HeaderSql(const CString& strCode, const RecordsetPtr& pLine, const CString& strOrder)
{
    CString strSql;
    strSql.Format("INSERT INTO InOut(Code,InOutDate,PageCode,OutStock,CustCode,TypeCode) "
                  "VALUES(%s,%s,%s,%s,%s,'%d') ",
                  SqlQuote(strCode), DateLiteral(pLine, "EndDate"), SqlQuote(strOrder),
                  SqlQuote(""), SqlQuote(GetFieldString(pLine, "WorkRoomCode")), kOemOutType);
    return strSql;
}

CString LineSql(const CString& strCode, const CString& strMate, const CString& strLot, double dQty)
{
    CString strSql;
    strSql.Format("INSERT INTO InOutDtl(InOutCode,MateCode,Lot,Qty) VALUES(%s,%s,%s,%f) ",
                  SqlQuote(strCode), SqlQuote(strMate), SqlQuote(strLot), dQty);
    return strSql;
}

// Ends a run that failed among its lines as one with nothing open ends:
// the code goes back, the run rolls back and the message shows.
int FailAmongLines(CTransmitRun& run)
{
    run.Fail();
    AfxMessageBox(TranslateText(kNothingOpen), MB_OK);
    return 0;
}
} // namespace

int OEMOrderToOutPage(const CString& strSourceCode, CString& strNewCode)
{
    CTransmitRun run(strNewCode, "ProduceOrder", strSourceCode);
    if (!run.IsOpen()) return 0;
    try
    {
        RecordsetPtr pLines = OpenSet(OrderLinesSql(strSourceCode));
        if (!pLines) return run.Fail();
        for (bool bFirst = true; !pLines->IsEOF(); pLines->MoveNext(), bFirst = false)
        {
            if (bFirst)
            {
                CString strType;
                strType.Format("%d", kOemOutType);
                if (!CanSendPage(GetFieldInt(pLines, "Checked"), strSourceCode) ||
                    !run.TakePageCode("InOut",
                                      GetNewCodeForTable("InOut", "TypeCode", strType, CString())))
                    return run.Fail();
            }
            const CString strMate = GetFieldString(pLines, "MateCode");
            double dSent = 0;
            double dRemaining = 0;
            if (!run.SentQty(strMate, strSourceCode, kOemOutType, dSent) ||
                !run.RemainingQty(strMate, GetFieldDouble(pLines, "Qty"), dSent, dRemaining))
                return FailAmongLines(run);
            if (dRemaining <= 0) continue;
            if (!run.WriteLine(
                    LineSql(run.PageCode(), strMate, GetFieldString(pLines, "Lot"), dRemaining)))
                return FailAmongLines(run);
            if (run.PageCount() == 0 &&
                !run.WriteHeader(
                    [&]
                    { return run.WriteLine(HeaderSql(run.PageCode(), pLines, strSourceCode)); }))
                return run.Fail();
        }
        CloseSet(pLines);
        return run.Finish(kNothingOpen);
    }
    catch (const _com_error& e)
    {
        ShowCaughtError(e);
    }
    catch (const std::exception&)
    {
        ShowUnknownError();
    }
    return FailAmongLines(run);
}
