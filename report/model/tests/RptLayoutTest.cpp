// Page layout in logical twips: where bands land, where they resume on the
// next page, which rows a sub-body prints per page, the counting pass and
// the cases that would count without end, and the design surface.
#include "platform/base/MessageBox.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/gdi/tests/GdiTestSupport.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptEdit.h"
#include "platform/win/gdi/Bitmap.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/report_print/RptPdfDriver.h"
#include "testing/report_print/RptBuild.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The printable height of an 800 x 600 pixel canvas page, in twips.
constexpr int kPageHeight = 11520;

// A printer context over a canvas that records the texts drawn and where
// they landed on the device.
class CPageDC : public CDC
{
public:
    int DrawText(LPCSTR psz, int n, LPRECT prc, UINT nFormat) override
    {
        if (!(nFormat & DT_CALCRECT))
        {
            texts.emplace_back(n < 0 ? std::string(psz) : std::string(psz, static_cast<size_t>(n)));
            CRect rc(*prc);
            LPtoDP(&rc);
            rc.NormalizeRect();
            deviceRects.push_back(rc);
        }
        return CDC::DrawText(psz, n, prc, nFormat);
    }
    using CDC::DrawText;
    std::vector<std::string> texts;
    std::vector<CRect> deviceRects;
};

// An object whose text grows while drawn: it reports a bottom below its
// band's height.
class CGrowingObj : public CRptCtrlObj
{
public:
    int Draw(CRptDrawInfo* pInfo) override
    {
        CRptCtrlObj::Draw(pInfo);
        pInfo->m_nLastBottom = m_nGrownBottom;
        return 1;
    }
    int m_nGrownBottom = 0;
};

// A report with every band hidden, printed on the canvas page.
class LayoutPage
{
public:
    LayoutPage() : m_canvas(800, 600)
    {
        m_dc.Attach(m_canvas.hdc);
        m_dc.SetMapMode(MM_TWIPS);
        m_dc.m_bPrinting = TRUE;
        // The page the counting pass sees is the context's device area.
        m_print.m_rectDraw = CRect(0, 0, m_dc.GetDeviceCaps(HORZRES), m_dc.GetDeviceCaps(VERTRES));
        m_dc.DPtoLP(&m_print.m_rectDraw);
        EXPECT_EQ(m_print.m_rectDraw.bottom, -kPageHeight);
        m_info.m_pDC = &m_dc;
        m_info.m_pInfo = &m_print;
        m_report.m_nRptHeaderVisible = m_report.m_nRptFooterVisible = 0;
        m_report.m_nPageHeaderVisible = m_report.m_nPageFooterVisible = 0;
        m_report.m_nTopMainBodyVisible = m_report.m_nBottomMainBodyVisible = 0;
    }
    ~LayoutPage() { m_dc.Detach(); }

    // Draws page nPage; returns the page routine's result.
    int Page(int nPage)
    {
        m_print.m_nCurPage = static_cast<UINT>(nPage);
        m_dc.texts.clear();
        m_dc.deviceRects.clear();
        return m_report.PrintPage(&m_info);
    }

    gditest::Canvas m_canvas;
    CPageDC m_dc;
    CPrintInfo m_print;
    CRptDrawInfo m_info;
    CReport m_report;
};

// --- bands, without data ----------------------------------------------------

