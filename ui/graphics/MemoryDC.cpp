#include "ui/graphics/MemoryDC.h"

CMemoryDC::CMemoryDC(HDC hTarget, const RECT& rcArea) : m_hTarget(hTarget), m_rcArea(rcArea)
{
    if (m_rcArea.IsRectEmpty()) ::GetClipBox(hTarget, &m_rcArea);
    CDC* pTarget = CDC::FromHandle(hTarget);
    CreateCompatibleDC(pTarget);
    // The bitmap reaches from the origin to the area's far corner, so the
    // off-screen context draws at the target's coordinates.
    m_bitmap.CreateCompatibleBitmap(pTarget, m_rcArea.right, m_rcArea.bottom);
    m_hOldBitmap = static_cast<HBITMAP>(SelectObject(m_bitmap.GetSafeHandle()));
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
    m_bitmap.DeleteObject();
    DeleteDC();
}
