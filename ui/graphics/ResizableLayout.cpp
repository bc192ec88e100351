// CResizableLayout: the anchor table, the placement rules and the class
// rules for clipping and repainting.
#include "ui/graphics/ResizableLayout.h"

#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowPos.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{

// Longest class name read from a child.
constexpr int kMaxClassName = 260;
// The low five style bits hold a static's or a button's type.
constexpr DWORD kTypeMask = 0x1F;
// Values beyond this many pixels are cut to it: no window is that large,
// and the cut keeps a wild text from overflowing the conversion to int.
constexpr double kMaxPixels = 1.0e8;

CString ClassNameOf(HWND hWnd)
{
    // The buffer starts zeroed, so if GetClassName fails the name is empty and matches none of the
    // window classes tested here.
    char szClass[kMaxClassName + 1] = {};
    ::GetClassName(hWnd, szClass, kMaxClassName);
    return CString(szClass);
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE));
}

// The number a text starts with, read as a single-precision number in the
// C locale (blanks and a plus sign before it are allowed); 0 when the text
// does not start with a number.
float LeadingNumber(const CString& strText)
{
    const char* p = strText.GetString();
    const char* end = p + strText.GetLength();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+') ++p;
    float value = 0.0f;
    // Text after the number is ignored, which lets "50%" read as 50. from_chars takes no plus
    // sign, so it was skipped above, but it does accept "inf" and "nan", which the finite check
    // turns into 0.
    const auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0f;
    return value;
}

} // namespace

CResizableLayout::CResizableLayout() = default;

CResizableLayout::~CResizableLayout() = default;

int CResizableLayout::AnchorValue(const CString& strText, int nExtent)
{
    double value = LeadingNumber(strText);
    const int nLength = strText.GetLength();
    if (nLength > 0 && strText[nLength - 1] == '%') value = value * 0.01 * nExtent;
    value += 0.5;
    if (value > kMaxPixels) value = kMaxPixels;
    if (value < -kMaxPixels) value = -kMaxPixels;
    return static_cast<int>(value); // toward zero
}

// Shared by adding and updating, so both derive the class-dependent flags afresh from the window
// as it is now. The style must be set before the call, because later changes to it are not
// noticed.
void CResizableLayout::FillAnchor(LayoutAnchor& anchor, HWND hWnd, int nAlignment,
                                  const CString& strX, const CString& strY, const CString& strWidth,
                                  const CString& strHeight)
{
    const CString strClass = ClassNameOf(hWnd);
    const DWORD dwStyle = StyleOf(hWnd);
    // A group box overlaps the controls it frames; clipping siblings keeps it from painting over
    // them.
    if (strClass == WC_BUTTON && (dwStyle & kTypeMask) == BS_GROUPBOX)
        ::SetWindowLong(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle | WS_CLIPSIBLINGS));

    anchor.hWnd = hWnd;
    anchor.nHookId = 0;
    anchor.bListBox = strClass == WC_LISTBOX ? TRUE : FALSE;
    anchor.bRepaint = NeedsRepaintOnResize(hWnd);
    anchor.nAlignment = nAlignment;
    anchor.strX = strX;
    anchor.strY = strY;
    anchor.strWidth = strWidth;
    anchor.strHeight = strHeight;
}

// Does not look for an earlier entry: a window added twice has two entries, and FindAnchor returns
// the first. To change an existing anchor, use AddAnchorFromRect.
void CResizableLayout::AddAnchor(HWND hWnd, int nAlignment, const CString& strX,
                                 const CString& strY, const CString& strWidth,
                                 const CString& strHeight)
{
    LayoutAnchor anchor;
    FillAnchor(anchor, hWnd, nAlignment, strX, strY, strWidth, strHeight);
    m_arrAnchors.SetAtGrow(m_nAnchorCount, anchor);
    ++m_nAnchorCount;
}

