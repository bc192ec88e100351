// What the grids' workbook export and import share: the file dialogs'
// filter and writing a grid's rows as a new workbook.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"

#include <vector>

// The filter of the grids' open dialogs, and of their save dialogs (an
// export is always written as .xlsx).
inline constexpr const char* kGridWorkbookFilter = "Excel Files(*.xlsx;*.xls)|*.xlsx;*.xls||";
inline constexpr const char* kGridWorkbookSaveFilter = "Excel Files(*.xlsx)|*.xlsx||";
// The MIME type of the workbooks an export writes.
inline constexpr const char* kGridWorkbookMimeType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// Writes the header and the rows as the one sheet "Sheet1" of a new .xlsx
// at strPath, replacing whatever file is there; the old file stays whole
// until the new one is complete. The rows hold the texts the grid shows;
// columnTypes gives each column's GridFieldType (none: every cell a text).
// In a numeric column a figure becomes a number cell with the decimals it
// shows and thousands separators, in a date column a date becomes a date
// cell; anything else (words, codes, a text that is no figure) stays text.
// Two equal captions, or a failed write, give FALSE with the reason in
// strError.
BOOL WriteGridWorkbook(const CString& strPath, const CStringArray& header,
                       const std::vector<CStringArray>& rows, CString& strError,
                       const std::vector<int>& columnTypes = {});
