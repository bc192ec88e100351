// The built-in report templates of the program folder: every detail list
// finds the template of its title in each language, and one prints from a
// seeded account of each provider without a message.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"
#include "ListViewTest.h"

#include "common/Blob.h"
#include "lists/BasicListViewEx.h"
#include "lists/DetailLists.h"
#include "lists/ListActions.h"
#include "lists/ListReport.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/PrintDialog.h"
#include "resources/framework/AfxRes.h"
#include "ui/frames/NamedActions.h"

#include <filesystem>

namespace
{

std::string TemplatePath(const char* pszLang, const CString& strName)
{
    return std::string(FAB_PROGRAM_FOLDER) + "Langs/" + pszLang + "/Report/" + strName.GetString() +
           ".rpt";
}

TEST(BuiltInTemplates, EveryDetailListFindsTheTemplateOfItsTitleInEachLanguage)
{
    for (const CDetailList& list : GetDetailLists())
        for (const char* pszLang : {"chs", "cht", "eng"})
            EXPECT_TRUE(std::filesystem::is_regular_file(
                TemplatePath(pszLang, ListReport::ReportName(list.pszTitle))))
                << list.pszTitle << " in " << pszLang;
}

class BuiltInTemplatePrintTest : public ListViewTest
{
protected:
    void SetUp() override
    {
        ListViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterListActions();
    }

    // The account holds the built-in template as a new account loads it.
    void StoreBuiltInTemplate(const CString& strTitle)
    {
        Build().Row("INSERT INTO _vqys_ReportTemplateList (Title) VALUES (?)",
                    {_variant_t(strTitle)});
        ASSERT_TRUE(VQSaveBLOB2DB(App().GetDatabase(),
                                  "SELECT * FROM _vqys_ReportTemplateList WHERE Title=" +
                                      SqlQuote(strTitle),
                                  "LayOut", TemplatePath("eng", strTitle).c_str()));
    }

    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
};

TEST_P(BuiltInTemplatePrintTest, TheMaterialIssueLinesPrintThroughTheirBuiltInTemplate)
{
    Build()
        .Mate("M1", {.name = "Bolt", .price = 100})
        .Mate("M2", {.name = "Nut", .price = 1})
        .StockPage("T1", {.checked = 1, .typeCode = "128"})
        .StockPage("T2", {.typeCode = "128"})
        .StockPage("E1", {.typeCode = "32768"})
        .StockLine("T1", "M1", "P01", 2, 5)
        .StockLine("T2", "M2", "P01", 3, 9)
        .StockLine("E1", "M1", "P01", 4, 7);
    StoreBuiltInTemplate("TakeMate Dtl List");
    m_app.GetAllowment()[33] = 0x05;
    ASSERT_TRUE(CNamedActions::Run(ID_TAKE_MATE_DTL_LIST));
    Pump();
    auto* pList = dynamic_cast<CBasicListViewEx*>(m_pFrame->GetActiveView());
    ASSERT_NE(pList, nullptr);

    const std::string path = m_files.File("list.pdf");
    m_dialogs.Push(
        [=](CDialog* p)
        {
            TypeIntoItem(p, IDC_PRINT_FILENAME, path.c_str());
            ClickDialogItem(p, IDOK);
        });
    pList->SendMessage(WM_COMMAND, ID_LIST_PRINT);
    Pump();
    EXPECT_EQ(Boxes(), std::vector<std::string>());
    const std::vector<printtest::PdfPage> pages = printtest::ReadPdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    if (const char* pszKeep = std::getenv("FAB_KEEP_PRINT"))
        std::filesystem::copy_file(path, pszKeep,
                                   std::filesystem::copy_options::overwrite_existing);
}

FAB_BUSINESS_PROVIDERS(BuiltInTemplatePrintTest);

} // namespace
