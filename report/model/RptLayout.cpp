// Laying a template out on paper and on the design surface: the page
// routine, the counting pass, the band, group and sub-body drawing, and the
// design surface's heights.
//
// All of it works in the twips mapping: y grows upward, the top of the page
// is 0 and everything below it is negative. Bands that do not fit continue
// on the next page; every band keeps per page how much of it was printed
// before that page, and every sub-body the recordset position the page
// starts at, so any page drawn once can be drawn again.
#include "common/db/ADORecordset.h"
#include "platform/base/WaitCursor.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptServices.h"
#include "report/model/RptShapes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kGroupCaptionAdvance = kRptCaptionHeight + 1;

bool HasRoom(const CRptDrawInfo* pInfo)
{
    return pInfo->m_nCursor <= pInfo->m_nUpperBound && pInfo->m_nCursor > pInfo->m_nLimit;
}

int CurrentPage(const CRptDrawInfo* pInfo)
{
    return static_cast<int>(pInfo->m_pInfo->m_nCurPage);
}

// Fills a caption bar and writes the name centred in it.
void DrawCaptionBar(CDC* pDC, const CRect& rc, const CString& strName, COLORREF crFill,
                    COLORREF crText, bool bTextColor)
{
    pDC->FillSolidRect(&rc, crFill);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF crOld = bTextColor ? pDC->SetTextColor(crText) : 0;
    CRect rcText = rc;
    pDC->DrawText(strName, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (bTextColor) pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

// The caption bar of a group or a sub-body at the cursor: dark with white
// text when selected, else the fill colour with the current text colour.
void DrawGroupCaption(CRptDrawInfo* pInfo, CObject* pOwner, CRect& rcCaption, int nWidth,
                      const CString& strName, COLORREF crFill)
{
    rcCaption = CRect(0, 0, nWidth, -kRptCaptionHeight);
    rcCaption.OffsetRect(pInfo->m_nXOrigin, pInfo->m_nCursor);
    if (pInfo->m_pSelectedBand == pOwner)
        DrawCaptionBar(pInfo->m_pDC, rcCaption, strName, RGB(64, 64, 64), RGB(255, 255, 255), true);
    else
        DrawCaptionBar(pInfo->m_pDC, rcCaption, strName, crFill, 0, false);
    pInfo->m_nCursor -= kGroupCaptionAdvance;
}

void StoreEntry(std::vector<int>& entries, int nIndex, int nValue)
{
    if (nIndex < 0) return;
    if (static_cast<size_t>(nIndex) >= entries.size())
        entries.resize(static_cast<size_t>(nIndex) + 1, 0);
    entries[static_cast<size_t>(nIndex)] = nValue;
}

int EntryFor(const std::vector<int>& entries, int nFirst, int nPage, int nNone)
{
    int nIndex = nPage - nFirst;
    if (nFirst == -1 || nIndex < 0 || static_cast<size_t>(nIndex) >= entries.size()) return nNone;
    return entries[static_cast<size_t>(nIndex)];
}

// The height the bands have on a page of the printable rectangle (twips,
// y upward). The views print the page moved down by the top margin and
// right by the left margin and leave the bottom and right margins blank, so
// the bands get the printable height less both; otherwise the page footer
// lands below the paper.
int RoomBetweenMargins(const CReport& report, const CRect& rcPrintable)
{
    return std::abs(rcPrintable.bottom - rcPrintable.top) - report.m_nTopMargin -
           report.m_nBottomMargin;
}

// A length in the unit the designer shows lengths in: its rulers and its
// Page Setup measure in inches.
CString LengthText(int nTwips)
{
    CString str;
    str.Format(RptTranslateText("%.2f in"), nTwips / 1440.0);
    return str;
}

// Whether the page has room for the margins, for the Report Header, and for
// the page header and footer together: without it no page is printed.
CRptPageRoom RoomForFixedBands(const CReport& report, int nPrintable)
{
    CRptPageRoom room;
    const int rh = report.m_nRptHeaderVisible ? report.m_RptHeader.m_nHeight : 0;
    const int ph = report.m_nPageHeaderVisible ? report.m_PageHeader.m_nHeight : 0;
    const int pf = report.m_nPageFooterVisible ? report.m_PageFooter.m_nHeight : 0;
    if (nPrintable <= 0)
    {
        const int nMargins = report.m_nTopMargin + report.m_nBottomMargin;
        room.strText.Format(RptTranslateText("The top and bottom margins take %s, but the paper "
                                             "can print only %s: nothing fits on a page."),
                            LengthText(nMargins).GetString(),
                            LengthText(nPrintable + nMargins).GetString());
    }
    else if (report.m_nRptHeaderVisible && rh > nPrintable)
        room.strText.Format(RptTranslateText("The %s is %s high, but a page has room for %s "
                                             "between its margins."),
                            report.m_RptHeader.m_strName.GetString(), LengthText(rh).GetString(),
                            LengthText(nPrintable).GetString());
    else if (ph + pf > nPrintable && (ph == 0 || pf == 0))
    {
        const CRptSection& band = ph > 0 ? report.m_PageHeader : report.m_PageFooter;
        room.strText.Format(RptTranslateText("The %s is %s high, but a page has room for %s "
                                             "between its margins."),
                            band.m_strName.GetString(), LengthText(ph + pf).GetString(),
                            LengthText(nPrintable).GetString());
    }
    else if (ph + pf > nPrintable)
        room.strText.Format(RptTranslateText("The %s and the %s are %s high together, but a page "
                                             "has room for %s between its margins."),
                            report.m_PageHeader.m_strName.GetString(),
                            report.m_PageFooter.m_strName.GetString(),
                            LengthText(ph + pf).GetString(), LengthText(nPrintable).GetString());
    if (!room.strText.IsEmpty()) room.verdict = CRptPageRoom::Verdict::NothingPrints;
    return room;
}
} // namespace

// --- CRptSection -------------------------------------------------------------

int CRptSection::Draw(CRptDrawInfo* pInfo)
{
    CDC* pDC = pInfo->m_pDC;
    const int x = pInfo->m_nXOrigin;
    const int w = m_nWidth;
    const int h = m_nHeight;
    const bool bPrinter = pDC->IsPrinting() != FALSE;

    // Printed pages and the preview show a band's caption only for a
    // template without data; the design view draws no rows, so there the
    // captions always stay to tell the bands apart.
    const bool bDesign = !pInfo->m_pInfo;
    if (!bPrinter && (bDesign || pInfo->HasNoData()))
    {
        m_rcCaption = CRect(0, 0, w, -kRptCaptionHeight);
        m_rcCaption.OffsetRect(x, pInfo->m_nCursor);
        if (pInfo->m_pSelectedBand == this)
            DrawCaptionBar(pDC, m_rcCaption, m_strName, GetSysColor(COLOR_BTNSHADOW),
                           RGB(255, 255, 255), true);
        else
            DrawCaptionBar(pDC, m_rcCaption, m_strName, GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0),
                           true);
        pInfo->m_nCursor -= kRptCaptionHeight;
    }
    m_rcBand = CRect(0, 0, w, -h);
    m_rcBand.OffsetRect(x, pInfo->m_nCursor);

    if (!bPrinter)
    {
        pDC->IntersectClipRect(&m_rcBand);
        for (const auto& pObject : m_Objects)
            pObject->Draw(pInfo);
        pDC->SelectClipRgn(nullptr);
        CSize pixel(1, 1);
        pDC->DPtoLP(&pixel);
        int nPixel = std::max(1, static_cast<int>(std::abs(pixel.cy)));
        CRect rcStrip(m_rcBand.left, m_rcBand.bottom, m_rcBand.right, m_rcBand.bottom - nPixel);
        pDC->FillSolidRect(&rcStrip, RGB(164, 164, 164));
        pInfo->m_nCursor -= h;
        return 1;
    }

    // Nothing is drawn below the limit. The lower end of the excluded area
    // is the band's bottom, or, for a band ending above the page bottom,
    // limit + 4 x page bottom - h.
    const int nBandBottom = m_rcBand.bottom;
    const int nExcludeBottom = nBandBottom > pInfo->m_nPageBottom
                                   ? pInfo->m_nLimit + 4 * pInfo->m_nPageBottom - h
                                   : nBandBottom;
    pDC->ExcludeClipRect(x, pInfo->m_nLimit, x + w, nExcludeBottom);

    const int p = CurrentPage(pInfo);
    if (m_nFirstPage == -1)
    {
        m_nFirstPage = p;
        m_ResumeOffsets.assign(1, 0);
    }
    else if (m_nLastPage != -1 && (p < m_nFirstPage || p > m_nLastPage))
    {
        pDC->SelectClipRgn(nullptr);
        return 1;
    }
    const int off = EntryFor(m_ResumeOffsets, m_nFirstPage, p, 0);
    if (off >= h)
    {
        pInfo->m_nPictureOffset = 0;
        pDC->SelectClipRgn(nullptr);
        return 1;
    }
    const int nOldCursor = pInfo->m_nCursor;
    pInfo->m_nCursor += off;
    if (off > 0) pDC->ExcludeClipRect(x, pInfo->m_nCursor, x + w, nOldCursor);
    m_rcBand.OffsetRect(0, off);

    // Everything but the lines first: a growing text makes the band's
    // extent larger than its height.
    pInfo->m_nLastBottom = pInfo->m_nLastRight = 0;
    int m = 0;
    for (const auto& pObject : m_Objects)
    {
        if (pObject->IsKindOf(RUNTIME_CLASS(CRptLine))) continue;
        pObject->Draw(pInfo);
        m = std::min(m, pInfo->m_nLastBottom);
    }
    const int nExtent = std::max(-m, h);

    // Lines ending less than 60 twips above the band's bottom follow the
    // extent for this drawing.
    pInfo->m_nLastBottom = pInfo->m_nLastRight = 0;
    for (const auto& pObject : m_Objects)
    {
        // The same test as the loop above, by runtime class.
        if (!pObject->IsKindOf(RUNTIME_CLASS(CRptLine))) continue;
        auto* pLine = static_cast<CRptLine*>(pObject.get());
        if (h - pLine->m_nHeight + pLine->m_nTop < 60)
        {
            const int nTop = pLine->m_nTop;
            const int nHeight = pLine->m_nHeight;
            if (pLine->m_nType == 0)
                pLine->m_nTop = pLine->m_nHeight - nExtent;
            else
                pLine->m_nHeight = pLine->m_nTop + nExtent;
            pLine->Draw(pInfo);
            pLine->m_nTop = nTop;
            pLine->m_nHeight = nHeight;
        }
        else
        {
            pLine->Draw(pInfo);
        }
    }

    pInfo->m_nCursor -= nExtent;
    const int nNextIndex = p + 1 - m_nFirstPage;
    if (pInfo->m_nCursor < pInfo->m_nLimit)
    {
        StoreEntry(m_ResumeOffsets, nNextIndex, pInfo->m_nCursor + nExtent - pInfo->m_nLimit);
        pInfo->m_nCursor = pInfo->m_nLimit;
        if (pInfo->m_nCounting) pInfo->m_pInfo->m_nCurPage++;
    }
    else
    {
        StoreEntry(m_ResumeOffsets, nNextIndex, nExtent);
        m_nLastPage = p;
    }
    pDC->SelectClipRgn(nullptr);
    return 1;
}

