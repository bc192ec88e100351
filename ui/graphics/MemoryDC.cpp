#include "ui/graphics/MemoryDC.h"

#include <algorithm>

HBITMAP SelectKeptBitmap(CDC& dc, CDC* pTarget, CBitmap& bitmap, int cx, int cy)
{
    BITMAP bm{};
    const bool bFits = bitmap.GetSafeHandle() && bitmap.GetBitmap(&bm) &&
                       bm.bmBitsPixel == pTarget->GetDeviceCaps(BITSPIXEL) && bm.bmWidth >= cx &&
                       bm.bmHeight >= cy;
    if (!bFits)
    {
        const bool bHad = bitmap.GetSafeHandle() != nullptr;
        const int cxNew = std::max<int>(cx, bHad ? bm.bmWidth : 0);
        const int cyNew = std::max<int>(cy, bHad ? bm.bmHeight : 0);
        bitmap.DeleteObject();
        if (!bitmap.CreateCompatibleBitmap(pTarget, cxNew, cyNew)) return nullptr;
    }
    const HBITMAP hOld =
        static_cast<HBITMAP>(::SelectObject(dc.GetSafeHdc(), bitmap.GetSafeHandle()));
    if (bFits)
    {
        const RECT rcAll{0, 0, bm.bmWidth, bm.bmHeight};
        ::FillRect(dc.GetSafeHdc(), &rcAll, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    return hOld;
}

CMemoryDC::CMemoryDC(HDC hTarget, const RECT& rcArea) : m_hTarget(hTarget), m_rcArea(rcArea)
{
    Begin(m_bitmap);
}

CMemoryDC::CMemoryDC(HDC hTarget, const RECT& rcArea, CBitmap& kept)
    : m_hTarget(hTarget), m_rcArea(rcArea)
{
    Begin(kept);
}

void CMemoryDC::Begin(CBitmap& bitmap)
{
    if (m_rcArea.IsRectEmpty()) ::GetClipBox(m_hTarget, &m_rcArea);
    CDC* pTarget = CDC::FromHandle(m_hTarget);
    CreateCompatibleDC(pTarget);
    // The bitmap reaches from the origin to the area's far corner, so the
    // off-screen context draws at the target's coordinates.
    m_hOldBitmap = SelectKeptBitmap(*this, pTarget, bitmap, m_rcArea.right, m_rcArea.bottom);
    // Only the area itself is copied back: keep drawing out of the bands
    // above it and to its left.
    if (m_rcArea.top > 0) ExcludeClipRect(0, 0, m_rcArea.right, m_rcArea.top);
    if (m_rcArea.left > 0) ExcludeClipRect(0, m_rcArea.top, m_rcArea.left, m_rcArea.bottom);
}

CMemoryDC::~CMemoryDC()
{
    ::BitBlt(m_hTarget, m_rcArea.left, m_rcArea.top, m_rcArea.Width(), m_rcArea.Height(),
             GetSafeHdc(), m_rcArea.left, m_rcArea.top, SRCCOPY);
    if (m_hOldBitmap) SelectObject(m_hOldBitmap);
    // A kept bitmap stays with its owner.
    m_bitmap.DeleteObject();
    DeleteDC();
}
