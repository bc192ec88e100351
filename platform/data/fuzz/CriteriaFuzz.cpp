// Feeds arbitrary text to the criteria of Find and Filter, as a user types
// them: the grammar, the field lookup, the literals and the comparison of
// every fetched row (texts, numbers, dates, bits, NULLs), filtering and
// searching both ways. A criterion filters or is refused with a DataError;
// anything else (a crash, a sanitizer report, a leak, a hang) is a fault.
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

void FuzzCriteria(Recordset& rs, const uint8_t* pData, size_t nSize)
{
    const CString criteria(std::string(reinterpret_cast<const char*>(pData), nSize));
    try
    {
        rs.SetFilter(criteria);
    }
    catch (const DataError&)
    {
    }
    rs.SetFilter("");
    try
    {
        rs.Find(criteria);
        rs.MoveLast();
        rs.Find(criteria, 0, adSearchBackward);
    }
    catch (const DataError&)
    {
    }
}

#ifdef FAB_FUZZ_ENTRY
namespace
{
// Rows of every kind of value a criterion compares, on SQLite.
Recordset& FuzzRecordset()
{
    static const ConnectionPtr pConn = []
    {
        auto pConn = std::make_shared<Connection>();
        const std::string path = fuzzsupport::ScratchFolder::Path() + "criteria.edb";
        pConn->Create(CString("Provider=SQLite;Data Source=") + path.c_str() + ";");
        pConn->Execute("CREATE TABLE Mate (ID int IDENTITY(1,1), Code VARCHAR(25), Name "
                       "VARCHAR(50), Amount float, Made DATETIME, Active bit, Qty int, "
                       "CONSTRAINT PK_Mate PRIMARY KEY(Code) )");
        const char* rows[] = {
            "('M1', 'Steel Bolt', 12, '2007-04-16', 1, 3)",
            "('M2', 'abc nut', 7.5, '2007-04-16 10:00:00', 0, -2)",
            "('M3', 'O''Brien pin', -3, '2007-05-01', 1, NULL)",
            "('M4', 'Washer', NULL, NULL, 0, 0)",
            "('M5', '螺栓 ab', 1e300, '1899-12-30', 1, 2147483647)",
        };
        for (const char* values : rows)
            pConn->Execute(
                CString("INSERT INTO Mate (Code, Name, Amount, Made, Active, Qty) VALUES ") +
                values);
        return pConn;
    }();
    static Recordset rs;
    if (!rs.IsOpen()) rs.Open("SELECT Mate.* FROM Mate ORDER BY Code", pConn);
    return rs;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzCriteria(FuzzRecordset(), pData, nSize);
    return 0;
}
#endif
