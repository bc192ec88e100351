// CDLEditTreeCtrl: keys, commands, label editing, new items, delete, sort,
// the level menu, and dragging branches with their cursors.
#include "grid/DLEditTreeCtrl.h"

#include "common/LanguageTable.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/image/Icon.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/Input.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Runs an editable tree from two tables, one for keys and one for menu commands, whose entries
// call a member function with the caret item. The Can methods are asked before an operation and
// can refuse it. A drag starts in StartDrag, follows the mouse through OnDragMove and ends in
// EndDrag; m_pDragState is set for that time, and the mouse, key and command handlers branch on
// it. A drop copies the branch to its new place and, for a move, then deletes the old one. The
// drag cursors are drawn pixel by pixel on first use and kept in a map shared by the trees.
std::map<int, std::map<bool, HCURSOR>> CDLEditTreeCtrl::s_dragCursors;

namespace
{

// The high bit of GetKeyState says that the key is down; the low bit is the toggle state and must
// not count.
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool ShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

CPoint CursorInClient(const CWnd* pWnd)
{
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(pWnd->m_hWnd, &pt);
    return CPoint(pt);
}

// ------------------------------------------------------- drag cursor art
//
// The cursors are drawn on a 32x32 canvas from small pictures: '#' black,
// 'o' white, '.' transparent. The arrow's tip is its top-left pixel.

constexpr int kCursorSize = 32;
using Canvas = std::array<std::array<char, kCursorSize>, kCursorSize>;

constexpr const char* kArrow[] = {
    "#..........", "##.........", "#o#........", "#oo#.......", "#ooo#......",
    "#oooo#.....", "#ooooo#....", "#oooooo#...", "#ooooooo#..", "#oooo#####.",
    "#oo#o#.....", "#o#.#o#....", "##..#o#....", ".....#o#...", ".....##....",
};
// PutArrow reads the picture by these sizes, so they must follow any change to kArrow. Put finds
// the size of its picture by itself.
constexpr int kArrowRows = 15, kArrowCols = 11;

// An item of a tree: a framed label with two lines of text.
constexpr const char* kItemBox[] = {
    "############", "#oooooooooo#", "#o#######oo#", "#oooooooooo#",
    "#o#####oooo#", "#oooooooooo#", "############",
};
constexpr const char* kPlusBox[] = {
    "#########", "#ooooooo#", "#ooo#ooo#", "#ooo#ooo#", "#o#####o#",
    "#ooo#ooo#", "#ooo#ooo#", "#ooooooo#", "#########",
};

// A '.' leaves the canvas as it was, so pictures can be laid over each other. Nothing is clipped:
// the 9x9 plus box at (21, 21) ends at column and row 29, and a picture passing 31 would write
// outside the canvas.
template <size_t N> void Put(Canvas& c, const char* const (&art)[N], int x, int y)
{
    for (size_t r = 0; r < N; ++r)
        for (int k = 0; art[r][k]; ++k)
            if (art[r][k] != '.') c[static_cast<size_t>(y) + r][static_cast<size_t>(x + k)] = art[r][k];
}

// The arrow turned so that its tip points up-left, down-left or down-right,
// with the tip at (tipX, tipY).
void PutArrow(Canvas& c, int tipX, int tipY, bool down, bool right)
{
    for (int r = 0; r < kArrowRows; ++r)
        for (int k = 0; k < kArrowCols; ++k)
        {
            const char ch = kArrow[r][k];
            if (ch == '.') continue;
            // The picture is mirrored by counting away from the tip. With the tip at (27, 29),
            // down and right, the pixel in row 9, column 9 lands on x = 27 - 9 = 18 and y = 29 - 9
            // = 20.
            const int x = right ? tipX - k : tipX + k;
            const int y = down ? tipY - r : tipY + r;
            c[static_cast<size_t>(y)][static_cast<size_t>(x)] = ch;
        }
}

// A no-entry sign: a black ring with a white inside crossed by a black bar.
void PutNoEntry(Canvas& c, int left, int top)
{
    constexpr int d = 12;
    // The centre lies between pixels at 5.5. Pixels up to 6.0 from it belong to the sign and those
    // beyond 3.9 to the ring: (0, 5) at about 5.5 is ring, while the corner (0, 0) at about 7.8
    // stays transparent.
    const double mid = (d - 1) / 2.0;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x)
        {
            const double dist = std::hypot(x - mid, y - mid);
            if (dist > mid + 0.5) continue;
            const bool ring = dist > mid - 1.6;
            const bool bar = std::abs((x - y)) <= 1; // top-left to bottom-right
            c[static_cast<size_t>(top + y)][static_cast<size_t>(left + x)] =
                ring || bar ? '#' : 'o';
        }
}

