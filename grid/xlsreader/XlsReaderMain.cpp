// fab-xls-reader: reads one sheet of an .xls workbook with FreeXL and
// writes the cells to its standard output, for the program that started it
// (grid/WorkbookXls.cpp): the result as a 32-bit number, then per cell its
// row, column and text length (32-bit each) and the text's bytes.
//
// Usage: fab-xls-reader <file> <sheet name or empty>. It runs apart from
// the program because FreeXL may read past its buffers on a damaged file;
// it is started fresh, so it holds nothing of the program's memory.
#include "grid/WorkbookReader.h"

#include <freexl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace
{
using namespace workbook;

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

// Reads the sheet in this process.
ReadResult ReadWithFreeXl(const std::string& path, const std::string& sheetName,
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

bool WriteAll(int fd, const void* pData, size_t nSize)
{
    const char* p = static_cast<const char*>(pData);
    while (nSize > 0)
    {
        const ssize_t n = ::write(fd, p, nSize);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        nSize -= static_cast<size_t>(n);
    }
    return true;
}

// The child's message: the result as a 32-bit number, then per cell its
// row, column and text length (32-bit each) and the text's bytes.
void SendCells(int fd, ReadResult result, const std::vector<Cell>& cells)
{
    const uint32_t nResult = static_cast<uint32_t>(result);
    if (!WriteAll(fd, &nResult, sizeof nResult)) return;
    for (const Cell& cell : cells)
    {
        const uint32_t head[3] = {cell.nRow, cell.nColumn, static_cast<uint32_t>(cell.text.size())};
        if (!WriteAll(fd, head, sizeof head) || !WriteAll(fd, cell.text.data(), cell.text.size()))
            return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    std::vector<Cell> cells;
    const ReadResult result = ReadWithFreeXl(argv[1], argv[2], cells);
    SendCells(STDOUT_FILENO, result, cells);
    // Ends without exit handlers: a leak checker's report would only
    // garble the message.
    ::_exit(0);
}
