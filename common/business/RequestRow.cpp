// The netting row of the request calculations.
#include "common/business/RequestRow.h"

#include "common/SqlText.h"
#include "common/business/MateFields.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// Opens the query (errors shown) and hands the recordset to read; FALSE
// when it cannot be opened.
template <typename Read> BOOL ReadQuery(const CString& strSql, Read read)
{
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    read(pSet);
    CloseSet(pSet);
    return TRUE;
}

// The SumOfQty of the first row, 0 for none or NULL, cut at 0.
BOOL ReadSumOfQty(const CString& strSql, double& dValue)
{
    return ReadQuery(strSql, [&](const RecordsetPtr& pSet)
                     { dValue = std::max(0.0, GetFieldDouble(pSet, "SumOfQty")); });
}

// The figures of one row, named as its columns.
struct CNetting
{
    double dOnSaleNotPost = 0, dBomQty = 0, dLeastQty = 0, dTotalNeed = 0;
    double dOnHandInMainStock = 0, dOnPurc = 0, dOnProducePlan = 0, dOnProduce = 0;
    double dNotCheckedQty = 0, dPureNeed = 0, dTotalResource = 0, dOnTakeMate = 0;
    double dOtherItemLocateSrc = 0, dValidResource = 0, dLocateSrc = 0, dNeedToAdd = 0;
};

// The row stored before under the same key.
struct CStoredRow
{
    bool bExists = false;
    int nID = 0;
    double dOnSaleNotPost = 0, dBomQty = 0, dLeastQty = 0, dNeedToAdd = 0;
};

const char* TableName(RequestTable table)
{
    return table == RequestTable::ProdRequest ? "ProdRequest" : "MateRequest";
}

CString KeyCondition(RequestTable table, const CRequestKey& key)
{
    CString strWhere = "SaleCode=" + SqlQuote(key.strSaleCode);
    if (table == RequestTable::MateRequest) strWhere += " AND POCode=" + SqlQuote(key.strPOCode);
    return strWhere + " AND  TopProdCode=" + SqlQuote(key.strTopProdCode) +
           " AND ParentMateCode=" + SqlQuote(key.strParentMateCode) +
           " AND MateCode=" + SqlQuote(key.strMateCode);
}

BOOL ReadStoredRow(RequestTable table, const CRequestKey& key, CStoredRow& row)
{
    CString strSql;
    strSql.Format("SELECT ID, OnSaleNotPost, BomQty, LeastQty, NeedToAdd FROM %s WHERE %s ",
                  TableName(table), KeyCondition(table, key));
    return ReadQuery(strSql,
                     [&](const RecordsetPtr& pSet)
                     {
                         row.bExists = !pSet->IsEOF();
                         if (!row.bExists) return;
                         row.nID = GetFieldInt(pSet, "ID");
                         row.dOnSaleNotPost = GetFieldDouble(pSet, "OnSaleNotPost");
                         row.dBomQty = GetFieldDouble(pSet, "BomQty");
                         row.dLeastQty = GetFieldDouble(pSet, "LeastQty");
                         row.dNeedToAdd = GetFieldDouble(pSet, "NeedToAdd");
                     });
}

// (plan, quantity) per plan code, from a query with POCode and SumOfQty.
using PlanQuantities = std::vector<std::pair<CString, double>>;

BOOL ReadPlanQuantities(const CString& strSql, PlanQuantities& quantities)
{
    return ReadQuery(strSql,
                     [&](const RecordsetPtr& pSet)
                     {
                         for (; !pSet->IsEOF(); pSet->MoveNext())
                             quantities.emplace_back(GetFieldString(pSet, "POCode"),
                                                     GetFieldDouble(pSet, "SumOfQty"));
                     });
}

