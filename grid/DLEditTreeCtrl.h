// CDLEditTreeCtrl: a tree the user edits in place. An item is renamed,
// added beside, under or at the top level, deleted, its level sorted (alone
// or with everything below), and whole branches are moved or copied by
// dragging with the left or the right mouse button. Every change first asks
// an overridable hook, so a derived class decides what is allowed and
// carries the change into its own data.
//
// The operations are reached through the level menu (the tree's context
// menu), keys handled before the control sees them, and command ids sent to
// the tree; all of them act on the caret item. The tree consumes its own
// reflected notifications: its parent hears nothing of them.
//
// A tree created with TVS_DISABLEDRAGDROP never starts a drag.
#pragma once

#include "platform/win/ctrl/TreeCtrl.h"

#include <functional>
#include <map>

class CMenu;
class CDLEditTreeCtrl;

// Where a dropped branch goes, worked out at every drag move.
enum TreeDropKind
{
    TreeDropAfter = 0,  // next sibling of the target; no target: after the last top-level item
    TreeDropBefore = 1, // previous sibling of the target
    TreeDropInside = 2, // last child of the target
    TreeDropNone = 3    // nowhere: releasing changes nothing
};

// Commands of the level menu and the drop menu, sent to the tree.
enum : UINT
{
    ID_TREE_RENAME = 1,
    ID_TREE_DELETE = 2,
    ID_TREE_NEW_SIBLING = 3,
    ID_TREE_NEW_CHILD = 4,
    ID_TREE_NEW_ROOT = 5,
    ID_TREE_SORT_LEVEL = 6,
    ID_TREE_SORT_LEVEL_BELOW = 7,
    ID_TREE_DROP_COPY = 15,
    ID_TREE_DROP_MOVE = 16,
    ID_TREE_DROP_CANCEL = 17
};

// One drag in progress: made by CreateDragState, deleted by EndDrag.
class CTreeDragState
{
public:
    CTreeDragState(CDLEditTreeCtrl* pTree, HTREEITEM hItem, bool bRightButton);
    virtual ~CTreeDragState();
    CTreeDragState(const CTreeDragState&) = delete;
    CTreeDragState& operator=(const CTreeDragState&) = delete;

    // The drag image, then the mouse captured by the tree.
    virtual void StartTracking();
    // Undoes StartTracking: image, drop highlight, cursor, capture.
    virtual void StopTracking();
    virtual void BeginDragImage();
    virtual void EndDragImage();
    // Counts drag moves over one item: true on the 16th consecutive move
    // over it and every 15 after that.
    virtual bool ShouldExpand(HTREEITEM hItem);

    CDLEditTreeCtrl* m_pTree;
    HCURSOR m_hSavedCursor;
    HTREEITEM m_hDragItem;
    HTREEITEM m_hDropTarget = nullptr; // under the cursor at the last move; null over empty space
    HTREEITEM m_hHoverItem = nullptr;
    WORD m_nHoverCount = 0;
    CImageList* m_pDragImage = nullptr; // owned
    bool m_bRightButton;
    int m_nDropKind = TreeDropAfter; // found at the last move, before the permission test
};

class CDLEditTreeCtrl : public CTreeCtrl
{
public:
    // An operation on one item (may be null); true when done, which
    // consumes the key that ran it.
    using ItemOperation = std::function<bool(HTREEITEM)>;

    CDLEditTreeCtrl();
    ~CDLEditTreeCtrl() override;

    // Permission hooks; each allows by default.
    virtual bool CanEditLabel(HTREEITEM hItem);
    virtual bool CanAcceptLabel(TVITEM* pItem); // the item's handle and its new text
    virtual bool CanDeleteItem(HTREEITEM hItem);
    virtual bool CanInsertChild(HTREEITEM hParent); // null or TVI_ROOT: the top level
    virtual bool CanSortLevel(HTREEITEM hItem);
    virtual bool CanBeginDrag(TVITEM* pItem);
    virtual bool CanDrop(HTREEITEM hDragged, HTREEITEM hTarget, int nKind);

