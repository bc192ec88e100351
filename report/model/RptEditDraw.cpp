// How a data field is drawn: fields that grow with their text when
// printed, spaced characters, and the frame.
#include "report/model/RptEdit.h"

#include "platform/base/CodePage.h"
#include "platform/win/gdi/DC.h"
#include "report/model/RptDrawInfo.h"

#include <cstring>

// Measures the whole text once to find the start, then draws one character at a time. The caller's
// rc is overwritten and ends up around the last character; empty text leaves it unchanged.
void DrawSpacedText(CDC* pDC, const CString& strText, CRect& rc, UINT nFlags, int nGap)
{
    CRect rcText = rc;
    pDC->DrawText(strText, &rcText, nFlags | DT_CALCRECT);
    const int w = rcText.Width();
    // The characters are the units: a byte drawn alone would split a
    // Chinese character. A leading yuan sign counts one gap less.
    const bool bYuan = strText.Left(static_cast<int>(std::strlen(kYuanSign))) == kYuanSign;
    int n = Utf8CharCount(strText) - 1;
    if (bYuan) --n;
    int x = rc.left;
    if (nFlags & DT_RIGHT)
    {
        // With five characters, w = 500 and nGap = 20, the text starts 4 * 20 + 500 = 580 left of
        // rc.right.
        x = rc.right - n * nGap - w;
        // x already holds the alignment, so each character is drawn from its own left edge.
        nFlags &= ~static_cast<UINT>(DT_RIGHT);
    }
    else if (nFlags & DT_CENTER)
    {
        x = rc.left + (rc.right - rc.left - n * nGap - w) / 2;
        nFlags &= ~static_cast<UINT>(DT_CENTER);
    }
    const char* p = strText.GetString();
    const int nLength = strText.GetLength();
    int i = 0;
    while (i < nLength)
    {
        int nNext = i + 1;
        while (nNext < nLength && (static_cast<unsigned char>(p[nNext]) & 0xC0) == 0x80)
            ++nNext;
        CString strUnit = strText.Mid(i, nNext - i);
        rc.left = x;
        // Sets rc.right to the end of this character, from which the next x is taken.
        pDC->DrawText(strUnit, &rc, nFlags | DT_CALCRECT);
        pDC->DrawText(strUnit, &rc, nFlags);
        x = rc.right + nGap;
        i = nNext;
    }
}

void CRptEdit::DrawFrame(CRptDrawInfo* pInfo, int nLeft, int nTop, int nRight, int nBottom)
{
    const bool bAutomatic = nLeft == 0 && nTop == 0 && nRight == 0 && nBottom == 0;
    // All zeros ask for the default frame; DrawTextIn draws the printed one once the text's height
    // is known.
    if (bAutomatic && m_nVertEnlarge && pInfo && pInfo->IsPrinting()) return;
    CRptTextObj::DrawFrame(pInfo, nLeft, nTop, nRight, nBottom);
}

void CRptEdit::DrawTextIn(CRptDrawInfo* pInfo, CRect& rc, UINT nFlags)
{
    CDC* pDC = pInfo->m_pDC;
    CString strText = GetText(pInfo);
    if (m_nVertEnlarge && pInfo->IsPrinting())
    {
        pDC->DrawText(strText, &rc, nFlags | DT_WORDBREAK | DT_NOCLIP | DT_CALCRECT | DT_NOPREFIX);
        // The edges go in relative to the cursor: rc.top -3100 at cursor -3000 gives -100.
        DrawFrame(pInfo, m_nLeft, rc.top - pInfo->m_nCursor, m_nLeft + m_nWidth,
                  rc.bottom - pInfo->m_nCursor);
        DrawAlignedText(pDC, strText, rc, m_nAlignMode, 1);
        return;
    }
    // Reached on paper only by fields that do not grow, so growth takes precedence over spacing
    // there.
    if (m_nCharSpacing > 0)
    {
        DrawSpacedText(pDC, strText, rc, nFlags, m_nCharSpacing);
        return;
    }
    DrawAlignedText(pDC, strText, rc, m_nAlignMode, m_nVertEnlarge);
}
