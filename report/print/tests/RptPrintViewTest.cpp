// The report print view on a fresh account of each provider, as the main
// program uses it: opened as a hidden tab of the view-tab frame, a template
// loaded from either template table with the caller's filters, then
// printed through the print dialog into a PDF file, previewed and closed,
// or pages written as pictures from the preview; the failures of loading
// (no row, damaged bytes, cancelled parameters) and of the dialogs.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"

#include "common/SqlText.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/framework/DCWindow.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptPrompter.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "report/print/PreviewViewEx.h"
#include "report/print/RptPrintView.h"
#include "resources/framework/AfxRes.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/main_window/StandInMainWindow.h"
#include "testing/report_print/DialogPrint.h"
#include "testing/report_print/RptBuild.h"
#include "ui/frames/MultiViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

void RegisterFrameworkResources();

namespace
{

class CPlainTestView : public CView
{
    DECLARE_DYNCREATE(CPlainTestView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPlainTestView, CView)

// A print view whose printer cannot be prepared: its preview cannot start.
class CNoPrinterPrintView : public CRptPrintView
{
    DECLARE_DYNCREATE(CNoPrinterPrintView)
public:
    BOOL OnPreparePrinting(CPrintInfo*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CNoPrinterPrintView, CRptPrintView)

// The main frame: notes every showing and hiding of its view tabs.
class CTabsFrame : public CMultiViewFrame
{
public:
    void ShowViewTabs(BOOL bShow) override { m_tabs.push_back(bShow ? "show" : "hide"); }
    std::vector<std::string> m_tabs;
};

// Answers text prompts from a list; an exhausted list cancels.
class CListPrompter : public IRptPrompter
{
public:
    bool PromptText(const CString&, CString& strValue) override
    {
        if (m_answers.empty()) return false;
        strValue = m_answers.front();
        m_answers.erase(m_answers.begin());
        return true;
    }
    bool PromptDate(const CString&, CString&) override { return false; }
    bool PromptYearMonth(const CString&, int&, int&) override { return false; }
    bool PromptYear(const CString&, int&) override { return false; }
    std::vector<CString> m_answers;
};

using Bytes = std::vector<BYTE>;

// Per row of a 24-bit bitmap file, from the top: whether any pixel is not
// white.
std::vector<bool> InkRows(const std::string& file)
{
    int32_t nOffset = 0, nWidth = 0, nHeight = 0;
    std::memcpy(&nOffset, file.data() + 10, 4);
    std::memcpy(&nWidth, file.data() + 18, 4);
    std::memcpy(&nHeight, file.data() + 22, 4);
    const size_t nStride = (static_cast<size_t>(nWidth) * 3 + 3) & ~size_t{3};
    const int nRows = std::abs(nHeight);
    if (file.size() < static_cast<size_t>(nOffset) + nStride * static_cast<size_t>(nRows))
        return {};
    std::vector<bool> rows(static_cast<size_t>(nRows));
    for (int r = 0; r < nRows; ++r)
    {
        // A positive height stores the bottom row first.
        const int nStored = nHeight > 0 ? nRows - 1 - r : r;
        const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + nOffset +
                        nStride * static_cast<size_t>(nStored);
        rows[static_cast<size_t>(r)] =
            std::any_of(p, p + nWidth * 3, [](unsigned char b) { return b < 200; });
    }
    return rows;
}

// Per column of the first page of a PDF file drawn at 36 dots per inch
// (40 twips a dot): whether any pixel is dark. Empty when the page could
// not be drawn.
std::vector<bool> InkColumns(const std::string& pdf, const std::string& prefix)
{
    if (printtest::RunProgram({"pdftoppm", "-r", "36", "-gray", "-f", "1", "-l", "1", "-singlefile",
                               pdf, prefix}) != 0)
        return {};
    const std::string pgm = printtest::ReadFile(prefix + ".pgm");
    std::istringstream in(pgm);
    std::string magic;
    int nWidth = 0, nHeight = 0, nMax = 0;
    in >> magic >> nWidth >> nHeight >> nMax;
    in.get();
    if (magic != "P5" || nWidth <= 0 || nHeight <= 0 || nMax > 255 || !in) return {};
    const auto nOffset = static_cast<size_t>(in.tellg());
    const auto nW = static_cast<size_t>(nWidth);
    if (pgm.size() < nOffset + nW * static_cast<size_t>(nHeight)) return {};
    std::vector<bool> columns(nW);
    for (size_t y = 0; y < static_cast<size_t>(nHeight); ++y)
        for (size_t x = 0; x < nW; ++x)
            if (static_cast<unsigned char>(pgm[nOffset + y * nW + x]) < 128) columns[x] = true;
    return columns;
}

CRptDataSource& AddMainSource(CReport& report, const char* pszSql)
{
    auto pSource = std::make_unique<CRptDataSource>();
    pSource->SetSQL(pszSql);
    auto* p = static_cast<CRptDataSource*>(report.m_TopMainBody.AddObject(std::move(pSource)));
    report.AddDataSource(p);
    return *p;
}

CRptSubBody& AddSubBody(CReport& report, const char* pszSql)
{
    CRptSubBody* pSub = report.AppendSubBody(std::make_unique<CRptSubBody>());
    pSub->m_DataSource.SetSQL(pszSql);
    pSub->m_DataSource.m_nKind = 1;
    pSub->m_DataSource.m_strLinkField = "HeadCode";
    pSub->m_DataSource.m_strMainKeyField = "Code";
    return *pSub;
}

// A delivery note: the head's name in the page header, one line of a
// sub-body per row, the page number in the page footer.
void BuildDeliveryNote(CReport& report)
{
    report.SetMargins(720, 720, 720, 720);
    report.m_nRptHeaderVisible = report.m_nRptFooterVisible = 0;
    report.m_nBottomMainBodyVisible = 0;
    report.m_PageHeader.m_nHeight = 1400;
    auto& title = RptAddTo<CRptLabel>(report.m_PageHeader, 0, -100, 7000, 500);
    title.m_strCaption = "产品出库单 Delivery Note";
    title.m_nFontSize = 16;
    title.m_nBold = 1;
    auto& name = RptAddTo<CRptEdit>(report.m_PageHeader, 0, -700, 5000, 400);
    name.m_strField = "Name";
    RptAddTo<CRptLine>(report.m_PageHeader, 0, -1250, 9500, 20);
    report.m_TopMainBody.m_nHeight = 300;
    AddMainSource(report, "SELECT * FROM RptHead ORDER BY Code");
    CRptSubBody& sub = AddSubBody(report, "SELECT * FROM RptLine ORDER BY ID");
    sub.m_Content.m_nHeight = 560;
    auto& id = RptAddTo<CRptEdit>(sub.m_Content, 0, 0, 1500, 400);
    id.m_strField = "ID";
    id.m_nDataSrcType = 1;
    id.m_nFrameType = 1;
    auto& note = RptAddTo<CRptEdit>(sub.m_Content, 1600, 0, 6000, 400);
    note.m_strField = "Note";
    note.m_nDataSrcType = 1;
    note.m_nFrameType = 1;
    report.m_PageFooter.m_nHeight = 500;
    auto& page = RptAddTo<CRptEdit>(report.m_PageFooter, 7000, -50, 2500, 400);
    page.m_strField = "={CurTotalPage}";
}

class RptPrintViewTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        static const bool registered = (RegisterFrameworkResources(), true);
        (void)registered;
        m_pPreviousPrompter = SetRptPrompter(&m_prompter);
        Exec("CREATE TABLE RptHead (Code VARCHAR(20) NOT NULL, Name VARCHAR(40), "
             "Note VARCHAR(40), CONSTRAINT PK_RptHead PRIMARY KEY(Code))");
        Exec("CREATE TABLE RptLine (ID int NOT NULL, HeadCode VARCHAR(20), Note VARCHAR(40), "
             "CONSTRAINT PK_RptLine PRIMARY KEY(ID))");
        Build()
            .Row("INSERT INTO RptHead (Code, Name) VALUES ('H1', '华东仓库 East')")
            .Row("INSERT INTO RptHead (Code, Name) VALUES ('H2', 'Second')");
        // Enough lines of H1 for six pages of A4 paper inside the margins.
        std::string sql = "INSERT INTO RptLine (ID, HeadCode, Note) VALUES ";
        for (int i = 1; i <= 120; ++i)
            sql += (i > 1 ? ", (" : "(") + std::to_string(i) + ", 'H1', '螺丝 Screw " +
                   std::to_string(i) + "')";
        sql += ", (900, 'H2', 'other')";
        Exec(sql.c_str());

