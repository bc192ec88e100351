// CDLMultiSelTreeCtrl: the selection rules around the control's caret
// changes, clicks on the caret, the rubber band, and dragging, dropping and
// deleting the whole selection.
#include "grid/DLMultiSelTreeCtrl.h"

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/image/Icon.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Input.h"

#include <algorithm>
#include <vector>

namespace
{

// The high bit of GetKeyState means the key is down; the low bit only toggles with each press, so
// it is masked out.
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool ShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

} // namespace

// ------------------------------------------------------------ band tracker

CTreeBandTracker::~CTreeBandTracker() = default;

// Notes the selected items, clears them and lets TrackRubberBand run until the button goes up,
// while OnChangedRect selects what the band touches. m_pTree must be set before the tracking
// starts: OnChangedRect does nothing without it, and OnEraseBkgnd takes it as the sign that a band
// is active.
void CTreeBandTracker::SelectByBand(CDLMultiSelTreeCtrl* pTree, CPoint point)
{
    m_pTree = pTree;
    std::vector<HTREEITEM> before;
    for (HTREEITEM h = pTree->GetFirstSelectedItem(); h; h = pTree->GetNextSelectedItem(h))
        before.push_back(h);
    for (HTREEITEM h : before)
        pTree->SetItemState(h, 0, TVIS_SELECTED);
    if (!TrackRubberBand(pTree, point, TRUE))
    {
        // No band: the click in empty space leaves the selection as it was.
        pTree->ClearTreeSelection(nullptr, nullptr);
        for (HTREEITEM h : before)
            pTree->SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
        pTree->Invalidate();
    }
    // Ends the band state, so that OnEraseBkgnd passes to the base class again.
    m_pTree = nullptr;
}

// Tests the items afresh at each change of the band, so an item the band has left is deselected
// again when the band shrinks.
void CTreeBandTracker::OnChangedRect(const CRect&)
{
    if (!m_pTree) return;
    // The band as it is now: the rectangle before this change would leave
    // the selection one mouse move behind the band the user sees.
    CRect band = m_rect;
    // A band pulled up or to the left has its edges swapped, and PtInRect finds no point in such a
    // rectangle.
    band.NormalizeRect();
    CRect client;
    m_pTree->GetClientRect(&client);
    m_pTree->SetRedraw(FALSE);
    bool bCaretSet = false;
    for (HTREEITEM h = m_pTree->GetFirstVisibleItem(); h; h = m_pTree->GetNextVisibleItem(h))
    {
        CRect label;
        if (!m_pTree->GetItemRect(h, &label, TRUE)) continue;
        const CPoint tl = label.TopLeft();
        // PtInRect leaves out the right and bottom edges, so the last point inside the label is
        // one pixel in: a label from (10,20) to (50,36) gives (49,35).
        const CPoint br(label.right - 1, label.bottom - 1);
        // The walk also yields expanded items that are scrolled out of the window; these are
        // passed over and keep their state.
        if (!client.PtInRect(tl) && !client.PtInRect(br)) continue;
        if (band.PtInRect(tl) || band.PtInRect(br))
        {
            m_pTree->SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
            // The caret goes to the topmost item in the band, once per pass; SelectItem sends the
            // selection notifications, so the rules below run for it too.
            if (!bCaretSet)
            {
                bCaretSet = true;
                m_pTree->SelectItem(h);
            }
        }
        else
        {
            m_pTree->SetItemState(h, 0, TVIS_SELECTED);
        }
        m_pTree->InvalidateRect(&label, TRUE);
    }
    // Leaves the band's outermost pixels out of the repaint.
    CRect inner = band;
    inner.DeflateRect(1, 1);
    m_pTree->InvalidateRect(&inner, TRUE);
    m_pTree->SetRedraw(TRUE);
}

// -------------------------------------------------------- multi drag state

CMultiTreeDragState::~CMultiTreeDragState() = default;

