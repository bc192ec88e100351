// Page totals and the supplier contact copy.
#include "common/business/PageTotal.h"

#include "common/SqlText.h"
#include "common/business/OpenAmount.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"

#include <vector>

namespace
{
// The tables of a kind of page whose header total sums its lines.
struct CTotalTables
{
    const char* pszHeader; // keyed by Code, total in Total
    const char* pszLines;  // Qty and Price per line
    const char* pszLink;   // the lines' column holding the header's Code
};

constexpr CTotalTables kProduceOrderTotals{"ProduceOrder", "ProduceOrderDtl", "ProduceOrderCode"};
constexpr CTotalTables kPurc{"Purc", "PurcDtl", "PurcCode"};

// The sum is read in full before the UPDATE is built, so when the lines cannot be read the header
// keeps the total it had.
BOOL WriteTotal(const CTotalTables& tables, const CString& strCode)
{
    double dTotal = 0;
    if (!SumLineAmounts(tables.pszLines, tables.pszLink, strCode, dTotal)) return FALSE;
    CString strSql;
    strSql.Format("UPDATE %s SET Total=%f WHERE Code=%s ", tables.pszHeader, dTotal,
                  SqlQuote(strCode));
    return ExecuteSQL(strSql);
}

// Both public total routines end here and differ only in the table set they pass. Any failure goes
// through End(FALSE) and gives 0, so one page that fails stops the whole run.
int UpdateTotals(const CTotalTables& tables, const CString& strCode)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK()) return 0;
    // Starts with the code given; only an empty code replaces this list with the code of every
    // header row.
    std::vector<CString> codes{strCode};
    if (strCode.IsEmpty())
    {
        RecordsetPtr pSet = OpenSet(CString("SELECT Code FROM ") + tables.pszHeader);
        if (!pSet) return transaction.End(FALSE);
        // Drops the empty code put in above, which would otherwise be totalled like a page of its
        // own.
        codes.clear();
        for (; !pSet->IsEOF(); pSet->MoveNext())
            codes.push_back(GetFieldString(pSet, "Code"));
        // The codes are collected and the set closed before the first UPDATE, so no total is
        // written while the same header table is still being read.
        CloseSet(pSet);
    }
    for (const CString& str : codes)
        if (!WriteTotal(tables, str)) return transaction.End(FALSE);
    return transaction.End(TRUE) ? 1 : 0;
}
} // namespace

BOOL SumLineAmounts(LPCTSTR lpszLines, LPCTSTR lpszLink, const CString& strCode, double& dTotal)
{
    dTotal = 0;
    // Table and column names go into the statement unquoted, unlike the code, so only plain names
    // are let through. Either FALSE return leaves dTotal at 0, so a caller has to test the result
    // and not the sum.
    if (!SqlIsPlainName(lpszLines) || !SqlIsPlainName(lpszLink)) return FALSE;
    CString strSql;
    strSql.Format("SELECT Qty, Price FROM %s WHERE %s=%s ", lpszLines, lpszLink,
                  SqlQuote(strCode));
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    // Rounding comes before adding: two lines of Qty 1 and Price 0.125 give 0.13 + 0.13 = 0.26,
    // where rounding their sum would give 0.25.
    for (; !pSet->IsEOF(); pSet->MoveNext())
        dTotal += LineAmount(GetFieldDouble(pSet, "Qty"), GetFieldDouble(pSet, "Price"));
    CloseSet(pSet);
    return TRUE;
}

int UpdateProduceOrderTotal(const CString& strOrderCode)
{
    return UpdateTotals(kProduceOrderTotals, strOrderCode);
}

int RecomputePurcTotal(const CString& strPageCode)
{
    return UpdateTotals(kPurc, strPageCode);
}

int CopySuppContactToPurc(const CString& strPageCode, const CString& strSuppCode)
{
    RecordsetPtr pSet = OpenSet("Select * from Supp Where Code=" + SqlQuote(strSuppCode) + " ");
    if (!pSet) return -1;
    if (pSet->IsEOF())
    {
        CloseSet(pSet);
        return 0;
    }
    // The fields are copied out here because pSet is closed and used again for the contact query.
    const CString strShipContact = GetFieldString(pSet, "ContactName");
    const CString strTel = GetFieldString(pSet, "Tel1");
    const CString strFax = GetFieldString(pSet, "Fax");
    const CString strAddress = GetFieldString(pSet, "Address");
    CloseSet(pSet);

    pSet = OpenSet("Select SuppContact.* from SuppContact Left Join Supp On "
                   "SuppContact.SuppCode=Supp.Code Where SuppCode=" +
                   SqlQuote(strSuppCode) + " ");
    if (!pSet) return -1;
    const CString strContact = GetFieldString(pSet, "ContactName");
    CloseSet(pSet);

    CString strSql;
    // Supp supplies one address and one telephone, so each is written twice, to the page's own
    // column and to its shipping column.
    strSql.Format("UPDATE Purc SET Contact=%s,Address=%s,Tel=%s,Fax=%s,ShipContact=%s,"
                  "ShipAddress=%s,ShipTel=%s WHERE Code=%s ",
                  SqlQuote(strContact), SqlQuote(strAddress), SqlQuote(strTel), SqlQuote(strFax),
                  SqlQuote(strShipContact), SqlQuote(strAddress), SqlQuote(strTel),
                  SqlQuote(strPageCode));
    return ExecuteSQL(strSql) ? 1 : -1;
}