// --- CRptGroup ---------------------------------------------------------------

void CRptGroup::DrawHeader(CRptDrawInfo* pInfo)
{
    DrawCaption(pInfo);
    if (!m_nHeaderVisible) return;
    // Group bands surround every row: each row starts them afresh.
    if (pInfo->m_pInfo) m_Header.ResetPaging();
    m_Header.Draw(pInfo);
}

void CRptGroup::DrawFooter(CRptDrawInfo* pInfo)
{
    if (!m_nFooterVisible) return;
    if (pInfo->m_pInfo) m_Footer.ResetPaging();
    m_Footer.Draw(pInfo);
}

void CRptGroup::DrawCaption(CRptDrawInfo* pInfo)
{
    DrawGroupCaption(pInfo, this, m_rcCaption, m_nWidth, m_strName, RGB(255, 255, 0));
}

// --- CRptSubBody -------------------------------------------------------------

void CRptSubBody::DrawCaption(CRptDrawInfo* pInfo)
{
    DrawGroupCaption(pInfo, this, m_rcCaption, m_nWidth, m_strCaption, RGB(255, 0, 0));
}

int CRptSubBody::Draw(CRptDrawInfo* pInfo)
{
    if (!pInfo->m_pInfo)
    {
        DrawCaption(pInfo);
        if (m_nHeaderVisible) m_Header.Draw(pInfo);
        for (const auto& pGroup : m_Groups)
            pGroup->DrawHeader(pInfo);
        if (m_nContentVisible) m_Content.Draw(pInfo);
        for (const auto& pGroup : m_Groups)
            pGroup->DrawFooter(pInfo);
        if (m_nFooterVisible) m_Footer.Draw(pInfo);
        return 1;
    }

    // The header repeats on every page the sub-body reaches.
    if (HasRoom(pInfo) && m_nHeaderVisible)
    {
        m_Header.ResetPaging();
        m_Header.Draw(pInfo);
    }

    CADORecordset& rs = m_DataSource.GetRecordset();
    if (rs.IsOpen())
    {
        const int p = CurrentPage(pInfo);
        if (m_nFirstPage == -1)
        {
            m_nFirstPage = p;
            m_PageStarts.assign(1, static_cast<int>(rs.GetAbsolutePosition()));
        }
        const int nStart = EntryFor(m_PageStarts, m_nFirstPage, p, -1);
        if (nStart >= 0) rs.SetAbsolutePosition(nStart);
        pInfo->m_nGroupFirstRow = pInfo->m_nPageFirstRow =
            static_cast<int>(rs.GetAbsolutePosition());

        const int nContent = m_Content.m_nHeight;
        while (!rs.IsEOF())
        {
            bool bFull = false;
            for (const auto& pGroup : m_Groups)
            {
                pGroup->DrawHeader(pInfo);
                if (pInfo->m_nCursor <= pInfo->m_nLimit + nContent)
                {
                    pInfo->m_nCursor -= nContent;
                    break;
                }
            }
            if (pInfo->m_nCursor <= pInfo->m_nLimit + nContent)
            {
                pInfo->m_nCursor -= nContent;
                bFull = true;
            }
            if (bFull) break;
            if (m_nContentVisible)
            {
                m_Content.ResetPaging();
                m_Content.Draw(pInfo);
            }
            rs.MoveNext();
            if (pInfo->m_nCursor <= pInfo->m_nLimit) break;
            for (const auto& pGroup : m_Groups)
            {
                pGroup->DrawFooter(pInfo);
                if (pInfo->m_nCursor <= pInfo->m_nLimit) break;
            }
            if (pInfo->m_nCursor <= pInfo->m_nLimit) break;
        }
        if (pInfo->m_nCounting && !rs.IsEOF()) pInfo->m_pInfo->m_nCurPage++;
        m_nLastPage = p;
        StoreEntry(m_PageStarts, p + 1 - m_nFirstPage, static_cast<int>(rs.GetAbsolutePosition()));
    }

    if (HasRoom(pInfo) && m_nFooterVisible) m_Footer.Draw(pInfo);
    return 1;
}

