// CSpreadSheet: the rows of a sheet or text file held as quoted texts, read
// by the workbook readers or line by line, and written back whole.
#include "grid/SpreadSheet.h"

#include "grid/WorkbookReader.h"
#include "grid/WorkbookWriter.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The separator of the rows held for a workbook.
const char kWorkbookSeparator[] = ",;.?";
// Empty rows after this one end the reading of a sheet.
constexpr long kLastKeptEmptyRow = 1000;

// The kErr texts go into m_strLastError. The "%s" in kErrDuplicate is filled through Format with
// the repeated field name.
const char kErrOpening[] = "Error in opening file\n";
const char kErrRowBeyond[] = "Desired row is greater than total number of rows in spreadsheet\n";
const char kErrDuplicate[] = "Duplicate header row field:%s\n";
const char kErrAddingHeaders[] = "Problems with adding headers\n";
const char kErrFewerColumns[] = "Number of columns in new header row cannot be less than the "
                                "number of columns in previous header row";
const char kErrNoHeader[] = "No header row. Add header row first\n";
const char kErrTooManyValues[] =
    "Number of columns to be added cannot be greater than the number of fields\n";
const char kErrWriting[] = "Error writing file\n";
const char kErrRowNumber[] = "Only the header row (1) or a new row (0) can be put\n";
const char kErrNegativeRow[] = "Desired row cannot be negative\n";
const char kErrXlsWrite[] = "An .xls workbook cannot be written; save it as .xlsx\n";
const char kErrTooLarge[] = "The workbook is too large to read\n";

// Compares case as it stands, so callers pass a lower-cased path. The length test makes a path
// shorter than the tail fail.
bool EndsWith(const CString& s, const char* tail)
{
    const int n = static_cast<int>(std::char_traits<char>::length(tail));
    return s.GetLength() >= n && s.Right(n) == tail;
}

// The column count is held in a short. A row of 40000 values counts as 32767 instead of wrapping
// to a negative number.
short ClampColumns(INT_PTR n)
{
    return static_cast<short>(std::min<INT_PTR>(n, SHRT_MAX));
}

} // namespace

// The result of Load is not passed on, as a constructor returns nothing. Callers learn the outcome
// from the row and column counts and from GetLastErrorText.
CSpreadSheet::CSpreadSheet(const CString& strFile, const CString& strSheetOrSeparator)
    : m_strFile(strFile)
{
    // Only this copy is lower-cased for the test; m_strFile keeps the path as given, since file
    // names may be case-sensitive.
    CString strLower = strFile;
    strLower.MakeLower();
    if (EndsWith(strLower, ".xls") || EndsWith(strLower, ".xlsx"))
    {
        m_bExcel = 1;
        m_strSheetName = strSheetOrSeparator;
        m_strSeparator = kWorkbookSeparator;
    }
    else
        m_strSeparator = strSheetOrSeparator;
    Load();
}

BOOL CSpreadSheet::Load()
{
    return m_bExcel ? LoadWorkbook() : LoadText();
}

