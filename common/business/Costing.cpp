// Lot and material costing.
#include "common/business/Costing.h"

#include "common/business/MateFields.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"

bool IsStepWP(const CString& strWP)
{
    return !strWP.IsEmpty() && strWP.CompareNoCase("AllWP") != 0;
}

namespace
{
double AtLeastZero(double d)
{
    return d < 0 ? 0 : d;
}

// The first row's double column of the query (0 without rows); FALSE when
// the query cannot be opened (shown).
bool QueryDouble(const CString& strSql, LPCTSTR lpszField, double& dValue)
{
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    dValue = pSet->IsEOF() ? 0.0 : GetFieldDouble(pSet, lpszField);
    CloseSet(pSet);
    return true;
}

// The same for a form and its values (see SqlForm).
bool QueryFormDouble(const char* pszForm, SqlFormValues values, LPCTSTR lpszField, double& dValue)
{
    CFormRow row;
    if (!row.Open(pszForm, values)) return false;
    dValue = row.GetDouble(lpszField);
    return true;
}

// The on-hand quantity of the cells the form's values select, split into
// the finished goods' and the step goods' (IsStepWP).
struct COnHandSplit
{
    double dFinished = 0;
    double dStep = 0;
};

bool QueryOnHandSplit(const CString& strMateCode, const CString* pLot, COnHandSplit& split)
{
    // One row a work procedure, told apart here (IsStepWP): every value of
    // the form is a marker in its WHERE, so the form is prepared once for
    // every line of a run.
    const std::shared_ptr<Recordset> pCells =
        pLot ? OpenForm("Select WP, Sum(Qty) As SumOfQty from OnHand Where MateCode=%s And "
                        "Lot=%s Group By WP ",
                        {strMateCode, *pLot})
             : OpenForm("Select WP, Sum(Qty) As SumOfQty from OnHand Where MateCode=%s Group By "
                        "WP ",
                        {strMateCode});
    if (!pCells) return false;
    split = {};
    for (; !pCells->IsEOF(); pCells->MoveNext())
        (IsStepWP(GetFieldString(pCells, "WP")) ? split.dStep : split.dFinished) +=
            GetFieldDouble(pCells, "SumOfQty");
    return true;
}

bool MateOnHandSplit(const CString& strMateCode, COnHandSplit& split)
{
    return QueryOnHandSplit(strMateCode, nullptr, split);
}

// Steps 2 to 4 of the material's recomputation, with its lots' total and
// the part of it their step goods hold known: the price is what the
// finished goods hold over their quantity.
int WriteMateCost(const CString& strMateCode, double dTotal, double dStepTotal,
                  CMateDecimals* pDecimals = nullptr, bool bKeepPriceWithoutGoods = false)
{
    COnHandSplit qty;
    if (!MateOnHandSplit(strMateCode, qty)) return 0;
    if (!RoundByQtyDot(strMateCode, &qty.dFinished, 1, pDecimals)) return 0;
    // Goods that left at a lot's cost and took the last finished unit with
    // them leave no lot figure to price by: the material keeps its last
    // price, which a later page without one of its own still values at.
    if (bKeepPriceWithoutGoods && qty.dFinished <= 0)
        return ExecuteForm("Update Mate Set Total=%f Where Code=%s ", {dTotal, strMateCode}) ? 1
                                                                                             : 0;
    const double dPrice = qty.dFinished > 0 ? (dTotal - dStepTotal) / qty.dFinished : 0;
    return ExecuteForm("Update Mate Set Total=%f, Price=%f Where Code=%s ",
                       {dTotal, dPrice, strMateCode})
               ? 1
               : 0;
}
} // namespace