// --- CReport -----------------------------------------------------------------

int CReport::PrintPage(CRptDrawInfo* pInfo)
{
    pInfo->m_pReport = this;
    if (!pInfo->m_pInfo)
    {
        DrawDesign(pInfo);
        return 1;
    }
    CDC* pDC = pInfo->m_pDC;

    CRect rcPrintable = pInfo->m_pInfo->m_rectDraw;
    if (pInfo->m_nCounting)
    {
        rcPrintable = CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        pDC->DPtoLP(&rcPrintable);
    }
    SetBandWidth(std::max(0, std::abs(rcPrintable.Width()) - m_nLeftMargin - m_nRightMargin));
    const int nPrintable = RoomBetweenMargins(*this, rcPrintable);
    const int nAvailable = -nPrintable;

    const int rh = m_nRptHeaderVisible ? m_RptHeader.m_nHeight : 0;
    const int ph = m_nPageHeaderVisible ? m_PageHeader.m_nHeight : 0;
    const int pf = m_nPageFooterVisible ? m_PageFooter.m_nHeight : 0;
    // CheckPageRoom has told the user why.
    if (RoomForFixedBands(*this, nPrintable).verdict != CRptPageRoom::Verdict::Fits) return 0;
    if (!pInfo->m_nCounting) m_nFinished = 0;

    pInfo->m_nCursor = 0;
    pInfo->m_nPageBottom = nAvailable;
    pInfo->m_nLimit = nAvailable + pf;
    if (m_nRptHeaderVisible && CurrentPage(pInfo) == 1)
    {
        pInfo->m_nUpperBound = 0;
        m_RptHeader.Draw(pInfo);
        if (rh + ph + pf > nPrintable) return 1;
    }
    else
    {
        pInfo->m_nUpperBound = ph;
    }

    if (m_nPageHeaderVisible)
    {
        m_PageHeader.ResetPaging();
        m_PageHeader.Draw(pInfo);
    }
    if (m_nTopMainBodyVisible && HasRoom(pInfo)) m_TopMainBody.Draw(pInfo);
    for (const auto& pSubBody : m_SubBodies)
        pSubBody->Draw(pInfo);
    if (m_nBottomMainBodyVisible && HasRoom(pInfo)) m_BottomMainBody.Draw(pInfo);
    // The Report Footer is printed once and whole: one that does not fit
    // under the rest of the page but would fit on a page of its own goes to
    // the next page instead of starting here and ending there. Only a
    // footer taller than a whole page is split.
    const int nPageRoom = nPrintable - ph - pf;
    const bool bFooterStarted =
        m_RptFooter.m_nFirstPage != -1 && m_RptFooter.m_nFirstPage <= CurrentPage(pInfo);
    const bool bFooterWaits = m_nRptFooterVisible && !bFooterStarted &&
                              pInfo->m_nCursor - m_RptFooter.m_nHeight < pInfo->m_nLimit &&
                              m_RptFooter.m_nHeight <= nPageRoom;
    if (HasRoom(pInfo) && !bFooterWaits)
    {
        if (m_nRptFooterVisible) m_RptFooter.Draw(pInfo);
        m_nFinished = 1;
        if (pInfo->m_nCounting) return 1;
    }
    if (pInfo->m_nCounting) return 1;

    if (m_nPageFooterVisible)
    {
        pInfo->m_nCursor = pInfo->m_nLimit;
        pInfo->m_nLimit -= m_PageFooter.m_nHeight;
        m_PageFooter.ResetPaging();
        m_PageFooter.Draw(pInfo);
    }
    return 1;
}

