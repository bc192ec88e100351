// Shared body of the workbook fuzzers: arbitrary bytes are written as a workbook
// file and opened through CSpreadSheet as the grids open it (the first sheet and
// a sheet by name), then every row is read back. A damaged file must be refused,
// never read past a buffer, hang or hold unbounded memory, and the rows read must
// match the row count the reader reports.
#pragma once

#include "grid/SpreadSheet.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline void FuzzWorkbookFile(const char* pszFileName, const uint8_t* pData, size_t nSize)
{
    const std::string path = fuzzsupport::WriteScratchFile(pszFileName, pData, nSize);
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