// Draws the whole selection under the cursor rather than one item. Without an image the function
// returns before any ImageList call. OnSelChangingMulti calls it again, after EndDragImage, when a
// drag changes the selection.
void CMultiTreeDragState::BeginDragImage()
{
    auto* pTree = static_cast<CDLMultiSelTreeCtrl*>(m_pTree);
    m_pDragImage = pTree->CreateSelectionDragImage();
    if (!m_pDragImage) return;
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(pTree->m_hWnd, &pt);
    ImageList_DragShowNolock(TRUE);
    ImageList_SetDragCursorImage(*m_pDragImage, 0, 0, 0);
    ImageList_BeginDrag(*m_pDragImage, 0, 0, 0);
    ImageList_DragEnter(pTree->m_hWnd, pt.x, pt.y);
    ImageList_DragMove(pt.x, pt.y);
}

// ------------------------------------------------------------- the tree

BEGIN_MESSAGE_MAP(CDLMultiSelTreeCtrl, CDLEditTreeCtrl)
ON_NOTIFY_REFLECT(TVN_SELCHANGING, OnSelChangingMulti)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(NM_SETFOCUS, OnFocusChange)
ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnFocusChange)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDLMultiSelTreeCtrl::CDLMultiSelTreeCtrl()
{
    // The entry captures this control, so it must not be used for another one or after this one is
    // gone. SelectAllCmd ignores the item it is given.
    m_keyTable['A'][true][false] = [this](HTREEITEM h) { return SelectAllCmd(h); };
}

CDLMultiSelTreeCtrl::~CDLMultiSelTreeCtrl() = default;

// Editing a label concerns a single item, so it is refused from two selected items on; none or one
// is allowed.
bool CDLMultiSelTreeCtrl::CanEditLabel(HTREEITEM) { return GetSelectedCount() < 2; }
bool CDLMultiSelTreeCtrl::CanInsertChild(HTREEITEM) { return GetSelectedCount() < 2; }

// The dragged item is not looked at, because DropItem moves the whole selection. A target that is
// a selected item or lies below one is refused, since a branch cannot go inside itself: with A
// selected, neither A nor its child B can be the target.
bool CDLMultiSelTreeCtrl::CanDrop(HTREEITEM, HTREEITEM hTarget, int)
{
    for (HTREEITEM h = GetFirstSelectedItem(); h; h = GetNextSelectedItem(h))
        if (IsAncestorOrSelf(h, hTarget)) return false;
    return true;
}

void CDLMultiSelTreeCtrl::AddContextMenuItems(CMenu* pMenu)
{
    if (!m_bMultiSelection) return;
    if (pMenu->GetMenuItemCount() > 0) pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, ID_TREE_SELECT_ALL, "Select All");
    pMenu->AppendMenu(MF_STRING, ID_TREE_SELECT_NONE, "Select None");
}

// A zero lParam marks a menu or accelerator command; a control would pass its window handle there.
BOOL CDLMultiSelTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 && LOWORD(wParam) == ID_TREE_SELECT_ALL)
    {
        SelectAllCmd(nullptr);
        return TRUE;
    }
    if (lParam == 0 && LOWORD(wParam) == ID_TREE_SELECT_NONE)
    {
        // Only the selected states go; the caret stays on its item.
        ClearTreeSelection(nullptr, nullptr);
        return TRUE;
    }
    return CDLEditTreeCtrl::OnCommand(wParam, lParam);
}

bool CDLMultiSelTreeCtrl::SelectAllCmd(HTREEITEM)
{
    SelectAllVisible();
    return true;
}

// ------------------------------------------------------- the selection

int CDLMultiSelTreeCtrl::GetSelectedCount() const
{
    // Counted by a walk at each call. Selected items inside collapsed branches are not reached and
    // do not count.
    int n = 0;
    for (HTREEITEM h = GetFirstSelectedItem(); h; h = GetNextSelectedItem(h))
        ++n;
    return n;
}

// Goes through the expanded items from top to bottom, scrolled into view or not, so callers get
// the selection in display order. An empty tree gives null.
HTREEITEM CDLMultiSelTreeCtrl::GetFirstSelectedItem() const
{
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
        if (GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED) return h;
    return nullptr;
}

