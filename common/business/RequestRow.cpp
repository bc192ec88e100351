// The netting row of the request calculations.
#include "common/business/RequestRow.h"

#include "common/SqlText.h"
#include "common/business/MateFields.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"

#include <algorithm>
#include <vector>

namespace
{
// Opens the query (errors shown) and hands the recordset to read; FALSE
// when it cannot be opened.
template <typename Read> BOOL ReadQuery(const CString& strSql, Read read)
{
    // The recordset is open only while read runs, so read must take its values out and not keep
    // it. A query without rows still returns TRUE, which means each read has to cope with the end
    // of the set.
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    read(pSet);
    CloseSet(pSet);
    return TRUE;
}

// The SumOfQty of the first row, 0 for none or NULL, cut at 0.
BOOL ReadSumOfQty(const CString& strSql, double& dValue)
{
    // The cut applies to the whole sum, not to each line: open quantities of 5 and -2 give 3,
    // while 2 and -5 give 0. An overdelivery therefore never adds to a need.
    return ReadQuery(strSql, [&](const RecordsetPtr& pSet)
                     { dValue = std::max(0.0, GetFieldDouble(pSet, "SumOfQty")); });
}

// The figures of one row, named as its columns.
struct CNetting
{
    // All figures start at 0 because each reader fills only its own part; what no reader sets is
    // stored as 0.
    double dOnSaleNotPost = 0, dBomQty = 0, dLeastQty = 0, dTotalNeed = 0;
    double dOnHandInMainStock = 0, dOnPurc = 0, dOnProducePlan = 0, dOnProduce = 0;
    double dNotCheckedQty = 0, dPureNeed = 0, dTotalResource = 0, dOnTakeMate = 0;
    double dOtherItemLocateSrc = 0, dValidResource = 0, dLocateSrc = 0, dNeedToAdd = 0;
};

// The row stored before under the same key.
struct CStoredRow
{
    // A default row means "not stored yet" and makes StoreRow insert. CMateNetting::StoreRows
    // passes one for that purpose.
    bool bExists = false;
    int nID = 0;
    double dOnSaleNotPost = 0, dBomQty = 0, dLeastQty = 0, dNeedToAdd = 0;
};

const char* TableName(RequestTable table)
{
    // The table name goes into the SQL unquoted, which is why it comes from these two constants
    // and not from a caller's text.
    return table == RequestTable::ProdRequest ? "ProdRequest" : "MateRequest";
}

CString KeyCondition(RequestTable table, const CRequestKey& key)
{
    CString strWhere = "SaleCode=" + SqlQuote(key.strSaleCode);
    // Only MateRequest has a plan in its key; for ProdRequest the key's strPOCode is ignored.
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
                         // No row is a normal answer, not a failure: the quantities stay 0, and
                         // AddRow then starts its sums from nothing.
                         row.bExists = !pSet->IsEOF();
                         if (!row.bExists) return;
                         row.nID = GetFieldInt(pSet, "ID");
                         row.dOnSaleNotPost = GetFieldDouble(pSet, "OnSaleNotPost");
                         row.dBomQty = GetFieldDouble(pSet, "BomQty");
                         row.dLeastQty = GetFieldDouble(pSet, "LeastQty");
                         row.dNeedToAdd = GetFieldDouble(pSet, "NeedToAdd");
                     });
}

// The reads of what covers a need put their conditions in WHERE, not in a
// HAVING over the grouped columns: SQLite does not move a HAVING term on a
// text column that ignores case into the WHERE clause, and each row would
// read the whole table.