TEST(RptLayoutTest, ABandEndingOnTheLimitFitsAndOneTwipMoreResumesOnTheNextPage)
{
    struct Case
    {
        int nHeight;
        int nPages;
        std::vector<int> offsets; // resume offsets from page 1
    };
    for (const Case& c : {Case{kPageHeight, 2, {0, kPageHeight}},

                          Case{kPageHeight + 1, 2, {0, kPageHeight, kPageHeight + 1}}})
    {
        SCOPED_TRACE(c.nHeight);
        LayoutPage page;
        CReport& report = page.m_report;
        report.m_nTopMainBodyVisible = report.m_nRptFooterVisible = 1;
        report.m_TopMainBody.m_nHeight = c.nHeight;
        report.m_TopMainBody.m_nWidth = 12000;
        report.m_RptFooter.m_nHeight = 720;
        auto& label = RptAddTo<CRptLabel>(report.m_TopMainBody, 100, -8995, 2000, 5);
        label.m_strCaption = "tail";

        report.BeginPrinting(&page.m_info);
        EXPECT_EQ(page.m_print.GetMaxPage(), static_cast<UINT>(c.nPages));
        EXPECT_EQ(page.m_print.m_nCurPage, 1u);

        ASSERT_EQ(page.Page(1), 1);
        EXPECT_EQ(report.m_nFinished, 0);
        EXPECT_EQ(page.m_info.m_nCursor, -kPageHeight);
        EXPECT_EQ(report.m_TopMainBody.m_ResumeOffsets, (std::vector<int>{0, kPageHeight}));
        ASSERT_EQ(page.Page(2), 1);
        EXPECT_EQ(report.m_TopMainBody.m_ResumeOffsets, c.offsets);
        EXPECT_EQ(report.m_nFinished, 1);
        // Page 2 draws the rest of the band, shifted up by the part already
        // printed, then the Report Footer below it.
        EXPECT_EQ(report.m_RptFooter.m_rcBand.top, kPageHeight - c.nHeight);
        EXPECT_EQ(report.m_TopMainBody.m_nLastPage,
                  c.nPages == 2 && c.nHeight > kPageHeight ? 2 : 1);
        report.EndPrinting(&page.m_info);
        EXPECT_EQ(report.m_TopMainBody.m_nFirstPage, -1);
    }
}

TEST(RptLayoutTest, LinesNearTheBottomFollowAGrowingText)
{
    LayoutPage page;
    CRptSection& band = page.m_report.m_TopMainBody;
    page.m_report.m_nTopMainBodyVisible = 1;
    band.m_nHeight = 1000;
    band.m_nWidth = 12000;
    RptAddTo<CGrowingObj>(band, 0, 0, 1000, 1000).m_nGrownBottom = -2000;
    auto& near = RptAddTo<CRptLine>(band, 0, -950, 3000, 20); // lower end 30 above the bottom
    auto& far = RptAddTo<CRptLine>(band, 0, -920, 3000, 20);  // 60 above the bottom
    auto& side = RptAddTo<CRptLine>(band, 0, -100, 20, 880);  // vertical, 20 above
    side.m_nType = 1;

    ASSERT_EQ(page.Page(1), 1);
    EXPECT_EQ(page.m_info.m_nCursor, -2000);
    EXPECT_EQ(near.m_rcDrawn.top, 20 - 2000);
    EXPECT_EQ(far.m_rcDrawn.top, -920);
    EXPECT_EQ(side.m_rcDrawn.bottom, -2000);
    // The stretch lasts for the drawing only.
    EXPECT_EQ(near.m_nTop, -950);
    EXPECT_EQ(side.m_nHeight, 880);
    EXPECT_EQ(band.m_ResumeOffsets, (std::vector<int>{0, 2000}));
}

