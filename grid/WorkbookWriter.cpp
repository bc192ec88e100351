// The .xlsx writer over libxlsxwriter.
#include "grid/WorkbookWriter.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace workbook
{

// The largest sheet the format holds.
constexpr size_t kRowLimit = 1048576;
constexpr size_t kColumnLimit = 16384;

std::string NumberFormat(int nDecimals)
{
    std::string format = "#,##0";
    // Zero or a negative count gives no decimal point; the test also keeps a negative count from
    // turning into a huge size in the cast.
    if (nDecimals > 0) format += "." + std::string(static_cast<size_t>(nDecimals), '0');
    return format;
}

namespace
{

// The formats of a workbook's number and date cells, made once each.
class CellFormats
{
public:
    // The formats belong to the workbook and are freed by workbook_close, so this class frees
    // nothing and its pointers must not be used after the close.
    explicit CellFormats(lxw_workbook* book) : m_book(book) {}
    lxw_format* Number(int nDecimals)
    {
        // Clamped to 0..10 because the value indexes the 11 slots of m_numbers: 12 becomes 10 and
        // -1 becomes 0.
        nDecimals = nDecimals < 0 ? 0 : (nDecimals > 10 ? 10 : nDecimals);
        // A reference to the slot, so that the assignment below fills the cache. If the format
        // can't be made, the slot stays null, the cell is written without a format and a later
        // call tries again.
        lxw_format*& f = m_numbers[static_cast<size_t>(nDecimals)];
        if (!f) f = Make(NumberFormat(nDecimals).c_str());
        return f;
    }
    lxw_format* Date(bool bTime)
    {
        lxw_format*& f = bTime ? m_dateTime : m_date;
        if (!f) f = Make(bTime ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd");
        return f;
    }

private:
    lxw_format* Make(const char* pszFormat)
    {
        lxw_format* f = workbook_add_format(m_book);
        if (f) format_set_num_format(f, pszFormat);
        return f;
    }
    lxw_workbook* m_book;
    lxw_format* m_numbers[11] = {};
    lxw_format* m_date = nullptr;
    lxw_format* m_dateTime = nullptr;
};

lxw_error WriteCell(lxw_worksheet* sheet, CellFormats& formats, lxw_row_t r, lxw_col_t c,
                    const SheetCell& cell)
{
    switch (cell.kind)
    {
    case SheetCell::Kind::Number:
        return worksheet_write_number(sheet, r, c, cell.value, formats.Number(cell.nDecimals));
    case SheetCell::Kind::Date:
    {
        lxw_datetime when = {cell.nYear, cell.nMonth,  cell.nDay,
                             cell.nHour, cell.nMinute, static_cast<double>(cell.nSecond)};
        return worksheet_write_datetime(sheet, r, c, &when, formats.Date(cell.bTime));
    }
    case SheetCell::Kind::Text:
    default:
        return cell.text.empty() ? LXW_NO_ERROR
                                 : worksheet_write_string(sheet, r, c, cell.text.c_str(), nullptr);
    }
}

} // namespace

bool WriteXlsxSheet(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<std::string>>& rows, std::string& errorText)
{
    std::vector<std::vector<SheetCell>> cells;
    cells.reserve(rows.size());
    for (const auto& row : rows)
    {
        std::vector<SheetCell>& out = cells.emplace_back();
        out.reserve(row.size());
        for (const auto& text : row)
            out.push_back(SheetCell::Text(text));
    }
    return WriteXlsxCells(path, sheetName, cells, errorText);
}

bool WriteXlsxCells(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<SheetCell>>& rows, std::string& errorText)
{
    // A unique name in the target's folder, so the final rename stays on
    // one file system.
    std::string temp = path + ".XXXXXX";
    // mkstemp replaces the X's inside temp itself, so from here on temp holds the real name that
    // the later steps open, remove or rename.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
    {
        errorText = "Cannot create the file " + path + "\n";
        return false;
    }
    // mkstemp makes the file private; a workbook gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);

    lxw_workbook* book = workbook_new(temp.c_str());
    if (!book)
    {
        std::remove(temp.c_str());
        errorText = "Cannot create the file " + path + "\n";
        return false;
    }
    const char* pszSheet = sheetName.empty() ? nullptr : sheetName.c_str();
    lxw_error err = pszSheet ? workbook_validate_sheet_name(book, pszSheet) : LXW_NO_ERROR;
    // A name that fails validation adds no sheet and leaves err set. A null sheet with err still
    // clear therefore means that the library could not add it, which the else branch below reports
    // as lack of memory.
    lxw_worksheet* sheet = err == LXW_NO_ERROR ? workbook_add_worksheet(book, pszSheet) : nullptr;
    if (sheet)
    {
        CellFormats formats(book);
        for (size_t r = 0; r < rows.size() && err == LXW_NO_ERROR; ++r)
            for (size_t c = 0; c < rows[r].size() && err == LXW_NO_ERROR; ++c)
            {
                const SheetCell& cell = rows[r][c];
                // Empty texts are skipped ahead of the limit test, so a row padded with empty
                // cells past the last column still succeeds.
                if (cell.kind == SheetCell::Kind::Text && cell.text.empty()) continue;
                // Tested before the casts below: lxw_col_t has 16 bits, so column 65536 would
                // otherwise wrap to 0 and land in the first column.
                if (r >= kRowLimit || c >= kColumnLimit)
                    err = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
                else
                    err = WriteCell(sheet, formats, static_cast<lxw_row_t>(r),
                                    static_cast<lxw_col_t>(c), cell);
            }
    }
    else if (err == LXW_NO_ERROR)
        err = LXW_ERROR_MEMORY_MALLOC_FAILED;
    // The file's content is written here and the workbook freed, so the close is needed after a
    // failure too; an earlier error is the one reported.
    const lxw_error closeErr = workbook_close(book);
    if (err == LXW_NO_ERROR) err = closeErr;
    if (err != LXW_NO_ERROR)
    {
        std::remove(temp.c_str());
        errorText = std::string(lxw_strerror(err)) + "\n";
        return false;
    }
    std::error_code ec;
    // Replaces an earlier file in one step; the overload with ec reports a failure without
    // throwing, so the temporary file can still be removed.
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        std::remove(temp.c_str());
        errorText = "Cannot write the file " + path + "\n";
        return false;
    }
    return true;
}

} // namespace workbook
