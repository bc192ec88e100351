// CSpreadSheet over text files, .xlsx workbooks it writes (checked with
// openpyxl as an independent reader), .xls workbooks made by xlwt, and a
// hand-zipped .xlsx with the forms other writers use.
#include "grid/SpreadSheet.h"
#include "grid/WorkbookReader.h"
#include "WorkbookScript.h"
#include "testing/FuzzSupport.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <cstdlib>
#include <unistd.h>
#include <fcntl.h>
#include <map>

// Checks that rows put into a CSpreadSheet come back from the file as they went in, and that a
// refused call leaves the file as it was. Small helpers turn string vectors into CStringArray and
// back, so whole rows compare at once, and the fixture gives a test its own folder. Many tests
// write a file and open it with a second CSpreadSheet, because only a fresh object shows what
// reached the disk. The last tests go below that class and call the workbook readers directly,
// with saved inputs and with a script in place of the .xls reader program.
void FuzzXlsxReader(const uint8_t* pData, size_t nSize);
void FuzzXlsReader(const uint8_t* pData, size_t nSize);

namespace
{

std::vector<std::string> Strings(const CStringArray& a)
{
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i].str());
    return v;
}

CStringArray Array(const std::vector<std::string>& v)
{
    CStringArray a;
    for (const auto& s : v)
        a.Add(CString(s));
    return a;
}

// Row 0 asks for the next row, so repeated calls with 0 walk down the sheet; 1 and up name a row,
// the header being 1. A failed read marks the test as failed but does not stop it, so the caller's
// comparison still runs.
std::vector<std::string> Row(CSpreadSheet& sheet, long nRow)
{
    CStringArray values;
    EXPECT_TRUE(sheet.ReadRow(values, nRow)) << "row " << nRow;
    return Strings(values);
}

std::string ReadFile(const std::string& path)
{
    // Binary mode hands over CR LF untouched, so tests can compare line ends byte for byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test's files live in a folder of its own, removed afterwards.
class SpreadSheetFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a writable string, and pattern holds
        // the real folder name afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fab-sheet-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The closing slash lets Path build a file name by plain appending.
        m_dir = pattern + "/";
    }
    void TearDown() override
    {
        // With an error_code remove_all reports a failure there instead of throwing, so a file
        // that cannot be removed does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Path(const char* name) const { return m_dir + name; }

    std::string m_dir;
};

} // namespace

TEST_F(SpreadSheetFiles, PathEndingInXlsOrXlsxInAnyCaseIsAWorkbook)
{
    // The kind shows in what AddHeaderRow leaves on disk: no file for .xls, a zip for .xlsx,
    // quoted text for the rest. "xls" has no dot before it and "data.xlsx.txt" ends in .txt, so
    // both count as text.
    struct Case
    {
        const char* name;
        enum
        {
            Text,
            Xlsx,
            Xls
        } kind;
    } cases[] = {{"DATA.XLS", Case::Xls},
                 {"data.Xlsx", Case::Xlsx},
                 {"data.csv", Case::Text},
                 {"data.xlsx.txt", Case::Text},
                 {"xls", Case::Text}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSpreadSheet sheet(CString(Path(c.name).c_str()), ",");
        BOOL bOk = sheet.AddHeaderRow(Array({"a", "b"}));
        if (c.kind == Case::Xls)
        {
            EXPECT_FALSE(bOk);
            EXPECT_EQ(sheet.GetLastErrorText(),
                      "An .xls workbook cannot be written; save it as .xlsx\n");
            EXPECT_FALSE(std::filesystem::exists(Path(c.name)));
        }
        else if (c.kind == Case::Xlsx)
        {
            EXPECT_TRUE(bOk);
            // An .xlsx is a zip file, and those begin with the letters PK, so two bytes are enough
            // to tell it from text.
            EXPECT_EQ(ReadFile(Path(c.name)).substr(0, 2), "PK");
        }
        else
        {
            EXPECT_TRUE(bOk);
            EXPECT_EQ(ReadFile(Path(c.name)), "\"a\",\"b\"\r\n");
        }
    }
}

