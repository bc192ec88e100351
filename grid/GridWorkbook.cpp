#include "grid/GridWorkbook.h"

#include "grid/SpreadSheet.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

BOOL WriteGridWorkbook(const CString& strPath, const CStringArray& header,
                       const std::vector<CStringArray>& rows, CString& strError)
{
    // The sheet is built on a fresh name beside the target, so that a file
    // already there is replaced instead of having the rows added to it.
    const std::string target = strPath.str();
    const size_t nSlash = target.rfind('/');
    const std::string folder =
        nSlash == std::string::npos ? std::string() : target.substr(0, nSlash + 1);
    std::string temp = folder + ".export-XXXXXX.xlsx";
    const int fd = ::mkstemps(temp.data(), 5);
    if (fd < 0)
    {
        strError = CString("Can't create the file: ") + strPath;
        return FALSE;
    }
    ::close(fd);
    ::unlink(temp.c_str());

    BOOL bOk = FALSE;
    {
        CSpreadSheet sheet(CString(temp.c_str()), "Sheet1");
        sheet.BeginBatch();
        bOk = sheet.AddHeaderRow(header);
        for (size_t r = 0; bOk && r < rows.size(); ++r)
            bOk = sheet.PutRow(rows[r]);
        if (bOk) bOk = sheet.Commit();
        if (!bOk) strError = sheet.GetLastErrorText();
    }
    if (bOk && std::rename(temp.c_str(), target.c_str()) != 0)
    {
        strError = CString("Can't create the file: ") + strPath;
        bOk = FALSE;
    }
    if (!bOk) std::remove(temp.c_str());
    strError.TrimRight("\n");
    return bOk;
}
