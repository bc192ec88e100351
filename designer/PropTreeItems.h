// The value rows of the property tree. Each is a window of its own class
// and a CPropTreeItem: it draws its value in the value column, opens its
// window there as the editor (a child of the rows window with the row's
// control id; the colour row opens a popup) and ends the edit through
// CPropTreeItem::EndEdit, which commits once per opening.
//
//   CPropTreeItemCombo     a list whose value is the position of the choice
//                          in the option list, whatever order it shows
//   CPropTreeItemStrCombo  a list whose value is the text of the choice, or
//                          the text it stands for where it shows a name
//   CPropTreeItemEdit      a text, or an integer (the leading decimal
//                          integer of the text)
//   CPropTreeItemColor     a colour swatch with a popup palette and the
//                          system colour dialog
#pragma once

#include "designer/PropTree.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Edit.h"

class CPropTreeItemCombo : public CComboBox, public CPropTreeItem
{
    DECLARE_DYNCREATE(CPropTreeItemCombo)
public:
    CPropTreeItemCombo() = default;
    ~CPropTreeItemCombo() override;

    // Creates the hidden list (any earlier one destroyed) with the given
    // style plus WS_CHILD | WS_VSCROLL, filled from the option list with
    // each text's position as its item data. FALSE when it cannot be made.
    BOOL CreateList(DWORD dwStyle);

    void DrawValue(CDC* pDC, CRect& rcValue) override;
    LPARAM GetValue() override;
    void SetValue(LPARAM lValue) override;
    void PlaceEditor() override;
    void RefreshEditor() override;
    void CommitEditor() override;
    void OpenEditor() override;

    static constexpr int kDropHeight = 100;

protected:
    afx_msg void OnSelChange();
    afx_msg void OnKillFocus();
    DECLARE_MESSAGE_MAP()

    // Creates and fills the list window.
    BOOL CreateListWindow(DWORD dwStyle);

    int m_nValue = 0;
    int m_nDropHeight = kDropHeight;
};

class CPropTreeItemStrCombo : public CPropTreeItemCombo
{
    DECLARE_DYNCREATE(CPropTreeItemStrCombo)
public:
    CPropTreeItemStrCombo() = default;

    // The texts the choices stand for, by option position, where the list
    // shows each by a name of its own (a stored code shown by what it names,
    // in the user's language); without them a choice stands for its own
    // text. Choose the value again (SetValue) after giving them.
    void SetValues(const CStringArray* pValues) { m_pValues = pValues; }

    // A pointer to the text the choice stands for; empty text without one.
    LPARAM GetValue() override;
    // Chooses the first entry, in option order, whose text (or the text it
    // stands for) begins with the text lValue points to, without regard to
    // case; none when no entry does or the text is empty.
    void SetValue(LPARAM lValue) override;
    void RefreshEditor() override;
    void CommitEditor() override;

private:
    // The text option nIndex stands for.
    CString ValueAt(int nIndex) const;

    const CStringArray* m_pValues = nullptr;
    CString m_strText;
};

// A field row: a drop-down of the field names of the connected data source
// (the options) that also takes a typed name. A name that is not among them
// is kept as typed and drawn in red with a question mark, so that a field
// the data source does not give shows before the page prints it as its
// placeholder. Formulas ("=...") and joined fields whose parts are listed
// count as listed.
class CPropTreeItemFieldCombo : public CPropTreeItemCombo
{
    DECLARE_DYNCREATE(CPropTreeItemFieldCombo)
public:
    CPropTreeItemFieldCombo() = default;

    // A pointer to the field's text.
    LPARAM GetValue() override;
    // Takes the text lValue points to.
    void SetValue(LPARAM lValue) override;
    void DrawValue(CDC* pDC, CRect& rcValue) override;
    void RefreshEditor() override;
    void CommitEditor() override;
    // Whether the text names a field of the options (see above).
    BOOL IsListed() const;

protected:
    afx_msg void OnPicked();
    afx_msg void OnCloseUp();
    afx_msg void OnLostFocus();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
};

class CPropTreeItemEdit : public CEdit, public CPropTreeItem
{
    DECLARE_DYNCREATE(CPropTreeItemEdit)
public:
    enum Form
    {
        kText = 0,
        kInteger = 1,
    };

    CPropTreeItemEdit() = default;
    ~CPropTreeItemEdit() override;

    void SetForm(int nForm) { m_nForm = nForm; }
    int GetForm() const { return m_nForm; }
    // A masked row shows bullets and hides what is typed.
    void SetMasked(BOOL bMasked) { m_bMasked = bMasked; }
    const CString& GetText() const { return m_strText; }

    void DrawValue(CDC* pDC, CRect& rcValue) override;
    // Form 1: the leading decimal integer of the text; form 0: a pointer to
    // the text.
    LPARAM GetValue() override;
    void SetValue(LPARAM lValue) override;
    void PlaceEditor() override;
    void RefreshEditor() override;
    void CommitEditor() override;
    void OpenEditor() override;

    // The integer a text begins with: leading blanks and a sign accepted,
    // digits in the C locale up to the first other character, 0 without
    // digits; clamped to the range of int.
    static int LeadingInteger(LPCTSTR lpsz);

protected:
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
    int m_nForm = kText;
    BOOL m_bMasked = FALSE;
};

class CPropTreeItemColor : public CWnd, public CPropTreeItem
{
    DECLARE_DYNCREATE(CPropTreeItemColor)
public:
    static constexpr int kPaletteSize = 40;
    static constexpr int kPopupWidth = 150;
    static constexpr int kPopupHeight = 120;

    CPropTreeItemColor() = default;
    ~CPropTreeItemColor() override;

    void DrawValue(CDC* pDC, CRect& rcValue) override;
    LPARAM GetValue() override;
    void SetValue(LPARAM lValue) override;
    void CommitEditor() override;
    void OpenEditor() override;
    // The text drawn beside the swatch: "RGB(r,g,b)".
    CString GetValueText() const;

    // The palette's colour i (0-39, eight to a row) and the swatch rectangle
    // where the popup last painted it.
    static COLORREF GetPaletteColor(int i);
    static CRect GetSwatchRect(int i);
    const CRect& GetButtonRect() const { return m_rcButton; }
    // "More Colors": the colour dialog, then the commit.
    void ChooseMoreColors();

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    int SwatchAt(CPoint point) const;

    COLORREF m_crColor = 0;
    CRect m_rcButton{0, 0, 0, 0};
    int m_nHotSwatch = -1;
    BOOL m_bOverButton = FALSE;
    BOOL m_bInDialog = FALSE;
};
