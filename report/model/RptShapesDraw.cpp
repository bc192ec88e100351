// How check boxes, option buttons, lines, ellipses and pictures are drawn,
// and pictures read from a column of the current row.
#include "report/model/RptShapes.h"

#include "common/db/ADORecordset.h"
#include "platform/base/MessageBox.h"
#include "platform/win/gdi/DC.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptDrawInfo.h"

#include <algorithm>
#include <cmath>

namespace
{
// The object's rectangle on the context, normalised, with its centre and
// half the smaller side.
struct Placement
{
    CRect rc;
    int cx;
    int cy;
    int h;
};

Placement Place(const CRptCtrlObj& obj, CRptDrawInfo* pInfo)
{
    Placement p;
    p.rc = obj.GetRect();
    p.rc.OffsetRect(pInfo->m_nXOrigin, pInfo->m_nCursor);
    p.rc.NormalizeRect();
    p.cx = (p.rc.left + p.rc.right) / 2;
    p.cy = (p.rc.top + p.rc.bottom) / 2;
    // Normalising first keeps both sides from being negative. A rectangle 400 wide and 300 high
    // gives 150, so shapes built on it stay square or round.
    p.h = std::min(p.rc.Width(), p.rc.Height()) / 2;
    return p;
}
} // namespace

int CRptCheck::Draw(CRptDrawInfo* pInfo)
{
    // A 0 from the base draw ends the work before pInfo is used.
    if (!CRptCtrlObj::Draw(pInfo)) return 0;
    CDC* pDC = pInfo->m_pDC;
    const Placement p = Place(*this, pInfo);
    // The context's y grows upward, so the top is the centre plus h and b - t is negative below.
    const int l = p.cx - p.h, t = p.cy + p.h, r = p.cx + p.h, b = p.cy - p.h;
    pDC->Rectangle(l, t, r, b);
    if (m_nChecked)
    {
        const int W = r - l;
        // With l = 0, b = 0, r = 100 and t = 100 the tick starts at (33, 40), drops to (50, 20)
        // and rises to (80, 80).
        pDC->MoveTo(l + W / 3, t - static_cast<int>(std::trunc((b - t) * -0.6)));
        pDC->LineTo(l + W / 2, b - (b - t) / 5);
        pDC->LineTo(r - W / 5, t + (b - t) / 5);
    }
    return 1;
}

int CRptOption::Draw(CRptDrawInfo* pInfo)
{
    if (!CRptCtrlObj::Draw(pInfo)) return 0;
    CDC* pDC = pInfo->m_pDC;
    const Placement p = Place(*this, pInfo);
    pDC->Ellipse(p.cx - p.h, p.cy + p.h, p.cx + p.h, p.cy - p.h);
    CBrush* pOldBrush = nullptr;
    if (m_nValue == 0) pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(BLACK_BRUSH));
    // For a value other than 0 the inner circle is still drawn, filled with the brush the context
    // already has.
    const int k = p.h / 2;
    pDC->Ellipse(p.cx - k, p.cy + k, p.cx + k, p.cy - k);
    // Puts the earlier brush back, as later shapes on this context would otherwise be filled
    // black.
    if (pOldBrush) pDC->SelectObject(pOldBrush);
    return 1;
}

int CRptLine::Draw(CRptDrawInfo* pInfo)
{
    if (m_nType == 0)
    {
        if (m_nWidth < m_nHeight) std::swap(m_nWidth, m_nHeight);
        m_nHeight = 20;
    }
    else if (m_nType == 1)
    {
        if (m_nHeight < m_nWidth) std::swap(m_nWidth, m_nHeight);
        m_nWidth = 20;
    }
    // Set ahead of the exits below, so it follows the adjusted size even when nothing is drawn.
    m_rcDrawn = GetRect();
    // The base draw is not called for lines, so this method checks the context and visibility and
    // draws the selection marks itself.
    if (!pInfo || !pInfo->m_pDC) return 0;
    if (pInfo->IsPrinting() && !m_nVisible) return 0;
    CDC* pDC = pInfo->m_pDC;
    CRect rc = GetRect();
    rc.OffsetRect(pInfo->m_nXOrigin, pInfo->m_nCursor);
    pDC->MoveTo(rc.left, rc.top);
    if (m_nType == 0)
        pDC->LineTo(rc.right, rc.top);
    else if (m_nType == 1)
        pDC->LineTo(rc.left, rc.bottom);
    else
        pDC->LineTo(rc.right, rc.bottom);
    DrawSelectionMarks(pInfo);
    return 1;
}

int CRptEllipse::Draw(CRptDrawInfo* pInfo)
{
    if (!CRptCtrlObj::Draw(pInfo)) return 0;
    CRect rc = GetRect();
    rc.OffsetRect(pInfo->m_nXOrigin, pInfo->m_nCursor);
    pInfo->m_pDC->Ellipse(&rc);
    return 1;
}

int CRptImage::Draw(CRptDrawInfo* pInfo)
{
    if (!CRptCtrlObj::Draw(pInfo)) return 0;
    // A file name takes precedence: if its picture did not load, the column is not tried and the
    // placeholder appears. The result is ignored, since a false return leaves the picture already
    // held in place.
    if (m_strImageFile.IsEmpty()) LoadFromField(pInfo);
    CDC* pDC = pInfo->m_pDC;
    CRect rc = GetRect();
    rc.OffsetRect(pInfo->m_nXOrigin, pInfo->m_nCursor + pInfo->m_nPictureOffset);
    if (m_Picture.IsLoaded())
    {
        m_Picture.Draw(pDC, rc);
        return 1;
    }
    pDC->Rectangle(&rc);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->MoveTo(rc.right, rc.top);
    pDC->LineTo(rc.left, rc.bottom);
    return 1;
}

bool CRptImage::LoadFromField(CRptDrawInfo* pInfo)
{
    CRptDataSource* pSource =
        pInfo ? pInfo->GetBoundDataSource(m_nDataSrcType, m_nDataSrc) : nullptr;
    if (!pSource || m_strField.IsEmpty()) return false;
    CADORecordset& rs = pSource->GetRecordset();
    try
    {
        // The size is asked for first, so a value over the limit is turned down before its bytes
        // are fetched.
        const long nSize = rs.GetFieldActualSize(m_strField);
        // An empty value, and one too large to read, leave no picture.
        if (nSize < 1 || nSize > kRptMaxPictureBytes)
        {
            m_Picture.Free();
            return true;
        }
        _variant_t value = rs.GetChunk(m_strField, nSize);
        if (value.vt == (VT_ARRAY | VT_UI1))
        {
            const std::vector<BYTE> bytes = value.GetBytes();
            m_Picture.Free();
            if (!m_Picture.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size())))
            {
                CString strMessage;
                // The check above holds nSize to 32 MB, so it fits an int.
                strMessage.Format("Load %d byte picture!", static_cast<int>(nSize));
                AfxMessageBox(strMessage);
            }
        }
    }
    catch (const _com_error&)
    {
    }
    return true;
}
