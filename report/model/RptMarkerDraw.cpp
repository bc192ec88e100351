// Data sources and report parameters on the design surface: a frame and an
// underlined bold label, "MDS" or the translated "Para"; on paper they are
// invisible.
#include "report/model/RptDataSource.h"

#include "platform/win/gdi/DC.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptServices.h"

#include <cstring>

namespace
{
void DrawMarkerLabel(CRptCtrlObj& obj, CRptDrawInfo* pInfo, const CString& strLabel)
{
    if (!pInfo || !pInfo->m_pDC || pInfo->IsPrinting()) return;
    CDC* pDC = pInfo->m_pDC;
    CRect rc = obj.GetRect();
    rc.OffsetRect(pInfo->m_nXOrigin, pInfo->m_nCursor);
    LOGFONT lf{};
    lf.lfHeight = -200;
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = 1;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The designer's own label: the interface's sans, whatever the template.
    std::strcpy(lf.lfFaceName, "SystemFont");
    CFont font;
    CFont* pOldFont = font.CreateFontIndirect(&lf) ? pDC->SelectObject(&font) : nullptr;
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strLabel, -1, &rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(nOldMode);
    if (pOldFont) pDC->SelectObject(pOldFont);
}
} // namespace

int CRptDataSource::Draw(CRptDrawInfo* pInfo)
{
    int nDrawn = CRptCtrlObj::Draw(pInfo);
    if (nDrawn) DrawMarkerLabel(*this, pInfo, "MDS");
    return nDrawn;
}

void CRptDataSource::DrawFrame(CRptDrawInfo* pInfo, int nLeft, int nTop, int nRight, int nBottom)
{
    if (pInfo && !pInfo->IsPrinting()) CRptCtrlObj::DrawFrame(pInfo, nLeft, nTop, nRight, nBottom);
}

int CRptParameter::Draw(CRptDrawInfo* pInfo)
{
    int nDrawn = CRptCtrlObj::Draw(pInfo);
    if (nDrawn) DrawMarkerLabel(*this, pInfo, RptTranslateText("Para"));
    return nDrawn;
}

void CRptParameter::DrawFrame(CRptDrawInfo* pInfo, int nLeft, int nTop, int nRight, int nBottom)
{
    if (pInfo && !pInfo->IsPrinting()) CRptCtrlObj::DrawFrame(pInfo, nLeft, nTop, nRight, nBottom);
}
