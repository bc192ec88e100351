// Material column accessors and per-material rounding.
#include "common/business/MateFields.h"

#include "common/business/RowLock.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"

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

// The decimals of the material's row: 1 when read, 0 when the material
// does not exist (outputs untouched), -1 when the query failed, so that a
// read error is not taken for a setting.
int ReadDecimals(const CString& strMateCode, int& nQtyDot, int& nPriceDot)
{
    CADORecordset rs;
    CString strSql;
    strSql.Format("SELECT QtyDot,PriceDot FROM Mate WHERE Code=%s ", SqlQuote(strMateCode));
    if (!rs.Open(strSql, FALSE)) return -1;
    if (rs.IsEOF()) return 0;
    _variant_t value;
    rs.GetFieldValue("QtyDot", value, FALSE);
    nQtyDot = DecimalsValue(value);
    value = _variant_t();
    rs.GetFieldValue("PriceDot", value, FALSE);
    nPriceDot = DecimalsValue(value);
    return 1;
}

bool IsQtyDot(LPCTSTR lpszColumn)
{
    return CString(lpszColumn) == "QtyDot";
}

// The material's decimals in lpszColumn (4 when the material does not
// exist); -1 when the query failed.
int Decimals(const CString& strMateCode, LPCTSTR lpszColumn, CMateDecimals* pDecimals)
{
    if (pDecimals) return pDecimals->Get(strMateCode, lpszColumn);
    int nQtyDot = 4, nPriceDot = 4;
    if (ReadDecimals(strMateCode, nQtyDot, nPriceDot) < 0) return -1;
    return IsQtyDot(lpszColumn) ? nQtyDot : nPriceDot;
}

int RoundByDecimalsOf(const CString& strMateCode, LPCTSTR lpszColumn, double* pValue, int nMode,
                      CMateDecimals* pDecimals)
{
    const int nDecimals = Decimals(strMateCode, lpszColumn, pDecimals);
    if (nDecimals < 0) return 0;
    RoundToDecimals(pValue, nDecimals, nMode);
    return 1;
}
} // namespace

void RoundToDecimals(double* pValue, int nDecimals, int nMode)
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

int DecimalsValue(const _variant_t& value)
{
    // As an integer field is read everywhere: the small integer kinds as
    // they are, a flag as -1 or 0, anything else as 0.
    switch (value.vt)
    {
    case VT_I2:
        return value.iVal;
    case VT_I4:
        return value.lVal;
    case VT_UI1:
        return value.bVal;
    case VT_BOOL:
        return value.boolVal ? -1 : 0;
    default:
        return 0;
    }
}

int CMateDecimals::Get(const CString& strMateCode, LPCTSTR lpszColumn)
{
    if (!m_pLast || m_pLast->first != strMateCode.str())
    {
        auto it = m_entries.find(strMateCode.str());
        if (it == m_entries.end())
        {
            int nQtyDot = 4, nPriceDot = 4;
            const int nRead = ReadDecimals(strMateCode, nQtyDot, nPriceDot);
            if (nRead < 0) return -1;
            if (nRead == 0) return 4;
            it = m_entries.emplace(strMateCode.str(), CEntry{nQtyDot, nPriceDot}).first;
        }
        m_pLast = &*it;
    }
    return IsQtyDot(lpszColumn) ? m_pLast->second.nQtyDot : m_pLast->second.nPriceDot;
}

void CMateDecimals::Keep(const CString& strMateCode, int nQtyDot, int nPriceDot)
{
    m_entries[strMateCode.str()] = CEntry{nQtyDot, nPriceDot};
}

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
    // The column is a name of the code's, part of the forms (none for a
    // name that is not plain).
    const char* pszSelect = FormWithName("SELECT %s FROM Mate WHERE Code=%%s ", lpszColumn);
    if (!pszSelect) return 0;
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    CFormRow mate;
    if (!mate.Open(pszSelect, {strMateCode}, FALSE)) return 0;
    double dValue = mate.GetDouble(lpszColumn, FALSE);
    dValue = std::max(0.0, dValue + dAmount);
    return transaction.End(
               ExecuteForm(FormWithName("UPDATE Mate SET %s=%%f WHERE Code=%%s ", lpszColumn),
                           {dValue, strMateCode}))
               ? 1
               : 0;
}

int RoundByQtyDot(const CString& strMateCode, double* pValue, int nMode, CMateDecimals* pDecimals)
{
    return RoundByDecimalsOf(strMateCode, "QtyDot", pValue, nMode, pDecimals);
}

int RoundByPriceDot(const CString& strMateCode, double* pValue, int nMode, CMateDecimals* pDecimals)
{
    return RoundByDecimalsOf(strMateCode, "PriceDot", pValue, nMode, pDecimals);
}
