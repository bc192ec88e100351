// The database grid's workbook export and import on a fresh account of
// each provider: every record of the recordset exported (also those off the
// page) in 27 columns, as the grid shows them (figures as number cells that
// add up to the list's total, dates as dates, states and yes/no as words),
// numbers imported without ".0" and ".00", short and empty sheet rows, and
// a grid inside a record list passing the import on.
#include "GridTest.h"
#include "ImportScript.h"
#include "WorkbookScript.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"

#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "grid/GridWorkbook.h"
#include "grid/SpreadSheet.h"
#include "platform/base/Places.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/ui/UiResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// A grid that keeps the exported file to itself instead of starting the
// desktop's application on it; the test says whether the desktop has one
// and whether it starts.
class CExportingGrid : public CDLDBGrid
{
public:
    std::vector<CString> m_opened;
    BOOL m_bHasApplication = TRUE;
    BOOL m_bStarts = TRUE;

protected:
    BOOL CanOpenExportedWorkbook() override { return m_bHasApplication; }
    BOOL OpenExportedWorkbook(const CString& strPath) override
    {
        m_opened.push_back(strPath);
        return m_bStarts;
    }
};

// A record list's stand-in: a parent that runs the grid's import itself.
class CListParentWnd : public CGridParentWnd, public IGridListOwner
{
};

class DBGridExcelTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterUiResources();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 760,
                          420, nullptr, nullptr);
        RunUntilIdle();
    }
    void TearDown() override
    {
        if (m_grid.m_hWnd) m_grid.DestroyWindow();
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        BusinessTest::TearDown();
    }

    // Lines of sale S1: M01.. with Qty i and Price i + 0.5.
    void SaleWithLines(int nLines)
    {
        auto b = Build();
        b.SaleOrder("S1");
        for (int i = 1; i <= nLines; ++i)
        {
            char sz[16];
            std::snprintf(sz, sizeof sz, "M%02d", i);
            b.Mate(sz).SaleLine("S1", sz, i, i + 0.5);
        }
    }

    // A grid of 10 lines over the lines of S1: the hidden link, then the
    // visible columns given as (field, caption).
    CDLDBGrid& MakeGrid(CWnd* pParent, std::vector<std::pair<const char*, std::string>> columns)
    {
        EXPECT_TRUE(m_grid.Create(CRect(10, 10, 740, 10 + 24 + 10 * 24), pParent, 100, "Lines"));
        m_grid.AddField("SaleCode", "Sale", GridFieldString, 60, 0, "SaleDtl.SaleCode", 1, 1, 0,
                        nullptr, "SaleDtl");
        for (const auto& [field, caption] : columns)
            m_grid.AddField(field, caption.c_str(),
                            std::string(field) == "MateCode" ? GridFieldString : GridFieldNumber,
                            60, 0, (std::string("SaleDtl.") + field).c_str(), 0, 1, 0, nullptr,
                            "SaleDtl");
        m_grid.AddKeyField(1);
        m_grid.ParentFieldList.Add("SaleCode");
        m_grid.ParentFieldValues.Add("S1");
        m_grid.SQLText = "SELECT * FROM SaleDtl";
        m_grid.TableName = "SaleDtl";
        m_grid.OrderBy = "MateCode";
        m_grid.SetReadOnly(FALSE);
        m_grid.Requery();
        return m_grid;
    }
    CDLDBGrid& MakeImportGrid(CWnd* pParent)
    {
        return MakeGrid(pParent, {{"MateCode", "Material"}, {"Qty", "Qty"}, {"Price", "Price"}});
    }

    static std::vector<std::vector<std::string>> ReadSheet(const CString& path)
    {
        CSpreadSheet sheet(path, "Sheet1");
        std::vector<std::vector<std::string>> rows;
        CStringArray values;
        for (long r = 1; sheet.ReadRow(values, r); ++r)
        {
            auto& row = rows.emplace_back();
            for (INT_PTR i = 0; i < values.GetSize(); ++i)
                row.push_back(values[i].str());
        }
        return rows;
    }

    // Queues the open dialog (the path) and the wizard (the sheet, the
    // header row), then runs the import.
    void Import(const std::string& path, const char* pszSheet = "Sheet1", int nHeader = 1)
    {
        QueueImportAnswers(m_dialogs, path, pszSheet, nHeader);
        m_grid.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
    }

    // Answers the export's save dialog with the path (empty: Cancel) and
    // the question that follows with the answer, then exports.
    void Export(const std::string& path, int nAnswer = IDYES)
    {
        m_dialogs.Push(
            [path](CDialog* p)
            {
                if (path.empty())
                {
                    p->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                    return;
                }
                p->SetDlgItemText(edt1, path.c_str());
                p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            });
        m_boxes.PushAnswer(nAnswer);
        m_grid.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
        m_boxes.Clear();
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CGridParentWnd m_parent;
    CExportingGrid m_grid;
    CDialogScript m_dialogs;
    TempFolder m_dir;
};

