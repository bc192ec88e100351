// Feeds arbitrary bytes to the .xls reader (FreeXL) as a workbook file.
#include "grid/fuzz/WorkbookFuzz.h"

void FuzzXlsReader(const uint8_t* pData, size_t nSize)
{
    FuzzWorkbookFile("fuzz.xls", pData, nSize);
}

FAB_FUZZ_TARGET(FuzzXlsReader)
