// The data-entry view that prints through a built-in report template, in a
// stand-in main window on a fresh account of each provider: its report
// name, printing its record to a PDF file through the print dialog, the
// empty preview of a missing template, and the template's round trip
// through the designer's stand-in.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"

#include "common/Blob.h"
#include "testing/TestFolder.h"
#include "forms/DataInputViewExEx.h"
#include "grid/GridClasses.h"
#include "grid/tests/PumpMessages.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Places.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/print/TemplateRoundTrip.h"
#include "resources/framework/AfxRes.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/RptBuild.h"
#include "ui/UiClasses.h"
#include "ui/frames/MultiViewFrame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

// A document without data, there to fill the current document slot of the create context in SetUp.
class CExExTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CExExTestDoc)
};
IMPLEMENT_DYNCREATE(CExExTestDoc, CDocument)

class CExExBackView : public CView
{
    // SetUp hands this class to the frame as a runtime class, so the frame has to be able to
    // create the view dynamically.
    DECLARE_DYNCREATE(CExExBackView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CExExBackView, CView)

class DataInputViewExExTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        // The comma expression registers the resources and yields true, so the static's
        // initialisation does the work once per process, however many tests run SetUp.
        static const bool registered = (RegisterFrameworkResources(), true);
        (void)registered;
        BusinessTest::SetUp();
        // A skip or failure in the base only returns from the base. Without this check the frame
        // would be built with no account behind it. m_pFrame then stays null, which TearDown
        // allows for.
        if (IsSkipped() || HasFatalFailure()) return;
        // Byte 5 is the rights byte Open gives the view. The print test sets it back to 0 to see
        // the command go off.
        m_app.GetAllowment()[5] = 0x01;
        m_pFrame = new CMultiViewFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 900, 600)));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CExExBackView);
        context.m_pCurrentDoc = new CExExTestDoc;
        auto* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(pBack);
        m_pFrame->SetBackView(pBack);
        // Two records, so that one printed page proves the print took the opened record and not
        // the whole table.
        Build().Mate("M1").Mate("M2");
    }
    void TearDown() override
    {
        // The application lets go of the frame before the window is destroyed, so it never points
        // to a dead main window.
        m_app.m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
        BusinessTest::TearDown();
    }

    // Lets the frame bring up the view for a title and code, then sets the table and rights byte
    // by hand. The message boxes of opening are taken here, so a test's later TakeBoxes sees just
    // what its own steps raised.
    CDataInputViewExEx& Open(const char* pszTitle, const char* pszCode)
    {
        auto* pView = dynamic_cast<CDataInputViewExEx*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CDataInputViewExEx), pszTitle, pszCode));
        EXPECT_NE(pView, nullptr);
        pView->m_strTableName = "Mate";
        pView->m_nRightsByte = 5;
        PumpWaitingMessages();
        // The form has no stored layout in a fresh account; the view says
        // so while it opens.
        TakeBoxes();
        return *pView;
    }
    // The title row is inserted first because the layout is stored through a query that selects
    // that row. The title becomes part of the statement text there, hence SqlQuote.
    void StoreTemplate(const CString& strTitle)
    {
        Build().Row("INSERT INTO _vqys_ReportTemplateList (Title) VALUES (?)",
                    {_variant_t(strTitle)});
        ASSERT_TRUE(RptStoreLayout(App().GetDatabase(),
                                   "SELECT * FROM _vqys_ReportTemplateList WHERE Title=" +
                                       SqlQuote(strTitle),
                                   RptOneRowAPageTemplate("Mate"), m_files.File("layout.rpt")));
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CMultiViewFrame* m_pFrame = nullptr;
    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
};

// A whole run of leading digits becomes one X: "12Employee" gives "XEmployee" and "2006" gives
// "X". Digits further on stay, and an empty title gives an empty name.
TEST_P(DataInputViewExExTest, ReportNameReplacesLeadingDigitsByX)
{
    CDataInputViewExEx view;
    for (const auto& [pszTitle, pszName] : std::vector<std::pair<const char*, const char*>>{
             {"12Employee", "XEmployee"}, {"2006", "X"}, {"Employee2", "Employee2"}, {"", ""}})
    {
        view.m_strFormTitle = pszTitle;
        CString strName;
        view.GetReportName(strName);
        EXPECT_STREQ(strName, pszName) << pszTitle;
    }
}

TEST_P(DataInputViewExExTest, PrintsItsRecordThroughTheTemplateOfItsForm)
{
    // The form title below is "12Materials", whose report name is "XMaterials", so the template
    // must be stored under that name to be found.
    StoreTemplate("XMaterials");
    CDataInputViewExEx& view = Open("12Materials", "M1");
    EXPECT_TRUE(AfxIsCommandEnabled(&view, ID_FILE_PRINT, FALSE));
    const std::string path = m_files.File("record.pdf");
    // Queued before the command is sent, since SendMessage does not return until the command has
    // been handled, dialog included.
    m_dialogs.Push(
        [=](CDialog* p)
        {
            TypeIntoItem(p, IDC_PRINT_FILENAME, path.c_str());
            ClickDialogItem(p, IDOK);
        });
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    PumpWaitingMessages();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(printtest::ReadPdfPages(path).size(), 1u) << "M1 only";

    // The view stays open while the right is taken away: the command's state follows the current
    // byte, not the one at opening.
    m_app.GetAllowment()[5] = 0;
    EXPECT_FALSE(AfxIsCommandEnabled(&view, ID_FILE_PRINT, FALSE));
}

TEST_P(DataInputViewExExTest, AMissingTemplateSaysSoAndOpensTheEmptyPreview)
{
    CDataInputViewExEx& view = Open("Materials", "M1");
    view.PrintView(TRUE);
    PumpWaitingMessages();
    // "Materials" has no leading digits, so the message shows the title unchanged as the report
    // name.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The report file Materials could not be loaded."});
    EXPECT_NE(dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView()), nullptr);
}

TEST_P(DataInputViewExExTest, EditReportTakesTheTemplateThroughTheDesigner)
{
    CTestFolder program;
    // The stub is linked under the program name "tablovex" in a folder that is then made the
    // program folder, so the edit command starts the stub.
    std::filesystem::create_symlink(TestBuildPath(FAB_STUB_DESIGNER), program.Path("tablovex"));
    AfxSetProgramFolder(program.Path().c_str());
    CTestFolder work;
    ::setenv("FAB_STUB_RECORD", work.Path("record.txt").c_str(), 1);
    ::setenv("FAB_STUB_EXIT", "0", 1);
    CDataInputViewExEx& view = Open("7Staff", "M1");
    view.SendMessage(WM_COMMAND, 41030);
    // The stub writes this file when it runs, so its absence shows that nothing was started.
    EXPECT_FALSE(std::filesystem::exists(work.Path("record.txt"))) << "no template, no designer";

    StoreTemplate("XStaff");
    view.SendMessage(WM_COMMAND, 41030);
    // "7Staff" maps to "XStaff", and the line break in the searched text pins the end of the
    // recorded path.
    EXPECT_NE(CTestFolder::Read(work.Path("record.txt")).find("Langs/eng/Report/XStaff.rpt\n"),
              std::string::npos);
    // The stub leaves the template as it was, so nothing is stored. As Open emptied the box list,
    // the single entry also shows that the first command, without a template, raised no message.
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"The template was not changed; nothing was stored."});
    ::unsetenv("FAB_STUB_RECORD");
    ::unsetenv("FAB_STUB_EXIT");
}

} // namespace

FAB_BUSINESS_PROVIDERS(DataInputViewExExTest);