BOOL CSpreadSheet::LoadWorkbook()
{
    // With an error_code, exists reports a failed lookup as false instead of throwing.
    std::error_code ec;
    // A workbook that does not exist yet is made by Commit.
    if (!std::filesystem::exists(m_strFile.str(), ec)) return FALSE;

    std::vector<workbook::Cell> cells;
    switch (workbook::ReadSheet(m_strFile.str(), m_strSheetName.str(), cells))
    {
    case workbook::ReadResult::Ok:
        break;
    case workbook::ReadResult::NoSuchSheet:
        return FALSE; // the callers name the sheet in their message
    case workbook::ReadResult::TooLarge:
        m_strLastError = kErrTooLarge;
        return FALSE;
    case workbook::ReadResult::Unreadable:
        m_strLastError = kErrOpening;
        return FALSE;
    }

    // Cell columns count from 0, hence the + 1: cells in columns 0 and 4 make a sheet of 5
    // columns.
    uint32_t nColumns = 0;
    for (const workbook::Cell& cell : cells)
        nColumns = std::max(nColumns, cell.nColumn + 1);
    // A sheet without cells is a success, but m_bExists stays 0, so AddHeaderRow will set a first
    // header instead of extending one.
    if (nColumns == 0)
    {
        m_nCurrentRow = 1;
        return TRUE;
    }

    m_aRows.RemoveAll();
    m_bExists = 1;
    m_nColumnCount = static_cast<short>(nColumns);
    CStringArray values;
    size_t i = 0;
    // Takes the last cell as the one in the lowest row, which needs cells ordered by row.
    const uint32_t nLastRow = cells.back().nRow;
    for (uint32_t nSheetRow = 0; nSheetRow <= nLastRow; ++nSheetRow)
    {
        values.RemoveAll();
        // Every row gets the full width, so a column without a cell in this row holds an empty
        // text and later values keep their column.
        values.SetSize(nColumns);
        bool bEmpty = true;
        // The index i runs through the cells once over all rows, so it too depends on row order.
        // With cells in rows 0 and 2 only, row 1 takes none and is held as a row of empty values.
        for (; i < cells.size() && cells[i].nRow == nSheetRow; ++i)
        {
            values[cells[i].nColumn] = CString(cells[i].text);
            bEmpty = false;
        }
        // The sheet's first row becomes the header even when it has no cells.
        if (nSheetRow == 0)
        {
            m_aFieldNames.Copy(values);
            m_aRows.Add(JoinRow(values));
            m_nRowCount = 1;
            continue;
        }
        const long nRow = m_nRowCount + 1;
        // Rows are numbered from 1 here: an empty row 1000 is kept, an empty row 1001 stops the
        // loop. Filled rows beyond 1000 are still taken until the first empty one.
        if (bEmpty && nRow > kLastKeptEmptyRow) break;
        m_aRows.Add(JoinRow(values));
        m_nRowCount = nRow;
    }
    m_nCurrentRow = 1;
    return TRUE;
}

BOOL CSpreadSheet::LoadText()
{
    std::ifstream in(m_strFile.str(), std::ios::binary);
    if (!in)
    {
        m_strLastError = kErrOpening;
        return FALSE;
    }
    std::string line;
    while (std::getline(in, line))
    {
        // The file is opened as binary and getline removes only the "\n", so the "\r" of a "\r\n"
        // ending is cut here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_aRows.Add(CString(std::move(line)));
        line.clear();
    }
    // A read error part way drops the rows already taken, so a truncated file is not mistaken for
    // a whole one. The counts have not been set yet and remain 0.
    if (in.bad())
    {
        m_aRows.RemoveAll();
        m_strLastError = kErrOpening;
        return FALSE;
    }
    m_nRowCount = static_cast<long>(m_aRows.GetSize());
    if (m_nRowCount > 0) SplitRow(m_aRows[0], m_aFieldNames);
    CStringArray values;
    INT_PTR nColumns = 0;
    // The widest row decides the column count: rows of 2, 5 and 3 values give 5 columns.
    for (INT_PTR r = 0; r < m_aRows.GetSize(); ++r)
    {
        SplitRow(m_aRows[r], values);
        nColumns = std::max(nColumns, values.GetSize());
    }
    m_nColumnCount = ClampColumns(nColumns);
    m_nCurrentRow = 1;
    m_bExists = m_nColumnCount > 0 ? 1 : 0;
    return TRUE;
}

BOOL CSpreadSheet::ReadRow(CStringArray& values, long nRow)
{
    if (nRow < 0)
    {
        m_strLastError = kErrNegativeRow;
        return FALSE;
    }
    // Rows count from 1, so a number equal to the size is the last row and still valid.
    if (nRow > m_aRows.GetSize())
    {
        m_strLastError = kErrRowBeyond;
        return FALSE;
    }
    // Reading on past the last row returns FALSE without setting an error text; it is the normal
    // end of a reading loop.
    if (nRow == 0)
    {
        if (m_nCurrentRow > m_aRows.GetSize()) return FALSE;
    }
    else
        m_nCurrentRow = nRow;
    // An explicit row also moves the reading position: after ReadRow(values, 3), a call with row 0
    // gives row 4.
    SplitRow(m_aRows[m_nCurrentRow - 1], values);
    ++m_nCurrentRow;
    return TRUE;
}