// The search starts after hItem and does not look at its state, so a loop may deselect hItem
// before asking for the next one. The item must still exist, though.
HTREEITEM CDLMultiSelTreeCtrl::GetNextSelectedItem(HTREEITEM hItem) const
{
    if (!hItem) return nullptr;
    for (HTREEITEM h = GetNextVisibleItem(hItem); h; h = GetNextVisibleItem(h))
        if (GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED) return h;
    return nullptr;
}

// Covers hStart, the siblings after it and their descendants, collapsed ones included, which the
// visible-item walks would miss. A null hStart means the whole tree; a null hExcept spares
// nothing.
void CDLMultiSelTreeCtrl::ClearTreeSelection(HTREEITEM hExcept, HTREEITEM hStart)
{
    if (!hStart) hStart = GetRootItem();
    for (HTREEITEM h = hStart; h; h = GetNextSiblingItem(h))
    {
        if (h != hExcept && (GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED))
            SetItemState(h, 0, TVIS_SELECTED);
        // The test for a child is essential: a null passed down would mean the root and the
        // recursion would never end.
        if (HTREEITEM hChild = GetChildItem(h)) ClearTreeSelection(hExcept, hChild);
    }
}

// Children of collapsed items stay unselected, in line with OnItemExpanded, which deselects what a
// collapse hides.
void CDLMultiSelTreeCtrl::SelectAllVisible()
{
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
        SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
}

void CDLMultiSelTreeCtrl::InvalidateSelection()
{
    for (HTREEITEM h = GetFirstSelectedItem(); h; h = GetNextSelectedItem(h))
    {
        CRect rc;
        if (GetItemRect(h, &rc, TRUE)) InvalidateRect(&rc, TRUE);
    }
}

// Selects from one end to the other, whichever comes first, and leaves items outside the range as
// they are. It relies on two different shown items, each flipping bInside once. With a = item 5
// and b = item 2, item 2 turns it on, 3 and 4 are inside, and 5 turns it off but is still selected
// as an end.
void CDLMultiSelTreeCtrl::SelectRange(HTREEITEM a, HTREEITEM b)
{
    bool bInside = false;
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
    {
        const bool bEnd = h == a || h == b;
        if (bEnd) bInside = !bInside;
        if (bEnd || bInside) SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
    }
}

// Leaves out items that lie below another selected item, so that a branch is dropped or deleted
// once. Display order puts a parent before its descendants, so checking against the items gathered
// so far is enough: A, its child A1 and B selected give A and B.
void CDLMultiSelTreeCtrl::GetTopSelectedItems(std::list<HTREEITEM>& items) const
{
    for (HTREEITEM h = GetFirstSelectedItem(); h; h = GetNextSelectedItem(h))
    {
        const bool bInside = std::any_of(items.begin(), items.end(),
                                         [&](HTREEITEM top) { return IsAncestorOrSelf(top, h); });
        if (!bInside) items.push_back(h);
    }
}

// Works on hFirst, its later siblings and everything below them. Unlike in ClearTreeSelection, a
// null start does nothing, which suits an item without children.
void CDLMultiSelTreeCtrl::DeselectBranch(HTREEITEM hFirst)
{
    for (HTREEITEM h = hFirst; h; h = GetNextSiblingItem(h))
    {
        SetItemState(h, 0, TVIS_SELECTED);
        if (HTREEITEM hChild = GetChildItem(h)) DeselectBranch(hChild);
    }
}

// ------------------------------------------------- the selection rules