CRptPageRoom CReport::CheckPageRoom(CDC* pDC) const
{
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TWIPS);
    CRect rcPrintable(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    pDC->DPtoLP(&rcPrintable);
    pDC->RestoreDC(nSaved);
    const int nPrintable = RoomBetweenMargins(*this, rcPrintable);
    CRptPageRoom room = RoomForFixedBands(*this, nPrintable);
    if (room.verdict != CRptPageRoom::Verdict::Fits) return room;

    // A row of a sub-body starts on a page under the page header and the
    // sub-body's header, with its groups' captions and headers above its
    // content, and is placed only where all of that ends above the page
    // footer.
    const int ph = m_nPageHeaderVisible ? m_PageHeader.m_nHeight : 0;
    const int pf = m_nPageFooterVisible ? m_PageFooter.m_nHeight : 0;
    for (const auto& pSubBody : m_SubBodies)
    {
        const int nRoom =
            nPrintable - ph - pf - (pSubBody->m_nHeaderVisible ? pSubBody->m_Header.m_nHeight : 0);
        int nRow = pSubBody->m_Content.m_nHeight;
        // Every group's caption bar comes before its header, on paper too.
        for (const auto& pGroup : pSubBody->GetGroups())
            nRow +=
                kGroupCaptionAdvance + (pGroup->m_nHeaderVisible ? pGroup->m_Header.m_nHeight : 0);
        if (nRow < nRoom) continue;
        room.verdict = CRptPageRoom::Verdict::RowsLeftOut;
        room.strText.Format(RptTranslateText("A row of %s is %s high, but a page has room for %s "
                                             "under the page header and above the page footer: "
                                             "its rows are not printed."),
                            pSubBody->m_strCaption.GetString(), LengthText(nRow).GetString(),
                            LengthText(std::max(0, nRoom)).GetString());
        return room;
    }
    return room;
}

