// CToolBar: buttons from a TOOLBAR resource and its bitmap, button styles
// and separators holding controls, the row or column layout, the idle
// update and the hit test for tips and fly-by prompts.
#include "platform/win/docview/ToolBar.h"

#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Resource.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Lets a tool-bar control act as a docking bar. The bar's window is the control itself, so button
// data is not copied here but read back from the control through GetButton. LoadToolBar sets the
// sizes, then the images, then the buttons, because the images are cut by the sizes. CalcLayout
// adds the borders to the size of the buttons and OnNcCalcSize takes them off again, so both
// depend on CalcInsideRect giving the same borders. At idle time OnUpdateCmdUI points one
// CToolCmdUI at each command button in turn, and that writes the new state back with
// SetButtonStyle.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace
{

// A button as an idle update sees it.
class CToolCmdUI : public CCmdUI
{
public:
    explicit CToolCmdUI(CToolBar& bar) : m_bar(bar) {}
    void Enable(BOOL bOn) override
    {
        // Set even when the style stays the same: the flag records that the state was decided, not
        // that it changed.
        m_bEnableChanged = TRUE;
        const int i = static_cast<int>(m_nIndex);
        const UINT nOld = m_bar.GetButtonStyle(i);
        UINT nNew = nOld & ~TBBS_DISABLED;
        // A disabled button is not left pressed.
        if (!bOn) nNew = (nNew | TBBS_DISABLED) & ~TBBS_PRESSED;
        if (nNew != nOld) m_bar.SetButtonStyle(i, nNew);
    }
    void SetCheck(int nCheck) override
    {
        const int i = static_cast<int>(m_nIndex);
        const UINT nOld = m_bar.GetButtonStyle(i);
        // Both bits go first, so a change from checked to indeterminate leaves just one of them. A
        // value other than 1 or 2 unchecks the button.
        UINT nNew = nOld & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            nNew |= TBBS_CHECKED;
        else if (nCheck == 2)
            nNew |= TBBS_INDETERMINATE;
        // Added for an unchecked button too. A plain enabled button has style 0, and SetCheck(1)
        // makes it 0x00010002: TBSTYLE_CHECK in the low word, TBSTATE_CHECKED in the high word.
        nNew |= TBBS_CHECKBOX;
        if (nNew != nOld) m_bar.SetButtonStyle(i, nNew);
    }
    // No group style is set, so the control does not release the other buttons of a radio group;
    // their own update handlers must turn them off.
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override {}

private:
    CToolBar& m_bar;
};

// The exclusive or flips the enabled bit, so that an ordinary enabled button has style 0. State
// 0x04 (enabled) gives 0, and state 0x01 (checked, not enabled) gives 0x05, which is TBBS_CHECKED
// with TBBS_DISABLED. The same operation turns a style back into a state in SetButtonStyle and
// SetButtonInfo.
UINT StyleOf(const TBBUTTON& button)
{
    return MAKELONG(button.fsStyle, button.fsState ^ TBSTATE_ENABLED);
}

} // namespace

CToolBar::CToolBar()
{
    // The buttons fill the client area; the bar's drawn borders lie outside it.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CToolBar::~CToolBar()
{
    // The window goes before the image list, because the control draws from the list but does not
    // free it.
    if (m_hWnd) DestroyWindow();
    if (m_hImageList) ImageList_Destroy(m_hImageList);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Passes no control style, so a bar made here lacks the TBSTYLE_FLAT that CreateEx has as its
    // default.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders,
                        UINT nID)
{
    AfxRegisterBarControls();
    SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    // The CBRS bits are kept here and masked out of the window style, because the control would
    // read them as its own: CBRS_ALIGN_TOP has the value of TBSTYLE_CUSTOMERASE. Control styles
    // therefore have to come in dwCtrlStyle.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The frame places and sizes the bar.
    m_dwCtrlStyle = dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // PreCreateWindow runs inside this call and reads m_dwCtrlStyle, which must be set by now.
    if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle & ~CBRS_ALL, CRect(0, 0, 0, 0), pParentWnd,
                      nID))
        return FALSE;
    // Without a window SetSizes just stores its values, so the control is told them here.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

BOOL CToolBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CControlBar::PreCreateWindow(cs)) return FALSE;
    cs.style |= m_dwCtrlStyle;
    return TRUE;
}