// A cursor pixel is the screen ANDed with the first plane and XORed with the second. '.' sets the
// AND bit and keeps the screen, 'o' sets the XOR bit and gives white, and '#' sets neither and
// gives black.
HCURSOR MakeCursor(const Canvas& c, POINT hot)
{
    std::array<uint8_t, kCursorSize * kCursorSize / 8> andPlane{}, xorPlane{};
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x)
        {
            // A row takes 4 bytes, with the leftmost pixel in the highest bit. Pixel x = 10, y = 2
            // is byte 2 * 4 + 1 = 9 and bit 0x80 >> 2 = 0x20.
            const size_t byte = static_cast<size_t>(y * 4 + x / 8);
            const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
            const char ch = c[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (ch == '.') andPlane[byte] |= bit;
            if (ch == 'o') xorPlane[byte] |= bit;
        }
    return ::CreateCursor(nullptr, hot.x, hot.y, kCursorSize, kCursorSize,
                          andPlane.data(), xorPlane.data());
}

Canvas EmptyCanvas()
{
    Canvas c;
    for (auto& row : c)
        row.fill('.');
    return c;
}

} // namespace

// ------------------------------------------------------------ drag state

CTreeDragState::CTreeDragState(CDLEditTreeCtrl* pTree, HTREEITEM hItem, bool bRightButton)
    : m_pTree(pTree), m_hSavedCursor(::GetCursor()), m_hDragItem(hItem),
      m_bRightButton(bRightButton)
{
}

// The pointer is null once EndDragImage has run; this delete covers a state destroyed in the
// middle of a drag.
CTreeDragState::~CTreeDragState() { delete m_pDragImage; }

void CTreeDragState::StartTracking()
{
    BeginDragImage();
    // With the capture, mouse moves and the button release reach the tree even when the pointer
    // has left its window.
    m_pTree->SetCapture();
}

void CTreeDragState::StopTracking()
{
    // The drag image is taken off the window first, because clearing the drop mark and scrolling
    // repaint the tree beneath it.
    EndDragImage();
    m_pTree->SelectDropTarget(nullptr);
    if (HTREEITEM hCaret = m_pTree->GetSelectedItem()) m_pTree->EnsureVisible(hCaret);
    ::SetCursor(m_hSavedCursor);
    // Another window may have taken the capture in the meantime; it is released only if the tree
    // still holds it.
    if (::GetCapture() == m_pTree->m_hWnd) ::ReleaseCapture();
}

void CTreeDragState::BeginDragImage()
{
    // CreateDragImage makes a new image list that the caller must delete. It gives null when there
    // is no image to build, and the drag then goes on without a picture.
    m_pDragImage = m_pTree->CreateDragImage(m_hDragItem);
    if (!m_pDragImage) return;
    const CPoint pt = CursorInClient(m_pTree);
    ImageList_DragShowNolock(TRUE);
    ImageList_SetDragCursorImage(*m_pDragImage, 0, 0, 0);
    ImageList_BeginDrag(*m_pDragImage, 0, 0, 0);
    ImageList_DragEnter(m_pTree->m_hWnd, pt.x, pt.y);
    ImageList_DragMove(pt.x, pt.y);
}

void CTreeDragState::EndDragImage()
{
    // Since the pointer is reset below, a second call does nothing, and BeginDragImage can start a
    // new picture in the same drag, as MarkDragCaret does.
    if (!m_pDragImage) return;
    ImageList_DragLeave(m_pTree->m_hWnd);
    ImageList_EndDrag();
    delete m_pDragImage;
    m_pDragImage = nullptr;
}

// Counts calls, not time. The first call for an item starts the count at 0, the next fourteen give
// false and the sixteenth gives true; after that it takes fifteen more. Moving to another item
// starts over.
bool CTreeDragState::ShouldExpand(HTREEITEM hItem)
{
    if (hItem != m_hHoverItem)
    {
        m_hHoverItem = hItem;
        m_nHoverCount = 0;
        return false;
    }
    if (++m_nHoverCount < 15) return false;
    m_nHoverCount = 0;
    return true;
}

// ------------------------------------------------------------- the tree