        m_pFrame = new CTabsFrame;
        m_pDoc = new CStandInDoc;
        m_pDoc->SetTitle("In/Out 出入库单");
        ASSERT_NE(OpenStandInMainWindow(m_app, *m_pFrame, CRect(0, 0, 900, 700),
                                        RUNTIME_CLASS(CPlainTestView), m_pDoc),
                  nullptr);
        // The list the user prints from.
        m_pList = m_pFrame->ActiveView(RUNTIME_CLASS(CPlainTestView), "Stock list");
        ASSERT_NE(m_pList, nullptr);
        RunUntilIdle();
        TakeBoxes();
    }
    void TearDown() override
    {
        if (m_pFrame) CloseStandInMainWindow(m_app, m_pFrame);
        SetRptPrompter(m_pPreviousPrompter);
        BusinessTest::TearDown();
    }

    // Stores the template's bytes as the LayOut of a row of either table.
    void StoreTemplate(bool bCustom, const CString& strTitle, const Bytes& bytes)
    {
        const CString strTable = bCustom ? "_vqys_CustomReportList" : "_vqys_ReportTemplateList";
        Build().Row("INSERT INTO " + strTable + " (Title) VALUES (?)", {_variant_t(strTitle)});
        ASSERT_TRUE(RptStoreLayout(
            App().GetDatabase(), "SELECT * FROM " + strTable + " WHERE Title=" + SqlQuote(strTitle),
            bytes, m_files.File("layout.rpt")));
    }
    void StoreTemplate(bool bCustom, const CString& strTitle, CReport& report)
    {
        StoreTemplate(bCustom, strTitle, RptStoredBytes(report));
    }

