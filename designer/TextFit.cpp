#include "designer/TextFit.h"

#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"
#include "report/model/RptSection.h"
#include "report/model/RptTextObj.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The width of the text on one line in the object's font, and the font's
// height, both in the units the font height is given in (twips); false when
// the font cannot be made.
bool MeasureOneLine(CRptTextObj& obj, const CString& strText, int& nWidth, int& nFontHeight)
{
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return false;
    LOGFONT lf;
    obj.GetLogFont(lf);
    CFont font;
    if (!font.CreateFontIndirect(&lf)) return false;
    CFont* pOldFont = dc.SelectObject(&font);
    CRect rcText(0, 0, 0, 0);
    dc.DrawText(strText, &rcText, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(pOldFont);
    nWidth = std::abs(rcText.Width());
    nFontHeight = std::abs(lf.lfHeight);
    return true;
}
} // namespace

void FitCaptionWidth(CRptOptionGrp& group)
{
    int nText = 0, nFont = 0;
    if (!MeasureOneLine(group, group.m_strCaption, nText, nFont)) return;
    // The caption, a character's room after it, and the left tenth.
    const int nNeeded = (nText + nFont) * 10 / 9 + 1;
    group.m_nWidth = std::max(group.m_nWidth, nNeeded);
}

void WidenToShowText(CRptTextObj& obj)
{
    int nText = 0, nFont = 0;
    if (!MeasureOneLine(obj, obj.GetText(nullptr), nText, nFont)) return;
    // Room for the text margins (about a character) and the frame on
    // both sides.
    const int nFrame = obj.m_nFrameType != 0 ? 2 * obj.m_nFrameWidth * 15 : 0;
    int nNeeded = nText + nFont + nFrame + obj.m_nLeftMargin + obj.m_nRightMargin;
    if (const CRptSection* pBand = obj.GetOwner(); pBand && pBand->m_nWidth > 0)
        nNeeded = std::min(nNeeded, pBand->m_nWidth - obj.m_nLeft);
    obj.m_nWidth = std::max(obj.m_nWidth, nNeeded);
}
