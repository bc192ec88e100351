// Data adjustment and contact copies.
#include "common/business/DataAdjust.h"

#include "common/business/PageTotal.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"

namespace
{
// The tables whose MateCode column holds material codes, trimmed together
// with Mate.
const char* const kMateCodeTables[] = {
    "MateLot",         "BOM",         "InOutDtl",         "OnHand",    "PODtl",
    "POMate",          "ProduceMate", "ProduceOrderDtl",  "PurcDtl",   "SaleDtl",
    "StockInOutTrans", "TransTotal",  "ProduceFinishDtl", "SalePrice", "PurcPrice",
    "ProduceOrderBOM",
};
// These three tables are also in kMateCodeTables, so TrimAllMateCodes updates each of them twice,
// once per column.
const char* const kProdCodeTables[] = {"BOM", "POMate", "ProduceOrderBOM"};

// The names become part of the SQL text as they stand, so they must be literals of the code, as
// the Recalc functions below pass them.
struct CTotalsKind
{
    const char* pszHeader;
    const char* pszDetail;
    const char* pszLinkColumn;
};

// Walks the pages and writes each total in a statement of its own, without opening a transaction
// around the run. dTotal starts anew for each page, so a page whose lines cannot be read does not
// take over the total of the page before it.
void RecalcTotals(const CTotalsKind& kind)
{
    CString strSql;
    strSql.Format("SELECT Code,Total FROM %s", kind.pszHeader);
    RecordsetPtr pHeaders = OpenSet(strSql);
    if (!pHeaders) return;
    for (; !pHeaders->IsEOF(); pHeaders->MoveNext())
    {
        const CString strCode = GetFieldString(pHeaders, "Code");
        // Lines that cannot be read (shown) count as none.
        double dTotal = 0;
        SumLineAmounts(kind.pszDetail, kind.pszLinkColumn, strCode, dTotal);
        strSql.Format("UPDATE %s SET Total=%f WHERE Code=%s", kind.pszHeader, dTotal,
                      SqlQuote(strCode));
        ExecuteSQL(strSql, FALSE);
    }
    CloseSet(pHeaders);
}

void SyncContact(const char* pszContactTable, const char* pszCodeColumn,
                 const char* pszPartnerTable, const CString& strCode)
{
    CString strSql;
    strSql.Format("Select %s,ContactName,HandPhone,EMail From %s ", pszCodeColumn, pszContactTable);
    if (!strCode.IsEmpty()) strSql.AppendFormat("WHERE %s=%s ", pszCodeColumn, SqlQuote(strCode));
    // In key order: a partner's rows follow each other (the loop takes the
    // first of each run), and the first is the same on every engine.
    strSql.AppendFormat("ORDER BY %s, ContactName", pszCodeColumn);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return;
    CString strPrevious;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strPartner = GetFieldString(pSet, pszCodeColumn);
        // With rows A/Ann, A/Bob, B/Cid the second is skipped, so A gets Ann's values and B gets
        // Cid's. strPrevious starts empty, so leading rows with an empty code are skipped too.
        if (strPartner == strPrevious) continue;
        strPrevious = strPartner;
        strSql.Format("Update %s Set ContactName=%s,HandPhone=%s,EMail=%s Where Code=%s ",
                      pszPartnerTable, SqlQuote(GetFieldString(pSet, "ContactName")),
                      SqlQuote(GetFieldString(pSet, "HandPhone")),
                      SqlQuote(GetFieldString(pSet, "EMail")), SqlQuote(strPartner));
        // Leaving by break still reaches CloseSet; partners updated earlier in the run are not put
        // back here.
        if (!ExecuteSQL(strSql)) break;
    }
    CloseSet(pSet);
}
} // namespace

int TrimFieldSpaces(LPCTSTR lpszTable, LPCTSTR lpszColumn)
{
    // A table or column name cannot be quoted like a value, so any name that is not plain returns
    // 0 before a statement is built.
    if (!SqlIsPlainName(lpszTable) || !SqlIsPlainName(lpszColumn)) return 0;
    CString strSql;
    strSql.Format("UPDATE %s SET %s=LTRIM(RTRIM(%s)) ", lpszTable, lpszColumn, lpszColumn);
    return ExecuteSQL(strSql, FALSE) ? 1 : 0;
}

int SetNullFieldZero(LPCTSTR lpszTable, LPCTSTR lpszColumn)
{
    if (!SqlIsPlainName(lpszTable) || !SqlIsPlainName(lpszColumn)) return 0;
    CString strSql;
    // The WHERE limits the update to the NULL rows, so amounts already set are not written again.
    strSql.Format("UPDATE %s SET %s=0 WHERE %s IS NULL ", lpszTable, lpszColumn, lpszColumn);
    return ExecuteSQL(strSql, FALSE) ? 1 : 0;
}

int TrimAllMateCodes()
{
    // The codes link Mate to the other tables, so they must change together: with ' A1' trimmed in
    // Mate alone, a line still holding ' A1' would no longer match it. Each early return skips
    // End(TRUE), so updates already made are not committed.
    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    if (!transaction.IsOK()) return 0;
    if (!ExecuteSQL("UPDATE Mate SET Code=LTRIM(RTRIM(Code))")) return 0;
    CString strSql;
    for (const char* pszTable : kMateCodeTables)
    {
        strSql.Format("UPDATE %s SET %s=LTRIM(RTRIM(%s))", pszTable, "MateCode", "MateCode");
        if (!ExecuteSQL(strSql)) return 0;
    }
    for (const char* pszTable : kProdCodeTables)
    {
        strSql.Format("UPDATE %s SET %s=LTRIM(RTRIM(%s))", pszTable, "ProdCode", "ProdCode");
        if (!ExecuteSQL(strSql)) return 0;
    }
    return transaction.End(TRUE);
}

void RecalcPurcTotals()
{
    // Filled by position: page table, line table, then the line column that holds the page's Code.
    RecalcTotals({"Purc", "PurcDtl", "PurcCode"});
}

void RecalcSaleTotals()
{
    RecalcTotals({"Sale", "SaleDtl", "SaleCode"});
}

void RecalcInOutTotals()
{
    RecalcTotals({"InOut", "InOutDtl", "InOutCode"});
}

void RecalcProduceOrderTotals()
{
    RecalcTotals({"ProduceOrder", "ProduceOrderDtl", "ProduceOrderCode"});
}

int SyncCustContact(const CString& strCustCode)
{
    SyncContact("CustContact", "CustCode", "Cust", strCustCode);
    return 1;
}

int SyncSuppContact(const CString& strSuppCode)
{
    SyncContact("SuppContact", "SuppCode", "Supp", strSuppCode);
    return 1;
}