// The material's minimum stock (cut at 0) and what its main stock holds.
BOOL ReadMainStock(const CString& strMateCode, CNetting& n)
{
    CString strSql;
    // The LEFT JOIN keeps a material that has no stock record, so its minimum is still read and
    // its stock counts as 0. Only stock held under the material's own StockCode is summed.
    strSql.Format("SELECT Mate.Code, Mate.LeastQty, Sum(OnHand.Qty) As OnHandInMainStock  FROM "
                  "Mate LEFT JOIN OnHand On (Mate.Code=OnHand.MateCode AND "
                  "Mate.StockCode=OnHand.StockCode) WHERE Mate.Code=%s GROUP BY Mate.Code, "
                  "Mate.LeastQty",
                  SqlQuote(strMateCode));
    return ReadQuery(strSql,
                     [&](const RecordsetPtr& pSet)
                     {
                         n.dLeastQty = std::max(0.0, GetFieldDouble(pSet, "LeastQty"));
                         // Not cut here, so a negative stock gets through. ReadCover cuts it on
                         // request, while CMateNetting::StoreRows lets it reduce the total
                         // resource.
                         n.dOnHandInMainStock = GetFieldDouble(pSet, "OnHandInMainStock");
                     });
}

// What the order's checked produce plans and produce orders still hold of
// the material.
BOOL ReadOrderCover(const CRequestKey& key, CNetting& n)
{
    const CString strMate = SqlQuote(key.strMateCode);
    const CString strSale = SqlQuote(key.strSaleCode);
    CString strSql;
    strSql.Format("SELECT SUM(PODtl.Qty-PODtl.InFactQty) AS SumOfQty  FROM PODtl INNER JOIN PO "
                  "ON PODtl.POCode=PO.Code WHERE PO.Checked=%d AND PODtl.MateCode=%s AND "
                  "PODtl.SaleCode=%s",
                  1, strMate, strSale);
    if (!ReadSumOfQty(strSql, n.dOnProducePlan)) return FALSE;

    // Both InfactQty and InfactBad reduce what is open: 100 ordered with 90 and 5 booked leaves 5.
    strSql.Format("SELECT "
                  "SUM(ProduceOrderDtl.Qty-ProduceOrderDtl.InfactQty-ProduceOrderDtl.InfactBad) "
                  "AS SumOfQty  FROM ProduceOrderDtl INNER JOIN ProduceOrder ON "
                  "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
                  "ProduceOrder.Checked=%d AND ProduceOrderDtl.MateCode=%s AND "
                  "ProduceOrderDtl.SaleCode=%s",
                  1, strMate, strSale);
    return ReadSumOfQty(strSql, n.dOnProduce);
}

// What every checked produce order, whatever its plan, is still to take.
BOOL ReadOnTakeMate(const CString& strMateCode, double& dValue)
{
    CString strSql;
    strSql.Format("SELECT Sum(ProduceMate.Total-ProduceMate.TakeMateQty) AS SumOfQty  FROM "
                  "(ProduceMate INNER JOIN ProduceOrder ON ProduceMate.ProduceOrderCode = "
                  "ProduceOrder.Code) WHERE ProduceOrder.Checked=%d AND ProduceMate.MateCode=%s",
                  1, SqlQuote(strMateCode));
    return ReadSumOfQty(strSql, dValue);
}

// What covers a product request: everything but the free stock of other
// rows. The unchecked plan lines of the order and the checked purchases of
// any order count.
BOOL ReadCover(const CRequestKey& key, bool bCutOnHand, CNetting& n)
{
    if (!ReadMainStock(key.strMateCode, n)) return FALSE;
    // Cut before the purchases are added. With -10 in stock and 15 on purchase the resource is
    // then 15; uncut it would be 5.
    if (bCutOnHand) n.dOnHandInMainStock = std::max(0.0, n.dOnHandInMainStock);
    if (!ReadOrderCover(key, n)) return FALSE;
    const CString strMate = SqlQuote(key.strMateCode);
    CString strSql;
    // Unlike the checked plans, an unchecked plan line counts with its whole Qty.
    strSql.Format("SELECT SUM(PODtl.Qty) AS SumOfQty  FROM PODtl INNER JOIN PO ON "
                  "PODtl.POCode=PO.Code WHERE PO.Checked=%d AND PODtl.MateCode=%s AND "
                  "PODtl.SaleCode=%s",
                  0, strMate, SqlQuote(key.strSaleCode));
    if (!ReadSumOfQty(strSql, n.dNotCheckedQty)) return FALSE;
    strSql.Format("SELECT SUM(PurcDtl.Qty-PurcDtl.PostedQty) AS SumOfQty  FROM PurcDtl INNER "
                  "JOIN Purc ON PurcDtl.PurcCode=Purc.Code WHERE Purc.Checked=%d AND "
                  "PurcDtl.MateCode=%s",
                  1, strMate);
    if (!ReadSumOfQty(strSql, n.dOnPurc)) return FALSE;
    return ReadOnTakeMate(key.strMateCode, n.dOnTakeMate);
}