// The open purchases other plans made for the material (unchecked: all of
// it; checked: what is not yet received), for the row of plan
// key.strPOCode. A plan that still has an open line needing the material
// counts its purchase in that line's own row; of such a purchase only the
// part that the plan's checked produce orders have yet to take is counted
// here (dCovered), so that those takes, which every row counts, do not
// eat stock the purchase will bring. A plan with no such open line (it has
// become produce orders, or its lines are done) has no row of its own: its
// open purchase counts whole for the material (dWhole), once, until it is
// received or closed, or the next run would buy it again (a safety stock
// or a minimum batch it was rounded up to included). Purchases of no plan
// stay outside.
BOOL ReadOtherPlansPurchases(const CRequestKey& key, double& dCovered, double& dWhole)
{
    const CString strMate = SqlQuote(key.strMateCode);
    const CString strPlan = SqlQuote(key.strPOCode);
    CString strSql;
    strSql.Format("SELECT ProduceOrder.POCode AS POCode, "
                  "Sum(ProduceMate.Total-ProduceMate.TakeMateQty) AS SumOfQty FROM (ProduceMate "
                  "INNER JOIN ProduceOrder ON ProduceMate.ProduceOrderCode=ProduceOrder.Code) "
                  "WHERE ProduceOrder.Checked=%d AND ProduceMate.MateCode=%s AND "
                  "ProduceOrder.POCode<>'' AND ProduceOrder.POCode<>%s GROUP BY "
                  "ProduceOrder.POCode",
                  1, strMate.GetString(), strPlan.GetString());
    PlanQuantities takes;
    if (!ReadPlanQuantities(strSql, takes)) return FALSE;
    // The open lines of a checked plan whose products need the material.
    const CString strOpenLine =
        "EXISTS (SELECT PODtl.ID FROM (PODtl INNER JOIN PO ON PODtl.POCode=PO.Code) INNER JOIN "
        "BOM ON BOM.ProdCode=PODtl.MateCode WHERE PODtl.POCode=Purc.POCode AND PO.Checked=1 AND "
        "PO.TypeCode='0' AND PODtl.Qty-PODtl.InFactQty>0 AND BOM.MateCode=PurcDtl.MateCode)";
    for (const bool bOpenLine : {true, false})
    {
        strSql.Format("SELECT Purc.POCode AS POCode, SUM(CASE WHEN Purc.Checked=1 THEN "
                      "PurcDtl.Qty-PurcDtl.PostedQty ELSE PurcDtl.Qty END) AS SumOfQty FROM "
                      "PurcDtl INNER JOIN Purc ON PurcDtl.PurcCode=Purc.Code WHERE Purc.Checked "
                      "IN (0, 1) AND PurcDtl.Qty>PurcDtl.PostedQty AND PurcDtl.MateCode=%s AND "
                      "Purc.POCode<>'' AND Purc.POCode<>%s AND %s%s GROUP BY Purc.POCode",
                      strMate.GetString(), strPlan.GetString(), bOpenLine ? "" : "NOT ",
                      strOpenLine.GetString());
        PlanQuantities purchases;
        if (!ReadPlanQuantities(strSql, purchases)) return FALSE;
        for (const auto& [strPurcPlan, dOpen] : purchases)
        {
            if (!bOpenLine)
            {
                dWhole += std::max(0.0, dOpen);
                continue;
            }
            for (const auto& [strTakePlan, dTake] : takes)
                if (strTakePlan.CompareNoCase(strPurcPlan) == 0)
                    dCovered += std::min(std::max(0.0, dTake), std::max(0.0, dOpen));
        }
    }
    return TRUE;
}