// Updates an existing anchor in place and keeps its position in the table; a window without an
// anchor is ignored.
void CResizableLayout::AddAnchorFromRect(HWND hWnd, int nAlignment, const CString& strX,
                                         const CString& strY, const CString& strWidth,
                                         const CString& strHeight)
{
    const int nIndex = FindAnchor(hWnd);
    if (nIndex < 0) return;
    FillAnchor(m_arrAnchors[nIndex], hWnd, nAlignment, strX, strY, strWidth, strHeight);
}

void CResizableLayout::RemoveAnchor(HWND hWnd)
{
    const int nIndex = FindAnchor(hWnd);
    if (nIndex < 0) return;
    // Later entries move down by one, so the live entries stay at 0 to m_nAnchorCount - 1. Both
    // the array and the count have to change together.
    m_arrAnchors.RemoveAt(nIndex);
    --m_nAnchorCount;
}

int CResizableLayout::FindAnchor(HWND hWnd) const
{
    for (int i = 0; i < m_nAnchorCount; ++i)
        if (m_arrAnchors[i].hWnd == hWnd) return i;
    return -1;
}

// Works out each child's new rectangle from its anchor and moves those that differ, as one
// deferred batch so that they change place together. An empty client area, as a minimized window
// has, is left alone.
void CResizableLayout::ArrangeLayout()
{
    CWnd* pLayoutWnd = GetLayoutWnd();
    if (!pLayoutWnd || !pLayoutWnd->GetSafeHwnd()) return;
    CRect rcClient;
    pLayoutWnd->GetClientRect(&rcClient);
    if (rcClient.Width() == 0 && rcClient.Height() == 0) return;
    // The first pass runs at any size; after that, a client area at or below either minimum keeps
    // the last arrangement.
    if (m_bArranged && (m_nMinWidth >= rcClient.Width() || m_nMinHeight >= rcClient.Height()))
        return;
    m_bArranged = TRUE;

    HDWP hdwp = ::BeginDeferWindowPos(m_nAnchorCount);
    for (int i = 0; i < m_nAnchorCount; ++i)
    {
        LayoutAnchor& anchor = m_arrAnchors[i];
        CRect rcOld;
        ::GetWindowRect(anchor.hWnd, &rcOld);
        // The old rectangle arrives in screen coordinates and must be in the parent's client
        // coordinates to compare with rcNew and to serve the move.
        pLayoutWnd->ScreenToClient(&rcOld);
        CRect rcNew = CalcAnchorRect(anchor);
        AdjustAnchorRect(anchor, rcNew);
        if (rcNew == rcOld) continue;

        if (anchor.bListBox)
        {
            // A list box scrolled sideways must repaint whole when the new
            // width would show past the end of its lines.
            const int nLimit =
                static_cast<int>(::SendMessage(anchor.hWnd, LB_GETHORIZONTALEXTENT, 0, 0));
            const int nPos = ::GetScrollPos(anchor.hWnd, SB_HORZ);
            anchor.bRepaint =
                nLimit > 0 && nLimit + rcOld.Width() - rcNew.Width() < nPos ? TRUE : FALSE;
        }

        UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        // Dropping the old pixels makes the child repaint whole instead of reusing its former
        // image.
        if (anchor.bRepaint) nFlags |= SWP_NOCOPYBITS;
        if (rcNew.TopLeft() == rcOld.TopLeft()) nFlags |= SWP_NOMOVE;
        if (rcNew.Size() == rcOld.Size()) nFlags |= SWP_NOSIZE;
        hdwp = ::DeferWindowPos(hdwp, anchor.hWnd, nullptr, rcNew.left, rcNew.top, rcNew.Width(),
                                rcNew.Height(), nFlags);
    }
    ::EndDeferWindowPos(hdwp);
}

