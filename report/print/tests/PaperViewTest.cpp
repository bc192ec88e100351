// The paper view and its rulers, headless: zoom commands and their update
// handlers, the scroll range, page metrics without a printer and from a
// queue of the test scheduler, the margins on paper and on screen, page
// setup through the scripted dialog, the rulers' scale and their following
// the view, preview hiding the rulers, pictures of a frame at 100 % and
// 50 %, and the face of the band captions.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"

#include "common/LanguageTable.h"
#include "platform/base/Places.h"
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/ctrl/ComboBox.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptEdit.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "report/print/ExtScrollView.h"
#include "report/print/RulerBar.h"
#include "resources/framework/AfxRes.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/RptBuild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

void RegisterFrameworkResources();

namespace
{

class CPaperDoc : public CDocument
{
    DECLARE_DYNCREATE(CPaperDoc)
};
IMPLEMENT_DYNCREATE(CPaperDoc, CDocument)

// A paper view that paints on screen through DrawPaper and draws its
// report's design surface from the content rectangle, noting where logical
// (0, 0) lands on the device during DrawPage.
class CTestPaperView : public CExtScrollView
{
    DECLARE_DYNCREATE(CTestPaperView)
public:
    void SetZoomForTest(int nZoom) { m_nZoom = nZoom; }
    CRect GetReportMargins() const { return m_rcReportMargins; }

    void OnDraw(CDC* pDC) override { DrawPaper(pDC, nullptr, GetContentHeight()); }
    void DrawPage(CDC* pDC, const CRect& rcPage, const CRect& rcPrintable, const CRect& rcContent,
                  CPrintInfo* pInfo) override
    {
        m_ptOriginOnDevice = CPoint(0, 0);
        pDC->LPtoDP(&m_ptOriginOnDevice, 1);
        m_rcLastPage = rcPage;
        m_rcLastPrintable = rcPrintable;
        m_rcLastContent = rcContent;
        // Paper without a print job (a bare printer context) has no page
        // to lay out.
        if (!m_pReport || (pDC->IsPrinting() && !pInfo)) return;
        const CPoint org = pDC->GetWindowOrg();
        pDC->OffsetWindowOrg(-rcContent.left, -rcContent.top);
        // The band captions in the view's caption face at 9 points.
        LOGFONT lf = GetCaptionFont();
        lf.lfHeight = -180;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* pOldFont = pDC->SelectObject(&font);
        CRptDrawInfo info;
        info.m_pDC = pDC;
        info.m_pInfo = pInfo;
        for (CRptSection* pBand :
             {&m_pReport->m_RptHeader, &m_pReport->m_PageHeader, &m_pReport->m_TopMainBody,
              &m_pReport->m_BottomMainBody, &m_pReport->m_RptFooter, &m_pReport->m_PageFooter})
            pBand->m_nWidth = rcContent.Width();
        m_pReport->DrawDesign(&info);
        pDC->SelectObject(pOldFont);
        pDC->SetWindowOrg(org);
    }

    CPoint m_ptOriginOnDevice{-1, -1};
    CRect m_rcLastPage, m_rcLastPrintable, m_rcLastContent;
};
IMPLEMENT_DYNCREATE(CTestPaperView, CExtScrollView)

// What an update handler says of a command.
class CProbeCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        CCmdUI::Enable(bOn);
    }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    BOOL m_bEnabled = TRUE;
    int m_nCheck = -1;
};

