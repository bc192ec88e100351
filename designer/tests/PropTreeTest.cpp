// The property tree driven by messages: painting of the empty tree, clicks,
// the column split, expansion and focus, keys, scrolling, the owner's
// vetoes, and what is (not) sent.
#include "PropTreeTestSupport.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinKeys.h"

#include <string>

namespace
{

// Drives a real 200 x 300 tree with window messages and reads back pixels, focus, expansion,
// scroll offset and the notices its parent logged. Rows are added through the fixture, then Paint
// rebuilds the visible-row list; that has to come before a click, because the click points are
// worked out from row locations. Insertions are logged too, so counts are taken for one code, in
// places after clearing the log. A nonzero entry in the parent's m_replies acts as a veto and
// stays in force until it is cleared.
TEST_F(PropTreeTest, EmptyTreePaintsFrameWhiteAreaGutterAndDescriptionTexts)
{
    MakeTree(200, 300);
    Paint();
    CPropTreeRows& rows = m_tree->GetRowsWnd();
    CRect rc;
    rows.GetClientRect(&rc);
    EXPECT_EQ(rc.Height(), 250); // the description pane takes 50 pixels
    HDC hdc = ::GetDC(rows.m_hWnd);
    // The row y = 100 crosses every vertical band of the empty window, so one scan line is enough
    // to tell edge, gutter and rows area apart.
    EXPECT_EQ(::GetPixel(hdc, 0, 100), ::GetSysColor(COLOR_BTNSHADOW)); // sunken edge
    EXPECT_EQ(::GetPixel(hdc, 8, 100), ::GetSysColor(COLOR_BTNFACE));   // gutter
    EXPECT_EQ(::GetPixel(hdc, 100, 100), RGB(255, 255, 255));           // rows area
    EXPECT_EQ(::GetPixel(hdc, rc.right - 1, 100), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::ReleaseDC(rows.m_hWnd, hdc);

    CString strTitle, strDesc;
    ASSERT_TRUE(strTitle.LoadString(IDS_PROPTREE_NO_ITEM));
    ASSERT_TRUE(strDesc.LoadString(IDS_PROPTREE_SELECT_ITEM));
    EXPECT_STREQ(strTitle, "No Property Selected");
    EXPECT_STREQ(strDesc, "Click a property to see what it does");
    // The pane shows them: dark text pixels on the title line and below.
    CPropTreeDesc& desc = m_tree->GetDescWnd();
    // Paint updates only the rows window directly, so the pane is brought up to date here before
    // its pixels are read.
    desc.UpdateWindow();
    hdc = ::GetDC(desc.m_hWnd);
    // Counts pixels whose red part is below 80 between two heights, top included and bottom not.
    // The x range 4 to 195 leaves out 4 pixels on either side of the 200 wide pane, so its edges
    // are not taken for text.
    auto darkIn = [&](int top, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 4; x < 196; ++x)
                if (GetRValue(::GetPixel(hdc, x, y)) < 80) ++n;
        return n;
    };
    // The bands 4 to 17 and 20 to 45 hold the title and the description. More than 20 dark pixels
    // shows that something was written there without tying the test to the shapes of the glyphs.
    EXPECT_GT(darkIn(4, 18), 20);
    EXPECT_GT(darkIn(20, 46), 20);
    ::ReleaseDC(desc.m_hWnd, hdc);
    EXPECT_EQ(m_tree->GetFocusedItem(), nullptr);
}

TEST_F(PropTreeTest, ClickOnPageValueOnlyFocusesClickOnNestedValueOpensTheEditor)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pPage, "Label1");
    Paint();
    // Drops the two insertion notices, so that what follows comes from the clicks alone.
    m_parent.m_log.clear();

    ClickRows(ValuePoint(pPage));
    EXPECT_EQ(m_tree->GetFocusedItem(), pPage);
    EXPECT_TRUE(pPage->IsSelected());
    EXPECT_FALSE(pPage->IsEditorOpen());
    // A top-level page has no value to edit: the click moves the focus and reports the selection,
    // but the owner is not asked about a property click.
    EXPECT_TRUE(m_parent.Notices(PTN_PROPCLICK).empty());
    ASSERT_EQ(m_parent.Notices(PTN_SELCHANGE).size(), 1u);

    ClickRows(ValuePoint(pName));
    EXPECT_EQ(m_tree->GetFocusedItem(), pName);
    EXPECT_FALSE(pPage->IsSelected());
    ASSERT_EQ(m_parent.Notices(PTN_PROPCLICK).size(), 1u);
    EXPECT_TRUE(pName->IsEditorOpen());
    ASSERT_NE(pName->m_hWnd, nullptr);
    EXPECT_TRUE(pName->IsWindowVisible());
    // The row object is itself the edit window, so the focus can be compared with the item
    // pointer, and its control id must match the one the tree gave the row.
    EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(pName));
    EXPECT_EQ(pName->GetDlgCtrlID(), static_cast<int>(pName->GetCtrlID()));
    CString strText;
    pName->GetWindowText(strText);
    EXPECT_STREQ(strText, "Label1");

    // A veto of the click keeps the editor closed.
    CPropTreeItemEdit* pOther = AddEdit("Other", pPage, "x");
    // The new row needs a paint before ValuePoint can use its location.
    Paint();
    m_parent.m_replies[PTN_PROPCLICK] = 1;
    ClickRows(ValuePoint(pOther));
    // The veto covers the editor only; the focus has moved to the row all the same.
    EXPECT_EQ(m_tree->GetFocusedItem(), pOther);
    EXPECT_FALSE(pOther->IsEditorOpen());
}