// The alignment says which corner of the child x and y fix. In an area 400 by 300, top right with
// x "100%", y "10", width "80" and height "20" gives left 320, top 10, right 400, bottom 30.
CRect CResizableLayout::CalcAnchorRect(const LayoutAnchor& anchor)
{
    CRect rcArea;
    GetLayoutArea(rcArea);
    const int x = AnchorValue(anchor.strX, rcArea.Width());
    const int y = AnchorValue(anchor.strY, rcArea.Height());
    const int w = AnchorValue(anchor.strWidth, rcArea.Width());
    const int h = AnchorValue(anchor.strHeight, rcArea.Height());

    CRect rc;
    switch (anchor.nAlignment)
    {
    case kAlignTopRight:
        rc.SetRect(x - w, y, x, y + h);
        break;
    case kAlignBottomLeft:
        rc.SetRect(x, y - h, x + w, y);
        break;
    case kAlignBottomRight:
        rc.SetRect(x - w, y - h, x, y);
        break;
    default: // 0, 1 and any value the form engine never writes
        rc.SetRect(x, y, x + w, y + h);
        break;
    }
    // Percentages were taken from the area's size alone, so its origin is added last. For a plain
    // client area that origin is 0, 0.
    rc.OffsetRect(rcArea.left, rcArea.top);
    return rc;
}

// Tells whether a resized child must be redrawn whole; only statics can need it here. List boxes
// get their answer in ArrangeLayout, on each pass that changes their rectangle.
BOOL CResizableLayout::NeedsRepaintOnResize(HWND hWnd)
{
    if (ClassNameOf(hWnd) != WC_STATIC) return FALSE;
    const DWORD dwStyle = StyleOf(hWnd);
    switch (dwStyle & kTypeMask)
    {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_BITMAP:
    case SS_ENHMETAFILE:
        return TRUE; // their contents follow the size
    case SS_ICON:
    case SS_SIMPLE:
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
        return FALSE;
    default:
        // For the remaining types, centred content shifts with the size, so old pixels would be
        // left in the wrong place.
        return (dwStyle & SS_CENTERIMAGE) ? TRUE : FALSE;
    }
}

// TRUE means the parent may leave the child's area out when it paints its background. That holds
// only for children that cover their whole area themselves, so a group box or a transparent
// toolbar gets FALSE.
BOOL CResizableLayout::CanClipChild(HWND hWnd)
{
    const CString strClass = ClassNameOf(hWnd);
    const DWORD dwStyle = StyleOf(hWnd);
    const DWORD dwType = dwStyle & kTypeMask;
    if (strClass == TOOLBARCLASSNAME) return (dwStyle & TBSTYLE_TRANSPARENT) ? FALSE : TRUE;
    if (strClass == WC_BUTTON) return dwType == BS_GROUPBOX ? FALSE : TRUE;
    if (strClass != WC_STATIC) return TRUE;
    // Statics that draw through to the parent's background cannot be left
    // out of it.
    if (dwType <= SS_RIGHT || (dwType >= 7 && dwType <= 13) || dwType > 17) return FALSE;
    // A centred image may be smaller than its control, and the parent's background then has to
    // fill the rest.
    if (dwType == SS_ICON || dwType == SS_ENHMETAFILE)
        return (dwStyle & SS_CENTERIMAGE) ? FALSE : TRUE;
    return TRUE;
}

void CResizableLayout::GetLayoutArea(CRect& rc)
{
    // Without a window the area stays empty, so every percentage comes to 0.
    rc.SetRectEmpty();
    CWnd* pWnd = GetLayoutWnd();
    if (pWnd && pWnd->GetSafeHwnd()) pWnd->GetClientRect(&rc);
}

// ArrangeLayout passes each rectangle through here before comparing it with the old one; the empty
// body keeps what CalcAnchorRect worked out.
void CResizableLayout::AdjustAnchorRect(const LayoutAnchor&, CRect&) {}

BOOL CResizableLayout::ArrangeCallback(LayoutAnchor&)
{
    return FALSE;
}