BEGIN_MESSAGE_MAP(CDLEditTreeCtrl, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDragLeft)
ON_NOTIFY_REFLECT(TVN_BEGINRDRAG, OnBeginDragRight)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
ON_NOTIFY_REFLECT(TVN_SELCHANGING, OnSelChanging)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDLEditTreeCtrl::CDLEditTreeCtrl()
{
    // A call through a pointer to a virtual method reaches the override, so a derived class
    // changes what a key or command does without touching the tables.
    auto op = [this](bool (CDLEditTreeCtrl::*pfn)(HTREEITEM))
    { return ItemOperation([this, pfn](HTREEITEM h) { return (this->*pfn)(h); }); };
    // The indexes are key, Ctrl and Shift, in that order: VK_INSERT with true and false is
    // Ctrl+Insert.
    m_keyTable[VK_F2][false][false] = op(&CDLEditTreeCtrl::EditItemLabel);
    m_keyTable[VK_INSERT][false][false] = op(&CDLEditTreeCtrl::NewSiblingItem);
    m_keyTable[VK_INSERT][true][false] = op(&CDLEditTreeCtrl::NewChildItem);
    m_keyTable[VK_INSERT][false][true] = op(&CDLEditTreeCtrl::NewRootItem);
    m_keyTable[VK_DELETE][false][false] = op(&CDLEditTreeCtrl::DeleteItemCmd);
    m_keyTable['S'][true][false] = op(&CDLEditTreeCtrl::SortLevelCmd);
    m_keyTable['S'][true][true] = op(&CDLEditTreeCtrl::SortLevelAndBelowCmd);

    m_commandTable[ID_TREE_RENAME] = op(&CDLEditTreeCtrl::EditItemLabel);
    m_commandTable[ID_TREE_DELETE] = op(&CDLEditTreeCtrl::DeleteItemCmd);
    m_commandTable[ID_TREE_NEW_SIBLING] = op(&CDLEditTreeCtrl::NewSiblingItem);
    m_commandTable[ID_TREE_NEW_CHILD] = op(&CDLEditTreeCtrl::NewChildItem);
    m_commandTable[ID_TREE_NEW_ROOT] = op(&CDLEditTreeCtrl::NewRootItem);
    m_commandTable[ID_TREE_SORT_LEVEL] = op(&CDLEditTreeCtrl::SortLevelCmd);
    m_commandTable[ID_TREE_SORT_LEVEL_BELOW] = op(&CDLEditTreeCtrl::SortLevelAndBelowCmd);
}

CDLEditTreeCtrl::~CDLEditTreeCtrl() { delete m_pDragState; }

// These defaults permit everything and add nothing; a derived class narrows the tree by overriding
// them.
bool CDLEditTreeCtrl::CanEditLabel(HTREEITEM) { return true; }
bool CDLEditTreeCtrl::CanAcceptLabel(TVITEM*) { return true; }
bool CDLEditTreeCtrl::CanDeleteItem(HTREEITEM) { return true; }
bool CDLEditTreeCtrl::CanInsertChild(HTREEITEM) { return true; }
bool CDLEditTreeCtrl::CanSortLevel(HTREEITEM) { return true; }
bool CDLEditTreeCtrl::CanBeginDrag(TVITEM*) { return true; }
bool CDLEditTreeCtrl::CanDrop(HTREEITEM, HTREEITEM, int) { return true; }
void CDLEditTreeCtrl::OnItemInserted(HTREEITEM) {}
void CDLEditTreeCtrl::AddContextMenuItems(CMenu*) {}

bool CDLEditTreeCtrl::IsAncestorOrSelf(HTREEITEM a, HTREEITEM b) const
{
    // The climb starts at b itself, so equal items count as a match. A null b, meaning no target,
    // gives false.
    for (HTREEITEM h = b; h; h = GetParentItem(h))
        if (h == a) return true;
    return false;
}

// ------------------------------------------------------------------ keys

BOOL CDLEditTreeCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Keys are taken here, before the message is dispatched, so a key that an operation handled
    // does not reach the control as well.
    if (pMsg->message == WM_KEYDOWN &&
        HandleKeyDown(static_cast<UINT>(pMsg->wParam), pMsg->lParam))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

bool CDLEditTreeCtrl::HandleKeyDown(UINT nKey, LPARAM keyData)
{
    const bool bCtrl = CtrlHeld();
    const bool bShift = ShiftHeld();
    const HTREEITEM hCaret = GetSelectedItem();
    CEdit* pEdit = GetEditControl();
    // During a drag the table is left alone: an operation could delete the
    // item the drag still works with. Escape cancels the drag.
    if (m_pDragState) return nKey == VK_ESCAPE ? (EndDrag(), true) : false;
    // The table applies only while no label is being edited. With the editor open, Delete removes
    // text in it and not the tree item.
    if (!pEdit)
    {
        // find is used instead of the index operator, which would add an empty entry for each
        // unknown key pressed.
        auto key = m_keyTable.find(static_cast<int>(nKey));
        if (key == m_keyTable.end()) return false;
        auto ctrl = key->second.find(bCtrl);
        if (ctrl == key->second.end()) return false;
        auto shift = ctrl->second.find(bShift);
        if (shift == ctrl->second.end() || !shift->second) return false;
        // A false from the operation lets the key continue to the normal handling.
        return shift->second(hCaret);
    }
    if (nKey == VK_RETURN || nKey == VK_ESCAPE)
    {
        // The editor, not a dialog or the frame, gets these.
        pEdit->SendMessage(WM_KEYDOWN, nKey, keyData);
        return true;
    }
    return false;
}

