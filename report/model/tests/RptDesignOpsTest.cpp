// The designer's operations on the model, over the rectangles a design
// drawing recorded: hit order and hit parts, rubber-band selection,
// alignment, the delete sets, removing bands, new sub-bodies with their
// field lists, and drawing order.
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/WinApp.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/tests/GdiTestSupport.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "testing/report_print/RptBuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A template drawn once on a screen context, as the design view does.
class RptDesignOpsTest : public ::testing::Test
{
protected:
    // Attaches the canvas's context in MM_TWIPS, where y grows upwards, so places further down the
    // page have more negative y values throughout these tests.
    RptDesignOpsTest() : m_canvas(800, 600)
    {
        m_dc.Attach(m_canvas.hdc);
        m_dc.SetMapMode(MM_TWIPS);
        m_info.m_pDC = &m_dc;
        for (CRptSection* pBand :
             {&m_report.m_RptHeader, &m_report.m_RptFooter, &m_report.m_PageHeader,
              &m_report.m_PageFooter, &m_report.m_TopMainBody, &m_report.m_BottomMainBody})
        {
            // Equal round sizes let band edges be worked out by hand: a 288 caption and a 3000
            // band put the first lower edge at -3288, and the next band ends at -6576.
            pBand->m_nWidth = 12000;
            pBand->m_nHeight = 3000;
        }
    }
    // m_dc is destroyed before m_canvas, so it gives up the handle here and the canvas still holds
    // its own context.
    ~RptDesignOpsTest() override { m_dc.Detach(); }

    // Printing a page to the canvas fills in each band's m_rcBand, which the hit tests read. A
    // test that skips this has to set m_rcBand itself before testing points or rectangles.
    void Draw() { m_report.PrintPage(&m_info); }

    gditest::Canvas m_canvas;
    CDC m_dc;
    CRptDrawInfo m_info;
    CReportEx m_report;
};

