// CDockContext: the drag of a dockable bar. StartDrag takes the mouse and
// shows where the bar would go: a rectangle of the bar's docked shape over
// a dock bar that accepts it, or of its floating shape elsewhere (Ctrl
// forces floating). The rectangle is drawn by inverting a halftone pattern
// (PATINVERT), so it shows on any background and is erased by drawing it
// again; with the theme's full-window drag a floating bar's frame moves
// with the mouse instead while it is not over a dock bar. Releasing the button docks or floats the
// bar; Esc, the right button or losing the capture cancels.
#pragma once

#include "platform/win/wm/Geometry.h"
#include "platform/win/wm/WinTypes.h"

class CControlBar;
class CDockBar;
class CFrameWnd;
class CDC;

class CDockContext
{
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext() = default;
    CDockContext(const CDockContext&) = delete;
    CDockContext& operator=(const CDockContext&) = delete;

    // Runs the drag from pt (screen coordinates) until it ends.
    virtual void StartDrag(CPoint pt);
    // Floats a docked bar, docks a floating one where it was last.
    virtual void ToggleDocking();

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    DWORD m_dwDockStyle = 0;     // the sides the bar accepts
    DWORD m_dwOverDockStyle = 0; // the side under the mouse now; 0 floating
    BOOL m_bDragging = FALSE;
    BOOL m_bForceFrame = FALSE; // Ctrl held: float whatever is under the mouse
    BOOL m_bFullDrag = FALSE;   // the theme drags whole windows
    CPoint m_ptLast;
    CRect m_rectLast; // the rectangle on the screen now
    CRect m_rectDragHorz, m_rectDragVert, m_rectFrameDragHorz;
    // Where the bar docked last, for ToggleDocking.
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    CPoint m_ptMRUFloatPos;

protected:
    // How much smaller than a floating frame around the bar's floating size
    // the floating drag rectangle is, on each side: 0 here; a bar whose own
    // frame takes room inside the floating frame says how much.
    virtual int FloatingFrameInset() const { return 0; }
    // The start of every drag: the frame, the sides, the theme's drag
    // setting; marks the drag as running.
    void InitLoop();
    // The dock test, the capture and the drag's own loop, from the three
    // rectangles already set; returns when the drag has ended.
    void TrackLoop();
    // Moves rect the shortest way so that it holds pt.
    static void MoveToHold(CRect& rect, CPoint pt);

    void Move(CPoint pt);
    // Docks or floats the bar where the rectangle shows.
    void EndDrag();
    void CancelLoop();
    // Draws the rectangle (or erases the one shown).
    void DrawFocusRect(BOOL bRemoveRect = FALSE);
    // The dock bar under the rectangle that takes the bar; null to float.
    CDockBar* GetDockBar(DWORD dwOverDockStyle) const;
    DWORD CanDock();
    // With the theme's full-window drag a floating bar's frame moves with
    // the mouse while no dock bar would take it.
    BOOL FollowsMouse() const;

    BOOL m_bRectShown = FALSE;
};

// The brush of alternate dots that drag outlines and drag lines are
// inverted with (PATINVERT): it shows on any background, and inverting
// again erases it. Made once; never deleted.
HBRUSH AfxGetHalftoneBrush();
