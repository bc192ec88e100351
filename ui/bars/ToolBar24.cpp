/*
 * Builds flat tool bars whose hot, disabled and normal images come from one bitmap, and keeps
 * their rebar bands as large as their buttons. SetButtons stores the full set of records, puts the
 * initially visible ones on the bar, refreshes them and then resizes the band. The refresh and
 * band helpers are free functions, so a bar outside this class family can use them too. Both
 * transparent bars erase themselves by letting the parent paint into their device context, and
 * repaint when they move because the parent's picture beneath them shifts.
 */
#include "ui/bars/ToolBar24.h"

#include "ui/bars/BandMessages.h"

#include "platform/win/ctrl/ReBar.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"

#include <algorithm>

namespace
{

// Magenta stays magenta through every chain: it is the images' transparent colour.
constexpr COLORREF kKeyColour = RGB(255, 0, 255);

} // namespace

void UpdateToolBarBand(CToolBar* pBar)
{
    if (!pBar || !pBar->GetSafeHwnd()) return;
    CToolBarCtrl& ctrl = pBar->GetToolBarCtrl();
    // The control recalculates its size first, so the rectangles read below belong to the current
    // images and texts.
    ctrl.AutoSize();
    int cxSum = 0, cyMax = 0;
    const int nCount = ctrl.GetButtonCount();
    for (int i = 0; i < nCount; ++i)
    {
        CRect rc;
        // A hidden button has no rectangle and so adds nothing to the band. Three buttons 31 wide
        // and a separator 8 wide give cxSum = 3 * 31 + 8 = 101.
        if (!ctrl.GetItemRect(i, &rc)) continue;
        cxSum += rc.Width();
        cyMax = std::max(cyMax, static_cast<int>(rc.Height()));
    }
    if (HWND hRebar = ::GetParent(pBar->m_hWnd))
    {
        const int nBand = static_cast<int>(
            ::SendMessage(hRebar, RB_IDTOINDEX, static_cast<WPARAM>(pBar->GetDlgCtrlID()), 0));
        // The index is -1 when no band carries the bar's control identifier; the bar is then only
        // repainted.
        if (nBand >= 0)
        {
            REBARBANDINFO rbbi{};
            rbbi.cbSize = sizeof(rbbi);
            // Only the child sizes and the ideal width are written, so the band keeps its text,
            // style and position. A minimum width of 0 lets the user shrink the band below its
            // buttons.
            rbbi.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
            rbbi.cxMinChild = 0;
            rbbi.cyMinChild = static_cast<UINT>(cyMax);
            rbbi.cxIdeal = static_cast<UINT>(cxSum);
            ::SendMessage(hRebar, RB_SETBANDINFO, static_cast<WPARAM>(nBand),
                          reinterpret_cast<LPARAM>(&rbbi));
        }
    }
    pBar->Invalidate();
}

void RefreshToolBarButtons(CToolBarCtrl& ctrl, const std::vector<TBBUTTONEX>& records)
{
    const int nCount = ctrl.GetButtonCount();
    for (int i = 0; i < nCount; ++i)
    {
        TBBUTTON button{};
        // Index 0 is right in each round: the front button is taken off and appended at the end,
        // so the next one moves to the front. A B C becomes B C A, then C A B, then A B C again,
        // which is why exactly nCount rounds restore the order.
        if (!ctrl.GetButton(0, &button)) break;
        if (!(button.fsStyle & TBSTYLE_SEP))
        {
            // The first record with the command wins, so records that share a command identifier
            // would all show the first one's data.
            const auto it = std::find_if(records.begin(), records.end(),
                                         [&](const TBBUTTONEX& r)
                                         { return r.tbinfo.idCommand == button.idCommand; });
            // The whole structure is replaced, state and style bits included; a button without a
            // record goes back as it was read.
            if (it != records.end()) button = it->tbinfo;
        }
        ctrl.DeleteButton(0);
        ctrl.AddButtons(1, &button);
    }
}