TEST_F(SpreadSheetFiles, TextFileIsWrittenQuotedWithCrLfAndReadBack)
{
    const std::string path = Path("stock.txt");
    {
        CSpreadSheet sheet(CString(path.c_str()), "\t");
        EXPECT_EQ(sheet.GetLastErrorText(), "Error in opening file\n"); // not there yet
        sheet.BeginBatch();
        ASSERT_TRUE(sheet.AddHeaderRow(Array({"编号", "名称"})));
        ASSERT_TRUE(sheet.PutRow(Array({"A001", "螺栓"})));
        // A text row may be wider than the header. This one has three values, so the file read
        // back has 3 columns while the field names stay at two.
        ASSERT_TRUE(sheet.PutRow(Array({"A002", "", "extra"})));
        EXPECT_FALSE(std::filesystem::exists(path)); // batch: nothing written yet
        ASSERT_TRUE(sheet.Commit());
    }
    EXPECT_EQ(ReadFile(path),
              "\"编号\"\t\"名称\"\r\n\"A001\"\t\"螺栓\"\r\n\"A002\"\t\"\"\t\"extra\"\r\n");

    CSpreadSheet sheet(CString(path.c_str()), "\t");
    EXPECT_EQ(sheet.GetRowCount(), 3);
    EXPECT_EQ(sheet.GetColumnCount(), 3);
    CStringArray names;
    sheet.GetFieldNames(names);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"编号", "名称"}));
    EXPECT_EQ(Row(sheet, 0),
              (std::vector<std::string>{"编号", "名称"})); // row 0 starts at the header
    EXPECT_EQ(Row(sheet, 0), (std::vector<std::string>{"A001", "螺栓"}));
    // Naming a row also moves the current row behind it. After the two reads above row 3 was next;
    // had this call not moved on, the read without a number below would return the same row
    // instead of failing.
    EXPECT_EQ(Row(sheet, 3), (std::vector<std::string>{"A002", "", "extra"}));
    CStringArray values;
    EXPECT_FALSE(sheet.ReadRow(values)); // past the last row: no text
    // The empty text tells the plain end of the rows from a mistake: asking for row 4 by its
    // number, as below, does set a message.
    EXPECT_EQ(sheet.GetLastErrorText(), "");
    EXPECT_FALSE(sheet.ReadRow(values, 4));
    EXPECT_EQ(sheet.GetLastErrorText(),
              "Desired row is greater than total number of rows in spreadsheet\n");
}

TEST_F(SpreadSheetFiles, TextRowsSplitByTheirForm)
{
    const std::string path = Path("forms.csv");
    WriteFile(path, "\"a\",\"b\",\"c\"\r\n" // quoted: the outer quotes go
                    "x,y\n"                 // plain: split, nothing removed
                    "\"only\"\r\n"          // one quoted value
                    "plain\r\n"             // one bare value
                    "\"a,b\"\r\n"           // no quoted separator: split at the comma
                    "\r\n"                  // empty line: one empty value
                    "\"p\",\"q,r\"\r\n"     // the quoted form wins over the plain one
                    "\"\r\n");              // a lone quote stays
    CSpreadSheet sheet(CString(path.c_str()), ",");
    // The empty line counts as a row, and the column count is that of the widest line, here the
    // first with three values.
    EXPECT_EQ(sheet.GetRowCount(), 8);
    EXPECT_EQ(sheet.GetColumnCount(), 3);
    // The fifth line has a comma but no quote-comma-quote, so it is cut at the bare comma and each
    // half keeps its one quote. The seventh has quote-comma-quote after p, so it is cut only there
    // and the comma in q,r stays part of the value.
    const std::vector<std::vector<std::string>> expected = {
        {"a", "b", "c"}, {"x", "y"}, {"only"},     {"plain"},
        {"\"a", "b\""},  {""},       {"p", "q,r"}, {"\""}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Row(sheet, static_cast<long>(i + 1)), expected[i]) << "line " << i + 1;
}