TEST(RptLayoutTest, ReportHeaderAloneOnPageOneAndHeightErrors)
{
    CMessageBoxScript boxes;
    {
        // Report Header, Page Header and Page Footer together too tall:
        // page 1 holds the Report Header only.
        LayoutPage page;
        CReport& report = page.m_report;
        report.m_nRptHeaderVisible = report.m_nPageHeaderVisible = report.m_nPageFooterVisible = 1;
        report.m_nRptFooterVisible = 1;
        report.m_RptHeader.m_nHeight = 8000;
        report.m_PageHeader.m_nHeight = 2000;
        report.m_PageFooter.m_nHeight = 2000;
        report.BeginPrinting(&page.m_info);
        EXPECT_EQ(page.m_print.GetMaxPage(), 2u);
        ASSERT_EQ(page.Page(1), 1);
        EXPECT_EQ(report.m_PageHeader.m_nFirstPage, -1); // not drawn on page 1
        EXPECT_EQ(report.m_nFinished, 0);
        ASSERT_EQ(page.Page(2), 1);
        EXPECT_EQ(report.m_PageHeader.m_rcBand.top, 0);
        EXPECT_EQ(report.m_RptFooter.m_rcBand.top, -2000);
        // The Page Footer sits on the limit, above the page bottom.
        EXPECT_EQ(report.m_PageFooter.m_rcBand.top, -kPageHeight + 2000);
        EXPECT_EQ(boxes.GetCount(), 0);
    }
    // What does not fit is said by CheckPageRoom, before any page is drawn;
    // the page routine and the counting pass show nothing (they run in the
    // preview's paint), draw nothing and stop.
    struct Case
    {
        int nRptHeader, nPageHeader, nPageFooter, nTopMargin, nBottomMargin;
        const char* pszMessage;
    };
    for (const Case& c :
         {Case{kPageHeight + 100, 0, 0, 0, 0,
               "The Report Header is 8.07 in high, but a page has room for 8.00 in between its "
               "margins."},
          Case{0, 6000, 5521, 0, 0,
               "The Page Header and the Page Footer are 8.00 in high together, but a page has "
               "room for 8.00 in between its margins."},
          Case{0, 15000, 0, 1440, 1440,
               "The Page Header is 10.42 in high, but a page has room for 6.00 in between its "
               "margins."},
          Case{0, 0, 0, 6000, 5520,
               "The top and bottom margins take 8.00 in, but the paper can print only 8.00 in: "
               "nothing fits on a page."}})
    {
        SCOPED_TRACE(c.pszMessage);
        boxes.Clear();
        LayoutPage page;
        CReport& report = page.m_report;
        report.m_nRptHeaderVisible = c.nRptHeader > 0;
        report.m_nPageHeaderVisible = c.nPageHeader > 0;
        report.m_nPageFooterVisible = c.nPageFooter > 0;
        report.m_RptHeader.m_nHeight = c.nRptHeader;
        report.m_PageHeader.m_nHeight = c.nPageHeader;
        report.m_PageFooter.m_nHeight = c.nPageFooter;
        report.SetMargins(0, c.nTopMargin, 0, c.nBottomMargin);
        const CRptPageRoom room = report.CheckPageRoom(&page.m_dc);
        EXPECT_EQ(room.verdict, CRptPageRoom::Verdict::NothingPrints);
        EXPECT_EQ(std::string(room.strText), c.pszMessage);
        EXPECT_EQ(page.Page(1), 0);
        EXPECT_EQ(report.m_RptHeader.m_nFirstPage, -1);
        // The counting pass stops on the error instead of counting again.
        report.BeginPrinting(&page.m_info);
        EXPECT_EQ(page.m_print.GetMaxPage(), 1u);
        EXPECT_EQ(boxes.GetCount(), 0);
    }
    // One twip less than each limit fits.
    LayoutPage page;
    page.m_report.m_nPageHeaderVisible = page.m_report.m_nPageFooterVisible = 1;
    page.m_report.m_PageHeader.m_nHeight = 6000;
    page.m_report.m_PageFooter.m_nHeight = 5520;
    EXPECT_EQ(page.m_report.CheckPageRoom(&page.m_dc).verdict, CRptPageRoom::Verdict::Fits);
    page.m_report.SetMargins(0, 6000, 0, 5519);
    page.m_report.m_PageHeader.m_nHeight = page.m_report.m_PageFooter.m_nHeight = 0;
    EXPECT_EQ(page.m_report.CheckPageRoom(&page.m_dc).verdict, CRptPageRoom::Verdict::Fits);
}