LRESULT EraseWithParentBackground(CWnd* pBar, HDC hdc)
{
    HWND hParent = ::GetParent(pBar->m_hWnd);
    if (!hParent || !hdc) return 0;
    POINT origin{0, 0};
    ::MapWindowPoints(pBar->m_hWnd, hParent, &origin, 1);
    // With the bar at (40, 2) in its parent, the window origin moves by (40, 2). What the parent
    // draws at its own (40, 2) then lands on the bar's (0, 0). The old origin is restored
    // afterwards because the caller goes on using the same device context.
    POINT old{};
    ::OffsetWindowOrgEx(hdc, origin.x, origin.y, &old);
    const LRESULT lResult = ::SendMessage(hParent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ::SetWindowOrgEx(hdc, old.x, old.y, nullptr);
    return lResult;
}

// ---------------------------------------------------------------- CToolBar24

IMPLEMENT_DYNAMIC(CToolBar24, CToolBar)

BOOL CToolBar24::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The tips come from the control itself through TBSTYLE_TOOLTIPS, so the control bar's own tip
    // flag is taken out of dwStyle.
    if (!CreateEx(pParentWnd, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS,
                  dwStyle & ~static_cast<DWORD>(CBRS_TOOLTIPS), CRect(0, 0, 0, 0), nID))
        return FALSE;
    GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    return TRUE;
}

BOOL CToolBar24::MakeDisabledImage(CFilterBitmap& bitmap)
{
    CGrayFilter gray;
    CLightenFilter lighten(0.08f);
    gray.SetKeyColor(kKeyColour);
    lighten.SetKeyColor(kKeyColour);
    // One filter object may stand in the chain several times, here for three lightening passes
    // after the gray one. The count passed to ApplyFilters must match the array's length.
    const CBitmapFilter* chain[] = {&gray, &lighten, &lighten, &lighten};
    return bitmap.ApplyFilters(chain, 4);
}

BOOL CToolBar24::MakeNormalImage(CFilterBitmap& bitmap)
{
    CLightenFilter lighten(0.04f);
    lighten.SetKeyColor(kKeyColour);
    const CBitmapFilter* chain[] = {&lighten, &lighten};
    return bitmap.ApplyFilters(chain, 2);
}

BOOL CToolBar24::SetImages24(UINT nBitmapID, COLORREF crMask)
{
    if (!m_hWnd) return FALSE;
    struct Step
    {
        CBitmap& bitmap;
        CImageList& list;
        BOOL (*filter)(CFilterBitmap&);
        UINT message;
    };
    // Each image list has its own bitmap because the filters change the pixels in place; the hot
    // images have no filter and stay as loaded.
    const Step steps[] = {
        {m_bmpHot, m_ilHot, nullptr, TB_SETHOTIMAGELIST},
        {m_bmpDisabled, m_ilDisabled, &MakeDisabledImage, TB_SETDISABLEDIMAGELIST},
        {m_bmpNormal, m_ilNormal, &MakeNormalImage, TB_SETIMAGELIST},
    };
    for (const Step& step : steps)
    {
        step.bitmap.DeleteObject();
        // A failure returns at once, and the lists of the steps already done stay on the bar.
        if (!step.bitmap.LoadBitmap(nBitmapID)) return FALSE;
        if (step.filter && !step.filter(static_cast<CFilterBitmap&>(step.bitmap))) return FALSE;
        // The bar must not keep a list that is about to go.
        SendMessage(step.message, 0, 0);
        step.list.DeleteImageList();
        if (!step.list.Create(24, 24, ILC_COLOR24 | ILC_MASK, 1, 1)) return FALSE;
        // The strip is cut into images 24 pixels wide, so a bitmap 240 wide gives ten. Pixels of
        // crMask become the transparent mask.
        step.list.Add(&step.bitmap, crMask);
        SendMessage(step.message, 0, reinterpret_cast<LPARAM>(step.list.GetSafeHandle()));
    }
    Invalidate();
    return TRUE;
}

