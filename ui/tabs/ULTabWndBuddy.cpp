// CULTabWndBuddy: tab list, layout and shortening, painting, tooltips,
// mouse and keys.
#include "ui/tabs/ULTabWndBuddy.h"

#include "ui/app/LookData.h"

#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/Cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// Keeps the list of tabs, lays them out along one side of the pages, paints them and turns mouse
// and keys into activations. RecalcLayout is the centre: from the client size, the texts and the
// icon size it computes each tab's m_rect, and painting, hit tests and tooltips rely on that
// rectangle, so a change to the tabs has to be followed by a layout and an invalidation.
// SetActiveTab updates the state first and then tells the parent with a synchronous message, which
// may call back into the strip. Create must come before any measuring, since it makes the window
// and the fonts.
const CString kEllipsis = "...";

constexpr DWORD kPositionBits = ULTS_BOTTOM | ULTS_TOP | ULTS_LEFT | ULTS_RIGHT;

// The angle is in tenths of a degree, counted anticlockwise: 900 makes the text read upwards, -900
// downwards.
int Escapement(DWORD dwStyle)
{
    if (dwStyle & ULTS_LEFT) return 900;
    if (dwStyle & ULTS_RIGHT) return -900;
    return 0;
}

// Maps a point given along the tab (u from its leading end) and across it
// (v from the side away from the pages) to client coordinates, so one
// outline serves all four positions.
struct TabFrame
{
    CRect rc;
    DWORD position;

    // The -1 is needed because a rectangle's right and bottom edges lie outside it. For a tab of
    // (10, 5)-(81, 30), At(0, 0) is (10, 5) with the tabs on top and (10, 29) with the tabs below.
    POINT At(int u, int v) const
    {
        if (position & ULTS_TOP) return {rc.left + u, rc.top + v};
        if (position & ULTS_BOTTOM) return {rc.left + u, rc.bottom - 1 - v};
        if (position & ULTS_LEFT) return {rc.left + v, rc.top + u};
        return {rc.right - 1 - v, rc.top + u};
    }
    bool Horizontal() const { return (position & (ULTS_TOP | ULTS_BOTTOM)) != 0; }
    int Length() const { return Horizontal() ? rc.Width() : rc.Height(); }
    int Thickness() const { return Horizontal() ? rc.Height() : rc.Width(); }
};

// LineTo leaves out its end point, so a stroke stops one pixel short of (u2, v2) and the next
// stroke, starting there, fills it in.
void Line(CDC* pDC, const TabFrame& f, int u1, int v1, int u2, int v2)
{
    pDC->MoveTo(f.At(u1, v1));
    pDC->LineTo(f.At(u2, v2));
}

} // namespace

IMPLEMENT_DYNAMIC(CULTabCtrlObject, CObject)

BOOL CULTabCtrlObject::HitTest(POINT pt) const
{
    // The right and bottom edges do not count, and a point in the gap between two tabs belongs to
    // neither.
    return m_rect.PtInRect(pt);
}

IMPLEMENT_DYNAMIC(CULTabWndBuddy, CWnd)

BEGIN_MESSAGE_MAP(CULTabWndBuddy, CWnd)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_SYSCOLORCHANGE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CULTabWndBuddy::CULTabWndBuddy()
{
    const CLookData& look = GetLookData();
    m_crActiveText = ::GetSysColor(COLOR_BTNTEXT);
    m_crText = ::GetSysColor(COLOR_BTNTEXT);
    m_crStripBack = look.m_crBtnFace;
    m_crBack = look.m_crBtnFace;
    // The inactive tabs are a tenth darker than button face: a grey of 240 becomes 216. The
    // brushes are made from these colours later, in CreateGdiObjects.
    m_crFace = ShadeColor(::GetSysColor(COLOR_BTNFACE), -10, 0);
}

CULTabWndBuddy::~CULTabWndBuddy()
{
    // Frees the tabs of a strip that never got a window. After WM_DESTROY the list is already
    // empty, so nothing is deleted twice.
    for (INT_PTR i = 0; i < m_tabs.GetSize(); ++i)
        delete static_cast<CULTabCtrlObject*>(m_tabs[i]);
    m_tabs.RemoveAll();
}

// ---------------------------------------------------------------------------
// Creation and drawing objects

BOOL CULTabWndBuddy::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    // The ULTS position bits become part of the window style, where layout and painting read them
    // with GetStyle. CS_DBLCLKS above is what makes Windows send double clicks to the strip.
    if (!CWnd::Create(lpszClass, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    m_hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // Needs dwStyle for the direction of the fonts, and the window itself for EnableToolTips.
    CreateGdiObjects(dwStyle);
    return TRUE;
}

void CULTabWndBuddy::SetTabData(int nIndex, DWORD dwData)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    // Unlike the other setters, which ignore an index out of range, this one throws.
    if (!pTab) AfxThrowNotSupportedException();
    pTab->m_dwData = dwData;
}

// Can be run again: each object is deleted before it is made anew. The two fonts differ only in
// weight, and both are turned to suit the position given in dwStyle.
void CULTabWndBuddy::CreateGdiObjects(DWORD dwStyle)
{
    m_fontActive.DeleteObject();
    m_fontNormal.DeleteObject();
    LOGFONT lf{};
    // A negative height asks for the size of the characters themselves, without the internal
    // leading.
    lf.lfHeight = -16;
    lf.lfEscapement = Escapement(dwStyle);
    lf.lfOrientation = lf.lfEscapement;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FF_SWISS;
    // The interface's one sans (mapped by the font system), not a narrow face.
    std::strncpy(lf.lfFaceName, "SystemFont", LF_FACESIZE - 1);
    lf.lfWeight = FW_NORMAL;
    m_fontNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_SEMIBOLD;
    m_fontActive.CreateFontIndirect(&lf);

    m_penActive.DeleteObject();
    m_penNormal.DeleteObject();
    m_penActive.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_penNormal.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CreatePens();
    m_brushActive.DeleteObject();
    m_brushNormal.DeleteObject();
    m_brushActive.CreateSolidBrush(m_crBack);
    m_brushNormal.CreateSolidBrush(m_crFace);
    EnableToolTips(TRUE);
}

// Separate from CreateGdiObjects so that OnSysColorChange can remake these two pens alone.
void CULTabWndBuddy::CreatePens()
{
    const CLookData& look = GetLookData();
    m_penShadow.DeleteObject();
    m_penHilite.DeleteObject();
    m_penShadow.CreatePen(PS_SOLID, 1, look.m_crBtnShadow);
    m_penHilite.CreatePen(PS_SOLID, 1, look.m_crBtnHilite);
}

