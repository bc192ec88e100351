// Readers of what a produce order's checked pages carried.
#include "posting/ValueThroughProduction.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/business/Costing.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/StockIssue.h"

#include <algorithm>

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

bool ReadItemReceivedQty(const CString& strOrderCode, const CGoodsLine& line, double& dQty)
{
    double dReceived = 0, dReturned = 0, dValue = 0;
    if (!SumItemLines(strOrderCode, line, line.wp, kReceiptKinds, dReceived, dValue) ||
        !SumItemLines(strOrderCode, line, line.wp, "'512','131072'", dReturned, dValue))
        return false;
    dQty = dReceived - dReturned;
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
                  "WHERE InOut.Checked=1 AND InOut.TypeCode IN ('128','32768','1024','256') AND "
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
    if (!sum.Open("SELECT SUM(CASE WHEN InOut.TypeCode IN ('128','32768','1024','512','131072') "
                  "THEN InOutDtl.Qty*InOutDtl.Price WHEN InOut.TypeCode='65536' THEN "
                  "-InOutDtl.MateValue ELSE -InOutDtl.Qty*InOutDtl.Price END) AS ValueLeft FROM "
                  "InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                  "InOut.Checked=1 AND InOut.TypeCode IN "
                  "('128','32768','1024','512','131072','256','16','65536') AND InOut.PageCode=%s "
                  "AND InOut.Code<>%s",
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
                     "InOut.TypeCode IN ('16','65536') AND ";
    strSql += pItem ? ItemLineCondition(strOrderCode, *pItem) + " AND InOutDtl.WP=" + SqlQuote(strWP)
                    : "InOut.PageCode=" + SqlQuote(strOrderCode);
    CScopedSet last(OpenSet(strSql));
    if (!last) return false;
    if (!last.Get()->IsEOF()) strCode = GetFieldString(last.Get(), "LastCode");
    return true;
}

bool ReadOrderFinished(const CString& strOrderCode, bool& bFinished)
{
    bFinished = false;
    CFormRow order;
    if (!order.Open("SELECT Checked FROM ProduceOrder WHERE Code=%s", {strOrderCode})) return false;
    bFinished = !order.IsEOF() && order.GetDouble("Checked") == 2;
    return true;
}

bool ReadPageValue(const CString& strPageCode, double& dValue)
{
    CFormRow page;
    if (!page.Open("SELECT SUM(Qty*Price) AS PageValue FROM InOutDtl WHERE InOutCode=%s",
                   {strPageCode}))
        return false;
    dValue = page.IsEOF() ? 0 : page.GetDouble("PageValue");
    return true;
}

int TestProductionKeepsValue(const CCheckFrame& frame, const CString& strOrderCode,
                             double dPageBefore, double dPageAfter)
{
    if (strOrderCode.IsEmpty() || dPageAfter >= dPageBefore - 0.005) return 1;
    double dLeft = 0;
    if (!ReadOrderValueLeft(strOrderCode, frame.Code(), dLeft)) return frame.FailAlone();
    if (dLeft + dPageAfter >= -0.005) return 1;
    CString strReceipt;
    if (!ReadLatestReceipt(strOrderCode, nullptr, CString(), strReceipt)) return frame.FailAlone();
    CString strText;
    if (strReceipt.IsEmpty())
        strText.Format(TranslateText("Page(%s): the order %s's issues have carried in less value "
                                     "than this page gives back.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString());
    else
        strText.Format(TranslateText("Page(%s): the finished-goods receipt %s has brought the "
                                     "value of these goods in. Uncheck it first.")
                           .GetString(),
                       frame.Code().GetString(), strReceipt.GetString());
    return frame.Refuse(strText);
}

int TestOrderStillOpen(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (strOrderCode.IsEmpty()) return 1;
    bool bFinished = false;
    if (!ReadOrderFinished(strOrderCode, bFinished)) return frame.FailAlone();
    if (!bFinished) return 1;
    CString strText;
    strText.Format(TranslateText("Page(%s): the order %s is finished, all its goods have come "
                                 "in. Uncheck its last receipt first.")
                       .GetString(),
                   frame.Code().GetString(), strOrderCode.GetString());
    return frame.Refuse(strText);
}

namespace
{
// What one unit of a material of the bill is worth in the order's goods:
// what the order's checked takes carried of it (their lines' value over
// their quantity, less returns). A material nothing was issued for adds
// nothing: goods are never valued from materials that did not go in. A
// receipt without an order is valued at the material's current unit cost.
bool ReadBomMaterialCost(const CString& strOrderCode, const CString& strMateCode,
                         double dMatePrice, double& dCost, double& dIssued)
{
    dCost = 0;
    dIssued = 0;
    if (strOrderCode.IsEmpty())
    {
        dCost = dMatePrice;
        return true;
    }
    double dValue = 0;
    if (!SumIssuedMaterial(strOrderCode, strMateCode, dIssued, dValue)) return false;
    if (dIssued > 0 && dValue > 0) dCost = dValue / dIssued;
    return true;
}

// Notes the goods when the order's takes carried in less of them than the
// receipts need (the first such goods only).
void NoteShortGoods(CReceiptNeed& need, const CString& strGoods, double dTaken, double dNeeded)
{
    if (!need.strShortGoods.IsEmpty() || dNeeded <= 0 || !QtyExceeds(dNeeded, dTaken)) return;
    need.strShortGoods = strGoods;
    need.dTaken = dTaken;
    need.dNeeded = dNeeded;
}
} // namespace

bool ReadReceiptNeed(const CString& strOrderCode, const CGoodsLine& line, double dReceivedQty,
                     CReceiptNeed& need)
{
    need = CReceiptNeed{};
    double& dCost = need.dUnitCost;
    std::vector<CString> steps;
    if (!ReadItemSteps(strOrderCode, line, steps)) return false;
    const bool bFinished = line.wp.CompareNoCase("AllWP") == 0;
    int nStep = -1;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == line.wp) nStep = static_cast<int>(i);
    if (bFinished && !steps.empty()) nStep = static_cast<int>(steps.size()) - 1;
    const bool bLastStep = nStep == static_cast<int>(steps.size()) - 1;
    auto ownsBomLine = [&](const CString& strBomWP)
    {
        if (nStep < 0) return bFinished || strBomWP == line.wp;
        if (strBomWP == steps[nStep]) return true;
        if (!bLastStep) return false;
        for (const CString& strStep : steps)
            if (strStep == strBomWP) return false;
        return true;
    };
    CScopedSet bom(OpenForm("SELECT BOM.WP, BOM.MateCode, Sum(BOM.Qty*(1+BOM.WasteRate/100)) AS "
                            "Need, MAX(Mate.Price) AS MatePrice FROM BOM LEFT JOIN Mate ON "
                            "BOM.MateCode = Mate.Code WHERE BOM.ProdCode=%s GROUP BY BOM.WP, "
                            "BOM.MateCode",
                            {line.mateCode}));
    if (!bom) return false;
    for (; !bom.Get()->IsEOF(); bom.Get()->MoveNext())
    {
        if (!ownsBomLine(GetFieldString(bom.Get(), "WP"))) continue;
        const CString strMateCode = GetFieldString(bom.Get(), "MateCode");
        const double dNeed = GetFieldDouble(bom.Get(), "Need");
        double dMateCost = 0, dIssued = 0;
        if (!ReadBomMaterialCost(strOrderCode, strMateCode, GetFieldDouble(bom.Get(), "MatePrice"),
                                 dMateCost, dIssued))
            return false;
        dCost += dNeed * dMateCost;
        if (!strOrderCode.IsEmpty()) NoteShortGoods(need, strMateCode, dIssued, dNeed * dReceivedQty);
    }
    if (nStep <= 0 || strOrderCode.IsEmpty()) return true;
    double dQty = 0, dValue = 0;
    if (!SumItemLines(strOrderCode, line, steps[nStep - 1], kTakeKinds, dQty, dValue))
        return false;
    if (dQty > 0) dCost += dValue / dQty;
    return true;
}

bool ReadReceivedValue(const CString& strOrderCode, const CString& strPageCode,
                       const CGoodsLine& line, double dUnitCost, double dPageValue,
                       double& dValue)
{
    dValue = dUnitCost * line.qty;
    if (strOrderCode.IsEmpty() || line.qty <= 0) return true;
    double dLeft = 0;
    bool bFinished = false;
    if (!ReadOrderValueLeft(strOrderCode, strPageCode, dLeft) ||
        !ReadOrderFinished(strOrderCode, bFinished))
        return false;
    dLeft = std::max(0.0, dLeft - dPageValue);
    if ((bFinished && line.wp.CompareNoCase("AllWP") == 0) || dValue > dLeft) dValue = dLeft;
    return true;
}

int RefuseIssueFirst(const CCheckFrame& frame, const CReceiptNeed& need)
{
    CString strText;
    strText.Format(TranslateText("Page(%s): its goods need %s of %s, and the order's issues have "
                                 "carried in %s. Issue them first.")
                       .GetString(),
                   frame.Code().GetString(), QtyText(need.dNeeded).GetString(),
                   need.strShortGoods.GetString(), QtyText(need.dTaken).GetString());
    return frame.Refuse(strText);
}

int MoveReturnedGoodsValue(const CCheckFrame& frame, const CGoodsLine& line)
{
    if (frame.Direction() == 1)
        return AddLotTotalAtPrice(line.mateCode, line.lot, -line.qty) &&
                       PriceLineAtLotCost(frame, line.mateCode, line.lot, line.wp)
                   ? 1
                   : 0;
    return AddLotTotal(line.mateCode, line.lot, line.qty * line.price, &frame.Decimals());
}

int TestReturnStillNeeded(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (frame.Direction() != -1) return 1;
    double dPageValue = 0;
    if (!ReadPageValue(frame.Code(), dPageValue)) return frame.FailAlone();
    return TestProductionKeepsValue(frame, strOrderCode, dPageValue, 0);
}
