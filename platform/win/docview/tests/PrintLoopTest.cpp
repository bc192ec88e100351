// The print loop of views and the print preview: the calls a view gets in
// order with what CPrintInfo holds at each, pages written to a PDF file and
// read back, the application's printer and print setup, direct printing
// and "print to" from the command line, failed jobs, the path without any
// printer, and the preview's commands, paging and zoom.
#include "DocViewTestSupport.h"
#include "MenuTestSupport.h"
#include "PrintTestSupport.h"
#include "TestBars.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/WinApp.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/print/Printers.h"
#include "resources/framework/AfxRes.h"

#include <cstring>
#include <filesystem>

namespace
{

// Drives a three-page view through a real frame, document template and message handling, and
// checks what the print loop and the preview do with it. A test queues its dialog answers first,
// because a command runs its modal dialog before it returns. It then sends the command to the
// frame and compares the view's call log, the PDF read back from a temporary folder, or the
// preview's state. The log and the page count are static because the framework creates the view,
// so the fixture resets both before that happens.
constexpr UINT kPrintRes = 730;

// The template uses one id for both resources: the string table entry supplies its document
// strings and the menu goes to the frame. The preview tests need that menu, since they check that
// it disappears and comes back.
const char* const kPrintLoopScript = R"RC(
STRINGTABLE
{
    730 "Stock list\nStock\nStock"
}
MENU 730
{
    POPUP "&File"
    {
        MENUITEM "&Print...", ID_FILE_PRINT
        MENUITEM "Print Pre&view", ID_FILE_PRINT_PREVIEW
    }
}
)RC";

class CStockDoc : public CDocument
{
    DECLARE_DYNCREATE(CStockDoc)
};
IMPLEMENT_DYNCREATE(CStockDoc, CDocument)

// A three-page document in tenths of a millimetre: each call the print
// loop makes is logged with what CPrintInfo holds then.
class CStockView : public CView
{
    DECLARE_DYNCREATE(CStockView)
public:
    // Static, so that it can be read without the view object and is shared with the derived view.
    // The fixture clears it before each test.
    static inline std::vector<std::string> s_log;
    static inline UINT s_nPages = 3;

