// CDLTreeListWnd: the drop-down window of a lookup combo: the list of the
// combo's table in a database grid, optionally beside a tree of categories,
// over a row of buttons. Its picks go to the combo it belongs to.
//
// This is the window's first form, with what the lookup combos need of it:
// its list grid and tree, its owner and combo, the requery-at-creation and
// Add/Edit flags, the type-code filter, the find, New, the picks, Enter and
// the list's refill passed on to the combo. The full window (its level
// menu, the per-type buttons and its own find worker) replaces it under the
// same name.
#pragma once

#include "platform/base/Collections.h"
#include "ui/controls/RegisterWnd.h"

#include <memory>

class CButton;
class CDLDBGrid;
class CDLDBTreeCtrl;
class CDLLookupCombo;

// Control ids of the drop-down's parts and commands.
constexpr UINT IDC_TREELIST_GRID = 100;
constexpr UINT IDC_TREELIST_TREE = 101;
constexpr UINT ID_TREELIST_SEL = 41034;
constexpr UINT ID_TREELIST_ADD = 41007;
constexpr UINT ID_TREELIST_EDIT = 41010;
constexpr UINT ID_TREELIST_SHOWALL = 41035;
constexpr UINT ID_TREELIST_NEWLEVEL_FIRST = 41101;
constexpr UINT ID_TREELIST_NEWLEVEL_LAST = 41165;

// The list was refilled: sent by the drop-down to its combo.
constexpr UINT WM_LOOKUP_LISTREFILLED = WM_USER + 102;

class CDLTreeListWnd : public CRegisterWnd
{
public:
    // 0 makes no list grid (a tree-only drop-down); any other value makes
    // the list grid at once.
    explicit CDLTreeListWnd(int nStyle = 1);
    ~CDLTreeListWnd() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CDLDBGrid* GetListGrid() const { return m_pListGrid.get(); }
    CDLDBTreeCtrl* GetTree() const { return m_pTree.get(); }
    // Takes ownership of the tree; it is made as a window with the drop-down.
    void SetTree(CDLDBTreeCtrl* pTree);
    int GetStyleValue() const { return m_nStyle; }

    // Appends the type code; when the list has a query, its TypeCondition
    // admits the rows of every code added so far, and it is queried again
    // when asked.
    void AddTypeCode(int nCode, BOOL bRequery);
    const CStringArray& GetTypeCodes() const { return m_typeCodes; }
    void SetTypeCodeField(LPCTSTR lpszField) { m_strTypeCodeField = lpszField; }
    CString GetTypeCodeField() const { return m_strTypeCodeField; }
    void SetAllowmentNo(int n) { m_nAllowmentNo = n; }
    int GetAllowmentNo() const { return m_nAllowmentNo; }

    // Narrows the list to the records holding the text in one of its
    // visible columns (a number: equal to it in a numeric column); with
    // nLocate set it only moves the list to the record whose key is the
    // text. The list refills itself and tells its parent (11024).
    virtual void Find(const CString& strText, int nFrom, int nKeyCol, int nToCol, int nLocate,
                      int nCase, int nWhole, int nReserved);
    // The list's New: the list grid's new-record command.
    virtual void OnNew();

    CWnd* m_pOwnerWnd = nullptr;
    CDLLookupCombo* m_pLookupCombo = nullptr;
    int m_bRequery = 1;
    int m_bAddEdit = 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSel();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnShowAll();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    void LayoutParts(int cx, int cy);

    int m_nStyle;
    std::unique_ptr<CDLDBGrid> m_pListGrid;
    std::unique_ptr<CDLDBTreeCtrl> m_pTree;
    std::unique_ptr<CButton> m_buttons[4];
    CString m_strTypeCodeField;
    CStringArray m_typeCodes;
    int m_nAllowmentNo = -1;
    // Raised while the window refills its own list, so the refill does not
    // start another find through the combo.
    BOOL m_bInFind = FALSE;
};
