// The plain grid's workbook export and import: the rows written, the rows
// appended in state 2, blank rows, an empty or unreadable file, the row
// limit, and a file that exists replaced rather than added to.
#include "GridTest.h"

#include "grid/GridWorkbook.h"
#include "grid/SpreadSheet.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/FileDialog.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{

class GridExcelTest : public GridTest
{
protected:
    // Answers the next file dialog with the path, remembering the name it
    // proposed.
    void ChooseFile(const std::string& path)
    {
        m_dialogs.Push(
            [this, path](CDialog* p)
            {
                CString str;
                p->GetDlgItemText(edt1, str);
                m_proposed = str.str();
                p->SetDlgItemText(edt1, path.c_str());
                p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            });
    }
    // Cancels the next file dialog, remembering the name it proposed.
    void CancelFileDialog()
    {
        m_dialogs.Push(
            [this](CDialog* p)
            {
                CString str;
                p->GetDlgItemText(edt1, str);
                m_proposed = str.str();
                p->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
    }
    // The sheet "Sheet1" of a workbook, row by row, values joined by "|".
    static std::vector<std::string> ReadSheet(const std::string& path)
    {
        CSpreadSheet sheet(path.c_str(), "Sheet1");
        std::vector<std::string> rows;
        CStringArray values;
        for (long r = 1; sheet.ReadRow(values, r); ++r)
        {
            std::string s;
            for (INT_PTR i = 0; i < values.GetSize(); ++i)
                s += (i ? "|" : "") + values[i].str();
            rows.push_back(s);
        }
        return rows;
    }
    static void WriteSheet(const std::string& path, std::vector<std::vector<const char*>> rows)
    {
        CStringArray header;
        for (const char* p : rows[0])
            header.Add(p);
        std::vector<CStringArray> body;
        for (size_t r = 1; r < rows.size(); ++r)
        {
            CStringArray& values = body.emplace_back();
            for (const char* p : rows[r])
                values.Add(p);
        }
        CString strError;
        ASSERT_TRUE(WriteGridWorkbook(path.c_str(), header, body, strError)) << strError.str();
    }
    std::string Row(int nRow) const
    {
        std::string s;
        for (int c = 0; c < m_grid->GetFieldCount(); ++c)
            s += (c ? "|" : "") + m_grid->GetCellText(nRow, c).str();
        return s;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        return texts;
    }

    TempFolder m_dir;
    CDialogScript m_dialogs;
    std::string m_proposed;
};

TEST_F(GridExcelTest, ExportWritesTheVisibleCaptionsAndOneRowPerLiveRowReplacingTheFile)
{
    CTestGrid& g = MakeGrid(3);
    g.SetTitle("Items");
    g.DeleteRow(1);
    g.SetCellText(2, 1, "O'Brien 名称");
    const std::string path = m_dir.Path("export.xlsx");
    // A workbook already there with other columns is replaced.
    WriteSheet(path, {{"Old", "Columns"}, {"x", "y"}, {"z", "w"}, {"u", "v"}});

    ChooseFile(path);
    m_boxes.PushAnswer(IDYES); // replace it
    g.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
    EXPECT_EQ(m_proposed, "parent") << "the window's title alone";
    const std::vector<std::string> expected{"Code|Name|Qty", "C1|Name 1|1", "C3|O'Brien 名称|3"};
    EXPECT_EQ(ReadSheet(path), expected);
    ASSERT_EQ(Boxes().size(), 1u) << "the dialog's question only, no message on success";
    EXPECT_NE(Boxes()[0].find("export.xlsx"), std::string::npos);

    // A cancelled dialog writes nothing. A window whose title already says
    // the grid's proposes its own title alone, with no folder separator.
    g.GetParent()->SetWindowText("Items/Parts List");
    CancelFileDialog();
    g.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
    EXPECT_EQ(m_proposed, "Items-Parts List");
    EXPECT_EQ(ReadSheet(path), expected);
    // A window without a title: the grid's own.
    g.GetParent()->SetWindowText("");
    CancelFileDialog();
    g.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
    EXPECT_EQ(m_proposed, "Items");
}

TEST_F(GridExcelTest, ExportOfDuplicateCaptionsFailsWithTheReasonAndKeepsTheOldFile)
{
    CTestGrid& g = MakeGrid(1);
    g.AddField("Qty2", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "Mate");
    const std::string path = m_dir.Path("dup.xlsx");
    WriteSheet(path, {{"Old"}, {"kept"}});
    ChooseFile(path);
    m_boxes.PushAnswer(IDYES); // replace it
    g.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], "Duplicate header row field:Qty");
    EXPECT_EQ(ReadSheet(path), (std::vector<std::string>{"Old", "kept"}));
}

