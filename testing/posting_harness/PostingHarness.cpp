// The posting test harness.
#include "testing/posting_harness/PostingHarness.h"

#include "account/AccountSchema.h"
#include "common/db/SqlExec.h"
#include "platform/base/OleDateTime.h"
#include "platform/data/Connection.h"

#include <algorithm>

namespace
{
// The tables the check routines write.
const CString kPostingTables[] = {
    "Mate",
    "MateLot",
    "OnHand",
    "StockInOutTrans",
    "Sale",
    "SaleDtl",
    "Purc",
    "PurcDtl",
    "PO",
    "PODtl",
    "POMate",
    "ProduceOrder",
    "ProduceOrderDtl",
    "InOut",
    "InOutDtl",
    "Cust",
    "Supp",
    "RevAccTrans",
    "PayAccTrans",
    "PayInit",
    "PayInitDtl",
    "RevInit",
    "RevInitDtl",
    "SalePrice",
    "PurcPrice",
    "ProdRequest",
};

std::string ValueText(const _variant_t& value)
{
    if (value.IsNullOrEmpty()) return "<null>";
    if (value.vt == VT_R8 || value.vt == VT_R4)
    {
        CString str;
        // Six decimals hide the noise of binary arithmetic: 0.1 + 0.2 and 0.3 both become
        // "0.300000", while a change of 0.00001 still shows.
        str.Format("%f", static_cast<double>(value));
        return str.str();
    }
    // An array compares as present or absent, not by content: two different byte fields both read
    // "<bytes>".
    if (value.vt & VT_ARRAY) return "<bytes>";
    return static_cast<CString>(value).str();
}

// Joins the compared columns, in the order of the record, into one text such as "Code=A;
// Qty=2.000000; ". A null pSkip leaves out nothing but ID.
std::string RowText(const CSnapshotRow& row, const std::set<std::string>* pSkip)
{
    std::string text;
    for (const auto& [column, value] : row)
    {
        // Identity values are not compared: a rolled-back insert still
        // uses up its value on some engines.
        if (column == "ID" || (pSkip && pSkip->count(column))) continue;
        text += column + "=" + value + "; ";
    }
    return text;
}

std::vector<std::string> RowTexts(const std::vector<CSnapshotRow>& rows,
                                  const std::set<std::string>* pSkip)
{
    std::vector<std::string> texts;
    for (const CSnapshotRow& row : rows)
        texts.push_back(RowText(row, pSkip));
    // std::set_difference in DiffSnapshots needs sorted ranges, and sorting also makes the order
    // in which the engine returned the rows irrelevant. Equal rows all stay, so their number still
    // counts.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Runs the routine inside the transaction just begun; an exception rolls
// that transaction back and goes on to the test.
int CallInOpenTransaction(CheckRoutine pfnRoutine, LPCTSTR lpszTable, const CString& strPageCode,
                          int nDirection)
{
    try
    {
        return pfnRoutine(lpszTable, strPageCode, nDirection);
    }
    catch (...)
    {
        // The callers' own RollbackTrans calls are passed over once the exception leaves this
        // function, so the transaction has to end here.
        RollbackTrans();
        throw;
    }
}
} // namespace

_variant_t FixturePageDate()
{
    return _variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt);
}

int RunInTransaction(CheckRoutine pfnRoutine, LPCTSTR lpszTable, const CString& strPageCode,
                     int nDirection)
{
    if (BeginTrans() == 0) return 0;
    const int nResult = CallInOpenTransaction(pfnRoutine, lpszTable, strPageCode, nDirection);
    // Any result but 0 is committed, and a failed commit turns into 0, so a non-zero return means
    // the changes were committed.
    if (nResult == 0)
        RollbackTrans();
    else if (FAILED(CommitTrans()))
        return 0;
    return nResult;
}

CTableSnapshot SnapshotTables(const ConnectionPtr& pConnection)
{
    return SnapshotTables(pConnection, CAccountSchema::GetFixedTableNames());
}

CTableSnapshot SnapshotTables(const ConnectionPtr& pConnection, const std::vector<CString>& tables)
{
    CTableSnapshot snapshot;
    for (const CString& strTable : tables)
    {
        Recordset rs;
        rs.Open("SELECT * FROM " + strTable, pConnection);
        // Indexing creates the entry even when the table has no rows. DiffSnapshots walks the
        // tables of its first snapshot, so without the entry it would miss rows added to a table
        // that began empty.
        std::vector<CSnapshotRow>& rows = snapshot[strTable.str()];
        rows.clear();
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CSnapshotRow row;
            Fields& fields = rs.GetFields();
            for (long i = 0; i < fields.GetCount(); ++i)
                row.emplace_back(fields[i].GetName().str(), ValueText(fields[i].GetValue()));
            rows.push_back(std::move(row));
        }
    }
    return snapshot;
}