TEST(RptLayoutTest, MarginsShortenThePageAndThePageFooterStaysOnThePaper)
{
    struct Case
    {
        int nTop, nBottom;
        UINT nPages; // a 20000-twip body, 600 twips of footer on every page
    };
    for (const Case& c : {Case{0, 0, 2}, Case{1000, 1500, 3}})
    {
        SCOPED_TRACE(c.nBottom);
        LayoutPage page;
        CReport& report = page.m_report;
        report.SetMargins(700, c.nTop, 700, c.nBottom);
        // The views move the page content by the left and top margins.
        page.m_dc.SetWindowOrg(-700, c.nTop);
        report.m_nTopMainBodyVisible = report.m_nPageFooterVisible = 1;
        report.m_TopMainBody.m_nHeight = 20000;
        report.m_TopMainBody.m_nWidth = report.m_PageFooter.m_nWidth = 10000;
        report.m_PageFooter.m_nHeight = 600;
        RptAddTo<CRptLabel>(report.m_PageFooter, 100, -100, 3000, 400).m_strCaption = "foot";

        report.BeginPrinting(&page.m_info);
        EXPECT_EQ(page.m_print.GetMaxPage(), c.nPages);
        // The page ends at the bottom margin: its device line.
        const int nPageBottom = -(kPageHeight - c.nTop - c.nBottom);
        CPoint ptMargin(0, nPageBottom);
        page.m_dc.LPtoDP(&ptMargin);
        EXPECT_LE(ptMargin.y, page.m_dc.GetDeviceCaps(VERTRES));
        for (UINT p = 1; p <= c.nPages; ++p)
        {
            SCOPED_TRACE(p);
            ASSERT_EQ(page.Page(static_cast<int>(p)), 1);
            EXPECT_EQ(report.m_PageFooter.m_rcBand.top, nPageBottom + 600);
            ASSERT_EQ(page.m_dc.texts, std::vector<std::string>{"foot"});
            const CRect& rc = page.m_dc.deviceRects[0];
            EXPECT_GT(rc.top, 0);
            EXPECT_LE(rc.bottom, ptMargin.y);
        }
        EXPECT_EQ(report.m_nFinished, 1);
    }
}

TEST(RptLayoutTest, MarginsNarrowTheBandsAndTheRightEdgeStaysOnThePaper)
{
    struct Case
    {
        int nLeft, nRight;
    };
    for (const Case& c : {Case{0, 0}, Case{700, 700}, Case{1500, 300}, Case{0, 2000}})
    {
        SCOPED_TRACE(testing::Message() << c.nLeft << ", " << c.nRight);
        LayoutPage page;
        CReport& report = page.m_report;
        report.SetMargins(c.nLeft, 400, c.nRight, 400);
        // The views move the page content by the left and top margins.
        page.m_dc.SetWindowOrg(-c.nLeft, 400);
        report.m_nTopMainBodyVisible = report.m_nPageHeaderVisible = 1;
        report.m_nPageFooterVisible = 1;
        report.m_TopMainBody.m_nHeight = report.m_PageHeader.m_nHeight = 600;
        report.m_PageFooter.m_nHeight = 600;
        CRptSubBody* pSub = report.AppendSubBody(std::make_unique<CRptSubBody>());
        pSub->AddGroup();
        // A field ending at the right edge of the bands inside the margins.
        const int nPrintable = page.m_print.m_rectDraw.Width();
        const int nWidth = nPrintable - c.nLeft - c.nRight;
        RptAddTo<CRptLabel>(report.m_TopMainBody, nWidth - 2000, -100, 2000, 400).m_strCaption =
            "edge";

        report.BeginPrinting(&page.m_info);
        ASSERT_EQ(page.Page(1), 1);
        EXPECT_EQ(report.m_nBandWidth, nWidth);
        for (const CRptSection* pBand :
             {&report.m_RptHeader, &report.m_RptFooter, &report.m_PageHeader, &report.m_PageFooter,
              &report.m_TopMainBody, &report.m_BottomMainBody, &pSub->m_Header, &pSub->m_Content,
              &pSub->m_Footer, &pSub->GetGroups()[0]->m_Header, &pSub->GetGroups()[0]->m_Footer})
            EXPECT_EQ(pBand->m_nWidth, nWidth);
        EXPECT_EQ(pSub->m_nWidth, nWidth);
        EXPECT_EQ(report.m_TopMainBody.m_rcBand.right, nWidth);
        // The band's right edge is the right margin's line on the device.
        CPoint ptEdge(nWidth, 0);
        page.m_dc.LPtoDP(&ptEdge);
        CPoint ptMargin(nPrintable - c.nRight, 0);
        page.m_dc.SetWindowOrg(0, 0);
        page.m_dc.LPtoDP(&ptMargin);
        EXPECT_EQ(ptEdge.x, ptMargin.x);
        ASSERT_EQ(page.m_dc.texts, std::vector<std::string>{"edge"});
        EXPECT_LE(page.m_dc.deviceRects[0].right, ptMargin.x);
        EXPECT_LE(ptMargin.x, page.m_dc.GetDeviceCaps(HORZRES));
    }
}