// The open purchases made for one plan of a material.
struct CPlanPurchases
{
    CString strPOCode;
    // The open quantities come from ReadPlanPurchases; dNeed and bHasRows are filled by the first
    // pass of StoreRows, and the two used figures grow in its second pass.
    double dNotChecked = 0;                      // on unchecked pages, whole
    double dOnPurc = 0;                          // on checked pages, not yet received
    double dNeed = 0;                            // what the plan's rows need before purchases
    double dNotCheckedUsed = 0, dOnPurcUsed = 0; // taken by the rows netted so far
    bool bHasRows = false;

    // What the plan bought beyond its rows' need.
    double Surplus() const { return std::max(0.0, dNotChecked + dOnPurc - dNeed); }
};

// The open purchases of the material per plan; purchases of no plan stay
// outside.
BOOL ReadPlanPurchases(const CString& strMateCode, std::vector<CPlanPurchases>& plans)
{
    CString strSql;
    // One row per plan, with the CASE terms splitting its purchases by page state so that one
    // query gives both sums. The condition on POCode drops purchases with an empty or NULL plan.
    strSql.Format("SELECT Purc.POCode AS POCode, SUM(CASE WHEN Purc.Checked=0 THEN PurcDtl.Qty "
                  "ELSE 0 END) AS NotChecked, SUM(CASE WHEN Purc.Checked=1 THEN "
                  "PurcDtl.Qty-PurcDtl.PostedQty ELSE 0 END) AS OnPurc FROM PurcDtl INNER JOIN "
                  "Purc ON PurcDtl.PurcCode=Purc.Code WHERE Purc.Checked IN (0, 1) AND "
                  "PurcDtl.MateCode=%s AND Purc.POCode<>'' GROUP BY Purc.POCode",
                  SqlQuote(strMateCode));
    return ReadQuery(strSql,
                     [&](const RecordsetPtr& pSet)
                     {
                         for (; !pSet->IsEOF(); pSet->MoveNext())
                         {
                             CPlanPurchases plan;
                             plan.strPOCode = GetFieldString(pSet, "POCode");
                             // Each sum is cut by itself, so a plan that received more than it
                             // ordered does not lower its unchecked purchases.
                             plan.dNotChecked = std::max(0.0, GetFieldDouble(pSet, "NotChecked"));
                             plan.dOnPurc = std::max(0.0, GetFieldDouble(pSet, "OnPurc"));
                             plans.push_back(plan);
                         }
                     });
}

CPlanPurchases& PlanOf(std::vector<CPlanPurchases>& plans, const CString& strPOCode)
{
    // Plan codes are matched without regard to case, as AddNeed matches its keys.
    for (CPlanPurchases& plan : plans)
        if (plan.strPOCode.CompareNoCase(strPOCode) == 0) return plan;
    // A plan without open purchases gets an entry of zeros, so its need can still be added up. The
    // push_back may move the vector's elements, so a reference from an earlier call must not be
    // used after this one.
    plans.push_back(CPlanPurchases{strPOCode});
    return plans.back();
}