TEST_F(SpreadSheetFiles, AppendingKeepsTheCurrentRow)
{
    // Text and workbook go through the same steps, since both must keep the reading position while
    // rows are added; they differ only in the width of the last row.
    for (const char* name : {"keep.txt", "keep.xlsx"})
    {
        SCOPED_TRACE(name);
        const std::string path = Path(name);
        {
            CSpreadSheet sheet(CString(path.c_str()), ",");
            ASSERT_TRUE(sheet.AddHeaderRow(Array({"k"})));
            for (const char* v : {"1", "2", "3"})
                ASSERT_TRUE(sheet.PutRow(Array({v})));
        }
        CSpreadSheet sheet(CString(path.c_str()), ",");
        EXPECT_EQ(sheet.GetColumnCount(), 1); // a one-column sheet
        EXPECT_EQ(Row(sheet, 0), (std::vector<std::string>{"k"}));
        EXPECT_EQ(Row(sheet, 0), (std::vector<std::string>{"1"}));
        ASSERT_TRUE(sheet.PutRow(Array({"4"}))); // written at once: no batch
        // A further header row on a sheet that has one adds fields to it and replaces nothing: "k"
        // becomes "k", "more".
        ASSERT_TRUE(sheet.AddHeaderRow(Array({"more"})));
        // Two reads had passed the header and "1", so "2" is next. The new row at the end and the
        // wider header must not shift that position.
        EXPECT_EQ(Row(sheet, 0), (std::vector<std::string>{"2"}));
        // One header, the three rows from the first object and the appended "4" make 5; the header
        // call adds no row.
        EXPECT_EQ(sheet.GetRowCount(), 5);
        CSpreadSheet again(CString(path.c_str()), ",");
        EXPECT_EQ(Row(again, 1), (std::vector<std::string>{"k", "more"}));
        // A sheet's rows are as wide as its header; a text line keeps its own width.
        const bool bWorkbook = std::string(name).ends_with(".xlsx");
        // The row "4" was put while the sheet had one field. Once "more" is added the workbook
        // fills the row up to two values, the second empty.
        const std::vector<std::string> last =
            bWorkbook ? std::vector<std::string>{"4", ""} : std::vector<std::string>{"4"};
        EXPECT_EQ(Row(again, 5), last);
    }
}