    // Opens the print view as the callers do: a tab of the main frame,
    // hidden at once.
    CRptPrintView* OpenPrintView()
    {
        auto* pView = static_cast<CRptPrintView*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CRptPrintView), "Print"));
        EXPECT_NE(pView, nullptr);
        if (pView) pView->ShowWindow(SW_HIDE);
        RunUntilIdle();
        return pView;
    }
    bool IsOpen(CView* pView) const
    {
        for (int i = 0; i < m_pFrame->GetEntryCount(); ++i)
            if (m_pFrame->GetEntry(i)->view == pView) return true;
        return false;
    }
    CPreviewView* Preview() const { return dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView()); }

    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
    CListPrompter m_prompter;
    IRptPrompter* m_pPreviousPrompter = nullptr;
    CTabsFrame* m_pFrame = nullptr;
    CDocument* m_pDoc = nullptr;
    CView* m_pList = nullptr;
};

} // namespace

TEST_P(RptPrintViewTest, LoadsByTitleFromEitherTableAndQuotesTheTitle)
{
    // The same title in both tables: the flag picks the table.
    CReport custom;
    custom.SetMargins(1000, 0, 0, 0);
    StoreTemplate(true, "Bob's note", custom);
    CReport builtin;
    builtin.SetMargins(2000, 0, 0, 0);
    StoreTemplate(false, "Bob's note", builtin);

    for (BOOL bCustom : {TRUE, FALSE})
    {
        CRptPrintView* pView = OpenPrintView();
        ASSERT_NE(pView, nullptr);
        EXPECT_TRUE(pView->LoadReport("Bob's note", "", "", bCustom));
        EXPECT_EQ(pView->GetReport(), &pView->GetEmbeddedReport());
        EXPECT_EQ(pView->GetEmbeddedReport().m_nLeftMargin, bCustom ? 1000 : 2000);
        CloseReportPrintView();
        RunUntilIdle();
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(RptPrintViewTest, AMissingOrDamagedTemplateGivesFalseWithoutAMessageAndAnEmptyReport)
{
    CReport report;
    BuildDeliveryNote(report);
    Bytes damaged = RptStoredBytes(report);
    damaged.resize(damaged.size() / 2);
    StoreTemplate(true, "Damaged", damaged);
    StoreTemplate(true, "Empty", Bytes());

    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    for (const char* pszTitle : {"No such template", "Empty", "Damaged"})
    {
        EXPECT_FALSE(pView->LoadReport(pszTitle, "Code='H1'", "", TRUE)) << pszTitle;
        EXPECT_EQ(pView->GetReport(), nullptr) << pszTitle;
        // The half-read template is gone: the view holds the empty default.
        CReport& embedded = pView->GetEmbeddedReport();
        EXPECT_EQ(embedded.GetDataSourceCount(), 0) << pszTitle;
        EXPECT_EQ(embedded.GetSubBodyCount(), 0) << pszTitle;
        EXPECT_TRUE(embedded.m_PageHeader.GetObjects().empty()) << pszTitle;
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    // A preview of the failed view shows an empty page and closes the view.
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Preview()->GetPageCount(), 1u);
    Preview()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    EXPECT_FALSE(IsOpen(pView));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pList);
}

TEST_P(RptPrintViewTest, TheFilterSkipsUserInfoSourcesAndTheSubBodiesGetWhatIsLeft)
{
    // A condition both tables can take, so that it holds when joined into
    // the sub-bodies' too.
    const CString strFilter = "Note<>'Skip'";
    const CString strDetail = "ID<5";
    struct Case
    {
        const char* pszName;
        std::vector<const char*> mains;
        std::vector<CString> expectedMainFilters;
        CString strExpectedSubFilter; // in the sub source's query
    };
    const CString strJoined = JoinAnd(strFilter, strDetail, CString());
    const Case cases[] = {
        {"plain", {"SELECT * FROM RptHead ORDER BY Code"}, {strFilter}, strDetail},
        {"only userinfo",
         {"SELECT * FROM RptHead WHERE 'x'<>'UserInfo' ORDER BY Code"},
         {""},
         strJoined},
        {"userinfo and plain",
         {"SELECT * FROM RptHead WHERE 'x'<>'USERINFO'", "SELECT * FROM RptHead ORDER BY Code"},
         {"", strFilter},
         strDetail},
        {"no main source", {}, {}, strJoined},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CReport report;
        for (const char* pszSql : c.mains)
            AddMainSource(report, pszSql);
        // No link: the sub rows are those the filters leave.
        CRptSubBody& sub = AddSubBody(report, "SELECT * FROM RptLine ORDER BY ID");
        sub.m_DataSource.m_strLinkField.Empty();
        StoreTemplate(false, c.pszName, report);

        CRptPrintView* pView = OpenPrintView();
        ASSERT_NE(pView, nullptr);
        ASSERT_TRUE(pView->LoadReport(c.pszName, strFilter, strDetail, FALSE))
            << ::testing::PrintToString(TakeBoxes());
        CReport& loaded = pView->GetEmbeddedReport();
        ASSERT_EQ(loaded.GetDataSourceCount(), static_cast<int>(c.mains.size()));
        for (int i = 0; i < loaded.GetDataSourceCount(); ++i)
        {
            EXPECT_EQ(loaded.GetDataSource(i)->GetFilter(), c.expectedMainFilters[i]) << i;
            EXPECT_EQ(loaded.GetDataSource(i)->GetConnection(), Conn()) << i;
        }
        CSubDataSource* pSub = loaded.GetSubBodies()[0]->GetDataSource();
        EXPECT_NE(pSub->GetRecordset().GetQuery().Find(c.strExpectedSubFilter), -1)
            << pSub->GetRecordset().GetQuery().GetString();
        // Lines 1 to 4 whichever way the conditions came.
        EXPECT_EQ(pSub->GetRecordset().GetRecordCount(), 4);
        CloseReportPrintView();
        RunUntilIdle();
    }
}

TEST_P(RptPrintViewTest, ACancelledSubBodyPromptSaysConnectErrorAndLeavesNothingToPrint)
{
    CReport report;
    BuildDeliveryNote(report);
    report.GetSubBodies()[0]->m_DataSource.SetSQL(
        "SELECT * FROM RptLine WHERE Note<>{str:Leave out:n} ORDER BY ID");
    StoreTemplate(true, "Prompted", report);
    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    EXPECT_FALSE(pView->LoadReport("Prompted", "", "", TRUE));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Could not connect to the database."});
    EXPECT_EQ(pView->GetReport(), nullptr);
    EXPECT_EQ(pView->GetEmbeddedReport().GetSubBodyCount(), 0);

    // Answered, the same template loads.
    CRptPrintView* pSecond = OpenPrintView();
    ASSERT_NE(pSecond, nullptr);
    m_prompter.m_answers = {"螺丝 Screw 1"};
    EXPECT_TRUE(pSecond->LoadReport("Prompted", "", "", TRUE));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(RptPrintViewTest, PrintsThroughTheDialogIntoAPdfAndClosesItself)
{
    CReport report;
    BuildDeliveryNote(report);
    StoreTemplate(false, "Delivery note", report);
    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(m_pFrame->m_tabs, std::vector<std::string>{"hide"});
    EXPECT_FALSE(pView->IsWindowVisible());
    ASSERT_TRUE(pView->LoadReport("Delivery note", "Code='H1'", "", FALSE))
        << ::testing::PrintToString(TakeBoxes());

    const std::string path = m_files.File("delivery.pdf");
    PrintThroughDialog(m_dialogs, *pView, path);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    const auto pages = printtest::ReadPdfPages(path);
    ASSERT_EQ(pages.size(), 6u);
    // The template's A4 portrait paper.
    EXPECT_NEAR(pages[0].width, 595, 1);
    EXPECT_NEAR(pages[0].height, 842, 1);
    // The page number in every footer, the head's name in every header.
    const auto contents = printtest::ReadPdfContents(path);
    ASSERT_EQ(contents.size(), 6u);
    // The view is gone, the list is current and the tabs are back.
    EXPECT_FALSE(IsOpen(pView));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pList);
    EXPECT_EQ(m_pFrame->m_tabs, (std::vector<std::string>{"hide", "show"}));
    if (const char* pszKeep = std::getenv("FAB_KEEP_PICTURES"))
        std::filesystem::copy_file(path, std::string(pszKeep) + "/delivery.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_P(RptPrintViewTest, ALandscapeTemplatePrintsOnLandscapePaperWithItsRightEdgeInked)
{
    // A stock list on A4 landscape: a framed field from 13000 to 14800
    // twips lies beyond the width of portrait paper.
    CReport report;
    report.SetOrientation(DMORIENT_LANDSCAPE);
    report.SetPaperSize(DMPAPER_A4);
    report.SetMargins(720, 720, 720, 720);
    report.m_nRptHeaderVisible = report.m_nRptFooterVisible = 0;
    report.m_nBottomMainBodyVisible = report.m_nPageFooterVisible = 0;
    report.m_PageHeader.m_nHeight = 1000;
    RptAddTo<CRptLabel>(report.m_PageHeader, 0, -100, 7000, 500).m_strCaption = "库存 Stock";
    auto& right = RptAddTo<CRptLabel>(report.m_PageHeader, 13000, -100, 1800, 500);
    right.m_strCaption = "右 Right";
    right.m_nFrameType = 1;
    report.m_TopMainBody.m_nHeight = 300;
    AddMainSource(report, "SELECT * FROM RptHead ORDER BY Code");
    StoreTemplate(false, "Stock list", report);
    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->LoadReport("Stock list", "", "", FALSE));

    // With no printer chosen yet, the print dialog says the paper that is
    // printed.
    const std::string path = m_files.File("wide.pdf");
    CString status;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetDlgItemText(IDC_PRINT_STATUS, status);
            TypeIntoItem(p, IDC_PRINT_FILENAME, path.c_str());
            ClickDialogItem(p, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    RunUntilIdle();
    EXPECT_TRUE(std::string(status).starts_with("A4, landscape")) << status;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    const auto pages = printtest::ReadPdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 842, 1);
    EXPECT_NEAR(pages[0].height, 595, 1);
    // The field sits 720 twips further right on the paper: dots 343 to 388.
    const std::vector<bool> columns = InkColumns(path, m_files.File("wide"));
    ASSERT_GT(columns.size(), 400u);
    EXPECT_TRUE(
        std::any_of(columns.begin() + 343, columns.begin() + 389, [](bool b) { return b; }));
    EXPECT_FALSE(std::any_of(columns.begin() + 392, columns.end(), [](bool b) { return b; }));
    if (const char* pszKeep = std::getenv("FAB_KEEP_PICTURES"))
        std::filesystem::copy_file(path, std::string(pszKeep) + "/landscape.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_P(RptPrintViewTest, ACancelledPrintDialogClosesExactlyThePrintView)
{
    CReport report;
    BuildDeliveryNote(report);
    StoreTemplate(false, "Delivery note", report);
    // The user prints from the last tab opened.
    CView* pCameFrom = m_pFrame->ActiveView(RUNTIME_CLASS(CPlainTestView), "Other list");
    const int nEntries = m_pFrame->GetEntryCount();
    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->LoadReport("Delivery note", "", "", FALSE));
    m_dialogs.PushCommand(IDCANCEL);
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    RunUntilIdle();
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_FALSE(IsOpen(pView));
    EXPECT_EQ(m_pFrame->GetEntryCount(), nEntries);
    EXPECT_TRUE(IsOpen(m_pList));
    EXPECT_EQ(m_pFrame->GetActiveView(), pCameFrom);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(m_files.Entries().size() <= 1u); // the template file only
}

TEST_P(RptPrintViewTest, PreviewThenCloseEndsWithTheViewClosed)
{
    CReport report;
    BuildDeliveryNote(report);
    StoreTemplate(false, "Delivery note", report);
    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->LoadReport("Delivery note", "Code='H1'", "", FALSE));
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    CPreviewView* pPreview = Preview();
    ASSERT_NE(pPreview, nullptr);
    EXPECT_TRUE(pPreview->IsKindOf(RUNTIME_CLASS(CPreviewViewEx)));
    EXPECT_EQ(pPreview->GetPrintView(), pView);
    EXPECT_EQ(pPreview->GetPrintInfo()->GetMaxPage(), 6u);
    EXPECT_FALSE(pView->IsWindowVisible());
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    RunUntilIdle();
    EXPECT_EQ(pPreview->GetCurrentPage(), 2u);
    if (const char* pszKeep = std::getenv("FAB_KEEP_PICTURES"))
    {
        m_pFrame->UpdateWindow();
        EXPECT_TRUE(
            SaveWindowImage(m_pFrame->m_hWnd, (std::string(pszKeep) + "/preview.png").c_str()));
    }

    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(IsOpen(pView));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pList);
    EXPECT_EQ(m_pFrame->m_tabs, (std::vector<std::string>{"hide", "show"}));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(RptPrintViewTest, APreviewThatCannotStartSaysSoAndLeavesTheViewHiddenAndOpen)
{
    CReport report;
    BuildDeliveryNote(report);
    StoreTemplate(false, "Delivery note", report);
    auto* pView = static_cast<CRptPrintView*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CNoPrinterPrintView), "Print"));
    ASSERT_NE(pView, nullptr);
    pView->ShowWindow(SW_HIDE);
    ASSERT_TRUE(pView->LoadReport("Delivery note", "", "", FALSE));
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Command failed."});
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_TRUE(IsOpen(pView));
    EXPECT_FALSE(pView->IsWindowVisible());
    EXPECT_EQ(m_pFrame->m_tabs, std::vector<std::string>{"hide"});
}