// LocateSrc of the other rows of the material; bAny tells whether the
// material has other rows at all.
BOOL ReadOtherLocateSrc(RequestTable table, const CRequestKey& key, const CStoredRow& row,
                        double& dValue, bool& bAny)
{
    CString strSql;
    strSql.Format("SELECT SUM(%s.LocateSrc) AS SumOfOtherItemLocateSrc FROM %s  WHERE MateCode=%s ",
                  TableName(table), TableName(table), SqlQuote(key.strMateCode));
    // The row's own LocateSrc must stay out, or a row being recalculated would count its earlier
    // share as taken by somebody else.
    if (row.bExists) strSql.AppendFormat("AND ID<>%d ", row.nID);
    // The GROUP BY is what makes bAny work: without it the SUM over no rows would still return one
    // row holding NULL, and the set would never be at its end.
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
    // An update leaves the key columns, RequestDate and LeastQty as first stored, so the date of a
    // later request under the same key is not taken over.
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
    // The date goes into the statement as it is, because quotes around it would turn NULL into a
    // text.
    const CString strDate =
        need.strRequestDate.IsEmpty() ? CString("NULL") : FormatSQLDate(need.strRequestDate);
    // The column list and the value list grow side by side, each part ending in a comma; a key
    // column added to one must be added to the other at the same place.
    CString strKeyColumns = "SaleCode,", strKeyValues = SqlQuote(key.strSaleCode) + ",";
    if (table == RequestTable::MateRequest)
    {
        strKeyColumns += "POCode,";
        strKeyValues += SqlQuote(key.strPOCode) + ",";
    }
    // The values are matched to the columns by position alone, so a new column needs its place in
    // the list, in the format and in the arguments. OnPurcPlan is stored as 0.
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
    // A zero m_dt is what a default COleDateTime holds, and here it means no date. StoreRow writes
    // the resulting empty text as NULL.
    return date.m_dt == 0 ? CString() : date.Format(VAR_DATEVALUEONLY);
}

BOOL CRequestNetting::ReadSettings()
{
    // AddRow goes by this setting for both the stock and the valid resource, so it has to be read
    // before the first row is added.
    return ReadQuery("Select AllowNegativeOnHand from UserInfo", [&](const RecordsetPtr& pSet)
                     { m_bAllowNegativeOnHand = GetFieldBool(pSet, "AllowNegativeOnHand"); });
}

BOOL ReadQtyDot(const CString& strMateCode, int& nQtyDot)
{
    // A material that is not found gets 4 decimals.
    return ReadQuery("SELECT QtyDot FROM Mate WHERE Code=" + SqlQuote(strMateCode) + " ",
                     [&](const RecordsetPtr& pSet)
                     { nQtyDot = pSet->IsEOF() ? 4 : GetFieldInt(pSet, "QtyDot"); });
}

BOOL CRequestNetting::AddRow(const CRequestKey& key, const CRequestNeed& need, double& dNeedBefore,
                             double& dNeedAfter)
{
    constexpr RequestTable table = RequestTable::ProdRequest;
    CStoredRow row;
    // The row is netted anew from its accumulated need each time, not just for the added part. On
    // any failure dNeedBefore and dNeedAfter stay untouched.
    if (!ReadStoredRow(table, key, row)) return FALSE;
    CNetting n;
    if (!ReadCover(key, !m_bAllowNegativeOnHand, n)) return FALSE;
    // Tells a first row from a later one. A stored row keeps the minimum it was stored with,
    // because after a second row exists bOtherRows is true for the first one as well and would
    // take its minimum away.
    bool bOtherRows = false;
    if (!ReadOtherLocateSrc(table, key, row, n.dOtherItemLocateSrc, bOtherRows)) return FALSE;

    // The minimum stock enters the first row of the material only.
    if (row.bExists)
        n.dLeastQty = row.dLeastQty;
    else if (bOtherRows)
        n.dLeastQty = 0;
    n.dOnSaleNotPost = row.dOnSaleNotPost + need.dOnSaleNotPost;
    // With 10 stored, 5 added and 8 covered from stock, NeedToAdd goes from 2 to 7. The caller
    // gets both figures and can pass on just the increase of 5.
    n.dBomQty = row.dBomQty + need.dBomQty;
    // Example: a minimum of 5 and 20 on sale make a total need of 25. Plans and orders of 4, 3 and
    // 2 leave a pure need of 16. Stock 10 and purchases 2 give 12, less 3 still to be taken and 4
    // located by other rows, so 5 are valid. LocateSrc is then 5 and NeedToAdd 11.
    n.dTotalNeed = n.dLeastQty + n.dOnSaleNotPost + n.dBomQty;
    n.dPureNeed = std::max(0.0, n.dTotalNeed - n.dOnProducePlan - n.dOnProduce - n.dNotCheckedQty);
    n.dTotalResource = n.dOnPurc + n.dOnHandInMainStock;
    n.dValidResource = n.dTotalResource - n.dOnTakeMate - n.dOtherItemLocateSrc;
    if (!m_bAllowNegativeOnHand) n.dValidResource = std::max(0.0, n.dValidResource);
    // When negative stock is allowed, the valid resource can be below 0 and is added to the need:
    // a pure need of 16 against -3 gives a LocateSrc of -3 and a NeedToAdd of 19.
    n.dLocateSrc = n.dPureNeed < n.dValidResource ? n.dPureNeed : n.dValidResource;
    n.dNeedToAdd = std::max(0.0, n.dPureNeed - n.dValidResource);

    if (!StoreRow(table, key, need, row, n)) return FALSE;
    // Set only after the row was stored, so a caller never goes on with figures the table does not
    // hold.
    dNeedBefore = row.dNeedToAdd;
    dNeedAfter = n.dNeedToAdd;
    return TRUE;
}