TEST_F(SpreadSheetFiles, WorkbookRefusesBadHeadersAndRows)
{
    const std::string path = Path("items.xlsx");
    CSpreadSheet sheet(CString(path.c_str()), "Sheet1");
    EXPECT_EQ(sheet.GetRowCount(), 0);
    EXPECT_EQ(sheet.GetLastErrorText(), ""); // a workbook not there yet is no error
    EXPECT_FALSE(sheet.PutRow(Array({"x"})));
    EXPECT_EQ(sheet.GetLastErrorText(), "No header row. Add header row first\n");
    // The refused header must not be kept in part, or the correct one two calls further down would
    // be met by a header already there.
    EXPECT_FALSE(sheet.AddHeaderRow(Array({"Code", "Qty", "Code"})));
    EXPECT_EQ(sheet.GetLastErrorText(), "Duplicate header row field:Code\n");
    ASSERT_TRUE(sheet.AddHeaderRow(Array({"Code", "Qty"})));
    ASSERT_TRUE(sheet.PutRow(Array({"A1", "5"})));

    CSpreadSheet reread(CString(path.c_str()), "Sheet1");
    // All cases run on the one object, so each refusal must also leave the rows in memory alone,
    // or the following case would start from another sheet and give another message.
    struct Case
    {
        const char* what;
        std::function<BOOL(CSpreadSheet&)> call;
        const char* error;
    } cases[] = {
        {"a name the sheet has",
         [](CSpreadSheet& s) {
             // Only Qty clashes, yet the whole call is refused: Price must not get in either,
             // which the header read at the end confirms.
             return s.AddHeaderRow(Array({"Price", "Qty"}));
         },
         "Duplicate header row field:Qty\n"},
        {"a shorter header", [](CSpreadSheet& s) { return s.PutRow(Array({"Code"}), 1); },
         "Number of columns in new header row cannot be less than the number of columns in "
         "previous header "
         "row"},
        {"two equal new names",
         [](CSpreadSheet& s) {
             // Neither name is in the sheet yet, so the clash is among the new names themselves,
             // and it has a message of its own.
             return s.AddHeaderRow(Array({"Note", "Note"}));
         },
         "Problems with adding headers\n"},
        {"more values than fields",
         [](CSpreadSheet& s) {
             // Three values meet two fields. A text file takes such a row, but a workbook row
             // cannot be wider than its header.
             return s.PutRow(Array({"a", "b", "c"}));
         },
         "Number of columns to be added cannot be greater than the number of fields\n"},
        {"a row other than 0 or 1", [](CSpreadSheet& s) { return s.PutRow(Array({"a"}), 2); },
         "Only the header row (1) or a new row (0) can be put\n"},
        {"a negative row",
         [](CSpreadSheet& s)
         {
             CStringArray v;
             return s.ReadRow(v, -1);
         },
         "Desired row cannot be negative\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.call(reread)) << c.what;
        EXPECT_EQ(reread.GetLastErrorText(), c.error) << c.what;
    }
    EXPECT_EQ(reread.GetRowCount(), 2);
    // A third object reads the disk again, because reread could still hold the right rows after a
    // refused call had changed the file.
    CSpreadSheet check(CString(path.c_str()), "Sheet1");
    EXPECT_EQ(Row(check, 1), (std::vector<std::string>{"Code", "Qty"}));
    EXPECT_EQ(Row(check, 2), (std::vector<std::string>{"A1", "5"}));
}

TEST_F(SpreadSheetFiles, FailedCommitLeavesTheOldWorkbook)
{
    const std::string path = Path("keep.xlsx");
    {
        CSpreadSheet sheet(CString(path.c_str()), "Sheet1");
        ASSERT_TRUE(sheet.AddHeaderRow(Array({"a"})));
    }
    const std::string before = ReadFile(path);
    // The header is valid and the path exists, so the square brackets in the sheet name are the
    // only reason for the failure.
    CSpreadSheet bad(CString(path.c_str()), "no[good]"); // a name the format refuses
    EXPECT_FALSE(bad.AddHeaderRow(Array({"a"})));
    EXPECT_NE(bad.GetLastErrorText(), "");
    EXPECT_EQ(ReadFile(path), before);
    // One entry in the folder, the workbook itself, means that the failed write left no temporary
    // or half-written file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1); // no stray file
}

TEST_F(SpreadSheetFiles, TextFileThatCannotBeWrittenSaysSo)
{
    CSpreadSheet sheet(CString(Path("no-such-folder/out.txt").c_str()), ",");
    EXPECT_FALSE(sheet.AddHeaderRow(Array({"a"})));
    EXPECT_EQ(sheet.GetLastErrorText(), "Error writing file\n");
    // The failed write did not drop the header, so PutRow finds one and is accepted. In a batch it
    // does not touch the disk, so the missing folder is noticed only by Commit. Header and row
    // together give the count of 2.
    sheet.BeginBatch();
    EXPECT_TRUE(sheet.PutRow(Array({"1"})));
    EXPECT_FALSE(sheet.Commit());
    EXPECT_EQ(sheet.GetRowCount(), 2); // the rows stay held for another try
}

TEST_F(SpreadSheetFiles, EmptyRowsAreKeptUpToRow1000)
{
    // Sheet rows 500 and 1000 are empty and kept; 1001 is empty and ends the
    // reading, so 1002 is never read.
    const std::string path = Path("long.xlsx");
    {
        CSpreadSheet sheet(CString(path.c_str()), "Sheet1");
        sheet.BeginBatch();
        ASSERT_TRUE(sheet.AddHeaderRow(Array({"n", "text"})));
        // The header takes sheet row 1, so r is the number of the sheet row itself and 1001 rows
        // follow it.
        for (int r = 2; r <= 1002; ++r)
        {
            const bool bEmpty = r == 500 || r == 1000 || r == 1001;
            ASSERT_TRUE(sheet.PutRow(bEmpty ? Array({"", ""}) : Array({std::to_string(r), "x"})));
        }
        ASSERT_TRUE(sheet.Commit());
    }
    CSpreadSheet sheet(CString(path.c_str()), "Sheet1");
    // Row 1000 is the last one read and is empty, yet it counts: empty rows are not trimmed from
    // the end.
    EXPECT_EQ(sheet.GetRowCount(), 1000);
    EXPECT_EQ(Row(sheet, 499), (std::vector<std::string>{"499", "x"}));
    EXPECT_EQ(Row(sheet, 500), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Row(sheet, 1000), (std::vector<std::string>{"", ""}));
    CStringArray values;
    EXPECT_FALSE(sheet.ReadRow(values, 1001));
}

TEST_F(SpreadSheetFiles, WrittenWorkbookReadsBackHereAndInOpenpyxl)
{
    const std::string path = Path("导出.xlsx");
    std::vector<std::string> header;
    // With 27 columns the last one lies past Z, where a column name grows to two letters.
    for (int c = 0; c < 27; ++c)
        header.push_back("列" + std::to_string(c + 1));
    const std::vector<std::vector<std::string>> rows = {
        []
        {
            // The 24 values between the second and the last stay empty, so "last" comes back in
            // the right place only if blank cells keep their columns.
            std::vector<std::string> r(27);
            r[0] = "O'Brien's";
            r[1] = "齿轮 M8×20";
            r[26] = "last"; // column AA
            return r;
        }(),
        std::vector<std::string>(27), // a wholly empty row
        []
        {
            std::vector<std::string> r(27, "v");
            r[2] = "001"; // stays text, leading zeros and all
            r[3] = "3.0";
            r[4] = "say \"hi\"";
            r[5] = "=1+1"; // text, not a formula
            return r;
        }(),
    };
    {
        CSpreadSheet sheet(CString(path.c_str()), "库存");
        sheet.BeginBatch();
        ASSERT_TRUE(sheet.AddHeaderRow(Array(header)));
        for (const auto& r : rows)
            ASSERT_TRUE(sheet.PutRow(Array(r)));
        ASSERT_TRUE(sheet.Commit());
    }

    CSpreadSheet sheet(CString(path.c_str()), "库存");
    // The header and three rows make 4, so the wholly empty row in the middle neither vanishes nor
    // ends the reading.
    EXPECT_EQ(sheet.GetRowCount(), 4);
    EXPECT_EQ(sheet.GetColumnCount(), 27);
    EXPECT_EQ(Row(sheet, 1), header);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Row(sheet, static_cast<long>(i + 2)), rows[i]);

    // openpyxl: one sheet of that name, every cell a string as written.
    auto quote = [](const std::string& s)
    {
        // Builds the form in which the script prints a cell: in double quotes, with a quote inside
        // written as backslash and quote. Nothing else is escaped, so test values with a
        // backslash, tab or line break would need more here.
        std::string q = "\"";
        for (char ch : s)
            q += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        return q + "\"";
    };
    auto line = [&](const std::vector<std::string>& cells)
    {
        std::string l;
        for (size_t i = 0; i < cells.size(); ++i)
            l += (i ? "\t" : "") + quote(cells[i]);
        return l + "\n";
    };
    // The dump starts with a line of sheet names, so a second sheet would show there. A line for
    // each row follows, the empty one as 27 pairs of quotes.
    std::string expected = line({"库存"}) + line(header);
    for (const auto& r : rows)
        expected += line(r);
    EXPECT_EQ(RunWorkbookScript("dump '" + path + "' 库存"), expected);
}

