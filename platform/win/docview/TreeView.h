// CTreeView: a view whose window is a tree view control; the tree's
// messages work on the view itself, GetTreeCtrl gives the tree's calls.
#pragma once

#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/docview/View.h"

class CTreeView : public CView
{
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView() = default;
    ~CTreeView() override;

    // The tree calls on this view's window.
    CTreeCtrl& GetTreeCtrl() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    // The tree control paints itself; the view's OnDraw is not asked.
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Not attached: only its handle is set, to this view's window.
    mutable CTreeCtrl m_tree;
};
