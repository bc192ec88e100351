// Produce orders and outsourcing orders.
#include "posting/ProduceOrderCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/MaterialList.h"
#include "common/business/PageState.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/ProduceFinishRows.h"
#include "posting/StockPageCell.h"

namespace
{
// The plan test: with Produce_To_PO set the order must name a plan, and a
// named plan must be checked or finished (in both directions).
bool TestPlan(const CCheckFrame& frame, CString& strPOCode)
{
    strPOCode = frame.HeaderString("POCode");
    CString strText;
    // Each refusal ends with what the user can do: which plans can be
    // named, and where the setting is that makes a plan optional.
    if (strPOCode.IsEmpty())
    {
        if (!frame.Options().GetBool("Produce_To_PO")) return true;
        strText.Format(TranslateText("%s号单的生产计划单号不能为空"), frame.Code().GetString());
        CString strWay;
        strWay.Format(TranslateText("Name a checked or finished produce plan, or clear \"%s\" "
                                    "under Basic > Setup System Parameter > Produce."),
                      TranslateText("\"Produce Order\" correspend ONLY ONE \"Produce Plan\"")
                          .GetString());
        frame.RefusePrefixed(strText + " " + strWay);
        return false;
    }
    const int nState = GetCheckedState("PO", strPOCode);
    if (nState == 1 || nState == 2) return true;
    strText.Format(TranslateText("Correspending produceplan(%s)'s state is NOT CHECKED! You can't "
                                 "CHECK this page."),
                   strPOCode.GetString());
    frame.Refuse(strText + " " +
                 TranslateText("Only a checked or finished produce plan can be named."));
    return false;
}

// Unchecking would delete the completion rows and reset the finished
// quantities; once production has been recorded against the order (on its
// completion rows or by a checked finished-goods receipt) that record would
// be lost, so the uncheck is refused.
bool TestNoRecordedProduction(const CCheckFrame& frame)
{
    const CString strCode = SqlQuote(frame.Code());
    CString strSql;
    strSql.Format("SELECT COUNT(*) AS N FROM ProduceFinishDtl WHERE ProduceOrderCode=%s AND "
                  "(FinishedQty<>0 OR FinishedGood<>0 OR FinishedBad<>0) ",
                  strCode.GetString());
    CScopedSet rows(OpenSet(strSql));
    if (!rows) return false;
    strSql.Format("SELECT COUNT(*) AS N FROM InOut WHERE PageCode=%s AND TypeCode='16' AND "
                  "Checked IN (1, 2) ",
                  strCode.GetString());
    CScopedSet receipts(OpenSet(strSql));
    if (!receipts) return false;
    if (GetFieldInt(rows.Get(), "N") == 0 && GetFieldInt(receipts.Get(), "N") == 0) return true;
    CString strText;
    strText.Format(TranslateText("Production of page %s has been recorded, can't UNCHECK it!"),
                   frame.Code().GetString());
    frame.Refuse(strText);
    return false;
}

// Reads the line's lot; an empty one refuses the order.
bool ReadLot(const CCheckFrame& frame, const RecordsetPtr& pLines, CString& strLot)
{
    strLot = GetFieldString(pLines, "Lot");
    if (!strLot.IsEmpty()) return true;
    CString strText;
    strText.Format(TranslateText("Page %s dtl's product lot can't be null!"),
                   frame.Code().GetString());
    frame.Refuse(strText);
    return false;
}

CString PlanLineCondition(const CString& strPOCode, const CProduceLineKey& line)
{
    CString strWhere;
    strWhere.Format("POCode=%s AND MateCode=%s AND SaleCode=%s AND TopProdCode=%s AND "
                    "ParentMateCode=%s ",
                    SqlQuote(strPOCode).GetString(), SqlQuote(line.mateCode).GetString(),
                    SqlQuote(line.saleCode).GetString(), SqlQuote(line.topProdCode).GetString(),
                    SqlQuote(line.parentMateCode).GetString());
    return strWhere;
}

// A checked line may not take more than its plan line has not yet put into
// produce orders (0 when the plan has no such line). Returns 0 after a
// refusal or a failed query (shown).
int TestNotPosted(const CCheckFrame& frame, const CString& strPOCode, const CProduceLineKey& line,
                  double dQty)
{
    const CString strSql =
        "SELECT (Qty-InFactQty) AS NotPost FROM PODtl WHERE " + PlanLineCondition(strPOCode, line);
    CScopedSet plan(OpenSet(strSql));
    if (!plan) return 0;
    const double dNotPosted = plan.Get()->IsEOF() ? 0 : GetFieldDouble(plan.Get(), "NotPost");
    if (frame.Direction() != 1 || !QtyExceeds(dQty, dNotPosted)) return 1;
    CString strText;
    strText.Format(TranslateText("%s's qty can't greater than produce plan(%s)'s not post."),
                   line.mateCode.GetString(), strPOCode.GetString());
    return frame.Refuse(strText);
}

// The order keeps the bill of materials of its products as it stands at
// its check: its receipts are valued and held to their materials by that
// bill, and the reconciliation judges the order by it, whatever the bill
// says later. The uncheck removes it; a check again takes the bill anew.
int KeepOrderBill(const CCheckFrame& frame)
{
    if (!ExecuteForm("DELETE FROM ProduceOrderBOM WHERE ProduceOrderCode=%s", {frame.Code()}))
        return frame.FailAlone();
    if (frame.Direction() != 1) return 1;
    if (!ExecuteForm("INSERT INTO ProduceOrderBOM(ProduceOrderCode, ProdCode, WP, MateCode, Qty, "
                     "WasteRate) SELECT DISTINCT ProduceOrderDtl.ProduceOrderCode, BOM.ProdCode, "
                     "BOM.WP, BOM.MateCode, BOM.Qty, BOM.WasteRate FROM ProduceOrderDtl INNER JOIN "
                     "BOM ON BOM.ProdCode=ProduceOrderDtl.MateCode WHERE "
                     "ProduceOrderDtl.ProduceOrderCode=%s",
                     {frame.Code()}))
        return frame.FailAlone();
    return 1;
}

int PostProduceLine(const CCheckFrame& frame, const RecordsetPtr& pLines, const CString& strPOCode,
                    const CString& strBeginDate, const CString& strEndDate)
{
    CProduceLineKey line;
    line.mateCode = GetFieldString(pLines, "MateCode");
    const double dQty = GetFieldDouble(pLines, "Qty");
    line.saleCode = GetFieldString(pLines, "SaleCode");
    line.topProdCode = GetFieldString(pLines, "TopProdCode");
    line.parentMateCode = GetFieldString(pLines, "ParentMateCode");
    if (!ReadLot(frame, pLines, line.lot)) return 0;
    if (!RegisterLot(line.mateCode, line.lot)) return frame.FailAlone();

    const int d = frame.Direction();
    if (!strPOCode.IsEmpty())
    {
        if (!TestNotPosted(frame, strPOCode, line, dQty)) return 0;
        CString strSql;
        strSql.Format("UPDATE PODtl SET InFactQty=InFactQty+%f WHERE ", d * dQty);
        if (!ExecuteSQL(strSql + PlanLineCondition(strPOCode, line))) return frame.FailAlone();
    }
    if (!RebuildProduceFinishDtl(frame.Code(), line, strBeginDate, strEndDate, dQty, d == 1))
        return frame.FailAlone();
    return 1;
}
} // namespace

