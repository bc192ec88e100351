// Lot and material costing.
#include "common/business/Costing.h"

#include "common/business/MateFields.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"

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

bool MateOnHandQty(const CString& strMateCode, double& dQty)
{
    return QueryFormDouble("Select Sum(Qty) As SumOfQty from OnHand Where MateCode=%s Group By "
                           "MateCode ",
                           {strMateCode}, "SumOfQty", dQty);
}

// Steps 2 to 4 of the material's recomputation, with its lots' total known.
int WriteMateCost(const CString& strMateCode, double dTotal, CMateDecimals* pDecimals = nullptr)
{
    double dQty = 0;
    if (!MateOnHandQty(strMateCode, dQty)) return 0;
    if (!RoundByQtyDot(strMateCode, &dQty, 1, pDecimals)) return 0;
    const double dPrice = dQty > 0 ? dTotal / dQty : 0;
    return ExecuteForm("Update Mate Set Total=%f, Price=%f Where Code=%s ",
                       {dTotal, dPrice, strMateCode})
               ? 1
               : 0;
}
} // namespace

int AddLotTotal(const CString& strMateCode, const CString& strLot, double dAmount,
                CMateDecimals* pDecimals)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    double dTotal = 0;
    if (!QueryFormDouble("Select * from MateLot Where MateCode=%s And Lot=%s ",
                         {strMateCode, strLot}, "Total", dTotal))
        return 0;
    dTotal = AtLeastZero(dTotal + dAmount);

    double dQty = 0;
    if (!QueryFormDouble("Select Sum(Qty) As SumOfQty from OnHand Where MateCode=%s And Lot=%s "
                         "Group By MateCode,Lot ",
                         {strMateCode, strLot}, "SumOfQty", dQty))
        return 0;
    if (!RoundByQtyDot(strMateCode, &dQty, 1, pDecimals)) return 0;
    const double dPrice = dQty > 0 ? dTotal / dQty : 0;

    if (!ExecuteForm("Update MateLot Set Total=%f, Price=%f Where MateCode=%s And Lot=%s ",
                     {dTotal, dPrice, strMateCode, strLot}))
        return 0;
    // A material cost that could not be recomputed would stay stale.
    if (!UpdateMateCostFromLots(strMateCode, pDecimals)) return 0;
    return transaction.End(TRUE);
}

int UpdateMateCostFromLots(const CString& strMateCode, CMateDecimals* pDecimals)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    double dTotal = 0;
    if (!QueryFormDouble("Select SUM(Total) As SumOfTotal from MateLot Where MateCode=%s Group "
                         "By MateCode ",
                         {strMateCode}, "SumOfTotal", dTotal))
        return 0;
    return transaction.End(WriteMateCost(strMateCode, AtLeastZero(dTotal), pDecimals));
}

int UpdateMateTotalFromPrice(const CString& strMateCode)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    double dPrice = 0, dQty = 0;
    if (!QueryDouble("Select Price from Mate Where Code=" + SqlQuote(strMateCode) + " ", "Price",
                     dPrice) ||
        !MateOnHandQty(strMateCode, dQty))
        return 0;
    CString strSql;
    strSql.Format("Update Mate Set Total=%f Where Code=%s ", AtLeastZero(dPrice * dQty),
                  SqlQuote(strMateCode));
    return transaction.End(ExecuteSQL(strSql)) ? 1 : 0;
}

int UpdateAllMateCostsFromLots()
{
    RecordsetPtr pSet = OpenSet("Select MateCode, SUM(Total) As SumOfTotal from MateLot Group By "
                                "MateCode ORDER BY MateCode ");
    if (!pSet) return 0;
    int nResult = 1;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strMateCode = GetFieldString(pSet, "MateCode");
        const double dTotal = AtLeastZero(GetFieldDouble(pSet, "SumOfTotal"));
        CWriteTransaction transaction;
        if (!transaction.IsOK() || !LockMateRow(strMateCode) ||
            !transaction.End(WriteMateCost(strMateCode, dTotal)))
        {
            nResult = 0;
            break;
        }
    }
    CloseSet(pSet);
    return nResult;
}

int AddLotTotalAtPrice(const CString& strMateCode, const CString& strLot, double dQty,
                       MissingLot missing)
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
    // registering it too.
    if (lot.IsEOF() && missing == MissingLot::Registered)
    {
        if (!ExecuteForm("INSERT INTO MateLot(MateCode, Lot) VALUES(%s,%s)",
                         {strMateCode, strLot}) ||
            !ExecuteForm("Update MateLot Set Total=Total+Price*%f Where MateCode=%s And Lot=%s ",
                         {dQty, strMateCode, strLot}))
            return 0;
    }
    else if (!ExecuteForm("Update MateLot Set Total=%f Where MateCode=%s And Lot=%s ",
                          {lot.GetDouble("Total") + lot.GetDouble("Price") * dQty, strMateCode,
                           strLot}))
        return 0;

    // The material's value stays the sum of its lots' values, whatever the
    // lot's price and the material's differ by.
    double dMateTotal = 0;
    if (!QueryFormDouble("Select SUM(Total) As SumOfTotal from MateLot Where MateCode=%s Group "
                         "By MateCode ",
                         {strMateCode}, "SumOfTotal", dMateTotal))
        return 0;
    return transaction.End(
               ExecuteForm("Update Mate Set Total=%f Where Code=%s ", {dMateTotal, strMateCode}))
               ? 1
               : 0;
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