BOOL CDLEditTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // An lParam of 0 marks a menu or accelerator command. Notifications from a control, such as
    // the label editor, carry its handle and go on to the base class.
    if (lParam == 0)
    {
        auto it = m_commandTable.find(id);
        if (it != m_commandTable.end())
        {
            if (it->second) it->second(GetSelectedItem());
            return TRUE;
        }
        if (id == ID_TREE_DROP_COPY || id == ID_TREE_DROP_MOVE)
        {
            // The target and kind come from the last TrackDropTarget call, before the menu opened.
            // The stored kind has not been through CanDrop, so DropItem tests it again.
            if (m_pDragState)
                DropItem(m_pDragState->m_hDragItem, m_pDragState->m_hDropTarget,
                         m_pDragState->m_nDropKind, id == ID_TREE_DROP_COPY);
            EndDrag();
            return TRUE;
        }
        if (id == ID_TREE_DROP_CANCEL)
        {
            EndDrag();
            return TRUE;
        }
    }
    return CTreeCtrl::OnCommand(wParam, lParam);
}

// --------------------------------------------------------- label editing

bool CDLEditTreeCtrl::EditItemLabel(HTREEITEM hItem)
{
    if (!hItem) return false;
    // The message returns the handle of the edit control, or null if editing did not start, for
    // example because OnBeginLabelEdit refused.
    return SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(hItem)) != 0;
}

void CDLEditTreeCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // For this notification a nonzero result cancels the edit, so the answer of CanEditLabel is
    // turned round.
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    *pResult = CanEditLabel(pInfo->item.hItem) ? FALSE : TRUE;
}

void CDLEditTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    *pResult = FALSE; // the tree stores an accepted text itself
    // The text is null when the user cancelled the edit.
    if (!pInfo->item.pszText) return;
    if (!CanAcceptLabel(&pInfo->item)) return;
    // The FALSE result makes the control drop the edited text, so this call is what puts it in the
    // item. A refused label keeps the old one.
    SetItemText(pInfo->item.hItem, pInfo->item.pszText);
}

// ------------------------------------------------------------ new items

namespace
{

TVINSERTSTRUCT NewItemInsert(HTREEITEM hParent)
{
    // The structure is returned with a pointer to this text, so the buffer must outlive the
    // function; a local array would be gone by the time InsertItem reads it.
    static char szNewItem[] = "New Item";
    TVINSERTSTRUCT ins{};
    ins.hParent = hParent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = szNewItem;
    return ins;
}

} // namespace

bool CDLEditTreeCtrl::NewSiblingItem(HTREEITEM hItem)
{
    // A top-level item has no parent and no caret item gives none either; both cases add the new
    // item at the top level.
    HTREEITEM hParent = hItem ? GetParentItem(hItem) : nullptr;
    TVINSERTSTRUCT ins = NewItemInsert(hParent ? hParent : TVI_ROOT);
    return InsertNewItem(&ins);
}

bool CDLEditTreeCtrl::NewChildItem(HTREEITEM hItem)
{
    TVINSERTSTRUCT ins = NewItemInsert(hItem ? hItem : TVI_ROOT);
    return InsertNewItem(&ins);
}

bool CDLEditTreeCtrl::NewRootItem(HTREEITEM)
{
    TVINSERTSTRUCT ins = NewItemInsert(TVI_ROOT);
    return InsertNewItem(&ins);
}

bool CDLEditTreeCtrl::InsertNewItem(TVINSERTSTRUCT* pInsert)
{
    // The parent may be TVI_ROOT here, while ShowContextMenu asks the same question with null; an
    // override has to cope with both.
    if (!CanInsertChild(pInsert->hParent)) return false;
    HTREEITEM hNew = InsertItem(pInsert);
    if (!hNew) return false;
    SelectItem(hNew);
    // An override must leave the item in place, because its label is edited right after.
    OnItemInserted(hNew);
    // The message is sent directly and not through EditItemLabel, so an override of that method is
    // not run. OnBeginLabelEdit still asks CanEditLabel.
    SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(hNew));
    return true;
}

// ---------------------------------------------------------- delete, sort

bool CDLEditTreeCtrl::DeleteItemCmd(HTREEITEM hItem)
{
    return hItem && CanDeleteItem(hItem) && DeleteItem(hItem);
}