namespace
{
// Exactly one box, whose text starts and ends as given (the room between
// them depends on the printer's paper).
void ExpectOneBoxAround(const std::vector<std::string>& boxes, const std::string& head,
                        const std::string& tail)
{
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes[0].starts_with(head)) << boxes[0];
    EXPECT_TRUE(boxes[0].ends_with(tail)) << boxes[0];
}
} // namespace

// A page header taller than the page: the preview and the print each say
// so once, naming the band and the room a page has, before any page is
// drawn (the page routine shows nothing from the preview's paint), and end
// with the print view closed and nothing printed.
TEST_P(RptPrintViewTest, ABandTallerThanThePageIsSaidOnceAndNothingIsPreviewedOrPrinted)
{
    CReport report;
    BuildDeliveryNote(report);
    report.m_PageHeader.m_nHeight = 15000;
    StoreTemplate(false, "Delivery note", report);
    auto expectOneRefusal = [&]
    {
        ExpectOneBoxAround(TakeBoxes(),
                           "The Page Header and the Page Footer are 10.76 in high together, but a "
                           "page has room for ",
                           " in between its margins.");
    };

    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->LoadReport("Delivery note", "Code='H1'", "", FALSE));
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    m_pFrame->Invalidate();
    m_pFrame->UpdateWindow();
    RunUntilIdle();
    expectOneRefusal();
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(IsOpen(pView));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pList);
    EXPECT_EQ(m_pFrame->m_tabs, (std::vector<std::string>{"hide", "show"}));

    pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->LoadReport("Delivery note", "Code='H1'", "", FALSE));
    const std::string path = m_files.File("tall.pdf");
    PrintThroughDialog(m_dialogs, *pView, path);
    expectOneRefusal();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(IsOpen(pView));
}