// What covers the need: everything but the free stock of other rows. The
// conditions are in WHERE, not in a HAVING over the grouped columns: SQLite
// does not move a HAVING term on a text column that ignores case into the
// WHERE clause, and each row would read the whole table.
BOOL ReadCover(RequestTable table, const CRequestKey& key, bool bCutOnHand, CNetting& n)
{
    const CString strMate = SqlQuote(key.strMateCode);
    const CString strSale = SqlQuote(key.strSaleCode);
    const CString strPlan = SqlQuote(key.strPOCode);
    CString strSql;
    strSql.Format("SELECT Mate.Code, Mate.LeastQty, Sum(OnHand.Qty) As OnHandInMainStock  FROM "
                  "Mate LEFT JOIN OnHand On (Mate.Code=OnHand.MateCode AND "
                  "Mate.StockCode=OnHand.StockCode) WHERE Mate.Code=%s GROUP BY Mate.Code, "
                  "Mate.LeastQty",
                  strMate);
    if (!ReadQuery(strSql,
                   [&](const RecordsetPtr& pSet)
                   {
                       n.dLeastQty = std::max(0.0, GetFieldDouble(pSet, "LeastQty"));
                       n.dOnHandInMainStock = GetFieldDouble(pSet, "OnHandInMainStock");
                   }))
        return FALSE;
    if (bCutOnHand) n.dOnHandInMainStock = std::max(0.0, n.dOnHandInMainStock);

    strSql.Format("SELECT SUM(PODtl.Qty-PODtl.InFactQty) AS SumOfQty  FROM PODtl INNER JOIN PO "
                  "ON PODtl.POCode=PO.Code WHERE PO.Checked=%d AND PODtl.MateCode=%s AND "
                  "PODtl.SaleCode=%s",
                  1, strMate, strSale);
    if (!ReadSumOfQty(strSql, n.dOnProducePlan)) return FALSE;

    strSql.Format("SELECT "
                  "SUM(ProduceOrderDtl.Qty-ProduceOrderDtl.InfactQty-ProduceOrderDtl.InfactBad) "
                  "AS SumOfQty  FROM ProduceOrderDtl INNER JOIN ProduceOrder ON "
                  "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
                  "ProduceOrder.Checked=%d AND ProduceOrderDtl.MateCode=%s AND "
                  "ProduceOrderDtl.SaleCode=%s",
                  1, strMate, strSale);
    if (!ReadSumOfQty(strSql, n.dOnProduce)) return FALSE;

    if (table == RequestTable::ProdRequest)
    {
        // Unchecked plan lines of the order; checked purchases of any order.
        strSql.Format("SELECT SUM(PODtl.Qty) AS SumOfQty  FROM PODtl INNER JOIN PO ON "
                      "PODtl.POCode=PO.Code WHERE PO.Checked=%d AND PODtl.MateCode=%s AND "
                      "PODtl.SaleCode=%s",
                      0, strMate, strSale);
        if (!ReadSumOfQty(strSql, n.dNotCheckedQty)) return FALSE;
        strSql.Format("SELECT SUM(PurcDtl.Qty-PurcDtl.PostedQty) AS SumOfQty  FROM PurcDtl INNER "
                      "JOIN Purc ON PurcDtl.PurcCode=Purc.Code WHERE Purc.Checked=%d AND "
                      "PurcDtl.MateCode=%s",
                      1, strMate);
        if (!ReadSumOfQty(strSql, n.dOnPurc)) return FALSE;
    }
    else
    {
        // Unchecked and checked purchases of the plan.
        strSql.Format("SELECT SUM(PurcDtl.Qty) AS SumOfQty  FROM PurcDtl INNER JOIN Purc ON "
                      "PurcDtl.PurcCode=Purc.Code WHERE Purc.Checked=%d AND PurcDtl.MateCode=%s "
                      "AND Purc.POCode=%s",
                      0, strMate, strPlan);
        if (!ReadSumOfQty(strSql, n.dNotCheckedQty)) return FALSE;
        strSql.Format("SELECT SUM(PurcDtl.Qty-PurcDtl.PostedQty) AS SumOfQty  FROM PurcDtl INNER "
                      "JOIN Purc ON PurcDtl.PurcCode=Purc.Code WHERE Purc.Checked=%d AND "
                      "PurcDtl.MateCode=%s AND Purc.POCode=%s",
                      1, strMate, strPlan);
        if (!ReadSumOfQty(strSql, n.dOnPurc)) return FALSE;
    }

    // Still to be taken by every checked produce order, whatever its plan.
    strSql.Format("SELECT Sum(ProduceMate.Total-ProduceMate.TakeMateQty) AS SumOfQty  FROM "
                  "(ProduceMate INNER JOIN ProduceOrder ON ProduceMate.ProduceOrderCode = "
                  "ProduceOrder.Code) WHERE ProduceOrder.Checked=%d AND ProduceMate.MateCode=%s",
                  1, strMate);
    if (!ReadSumOfQty(strSql, n.dOnTakeMate)) return FALSE;
    if (table == RequestTable::ProdRequest) return TRUE;
    double dCovered = 0, dWhole = 0;
    if (!ReadOtherPlansPurchases(key, dCovered, dWhole)) return FALSE;
    n.dOnTakeMate = std::max(0.0, n.dOnTakeMate - dCovered);
    n.dOnPurc += dWhole;
    return TRUE;
}

