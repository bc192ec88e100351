// Printing the master data through the built-in templates on a fresh
// account of each provider: the stock list through "Stock List" and the own
// company's page through "User Basic Info", each into a PDF through the
// print dialog, read back as text.
#include "pages/tests/PageFrameTest.h"

#include "lists/ListViewShared.h"
#include "modules/masterdata/MasterDataModule.h"
#include "modules/masterdata/MasterRecordView.h"
#include "modules/masterdata/UserInfoDlg.h"

namespace
{

class MasterPrintTest : public PagePrintTest
{
protected:
    MasterPrintTest() : PagePrintTest({}, {1, 2}) { RegisterMasterDataModule(); }

    // The text of a PDF file, as poppler reads it.
    std::string PdfText(const std::string& path)
    {
        const std::string text = m_files.File("print.txt");
        EXPECT_EQ(printtest::RunProgram({"pdftotext", "-layout", path, text}), 0);
        return printtest::ReadFile(text);
    }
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

FAB_BUSINESS_PROVIDERS(MasterPrintTest);

} // namespace
