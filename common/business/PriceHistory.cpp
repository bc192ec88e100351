// Purchase and sale price histories.
#include "common/business/PriceHistory.h"

#include "common/db/SqlExec.h"

int AddPurcPriceHistory(const CString& strMateCode, const CString& strSuppCode,
                        const CString& strDate, double dQty, double dPrice, const CString& strNote,
                        int nRecord)
{
    // Returning 1 lets a caller treat a line that is not to be recorded as a success.
    if (nRecord == 0) return 1;
    CString strSql;
    strSql.Format("INSERT INTO PurcPrice(MateCode, SuppCode, PurcDate, Qty, Price, Notes) "
                  "VALUES(%s,%s, %s, %f, %f, %s)",
                  SqlQuote(strMateCode), SqlQuote(strSuppCode), SqlQuote(strDate), dQty, dPrice,
                  SqlQuote(strNote));
    // The history row goes in first, so a failed insert leaves the material's last purchase as it
    // was. A 0 from the second statement comes after that insert, so undoing both is up to the
    // caller's transaction.
    if (!ExecuteSQL(strSql)) return 0;
    // No dates are compared: the purchase recorded last wins, even when its date is earlier than
    // the one Mate holds.
    strSql.Format("UPDATE Mate SET LastSuppCode=%s,LastPurcDate=%s,LastPurcPrice=%f WHERE Code=%s ",
                  SqlQuote(strSuppCode), SqlQuote(strDate), dPrice, SqlQuote(strMateCode));
    return ExecuteSQL(strSql) ? 1 : 0;
}

int AddSalePriceHistory(const CString& strMateCode, const CString& strCustCode,
                        const CString& strDate, double dQty, double dPrice, const CString& strNote,
                        int nRecord)
{
    if (nRecord == 0) return 1;
    CString strSql;
    strSql.Format("INSERT INTO SalePrice(MateCode, CustCode, SaleDate, Qty, Price, Notes) "
                  "VALUES(%s,%s, %s, %f, %f, %s)",
                  SqlQuote(strMateCode), SqlQuote(strCustCode), SqlQuote(strDate), dQty, dPrice,
                  SqlQuote(strNote));
    // Unlike a purchase, a sale leaves the Mate row untouched, so this one insert decides the
    // result.
    return ExecuteSQL(strSql) ? 1 : 0;
}
