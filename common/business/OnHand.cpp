// On-hand cells and the stock journal.
#include "common/business/OnHand.h"

#include "common/LanguageTable.h"
#include "common/business/RowLock.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"

namespace
{
// The cell's SELECT; FALSE (shown) when it cannot be opened.
BOOL OpenCell(CADORecordset& rs, const CString& strStock, const CString& strMateCode,
              const CString& strLot, LPCTSTR lpszColumn, const CString& strWP)
{
    CString strSql;
    strSql.Format("SELECT OnHand.MateCode,OnHand.%s FROM OnHand WHERE StockCode=%s AND "
                  "MateCode=%s AND Lot=%s AND WP=%s ",
                  lpszColumn, SqlQuote(strStock), SqlQuote(strMateCode), SqlQuote(strLot),
                  SqlQuote(strWP));
    return rs.Open(strSql, TRUE);
}
} // namespace

double GetOnHandField(const CString& strStock, const CString& strMateCode, const CString& strLot,
                      LPCTSTR lpszColumn, const CString& strWP)
{
    if (!SqlIsPlainName(lpszColumn)) return 0;
    CADORecordset rs;
    if (!OpenCell(rs, strStock, strMateCode, strLot, lpszColumn, strWP)) return 0;
    double dValue = 0;
    if (!rs.IsEOF()) rs.GetFieldValue(lpszColumn, dValue);
    return dValue;
}

int AddOnHandField(const CString& strStock, const CString& strMateCode, const CString& strLot,
                   LPCTSTR lpszColumn, double dAmount, const CString& strWP, double* pNewValue)
{
    if (!SqlIsPlainName(lpszColumn)) return 0;
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    CADORecordset rs;
    if (!OpenCell(rs, strStock, strMateCode, strLot, lpszColumn, strWP)) return 0;

    // The column is a name of the code's, part of the form.
    CString strForm;
    if (rs.IsEOF())
    {
        rs.Close();
        if (pNewValue) *pNewValue = FloatAsWritten(dAmount);
        strForm.Format("INSERT INTO OnHand(StockCode,MateCode,Lot,WP,%s) "
                       "Values(%%s,%%s,%%s,%%s,%%f)",
                       lpszColumn);
        return transaction.End(
                   ExecuteForm(strForm, {strStock, strMateCode, strLot, strWP, dAmount}))
                   ? 1
                   : 0;
    }
    double dValue = 0;
    rs.GetFieldValue(lpszColumn, dValue);
    dValue += dAmount;
    if (dValue < 0) dValue = 0;
    if (pNewValue) *pNewValue = FloatAsWritten(dValue);
    rs.Close();
    strForm.Format("UPDATE OnHand SET %s=%%f WHERE StockCode=%%s And MateCode=%%s And Lot=%%s AND "
                   "WP=%%s ",
                   lpszColumn);
    return transaction.End(ExecuteForm(strForm, {dValue, strStock, strMateCode, strLot, strWP}))
               ? 1
               : 0;
}

int PostStockTrans(const CString& strMateCode, const CString& strLot, const CString& strWP,
                   const CString& strStock, const CString& strDate, const CString& strPageCode,
                   const CString& strNote, double dInQty, double dOutQty, const CString& strInStock,
                   const CString& strOutStock, int nCheck, const double* pCellQty)
{
    const double dBalance =
        pCellQty ? *pCellQty : GetOnHandField(strStock, strMateCode, strLot, "Qty", strWP);
    CString strNotes;
    if (nCheck == 1)
    {
        strNotes = TranslateText("Check") + " " + strNote;
    }
    else
    {
        dInQty = -dInQty;
        dOutQty = -dOutQty;
        strNotes = TranslateText("Uncheck") + " " + strNote;
    }
    return ExecuteForm("INSERT INTO StockInOutTrans(MateCode, Lot, WP, StockCode, InOutDate, "
                       "InOutCode, Notes, \t\tInportQty, OutportQty, Balance, InStockCode, "
                       "OutStockCode) \t\t VALUES(%s, %s, %s, %s, %s, %s, %s, %f, %f, %f, %s, %s) ",
                       {strMateCode, strLot, strWP, strStock, strDate, strPageCode, strNotes,
                        dInQty, dOutQty, dBalance, strInStock, strOutStock})
               ? 1
               : 0;
}

int AddProdRequestLocateSrc(const CString& strSaleCode, const CString& strTopProdCode,
                            const CString& strParentMateCode, const CString& strMateCode,
                            double dAmount)
{
    return ExecuteForm("UPDATE ProdRequest SET LocateSrc=LocateSrc+(%f) \t\tWHERE SaleCode=%s AND "
                       "TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s ",
                       {dAmount, strSaleCode, strTopProdCode, strParentMateCode, strMateCode})
               ? 1
               : 0;
}
