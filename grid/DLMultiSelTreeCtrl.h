// CDLMultiSelTreeCtrl: an editable tree in which several items are
// selected at once and then dragged, dropped or deleted together.
//
// The selection is the items' own TVIS_SELECTED bits; the tree rewrites
// them around every caret change the control makes: a plain click or arrow
// key selects one item, Ctrl+click adds or removes one, Shift+click adds
// the run of visible items from the previous caret, Shift with an arrow
// extends or shrinks step by step, and a band drawn from empty space
// selects the items whose label corners it covers. Every walk over the
// selection visits the visible items only; collapsing a branch deselects
// what it hides.
//
// With the multi-selection flag cleared the tree keeps one selected item.
#pragma once

#include "grid/DLEditTreeCtrl.h"
#include "platform/win/docview/RectTracker.h"

#include <list>

class CDLMultiSelTreeCtrl;

// Commands the level menu adds while the flag is set.
enum : UINT
{
    ID_TREE_SELECT_ALL = 34555,
    ID_TREE_SELECT_NONE = 34556
};

// The rubber band that selects items.
class CTreeBandTracker : public CRectTracker
{
public:
    ~CTreeBandTracker() override;
    // Draws a band from point (tree client coordinates) and selects what it
    // covers; a release without a band keeps the former selection.
    void SelectByBand(CDLMultiSelTreeCtrl* pTree, CPoint point);
    // Re-marks the items under the band while it moves.
    void OnChangedRect(const CRect& rectOld) override;

    CDLMultiSelTreeCtrl* m_pTree = nullptr; // set only while a band is drawn
};

// A drag of the whole selection; its image shows every selected item.
class CMultiTreeDragState : public CTreeDragState
{
public:
    using CTreeDragState::CTreeDragState;
    ~CMultiTreeDragState() override;
    void BeginDragImage() override;
};

class CDLMultiSelTreeCtrl : public CDLEditTreeCtrl
{
public:
    CDLMultiSelTreeCtrl();
    ~CDLMultiSelTreeCtrl() override;

    bool CanEditLabel(HTREEITEM hItem) override;    // fewer than two selected
    bool CanInsertChild(HTREEITEM hParent) override; // fewer than two selected
    // Refuses a target that is selected or inside a selected branch.
    bool CanDrop(HTREEITEM hDragged, HTREEITEM hTarget, int nKind) override;
    void AddContextMenuItems(CMenu* pMenu) override;
    void BeginDrag() override;
    void EndDrag() override;
    // Drops every top-most selected item; the dragged item is not used.
    void DropItem(HTREEITEM hDragged, HTREEITEM hTarget, int nKind, bool bCopy) override;
    CTreeDragState* CreateDragState(HTREEITEM hItem, bool bRightButton) override;
    // Deletes every top-most selected item, stopping at the first refusal.
    bool DeleteItemCmd(HTREEITEM hItem) override;
    virtual bool SelectAllCmd(HTREEITEM hItem);

    void SetMultiSelection(bool bOn) { m_bMultiSelection = bOn; }
    bool GetMultiSelection() const { return m_bMultiSelection; }

    int GetSelectedCount() const;
    HTREEITEM GetFirstSelectedItem() const;
    HTREEITEM GetNextSelectedItem(HTREEITEM hItem) const;
    // Clears TVIS_SELECTED on the sibling run from hStart (null: the first
    // top-level item) and all their descendants, except on hExcept.
    void ClearTreeSelection(HTREEITEM hExcept, HTREEITEM hStart);
    void SelectAllVisible();
    void InvalidateSelection();
    // Selects the visible items from a to b, both included, in either
    // order; a null a runs from b to the last visible item.
    void SelectRange(HTREEITEM a, HTREEITEM b);
    // Appends each selected visible item not inside one already listed.
    void GetTopSelectedItems(std::list<HTREEITEM>& items) const;
    // Clears TVIS_SELECTED on the item, its following siblings and all
    // their descendants.
    void DeselectBranch(HTREEITEM hFirst);
    // An image of every selected item (owned by the caller); null when
    // nothing is selected or the tree has no normal image list.
    CImageList* CreateSelectionDragImage();

    // TVN_SELCHANGED: puts back the bits the change should keep.
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    afx_msg void OnSelChangingMulti(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFocusChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    bool m_bKeepPrevious = false;
    CTreeBandTracker m_bandTracker;
    bool m_bMultiSelection = true;
    // The caret when the left button went down: NM_CLICK comes after the
    // control moved the caret, and only a click on the item that already
    // was the caret is handled there.
    HTREEITEM m_hCaretAtPress = nullptr;

    DECLARE_MESSAGE_MAP()
};
