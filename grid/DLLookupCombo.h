// CDLLookupCombo: the control through which a code of a business table is
// entered: a one-line edit with a "..." button at its right end and a
// drop-down window (CDLTreeListWnd) listing the table's rows in a database
// grid, optionally beside a tree of categories. The user types a code (the
// drop-down opens and narrows itself to the typed text), picks a row or a
// tree item, or the program sets a code; the combo then shows the code with
// the row's name and tells its parent.
//
// By itself the combo has no drop-down: each business table has a subclass
// whose CreateDropDown builds it (LookupCombos.h). Forms create the combos
// from their class names; grids use them as the editor of kind-4 columns.
#pragma once

#include "grid/DLDBGrid.h"
#include "grid/GridInPlaceEdit.h"
#include "platform/win/gdi/Font.h"
#include "ui/controls/RegisterWnd.h"

class CDLTreeListWnd;
class CDLLookupCombo;

// Control id of the edit part; the command that opens or closes the
// drop-down.
constexpr UINT IDC_LOOKUP_EDIT = 40100;
constexpr UINT ID_LOOKUP_TOGGLE = 40101;
// Sent to the combo by its drop-down: take the list's current row.
constexpr UINT WM_LOOKUP_LISTSELECT = WM_USER + 100;
constexpr UINT WM_LOOKUP_LISTSELECT2 = WM_USER + 101;

// The edit part: the grid's in-place edit (a borderless white CPrintEdit
// whose click that opens the cell keeps the code selected whole, so that
// what the user types replaces it rather than joins it) that also tells
// the combo when it loses the focus, so that the combo can close its
// drop-down. Losing the focus drops the grid's mark of a just opened cell.
class CLookupComboEdit : public CGridInPlaceEdit
{
    DECLARE_DYNAMIC(CLookupComboEdit)
protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};

class CDLLookupCombo : public CRegisterWnd, public IGridLookupSource
{
    DECLARE_SERIAL(CDLLookupCombo)
public:
    CDLLookupCombo();
    ~CDLLookupCombo() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Builds the drop-down (constructed and configured, not yet a window);
    // null for the base.
    virtual CDLTreeListWnd* CreateDropDown();
    // Runs right after CreateDropDown, before any window of the drop-down
    // exists; the base does nothing.
    virtual void SetupDropDown();
    // Why the typed text names nothing the list offers, when the combo can
    // tell (a page that exists but is in a state the list leaves out), as
    // a translated text with the field's caption for its first %s and the
    // typed text for its second; empty when it cannot tell.
    virtual CString NotInListReason(const CString& strTyped) const
    {
        (void)strTyped;
        return CString();
    }

    // The value. SetCode shows the code with its name (read from the
    // list's query) and moves the list to it; it neither marks the combo
    // modified nor tells the parent.
    void SetCode(const CString& strCode);
    CString GetCode() const { return m_strCode; }
    // The edit part's text, without taking it for typing.
    void SetEditTextQuiet(const CString& strText);
    CString GetEditText() const;
    int IsModified() const { return m_bModified; }
    // The user typed in the edit part since the code was last set or
    // committed.
    int IsTyped() const { return m_bTyped; }
    void SetModified(int bModified) { m_bModified = bModified; }
    // Effective after creation, which sets 500 x 250.
    void SetDropDownSize(int nWidth, int nHeight);
    int GetDropDownWidth() const { return m_nDropDownWidth; }
    int GetDropDownHeight() const { return m_nDropDownHeight; }
    void SetReadOnly(int bReadOnly);
    int IsReadOnly() const { return m_bReadOnly; }
    // Adds a type code to the drop-down's filter, used from the next
    // requery on.
    void SetTypeCode(int nCode);
    void SetListCondition(const CString& strCondition);
    void RequeryList();
    // Text of a column in the list's current row; empty without one.
    CString GetListCellText(int nCol);
    CString GetListCurrentText(int nCol) override { return GetListCellText(nCol); }
    void HideDropDown();
    void ShowDropDown();
    BOOL IsDropDownVisible() const;

