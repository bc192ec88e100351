// Feeds arbitrary bytes to the .xls reader (FreeXL) as a workbook file, through
// CSpreadSheet as the grids open it: the first sheet and a sheet by name,
// then every row read back. A damaged compound file or record must be refused, never
// read past a buffer, hang or hold unbounded memory.
#include "grid/SpreadSheet.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

void FuzzXlsReader(const uint8_t* pData, size_t nSize)
{
    const std::string path = fuzzsupport::WriteScratchFile("fuzz.xls", pData, nSize);
    for (const char* pszSheet : {"", "Sheet1"})
    {
        CSpreadSheet sheet(CString(path.c_str()), pszSheet);
        CStringArray values;
        long nRead = 0;
        while (sheet.ReadRow(values))
            ++nRead;
        if (nRead != sheet.GetRowCount()) std::abort();
    }
}

FAB_FUZZ_TARGET(FuzzXlsReader)