// A row is split at each quoted separator ("a","b" with its outer quotes
// cut), else at each plain separator (a,b), else it is one value whose
// enclosing quotes, if any, are cut.
void CSpreadSheet::SplitRow(const CString& strRow, CStringArray& values) const
{
    values.RemoveAll();
    // The quoted form is looked for first, so a separator inside a value does not split it:
    // "a,b","c" gives a,b and c. An empty separator never splits a row.
    const CString strQuoted = "\"" + m_strSeparator + "\"";
    const CString* pDelimiter = nullptr;
    if (!m_strSeparator.IsEmpty() && strRow.Find(strQuoted) >= 0)
        pDelimiter = &strQuoted;
    else if (!m_strSeparator.IsEmpty() && strRow.Find(m_strSeparator) >= 0)
        pDelimiter = &m_strSeparator;
    if (!pDelimiter)
    {
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (strRow.GetLength() >= 2 && strRow[0] == '"' && strRow[strRow.GetLength() - 1] == '"')
            values.Add(strRow.Mid(1, strRow.GetLength() - 2));
        else
            values.Add(strRow);
        return;
    }
    // Two delimiters in a row give an empty value between them: a,,b becomes a, an empty text and
    // b.
    int nStart = 0;
    for (;;)
    {
        const int nAt = strRow.Find(*pDelimiter, nStart);
        if (nAt < 0) break;
        values.Add(strRow.Mid(nStart, nAt - nStart));
        nStart = nAt + pDelimiter->GetLength();
    }
    values.Add(strRow.Mid(nStart));
    if (pDelimiter == &strQuoted)
    {
        // Splitting "a","b" at the quoted separator leaves "a and b", so one outer quote remains
        // at each end of the row.
        CString& first = values[0];
        if (!first.IsEmpty()) first.Delete(0);
        CString& last = values[values.GetSize() - 1];
        if (!last.IsEmpty()) last.Truncate(last.GetLength() - 1);
    }
}

// The counterpart of SplitRow: a and b with a comma become "a","b". An empty list gives an empty
// text.
CString CSpreadSheet::JoinRow(const CStringArray& values) const
{
    CString strRow;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
    {
        if (i > 0) strRow += m_strSeparator;
        strRow += "\"";
        strRow += values[i];
        strRow += "\"";
    }
    return strRow;
}

BOOL CSpreadSheet::AddHeaderRow(const CStringArray& names)
{
    if (!m_bExists)
    {
        // Set before PutRow, which refuses a workbook header with fewer names than this count.
        m_nColumnCount = ClampColumns(names.GetSize());
        if (!PutRow(names, 1)) return FALSE;
        // Rows appended before the header stay counted, so none is lost on
        // writing.
        m_nRowCount = static_cast<long>(m_aRows.GetSize());
        return TRUE;
    }
    // The header row, read without moving the current row.
    SplitRow(m_aRows[0], m_aScratch);
    // Field names must be unique in a workbook: adding B to a header of A and B is refused. A text
    // file may repeat names.
    if (m_bExcel)
    {
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            for (INT_PTR j = 0; j < m_aScratch.GetSize(); ++j)
                if (names[i] == m_aScratch[j])
                {
                    m_strLastError.Format(kErrDuplicate, names[i].GetString());
                    return FALSE;
                }
    }
    // PutRow replaces the whole header, so it is given the old names followed by the new ones. It
    // receives m_aScratch by reference and must therefore not use that array itself.
    m_aScratch.Append(names);
    if (!PutRow(m_aScratch, 1))
    {
        m_strLastError = kErrAddingHeaders;
        return FALSE;
    }
    if (m_aScratch.GetSize() > m_nColumnCount) m_nColumnCount = ClampColumns(m_aScratch.GetSize());
    return TRUE;
}

