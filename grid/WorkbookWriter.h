// Writing one sheet of texts as a new .xlsx workbook through libxlsxwriter.
#pragma once

#include <string>
#include <vector>

namespace workbook
{

// Writes the rows (row 0 first; empty texts leave their cells empty) into a
// new workbook with one sheet of that name ("Sheet1" when it is empty),
// every value a string. The workbook is written beside the target and then
// moved over it, so a failure leaves any earlier file as it was. FALSE with
// the reason in errorText on failure.
bool WriteXlsxSheet(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<std::string>>& rows, std::string& errorText);

} // namespace workbook