// The handle is copied anew on each call, so the object follows the bar's window. Without a window
// the handle is null, which is why callers test m_hWnd first.
CToolBarCtrl& CToolBar::GetToolBarCtrl() const
{
    // A second object on the bar's window, outside the map of windows'
    // objects: it neither owns nor destroys the window.
    m_wndCtrl.m_hWnd = m_hWnd;
    return m_wndCtrl;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (!m_hWnd) return;
    GetToolBarCtrl().SetBitmapSize(m_sizeImage);
    GetToolBarCtrl().SetButtonSize(m_sizeButton);
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    HRSRC hRes = ::FindResource(hInst, lpszResourceName, RT_TOOLBAR);
    if (!hRes) return FALSE;
    const auto* pData = static_cast<const WORD*>(::LockResource(::LoadResource(hInst, hRes)));
    const DWORD cb = ::SizeofResource(hInst, hRes);
    // Version 1, image width and height, count, then the ids.
    if (!pData || cb < 4 * sizeof(WORD) || pData[0] != 1) return FALSE;
    const int nCount = pData[3];
    // The count comes from the resource itself and is checked against its real length before the
    // ids are read. Three ids need (4 + 3) * 2 = 14 bytes.
    if (cb < (4 + static_cast<DWORD>(nCount)) * sizeof(WORD)) return FALSE;
    std::vector<UINT> ids(pData + 4, pData + 4 + nCount);
    // A button is its image with a frame of 7 pixels round it.
    SetSizes(CSize(pData[1] + 7, pData[2] + 7), CSize(pData[1], pData[2]));
    // The bitmap is cut by the image width just set. If it cannot be loaded, the new sizes stay
    // but the old buttons are left in place.
    if (!LoadBitmap(lpszResourceName)) return FALSE;
    return SetButtons(ids.data(), nCount);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    // Transparent pixels stay transparent; in a bitmap without them magenta
    // is the key colour, as in the program's bar bitmaps.
    HIMAGELIST hList =
        ImageList_LoadImage(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName,
                            m_sizeImage.cx, 1, RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (!hList) return FALSE;
    // The control gets the new list before the old one is destroyed, so it does not hold a freed
    // list in between. A failed load has already returned with the old images kept.
    if (m_hWnd) GetToolBarCtrl().SetImageList(hList);
    if (m_hImageList) ImageList_Destroy(m_hImageList);
    m_hImageList = hList;
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!m_hWnd || nIDCount < 0) return FALSE;
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    // Later buttons move down on each deletion, so index 0 is always the next one to go.
    while (ctrl.GetButtonCount() > 0)
        ctrl.DeleteButton(0);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i)
    {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b = TBBUTTON{};
        // Zero would be the index of the control's first string; -1 gives the button none.
        b.iString = -1;
        const UINT nID = lpIDArray ? lpIDArray[i] : 0;
        b.fsState = TBSTATE_ENABLED;
        // A separator keeps command 0 and uses up no image: the ids 100, 0, 101 get image 0, none
        // and image 1.
        if (nID == 0)
        {
            b.fsStyle = BTNS_SEP;
            continue;
        }
        b.idCommand = static_cast<int>(nID);
        b.iBitmap = iImage++;
        b.fsStyle = BTNS_BUTTON;
    }
    m_nCount = nIDCount;
    // An empty list succeeds and leaves the bar cleared.
    return nIDCount == 0 || ctrl.AddButtons(nIDCount, buttons.data());
}

// The range check for the index methods: the control refuses an index it does not have, and the
// button is then all zero.
bool CToolBar::GetButton(int nIndex, TBBUTTON& button) const
{
    button = TBBUTTON{};
    return m_hWnd && GetToolBarCtrl().GetButton(nIndex, &button);
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return m_hWnd ? GetToolBarCtrl().CommandToIndex(nIDFind) : -1;
}

// Returns 0 for a bad index as well as for a separator made by SetButtons.
UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b;
    return GetButton(nIndex, b) ? static_cast<UINT>(b.idCommand) : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // The rectangle is emptied before the control is asked, so a bad index or a bar without a
    // window yields an empty one.
    if (!lpRect) return;
    *lpRect = RECT{};
    if (m_hWnd) GetToolBarCtrl().GetItemRect(nIndex, lpRect);
}

// The 0 returned for a bad index is also the style of a plain enabled button, so it cannot serve
// as an error test.
UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON b;
    return GetButton(nIndex, b) ? StyleOf(b) : 0;
}

