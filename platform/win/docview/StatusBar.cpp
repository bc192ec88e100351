// CStatusBar: panes over the status-bar control, their widths and texts,
// the frame's text in the first separator pane, and the idle update.
#include "platform/win/docview/StatusBar.h"

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/wm/SystemMetrics.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace
{

// Room around a pane's text: the control's frame (a pixel) and the inset
// it draws text at (4 pixels) on each side, with a pixel to spare.
constexpr int kPanePadding = 12;

// A pane as an idle update sees it.
class CStatusCmdUI : public CCmdUI
{
public:
    explicit CStatusCmdUI(CStatusBar& bar) : m_bar(bar) {}
    void Enable(BOOL bOn) override
    {
        // Tells CCmdUI that a handler has set the state.
        m_bEnableChanged = TRUE;
        const UINT nOld = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
        // Only the disabled bit is replaced; the pane's other style bits survive.
        const UINT nNew = (nOld & ~SBPS_DISABLED) | (bOn ? 0 : SBPS_DISABLED);
        if (nNew != nOld) m_bar.SetPaneStyle(static_cast<int>(m_nIndex), nNew);
    }
    void SetCheck(int nCheck) override
    {
        const UINT nOld = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
        // Any nonzero check, the indeterminate 2 included, pops the pane out.
        const UINT nNew = (nOld & ~SBPS_POPOUT) | (nCheck ? SBPS_POPOUT : 0);
        if (nNew != nOld) m_bar.SetPaneStyle(static_cast<int>(m_nIndex), nNew);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override
    {
        m_bar.SetPaneText(static_cast<int>(m_nIndex), lpszText);
    }

private:
    CStatusBar& m_bar;
};

HFONT BarFont(HWND hWnd)
{
    // WM_GETFONT answers null while the control has been given no font, so the answer goes through
    // FontOrDefault before use.
    return ctrl::FontOrDefault(reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0)));
}

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    AfxRegisterBarControls();
    m_dwStyle = dwStyle & CBRS_ALL;
    // The frame lays the bar out; the control neither moves nor sizes itself.
    m_dwCtrlStyle = dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // The grip is decided here, once, from the parent's border; UpdateAllPanes later keeps room
    // for it at the right.
    if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME)) m_dwCtrlStyle |= SBARS_SIZEGRIP;
    // The CBRS bits describe the bar, not the window, and are kept in m_dwStyle; they must not
    // reach the window style. PreCreateWindow adds m_dwCtrlStyle during this call, so it has to be
    // complete by now.
    return CWnd::Create(STATUSCLASSNAME, nullptr, (dwStyle & ~CBRS_ALL) | WS_CLIPCHILDREN,
                        CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CControlBar::PreCreateWindow(cs)) return FALSE;
    cs.style |= m_dwCtrlStyle;
    return TRUE;
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const
{
    // A second object on the bar's window, outside the map of windows'
    // objects: it neither owns nor destroys the window.
    m_wndCtrl.m_hWnd = m_hWnd;
    // The handle is copied anew on each call, so the object follows the bar's window; before
    // creation it is null.
    return m_wndCtrl;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // A count of 0 is valid even with a null array and leaves the bar without panes.
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) return FALSE;
    // Old panes go with their texts, styles and widths; nothing carries over to the new list.
    m_panes.assign(static_cast<size_t>(nIDCount), Pane{});
    BOOL bResult = TRUE;
    // A DC of the screen, so texts can be measured before the bar has a window. The bar's font is
    // selected because the widths must suit what the control draws.
    CClientDC dc(nullptr);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, BarFont(m_hWnd));
    for (int i = 0; i < nIDCount; ++i)
    {
        Pane& pane = m_panes[static_cast<size_t>(i)];
        pane.nID = lpIDArray[i];
        if (pane.nID == ID_SEPARATOR)
        {
            pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            // Only a separator at index 0 stretches by itself; elsewhere SBPS_STRETCH has to be
            // set through SetPaneInfo or SetPaneStyle.
            if (i == 0) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
            continue;
        }
        if (!pane.strText.LoadString(pane.nID))
        {
            // One missing string does not stop the rest: this pane stays with no text and a width
            // of 0, and the result reports it.
            bResult = FALSE;
            continue;
        }
        pane.cxText = dc.GetTextExtent(pane.strText).cx;
    }
    ::SelectObject(dc.m_hDC, hOld);
    m_nCount = nIDCount;
    if (m_hWnd) UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // The first match wins, which is why the frame's text goes to the first separator when there
    // are several.
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return Valid(nIndex) ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect) return;
    *lpRect = RECT{};
    if (Valid(nIndex)) GetStatusBarCtrl().GetRect(nIndex, lpRect);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    // A bad index leaves the three outputs untouched, so callers must set them beforehand.
    if (!Valid(nIndex)) return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (!Valid(nIndex)) return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = std::max(0, cxWidth);
    // A new id does not load its string: the pane keeps its text until SetPaneText.
    UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return Valid(nIndex) ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (!Valid(nIndex)) return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    if (pane.nStyle == nStyle) return;
    // Only a change of stretching moves the panes.
    const bool bRects = ((pane.nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    // Stored before the update, since both paths below read the style from the pane.
    pane.nStyle = nStyle;
    if (bRects)
        UpdateAllPanes(TRUE, TRUE);
    else
        UpdatePane(nIndex);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return Valid(nIndex) ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (!Valid(nIndex)) return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    const CString strNew = lpszNewText ? lpszNewText : "";
    // Idle updates set the same text again and again; stopping here spares the control a repaint
    // each time.
    if (pane.strText == strNew) return TRUE;
    // The width is not measured again, so a longer text has to fit the pane as it is.
    pane.strText = strNew;
    if (bUpdate) UpdatePane(nIndex);
    return TRUE;
}

void CStatusBar::UpdatePane(int nIndex)
{
    if (!m_hWnd || !Valid(nIndex)) return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // Only the bits the control knows as text types are passed on; SBPS_DISABLED and SBPS_STRETCH
    // belong to this class.
    const int nType =
        static_cast<int>(pane.nStyle & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW));
    // A disabled pane keeps its text but shows none.
    LPCTSTR lpsz =
        (pane.nStyle & (SBPS_DISABLED | SBPS_OWNERDRAW)) ? nullptr : pane.strText.GetString();
    // The index fills the low byte and the type the bits above it: pane 2 with SBPS_POPOUT (0x200)
    // sends 0x202.
    SendMessage(SB_SETTEXT, static_cast<WPARAM>(nIndex | nType), reinterpret_cast<LPARAM>(lpsz));
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (!m_hWnd || m_panes.empty()) return;
    if (bUpdateRects)
    {
        int nHorz = 0, nVert = 0, nSpacing = 0;
        GetStatusBarCtrl().GetBorders(nHorz, nVert, nSpacing);
        CRect rc;
        GetClientRect(&rc);
        int right = rc.right - nHorz;
        // The grip lies over the right end, so the last pane has to stop before it.
        if (GetStyle() & SBARS_SIZEGRIP) right -= ::GetSystemMetrics(SM_CXVSCROLL);
        // The panes' own widths; what is left goes to the first stretching pane.
        int total = nHorz;
        for (const Pane& pane : m_panes)
            total += pane.cxText + kPanePadding;
        total += nSpacing * (static_cast<int>(m_panes.size()) - 1);
        // With a right edge of 800, no border, a spacing of 2 and panes of 200, 50 and 50, the
        // total is 212 + 62 + 62 + 4 = 340, which leaves 460. In a bar too narrow for its panes
        // nothing is left, and they run past the edge.
        const int extra = std::max(0, right - total);
        std::vector<int> rights(m_panes.size());
        int x = nHorz;
        bool bStretched = false;
        for (size_t i = 0; i < m_panes.size(); ++i)
        {
            x += m_panes[i].cxText + kPanePadding;
            // The room is given out once; a second stretching pane keeps its own width. In the
            // example above, pane 0 ends at 672, the next at 736 and the last at 800.
            if (!bStretched && (m_panes[i].nStyle & SBPS_STRETCH))
            {
                x += extra;
                bStretched = true;
            }
            // SetParts takes right edges, not widths, so the spacing is added only after the edge
            // is noted.
            rights[i] = x;
            x += nSpacing;
        }
        GetStatusBarCtrl().SetParts(static_cast<int>(rights.size()), rights.data());
    }
    // Texts follow the rectangles, because the control must have a part before it can take its
    // text.
    if (bUpdateText)
        for (int i = 0; i < static_cast<int>(m_panes.size()); ++i)
            UpdatePane(i);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // These zeros stand when there is no window to ask.
    int nHorz = 0, nVert = 0, nSpacing = 0;
    if (m_hWnd) GetStatusBarCtrl().GetBorders(nHorz, nVert, nSpacing);
    const CRect insets = NonClientInsets();
    // As high as the control draws its text, as wide as its panes.
    const int cy =
        ctrl::MetricsOf(BarFont(m_hWnd)).height + 4 + 2 * nVert + insets.top + insets.bottom;
    // A stretching bar gives no measured length but this large one, as the frame decides the real
    // one.
    int cx = 32767;
    if (!bStretch)
    {
        cx = insets.left + insets.right + 2 * nHorz;
        for (const Pane& pane : m_panes)
            cx += pane.cxText + kPanePadding + nSpacing;
    }
    return bHorz ? CSize(cx, cy) : CSize(cy, cx);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state(*this);
    state.m_pOther = this;
    // The count is read once, so update handlers must not change the number of panes.
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    for (UINT i = 0; i < state.m_nIndexMax; ++i)
    {
        state.m_nIndex = i;
        state.m_nID = m_panes[i].nID;
        // A separator stands for no command, and skipping it leaves the frame's prompt in place.
        if (state.m_nID == ID_SEPARATOR) continue;
        // Panes without handlers keep their state.
        state.DoUpdate(pTarget, FALSE);
    }
}