void CReport::SetBandWidth(int nWidth)
{
    m_nBandWidth = nWidth;
    for (CRptSection* pBand : {&m_RptHeader, &m_RptFooter, &m_PageHeader, &m_PageFooter,
                               &m_TopMainBody, &m_BottomMainBody})
        pBand->m_nWidth = nWidth;
    for (const auto& pSub : m_SubBodies)
        pSub->SetWidth(nWidth);
}

void CReport::DrawDesign(CRptDrawInfo* pInfo)
{
    pInfo->m_nCursor = 0;
    if (m_nRptHeaderVisible) m_RptHeader.Draw(pInfo);
    if (m_nPageHeaderVisible) m_PageHeader.Draw(pInfo);
    if (m_nTopMainBodyVisible) m_TopMainBody.Draw(pInfo);
    for (const auto& pSubBody : m_SubBodies)
        pSubBody->Draw(pInfo);
    if (m_nBottomMainBodyVisible) m_BottomMainBody.Draw(pInfo);
    if (m_nRptFooterVisible) m_RptFooter.Draw(pInfo);
    if (m_nPageFooterVisible) m_PageFooter.Draw(pInfo);
}

namespace
{
// Where the next page would start: per body band whether it is done and
// how much of it was printed, per sub-body the row the page starts at. Two
// equal states around a page mean the page placed nothing.
std::vector<int> PagingState(CReport& report, int nPage)
{
    std::vector<int> state;
    auto band = [&](const CRptSection& s)
    {
        bool bDone = s.m_nLastPage != -1 && nPage > s.m_nLastPage;
        state.push_back(bDone ? 1 : 0);
        state.push_back(bDone ? 0 : EntryFor(s.m_ResumeOffsets, s.m_nFirstPage, nPage, 0));
    };
    band(report.m_RptHeader);
    band(report.m_TopMainBody);
    band(report.m_BottomMainBody);
    band(report.m_RptFooter);
    for (const auto& pSubBody : report.GetSubBodies())
    {
        band(pSubBody->m_Footer);
        // A sub-body not reached yet starts where its recordset stands.
        CADORecordset& rs = pSubBody->GetDataSource()->GetRecordset();
        int nStart = EntryFor(pSubBody->m_PageStarts, pSubBody->m_nFirstPage, nPage, -2);
        if (pSubBody->m_nFirstPage == -1 && rs.IsOpen())
            nStart = static_cast<int>(rs.GetAbsolutePosition());
        state.push_back(nStart);
    }
    return state;
}
} // namespace

