/*
 * Stores, places, draws and picks the shared part of a report object. Position and size are
 * relative to the owning band, and drawing adds the band's origin. Draw saves the rectangle in
 * m_rcDrawn, which the frame, the selection marks and HitTest read afterwards, so an object moved
 * by SetRect or SetPos is still picked at its old place until it is drawn again.
 */
#include "report/model/RptCtrlObj.h"

#include "platform/base/Archive.h"
#include "platform/win/gdi/DC.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptSection.h"
#include "report/model/RptServices.h"
#include "report/model/RptShapes.h"

IMPLEMENT_SERIAL(CRptCtrlObj, CObject, RPT_SERIAL_SCHEMA)

CRptCtrlObj::CRptCtrlObj() : m_strName(RptTranslateText("Control")) {}

CRptCtrlObj::~CRptCtrlObj() = default;

UINT CRptCtrlObj::GetStoredSchema(CArchive& ar)
{
    UINT nSchema = ar.GetObjectSchema();
    return nSchema == static_cast<UINT>(-1) ? kRptSchema : nSchema;
}

void CRptCtrlObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_strName << m_nVisible << m_nLeft << m_nTop << m_nWidth << m_nHeight
           << m_nSpecialEffect << m_nFrameType << m_crFrameColor << m_nFrameWidth
           << m_strAppendMask;
        return;
    }
    ar >> m_strName;
    // Only the name is converted, right after it is read; the append mask stays as stored.
    if (g_bLoadAsBig5) RptConvertGBToBig5(m_strName);
    ar >> m_nVisible >> m_nLeft >> m_nTop >> m_nWidth >> m_nHeight >> m_nSpecialEffect >>
        m_nFrameType >> m_crFrameColor >> m_nFrameWidth >> m_strAppendMask;
}

CRect CRptCtrlObj::GetRect() const
{
    // Top is the larger y: a new object gives (0, 0, 600, -400).
    return CRect(m_nLeft, m_nTop, m_nLeft + m_nWidth, m_nTop - m_nHeight);
}

void CRptCtrlObj::SetRect(int nLeft, int nTop, int nRight, int nBottom)
{
    CRect rc(nLeft, nTop, nRight, nBottom);
    if (rc.top > 0)
    {
        // Without a band there is no height to keep to: the object is moved.
        if (!m_pOwner || rc.top - rc.bottom < m_pOwner->m_nHeight)
            rc.OffsetRect(0, -rc.top);
        else
            rc.top = 0;
    }
    if (rc.left < 0) rc.OffsetRect(-rc.left, 0);
    m_nLeft = rc.left;
    m_nTop = rc.top;
    // Normalizing swaps top and bottom here, so the upper edge has to be saved before it; after it
    // both differences come out positive.
    rc.NormalizeRect();
    m_nWidth = rc.right - rc.left;
    m_nHeight = rc.bottom - rc.top;
}

void CRptCtrlObj::SetPos(int nLeft, int nTop)
{
    m_nLeft = nLeft;
    m_nTop = nTop;
}

void CRptCtrlObj::GetRectInView(CRect& rc) const
{
    rc = GetRect();
    if (m_pOwner)
    {
        CPoint ptOrigin = m_pOwner->GetOrigin();
        rc.OffsetRect(ptOrigin.x, ptOrigin.y);
    }
}

void CRptCtrlObj::ViewToSection(CRect& rc) const
{
    if (m_pOwner)
    {
        CPoint ptOrigin = m_pOwner->GetOrigin();
        rc.OffsetRect(-ptOrigin.x, -ptOrigin.y);
    }
}

CRptCtrlObj* CRptCtrlObj::HitTest(int x, int y)
{
    CRect rc = m_rcDrawn;
    rc.NormalizeRect();
    if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return this;
    // A vertical line has left equal to right, so the half-open test above cannot match it; the
    // border test below includes both ends.
    if (!IsKindOf(RUNTIME_CLASS(CRptLine))) return nullptr;
    bool bOnSide = (x == rc.left || x == rc.right) && y >= rc.top && y <= rc.bottom;
    bool bOnEdge = (y == rc.top || y == rc.bottom) && x >= rc.left && x <= rc.right;
    return bOnSide || bOnEdge ? this : nullptr;
}

int CRptCtrlObj::Draw(CRptDrawInfo* pInfo)
{
    // Recorded before the early returns, so hidden objects and counting passes update it too.
    m_rcDrawn = GetRect();
    if (!pInfo || !pInfo->m_pDC) return 0;
    if ((pInfo->IsPrinting() && !m_nVisible) || pInfo->m_nCounting) return 0;
    DrawFrame(pInfo);
    DrawSelectionMarks(pInfo);
    return 1;
}

void CRptCtrlObj::DrawFrame(CRptDrawInfo* pInfo, int nLeft, int nTop, int nRight, int nBottom)
{
    if (!pInfo || !pInfo->m_pDC || m_nFrameType == 0) return;
    CRect rc(nLeft, nTop, nRight, nBottom);
    if (nLeft == 0 && nTop == 0 && nRight == 0 && nBottom == 0) rc = m_rcDrawn;
    int nStyle = PS_SOLID;
    switch (m_nFrameType)
    {
    case 2:
        nStyle = PS_DASH;
        break;
    case 3:
        nStyle = PS_DOT;
        break;
    case 4:
        nStyle = PS_DASHDOT;
        break;
    case 5:
        nStyle = PS_DASHDOTDOT;
        break;
    // Type 1 and any unlisted value keep the solid pen.
    default:
        break;
    }
    CPen pen;
    if (!pen.CreatePen(nStyle, m_nFrameWidth, m_crFrameColor) || !m_pOwner) return;
    CDC* pDC = pInfo->m_pDC;
    CPen* pOldPen = pDC->SelectObject(&pen);
    CPoint ptOrigin = m_pOwner->GetOrigin();
    rc.OffsetRect(ptOrigin.x, ptOrigin.y);
    pDC->Rectangle(&rc);
    // The local pen is destroyed on return, so it must not stay selected in the context.
    pDC->SelectObject(pOldPen);
}

void CRptCtrlObj::DrawSelectionMarks(CRptDrawInfo* pInfo)
{
    if (!pInfo || !pInfo->m_pDC || pInfo->IsPrinting() || !pInfo->HasNoData() || !m_nSelected)
        return;
    CDC* pDC = pInfo->m_pDC;
    COLORREF crOld = pDC->SetTextColor(RGB(0, 0, 255));
    // With left 100 and top -200 the upper left mark spans x 40 to 80 and y -220 to -180, before
    // the band's origin is added.
    int l = m_rcDrawn.left - 20, r = m_rcDrawn.right + 20;
    int t = m_rcDrawn.top - 20, b = m_rcDrawn.bottom + 20;
    if (m_pOwner)
    {
        CPoint ptOrigin = m_pOwner->GetOrigin();
        l += ptOrigin.x;
        r += ptOrigin.x;
        t += ptOrigin.y;
        b += ptOrigin.y;
    }
    pDC->Rectangle(l - 40, t, l, t + 40);
    pDC->Rectangle(l - 40, b, l, b - 40);
    pDC->Rectangle(r, t, r + 40, t + 40);
    pDC->Rectangle(r, b, r + 40, b - 40);
    pDC->SetTextColor(crOld);
}
