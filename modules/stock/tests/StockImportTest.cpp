// The opening stock grid's workbook import: missing materials and lots
// added with bound values before each line, an existing material left as it
// is, no material made without the right to add one, and a lot longer than
// the lot columns refused and named once at the end.
#include "StockTest.h"

#include "grid/tests/ImportScript.h"
#include "modules/stock/StockLineGrids.h"
#include "modules/stock/StockPageDlgs.h"
#include "platform/base/tests/TempFolder.h"
#include "posting/StockCountCheck.h"
#include "testing/fixtures/OtherStation.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{

using Strings = std::vector<std::string>;
using SheetRow = std::vector<const char*>;

class StockImportTest : public StockTest
{
protected:
    void WriteSheet(const std::string& path, const std::vector<SheetRow>& rows)
    {
        WriteTestSheet(path, "Sheet1", rows);
    }
    // The open dialog and the wizard answered, the import run on the
    // opening stock page K1's grid.
    void Import(CDLDBGrid& g, const std::string& path)
    {
        QueueImportAnswers(m_dialogs, path);
        g.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
        RunUntilIdle();
    }
    // The other station checks (1) or unchecks (-1) the page in a
    // transaction of its own.
    void OtherStationChecks(const CString& strCode, int nDirection)
    {
        COtherStation other(Account(), App(),
                            [&](COtherStation&)
                            {
                                if (BeginTrans() < 1) return 1;
                                if (CheckStockInit("InOut", strCode, nDirection) != 1) return 2;
                                return FAILED(CommitTrans()) ? 3 : 0;
                            });
        EXPECT_EQ(other.Join(), 0);
    }
    CDLDBGrid* OpenLines()
    {
        auto* v = Open<CStockInitDlg>(RUNTIME_CLASS(CStockInitDlg), "OnHand Initial", "K1");
        return v ? dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId)) : nullptr;
    }
    // K1 opened and the sheet imported into its lines: the last two
    // messages the import showed (what it left out, and its end).
    Strings ImportIntoLines(const std::string& path)
    {
        CDLDBGrid* g = OpenLines();
        EXPECT_NE(g, nullptr);
        if (!g) return {};
        TakeBoxes();
        Import(*g, path);
        const Strings boxes = TakeBoxes();
        EXPECT_GE(boxes.size(), 2u);
        return boxes.size() < 2 ? boxes : Strings(boxes.end() - 2, boxes.end());
    }

    TempFolder m_dir;
};

// The sheet's columns are those the grid shows (the material's custom
// columns are collapsed): MateCode, Name, Script, Unit, Lot, WP, Qty,
// BadQty, Price, SubTotal.
const SheetRow kHeader = {"MateCode", "Name", "Script", "Unit",  "Lot",
                          "WP",       "Qty",  "Bad",    "Price", "SubTotal"};

TEST_P(StockImportTest, MissingMaterialsAndLotsAreAddedAndTheRestToldOnce)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build()
        .Stock("S1")
        .Mate("M1", {.name = "Old name"})
        .StockPage("K1", {.typeCode = "2048", .inStock = "S1"});
    for (const char* pszExt : {"xlsx"})
    {
        SCOPED_TRACE(pszExt);
        const std::string path = m_dir.Path(std::string("opening.") + pszExt);
        WriteSheet(path, {kHeader,
                          {"M1", "New name", "", "", "L1", "", "5", "0", "2", ""},
                          {"N1", "Nut", "M8", "pcs", "", "", "3", "1", "1.5", ""},
                          {"Q'1", "Quote", "", "", "L'2", "", "1", "0", "0", ""},
                          {"", "Nameless", "", "", "L9", "", "1", "0", "0", ""},
                          {"M1", "", "", "", "ABCDEFGHIJKLM", "", "1", "0", "0", ""}});
        EXPECT_EQ(
            ImportIntoLines(path),
            (Strings{"Lines not imported, the lot is longer than 12 bytes: M1 / ABCDEFGHIJKLM",
                     "Finish import from Excel!"}));
    }
    EXPECT_EQ(Text("SELECT Name FROM Mate WHERE Code='M1'"), "Old name");
    EXPECT_EQ(Text("SELECT Name || '/' || Script || '/' || Unit || '/' || TypeCode || '/' || "
                   "Custom1 FROM Mate WHERE Code='N1'"),
              "Nut/M8/pcs/0/");
    EXPECT_EQ(Text("SELECT Name FROM Mate WHERE Code='Q''1'"), "Quote");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code=''"), 0);
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot FROM MateLot ORDER BY MateCode, Lot"),
              (Strings{"M1/L1", "Q'1/L'2"}));
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot FROM InOutDtl WHERE InOutCode='K1' AND "
                     "MateCode<>'' ORDER BY MateCode"),
              (Strings{"M1/L1", "N1/P01", "Q'1/L'2"}));
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE MateCode='N1'"), 1.5);
}