    // The page count is set before DoPreparePrinting, so the print dialog already has the range.
    // The line is logged before it as well, so it is there even when the dialog is cancelled; no
    // DC exists yet, hence the null.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(s_nPages);
        Log("prepare-printing", pInfo, nullptr);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override { Log("begin", pInfo, pDC); }
    // Painting on the screen also comes through here, with a null pInfo, and is not logged; the
    // exact log comparisons rely on that. The mapping mode is set on each call, so screen, preview
    // and printer share the same units.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        pDC->SetMapMode(MM_LOMETRIC);
        CView::OnPrepareDC(pDC, pInfo);
        if (pInfo) Log("prepare-dc", pInfo, pDC);
    }
    // Logging comes first because Log also stores the page number, and the base call then leads to
    // OnDraw, which needs it.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        Log("print", pInfo, pDC);
        CView::OnPrint(pDC, pInfo);
    }
    // OnDraw gets no CPrintInfo, so the page comes from m_nPage. With y pointing up, positions
    // down the page are negative: the frame runs from 10 mm to 200 mm across and from 10 mm to 287
    // mm down.
    void OnDraw(CDC* pDC) override
    {
        // A frame 1 cm inside the page, a title and a bar per page.
        CFont font;
        // The size is in tenths of a point, so 240 is 24 points. Passing the DC converts it to
        // that DC's logical units.
        font.CreatePointFont(240, "Arial", pDC);
        CFont* pOld = pDC->SelectObject(&font);
        CPen pen(PS_SOLID, 5, RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->Rectangle(100, -100, 2000, -2870);
        // Both old objects go back into the DC before the local pen and font are destroyed, as GDI
        // objects must not be deleted while selected.
        pDC->SelectObject(pOldPen);
        CString title;
        title.Format("Stock list, page %u", m_nPage);
        pDC->TextOut(200, -200, title);
        // The last numbers are a width and a height, not a corner. The width grows with the page:
        // 400 units (40 mm) on page 1, 1200 (120 mm) on page 3. The negative height extends the
        // bar downwards, from -500 to -700.
        pDC->FillSolidRect(200, -500, 400 * static_cast<int>(m_nPage), -200, RGB(0, 90, 200));
        pDC->SelectObject(pOld);
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override { Log("end", pInfo, pDC); }
    // Logged ahead of the base call, so that this is the first line when a preview closes,
    // whatever the base call sets off.
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override
    {
        Log("end-preview", pInfo, pDC);
        CView::OnEndPrintPreview(pDC, pInfo, point, pView);
    }

    // Line() below builds the same text, so the two formats must change together. A null DC is
    // written as "-", otherwise IsPrinting decides between "printer" and "screen".
    void Log(const char* what, CPrintInfo* pInfo, CDC* pDC)
    {
        if (pInfo) m_nPage = pInfo->m_nCurPage;
        CString line;
        line.Format("%s page=%u max=%u preview=%d direct=%d dc=%s", what, pInfo->m_nCurPage,
                    pInfo->GetMaxPage(), pInfo->m_bPreview, pInfo->m_bDirect,
                    !pDC                ? "-"
                    : pDC->IsPrinting() ? "printer"
                                        : "screen");
        // Only "print" lines carry the drawing rectangle, in logical units; kDraw is the matching
        // suffix for an A4 page.
        if (std::strcmp(what, "print") == 0)
        {
            const CRect& r = pInfo->m_rectDraw;
            CString rect;
            rect.Format(" draw=%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
            line += rect;
        }
        s_log.emplace_back(line.GetString());
    }

    // Starts at 1, so painting on the screen before any print call shows page 1.
    UINT m_nPage = 1;

protected:
    // The map sends both print commands to the same handler; the direct flag in the log shows that
    // it tells them apart.
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CStockView, CView)

BEGIN_MESSAGE_MAP(CStockView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

// A frame with the stock view; the printers are the test run's.
class PrintLoopWithQueues : public DialogTest
{
protected:
    PrintLoopWithQueues()
    {
        // A function-local static, so the framework's resources are registered once per process,
        // however many fixtures are built.
        static const bool registered = (RegisterFrameworkResources(), true);
        (void)registered;
        RegisterTestResources(kPrintLoopScript);
        // Both statics are reset before OnFileNew creates the view, so nothing carries over from
        // the test before.
        CStockView::s_log.clear();
        CStockView::s_nPages = 3;
        m_app.AddDocTemplate(new CSingleDocTemplate(kPrintRes, RUNTIME_CLASS(CStockDoc),
                                                    RUNTIME_CLASS(CFrameWnd),
                                                    RUNTIME_CLASS(CStockView)));
        m_app.OnFileNew();
        m_pFrame = static_cast<CFrameWnd*>(m_app.m_pMainWnd);
        // The fixed place and size matter to the preview picture: the frame ends at 810,610,
        // inside the 820 by 620 area saved there.
        m_pFrame->SetWindowPos(nullptr, 10, 10, 800, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_pView = static_cast<CStockView*>(m_pFrame->GetActiveView());
        m_pFrame->RecalcLayout();
        RunUntilIdle();
    }
    // Runs while m_app and the frame still exist, since members are destroyed only after this
    // body.
    ~PrintLoopWithQueues() override { m_app.CloseAllDocuments(TRUE); }

    // The print dialog's answer: the PDF printer writing to path, with the
    // pages from-to when given.
    void AnswerPrintDialog(const std::string& path, const char* from = nullptr,
                           const char* to = nullptr)
    {
        // The answer runs later, when a command opens the dialog, so the lambda copies what it
        // needs. The path is copied as a string but from and to only as pointers, which must stay
        // valid until then; callers pass literals.
        m_dialogs.Push(
            [=](CDialog* p)
            {
                TypeIntoItem(p, IDC_PRINT_FILENAME, path.c_str());
                if (from)
                {
                    ClickDialogItem(p, IDC_PRINT_PAGES);
                    TypeIntoItem(p, IDC_PRINT_FROM, from);
                    TypeIntoItem(p, IDC_PRINT_TO, to);
                }
                ClickDialogItem(p, IDOK);
            });
    }

    // SendMessage returns only when the whole command is done, modal dialogs included. The idle
    // run afterwards lets posted messages and idle updates finish before a test looks at the
    // result.
    void Command(UINT nID)
    {
        m_pFrame->SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }

    printtest::TempFolder m_folder;
    CWinApp m_app{"PrintLoopTest"};
    CFrameWnd* m_pFrame = nullptr;
    CStockView* m_pView = nullptr;
};

// Without any print queue, whatever the test run's scheduler holds.
class PrintLoop : public PrintLoopWithQueues
{
protected:
    // Constructed after the base fixture, so the frame and view already exist, and destroyed
    // before the base destructor closes the documents.
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
};

// Writes max=3, so it fits only tests that keep the default page count. It leaves out the drawing
// rectangle, so "print" lines need kDraw added.
std::string Line(const char* what, UINT page, const char* dc, int preview = 0, int direct = 0)
{
    CString line;
    line.Format("%s page=%u max=3 preview=%d direct=%d dc=%s", what, page, preview, direct, dc);
    return line.GetString();
}

// A4 at 600 dpi in tenths of a millimetre, y up.
const char* const kDraw = " draw=0,0,2100,-2970";

} // namespace

// The whole log is compared, so an extra, missing or misplaced call fails: two lines at the start,
// three for each of three pages and one at the end, twelve in all.
TEST_F(PrintLoop, CallsInOrderAndThreePagesIntoAPdfFile)
{
    const std::string path = m_folder.File("stock.pdf");
    AnswerPrintDialog(path);
    Command(ID_FILE_PRINT);

    std::vector<std::string> expected = {Line("prepare-printing", 1, "-"),
                                         Line("begin", 1, "printer")};
    for (UINT page = 1; page <= 3; ++page)
    {
        // Before StartPage, after it, then the page itself.
        expected.push_back(Line("prepare-dc", page, "printer"));
        expected.push_back(Line("prepare-dc", page, "printer"));
        expected.push_back(Line("print", page, "printer") + kDraw);
    }
    // The loop ends one past the last page.
    expected.push_back(Line("end", 4, "printer"));
    EXPECT_EQ(CStockView::s_log, expected);
    EXPECT_TRUE(m_boxes.GetLog().empty());

    const auto pages = printtest::ReadPdfPages(path);
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages)
    {
        // A4 in points: 210 mm / 25.4 * 72 = 595.28 and 297 mm gives 841.89. The tolerance covers
        // rounding to whole device pixels, which are 0.12 points at 600 dpi.
        EXPECT_NEAR(page.width, 595.28, 0.5);
        EXPECT_NEAR(page.height, 841.89, 0.5);
    }
    // The full listing is compared, so a working file left beside the PDF would fail too.
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"stock.pdf"});
    // The choice became the application's printer.
    CPrintDialog dlg(FALSE);
    ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&dlg.m_pd));
    EXPECT_EQ(dlg.GetDeviceName(), print::kPdfPrinterName);
}

