// The product request calculation and the clearing of an order's requests.
#include "common/business/ProdRequest.h"

#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/business/RequestRow.h"
#include "common/business/WorkTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"

#include <algorithm>
#include <vector>

namespace
{
bool Contains(const std::vector<CString>& codes, const CString& strCode)
{
    return std::any_of(codes.begin(), codes.end(),
                       [&](const CString& str) { return str.CompareNoCase(strCode) == 0; });
}

// The rows of one order's tree: the netting and the cycles shown so far.
class CProdRequestRun
{
public:
    BOOL ReadSettings() { return m_netting.ReadSettings(); }

    // Nets one request and stores it; dBefore and dAfter are the row's
    // NeedToAdd before and after it.
    BOOL AddProdRequestRow(const CString& strSaleCode, const CString& strTopProdCode,
                           const CString& strParentMateCode, const CString& strMateCode,
                           const CString& strRequestDate, double dOnSaleNotPost, double dBomQty,
                           double& dBefore, double& dAfter)
    {
        const CRequestKey key{strSaleCode, CString(), strTopProdCode, strParentMateCode,
                              strMateCode};
        return m_netting.AddRow(key, {strRequestDate, dOnSaleNotPost, dBomQty}, dBefore, dAfter);
    }

    // Requests the made components of dQty of the product, recursively;
    // path holds the materials from the root down to the product.
    BOOL ExpandProdRequest(const CString& strSaleCode, const CString& strTopProdCode,
                           const CString& strProdCode, const CString& strRequestDate, double dQty,
                           std::vector<CString>& path)
    {
        std::vector<CBomNeed> needs;
        if (!ReadBomNeeds(strProdCode, dQty, needs)) return FALSE;
        for (const CBomNeed& need : needs)
        {
            if (need.dNeed <= 0 || need.nFromType == 0) continue;
            if (Contains(path, need.strMateCode))
            {
                ReportCycle(need.strMateCode);
                continue;
            }
            double dBefore = 0, dAfter = 0;
            if (!AddProdRequestRow(strSaleCode, strTopProdCode, strProdCode, need.strMateCode,
                                   strRequestDate, 0, need.dNeed, dBefore, dAfter))
                return FALSE;
            // Only what this request added to the row is still to be made.
            RoundToDecimals(&dBefore, need.nQtyDot, 1);
            RoundToDecimals(&dAfter, need.nQtyDot, 1);
            const double dIncrease = dAfter - dBefore;
            if (dIncrease <= 0) continue;
            path.push_back(need.strMateCode);
            const BOOL bOK = ExpandProdRequest(strSaleCode, strTopProdCode, need.strMateCode,
                                               strRequestDate, dIncrease, path);
            path.pop_back();
            if (!bOK) return FALSE;
        }
        return TRUE;
    }

private:
    void ReportCycle(const CString& strMateCode)
    {
        if (Contains(m_reportedCycles, strMateCode)) return;
        m_reportedCycles.push_back(strMateCode);
        CString strText;
        strText.Format(TranslateText("成品/半成品(%s)的物料清单出现死循环."), strMateCode);
        AfxMessageBox(strText, MB_OK);
    }

    CRequestNetting m_netting;
    std::vector<CString> m_reportedCycles;
};

// A root row: an order line's product and what is left to make of it.
struct CRoot
{
    CString strMateCode;
    CString strRequestDate;
    double dNeedToAdd = 0;
};

// Stores the root rows of the order's lines. FALSE when the lines cannot be
// read or a row cannot be stored.
BOOL AddRoots(CProdRequestRun& run, const CString& strSaleCode, std::vector<CRoot>& roots)
{
    CString strSql;
    // The order's lines if it is a checked sale or stock-up order; the
    // conditions in WHERE so the lines are found through the order's key.
    strSql.Format("SELECT Sale.SaleDate, SaleDtl.SaleCode, SaleDtl.MateCode, SaleDtl.ShipDate, "
                  "SaleDtl.Qty-SaleDtl.PostedQty AS SumOfNotPost  FROM (SaleDtl INNER JOIN Sale "
                  "ON SaleDtl.SaleCode = Sale.Code) WHERE SaleDtl.SaleCode=%s AND "
                  "Sale.Checked=%d AND (Sale.TypeCode='%d' OR Sale.TypeCode='%d') ORDER BY "
                  "SaleDtl.ShipDate, SaleDtl.ID",
                  SqlQuote(strSaleCode), 1, 1, 4);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    BOOL bOK = TRUE;
    for (; bOK && !pSet->IsEOF(); pSet->MoveNext())
    {
        CRoot root;
        root.strMateCode = GetFieldString(pSet, "MateCode");
        root.strRequestDate = RequestDateText(GetFieldDate(pSet, "ShipDate"));
        if (root.strRequestDate.IsEmpty())
            root.strRequestDate = RequestDateText(GetFieldDate(pSet, "SaleDate"));
        // Order lines are one per material, so every root row is new.
        double dBefore = 0;
        int nQtyDot = 0;
        bOK = run.AddProdRequestRow(strSaleCode, root.strMateCode, CString(), root.strMateCode,
                                    root.strRequestDate, GetFieldDouble(pSet, "SumOfNotPost"), 0,
                                    dBefore, root.dNeedToAdd) &&
              ReadQtyDot(root.strMateCode, nQtyDot);
        RoundToDecimals(&root.dNeedToAdd, nQtyDot, 1);
        roots.push_back(root);
    }
    CloseSet(pSet);
    return bOK;
}
} // namespace

BOOL CalculateMRP(const CString& strSaleCode)
{
    CWaitCursor wait;
    CWorkTableRun table("ProdRequest");
    if (!table.IsOK()) return FALSE;
    // The order's rows and those of every order that exists and is not
    // checked, both found through the key's SaleCode rather than by reading
    // every row of the table.
    if (!DeleteJoinedRows("ProdRequest",
                          "ProdRequest LEFT JOIN Sale ON ProdRequest.SaleCode=Sale.Code ",
                          "ProdRequest.SaleCode=" + SqlQuote(strSaleCode) +
                              " OR ProdRequest.SaleCode IN (SELECT Code FROM Sale WHERE "
                              "Checked<>1)"))
        return table.End(FALSE);

    CProdRequestRun run;
    std::vector<CRoot> roots;
    if (!run.ReadSettings() || !AddRoots(run, strSaleCode, roots)) return table.End(FALSE);
    for (const CRoot& root : roots)
    {
        if (root.dNeedToAdd <= 0) continue;
        std::vector<CString> path{root.strMateCode};
        if (!run.ExpandProdRequest(strSaleCode, root.strMateCode, root.strMateCode,
                                   root.strRequestDate, root.dNeedToAdd, path))
            return table.End(FALSE);
    }
    return table.End(TRUE);
}

BOOL ClearSaleProdRequest(const CString& strSaleCode)
{
    CWaitCursor wait;
    if (!ExecuteSQL("DELETE FROM ProdRequest WHERE ProdRequest.SaleCode=" + SqlQuote(strSaleCode) +
                    " "))
        return FALSE;
    return ExecuteSQL("UPDATE Sale SET CaclMRP=0 WHERE Code=" + SqlQuote(strSaleCode));
}
