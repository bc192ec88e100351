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

bool WriteXlsxSheet(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<std::string>>& rows, std::string& errorText)
{
    // A unique name in the target's folder, so the final rename stays on
    // one file system.
    std::string temp = path + ".XXXXXX";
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
    lxw_worksheet* sheet = err == LXW_NO_ERROR ? workbook_add_worksheet(book, pszSheet) : nullptr;
    if (sheet)
    {
        for (size_t r = 0; r < rows.size() && err == LXW_NO_ERROR; ++r)
            for (size_t c = 0; c < rows[r].size() && err == LXW_NO_ERROR; ++c)
            {
                if (rows[r][c].empty()) continue;
                if (r >= kRowLimit || c >= kColumnLimit)
                    err = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
                else
                    err = worksheet_write_string(sheet, static_cast<lxw_row_t>(r),
                                                 static_cast<lxw_col_t>(c), rows[r][c].c_str(),
                                                 nullptr);
            }
    }
    else if (err == LXW_NO_ERROR)
        err = LXW_ERROR_MEMORY_MALLOC_FAILED;
    const lxw_error closeErr = workbook_close(book);
    if (err == LXW_NO_ERROR) err = closeErr;
    if (err != LXW_NO_ERROR)
    {
        std::remove(temp.c_str());
        errorText = std::string(lxw_strerror(err)) + "\n";
        return false;
    }
    std::error_code ec;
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
