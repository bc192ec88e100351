// The editable trees' fixture.
#include "EditTreeTest.h"

#include "grid/tests/PumpMessages.h"
#include "grid/GridClasses.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/image/ImageCodec.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/HostInput.h"
#include "platform/win/wm/Input.h"
#include "ui/UiClasses.h"

namespace
{

// Builds the window tree that the tests drive and turns its state into plain text they can
// compare. The constructor sets up drawing, window classes, the parent and the images; Fill then
// creates a tree under that parent, gives it its items and points m_pTree at it. The lookups, the
// text forms and the input helpers work through m_pTree, so a Make call has to come first. Input
// is injected in screen coordinates and takes effect as messages are pumped, which is why the
// helpers end in Pump.
void RecordMenu(std::vector<MenuRecord>& out, CMenu* pMenu)
{
    MenuRecord rec;
    for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i)
    {
        CString text;
        pMenu->GetMenuString(i, text, MF_BYPOSITION);
        if (::IsMenuSeparator(*pMenu, i))
            rec.items.push_back("-");
        else if (pMenu->GetSubMenu(i))
            rec.items.push_back(std::string(text.GetString()) + ">");
        else
            rec.items.push_back(text.GetString());
    }
    // This is a command id, not a position like the index used in the loop.
    rec.defaultId = pMenu->GetDefaultItem(0);
    out.push_back(rec);
}

// A 16x16 picture in one colour with a dark frame.
ImagePixels Square(std::uint32_t argb)
{
    ImagePixels p;
    p.width = p.height = 16;
    // 256 is 16 * 16, one value for each pixel; the loop below then overwrites the four edges.
    p.pixels.assign(256, argb);
    for (int i = 0; i < 16; ++i)
    {
        p.At(i, 0) = p.At(i, 15) = p.At(0, i) = p.At(15, i) = 0xFF404040u;
    }
    return p;
}

} // namespace

BEGIN_MESSAGE_MAP(CTestEditTree, CDLEditTreeCtrl)
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CTestEditTree::CTestEditTree()
{
    // A derived class adds a key of its own.
    m_keyTable['E'][true][false] = [this](HTREEITEM) { return m_bExtraKeyRan = true; };
}

void CTestEditTree::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL)
{
    // The message comes before a popup is shown, so a menu that is cancelled at once still leaves
    // a record. A submenu that opens adds a record of its own.
    RecordMenu(m_menus, pMenu);
}

BEGIN_MESSAGE_MAP(CTestMultiTree, CDLMultiSelTreeCtrl)
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

void CTestMultiTree::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL) { RecordMenu(m_menus, pMenu); }

BEGIN_MESSAGE_MAP(CTreeParentWnd, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CTreeParentWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // What the tree consumes through reflection is not recorded.
    if (ReflectLastMsg(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom, pResult)) return TRUE;
    m_notices.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    return CWnd::OnNotify(wParam, lParam, pResult);
}

TreeTest::TreeTest()
{
    // Drawing and the window classes have to be in place before the first window is created.
    InstallWindowDrawing();
    RegisterUiClasses();
    RegisterGridClasses();
    m_parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::CreateSolidBrush(RGB(255, 255, 255))),
                      "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr);
    m_images.Create(16, 16, ILC_COLOR32, 0, 2);
    // The order matters: Fill refers to these pictures by index, 0 for A and B and 1 for the other
    // items.
    ImageList_AddPixels(m_images, Square(0xFFE8C060u)); // a folder
    ImageList_AddPixels(m_images, Square(0xFF60A0E0u)); // a leaf
    RunUntilIdle();
}

TreeTest::~TreeTest()
{
    // The window goes while the tree object, the parent and the image list still exist. A test may
    // have destroyed it already, hence the handle check.
    if (m_pTree && m_pTree->m_hWnd) m_pTree->DestroyWindow();
    m_edit.reset();
    m_multi.reset();
}

void TreeTest::Fill(CTreeCtrl& tree)
{
    EXPECT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                            CRect(10, 10, 310, 310), &m_parent, 101));
    // The control only refers to the list and does not own it, so m_images has to outlive the
    // window.
    tree.SetImageList(&m_images, TVSIL_NORMAL);
    HTREEITEM a = tree.InsertItem("A", 0, 0);
    tree.InsertItem("A1", 1, 1, a);
    tree.InsertItem("A2", 1, 1, a);
    HTREEITEM b = tree.InsertItem("B", 0, 0);
    tree.InsertItem("B1", 1, 1, b);
    tree.InsertItem("B2", 1, 1, b);
    tree.InsertItem("C", 1, 1);
    tree.InsertItem("D", 1, 1);
    // Expanding works only on an item that has children, so it follows the inserts.
    tree.Expand(a, TVE_EXPAND);
    tree.Expand(b, TVE_EXPAND);
    m_pTree = &tree;
    tree.SetFocus();
    RunUntilIdle();
}