TEST_P(DBGridExcelTest, ExportCoversEveryRecordInTwentySevenColumns)
{
    SaleWithLines(15);
    std::vector<std::pair<const char*, std::string>> columns;
    const char* fields[] = {"MateCode", "Qty", "Price"};
    for (int i = 0; i < 27; ++i)
        columns.emplace_back(fields[i % 3], "C" + std::to_string(i + 1));
    CDLDBGrid& g = MakeGrid(&m_parent, columns);
    g.ScrollToRecord(12);
    const int nTop = g.GetTopRow();
    ASSERT_GT(nTop, 0);

    const std::string path = m_dir.Path("lines.xlsx");
    Export(path);
    ASSERT_EQ(m_grid.m_opened.size(), 1u);
    EXPECT_EQ(m_grid.m_opened[0], path.c_str());
    const auto rows = ReadSheet(m_grid.m_opened[0]);
    ASSERT_EQ(rows.size(), 16u) << "the header and every record";
    ASSERT_EQ(rows[0].size(), 27u);
    EXPECT_EQ(rows[0][26], "C27");
    for (int i = 1; i <= 15; ++i)
    {
        char sz[16];
        std::snprintf(sz, sizeof sz, "M%02d", i);
        EXPECT_EQ(rows[i][0], sz);
        EXPECT_EQ(rows[i][24], sz) << "column Y";
        EXPECT_DOUBLE_EQ(std::stod(rows[i][1]), i) << "the stored value";
        EXPECT_DOUBLE_EQ(std::stod(rows[i][26]), i + 0.5) << "column AA";
    }
    EXPECT_EQ(g.GetTopRow(), nTop) << "the page stays where it was";
}

