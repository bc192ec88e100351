// The dispatch by file kind, the .xls reader over FreeXL and the helpers
// both readers share. The .xlsx reader is in WorkbookXlsx.cpp.
#include "grid/WorkbookReader.h"

#include <freexl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace workbook
{

std::string NumberText(double value)
{
    if (!std::isfinite(value)) return std::string();
    if (value == 0) return "0"; // also -0
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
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

int FindSheet(const std::vector<std::string>& names, const std::string& sheetName)
{
    if (sheetName.empty()) return names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == sheetName) return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualsNoCaseAscii(names[i], sheetName)) return static_cast<int>(i);
    return -1;
}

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
    cells.clear();
    return ReadResult::Unreadable;
}

namespace
{
// Closes the FreeXL handle on every way out (FreeXL asks for a close also
// after a failed open).
struct XlsHandle
{
    const void* p = nullptr;
    ~XlsHandle()
    {
        if (p) freexl_close(p);
    }
};
} // namespace

ReadResult ReadXlsSheet(const std::string& path, const std::string& sheetName,
                        std::vector<Cell>& cells)
{
    cells.clear();
    XlsHandle xls;
    if (freexl_open(path.c_str(), &xls.p) != FREEXL_OK) return ReadResult::Unreadable;

    unsigned int nInfo = 0;
    if (freexl_get_info(xls.p, FREEXL_BIFF_PASSWORD, &nInfo) != FREEXL_OK ||
        nInfo != FREEXL_BIFF_PLAIN)
        return ReadResult::Unreadable;
    unsigned int nSheets = 0;
    if (freexl_get_info(xls.p, FREEXL_BIFF_SHEET_COUNT, &nSheets) != FREEXL_OK)
        return ReadResult::Unreadable;

    std::vector<std::string> names;
    for (unsigned int i = 0; i < nSheets && i <= 0xFFFF; ++i)
    {
        const char* pszName = nullptr;
        if (freexl_get_worksheet_name(xls.p, static_cast<unsigned short>(i), &pszName) != FREEXL_OK)
            return ReadResult::Unreadable;
        names.emplace_back(pszName ? pszName : "");
    }
    const int nSheet = FindSheet(names, sheetName);
    if (nSheet < 0) return ReadResult::NoSuchSheet;
    if (freexl_select_active_worksheet(xls.p, static_cast<unsigned short>(nSheet)) != FREEXL_OK)
        return ReadResult::Unreadable;

    unsigned int nRows = 0;
    unsigned short nColumns = 0;
    if (freexl_worksheet_dimensions(xls.p, &nRows, &nColumns) != FREEXL_OK)
        return ReadResult::Unreadable;
    nRows = std::min<unsigned int>(nRows, kMaxRows);
    const unsigned int nCols = std::min<unsigned int>(nColumns, kMaxColumns);

    size_t nBytes = 0;
    for (unsigned int r = 0; r < nRows; ++r)
    {
        for (unsigned int c = 0; c < nCols; ++c)
        {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.p, r, static_cast<unsigned short>(c), &value) !=
                FREEXL_OK)
                return ReadResult::Unreadable;
            std::string text;
            switch (value.type)
            {
            case FREEXL_CELL_INT:
                text = std::to_string(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = NumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (value.value.text_value) text = value.value.text_value;
                break;
            default:
                break;
            }
            if (text.empty()) continue;
            nBytes += text.size();
            if (nBytes > kMaxTextBytes) return ReadResult::TooLarge;
            cells.push_back({r, c, std::move(text)});
        }
    }
    return ReadResult::Ok;
}

} // namespace workbook
