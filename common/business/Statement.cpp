// The statement of one account over a range of days.
#include "common/business/Statement.h"

#include "common/business/WorkTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/Variant.h"
#include "platform/data/SqlQuote.h"

namespace
{

bool AllNamesPlain(const StatementTables& tables, std::span<const StatementKey> keys)
{
    if (!SqlIsPlainName(tables.pszJournal) || !SqlIsPlainName(tables.pszDateColumn) ||
        !SqlIsPlainName(tables.pszWorkTable))
        return false;
    for (const StatementKey& k : keys)
        if (!SqlIsPlainName(k.pszJournalColumn) || !SqlIsPlainName(k.pszListColumn)) return false;
    return true;
}

// Midnight of the day, as the ISO date literal both providers compare
// their date columns with.
CString DayLiteral(const COleDateTime& day)
{
    const COleDateTime midnight(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
    return SqlQuote(FormatIsoDateText(midnight.m_dt));
}

CString DayAfterLiteral(const COleDateTime& day)
{
    const COleDateTime midnight(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
    return SqlQuote(FormatIsoDateText((midnight + COleDateTimeSpan(1, 0, 0, 0)).m_dt));
}

bool HasDay(const COleDateTime& day)
{
    return day.GetStatus() == COleDateTime::valid;
}

// The day's literal, or NULL for an open end.
CString DayOrNull(const COleDateTime& day)
{
    return HasDay(day) ? DayLiteral(day) : CString("NULL");
}

} // namespace

CString StatementRowsQuery(const StatementTables& tables, std::span<const StatementKey> keys,
                           const COleDateTime& firstDay, const COleDateTime& lastDay)
{
    if (!AllNamesPlain(tables, keys)) return CString();
    CString strWhere;
    auto add = [&strWhere](const CString& strCondition)
    { strWhere += (strWhere.IsEmpty() ? " WHERE " : " AND ") + strCondition; };
    if (HasDay(firstDay))
        add(CString(tables.pszDateColumn) + ">=" + DayLiteral(firstDay));
    if (HasDay(lastDay))
        add(CString(tables.pszDateColumn) + "<" + DayAfterLiteral(lastDay));
    for (const StatementKey& k : keys)
        add(CString(k.pszJournalColumn) + "=" + SqlQuote(k.strValue));
    return CString("SELECT InportQty, OutportQty, Balance FROM ") + tables.pszJournal + strWhere +
           " ORDER BY ID";
}

BOOL ComputeStatement(const StatementTables& tables, std::span<const StatementKey> keys,
                      const COleDateTime& firstDay, const COleDateTime& lastDay,
                      StatementAmounts& amounts)
{
    if (!AllNamesPlain(tables, keys)) return FALSE;
    RecordsetPtr pSet = OpenSet(StatementRowsQuery(tables, keys, firstDay, lastDay));
    if (!pSet) return FALSE;
    // Each value is read by its column's place in the query, not found by
    // name on every row.
    auto read = [&pSet](long nColumn, LPCTSTR lpszName)
    {
        return GetFieldDouble(
            [&]() -> const _variant_t*
            { return pSet->IsEOF() ? nullptr : &pSet->GetFields().GetItem(nColumn).GetValue(); },
            lpszName);
    };
    StatementAmounts a;
    for (bool bFirst = true; !pSet->IsEOF(); pSet->MoveNext(), bFirst = false)
    {
        const double dIn = read(0, "InportQty");
        const double dOut = read(1, "OutportQty");
        const double dBalance = read(2, "Balance");
        if (bFirst) a.dBalBefore = dOut + dBalance - dIn;
        a.dInTotal += dIn;
        a.dOutTotal += dOut;
        a.dBalAfter = dBalance;
    }
    CloseSet(pSet);
    amounts = a;
    return TRUE;
}

BOOL BuildStatement(const StatementTables& tables, std::span<const StatementKey> keys,
                    const COleDateTime& firstDay, const COleDateTime& lastDay,
                    StatementAmounts* pAmounts)
{
    if (!AllNamesPlain(tables, keys)) return FALSE;
    CWorkTableRun run(tables.pszWorkTable);
    if (!run.IsOK()) return FALSE;
    if (!ExecuteSQL(CString("DELETE FROM ") + tables.pszWorkTable)) return run.End(FALSE);
    if (keys.empty()) return run.End(TRUE);

    StatementAmounts a;
    if (!ComputeStatement(tables, keys, firstDay, lastDay, a)) return run.End(FALSE);

    CString strColumns, strValues;
    for (const StatementKey& k : keys)
    {
        strColumns += CString(k.pszListColumn) + ",";
        strValues += SqlQuote(k.strValue) + ",";
    }
    CString strSql;
    strSql.Format("INSERT INTO %s(%sBeginDate,EndDate,BalBefore,BalAfter,InTotal,OutTotal) "
                  "VALUES(%s%s,%s,%s,%s,%s,%s)",
                  tables.pszWorkTable, strColumns.GetString(), strValues.GetString(),
                  DayOrNull(firstDay).GetString(), DayOrNull(lastDay).GetString(),
                  SqlNumber(a.dBalBefore).GetString(), SqlNumber(a.dBalAfter).GetString(),
                  SqlNumber(a.dInTotal).GetString(), SqlNumber(a.dOutTotal).GetString());
    if (!ExecuteSQL(strSql)) return run.End(FALSE);
    if (!run.End(TRUE)) return FALSE;
    if (pAmounts) *pAmounts = a;
    return TRUE;
}