int AddLotTotal(const CString& strMateCode, const CString& strLot, double dAmount,
                CMateDecimals* pDecimals, const CString& strWP)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    CFormRow lot;
    if (!lot.Open("Select * from MateLot Where MateCode=%s And Lot=%s ", {strMateCode, strLot}))
        return 0;
    double dTotal = lot.IsEOF() ? 0 : lot.GetDouble("Total");
    double dStepTotal = lot.IsEOF() ? 0 : lot.GetDouble("StepTotal");
    // The amount goes to the part the goods belong to, and only that part is
    // held at 0: the other part's value stays what its goods hold.
    if (IsStepWP(strWP))
    {
        const double dStep = AtLeastZero(dStepTotal + dAmount);
        dTotal += dStep - dStepTotal;
        dStepTotal = dStep;
    }
    else
        dTotal = dStepTotal + AtLeastZero(dTotal - dStepTotal + dAmount);

    COnHandSplit qty;
    if (!QueryOnHandSplit(strMateCode, &strLot, qty)) return 0;
    if (!RoundByQtyDot(strMateCode, &qty.dFinished, 1, pDecimals) ||
        !RoundByQtyDot(strMateCode, &qty.dStep, 1, pDecimals))
        return 0;
    const double dPrice = qty.dFinished > 0 ? (dTotal - dStepTotal) / qty.dFinished : 0;
    const double dStepPrice = qty.dStep > 0 ? dStepTotal / qty.dStep : 0;

    if (!ExecuteForm("Update MateLot Set Total=%f, Price=%f Where MateCode=%s And Lot=%s ",
                     {dTotal, dPrice, strMateCode, strLot}))
        return 0;
    // A lot that holds no step goods, nor held any, keeps its step part
    // without a statement.
    const bool bStepPart = IsStepWP(strWP) || dStepTotal != 0 || qty.dStep != 0 ||
                           (!lot.IsEOF() && lot.GetDouble("StepPrice") != 0);
    if (bStepPart &&
        !ExecuteForm("Update MateLot Set StepTotal=%f, StepPrice=%f Where MateCode=%s And Lot=%s ",
                     {dStepTotal, dStepPrice, strMateCode, strLot}))
        return 0;
    // A material cost that could not be recomputed would stay stale.
    if (!UpdateMateCostFromLots(strMateCode, pDecimals)) return 0;
    return transaction.End(TRUE);
}

int UpdateMateCostFromLots(const CString& strMateCode, CMateDecimals* pDecimals)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    CFormRow lots;
    if (!lots.Open("Select SUM(Total) As SumOfTotal, SUM(StepTotal) As SumOfStep from MateLot "
                   "Where MateCode=%s Group By MateCode ",
                   {strMateCode}))
        return 0;
    return transaction.End(WriteMateCost(strMateCode, AtLeastZero(lots.GetDouble("SumOfTotal")),
                                         lots.GetDouble("SumOfStep"), pDecimals));
}

int UpdateMateTotalFromPrice(const CString& strMateCode)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    double dPrice = 0, dStepTotal = 0;
    COnHandSplit qty;
    if (!QueryDouble("Select Price from Mate Where Code=" + SqlQuote(strMateCode) + " ", "Price",
                     dPrice) ||
        !QueryFormDouble("Select SUM(StepTotal) As SumOfStep from MateLot Where MateCode=%s "
                         "Group By MateCode ",
                         {strMateCode}, "SumOfStep", dStepTotal) ||
        !MateOnHandSplit(strMateCode, qty))
        return 0;
    CString strSql;
    strSql.Format("Update Mate Set Total=%f Where Code=%s ",
                  AtLeastZero(dPrice * qty.dFinished + dStepTotal), SqlQuote(strMateCode));
    return transaction.End(ExecuteSQL(strSql)) ? 1 : 0;
}

int UpdateAllMateCostsFromLots()
{
    RecordsetPtr pSet = OpenSet("Select MateCode, SUM(Total) As SumOfTotal, SUM(StepTotal) As "
                                "SumOfStep from MateLot Group By MateCode ORDER BY MateCode ");
    if (!pSet) return 0;
    int nResult = 1;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strMateCode = GetFieldString(pSet, "MateCode");
        const double dTotal = AtLeastZero(GetFieldDouble(pSet, "SumOfTotal"));
        const double dStepTotal = GetFieldDouble(pSet, "SumOfStep");
        CWriteTransaction transaction;
        if (!transaction.IsOK() || !LockMateRow(strMateCode) ||
            !transaction.End(WriteMateCost(strMateCode, dTotal, dStepTotal)))
        {
            nResult = 0;
            break;
        }
    }
    CloseSet(pSet);
    return nResult;
}