// Treats a table as a bag of row texts and lists what one side has more of than the other. A
// changed row matches nothing and gives two lines: a Qty going from 5 to 3 shows as a "-" row with
// 5.000000 and a "+" row with 3.000000. The tables of before set the scope; one found in after
// alone is not looked at.
std::string DiffSnapshots(const CTableSnapshot& before, const CTableSnapshot& after,
                          const CRoundTripExemptions& exemptions)
{
    std::string diff;
    for (const auto& [table, rowsBefore] : before)
    {
        auto itAfter = after.find(table);
        const std::vector<CSnapshotRow> none;
        const std::vector<CSnapshotRow>& rowsAfter =
            itAfter == after.end() ? none : itAfter->second;
        auto itSkip = exemptions.columns.find(table);
        const std::set<std::string>* pSkip =
            itSkip == exemptions.columns.end() ? nullptr : &itSkip->second;
        const std::vector<std::string> a = RowTexts(rowsBefore, pSkip);
        const std::vector<std::string> b = RowTexts(rowsAfter, pSkip);
        std::vector<std::string> gone, added;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
        // Only growth is forgiven: a rewritten row still shows through its old text in gone.
        if (exemptions.appendOnlyTables.count(table)) added.clear();
        for (const std::string& row : gone)
            diff += table + " - " + row + "\n";
        for (const std::string& row : added)
            diff += table + " + " + row + "\n";
    }
    return diff;
}