void CDLMultiSelTreeCtrl::OnSelChangingMulti(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNM = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    const HTREEITEM hOld = pNM->itemOld.hItem;
    const HTREEITEM hNew = pNM->itemNew.hItem;
    if (!m_bMultiSelection)
    {
        // With multiple selection off, any other selected item is cleared before the caret moves.
        ClearTreeSelection(hNew, nullptr);
        MarkDragCaret(pNM);
        return;
    }
    // Noted now because the tree control takes the selected state off the old caret item as the
    // caret moves; OnSelChanged uses the flag to put it back.
    m_bKeepPrevious = hOld && (GetItemState(hOld, TVIS_SELECTED) & TVIS_SELECTED);
    const bool bCtrl = CtrlHeld();
    if (pNM->action == TVC_BYMOUSE && bCtrl)
    {
        if (pNM->itemNew.state & TVIS_SELECTED)
        {
            // Ctrl+click on a selected item removes it; the caret stays.
            SetItemState(hNew, 0, TVIS_SELECTED);
            UpdateWindow();
            *pResult = 1;
            return;
        }
        if (!(pNM->itemOld.state & TVIS_SELECTED)) m_bKeepPrevious = false;
    }
    else if (pNM->action == TVC_BYKEYBOARD && ShiftHeld())
    {
        // Stepping back over the selection shrinks it.
        if (hNew && (GetItemState(hNew, TVIS_SELECTED) & TVIS_SELECTED)) m_bKeepPrevious = false;
    }
    else if (pNM->action == TVC_UNKNOWN && m_pDragState && hNew &&
             !(GetItemState(hNew, TVIS_SELECTED) & TVIS_SELECTED))
    {
        // The caret change of a drag start or a drop.
        if (!bCtrl)
        {
            // Without Ctrl, a drag that starts on an unselected item is about that item alone;
            // with Ctrl the item joins the selection.
            ClearTreeSelection(hNew, nullptr);
            m_bKeepPrevious = false;
        }
        // Must come before the new drag image, which is drawn from the items selected at that
        // moment.
        SetItemState(hNew, TVIS_SELECTED, TVIS_SELECTED);
        // The running image still shows the old selection, so it is ended and built anew.
        m_pDragState->EndDragImage();
        m_pDragState->BeginDragImage();
    }
}

void CDLMultiSelTreeCtrl::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNM = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    if (!m_bMultiSelection) return;
    const HTREEITEM hOld = pNM->itemOld.hItem;
    const HTREEITEM hNew = pNM->itemNew.hItem;
    const bool bCtrl = CtrlHeld();
    const bool bShift = ShiftHeld();
    if ((bCtrl && pNM->action == TVC_BYMOUSE) || (bShift && pNM->action == TVC_BYKEYBOARD))
    {
        // Shift+Down from item 3 to 4 puts item 3 back, so both are selected. Shift+Up from 4 to 3
        // then finds 3 already selected, the flag is false, and 4 drops out.
        if (m_bKeepPrevious && hOld) SetItemState(hOld, TVIS_SELECTED, TVIS_SELECTED);
    }
    else if (bShift && pNM->action == TVC_BYMOUSE)
    {
        // The range runs from the old caret to the clicked item; earlier selected items outside it
        // stay.
        SelectRange(hOld, hNew);
    }
    else if (pNM->action != TVC_UNKNOWN)
    {
        // A plain click or key press leaves the new caret item as the only selected one.
        ClearTreeSelection(hNew, nullptr);
    }
    else if (m_bKeepPrevious && hOld)
    {
        // A caret moved by the program adds to the selection.
        SetItemState(hOld, TVIS_SELECTED, TVIS_SELECTED);
    }
}

void CDLMultiSelTreeCtrl::OnFocusChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The selection's look depends on the focus, so the labels of a multiple selection are
    // repainted together.
    if (GetSelectedCount() > 1) InvalidateSelection();
}

void CDLMultiSelTreeCtrl::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNM = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    // Items hidden by the collapse lose their selection, because the walks behind counting,
    // dropping and deleting would no longer reach them. The mask drops extra flags such as
    // TVE_COLLAPSERESET.
    if ((pNM->action & TVE_TOGGLE) == TVE_COLLAPSE) DeselectBranch(GetChildItem(pNM->itemNew.hItem));
}

void CDLMultiSelTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Must be read before the base class handles the press and perhaps moves the caret; OnClick
    // compares against it.
    m_hCaretAtPress = GetSelectedItem();
    if (m_bMultiSelection)
    {
        UINT nHit = 0;
        HitTest(point, &nHit);
        // Empty space below the items or to the right of a label starts a band instead of a click.
        if (nHit & (TVHT_NOWHERE | TVHT_ONITEMRIGHT))
        {
            // The base handler is skipped on this path, so the focus is taken here.
            if (::GetFocus() != m_hWnd) SetFocus();
            m_bandTracker.SelectByBand(this, point);
            return;
        }
    }
    CDLEditTreeCtrl::OnLButtonDown(nFlags, point);
}