TEST_F(SpreadSheetFiles, XlsFromXlwtReadsStringsNumbersDatesAndBlanks)
{
    const std::string path = Path("from-xlwt.xls");
    RunWorkbookScript("xls '" + path + "'");
    ASSERT_TRUE(std::filesystem::exists(path));

    CSpreadSheet sheet(CString(path.c_str()), "Sheet1");
    EXPECT_EQ(sheet.GetRowCount(), 5);
    EXPECT_EQ(sheet.GetColumnCount(), 5);
    EXPECT_EQ(Row(sheet, 0), (std::vector<std::string>{"编号", "名称", "数量", "单价", "日期"}));
    // Numbers and dates arrive as text. 42 has no decimals, and a date without a time of day shows
    // the day only, while the one in the following row carries 08:30:05 as well.
    EXPECT_EQ(Row(sheet, 0),
              (std::vector<std::string>{"A001", "螺栓 M8", "42", "1.05", "2026-03-09"}));
    EXPECT_EQ(Row(sheet, 0),
              (std::vector<std::string>{"A002", "", "3", "", "2026-12-31 08:30:05"}));
    // The blank row between two filled ones comes back as five empty values, as wide as the
    // header.
    EXPECT_EQ(Row(sheet, 0), (std::vector<std::string>(5)));
    EXPECT_EQ(Row(sheet, 0), (std::vector<std::string>{"A'003", "", "-2.5", "", ""}));

    CSpreadSheet second(CString(path.c_str()), "产品");
    EXPECT_EQ(second.GetRowCount(), 2);
    EXPECT_EQ(Row(second, 2), (std::vector<std::string>{"P-01", "齿轮"}));
    // The sheet is found although the case of its name differs.
    CSpreadSheet anyCase(CString(path.c_str()), "SHEET1");
    EXPECT_EQ(anyCase.GetRowCount(), 5);
    // A name the workbook lacks gives an empty sheet; the reader does not fall back to another
    // one.
    CSpreadSheet missing(CString(path.c_str()), "Sheet9");
    EXPECT_EQ(missing.GetRowCount(), 0);
    EXPECT_EQ(missing.GetColumnCount(), 0);
}

