// The built-in print template of the material issue to an outside firm,
// as the program folder ships it: a page of a fresh account of each
// provider prints through it from its editor, in each language, on one
// sheet and without a message.
#include "PageFrameTest.h"

#include "forms/LayoutTable.h"
#include "grid/DLDBGrid.h"
#include "pages/BasicInOutDlg.h"

#include <string>

namespace
{

// The issue's lines: material, lot and quantity, linked by InOutCode.
class CExtIssueLineGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CExtIssueLineGrid)
public:
    void SetupColumns() override
    {
        AddField("MateCode", "MateCode", GridFieldString, 90, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("Lot", "Lot", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("InOutCode", "Page", GridFieldString, 60, 0, "", 1, 0, 0, nullptr, "InOutDtl");
        AddKeyField(0);
        ParentFieldList.Add("InOutCode");
        ParentFieldValues.Add("");
        SQLText = "SELECT * FROM InOutDtl";
        TableName = "InOutDtl";
        OrderBy = "MateCode";
        SetTitle("Detail");
        SetReadOnly(FALSE);
    }
};
IMPLEMENT_DYNCREATE(CExtIssueLineGrid, CDLDBGrid)

// An issue to an outside firm (type 32768) with its lines, opened under
// the form title whose built-in template it prints through.
class CExtIssuePageDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CExtIssuePageDlg)
public:
    CExtIssuePageDlg() { m_nRightsByte = 47; }
    void InitTypeCode() override { SetTypeCode(32768); }
    void CreateHeadCtrls() override
    {
        CBasicInOutDlg::CreateHeadCtrls();
        AddStandInLineGrid(*this, RUNTIME_CLASS(CExtIssueLineGrid), "Detail:");
    }
};
IMPLEMENT_DYNCREATE(CExtIssuePageDlg, CBasicInOutDlg)

class ExtPageTemplateTest : public PagePrintTest
{
protected:
    ExtPageTemplateTest() : PagePrintTest({RUNTIME_CLASS(CExtIssueLineGrid)}, {47}) {}
};

TEST_P(ExtPageTemplateTest, AnIssueToTheOutsideFirmPrintsThroughItsBuiltInTemplate)
{
    Build()
        .Stock("S1", "原料仓")
        .Supp("F1")
        .Mate("M1", {.name = "螺栓"})
        .Mate("M2", {.name = "螺母"})
        .StockPage("ETM1", {.typeCode = "32768", .inStock = "F1", .outStock = "S1"})
        .StockPage("ETM2", {.typeCode = "32768", .inStock = "F1", .outStock = "S1"})
        .StockLine("ETM1", "M1", "P01", 120, 0.5)
        .StockLine("ETM1", "M2", "P02", 80.5, 0.2)
        .StockLine("ETM2", "M2", "P01", 7, 1)
        .Row("INSERT INTO Empl(Code, Name) VALUES('E01', '张三')");
    Exec("UPDATE Mate SET Script='M8x30', Unit='个'");
    Exec("UPDATE InOut SET PageCode='EP1', EmplCode='E01', Notes='加急' WHERE Code='ETM1'");
    // The stored layout names controls of the outsourcing module; the
    // editor's own header stands in for it.
    Exec("DELETE FROM Form_49");

    for (const char* pszLang : {"eng", "chs"})
    {
        SCOPED_TRACE(pszLang);
        StoreBuiltInTemplate(pszLang, "ExtTakeMate");
        m_pFrame->CloseAllViews();
        auto* v = dynamic_cast<CExtIssuePageDlg*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CExtIssuePageDlg), "ExtTakeMate", "ETM1"));
        RunUntilIdle();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetReportName(), "ExtTakeMate");

        const std::vector<printtest::PdfPage> pages =
            PrintToPdf(*v, std::string("ext-take-mate-") + pszLang + ".pdf");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(pages.size(), 1u);
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(ExtPageTemplateTest);