// The workbook holds what the list shows: its figures as number cells with
// the decimals shown, so that a spreadsheet adds them up to the list's own
// total; its dates as dates; its states and yes/no columns as the words.
TEST_P(DBGridExcelTest, ExportWritesFiguresAsNumbersDatesAsDatesAndCodesAsTheirWords)
{
    Build().SaleOrder("S1", {.checked = 1}).SaleOrder("S2").SaleOrder("S3", {.checked = 2});
    Exec("UPDATE Sale SET Total=1760, CaclMRP=1 WHERE Code='S1'");
    Exec("UPDATE Sale SET Total=371.5, CaclMRP=0 WHERE Code='S2'");
    Exec("UPDATE Sale SET Total=118.75 WHERE Code='S3'");
    ASSERT_TRUE(m_grid.Create(CRect(10, 10, 740, 250), &m_parent, 100, "Orders"));
    m_grid.AddField("Checked", "CurState", GridField3State, 60, 2, "Sale.Checked", 0, 0, 0, nullptr,
                    "Sale");
    m_grid.AddField("Code", "PageCode", GridFieldString, 60, 0, "Sale.Code", 0, 0, 0, nullptr,
                    "Sale");
    m_grid.AddField("SaleDate", "Order Date", GridFieldDate, 80, 2, "Sale.SaleDate", 0, 0, 0,
                    nullptr, "Sale");
    m_grid.AddField("Total", "SubTotal", GridFieldTotalMoney, 80, 1, "Sale.Total", 0, 0, 0, nullptr,
                    "Sale");
    m_grid.AddField("CaclMRP", "CaclMRP", GridFieldBool, 60, 2, "Sale.CaclMRP", 0, 0, 0, nullptr,
                    "Sale");
    m_grid.AddKeyField(1);
    m_grid.SQLText = "SELECT * FROM Sale";
    m_grid.TableName = "Sale";
    m_grid.OrderBy = "Code";
    m_grid.Requery();
    ASSERT_EQ(m_grid.GetRowCount(), 3);

    const std::string path = m_dir.Path("orders.xlsx");
    Export(path);
    // Each order as the workbook reader sees it: texts, a date cell, a
    // number cell with its format.
    const auto order =
        [](const char* pszState, const char* pszCode, const char* pszAmount, const char* pszYesNo)
    {
        return "s:" + TranslateText(pszState).str() + "\ts:" + pszCode +
               "\td:2004-01-15:yyyy-mm-dd\tn:" + pszAmount +
               ":#,##0.00\ts:" + TranslateText(pszYesNo).str() + "\n";
    };
    const std::string expected = "s:CurState\ts:PageCode\ts:Order Date\ts:SubTotal\ts:CaclMRP\n" +
                                 order("Checked", "S1", "1760", "Yes") +
                                 order("ToCheck", "S2", "371.5", "No") +
                                 order("Finished", "S3", "118.75", "No");
    EXPECT_EQ(RunWorkbookScript("cells '" + path + "' Sheet1"), expected);

    // The sum a spreadsheet makes of the amounts is the list's total.
    double dSum = 0;
    for (const auto& row : ReadSheet(path.c_str()))
        if (row.size() > 3 && row[3] != "SubTotal") dSum += std::stod(row[3]);
    CString strTotals;
    m_grid.GetTotalText(strTotals);
    char szSum[64];
    std::snprintf(szSum, sizeof szSum, "%.2f", dSum);
    CString strSum = szSum;
    FormatMoneyText(strSum);
    EXPECT_EQ(strSum, "2,250.25");
    EXPECT_NE(strTotals.Find("SubTotal:" + strSum), -1) << strTotals.str();
}

// The workbook goes where the user says; it is offered to the desktop's
// application only when there is one, and every outcome names the file.
TEST_P(DBGridExcelTest, ExportAsksWhereAndOffersToOpenOnlyWithAnApplication)
{
    if (IsPostgres()) GTEST_SKIP() << "the file and the questions; the provider is not involved";
    SaleWithLines(2);
    MakeImportGrid(&m_parent);
    const std::string path = m_dir.Path("lines.xlsx");

    Export("");
    EXPECT_FALSE(std::filesystem::exists(path)) << "Cancel writes nothing";
    EXPECT_TRUE(m_boxes.GetLog().empty());

    struct Case
    {
        BOOL bHasApplication;
        BOOL bStarts;
        int nAnswer;
        std::string box;
        UINT nIcon;
        size_t nOpened;
    } cases[] = {
        {FALSE, TRUE, IDOK, "The workbook was saved as " + path + ".", MB_ICONINFORMATION, 0},
        {TRUE, TRUE, IDNO, "The workbook was saved as " + path + ". Open it now?", MB_ICONQUESTION,
         0},
        {TRUE, TRUE, IDYES, "The workbook was saved as " + path + ". Open it now?", MB_ICONQUESTION,
         1},
        {TRUE, FALSE, IDYES, "The workbook was saved as " + path + ", but it could not be opened.",
         MB_ICONEXCLAMATION, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.box);
        std::filesystem::remove(path);
        m_grid.m_opened.clear();
        m_grid.m_bHasApplication = c.bHasApplication;
        m_grid.m_bStarts = c.bStarts;
        m_dialogs.Push(
            [path](CDialog* p)
            {
                p->SetDlgItemText(edt1, path.c_str());
                p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            });
        m_boxes.PushAnswer(c.nAnswer);
        m_grid.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
        ASSERT_FALSE(m_boxes.GetLog().empty());
        const CMessageBoxRecord last = m_boxes.GetLog().back();
        EXPECT_EQ(last.strText, c.box.c_str());
        EXPECT_EQ(last.nType & MB_ICONMASK, c.nIcon);
        m_boxes.Clear();
        EXPECT_EQ(m_grid.m_opened.size(), c.nOpened);
        EXPECT_EQ(ReadSheet(path.c_str()).size(), 3u) << "the header and both lines";
    }
}

