// Reading one sheet of a workbook file into cell texts: .xls (the binary
// format) through FreeXL, .xlsx (zipped XML) through minizip and expat.
// Every cell comes back as the text the user sees: strings as they are,
// numbers in their shortest form ("3", "1.05"), dates as ISO texts.
//
// Only the range A1:IV65536 is read (the old format's sheet size); cells
// outside it are left out. A damaged or hostile file is refused, never
// read past its end, and the texts held are bounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace workbook
{

constexpr uint32_t kMaxRows = 65536;  // rows 1..65536
constexpr uint32_t kMaxColumns = 256; // columns A..IV
// The most text bytes a sheet may hold (its cells and shared strings).
constexpr size_t kMaxTextBytes = 256u * 1024 * 1024;

// One cell that holds a value; rows and columns count from 0.
struct Cell
{
    uint32_t nRow = 0;
    uint32_t nColumn = 0;
    std::string text;
};

enum class ReadResult
{
    Ok,
    NoSuchSheet, // the workbook opened but holds no sheet of that name
    Unreadable,  // missing, damaged, encrypted or not a workbook at all
    TooLarge     // more text than kMaxTextBytes
};

// The cells of a sheet that hold a non-empty value, ordered by row and then
// column. The sheet is found by its name, an exact match first and then one
// that differs only in the case of ASCII letters; an empty name reads the
// first sheet. The kind of file is taken from the path's extension (.xls
// or .xlsx, in any case).
ReadResult ReadSheet(const std::string& path, const std::string& sheetName,
                     std::vector<Cell>& cells);

// The name of the .xls reader's own program, beside the main program.
inline constexpr const char* kXlsReaderProgramName = "fab-xls-reader";

// How the .xls reader's program ended, for the tests.
struct XlsReaderOutcome
{
    bool bStarted = false; // the program ran
    bool bKilled = false;  // stopped at the time limit or for its size
    int nExitCode = -1;    // when it exited; -1 otherwise
    int nSignal = 0;       // the signal that ended it; 0 when none
};

// Reads the sheet in a freshly started reader program (see above); the
// outcome, when asked for, says how that program ended.
ReadResult ReadXlsSheet(const std::string& path, const std::string& sheetName,
                        std::vector<Cell>& cells, XlsReaderOutcome* pOutcome = nullptr);
// The reader program to start from now on (empty: the one beside this
// program, else the build's), for the tests.
void SetXlsReaderProgram(const std::string& path);
ReadResult ReadXlsxSheet(const std::string& path, const std::string& sheetName,
                         std::vector<Cell>& cells);

// Helpers shared by the two readers.
// A number as the user sees it: at most 15 significant digits, no
// exponent for everyday sizes, no trailing zeros ("3", "1.05", "-0.5").
std::string NumberText(double value);
// Index of the sheet to read among the names, or -1.
int FindSheet(const std::vector<std::string>& names, const std::string& sheetName);
// Sorts the cells by row and column.
void SortCells(std::vector<Cell>& cells);

} // namespace workbook