// A small invoice template: a title, field captions and fields, a line and
// a box, with half-inch margins.
void BuildInvoice(CReportEx& report)
{
    report.SetMargins(720, 720, 720, 720);
    const struct
    {
        CRptSection* pBand;
        const char* pszName;
    } names[] = {{&report.m_RptHeader, "报表眉 Report Header"},
                 {&report.m_PageHeader, "页眉 Page Header"},
                 {&report.m_TopMainBody, "主体 Main Body"},
                 {&report.m_BottomMainBody, "主体二 Bottom Main Body"},
                 {&report.m_RptFooter, "报表脚 Report Footer"},
                 {&report.m_PageFooter, "页脚 Page Footer"}};
    for (const auto& band : names)
        band.pBand->m_strName = band.pszName;
    report.m_PageHeader.m_nHeight = 1500;
    auto& title = RptAddTo<CRptLabel>(report.m_PageHeader, 0, -100, 6000, 500);
    title.m_strCaption = "产品出库单 Delivery Note";
    title.m_nFontSize = 16;
    title.m_nBold = 1;
    RptAddTo<CRptLine>(report.m_PageHeader, 0, -800, 9000, 20);
    auto& caption = RptAddTo<CRptLabel>(report.m_PageHeader, 0, -900, 1800, 300);
    caption.m_strCaption = "客户 Customer";
    auto& field = RptAddTo<CRptEdit>(report.m_PageHeader, 1900, -900, 3000, 300);
    field.m_strField = "CustName";
    field.m_nFrameType = 1;
    report.m_TopMainBody.m_nHeight = 2200;
    auto& box = RptAddTo<CRptRect>(report.m_TopMainBody, 0, -100, 9000, 1800);
    box.m_nFrameType = 1;
    auto& amount = RptAddTo<CRptLabel>(report.m_TopMainBody, 200, -300, 3000, 300);
    amount.m_strCaption = "金额 Amount";
}

class PaperViewTest : public DialogTest
{
protected:
    PaperViewTest()
    {
        static const bool registered = (RegisterFrameworkResources(), true);
        (void)registered;
        m_pFrame = new CFrameWnd;
        EXPECT_TRUE(m_pFrame->Create(nullptr, "Invoice.rpt", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 760, 560)));
        m_app.m_pMainWnd = m_pFrame;
    }
    ~PaperViewTest() override
    {
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }

    // Both rulers docked at the top and the left, as the designer's child
    // frame has them.
    void AddRulers()
    {
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_pHRuler = new CHRulerBar;
        m_pVRuler = new CVRulerBar;
        m_pHRuler->m_bAutoDelete = TRUE;
        m_pVRuler->m_bAutoDelete = TRUE;
        ASSERT_TRUE(m_pHRuler->Create(m_pFrame, 0x2808, ID_VIEW_HRULER));
        ASSERT_TRUE(m_pVRuler->Create(m_pFrame, 0x2808, ID_VIEW_VRULER));
        m_pHRuler->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        m_pVRuler->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        m_pFrame->DockControlBar(m_pHRuler, AFX_IDW_DOCKBAR_TOP);
        m_pFrame->DockControlBar(m_pVRuler, AFX_IDW_DOCKBAR_LEFT);
    }

    CTestPaperView* AddView(CReport* pReport = nullptr)
    {
        m_pDoc = new CPaperDoc;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestPaperView);
        context.m_pCurrentDoc = m_pDoc;
        auto* pView =
            static_cast<CTestPaperView*>(m_pFrame->CreateView(&context, AFX_IDW_PANE_FIRST));
        EXPECT_NE(pView, nullptr);
        m_pFrame->SetActiveView(pView);
        if (pReport)
        {
            pView->SetReport(pReport);
            pView->UpdatePageLayout();
        }
        m_pFrame->RecalcLayout();
        RunUntilIdle();
        IdleUpdate();
        return pView;
    }

    // The frame's idle work: its bars read the view.
    void IdleUpdate()
    {
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        RunUntilIdle();
    }

    static CProbeCmdUI Probe(CView* pView, UINT nID)
    {
        CProbeCmdUI ui;
        ui.m_nID = nID;
        ui.DoUpdate(pView, FALSE);
        return ui;
    }

    CWinApp m_app{"PaperViewTest"};
    CFrameWnd* m_pFrame = nullptr;
    CPaperDoc* m_pDoc = nullptr;
    CHRulerBar* m_pHRuler = nullptr;
    CVRulerBar* m_pVRuler = nullptr;
};

