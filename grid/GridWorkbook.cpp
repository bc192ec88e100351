/*
 * Turns the texts a grid shows into typed cells and passes them to the xlsx writer as one sheet.
 * The captions form the first row; each text below goes through the type of its column, which
 * picks a number, a date or plain text. A text that does not parse as its column's type falls back
 * to a text cell. The captions are checked before the writer is called, so a duplicate leaves the
 * file at the path as it was.
 */
#include "grid/GridWorkbook.h"

#include "common/NumberText.h"
#include "grid/DLGrid.h"
#include "grid/WorkbookWriter.h"

#include <cstdio>
#include <string>

namespace
{

using workbook::SheetCell;

// A figure as a grid shows it ("1,760.00", "-3") as a number cell with as
// many decimals as it shows; anything else stays text.
SheetCell FigureCell(const CString& strText)
{
    CString str = strText;
    str.Trim();
    double dValue = 0;
    if (str.IsEmpty() || !ReadNumberText(str, dValue)) return SheetCell::Text(strText.str());
    SheetCell cell;
    cell.kind = SheetCell::Kind::Number;
    cell.value = dValue;
    const int nPoint = str.Find('.');
    // Counted on the trimmed text, so trailing zeros count: "1,760.00" has its point at index 5 of
    // 8 characters, which gives 8 - 5 - 1 = 2.
    cell.nDecimals = nPoint < 0 ? 0 : str.GetLength() - nPoint - 1;
    return cell;
}

// A date as the grid shows it, "YYYY-MM-DD" with or without " HH:MM:SS",
// as a date cell; anything else stays text.
SheetCell DateCell(const CString& strText)
{
    SheetCell cell;
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    char chEnd = 0;
    const std::string text = strText.str();
    // The closing %c matches only when something follows, so a count of exactly 3 (6 below) means
    // nothing is left over. The length test refuses short forms: "2024-1-5" also gives 3, but has
    // 8 characters and stays text.
    const int nDate = std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &chEnd);
    const int nFull =
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &m, &d, &h, &mi, &s, &chEnd);
    const bool bDate = nDate == 3 && text.size() == 10;
    const bool bDateTime = nFull == 6 && text.size() == 19;
    if ((!bDate && !bDateTime) || y < 1900 || m < 1 || m > 12 || d < 1 || d > 31 || h > 23 ||
        mi > 59 || s > 59)
        return SheetCell::Text(text);
    cell.kind = SheetCell::Kind::Date;
    cell.nYear = y;
    cell.nMonth = m;
    cell.nDay = d;
    cell.bTime = bDateTime && (h || mi || s);
    cell.nHour = h;
    cell.nMinute = mi;
    cell.nSecond = s;
    return cell;
}

SheetCell CellOfType(const CString& strText, int nType)
{
    if (IsNumericFieldType(nType)) return FigureCell(strText);
    if (nType == GridFieldDate || nType == GridFieldCurDate) return DateCell(strText);
    return SheetCell::Text(strText.str());
}

} // namespace

BOOL WriteGridWorkbook(const CString& strPath, const CStringArray& header,
                       const std::vector<CStringArray>& rows, CString& strError,
                       const std::vector<int>& columnTypes)
{
    std::vector<std::vector<SheetCell>> cells;
    cells.reserve(rows.size() + 1);
    std::vector<SheetCell>& head = cells.emplace_back();
    for (INT_PTR i = 0; i < header.GetSize(); ++i)
    {
        for (INT_PTR j = 0; j < i; ++j)
            if (header[j] == header[i])
            {
                strError.Format("Duplicate header row field:%s", header[i].GetString());
                return FALSE;
            }
        head.push_back(SheetCell::Text(header[i].str()));
    }
    for (const CStringArray& values : rows)
    {
        std::vector<SheetCell>& row = cells.emplace_back();
        // Values beyond the last caption are dropped; a short row just ends early.
        for (INT_PTR c = 0; c < values.GetSize() && c < header.GetSize(); ++c)
        {
            const size_t n = static_cast<size_t>(c);
            // A column without an entry in columnTypes is written as text.
            row.push_back(n < columnTypes.size() ? CellOfType(values[c], columnTypes[n])
                                                 : SheetCell::Text(values[c].str()));
        }
    }
    std::string error;
    if (workbook::WriteXlsxCells(strPath.str(), "Sheet1", cells, error)) return TRUE;
    strError = CString(error);
    strError.TrimRight("\n");
    return FALSE;
}