void CMateNetting::AddNeed(const CRequestKey& key, const CRequestNeed& need)
{
    const auto same = [](const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; };
    // Needs under one key are merged in memory, whatever the case of the codes; the database is
    // not touched before StoreRows. The merged row keeps the request date of its first need.
    for (CRow& row : m_rows)
        if (same(row.key.strSaleCode, key.strSaleCode) && same(row.key.strPOCode, key.strPOCode) &&
            same(row.key.strTopProdCode, key.strTopProdCode) &&
            same(row.key.strParentMateCode, key.strParentMateCode) &&
            same(row.key.strMateCode, key.strMateCode))
        {
            row.need.dOnSaleNotPost += need.dOnSaleNotPost;
            row.need.dBomQty += need.dBomQty;
            return;
        }
    m_rows.push_back({key, need});
}

BOOL CMateNetting::StoreRows()
{
    // Runs parallel to m_rows: the netting goes material by material, while the index keeps each
    // result with its row for the final storing.
    std::vector<CNetting> figures(m_rows.size());
    std::vector<bool> netted(m_rows.size(), false);
    for (size_t nFirst = 0; nFirst < m_rows.size(); ++nFirst)
    {
        // Rows are grouped at the first row of their material, so its later rows are already done
        // when the loop reaches them.
        if (netted[nFirst]) continue;
        const CString strMate = m_rows[nFirst].key.strMateCode;
        // The rows of the material, in order.
        std::vector<size_t> rows;
        for (size_t i = nFirst; i < m_rows.size(); ++i)
            if (!netted[i] && m_rows[i].key.strMateCode.CompareNoCase(strMate) == 0)
            {
                rows.push_back(i);
                netted[i] = true;
            }
        CNetting stock;
        double dOnTakeMate = 0;
        std::vector<CPlanPurchases> plans;
        // Read once per material, since these figures belong to all its rows. A failure here
        // returns before any row of any material is stored.
        if (!ReadMainStock(strMate, stock) || !ReadOnTakeMate(strMate, dOnTakeMate) ||
            !ReadPlanPurchases(strMate, plans))
            return FALSE;

        // First what each row needs before purchases, and so each plan.
        for (const size_t i : rows)
        {
            const CRow& row = m_rows[i];
            CNetting& n = figures[i];
            // Plan and order cover depends on the row's own sale order, so it is read per row and
            // not per material.
            if (!ReadOrderCover(row.key, n)) return FALSE;
            // The minimum stock enters the first row of the material only.
            n.dLeastQty = i == rows.front() ? stock.dLeastQty : 0;
            n.dOnSaleNotPost = row.need.dOnSaleNotPost;
            n.dBomQty = row.need.dBomQty;
            n.dTotalNeed = n.dLeastQty + n.dOnSaleNotPost + n.dBomQty;
            // Fetched again for each row, because PlanOf may add an entry and move the others.
            CPlanPurchases& plan = PlanOf(plans, row.key.strPOCode);
            plan.bHasRows = true;
            // Cut row by row, so a row with more cover than need does not lower the need of
            // another row of its plan. This pass must finish before Surplus is used.
            plan.dNeed += std::max(0.0, n.dTotalNeed - n.dOnProducePlan - n.dOnProduce);
        }
        // The purchases every row shares: those of plans without a row of
        // the material, and what the others bought beyond their rows.
        double dSharedPurchases = 0;
        // If plan A bought 50 and its rows need 40, and plan B bought 7 without having a row, the
        // shared purchases are 10 + 7 = 17.
        for (const CPlanPurchases& plan : plans)
            dSharedPurchases += plan.bHasRows ? plan.Surplus() : plan.dNotChecked + plan.dOnPurc;

        double dSharedUsed = 0; // what the rows so far took of the shared supply
        for (const size_t i : rows)
        {
            const CRow& row = m_rows[i];
            CNetting& n = figures[i];
            // The first pass gave every row's plan an entry, so this lookup adds none.
            CPlanPurchases& plan = PlanOf(plans, row.key.strPOCode);
            const double dNeed = std::max(0.0, n.dTotalNeed - n.dOnProducePlan - n.dOnProduce);
            // The row sees what earlier rows of its plan left over. With 30 unchecked and a need
            // of 20, the first row shows 30 and uses 20, and the next one shows 10. The figure has
            // to be taken before the used amount is raised.
            n.dNotCheckedQty = plan.dNotChecked - plan.dNotCheckedUsed;
            plan.dNotCheckedUsed += std::min(dNeed, n.dNotCheckedQty);
            n.dPureNeed = std::max(0.0, dNeed - n.dNotCheckedQty);
            // The plan's own surplus is already in its own purchases.
            n.dOnPurc = plan.dOnPurc + dSharedPurchases - plan.Surplus();
            n.dOnHandInMainStock = stock.dOnHandInMainStock;
            n.dTotalResource = n.dOnPurc + n.dOnHandInMainStock;
            n.dOnTakeMate = dOnTakeMate;
            // Holds the shares of earlier rows only, from the plan's own purchases and the shared
            // supply, so the order of the rows decides who is served first. What rows of other
            // plans took from their own purchases is left out.
            n.dOtherItemLocateSrc = plan.dOnPurcUsed + dSharedUsed;
            // Cut at 0 here regardless of the AllowNegativeOnHand setting, so LocateSrc cannot
            // become negative and the used figures never shrink.
            n.dValidResource =
                std::max(0.0, n.dTotalResource - n.dOnTakeMate - n.dOtherItemLocateSrc);
            n.dLocateSrc = std::min(n.dPureNeed, n.dValidResource);
            n.dNeedToAdd = std::max(0.0, n.dPureNeed - n.dValidResource);
            // The plan's checked purchases first, then the shared supply.
            const double dOwn = std::min(n.dLocateSrc, plan.dOnPurc - plan.dOnPurcUsed);
            plan.dOnPurcUsed += dOwn;
            dSharedUsed += n.dLocateSrc - dOwn;
        }
    }
    // Stored in the order of the plan lines.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!StoreRow(RequestTable::MateRequest, m_rows[i].key, m_rows[i].need, CStoredRow(),
                      figures[i]))
            return FALSE;
    return TRUE;
}

double BomUnitQty(double dQty, double dWasteRate)
{
    // The rate is a percentage: a quantity of 2 with a rate of 5 gives 1.05 * 2 = 2.1. Rates
    // closer to 0 than 0.0001 count as none and return dQty unchanged; a negative rate lowers it.
    if (dWasteRate >= 0.0001 || dWasteRate <= -0.0001) return (dWasteRate * 0.01 + 1.0) * dQty;
    return dQty;
}

BOOL ReadBomNeeds(const CString& strProdCode, double dQty, std::vector<CBomNeed>& needs)
{
    // Cleared before the query, so after a failed open the caller holds an empty list and not the
    // needs of an earlier product.
    needs.clear();
    // The join drops lines whose material has no Mate record, and virtual materials are left out.
    // A component under two work procedures comes back as two entries; merging them is left to
    // AddRow or AddNeed, which add up needs of one key.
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
                             // Rounded once, after the multiplication by dQty, so that a rounding
                             // difference of the unit quantity is not multiplied along with it.
                             RoundToDecimals(&need.dNeed, need.nQtyDot, 2);
                             needs.push_back(need);
                         }
                     });
}