// Without any print queue, whatever the test run's scheduler holds.
class PaperViewNoPrinter : public PaperViewTest
{
protected:
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
};

// The pixels of a band's caption text drawn in a face at 16 pixels.
std::vector<COLORREF> CaptionInk(const LOGFONT& lfFace)
{
    LOGFONT lf = lfFace;
    lf.lfHeight = -16;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(240, 24, 1, 32, nullptr);
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, 240, 24, WHITENESS);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = dc.SelectObject(&font);
    dc.TextOut(2, 2, "页眉 Page Header 2");
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 240; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldBitmap);
    return pixels;
}

LOGFONT FaceNamed(const char* pszFace)
{
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, pszFace, LF_FACESIZE - 1);
    return lf;
}

} // namespace

// The band captions are the designer's own texts: drawn in the interface's
// sans like its menus and dialogs, in English and Chinese, not in the serif
// face templates name for their objects.
TEST_F(PaperViewNoPrinter, BandCaptionsAreDrawnInTheInterfaceSans)
{
    AfxSetProgramFolder(TestLangResources());
    for (int nCodePage : {437, 936})
    {
        SCOPED_TRACE(nCodePage);
        GetLangTable().Init("RptLangs/", 437, 107, FALSE);
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CTestPaperView* pView = AddView();
        const std::vector<COLORREF> caption = CaptionInk(pView->GetCaptionFont());
        EXPECT_EQ(caption, CaptionInk(FaceNamed("SystemFont")));
        EXPECT_NE(caption, CaptionInk(FaceNamed("宋体")));
        pView->DestroyWindow();
    }
    GetLangTable().SetLanguage(437, FALSE);
    AfxSetProgramFolder(nullptr);
}

TEST_F(PaperViewNoPrinter, ZoomStepsLimitsAndUpdateHandlers)
{
    CTestPaperView* pView = AddView();
    EXPECT_EQ(pView->GetZoom(), 100);
    EXPECT_EQ(pView->GetZoomMode(), CExtScrollView::ZoomPercent);
    EXPECT_EQ(Probe(pView, ID_VIEW_ZOOM100).m_nCheck, 1);
    EXPECT_EQ(Probe(pView, ID_VIEW_ZOOM75).m_nCheck, 0);

    pView->SetZoomForTest(240);
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOMIN);
    EXPECT_EQ(pView->GetZoom(), 250);
    EXPECT_FALSE(Probe(pView, ID_VIEW_ZOOMIN).m_bEnabled);
    EXPECT_TRUE(Probe(pView, ID_VIEW_ZOOMOUT).m_bEnabled);

    pView->SetZoomForTest(40);
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOMOUT);
    EXPECT_EQ(pView->GetZoom(), 25);
    EXPECT_FALSE(Probe(pView, ID_VIEW_ZOOMOUT).m_bEnabled);
    EXPECT_TRUE(Probe(pView, ID_VIEW_ZOOMIN).m_bEnabled);

    const struct
    {
        UINT nID;
        int nZoom;
    } presets[] = {{ID_VIEW_ZOOM150, 150},
                   {ID_VIEW_ZOOM75, 75},
                   {ID_VIEW_ZOOM125, 125},
                   {ID_VIEW_ZOOM100, 100}};
    for (const auto& preset : presets)
    {
        pView->SendMessage(WM_COMMAND, preset.nID);
        EXPECT_EQ(pView->GetZoom(), preset.nZoom);
        for (const auto& other : presets)
            EXPECT_EQ(Probe(pView, other.nID).m_nCheck, other.nID == preset.nID ? 1 : 0);
    }

    // A fit mode checks itself only; Zoom In goes back to percent from the
    // zoom last used.
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOM75);
    pView->SendMessage(WM_COMMAND, ID_VIEW_FITWIDTH);
    EXPECT_EQ(Probe(pView, ID_VIEW_FITWIDTH).m_nCheck, 1);
    EXPECT_EQ(Probe(pView, ID_VIEW_FITHEIGHT).m_nCheck, 0);
    EXPECT_EQ(Probe(pView, ID_VIEW_ZOOM75).m_nCheck, 0);
    pView->SendMessage(WM_COMMAND, ID_VIEW_FITHEIGHT);
    EXPECT_EQ(Probe(pView, ID_VIEW_FITHEIGHT).m_nCheck, 1);
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOMIN);
    EXPECT_EQ(pView->GetZoomMode(), CExtScrollView::ZoomPercent);
    EXPECT_EQ(pView->GetZoom(), 100);
}