int CheckProduceOrder(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("BeginDate") || !frame.LoadAndTestState(CheckStateForm::Order)) return 0;
    const CString strBeginDate = frame.HeaderString("BeginDate");
    const CString strEndDate = frame.HeaderString("EndDate");

    CString strSql;
    strSql.Format("Select * from ProduceOrderDtl Where ProduceOrderCode=%s ",
                  SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return 0;
    CString strPOCode;
    if (!TestPlan(frame, strPOCode)) return 0;
    if (nDirection != 1 && !TestNoRecordedProduction(frame)) return 0;
    // The plan's rest is read and advanced under the products' locks.
    if (!frame.LockLineMaterials(pLines)) return 0;

    for (; !pLines->IsEOF(); pLines->MoveNext())
        if (!PostProduceLine(frame, pLines, strPOCode, strBeginDate, strEndDate)) return 0;
    if (!KeepOrderBill(frame)) return 0;
    return frame.Mark() ? 1 : 0;
}

int CheckExtProduce(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    // Outsourced goods received and returned, and material issued to the
    // outsourcer, are posted at the order's prices and against its lines.
    if (!frame.LoadAndTestState(CheckStateForm::Order) ||
        !frame.TestNoCheckedFollowOn("'65536','131072','32768'"))
        return 0;

    CString strSql;
    strSql.Format("Select * from ProduceOrderDtl Where ProduceOrderCode=%s ",
                  SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return 0;
    if (!frame.RequireHeader("WorkRoomCode", TranslateText("ExtSupp can't be null!"))) return 0;
    CString strPOCode;
    if (!TestPlan(frame, strPOCode) || !frame.LockLineMaterials(pLines)) return 0;
    // An order is checked with its material list: one that has none (made
    // from a step, or saved without building it) gets it built from its
    // lines as its editor's save builds it. The uncheck leaves the list,
    // as it leaves one the editor built.
    if (nDirection == 1 && BuildEmptyExtProduceMate(strPageCode) == RebuildResult::Failed)
        return frame.FailAlone();

    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMateCode = GetFieldString(pLines, "MateCode");
        CString strLot;
        if (!ReadLot(frame, pLines, strLot)) return 0;
        if (!RegisterLot(strMateCode, strLot)) return frame.FailAlone();
    }
    if (!KeepOrderBill(frame)) return 0;
    return frame.Mark() ? 1 : 0;
}
