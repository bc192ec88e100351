// The setting of the property-tree tests: a headless screen, the designer's
// resources, and a top-level window that parents the tree, logs every
// notification it gets and answers each code as the test asks.
#pragma once

#include "designer/PropTree.h"
#include "designer/PropTreeItems.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "resources/designer/DesignerResource.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Gives a property-tree test its surroundings and short ways to act on the tree. SetUp creates the
// parent window, the test calls MakeTree and adds rows, and the input helpers send messages
// straight to the rows window. What the tree reports comes back through the parent's OnNotify,
// which logs it as one of these records and returns the answer set for its code. The item pointer
// is kept as it came, so after a deletion it may only be compared, not followed.
struct TreeNotice
{
    int nCode;
    CPropTreeItem* pItem;
};

class CTreeParent : public CWnd
{
public:
    BOOL CreateTop(const RECT& rc)
    {
        return CreateEx(0, AfxWndClassName(), "Property tree", WS_OVERLAPPED | WS_VISIBLE, rc.left,
                        rc.top, rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr);
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        // The cast is made without checking the sender, so only a property tree may notify this
        // window.
        const auto* pNm = reinterpret_cast<const NMPROPTREE*>(lParam);
        const int nCode = static_cast<int>(pNm->hdr.code);
        m_log.push_back({nCode, pNm->pItem});
        auto it = m_replies.find(nCode);
        *pResult = it == m_replies.end() ? 0 : it->second;
        // TRUE marks the message as handled, which makes *pResult the answer the tree sees: 0
        // unless the test has set another.
        return TRUE;
    }
    // The notices with the code, in order.
    std::vector<TreeNotice> Notices(int nCode) const
    {
        std::vector<TreeNotice> out;
        for (const TreeNotice& n : m_log)
            if (n.nCode == nCode) out.push_back(n);
        return out;
    }

    std::vector<TreeNotice> m_log;
    std::map<int, LRESULT> m_replies;
};

class PropTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static local runs its initializer once per process, so the resources are registered
        // one time however many tests use the fixture.
        static const bool registered = (RegisterDesignerResources(), true);
        (void)registered;
        ASSERT_TRUE(m_parent.CreateTop(CRect(20, 20, 420, 520)));
    }
    void TearDown() override
    {
        // The tree goes first, while its parent window still exists.
        m_tree.reset();
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
    }
    // A tree of the given size in the parent's client area.
    void MakeTree(int cx, int cy, DWORD dwStyle = WS_CHILD | WS_VISIBLE | PTS_NOTIFY)
    {
        m_tree = std::make_unique<CPropTree>();
        ASSERT_TRUE(m_tree->Create(dwStyle, CRect(0, 0, cx, cy), &m_parent, 7));
        RunUntilIdle();
    }
    CPropTreeItem* AddPage(const char* pszLabel, CPropTreeItem* pParent = nullptr)
    {
        auto* p = new CPropTreeItem;
        p->SetLabel(pszLabel);
        p->SetDescription(pszLabel);
        p->Expand();
        // Without a parent item the page goes directly under the root.
        return m_tree->InsertItem(p, pParent);
    }
    CPropTreeItemEdit* AddEdit(const char* pszLabel, CPropTreeItem* pParent, const char* pszText,
                               int nForm = CPropTreeItemEdit::kText)
    {
        auto* p = new CPropTreeItemEdit;
        // Inserted before it is labelled and bound, so the insertion notice arrives while the row
        // is still bare; AddPage does it the other way round.
        m_tree->InsertItem(p, pParent);
        p->SetLabel(pszLabel);
        p->SetDescription(pszLabel);
        p->SetForm(nForm);
        // An integer row is bound to the parsed number, a text row to the string pointer itself.
        // The tests pass literals, which outlive the row.
        if (nForm == CPropTreeItemEdit::kInteger)
            p->SetBinding(VT_I4, std::atoi(pszText));
        else
            p->SetBinding(VT_BSTR, reinterpret_cast<LPARAM>(pszText));
        return p;
    }
    // Paints the rows now, which rebuilds the visible-row list.
    void Paint()
    {
        RunUntilIdle();
        m_tree->GetRowsWnd().UpdateWindow();
    }
    // A point in the middle of a row's label or value column.
    CPoint LabelPoint(CPropTreeItem* p) const
    {
        // Row locations count from the top of the content, so the scroll offset is taken off: a
        // row at 42 in a tree scrolled by 21 gives 42 - 21 + 10 = 31.
        return CPoint(40, p->GetLocation().y - m_tree->GetOrigin().y + 10);
    }
    CPoint ValuePoint(CPropTreeItem* p) const
    {
        return CPoint(m_tree->GetColumn() + 30, p->GetLocation().y - m_tree->GetOrigin().y + 10);
    }
    CPoint ExpandPoint(CPropTreeItem* p) const
    {
        // Aims at the expand box in the gutter, left of the label.
        return CPoint(8, p->GetLocation().y - m_tree->GetOrigin().y + 7);
    }
    LRESULT Rows(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // SendMessage returns after the handler has run, so a test can check the result on its
        // next line.
        return m_tree->GetRowsWnd().SendMessage(message, wParam, lParam);
    }
    void ClickRows(CPoint pt)
    {
        Rows(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        Rows(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    void Key(UINT vk) { Rows(WM_KEYDOWN, vk, 1); }

    // Declared first, so it is built before the parent and the tree and destroyed after them.
    HeadlessHost m_host{SIZE{1024, 768}};
    CTreeParent m_parent;
    std::unique_ptr<CPropTree> m_tree;
};
