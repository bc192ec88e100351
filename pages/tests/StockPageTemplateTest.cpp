// The stock pages print out of the box: a stock check page opened in its
// editor, with the form layout a new account stores for it, prints through
// the built-in template of its title that the program folder ships, as a
// new account holds it, without a message and on one page.
#include "PageFrameTest.h"

#include "grid/DLDBGrid.h"
#include "pages/BasicInOutDlg.h"
#include "testing/stand_ins/MasterDataStandIns.h"

namespace
{

// Stand in for the stock module's classes that the stored layout of the
// stock check form names: the page's lines and the stock field.
class CStockCheckDtlGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CStockCheckDtlGrid)
public:
    void SetupColumns() override
    {
        AddField("MateCode", "MateCode", GridFieldString, 90, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("InOutCode", "InOutCode", GridFieldString, 60, 0, "", 1, 0, 0, nullptr,
                 "InOutDtl");
        AddKeyField(0);
        ParentFieldList.Add("InOutCode");
        ParentFieldValues.Add("");
        SQLText = "SELECT * FROM InOutDtl";
        TableName = "InOutDtl";
        OrderBy = "MateCode";
        TotalFieldList.Add("Qty");
        SetReadOnly(FALSE);
    }
};
IMPLEMENT_DYNCREATE(CStockCheckDtlGrid, CDLDBGrid)

// The stock check editor: page kind 8, rights byte 27.
class CStockCheckPageDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CStockCheckPageDlg)
public:
    CStockCheckPageDlg() { m_nRightsByte = 27; }
    void InitTypeCode() override { SetTypeCode(8); }
};
IMPLEMENT_DYNCREATE(CStockCheckPageDlg, CBasicInOutDlg)

class StockPageTemplateTest : public PagePrintTest
{
protected:
    StockPageTemplateTest()
        : PagePrintTest({RUNTIME_CLASS(CStockCheckDtlGrid), RUNTIME_CLASS(CStockFieldStandIn)}, {27})
    {
    }
};

TEST_P(StockPageTemplateTest, AStockCheckPagePrintsThroughItsBuiltInTemplate)
{
    Build()
        .Stock("S1", "成品仓")
        .Mate("M1", {.name = "螺栓"})
        .Mate("M2", {.name = "Nut"})
        .StockPage("K1", {.typeCode = "8", .inStock = "S1"})
        .StockPage("K2", {.typeCode = "8", .inStock = "S1"})
        .StockLine("K1", "M1", "P01", 2.5, 3)
        .StockLine("K1", "M2", "L7", -4, 1)
        .StockLine("K2", "M2", "P01", 9, 1)
        .Row("INSERT INTO Empl(Code, Name) VALUES('E1', '李明')");
    Exec("UPDATE InOut SET EmplCode='E1', Notes='月末盘点' WHERE Code='K1'");
    Exec("UPDATE InOutDtl SET BadQty=1 WHERE InOutCode='K1'");
    StoreBuiltInTemplate("chs", "Stock Check");
    auto* v = dynamic_cast<CStockCheckPageDlg*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CStockCheckPageDlg), "Stock Check", "K1"));
    RunUntilIdle();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(TakeBoxes(), std::vector<std::string>()) << "the stored layout opens";
    ASSERT_EQ(v->GetReportName(), "Stock Check");

    const std::vector<printtest::PdfPage> pages = PrintToPdf(*v, "stock-check.pdf");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(m_dialogs.GetPendingCount(), 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(pages[0].width, pages[0].height) << "A4 portrait";
}

} // namespace

FAB_BUSINESS_PROVIDERS(StockPageTemplateTest);
