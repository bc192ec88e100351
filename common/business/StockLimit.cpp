// The rebuild of the stock-limit work tables.
#include "common/business/StockLimit.h"

#include "common/business/WorkTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/WaitCursor.h"

namespace
{
// Refills one of four work tables with materials, their limit and their main-stock quantity.
// RebuildStockLimitTable looks up the table's row in kLists, takes the lock through CWorkTableRun
// and passes FillTable's result to End, which commits or rolls back.
struct CStockLimitList
{
    StockLimitTable table;
    const char* pszTable;
    const char* pszLimit; // Mate's limit column, and the work table's
    const char* pszHaving;
};

constexpr CStockLimitList kLists[] = {
    {StockLimitTable::MateNotEnough, "MateNotEnough", "LeastQty",
     "Having (Mate.IsVirtualMate=0 AND (Mate.LeastQty>0))"},
    {StockLimitTable::ProdNotEnough, "ProdNotEnough", "LeastQty",
     "Having (Mate.IsVirtualMate=0 AND Mate.LeastQty>0)"},
    {StockLimitTable::MateOverflow, "MateOverflow", "LargestQty",
     "Having (Mate.IsVirtualMate=0 AND (Mate.LargestQty>0))"},
    {StockLimitTable::ProdOverflow, "ProdOverflow", "LargestQty",
     "Having (Mate.IsVirtualMate=0 AND Mate.LargestQty>0)"},
};

const CStockLimitList& ListOf(StockLimitTable table)
{
    // A value without a row in kLists falls back to the first entry, MateNotEnough.
    for (const CStockLimitList& list : kLists)
        if (list.table == table) return list;
    return kLists[0];
}

BOOL FillTable(const CStockLimitList& list)
{
    CString strSql;
    // The stock code belongs in the join condition: in a WHERE it would drop materials without
    // OnHand rows. The limit and IsVirtualMate are grouped because the Having clause tests them.
    strSql.Format("SELECT Mate.Code, Mate.%s, Sum(OnHand.Qty) As OnHandInMainStock  FROM Mate Left "
                  "Join OnHand On (Mate.Code=OnHand.MateCode AND "
                  "Mate.StockCode=OnHand.StockCode)  Group By Mate.Code, Mate.%s, "
                  "Mate.IsVirtualMate %s",
                  list.pszLimit, list.pszLimit, list.pszHaving);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    BOOL bOK = ExecuteSQL(CString("Delete from ") + list.pszTable);
    // The first failed statement ends the loop, and the set is still closed before FALSE goes back
    // to roll the deletion back too.
    for (; bOK && !pSet->IsEOF(); pSet->MoveNext())
    {
        strSql.Format("Insert Into %s(MateCode,%s,OnHandInMainStock) Values(%s,%f,%f)",
                      list.pszTable, list.pszLimit, SqlQuote(GetFieldString(pSet, "Code")),
                      GetFieldDouble(pSet, list.pszLimit),
                      GetFieldDouble(pSet, "OnHandInMainStock"));
        bOK = ExecuteSQL(strSql);
    }
    CloseSet(pSet);
    return bOK;
}
} // namespace

BOOL RebuildStockLimitTable(StockLimitTable table)
{
    CWaitCursor wait;
    const CStockLimitList& list = ListOf(table);
    CWorkTableRun run(list.pszTable);
    if (!run.IsOK()) return FALSE;
    return run.End(FillTable(list));
}