TEST(RptLayoutTest, DesignSurfaceAndItsHeights)
{
    LayoutPage page;
    CReport& report = page.m_report;
    report.m_nPageHeaderVisible = report.m_nTopMainBodyVisible = 1;
    report.m_PageHeader.m_nHeight = 500;
    report.m_TopMainBody.m_nHeight = 1000;
    CRptSubBody* pSub = report.AppendSubBody(std::make_unique<CRptSubBody>());
    pSub->m_Content.m_nHeight = 400;
    auto pGroup = std::make_unique<CRptGroup>();
    pGroup->m_Header.m_nHeight = 100;
    pGroup->m_Footer.m_nHeight = 200;
    CRptGroup* pGroupRaw = pSub->AppendGroup(std::move(pGroup));

    page.m_dc.m_bPrinting = FALSE;
    page.m_info.m_pInfo = nullptr;
    ASSERT_EQ(report.PrintPage(&page.m_info), 1);
    // The design surface keeps every caption bar, data or not: the fixed
    // bands', the sub-body's and its group's, and those of the bands inside
    // them (288 twips each).
    EXPECT_EQ(report.m_PageHeader.m_rcCaption.top, 0);
    EXPECT_EQ(report.m_PageHeader.m_rcBand.top, -288);
    EXPECT_EQ(report.m_TopMainBody.m_rcCaption.top, -788);
    EXPECT_EQ(report.m_TopMainBody.m_rcBand.top, -1076);
    EXPECT_EQ(pSub->m_rcCaption.top, -2076);
    EXPECT_EQ(pGroupRaw->m_rcCaption.top, -2365);
    EXPECT_EQ(pGroupRaw->m_Header.m_rcBand.top, -2942);
    EXPECT_EQ(pSub->m_Content.m_rcBand.top, -3330);
    EXPECT_EQ(pGroupRaw->m_Footer.m_rcBand.top, -4018);
    EXPECT_EQ(page.m_info.m_nCursor, -4218);
    EXPECT_EQ(report.GetBandsHeight(), 500 + 288 + 1000 + 288 + pSub->GetDesignHeight());
    EXPECT_EQ(report.GetDesignHeight(), 500 + 289 + 1000 + 289 + pSub->GetRowHeight() + 289);

    // Without data sources and sub-bodies every band gets its caption bar.
    LayoutPage plain;
    plain.m_report.m_nPageHeaderVisible = plain.m_report.m_nTopMainBodyVisible = 1;
    plain.m_dc.m_bPrinting = FALSE;
    plain.m_info.m_pInfo = nullptr;
    plain.m_report.PrintPage(&plain.m_info);
    EXPECT_EQ(plain.m_report.m_PageHeader.m_rcCaption.top, 0);
    EXPECT_EQ(plain.m_report.m_PageHeader.m_rcBand.top, -288);
    EXPECT_EQ(plain.m_report.m_TopMainBody.m_rcBand.top, -288 - 720 - 288);
}

