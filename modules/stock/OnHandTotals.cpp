// The rebuild of the on-hand work tables over all stocks.
#include "modules/stock/OnHandTotals.h"

#include "common/LanguageTable.h"
#include "common/business/WorkTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/data/SqlQuote.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

#include <unordered_map>
#include <vector>

namespace
{

// One of the two tables: its name, its fixed columns (the key columns
// first) and the grouped on-hand rows it is filled from, in key order.
struct TotalsTable
{
    const char* pszTable;
    std::vector<const char*> keyColumns;
    const char* pszKeyConstraint;
    const char* pszSource;
};

const TotalsTable kByLot = {
    "OnHandTotal",
    {"MateCode", "Lot"},
    "CONSTRAINT PK_OnHandTotal PRIMARY KEY(MateCode, Lot)",
    "SELECT MateCode,Lot,StockCode,Sum(Qty) AS SumOfQty,Sum(OnHandBad) AS SumOfBad FROM OnHand "
    "GROUP BY MateCode,Lot,StockCode ORDER BY MateCode,Lot,StockCode"};

const TotalsTable kByMaterial = {
    "OnHandTotalAll",
    {"MateCode"},
    "CONSTRAINT PK_OnHandTotalAll PRIMARY KEY(MateCode)",
    "SELECT MateCode,StockCode,Sum(Qty) AS SumOfQty,Sum(OnHandBad) AS SumOfBad FROM OnHand "
    "GROUP BY MateCode,StockCode ORDER BY MateCode,StockCode"};

CString Lower(CString str)
{
    str.MakeLower();
    return str;
}

bool IsFixedColumn(const TotalsTable& table, const CString& strCode)
{
    const CString strLower = Lower(strCode);
    for (const char* pszColumn : table.keyColumns)
        if (strLower == Lower(pszColumn)) return true;
    return strLower == "total" || strLower == "totalbad";
}

void ShowInvalidStockCode()
{
    AfxMessageBox(
        TranslateText("Error: Can't show onhand total. May be your stockcode is invalid!"), MB_OK);
}

// The stocks in ID order; FALSE when they cannot be read (shown).
BOOL ReadStocks(std::vector<CString>& codes)
{
    RecordsetPtr pSet = OpenSet("Select * from StockWorkroom Order By ID");
    if (!pSet) return FALSE;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        codes.push_back(GetFieldString(pSet, "Code"));
    CloseSet(pSet);
    return TRUE;
}

// The running group of the walk: its key texts as the last row read wrote
// them, the sums over all stocks and the sum in each stock column.
class GroupWalk
{
public:
    GroupWalk(const TotalsTable& table, const std::vector<CString>& stocks)
        : m_table(table), m_stockSums(stocks.size(), 0.0)
    {
        for (size_t i = 0; i < stocks.size(); ++i)
            m_stockIndex.emplace(Lower(stocks[i]).GetString(), i);
        CString strColumns, strMarks;
        for (const char* pszColumn : table.keyColumns)
        {
            strColumns += CString(pszColumn) + ", ";
            strMarks += "?, ";
        }
        strColumns += "Total, TotalBad";
        strMarks += "?, ?";
        for (const CString& strCode : stocks)
        {
            strColumns += ", " + StockColumnName(strCode);
            strMarks += ", ?";
        }
        m_strInsert.Format("Insert Into %s(%s) Values(%s)", table.pszTable, strColumns.GetString(),
                           strMarks.GetString());
    }

    // Adds one grouped row, first writing the group it ends; FALSE when
    // that insert failed (shown).
    BOOL Add(RecordsetPtr pSet)
    {
        std::vector<CString> key;
        for (const char* pszColumn : m_table.keyColumns)
            key.push_back(GetFieldString(pSet, pszColumn));
        if (key[0].IsEmpty()) return TRUE; // rows without a material belong to no row
        if (!m_key.empty() && !SameKey(key) && !Flush()) return FALSE;
        m_key = key;
        const double dQty = GetFieldDouble(pSet, "SumOfQty");
        m_dTotal += dQty;
        m_dBad += GetFieldDouble(pSet, "SumOfBad");
        // A stock no longer listed has no column; its quantity still counts
        // in the totals.
        const auto it = m_stockIndex.find(Lower(GetFieldString(pSet, "StockCode")).GetString());
        if (it != m_stockIndex.end()) m_stockSums[it->second] += dQty;
        return TRUE;
    }

