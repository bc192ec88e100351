// CTreeView: a view made as a tree view control.
#include "platform/win/docview/TreeView.h"

IMPLEMENT_DYNCREATE(CTreeView, CView)

CTreeView::~CTreeView()
{
    // The tree object never owned the window.
    m_tree.m_hWnd = nullptr;
}

CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    m_tree.m_hWnd = m_hWnd;
    return m_tree;
}

BOOL CTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    AfxRegisterTreeViewClass();
    cs.lpszClass = WC_TREEVIEW;
    return CView::PreCreateWindow(cs);
}