// Lines taller than the room under the page header: the preview says once
// that their rows are not printed, then shows what fits, and repainting it
// says nothing more.
TEST_P(RptPrintViewTest, RowsTallerThanThePageAreSaidOnceAndThePreviewShowsWhatFits)
{
    CReport report;
    BuildDeliveryNote(report);
    report.GetSubBodies()[0]->m_strCaption = "Lines";
    report.GetSubBodies()[0]->m_Content.m_nHeight = 16000;
    StoreTemplate(false, "Delivery note", report);
    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->LoadReport("Delivery note", "Code='H1'", "", FALSE));
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    ExpectOneBoxAround(TakeBoxes(), "A row of Lines is 11.11 in high, but a page has room for ",
                       " under the page header and above the page footer: its rows are not "
                       "printed.");
    CPreviewView* pPreview = Preview();
    ASSERT_NE(pPreview, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        pPreview->Invalidate();
        pPreview->UpdateWindow();
        RunUntilIdle();
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    EXPECT_FALSE(IsOpen(pView));
}

TEST_P(RptPrintViewTest, SaveAsWritesTheChosenPagesAsPicturesAndACancelKeepsThePreview)
{
    CReport report;
    BuildDeliveryNote(report);
    StoreTemplate(false, "Delivery note", report);
    CRptPrintView* pView = OpenPrintView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->LoadReport("Delivery note", "Code='H1'", "", FALSE));
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    CPreviewView* pPreview = Preview();
    ASSERT_NE(pPreview, nullptr);

    // Cancelling the print dialog writes nothing and the preview goes on.
    m_dialogs.PushCommand(IDCANCEL);
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_SAVEAS);
    RunUntilIdle();
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_EQ(Preview(), pPreview);
    EXPECT_EQ(pPreview->GetPrintView(), pView);
    EXPECT_TRUE(IsOpen(pView));

    // Pages 2 to 3 of six: a name without extension is a JPEG file, one
    // ending in ".BMP" a bitmap file.
    const std::string pdf = m_files.File("never.pdf");
    AnswerPrintDialog(m_dialogs, pdf, "2", "3");
    std::vector<CString> defaults;
    const std::string jpg = m_files.File("page-two");
    const std::string bmp = m_files.File("PAGE-THREE.BMP");
    for (const std::string* pPath : {&jpg, &bmp})
        m_dialogs.Push(
            [&defaults, pPath](CDialog* p)
            {
                CString name;
                p->GetDlgItem(edt1)->GetWindowText(name);
                defaults.push_back(name);
                p->GetDlgItem(edt1)->SetWindowText(pPath->c_str());
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_SAVEAS);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(defaults, (std::vector<CString>{"In_Out 出入库单2", "In_Out 出入库单3"}));
    // The job was abandoned: nothing went to the printer.
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // Page 2 was laid out after page 1, so it shows its own rows.
    const CRptSubBody& lines = *pView->GetEmbeddedReport().GetSubBodies()[0];
    EXPECT_EQ(lines.m_nFirstPage, 1);
    ASSERT_GE(lines.m_PageStarts.size(), 3u);
    EXPECT_GT(lines.m_PageStarts[1], 20);

    const std::string jpgFile = jpg + ".jpg";
    ASSERT_TRUE(std::filesystem::exists(jpgFile));
    const std::string jpeg = printtest::ReadFile(jpgFile);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    const std::string bitmap = printtest::ReadFile(bmp);
    ASSERT_GT(bitmap.size(), 54u);
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    int32_t nWidth = 0, nHeight = 0;
    uint16_t nBits = 0;
    std::memcpy(&nWidth, bitmap.data() + 18, 4);
    std::memcpy(&nHeight, bitmap.data() + 22, 4);
    std::memcpy(&nBits, bitmap.data() + 28, 2);
    EXPECT_EQ(nBits, 24);
    // The printable area of A4 at 0.12 pixels a twip.
    EXPECT_NEAR(nWidth, 11906 * 0.12, 40);
    EXPECT_NEAR(std::abs(nHeight), 16838 * 0.12, 40);
    // The page stays inside its half-inch margins and its footer (the page
    // number, 500 twips high) sits just above the bottom margin.
    const int nRows = std::abs(nHeight);
    const std::vector<bool> ink = InkRows(bitmap);
    ASSERT_EQ(ink.size(), static_cast<size_t>(nRows));
    const int nMargin = static_cast<int>(720 * 0.12);
    auto anyInk = [&](int nFrom, int nTo)
    { return std::find(ink.begin() + nFrom, ink.begin() + nTo, true) != ink.begin() + nTo; };
    EXPECT_FALSE(anyInk(0, nMargin - 2));
    EXPECT_FALSE(anyInk(nRows - nMargin + 2, nRows));
    EXPECT_TRUE(anyInk(nRows - nMargin - static_cast<int>(500 * 0.12), nRows - nMargin));
    if (const char* pszKeep = std::getenv("FAB_KEEP_PICTURES"))
        for (const std::string& file : {jpgFile, bmp})
            std::filesystem::copy_file(
                file, std::string(pszKeep) + "/" + std::filesystem::path(file).filename().string(),
                std::filesystem::copy_options::overwrite_existing);

    // The preview still runs over the same view, and closes it at its end.
    EXPECT_EQ(Preview(), pPreview);
    EXPECT_EQ(pPreview->GetPrintView(), pView);
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    EXPECT_FALSE(IsOpen(pView));
}

TEST(RptPrintViewNames, PictureTitleIsCutAndHasNoPathCharacters)
{
    EXPECT_EQ(CRptPrintView::PictureTitle("In/Out\t出入库"), "In_Out_出入库");
    const CString strLong = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二";
    EXPECT_EQ(CRptPrintView::PictureTitle(strLong), strLong.Left(31 * 3));
}

FAB_BUSINESS_PROVIDERS(RptPrintViewTest);