void CULTabWndBuddy::DeleteGdiObjects()
{
    m_fontActive.DeleteObject();
    m_fontNormal.DeleteObject();
    m_brushActive.DeleteObject();
    m_brushNormal.DeleteObject();
    m_penActive.DeleteObject();
    m_penNormal.DeleteObject();
    m_penShadow.DeleteObject();
    m_penHilite.DeleteObject();
}

CULTabCtrlObject* CULTabWndBuddy::NewTabObject()
{
    // Tabs are deleted in DeleteTab, OnDestroy and the destructor with plain delete, so they must
    // be allocated with new.
    return new CULTabCtrlObject;
}

// ---------------------------------------------------------------------------
// Tabs

CULTabCtrlObject* CULTabWndBuddy::GetTab(int nIndex) const
{
    // This is the one range check: the other methods pass their index here and treat null as no
    // such tab.
    if (nIndex < 0 || nIndex >= GetTabCount()) return nullptr;
    return static_cast<CULTabCtrlObject*>(m_tabs[nIndex]);
}

// Each output pointer may be null. The text is the full one, not the shortened one on display, and
// on FALSE nothing is written.
BOOL CULTabWndBuddy::GetTabInfo(int nIndex, CString* pText, BOOL* pSelected, CWnd** ppPage,
                                DWORD* pData) const
{
    const CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return FALSE;
    if (pText) *pText = pTab->m_strFullText;
    if (pSelected) *pSelected = pTab->m_bSelected;
    if (ppPage) *ppPage = pTab->m_pPage;
    if (pData) *pData = pTab->m_dwData;
    return TRUE;
}

BOOL CULTabWndBuddy::FindTab(const CWnd* pPage, int* pIndex) const
{
    BOOL bFound = FALSE;
    // The scan does not stop at the first match, so a page used by several tabs gives the index of
    // the last one. Without a match *pIndex keeps its value.
    for (int i = 0; i < GetTabCount(); ++i)
        if (GetTab(i)->m_pPage == pPage)
        {
            if (pIndex) *pIndex = i;
            bFound = TRUE;
        }
    return bFound;
}

BOOL CULTabWndBuddy::GetActiveTab(int* pIndex) const
{
    // The index is written even when FALSE is returned and may then name a tab that is no longer
    // active, so a caller has to look at the result as well.
    if (pIndex) *pIndex = m_nActive;
    return m_bHasActive;
}

BOOL CULTabWndBuddy::HitTestTab(int nIndex, POINT pt) const
{
    const CULTabCtrlObject* pTab = GetTab(nIndex);
    // A disabled tab is never hit, so the mouse cannot activate it.
    return pTab && pTab->m_bEnabled && pTab->HitTest(pt);
}

// The index is not used: the whole strip is laid out again. SetActiveTab relies on this to raise
// the new active tab and to put the old one back to its normal size.
void CULTabWndBuddy::EnsureTabVisible(int)
{
    RecalcLayout();
}

CULTabCtrlObject* CULTabWndBuddy::InsertTab(int nIndex, CWnd* pPage, CString strText, DWORD dwData)
{
    // Any index out of range, such as -1, means at the end.
    if (nIndex < 0 || nIndex >= GetTabCount()) nIndex = GetTabCount();
    CULTabCtrlObject* pTab = NewTabObject();
    pTab->m_strDisplayText = strText;
    pTab->m_strFullText = strText;
    pTab->m_bSelected = FALSE;
    pTab->m_pPage = pPage;
    pTab->m_dwData = dwData;
    m_tabs.InsertAt(nIndex, pTab);
    // Keeps the same tab active: with tab 2 active, an insertion at 1 makes it tab 3. The parent
    // is not told, because the active page has not changed.
    if (m_bHasActive && m_nActive >= nIndex) ++m_nActive;
    RecalcLayout();
    // The tabs from nIndex on have moved, so they are redrawn at their new places.
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
    return pTab;
}

BOOL CULTabWndBuddy::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const BOOL bResult = ModifyStyle(dwRemove, dwAdd, nFlags);
    for (CFont* pFont : {&m_fontActive, &m_fontNormal})
    {
        LOGFONT lf{};
        if (!pFont->GetSafeHandle() || !pFont->GetLogFont(&lf)) continue;
        // The direction is taken from dwAdd alone, so a call must name the position there even
        // when it stays the same. The rest of the font is carried over, which is why it is read
        // out before DeleteObject.
        lf.lfEscapement = lf.lfOrientation = Escapement(dwAdd);
        pFont->DeleteObject();
        pFont->CreateFontIndirect(&lf);
    }
    RecalcLayout();
    return bResult;
}

CULTabCtrlObject* CULTabWndBuddy::AddTab(CWnd* pPage, CString strText, DWORD dwData)
{
    CULTabCtrlObject* pTab = NewTabObject();
    pTab->m_strDisplayText = strText;
    pTab->m_strFullText = strText;
    pTab->m_bSelected = FALSE;
    pTab->m_pPage = pPage;
    pTab->m_dwData = dwData;
    m_tabs.Add(pTab);
    RecalcLayout();
    InvalidateTab(GetTabCount() - 1);
    return pTab;
}

// Removes the tab and, if it was active, activates a neighbour. With tabs 0 to 3 and tab 2 active,
// deleting 0 only renumbers the active one to 1, while deleting 2 activates the tab that followed
// it, now number 2. If 3 is active and deleted, 2 takes over.
void CULTabWndBuddy::DeleteTab(int nIndex)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return;
    // Done while the tab still has its rectangle; afterwards nobody knows which area it covered.
    if (::IsWindow(m_hWnd)) InvalidateTab(nIndex);
    m_tabs.RemoveAt(nIndex);
    delete pTab;
    const int nCount = GetTabCount();
    if (m_bHasActive)
    {
        if (nCount == 0)
        {
            // The last tab is gone. No message is sent, since there is no tab to name in it.
            m_bHasActive = FALSE;
            m_nActive = 0;
        }
        else if (nIndex < m_nActive)
        {
            // The active tab is still there, one place earlier: it stays
            // active without a new activation, which would name the tab
            // after it as the one that lost the activation.
            --m_nActive;
        }
        else if (m_nActive >= nCount)
        {
            // Cleared before the call so that SetActiveTab does not look for the deleted tab as
            // the old one; its record then gives -1 and null for the previous tab.
            m_bHasActive = FALSE;
            SetActiveTab(nCount - 1);
        }
        else if (nIndex == m_nActive)
        {
            // The following tab has moved into the same index. Without this SetActiveTab would
            // take it for the active tab already and return without telling the parent.
            m_bHasActive = FALSE;
            SetActiveTab(nIndex);
        }
    }
    for (int i = nIndex; i < nCount; ++i)
        InvalidateTab(i);
    RecalcLayout();
}

