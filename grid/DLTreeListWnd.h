// CDLTreeListWnd: the drop-down window of a lookup combo: the records of
// one table in a database grid under a row of buttons, with an optional
// level tree on the left that narrows the grid. Picks go back to the
// combo; new and edited records go through the grid's editor view.
#pragma once

#include "platform/base/Collections.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/image/ImageList.h"
#include "ui/controls/RegisterWnd.h"

#include <memory>
#include <vector>

class CButton;
class CDLDBGrid;
class CDLDBTreeCtrl;
class CDLLookupCombo;
struct CRuntimeClass;

// Control ids of the drop-down's parts and its commands.
constexpr UINT IDC_TREELIST_GRID = 100;
constexpr UINT IDC_TREELIST_TREE = 101;
constexpr UINT ID_TREELIST_ADD = 41007;
constexpr UINT ID_TREELIST_DELETE = 41008;
constexpr UINT ID_TREELIST_EDIT = 41010;
constexpr UINT ID_TREELIST_FIND = 41011;
constexpr UINT ID_TREELIST_FILTER = 41014;
constexpr UINT ID_TREELIST_UNFILTER = 41015;
constexpr UINT ID_TREELIST_REFRESH = 41021;
constexpr UINT ID_TREELIST_SEL = 41034;
constexpr UINT ID_TREELIST_SHOWALL = 41035;
constexpr UINT ID_TREELIST_KIND_FIRST = 41036;
constexpr UINT ID_TREELIST_KIND_LAST = 41100;
constexpr UINT ID_TREELIST_NEWLEVEL_FIRST = 41101;
constexpr UINT ID_TREELIST_NEWLEVEL_LAST = 41165;
// The tree's report of a new caret item.
constexpr UINT TREELIST_SELCHANGED = static_cast<UINT>(-498);
// Sent to the combo when the grid asks for a search in the list.
constexpr UINT WM_LOOKUP_LISTREFILLED = WM_USER + 102;
// Passes a lost focus on to the combo (WPARAM: the window gaining it).
constexpr UINT WM_TREELIST_KILLFOCUS = WM_USER + 600;

class CDLTreeListWnd : public CRegisterWnd
{
    DECLARE_DYNCREATE(CDLTreeListWnd)

public:
    // A nonzero flag makes the grid object at once; 0 makes a tree-only
    // drop-down.
    explicit CDLTreeListWnd(int bCreateGrid = 1);
    ~CDLTreeListWnd() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CDLDBGrid* GetListGrid() const { return m_pGrid.get(); }
    CDLDBTreeCtrl* GetTree() const { return m_pTree.get(); }
    // Takes ownership of the tree; its window is made with the drop-down.
    void SetTree(CDLDBTreeCtrl* pTree);
    void SetOwnerWnd(CWnd* pWnd) { m_pOwnerWnd = pWnd; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    void SetAllowmentNo(int n) { m_nAllowmentNo = n; }
    int GetAllowmentNo() const { return m_nAllowmentNo; }
    CString GetTypeField() const { return m_sTypeField; }
    const CStringArray& GetTypeCodes() const { return m_TypeCodes; }
    const std::vector<std::unique_ptr<CButton>>& GetButtons() const { return m_Buttons; }

    // Appends a type code; with a grid the fixed condition is built again
    // and, when asked, the grid requeries.
    void AddTypeCode(const CString& strCode, BOOL bRequery);
    void AddTypeCode(int nCode, BOOL bRequery);
    // The grid's fixed condition from the type field and codes: one term
    // per code joined by OR; empty without a field or codes.
    void BuildTypeCondition();
    // Searches the list through the grid's find worker, which narrows it to
    // the records holding the text. The settings go to the grid as given
    // (option, first and last column, whole word, downward, match case,
    // reserved); a whole-word search is the combo asking for the record of
    // its own code, which moves the list to that record instead and leaves
    // the list whole.
    virtual void Find(const CString& strText, int nOption, int nFirstCol, int nLastCol,
                      int nWholeWord, int nDown, int nMatchCase, int nReserved);
    // New record (the "Add" button, and F2 in the combo).
    virtual void OnNew();
    // Places the buttons side by side above the grid beside a tree.
    void LayoutButtons();

    CDLLookupCombo* m_pLookupCombo = nullptr;
    BOOL m_bRequeryOnCreate = TRUE;
    BOOL m_bCreateGrid;
    CWnd* m_pOwnerWnd = nullptr;
    BOOL m_bAddEditEnabled = TRUE;
    CString m_sTypeField;
    CStringArray m_TypeCodes;
    // Rights number of the table; negative: no rights test.
    int m_nAllowmentNo = -1;
    // Record kinds, in parallel: the type value that marks the kind, its
    // caption, its editor view and its rights number.
    CStringArray m_KindValues;
    CStringArray m_KindCaptions;
    std::vector<const CRuntimeClass*> m_KindEditors;
    std::vector<int> m_KindAllowmentNos;
    int m_nButtonHeight = 26;
    int m_nButtonWidth = 50;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnEdit();
    afx_msg void OnSel();
    afx_msg void OnShowAll();
    afx_msg void OnKind(UINT nID);
    afx_msg void OnNewKind(UINT nID);
    afx_msg void OnFilter();
    afx_msg void OnRefresh();
    afx_msg void OnNothing() {}
    afx_msg void OnUpdateNothing(CCmdUI*) {}
    afx_msg LRESULT OnPassKillFocus(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    // The owner as a lookup combo; null when it is none.
    CDLLookupCombo* OwnerCombo() const;
    // The rights test of Add (bit 3) and Edit (bit 1); true without a
    // rights number.
    bool MayUse(int nAllowmentNo, int nBit) const;

    // The font of the buttons: the list's own, or a smaller one when a
    // caption would not fit in a button's width.
    CFont* MakeButtonFont(const std::vector<CString>& texts);

    std::unique_ptr<CDLDBGrid> m_pGrid;
    std::vector<std::unique_ptr<CButton>> m_Buttons;
    CFont m_buttonFont;
    std::unique_ptr<CDLDBTreeCtrl> m_pTree;
    CImageList m_ImageList;
    // Raised while the window moves its own list to a record, so the page
    // filled on the way does not start another search through the combo.
    BOOL m_bInFind = FALSE;
};
