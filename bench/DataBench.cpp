// The data layer against the engine underneath it:
// - opening a recordset of 100,000 rows of 10 columns (aim: within 2x of a
//   bare sqlite3_step loop that reads every value), and a forward walk
//   reading every field by name;
// - Filter with a LIKE criterion over the fetched rows, Find of the last row;
// - 10,000 AddNew+Update in one transaction (aim: within 3x of the same
//   INSERTs run directly on the connection).
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>

namespace
{
constexpr int kRows = 100000;
const char* const kQuery = "SELECT * FROM Mate ORDER BY ID";
// The columns of Mate in the order of its CREATE TABLE below. The walk looks each one up by name,
// so a column renamed there has to be renamed here.
const char* const kFields[] = {"ID",  "Code",  "Name",   "Spec", "Unit",
                               "Qty", "Price", "Active", "Made", "Notes"};

// One account file for the whole run, filled once.
class BenchDatabase
{
public:
    // Creates the file, fills Mate and adds an empty Ins. The inserting benchmarks write to Ins
    // only, so the reading ones find the same 100,000 rows whatever ran before them.
    BenchDatabase()
    {
        m_path = (std::filesystem::temp_directory_path() /
                  ("fabbench-" + std::to_string(::getpid()) + ".edb"))
                     .string();
        m_pConn = std::make_shared<Connection>();
        m_pConn->Create(ConnectionString());
        m_pConn->Execute(
            "CREATE TABLE Mate (ID int IDENTITY(1,1), Code VARCHAR(25), Name VARCHAR(50), "
            "Spec VARCHAR(50), Unit VARCHAR(8), Qty float default 0, Price float default 0, "
            "Active bit default 1, Made DATETIME, Notes text, CONSTRAINT PK_Mate PRIMARY KEY(Code) "
            ")");
        // One transaction spares a commit per row. It has to be committed before the bare loop
        // reads, because that loop uses a connection of its own, which would not see uncommitted
        // rows.
        m_pConn->BeginTrans();
        const std::vector<_variant_t> none;
        for (int i = 0; i < kRows; ++i)
        {
            // The values follow the column list of the INSERT below; ID is not in it and is left
            // to the identity column. Row 0 gets the code M100000 and row 99,999 the code M199999,
            // so all codes have the same length and BM_FindLastRow can name the last one. Active
            // is false in every third row, starting with row 0.
            std::vector<_variant_t> values = {
                _variant_t(CString("M") + std::to_string(100000 + i).c_str()),
                _variant_t(CString("Material number ") + std::to_string(i).c_str()),
                _variant_t("120x40 mm, painted"),
                _variant_t("pcs"),
                _variant_t(i * 0.5),
                _variant_t(12.75),
                _variant_t(i % 3 != 0),
                _variant_t::FromDate(39000.0 + i % 1000),
                _variant_t("a note of some length, as order lines have them"),
            };
            m_pConn->Execute(
                "INSERT INTO Mate (Code, Name, Spec, Unit, Qty, Price, Active, Made, Notes) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
        }
        m_pConn->CommitTrans();
        m_pConn->Execute(
            "CREATE TABLE Ins (ID int IDENTITY(1,1), Code VARCHAR(25), Name VARCHAR(50), "
            "Qty float default 0, CONSTRAINT PK_Ins PRIMARY KEY(Code) )");
    }
    ~BenchDatabase()
    {
        m_pConn->Close();
        std::filesystem::remove(m_path);
    }
    CString ConnectionString() const
    {
        return CString("Provider=SQLite;Data Source=") + m_path.c_str() + ";";
    }
    const std::string& Path() const { return m_path; }
    const ConnectionPtr& Conn() const { return m_pConn; }

private:
    std::string m_path;
    ConnectionPtr m_pConn;
};

BenchDatabase& Db()
{
    // Built at the first call and kept until exit, so the table is filled once however many
    // benchmarks read it.
    static BenchDatabase db;
    return db;
}

// The engine alone: step through the query and read every value once.
void BM_BareSqliteStepLoop(benchmark::State& state)
{
    sqlite3* db = nullptr;
    // A second, read-only connection to the same file. NOMUTEX drops SQLite's locking per
    // connection, which is allowed because a single thread uses it.
    sqlite3_open_v2(Db().Path().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    for (auto _ : state)
    {
        sqlite3_stmt* st = nullptr;
        // Prepared and finalized in every round, so compiling the query counts here as part of the
        // cost of opening it.
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        long long sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c)
            {
                // Through the value's handle, the cheapest plain way (the
                // recordset's fetch reads so too).
                sqlite3_value* const pValue = sqlite3_column_value(st, c);
                // Each value goes into the sum so that its read has a use. Numbers are added as
                // whole numbers, so 0.5 adds 0; text adds its length in bytes, so 'pcs' adds 3; a
                // NULL would add 0.
                switch (sqlite3_value_type(pValue))
                {
                case SQLITE_INTEGER:
                    sum += sqlite3_value_int64(pValue);
                    break;
                case SQLITE_FLOAT:
                    sum += static_cast<long long>(sqlite3_value_double(pValue));
                    break;
                default:
                    sum += sqlite3_value_bytes(pValue);
                    break;
                }
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareSqliteStepLoop)->Unit(benchmark::kMillisecond);

void BM_RecordsetOpen(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Declared inside the loop, so releasing the fetched rows is timed together with opening
        // them.
        Recordset rs;
        rs.Open(kQuery, Db().Conn());
        benchmark::DoNotOptimize(rs.GetRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetOpen)->Unit(benchmark::kMillisecond);

void BM_RecordsetWalkByName(benchmark::State& state)
{
    // Opened once before the loop: only the walk over rows already opened is timed, with 1,000,000
    // lookups by name in a round.
    Recordset rs;
    rs.Open(kQuery, Db().Conn());
    for (auto _ : state)
    {
        long long n = 0;
        // The previous round left the recordset at its end, so each walk has to go back to the
        // first row. Only the type tag of each value is added up, which is enough to keep the
        // reads in use.
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            for (const char* name : kFields)
                n += rs.GetCollect(name).vt;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetWalkByName)->Unit(benchmark::kMillisecond);

void BM_FilterLike(benchmark::State& state)
{
    Recordset rs;
    rs.Open(kQuery, Db().Conn());
    for (auto _ : state)
    {
        // Matches the names whose number starts with 9: 9, 90 to 99, 900 to 999 and so on up to
        // 99999, together 1 + 10 + 100 + 1,000 + 10,000 = 11,111 rows. Both SetFilter calls of a
        // round are timed.
        rs.SetFilter("Name LIKE '%number 9%'");
        benchmark::DoNotOptimize(rs.GetRecordCount());
        rs.SetFilter("");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FilterLike)->Unit(benchmark::kMillisecond);

void BM_FindLastRow(benchmark::State& state)
{
    Recordset rs;
    rs.Open(kQuery, Db().Conn());
    for (auto _ : state)
    {
        // Puts the search back at the first row, away from where the previous round's Find
        // stopped. The code sought is that of the last row filled, 100000 + 99,999.
        rs.MoveFirst();
        rs.Find("Code = 'M199999'");
        benchmark::DoNotOptimize(rs.IsEOF());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FindLastRow)->Unit(benchmark::kMillisecond);

constexpr int kInserts = 10000;

// Code, Name and Qty in that order, for both inserting benchmarks: 3 gives N3 and 4.5. The codes
// differ within a round but repeat in the next, which the primary key of Ins allows only because
// each round is rolled back.
std::vector<_variant_t> InsertValues(int i)
{
    return {_variant_t(CString("N") + std::to_string(i).c_str()), _variant_t("Inserted material"),
            _variant_t(i * 1.5)};
}

// The INSERTs alone, with bound values, in one transaction (rolled back so
// every round starts from the same table).
void BM_InsertDirect(benchmark::State& state)
{
    const ConnectionPtr& conn = Db().Conn();
    for (auto _ : state)
    {
        conn->BeginTrans();
        // Building the values is timed here as it is in BM_InsertAddNewUpdate, so it does not
        // favour either side.
        for (int i = 0; i < kInserts; ++i)
            conn->Execute("INSERT INTO Ins (Code, Name, Qty) VALUES (?, ?, ?)", InsertValues(i));
        conn->RollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertDirect)->Unit(benchmark::kMillisecond);

void BM_InsertAddNewUpdate(benchmark::State& state)
{
    const ConnectionPtr& conn = Db().Conn();
    for (auto _ : state)
    {
        conn->BeginTrans();
        Recordset rs;
        // The condition is never true, so the recordset opens with the fields of Ins but no rows.
        // It is opened anew in each round, so none carries on with rows that were rolled back.
        rs.Open("SELECT * FROM Ins WHERE 0 = 1", conn);
        for (int i = 0; i < kInserts; ++i)
        {
            const std::vector<_variant_t> values = InsertValues(i);
            rs.AddNew();
            // The indexes follow the order of InsertValues. ID is not set, as in the direct
            // INSERT, and Update finishes each row before the next AddNew.
            rs.GetFields()["Code"].PutValue(values[0]);
            rs.GetFields()["Name"].PutValue(values[1]);
            rs.GetFields()["Qty"].PutValue(values[2]);
            rs.Update();
        }
        conn->RollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertAddNewUpdate)->Unit(benchmark::kMillisecond);
} // namespace