void CULTabWndBuddy::SetTabText(int nIndex, CString strText)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return;
    pTab->m_strFullText = strText;
    pTab->m_strDisplayText = strText;
    // Invalidated twice: here at the old rectangles and, after the layout, at the new ones, since
    // a text of another length moves the tabs behind it.
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
    RecalcLayout();
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
}

void CULTabWndBuddy::SetTabIcon(int nIndex, LPCTSTR lpszResourceName, int cx, int cy)
{
    if (!GetTab(nIndex)) return;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON);
    // If nothing can be loaded the handle is null and the tab is shown without an icon.
    HICON hIcon = static_cast<HICON>(::LoadImage(hInst, lpszResourceName, IMAGE_ICON, cx, cy, 0));
    SetTabIcon(nIndex, hIcon);
}

void CULTabWndBuddy::SetTabIcon(int nIndex, UINT nResourceId, int cx, int cy)
{
    SetTabIcon(nIndex, MAKEINTRESOURCE(nResourceId), cx, cy);
}

void CULTabWndBuddy::SetTabIcon(int nIndex, HICON hIcon)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return;
    // Only the handle is stored and every paint draws from it, so it must stay valid as long as
    // the tab holds it. Null takes the icon away and lets the tab shrink.
    pTab->m_hIcon = hIcon;
    RecalcLayout();
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
}

// Activates a tab and tells the parent. It does not look at m_bEnabled: the mouse and key handlers
// check that before they call, while a call from the program can activate a disabled tab.
void CULTabWndBuddy::SetActiveTab(int nIndex)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return;
    CULTabCtrlObject* pOld = m_bHasActive ? GetTab(m_nActive) : nullptr;
    // Filled in before anything changes, so that it still holds the old index and page, or -1 and
    // null if no tab was active. It lives on the stack and is valid only while the message below
    // is being handled.
    ULTABACTIVATE record{GetDlgCtrlID(), nIndex, pOld ? m_nActive : -1, pTab->m_pPage,
                         pOld ? pOld->m_pPage : nullptr};
    // Activating the active tab again does nothing and sends no message, which also ends the round
    // trip when the parent calls back.
    if (pOld && m_nActive == nIndex) return;
    if (pOld)
    {
        pOld->m_bSelected = FALSE;
        InvalidateTab(m_nActive);
    }
    // The state must be complete before the message goes out: the parent's handler asks
    // GetActiveTab and would otherwise request the same activation again.
    m_nActive = nIndex;
    m_bHasActive = TRUE;
    pTab->m_bSelected = TRUE;
    EnsureTabVisible(nIndex);
    InvalidateTab(nIndex);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(ULTWM_TABACTIVATED, static_cast<WPARAM>(nIndex),
                             reinterpret_cast<LPARAM>(&record));
}

void CULTabWndBuddy::SelectTab(int nIndex)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return;
    pTab->m_bSelected = TRUE;
    InvalidateTab(nIndex);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(ULTWM_TABACTIVATED, static_cast<WPARAM>(m_nActive), 0);
}

// Sends no message. m_nActive keeps its value, so the arrow keys go on from the tab that was
// active last.
void CULTabWndBuddy::DeselectAllTabs()
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (GetTab(i)->m_bSelected)
        {
            GetTab(i)->m_bSelected = FALSE;
            InvalidateTab(i);
        }
    m_bHasActive = FALSE;
}

void CULTabWndBuddy::InvalidateTab(int nIndex)
{
    const CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab || !::IsWindow(m_hWnd)) return;
    CRect rc = pTab->m_rect;
    // DrawTab takes the sides of the outline to v = thick, which for tabs at the top or left is
    // one pixel beyond the rectangle; the extra pixel covers it.
    rc.right += 1;
    rc.bottom += 1;
    InvalidateRect(&rc, TRUE);
}

void CULTabWndBuddy::EnableTab(int nIndex, BOOL bEnable)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    // The two negations reduce any nonzero BOOL to the same value, so 1 and 2 both count as
    // enabled and a call without a change causes no repaint.
    if (!pTab || !pTab->m_bEnabled == !bEnable) return;
    pTab->m_bEnabled = bEnable;
    InvalidateTab(nIndex);
}

BOOL CULTabWndBuddy::IsTabEnabled(int nIndex)
{
    const CULTabCtrlObject* pTab = GetTab(nIndex);
    return pTab && pTab->m_bEnabled;
}

// Gives every tab its full text back, which the layout without fitting never does itself. The new
// mode shows after the next RecalcLayout.
void CULTabWndBuddy::SetAutoFit(BOOL bFit)
{
    m_bAutoFit = bFit;
    for (int i = 0; i < GetTabCount(); ++i)
        GetTab(i)->m_strDisplayText = GetTab(i)->m_strFullText;
}

void CULTabWndBuddy::GetTabRect(int nIndex, RECT* pRect)
{
    const CULTabCtrlObject* pTab = GetTab(nIndex);
    // For the active tab this is the raised rectangle. With a bad index *pRect stays as it was.
    if (pTab && pRect) *pRect = pTab->m_rect;
}