TEST_F(PrintLoop, APageRangePrintsThosePagesOnly)
{
    const std::string path = m_folder.File("part.pdf");
    AnswerPrintDialog(path, "2", "3");
    Command(ID_FILE_PRINT);
    std::vector<std::string> printed;
    // The space in "print " keeps the "prepare-" lines out, and 12 characters are just enough for
    // "print page=2".
    for (const std::string& line : CStockView::s_log)
        if (line.rfind("print ", 0) == 0) printed.push_back(line.substr(0, 12));
    EXPECT_EQ(printed, (std::vector<std::string>{"print page=2", "print page=3"}));
    EXPECT_EQ(printtest::ReadPdfPages(path).size(), 2u);
}

// Direct printing normally skips the dialog; with no default printer it falls back on it.
// Cancelling there ends the job while it is being prepared, so neither "begin" nor "end" is
// logged.
TEST_F(PrintLoop, WithoutAnyPrinterDirectPrintingAsksAndCancelPrintsNothing)
{
    CPrintDialog defaults(FALSE);
    EXPECT_FALSE(m_app.GetPrinterDeviceDefaults(&defaults.m_pd));
    m_dialogs.PushCommand(IDCANCEL);
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_EQ(CStockView::s_log, std::vector<std::string>{Line("prepare-printing", 1, "-", 0, 1)});
    EXPECT_TRUE(m_folder.Entries().empty());
}