// -------------------------------------------------------------- CToolBarEx24

IMPLEMENT_DYNAMIC(CToolBarEx24, CToolBar24)

BEGIN_MESSAGE_MAP(CToolBarEx24, CToolBar24)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDrawNotify)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_WM_MOVE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

LRESULT CToolBarEx24::OnCustomDraw(NMTBCUSTOMDRAW* pDraw)
{
    switch (pDraw->nmcd.dwDrawStage)
    {
    case CDDS_PREPAINT:
        // Without this answer the control would send no item stages, and the case below would not
        // run.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
    {
        const UINT state = pDraw->nmcd.uItemState;
        if ((state & CDIS_CHECKED) && !(state & CDIS_DISABLED) && (state & CDIS_HOT))
            pDraw->hbrMonoDither = nullptr;
        return CDRF_DODEFAULT;
    }
    default:
        return 0;
    }
}

void CToolBarEx24::OnCustomDrawNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = OnCustomDraw(reinterpret_cast<NMTBCUSTOMDRAW*>(pNMHDR));
}

void CToolBarEx24::SetButtons(int nCount, const TBBUTTONEX* pRecords)
{
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    // Deleting from the front until the count is 0 needs no index bookkeeping while the bar
    // shrinks.
    while (ctrl.GetButtonCount() > 0)
        ctrl.DeleteButton(0);
    m_records.clear();
    for (int i = 0; i < nCount && pRecords; ++i)
    {
        // A record that is not initially visible is only stored, which keeps it available for
        // customizing. A null pRecords leaves both the bar and the records empty.
        if (pRecords[i].bInitiallyVisible) ctrl.AddButtons(1, &pRecords[i].tbinfo);
        m_records.push_back(pRecords[i]);
    }
    RefreshButtons();
    UpdateToolBarBand(this);
}

void CToolBarEx24::RefreshButtons()
{
    RefreshToolBarButtons(GetToolBarCtrl(), m_records);
}

LRESULT CToolBarEx24::OnEraseBkgnd(WPARAM wParam, LPARAM lParam)
{
    if (!m_bTransparent) return CToolBar24::OnEraseBkgnd(wParam, lParam);
    return EraseWithParentBackground(this, reinterpret_cast<HDC>(wParam));
}

void CToolBarEx24::OnMove(int, int)
{
    // The background belongs to a place in the parent, so after a move the whole bar has to be
    // erased again.
    if (m_bTransparent) Invalidate(TRUE);
    Default();
}

HBRUSH CToolBarEx24::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Static controls get a hollow brush and transparent text, so the background already erased
    // behind them stays visible.
    if (m_bTransparent && nCtlColor == CTLCOLOR_STATIC)
    {
        ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CToolBar24::OnCtlColor(pDC, pWnd, nCtlColor);
}

// ------------------------------------------------------ CTransparentDialogBar

IMPLEMENT_DYNAMIC(CTransparentDialogBar, CDialogBar)

BEGIN_MESSAGE_MAP(CTransparentDialogBar, CDialogBar)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_WM_MOVE()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_REBAR_CONTEXTMENU, OnBandContextMenu)
END_MESSAGE_MAP()

LRESULT CTransparentDialogBar::OnEraseBkgnd(WPARAM wParam, LPARAM lParam)
{
    if (!m_bTransparent) return CDialogBar::OnEraseBkgnd(wParam, lParam);
    return EraseWithParentBackground(this, reinterpret_cast<HDC>(wParam));
}

void CTransparentDialogBar::OnMove(int, int)
{
    if (m_bTransparent) Invalidate(TRUE);
    Default();
}

HBRUSH CTransparentDialogBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // As in the tool bar, only static controls are made see-through; other control types keep the
    // base class's brush.
    if (m_bTransparent && nCtlColor == CTLCOLOR_STATIC)
    {
        ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CDialogBar::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT CTransparentDialogBar::OnBandContextMenu(WPARAM, LPARAM)
{
    return 0;
}