// Replaces the whole style and state, including the wrap bit that CalcLayout sets. To change one
// bit, start from GetButtonStyle as CToolCmdUI does; otherwise a column loses a row break until
// the next layout.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON b;
    if (!GetButton(nIndex, b) || StyleOf(b) == nStyle) return;
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    // TBIF_BYINDEX makes the control take nIndex as a position. Without it the number would be
    // taken as a command id, which separators share.
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    info.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    GetToolBarCtrl().SetButtonInfo(nIndex, &info);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON b;
    // On a bad index the three results are left untouched, so the caller should initialise them.
    if (!GetButton(nIndex, b)) return;
    nID = static_cast<UINT>(b.idCommand);
    nStyle = StyleOf(b);
    iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    // Read before the change, because the old style is needed at the end: a separator turned into
    // a button alters the bar's size as much as the reverse.
    TBBUTTON b;
    if (!GetButton(nIndex, b)) return;
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
    info.idCommand = static_cast<int>(nID);
    info.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    info.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    info.iImage = iImage;
    GetToolBarCtrl().SetButtonInfo(nIndex, &info);
    // A wider or narrower separator changes the bar's size.
    if ((b.fsStyle & BTNS_SEP) || (info.fsStyle & BTNS_SEP))
        if (CFrameWnd* pFrame = GetDockingFrame()) pFrame->DelayRecalcLayout();
}