int AddLotTotalAtPrice(const CString& strMateCode, const CString& strLot, double dQty,
                       MissingLot missing, const CString& strWP)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;

    CFormRow lot;
    if (!lot.Open("Select * from MateLot Where MateCode=%s And Lot=%s ", {strMateCode, strLot}))
        return 0;
    // The goods move at the lot's price, its value over its quantity as the
    // last receipt left them, so value and quantity leave (or come back)
    // together. The value is never cut at 0: a lot taken below 0 carries
    // the value that belongs to its quantity, and a later receipt or
    // uncheck meets it again. A lot registered here moves at the price its
    // new row holds; the material's row lock keeps another station from
    // registering it too. Step goods move at their own price and in their
    // own part of the value, finished goods at theirs.
    const bool bStep = IsStepWP(strWP);
    if (lot.IsEOF() && missing == MissingLot::Registered)
    {
        if (!ExecuteForm("INSERT INTO MateLot(MateCode, Lot) VALUES(%s,%s)", {strMateCode, strLot}))
            return 0;
        const BOOL bMoved =
            (!bStep || ExecuteForm("Update MateLot Set StepTotal=StepTotal+StepPrice*%f Where "
                                   "MateCode=%s And Lot=%s ",
                                   {dQty, strMateCode, strLot})) &&
            ExecuteForm(bStep ? "Update MateLot Set Total=Total+StepPrice*%f Where MateCode=%s "
                                "And Lot=%s "
                              : "Update MateLot Set Total=Total+Price*%f Where MateCode=%s And "
                                "Lot=%s ",
                        {dQty, strMateCode, strLot});
        if (!bMoved) return 0;
    }
    else if (bStep)
    {
        const double dMove = lot.GetDouble("StepPrice") * dQty;
        if (!ExecuteForm("Update MateLot Set Total=%f, StepTotal=%f Where MateCode=%s And Lot=%s ",
                         {lot.GetDouble("Total") + dMove, lot.GetDouble("StepTotal") + dMove,
                          strMateCode, strLot}))
            return 0;
    }
    else if (!ExecuteForm("Update MateLot Set Total=%f Where MateCode=%s And Lot=%s ",
                          {lot.GetDouble("Total") + lot.GetDouble("Price") * dQty, strMateCode,
                           strLot}))
        return 0;

    // The material's value stays the sum of its lots' values, and its price
    // what its finished goods hold now: goods leaving one lot at that lot's
    // cost change the material's average whenever its lots cost apart.
    CFormRow lots;
    if (!lots.Open("Select SUM(Total) As SumOfTotal, SUM(StepTotal) As SumOfStep from MateLot "
                   "Where MateCode=%s Group By MateCode ",
                   {strMateCode}))
        return 0;
    // A material without lots has no lot cost to take its price from.
    if (lots.IsEOF())
        return transaction.End(ExecuteForm("Update Mate Set Total=0 Where Code=%s ", {strMateCode}))
                   ? 1
                   : 0;
    return transaction.End(
        WriteMateCost(strMateCode, lots.GetDouble("SumOfTotal"), lots.GetDouble("SumOfStep"),
                      nullptr, true));
}

int GetLotCost(const CString& strMateCode, const CString& strLot, double& dTotal, double& dPrice)
{
    RecordsetPtr pSet = OpenSet("Select * from MateLot Where MateCode=" + SqlQuote(strMateCode) +
                                " And Lot=" + SqlQuote(strLot) + " ");
    if (!pSet) return 0;
    dTotal = GetFieldDouble(pSet, "Total");
    dPrice = GetFieldDouble(pSet, "Price");
    CloseSet(pSet);
    return 1;
}

int GetLotUnitCost(const CString& strMateCode, const CString& strLot, const CString& strWP,
                   double& dPrice)
{
    return QueryFormDouble("Select * from MateLot Where MateCode=%s And Lot=%s ",
                           {strMateCode, strLot}, IsStepWP(strWP) ? "StepPrice" : "Price", dPrice)
               ? 1
               : 0;
}

int UpdateSaleDtlCostPrice(const CString& strSaleCode, const CString& strMateCode)
{
    double dPrice = 0;
    if (!GetMateDouble(strMateCode, "Price", dPrice)) return 0;
    if (!RoundByPriceDot(strMateCode, &dPrice, 1)) return 0;
    CString strSql;
    strSql.Format("UPDATE SaleDtl SET CostPrice=%f WHERE SaleCode=%s AND MateCode=%s ", dPrice,
                  SqlQuote(strSaleCode), SqlQuote(strMateCode));
    return ExecuteSQL(strSql) ? 1 : 0;
}
