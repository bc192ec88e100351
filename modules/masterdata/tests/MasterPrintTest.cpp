// Printing the master data through the built-in templates on a fresh
// account of each provider: the stock list through "Stock List", the own
// company's page through "User Basic Info", and the customer and supplier
// lists through "Customer List" and "Supplier List", each into a PDF
// through the print dialog, read back as text.
#include "pages/tests/PageFrameTest.h"

#include "lists/ListViewShared.h"
#include "modules/masterdata/MasterDataModule.h"
#include "modules/masterdata/MasterRecordView.h"
#include "modules/masterdata/PartnerList.h"
#include "modules/masterdata/UserInfoDlg.h"
#include "testing/report_print/PdfText.h"

namespace
{

class MasterPrintTest : public PagePrintTest
{
protected:
    MasterPrintTest() : PagePrintTest({}, {1, 2, 14, 16}) { RegisterMasterDataModule(); }

    // The text of a PDF file, as poppler reads it.
};

TEST_P(MasterPrintTest, TheStockListAndTheOwnCompanyPrintThroughTheirTemplates)
{
    StoreBuiltInTemplate("eng", "Stock List");
    StoreBuiltInTemplate("eng", "User Basic Info");
    Build().Stock("ST-NEW", "North Depot").Stock("S2", "South Yard");
    Build().Row("UPDATE UserInfo SET Name='Road Works Ltd', TaxNo='TX-42' WHERE Code='1'");

    auto* pList = dynamic_cast<CMasterRecordView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CStkNameView)));
    ASSERT_NE(pList, nullptr);
    RunUntilIdle();
    EXPECT_EQ(PrintToPdf(*pList, "stock-list.pdf", ID_LIST_PRINT).size(), 1u);
    std::string text = PdfText(m_files.File("stock-list.pdf"));
    EXPECT_NE(text.find("North Depot"), std::string::npos) << text;
    EXPECT_NE(text.find("South Yard"), std::string::npos) << text;

    auto* pPage = dynamic_cast<CUserInfoDlg*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CUserInfoDlg), "User Basic Info", "1"));
    ASSERT_NE(pPage, nullptr);
    RunUntilIdle();
    EXPECT_EQ(PrintToPdf(*pPage, "own-company.pdf").size(), 1u);
    text = PdfText(m_files.File("own-company.pdf"));
    EXPECT_NE(text.find("Road Works Ltd"), std::string::npos) << text;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(MasterPrintTest, TheCustomerAndSupplierListsPrintWhatTheListShows)
{
    StoreBuiltInTemplate("eng", "Customer List");
    StoreBuiltInTemplate("eng", "Supplier List");
    Build().Cust("C1").Cust("C2").Supp("S1");
    Build()
        .Row("UPDATE Cust SET Name='Harbour Foods', EmplCode='E1' WHERE Code='C1'")
        .Row("UPDATE Cust SET Name='Other Mans Client', EmplCode='E2' WHERE Code='C2'")
        .Row("UPDATE Supp SET Name='Steel Mill North' WHERE Code='S1'");
    // Without ReadAll of customers the printout keeps to the employee's own.
    App().SetUserCode("E1");
    App().GetAllowment()[14] &= static_cast<BYTE>(~(1 << 7));

    auto* pCust = dynamic_cast<CPartnerView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CCustView)));
    ASSERT_NE(pCust, nullptr);
    RunUntilIdle();
    EXPECT_EQ(PrintToPdf(*pCust, "customer-list.pdf", ID_LIST_PRINT).size(), 1u);
    std::string text = PdfText(m_files.File("customer-list.pdf"));
    EXPECT_NE(text.find("Harbour Foods"), std::string::npos) << text;
    EXPECT_EQ(text.find("Other Mans Client"), std::string::npos) << text;

    auto* pSupp = dynamic_cast<CPartnerView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CSuppView)));
    ASSERT_NE(pSupp, nullptr);
    RunUntilIdle();
    EXPECT_EQ(PrintToPdf(*pSupp, "supplier-list.pdf", ID_LIST_PRINT).size(), 1u);
    text = PdfText(m_files.File("supplier-list.pdf"));
    EXPECT_NE(text.find("Steel Mill North"), std::string::npos) << text;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

FAB_BUSINESS_PROVIDERS(MasterPrintTest);

} // namespace