TEST_F(PropTreeTest, ColumnSplitIsKeptInsideTheTree)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pPage, "Label1");
    Paint();
    struct Case
    {
        int xTo;
        LONG expected;
    };
    // The split stays at least 16 pixels from either side of the 200 wide tree: 5 is raised to 16,
    // 250 is lowered to 200 - 16 = 184, and 120 is kept as it is.
    for (const Case& c : {Case{5, 16}, Case{250, 184}, Case{120, 120}})
    {
        const int y = pName->GetLocation().y + 10;
        // Read anew in each round, because a drag starts where the one before left the split.
        const int x = m_tree->GetColumn();
        EXPECT_EQ(m_tree->HitTest(CPoint(x, y)), PropTreeHit::Column);
        Rows(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        EXPECT_TRUE(m_tree->GetRowsWnd().IsDragging());
        Rows(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.xTo, y));
        Rows(WM_LBUTTONUP, 0, MAKELPARAM(c.xTo, y));
        EXPECT_FALSE(m_tree->GetRowsWnd().IsDragging());
        EXPECT_EQ(m_tree->GetColumn(), c.expected) << c.xTo;
        Paint();
    }
    // Three drags give three notices, so the owner is asked once per drag and not for the mouse
    // moves.
    EXPECT_EQ(m_parent.Notices(PTN_COLUMNCLICK).size(), 3u);

    // The owner can refuse the drag.
    m_parent.m_replies[PTN_COLUMNCLICK] = 1;
    // The last case left the column at 120, so the press at x = 120 lands on the split and only
    // the owner's answer can stop the drag.
    const int y = pName->GetLocation().y + 10;
    Rows(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, y));
    EXPECT_FALSE(m_tree->GetRowsWnd().IsDragging());

    // The split itself: a page row has none.
    EXPECT_EQ(m_tree->HitTest(CPoint(120, pPage->GetLocation().y + 10)), PropTreeHit::Label);
}

TEST_F(PropTreeTest, CollapsingThePageOfTheFocusClearsTheFocus)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pPage, "Label1");
    Paint();
    ClickRows(LabelPoint(pName));
    ASSERT_EQ(m_tree->GetFocusedItem(), pName);
    m_parent.m_log.clear();

    ClickRows(ExpandPoint(pPage));
    EXPECT_FALSE(pPage->IsExpanded());
    // The focused row is hidden by the collapse, so the tree gives up the focus instead of keeping
    // it on a row that can't be seen.
    EXPECT_EQ(m_tree->GetFocusedItem(), nullptr);
    EXPECT_FALSE(pName->IsSelected());
    ASSERT_EQ(m_parent.Notices(PTN_ITEMEXPANDING).size(), 1u);
    const auto sel = m_parent.Notices(PTN_SELCHANGE);
    // Losing the focus is reported once, with a null item; an owner that handles this notice has
    // to expect that.
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].pItem, nullptr);

    // A double click on the label expands it again and focuses the page.
    const CPoint pt = LabelPoint(pPage);
    // Sent without a button press before it, so the double click message alone has to both expand
    // the page and focus it.
    Rows(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(pPage->IsExpanded());
    EXPECT_EQ(m_tree->GetFocusedItem(), pPage);
}