// Checks which object a point resolves to and which part of the band was hit. In the table, part 1
// is the caption, 2 the band's interior and 3 its lower border; a point outside every band yields
// the report itself.
TEST_F(RptDesignOpsTest, HitOrderAndHitParts)
{
    // Without data every band has a caption bar: Report Header caption
    // 0..-288 and band -288..-3288, Page Header caption -3288..-3576 and
    // band -3576..-6576.
    CRptLabel& label = RptAddTo<CRptLabel>(m_report.m_PageHeader, 100, 0, 2000, 1000);
    // Added after label, so it wins where the two overlap. It spans x 100 to 700 and label 100 to
    // 2100: x 200 falls in both, x 1500 in label alone.
    CRptLabel& under = RptAddTo<CRptLabel>(m_report.m_PageHeader, 100, 0, 600, 300);
    Draw();
    ASSERT_EQ(m_report.m_PageHeader.m_rcBand.top, -3576);
    struct Case
    {
        int x, y;
        CObject* pExpected;
        CRptSection* pBand; // whose hit part is checked
        int nPart;
    };
    const Case cases[] = {
        // 50 below the Report Header's lower edge, on the Page Header's
        // caption: the Report Header is tested first.
        {200, -3338, &m_report.m_RptHeader, &m_report.m_RptHeader, 3},
        {200, -3218, &m_report.m_RptHeader, &m_report.m_RptHeader, 3},
        {200, -3450, &m_report.m_PageHeader, &m_report.m_PageHeader, 1},
        // The object last in the list is hit first.
        {200, -3700, &under, nullptr, 0},
        {1500, -3700, &label, nullptr, 0},
        {5000, -5000, &m_report.m_PageHeader, &m_report.m_PageHeader, 2},
        {200, -100, &m_report.m_RptHeader, &m_report.m_RptHeader, 1},
        {200, -40000, &m_report, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // This call has to come before the check of m_nHitPart, because it records the part on the
        // band as it searches.
        EXPECT_EQ(m_report.BandFromPoint(c.x, c.y), c.pExpected);
        if (c.pBand)
        {
            EXPECT_EQ(c.pBand->m_nHitPart, c.nPart);
        }
    }
    // The border reaches to both sides of the edge at -3288: 50 below it still counts, while 162
    // below is plain caption.
    EXPECT_EQ(m_report.IsOnBandBorder(200, -3338), 1);
    EXPECT_EQ(m_report.IsOnBandBorder(200, -3450), 0);
}

// A label is selected when the rectangle encloses it; a line, rectangle or ellipse is selected as
// soon as the rectangle touches it.
TEST_F(RptDesignOpsTest, RubberBandSelectsWholeObjectsOrAnyOverlapOfShapes)
{
    CRptSection& band = m_report.m_TopMainBody;
    CRptCtrlObj* objects[] = {&RptAddTo<CRptLabel>(band, 1000, -1000, 600, 400),
                              &RptAddTo<CRptLine>(band, 3000, -1000, 600, 20),
                              &RptAddTo<CRptRect>(band, 5000, -1000, 600, 400),
                              &RptAddTo<CRptEllipse>(band, 7000, -1000, 600, 400)};
    // Set by hand in place of a drawing. Object positions are relative to the band, so the
    // selection rectangles below are shifted by its origin.
    band.m_rcBand = CRect(0, -5000, 12000, -8000);
    const CPoint o = band.GetOrigin();
    for (CRptCtrlObj* pObject : objects)
    {
        SCOPED_TRACE(pObject->GetRuntimeClass()->m_lpszClassName);
        m_report.ClearSelection();
        // Covering the left half of the object.
        int nLeft = pObject->m_nLeft - 100;
        // Starts 100 left of the object and is 400 wide, covering 300 of its 600. The objects
        // stand 2000 apart, so no neighbour is reached.
        CRptCtrlObj* pFirst =
            m_report.SelectInRect(o.x + nLeft, o.y - 900, o.x + nLeft + 400, o.y - 1500);
        bool bShape = pObject != objects[0];
        EXPECT_EQ(pFirst, bShape ? pObject : nullptr);
        EXPECT_EQ(pObject->m_nSelected, bShape ? 1 : 0);
        // Covering it whole.
        pFirst = m_report.SelectInRect(o.x + nLeft, o.y - 900, o.x + nLeft + 800, o.y - 1500);
        EXPECT_EQ(pFirst, pObject);
    }
    // Each pass cleared the selection first, so just the ellipse from the last pass is still
    // selected and moves, from 7000 to 7100 and from -1000 to -1050.
    m_report.MoveSelected(100, -50);
    EXPECT_EQ(objects[3]->m_nLeft, 7100);
    EXPECT_EQ(objects[3]->m_nTop, -1050);
    EXPECT_EQ(objects[0]->m_nLeft, 1000);
}

// Aligns a 600 by 300 label to a 3000 by 1000 reference and compares the whole rectangle, so a
// mode that shifts the wrong axis or changes the size fails.
TEST_F(RptDesignOpsTest, AlignmentModes)
{
    const CRect ref(2000, -500, 5000, -1500);
    struct Case
    {
        int nMode;
        CRect expected; // left, top, right, bottom
    };
    // Modes 0 to 3 align left, right, top and bottom: for mode 1 the left becomes 5000 - 600 =
    // 4400. Modes 4 and 5 both centre on (3500, -1000). Modes 10, 11 and 12 copy width, height or
    // both and keep the top left corner; 6 and 9 change nothing.
    const Case cases[] = {
        {0, CRect(2000, -100, 2600, -400)},   {1, CRect(4400, -100, 5000, -400)},
        {2, CRect(1000, -500, 1600, -800)},   {3, CRect(1000, -1200, 1600, -1500)},
        {4, CRect(3200, -850, 3800, -1150)},  {5, CRect(3200, -850, 3800, -1150)},
        {6, CRect(1000, -100, 1600, -400)},   {9, CRect(1000, -100, 1600, -400)},
        {10, CRect(1000, -100, 4000, -400)},  {11, CRect(1000, -100, 1600, -1100)},
        {12, CRect(1000, -100, 4000, -1100)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMode);
        // A fresh report for each mode, so that one alignment does not become the starting
        // position of the next.
        CReportEx report;
        report.m_TopMainBody.m_nHeight = 3000;
        CRptLabel& obj = RptAddTo<CRptLabel>(report.m_TopMainBody, 1000, -100, 600, 300);
        CRptLabel& other = RptAddTo<CRptLabel>(report.m_TopMainBody, 7000, -100, 600, 300);
        obj.m_nSelected = 1;
        report.AlignSelected(ref, c.nMode);
        CRect rc = obj.GetRect();
        EXPECT_EQ(rc, c.expected);
        EXPECT_EQ(other.m_nLeft, 7000);
    }
}

// The steps share one report and build on each other: the later removals rely on the sub-body and
// group created here, and the saved file reflects all of them.
TEST_F(RptDesignOpsTest, DeleteSetsRemovedBandsAndDrawingOrder)
{
    CRptSubBody* pSub = m_report.AddSubBody();
    CRptGroup* pGroup = pSub->AddGroup();
    CRptLabel& inHeader = RptAddTo<CRptLabel>(m_report.m_RptHeader, 0, 0, 600, 300);
    CRptLabel& inContent = RptAddTo<CRptLabel>(pSub->m_Content, 0, 0, 600, 300);
    CRptLabel& inGroup = RptAddTo<CRptLabel>(pGroup->m_Header, 0, 0, 600, 300);
    CRptLabel& kept = RptAddTo<CRptLabel>(m_report.m_RptHeader, 1000, 0, 600, 300);
    for (CRptLabel* p : {&inHeader, &inContent, &inGroup})
        p->m_nSelected = 1;
    // Clears selected objects from fixed bands and group bands but leaves those in a sub-body's
    // content, so a caller must handle that band itself.
    m_report.DeleteSelected();
    EXPECT_EQ(m_report.m_RptHeader.GetObjects().size(), 1u);
    EXPECT_EQ(m_report.m_RptHeader.GetObjects()[0].get(), &kept);
    EXPECT_EQ(pSub->m_Content.GetObjects().size(), 1u); // the view removes it
    EXPECT_TRUE(pGroup->m_Header.GetObjects().empty());

    // Drawing order.
    CRptSection& band = m_report.m_PageHeader;
    CRptLabel* a = &RptAddTo<CRptLabel>(band, 0, 0, 100, 100);
    CRptLabel* b = &RptAddTo<CRptLabel>(band, 0, 0, 100, 100);
    CRptLabel* c = &RptAddTo<CRptLabel>(band, 0, 0, 100, 100);
    // Reads the list afresh at each call. The last entry is the topmost, matching the hit order
    // tested above.
    auto order = [&]
    {
        std::vector<CRptCtrlObj*> v;
        for (const auto& p : band.GetObjects())
            v.push_back(p.get());
        return v;
    };
    // Moves a to the end of the list, turning a, b, c into b, c, a; sending c to the bottom then
    // puts it first, giving c, b, a.
    m_report.BringToTop(a);
    EXPECT_EQ(order(), (std::vector<CRptCtrlObj*>{b, c, a}));
    m_report.BringToBottom(c);
    EXPECT_EQ(order(), (std::vector<CRptCtrlObj*>{c, b, a}));
    CRptLabel loose;
    m_report.BringToTop(&loose); // no band: nothing

    // Removing bands: a group is deleted, a sub-body band hidden, a fixed
    // band hidden with its objects kept in the file.
    pSub->RemoveBand(pGroup);
    EXPECT_TRUE(pSub->GetGroups().empty());
    pSub->RemoveBand(&pSub->m_Content);
    EXPECT_EQ(pSub->m_nContentVisible, 0);
    RptAddTo<CRptLabel>(m_report.m_RptFooter, 0, 0, 600, 300).m_strCaption = "total";
    m_report.RemoveBand(&m_report.m_RptFooter);
    // Unlike the fixed footer, which is hidden and kept, a sub-body leaves the report's list
    // altogether.
    m_report.RemoveBand(pSub);
    EXPECT_EQ(m_report.GetSubBodyCount(), 0);

    // Saves and reloads the report to show that the hidden footer keeps both its flag and its
    // label. The storing archive is closed before the file is rewound, so that everything buffered
    // has been written when loading starts.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_report.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CReport loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.m_nRptFooterVisible, 0);
    ASSERT_EQ(loaded.m_RptFooter.GetObjects().size(), 1u);
    EXPECT_EQ(
        std::string(static_cast<CRptLabel&>(*loaded.m_RptFooter.GetObjects()[0]).m_strCaption),
        "total");
}

// A main window that records what the field lists were told.
class CFieldListFrame : public CWnd, public IRptFieldList
{
public:
    void ShowMainFieldList(CRptDataSource*, int nIndex) override
    {
        log.push_back("main " + std::to_string(nIndex));
    }
    // Logs the list index and the source's own number separately because they differ: the index
    // counts from 1, the number from 0.
    void ShowSubFieldList(CSubDataSource* pSource, int nIndex) override
    {
        log.push_back("sub " + std::to_string(nIndex) + " source " +
                      std::to_string(pSource->m_nNumber));
    }
    void ClearMainFieldList(int nIndex) override
    {
        log.push_back("clear main " + std::to_string(nIndex));
    }
    void ClearSubFieldList(int nIndex) override
    {
        log.push_back("clear sub " + std::to_string(nIndex));
    }
    std::vector<std::string> log;
};

// The report is never handed the frame; it reaches it through the application object's main
// window, so app and m_pMainWnd must be set up before the first AddSubBody.
TEST_F(RptDesignOpsTest, NewSubBodiesAreNumberedAndShownInTheFieldLists)
{
    CWinApp app;
    CFieldListFrame frame;
    app.m_pMainWnd = &frame;
    m_report.m_nBandWidth = 9000;
    CRptSubBody* pFirst = m_report.AddSubBody();
    CRptSubBody* pSecond = m_report.AddSubBody();
    // Detaches the frame, which is destroyed before app, and sets up the last step, where adding a
    // sub-body must work with no main window.
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(pFirst->GetDataSource()->m_nNumber, 0);
    EXPECT_EQ(pSecond->GetDataSource()->m_nKind, 1);
    EXPECT_EQ(pSecond->m_Content.m_nWidth, 9000);
    EXPECT_EQ(pSecond->AddGroup()->m_Footer.m_nWidth, 9000);
    EXPECT_EQ(frame.log, (std::vector<std::string>{"sub 1 source 0", "sub 2 source 1"}));
    // Without the interface on the main window nothing is shown.
    m_report.AddSubBody();
    EXPECT_EQ(frame.log.size(), 2u);
}
} // namespace