    // Set-up of the list, for subclasses.
    void SetListSQL(const CString& strSQL);
    void SetListTable(const CString& strTable);
    void SetEditViewClass(CRuntimeClass* pClass);
    void SetListTitle(const CString& strTitle);
    void AddListKeyField(int nCol);
    void SetListGridOption(int nNameCol);

    // The picks and the parent's report (the drop-down calls them).
    void OnListSelect();
    void OnTreeSelect();
    // Tells the parent (WM_LOOKUPCHANGED with the combo's id and nValue: 0
    // after the user picked or typed a code, 1 when the program set it
    // while loading a record) and the owner (WM_NOTIFY code 1).
    void NotifyParentChanged(int nValue = 0);
    // Enter. A row the user chose in the list (moved to by key, or Enter
    // pressed in the list) is taken. After typing, the typed text names
    // the row: an exact code first, then an exact name, otherwise the one
    // row as shown that holds the text. A text that several shown rows hold
    // takes none: nothing changes, the combo is ambiguous and the result is
    // FALSE. Without typing the list's current row is taken. The typed text
    // itself becomes the code when the list shows no row. With
    // bRefuseUnmatched a typed text that names no row changes nothing,
    // leaves the combo unmatched and gives FALSE.
    BOOL CommitEditText(BOOL bRefuseUnmatched = FALSE);
    // Leaving the combo (Tab, Shift+Tab, a click elsewhere, the form's
    // save or close): a typed text not yet taken is taken as Enter takes
    // it, the drop-down closes and the parent is told; an emptied text
    // empties the code. A text that names no row of the list leaves the
    // code as it was, keeps the text and the combo unmatched, and gives
    // FALSE. TRUE when nothing was typed.
    BOOL TakeTypedText();
    // The typed text named no row when the combo was last left.
    int IsUnmatched() const { return m_bUnmatched; }
    // The typed text was held by several rows of the list, so none was taken.
    int IsAmbiguous() const { return m_bAmbiguous; }
    // The list narrows itself to the edit part's text.
    void FindInList(int n);

    CDLTreeListWnd* GetDropDown() const { return m_pDropDown; }
    CDLDBGrid* GetListGrid() const;
    CLookupComboEdit* GetEditPart() const { return m_pEdit; }
    CFont* GetEditFont() { return &m_font; }

    // Where the drop-down goes for a combo at rcCombo (screen) on a screen
    // of W x H, for a drop-down of w x h: below or above, aligned left or
    // right, as it fits.
    static CRect PlaceDropDown(const CRect& rcCombo, int nScreenW, int nScreenH, int w, int h);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnToggleDropDown();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnListSelectMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg LRESULT OnChildModified(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListRefilled(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void OnEditChanged();
    // What Enter, Esc, F2, F3 and F4 do, from the key handler and from the
    // combo's look at the keys of its children.
    void HandleKey(UINT nChar);
    // Posts WM_FIELDCHANGED (3024) with the combo and its id to the parent.
    void PostFieldChanged();
    void FocusEdit();
    // The key column of the list (KeyFieldList entry 0); -1 without one.
    int ListKeyColumn() const;
    // The query that finds the row of a code in the list's table (the
    // list's statement with its filter, its "TypeCode" condition and the
    // key term); empty when the list has no key column.
    CString CodeLookupSql(const CString& strCode) const;
    // The row of the list's shown rows whose code (then whose name) equals
    // the text, without regard to case; -1 when none does.
    int FindShownRow(const CString& strText, int nCol) const;

    CLookupComboEdit* m_pEdit = nullptr;
    CDLTreeListWnd* m_pDropDown = nullptr;
    int m_bLocateSuppressed = 0;
    CString m_strCode;
    CRect m_rcEdit;
    CRect m_rcButton;
    int m_nDropDownHeight = 200;
    int m_nDropDownWidth = 200;
    int m_bReadOnly = 0;
    int m_bSettingText = 0;
    CFont m_font;
    int m_bModified = 0;
    int m_bTyped = 0;     // the user typed since the code was last set or committed
    int m_bListMoved = 0; // the user moved the list's current row by key since then
    int m_bUnmatched = 0; // the typed text named no row when the combo was left
    int m_bAmbiguous = 0; // the typed text was held by several rows: none was taken
    int m_bTakingTyped = 0; // TakeTypedText runs: the parent is told at once
};