void PostingTest::ExpectRoundTrip(CheckRoutine pfnRoutine, LPCTSTR lpszTable,
                                  const CString& strPageCode,
                                  const CRoundTripExemptions& exemptions)
{
    const CTableSnapshot before = SnapshotTables(Conn());
    ASSERT_EQ(RunInTransaction(pfnRoutine, lpszTable, strPageCode, 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(RunInTransaction(pfnRoutine, lpszTable, strPageCode, -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn()), exemptions), "");
    // The messages streamed into the two assertions above are evaluated only when those fail, so
    // boxes shown by two successful runs are still held here and fail the test.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

void PostingTest::SetStockMeanwhile(const CString& strStock, const CString& strMateCode,
                                    const CString& strLot, double dNewQty, const CString& strWP)
{
    Recordset cell;
    cell.Open("SELECT Qty FROM OnHand WHERE StockCode=? AND MateCode=? AND Lot=? AND WP=?", Conn(),
              {_variant_t(strStock), _variant_t(strMateCode), _variant_t(strLot),
               _variant_t(strWP)});
    const double dOld =
        !cell.IsEOF() && !cell.GetCollect("Qty").IsNull() ? static_cast<double>(cell.GetCollect("Qty"))
                                                           : 0.0;
    cell.Close();
    // What is passed is the difference: with 7 in the cell, a dNewQty of 10 passes 3 and a dNewQty
    // of 4 passes -3.
    Build().StockMove("MEANWHILE", strStock, strMateCode, strLot, dNewQty - dOld, strWP,
                      "Meanwhile");
}

void PostingTest::ResetOpeningStock(const CString& strOnHandUpdate)
{
    Exec(strOnHandUpdate);
    Exec("DELETE FROM StockInOutTrans");
}

std::string PostingTest::ChangesOfRefusal(CheckRoutine pfnRoutine, LPCTSTR lpszTable,
                                          const CString& strPageCode, int nDirection)
{
    if (BeginTrans() == 0)
    {
        // The failure has to be recorded, because the "" returned next would otherwise read as a
        // refusal that changed nothing.
        ADD_FAILURE() << "no transaction";
        return "";
    }
    const CTableSnapshot before = SnapshotTables(Conn());
    const int nResult = CallInOpenTransaction(pfnRoutine, lpszTable, strPageCode, nDirection);
    const std::string changes = DiffSnapshots(before, SnapshotTables(Conn()));
    RollbackTrans();
    EXPECT_EQ(nResult, 0) << "the routine was expected to refuse";
    return changes;
}

int PostingTest::ExpectRollbackAtEveryStatement(CheckRoutine pfnRoutine, LPCTSTR lpszTable,
                                                const CString& strPageCode, int nDirection,
                                                const CRoundTripExemptions& absorbed)
{
    // RunInTransaction begins and ends its own level inside the transaction the other overload
    // opens, so even a run that commits is undone by the outer rollback.
    return ExpectRollbackAtEveryStatement(
        [&] { return RunInTransaction(pfnRoutine, lpszTable, strPageCode, nDirection); }, absorbed);
}

int PostingTest::PlaceOfStatement(const std::function<int()>& run, const char* pszStart,
                                  int nth)
{
    const CString strStart(pszStart);
    int nPlace = 0, nFound = 0, nSeen = 0;
    Connection::ObserveStatements(
        [&](const CString& strSql, const std::vector<_variant_t>&, bool)
        {
            ++nSeen;
            // ++nFound stands last so that it counts matching statements only, while nSeen counts
            // them all. For SELECT, UPDATE, UPDATE with "update" and nth 2, the third statement
            // brings nFound to 2 and nPlace becomes 3.
            if (nPlace == 0 && strSql.GetLength() >= strStart.GetLength() &&
                strSql.Left(strStart.GetLength()).CompareNoCase(strStart) == 0 && ++nFound == nth)
                nPlace = nSeen;
        });
    BeginTrans();
    run();
    RollbackTrans();
    // The observer refers to locals of this function, so it must be removed before the return, or
    // a later statement would write to variables that no longer exist.
    Connection::ObserveStatements(nullptr);
    TakeBoxes();
    return nPlace;
}

int PostingTest::ExpectRollbackAtEveryStatement(const std::function<int()>& run,
                                                const CRoundTripExemptions& absorbed)
{
    // Statements a routine may run at most: the hook armed this far cuts a
    // runaway routine short.
    constexpr int kBudget = 5000;
    TakeBoxes();
    const CTableSnapshot before = SnapshotTables(Conn());

    // An undisturbed run inside a transaction of the test's own that is
    // rolled back again: what it leaves, and how many statements it runs.
    CTableSnapshot expected;
    int nStatements = 0;
    {
        BeginTrans();
        Connection::FailStatementAfter(kBudget);
        const long long nCountBefore = Connection::StatementCount();
        const int nResult = run();
        // The statement counter counts as the hook does, so the k-th failure
        // below lands on the routine's k-th statement.
        nStatements = static_cast<int>(Connection::StatementCount() - nCountBefore);
        // Disarmed before the snapshot, whose own SELECT statements could otherwise be the ones
        // made to fail.
        Connection::FailStatementAfter(0);
        expected = SnapshotTables(Conn());
        RollbackTrans();
        // A run that returns 0 undisturbed would prove nothing below, where 0 is the answer hoped
        // for, so the property stops before the first injected failure.
        if (nResult == 0)
        {
            ADD_FAILURE() << "the routine fails without an injected failure: "
                          << ::testing::PrintToString(TakeBoxes());
            return 0;
        }
        TakeBoxes();
    }

    // The disturbed runs compare the tables the posting writes and any
    // other table the undisturbed run changed (a full snapshot per run
    // would make the property too slow to run on every routine).
    std::vector<CString> tables(std::begin(kPostingTables), std::end(kPostingTables));
    // The at() calls here and below rely on both full snapshots having an entry for each table of
    // the account, rows or not. A name in kPostingTables that GetFixedTableNames does not give
    // would make before.at() throw.
    for (const auto& [table, rows] : before)
        if (std::find(tables.begin(), tables.end(), CString(table)) == tables.end() &&
            DiffSnapshots({{table, rows}}, {{table, expected.at(table)}}) != "")
            tables.push_back(CString(table));
    CTableSnapshot beforeSome;
    for (const CString& strTable : tables)
        beforeSome[strTable.str()] = before.at(strTable.str());

    // Each disturbed run sits inside an outer transaction that is rolled
    // back, so every run starts from the same tables; the routine's caller
    // still commits or rolls back its own level.
    for (int k = 1; k <= nStatements; ++k)
    {
        BeginTrans();
        Connection::FailStatementAfter(k);
        const int nResult = run();
        Connection::FailStatementAfter(0);
        TakeBoxes();
        // Must come before the outer rollback: it shows what the run's own rollback left behind,
        // and after RollbackTrans even a run that left half its writes would look untouched.
        const CTableSnapshot after = SnapshotTables(Conn(), tables);
        RollbackTrans();
        if (nResult == 0)
        {
            EXPECT_EQ(DiffSnapshots(beforeSome, after), "") << "failed statement " << k;
        }
        else
        {
            // A failure the routine absorbs (a read whose failure cannot
            // change the outcome) must leave what an undisturbed run leaves.
            CTableSnapshot expectedSome;
            for (const CString& strTable : tables)
                expectedSome[strTable.str()] = expected.at(strTable.str());
            EXPECT_EQ(DiffSnapshots(expectedSome, after, absorbed), "")
                << "statement " << k << " failed but the routine reported success";
        }
        // Stops at the first k that breaks the property and returns it in place of the statement
        // count. HasFailure also sees failures recorded earlier in the same test, so after one of
        // those the loop ends at k = 1.
        if (::testing::Test::HasFailure()) return k;
    }
    return nStatements;
}
