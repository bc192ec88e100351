// Construction defaults and the in-memory operations of bands and objects:
// rectangles kept inside the band, hit tests, band growth, heights of groups
// and sub-bodies, and the blanks inserted between characters.
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"

#include <gtest/gtest.h>

#include <memory>

// Builds report objects, bands and groups on their own, with no device context, printing or
// database, and checks the state their constructors and methods leave behind. Fields are set
// directly where a drawing pass would otherwise fill them, such as the drawn rectangle that hit
// tests read or the page numbers that a paging reset clears. Tops and bottoms are measured from
// the band's upper edge at 0 and grow more negative downwards, so a bottom is the top minus the
// height. No case depends on another.
TEST(RptObjects, ConstructionDefaults)
{
    CRptLabel label;
    EXPECT_EQ(label.m_strName, "Control");
    EXPECT_EQ(label.m_nVisible, 1);
    // The band growth case relies on this default size: an untouched label ends at -400, and one
    // with its top at -500 ends at -900.
    EXPECT_EQ(label.m_nWidth, 600);
    EXPECT_EQ(label.m_nHeight, 400);
    EXPECT_EQ(label.m_nFrameWidth, 1);
    EXPECT_EQ(label.m_crBgColor, 0x00FFFFFFu);
    EXPECT_EQ(label.m_strFontName, "宋体");
    EXPECT_EQ(label.m_nFontSize, 10);
    EXPECT_EQ(label.m_nAlignMode, 3);
    EXPECT_EQ(label.m_nRowSpacing, 40);
    EXPECT_EQ(label.m_nAutoFit, 1);
    EXPECT_EQ(label.m_nKeepWidth, 0);

    CRptOptionGrp groupBox;
    EXPECT_EQ(groupBox.m_nWidth, 1200);
    EXPECT_EQ(groupBox.m_nHeight, 800);
    EXPECT_EQ(groupBox.m_strCaption, "Option Group");

    CRptEdit edit;
    EXPECT_EQ(edit.m_nFormat, 2);
    EXPECT_EQ(edit.m_nAutoFit, 1);
    EXPECT_EQ(edit.m_nKeepWidth, 1);

    EXPECT_EQ(CRptCheck().m_nDataSrc, -1);
    EXPECT_EQ(CRptOption().m_nDataSrc, -1);
    EXPECT_EQ(CRptImage().m_nDataSrc, 0);
    EXPECT_EQ(CRptImage().m_nEmbedMode, 1);
    EXPECT_EQ(CRptLine().m_nFrameType, 1);
    EXPECT_EQ(CRptRect().m_nFrameType, 1);
    EXPECT_EQ(CRptEllipse().m_nFrameType, 0);
    EXPECT_EQ(CRptParameter().m_nDataType, 2);

    CRptSubBody subBody;
    EXPECT_EQ(subBody.m_nHeaderVisible, 0);
    EXPECT_EQ(subBody.m_nFooterVisible, 0);
    EXPECT_EQ(subBody.m_nContentVisible, 1);
    EXPECT_EQ(subBody.m_Content.m_strName, "SubBody Content");
    // Bands held as members must point back to their container as soon as it is constructed, with
    // no append call to set the owner.
    EXPECT_EQ(subBody.m_Content.GetOwner(), &subBody);
    CRptGroup group;
    EXPECT_EQ(group.m_strName, "Group Caption");
    EXPECT_EQ(group.m_Footer.m_strName, "Group Footer");
    EXPECT_EQ(group.m_Header.GetOwner(), &group);

    CReport report;
    EXPECT_EQ(report.m_PageHeader.GetOwner(), &report);
    EXPECT_EQ(report.m_RptHeader.m_nHeight, 720);
    EXPECT_EQ(report.m_DBSetting.m_strDBName, "Mirolan01.edb");
}

TEST(RptObjects, SetRectKeepsTheObjectInsideItsBand)
{
    CRptSection band;
    band.m_nHeight = 500;
    struct Case
    {
        CRect rcIn;
        int nLeft, nTop, nWidth, nHeight;
    };
    const Case cases[] = {
        {{100, -100, 700, -500}, 100, -100, 600, 400}, // inside: unchanged
        {{0, 100, 300, -200}, 0, 0, 300, 300},     // 100 above, shorter than the band: moved down
        {{0, 100, 300, -500}, 0, 0, 300, 500},     // as tall as the band: cut at the top
        {{-50, -10, 150, -110}, 0, -10, 200, 100}, // left of the band: moved right
    };
    for (const Case& c : cases)
    {
        CRptLabel label;
        // The label is never added to the band. The owner pointer alone gives SetRect the band
        // height of 500 to clamp against: a 600-high rectangle comes back 500 high, while a
        // 300-high one keeps its height and only moves.
        label.SetOwner(&band);
        label.SetRect(c.rcIn.left, c.rcIn.top, c.rcIn.right, c.rcIn.bottom);
        EXPECT_EQ(label.m_nLeft, c.nLeft) << c.rcIn.left << "," << c.rcIn.top;
        EXPECT_EQ(label.m_nTop, c.nTop) << c.rcIn.left << "," << c.rcIn.top;
        EXPECT_EQ(label.m_nWidth, c.nWidth) << c.rcIn.left << "," << c.rcIn.top;
        EXPECT_EQ(label.m_nHeight, c.nHeight) << c.rcIn.left << "," << c.rcIn.top;
        CRect rc = label.GetRect();
        EXPECT_EQ(rc.bottom, c.nTop - c.nHeight);
    }
}

