// The property tree: a two-column tree of rows (label and value) with a
// scrolling rows window and a description pane below it. Row kinds
// (PropTreeItems.h) draw their value and open an editor in the value
// column; the tree knows nothing of what the rows stand for. Its owner
// learns of insertions, focus changes, expansions and committed values
// through WM_NOTIFY, and only when the tree was created with PTS_NOTIFY.
//
// Files: PropTree.cpp (the tree, its rows and the description pane),
// PropTreeRows.cpp (painting, mouse, keys and scrolling of the rows window).
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/Variant.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/Font.h"

class CPropTree;

// Style bit of the tree: send notifications to the parent.
#define PTS_NOTIFY 0x00000001

// Notification codes (NMPROPTREE); a nonzero reply matters only where said.
#define PTN_INSERTITEM (-1101)    // a row was inserted
#define PTN_DELETEITEM (-1102)    // a row is about to be deleted; nonzero keeps it
#define PTN_ITEMCHANGED (-1105)   // a row's value was committed
#define PTN_SELCHANGE (-1107)     // the focused row changed (the row may be null)
#define PTN_ITEMEXPANDING (-1108) // the user expands or collapses a row; nonzero cancels
#define PTN_COLUMNCLICK (-1109)   // a column drag starts (no row); nonzero cancels
#define PTN_PROPCLICK (-1110)     // a click opens a row's editor; nonzero cancels

class CPropTreeItem;

struct NMPROPTREE
{
    NMHDR hdr;
    CPropTreeItem* pItem;
};
using LPNMPROPTREE = NMPROPTREE*;

// Where a point of the rows window lies.
enum class PropTreeHit
{
    Nowhere,
    Column, // on the split between the two columns of a nested row
    Expand, // in a row's expand box
    Label,
    Value,
};

// One row. A plain CPropTreeItem is a page row (children, no value); the
// row kinds derive from it and from their window class.
class CPropTreeItem
{
public:
    // Row state bits.
    static constexpr int kSelected = 1;
    static constexpr int kExpanded = 2;
    static constexpr int kRowHeight = 21;

    CPropTreeItem() = default;
    virtual ~CPropTreeItem();
    CPropTreeItem(const CPropTreeItem&) = delete;
    CPropTreeItem& operator=(const CPropTreeItem&) = delete;

    // What the row kinds override.
    virtual void DrawValue(CDC* pDC, CRect& rcValue);
    virtual int GetRowHeight();
    // A number, or a pointer to text for the text kinds.
    virtual LPARAM GetValue();
    virtual void SetValue(LPARAM lValue);
    // Moves the open editor over the value rectangle.
    virtual void PlaceEditor();
    // Shows the value in the editor.
    virtual void RefreshEditor();
    // Reads the editor's choice into the value and hides the editor.
    virtual void CommitEditor();
    virtual void OpenEditor();
    virtual VARTYPE GetValueType();

    void SetLabel(LPCTSTR lpszLabel) { m_strLabel = lpszLabel; }
    const CString& GetLabel() const { return m_strLabel; }
    void SetDescription(LPCTSTR lpszDesc) { m_strDescription = lpszDesc; }
    const CString& GetDescription() const { return m_strDescription; }

    void Select(BOOL bSelect = TRUE);
    BOOL IsSelected() const { return (m_nState & kSelected) != 0; }
    void Expand(BOOL bExpand = TRUE);
    BOOL IsExpanded() const { return (m_nState & kExpanded) != 0; }
    // Whether the parent is the tree's root.
    BOOL IsRootLevel() const;
    // The row's height plus, when expanded, the heights of all children.
    int GetTotalHeight();