// A sheet laid out as the lines look goes in as it looks: the quantities
// and the price land in their columns, not three places on in the
// material's collapsed custom columns. A row with a value its column cannot
// hold makes no line, no material and no lot; it is named with its row.
TEST_P(StockImportTest, ASheetLaidOutAsTheLinesLookGoesInAndAMisfitIsNamed)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build().Stock("S1").Mate("M1").StockPage("K1", {.typeCode = "2048", .inStock = "S1"});
    const std::string path = m_dir.Path("as-shown.xlsx");
    WriteSheet(path, {kHeader,
                      {"M1", "", "", "", "L1", "", "5", "1", "2", ""},
                      {"N1", "Nut", "", "", "L2", "", "twelve", "0", "1", ""},
                      {"M1", "", "", "", "L3", "", "4", "0", "2", ""},
                      {"N3", "Bolt", "", "", "L4", "", "1", "0", "abc", ""}});
    EXPECT_EQ(ImportIntoLines(path),
              (Strings{"Rows not imported, a value does not fit its column:\n"
                       "row 3: Qty \"twelve\"\n"
                       "row 5: Unit Price \"abc\"",
                       "Finish import from Excel!"}));
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || WP || '/' || CAST(Qty AS INT) || "
                     "'/' || CAST(BadQty AS INT) || '/' || CAST(Price AS INT) FROM InOutDtl "
                     "WHERE InOutCode='K1' AND MateCode<>'' ORDER BY Lot"),
              (Strings{"M1/L1/AllWP/5/1/2", "M1/L3/AllWP/4/0/2"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code IN ('N1', 'N3')"), 0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM MateLot WHERE Lot IN ('L2', 'L4')"), 0);
}

// A line whose material is neither there nor made names no material: it is
// not imported, and the one message at the end names it too.
TEST_P(StockImportTest, WithoutTheRightToAddMaterialsNeitherMaterialNorLineIsMadeAndBothAreNamed)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build().Stock("S1").StockPage("K1", {.typeCode = "2048", .inStock = "S1"});
    Allow(11, 3, false);
    const std::string path = m_dir.Path("no-right.xlsx");
    WriteSheet(path, {kHeader, {"N2", "Washer", "", "", "", "", "4", "0", "0", ""}});
    EXPECT_EQ(ImportIntoLines(path).front(),
              "Materials not created, you may not add materials: N2\n"
              "Lines not imported, the material is not found: N2");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code='N2'"), 0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode='K1' AND MateCode='N2'"), 0);
}

// An opening stock page another station checked while it was open here
// takes no imported line: the import is refused with the save's message at
// its first line, adds no material, and the page keeps the line its check
// took, so its uncheck gives back exactly that.
TEST_P(StockImportTest, AnImportIntoAPageAnotherStationCheckedWritesNothing)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build().Stock("S1").Mate("M1").StockPage("K1", {.typeCode = "2048", .inStock = "S1"});
    Build().StockLine("K1", "M1", "P01", 5, 2);
    const std::string path = m_dir.Path("late.xlsx");
    WriteSheet(path, {kHeader,
                      {"N1", "Nut", "", "", "L1", "", "3", "0", "1", ""},
                      {"M1", "", "", "", "L2", "", "4", "0", "2", ""}});
    CDLDBGrid* g = OpenLines();
    ASSERT_NE(g, nullptr);
    TakeBoxes();
    OtherStationChecks("K1", 1);
    const std::vector<std::string> before = ReconciliationProblems(Conn());
    Import(*g, path);
    EXPECT_EQ(TakeBoxes(),
              (Strings{"Caution: Select the correct sheet name and header line.",
                       "Page K1 has been checked since it was opened; nothing was saved."}));
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot FROM InOutDtl WHERE InOutCode='K1' ORDER BY "
                     "MateCode, Lot"),
              (Strings{"M1/P01"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code='N1'"), 0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM MateLot WHERE Lot IN ('L1', 'L2')"), 0);
    EXPECT_EQ(g->GetLiveRowCount() > 0 ? g->GetCellTextByName(0, "MateCode") : CString(), "M1");
    EXPECT_EQ(ReconciliationProblems(Conn()), before);
    OtherStationChecks("K1", -1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

} // namespace

FAB_BUSINESS_PROVIDERS(StockImportTest);