TEST_F(PrintLoop, DirectPrintingUsesTheApplicationsPrinterWithoutTheDialog)
{
    const std::string path = m_folder.File("direct.pdf");
    // The names block carries the output path, so the job knows its file without asking. The
    // application keeps both handles, and the test must not free them.
    m_app.SelectPrinter(
        print::NewDevNamesBlock(print::kPrinterDriver, print::kPdfPrinterName, path, false),
        print::NewDevModeBlock(print::MakeDevMode(print::PdfPrinterSettings())));
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    ASSERT_FALSE(CStockView::s_log.empty());
    EXPECT_EQ(CStockView::s_log.front(), Line("prepare-printing", 1, "-", 0, 1));
    EXPECT_EQ(printtest::ReadPdfPages(path).size(), 3u);
}

TEST_F(PrintLoop, AFailedJobSaysWhyAndLeavesNoFile)
{
    // The subfolder does not exist, so the output file cannot be created and the job fails at its
    // start.
    const std::string path = m_folder.File("missing/stock.pdf");
    AnswerPrintDialog(path);
    Command(ID_FILE_PRINT);
    const auto boxes = m_boxes.GetLog();
    ASSERT_EQ(boxes.size(), 1u);
    // Finding the text at position 0 means the message begins with it. That prompt is 26
    // characters long, so a length above 30 shows that something follows.
    EXPECT_EQ(boxes[0].strText.Find("Could not start print job."), 0) << boxes[0].strText;
    EXPECT_GT(boxes[0].strText.GetLength(), 30); // with the reason
    // The view still hears the end of the job; nothing was written.
    ASSERT_FALSE(CStockView::s_log.empty());
    EXPECT_EQ(CStockView::s_log.back(), Line("end", 1, "printer"));
    EXPECT_TRUE(m_folder.Entries().empty());
}

TEST_F(PrintLoop, PrintToFromTheCommandLine)
{
    // A printer that does not exist stops with the print prompt.
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    info.m_strFileName = m_folder.File("a.stk").c_str();
    info.m_strPrinterName = "No such printer";
    // FALSE alone does not tell failure, as a successful print-to returns it too. The message box
    // and the empty log do: the view was never asked to prepare.
    EXPECT_FALSE(m_app.ProcessShellCommand(info));
    ASSERT_EQ(m_boxes.GetLog().size(), 1u);
    EXPECT_EQ(m_boxes.GetLog()[0].strText, "Could not start print job.");
    EXPECT_TRUE(CStockView::s_log.empty());
}

TEST_F(PrintLoop, PrintSetupBecomesTheApplicationsPrinter)
{
    m_dialogs.Push(
        [](CDialog* p)
        {
            // The paper is picked by its text, searching from the top of the list. If the text
            // were missing, the index would be -1, which clears the selection, and the A3 check
            // below would fail.
            HWND h = ::GetDlgItem(p->m_hWnd, IDC_PAGE_PAPER);
            const auto i = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>("A3 (297 x 420 mm)"));
            ::SendMessage(h, CB_SETCURSEL, i, 0);
            ClickDialogItem(p, IDC_PAGE_LANDSCAPE);
            ClickDialogItem(p, IDOK);
        });
    m_app.OnFilePrintSetup();
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Print Setup");
    ASSERT_NE(m_app.m_hDevMode, nullptr);
    DEVMODE dm{};
    // The block is reached through a global handle, so it is locked, copied and unlocked at once;
    // the checks then work on the copy.
    std::memcpy(&dm, GlobalLock(m_app.m_hDevMode), sizeof(dm));
    GlobalUnlock(m_app.m_hDevMode);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A3);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    // A cancelled setup changes nothing.
    HGLOBAL before = m_app.m_hDevMode;
    m_dialogs.PushCommand(IDCANCEL);
    m_app.OnFilePrintSetup();
    // Comparing handles shows that the block was not even replaced by an equal one.
    EXPECT_EQ(m_app.m_hDevMode, before);
}