// The row is checked first, then held, then written. When only the writing fails the row stays
// held, so Commit can be tried again, while repeating PutRow would append a second copy.
BOOL CSpreadSheet::PutRow(const CStringArray& values, long nRow)
{
    if (nRow != 0 && nRow != 1)
    {
        m_strLastError = kErrRowNumber;
        return FALSE;
    }
    if (nRow == 1)
    {
        if (m_bExcel)
        {
            for (INT_PTR i = 0; i < values.GetSize(); ++i)
                for (INT_PTR j = i + 1; j < values.GetSize(); ++j)
                    if (values[i] == values[j])
                    {
                        m_strLastError.Format(kErrDuplicate, values[i].GetString());
                        return FALSE;
                    }
            // A shorter header would leave columns without a name: with 3 columns, 2 names are
            // refused and 4 widen the sheet.
            if (values.GetSize() < m_nColumnCount)
            {
                m_strLastError = kErrFewerColumns;
                return FALSE;
            }
            m_nColumnCount = ClampColumns(values.GetSize());
        }
        m_aFieldNames.Copy(values);
    }
    else if (m_bExcel)
    {
        if (m_nColumnCount == 0)
        {
            m_strLastError = kErrNoHeader;
            return FALSE;
        }
        // A row may have fewer values than there are fields, but each value needs a field.
        if (values.GetSize() > m_aFieldNames.GetSize())
        {
            m_strLastError = kErrTooManyValues;
            return FALSE;
        }
    }
    // A text file has no such limits; a wider row simply raises the count.
    if (!m_bExcel && values.GetSize() > m_nColumnCount)
        m_nColumnCount = ClampColumns(values.GetSize());

    const CString strRow = JoinRow(values);
    if (nRow == 1 && m_aRows.GetSize() > 0)
        m_aRows[0] = strRow;
    else if (nRow == 1)
    {
        m_aRows.Add(strRow);
        m_nRowCount = 1;
        m_nCurrentRow = 1;
    }
    else
    {
        m_aRows.Add(strRow);
        m_nRowCount = static_cast<long>(m_aRows.GetSize());
    }
    // Outside a batch each call rewrites the whole file, so callers appending many rows should use
    // BeginBatch and one Commit.
    return m_bBatch ? TRUE : Commit();
}

BOOL CSpreadSheet::Commit()
{
    const BOOL bOk = m_bExcel ? CommitWorkbook() : CommitText();
    // A failed write leaves the batch open, and later rows are still only collected.
    if (bOk) m_bBatch = 0;
    return bOk;
}

BOOL CSpreadSheet::CommitWorkbook()
{
    CString strLower = m_strFile;
    strLower.MakeLower();
    // This does not match ".xlsx", whose last four characters are "xlsx".
    if (EndsWith(strLower, ".xls"))
    {
        m_strLastError = kErrXlsWrite;
        return FALSE;
    }
    if (m_aFieldNames.GetSize() == 0)
    {
        m_strLastError = kErrNoHeader;
        return FALSE;
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<size_t>(m_aRows.GetSize()));
    CStringArray values;
    // The header is taken from m_aFieldNames; the other rows are split back into one text per
    // cell.
    for (INT_PTR r = 0; r < m_aRows.GetSize(); ++r)
    {
        if (r == 0)
            values.Copy(m_aFieldNames);
        else
            SplitRow(m_aRows[r], values);
        std::vector<std::string>& row = rows.emplace_back();
        for (INT_PTR c = 0; c < values.GetSize(); ++c)
            row.push_back(values[c].str());
    }
    std::string strError;
    if (!workbook::WriteXlsxSheet(m_strFile.str(), m_strSheetName.str(), rows, strError))
    {
        m_strLastError = CString(strError);
        return FALSE;
    }
    // From here on AddHeaderRow extends the header instead of setting it.
    m_bExists = 1;
    m_nColumnCount = ClampColumns(m_aFieldNames.GetSize());
    return TRUE;
}

// Writes every row followed by "\r\n" into a file beside the target and
// moves it over the target, so a failed write leaves the old file whole.
BOOL CSpreadSheet::CommitText()
{
    std::string temp = m_strFile.str() + ".XXXXXX";
    // mkstemp replaces the X's in place, so temp then holds the real name. Being in the target's
    // directory, the file can be renamed over it without crossing file systems.
    const int fd = ::mkstemp(temp.data());
    bool bOk = fd >= 0;
    if (bOk)
    {
        // mkstemp makes the file private to its owner. The umask can only be read by setting it,
        // so it is set and put back; a mask of 022 then gives the usual mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (INT_PTR r = 0; r < m_aRows.GetSize() && out; ++r)
            out << m_aRows[r].str() << "\r\n";
        // Closed before the test because buffered data may fail only when flushed; the rename
        // happens only after a complete write.
        out.close();
        bOk = !out.fail() && std::rename(temp.c_str(), m_strFile.GetString()) == 0;
        if (!bOk) std::remove(temp.c_str());
    }
    if (!bOk)
    {
        m_strLastError = kErrWriting;
        return FALSE;
    }
    return TRUE;
}