TEST_F(GridExcelTest, ImportAppendsTheRowsInStateTwoAndKeepsABlankRowBlank)
{
    CTestGrid& g = MakeGrid(2);
    const std::string path = m_dir.Path("import.xlsx");
    WriteSheet(path, {{"Code", "Name", "Qty", "Extra"},
                      {"A1", "甲 one", "1.50", "x"},
                      {"A2", "", "2", "y"},
                      {"", "", "", ""},
                      {"A4", "four", "4", ""}});
    ChooseFile(path);
    g.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
    ASSERT_EQ(g.GetRowCount(), 6);
    EXPECT_EQ(Row(0), "C1|Name 1|1");
    EXPECT_EQ(Row(1), "C2|Name 2|2");
    EXPECT_EQ(g.GetRowState(0), GridRowLoaded);
    EXPECT_EQ(Row(2), "A1|甲 one|1.50") << "texts as they are";
    EXPECT_EQ(Row(3), "A2||2");
    EXPECT_EQ(Row(4), "||");
    EXPECT_EQ(Row(5), "A4|four|4");
    for (int r = 2; r < 6; ++r)
    {
        EXPECT_EQ(g.GetRowState(r), GridRowAdded) << r;
    }
    EXPECT_TRUE(g.IsModified());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Finish import from Excel!"});
}

// A collapsed column is none the user sees: the export leaves it out and
// the import fills the columns after it. A row whose figure is no number is
// left out and named with its row.
TEST_F(GridExcelTest, ACollapsedColumnIsNeitherWrittenNorFilledAndAMisfitRowIsNamed)
{
    CTestGrid& g = MakeGrid(1);
    g.SetColumnWidth(1, 1);
    const std::string path = m_dir.Path("seen.xlsx");
    ChooseFile(path);
    g.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
    EXPECT_EQ(ReadSheet(path), (std::vector<std::string>{"Code|Qty", "C1|1"}));

    WriteSheet(path, {{"Code", "Qty"}, {"A1", "5"}, {"A2", "five"}, {"A3", "1,250.5"}});
    m_boxes.Clear();
    ChooseFile(path);
    g.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(Row(1), "A1||5");
    EXPECT_EQ(Row(2), "A3||1,250.5");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Rows not imported, a value does not fit its "
                                                 "column:\nrow 3: Qty \"five\"",
                                                 "Finish import from Excel!"}));
}

TEST_F(GridExcelTest, ImportStopsAtTheRowLimitAndStillFinishes)
{
    CTestGrid& g = MakeGrid(2);
    g.SetMaxRows(3);
    const std::string path = m_dir.Path("limit.xlsx");
    WriteSheet(path, {{"Code"}, {"A1"}, {"A2"}, {"A3"}});
    ChooseFile(path);
    g.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(Row(2), "A1||");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Finish import from Excel!"});
}

TEST_F(GridExcelTest, AnEmptyOrUnreadableWorkbookAddsNothing)
{
    CTestGrid& g = MakeGrid(1);
    const std::string text = m_dir.Path("text.xlsx");
    std::ofstream(text) << "Code,Name\r\nA1,one\r\n";
    struct Case
    {
        std::string path;
        bool bReason; // the reader's own text follows the message
    };
    for (const Case& c : {Case{m_dir.Path("missing.xlsx"), false}, Case{text, true}})
    {
        SCOPED_TRACE(c.path);
        m_boxes.Clear();
        ChooseFile(c.path);
        g.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
        EXPECT_EQ(g.GetRowCount(), 1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].rfind("The excel file can't be empty!", 0), 0u);
        EXPECT_EQ(Boxes()[0].find('\n') != std::string::npos, c.bReason);
    }
}

} // namespace
