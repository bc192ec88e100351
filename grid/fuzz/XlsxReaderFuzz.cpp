// Feeds arbitrary bytes to the .xlsx reader (zip archive and sheet XML) as a
// workbook file.
#include "grid/fuzz/WorkbookFuzz.h"

void FuzzXlsxReader(const uint8_t* pData, size_t nSize)
{
    FuzzWorkbookFile("fuzz.xlsx", pData, nSize);
}

FAB_FUZZ_TARGET(FuzzXlsxReader)
