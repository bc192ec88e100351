// The designer's arithmetic.
#include "forms/FormDesignGeometry.h"

#include <algorithm>

// Computes new positions and sizes for the form designer from the values passed in, keeping no
// state and leaving the arguments unchanged. SnapRectToGrid builds on SnapToStep; the aligning,
// centring and spacing functions stand alone, and the caller applies what they return.
int SnapToStep(int nValue, int nStep)
{
    // A step of zero or less means no grid, and would otherwise break the remainder below.
    if (nStep <= 0) return nValue;
    int nRem = nValue % nStep;
    // The remainder takes the sign of the value in C++: -7 % 5 is -2, made 3 here, so nDown is -10
    // and the result -5.
    if (nRem < 0) nRem += nStep;
    const int nDown = nValue - nRem;
    return nRem * 2 <= nStep ? nDown : nDown + nStep;
}

CRect SnapRectToGrid(const CRect& rc, int nStepX, int nStepY)
{
    CRect r = rc;
    r.OffsetRect(SnapToStep(r.left, nStepX) - r.left, SnapToStep(r.top, nStepY) - r.top);
    // The edges are snapped after the move, so the size can change: with step 5, 7..20 moves to
    // 5..18 and ends as 5..20.
    r.right = SnapToStep(r.right, nStepX);
    r.bottom = SnapToStep(r.bottom, nStepY);
    return r;
}

CRect AlignRectTo(unsigned nCommand, const CRect& rcRef, const CRect& rcMarked)
{
    const int w = rcMarked.Width(), h = rcMarked.Height();
    const int x = rcMarked.left, y = rcMarked.top;
    switch (nCommand)
    {
    case kDesignAlignLeft:
        return CRect(rcRef.left, y, rcRef.left + w, y + h);
    case kDesignAlignRight:
        return CRect(rcRef.right - w, y, rcRef.right, y + h);
    case kDesignAlignTop:
        return CRect(x, rcRef.top, x + w, rcRef.top + h);
    case kDesignAlignBottom:
        return CRect(x, rcRef.bottom - h, x + w, rcRef.bottom);
    case kDesignSameSize:
        return CRect(x, y, x + rcRef.Width(), y + rcRef.Height());
    case kDesignSameWidth:
        return CRect(x, y, x + rcRef.Width(), y + h);
    case kDesignSameHeight:
        return CRect(x, y, x + w, y + rcRef.Height());
    // The centring and spacing commands also end here, as one reference rectangle is not enough to
    // work them out.
    default:
        return rcMarked;
    }
}

CSize CenterShift(const CRect& rcBox, const CRect& rcClient, bool bHorz, bool bVert)
{
    CSize shift(0, 0);
    // Takes the client area to start at 0: a box at 10..110 in a width of 300 gets 100 - 10 = 90
    // and lands at 100..200.
    if (bHorz) shift.cx = (rcClient.Width() - rcBox.Width()) / 2 - rcBox.left;
    if (bVert) shift.cy = (rcClient.Height() - rcBox.Height()) / 2 - rcBox.top;
    return shift;
}

std::vector<CRect> SpaceEvenlyRects(const std::vector<CRect>& rects, bool bHorz)
{
    std::vector<CRect> result = rects;
    // Without an inner rectangle there is nothing to move; this also keeps front() and back() off
    // an empty list.
    if (rects.size() < 3) return result;
    auto key = [&](size_t i) { return bHorz ? rects[i].left : rects[i].top; };
    // Insertion after every entry whose key is not greater: a stable order.
    std::vector<size_t> order;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        auto it = order.begin();
        while (it != order.end() && key(*it) <= key(i))
            ++it;
        order.insert(it, i);
    }
    const size_t n = order.size();
    const CRect& first = rects[order.front()];
    const CRect& last = rects[order.back()];
    const int nSpan = bHorz ? last.left - first.right : last.top - first.bottom;
    int nSum = 0;
    for (size_t k = 1; k + 1 < n; ++k)
        nSum += bHorz ? rects[order[k]].Width() : rects[order[k]].Height();
    // For 0..10, 20..40 and 90..100 the span is 80, the inner sum 20 and the gap 30. The gap is
    // negative when the inner rectangles do not fit, and they then overlap.
    const int nGap =
        static_cast<int>(static_cast<double>(nSpan - nSum) / static_cast<double>(n - 1) + 0.5);
    for (size_t k = 1; k + 1 < n; ++k)
    {
        // Read from result, not rects, because the previous rectangle has already moved; the last
        // one stays put and its gap absorbs the rounding.
        const CRect& prev = result[order[k - 1]];
        CRect& r = result[order[k]];
        if (bHorz)
            r.OffsetRect(prev.right + nGap - r.left, 0);
        else
            r.OffsetRect(0, prev.bottom + nGap - r.top);
    }
    return result;
}