TEST_F(PaperViewNoPrinter, ScrollRangeIsOnePointTwoSurfacesAndZoomKeepsThePaper)
{
    CTestPaperView* pView = AddView();
    const CRect rcSurface = pView->GetSurfaceRect();
    // The letter paper of the default metrics with a centimetre of desk
    // above and below it, and half of one round it; a centimetre is taken
    // through the screen's 96 dpi: 38 pixels, 570 twips.
    const int cm = 570;
    EXPECT_EQ(rcSurface.right, 12244 + cm);
    EXPECT_EQ(rcSurface.bottom, -(15844 + 2 * cm + cm));
    EXPECT_EQ(pView->GetTotalSize(),
              CSize(rcSurface.right, static_cast<int>(-rcSurface.bottom * 1.2)));
    // Zooming does not lengthen the paper.
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOM150);
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOM100);
    EXPECT_EQ(pView->GetSurfaceRect(), rcSurface);
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOM150);
    EXPECT_EQ(pView->GetTotalSize(),
              CSize(MulDiv(rcSurface.right, 150, 100),
                    static_cast<int>(-MulDiv(rcSurface.bottom, 150, 100) * 1.2)));
}

TEST_F(PaperViewNoPrinter, AZeroSizeResizeKeepsTheScrollSizes)
{
    CTestPaperView* pView = AddView();
    pView->SendMessage(WM_COMMAND, ID_VIEW_FITWIDTH);
    const CSize before = pView->GetTotalSize();
    ASSERT_GT(before.cx, 0);
    pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
    EXPECT_EQ(pView->GetTotalSize(), before);
    // A real resize does recompute: fit width follows the new width.
    pView->SetWindowPos(nullptr, 0, 0, 300, 300, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_NE(pView->GetTotalSize(), before);
}

TEST_F(PaperViewNoPrinter, WithoutAPrinterTheDefaultMetricsHoldEvenForALandscapeTemplate)
{
    CTestPaperView* pView = AddView();
    CReportEx report;
    report.SetOrientation(DMORIENT_LANDSCAPE);
    pView->SetReport(&report);
    EXPECT_EQ(pView->GetPrinterPageMetrics(), 0);
    EXPECT_EQ(pView->GetPageSize(), CSize(12244, 15844));
    EXPECT_EQ(pView->GetPrintableOffset(), CPoint(168, -168));
    EXPECT_EQ(pView->GetPrintableSize(), CSize(11904, 14880));
    EXPECT_EQ(pView->CreatePrinterDC(), nullptr);
}

TEST_F(PaperViewTest, AnA4LandscapeTemplateGetsItsOwnMetricsFromTheDefaultQueue)
{
    FAB_REQUIRE_CUPS_SERVER();
    printtest::TestQueue queue;
    ASSERT_TRUE(queue.Ok());
    CTestPaperView* pView = AddView();
    CReportEx report;
    report.SetOrientation(DMORIENT_LANDSCAPE);
    report.SetPaperSize(DMPAPER_A4);
    pView->SetReport(&report);
    ASSERT_EQ(pView->GetPrinterPageMetrics(), 1);
    // 297 x 210 mm at the queue's 300 dpi, in twips.
    EXPECT_NEAR(pView->GetPageSize().cx, 16838, 6);
    EXPECT_NEAR(pView->GetPageSize().cy, 11906, 6);
    const CPoint offset = pView->GetPrintableOffset();
    EXPECT_GT(offset.x, 0);
    EXPECT_LT(offset.y, 0);
    EXPECT_LT(pView->GetPrintableSize().cx, pView->GetPageSize().cx);
    EXPECT_EQ(pView->GetPrintableSize().cy, pView->GetPageSize().cy - offset.y);
    // A portrait template on the same queue is the other way round.
    report.SetOrientation(DMORIENT_PORTRAIT);
    ASSERT_EQ(pView->GetPrinterPageMetrics(), 1);
    EXPECT_NEAR(pView->GetPageSize().cx, 11906, 6);
    EXPECT_NEAR(pView->GetPageSize().cy, 16838, 6);
}

TEST_F(PaperViewNoPrinter, MarginsShiftTheContentOnPaperButNotOnScreen)
{
    CTestPaperView* pView = AddView();
    CReportEx report;
    pView->SetReport(&report);
    auto originFor = [&](bool bPrinting, int nLeft, int nTop)
    {
        report.SetMargins(nLeft, nTop, 0, 0);
        pView->UpdatePageLayout();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        CClientDC dcScreen(pView);
        bitmap.CreateCompatibleBitmap(&dcScreen, 200, 200);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.m_bPrinting = bPrinting;
        pView->OnPrepareDC(&dc, nullptr);
        pView->DrawPaper(&dc, nullptr, pView->GetContentHeight());
        dc.SelectObject(pOld);
        return pView->m_ptOriginOnDevice;
    };
    // An inch left and half an inch down on a 96-dpi context.
    EXPECT_EQ(originFor(true, 1440, 720) - originFor(true, 0, 0), CSize(96, 48));
    EXPECT_EQ(originFor(false, 1440, 720), originFor(false, 0, 0));
    // On screen the content rectangle alone carries the margins.
    originFor(false, 1440, 720);
    EXPECT_EQ(pView->m_rcLastContent.left - pView->m_rcLastPage.left, 1440);
    EXPECT_EQ(pView->m_rcLastPage.top - pView->m_rcLastContent.top, 720);
}

TEST_F(PaperViewNoPrinter, PageSetupOkWritesTheMarginsAndCancelChangesNothing)
{
    CReportEx report;
    report.SetMargins(1000, 720, 1000, 720);
    report.SetPaperSize(DMPAPER_A4);
    CTestPaperView* pView = AddView(&report);
    // Cancel: nothing changes.
    CString strShown;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetDlgItemText(IDC_PAGE_LEFT, strShown);
            TypeIntoItem(p, IDC_PAGE_LEFT, "2");
            ClickDialogItem(p, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_FILE_PAGESETUP);
    EXPECT_EQ(strShown, "0.694"); // thousandths of an inch
    EXPECT_EQ(report.m_nLeftMargin, 1000);
    EXPECT_FALSE(m_pDoc->IsModified());

    // OK: the changed margin converted, the untouched ones kept exactly,
    // and without printer data the paper settings stay.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            TypeIntoItem(p, IDC_PAGE_LEFT, "1");
            ClickDialogItem(p, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_FILE_PAGESETUP);
    EXPECT_EQ(m_dialogs.GetLast().nResult, IDOK);
    EXPECT_EQ(report.m_nLeftMargin, 1440);
    EXPECT_EQ(report.m_nTopMargin, 720);
    EXPECT_EQ(report.m_nRightMargin, 1000);
    EXPECT_EQ(report.m_nBottomMargin, 720);
    EXPECT_EQ(pView->GetReportMargins(), CRect(1440, 720, 1000, 720));
    EXPECT_EQ(report.m_nPaperSize, DMPAPER_A4);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Without a report the command does nothing.
    pView->SetReport(nullptr);
    const size_t nShown = m_dialogs.GetLog().size();
    pView->SendMessage(WM_COMMAND, ID_FILE_PAGESETUP);
    EXPECT_EQ(m_dialogs.GetLog().size(), nShown);
}

TEST_F(PaperViewTest, PageSetupOnAQueueTakesThePaperAndSelectsThePrinter)
{
    FAB_REQUIRE_CUPS_SERVER();
    printtest::TestQueue queue;
    ASSERT_TRUE(queue.Ok());
    CReportEx report;
    report.SetPaperSize(DMPAPER_A4);
    report.SetFormName("A4");
    // Margins the queue can print (it keeps half an inch unprinted).
    report.SetMargins(1000, 1000, 1000, 1000);
    CTestPaperView* pView = AddView(&report);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            HWND h = ::GetDlgItem(p->m_hWnd, IDC_PAGE_PAPER);
            const auto i = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>("A5 (148 x 210 mm)"));
            ASSERT_GE(i, 0);
            ::SendMessage(h, CB_SETCURSEL, i, 0);
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAGE_PAPER, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(h));
            ClickDialogItem(p, IDC_PAGE_LANDSCAPE);
            ClickDialogItem(p, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_FILE_PAGESETUP);
    EXPECT_EQ(m_dialogs.GetLast().nResult, IDOK);
    for (const auto& box : m_boxes.GetLog())
        ADD_FAILURE() << box.strText.GetString();
    EXPECT_EQ(report.m_nPaperSize, DMPAPER_A5);
    EXPECT_EQ(report.m_nOrientation, DMORIENT_LANDSCAPE);
    // The application's printer is the queue, and the view shows A5 across.
    CPrintDialog dlg(FALSE);
    ASSERT_TRUE(m_app.GetPrinterDeviceDefaults(&dlg.m_pd));
    EXPECT_EQ(dlg.GetDeviceName(), queue.Name().c_str());
    EXPECT_NEAR(pView->GetPageSize().cx, 11906, 6);
}