int CReport::CountPages(CRptDrawInfo* pInfo)
{
    CWaitCursor wait;
    pInfo->m_nCounting = 1;
    CDC* pDC = pInfo->m_pDC;
    const int nOldMapMode = pDC->GetMapMode();
    pDC->SetMapMode(MM_TWIPS);
    CPrintInfo* pPrint = pInfo->m_pInfo;

    // The page routine advances the page only where a band or a sub-body
    // stops with something left; every other way a page can end is handled
    // here so that the pass always ends: a height error stops it, a page
    // that placed nothing stops it, and it never passes kRptMaxPages.
    m_nFinished = 0;
    while (!m_nFinished)
    {
        const int nPage = static_cast<int>(pPrint->m_nCurPage);
        const std::vector<int> before = PagingState(*this, nPage);
        if (!PrintPage(pInfo))
        {
            pPrint->m_nCurPage = static_cast<UINT>(nPage);
            break;
        }
        if (m_nFinished) break;
        // Every band and sub-body stores where it resumes on the page after
        // this one, so a page moves on by exactly one even when more than
        // one of them stopped with something left.
        const int nNext = nPage + 1;
        if (PagingState(*this, nNext) == before)
        {
            pPrint->m_nCurPage = static_cast<UINT>(nPage);
            break;
        }
        if (nNext > kRptMaxPages)
        {
            pPrint->m_nCurPage = kRptMaxPages;
            break;
        }
        pPrint->m_nCurPage = static_cast<UINT>(nNext);
    }
    const int nCount = static_cast<int>(pPrint->m_nCurPage);
    pPrint->m_nCurPage = pPrint->GetMinPage();

    pInfo->m_nCounting = 0;
    pDC->SetMapMode(nOldMapMode);
    return nCount;
}

