// Flicker-free painting: everything is drawn into an off-screen bitmap that
// uses the target's own coordinates, and copied to the target in one step
// when the object goes away.
#pragma once

#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"

class CMemoryDC : public CDC
{
public:
    // An empty rectangle stands for the target's clip box.
    CMemoryDC(HDC hTarget, const RECT& rcArea);
    ~CMemoryDC() override;

    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    const CRect& GetArea() const { return m_rcArea; }

private:
    CBitmap m_bitmap;
    HDC m_hTarget = nullptr;
    CRect m_rcArea;
    HBITMAP m_hOldBitmap = nullptr;
};