void CULTabWndBuddy::SetTabHeight(int nSize)
{
    // The size is the edge of the square icons in pixels. How thick the tabs are follows from the
    // size of the window, in RecalcLayout.
    m_nIconSize = nSize;
    RecalcLayout();
    if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Measuring and layout

int CULTabWndBuddy::MeasureText(const CString& strText)
{
    if (strText.IsEmpty() || !::IsWindow(m_hWnd)) return 0;
    CClientDC dc(this);
    // Always measured in the semibold font of the active tab, the heavier of the two, so a tab
    // keeps its length when it becomes active. The width runs along the text even when the font is
    // turned.
    CFont* pOld = dc.SelectObject(&m_fontActive);
    const int cx = dc.GetTextExtent(strText).cx;
    dc.SelectObject(pOld);
    return cx;
}

int CULTabWndBuddy::GetTabTextWidth(int nIndex, BOOL bFull)
{
    const CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return 0;
    return MeasureText(bFull ? pTab->m_strFullText : pTab->m_strDisplayText);
}

void CULTabWndBuddy::MeasureTabs(int* pFullLength, int* pIconLength, BOOL bFull)
{
    int nFull = 0, nIcon = 0;
    for (int i = 0; i < GetTabCount(); ++i)
    {
        // 6 pixels before the content, 3 between icon and text, 6 after the text. With an icon
        // size of 16 and a text of 40 this is 25 + 40 + 6 = 71, without an icon 6 + 40 + 6 = 52.
        // RecalcLayout uses the same sums, so the two must change together.
        nFull += (GetTab(i)->m_hIcon ? m_nIconSize + 9 : 6) + GetTabTextWidth(i, bFull) + 6;
        nIcon += m_nIconSize + 3;
    }
    if (pFullLength) *pFullLength = nFull;
    if (pIconLength) *pIconLength = nIcon;
}

int CULTabWndBuddy::GetWidestTab()
{
    int nWidest = 0, cxWidest = -1;
    for (int i = 0; i < GetTabCount(); ++i)
    {
        const int cx = GetTabTextWidth(i, FALSE);
        // On equal widths the first tab wins. Without tabs the result is 0, so callers must check
        // the count themselves.
        if (cx > cxWidest)
        {
            cxWidest = cx;
            nWidest = i;
        }
    }
    return nWidest;
}

bool CULTabWndBuddy::IsHorizontal() const
{
    return (GetStyle() & (ULTS_BOTTOM | ULTS_TOP)) != 0;
}

// Places every tab from the window size, the style and the texts. It draws and invalidates nothing
// itself, so callers do that, and without a window it does nothing.
void CULTabWndBuddy::RecalcLayout()
{
    if (!::IsWindow(m_hWnd)) return;
    CRect rc;
    GetClientRect(&rc);
    const DWORD dwStyle = GetStyle();
    const bool bHorz = IsHorizontal();
    // Eight pixels of the strip are kept for the frame line and for raising the active tab: a
    // strip 33 high has tabs 25 thick.
    m_nThicknessHorz = rc.Height() - 8;
    m_nThicknessVert = rc.Width() - 8;

    int nFull = 0, nIcon = 0;
    MeasureTabs(&nFull, &nIcon, TRUE);
    const int nAvailable = bHorz ? rc.Width() : rc.Height();
    // With fitting, long texts are shortened one by one. Without it, it is all or nothing: tabs of
    // 300 pixels in total need a strip of at least 313, else every text is hidden.
    if (m_bAutoFit)
        FitTabTexts(nFull, nIcon, nAvailable);
    else
        m_bTextsShown = nFull + 12 < nAvailable;

    const int nThick = bHorz ? m_nThicknessHorz : m_nThicknessVert;
    int pos = bHorz ? rc.left + m_nMarginHorz : rc.top + m_nMarginVert;
    int across = 0;
    if (dwStyle & ULTS_BOTTOM)
        across = rc.top + 2;
    else if (dwStyle & ULTS_TOP)
        across = rc.bottom - nThick - 3;
    else if (dwStyle & ULTS_LEFT)
        across = rc.right - nThick - 3;
    else
        across = rc.left + 2;

    for (int i = 0; i < GetTabCount(); ++i)
    {
        CULTabCtrlObject* pTab = GetTab(i);
        int nLength = pTab->m_hIcon ? m_nIconSize + 9 : 6;
        if (m_bTextsShown) nLength += GetTabTextWidth(i, FALSE) + 6;
        if (bHorz)
            pTab->m_rect.SetRect(pos, across, pos + nLength, across + nThick);
        else
            pTab->m_rect.SetRect(across, pos, across + nThick, pos + nLength);
        // Stored before the active tab is enlarged, so m_cx and m_cy are the plain size for it as
        // well.
        pTab->m_cx = pTab->m_rect.Width();
        pTab->m_cy = pTab->m_rect.Height();
        pos += nLength + m_nGap;
    }

    // Grows the active tab by 3 pixels at both ends and by 3 more across, if raising is on. With
    // tabs on top a rectangle from 5 to 30 becomes 2 to 30. It can then overlap its neighbours,
    // which is why OnPaint draws it last.
    if (CULTabCtrlObject* pActive = m_bHasActive ? GetTab(m_nActive) : nullptr)
    {
        const int nRaise = m_nRaiseActive ? 3 : 0;
        CRect& r = pActive->m_rect;
        if (bHorz)
            r.InflateRect(nRaise, 0);
        else
            r.InflateRect(0, nRaise);
        if (dwStyle & ULTS_TOP)
            r.top -= nRaise;
        else if (dwStyle & ULTS_BOTTOM)
            r.bottom += nRaise;
        else if (dwStyle & ULTS_LEFT)
            r.left -= nRaise;
        else
            r.right += nRaise;
    }
}

bool CULTabWndBuddy::CanLoseCharacter(const CULTabCtrlObject* pTab)
{
    // A text of one or two characters is never cut, since "..." would be no shorter. A text
    // already down to "..." is finished too, which is what ends the loop in FitTabTexts.
    return Utf8CharCount(pTab->m_strFullText) >= 3 && pTab->m_strDisplayText != kEllipsis &&
           !pTab->m_strDisplayText.IsEmpty();
}

// Chooses the text each tab shows. It measures the display texts again after each change and
// compares the sum plus 12 spare pixels with the room, so the full length passed in is not needed.
void CULTabWndBuddy::FitTabTexts(int /*nFullLength*/, int nIconLength, int nAvailable)
{
    const int nCount = GetTabCount();
    // Step 1: would every text fit as "..."? If not, shortening is given up
    // for this layout and the tabs keep "...".
    for (int i = 0; i < nCount; ++i)
    {
        CULTabCtrlObject* pTab = GetTab(i);
        pTab->m_strDisplayText =
            Utf8CharCount(pTab->m_strFullText) >= 3 ? kEllipsis : pTab->m_strFullText;
    }
    int nTotal = 0;
    MeasureTabs(&nTotal, nullptr, FALSE);
    // Three tabs without icons whose "..." is 12 wide need 3 * 24 + 12 = 84 pixels; with 83 the
    // shortening is given up.
    const bool bAbandoned = nAvailable < nTotal + 12;
    if (!bAbandoned)
    {
        for (int i = 0; i < nCount; ++i)
        {
            // Every layout starts again from the full texts, so tabs get their characters back
            // when the strip grows.
            GetTab(i)->m_strDisplayText = GetTab(i)->m_strFullText;
            GetTab(i)->m_bShortened = FALSE;
        }
        MeasureTabs(&nTotal, nullptr, FALSE);
    }
    // The room must at least exceed the icons alone. Three tabs at an icon size of 16 count 3 * 19
    // = 57, whether or not they have an icon.
    m_bTextsShown = nAvailable > nIconLength;

    // Step 3: the widest tab that can still lose a character loses one (the
    // first cut takes four, making room for "...") until all fit or none can.
    while (!bAbandoned && nAvailable < nTotal + 12)
    {
        int nWidest = -1, cxWidest = -1;
        for (int i = 0; i < nCount; ++i)
        {
            if (!CanLoseCharacter(GetTab(i))) continue;
            const int cx = GetTabTextWidth(i, FALSE);
            if (cx > cxWidest)
            {
                cxWidest = cx;
                nWidest = i;
            }
        }
        // No text can be shortened any further, so the loop ends even though the tabs are still
        // too long.
        if (nWidest < 0) break;
        CULTabCtrlObject* pTab = GetTab(nWidest);
        CString strText = pTab->m_strDisplayText;
        const int nChars = Utf8CharCount(strText);
        // "Document" first loses four characters and becomes "Docu...". From then on the four
        // taken off are the three dots and one letter, giving "Doc...", "Do..." and finally "...".
        // A text of three or four characters goes to "..." at once.
        if (!pTab->m_bShortened)
            strText = Utf8LeftChars(strText,
                                    std::max(0, nChars - (strText.Left(3) == kEllipsis ? 3 : 4)));
        else
            strText = Utf8LeftChars(strText, std::max(0, nChars - 4));
        if (Utf8CharCount(pTab->m_strFullText) >= 3) strText += kEllipsis;
        pTab->m_strDisplayText = strText;
        // Also tells OnToolHitTest to offer the full text as a tooltip.
        pTab->m_bShortened = TRUE;
        MeasureTabs(&nTotal, nullptr, FALSE);
    }

    // Step 4: not even "..." fits: cut characters off the widest text until
    // the texts fit or the last one is empty, then hide the texts.
    while (bAbandoned && m_bTextsShown && nAvailable < nTotal + 12)
    {
        for (int i = 0; i < nCount; ++i)
            GetTab(i)->m_bShortened = TRUE;
        // The count comes first because without tabs there is no last one to look at. An empty
        // last text ends the cutting; the tabs then keep only their icons.
        if (nCount == 0 || GetTab(nCount - 1)->m_strDisplayText.IsEmpty())
        {
            m_bTextsShown = FALSE;
            break;
        }
        CULTabCtrlObject* pWidest = GetTab(GetWidestTab());
        const int nChars = Utf8CharCount(pWidest->m_strDisplayText);
        // Cuts whole characters, not bytes, so a UTF-8 sequence is never split.
        pWidest->m_strDisplayText = Utf8LeftChars(pWidest->m_strDisplayText, nChars - 1);
        MeasureTabs(&nTotal, nullptr, FALSE);
    }
}

// ---------------------------------------------------------------------------
// Painting

BOOL CULTabWndBuddy::OnEraseBkgnd(CDC*)
{
    // Says the background is done without touching it: OnPaint covers the whole client area from a
    // bitmap, and erasing first would only flicker.
    return TRUE;
}

void CULTabWndBuddy::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Returning here still validates the window, because the CPaintDC already exists; otherwise
    // WM_PAINT would come again at once.
    if (rcClient.IsRectEmpty()) return;
    CDC dc;
    dc.CreateCompatibleDC(&dcPaint);
    CBitmap bitmap;
    // Made from the paint DC, not the memory DC, which starts out with a monochrome bitmap and
    // would give another one.
    bitmap.CreateCompatibleBitmap(&dcPaint, rcClient.Width(), rcClient.Height());
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&rcClient, m_crStripBack);
    dc.SetBkMode(TRANSPARENT);

    const DWORD dwStyle = GetStyle();
    CFont* pOldFont = dc.SelectObject(&m_fontNormal);
    CPen* pOldPen = dc.SelectObject(&m_penNormal);
    dc.SetTextColor(m_crText);
    // The order matters: inactive tabs first, then the frame line across their foot, then the
    // active tab over that line, so that it opens into the page.
    for (int i = 0; i < GetTabCount(); ++i)
        if (!m_bHasActive || i != m_nActive) DrawTab(&dc, i);

    DrawFrameLine(&dc, rcClient, dwStyle);

    CRect rcClip;
    dcPaint.GetClipBox(&rcClip);
    if (const CULTabCtrlObject* pActive = m_bHasActive ? GetTab(m_nActive) : nullptr)
    {
        CRect rcMeet;
        // If the active tab lies outside the dirty area it is left out of the bitmap. That does
        // not show, because the copy below is clipped to the same area.
        if (rcMeet.IntersectRect(&rcClip, &pActive->m_rect))
        {
            dc.SelectObject(&m_fontActive);
            dc.SelectObject(&m_penActive);
            dc.SetTextColor(m_crActiveText);
            DrawTab(&dc, m_nActive);
        }
    }
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldFont);
    dcPaint.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dc, 0, 0, SRCCOPY);
    // The bitmap was declared after the DC and is destroyed before it, so it must not be selected
    // any more by then.
    dc.SelectObject(pOldBitmap);
}