// --- sub-bodies over rows of the fixture account ----------------------------

class RptLayoutDataTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("CREATE TABLE RptRows (ID int NOT NULL, CONSTRAINT PK_RptRows PRIMARY KEY(ID))");
        std::string sql = "INSERT INTO RptRows (ID) VALUES ";
        for (int i = 1; i <= 50; ++i)
            sql += (i > 1 ? ", (" : "(") + std::to_string(i) + ")";
        Exec(sql.c_str());
        CReport& report = m_page.m_report;
        report.SetConnection(Conn());
        m_pSub = report.AppendSubBody(std::make_unique<CRptSubBody>());
        m_pSub->m_DataSource.SetSQL("SELECT * FROM RptRows ORDER BY ID");
        m_pSub->m_DataSource.m_strMainKeyField = "ID";
        m_pSub->m_Content.m_nHeight = 560;
        m_pSub->m_Content.m_nWidth = 12000;
        auto& field = RptAddTo<CRptEdit>(m_pSub->m_Content, 0, 0, 2000, 400);
        field.m_strField = "ID";
        field.m_nDataSrcType = 1;
        ASSERT_TRUE(m_pSub->m_DataSource.GetRecordset().Open(
            Conn(), "SELECT * FROM RptRows ORDER BY ID", CADORecordset::openQuery, FALSE));
        TakeBoxes();
    }

    // The rows page n prints, as the texts drawn.
    std::vector<std::string> Rows(int nPage)
    {
        EXPECT_EQ(m_page.Page(nPage), 1);
        return m_page.m_dc.texts;
    }
    static std::vector<std::string> Range(int nFrom, int nTo)
    {
        std::vector<std::string> v;
        for (int i = nFrom; i <= nTo; ++i)
            v.push_back(std::to_string(i));
        return v;
    }

    LayoutPage m_page;
    CRptSubBody* m_pSub = nullptr;
};