TEST(RulerScale, NumbersAndTicksAtOneHundredPercentOnAnA4Page)
{
    // 8.27 inches at 96 dpi, no margins.
    const int nLog = 11906, W = MulDiv(nLog, 96, 1440);
    const auto numbers = CRulerBar::ScalePositions(CRulerBar::kScale[2], W, nLog, 0, W);
    ASSERT_EQ(numbers.size(), 8u);
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        EXPECT_EQ(numbers[i].nPos / 1440, static_cast<int>(i + 1));
        EXPECT_EQ(numbers[i].x, MulDiv(numbers[i].nPos, W, nLog));
    }
    const auto halves = CRulerBar::ScalePositions(CRulerBar::kScale[1], W, nLog, 0, W);
    ASSERT_EQ(halves.size(), 8u); // 0.5 to 7.5
    EXPECT_EQ(halves.front().nPos, 720);
    EXPECT_EQ(halves.back().nPos, 7 * 1440 + 720);
    const auto tenths = CRulerBar::ScalePositions(CRulerBar::kScale[0], W, nLog, 0, W);
    // Every tenth below 8.27 inches but the whole inches: 82 - 8.
    EXPECT_EQ(tenths.size(), 74u);
    for (const auto& mark : tenths)
        EXPECT_NE(mark.nPos % 1440, 0);
}

