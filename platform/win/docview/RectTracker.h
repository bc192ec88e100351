// CRectTracker: a rectangle the user moves and resizes with the mouse, or
// draws from scratch (rubber band). Its eight handles are numbered 0 top
// left, 1 top right, 2 bottom right, 3 bottom left, 4 top, 5 right,
// 6 bottom, 7 left; 8 is the inside. Track and TrackRubberBand run their
// own loop with the mouse captured until the button goes up (the new
// rectangle is kept) or Esc or the right button cancels (the old one comes
// back); the rectangle being dragged is shown inverted on the window.
#pragma once

#include "platform/win/wm/Geometry.h"
#include "platform/win/wm/WinTypes.h"

class CDC;
class CWnd;

class CRectTracker
{
public:
    enum StyleFlags
    {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32
    };
    enum TrackerHit
    {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8
    };

    CRectTracker();
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);
    virtual ~CRectTracker() = default;

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;       // the smallest the rectangle may be made (default twice a handle)
    int m_nHandleSize = 6; // pixels

    // The border, the hatching and the handles the style asks for.
    void Draw(CDC* pDC) const;
    // The rectangle with everything Draw paints (handles outside included).
    void GetTrueRect(LPRECT lpTrueRect) const;
    // Sets the sizing cursor of the part under the mouse when nHitTest is
    // HTCLIENT and the mouse is on the tracker; FALSE otherwise.
    BOOL SetCursor(CWnd* pWnd, UINT nHitTest) const;
    // Moves or resizes from a press at point (client coordinates of pWnd)
    // on the tracker. TRUE when the rectangle changed.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);
    // Draws a new rectangle from point. TRUE when one was drawn.
    BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);
    // The handle (0-7), 8 inside, or -1.
    int HitTest(CPoint point) const;
    // The handle that stands for nHandle once an inverted rectangle is
    // normalised.
    int NormalizeHit(int nHandle) const;

    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
    // Keeps the rectangle at m_sizeMin (and the right way round unless
    // inversion is allowed) while handle nHandle moves.
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    // After every change while tracking; rectOld is the rectangle before.
    virtual void OnChangedRect(const CRect& rectOld);
    // Bit n set: handle n is shown and hit. Corners always; the middle of
    // a side only when the side is long enough for three handles.
    virtual UINT GetHandleMask() const;

protected:
    virtual int GetHandleSize(LPCRECT lpRect = nullptr) const;
    BOOL TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo);
    void GetHandleRect(int nHandle, CRect* pHandleRect) const;
    int HitTestHandles(CPoint point) const;

    BOOL m_bAllowInvert = FALSE;
    BOOL m_bErase = FALSE;      // DrawTrackerRect is erasing
    BOOL m_bFinalErase = FALSE; // ... for the last time
};