TEST(RptObjects, HitTestMissesRightAndUpperEdgesExceptOnLines)
{
    CRptRect rect;
    rect.m_rcDrawn = CRect(0, 0, 600, -400);
    CRptLine line;
    line.m_rcDrawn = CRect(0, 0, 600, -400);
    EXPECT_EQ(rect.HitTest(300, -200), &rect);
    // The test is half-open: x runs from 0 up to but not including 600, and y from -400 up to but
    // not including 0.
    EXPECT_EQ(rect.HitTest(0, -400), &rect);     // left and lower edges are inside
    EXPECT_EQ(rect.HitTest(600, -200), nullptr); // right edge
    EXPECT_EQ(rect.HitTest(300, 0), nullptr);    // upper edge
    EXPECT_EQ(line.HitTest(600, -200), &line);
    EXPECT_EQ(line.HitTest(300, 0), &line);
    EXPECT_EQ(line.HitTest(601, 0), nullptr);

    // With half-open edges a rectangle whose top equals its bottom could never be hit, so lines
    // have to count their right and upper edges as inside.
    CRptLine flat; // a horizontal line of zero height
    flat.m_rcDrawn = CRect(0, -100, 600, -100);
    EXPECT_EQ(flat.HitTest(250, -100), &flat);
}

TEST(RptObjects, BandGrowsToFitAddedObjectsAndRemovesOnlyItsOwn)
{
    CRptSection band;
    // An empty band answers 32767, a value above the bottom of an object placed in the band, so a
    // minimum search can start from it.
    EXPECT_EQ(band.GetMinBottom(), 32767);
    auto pInside = band.AddObject(std::make_unique<CRptLabel>()); // bottom -400
    // The band only grows when needed: a bottom at -400 fits the default 720, so the height
    // neither changes nor shrinks to the object.
    EXPECT_EQ(band.m_nHeight, 720);
    EXPECT_EQ(pInside->GetOwner(), &band);
    auto pLow = std::make_unique<CRptLabel>();
    pLow->m_nTop = -500;
    band.AddObject(std::move(pLow)); // bottom -900
    EXPECT_EQ(band.m_nHeight, 900);
    EXPECT_EQ(band.GetMinBottom(), -900);

    CRptLabel stranger;
    // An object the band does not hold gives 0 and leaves the list as it was.
    EXPECT_EQ(band.RemoveObject(&stranger), 0);
    EXPECT_EQ(band.GetObjects().size(), 2u);
    EXPECT_EQ(band.RemoveObject(pInside), 1);
    EXPECT_EQ(band.GetObjects().size(), 1u);
}

TEST(RptObjects, GroupAndSubBodyHeights)
{
    CRptSubBody subBody;
    subBody.m_Content.m_nHeight = 300;
    auto pGroup = subBody.AppendGroup(std::make_unique<CRptGroup>());
    pGroup->m_Header.m_nHeight = 200;
    pGroup->m_Footer.m_nHeight = 100;
    EXPECT_EQ(pGroup->GetOwner(), &subBody);
    EXPECT_EQ(pGroup->GetPrintHeight(), 300);
    // Each caption bar adds 288: one for the group itself, then 200 + 288 for its header and 100 +
    // 288 for its footer.
    EXPECT_EQ(pGroup->GetDesignHeight(), 288 + 488 + 388);
    // The group's print height enters twice around the content: 300 + 300 + 300. With the footer
    // hidden below, it becomes 200 + 300 + 200.
    EXPECT_EQ(subBody.GetRowHeight(), 900);
    EXPECT_EQ(subBody.GetDesignHeight(), 288 + (288 + 488 + 388) + 588);

    pGroup->m_nFooterVisible = 0;
    subBody.m_nContentVisible = 0; // the row height counts the content anyway
    EXPECT_EQ(subBody.GetRowHeight(), 200 + 300 + 200);
    // Unlike the row height, the design height drops a hidden band together with its caption bar,
    // leaving 288 + 776 = 1064.
    EXPECT_EQ(subBody.GetDesignHeight(), 288 + (288 + 488));

    // Paging state is planted by hand in the content, the group's header and the sub-body itself,
    // to show that one ResetPaging call reaches all three levels.
    subBody.m_Content.m_ResumeOffsets = {1, 2};
    subBody.m_Content.m_nFirstPage = 3;
    pGroup->m_Header.m_nLastPage = 4;
    subBody.m_PageStarts = {1};
    subBody.ResetPaging();
    EXPECT_TRUE(subBody.m_Content.m_ResumeOffsets.empty());
    EXPECT_EQ(subBody.m_Content.m_nFirstPage, -1);
    EXPECT_EQ(pGroup->m_Header.m_nLastPage, -1);
    EXPECT_TRUE(subBody.m_PageStarts.empty());
}

TEST(RptObjects, InsertCharSpacesKeepsTheFirstTwoBytesTogether)
{
    struct Case
    {
        int nBlanks;
        const char* pszIn;
        const char* pszOut;
    };
    // Blanks go between characters, never after the last one, and the first gap comes only after
    // two bytes. A leading double-byte character fills those two bytes alone. In "1金额" the second
    // byte is the first half of 金, so the unbroken start extends to the whole character.
    const Case cases[] = {
        {1, "12345", "12 3 4 5"},
        {1, "￥100", "￥ 1 0 0"},
        {2, "AB", "AB"},
        {2, "ABC", "AB  C"},
        {0, "12345", "12345"},
        // Double-byte characters later in the text are never split.
        {1, "金额", "金 额"},
        {1, "1金额", "1金 额"},
        {1, "", ""},
    };
    for (const Case& c : cases)
    {
        CRptLabel label;
        label.m_nCharBlanks = c.nBlanks;
        CString str(c.pszIn);
        label.InsertCharSpaces(str);
        EXPECT_EQ(str, c.pszOut) << c.pszIn;
    }
}