    // Runs the key table's operation for the key on the caret item; true
    // when the key was used. Also hands Enter and Escape to a label being
    // edited and lets Escape cancel a drag.
    virtual bool HandleKeyDown(UINT nKey, LPARAM keyData);
    // Inserts the new item, makes it the caret and opens its label.
    virtual bool InsertNewItem(TVINSERTSTRUCT* pInsert);
    virtual void OnItemInserted(HTREEITEM hItem);
    virtual void CreateDragCursors();
    // Sorts the level the item stands on (null: the caret's).
    virtual void SortLevel(HTREEITEM hItem);
    // The same, then every level below it.
    virtual void SortLevelAndBelow(HTREEITEM hItem);
    virtual void ShowContextMenu(POINT* pScreenPoint);
    virtual void AddContextMenuItems(CMenu* pMenu);
    virtual void BeginDrag();
    virtual void OnDragMove();
    virtual void OnDragDrop();
    // Ends the drag in progress without dropping; nothing when none is.
    virtual void EndDrag();
    virtual void SetDragCursor(HTREEITEM hTarget, int nKind);
    // Copies the dragged branch to the place, makes the copy the caret and,
    // unless copying, deletes the source.
    virtual void DropItem(HTREEITEM hDragged, HTREEITEM hTarget, int nKind, bool bCopy);
    virtual void ShowDropMenu(POINT* pScreenPoint);
    virtual CTreeDragState* CreateDragState(HTREEITEM hItem, bool bRightButton);

    virtual bool EditItemLabel(HTREEITEM hItem);
    virtual bool NewSiblingItem(HTREEITEM hItem);
    virtual bool NewChildItem(HTREEITEM hItem);
    virtual bool NewRootItem(HTREEITEM hItem);
    virtual bool DeleteItemCmd(HTREEITEM hItem);
    virtual bool SortLevelCmd(HTREEITEM hItem);
    virtual bool SortLevelAndBelowCmd(HTREEITEM hItem);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // True when a is b or one of b's ancestors; false when b is null.
    bool IsAncestorOrSelf(HTREEITEM a, HTREEITEM b) const;
    // Copies the item with its images, data, overlay, state image and
    // height, and all its children, under the parent after hInsertAfter;
    // the copy shows collapsed. Returns the new top item.
    HTREEITEM CopyBranch(HTREEITEM hItem, HTREEITEM hParent, HTREEITEM hInsertAfter);
    // Hit-tests the cursor: stores the target and the kind in the drag
    // state, highlights the target and expands it after resting on it.
    HTREEITEM TrackDropTarget(int* pKind);
    int GetDropKind(UINT nFlags, HTREEITEM hTarget) const;

    CTreeDragState* GetDragState() const { return m_pDragState; }
    bool IsDragging() const { return m_pDragState != nullptr; }
    // The shared cursor of a drop kind with or without Ctrl; null before
    // the first drag made them.
    static HCURSOR GetDragCursor(int nKind, bool bCtrl);

protected:
    // The label-edit end: stores the text when CanAcceptLabel allows.
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDragLeft(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDragRight(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRClick(NMHDR* pNMHDR, LRESULT* pResult);
    // The caret change a drag makes marks the new item selected.
    afx_msg void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void StartDrag(NMHDR* pNMHDR, bool bRightButton);
    // The drag-start part of TVN_SELCHANGING, shared with derived trees.
    void MarkDragCaret(const NMTREEVIEW* pNM);

    // key -> Ctrl held -> Shift held -> operation. Derived classes add or
    // replace entries in their constructors.
    std::map<int, std::map<bool, std::map<bool, ItemOperation>>> m_keyTable;
    // command id -> operation.
    std::map<int, ItemOperation> m_commandTable;
    CTreeDragState* m_pDragState = nullptr; // owned; set exactly while a drag runs

    // drop kind -> Ctrl held -> cursor; shared by every tree, never freed.
    static std::map<int, std::map<bool, HCURSOR>> s_dragCursors;

    DECLARE_MESSAGE_MAP()
};
