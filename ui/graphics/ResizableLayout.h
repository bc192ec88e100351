// CResizableLayout: keeps the child windows of a window at places given by
// anchor rules and moves them all at once, in one deferred-positioning
// batch, when the window changes size. It is a second base beside a window
// class (CResizableView is the one the program uses).
//
// An anchor names one corner of the child (its alignment) and four texts:
// the corner's x and y and the child's width and height. Each text is a
// number of pixels, or with a trailing "%" a percentage of the layout
// area's width (x, width) or height (y, height); the form engine writes
// percentages as "%.4f%", so a form laid out once scales with its window.
//
// Below the minimum size (640 x 420 unless the owner changes it) the
// children keep the places they had; the very first arrangement always
// runs. The layout never owns or destroys the child windows.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include "platform/win/framework/Wnd.h"

// Which corner of the child an anchor's position names.
enum LayoutAlignment
{
    kAlignTopLeft = 0, // 0 and 1 both name the top-left corner
    kAlignTopLeftToo = 1,
    kAlignTopRight = 2,
    kAlignBottomLeft = 3,
    kAlignBottomRight = 4
};

struct LayoutAnchor
{
    HWND hWnd = nullptr;
    int nHookId = 0;       // always 0
    BOOL bListBox = FALSE; // the child's class is exactly "ListBox"
    // The child needs a full repaint when it is resized: taken from
    // NeedsRepaintOnResize when the anchor is set, recomputed for list boxes
    // on every move.
    BOOL bRepaint = FALSE;
    int nAlignment = kAlignTopLeft;
    CString strX;
    CString strY;
    CString strWidth;
    CString strHeight;
};

class CResizableLayout
{
public:
    CResizableLayout();
    virtual ~CResizableLayout();
    CResizableLayout(const CResizableLayout&) = delete;
    CResizableLayout& operator=(const CResizableLayout&) = delete;

    // Appends an anchor for the child; nothing moves until ArrangeLayout.
    // A group box ("Button" of type BS_GROUPBOX) gets WS_CLIPSIBLINGS, so
    // that it does not paint over the controls placed inside it.
    void AddAnchor(HWND hWnd, int nAlignment, const CString& strX, const CString& strY,
                   const CString& strWidth, const CString& strHeight);
    // Replaces every field of the child's anchor with the new values; does
    // nothing when the child has no anchor.
    void AddAnchorFromRect(HWND hWnd, int nAlignment, const CString& strX, const CString& strY,
                           const CString& strWidth, const CString& strHeight);
    // Removes the child's first anchor; does nothing when it has none.
    void RemoveAnchor(HWND hWnd);
    // Moves every anchored child to the place its anchor gives in the
    // current layout area, all in one batch. Stops without moving anything
    // when the layout window's client area is empty, or (after the first
    // arrangement) when it is at or below the minimum size in either
    // direction.
    void ArrangeLayout();

    // The rectangle the anchor gives in the current layout area. An
    // alignment outside 0 to 4 is placed as the top-left corner.
    CRect CalcAnchorRect(const LayoutAnchor& anchor);

    // Whether the parent may leave the child's area out when it paints its
    // own background; decided by the child's class name and type.
    virtual BOOL CanClipChild(HWND hWnd);
    // Whether the child must be repainted whole when it changes size.
    virtual BOOL NeedsRepaintOnResize(HWND hWnd);
    // The area the positions are relative to: the layout window's client
    // rectangle.
    virtual void GetLayoutArea(CRect& rc);
    // A hook for subclasses that place an anchor themselves; the base
    // places none (FALSE).
    virtual BOOL ArrangeCallback(LayoutAnchor& anchor);
    // A last say over where ArrangeLayout puts a child: the rectangle its
    // anchor gave, which the override may change. The base keeps it.
    virtual void AdjustAnchorRect(const LayoutAnchor& anchor, CRect& rc);
    // The window whose children are laid out.
    virtual CWnd* GetLayoutWnd() = 0;

    // A position text as a value: pixels, or with a trailing "%" that
    // percentage of nExtent; rounded half up. A text that does not start
    // with a number is 0.
    static int AnchorValue(const CString& strText, int nExtent);

    const CArray<LayoutAnchor, const LayoutAnchor&>& Anchors() const { return m_arrAnchors; }

    int m_nMinWidth = 640;
    int m_nMinHeight = 420;
    BOOL m_bArranged = FALSE;
    // Set when the owning view has had its initial update; the view's size
    // handler arranges only from then on.
    BOOL m_bReady = FALSE;

protected:
    // The index of the child's first anchor, or -1.
    int FindAnchor(HWND hWnd) const;
    // Fills the anchor's fields (flags from the child's class and style).
    void FillAnchor(LayoutAnchor& anchor, HWND hWnd, int nAlignment, const CString& strX,
                    const CString& strY, const CString& strWidth, const CString& strHeight);

    CArray<LayoutAnchor, const LayoutAnchor&> m_arrAnchors;
    int m_nAnchorCount = 0;
};