TEST_P(DBGridExcelTest, ExportStopsBeforeADuplicateCaption)
{
    SaleWithLines(2);
    CDLDBGrid& g = MakeGrid(
        &m_parent,
        {{"MateCode", "Material"}, {"Qty", "Qty"}, {"Price", "Qty"}, {"PostedQty", "Posted"}});
    (void)g;
    m_dialogs.Push(
        [this](CDialog* p)
        {
            p->SetDlgItemText(edt1, m_dir.Path("dup.xlsx").c_str());
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    m_grid.SendMessage(WM_COMMAND, ID_GRID_EXPORT_EXCEL, 0);
    ASSERT_EQ(m_boxes.GetLog().size(), 2u);
    EXPECT_EQ(m_boxes.GetLog()[0].strText, "The grid can't have same column title!");
    m_boxes.Clear();
    ASSERT_EQ(m_grid.m_opened.size(), 1u);
    const auto rows = ReadSheet(m_grid.m_opened[0]);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Material", "Qty"}));
}

TEST_P(DBGridExcelTest, ImportStoresNumbersWithoutZeroDecimalsFromTheChosenSheetAndHeaderRow)
{
    SaleWithLines(1);
    Build().Mate("A1").Mate("A2").Mate("A3").Mate("A4");
    CDLDBGrid& g = MakeImportGrid(&m_parent);
    const std::string path = m_dir.Path("import.xlsx");
    // Two columns into three visible ones: material and quantity are filled.
    WriteTestSheet(path, "库存",
                   {{"Title", ""},
                    {"Material", "Qty"},
                    {"A1", "3.0"},
                    {"A2", "3.00"},
                    {"A3", "1.05"},
                    {"A4", "1,250.00"}});
    Import(path, "库存", 2);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Caution: Select the correct sheet name and header line.",
                                        "Finish import from Excel!"}));
    EXPECT_EQ(Count("SaleDtl"), 5);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM SaleDtl WHERE MateCode='A1'"), 3);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM SaleDtl WHERE MateCode='A2'"), 3);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM SaleDtl WHERE MateCode='A3'"), 1.05);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM SaleDtl WHERE MateCode='A4'"), 1250);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='S1'"), "5") << "linked to S1";
    RunUntilIdle();
    EXPECT_GE(g.GetLiveRowCount(), 5) << "the grid was read again";
    EXPECT_GE(m_parent.m_nFieldChanged, 1) << "the parent learns of the change";
}

