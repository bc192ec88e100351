// CTreeView: the view's window is a tree control, the tree's calls work on
// it, and the tree's notifications come back to the view through the frame.
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/TreeView.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Logs each selection change it receives, so the test can prove that a notification the tree
// control sends to its parent frame comes back to the view object.
class CTestTreeView : public CTreeView
{
public:
    std::vector<std::string> m_log;

protected:
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
    {
        // The notification header is the first member of the larger tree record, which makes this
        // cast valid for TVN_SELCHANGED.
        const auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        m_log.push_back("selchanged " + std::string(GetTreeCtrl().GetItemText(nm->itemNew.hItem)));
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestTreeView, CTreeView)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

TEST(TreeView, TheViewIsTheTreeAndHearsItsNotifications)
{
    // Declared first so that it is destroyed last, after the document and the application.
    HeadlessHost host;
    CWinApp app("TreeViewTest");
    CDocument doc;
    doc.m_bAutoDelete = FALSE; // on the stack
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    app.m_pMainWnd = frame;
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    context.m_pCurrentFrame = frame;
    auto* view = new CTestTreeView;
    ASSERT_TRUE(view->Create(nullptr, "View", WS_VISIBLE | WS_CHILD, CRect(0, 0, 300, 200), frame,
                             59648, &context));
    // The style bits the view's users set after creation.
    view->ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_FULLROWSELECT);
    char cls[32] = {};
    GetClassName(view->m_hWnd, cls, sizeof(cls));
    EXPECT_STREQ(cls, WC_TREEVIEW);
    EXPECT_EQ(view->GetDocument(), &doc);

    CTreeCtrl& tree = view->GetTreeCtrl();
    EXPECT_EQ(tree.m_hWnd, view->m_hWnd);
    HTREEITEM order = tree.InsertItem("Order 1001");
    HTREEITEM line = tree.InsertItem("Line 1", order);
    // A child of a collapsed item has no rectangle, so GetItemRect below would fail without this.
    tree.Expand(order, TVE_EXPAND);
    EXPECT_EQ(tree.GetChildItem(order), line);
    EXPECT_EQ(tree.GetRootItem(), order);
    RunUntilIdle();

    CRect rc;
    // TRUE limits the rectangle to the label, so its centre is a point where a click selects the
    // item.
    ASSERT_TRUE(tree.GetItemRect(line, &rc, TRUE));
    host.Clock().Advance(1000);
    ClickClient(view->m_hWnd, POINT{rc.CenterPoint().x, rc.CenterPoint().y});
    RunUntilIdle();
    EXPECT_EQ(tree.GetSelectedItem(), line);
    // Comparing the whole log also shows that inserting and expanding reported no selection
    // change.
    EXPECT_EQ(view->m_log, std::vector<std::string>{"selchanged Line 1"});

    // The tree paints itself: the view's OnDraw is not in the way.
    HDC screen = GetDC(view->m_hWnd);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 200);
    ReleaseDC(view->m_hWnd, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 300, 200};
    // Prefilled with another system colour, so a paint that draws nothing cannot pass the
    // highlight check.
    FillRect(mem, &all, GetSysColorBrush(COLOR_BTNSHADOW));
    // The control takes a device context in wParam and paints into it, here the bitmap.
    view->SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    EXPECT_EQ(GetPixel(mem, rc.left + 1, rc.top + 1), GetSysColor(COLOR_HIGHLIGHT));
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);

    app.m_pMainWnd = nullptr;
    // Takes the child view down too, while the stack document it is attached to still exists.
    frame->DestroyWindow();
}

} // namespace