    CPropTree* GetPropTree() const { return m_pProp; }
    void SetPropTree(CPropTree* pProp) { m_pProp = pProp; }
    CPropTreeItem* GetParent() const { return m_pParent; }
    void SetParent(CPropTreeItem* p) { m_pParent = p; }
    CPropTreeItem* GetSibling() const { return m_pSibling; }
    void SetSibling(CPropTreeItem* p) { m_pSibling = p; }
    CPropTreeItem* GetChild() const { return m_pChild; }
    void SetChild(CPropTreeItem* p) { m_pChild = p; }
    CPropTreeItem* GetNextVisible() const { return m_pVisNext; }
    void SetNextVisible(CPropTreeItem* p) { m_pVisNext = p; }

    UINT GetCtrlID() const { return m_nCtrlID; }
    void SetCtrlID(UINT nID) { m_nCtrlID = nID; }
    const CPoint& GetLocation() const { return m_loc; }
    const CRect& GetValueRect() const { return m_rcValue; }
    const CRect& GetExpandRect() const { return m_rcExpand; }
    BOOL IsEditorOpen() const { return m_bEditorOpen; }

    // Draws the row at content position (x, y) in the rows client rectangle
    // rc, then its children when expanded; returns the height used.
    int DrawItem(CDC* pDC, const RECT& rc, int x, int y);

    // Opens the editor; EndEdit commits what it shows, once per opening.
    void BeginEdit();
    void EndEdit();

    // The owner's binding: the value's type tag (an OLE VARIANT code) and
    // the value, which is handed to SetValue (tags 2 and 11 as their low 16
    // bits sign-extended).
    void SetBinding(VARTYPE vt, LPARAM lValue);

    // Binding fields of the owner.
    CStringArray* m_pOptions = nullptr;
    void* m_pMember = nullptr;
    CObject* m_pObject = nullptr;
    VARTYPE m_vtValue = VT_EMPTY;
    LPARAM m_lValue = 0;

protected:
    CPropTree* m_pProp = nullptr;
    CString m_strLabel;
    CString m_strDescription;
    CPoint m_loc{0, 0};
    CRect m_rcValue{0, 0, 0, 0};
    UINT m_nCtrlID = 0;
    int m_nState = 0;
    BOOL m_bEditorOpen = FALSE;
    BOOL m_bCommitted = FALSE;
    CRect m_rcExpand{0, 0, 0, 0};

private:
    CPropTreeItem* m_pParent = nullptr;
    CPropTreeItem* m_pSibling = nullptr;
    CPropTreeItem* m_pChild = nullptr;
    CPropTreeItem* m_pVisNext = nullptr;
};

// The scrolling rows window (control id 100 of the tree).
class CPropTreeRows : public CWnd
{
    DECLARE_DYNAMIC(CPropTreeRows)
public:
    static constexpr UINT kID = 100;

    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetPropOwner(CPropTree* pProp) { m_pProp = pProp; }
    // Recomputes the scroll range from the rows under expanded paths.
    void UpdateScrollInfo();
    // Scrolls to content offset y, clamped to the scroll range.
    void ScrollTo(int y);
    BOOL IsDragging() const { return m_bDragging; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    // Flips expansion after PTN_ITEMEXPANDING, then rescrolls and repaints.
    void Toggle(CPropTreeItem* pItem);
    // Makes the row the focus and the only selected row.
    void FocusRow(CPropTreeItem* pItem);
    void InvertDragBar(int x);

    CPropTree* m_pProp = nullptr;
    CBitmap m_bmBack;
    int m_cxBack = 0;
    int m_cyBack = 0;
    int m_xDrag = 0;
    BOOL m_bDragging = FALSE;
};

// The description pane (control id 65535): the focused row's label and
// description.
class CPropTreeDesc : public CStatic
{
    DECLARE_DYNAMIC(CPropTreeDesc)
public:
    void SetPropOwner(CPropTree* pProp) { m_pProp = pProp; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CPropTree* m_pProp = nullptr;
};

class CPropTree : public CWnd
{
    DECLARE_DYNAMIC(CPropTree)
public:
    static constexpr int kMinColumn = 16;