TEST_F(SpreadSheetFiles, XlsxPartsOfOtherWritersRead)
{
    const std::string path = Path("parts.xlsx");
    RunWorkbookScript("xlsx-parts '" + path + "'");
    ASSERT_TRUE(std::filesystem::exists(path));

    CSpreadSheet sheet(CString(path.c_str()), "数据");
    EXPECT_EQ(sheet.GetRowCount(), 5);
    EXPECT_EQ(sheet.GetColumnCount(), 4); // E5 names a shared string that does not exist
    // The space at the end of the second name is part of the value and stays. The empty third
    // field keeps its place, so the last name remains in column 4.
    EXPECT_EQ(Row(sheet, 1), (std::vector<std::string>{"代码", "名称 ", "", "备注"}));
    EXPECT_EQ(Row(sheet, 2), (std::vector<std::string>{"X-1", "2.5", "1234.5", "X-1"}));
    EXPECT_EQ(Row(sheet, 3), (std::vector<std::string>(4)));
    // The last value holds a real carriage return and then the characters _x0041_. That is the
    // format's escape for the letter A (code 0x41), but here it must come out as plain text and
    // not as A.
    EXPECT_EQ(Row(sheet, 4),
              (std::vector<std::string>{"2026-03-09", "2026-03-10 12:00:00", "1", "a\rb_x0041_"}));
    // Only the first cell has a value; the row is filled up to the sheet's four columns.
    EXPECT_EQ(Row(sheet, 5), (std::vector<std::string>{"7", "", "", ""}));

    CSpreadSheet first(CString(path.c_str()), ""); // no name: the first sheet
    EXPECT_EQ(Row(first, 1), (std::vector<std::string>{"first"}));
}

