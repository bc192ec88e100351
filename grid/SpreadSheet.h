// CSpreadSheet: one sheet of a workbook, or one delimited text file, held in
// memory as rows of texts. The grids' export and import and the data import
// read rows from it, set its header row, append rows and write it back.
//
// A path ending in ".xls" or ".xlsx" (in any case) is a workbook: its sheet
// is found by the name given, and rows are written back as a new .xlsx
// holding that one sheet (the .xls format is read only). Any other path is
// a text file whose values are joined by the separator given.
//
// A row is held as one text: each value in double quotes, the quoted values
// joined by the separator (",;.?" in a workbook). Row 1 is the header row,
// whose values are the field names.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CSpreadSheet
{
public:
    // Opens and reads the workbook's sheet, or the text file. A file that
    // does not exist, a missing sheet or an empty one leaves the row and
    // column counts at 0 (a missing file is no error: writing creates it).
    CSpreadSheet(const CString& strFile, const CString& strSheetOrSeparator);
    CSpreadSheet(const CSpreadSheet&) = delete;
    CSpreadSheet& operator=(const CSpreadSheet&) = delete;

    // Fills values with the given row (1-based; 0 reads the current row and
    // moves on). FALSE beyond the last row.
    BOOL ReadRow(CStringArray& values, long nRow = 0);
    // Sets the header row, or adds the names after the present one.
    BOOL AddHeaderRow(const CStringArray& names);
    // Row 0 appends a row; row 1 replaces the header row (or becomes it
    // when no row is held). Other rows are refused.
    BOOL PutRow(const CStringArray& values, long nRow = 0);
    // Until Commit, AddHeaderRow and PutRow change only the rows held.
    void BeginBatch() { m_bBatch = 1; }
    // Writes every row to the file, replacing it; FALSE with the reason in
    // the last-error text when it cannot.
    BOOL Commit();

    long GetRowCount() const { return m_nRowCount; }
    short GetColumnCount() const { return m_nColumnCount; }
    void GetFieldNames(CStringArray& names) const { names.Copy(m_aFieldNames); }
    CString GetLastErrorText() const { return m_strLastError; }

private:
    BOOL Load();
    BOOL LoadWorkbook();
    BOOL LoadText();
    // Splits a held row text into its values.
    void SplitRow(const CString& strRow, CStringArray& values) const;
    CString JoinRow(const CStringArray& values) const;
    BOOL CommitWorkbook();
    BOOL CommitText();

    BYTE m_bExists = 0; // the sheet or file already has a header row
    BYTE m_bExcel = 0;  // 1 for a workbook, 0 for a text file
    BYTE m_bBatch = 0;
    long m_nCurrentRow = 1;
    long m_nRowCount = 0;
    short m_nColumnCount = 0;

    CString m_strSheetName;
    CString m_strFile;
    CString m_strSeparator;
    CString m_strLastError;
    CStringArray m_aScratch;
    CStringArray m_aFieldNames;
    CStringArray m_aRows;
};