    // Writes the last group, when there is one.
    BOOL Finish() { return m_key.empty() || Flush(); }

private:
    bool SameKey(const std::vector<CString>& key) const
    {
        for (size_t i = 0; i < key.size(); ++i)
            if (Lower(key[i]) != Lower(m_key[i])) return false;
        return true;
    }

    BOOL Flush()
    {
        std::vector<_variant_t> params;
        for (const CString& str : m_key)
            params.emplace_back(str);
        params.emplace_back(m_dTotal);
        params.emplace_back(m_dBad);
        for (double d : m_stockSums)
            params.emplace_back(d);
        const BOOL bOK = ExecuteSQL(m_strInsert, params);
        m_key.clear();
        m_dTotal = m_dBad = 0;
        std::fill(m_stockSums.begin(), m_stockSums.end(), 0.0);
        return bOK;
    }

    const TotalsTable& m_table;
    std::unordered_map<std::string, size_t> m_stockIndex; // lower-case code -> column
    CString m_strInsert;
    std::vector<CString> m_key;
    double m_dTotal = 0;
    double m_dBad = 0;
    std::vector<double> m_stockSums;
};

// Drop, create and fill inside the caller's run; FALSE after a failure
// (shown).
BOOL Rebuild(const TotalsTable& table)
{
    std::vector<CString> stocks;
    if (!ReadStocks(stocks)) return FALSE;
    for (const CString& strCode : stocks)
        if (IsFixedColumn(table, strCode))
        {
            ShowInvalidStockCode();
            return FALSE;
        }

    if (!ExecuteSQL(CString("DROP TABLE IF EXISTS ") + table.pszTable)) return FALSE;
    CString strCreate;
    strCreate.Format("CREATE TABLE %s (MateCode VARCHAR(25), ", table.pszTable);
    if (table.keyColumns.size() > 1) strCreate += "Lot VARCHAR(11), ";
    strCreate += "Total float default 0, TotalBad float default 0, ";
    for (const CString& strCode : stocks)
        strCreate += StockColumnName(strCode) + " float default 0,";
    strCreate += CString(table.pszKeyConstraint) + " )";
    if (!ExecuteSQL(strCreate, FALSE))
    {
        ShowInvalidStockCode();
        return FALSE;
    }

    RecordsetPtr pSet = OpenSet(table.pszSource);
    if (!pSet) return FALSE;
    GroupWalk walk(table, stocks);
    BOOL bOK = TRUE;
    for (; bOK && !pSet->IsEOF(); pSet->MoveNext())
        bOK = walk.Add(pSet);
    CloseSet(pSet);
    return bOK && walk.Finish();
}

int Build(const TotalsTable& table)
{
    CWaitCursor wait;
    CWorkTableRun run(table.pszTable);
    if (!run.IsOK()) return 0;
    return run.End(Rebuild(table)) ? 1 : 0;
}

} // namespace

CString StockColumnName(const CString& strCode)
{
    // A plain name stays bare, so it folds on PostgreSQL as the table's
    // definition folds it.
    if (SqlIsPlainName(strCode) && !SqlIsReservedWord(strCode)) return strCode;
    CString strName = strCode;
    strName.Replace("\"", "\"\"");
    return "\"" + strName + "\"";
}

int BuildOnHandTotal()
{
    return Build(kByLot);
}

int BuildOnHandTotalAll()
{
    return Build(kByMaterial);
}

void RegisterOnHandTotalBuilders()
{
    CNamedActions::Register(kBuildOnHandTotal,
                            [](const NamedActionArgs&) { return BuildOnHandTotal(); });
    CNamedActions::Register(kBuildOnHandTotalAll,
                            [](const NamedActionArgs&) { return BuildOnHandTotalAll(); });
}