// Draws nothing; a class with SBPS_OWNERDRAW panes overrides it.
void CStatusBar::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatusBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The control sends WM_DRAWITEM to its parent, and it comes back to the bar here; TRUE says
    // that it was handled.
    if (message != WM_DRAWITEM) return CControlBar::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}

void CStatusBar::OnPaint()
{
    // The control paints itself, so the message goes on to its own procedure instead of the
    // painting of CControlBar.
    Default();
}

LRESULT CStatusBar::OnEraseBkgnd(WPARAM, LPARAM)
{
    return Default();
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // A new size moves the edges of the panes but changes no text.
    UpdateAllPanes(TRUE, FALSE);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    const int nIndex = CommandToIndex(ID_SEPARATOR);
    // Without a separator there is no pane for the frame's text, and -1 reports it.
    if (nIndex < 0) return -1;
    return SetPaneText(nIndex, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : -1;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    const int nIndex = CommandToIndex(ID_SEPARATOR);
    auto* lpsz = reinterpret_cast<LPSTR>(lParam);
    if (!lpsz || wParam == 0) return 0;
    const CString strText = GetPaneText(nIndex);
    // wParam counts the terminator too: a buffer of 10 takes at most 9 characters. Without a
    // separator the text is empty, so only the terminator is written and the result is 0.
    const int n = std::min(strText.GetLength(), static_cast<int>(wParam) - 1);
    std::memcpy(lpsz, strText.GetString(), static_cast<size_t>(n));
    lpsz[n] = '\0';
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    // An index of -1 gives an empty text and so a length of 0, in step with OnGetText.
    return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength();
}
