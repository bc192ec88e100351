// The column tree view the main window opens by class.
#include "lists/VQTreeView.h"

#include "lists/ListViewShared.h"

// Builds on the column tree view by giving its tree extra styles once the tree window exists, a
// bulk delete, and a close command passed on to the shared list code.
IMPLEMENT_DYNCREATE(VQTreeView, CColumnTreeView)

BEGIN_MESSAGE_MAP(VQTreeView, CColumnTreeView)
ON_WM_CREATE()
ON_COMMAND(ID_LIST_CLOSE, OnCloseViewCommand)
END_MESSAGE_MAP()

VQTreeView::VQTreeView() = default;

VQTreeView::~VQTreeView() = default;

int VQTreeView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void VQTreeView::OnInitialUpdate()
{
    CColumnTreeView::OnInitialUpdate();
    if (!m_Tree.GetSafeHwnd()) return;
    // The current style is read first, so OR-ing adds bits and the tree keeps those it already
    // had.
    const LONG nStyle = ::GetWindowLong(m_Tree.m_hWnd, GWL_STYLE);
    ::SetWindowLong(m_Tree.m_hWnd, GWL_STYLE, nStyle | static_cast<LONG>(kTreeStyles));
}

BOOL VQTreeView::DeleteAllItems()
{
    if (!m_Tree.GetSafeHwnd()) return FALSE;
    return static_cast<BOOL>(
        m_Tree.SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
}

void VQTreeView::OnCloseViewCommand()
{
    ListViewShared::PostCloseRequest(*this);
}