TEST(RulerScale, EachSeriesGoesAtItsThresholdAndNothingFallsOnAMarginLine)
{
    const int nLog = 11906;
    const struct
    {
        int nSeries;
        int nStepPixels; // what one step spans at the page width below
        bool bDrawn;
    } cases[] = {{0, 5, false}, {0, 6, true},  {1, 5, false},
                 {1, 6, true},  {2, 8, false}, {2, 9, true}};
    for (const auto& c : cases)
    {
        const CRulerBar::Series& series = CRulerBar::kScale[c.nSeries];
        // The smallest page width at which one step spans that many pixels.
        int W = 1;
        while (MulDiv(series.nStep, W, nLog) < c.nStepPixels)
            ++W;
        EXPECT_EQ(!CRulerBar::ScalePositions(series, W, nLog, 0, W).empty(), c.bDrawn)
            << "series " << c.nSeries << " at " << c.nStepPixels << " px";
    }
    // A margin exactly on the first inch and on the fourth: no number there.
    const int W = MulDiv(nLog, 96, 1440);
    const int L = MulDiv(1440, W, nLog), c = MulDiv(4 * 1440, W, nLog);
    const auto numbers = CRulerBar::ScalePositions(CRulerBar::kScale[2], W, nLog, L, c);
    ASSERT_EQ(numbers.size(), 6u);
    for (const auto& mark : numbers)
        EXPECT_TRUE(mark.x != L && mark.x != c);
}