CTestEditTree& TreeTest::MakeEditTree()
{
    // A second call deletes the earlier edit tree, so references to it end here; Fill moves
    // m_pTree to the new one.
    m_edit = std::make_unique<CTestEditTree>();
    Fill(*m_edit);
    return *m_edit;
}

CTestMultiTree& TreeTest::MakeMultiTree()
{
    m_multi = std::make_unique<CTestMultiTree>();
    Fill(*m_multi);
    return *m_multi;
}

namespace
{

// An item is compared before its children, and its children before its next sibling: B1 is found
// after A, A1, A2 and B. With duplicate labels the first in this order wins.
HTREEITEM Find(const CTreeCtrl& t, HTREEITEM first, const char* label)
{
    for (HTREEITEM h = first; h; h = t.GetNextSiblingItem(h))
    {
        if (t.GetItemText(h) == label) return h;
        if (HTREEITEM c = Find(t, t.GetChildItem(h), label)) return c;
    }
    return nullptr;
}

// Each level joins its siblings with commas and puts a child level in brackets, so A with A1 and
// A2, then C, gives "A(A1,A2),C". An empty tree gives an empty string.
std::string ShapeOf(const CTreeCtrl& t, HTREEITEM first)
{
    std::string out;
    for (HTREEITEM h = first; h; h = t.GetNextSiblingItem(h))
    {
        if (!out.empty()) out += ",";
        out += t.GetItemText(h).GetString();
        if (HTREEITEM c = t.GetChildItem(h)) out += "(" + ShapeOf(t, c) + ")";
    }
    return out;
}

} // namespace

HTREEITEM TreeTest::Item(const char* label) const
{
    return Find(*m_pTree, m_pTree->GetRootItem(), label);
}

std::string TreeTest::Selected() const
{
    std::string out;
    for (HTREEITEM h = m_pTree->GetRootItem(); h; h = m_pTree->GetNextVisibleItem(h))
        if (m_pTree->GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED)
        {
            if (!out.empty()) out += ",";
            out += m_pTree->GetItemText(h).GetString();
        }
    return out;
}

std::string TreeTest::Shape() const { return ShapeOf(*m_pTree, m_pTree->GetRootItem()); }

CString TreeTest::Caret() const
{
    HTREEITEM h = m_pTree->GetSelectedItem();
    // The marker keeps a missing caret apart from an item with an empty label.
    return h ? m_pTree->GetItemText(h) : CString("<none>");
}

CPoint TreeTest::LabelPoint(HTREEITEM h, int dy) const
{
    CRect rc;
    EXPECT_TRUE(m_pTree->GetItemRect(h, &rc, TRUE));
    // The point lies 4 pixels in from the label's left edge, so short labels are hit too; only the
    // height is centred. With top 20 and bottom 36, y is 28, and dy moves it up or down.
    return CPoint(rc.left + 4, (rc.top + rc.bottom) / 2 + dy);
}

POINT TreeTest::Screen(CPoint client) const
{
    return ClientToScreenPoint(m_pTree->m_hWnd, POINT{client.x, client.y});
}

void TreeTest::Pump()
{
    PumpWaitingMessages();
}

void TreeTest::Press(UINT vk, UINT modifiers)
{
    PressKey(vk, modifiers);
    Pump();
}

void TreeTest::HoldKeys(UINT modifiers, bool down)
{
    const KeyAction a = down ? KeyAction::Down : KeyAction::Up;
    if (modifiers & ModCtrl) InjectKey(VK_CONTROL, a);
    if (modifiers & ModShift) InjectKey(VK_SHIFT, a);
}

void TreeTest::Click(CPoint client, UINT modifiers)
{
    m_host.Clock().Advance(1000); // no double click with the click before
    HoldKeys(modifiers, true);
    ::Click(Screen(client));
    Pump();
    // The modifiers go up only after the click has been pumped, so its handlers still find them
    // down.
    HoldKeys(modifiers, false);
    Pump();
}

void TreeTest::Drag(CPoint from, std::initializer_list<CPoint> through, UINT modifiers,
                    MouseButton button, bool release)
{
    m_host.Clock().Advance(1000);
    HoldKeys(modifiers, true);
    MouseMove(Screen(from));
    MouseDown(Screen(from), button);
    // With no points to pass through, the button is released where it was pressed.
    CPoint last = from;
    for (CPoint pt : through)
    {
        MouseMove(Screen(pt));
        last = pt;
    }
    // The moves are pumped, but the button and the modifiers stay down; the caller has to release
    // both.
    if (!release)
    {
        Pump();
        return;
    }
    // Press, moves and release are all injected before the first Pump on this path.
    MouseUp(Screen(last), button);
    Pump();
    HoldKeys(modifiers, false);
    Pump();
}