TEST_F(PrintLoop, PreviewCommandsPagingZoomAndTheFrameRestored)
{
    CTestBar tools(26);
    // The preview treats the bars by their ids: the tool bar is hidden, while the status bar stays
    // and shows the page text read in the steps below.
    ASSERT_TRUE(tools.Create(m_pFrame, WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    CTestBar status(20);
    ASSERT_TRUE(status.Create(m_pFrame, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    m_pFrame->RecalcLayout();
    // Kept so that closing the preview can be checked to bring back this very menu, not another
    // copy.
    HMENU hMenu = ::GetMenu(m_pFrame->m_hWnd);
    ASSERT_NE(hMenu, nullptr);

    Command(ID_FILE_PRINT_PREVIEW);
    // Preview mode: no menu, the tool bar hidden, the status bar kept, the
    // view hidden and a preview view with the preview tool bar instead.
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), nullptr);
    EXPECT_FALSE(tools.IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_FALSE(m_pView->IsWindowVisible());
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    CWnd* pBar = m_pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(pBar, nullptr);
    CString caption;
    pBar->GetDlgItem(AFX_ID_PREVIEW_ZOOMIN)->GetWindowText(caption);
    EXPECT_EQ(caption, "Zoom &In");
    // Painting the preview is what makes the view draw its page, so it is forced here before the
    // log is read.
    pPreview->UpdateWindow();
    // Pages are drawn as printing draws them, on a printer context.
    ASSERT_GE(CStockView::s_log.size(), 3u);
    EXPECT_EQ(CStockView::s_log[0], Line("prepare-printing", 1, "-", 1));
    EXPECT_EQ(CStockView::s_log[1], Line("begin", 1, "printer", 1));
    EXPECT_EQ(CStockView::s_log[3], Line("print", 1, "printer", 1) + kDraw);

    struct Step
    {
        UINT command;
        UINT page;  // the first page shown after it
        UINT count; // pages shown at once
        int zoom;
        const char* status;
    };
    // The rows run in order, each starting from the state the one before left. With two of three
    // pages shown, the first can be at most page 2, so Next stays at 2-3, while Prev moves by one
    // page to 1-2. Zoom has three levels and stops at the largest.
    const Step steps[] = {
        {AFX_ID_PREVIEW_NEXT, 2, 1, CPreviewView::ZOOM_OUT, "Page 2"},
        {AFX_ID_PREVIEW_NEXT, 3, 1, CPreviewView::ZOOM_OUT, "Page 3"},
        {AFX_ID_PREVIEW_NEXT, 3, 1, CPreviewView::ZOOM_OUT, "Page 3"}, // the last page
        {AFX_ID_PREVIEW_PREV, 2, 1, CPreviewView::ZOOM_OUT, "Page 2"},
        {AFX_ID_PREVIEW_NUMPAGE, 2, 2, CPreviewView::ZOOM_OUT, "Pages 2-3"},
        {AFX_ID_PREVIEW_NEXT, 2, 2, CPreviewView::ZOOM_OUT, "Pages 2-3"},
        {AFX_ID_PREVIEW_PREV, 1, 2, CPreviewView::ZOOM_OUT, "Pages 1-2"},
        {AFX_ID_PREVIEW_ZOOMIN, 1, 2, CPreviewView::ZOOM_MIDDLE, "Pages 1-2"},
        {AFX_ID_PREVIEW_ZOOMIN, 1, 2, CPreviewView::ZOOM_IN, "Pages 1-2"},
        {AFX_ID_PREVIEW_ZOOMIN, 1, 2, CPreviewView::ZOOM_IN, "Pages 1-2"},
        {AFX_ID_PREVIEW_ZOOMOUT, 1, 2, CPreviewView::ZOOM_MIDDLE, "Pages 1-2"},
        {AFX_ID_PREVIEW_ZOOMOUT, 1, 2, CPreviewView::ZOOM_OUT, "Pages 1-2"},
        {AFX_ID_PREVIEW_SAVEAS, 1, 2, CPreviewView::ZOOM_OUT, "Pages 1-2"}, // for programs
    };
    // The width is compared with the previous step only, because showing two pages may change it
    // without any zoom.
    int width = pPreview->GetPageRect(0).Width();
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.command);
        const int zoomBefore = pPreview->GetZoomState();
        Command(s.command);
        EXPECT_EQ(pPreview->GetCurrentPage(), s.page);
        EXPECT_EQ(pPreview->GetPageCount(), s.count);
        EXPECT_EQ(pPreview->GetZoomState(), s.zoom);
        CString text;
        status.GetWindowText(text);
        EXPECT_EQ(text, s.status);
        // Zooming in makes the page bigger, out smaller.
        const int now = pPreview->GetPageRect(0).Width();
        // Relies on the zoom constants rising from ZOOM_OUT through ZOOM_MIDDLE to ZOOM_IN. A step
        // that leaves the zoom alone checks no width.
        if (s.zoom > zoomBefore)
        {
            EXPECT_GT(now, width);
        }
        if (s.zoom < zoomBefore)
        {
            EXPECT_LT(now, width);
        }
        width = now;
    }
    // Buttons follow the state at the idle pass: at the first pages there
    // is no previous one.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE); // what the idle pass sends
    EXPECT_FALSE(pBar->GetDlgItem(AFX_ID_PREVIEW_PREV)->IsWindowEnabled());
    EXPECT_TRUE(pBar->GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled());
    // The caption names what the button will do next, so it offers one page while two are shown.
    pBar->GetDlgItem(AFX_ID_PREVIEW_NUMPAGE)->GetWindowText(caption);
    EXPECT_EQ(caption, "&One Page");

    // Cleared so that index 0 is the first call made by closing.
    CStockView::s_log.clear();
    Command(AFX_ID_PREVIEW_CLOSE);
    ASSERT_FALSE(CStockView::s_log.empty());
    EXPECT_EQ(CStockView::s_log[0].substr(0, 11), "end-preview");
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), hMenu);
    EXPECT_TRUE(tools.IsWindowVisible());
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
    EXPECT_EQ(m_pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
    // The frame's layout finds its main pane by this id, so the view must have it again to be
    // sized.
    EXPECT_EQ(m_pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
}

TEST_F(PrintLoop, PrintFromThePreviewEndsItAndPrints)
{
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView()), nullptr);
    const std::string path = m_folder.File("from-preview.pdf");
    // Queued only now, because opening the preview needs no dialog; the print command takes this
    // answer.
    AnswerPrintDialog(path);
    Command(AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
    EXPECT_EQ(printtest::ReadPdfPages(path).size(), 3u);
}