// A page as long as an int reaches: only the marks of the stretch shown
// are measured, at its start, in its middle and at the page's end, with
// nothing wrapping past the end.
TEST(RulerScale, APageAsLongAsAnIntMeasuresOnlyTheMarksShown)
{
    const int nLog = INT_MAX, W = MulDiv(nLog, 96, 1440);
    const struct
    {
        int nFrom, nTo;
    } stretches[] = {{0, 400}, {5000, 5200}, {W / 2, W / 2 + 1000}, {W - 300, W}};
    for (const auto& s : stretches)
        for (int nSeries : {0, 1, 2})
        {
            SCOPED_TRACE(std::to_string(s.nFrom) + " series " + std::to_string(nSeries));
            const CRulerBar::Series& series = CRulerBar::kScale[nSeries];
            const auto marks = CRulerBar::ScalePositions(series, W, nLog, 0, W, s.nFrom, s.nTo);
            // A mark every tenth, half or whole inch: 96 pixels an inch.
            const size_t nPerInch[] = {8, 1, 1};
            EXPECT_GE(marks.size(), (s.nTo - s.nFrom) / 96 * nPerInch[nSeries]);
            EXPECT_LE(marks.size(), ((s.nTo - s.nFrom) / 96 + 1) * 10);
            for (const auto& mark : marks)
            {
                EXPECT_GT(mark.nPos, 0);
                EXPECT_LT(mark.nPos, nLog);
                EXPECT_EQ(mark.nPos % series.nStep, 0);
                EXPECT_EQ(mark.x, MulDiv(mark.nPos, W, nLog));
                EXPECT_GE(mark.x, s.nFrom);
                EXPECT_LE(mark.x, s.nTo);
            }
        }
    // The same stretch of a short page gives the marks the whole page has
    // there.
    const int nA4 = 11906, WA4 = MulDiv(nA4, 96, 1440);
    std::vector<CRulerBar::Mark> inside;
    for (const auto& mark : CRulerBar::ScalePositions(CRulerBar::kScale[0], WA4, nA4, 0, WA4))
        if (mark.x >= 200 && mark.x <= 500) inside.push_back(mark);
    EXPECT_EQ(CRulerBar::ScalePositions(CRulerBar::kScale[0], WA4, nA4, 0, WA4, 200, 500), inside);
}

