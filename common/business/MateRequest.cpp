// The material request calculation.
#include "common/business/MateRequest.h"

#include "common/business/MateFields.h"
#include "common/business/RequestRow.h"
#include "common/business/WorkTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/WaitCursor.h"

#include <vector>

namespace
{
// Adds one component need of a plan line to its row.
void AddMateRequestRow(CMateNetting& netting, const CString& strSaleCode, const CString& strPOCode,
                       const CString& strTopProdCode, const CString& strParentMateCode,
                       const CString& strMateCode, const CString& strRequestDate, double dNeed)
{
    // All five parts are texts filled by position, so a swapped pair would still compile and put
    // needs under the wrong key.
    const CRequestKey key{strSaleCode, strPOCode, strTopProdCode, strParentMateCode, strMateCode};
    netting.AddNeed(key, {strRequestDate, 0, dNeed});
}

// Requests the bought components of one plan line's open quantity.
BOOL ExpandMateRequestLine(CMateNetting& netting, const CString& strSaleCode,
                           const CString& strPOCode, const CString& strTopProdCode,
                           const CString& strMateCode, const CString& strRequestDate, double dQty)
{
    std::vector<CBomNeed> needs;
    if (!ReadBomNeeds(strMateCode, dQty, needs)) return FALSE;
    // Only bought components (FromType 0) with something left to need are passed on. The plan
    // line's own product becomes the parent in the component's key.
    for (const CBomNeed& need : needs)
        if (need.dNeed > 0 && need.nFromType == 0)
            AddMateRequestRow(netting, strSaleCode, strPOCode, strTopProdCode, strMateCode,
                              need.strMateCode, strRequestDate, need.dNeed);
    return TRUE;
}

BOOL AddPlanLines(CMateNetting& netting)
{
    CString strSql;
    // PODtl.ID is part of the grouping, so lines with different IDs are never summed together. The
    // inner joins drop a line whose plan or product row does not exist. The two arguments fill the
    // HAVING clause: TypeCode '0' and Checked 1.
    strSql.Format("SELECT PODtl.POCode,PODtl.SaleCode,PODtl.TopProdCode,PODtl.ParentMateCode, "
                  "PODtl.MateCode, PODtl.BeginDate, Mate.LeastQty, Mate.QtyDot, "
                  "Sum(PODtl.Qty-PODtl.InFactQty) AS SumOfNotPost  FROM ((PODtl INNER JOIN PO ON "
                  "PODtl.POCode = PO.Code)  INNER "
                  "JOIN Mate ON (PODtl.MateCode=Mate.Code))  GROUP BY PODtl.ID,PODtl.POCode, "
                  "PODtl.SaleCode,PODtl.TopProdCode,PODtl.ParentMateCode, PODtl.MateCode, "
                  "PODtl.BeginDate, PO.TypeCode, PO.Checked, PODtl.MateCode, Mate.LeastQty, "
                  "Mate.QtyDot  "
                  "HAVING ((PO.TypeCode)='%d' AND (PO.Checked)=%d)  ORDER BY PODtl.BeginDate, "
                  "PODtl.ID; ",
                  0, 1);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    BOOL bOK = TRUE;
    for (; bOK && !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strMateCode = GetFieldString(pSet, "MateCode");
        COleDateTime date = GetFieldDate(pSet, "BeginDate");
        // A begin date of 0 means no date and is left alone, since a day less would make it a real
        // day in 1899. A line that begins on 1 March 2024 is requested for 29 February 2024.
        if (date.m_dt != 0) date -= COleDateTimeSpan(1, 0, 0, 0);
        double dQty = GetFieldDouble(pSet, "SumOfNotPost");
        // The open quantity is raised to the product's own decimals before the bill is applied:
        // with a QtyDot of 0, 2.3 becomes 3 and the components are requested for 3. The decimals
        // come with the row, which saves a query for each line.
        RoundToDecimals(&dQty, GetFieldInt(pSet, "QtyDot"), 2);
        bOK = ExpandMateRequestLine(
            netting, GetFieldString(pSet, "SaleCode"), GetFieldString(pSet, "POCode"),
            GetFieldString(pSet, "TopProdCode"), strMateCode, RequestDateText(date), dQty);
    }
    CloseSet(pSet);
    return bOK;
}
} // namespace

BOOL CalcMateRequest()
{
    CWaitCursor wait;
    CWorkTableRun table("MateRequest");
    if (!table.IsOK()) return FALSE;
    if (!ExecuteSQL("Delete from MateRequest")) return table.End(FALSE);
    CMateNetting netting;
    // Storing waits until the plan lines have all been added; after a failure the && skips it and
    // End receives FALSE.
    return table.End(AddPlanLines(netting) && netting.StoreRows());
}