TEST_F(PropTreeTest, LeftAndRightKeysCollapseExpandOrMoveTheFocus)
{
    MakeTree(200, 300);
    CPropTreeItem* pData = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pData, "a");
    CPropTreeItem* pFormat = AddPage("Format");
    CPropTreeItem* pPosition = AddPage("Position", pFormat);
    // Keeps the row Left out of the visible list, which then reads Data, Name, Format, Position,
    // Append Mask. The key steps below follow that order.
    pPosition->Expand(FALSE);
    AddEdit("Left", pPosition, "0", CPropTreeItemEdit::kInteger);
    CPropTreeItemEdit* pMask = AddEdit("Append Mask", pFormat, "");
    Paint();

    m_tree->SetFocusedItem(pPosition);
    pPosition->Select();
    // Position has a child but is collapsed already, so Left has nothing to close and goes one row
    // up, to Format.
    Key(VK_LEFT); // collapsed: as Up
    EXPECT_EQ(m_tree->GetFocusedItem(), pFormat);
    Key(VK_LEFT); // expanded: collapses
    EXPECT_FALSE(pFormat->IsExpanded());
    EXPECT_EQ(m_tree->GetFocusedItem(), pFormat);
    Key(VK_RIGHT); // collapsed with children: expands
    EXPECT_TRUE(pFormat->IsExpanded());
    // Expanding Format brought its rows back, and the visible list has to be rebuilt before the
    // keys walk through it.
    Paint();

    m_tree->SetFocusedItem(pName);
    // Name is the last row under Data, so moving down crosses into the next page, Format.
    Key(VK_RIGHT); // no children: as Down
    EXPECT_EQ(m_tree->GetFocusedItem(), pFormat);
    // End goes to the last visible row, Append Mask, and passes over the hidden child of Position.
    Key(VK_END);
    EXPECT_EQ(m_tree->GetFocusedItem(), pMask);
    Key(VK_DOWN); // at the end: unchanged
    EXPECT_EQ(m_tree->GetFocusedItem(), pMask);
    Key(VK_HOME);
    EXPECT_EQ(m_tree->GetFocusedItem(), pData);
    EXPECT_TRUE(pData->IsSelected());
    EXPECT_FALSE(pMask->IsSelected());

    // Without a focus Left and Right do nothing.
    m_tree->SetFocusedItem(nullptr);
    Key(VK_LEFT);
    Key(VK_RIGHT);
    EXPECT_EQ(m_tree->GetFocusedItem(), nullptr);
}

