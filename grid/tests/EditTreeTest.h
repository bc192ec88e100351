// The editable trees' fixture: the headless host, a parent that records any
// notification reaching it, and test trees whose hooks can refuse and which
// record the menus they open.
#pragma once

#include "grid/DLMultiSelTreeCtrl.h"
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What a tree's popup menu held when it opened.
struct MenuRecord
{
    std::vector<std::string> items; // texts, "-" a separator, "Sort>" a submenu
    UINT defaultId = 0;             // -1 as UINT when none
};

// The hooks a test can make refuse.
struct TreeRefusals
{
    bool edit = false;
    bool remove = false;
    bool insert = false;
    bool drop = false;
    bool accept = false; // refuses every new label
    HTREEITEM refuseDeleteOf = nullptr;
};

class CTestEditTree : public CDLEditTreeCtrl
{
public:
    CTestEditTree();
    TreeRefusals m_refuse;
    std::vector<MenuRecord> m_menus;
    int m_nInserted = 0;
    bool m_bExtraKeyRan = false; // Ctrl+E, added by this class

    bool CanEditLabel(HTREEITEM h) override
    {
        return !m_refuse.edit && CDLEditTreeCtrl::CanEditLabel(h);
    }
    bool CanDeleteItem(HTREEITEM h) override
    {
        return !m_refuse.remove && h != m_refuse.refuseDeleteOf;
    }
    bool CanInsertChild(HTREEITEM h) override
    {
        return !m_refuse.insert && CDLEditTreeCtrl::CanInsertChild(h);
    }
    bool CanDrop(HTREEITEM a, HTREEITEM b, int k) override
    {
        return !m_refuse.drop && CDLEditTreeCtrl::CanDrop(a, b, k);
    }
    bool CanAcceptLabel(TVITEM* p) override
    {
        return !m_refuse.accept && CDLEditTreeCtrl::CanAcceptLabel(p);
    }
    void OnItemInserted(HTREEITEM) override { ++m_nInserted; }

protected:
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    DECLARE_MESSAGE_MAP()
};

class CTestMultiTree : public CDLMultiSelTreeCtrl
{
public:
    TreeRefusals m_refuse;
    std::vector<MenuRecord> m_menus;

    bool CanDeleteItem(HTREEITEM h) override
    {
        return !m_refuse.remove && h != m_refuse.refuseDeleteOf;
    }

protected:
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    DECLARE_MESSAGE_MAP()
};

class CTreeParentWnd : public CWnd
{
public:
    std::vector<UINT> m_notices; // codes of WM_NOTIFY that reached the parent

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

class TreeTest : public ::testing::Test
{
protected:
    TreeTest();
    ~TreeTest() override;

    // Items: A (A1, A2), B (B1, B2), C, D; A and B expanded. The tree is
    // created without TVS_DISABLEDRAGDROP so that drags start.
    void Fill(CTreeCtrl& tree);
    CTestEditTree& MakeEditTree();
    CTestMultiTree& MakeMultiTree();

    // The item with a label (depth-first); null when none.
    HTREEITEM Item(const char* label) const;
    // Labels of the selected visible items in visible order, "A,B1".
    std::string Selected() const;
    // Labels of the whole tree, children in brackets: "A(A1,A2),B,C".
    std::string Shape() const;
    CString Caret() const;

    CPoint LabelPoint(HTREEITEM h, int dy = 0) const; // centre of the label
    POINT Screen(CPoint client) const;
    static void Pump();
    void Press(UINT vk, UINT modifiers = ModNone);
    void Click(CPoint client, UINT modifiers = ModNone);
    void Click(const char* label, UINT modifiers = ModNone) { Click(LabelPoint(Item(label)), modifiers); }
    void HoldKeys(UINT modifiers, bool down);
    // Presses at from, moves through the points and releases at the last;
    // the keys in modifiers are held throughout. Nothing is pumped before
    // the release when keep is set: the caller goes on from the last move.
    void Drag(CPoint from, std::initializer_list<CPoint> through, UINT modifiers = ModNone,
              MouseButton button = MouseButton::Left, bool release = true);

    HeadlessHost m_host;
    CWinApp m_app{"TreeTest"};
    CTreeParentWnd m_parent;
    CImageList m_images;
    CTreeCtrl* m_pTree = nullptr;
    std::unique_ptr<CTestEditTree> m_edit;
    std::unique_ptr<CTestMultiTree> m_multi;
};