// LocateSrc of the other rows of the material; bAny tells whether the
// material has other rows at all.
BOOL ReadOtherLocateSrc(RequestTable table, const CRequestKey& key, const CStoredRow& row,
                        double& dValue, bool& bAny)
{
    CString strSql;
    strSql.Format("SELECT SUM(%s.LocateSrc) AS SumOfOtherItemLocateSrc FROM %s  WHERE MateCode=%s ",
                  TableName(table), TableName(table), SqlQuote(key.strMateCode));
    if (row.bExists) strSql.AppendFormat("AND ID<>%d ", row.nID);
    strSql += " GROUP BY MateCode ";
    return ReadQuery(strSql,
                     [&](const RecordsetPtr& pSet)
                     {
                         bAny = !pSet->IsEOF();
                         dValue = std::max(0.0, GetFieldDouble(pSet, "SumOfOtherItemLocateSrc"));
                     });
}

BOOL StoreRow(RequestTable table, const CRequestKey& key, const CRequestNeed& need,
              const CStoredRow& row, const CNetting& n)
{
    CString strSql;
    if (row.bExists)
    {
        strSql.Format(
            "UPDATE %s SET OnSaleNotPost=%f,BomQty=%f,TotalNeed=%f,OnHandInMainStock=%f,OnPurc=%f,"
            "OnProducePlan=%f,OnProduce=%f,NotCheckedQty=%f,PureNeed=%f,TotalResource=%f,"
            "OnTakeMate=%f,OtherItemLocateSrc=%f,ValidResource=%f,LocateSrc=%f,NeedToAdd=%f "
            "WHERE ID=%d",
            TableName(table), n.dOnSaleNotPost, n.dBomQty, n.dTotalNeed, n.dOnHandInMainStock,
            n.dOnPurc, n.dOnProducePlan, n.dOnProduce, n.dNotCheckedQty, n.dPureNeed,
            n.dTotalResource, n.dOnTakeMate, n.dOtherItemLocateSrc, n.dValidResource, n.dLocateSrc,
            n.dNeedToAdd, row.nID);
        return ExecuteSQL(strSql);
    }
    const CString strDate =
        need.strRequestDate.IsEmpty() ? CString("NULL") : FormatSQLDate(need.strRequestDate);
    CString strKeyColumns = "SaleCode,", strKeyValues = SqlQuote(key.strSaleCode) + ",";
    if (table == RequestTable::MateRequest)
    {
        strKeyColumns += "POCode,";
        strKeyValues += SqlQuote(key.strPOCode) + ",";
    }
    strSql.Format("INSERT INTO %s(%sTopProdCode,ParentMateCode,MateCode,OnSaleNotPost,BomQty,"
                  "RequestDate,LeastQty,TotalNeed,OnHandInMainStock,OnPurcPlan,OnPurc,"
                  "OnProducePlan,OnProduce,NotCheckedQty,PureNeed,TotalResource,OnTakeMate,"
                  "OtherItemLocateSrc,ValidResource,LocateSrc,NeedToAdd) "
                  "Values(%s%s,%s,%s,%f,%f,%s,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f)",
                  TableName(table), strKeyColumns, strKeyValues, SqlQuote(key.strTopProdCode),
                  SqlQuote(key.strParentMateCode), SqlQuote(key.strMateCode), n.dOnSaleNotPost,
                  n.dBomQty, strDate, n.dLeastQty, n.dTotalNeed, n.dOnHandInMainStock, 0.0,
                  n.dOnPurc, n.dOnProducePlan, n.dOnProduce, n.dNotCheckedQty, n.dPureNeed,
                  n.dTotalResource, n.dOnTakeMate, n.dOtherItemLocateSrc, n.dValidResource,
                  n.dLocateSrc, n.dNeedToAdd);
    return ExecuteSQL(strSql);
}
} // namespace

CString RequestDateText(const COleDateTime& date)
{
    return date.m_dt == 0 ? CString() : date.Format(VAR_DATEVALUEONLY);
}