TEST_F(PropTreeTest, NoScrollingWhileEverythingFitsAndTheWheelScrollsOtherwise)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Data");
    for (int i = 0; i < 3; ++i)
        AddEdit("Row", pPage, "v");
    Paint();
    CPropTreeRows& rows = m_tree->GetRowsWnd();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    rows.GetScrollInfo(SB_VERT, &si, SIF_ALL);
    EXPECT_EQ(si.nMax, 21 * 5); // the root's own height and the four rows
    const CPoint pt(50, 50);
    rows.ClientToScreen(const_cast<CPoint*>(&pt));
    // The high word of wParam is the signed wheel turn; -120 is one notch towards the user, which
    // scrolls down when there is room.
    Rows(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(m_tree->GetOrigin().y, 0);

    for (int i = 0; i < 20; ++i)
        AddEdit("More", pPage, "v");
    Paint();
    rows.GetScrollInfo(SB_VERT, &si, SIF_ALL);
    EXPECT_EQ(si.nPage, 251u); // the client height + 1
    Rows(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(pt.x, pt.y));
    // One wheel notch moves by one row of 21 pixels.
    EXPECT_EQ(m_tree->GetOrigin().y, 21);
    Rows(WM_VSCROLL, SB_PAGEDOWN);
    // A page step is the page size of 251, so the offset becomes 21 + 251 = 272.
    EXPECT_EQ(m_tree->GetOrigin().y, 21 + 251);
    Rows(WM_VSCROLL, SB_PAGEDOWN); // clamped to the range
    // The root and 24 rows make 21 * 25 = 525 pixels. The largest offset is 525 - 251 = 274, so
    // this page step moves only 2 pixels.
    EXPECT_EQ(m_tree->GetOrigin().y, 21 * 25 - 251);
    Rows(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(m_tree->GetOrigin().y, 21 * 25 - 251 - 21);

    // Once everything fits again the offset goes back to 0.
    m_tree->DeleteAllItems();
    EXPECT_EQ(m_tree->GetOrigin().y, 0);
}

TEST_F(PropTreeTest, OwnerVetoOfExpandingKeepsEveryRowAsItWas)
{
    MakeTree(200, 300);
    CPropTreeItem* pData = AddPage("Data");
    CPropTreeItem* pPosition = AddPage("Position", pData);
    pPosition->Expand(FALSE);
    AddEdit("Left", pPosition, "0", CPropTreeItemEdit::kInteger);
    Paint();
    // Set after the rows are built; from here on the owner refuses every attempt to expand or
    // collapse.
    m_parent.m_replies[PTN_ITEMEXPANDING] = 1;

    ClickRows(ExpandPoint(pData));
    const CPoint pt = LabelPoint(pData);
    Rows(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_tree->SetFocusedItem(pPosition);
    Key(VK_RIGHT);
    m_tree->SetFocusedItem(pData);
    Key(VK_LEFT);
    EXPECT_TRUE(pData->IsExpanded());
    EXPECT_FALSE(pPosition->IsExpanded());
    // One notice for each way in: the expand box, the double click, Right on the collapsed page
    // and Left on the expanded one. The log was not cleared, so the Expand calls of the setup must
    // not send any.
    EXPECT_EQ(m_parent.Notices(PTN_ITEMEXPANDING).size(), 4u);
}

TEST_F(PropTreeTest, WithoutStyleBitOneNothingIsSent)
{
    // The default style without PTS_NOTIFY. Inserting, clicking, Enter in the editor, collapsing
    // and deleting must still work but leave the log empty.
    MakeTree(200, 300, WS_CHILD | WS_VISIBLE);
    CPropTreeItem* pPage = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pPage, "a");
    Paint();
    ClickRows(ValuePoint(pName));
    ASSERT_TRUE(pName->IsEditorOpen());
    pName->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    ClickRows(ExpandPoint(pPage));
    m_tree->DeleteAllItems();
    EXPECT_TRUE(m_parent.m_log.empty());
}

TEST_F(PropTreeTest, EnterCommitsOnceAndTheFollowingFocusLossDoesNot)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pPage, "Label1");
    Paint();
    m_tree->SetFocusedItem(pName);
    Key(VK_RETURN);
    ASSERT_TRUE(pName->IsEditorOpen());
    EXPECT_TRUE(m_parent.Notices(PTN_PROPCLICK).empty()); // Enter opens without asking
    pName->SetWindowText("Total");
    // With DLGC_WANTALLKEYS a dialog passes Enter on to the editor instead of pressing its default
    // button.
    EXPECT_TRUE(pName->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS);
    pName->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    // Moving the focus away is the second chance to commit; the count of one below shows that the
    // closed editor does not take it.
    m_tree->GetRowsWnd().SetFocus();
    RunUntilIdle();
    const auto changed = m_parent.Notices(PTN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].pItem, pName);
    // The value of a VT_BSTR binding comes back as an integer that holds a string pointer, hence
    // the cast.
    EXPECT_STREQ(reinterpret_cast<LPCTSTR>(pName->GetValue()), "Total");
    EXPECT_FALSE(pName->IsWindowVisible());

    // A second opening commits again, here by losing the focus.
    pName->BeginEdit();
    // The text was not changed this time, yet closing the editor counts as a commit and is
    // announced.
    m_tree->GetRowsWnd().SetFocus();
    EXPECT_EQ(m_parent.Notices(PTN_ITEMCHANGED).size(), 2u);
}

