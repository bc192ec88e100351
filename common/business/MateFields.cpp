// Material column accessors and per-material rounding.
#include "common/business/MateFields.h"

#include "common/business/RowLock.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"

#include <algorithm>
#include <cmath>

namespace
{
// Opens "SELECT column FROM Mate WHERE Code=..." without showing errors;
// TRUE when a row came back.
BOOL OpenMateColumn(CADORecordset& rs, const CString& strMateCode, LPCTSTR lpszColumn)
{
    if (!SqlIsPlainName(lpszColumn)) return FALSE;
    CString strSql;
    strSql.Format("SELECT %s FROM Mate WHERE Code=%s ", lpszColumn, SqlQuote(strMateCode));
    return rs.Open(strSql, FALSE) && !rs.IsEOF();
}

// The material's decimals in lpszColumn (4 when the material does not
// exist); -1 when the query failed, so that a read error is not taken for
// a setting.
int Decimals(const CString& strMateCode, LPCTSTR lpszColumn)
{
    CADORecordset rs;
    CString strSql;
    strSql.Format("SELECT QtyDot,PriceDot FROM Mate WHERE Code=%s ", SqlQuote(strMateCode));
    if (!rs.Open(strSql, FALSE)) return -1;
    if (rs.IsEOF()) return 4;
    int nDecimals = 0;
    rs.GetFieldValue(lpszColumn, nDecimals, FALSE);
    return nDecimals;
}

int RoundByDecimalsOf(const CString& strMateCode, LPCTSTR lpszColumn, double* pValue, int nMode)
{
    const int nDecimals = Decimals(strMateCode, lpszColumn);
    if (nDecimals < 0) return 0;
    RoundByDecimals(pValue, nDecimals, nMode);
    return 1;
}
} // namespace

int GetMateDouble(const CString& strMateCode, LPCTSTR lpszColumn, double& dValue)
{
    CADORecordset rs;
    if (!OpenMateColumn(rs, strMateCode, lpszColumn)) return 0;
    double d = 0;
    rs.GetFieldValue(lpszColumn, d, FALSE);
    dValue = d;
    return 1;
}

int GetMateBool(const CString& strMateCode, LPCTSTR lpszColumn, bool& bValue)
{
    CADORecordset rs;
    if (!OpenMateColumn(rs, strMateCode, lpszColumn)) return 0;
    bool b = false;
    rs.GetFieldValue(lpszColumn, b, FALSE);
    bValue = b;
    return 1;
}

int GetMateString(const CString& strMateCode, LPCTSTR lpszColumn, CString& strValue)
{
    CADORecordset rs;
    if (!OpenMateColumn(rs, strMateCode, lpszColumn)) return 0;
    CString str;
    rs.GetFieldValue(lpszColumn, str, "", FALSE);
    strValue = str;
    return 1;
}

int AddToMateField(const CString& strMateCode, LPCTSTR lpszColumn, double dAmount)
{
    if (!SqlIsPlainName(lpszColumn)) return 0;
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    CADORecordset rs;
    CString strSql;
    strSql.Format("SELECT %s FROM Mate WHERE Code=%s ", lpszColumn, SqlQuote(strMateCode));
    if (!rs.Open(strSql, FALSE)) return 0;
    double dValue = 0;
    if (!rs.IsEOF()) rs.GetFieldValue(lpszColumn, dValue, FALSE);
    dValue = std::max(0.0, dValue + dAmount);
    strSql.Format("UPDATE Mate SET %s=%f WHERE Code=%s ", lpszColumn, dValue,
                  SqlQuote(strMateCode));
    return transaction.End(ExecuteSQL(strSql)) ? 1 : 0;
}

void RoundByDecimals(double* pValue, int nDecimals, int nMode)
{
    if (!pValue) return;
    const double f = std::pow(10.0, nDecimals);
    double x = *pValue * f;
    if (nMode == 1)
        x += 0.5;
    else if (nMode != 0)
        x += 0.99;
    *pValue = std::floor(x) / f;
}

int RoundByQtyDot(const CString& strMateCode, double* pValue, int nMode)
{
    return RoundByDecimalsOf(strMateCode, "QtyDot", pValue, nMode);
}

int RoundByPriceDot(const CString& strMateCode, double* pValue, int nMode)
{
    return RoundByDecimalsOf(strMateCode, "PriceDot", pValue, nMode);
}