void CDLEditTreeCtrl::SortLevel(HTREEITEM hItem)
{
    // The caret item is filled in before CanSortLevel is asked, so an override sees the item whose
    // level is to be sorted. That level is the item with its siblings.
    if (!hItem) hItem = GetSelectedItem();
    if (!CanSortLevel(hItem)) return;
    HTREEITEM hParent = hItem ? GetParentItem(hItem) : nullptr;
    SortChildren(hParent ? hParent : TVI_ROOT);
}

void CDLEditTreeCtrl::SortLevelAndBelow(HTREEITEM hItem)
{
    // Sorting comes before the loop, which follows the sibling links that a sort rearranges.
    SortLevel(hItem);
    HTREEITEM hParent = hItem ? GetParentItem(hItem) : nullptr;
    // SortLevel works on the level an item is in, so the recursion passes a first child to stand
    // for its group. For A with children B and C, the call for B or C, whichever is first, sorts
    // the two.
    for (HTREEITEM h = GetChildItem(hParent ? hParent : TVI_ROOT); h; h = GetNextSiblingItem(h))
        if (HTREEITEM hChild = GetChildItem(h)) SortLevelAndBelow(hChild);
}

bool CDLEditTreeCtrl::SortLevelCmd(HTREEITEM hItem)
{
    SortLevel(hItem);
    // True is returned even when CanSortLevel refused, so the key is consumed either way.
    return true;
}

bool CDLEditTreeCtrl::SortLevelAndBelowCmd(HTREEITEM hItem)
{
    SortLevelAndBelow(hItem);
    return true;
}

// ------------------------------------------------------------ level menu

void CDLEditTreeCtrl::ShowContextMenu(POINT* pScreenPoint)
{
    CPoint pt(*pScreenPoint);
    ScreenToClient(&pt);
    UINT nFlags = 0;
    HTREEITEM hHit = HitTest(pt, &nFlags);
    // TVHT_ONITEM covers the icon, the label and the state image. A point on the indent or to the
    // right of the label counts as off the item.
    const bool bOnItem = hHit && (nFlags & TVHT_ONITEM);
    // A null item then asks CanInsertChild about the top level.
    if (!bOnItem) hHit = nullptr;

    CMenu sortMenu;
    sortMenu.CreatePopupMenu();
    sortMenu.AppendMenu(MF_STRING, ID_TREE_SORT_LEVEL, TranslateText("Current Level"));
    sortMenu.AppendMenu(MF_STRING, ID_TREE_SORT_LEVEL_BELOW,
                        TranslateText("Current Level And Below"));
    CMenu menu;
    menu.CreatePopupMenu();
    if (bOnItem)
    {
        if (CanEditLabel(hHit)) menu.AppendMenu(MF_STRING, ID_TREE_RENAME, TranslateText("Rename"));
        if (CanDeleteItem(hHit)) menu.AppendMenu(MF_STRING, ID_TREE_DELETE, TranslateText("Delete"));
    }
    if (CanInsertChild(hHit))
        menu.AppendMenu(MF_STRING, ID_TREE_NEW_CHILD, TranslateText("New Child Item"));
    if (bOnItem)
    {
        // The separator is added only when there is an entry above it.
        if (menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
        // Detach hands the submenu over to the menu, which destroys it along with itself. When it
        // is not attached, the sortMenu object destroys it on leaving the function.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sortMenu.Detach()),
                        TranslateText("Sort"));
    }
    AddContextMenuItems(&menu);
    if (menu.GetMenuItemCount() > 0)
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pScreenPoint->x, pScreenPoint->y, this);
    menu.DestroyMenu(); // with the sort submenu when it was attached
}

void CDLEditTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    POINT pt = point;
    ShowContextMenu(&pt);
}

// The nonzero result ends the control's own handling of the click, which keeps the menu from being
// opened a second time through WM_CONTEXTMENU.
void CDLEditTreeCtrl::OnRClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    POINT screen{};
    ::GetCursorPos(&screen);
    UINT nFlags = 0;
    HTREEITEM hHit = HitTest(CursorInClient(this), &nFlags);
    // OnCommand runs the commands on the caret item, so the item clicked must become the caret
    // item before the menu opens.
    if (hHit && (nFlags & TVHT_ONITEM)) SelectItem(hHit);
    ShowContextMenu(&screen);
}

// -------------------------------------------------------- drag and drop

void CDLEditTreeCtrl::StartDrag(NMHDR* pNMHDR, bool bRightButton)
{
    auto* pNM = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    // One drag runs at a time: a second start while a state exists would lose the first state.
    if (m_pDragState || !CanBeginDrag(&pNM->itemNew)) return;
    m_pDragState = CreateDragState(pNM->itemNew.hItem, bRightButton);
    BeginDrag();
}

