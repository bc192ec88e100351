// A sale order printed through the built-in template of the program folder,
// loaded into the account the way a new account loads it, from the sale
// editor on the account's own stored layout, in English and in Chinese.
#include "PageFrameTest.h"

#include "account/AccountCreator.h"
#include "common/LanguageTable.h"
#include "pages/BasicSaleDlg.h"
#include "platform/base/Places.h"
#include "platform/data/Connection.h"
#include "testing/paths/TestPaths.h"

#include <string>

namespace
{

// Stands in for the sale module's line grid, which the stored layout names:
// the order's lines with the material's names and the amount, linked by
// the page code, the amount totalled.
class CSaleDetailGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CSaleDetailGrid)
public:
    void SetupColumns() override
    {
        AddField("ID", "ID", GridFieldNumber, 30, 1, "", 1, 0, 0, nullptr, "SaleDtl");
        AddField("SaleCode", "SaleCode", GridFieldString, 30, 0, "", 1, 0, 0, nullptr, "SaleDtl");
        AddField("MateCode", "MateCode", GridFieldString, 75, 0, "", 0, 1, 0, nullptr, "SaleDtl");
        AddField("Name", "Name", GridFieldString, 75, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
        AddField("Qty", "Qty", GridFieldNumber, 75, 1, "", 0, 1, 0, nullptr, "SaleDtl");
        AddField("Price", "Unit Price", GridFieldMoney, 75, 1, "", 0, 1, 0, nullptr, "SaleDtl");
        AddField("SubTotal", "SubTotal", GridFieldTotalMoney, 75, 1, "(SaleDtl.Price*SaleDtl.Qty)",
                 0, 0, 0, nullptr, "SaleDtl");
        AddKeyField(0);
        ParentFieldList.Add("SaleCode");
        ParentFieldValues.Add("");
        SQLText = "Select SaleDtl.*, Mate.Name, (SaleDtl.Price*SaleDtl.Qty) AS SubTotal FROM "
                  "(SaleDtl LEFT JOIN Mate ON SaleDtl.MateCode = Mate.Code) ";
        TableName = "SaleDtl";
        TotalFieldList.Add("SubTotal");
        SetTitle("SaleDtl");
        SetReadOnly(FALSE);
    }
};
IMPLEMENT_DYNCREATE(CSaleDetailGrid, CDLDBGrid)

// The sale order editor: the sale editor with the order's rights and kind.
class CSaleOrderPageDlg : public CBasicSaleDlg
{
    DECLARE_DYNCREATE(CSaleOrderPageDlg)
public:
    CSaleOrderPageDlg() { m_nRightsByte = 23; }
    void InitTypeCode() override { SetTypeCode(1); }
};
IMPLEMENT_DYNCREATE(CSaleOrderPageDlg, CBasicSaleDlg)

class SalePageTemplateTest : public PagePrintTest
{
protected:
    SalePageTemplateTest() : PagePrintTest({RUNTIME_CLASS(CSaleDetailGrid)}, {23}) {}
    void SetUp() override
    {
        PagePrintTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pFrame->MoveWindow(0, 0, 1024, 700);
        RunUntilIdle();
    }
};

TEST_P(SalePageTemplateTest, ASaleOrderPrintsThroughItsBuiltInTemplate)
{
    Build()
        .Cust("C1")
        .Mate("M1", {.name = "Hex bolt M8x40"})
        .Mate("M2", {.name = "Flange nut M8"})
        .SaleOrder("S1", {.custCode = "C1"})
        .SaleLine("S1", "M1", 1200, 0.35)
        .SaleLine("S1", "M2", 450.5, 2.2);
    Exec("UPDATE Cust SET Name='Harbour Tools Ltd' WHERE Code='C1'");
    Exec("UPDATE Mate SET Script='Zinc plated, 8.8', Unit='pcs'");
    Exec("UPDATE Sale SET Contact='Mr. Lee', Tel='0755-2345678', Address='12 Quay Road', "
         "Post='518000', ShipAddress='Dock 4, 12 Quay Road', Haiguan='HT-2004-017', "
         "CustPageNo='PO-88', PayStyleCode='0001', EmplCode=(SELECT MIN(Code) FROM Empl), "
         "CreditDays=30, Notes='Deliver in two lots', Total=1411.1 WHERE Code='S1'");
    // A new account's templates come from the program folder's Report
    // folder of the account's language.
    AfxSetProgramFolder(TestProgramFolder());

    for (int nCodePage : {437, 936})
    {
        SCOPED_TRACE(nCodePage);
        GetLangTable().SetLanguage(nCodePage, FALSE);
        ASSERT_TRUE(CAccountCreator().ImportReportTemplates(App().GetDatabase(), 0));
        EXPECT_EQ(Number("SELECT COUNT(*) FROM _vqys_ReportTemplateList WHERE Title='Sale Order'"),
                  1);
        m_pFrame->CloseAllViews();
        auto* v = dynamic_cast<CSaleOrderPageDlg*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CSaleOrderPageDlg), "Sale Order", "S1"));
        RunUntilIdle();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetReportName(), "Sale Order");
        const std::vector<printtest::PdfPage> pages =
            PrintToPdf(*v, nCodePage == 936 ? "sale-order-chs.pdf" : "sale-order-eng.pdf");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(pages.size(), 1u);
    }
    GetLangTable().SetLanguage(437, FALSE);
    m_pFrame->CloseAllViews();
}

} // namespace

FAB_BUSINESS_PROVIDERS(SalePageTemplateTest);