TEST_F(PropTreeTest, InsertAndDeleteAreAnnouncedAndAKeptRowStays)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pPage, "a");
    // Control ids are handed out in order of insertion, starting at 1.
    EXPECT_EQ(pPage->GetCtrlID(), 1u);
    EXPECT_EQ(pName->GetCtrlID(), 2u);
    ASSERT_EQ(m_parent.Notices(PTN_INSERTITEM).size(), 2u);
    Paint();
    m_tree->SetFocusedItem(pName);

    m_parent.m_replies[PTN_DELETEITEM] = 1;
    // Refusing the page keeps its whole branch: the child is still linked below it.
    m_tree->DeleteItem(pPage);
    EXPECT_EQ(pPage->GetChild(), pName);
    EXPECT_EQ(m_tree->GetRootItem()->GetChild(), pPage);

    // With the map empty the parent answers 0 to every code again, so the rows can go. pPage and
    // pName are not used after this.
    m_parent.m_replies.clear();
    m_tree->DeleteAllItems();
    EXPECT_EQ(m_tree->GetRootItem()->GetChild(), nullptr);
    EXPECT_EQ(m_tree->GetFocusedItem(), nullptr);
    EXPECT_EQ(m_tree->GetVisibleHead(), nullptr);
    CPropTreeItem* pAgain = AddPage("Data");
    // Emptying the tree starts the control ids at 1 again.
    EXPECT_EQ(pAgain->GetCtrlID(), 1u);
}

TEST_F(PropTreeTest, SplitAndHandCursorsOverTheSplitAndTheExpandBoxes)
{
    MakeTree(200, 300);
    CPropTreeItem* pPage = AddPage("Data");
    CPropTreeItemEdit* pName = AddEdit("Name", pPage, "a");
    Paint();
    CPropTreeRows& rows = m_tree->GetRowsWnd();
    const HCURSOR hSplit =
        ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_PROPTREE_SPLIT));
    const HCURSOR hHand = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_PROPTREE_HAND));
    ASSERT_NE(hSplit, nullptr);
    ASSERT_NE(hHand, nullptr);
    struct Case
    {
        CPoint pt;
        HCURSOR hExpected;
    };
    // The split is tested on the row of Name because a page row has none; the last point lies on a
    // plain label and must give the arrow.
    const Case cases[] = {
        {CPoint(m_tree->GetColumn(), pName->GetLocation().y + 10), hSplit},
        {ExpandPoint(pPage), hHand},
        {LabelPoint(pName), ::LoadCursor(nullptr, IDC_ARROW)},
    };
    for (const Case& c : cases)
    {
        // WM_SETCURSOR carries no coordinates, so the pointer itself is moved to the point, in
        // screen coordinates, before the message is sent.
        MouseMove(ClientToScreenPoint(rows.m_hWnd, c.pt));
        RunUntilIdle();
        rows.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(rows.m_hWnd),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetShownCursor(), c.hExpected) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(PropTreeTest, TreesShareTheMenuFontAndItsBoldForm)
{
    MakeTree(200, 300);
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
    LOGFONT lfNormal{}, lfBold{};
    ASSERT_NE(CPropTree::GetNormalFont(), nullptr);
    CPropTree::GetNormalFont()->GetLogFont(&lfNormal);
    CPropTree::GetBoldFont()->GetLogFont(&lfBold);
    EXPECT_EQ(lfNormal.lfHeight, ncm.lfMenuFont.lfHeight);
    EXPECT_EQ(lfBold.lfWeight, FW_BOLD);
    EXPECT_STREQ(lfBold.lfFaceName, lfNormal.lfFaceName);
    // ANSI, default and symbol character sets are 0, 1 and 2; for these the tree uses a fixed
    // face. A higher one, such as GB2312 with 134, keeps the face of the menu font.
    if (ncm.lfMenuFont.lfCharSet > SYMBOL_CHARSET)
        EXPECT_STREQ(lfNormal.lfFaceName, ncm.lfMenuFont.lfFaceName);
    else
        EXPECT_TRUE(std::string(lfNormal.lfFaceName) == "Tahoma" ||
                    std::string(lfNormal.lfFaceName) == "MS Sans Serif")
            << lfNormal.lfFaceName;

    // A second tree shares them; the last one gone deletes them.
    CFont* pShared = CPropTree::GetNormalFont();
    {
        // No window is created for this tree, so the sharing hangs on the object's lifetime: its
        // end must not take the fonts from m_tree.
        CPropTree other;
        EXPECT_EQ(CPropTree::GetNormalFont(), pShared);
    }
    EXPECT_EQ(CPropTree::GetNormalFont(), pShared);
    // TearDown resets the pointer again, which does nothing once it is null.
    m_tree.reset();
    EXPECT_EQ(CPropTree::GetNormalFont(), nullptr);
}

} // namespace