void CDLEditTreeCtrl::OnBeginDragLeft(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    StartDrag(pNMHDR, false);
}

void CDLEditTreeCtrl::OnBeginDragRight(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    StartDrag(pNMHDR, true);
}

CTreeDragState* CDLEditTreeCtrl::CreateDragState(HTREEITEM hItem, bool bRightButton)
{
    // The state must come from new; EndDrag, or the tree's destructor, deletes it.
    return new CTreeDragState(this, hItem, bRightButton);
}

void CDLEditTreeCtrl::BeginDrag()
{
    m_pDragState->StartTracking();
    // Selecting by code makes the control send TVN_SELCHANGING with the action TVC_UNKNOWN, which
    // brings MarkDragCaret in. The state has to exist by then, as that method does nothing without
    // it.
    SelectItem(m_pDragState->m_hDragItem);
}

void CDLEditTreeCtrl::MarkDragCaret(const NMTREEVIEW* pNM)
{
    // TVC_UNKNOWN marks a change made by code; one made by mouse or keyboard is left alone.
    if (!m_pDragState || pNM->action != TVC_UNKNOWN || !pNM->itemNew.hItem) return;
    if (GetItemState(pNM->itemNew.hItem, TVIS_SELECTED) & TVIS_SELECTED) return;
    SetItemState(pNM->itemNew.hItem, TVIS_SELECTED, TVIS_SELECTED);
    // The picture is made again so that it is drawn after the item has changed its state.
    m_pDragState->EndDragImage();
    m_pDragState->BeginDragImage();
}

void CDLEditTreeCtrl::OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    MarkDragCaret(reinterpret_cast<NMTREEVIEW*>(pNMHDR));
}

void CDLEditTreeCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pDragState) OnDragMove();
    CTreeCtrl::OnMouseMove(nFlags, point);
}

void CDLEditTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pDragState) OnDragDrop();
    CTreeCtrl::OnLButtonUp(nFlags, point);
}

void CDLEditTreeCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    // A right press during a drag is kept from the control, so it cannot begin its own click
    // handling; the release then decides in OnRButtonUp.
    if (!m_pDragState) CTreeCtrl::OnRButtonDown(nFlags, point);
}

void CDLEditTreeCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!m_pDragState)
        CTreeCtrl::OnRButtonUp(nFlags, point);
    else if (m_pDragState->m_bRightButton)
        OnDragDrop();
    else
        EndDrag(); // the right button cancels a left drag
}

void CDLEditTreeCtrl::OnDragMove()
{
    int nKind = TreeDropNone;
    HTREEITEM hTarget = TrackDropTarget(&nKind);
    SetDragCursor(hTarget, nKind);
}

int CDLEditTreeCtrl::GetDropKind(UINT nFlags, HTREEITEM hTarget) const
{
    if (nFlags & TVHT_ONITEMRIGHT) return TreeDropInside;
    if (nFlags & TVHT_ONITEM)
    {
        CRect rc;
        if (!hTarget || !GetItemRect(hTarget, &rc, FALSE)) return TreeDropBefore;
        // For an item from 20 to 36, y = 28 compares 8 with 8 and gives before, while y = 29
        // compares 9 with 7 and gives after.
        const int y = CursorInClient(this).y;
        // The middle line counts as the upper half.
        return y - rc.top <= rc.bottom - y ? TreeDropBefore : TreeDropAfter;
    }
    // Below the last item there is no target, and DropItem then takes the last top-level item.
    // Other places, such as the indent or the expand button, give no drop.
    if (nFlags & TVHT_NOWHERE) return TreeDropAfter;
    return TreeDropNone;
}

HTREEITEM CDLEditTreeCtrl::TrackDropTarget(int* pKind)
{
    const CPoint pt = CursorInClient(this);
    UINT nFlags = 0;
    HTREEITEM hTarget = HitTest(pt, &nFlags);
    int nKind = GetDropKind(nFlags, hTarget);
    // The kind is stored before the tests below; a refusal reaches the caller through pKind alone.
    m_pDragState->m_nDropKind = nKind;
    m_pDragState->m_hDropTarget = hTarget;
    const HTREEITEM hDragged = m_pDragState->m_hDragItem;
    if (hTarget)
    {
        const bool bImage = m_pDragState->m_pDragImage != nullptr;
        // The drag image is hidden while the tree marks, expands and scrolls, and is shown again
        // at the pointer below. Painting under a visible image would leave traces.
        if (bImage) ImageList_DragLeave(m_hWnd);
        SelectDropTarget(hTarget);
        if (m_pDragState->ShouldExpand(hTarget)) Expand(hTarget, TVE_EXPAND);
        // Showing the neighbours scrolls the tree a row per move at its edges.
        if (HTREEITEM hPrev = GetPrevVisibleItem(hTarget)) EnsureVisible(hPrev);
        if (HTREEITEM hNext = GetNextVisibleItem(hTarget)) EnsureVisible(hNext);
        if (IsAncestorOrSelf(hDragged, hTarget) || !CanDrop(hDragged, hTarget, nKind))
            nKind = TreeDropNone;
        if (bImage) ImageList_DragEnter(m_hWnd, pt.x, pt.y);
    }
    else if (nKind != TreeDropNone && !CanDrop(hDragged, nullptr, nKind))
    {
        // Over empty space CanDrop is asked with a null target.
        nKind = TreeDropNone;
    }
    if (pKind) *pKind = nKind;
    return hTarget;
}

