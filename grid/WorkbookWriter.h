// Writing one sheet as a new .xlsx workbook through libxlsxwriter: texts,
// numbers with a number format, and dates.
#pragma once

#include <string>
#include <vector>

namespace workbook
{

// One cell to write. A text cell holds text (an empty one leaves the cell
// empty); a number cell holds value, shown with nDecimals decimals and
// thousands separators; a date cell holds a civil date, with its time of
// day when bTime is set.
struct SheetCell
{
    enum class Kind
    {
        Text,
        Number,
        Date
    };
    Kind kind = Kind::Text;
    std::string text;
    double value = 0;
    int nDecimals = 0;
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    bool bTime = false;

    static SheetCell Text(std::string s)
    {
        SheetCell c;
        c.text = std::move(s);
        return c;
    }
};

// The number format of a number cell with n decimals: "#,##0" or
// "#,##0.00" for two.
std::string NumberFormat(int nDecimals);

// Writes the rows (row 0 first) into a new workbook with one sheet of that
// name ("Sheet1" when it is empty). The workbook is written beside the
// target and then moved over it, so a failure leaves any earlier file as it
// was. FALSE with the reason in errorText on failure.
bool WriteXlsxCells(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<SheetCell>>& rows, std::string& errorText);

// The same with every value a string.
bool WriteXlsxSheet(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<std::string>>& rows, std::string& errorText);

} // namespace workbook
