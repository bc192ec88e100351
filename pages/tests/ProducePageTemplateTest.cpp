// The production pages print out of the box: a take-material page opened in
// a page editor prints through the built-in template of its title, taken
// from the program folder into the account as a new account loads it.
#include "PageFrameTest.h"

#include "common/LanguageTable.h"
#include "forms/DataInputViewEx.h"
#include "pages/BasicInOutDlg.h"

namespace
{

// The lines of a take-material page, linked by InOutCode.
class CTakeMaterialLineGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CTakeMaterialLineGrid)
public:
    void SetupColumns() override
    {
        AddField("MateCode", "Material", GridFieldString, 90, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("InOutCode", "Page", GridFieldString, 60, 0, "", 1, 0, 0, nullptr, "InOutDtl");
        AddKeyField(0);
        ParentFieldList.Add("InOutCode");
        ParentFieldValues.Add("");
        SQLText = "SELECT * FROM InOutDtl";
        TableName = "InOutDtl";
        OrderBy = "MateCode";
        SetTitle("Lines");
    }
};
IMPLEMENT_DYNCREATE(CTakeMaterialLineGrid, CDLDBGrid)

// A take-material page: type 128, the base's fields and the lines.
class CTakeMaterialPageDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CTakeMaterialPageDlg)
public:
    CTakeMaterialPageDlg() { m_nRightsByte = 33; }
    void InitTypeCode() override { SetTypeCode(128); }
    void CreateHeadCtrls() override
    {
        CBasicInOutDlg::CreateHeadCtrls();
        AddStandInLineGrid(*this, RUNTIME_CLASS(CTakeMaterialLineGrid), "Lines");
    }
};
IMPLEMENT_DYNCREATE(CTakeMaterialPageDlg, CBasicInOutDlg)

class ProducePageTemplateTest : public PagePrintTest
{
protected:
    ProducePageTemplateTest() : PagePrintTest({RUNTIME_CLASS(CTakeMaterialLineGrid)}, {33}) {}
};

TEST_P(ProducePageTemplateTest, ATakeMaterialPagePrintsThroughItsBuiltInTemplate)
{
    Build()
        .Mate("M1", {.name = "螺栓 Bolt", .price = 100})
        .Mate("M2", {.name = "螺母 Nut", .price = 1})
        .Stock("S1", "原料仓 Material Stock")
        .ProduceOrder("PT1", {.checked = 1})
        .StockPage("TM1", {.typeCode = "128", .inStock = "W1", .outStock = "S1"})
        .StockPage("TM2", {.typeCode = "128"})
        .StockLine("TM1", "M1", "P01", 20, 5.5)
        .StockLine("TM1", "M2", "P02", 35.5, 9)
        .StockLine("TM2", "M2", "P01", 7, 1)
        .Row("INSERT INTO Department (Code, Name) VALUES ('W1', '装配车间 Assembly')")
        .Row("INSERT INTO Empl (Code, Name) VALUES ('E1', '张三 Zhang San')");
    Exec("UPDATE InOut SET PageCode='PT1', EmplCode='E1', Notes='urgent' WHERE Code='TM1'");
    Exec("UPDATE InOutDtl SET WP='Cut', BadQty=1, Notes='for PT1' WHERE MateCode='M1'");
    // The editor's own fields, not the stored form of the title, whose
    // controls come with the production module.
    Exec("DELETE FROM Form_25");

    CTakeMaterialPageDlg* v = dynamic_cast<CTakeMaterialPageDlg*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CTakeMaterialPageDlg), "Take Material", "TM1"));
    RunUntilIdle();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetReportName(), "Take Material");

    for (const char* pszLang : {"chs", "eng"})
    {
        SCOPED_TRACE(pszLang);
        StoreBuiltInTemplate(pszLang, "Take Material");
        const std::vector<printtest::PdfPage> pages =
            PrintToPdf(*v, std::string("take-material-") + pszLang + ".pdf");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(pages.size(), 1u);
    }
}

FAB_BUSINESS_PROVIDERS(ProducePageTemplateTest);

} // namespace