namespace
{
void ResetForPrinting(CReport& report, CRptDrawInfo* pInfo)
{
    report.m_nFinished = 0;
    pInfo->m_nCursor = 0;
    pInfo->m_nPictureOffset = 0;
    for (CRptSection* pBand :
         {&report.m_RptHeader, &report.m_RptFooter, &report.m_PageHeader, &report.m_PageFooter,
          &report.m_TopMainBody, &report.m_BottomMainBody})
        pBand->ResetPaging();
    if (!pInfo->m_pDC || !pInfo->m_pDC->IsPrinting()) return;
    try
    {
        if (report.GetDataSourceCount() > 0)
        {
            CADORecordset& rs = report.GetDataSource(0)->GetRecordset();
            if (rs.IsOpen()) rs.MoveFirst();
        }
    }
    catch (...)
    {
    }
    for (const auto& pSubBody : report.GetSubBodies())
    {
        pSubBody->ResetPaging();
        try
        {
            CADORecordset& rs = pSubBody->GetDataSource()->GetRecordset();
            if (rs.IsOpen()) rs.MoveFirst();
        }
        catch (...)
        {
        }
    }
}
} // namespace

void CReport::BeginPrinting(CRptDrawInfo* pInfo)
{
    ResetForPrinting(*this, pInfo);
    const int nCount = CountPages(pInfo);
    if (pInfo->m_pInfo)
    {
        pInfo->m_pInfo->SetMinPage(1);
        pInfo->m_pInfo->SetMaxPage(static_cast<UINT>(nCount));
    }
    ResetForPrinting(*this, pInfo);
}

void CReport::EndPrinting(CRptDrawInfo* pInfo)
{
    pInfo->m_nCursor = 0;
    pInfo->m_nPictureOffset = 0;
    for (CRptSection* pBand : {&m_RptHeader, &m_RptFooter, &m_PageHeader, &m_PageFooter,
                               &m_TopMainBody, &m_BottomMainBody})
        pBand->ResetPaging();
}

int CReport::GetBandsHeight() const
{
    auto term = [](int nVisible, const CRptSection& s)
    { return nVisible ? s.m_nHeight + kRptCaptionHeight : 0; };
    int nHeight = term(m_nRptHeaderVisible, m_RptHeader) +
                  term(m_nPageHeaderVisible, m_PageHeader) +
                  term(m_nTopMainBodyVisible, m_TopMainBody);
    for (const auto& pSubBody : m_SubBodies)
        nHeight += pSubBody->GetDesignHeight();
    return nHeight + term(m_nBottomMainBodyVisible, m_BottomMainBody) +
           term(m_nRptFooterVisible, m_RptFooter) + term(m_nPageFooterVisible, m_PageFooter);
}

int CReport::GetDesignHeight() const
{
    auto term = [](int nVisible, const CRptSection& s)
    { return nVisible ? s.m_nHeight + kGroupCaptionAdvance : 0; };
    int nHeight = term(m_nRptHeaderVisible, m_RptHeader) +
                  term(m_nPageHeaderVisible, m_PageHeader) +
                  term(m_nTopMainBodyVisible, m_TopMainBody) +
                  term(m_nBottomMainBodyVisible, m_BottomMainBody) +
                  term(m_nRptFooterVisible, m_RptFooter) + term(m_nPageFooterVisible, m_PageFooter);
    for (const auto& pSubBody : m_SubBodies)
        nHeight += pSubBody->GetRowHeight() + kGroupCaptionAdvance;
    return nHeight;
}