void CDLEditTreeCtrl::SetDragCursor(HTREEITEM, int nKind)
{
    if (s_dragCursors.empty()) CreateDragCursors();
    ::SetCursor(GetDragCursor(nKind, CtrlHeld()));
}

HCURSOR CDLEditTreeCtrl::GetDragCursor(int nKind, bool bCtrl)
{
    auto kind = s_dragCursors.find(nKind);
    // A null result would make SetCursor remove the cursor from the screen, so a new drop kind
    // needs its entries in CreateDragCursors.
    if (kind == s_dragCursors.end()) return nullptr;
    auto it = kind->second.find(bCtrl);
    return it == kind->second.end() ? nullptr : it->second;
}

void CDLEditTreeCtrl::OnDragDrop()
{
    int nKind = TreeDropNone;
    HTREEITEM hTarget = TrackDropTarget(&nKind);
    if (!m_pDragState->m_bRightButton)
    {
        // A refused place arrives as TreeDropNone and makes DropItem return without a change, so
        // the drag can be ended in the same way.
        DropItem(m_pDragState->m_hDragItem, hTarget, nKind, CtrlHeld());
        EndDrag();
    }
    else if (nKind == TreeDropNone)
    {
        EndDrag();
    }
    else
    {
        POINT screen{};
        ::GetCursorPos(&screen);
        // EndDrag is not called here: the command sent by ShowDropMenu still needs the target in
        // the state and ends the drag in OnCommand.
        ShowDropMenu(&screen);
    }
}

void CDLEditTreeCtrl::ShowDropMenu(POINT* pScreenPoint)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_TREE_DROP_COPY, "Copy Here");
    menu.AppendMenu(MF_STRING, ID_TREE_DROP_MOVE, "Move Here");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_TREE_DROP_CANCEL, "Cancel");
    menu.SetDefaultItem(CtrlHeld() ? ID_TREE_DROP_COPY : ID_TREE_DROP_MOVE);
    // TPM_RETURNCMD gives the chosen id back as the result instead of posting a command, and 0
    // when the menu was closed without a choice.
    const UINT nCmd = static_cast<UINT>(menu.TrackPopupMenu(
        TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, pScreenPoint->x, pScreenPoint->y, this));
    menu.DestroyMenu();
    // The choice comes back through the command table; closing the menu
    // without one cancels as "Cancel" does.
    SendMessage(WM_COMMAND, nCmd ? nCmd : static_cast<UINT>(ID_TREE_DROP_CANCEL), 0);
}

void CDLEditTreeCtrl::DropItem(HTREEITEM hDragged, HTREEITEM hTarget, int nKind, bool bCopy)
{
    // A branch cannot go into itself: CopyBranch would find its own copy among the children it is
    // copying and would not come to an end.
    if (nKind == TreeDropNone || !hDragged || IsAncestorOrSelf(hDragged, hTarget) ||
        !CanDrop(hDragged, hTarget, nKind))
        return;
    if (nKind == TreeDropAfter && !hTarget)
    {
        // The loop leaves hTarget at the last top-level item, so the branch is added after it.
        for (HTREEITEM h = GetRootItem(); h; h = GetNextSiblingItem(h))
            hTarget = h;
        if (!hTarget) return;
    }
    HTREEITEM hParent = nullptr;
    HTREEITEM hAfter = TVI_LAST;
    switch (nKind)
    {
    case TreeDropAfter:
        hParent = GetParentItem(hTarget);
        hAfter = hTarget;
        break;
    case TreeDropBefore:
    {
        if (!hTarget) return;
        hParent = GetParentItem(hTarget);
        // The control can insert only after an item, so "before" becomes after the previous
        // sibling. Among A, B and C, a drop before B goes after A, and a drop before A uses
        // TVI_FIRST.
        HTREEITEM hPrev = GetPrevSiblingItem(hTarget);
        hAfter = hPrev ? hPrev : TVI_FIRST;
        break;
    }
    default: // inside
        if (!hTarget) return;
        hParent = hTarget;
        hAfter = TVI_LAST;
        break;
    }
    // A move is also a copy, so the branch gets new handles; anything keyed by the old ones does
    // not follow it.
    HTREEITEM hNew = CopyBranch(hDragged, hParent ? hParent : TVI_ROOT, hAfter);
    if (!hNew) return;
    // The copy is selected before the original goes, so the delete does not move the caret to some
    // neighbour.
    SelectItem(hNew);
    if (!bCopy) DeleteItem(hDragged);
}

