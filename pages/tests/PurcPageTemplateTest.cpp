// A purchase order printed from its editor through the built-in template of
// the program folder, stored in the account as a new account loads it: the
// stored header layout of a fresh account, a supplier and two lines, in
// Chinese and in English, on each provider.
#include "PageFrameTest.h"

#include "lists/ListReport.h"
#include "pages/BasicPurcDlg.h"
#include "testing/stand_ins/MasterDataStandIns.h"

namespace
{

// Stands in for the purchase module's line grid, found by its class name in
// the stored layout: the lines of the page with their amounts as the total.
class CPurcDetailGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CPurcDetailGrid)
public:
    void SetupColumns() override
    {
        AddField("MateCode", "MateCode", GridFieldString, 90, 0, "", 0, 1, 0, nullptr, "PurcDtl");
        AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "PurcDtl");
        AddField("SubTotal", "SubTotal", GridFieldTotalMoney, 80, 1, "(PurcDtl.Price*PurcDtl.Qty)",
                 0, 0, 0, nullptr, "PurcDtl");
        AddField("PurcCode", "PurcCode", GridFieldString, 60, 0, "", 1, 0, 0, nullptr, "PurcDtl");
        AddKeyField(0);
        ParentFieldList.Add("PurcCode");
        ParentFieldValues.Add("");
        SQLText = "SELECT PurcDtl.*, PurcDtl.Price*PurcDtl.Qty AS SubTotal FROM PurcDtl";
        TableName = "PurcDtl";
        OrderBy = "ID";
        TotalFieldList.Add("SubTotal");
        SetReadOnly(FALSE);
    }
};
IMPLEMENT_DYNCREATE(CPurcDetailGrid, CDLDBGrid)

// The purchase order editor: the purchase page editor of type 1.
class CPurcOrderPrintDlg : public CBasicPurcDlg
{
    DECLARE_DYNCREATE(CPurcOrderPrintDlg)
public:
    CPurcOrderPrintDlg() { m_nRightsByte = 21; }
    void InitTypeCode() override { SetTypeCode(1); }
};
IMPLEMENT_DYNCREATE(CPurcOrderPrintDlg, CBasicPurcDlg)

class PurcPageTemplateTest : public PagePrintTest
{
protected:
    PurcPageTemplateTest()
        : PagePrintTest({RUNTIME_CLASS(CPurcDetailGrid), RUNTIME_CLASS(CSupplierLookupStandIn)}, {21})
    {
    }
};

TEST_P(PurcPageTemplateTest, APurchaseOrderPrintsThroughItsBuiltInTemplate)
{
    Build()
        .Mate("M1", {.name = "Hex bolt M8"})
        .Mate("M2", {.name = "Flat washer"})
        .Supp("S1")
        .PurcOrder("PO-001", {.date = "2026-03-02", .suppCode = "S1"})
        .PurcOrder("PO-002", {.suppCode = "S1"})
        .PurcLine("PO-001", "M1", 120, 0.85, 40)
        .PurcLine("PO-001", "M2", 500, 0.12)
        .PurcLine("PO-002", "M2", 7, 1);
    Build().Row("INSERT INTO Empl(Code, Name) VALUES('E1', 'Chen Jing')");
    Exec("UPDATE Supp SET Name='Eastern Fasteners Co.' WHERE Code='S1'");
    Exec("UPDATE Mate SET Script='8 x 40 mm', Unit='pcs' WHERE Code='M1'");
    Exec("UPDATE Purc SET Total=162, EmplCode='E1', Contact='Ms Li', Tel='555-0101', "
         "Fax='555-0102', Address='18 Harbour Road', ShipContact='Mr Wang', ShipTel='555-0199', "
         "ShipAddress='Plant 2, gate 2', PayStyleCode='0001', CreditDays=30, "
         "Notes='Deliver before noon' WHERE Code='PO-001'");

    for (const char* pszLang : {"chs", "eng"})
    {
        SCOPED_TRACE(pszLang);
        // The template is named after the title as the editor names it.
        StoreBuiltInTemplate(pszLang, ListReport::ReportName("Purchase Order"));
        CPurcOrderPrintDlg* v = dynamic_cast<CPurcOrderPrintDlg*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CPurcOrderPrintDlg), "Purchase Order", "PO-001"));
        RunUntilIdle();
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->FindDbObjectByID(253), nullptr) << "the stored layout of a new account";

        const std::vector<printtest::PdfPage> pages =
            PrintToPdf(*v, std::string("purchase-order-") + pszLang + ".pdf");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        ASSERT_EQ(pages.size(), 1u) << "the page's own row and its two lines";
        EXPECT_LT(pages[0].width, pages[0].height) << "portrait";
    }
}

FAB_BUSINESS_PROVIDERS(PurcPageTemplateTest);

} // namespace