    CPropTree();
    ~CPropTree() override;

    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Appends the row as the last child of pParent (the root when null) and
    // hands it to the tree, which deletes it. Returns the row.
    CPropTreeItem* InsertItem(CPropTreeItem* pItem, CPropTreeItem* pParent = nullptr);
    // Deletes the row and its subtree (the root: every row), asking the
    // parent first for each; a row the parent keeps stays with its subtree.
    void DeleteItem(CPropTreeItem* pItem);
    void DeleteAllItems();

    CPropTreeItem* GetRootItem() { return &m_Root; }
    CPropTreeItem* GetFocusedItem() const { return m_pFocus; }
    void SetFocusedItem(CPropTreeItem* pItem);
    // The description pane takes the height the focused row's description
    // needs to show whole (at least its usual height, at most half the
    // tree).
    void FitDescription();

    // The column split, in rows-window pixels.
    LONG GetColumn() const { return m_Origin.x; }
    void SetColumn(LONG nColumn);
    // (column split, scroll offset).
    const CPoint& GetOrigin() const { return m_Origin; }
    void SetScrollOffset(int y) { m_Origin.y = y; }

    void EnsureVisible(CPropTreeItem* pItem);
    PropTreeHit HitTest(const POINT& pt);
    // The row under a rows-window point; null when none.
    CPropTreeItem* FindItemAt(const POINT& pt);
    // RefreshEditor on the row and its subtree (all rows when null).
    void RefreshItems(CPropTreeItem* pItem = nullptr);
    // PlaceEditor on every row.
    void MoveEditors();
    void DeselectAll();
    CPropTreeItem* FocusFirst();
    CPropTreeItem* FocusLast();
    CPropTreeItem* FocusPrev();
    CPropTreeItem* FocusNext();

    // While set, the rows window ignores clicks and keys and the tree's
    // parent is disabled.
    void SetInputDisabled(BOOL bDisable);
    BOOL IsInputDisabled() const { return m_bInputDisabled; }

    // Sends a notification to the parent and returns its reply; 0 without
    // sending when the window is gone, PTS_NOTIFY is off or the code is not
    // one of the tree's.
    LRESULT SendNotify(int nCode, CPropTreeItem* pItem = nullptr);
    // Repaints the tree and recomputes the rows window's scrolling.
    void UpdateResize();

    CPropTreeRows& GetRowsWnd() { return m_wndRows; }
    CPropTreeDesc& GetDescWnd() { return m_wndDesc; }

    // The visible-row list, rebuilt at every paint of the rows window.
    void ClearVisibleList()
    {
        m_pVisibleHead = nullptr;
        m_pVisibleTail = nullptr;
    }
    void AddToVisibleList(CPropTreeItem* pItem);
    CPropTreeItem* GetVisibleHead() const { return m_pVisibleHead; }
    BOOL IsItemVisible(const CPropTreeItem* pItem) const;
    // Drops a focused row that is no longer in the visible-row list.
    void DropHiddenFocus();

    // The fonts shared by every tree: labels of nested rows and the
    // description text use the normal font, page labels, the pane's title
    // and values the bold font.
    static CFont* GetNormalFont();
    static CFont* GetBoldFont();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSysColorChange();
    DECLARE_MESSAGE_MAP()

private:
    void RemoveFromVisibleList(const CPropTreeItem* pItem);
    void LayoutChildren(int cx, int cy);

    CPropTreeRows m_wndRows;
    CPropTreeDesc m_wndDesc;
    BOOL m_bShowDescription = TRUE;
    static constexpr int kMinDescHeight = 50;
    int m_nDescHeight = kMinDescHeight;
    CPropTreeItem m_Root;
    CPropTreeItem* m_pVisibleHead = nullptr;
    CPropTreeItem* m_pVisibleTail = nullptr;
    CPropTreeItem* m_pFocus = nullptr;
    CPoint m_Origin{100, 0};
    UINT m_nNextCtrlID = 1;
    BOOL m_bInputDisabled = FALSE;
};
