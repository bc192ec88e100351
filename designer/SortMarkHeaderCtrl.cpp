// CSortMarkHeaderCtrl: the sort triangle and the stored widths.
#include "designer/SortMarkHeaderCtrl.h"

#include "platform/base/Archive.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/SysColors.h"

#include <vector>

// Paints the owner-drawn cells of a list heading and stores or reloads its column widths.
// SetSortMark records column and direction and switches that column to owner drawing; the repaint
// it requests then reaches DrawItem, which compares each cell with the recorded column. Columns
// marked earlier stay owner-drawn, so DrawItem also has to paint cells without a triangle.
// Serialize handles widths alone and leaves the sort state out.
void CSortMarkHeaderCtrl::SetSortMark(int nColumn, BOOL bAscending)
{
    m_nSortColumn = nColumn;
    m_bSortAscending = bAscending;
    HDITEM hdi{};
    hdi.mask = HDI_FORMAT;
    if (GetItem(nColumn, &hdi))
    {
        hdi.fmt |= HDF_OWNERDRAW;
        SetItem(nColumn, &hdi);
    }
    Invalidate();
}

void CSortMarkHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const int nSaved = pDC->SaveDC();
    const CRect rcItem(lpDIS->rcItem);
    pDC->IntersectClipRect(&rcItem);
    ::FillRect(pDC->m_hDC, &rcItem, ::GetSysColorBrush(COLOR_BTNFACE));

    char szText[256] = {};
    HDITEM hdi{};
    hdi.mask = HDI_TEXT | HDI_FORMAT;
    hdi.pszText = szText;
    // One less than the zeroed buffer, so the text stays terminated even when it is cut.
    hdi.cchTextMax = 255;
    GetItem(static_cast<int>(lpDIS->itemID), &hdi);
    UINT uFormat = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;
    if ((hdi.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
        uFormat |= DT_CENTER;
    else if ((hdi.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
        uFormat |= DT_RIGHT;
    else
        uFormat |= DT_LEFT;

    CRect rcText = rcItem;
    if (lpDIS->itemState & ODS_SELECTED)
    {
        // Pressed: the text moves as a pushed button's does.
        rcText.left += 1;
        rcText.top += 2;
        rcText.right += 1;
    }
    // A quarter of the cell height sets both margins and triangle size. With a cell from 0 to 100
    // and height 20, o is 5: the sort column's text runs from 5 to 80, and the triangle stays
    // between 83 and 95.
    const int o = rcItem.Height() / 4;
    const bool bSortColumn = static_cast<int>(lpDIS->itemID) == m_nSortColumn;
    if (bSortColumn) rcText.right -= 3 * o;
    rcText.left += o;
    rcText.right -= o;
    // In a column too narrow for its margins the text is skipped, but the triangle is still drawn.
    if (rcText.left < rcText.right)
    {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        pDC->DrawText(szText, -1, &rcText, uFormat);
    }

    if (bSortColumn)
    {
        CPen penLight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen penShadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        const int R = rcItem.right, B = rcItem.bottom;
        CPen* pOld = pDC->SelectObject(&penLight);
        if (m_bSortAscending)
        {
            pDC->MoveTo(R - 2 * o, o);
            pDC->LineTo(R - o, B - o - 1);
            pDC->LineTo(R - 3 * o - 2, B - o - 1);
            pDC->SelectObject(&penShadow);
            pDC->MoveTo(R - 3 * o - 1, B - o - 1);
            pDC->LineTo(R - 2 * o, o - 1);
        }
        else
        {
            pDC->MoveTo(R - o - 1, o);
            pDC->LineTo(R - 2 * o - 1, B - o);
            pDC->SelectObject(&penShadow);
            pDC->MoveTo(R - 2 * o - 2, B - o);
            pDC->LineTo(R - 3 * o - 1, o);
            pDC->LineTo(R - o - 1, o);
        }
        // The pens are destroyed at the end of this block, before RestoreDC, so neither may still
        // be selected then.
        pDC->SelectObject(pOld);
    }
    pDC->RestoreDC(nSaved);
}

void CSortMarkHeaderCtrl::Serialize(CArchive& ar)
{
    const int nCount = GetItemCount();
    if (ar.IsStoring())
    {
        ar << nCount;
        for (int i = 0; i < nCount; ++i)
        {
            HDITEM hdi{};
            hdi.mask = HDI_WIDTH;
            GetItem(i, &hdi);
            ar << static_cast<int>(hdi.cxy);
        }
        return;
    }
    int nStored = 0;
    ar >> nStored;
    if (nStored != nCount) return;
    // All widths are read before any is applied, so a short record leaves
    // the heading as it was.
    std::vector<int> widths(static_cast<size_t>(nCount));
    for (int& w : widths)
        ar >> w;
    for (int i = 0; i < nCount; ++i)
    {
        HDITEM hdi{};
        // With the width as the only masked field, text, alignment and the owner-draw flag survive
        // loading.
        hdi.mask = HDI_WIDTH;
        hdi.cxy = widths[static_cast<size_t>(i)];
        SetItem(i, &hdi);
    }
}