// Continues the frame of the container on the side next to the pages. In a strip 33 high at the
// top, row 29 is the highlight and rows 30 to 32 are face; in one at the bottom, row 2 is the
// shadow and row 3 black, on the same rows as the container's own lines.
void CULTabWndBuddy::DrawFrameLine(CDC* pDC, const CRect& rc, DWORD dwStyle)
{
    const CLookData& look = GetLookData();
    if (dwStyle & ULTS_TOP)
    {
        FillSolid(pDC, rc.left, rc.bottom - 4, rc.Width(), 1, look.m_crBtnHilite);
        FillSolid(pDC, rc.left, rc.bottom - 3, rc.Width(), 3, look.m_crBtnFace);
    }
    else if (dwStyle & ULTS_LEFT)
    {
        FillSolid(pDC, rc.right - 4, rc.top, 1, rc.Height(), look.m_crBtnHilite);
        FillSolid(pDC, rc.right - 3, rc.top, 3, rc.Height(), look.m_crBtnFace);
    }
    else if (dwStyle & ULTS_BOTTOM)
    {
        FillSolid(pDC, rc.left, rc.top, rc.Width(), 2, look.m_crBtnFace);
        FillSolid(pDC, rc.left, rc.top + 2, rc.Width(), 1, look.m_crBtnShadow);
        FillSolid(pDC, rc.left, rc.top + 3, rc.Width(), 1, RGB(0, 0, 0));
    }
    else if (dwStyle & ULTS_RIGHT)
    {
        FillSolid(pDC, rc.left, rc.top, 2, rc.Height(), look.m_crBtnFace);
        FillSolid(pDC, rc.left + 2, rc.top, 1, rc.Height(), look.m_crBtnShadow);
        FillSolid(pDC, rc.left + 3, rc.top, 1, rc.Height(), RGB(0, 0, 0));
        // A strip on the right starts at the very top of the container, so these three pixels
        // carry on the frame's upper highlight line as far as the black one.
        FillSolid(pDC, rc.left, rc.top, 3, 1, look.m_crBtnHilite);
    }
}