TEST_F(PaperViewNoPrinter, RulersFollowTheViewItsScrollingAndItsMargins)
{
    AddRulers();
    CReportEx report;
    report.SetMargins(1440, 720, 720, 720);
    CTestPaperView* pView = AddView(&report);
    // The letter paper at 100 %: 8.5 inches of 96 pixels.
    EXPECT_EQ(m_pHRuler->GetPageSize().cx, MulDiv(12244, 96, 1440));
    EXPECT_EQ(m_pHRuler->GetLogPageSize().cx, 12244);
    EXPECT_EQ(m_pHRuler->GetMargins(), CRect(96, 48, 48, 48));
    EXPECT_EQ(m_pVRuler->GetLogPageSize().cy, pView->GetPageSize().cy);
    // The ruler's scale starts where the page lies under it.
    CRect rcMargins, rcPage;
    CSize sizePage, sizeLogPage;
    pView->GetRulerMetrics(rcMargins, rcPage, sizePage, sizeLogPage);
    CPoint ptPage = rcPage.TopLeft();
    pView->ClientToScreen(&ptPage);
    m_pHRuler->ScreenToClient(&ptPage);
    EXPECT_EQ(m_pHRuler->m_cxLeftBorder, ptPage.x);

    // Scrolling moves the scale with the page.
    pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOM150);
    pView->ScrollToPosition(CPoint(1440, -2880));
    IdleUpdate();
    EXPECT_GT(pView->GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(m_pHRuler->GetScrollPosition(), pView->GetScrollPos(SB_HORZ));
    EXPECT_EQ(m_pVRuler->GetScrollPosition(), pView->GetScrollPos(SB_VERT));
    EXPECT_EQ(m_pHRuler->GetPageSize().cx, MulDiv(MulDiv(12244, 96, 1440), 150, 100));

    // New margins move the grey zones at the next idle update.
    report.SetMargins(720, 720, 720, 1440);
    pView->UpdatePageLayout();
    IdleUpdate();
    EXPECT_EQ(m_pHRuler->GetMargins().left, 72);
    EXPECT_EQ(m_pVRuler->GetMargins().bottom, 144);
}

TEST_F(PaperViewNoPrinter, WithoutAPaperViewTheRulersShowNoScale)
{
    AddRulers();
    m_pFrame->RecalcLayout();
    IdleUpdate();
    CRect rc;
    m_pHRuler->GetClientRect(&rc);
    EXPECT_EQ(m_pHRuler->GetLogPageSize(), CSize(0, 0));
    EXPECT_EQ(m_pHRuler->GetPageSize().cx, rc.Width());
    EXPECT_EQ(m_pHRuler->m_cxLeftBorder, 0);
}

TEST_F(PaperViewNoPrinter, PreviewHidesTheRulersAndShowsThemAgain)
{
    AddRulers();
    CReportEx report;
    BuildInvoice(report);
    CTestPaperView* pView = AddView(&report);
    ASSERT_TRUE(m_pHRuler->IsWindowVisible());
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    EXPECT_FALSE(m_pHRuler->IsWindowVisible());
    EXPECT_FALSE(m_pVRuler->IsWindowVisible());
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    EXPECT_TRUE(m_pHRuler->IsWindowVisible());
    EXPECT_TRUE(m_pVRuler->IsWindowVisible());
    EXPECT_EQ(m_pFrame->GetActiveView(), pView);
    EXPECT_TRUE(m_boxes.GetLog().empty());

    // A parent without rulers: preview and back, nothing else changes.
    m_pHRuler->DestroyWindow();
    m_pVRuler->DestroyWindow();
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->GetActiveView(), pView);
}

TEST_F(PaperViewNoPrinter, PicturesOfATemplateOnItsPaperWithRulers)
{
    AddRulers();
    CReportEx report;
    BuildInvoice(report);
    CTestPaperView* pView = AddView(&report);
    for (int nZoom : {100, 50})
    {
        pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOM100);
        if (nZoom == 50)
        {
            pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOMOUT);
            pView->SendMessage(WM_COMMAND, ID_VIEW_ZOOMOUT);
        }
        ASSERT_EQ(pView->GetZoom(), nZoom);
        IdleUpdate();
        pView->UpdateWindow();
        const std::string strPath =
            ::testing::TempDir() + "paper-view-" + std::to_string(nZoom) + ".png";
        std::filesystem::remove(strPath);
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, strPath.c_str()));
        EXPECT_TRUE(std::filesystem::exists(strPath));
        // Grey desk at the view's right edge at 50 %, white paper where the
        // paper lies.
        CClientDC dc(pView);
        CRect rc;
        pView->GetClientRect(&rc);
        if (nZoom == 50)
        {
            EXPECT_EQ(dc.GetPixel(rc.right - 5, rc.bottom - 5), RGB(128, 128, 128));
        }
        EXPECT_EQ(dc.GetPixel(25, 25), RGB(255, 255, 255));
    }
}