// A column the user does not see (collapsed, as the material's custom
// columns are until widened) is neither written by the export nor filled by
// the import: what the grid exports goes back in as it was. A header that
// names the grid's columns in other places imports nothing, and a row with
// a value its column cannot hold is left out and named with its row.
TEST_P(DBGridExcelTest, TheSheetFollowsTheColumnsTheUserSees)
{
    SaleWithLines(2);
    Build().SaleOrder("S2").Mate("A1").Mate("A2");
    Exec("UPDATE SaleDtl SET CostPrice=7");
    CDLDBGrid& g = MakeGrid(
        &m_parent,
        {{"MateCode", "Material"}, {"CostPrice", "Cost"}, {"Qty", "Qty"}, {"Price", "Price"}});
    g.SetColumnWidth(2, 1);
    const std::string path = m_dir.Path("lines.xlsx");
    Export(path);
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(ReadSheet(path.c_str()),
              (Rows{{"Material", "Qty", "Price"}, {"M01", "1", "1.5"}, {"M02", "2", "2.5"}}));

    g.SetLinkValue(0, "S2");
    g.Requery();
    TakeBoxes();
    Import(path);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Caution: Select the correct sheet name and header line.",
                                        "Finish import from Excel!"}));
    const CString strS2 = "SELECT MateCode || '/' || CAST(Qty * 10 AS INT) || '/' || "
                          "CAST(Price * 10 AS INT) || '/' || CAST(CostPrice AS INT) FROM SaleDtl "
                          "WHERE SaleCode='S2' ORDER BY MateCode";
    EXPECT_EQ(Column(strS2), (std::vector<std::string>{"M01/10/15/0", "M02/20/25/0"}));

    // The sheet of the grid before the column was collapsed.
    const std::string old = m_dir.Path("old.xlsx");
    WriteTestSheet(old, "Sheet1", {{"Material", "Cost", "Qty", "Price"}, {"A1", "7", "4", "5"}});
    Import(old);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Caution: Select the correct sheet name and header line.",
                                        "Column 2 of the sheet is headed \"Cost\", but the grid "
                                        "shows \"Qty\" in that place. Nothing was imported."}));
    EXPECT_EQ(Column(strS2), (std::vector<std::string>{"M01/10/15/0", "M02/20/25/0"}));

    const std::string odd = m_dir.Path("odd.xlsx");
    WriteTestSheet(odd, "Sheet1",
                   {{"Material", "Qty", "Price"}, {"A1", "twelve", "1"}, {"A2", "3", "0.4"}});
    Import(odd);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Caution: Select the correct sheet name and header line.",
                                        "Rows not imported, a value does not fit its column:\n"
                                        "row 2: Qty \"twelve\"",
                                        "Finish import from Excel!"}));
    EXPECT_EQ(Column(strS2), (std::vector<std::string>{"A2/30/4/0", "M01/10/15/0", "M02/20/25/0"}));
}

TEST_P(DBGridExcelTest, AnEmptySheetRowAsksYesGoesOnAndNoStopsTheImport)
{
    Build().SaleOrder("S1").Mate("B1").Mate("B3").Mate("B5");
    MakeImportGrid(&m_parent);
    const std::string path = m_dir.Path("blank.xlsx");
    WriteTestSheet(
        path, "Sheet1",
        {{"Material", "Qty"}, {"B1", "1"}, {"", ""}, {"B3", "3"}, {"", ""}, {"B5", "5"}});
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDNO);
    Import(path);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{
                               "Caution: Select the correct sheet name and header line.",
                               "The grid has empty rows. Continue?",
                               "The grid has empty rows. Continue?", "Finish import from Excel!"}));
    EXPECT_EQ(Column("SELECT MateCode FROM SaleDtl ORDER BY MateCode"),
              (std::vector<std::string>{"B1", "B3"}));
}

TEST_P(DBGridExcelTest, AMissingSheetChangesNothing)
{
    SaleWithLines(1);
    MakeImportGrid(&m_parent);
    const std::string path = m_dir.Path("other.xlsx");
    WriteTestSheet(path, "Sheet1", {{"Material", "Qty"}, {"C1", "1"}});
    Import(path, "Stock");
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Caution: Select the correct sheet name and header line.",
                                        "Can't find the sheet name(Stock) OR The excel file is "
                                        "empty!"}));
    EXPECT_EQ(Count("SaleDtl"), 1);
}

TEST_P(DBGridExcelTest, AGridInsideARecordListPassesTheImportToTheList)
{
    SaleWithLines(1);
    CListParentWnd list;
    list.CreateEx(0, AfxRegisterWndClass(0), "list", WS_POPUP | WS_VISIBLE, 0, 0, 760, 420, nullptr,
                  nullptr);
    MakeImportGrid(&list);
    m_grid.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
    RunUntilIdle();
    EXPECT_EQ(list.m_commands, std::vector<UINT>{ID_GRID_IMPORT_EXCEL});
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    m_grid.DestroyWindow();
    list.DestroyWindow();
}

} // namespace

FAB_BUSINESS_PROVIDERS(DBGridExcelTest);
