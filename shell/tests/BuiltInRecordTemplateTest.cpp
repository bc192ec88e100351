// The employee page prints its record through the built-in template of its
// form title, loaded from the program folder as a new account loads it, in
// Chinese and in English, on a fresh account of each provider: no message,
// one page, and a template that reads neither the password nor the rights.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"

#include "account/Password.h"
#include "grid/tests/PumpMessages.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "shell/EmplDlg.h"
#include "shell/ShellClasses.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/main_window/StandInMainWindow.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/BuiltInTemplate.h"
#include "testing/report_print/DialogPrint.h"
#include "ui/frames/MultiViewFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

class BuiltInRecordTemplateTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellClasses();
        // A static local is initialised once, so the resources are registered a single time
        // although the set-up runs for each provider.
        static const bool registered = (RegisterFrameworkResources(), true);
        (void)registered;
        BusinessTest::SetUp();
        // A skip or fatal failure in the base set-up only leaves that method, so it is tested here
        // before the account is used.
        if (IsSkipped() || HasFatalFailure()) return;
        App().SetUserCode("Admin");
        // Sets all eight bits of each rights byte, before any page is opened, so that no missing
        // right gets in the way.
        std::fill_n(App().GetAllowment(), App().GetAllowmentSize(), BYTE(0xFF));
        m_pFrame = new CMultiViewFrame;
        ASSERT_NE(OpenStandInMainWindow(m_app, *m_pFrame, CRect(0, 0, 900, 640)), nullptr);
    }
    void TearDown() override
    {
        // The window goes first and its remaining messages are handled while the base fixture is
        // still set up.
        CloseStandInMainWindow(m_app, m_pFrame);
        RunUntilIdle();
        BusinessTest::TearDown();
    }

    // The account holds the program folder's template of one language, as
    // a new account in that language loads it.
    void StoreBuiltInTemplate(const char* pszLang, const CString& strTitle)
    {
        const std::string path = BuiltInTemplatePath(TestProgramFolder(), pszLang, strTitle);
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Searches the raw bytes for the column names; "Empl.*" is among them because it would
        // read every column, password and rights included.
        for (const char* pszSecret : {"EmplPass", "Empl.Allowment", "StockAllowment", "Empl.*"})
            EXPECT_EQ(bytes.find(pszSecret), std::string::npos) << pszSecret;
        ASSERT_TRUE(RptStoreTemplateFile(App().GetDatabase(), strTitle, path));
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CMultiViewFrame* m_pFrame = nullptr;
    CDialogScript m_dialogs;
    // The socket path does not exist, so no print scheduler of the machine is reached.
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
};

TEST_P(BuiltInRecordTemplateTest, TheEmployeePagePrintsItsRecordThroughItsBuiltInTemplate)
{
    // Two employees are stored so that a single printed page shows the print keeps to the page's
    // record.
    for (const char* pszCode : {"E1", "E2"})
        Conn()->Execute("INSERT INTO Empl (Code,Name,EmplPass,TypeCode,Notes) VALUES (?,?,?,'0',?)",
                        {_variant_t(pszCode), _variant_t(CString("张三 ") + pszCode),
                         _variant_t(EncodePassword("secret")),
                         _variant_t("Keeps the keys of the raw material stock; 负责原料仓")});
    auto* pPage = dynamic_cast<CEmplDlg*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CEmplDlg), "Employee Allowment", "E1"));
    ASSERT_NE(pPage, nullptr);
    RunUntilIdle();
    // Drops the boxes from opening the page, so the check in the loop sees only those of printing.
    TakeBoxes();

    for (const char* pszLang : {"chs", "eng"})
    {
        SCOPED_TRACE(pszLang);
        StoreBuiltInTemplate(pszLang, "Employee Allowment");
        // One file per language, employee-chs.pdf and employee-eng.pdf, so each count is of its
        // own print.
        const std::string path = m_files.File(std::string("employee-") + pszLang + ".pdf");
        PrintThroughDialog(m_dialogs, *pPage, path);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        const std::vector<printtest::PdfPage> pages = printtest::ReadPdfPages(path);
        EXPECT_EQ(pages.size(), 1u) << "E1 only";
        KeepPrint(path);
    }
}

FAB_BUSINESS_PROVIDERS(BuiltInRecordTemplateTest);

} // namespace
