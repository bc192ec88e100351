// The opening stock grid's workbook import: missing materials and lots
// added with bound values before each line, an existing material left as it
// is, no material made without the right to add one, and a lot longer than
// the lot columns refused and named once at the end.
#include "StockTest.h"

#include "grid/ImportWizardDlg.h"
#include "grid/SpreadSheet.h"
#include "modules/stock/StockLineGrids.h"
#include "modules/stock/StockPageDlgs.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/win/dlg/FileDialog.h"
#include "resources/ui/UiResource.h"

namespace
{

using Strings = std::vector<std::string>;
using SheetRow = std::vector<const char*>;

class StockImportTest : public StockTest
{
protected:
    void WriteSheet(const std::string& path, const std::vector<SheetRow>& rows)
    {
        CSpreadSheet sheet(path.c_str(), "Sheet1");
        sheet.BeginBatch();
        for (size_t r = 0; r < rows.size(); ++r)
        {
            CStringArray values;
            for (const char* p : rows[r])
                values.Add(p);
            ASSERT_TRUE(r == 0 ? sheet.AddHeaderRow(values) : sheet.PutRow(values));
        }
        ASSERT_TRUE(sheet.Commit()) << sheet.GetLastErrorText().str();
    }
    // The open dialog and the wizard answered, the import run on the
    // opening stock page K1's grid.
    void Import(CDLDBGrid& g, const std::string& path)
    {
        m_dialogs.Push(
            [path](CDialog* p)
            {
                p->SetDlgItemText(edt1, path.c_str());
                p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            });
        m_dialogs.Push(
            [](CDialog* p)
            {
                auto& page = static_cast<CImportWizardDlg*>(p)->GetSheetPage();
                page.SetDlgItemText(IDC_WIZARD_SHEET, "Sheet1");
                page.SetDlgItemInt(IDC_WIZARD_HEADER_ROW, 1);
                p->SendMessage(WM_COMMAND, IDC_WIZARD_NEXT, 0);
                p->SendMessage(WM_COMMAND, IDC_WIZARD_NEXT, 0);
            });
        g.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
        RunUntilIdle();
    }
    CDLDBGrid* OpenLines()
    {
        auto* v = Open<CStockInitDlg>(RUNTIME_CLASS(CStockInitDlg), "OnHand Initial", "K1");
        return v ? dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId)) : nullptr;
    }

    TempFolder m_dir;
};

// The sheet's columns are the grid's visible ones: MateCode, Name, Script,
// Unit, Custom1-3, Lot, WP, Qty, BadQty, Price, SubTotal.
const SheetRow kHeader = {"MateCode", "Name",   "Script", "Unit", "C1",    "C2",      "C3",
                          "Lot",      "WP",     "Qty",    "Bad",  "Price", "SubTotal"};

TEST_P(StockImportTest, MissingMaterialsAndLotsAreAddedAndTheRestToldOnce)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build().Stock("S1").Mate("M1", {.name = "Old name"}).StockPage(
        "K1", {.typeCode = "2048", .inStock = "S1"});
    for (const char* pszExt : {"xlsx"})
    {
        SCOPED_TRACE(pszExt);
        const std::string path = m_dir.Path(std::string("opening.") + pszExt);
        WriteSheet(path,
                   {kHeader,
                    {"M1", "New name", "", "", "", "", "", "L1", "", "5", "0", "2", ""},
                    {"N1", "Nut", "M8", "pcs", "red", "", "", "", "", "3", "1", "1.5", ""},
                    {"Q'1", "Quote", "", "", "", "", "", "L'2", "", "1", "0", "0", ""},
                    {"", "Nameless", "", "", "", "", "", "L9", "", "1", "0", "0", ""},
                    {"M1", "", "", "", "", "", "", "ABCDEFGHIJKLM", "", "1", "0", "0", ""}});
        CDLDBGrid* g = OpenLines();
        ASSERT_NE(g, nullptr);
        TakeBoxes();
        Import(*g, path);
        const Strings boxes = TakeBoxes();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[boxes.size() - 2],
                  "Lines not imported, the lot is longer than 12 bytes: M1 / ABCDEFGHIJKLM");
        EXPECT_EQ(boxes.back(), "Finish import from Excel!");
    }
    EXPECT_EQ(Text("SELECT Name FROM Mate WHERE Code='M1'"), "Old name");
    EXPECT_EQ(Text("SELECT Name || '/' || Script || '/' || Unit || '/' || TypeCode || '/' || "
                   "Custom1 FROM Mate WHERE Code='N1'"),
              "Nut/M8/pcs/0/red");
    EXPECT_EQ(Text("SELECT Name FROM Mate WHERE Code='Q''1'"), "Quote");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code=''"), 0);
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot FROM MateLot ORDER BY MateCode, Lot"),
              (Strings{"M1/L1", "Q'1/L'2"}));
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot FROM InOutDtl WHERE InOutCode='K1' AND "
                     "MateCode<>'' ORDER BY MateCode"),
              (Strings{"M1/L1", "N1/P01", "Q'1/L'2"}));
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE MateCode='N1'"), 1.5);
}

// A line whose material is neither there nor made names no material: it is
// not imported, and the one message at the end names it too.
TEST_P(StockImportTest, WithoutTheRightToAddMaterialsNeitherMaterialNorLineIsMadeAndBothAreNamed)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build().Stock("S1").StockPage("K1", {.typeCode = "2048", .inStock = "S1"});
    Allow(11, 3, false);
    const std::string path = m_dir.Path("no-right.xlsx");
    WriteSheet(path, {kHeader, {"N2", "Washer", "", "", "", "", "", "", "", "4", "0", "0", ""}});
    CDLDBGrid* g = OpenLines();
    ASSERT_NE(g, nullptr);
    TakeBoxes();
    Import(*g, path);
    const Strings boxes = TakeBoxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], "Materials not created, you may not add materials: N2\n"
                                       "Lines not imported, the material is not found: N2");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code='N2'"), 0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode='K1' AND MateCode='N2'"), 0);
}

} // namespace

FAB_BUSINESS_PROVIDERS(StockImportTest);