HTREEITEM CDLEditTreeCtrl::CopyBranch(HTREEITEM hItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVITEMEX tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_INTEGRAL |
              TVIF_HANDLE;
    // Just the overlay and state images are carried over; the copy does not take on the selected
    // or expanded state of the source.
    tv.stateMask = TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;
    tv.hItem = hItem;
    if (!GetItem(reinterpret_cast<TVITEM*>(&tv))) return nullptr;
    const CString text = GetItemText(hItem);
    HTREEITEM hNew = InsertItem(text, hParent, hInsertAfter);
    if (!hNew) return nullptr;
    // The same structure is now aimed at the new item and writes back the images, state and item
    // data. Source and copy hold the same lParam value, so data it points to is shared while both
    // exist.
    tv.hItem = hNew;
    tv.state &= TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;
    SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    // Appending at the end keeps the children in their order. A child that cannot be copied is
    // passed over and the result is still hNew.
    for (HTREEITEM hChild = GetChildItem(hItem); hChild; hChild = GetNextSiblingItem(hChild))
        CopyBranch(hChild, hNew, TVI_LAST);
    return hNew;
}

void CDLEditTreeCtrl::EndDrag()
{
    // Without a drag this does nothing, so the menu commands can call it whether or not one is
    // running.
    if (!m_pDragState) return;
    m_pDragState->StopTracking();
    delete m_pDragState;
    m_pDragState = nullptr;
}

// ---------------------------------------------------------- drag cursors

void CDLEditTreeCtrl::CreateDragCursors()
{
    // These points serve both as the tip in PutArrow and as the hot spot in MakeCursor; using one
    // constant for both keeps the active pixel at the tip.
    static constexpr POINT upLeft{4, 2}, downLeft{4, 29}, downRight{27, 29};
    auto picture = [](int nKind, bool bPlus)
    {
        Canvas c = EmptyCanvas();
        switch (nKind)
        {
        case TreeDropBefore: // arrow up-left, the item below it
            PutArrow(c, upLeft.x, upLeft.y, false, false);
            Put(c, kItemBox, 9, 19);
            if (bPlus) Put(c, kPlusBox, 21, 21);
            break;
        case TreeDropAfter: // arrow down-left, the item above it
            PutArrow(c, downLeft.x, downLeft.y, true, false);
            Put(c, kItemBox, 9, 5);
            if (bPlus) Put(c, kPlusBox, 21, 3);
            break;
        case TreeDropInside: // arrow down-right, the item to its upper left
            PutArrow(c, downRight.x, downRight.y, true, true);
            Put(c, kItemBox, 2, 3);
            if (bPlus) Put(c, kPlusBox, 3, 13);
            break;
        default: // no drop: arrow, item and a no-entry sign
            PutArrow(c, upLeft.x, upLeft.y, false, false);
            Put(c, kItemBox, 9, 19);
            // The sign is drawn last because it overlaps the item: the box fills columns 9 to 20
            // and the sign starts at column 19.
            PutNoEntry(c, 19, 17);
            break;
        }
        return c;
    };
    // Ctrl makes no difference where nothing can be dropped, so one handle is stored under both
    // keys. Code that destroys the cursors must count it once.
    HCURSOR hNoDrop = MakeCursor(picture(TreeDropNone, false), upLeft);
    s_dragCursors[TreeDropNone][false] = hNoDrop;
    s_dragCursors[TreeDropNone][true] = hNoDrop;
    s_dragCursors[TreeDropBefore][false] = MakeCursor(picture(TreeDropBefore, false), upLeft);
    s_dragCursors[TreeDropBefore][true] = MakeCursor(picture(TreeDropBefore, true), upLeft);
    s_dragCursors[TreeDropAfter][false] = MakeCursor(picture(TreeDropAfter, false), downLeft);
    s_dragCursors[TreeDropAfter][true] = MakeCursor(picture(TreeDropAfter, true), downLeft);
    s_dragCursors[TreeDropInside][false] = MakeCursor(picture(TreeDropInside, false), downRight);
    s_dragCursors[TreeDropInside][true] = MakeCursor(picture(TreeDropInside, true), downRight);
}