TEST_F(PrintLoop, PictureOfAPreviewOfTwoPages)
{
    Command(ID_FILE_PRINT_PREVIEW);
    Command(AFX_ID_PREVIEW_NUMPAGE);
    m_pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR)->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_pFrame->UpdateWindow();
    RunUntilIdle();
    const std::string path = ::testing::TempDir() + "print-preview.png";
    // An earlier picture is removed first, so a file found there comes from this run; removing a
    // missing file is no error.
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenImage(RECT{0, 0, 820, 620}, path.c_str()));
    // The paper is white where the view drew nothing.
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    // The index counts from zero among the pages shown, so 1 is the second page and needs the
    // two-page mode set above.
    const CRect page = pPreview->GetPageRect(1);
    CClientDC dc(pPreview);
    // The view's frame ends 10 mm above the paper's edge, so 5 pixels up is still blank paper,
    // provided the page is more than about 149 pixels high.
    EXPECT_EQ(dc.GetPixel(page.left + page.Width() / 2, page.bottom - 5), RGB(255, 255, 255));
    Command(AFX_ID_PREVIEW_CLOSE);
}

TEST_F(PrintLoop, AJobOfUnknownLengthPrintsItsFirstPageOnly)
{
    // Set after the fixture's constructor, which resets it to 3, and read when the command
    // prepares printing.
    CStockView::s_nPages = 0xffff;
    const std::string path = m_folder.File("open-ended.pdf");
    AnswerPrintDialog(path);
    Command(ID_FILE_PRINT);
    EXPECT_EQ(printtest::ReadPdfPages(path).size(), 1u);
}

