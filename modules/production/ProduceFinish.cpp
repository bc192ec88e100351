// The completion rows of a produce-order item and their two saves.
#include "modules/production/ProduceFinish.h"

#include "common/LanguageTable.h"
#include "common/business/RowLock.h"
#include "common/business/WorkProcedureSeq.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"

namespace
{

// The item's key as a condition on ProduceFinishDtl or ProduceOrderDtl.
CString ItemCondition(const CProduceItemKey& key)
{
    return "ProduceOrderCode=" + SqlQuote(key.orderCode) +
           " AND SaleCode=" + SqlQuote(key.saleCode) +
           " AND TopProdCode=" + SqlQuote(key.topProdCode) +
           " AND ParentMateCode=" + SqlQuote(key.parentMateCode) +
           " AND MateCode=" + SqlQuote(key.mateCode) + " AND Lot=" + SqlQuote(key.lot);
}

CString RowCondition(const CProduceItemKey& key, const CString& strWP)
{
    return ItemCondition(key) + " AND WP=" + SqlQuote(strWP);
}

// A date as the ISO text both providers read.
CString DateText(const COleDateTime& date)
{
    return SqlQuote(date.Format("%Y-%m-%d"));
}

void ShowFail()
{
    AfxMessageBox(TranslateText("Fail"), MB_OK | MB_ICONEXCLAMATION);
}

// One write of a save; a failure (shown by the statement, then "Fail")
// makes the save fail.
BOOL Run(const CString& strSql)
{
    if (ExecuteSQL(strSql)) return TRUE;
    ShowFail();
    return FALSE;
}

// The item's rows are changed by one station at a time: its order's header
// row is read for update first.
BOOL LockItem(const CProduceItemKey& key)
{
    return LockRowForUpdate("ProduceOrder", "Code", key.orderCode);
}

// The completion marks of the whole table: 2 where the finished quantity
// reached the quantity to produce, back to 1 where it fell below again.
BOOL RecomputeMarks()
{
    return Run("UPDATE ProduceFinishDtl SET Checked=2 WHERE ToProduceQty>0 AND "
               "FinishedQty>=ToProduceQty") &&
           Run("UPDATE ProduceFinishDtl SET Checked=1 WHERE Checked=2 AND ToProduceQty>0 AND "
               "FinishedQty<ToProduceQty");
}

BOOL NothingEntered(const CProduceFinishValues& v)
{
    const double d = v.goodThisTime + v.badThisTime;
    return d > -0.0001 && d < 0.0001;
}

// The date of the field, or the fallback for an empty one.
COleDateTime StoredDate(RecordsetPtr pSet, LPCTSTR lpszField, const COleDateTime& fallback)
{
    const COleDateTime date = GetFieldDate(pSet, lpszField);
    return date.m_dt == 0 ? fallback : date;
}

} // namespace

BOOL ReadItemWorkProcedures(const CString& strMateCode, std::vector<CString>& wps)
{
    wps.clear();
    RecordsetPtr pSet = OpenSet("SELECT Mate.Code, Mate.Name, WPListDtl.id, WPListDtl.WP FROM "
                                "WPListDtl INNER JOIN Mate ON WPListDtl.MateCode = Mate.Code "
                                "WHERE Mate.Code=" +
                                SqlQuote(strMateCode) + " ORDER BY WPListDtl.id ");
    if (!pSet) return FALSE;
    bool bAll = false;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        wps.push_back(GetFieldString(pSet, "WP"));
        bAll = bAll || wps.back() == kAllWorkProcedures;
    }
    CloseSet(pSet);
    if (!bAll) wps.emplace_back(kAllWorkProcedures);
    return TRUE;
}

BOOL ReadProduceFinishRow(const CProduceItemKey& key, const CString& strWP,
                          CProduceFinishValues& values)
{
    RecordsetPtr pSet = OpenSet("SELECT * FROM ProduceFinishDtl WHERE " + RowCondition(key, strWP));
    if (!pSet) return FALSE;
    CProduceFinishValues v;
    v.infactFinish = values.infactFinish;
    if (!pSet->IsEOF())
    {
        // A row sent to produce without dates shows today's.
        v.begin = StoredDate(pSet, "BeginDate", v.begin);
        v.finish = StoredDate(pSet, "FinishDate", v.finish);
        v.toProduce = GetFieldDouble(pSet, "ToProduceQty");
        v.finishedAll = GetFieldDouble(pSet, "FinishedQty");
        v.finishedGood = GetFieldDouble(pSet, "FinishedGood");
        v.finishedBad = GetFieldDouble(pSet, "FinishedBad");
        CloseSet(pSet);
    }
    else
    {
        // No row at this procedure: the completion table has no item
        // totals, so the order line gives what is to produce and what was
        // finished.
        CloseSet(pSet);
        pSet = OpenSet("SELECT Qty, InfactQty FROM ProduceOrderDtl WHERE " + ItemCondition(key));
        if (!pSet) return FALSE;
        if (!pSet->IsEOF())
        {
            v.toProduce = GetFieldDouble(pSet, "Qty");
            v.finishedAll = GetFieldDouble(pSet, "InfactQty");
            v.finishedGood = v.finishedAll;
        }
        CloseSet(pSet);
    }
    v.goodThisTime = v.toProduce - v.finishedAll;
    v.badThisTime = 0;
    values = v;
    return TRUE;
}

