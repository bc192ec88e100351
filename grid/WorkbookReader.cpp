// The dispatch by file kind and the helpers both readers share. The readers
// are in WorkbookXls.cpp and WorkbookXlsx.cpp.
#include "grid/WorkbookReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace workbook
{

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as 0.3. Infinity and NaN give
// an empty text.
std::string NumberText(double value)
{
    if (!std::isfinite(value)) return std::string();
    if (value == 0) return "0"; // also -0
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    // The general form turns to an exponent below 0.0001, so 0.00005 comes out as 5e-05. The fixed
    // form gives 0.000050000000000, trimmed to 0.00005.
    std::string text(buf, res.ptr);
    // Large and tiny values keep the exponent; everyday ones read plainly.
    if (text.find('e') != std::string::npos && std::fabs(value) >= 1e-5 && std::fabs(value) < 1e15)
    {
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 15);
        text.assign(buf, res.ptr);
        if (text.find('.') != std::string::npos)
        {
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == '.') text.pop_back();
        }
    }
    return text;
}

// Only ASCII letters are folded; bytes from 0x80 up, as in UTF-8 names, must be identical.
static bool EqualsNoCaseAscii(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
    }
    return true;
}

// An empty name means the first sheet. An exact match anywhere wins over one differing in case:
// with DATA and Data present, Data finds the second. No match gives -1.
int FindSheet(const std::vector<std::string>& names, const std::string& sheetName)
{
    if (sheetName.empty()) return names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == sheetName) return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualsNoCaseAscii(names[i], sheetName)) return static_cast<int>(i);
    return -1;
}

// Row order, then column order: CSpreadSheet::LoadWorkbook walks the cells once and relies on the
// rows ascending. Cells at the same position keep their relative order.
void SortCells(std::vector<Cell>& cells)
{
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b)
                     { return a.nRow != b.nRow ? a.nRow < b.nRow : a.nColumn < b.nColumn; });
}

static bool EndsWithNoCase(const std::string& path, const char* ext)
{
    const size_t n = std::strlen(ext);
    return path.size() >= n && EqualsNoCaseAscii(path.substr(path.size() - n), ext);
}

ReadResult ReadSheet(const std::string& path, const std::string& sheetName,
                     std::vector<Cell>& cells)
{
    if (EndsWithNoCase(path, ".xlsx")) return ReadXlsxSheet(path, sheetName, cells);
    if (EndsWithNoCase(path, ".xls")) return ReadXlsSheet(path, sheetName, cells);
    // Any other extension also empties the list, so no earlier cells remain in it.
    cells.clear();
    return ReadResult::Unreadable;
}

} // namespace workbook
