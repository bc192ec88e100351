// CTreeView: a view made as a tree view control.
#include "platform/win/docview/TreeView.h"

IMPLEMENT_DYNCREATE(CTreeView, CView)

BEGIN_MESSAGE_MAP(CTreeView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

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

void CTreeView::OnPaint()
{
    Default();
}
