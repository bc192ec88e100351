// What the grids' workbook export and import share: the file dialogs'
// filter and writing a grid's rows as a new workbook.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"

#include <vector>

// The filter of the grids' open and save dialogs.
inline constexpr const char* kGridWorkbookFilter = "Excel Files(*.xlsx;*.xls)|*.xlsx;*.xls||";

// Writes the header and the rows as the one sheet "Sheet1" of a new .xlsx
// at strPath, replacing whatever file is there; the old file stays whole
// until the new one is complete. FALSE with the reason in strError.
BOOL WriteGridWorkbook(const CString& strPath, const CStringArray& header,
                       const std::vector<CStringArray>& rows, CString& strError);

