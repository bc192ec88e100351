// The statement of one account over a range of days.
#include "common/business/Statement.h"

#include "common/business/WorkTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/data/SqlQuote.h"

namespace
{

// Turns an account's journal rows into a balance before and after a span of days plus in and out
// totals, and stores them as a single row. BuildStatement takes the work table's lock, empties the
// table, lets ComputeStatement run the text made by StatementRowsQuery, then inserts the result.
// Names are pasted into the SQL unquoted, so each of the three tests them with AllNamesPlain
// first; key values go through SqlQuote instead.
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
    // Used as an exclusive upper bound, so a row at 15:30 on the last day still counts. A last day
    // of 31 January gives 1 February.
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
    // Without keys this stays empty and the query covers the whole journal as if it were one
    // account; BuildStatement returns before that can happen.
    CString strWhere;
    for (const StatementKey& k : keys)
        strWhere += (strWhere.IsEmpty() ? " WHERE " : " AND ") + CString(k.pszJournalColumn) + "=" +
                    SqlQuote(k.strValue);
    // Each row moves the balance from the one the row before it (in the
    // order of writing) left to its own; the account's first row starts
    // from nothing or from what its amounts say stood before it.
    const CString strBefore = tables.start == StatementStart::Zero
                                  ? CString("0")
                                  : CString("Balance+OutportQty-InportQty");
    const CString strDate = tables.pszDateColumn;
    // With no first day nothing lies before the range: 1=0 keeps BalBefore at 0, and the range
    // then reaches back to the first row.
    const CString strBeforeRange =
        HasDay(firstDay) ? strDate + "<" + DayLiteral(firstDay) : CString("1=0");
    CString strInRange = HasDay(firstDay) ? strDate + ">=" + DayLiteral(firstDay) : CString("1=1");
    if (HasDay(lastDay)) strInRange += " AND " + strDate + "<" + DayAfterLiteral(lastDay);
    // Lag must see all of the account's rows, so the dates are tested only in the outer sums; a
    // date filter inside would hide the predecessor of the range's first row. On the account's
    // first row Lag is NULL and strBefore steps in: with Balance 130, InportQty 30 and OutportQty
    // 0, Zero gives a Move of 130, FirstRow 130-(130+0-30)=30.
    return "SELECT Sum(CASE WHEN " + strBeforeRange + " THEN Move ELSE 0 END) AS BalBefore, " +
           "Sum(CASE WHEN " + strInRange + " THEN Move ELSE 0 END) AS Moved, " + "Sum(CASE WHEN " +
           strInRange + " THEN InportQty ELSE 0 END) AS InTotal, " + "Sum(CASE WHEN " + strInRange +
           " THEN OutportQty ELSE 0 END) AS OutTotal FROM " + "(SELECT " + strDate +
           ", InportQty, OutportQty, Balance-Coalesce(Lag(Balance) OVER " + "(ORDER BY ID), " +
           strBefore + ") AS Move FROM " + tables.pszJournal + strWhere + ") Moves";
}

BOOL ComputeStatement(const StatementTables& tables, std::span<const StatementKey> keys,
                      const COleDateTime& firstDay, const COleDateTime& lastDay,
                      StatementAmounts& amounts)
{
    if (!AllNamesPlain(tables, keys)) return FALSE;
    RecordsetPtr pSet = OpenSet(StatementRowsQuery(tables, keys, firstDay, lastDay));
    if (!pSet) return FALSE;
    // Filled locally and copied at the end, so the caller's amounts stay untouched when FALSE is
    // returned.
    StatementAmounts a;
    if (!pSet->IsEOF())
    {
        a.dBalBefore = GetFieldDouble(pSet, "BalBefore");
        a.dBalAfter = a.dBalBefore + GetFieldDouble(pSet, "Moved");
        a.dInTotal = GetFieldDouble(pSet, "InTotal");
        a.dOutTotal = GetFieldDouble(pSet, "OutTotal");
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
    // Ends with TRUE so that the emptied table is committed.
    if (keys.empty()) return run.End(TRUE);

    StatementAmounts a;
    if (!ComputeStatement(tables, keys, firstDay, lastDay, a)) return run.End(FALSE);

    CString strColumns, strValues;
    for (const StatementKey& k : keys)
    {
        // Each key leaves a trailing comma, so the lists join straight onto BeginDate and its
        // value, and both keep the same key order.
        strColumns += CString(k.pszListColumn) + ",";
        strValues += SqlQuote(k.strValue) + ",";
    }
    CString strSql;
    // EndDate stores the last day itself, not the day after that the query compares with.
    strSql.Format("INSERT INTO %s(%sBeginDate,EndDate,BalBefore,BalAfter,InTotal,OutTotal) "
                  "VALUES(%s%s,%s,%s,%s,%s,%s)",
                  tables.pszWorkTable, strColumns.GetString(), strValues.GetString(),
                  DayOrNull(firstDay).GetString(), DayOrNull(lastDay).GetString(),
                  SqlNumber(a.dBalBefore).GetString(), SqlNumber(a.dBalAfter).GetString(),
                  SqlNumber(a.dInTotal).GetString(), SqlNumber(a.dOutTotal).GetString());
    if (!ExecuteSQL(strSql)) return run.End(FALSE);
    if (!run.End(TRUE)) return FALSE;
    // Handed out only after the commit, so the caller never gets amounts of a row that was rolled
    // back.
    if (pAmounts) *pAmounts = a;
    return TRUE;
}