TEST_P(RptLayoutDataTest, FiftyRowsAtTwentyPerPageAndAPageDrawnAgain)
{
    CReport& report = m_page.m_report;
    report.BeginPrinting(&m_page.m_info);
    EXPECT_EQ(m_page.m_print.GetMaxPage(), 3u);

    EXPECT_EQ(Rows(1), Range(1, 20));
    EXPECT_EQ(Rows(2), Range(21, 40));
    EXPECT_EQ(m_page.m_info.m_nPageFirstRow, 21);
    EXPECT_EQ(Rows(3), Range(41, 50));
    EXPECT_EQ(report.m_nFinished, 1);
    EXPECT_EQ(m_pSub->m_PageStarts[0], 1);
    EXPECT_EQ(m_pSub->m_PageStarts[1], 21);
    EXPECT_EQ(m_pSub->m_PageStarts[2], 41);
    // Preview moving back: page 2 starts again at row 21.
    EXPECT_EQ(Rows(2), Range(21, 40));
    EXPECT_EQ(Rows(1), Range(1, 20));
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(RptLayoutDataTest, HeaderOnEveryPageFooterAfterTheLastRow)
{
    m_pSub->m_nHeaderVisible = m_pSub->m_nFooterVisible = 1;
    m_pSub->m_Header.m_nHeight = 600;
    m_pSub->m_Footer.m_nHeight = 200;
    CReport& report = m_page.m_report;
    report.BeginPrinting(&m_page.m_info);
    EXPECT_EQ(m_page.m_print.GetMaxPage(), 3u);

    EXPECT_EQ(Rows(1), Range(1, 19));
    EXPECT_EQ(m_pSub->m_Header.m_rcBand.top, 0);
    EXPECT_EQ(m_pSub->m_Footer.m_nFirstPage, -1);
    EXPECT_EQ(Rows(2), Range(20, 38));
    EXPECT_EQ(m_pSub->m_Header.m_rcBand.top, 0);
    EXPECT_EQ(Rows(3), Range(39, 50));
    EXPECT_EQ(m_pSub->m_Footer.m_nFirstPage, 3);
    EXPECT_EQ(m_pSub->m_Footer.m_rcBand.top, -600 - 12 * 560);
}

TEST_P(RptLayoutDataTest, AReportFooterAfterAFullLastPagePrintsOnceAndWhole)
{
    // Forty rows fill two pages but for 320 twips, less than the footer.
    CADORecordset& rs = m_pSub->m_DataSource.GetRecordset();
    rs.Close();
    ASSERT_TRUE(rs.Open(Conn(), "SELECT * FROM RptRows WHERE ID <= 40 ORDER BY ID",
                        CADORecordset::openQuery, FALSE));
    CReport& report = m_page.m_report;
    report.m_nRptFooterVisible = 1;
    report.m_RptFooter.m_nHeight = 500;
    RptAddTo<CRptLabel>(report.m_RptFooter, 300, -50, 3000, 400).m_strCaption = "Total";
    report.BeginPrinting(&m_page.m_info);
    EXPECT_EQ(m_page.m_print.GetMaxPage(), 3u);

    EXPECT_EQ(Rows(1), Range(1, 20));
    EXPECT_EQ(Rows(2), Range(21, 40)) << "no part of the footer under the last row";
    EXPECT_EQ(report.m_nFinished, 0);
    EXPECT_EQ(Rows(3), std::vector<std::string>{"Total"});
    EXPECT_EQ(report.m_RptFooter.m_rcBand.top, 0);
    EXPECT_EQ(report.m_nFinished, 1);
    // Drawn again in any order, as the preview does: still once.
    EXPECT_EQ(Rows(2), Range(21, 40));
    EXPECT_EQ(Rows(3), std::vector<std::string>{"Total"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(RptLayoutDataTest, AContentBandTallerThanThePageStopsTheCount)
{
    m_pSub->m_Content.m_nHeight = kPageHeight + 500;
    m_page.m_report.BeginPrinting(&m_page.m_info);
    EXPECT_EQ(m_page.m_print.GetMaxPage(), 1u);
    EXPECT_EQ(m_page.m_print.m_nCurPage, 1u);
}

// A row that no page can hold is never placed: the check before printing
// names the sub-body, the row's height and the room under the page header.
// The room is exact: a row one twip lower than it is placed.
TEST_P(RptLayoutDataTest, ARowTallerThanTheRoomUnderThePageHeaderIsSaidBeforePrinting)
{
    CReport& report = m_page.m_report;
    m_pSub->m_strCaption = "Lines";
    report.m_nPageHeaderVisible = report.m_nPageFooterVisible = 1;
    report.m_PageHeader.m_nHeight = 1000;
    report.m_PageFooter.m_nHeight = 520;
    m_pSub->m_nHeaderVisible = 1;
    m_pSub->m_Header.m_nHeight = 500;
    auto pGroup = std::make_unique<CRptGroup>();
    pGroup->m_Header.m_nHeight = 2000;
    pGroup->m_nFooterVisible = 0;
    m_pSub->AppendGroup(std::move(pGroup));
    // The group's caption bar takes 289 twips above its header.
    m_pSub->m_Content.m_nHeight = kPageHeight - 1000 - 520 - 500 - 289 - 2000;
    const CRptPageRoom room = report.CheckPageRoom(&m_page.m_dc);
    EXPECT_EQ(room.verdict, CRptPageRoom::Verdict::RowsLeftOut);
    EXPECT_EQ(std::string(room.strText),
              "A row of Lines is 6.60 in high, but a page has room for 6.60 in under the page "
              "header and above the page footer: its rows are not printed.");
    report.BeginPrinting(&m_page.m_info);
    // The group's caption bar, and no row.
    EXPECT_EQ(Rows(1), std::vector<std::string>{"Group Caption"});

    m_pSub->m_Content.m_nHeight -= 1;
    EXPECT_EQ(report.CheckPageRoom(&m_page.m_dc).verdict, CRptPageRoom::Verdict::Fits);
    report.BeginPrinting(&m_page.m_info);
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"Group Caption", "1", "Group Caption"}));
    EXPECT_TRUE(TakeBoxes().empty());
}

// Every object kind through the PDF driver, and the design surface of the
// same template; both kept under the build tree for a look.
TEST_P(RptLayoutDataTest, EveryObjectKindPrintedToPdfAndOnTheDesignSurface)
{
    CReport& report = m_page.m_report;
    report.m_nRptHeaderVisible = report.m_nPageHeaderVisible = report.m_nPageFooterVisible = 1;
    report.m_nRptFooterVisible = 1;
    report.m_RptHeader.m_nHeight = 900;
    auto& title = RptAddTo<CRptLabel>(report.m_RptHeader, 300, -100, 6000, 600);
    title.m_strCaption = "产品出库单 Delivery";
    title.m_nFontSize = 16;
    title.m_nBold = 1;
    report.m_PageHeader.m_nHeight = 500;
    RptAddTo<CRptLabel>(report.m_PageHeader, 300, -50, 2000, 400).m_strCaption = "编号 No.";
    RptAddTo<CRptEdit>(report.m_PageHeader, 8000, -50, 2500, 400).m_strField = "={curtotalpage}";
    RptAddTo<CRptLine>(report.m_PageHeader, 300, -470, 11000, 20);
    RptAddTo<CRptCheck>(m_pSub->m_Content, 2600, -50, 400, 400);
    RptAddTo<CRptOption>(m_pSub->m_Content, 3200, -50, 400, 400);
    RptAddTo<CRptRect>(m_pSub->m_Content, 3800, -50, 1200, 400);
    RptAddTo<CRptEllipse>(m_pSub->m_Content, 5200, -50, 1200, 400).m_nFrameType = 1;
    RptAddTo<CRptOptionGrp>(m_pSub->m_Content, 6600, -20, 2000, 500);
    RptAddTo<CRptImage>(m_pSub->m_Content, 8800, -20, 800, 500);
    RptAddTo<CRptLine>(m_pSub->m_Content, 0, -540, 11000, 20);
    report.m_PageFooter.m_nHeight = 400;
    RptAddTo<CRptEdit>(report.m_PageFooter, 300, -20, 3000, 360).m_strField = "={curpage}";
    report.m_RptFooter.m_nHeight = 500;
    RptAddTo<CRptLabel>(report.m_RptFooter, 300, -50, 3000, 400).m_strCaption = "合计 Total";

    const std::string strPdf = ::testing::TempDir() + std::string("rpt-layout-") +
                               (IsPostgres() ? "pg" : "sqlite") + ".pdf";
    RptPdfResult result = PrintReportToPdf(report, strPdf);
    ASSERT_TRUE(result.bOk);
    // A4: 26 rows on the first page under the Report Header, 24 on the
    // second with the Report Footer.
    EXPECT_EQ(result.nPages, 2);
    EXPECT_EQ(result.nFailed, 0);
    std::ifstream in(strPdf, std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t nPageObjects = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++nPageObjects;
    EXPECT_EQ(nPageObjects, static_cast<size_t>(result.nPages));

    // The design surface of the same template.
    gditest::Canvas surface(800, 1000);
    CDC dc;
    dc.Attach(surface.hdc);
    dc.SetMapMode(MM_TWIPS);
    CRptDrawInfo design;
    design.m_pDC = &dc;
    design.m_pSelectedBand = m_pSub;
    ASSERT_EQ(report.PrintPage(&design), 1);
    EXPECT_TRUE(
        WriteDCImage(surface.hdc, (::testing::TempDir() + "rpt-layout-design.png").c_str()));
    dc.Detach();
}

FAB_BUSINESS_PROVIDERS(RptLayoutDataTest);
} // namespace