BOOL ReadWorkProcedureIntake(const CProduceItemKey& key, const CString& strWP, double& dIntake)
{
    dIntake = 0;
    if (strWP.IsEmpty() || strWP == kAllWorkProcedures) return TRUE;
    CString strPrevWP;
    if (!ReadPrevWP(key.orderCode, key.saleCode, key.topProdCode, key.parentMateCode, key.mateCode,
                    key.lot, strWP, strPrevWP))
        return FALSE;
    if (strPrevWP.IsEmpty()) return TRUE;
    RecordsetPtr pSet =
        OpenSet("SELECT ProduceType FROM ProduceFinishDtl WHERE " + RowCondition(key, strWP));
    if (!pSet) return FALSE;
    const bool bSentOut = !pSet->IsEOF() && GetFieldInt(pSet, "ProduceType") != 0;
    CloseSet(pSet);
    if (bSentOut)
    {
        pSet = OpenSet("SELECT FinishedGood FROM ProduceFinishDtl WHERE " +
                       RowCondition(key, strPrevWP));
        if (!pSet) return FALSE;
        if (!pSet->IsEOF()) dIntake = GetFieldDouble(pSet, "FinishedGood");
        CloseSet(pSet);
        return TRUE;
    }
    pSet = OpenSet("SELECT SUM(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER JOIN InOut ON "
                   "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
                   "('128','32768') AND InOut.PageCode=" +
                   SqlQuote(key.orderCode) + " AND InOutDtl.SaleCode=" + SqlQuote(key.saleCode) +
                   " AND InOutDtl.TopProdCode=" + SqlQuote(key.topProdCode) +
                   " AND InOutDtl.ParentMateCode=" + SqlQuote(key.parentMateCode) +
                   " AND InOutDtl.MateCode=" + SqlQuote(key.mateCode) +
                   " AND InOutDtl.WP=" + SqlQuote(strPrevWP));
    if (!pSet) return FALSE;
    if (!pSet->IsEOF()) dIntake = GetFieldDouble(pSet, "SumOfQty");
    CloseSet(pSet);
    return TRUE;
}

int SaveSendToProduce(const CProduceItemKey& key, const CString& strWP,
                      const CProduceFinishValues& values)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockItem(key)) return 0;
    RecordsetPtr pSet = OpenSet("SELECT * FROM ProduceOrderDtl WHERE " + ItemCondition(key));
    if (!pSet) return transaction.End(FALSE);
    const double dQty = pSet->IsEOF() ? 0 : GetFieldDouble(pSet, "Qty");
    CloseSet(pSet);
    if (values.toProduce > dQty)
    {
        CString str;
        str.Format(TranslateText("%s %s's ToProduceQty can't greater than Qty in ProduceOrderDtl!"),
                   key.mateCode.GetString(), strWP.GetString());
        AfxMessageBox(str, MB_OK | MB_ICONEXCLAMATION);
        return transaction.End(FALSE);
    }
    const CString strSet =
        "UPDATE ProduceFinishDtl SET ToProduceQty=" + SqlNumber(values.toProduce) +
        ",BeginDate=" + DateText(values.begin) + ",FinishDate=" + DateText(values.finish) +
        " WHERE ";
    const BOOL bOK =
        Run(strSet + (strWP == kAllWorkProcedures ? ItemCondition(key) : RowCondition(key, strWP)));
    return transaction.End(bOK) ? 1 : 0;
}

int SaveFinishCheck(const CProduceItemKey& key, const CString& strWP,
                    const CProduceFinishValues& values)
{
    if (NothingEntered(values)) return 0;
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockItem(key)) return 0;
    // The total is tested against the stored row, read under the lock, so
    // two stations cannot both pass it.
    CProduceFinishValues stored = values;
    if (!ReadProduceFinishRow(key, strWP, stored)) return transaction.End(FALSE);
    if (stored.finishedAll + values.badThisTime + values.goodThisTime > stored.toProduce)
    {
        AfxMessageBox(TranslateText("Total FinishedQty can't larger than ToProduceQty!"),
                      MB_OK | MB_ICONEXCLAMATION);
        return transaction.End(FALSE);
    }
    const CString strGood = SqlNumber(values.goodThisTime);
    const CString strBad = SqlNumber(values.badThisTime);
    const CString strAdd = ",FinishedQty=FinishedQty+" + strGood + "+" + strBad +
                           ", FinishedGood=FinishedGood+" + strGood + ", FinishedBad=FinishedBad+" +
                           strBad + " WHERE ";
    const CString strDates = "UPDATE ProduceFinishDtl SET BeginDate=" + DateText(values.begin) +
                             ",FinishDate=" + DateText(values.finish) +
                             ",InFactFinishDate=" + DateText(values.infactFinish);
    BOOL bOK;
    if (strWP == kAllWorkProcedures)
    {
        // Every procedure of the item takes the quantity to produce of its
        // first row.
        RecordsetPtr pSet =
            OpenSet("SELECT ToProduceQty FROM ProduceFinishDtl WHERE " + ItemCondition(key));
        if (!pSet) return transaction.End(FALSE);
        const double dToProduce = pSet->IsEOF() ? 0 : GetFieldDouble(pSet, "ToProduceQty");
        CloseSet(pSet);
        bOK =
            Run(strDates + ",ToProduceQty=" + SqlNumber(dToProduce) + strAdd + ItemCondition(key));
    }
    else
        bOK = Run(strDates + strAdd + RowCondition(key, strWP));
    // A failed write is shown; nothing is kept unless all ran.
    bOK = bOK && RecomputeMarks();
    return transaction.End(bOK) ? 1 : 0;
}