// A click on the item that already has the caret changes no caret and so sends no TVN_SELCHANGING;
// its selection rules are applied here.
void CDLMultiSelTreeCtrl::OnClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_bMultiSelection) return;
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    UINT nFlags = 0;
    const HTREEITEM hHit = HitTest(CPoint(pt), &nFlags);
    const HTREEITEM hCaret = GetSelectedItem();
    // The caret must have been on this item before the press. Otherwise a Ctrl+click that had just
    // selected an item would be toggled off again here.
    if (!hHit || hHit != hCaret || hHit != m_hCaretAtPress || !(nFlags & TVHT_ONITEMLABEL)) return;
    if (!CtrlHeld())
    {
        if (!ShiftHeld() && GetSelectedCount() > 1)
        {
            // A plain click on the caret item reduces a multiple selection to that item.
            ClearTreeSelection(hCaret, nullptr);
            UpdateWindow();
            *pResult = 1;
        }
        return;
    }
    const UINT state = GetItemState(hCaret, TVIS_SELECTED);
    // Ctrl+click switches the item's selected state while the caret remains on it.
    SetItemState(hCaret, (state & TVIS_SELECTED) ? 0 : TVIS_SELECTED, TVIS_SELECTED);
    UpdateWindow();
}

BOOL CDLMultiSelTreeCtrl::OnEraseBkgnd(CDC* pDC)
{
    if (m_bandTracker.m_pTree) return TRUE; // no flicker while the band moves
    return CDLEditTreeCtrl::OnEraseBkgnd(pDC);
}

void CDLMultiSelTreeCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pCD = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Special colours apply during a drag only. The answer at CDDS_PREPAINT is what makes the
    // control send the per-item stage handled further down.
    if (!m_pDragState) return;
    if (pCD->nmcd.dwDrawStage == CDDS_PREPAINT)
    {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (pCD->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
    const auto hItem = reinterpret_cast<HTREEITEM>(pCD->nmcd.dwItemSpec);
    const HTREEITEM hDrop = GetDropHilightItem();
    // The dragged set stands apart from the drop target: the face colour
    // behind it, with the window's text colour so that it stays legible.
    if (hDrop && hItem != hDrop && (GetItemState(hItem, TVIS_SELECTED) & TVIS_SELECTED))
    {
        pCD->clrTextBk = ::GetSysColor(COLOR_BTNFACE);
        pCD->clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    }
}

// ------------------------------------------------------------- dragging

CTreeDragState* CDLMultiSelTreeCtrl::CreateDragState(HTREEITEM hItem, bool bRightButton)
{
    // BeginDragImage casts the state's tree to this class, which holds because the state is
    // created here with this control.
    return new CMultiTreeDragState(this, hItem, bRightButton);
}

void CDLMultiSelTreeCtrl::BeginDrag()
{
    CDLEditTreeCtrl::BeginDrag();
    // OnCustomDraw colours the selection by m_pDragState and the drop target, so the labels are
    // repainted after the base class has started the drag, and likewise after it has ended.
    InvalidateSelection();
    UpdateWindow();
}

void CDLMultiSelTreeCtrl::EndDrag()
{
    CDLEditTreeCtrl::EndDrag();
    InvalidateSelection();
    UpdateWindow();
}

void CDLMultiSelTreeCtrl::DropItem(HTREEITEM, HTREEITEM hTarget, int nKind, bool bCopy)
{
    std::list<HTREEITEM> items;
    // Gathered before the first move, since moving items changes the tree that the selection walk
    // runs over.
    GetTopSelectedItems(items);
    SetRedraw(FALSE);
    for (HTREEITEM h : items)
        CDLEditTreeCtrl::DropItem(h, hTarget, nKind, bCopy);
    SetRedraw(TRUE);
}

bool CDLMultiSelTreeCtrl::DeleteItemCmd(HTREEITEM)
{
    std::list<HTREEITEM> items;
    // The list is complete before anything is deleted, because a deleted handle cannot be walked
    // on from. The first refusal ends the loop, and items already deleted are not brought back.
    GetTopSelectedItems(items);
    for (HTREEITEM h : items)
        if (!CDLEditTreeCtrl::DeleteItemCmd(h)) return false;
    return true;
}

// Paints one row per selected item, icon and label, into a bitmap and turns it into a one-image
// list. The caller owns the result; it is null when nothing is selected, the tree has no icons or
// the list cannot be made.
CImageList* CDLMultiSelTreeCtrl::CreateSelectionDragImage()
{
    CImageList* pIcons = GetImageList(TVSIL_NORMAL);
    if (!GetFirstSelectedItem() || !pIcons || !pIcons->GetSafeHandle()) return nullptr;
    int cxIcon = 16, cyIcon = 16;
    ImageList_GetIconSize(*pIcons, &cxIcon, &cyIcon);

    HDC hdcTree = ::GetDC(m_hWnd);
    HDC hdc = ::CreateCompatibleDC(hdcTree);
    // The font the tree draws with.
    HFONT hFont = ctrl::FontOrDefault(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    HGDIOBJ hOldFont = ::SelectObject(hdc, hFont);
    std::vector<HTREEITEM> items;
    std::vector<CString> labels;
    int cxText = 0, cyRow = 0;
    for (HTREEITEM h = GetFirstSelectedItem(); h; h = GetNextSelectedItem(h))
    {
        items.push_back(h);
        labels.push_back(GetItemText(h));
        RECT rc{0, 0, 0, 0};
        ::DrawText(hdc, labels.back(), -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        cxText = std::max(cxText, static_cast<int>(rc.right - rc.left));
        // The first label sets the height for all rows, with 2 pixels to spare.
        if (items.size() == 1) cyRow = rc.bottom - rc.top + 2;
    }
    cyRow = std::max(cyRow, 18); // room for the 16-pixel icon
    // Two labels 40 and 65 wide and 16 high, with 16-pixel icons, give rows of 18 and an image of
    // 65 + 16 + 2 + 4 = 87 by 36.
    const int cx = cxText + cxIcon + 2 + 4;
    const int cy = cyRow * static_cast<int>(items.size());
    // Made from the tree's DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would have no colours.
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcTree, cx, cy);
    HGDIOBJ hOldBitmap = ::SelectObject(hdc, hbm);
    // White is the mask colour passed to ImageList_AddMasked, so whatever stays white becomes
    // transparent.
    RECT all{0, 0, cx, cy};
    ::FillRect(hdc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(hdc, RGB(0, 0, 0));
    ::SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const int top = static_cast<int>(i) * cyRow;
        int nImage = 0, nSelected = 0;
        GetItemImage(items[i], nImage, nSelected);
        if (HICON hIcon = ImageList_GetIcon(*pIcons, nImage, ILD_NORMAL))
        {
            ::DrawIconEx(hdc, 1, top + (cyRow - 16) / 2, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
            ::DestroyIcon(hIcon);
        }
        RECT rc{cxIcon + 4, top, cx, top + cyRow};
        ::DrawText(hdc, labels[i], -1, &rc, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    }
    ::SelectObject(hdc, hOldBitmap);
    ::SelectObject(hdc, hOldFont);
    ::DeleteDC(hdc);
    ::ReleaseDC(m_hWnd, hdcTree);

    // The image list copies the bitmap, so hbm is deleted on success and failure alike. It had to
    // be selected out of the memory DC before being added.
    auto* pImage = new CImageList;
    if (!pImage->Create(cx, cy, ILC_COLOR24 | ILC_MASK, 0, 1) ||
        ImageList_AddMasked(*pImage, hbm, RGB(255, 255, 255)) < 0)
    {
        delete pImage;
        pImage = nullptr;
    }
    ::DeleteObject(hbm);
    return pImage;
}