void CULTabWndBuddy::DrawTab(CDC* pDC, int nIndex)
{
    CULTabCtrlObject* pTab = GetTab(nIndex);
    if (!pTab) return;
    const DWORD dwStyle = GetStyle();
    const bool bActive = m_bHasActive && nIndex == m_nActive;
    TabFrame f{pTab->m_rect, dwStyle & kPositionBits};
    // Without a position bit the tab is drawn as if on the right, like the last branch in
    // RecalcLayout.
    if (!f.position) f.position = ULTS_RIGHT;
    // Tabs below the pages reach one pixel into the frame line; tabs right
    // of them stop two pixels short of the far side.
    if (dwStyle & ULTS_BOTTOM)
        f.rc.OffsetRect(0, -1);
    else if (!(dwStyle & (ULTS_TOP | ULTS_LEFT)))
        f.rc.right -= 2;
    const int len = f.Length(), thick = f.Thickness(), b = m_nBevel;
    // A tab too small for both bevels is not drawn, neither its outline nor its content; the
    // corners would cross.
    if (len <= 2 * b || thick <= b) return;

    // The hexagon: the two corners away from the pages cut by the bevel.
    const POINT shape[6] = {f.At(0, thick),       f.At(0, b),       f.At(b, 0),
                            f.At(len - 1 - b, 0), f.At(len - 1, b), f.At(len - 1, thick)};
    CBrush* pOldBrush = pDC->SelectObject(bActive ? &m_brushActive : &m_brushNormal);
    CPen* pOldPen = static_cast<CPen*>(pDC->SelectStockObject(NULL_PEN));
    pDC->Polygon(shape, 6);
    // Polygon leaves the right and bottom edges out; the outline below
    // covers the trailing ones, the others are filled here.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);

    // The pen that OnPaint selected is kept in pBlack and comes back for the last two strokes. The
    // leading side and the outer edge are light; the trailing side gets a shadow line with the
    // caller's pen one pixel outside it.
    CPen* pBlack = pDC->SelectObject(&m_penHilite);
    Line(pDC, f, 0, thick, 0, b);
    Line(pDC, f, 0, b, b, 0);
    Line(pDC, f, b, 0, len - 1 - b, 0);
    pDC->SelectObject(&m_penShadow);
    Line(pDC, f, len - 1 - b, 1, len - 2, b);
    Line(pDC, f, len - 2, b, len - 2, thick);
    pDC->SelectObject(pBlack);
    Line(pDC, f, len - 1 - b, 0, len - 1, b);
    Line(pDC, f, len - 1, b, len - 1, thick);

    DrawTabContent(pDC, pTab, dwStyle);
}

// Draws icon, text and focus rectangle inside the tab. An enabled tab is drawn straight into pDC;
// a disabled one goes through a bitmap of its own, where rc starts at (0, 0) because origin is
// taken off.
void CULTabWndBuddy::DrawTabContent(CDC* pDC, CULTabCtrlObject* pTab, DWORD dwStyle)
{
    const CRect rcTab = pTab->m_rect;
    CDC* pTarget = pDC;
    CDC dcDisabled;
    CBitmap bmDisabled;
    CBitmap* pOldBitmap = nullptr;
    CPoint origin(0, 0);
    const CLookData& look = GetLookData();
    if (!pTab->m_bEnabled)
    {
        // Drawn apart on button face, embossed, then laid over the tab.
        dcDisabled.CreateCompatibleDC(pDC);
        bmDisabled.CreateCompatibleBitmap(pDC, rcTab.Width() + 5, rcTab.Height() + 5);
        pOldBitmap = dcDisabled.SelectObject(&bmDisabled);
        dcDisabled.FillSolidRect(0, 0, rcTab.Width() + 5, rcTab.Height() + 5, look.m_crBtnFace);
        // The separate DC starts with default settings, so font and text colour are copied from
        // the caller's.
        dcDisabled.SelectObject(pDC->GetCurrentFont());
        dcDisabled.SetTextColor(pDC->GetTextColor());
        dcDisabled.SetBkMode(TRANSPARENT);
        pTarget = &dcDisabled;
        origin = rcTab.TopLeft();
    }
    CRect rc = rcTab;
    rc.OffsetRect(-origin.x, -origin.y);

    const bool bHorz = (dwStyle & (ULTS_TOP | ULTS_BOTTOM)) != 0;
    const CString& strText = pTab->m_strDisplayText;
    CSize ext = pTarget->GetTextExtent(strText);
    // The extent is measured as if the text were horizontal; exchanging the two gives the space it
    // takes once turned.
    if (!bHorz) std::swap(ext.cx, ext.cy);
    const int nIcon = m_nIconSize;
    const bool bShowText = m_bTextsShown && !strText.IsEmpty();
    if (bHorz)
    {
        // The same distances as in MeasureTabs: in a tab starting at 10, an icon of 16 is drawn at
        // 16 and the text at 35.
        int x = rc.left + 6;
        if (pTab->m_hIcon)
        {
            ::DrawIconEx(pTarget->m_hDC, x, rc.top + (rc.Height() - nIcon) / 2, pTab->m_hIcon,
                         nIcon, nIcon, 0, nullptr, DI_NORMAL);
            x += nIcon + 3;
        }
        if (bShowText)
            pTarget->ExtTextOut(x, rc.top + (rc.Height() - ext.cy) / 2, ETO_CLIPPED, &rc, strText,
                                nullptr);
    }
    else if (dwStyle & ULTS_LEFT)
    {
        // Read upwards from the bottom: the text's origin is its lower left.
        int y = rc.bottom - 6;
        if (pTab->m_hIcon)
        {
            ::DrawIconEx(pTarget->m_hDC, rc.left + (rc.Width() - nIcon) / 2, y - nIcon,
                         pTab->m_hIcon, nIcon, nIcon, 0, nullptr, DI_NORMAL);
            y -= nIcon + 3;
        }
        if (bShowText)
            pTarget->ExtTextOut(rc.left + (rc.Width() - ext.cx) / 2, y, ETO_CLIPPED, &rc, strText,
                                nullptr);
    }
    else
    {
        // Read downwards from the top: the text's origin is its upper right.
        int y = rc.top + 6;
        if (pTab->m_hIcon)
        {
            ::DrawIconEx(pTarget->m_hDC, rc.left + (rc.Width() - nIcon) / 2, y, pTab->m_hIcon,
                         nIcon, nIcon, 0, nullptr, DI_NORMAL);
            y += nIcon + 3;
        }
        if (bShowText)
            pTarget->ExtTextOut(rc.left + (rc.Width() + ext.cx) / 2, y, ETO_CLIPPED, &rc, strText,
                                nullptr);
    }

    if (!pTab->m_bEnabled)
    {
        DrawDisabled(&dcDisabled, rcTab.Width() + 5, rcTab.Height() + 5);
        // Only the embossed marks go onto the tab, which keeps its own fill.
        ::TransparentBlt(pDC->m_hDC, rcTab.left, rcTab.top, rcTab.Width(), rcTab.Height(),
                         dcDisabled.m_hDC, 0, 0, rcTab.Width(), rcTab.Height(), look.m_crBtnFace);
        // Takes the bitmap out of the DC before both are destroyed at the end of the method.
        dcDisabled.SelectObject(pOldBitmap);
    }

    // The focus shows only if the container is a tab stop and the strip itself has the keyboard.
    // DrawFocusRect inverts pixels, so a second call would erase it; every paint starts from a
    // fresh bitmap, so it is drawn once.
    if (ParentHasTabStop() && pTab->m_bSelected && ::GetFocus() == m_hWnd)
    {
        // Inset by the bevel away from the pages, 1 toward them, 2 at the
        // leading end and 3 at the trailing one.
        CRect rcFocus = rcTab;
        const int b = m_nBevel;
        if (dwStyle & ULTS_TOP)
            rcFocus.DeflateRect(2, b, 3, 1);
        else if (dwStyle & ULTS_BOTTOM)
            rcFocus.DeflateRect(2, 1, 3, b);
        else if (dwStyle & ULTS_LEFT)
            rcFocus.DeflateRect(b, 2, 1, 3);
        else
            rcFocus.DeflateRect(1, 2, b, 3);
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->DrawFocusRect(&rcFocus);
    }
}