CSize CToolBar::CalcLayout(BOOL bHorz, BOOL bStretch)
{
    if (!m_hWnd) return CSize(0, 0);
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    // One row, or one button to a row.
    const int nCount = ctrl.GetButtonCount();
    for (int i = 0; i < nCount; ++i)
    {
        TBBUTTON b;
        if (!GetButton(i, b)) continue;
        const bool bWrap = !bHorz && i + 1 < nCount;
        // Buttons whose wrap bit is already right are skipped, so repeated layouts send no
        // needless changes. In a column of three, buttons 0 and 1 wrap and button 2, the last,
        // does not.
        if (((b.fsState & TBSTATE_WRAP) != 0) == bWrap) continue;
        TBBUTTONINFO info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        info.fsState =
            static_cast<BYTE>(bWrap ? (b.fsState | TBSTATE_WRAP) : (b.fsState & ~TBSTATE_WRAP));
        ctrl.SetButtonInfo(i, &info);
    }
    SIZE sizeButtons{0, 0};
    ctrl.GetMaxSize(&sizeButtons);
    // An empty bar takes the size of one button, so that it does not shrink to its borders.
    if (nCount == 0) sizeButtons = SIZE{m_sizeButton.cx, m_sizeButton.cy};
    CRect rcInside(0, 0, 0, 0);
    CalcInsideRect(rcInside, bHorz);
    // The rectangle started empty, so taking the borders off made its width and height negative,
    // and subtracting them adds the borders. With 2 pixels off the left and 3 off the right the
    // width is -5, and 100 pixels of buttons need 105.
    CSize size(sizeButtons.cx - rcInside.Width(), sizeButtons.cy - rcInside.Height());
    // Stretching affects just the direction the buttons run in; the other keeps its measured size.
    if (bStretch)
    {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The two flags change places here. Both are BOOL, so the compiler would not notice a mix-up.
    return CalcLayout(bHorz, bStretch);
}

// The length is ignored, so a floating bar is not rewrapped to a dragged width. LM_VERTDOCK wins
// over the row flags, and a mode with none of them gives a column.
CSize CToolBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // Floating and docked along the top or bottom: a row.
    const BOOL bHorz =
        (dwMode & (LM_HORZ | LM_MRUWIDTH | LM_HORZDOCK)) != 0 && !(dwMode & LM_VERTDOCK);
    return CalcLayout(bHorz, (dwMode & LM_STRETCH) != 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state(*this);
    state.m_pOther = this;
    const int nCount = m_hWnd ? GetToolBarCtrl().GetButtonCount() : 0;
    state.m_nIndexMax = static_cast<UINT>(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        TBBUTTON b;
        // Each button is read again in its turn, since an update handler may have changed the bar.
        // If buttons have gone since the count was taken, GetButton fails and the index is
        // skipped.
        if (!GetButton(i, b) || (b.fsStyle & BTNS_SEP) || b.idCommand == 0) continue;
        // CToolCmdUI finds its button by this index, so it must be set before DoUpdate.
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = static_cast<UINT>(b.idCommand);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // The controls on the bar (a combo box in a separator).
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // Over no child the call returns the bar itself. A real child, such as a combo box lying over
    // a separator, is left to the base class.
    HWND hChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
    if (hChild && hChild != m_hWnd) return CControlBar::OnToolHitTest(point, pTI);
    POINT pt = point;
    const int nHit = m_hWnd ? GetToolBarCtrl().HitTest(&pt) : -1;
    TBBUTTON b;
    // The control answers with a negative number for a separator or a point outside the buttons.
    if (nHit < 0 || !GetButton(nHit, b) || (b.fsStyle & BTNS_SEP) || b.idCommand == 0) return -1;
    if (pTI)
    {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(b.idCommand);
        GetItemRect(nHit, &pTI->rect);
        // The tip asks for the text when it is about to show, so no string has to be kept alive
        // here.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return b.idCommand;
}

BOOL CToolBar::PreTranslateMessage(MSG* pMsg)
{
    const bool bOwnTips = pMsg && pMsg->hwnd == m_hWnd && (m_nFlags & WF_TOOLTIPS) &&
                          GetToolBarCtrl().GetToolTipsWnd() != nullptr;
    if (!bOwnTips) return CControlBar::PreTranslateMessage(pMsg);
    // The bar's own messages skip the frame's tips for once; the windows on
    // the bar keep them.
    m_nFlags &= ~WF_TOOLTIPS;
    const BOOL bDone = CControlBar::PreTranslateMessage(pMsg);
    // bOwnTips required the flag to be set, so setting it again restores the former state.
    m_nFlags |= WF_TOOLTIPS;
    return bDone;
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && m_hWnd)
    {
        const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        // The test for a null sender matters because GetToolTipsWnd is null for a control without
        // tips, and the two would then compare equal.
        if (pHdr && pHdr->code == TTN_NEEDTEXT && pHdr->hwndFrom &&
            pHdr->hwndFrom == GetToolBarCtrl().GetToolTipsWnd())
            return DefWindowProc(message, wParam, lParam);
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

// The control draws its own buttons, so this and OnEraseBkgnd hand the message to it instead of a
// handler of the base class.
void CToolBar::OnPaint()
{
    Default();
}

LRESULT CToolBar::OnEraseBkgnd(WPARAM, LPARAM)
{
    return Default();
}

void CToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    // The drawn borders and the gripper, then the room asked for round
    // the buttons.
    CRect rc(lpncsp->rgrc[0]);
    // A floating bar counts as horizontal, in step with the row that CalcDynamicLayout gives it.
    CalcInsideRect(rc, (m_dwStyle & CBRS_ORIENT_HORZ) || (m_dwStyle & CBRS_FLOATING));
    // CreateEx makes the window with no size, and taking borders off that would turn the rectangle
    // inside out. Left 2 and right -3 become 2 and 2, an empty client area.
    rc.right = std::max(rc.left, rc.right);
    rc.bottom = std::max(rc.top, rc.bottom);
    lpncsp->rgrc[0] = rc;
}

void CToolBar::OnNcPaint()
{
    // The room round the buttons in the face colour, then borders and grip.
    CWindowDC dc(this);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // A window DC has its origin at the window's top left corner, so the screen rectangle is
    // reduced to its size.
    const CRect rcAll(0, 0, rcWindow.Width(), rcWindow.Height());
    CRect rcInside = rcAll;
    CalcInsideRect(rcInside, (m_dwStyle & CBRS_ORIENT_HORZ) || (m_dwStyle & CBRS_FLOATING));
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Four strips, top, bottom, left and right, go round the client area without touching it. The
    // last two arguments are width and height, not a corner.
    dc.FillSolidRect(0, 0, rcAll.right, rcInside.top, face);
    dc.FillSolidRect(0, rcInside.bottom, rcAll.right, rcAll.bottom - rcInside.bottom, face);
    dc.FillSolidRect(0, 0, rcInside.left, rcAll.bottom, face);
    dc.FillSolidRect(rcInside.right, 0, rcAll.right - rcInside.right, rcAll.bottom, face);
    // Must follow the fills, which would otherwise paint over the borders and the gripper.
    EraseNonClient();
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A button takes its press; the rest of the bar is the handle to drag it by.
    POINT pt = point;
    // A separator gives a negative result too, so it also serves as a handle.
    if (GetToolBarCtrl().HitTest(&pt) >= 0)
        Default();
    else
        CControlBar::OnLButtonDown(nFlags, point);
}

void CToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    POINT pt = point;
    // The same split as for a single press, so a fast second click on a button still reaches the
    // control.
    if (GetToolBarCtrl().HitTest(&pt) >= 0)
        Default();
    else
        CControlBar::OnLButtonDblClk(nFlags, point);
}