BOOL CRequestNetting::ReadSettings()
{
    if (m_table != RequestTable::ProdRequest) return TRUE;
    return ReadQuery("Select AllowNegativeOnHand from UserInfo", [&](const RecordsetPtr& pSet)
                     { m_bAllowNegativeOnHand = GetFieldBool(pSet, "AllowNegativeOnHand"); });
}

BOOL ReadQtyDot(const CString& strMateCode, int& nQtyDot)
{
    return ReadQuery("SELECT QtyDot FROM Mate WHERE Code=" + SqlQuote(strMateCode) + " ",
                     [&](const RecordsetPtr& pSet)
                     { nQtyDot = pSet->IsEOF() ? 4 : GetFieldInt(pSet, "QtyDot"); });
}

BOOL CRequestNetting::AddRow(const CRequestKey& key, const CRequestNeed& need, double& dNeedBefore,
                             double& dNeedAfter)
{
    const bool bProducts = m_table == RequestTable::ProdRequest;
    CStoredRow row;
    if (!ReadStoredRow(m_table, key, row)) return FALSE;
    CNetting n;
    if (!ReadCover(m_table, key, bProducts && !m_bAllowNegativeOnHand, n)) return FALSE;
    bool bOtherRows = false;
    if (!ReadOtherLocateSrc(m_table, key, row, n.dOtherItemLocateSrc, bOtherRows)) return FALSE;

    // The minimum stock enters the first row of the material only.
    if (row.bExists)
        n.dLeastQty = row.dLeastQty;
    else if (bOtherRows)
        n.dLeastQty = 0;
    n.dOnSaleNotPost = row.dOnSaleNotPost + need.dOnSaleNotPost;
    n.dBomQty = row.dBomQty + need.dBomQty;
    n.dTotalNeed = n.dLeastQty + n.dOnSaleNotPost + n.dBomQty;
    n.dPureNeed = std::max(0.0, n.dTotalNeed - n.dOnProducePlan - n.dOnProduce - n.dNotCheckedQty);
    n.dTotalResource = n.dOnPurc + n.dOnHandInMainStock;
    n.dValidResource = n.dTotalResource - n.dOnTakeMate - n.dOtherItemLocateSrc;
    if (!bProducts || !m_bAllowNegativeOnHand) n.dValidResource = std::max(0.0, n.dValidResource);
    n.dLocateSrc = n.dPureNeed < n.dValidResource ? n.dPureNeed : n.dValidResource;
    n.dNeedToAdd = std::max(0.0, n.dPureNeed - n.dValidResource);

    if (!StoreRow(m_table, key, need, row, n)) return FALSE;
    dNeedBefore = row.dNeedToAdd;
    dNeedAfter = n.dNeedToAdd;
    return TRUE;
}

double BomUnitQty(double dQty, double dWasteRate)
{
    if (dWasteRate >= 0.0001 || dWasteRate <= -0.0001) return (dWasteRate * 0.01 + 1.0) * dQty;
    return dQty;
}

BOOL ReadBomNeeds(const CString& strProdCode, double dQty, std::vector<CBomNeed>& needs)
{
    needs.clear();
    const CString strSql =
        "SELECT BOM.MateCode,BOM.Qty,BOM.WasteRate,Mate.QtyDot,Mate.FromType FROM "
        "BOM INNER JOIN Mate ON "
        "(BOM.MateCode=Mate.Code) WHERE BOM.ProdCode=" +
        SqlQuote(strProdCode) + " AND Mate.IsVirtualMate=0 ORDER BY BOM.MateCode, BOM.WP";
    return ReadQuery(strSql,
                     [&](const RecordsetPtr& pSet)
                     {
                         for (; !pSet->IsEOF(); pSet->MoveNext())
                         {
                             CBomNeed need;
                             need.strMateCode = GetFieldString(pSet, "MateCode");
                             need.nQtyDot = GetFieldInt(pSet, "QtyDot");
                             need.nFromType = GetFieldInt(pSet, "FromType");
                             need.dNeed = BomUnitQty(GetFieldDouble(pSet, "Qty"),
                                                     GetFieldDouble(pSet, "WasteRate")) *
                                          dQty;
                             RoundToDecimals(&need.dNeed, need.nQtyDot, 2);
                             needs.push_back(need);
                         }
                     });
}