// Turns the picture in pDC into an embossed one, using a black and white mask of its marks. The
// picture must stand on button face, since that colour counts as background.
void CULTabWndBuddy::DrawDisabled(CDC* pDC, int cx, int cy)
{
    const CLookData& look = GetLookData();
    const COLORREF crHilite3D = ::GetSysColor(COLOR_3DHILIGHT);
    // The mask: white where the picture is button face or the 3D highlight,
    // black on every mark.
    CDC dcMono;
    dcMono.CreateCompatibleDC(pDC);
    CBitmap bmMono;
    bmMono.CreateBitmap(cx, cy, 1, 1, nullptr);
    CBitmap* pOldMono = dcMono.SelectObject(&bmMono);
    // When a colour picture is copied to a monochrome one, pixels in the source's background
    // colour turn white and all others black. The two copies, joined by SRCPAINT, therefore make
    // both colours white.
    const COLORREF crOldBk = pDC->SetBkColor(look.m_crBtnFace);
    dcMono.BitBlt(0, 0, cx, cy, pDC, 0, 0, SRCCOPY);
    pDC->SetBkColor(crHilite3D);
    dcMono.BitBlt(0, 0, cx, cy, pDC, 0, 0, SRCPAINT);

    // The marks in the highlight one pixel down and right, then in the
    // shadow in place.
    pDC->FillSolidRect(0, 0, cx, cy, look.m_crBtnFace);
    // Copying back from monochrome, black takes the text colour and white the background colour,
    // so these must be pure black and white for the mask to work.
    pDC->SetBkColor(RGB(255, 255, 255));
    const COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
    constexpr DWORD kPaintWhereBlack = 0x00B8074A;
    CBrush brushHilite, brushShadow;
    brushHilite.CreateSolidBrush(crHilite3D);
    brushShadow.CreateSolidBrush(look.m_crBtnShadow);
    CBrush* pOldBrush = pDC->SelectObject(&brushHilite);
    // A mark at (10, 10) gets its highlight at (11, 11). The shadow follows at (10, 10) and covers
    // the highlight wherever the two meet, so this order must stay.
    pDC->BitBlt(1, 1, cx - 1, cy - 1, &dcMono, 0, 0, kPaintWhereBlack);
    pDC->SelectObject(&brushShadow);
    pDC->BitBlt(0, 0, cx, cy, &dcMono, 0, 0, kPaintWhereBlack);
    pDC->SelectObject(pOldBrush);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBk);
    dcMono.SelectObject(pOldMono);
}

void CULTabWndBuddy::FillSolid(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr)
{
    const COLORREF crOld = pDC->SetBkColor(clr);
    CRect rc(x, y, x + cx, y + cy);
    // With ETO_OPAQUE and no text the call only fills the rectangle in the background colour,
    // which needs no brush; the old colour is put back afterwards.
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    pDC->SetBkColor(crOld);
}

// Changes lightness and saturation by a percentage and keeps the hue. Negative values move toward
// 0, positive ones toward 255: pure red with a lightness of -10 goes from 128 to 115 and comes out
// as (230, 0, 0).
COLORREF CULTabWndBuddy::ShadeColor(COLORREF clr, int nLightness, int nSaturation)
{
    // RGB to HLS, all three on a 0-255 scale.
    const double r = GetRValue(clr) / 255.0, g = GetGValue(clr) / 255.0, b = GetBValue(clr) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double h = 0, s = 0;
    const double l = (mx + mn) / 2;
    if (mx != mn)
    {
        const double d = mx - mn;
        s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        if (mx == r)
            h = (g - b) / d;
        else if (mx == g)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        // Reds that lean to blue give a negative hue here; adding one full turn brings it into the
        // range 0 to 1.
        if (h < 0) h += 1;
    }
    int H = static_cast<int>(std::lround(h * 255));
    int L = static_cast<int>(std::lround(l * 255));
    int S = static_cast<int>(std::lround(s * 255));
    auto Shift = [](int v, int p)
    { return p >= 0 ? v + (255 - v) * p / 100 : v * (p + 100) / 100; };
    L = std::clamp(Shift(L, nLightness), 0, 255);
    S = std::clamp(Shift(S, nSaturation), 0, 255);

    // Back to RGB.
    const double ll = L / 255.0, ss = S / 255.0, hh = H / 255.0;
    // Without saturation the hue has no meaning and all three channels equal the lightness.
    if (S == 0) return RGB(L, L, L);
    const double q = ll < 0.5 ? ll * (1 + ss) : ll + ss - ll * ss;
    const double p = 2 * ll - q;
    // Computes one channel from its place on the colour circle. Red and blue are a third of a turn
    // either side of green, so t can leave the range 0 to 1 and is wrapped first.
    auto Channel = [&](double t)
    {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        double v = p;
        if (t < 1.0 / 6)
            v = p + (q - p) * 6 * t;
        else if (t < 0.5)
            v = q;
        else if (t < 2.0 / 3)
            v = p + (q - p) * (2.0 / 3 - t) * 6;
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return RGB(Channel(hh + 1.0 / 3), Channel(hh), Channel(hh - 1.0 / 3));
}

// ---------------------------------------------------------------------------
// Tooltips, mouse and keys

INT_PTR CULTabWndBuddy::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    const INT_PTR nHit = CWnd::OnToolHitTest(point, pTI);
    if (nHit != -1) return nHit;
    for (int i = 0; i < GetTabCount(); ++i)
    {
        const CULTabCtrlObject* pTab = GetTab(i);
        if (!pTab->HitTest(point)) continue;
        if (!(pTab->m_bShortened || (!m_bAutoFit && !m_bTextsShown))) continue;
        if (pTI)
        {
            pTI->hwnd = m_hWnd;
            pTI->uId = static_cast<UINT_PTR>(i + 1);
            pTI->rect = pTab->m_rect;
            const size_t n = static_cast<size_t>(pTab->m_strFullText.GetLength());
            // A copy made with malloc, because MFC releases the tooltip text with free. The extra
            // byte takes the terminating zero.
            char* psz = static_cast<char*>(std::malloc(n + 1));
            std::memcpy(psz, pTab->m_strFullText.GetString(), n + 1);
            pTI->lpszText = psz;
        }
        // Numbered from 1, matching uId above; -1 means no tool here.
        return i + 1;
    }
    return -1;
}

