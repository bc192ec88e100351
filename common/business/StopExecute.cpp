// The stop of an order: its open rest given back to the materials and the
// order marked stopped, in one transaction.
#include "common/business/StopExecute.h"

#include "common/business/MateFields.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/data/SqlQuote.h"

#include <utility>
#include <vector>

const CStopKind kStopPurcOrder{
    "Purc", "PurcDtl", "PurcCode", "PurcDtl.Qty-PurcDtl.PostedQty", "OnPurcOrder", nullptr};

const CStopKind kStopSaleOrder{
    "Sale", "SaleDtl", "SaleCode", "SaleDtl.Qty-SaleDtl.PostedQty", "OnSaleOrder", nullptr};

namespace
{
// The order's Checked under its row lock; false when the lock or the read
// failed (shown) or the order has no row.
bool ReadLockedState(const CStopKind& kind, const CString& strOrderCode, int& nState)
{
    if (!LockRowForUpdate(kind.pszHeader, "Code", strOrderCode)) return false;
    CString strSql;
    strSql.Format("SELECT Checked FROM %s WHERE Code=%s ", kind.pszHeader,
                  SqlQuote(strOrderCode).GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    const bool bFound = !pSet->IsEOF();
    nState = bFound ? GetFieldInt(pSet, "Checked") : 0;
    CloseSet(pSet);
    return bFound;
}

// The open rest of every line of a non-virtual material, in material code
// order so that the material rows are locked in the order every routine
// locks them. false when the query fails (shown).
bool ReadOpenLines(const CStopKind& kind, const CString& strOrderCode,
                   std::vector<std::pair<CString, double>>& lines)
{
    const char* d = kind.pszDetail;
    const char* h = kind.pszHeader;
    CString strSql;
    strSql.Format("SELECT %s.MateCode AS MateCode, (%s) AS NotPosted FROM (%s INNER JOIN %s ON "
                  "%s.%s=%s.Code) LEFT JOIN Mate ON %s.MateCode=Mate.Code WHERE %s.%s=%s AND "
                  "Mate.IsVirtualMate=0 ORDER BY %s.MateCode",
                  d, kind.pszOpenExpr, d, h, d, kind.pszLink, h, d, d, kind.pszLink,
                  SqlQuote(strOrderCode).GetString(), d);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        lines.emplace_back(GetFieldString(pSet, "MateCode"), GetFieldDouble(pSet, "NotPosted"));
    CloseSet(pSet);
    return true;
}

BOOL StopSteps(const CStopKind& kind, const CString& strOrderCode)
{
    // Another station may have stopped, unchecked or finished the order
    // since the list was read; only a checked order is stopped.
    int nState = 0;
    if (!ReadLockedState(kind, strOrderCode, nState) || nState != 1) return FALSE;
    std::vector<std::pair<CString, double>> lines;
    if (kind.pszDetail && !ReadOpenLines(kind, strOrderCode, lines)) return FALSE;
    for (auto& [strMate, dOpen] : lines)
    {
        if (!RoundByQtyDot(strMate, &dOpen, 1)) return FALSE;
        if (dOpen > 0 && !AddToMateField(strMate, kind.pszMateColumn, -dOpen)) return FALSE;
    }
    if (kind.pfnExtra && !kind.pfnExtra(strOrderCode)) return FALSE;
    CString strSql;
    strSql.Format("UPDATE %s SET Checked=%d WHERE Code=%s ", kind.pszHeader, -1,
                  SqlQuote(strOrderCode).GetString());
    return ExecuteSQL(strSql);
}
} // namespace

int StopExecutePage(const CStopKind& kind, const CString& strOrderCode)
{
    if (!SqlIsPlainName(kind.pszHeader)) return 0;
    if (kind.pszDetail && (!SqlIsPlainName(kind.pszDetail) || !SqlIsPlainName(kind.pszLink) ||
                           !SqlIsPlainName(kind.pszMateColumn)))
        return 0;
    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    if (!transaction.IsOK()) return 0;
    return transaction.End(StopSteps(kind, strOrderCode)) ? 1 : 0;
}

int StopExecutePurc(const CString& strOrderCode)
{
    return StopExecutePage(kStopPurcOrder, strOrderCode);
}

int StopSaleOrder(const CString& strOrderCode)
{
    return StopExecutePage(kStopSaleOrder, strOrderCode);
}

int StopExecuteStockUpOrder(const CString& strOrderCode)
{
    return StopExecutePage(kStopSaleOrder, strOrderCode);
}

const CStopKind kStopProduceOrder{"ProduceOrder", nullptr, nullptr, nullptr, nullptr, nullptr};

int StopExecuteProduceOrder(const CString& strOrderCode)
{
    return StopExecutePage(kStopProduceOrder, strOrderCode);
}

namespace
{
// The plan's material needs and allocations leave the materials' needed
// and allocated quantities, material rows in code order. A query that
// cannot be read fails the stop: the plan would be marked stopped with its
// quantities never given back.
BOOL GiveBackPlanMaterials(const CString& strPOCode)
{
    CString strSql;
    strSql.Format("SELECT POMate.MateCode AS MateCode, Sum(POMate.Total) As SumOfTotal, "
                  "SUM(POMate.AllocQty) AS SumOfAllocQty FROM POMate LEFT JOIN Mate ON "
                  "POMate.MateCode = Mate.Code WHERE POMate.POCode=%s AND Mate.IsVirtualMate=0 "
                  "GROUP BY POMate.ID, POMate.MateCode ORDER BY POMate.MateCode",
                  SqlQuote(strPOCode).GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    struct Row
    {
        CString strMate;
        double dTotal;
        double dAlloc;
    };
    std::vector<Row> rows;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        rows.push_back({GetFieldString(pSet, "MateCode"), GetFieldDouble(pSet, "SumOfTotal"),
                        GetFieldDouble(pSet, "SumOfAllocQty")});
    CloseSet(pSet);
    for (Row& r : rows)
    {
        if (!RoundByQtyDot(r.strMate, &r.dTotal, 1)) return FALSE;
        if (r.dTotal > 0 && !AddToMateField(r.strMate, "OnNeedQty", -r.dTotal)) return FALSE;
        if (!RoundByQtyDot(r.strMate, &r.dAlloc, 1)) return FALSE;
        if (r.dAlloc > 0 && !AddToMateField(r.strMate, "AllocQty", -r.dAlloc)) return FALSE;
    }
    return TRUE;
}
} // namespace

const CStopKind kStopProducePlan{
    "PO", "PODtl", "POCode", "PODtl.Qty-PODtl.InFactQty", "OnPOQty", GiveBackPlanMaterials};

int StopExecutePO(const CString& strPOCode)
{
    return StopExecutePage(kStopProducePlan, strPOCode);
}
