// Readers of what a produce order's checked pages carried.
#include "posting/ValueThroughProduction.h"

#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/StockIssue.h"

namespace
{
// The order item's key as a condition on the page lines (InOutDtl) of
// its order's pages.
CString ItemLineCondition(const CString& strOrderCode, const CGoodsLine& line)
{
    return "InOut.PageCode=" + SqlQuote(strOrderCode) +
           " AND InOutDtl.SaleCode=" + SqlQuote(line.saleCode) +
           " AND InOutDtl.TopProdCode=" + SqlQuote(line.topProdCode) +
           " AND InOutDtl.ParentMateCode=" + SqlQuote(line.parentMateCode) +
           " AND InOutDtl.MateCode=" + SqlQuote(line.mateCode) +
           " AND InOutDtl.Lot=" + SqlQuote(line.lot);
}
} // namespace

bool SumItemLines(const CString& strOrderCode, const CGoodsLine& line, const CString& strWP,
                  const char* pszKinds, double& dQty, double& dValue)
{
    CString strSql;
    strSql.Format("SELECT SUM(InOutDtl.Qty) AS SumOfQty, SUM(InOutDtl.Qty*InOutDtl.Price) AS "
                  "SumOfValue FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code "
                  "WHERE InOut.Checked=1 AND InOut.TypeCode IN (%s) AND InOutDtl.WP=%s AND %s",
                  pszKinds, SqlQuote(strWP).GetString(),
                  ItemLineCondition(strOrderCode, line).GetString());
    CScopedSet sum(OpenSet(strSql));
    if (!sum) return false;
    dQty = sum.Get()->IsEOF() ? 0 : GetFieldDouble(sum.Get(), "SumOfQty");
    dValue = sum.Get()->IsEOF() ? 0 : GetFieldDouble(sum.Get(), "SumOfValue");
    return true;
}

bool ReadItemSteps(const CString& strOrderCode, const CGoodsLine& line,
                   std::vector<CString>& steps)
{
    steps.clear();
    auto read = [&](RecordsetPtr pSet)
    {
        CScopedSet rows(std::move(pSet));
        if (!rows) return false;
        for (; !rows.Get()->IsEOF(); rows.Get()->MoveNext())
        {
            const CString strWP = GetFieldString(rows.Get(), "WP");
            if (strWP.CompareNoCase("AllWP") != 0) steps.push_back(strWP);
        }
        return true;
    };
    if (!strOrderCode.IsEmpty() &&
        !read(OpenForm("SELECT WP FROM ProduceFinishDtl WHERE ProduceOrderCode=%s AND "
                       "SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND "
                       "Lot=%s ORDER BY ID",
                       {strOrderCode, line.saleCode, line.topProdCode, line.parentMateCode,
                        line.mateCode, line.lot})))
        return false;
    if (!steps.empty()) return true;
    return read(OpenForm("SELECT WP FROM WPListDtl WHERE MateCode=%s ORDER BY ID", {line.mateCode}));
}

bool SumIssuedMaterial(const CString& strOrderCode, const CString& strMateCode, double& dQty,
                       double& dValue)
{
    CFormRow sum;
    if (!sum.Open("SELECT SUM(CASE WHEN InOut.TypeCode='256' THEN -InOutDtl.Qty ELSE "
                  "InOutDtl.Qty END) AS SumOfQty, SUM(CASE WHEN InOut.TypeCode='256' THEN "
                  "-InOutDtl.Qty*InOutDtl.Price ELSE InOutDtl.Qty*InOutDtl.Price END) AS "
                  "SumOfValue FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code "
                  "WHERE InOut.Checked=1 AND InOut.TypeCode IN ('128','32768','256') AND "
                  "InOut.PageCode=%s AND InOutDtl.MateCode=%s AND InOutDtl.WP='AllWP'",
                  {strOrderCode, strMateCode}))
        return false;
    dQty = sum.IsEOF() ? 0 : sum.GetDouble("SumOfQty");
    dValue = sum.IsEOF() ? 0 : sum.GetDouble("SumOfValue");
    return true;
}

bool ReadOrderValueLeft(const CString& strOrderCode, const CString& strLeavingPage,
                        double& dLeft)
{
    CFormRow sum;
    if (!sum.Open("SELECT SUM(CASE WHEN InOut.TypeCode IN ('128','32768','512') THEN "
                  "InOutDtl.Qty*InOutDtl.Price ELSE -InOutDtl.Qty*InOutDtl.Price END) AS "
                  "ValueLeft FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code "
                  "WHERE InOut.Checked=1 AND InOut.TypeCode IN ('128','32768','256','16','512') "
                  "AND InOut.PageCode=%s AND InOut.Code<>%s",
                  {strOrderCode, strLeavingPage}))
        return false;
    dLeft = sum.IsEOF() ? 0 : sum.GetDouble("ValueLeft");
    return true;
}

bool ReadLatestReceipt(const CString& strOrderCode, const CGoodsLine* pItem, const CString& strWP,
                       CString& strCode)
{
    strCode.Empty();
    CString strSql = "SELECT MAX(InOut.Code) AS LastCode FROM InOut INNER JOIN InOutDtl ON "
                     "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND "
                     "InOut.TypeCode='16' AND ";
    strSql += pItem ? ItemLineCondition(strOrderCode, *pItem) + " AND InOutDtl.WP=" + SqlQuote(strWP)
                    : "InOut.PageCode=" + SqlQuote(strOrderCode);
    CScopedSet last(OpenSet(strSql));
    if (!last) return false;
    if (!last.Get()->IsEOF()) strCode = GetFieldString(last.Get(), "LastCode");
    return true;
}