BOOL CULTabWndBuddy::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message)
    {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return FALSE; // the handlers relay these to the tooltip themselves
    default:
        return CWnd::PreTranslateMessage(pMsg);
    }
}

void CULTabWndBuddy::RelayMouse(UINT message, UINT nFlags, CPoint point)
{
    // Rebuilds the message from the handler's arguments, as FilterToolTipMessage wants an MSG. The
    // point is in client coordinates, as in the original mouse message.
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = nFlags;
    msg.lParam = MAKELPARAM(point.x, point.y);
    FilterToolTipMessage(&msg);
}

// The container's WS_TABSTOP decides whether the strip takes the focus on a click and shows a
// focus rectangle.
bool CULTabWndBuddy::ParentHasTabStop() const
{
    const CWnd* pParent = GetParent();
    return pParent && (pParent->GetStyle() & WS_TABSTOP);
}

int CULTabWndBuddy::EnabledTabAt(CPoint point) const
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (HitTestTab(i, point)) return i;
    return -1;
}

void CULTabWndBuddy::OnLButtonDown(UINT nFlags, CPoint point)
{
    RelayMouse(WM_LBUTTONDOWN, nFlags, point);
    const int nTab = EnabledTabAt(point);
    if (nTab >= 0)
    {
        // A click on the active tab is only reported, so the parent can give the focus back to the
        // page; no activation takes place.
        if (m_bHasActive && nTab == m_nActive)
        {
            if (CWnd* pParent = GetParent())
                pParent->SendMessage(ULTWM_ACTIVETABCLICK, static_cast<WPARAM>(m_nActive), 0);
        }
        else
            SetActiveTab(nTab);
    }
    // The capture is taken wherever the click falls, so the button-up reaches the strip even if
    // the mouse has left it by then.
    SetCapture();
    // Has to come last: the activation above lets the container put the focus on the page, and
    // this brings it back to the strip for the arrow keys.
    if (ParentHasTabStop()) SetFocus();
}

void CULTabWndBuddy::OnLButtonUp(UINT nFlags, CPoint point)
{
    RelayMouse(WM_LBUTTONUP, nFlags, point);
    // Tested first so that a capture which another window took in the meantime is left alone.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CULTabWndBuddy::OnLButtonDblClk(UINT, CPoint point)
{
    // The second press of a double click arrives here and not in OnLButtonDown; the first press
    // has already activated the tab.
    const int nTab = EnabledTabAt(point);
    if (nTab >= 0)
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(ULTWM_TABDBLCLICK, static_cast<WPARAM>(nTab), 0);
}

void CULTabWndBuddy::OnMouseMove(UINT nFlags, CPoint point)
{
    RelayMouse(WM_MOUSEMOVE, nFlags, point);
}

void CULTabWndBuddy::OnRButtonDown(UINT nFlags, CPoint point)
{
    RelayMouse(WM_RBUTTONDOWN, nFlags, point);
}

void CULTabWndBuddy::OnRButtonUp(UINT nFlags, CPoint point)
{
    RelayMouse(WM_RBUTTONUP, nFlags, point);
}

void CULTabWndBuddy::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int nStep = 0;
    if (nChar == VK_LEFT || nChar == VK_UP)
        nStep = -1;
    else if (nChar == VK_RIGHT || nChar == VK_DOWN)
        nStep = 1;
    if (!nStep)
    {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Passes over disabled tabs and stops at either end without wrapping. With tab 1 active and
    // tab 2 disabled, the right key goes to 3; if no enabled tab is left that way, nothing
    // changes.
    for (int i = m_nActive + nStep; i >= 0 && i < GetTabCount(); i += nStep)
        if (GetTab(i)->m_bEnabled)
        {
            SetActiveTab(i);
            // The container has just moved the focus to the new page; without this the next arrow
            // key would go there.
            SetFocus();
            break;
        }
}

void CULTabWndBuddy::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The focus rectangle appears or disappears with the focus, which only shows when the
    // container is a tab stop.
    if (ParentHasTabStop()) Invalidate(TRUE);
}

void CULTabWndBuddy::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (ParentHasTabStop()) Invalidate(TRUE);
}

void CULTabWndBuddy::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The rectangles depend on the client size, so they are computed anew; an empty or minimized
    // strip keeps the old ones.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

void CULTabWndBuddy::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    CreatePens();
}

BOOL CULTabWndBuddy::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_hCursor ? m_hCursor : ::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the search for a cursor. The window class was registered without one, so the strip
    // has to set it on every such message.
    return TRUE;
}

void CULTabWndBuddy::OnDestroy()
{
    // From here on the tab count is 0, so calls that still arrive find no tab, and the destructor
    // has nothing left to free.
    for (INT_PTR i = 0; i < m_tabs.GetSize(); ++i)
        delete static_cast<CULTabCtrlObject*>(m_tabs[i]);
    m_tabs.RemoveAll();
    m_bHasActive = FALSE;
    DeleteGdiObjects();
    CWnd::OnDestroy();
}
