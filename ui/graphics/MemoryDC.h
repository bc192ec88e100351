// Flicker-free painting: everything is drawn into an off-screen bitmap that
// uses the target's own coordinates, and copied to the target in one step
// when the object goes away.
#pragma once

#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"

// Selects into the memory context dc a bitmap compatible with pTarget, at
// least cx by cy pixels, that the caller keeps between paints instead of a
// new one each time: a view that paints often then maps fresh memory only
// when it grows. The bitmap is made (again) when it is missing, of another
// depth or too small, at the largest size asked for so far, and cleared to
// black otherwise, so drawing starts from what a new bitmap holds. Call it
// before dc gets a mapping. Returns the bitmap dc held, or null when no
// bitmap could be made (nothing is selected then).
HBITMAP SelectKeptBitmap(CDC& dc, CDC* pTarget, CBitmap& bitmap, int cx, int cy);

class CMemoryDC : public CDC
{
public:
    // An empty rectangle stands for the target's clip box.
    CMemoryDC(HDC hTarget, const RECT& rcArea);
    // Draws into a bitmap the caller keeps between paints (SelectKeptBitmap).
    CMemoryDC(HDC hTarget, const RECT& rcArea, CBitmap& kept);
    ~CMemoryDC() override;

    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    const CRect& GetArea() const { return m_rcArea; }

private:
    void Begin(CBitmap& bitmap);

    CBitmap m_bitmap;
    HDC m_hTarget = nullptr;
    CRect m_rcArea;
    HBITMAP m_hOldBitmap = nullptr;
};