// A view that cannot prepare printing.
class CRefusingView : public CStockView
{
    DECLARE_DYNCREATE(CRefusingView)
public:
    // Refuses without calling DoPreparePrinting, so no dialog opens and nothing is logged. The
    // message map is inherited, so the preview command still reaches this view.
    BOOL OnPreparePrinting(CPrintInfo*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CRefusingView, CStockView)

TEST_F(PrintLoop, APreviewThatCannotStartSaysSoAndLeavesTheFrameAsItWas)
{
    auto* pState = new CPrintPreviewState;
    CRefusingView* pRefusing = nullptr;
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CRefusingView);
        context.m_pCurrentDoc = m_pView->GetDocument();
        // Its id differs from the main pane's, so the view exists beside m_pView, which keeps its
        // own id.
        pRefusing = static_cast<CRefusingView*>(m_pFrame->CreateView(&context, 0x7001));
    }
    ASSERT_NE(pRefusing, nullptr);
    HMENU hMenu = ::GetMenu(m_pFrame->m_hWnd);
    EXPECT_FALSE(pRefusing->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, pRefusing,
                                           RUNTIME_CLASS(CPreviewView), pState));
    // DoPrintPreview takes over the state only when it succeeds; after FALSE the caller must
    // delete it.
    delete pState;
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), hMenu);
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_EQ(m_pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(m_pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
    // The preview command shows the framework's prompt.
    pRefusing->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    // One box in total: the direct call above showed none, so the prompt comes from the command's
    // handler.
    ASSERT_EQ(m_boxes.GetLog().size(), 1u);
    EXPECT_EQ(m_boxes.GetLog()[0].strText, "Command failed.");
    // A view deletes itself once its window is destroyed, so the pointer must not be used or
    // deleted afterwards.
    pRefusing->DestroyWindow();
}

TEST_F(PrintLoopWithQueues, PrintToAQueueFromTheCommandLine)
{
    FAB_REQUIRE_CUPS_SERVER();
    printtest::TestQueue queue;
    ASSERT_TRUE(queue.Ok());
    // The file must exist to be opened, but may be empty, since the document reads nothing of its
    // own from it.
    WriteWholeFile(m_folder.File("stock.stk").c_str(), "");
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    info.m_strFileName = m_folder.File("stock.stk").c_str();
    info.m_strPrinterName = queue.Name().c_str();
    info.m_strDriverName = print::kPrinterDriver;
    EXPECT_FALSE(m_app.ProcessShellCommand(info)); // printed, and the program ends
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    EXPECT_TRUE(m_boxes.GetLog().empty());
    // The command returns once the job is handed over, and the queue writes its output later, so
    // the test waits before reading it.
    ASSERT_TRUE(queue.WaitForOutput());
    // The queue's paper: A5 at 300 dpi.
    const auto pages = printtest::ReadPdfPages(queue.OutputFile());
    ASSERT_EQ(pages.size(), 3u);
    // A5 is 148 by 210 mm, or 419.5 by 595.3 points. Getting this size rather than A4 shows that
    // the queue's own paper was used.
    EXPECT_NEAR(pages[0].width, 419.5, 1.0);
    EXPECT_NEAR(pages[0].height, 595.3, 1.0);
}