TEST_F(SpreadSheetFiles, DamagedWorkbooksAreRefusedWithAText)
{
    // The first four bytes are the signature of a zip entry, so the file looks right until its
    // contents are read. Signature and " broken" make 4 + 7 = 11 bytes.
    WriteFile(Path("zip.xlsx"), std::string("PK\x03\x04 broken", 11));
    // Readable text under an .xls name must be refused: the ending picks the reader, and there is
    // no second try as text.
    WriteFile(Path("text.xls"), "Code,Name\r\nA,B\r\n");
    for (const char* name : {"zip.xlsx", "text.xls"})
    {
        CSpreadSheet sheet(CString(Path(name).c_str()), "Sheet1");
        EXPECT_EQ(sheet.GetRowCount(), 0) << name;
        EXPECT_EQ(sheet.GetColumnCount(), 0) << name;
        // A damaged workbook looks as empty as one that does not exist yet; only this text tells
        // them apart, as the missing one leaves it empty.
        EXPECT_EQ(sheet.GetLastErrorText(), "Error in opening file\n") << name;
    }
}

TEST(WorkbookNumberText, ShowsNumbersAsTheUserSeesThem)
{
    // The noise of binary fractions must not show: 0.1 + 0.2 is held as 0.30000000000000004 and
    // reads 0.3, and the double just above 3 reads 3. Minus zero loses its sign. Twelve digits are
    // still written out, while 1e20 takes the exponent form.
    const std::pair<double, const char*> cases[] = {{3, "3"},
                                                    {3.0000000000000004, "3"},
                                                    {1.05, "1.05"},
                                                    {-2.5, "-2.5"},
                                                    {0.1 + 0.2, "0.3"},
                                                    {-0.0, "0"},
                                                    {123456789012, "123456789012"},
                                                    {1e20, "1e+20"},
                                                    {0.0001, "0.0001"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(workbook::NumberText(value), text) << value;
}

// Every saved input of both fuzz corpora goes through its reader, with the
// result it is known to give, and then as the grids open it. The .xls
// reader's program ends by itself on each, never at the time limit. The
// file that makes FreeXL read past a buffer may end it in failure (the
// address checker stops it; without one it may read on): then the file
// reads as unreadable.
TEST(WorkbookFuzzCorpus, EverySavedInputGivesItsKnownResult)
{
    using workbook::ReadResult;
    struct Expected
    {
        ReadResult result;
        // Set for an input whose reader program may crash or may get through; its result is then
        // compared only if the program did fail.
        bool bReaderMayFail = false;
    };
    const std::map<std::string, Expected> expected = {
        {"hand-zipped-parts.xlsx", {ReadResult::Ok}},
        {"libxlsxwriter-sheet1.xlsx", {ReadResult::Ok}},
        {"openpyxl-sheet1.xlsx", {ReadResult::Ok}},
        {"freexl-open-read-overflow.xls", {ReadResult::Unreadable, true}},
        {"xlwt-one-sheet.xls", {ReadResult::Ok}},
        {"xlwt-two-sheets.xls", {ReadResult::Ok}},
    };
    size_t nFiles = 0;
    for (const char* pszFolder : {FAB_XLSX_CORPUS_DIR, FAB_XLS_CORPUS_DIR})
        for (const auto& [name, bytes] : fuzzsupport::ReadCorpus(pszFolder))
        {
            SCOPED_TRACE(name);
            ++nFiles;
            // The length test comes first because size() - 4 would wrap round to a huge start
            // position for a shorter name, and compare would throw.
            const bool bXls = name.size() > 4 && name.compare(name.size() - 4, 4, ".xls") == 0;
            const std::string path = fuzzsupport::WriteScratchFile(
                bXls ? "corpus.xls" : "corpus.xlsx", bytes.data(), bytes.size());
            std::vector<workbook::Cell> cells;
            workbook::XlsReaderOutcome outcome;
            const ReadResult result = bXls ? workbook::ReadXlsSheet(path, "", cells, &outcome)
                                           : workbook::ReadXlsxSheet(path, "", cells);
            // This has to be an ASSERT: it leaves the test before at() below, which throws for a
            // name the table lacks.
            ASSERT_EQ(expected.count(name), 1u) << "a new corpus file needs its result here";
            const Expected& want = expected.at(name);
            const bool bReaderFailed = outcome.nSignal != 0 || outcome.nExitCode != 0;
            // An ordinary input is always compared. The one marked as allowed to fail must read as
            // Unreadable after a signal or a nonzero exit code; after a normal end its result is
            // left open.
            if (!want.bReaderMayFail || bReaderFailed)
            {
                EXPECT_EQ(static_cast<int>(result), static_cast<int>(want.result));
            }
            // Result and cells must agree both ways: Ok comes with at least one cell, and a failed
            // read hands over no part of a sheet.
            EXPECT_EQ(result == ReadResult::Ok, !cells.empty());
            if (bXls)
            {
                EXPECT_TRUE(outcome.bStarted);
                EXPECT_FALSE(outcome.bKilled);
                if (!want.bReaderMayFail)
                {
                    EXPECT_FALSE(bReaderFailed)
                        << "exit " << outcome.nExitCode << ", signal " << outcome.nSignal;
                }
            }
            const auto* pData = reinterpret_cast<const uint8_t*>(bytes.data());
            if (bXls)
                FuzzXlsReader(pData, bytes.size());
            else
                FuzzXlsxReader(pData, bytes.size());
        }
    // Each file found has its entry in the table, so equal counts also show that no listed input
    // is missing from the folders.
    EXPECT_EQ(nFiles, expected.size());
}

// The .xls reader runs as a program started for the purpose: it inherits
// no variable of this program's environment and no descriptor but the
// standard three. A script in its place reports what it got.
TEST_F(SpreadSheetFiles, TheXlsReaderStartsFreshWithNothingInherited)
{
    const std::string report = Path("report.txt");
    const std::string script = Path("reader.sh");
    {
        std::ofstream out(script);
        // The report gets the variables, the first two arguments and the open descriptors of the
        // shell, whose process number is $$. The commands have full paths, since the script cannot
        // count on inheriting a PATH.
        out << "#!/bin/sh\n{ /usr/bin/env; echo \"ARGS $1|$2\"; /bin/ls /proc/$$/fd; } > '"
            << report << "'\n";
    }
    // The block above has closed the script by now, which matters because Linux does not run a
    // file still open for writing. The owner's rights include the right to execute it.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("FAB_TEST_SECRET", "s3cret", 1);
    const int fd = ::open("/dev/null", O_RDONLY); // inheritable
    // A descriptor made by dup2 stays open across exec, so 57 would reach the script unless the
    // reader's start closes it. The high number keeps it apart from the low ones a shell opens for
    // itself.
    ASSERT_GE(::dup2(fd, 57), 0);
    workbook::SetXlsReaderProgram(script);
    std::vector<workbook::Cell> cells;
    workbook::XlsReaderOutcome outcome;
    const workbook::ReadResult result =
        workbook::ReadXlsSheet(Path("book.xls"), "Sheet1", cells, &outcome);
    // The script, the descriptors and the variable are all taken back before the checks, so
    // nothing of this setup is left for another test.
    workbook::SetXlsReaderProgram("");
    ::close(57);
    ::close(fd);
    ::unsetenv("FAB_TEST_SECRET");

    // It sent no message: the file reads as unreadable.
    EXPECT_EQ(static_cast<int>(result), static_cast<int>(workbook::ReadResult::Unreadable));
    // The program did start, and the report shows that it ran, so the Unreadable above comes from
    // the missing answer and not from a failed start.
    EXPECT_TRUE(outcome.bStarted);
    const std::string text = ReadFile(report);
    // The path arrives as the first argument and the sheet name as the second, each whole.
    EXPECT_NE(text.find("ARGS " + Path("book.xls") + "|Sheet1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    // Looks for the name as well as the value. The folder's own "fab-sheet-" is in small letters,
    // so the path in the ARGS line does not match.
    EXPECT_EQ(text.find("FAB_"), std::string::npos) << text;
    // Writing to a file, ls puts one name on a line, so the line breaks on both sides match
    // descriptor 57 itself and not the same digits inside a longer number.
    EXPECT_EQ(text.find("\n57\n"), std::string::npos) << text;
}
