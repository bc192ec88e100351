// CReBar: bands made of bars and windows, its size in the frame's layout,
// and a new layout of the frame when its height changes.
#include "platform/win/docview/ReBar.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/gdi/GdiObject.h"

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_REFLECT_EX(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    AfxRegisterBarControls();
    m_dwStyle = dwStyle & CBRS_ALL;
    // The frame places the rebar; its height follows its rows.
    m_dwCtrlStyle = dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    return CWnd::Create(REBARCLASSNAME, nullptr, dwStyle & ~CBRS_ALL, CRect(0, 0, 0, 0), pParentWnd,
                        nID);
}

BOOL CReBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CControlBar::PreCreateWindow(cs)) return FALSE;
    cs.style |= m_dwCtrlStyle;
    return TRUE;
}

CReBarCtrl& CReBar::GetReBarCtrl() const
{
    // A second object on the bar's window, outside the map of windows'
    // objects: it neither owns nor destroys the window.
    m_wndCtrl.m_hWnd = m_hWnd;
    return m_wndCtrl;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pbmp, DWORD dwStyle)
{
    REBARBANDINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_STYLE;
    info.fStyle = dwStyle;
    if (pszText)
    {
        info.fMask |= RBBIM_TEXT;
        info.lpText = const_cast<LPSTR>(pszText);
    }
    if (pbmp)
    {
        info.fMask |= RBBIM_BACKGROUND;
        info.hbmBack = static_cast<HBITMAP>(pbmp->GetSafeHandle());
    }
    return AddBand(pBar, info);
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText, DWORD dwStyle)
{
    REBARBANDINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_STYLE | RBBIM_COLORS;
    info.fStyle = dwStyle;
    info.clrFore = clrFore;
    info.clrBack = clrBack;
    if (pszText)
    {
        info.fMask |= RBBIM_TEXT;
        info.lpText = const_cast<LPSTR>(pszText);
    }
    return AddBand(pBar, info);
}

BOOL CReBar::AddBand(CWnd* pBar, REBARBANDINFO& info)
{
    if (!m_hWnd || !pBar || !pBar->m_hWnd) return FALSE;
    CSize size;
    if (auto* pControlBar = dynamic_cast<CControlBar*>(pBar))
    {
        // The band draws the grip and the edges.
        pControlBar->SetBarStyle(pControlBar->GetBarStyle() &
                                 ~(CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_GRIPPER));
        size = pControlBar->CalcFixedLayout(FALSE, TRUE);
    }
    else
    {
        CRect rc;
        pBar->GetWindowRect(&rc);
        size = rc.Size();
    }
    info.fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE | RBBIM_ID;
    info.hwndChild = pBar->m_hWnd;
    info.cxMinChild = static_cast<UINT>(size.cx);
    info.cyMinChild = static_cast<UINT>(size.cy);
    info.cx = static_cast<UINT>(size.cx);
    info.cxIdeal = static_cast<UINT>(size.cx);
    info.wID = static_cast<UINT>(pBar->GetDlgCtrlID());
    return GetReBarCtrl().InsertBand(static_cast<UINT>(-1), &info);
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    const CRect insets = NonClientInsets();
    const int cy =
        static_cast<int>(m_hWnd ? GetReBarCtrl().GetBarHeight() : 0) + insets.top + insets.bottom;
    int cx = 32767;
    if (!bStretch && m_hWnd)
    {
        CRect rc;
        GetWindowRect(&rc);
        cx = rc.Width();
    }
    return bHorz ? CSize(cx, cy) : CSize(cy, cx);
}

CSize CReBar::CalcDynamicLayout(int, DWORD dwMode)
{
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

BOOL CReBar::OnHeightChange(NMHDR*, LRESULT* pResult)
{
    // The frame lays itself out once the rebar has finished its own layout
    // (which told of the change): through the frame's idle work, asked
    // for at once rather than at the application's next idle time.
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        pFrame->DelayRecalcLayout();
        pFrame->PostMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
    if (pResult) *pResult = 0;
    return FALSE; // the frame still hears of it
}

void CReBar::OnPaint()
{
    Default();
}

LRESULT CReBar::OnEraseBkgnd(WPARAM, LPARAM)
{
    return Default();
}

void CReBar::OnLButtonDown(UINT, CPoint)
{
    // Grips move bands; the rebar itself is not dragged.
    Default();
}

void CReBar::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
