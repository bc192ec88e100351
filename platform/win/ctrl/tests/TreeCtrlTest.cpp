// The tree view control driven as a user drives it: caret and selection,
// expanding, label editing, dragging, custom draw, painting, sorting, hit
// testing and the item records.
#include "TreeTabTest.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/wm/HostInput.h"

#include <cstring>

namespace
{

// Drives a tree control with simulated input and plain messages, then compares its caret, item
// states, pixels and notifications with expected values. Fill builds a small tree whose handles
// stay in the fixture for the rest of the test. Notes() hands back what the parent was told since
// the last call and empties the log, so a bare Notes() before an action drops the noise of the
// setup. A test that needs to reply to a notification puts a callback in m_answer, and the value
// it returns goes back to the control. RunUntilIdle lets queued input be handled before results
// are read.
class TreeCtrlTest : public TreeTabTest
{
protected:
    // A, B (with children B1, B2), C at the top level.
    void Fill(HWND tree)
    {
        // The last argument becomes the item's lParam. Other tests count on these numbers: custom
        // draw expects 2 for B, and deleting the branch logs 2, 21 and 22.
        a = Add(tree, "A", TVI_ROOT, TVI_LAST, 1);
        b = Add(tree, "B", TVI_ROOT, TVI_LAST, 2);
        // B must already exist, because its handle is the parent here. The branch starts
        // collapsed, so B1 and B2 have no row on the screen until a test expands B.
        b1 = Add(tree, "B1", b, TVI_LAST, 21);
        b2 = Add(tree, "B2", b, TVI_LAST, 22);
        c = Add(tree, "C", TVI_ROOT, TVI_LAST, 3);
        RunUntilIdle();
    }
    // The code is a TVGN_ relation and item is where the walk starts. Relations that belong to the
    // whole tree, such as TVGN_ROOT or TVGN_DROPHILITE, are asked with a null item.
    static HTREEITEM Next(HWND tree, HTREEITEM item, UINT code)
    {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    // Writes the bit through TVM_SETITEM, which leaves the caret where it is. That is how a test
    // gets two selected items in a tree with a single caret. The state mask keeps the other state
    // bits untouched.
    static void SetSelectedBit(HWND tree, HTREEITEM item, bool on)
    {
        TVITEM tv{};
        tv.mask = TVIF_HANDLE | TVIF_STATE;
        tv.hItem = item;
        tv.state = on ? TVIS_SELECTED : 0;
        tv.stateMask = TVIS_SELECTED;
        SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    }
    static bool IsExpanded(HWND tree, HTREEITEM item)
    {
        return State(tree, item, TVIS_EXPANDED) != 0;
    }

    HTREEITEM a = nullptr, b = nullptr, b1 = nullptr, b2 = nullptr, c = nullptr;
    // Buttons together with lines at the root give top-level items a button column left of the
    // label. The button and hit test cases aim at that column, so dropping either style breaks
    // their points.
    const DWORD kStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
};

TEST_F(TreeCtrlTest, TheCaretMovesTheSelectedBitAndOtherItemsKeepTheirs)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    Notes();
    ClickItem(tree, b);
    EXPECT_EQ(Caret(tree), b);
    // A now carries the bit without being the caret. The next click takes the bit from B and gives
    // it to C, and A keeps its own, hence "AC".
    SetSelectedBit(tree, a, true);
    Notes();
    ClickItem(tree, c);
    // The sign after each name tells whether the item was selected at that moment. Before the
    // change B has the bit and C does not; after it the two are swapped.
    EXPECT_EQ(Notes(),
              (Log{"TVN_SELCHANGING mouse B+ > C-", "TVN_SELCHANGED mouse B- > C+", "NM_CLICK"}));
    EXPECT_EQ(Selected(tree), "AC");

    // A click on the caret item changes nothing.
    ClickItem(tree, c);
    EXPECT_EQ(Notes(), Log{"NM_CLICK"});
    EXPECT_EQ(Selected(tree), "AC");

    // A program's caret change says TVC_UNKNOWN.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    // A shows a plus in both notes because its bit was set by hand earlier. C loses its bit as the
    // old caret, which leaves A as the single selected item.
    EXPECT_EQ(Notes(), (Log{"TVN_SELCHANGING unknown C+ > A+", "TVN_SELCHANGED unknown C- > A+"}));
    EXPECT_EQ(Selected(tree), "A");
}

TEST_F(TreeCtrlTest, ACancelledChangeLeavesCaretAndBitsAsTheyWere)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    ClickItem(tree, a);
    SetSelectedBit(tree, c, true);
    // A nonzero answer to TVN_SELCHANGING vetoes the change. The callback stays in force for the
    // click, the key and the message below, so all three ways of moving the caret are refused.
    m_answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_SELCHANGING ? 1 : 0; };
    Notes();
    ClickItem(tree, b);
    PressKey(VK_DOWN);
    RunUntilIdle();
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(c));
    // No TVN_SELCHANGED follows any of the three attempts, yet the refused click still ends in
    // NM_CLICK. C appears with a plus because its bit was set by hand, not because the caret got
    // there.
    EXPECT_EQ(Notes(),
              (Log{"TVN_SELCHANGING mouse A+ > B-", "NM_CLICK", "TVN_SELCHANGING keyboard A+ > B-",
                   "TVN_SELCHANGING unknown A+ > C+"}));
    EXPECT_EQ(Caret(tree), a);
    EXPECT_EQ(Selected(tree), "AC");
}

TEST_F(TreeCtrlTest, CtrlAndShiftCanBeReadWhileTheChangeIsAnnounced)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    ClickItem(tree, a);
    Log keys;
    // The key state is read inside the callback, while the control is still handling the input.
    // Asking after RunUntilIdle would be too late, as the modifier has been released by then.
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code == TVN_SELCHANGING || hdr->code == TVN_SELCHANGED)
            keys.push_back(std::string(GetKeyState(VK_CONTROL) < 0 ? "ctrl" : "") +
                           (GetKeyState(VK_SHIFT) < 0 ? "shift" : ""));
        return 0;
    };
    ClickItem(tree, b, ModCtrl);
    PressKey(VK_DOWN, ModShift);
    RunUntilIdle();
    ClickItem(tree, a);
    // Each caret change adds two entries, one for the announcement and one for the completed
    // change. The empty pair at the end shows that neither modifier lingers into a plain click.
    EXPECT_EQ(keys, (Log{"ctrl", "ctrl", "shift", "shift", "", ""}));
}

TEST_F(TreeCtrlTest, KeysMoveTheCaretAndExpandAndCollapse)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    SetFocus(tree);
    ClickItem(tree, a);
    Notes();
    struct Step
    {
        UINT vk;
        HTREEITEM* caret;
        bool bExpanded;
    };
    // The steps build on each other, so their order matters. Right on collapsed B expands it and
    // leaves the caret there; a second Right enters B1. Left from B2 climbs to B, and Left again
    // collapses it. With three rows left, End and Page Down both land on C.
    const Step steps[] = {
        {VK_DOWN, &b, false}, {VK_RIGHT, &b, true},  {VK_RIGHT, &b1, true}, {VK_DOWN, &b2, true},
        {VK_LEFT, &b, true},  {VK_LEFT, &b, false},  {VK_END, &c, false},   {VK_HOME, &a, false},
        {VK_NEXT, &c, false}, {VK_PRIOR, &a, false},
    };
    for (const Step& step : steps)
    {
        PressKey(step.vk);
        RunUntilIdle();
        EXPECT_EQ(Caret(tree), *step.caret) << step.vk;
        EXPECT_EQ(IsExpanded(tree, b), step.bExpanded) << step.vk;
    }
    // + and - on the caret, * below it; the user's expands are told.
    ClickItem(tree, b);
    Notes();
    PressKey(VK_ADD);
    PressKey(VK_SUBTRACT);
    RunUntilIdle();
    EXPECT_EQ(Notes(), (Log{"TVN_ITEMEXPANDED expand B", "TVN_ITEMEXPANDED collapse B"}));
    // A program's expand is not told.
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b));
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(IsExpanded(tree, b));
    // Collapsing over the caret moves it up to the collapsed item.
    ClickItem(tree, b2);
    Notes();
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(Caret(tree), b);
    // The caret cannot stay on a hidden row, so the collapse moves it with the usual pair of
    // notes. The cause is "unknown" because a message started it, and the collapse itself adds no
    // note.
    EXPECT_EQ(Notes(),
              (Log{"TVN_SELCHANGING unknown B2+ > B-", "TVN_SELCHANGED unknown B2- > B+"}));
    PressKey(VK_RETURN);
    EXPECT_EQ(Notes(), Log{"NM_RETURN"});
    // Type-ahead.
    TypeText("c");
    RunUntilIdle();
    EXPECT_EQ(Caret(tree), c);
}

TEST_F(TreeCtrlTest, ButtonsAndDoubleClicksToggle)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    SetFocus(tree);
    Notes();
    const RECT row = ItemRect(tree, b);
    const int indent = static_cast<int>(SendMessage(tree, TVM_GETINDENT, 0, 0));
    // ItemRect gives the label rectangle by default. With no image list the button column ends
    // where the label starts, so half an indent to the left is the middle of the button.
    const POINT button{row.left - indent / 2, (row.top + row.bottom) / 2};
    // Moving the clock on keeps this click from pairing with an earlier one. Two clicks without a
    // step between them count as a double click, which the later part of this test relies on.
    m_host.Clock().Advance(1000);
    ClickClient(tree, button);
    RunUntilIdle();
    EXPECT_TRUE(IsExpanded(tree, b));
    EXPECT_EQ(Caret(tree), nullptr); // a button click does not select
    EXPECT_EQ(Notes(), Log{"TVN_ITEMEXPANDED expand B"});

    // A double click on the label toggles unless NM_DBLCLK says it handled it.
    const POINT label{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    m_host.Clock().Advance(1000);
    ClickClient(tree, label);
    ClickClient(tree, label);
    RunUntilIdle();
    // The button click had expanded B, so the toggle collapses it. NM_DBLCLK comes ahead of the
    // toggle, which is what gives the parent a chance to prevent it.
    EXPECT_FALSE(IsExpanded(tree, b));
    EXPECT_EQ(Notes(), (Log{"TVN_SELCHANGING mouse none > B-", "TVN_SELCHANGED mouse none > B+",
                            "NM_CLICK", "NM_DBLCLK", "TVN_ITEMEXPANDED collapse B"}));
    // B is collapsed at this point, so a default double click would expand it. Finding it still
    // collapsed afterwards proves that the nonzero answer held the toggle back.
    m_answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == NM_DBLCLK ? 1 : 0; };
    m_host.Clock().Advance(1000);
    ClickClient(tree, label);
    ClickClient(tree, label);
    RunUntilIdle();
    EXPECT_FALSE(IsExpanded(tree, b));
}

TEST_F(TreeCtrlTest, LabelEditingIsAcceptedOrCancelled)
{
    HWND tree = MakeTree(kStyle | TVS_EDITLABELS);
    Fill(tree);
    struct Case
    {
        const char* what;
        // Ends the edit session. The text has already been typed when this runs, so the cases
        // differ in how the editor closes and in what the parent answers.
        std::function<void(HWND edit)> end;
        LRESULT answer; // to TVN_ENDLABELEDIT
        const char* endNote;
        const char* label;
    };
    // A refused Enter still reports the typed text, but the FALSE answer keeps the old label.
    // Escape reports null text, so "B" stays even though the answer is TRUE. Losing the focus
    // counts as accepting, just like Enter.
    const Case cases[] = {
        {"Enter, accepted", [](HWND) { PressKey(VK_RETURN); }, TRUE,
         "TVN_ENDLABELEDIT B \"新 name\"", "新 name"},
        {"Enter, refused", [](HWND) { PressKey(VK_RETURN); }, FALSE,
         "TVN_ENDLABELEDIT B \"新 name\"", "B"},
        {"Escape", [](HWND) { PressKey(VK_ESCAPE); }, TRUE, "TVN_ENDLABELEDIT B null", "B"},
        {"focus moves away", [&](HWND) { SetFocus(tree); }, TRUE, "TVN_ENDLABELEDIT B \"新 name\"",
         "新 name"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        TVITEM tv{};
        tv.mask = TVIF_HANDLE | TVIF_TEXT;
        tv.hItem = b;
        tv.pszText = const_cast<char*>("B");
        // Puts the label back first, because an accepted case leaves "新 name" behind and the
        // editor is expected to open with "B".
        SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
        // Other notifications get 0, which for TVN_BEGINLABELEDIT means that editing may start.
        // The callback refers to the current case, so it has to be set anew in each round.
        m_answer = [&](NMHDR* hdr) -> LRESULT
        { return hdr->code == TVN_ENDLABELEDIT ? k.answer : 0; };
        Notes();
        auto edit = reinterpret_cast<HWND>(
            SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(b)));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0)), edit);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(TextOf(edit), CString("B"));
        // The result is "新 name" and not "B新 name", so this also shows that the editor opens with
        // its old text selected and typing replaces it.
        TypeText("新 name");
        RunUntilIdle();
        k.end(edit);
        RunUntilIdle();
        Log notes = Notes();
        // The two label notes are searched for instead of comparing the whole log, since focus
        // notes can fall between them as the focus goes to the editor and back.
        auto begin = std::find(notes.begin(), notes.end(), "TVN_BEGINLABELEDIT B");
        EXPECT_NE(begin, notes.end());
        EXPECT_NE(std::find(notes.begin(), notes.end(), k.endNote), notes.end());
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(ItemText(tree, b), CString(k.label));
    }
    // TRUE to TVN_BEGINLABELEDIT refuses editing.
    m_answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_BEGINLABELEDIT ? 1 : 0; };
    // A refused edit returns 0 in place of an editor handle.
    EXPECT_EQ(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(b)), 0);
    // F2 edits the caret's label in a TVS_EDITLABELS tree.
    m_answer = nullptr;
    // F2 works on the caret item, so the click has to come first. The refusing callback was
    // cleared above, as it would stop this edit too.
    ClickItem(tree, a);
    PressKey(VK_F2);
    RunUntilIdle();
    EXPECT_NE(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(TreeCtrlTest, ADragStartsPastTheThresholdUnlessDisabled)
{
    // The first round uses the plain style and the second adds TVS_DISABLEDRAGDROP. Both values
    // are unsigned long because the braced list needs one common type for the loop to deduce.
    for (const DWORD extra : {0UL, static_cast<unsigned long>(TVS_DISABLEDRAGDROP)})
    {
        SCOPED_TRACE(extra);
        HWND tree = MakeTree(kStyle | extra);
        Fill(tree);
        // Parks the caret on A while the drag starts on C. A press that wrongly selected its item
        // would then show up in the caret check at the end.
        ClickItem(tree, a);
        Notes();
        const RECT rc = ItemRect(tree, c);
        const POINT at = ClientToScreenPoint(tree, POINT{rc.left + 4, (rc.top + rc.bottom) / 2});
        for (const MouseButton button : {MouseButton::Left, MouseButton::Right})
        {
            m_host.Clock().Advance(1000);
            MouseMove(at);
            MouseDown(at, button);
            // A move of exactly SM_CXDRAG still counts as within the threshold; the drag begins
            // once the pointer goes beyond it. The next move, 20 across and 6 down, goes beyond
            // it.
            MouseMove(POINT{at.x + GetSystemMetrics(SM_CXDRAG), at.y});
            RunUntilIdle();
            EXPECT_TRUE(Notes().empty()); // within the threshold
            MouseMove(POINT{at.x + 20, at.y + 6});
            RunUntilIdle();
            const Log notes = Notes();
            if (extra)
                EXPECT_TRUE(notes.empty());
            else
                EXPECT_EQ(notes, Log{button == MouseButton::Left ? "TVN_BEGINDRAG C"
                                                                 : "TVN_BEGINRDRAG C"});
            MouseUp(POINT{at.x + 20, at.y + 6}, button);
            RunUntilIdle();
            // The drag neither moved the caret nor clicked.
            EXPECT_EQ(Caret(tree), a);
            EXPECT_TRUE(Notes().empty());
        }
        DestroyWindow(tree);
    }
}

TEST_F(TreeCtrlTest, TheDragImageFollowsAsAPopupPlacedExactly)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    auto himl = reinterpret_cast<HIMAGELIST>(
        SendMessage(tree, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(b)));
    ASSERT_NE(himl, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(himl, &cx, &cy);
    const RECT label = ItemRect(tree, b);
    EXPECT_EQ(cx, label.right - label.left);
    EXPECT_EQ(cy, label.bottom - label.top);

    EXPECT_TRUE(ImageList_DragShowNolock(TRUE));
    // The hot spot (3, 4) is the point of the image that stays under the pointer, so it is
    // subtracted from each position checked below.
    EXPECT_TRUE(ImageList_BeginDrag(himl, 0, 3, 4));
    EXPECT_EQ(ImageList_GetDragWindow(), nullptr); // not entered yet
    EXPECT_TRUE(ImageList_DragEnter(tree, 50, 60));
    HWND popup = ImageList_GetDragWindow();
    ASSERT_NE(popup, nullptr);
    RECT tr{}, pr{};
    GetWindowRect(tree, &tr);
    GetWindowRect(popup, &pr);
    // Positions count from the corner of the tree's window, not from its client area. Entering at
    // (50, 60) with hot spot (3, 4) puts the popup 47 right of and 56 below that corner.
    EXPECT_EQ(pr.left, tr.left + 50 - 3);
    EXPECT_EQ(pr.top, tr.top + 60 - 4);
    EXPECT_EQ(pr.right - pr.left, cx);
    // The popup lets the pointer through to the tree.
    EXPECT_EQ(SendMessage(popup, WM_NCHITTEST, 0, MAKELPARAM(pr.left + 1, pr.top + 1)),
              HTTRANSPARENT);
    EXPECT_TRUE(ImageList_DragMove(70, 65));
    GetWindowRect(popup, &pr);
    EXPECT_EQ(pr.left, tr.left + 70 - 3);
    EXPECT_EQ(pr.top, tr.top + 65 - 4);
    POINT pos{}, hot{};
    EXPECT_NE(ImageList_GetDragImage(&pos, &hot), nullptr);
    EXPECT_EQ(pos.x, 70);
    EXPECT_EQ(hot.x, 3);
    // Hidden and shown again without leaving, then left.
    ImageList_DragShowNolock(FALSE);
    // Hiding gives up the popup, so the query returns null instead of a hidden window. The drag
    // itself goes on, and showing it again brings a popup back without a new DragEnter.
    EXPECT_EQ(ImageList_GetDragWindow(), nullptr);
    ImageList_DragShowNolock(TRUE);
    EXPECT_NE(ImageList_GetDragWindow(), nullptr);
    ImageList_DragLeave(tree);
    EXPECT_EQ(ImageList_GetDragWindow(), nullptr);

    // A cursor image adds to the picture, hot spots together.
    HIMAGELIST small = ImageList_Create(8, 8, ILC_COLOR32, 1, 0);
    ImagePixels px;
    px.Allocate(8, 8, MakePremultipliedPixel(255, 255, 0, 0));
    ImageList_AddPixels(small, px);
    EXPECT_TRUE(ImageList_SetDragCursorImage(small, 0, 0, 0));
    // Leaving did not end the drag, so it can enter again without another BeginDrag. The popup is
    // built from the combined picture this time.
    ImageList_DragEnter(tree, 50, 60);
    GetWindowRect(ImageList_GetDragWindow(), &pr);
    // The cursor's hot spot (0, 0) is laid on the drag image's at x = 3, so the 8 pixel wide
    // cursor reaches to 11. The picture is as wide as the larger of the label and 11, and its left
    // edge does not move.
    EXPECT_EQ(pr.right - pr.left, std::max(cx, 3 + 8));
    EXPECT_EQ(pr.left, tr.left + 50 - 3);
    ImageList_EndDrag();
    // EndDrag clears the whole drag state: no popup, no image to query, and further moves report
    // failure. The image lists still belong to the test, which destroys them after the drag is
    // over.
    EXPECT_EQ(ImageList_GetDragWindow(), nullptr);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(ImageList_DragMove(1, 1));
    ImageList_Destroy(small);
    ImageList_Destroy(himl);
}

TEST_F(TreeCtrlTest, CursorsAreMadeFromBitPlanesWithTheirHotSpot)
{
    // 16 x 2: row 0 white, black, transparent, inverted (shown black) by
    // pairs of bits; row 1 all transparent.
    const BYTE andPlane[] = {0x0F, 0xFF, 0xFF, 0xFF};
    const BYTE xorPlane[] = {0xC3, 0x00, 0x00, 0x00};
    HCURSOR cursor = CreateCursor(nullptr, 5, 1, 16, 2, andPlane, xorPlane);
    ASSERT_NE(cursor, nullptr);
    POINT hot{};
    ASSERT_TRUE(GetCursorHotSpot(cursor, hot));
    EXPECT_EQ(hot.x, 5);
    EXPECT_EQ(hot.y, 1);
    ImagePixels image;
    ASSERT_TRUE(GetIconPixels(reinterpret_cast<HICON>(cursor), image));
    EXPECT_EQ(image.width, 16);
    // The samples at x = 0, 2, 4 and 6 take one pixel from each pair. Transparent comes out as 0
    // in all channels, while the inverted pair is opaque black like the real black one.
    EXPECT_EQ(image.At(0, 0), MakePremultipliedPixel(255, 255, 255, 255));
    EXPECT_EQ(image.At(2, 0), MakePremultipliedPixel(255, 0, 0, 0));
    EXPECT_EQ(image.At(4, 0), 0U);
    EXPECT_EQ(image.At(6, 0), MakePremultipliedPixel(255, 0, 0, 0));
    EXPECT_EQ(image.At(3, 1), 0U);
    // A zero width and a null AND plane both yield null instead of a cursor.
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 2, andPlane, xorPlane), nullptr);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 16, 2, nullptr, xorPlane), nullptr);
    DestroyCursor(cursor);
}

TEST_F(TreeCtrlTest, CustomDrawStagesAndColours)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    const COLORREF red = RGB(200, 0, 0), yellow = RGB(255, 240, 0);
    // The reply to the first stage decides what comes later: item stages arrive because
    // CDRF_NOTIFYITEMDRAW is returned, and the closing stage because CDRF_NOTIFYPOSTPAINT is. B
    // asks for its own closing stage, C asks not to be drawn, and A takes the default.
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
            reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == b)
        {
            EXPECT_EQ(cd->nmcd.lItemlParam, 2);
            EXPECT_EQ(cd->iLevel, 0);
            cd->clrText = red;
            cd->clrTextBk = yellow;
            return CDRF_NOTIFYPOSTPAINT;
        }
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
            reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == c)
            return CDRF_SKIPDEFAULT;
        return 0;
    };
    m_logDraw = true;
    Notes();
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
    // A and C have no itempostpaint, since just B asked for one. B1 and B2 are absent because B is
    // collapsed and they have no row to paint.
    EXPECT_EQ(Notes(), (Log{"CD prepaint", "CD itemprepaint A", "CD itemprepaint B",
                            "CD itempostpaint B", "CD itemprepaint C", "CD postpaint"}));
    const RECT rb = ItemRect(tree, b);
    // One pixel inside the label's corner shows background rather than a letter, so it tells
    // whether the colour written into clrTextBk was used.
    EXPECT_EQ(PixelAt(tree, rb.left + 1, rb.top + 1), yellow);
    // C was skipped: no label drawn, only the window colour.
    const RECT rcC = ItemRect(tree, c);
    bool inked = false;
    // Scans the middle line of the label, where letters would leave pixels that differ from the
    // window colour.
    for (int x = rcC.left; x < rcC.right; ++x)
        inked |= PixelAt(tree, x, (rcC.top + rcC.bottom) / 2) != GetSysColor(COLOR_WINDOW);
    EXPECT_FALSE(inked);

    // The colours the control would use come in clrText / clrTextBk, and
    // CDIS_SELECTED / CDIS_FOCUS describe the item.
    m_logDraw = false;
    // The highlight colours and CDIS_FOCUS below depend on A being the caret in a tree that has
    // the focus, so both steps come before the repaint.
    SetFocus(tree);
    ClickItem(tree, a);
    COLORREF text = 0, back = 0;
    UINT itemState = 0;
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == a)
        {
            // Reads the structure without changing it. The values must therefore have been filled
            // in by the control before it sent the notification.
            text = cd->clrText;
            back = cd->clrTextBk;
            itemState = cd->nmcd.uItemState;
        }
        return 0;
    };
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
    EXPECT_EQ(text, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(back, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(itemState & (CDIS_SELECTED | CDIS_FOCUS),
              static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS));
}

TEST_F(TreeCtrlTest, PaintsIntoTheContextGivenInWParam)
{
    HWND tree = MakeTree(kStyle, 10, 10, 200, 120);
    Fill(tree);
    SetFocus(tree);
    ClickItem(tree, b);
    HDC screen = GetDC(tree);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 120);
    ReleaseDC(tree, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 200, 120};
    // The bitmap starts in a colour the control is not expected to leave there. Finding the window
    // colour at (190, 110), away from the items, proves that the background was painted into this
    // context too.
    FillRect(mem, &all, GetSysColorBrush(COLOR_BTNSHADOW));
    SendMessage(tree, WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    const RECT rb = ItemRect(tree, b);
    EXPECT_EQ(GetPixel(mem, rb.left + 1, rb.top + 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(mem, 190, 110), GetSysColor(COLOR_WINDOW));
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back in
    // first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

TEST_F(TreeCtrlTest, OnlyTheRowsOnTheScreenArePainted)
{
    HWND tree = MakeTree(kStyle, 10, 10, 200, 100);
    for (int i = 0; i < 10000; ++i)
        Add(tree, ("item " + std::to_string(i)).c_str());
    int items = 0;
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) ++items;
        return CDRF_NOTIFYITEMDRAW;
    };
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
    const int height = static_cast<int>(SendMessage(tree, TVM_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(tree, &client);
    // Rounds up, because a row cut off by the bottom edge is painted as well. With a client height
    // of 100 and rows of 16 it would be (100 + 15) / 16 = 7, the last one partly visible.
    EXPECT_EQ(items, (client.bottom + height - 1) / height);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 10000);
}

TEST_F(TreeCtrlTest, EveryWalkFindsItsItem)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b));
    // Caret, drop target and first item are three different items here, so a walk that mixes them
    // up returns a wrong handle.
    ClickItem(tree, b1);
    SendMessage(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(c));
    struct Walk
    {
        UINT code;
        HTREEITEM from;
        HTREEITEM want;
    };
    // Sibling walks stay on one level and end in null, while visible walks cross levels: B leads
    // to B1, and B2 leads to C. Asking for the child of a null item gives the first top-level
    // item.
    const Walk walks[] = {
        {TVGN_ROOT, nullptr, a},
        {TVGN_NEXT, a, b},
        {TVGN_NEXT, c, nullptr},
        {TVGN_PREVIOUS, b, a},
        {TVGN_PARENT, b2, b},
        {TVGN_PARENT, b, nullptr},
        {TVGN_CHILD, b, b1},
        {TVGN_CHILD, nullptr, a},
        {TVGN_FIRSTVISIBLE, nullptr, a},
        {TVGN_NEXTVISIBLE, b, b1},
        {TVGN_NEXTVISIBLE, b2, c},
        {TVGN_PREVIOUSVISIBLE, c, b2},
        {TVGN_PREVIOUSVISIBLE, b1, b},
        {TVGN_DROPHILITE, nullptr, c},
        {TVGN_CARET, nullptr, b1},
        {TVGN_LASTVISIBLE, nullptr, c},
    };
    for (const Walk& w : walks)
        EXPECT_EQ(Next(tree, w.from, w.code), w.want) << w.code;
    // Collapsed children have no visible neighbours.
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(b));
    // The handle of B1 is still valid; it has no row, so the answer is null. B now skips its
    // hidden children and leads straight to C.
    EXPECT_EQ(Next(tree, b1, TVGN_NEXTVISIBLE), nullptr);
    EXPECT_EQ(Next(tree, b, TVGN_NEXTVISIBLE), c);
}

TEST_F(TreeCtrlTest, HitTestNamesEveryPart)
{
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    ImagePixels px;
    // The picture is 32 wide and the list's images are 16 wide, so it holds two of them side by
    // side.
    px.Allocate(32, 16, MakePremultipliedPixel(255, 0, 128, 0));
    ImageList_AddPixels(images, px);
    HWND tree = MakeTree(kStyle, 10, 10, 220, 150);
    SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    Fill(tree);
    const RECT label = ItemRect(tree, b);
    const RECT row = ItemRect(tree, b, false);
    const int indent = static_cast<int>(SendMessage(tree, TVM_GETINDENT, 0, 0));
    const int mid = (label.top + label.bottom) / 2;
    // Steps back from the label over the 16 pixel image and 3 pixels more, to where the item's
    // image area starts. The button column lies directly left of this point.
    const int levelLeft = label.left - 16 - 3;
    struct Case
    {
        POINT pt;
        UINT flags;
        HTREEITEM item;
    };
    // The first two cases use the same column: B has children and reports its button, whereas
    // childless A reports indent. Points outside the client area get a direction flag and no item,
    // but an empty spot inside it is TVHT_NOWHERE.
    const Case cases[] = {
        {{levelLeft - indent / 2, mid}, TVHT_ONITEMBUTTON, b},
        {{levelLeft - indent / 2, (ItemRect(tree, a).top + ItemRect(tree, a).bottom) / 2},
         TVHT_ONITEMINDENT,
         a},
        {{levelLeft + 4, mid}, TVHT_ONITEMICON, b},
        {{label.left + 3, mid}, TVHT_ONITEMLABEL, b},
        {{label.right + 5, mid}, TVHT_ONITEMRIGHT, b},
        {{20, row.bottom + 100}, TVHT_NOWHERE, nullptr},
        {{20, -3}, TVHT_ABOVE, nullptr},
        {{20, 500}, TVHT_BELOW, nullptr},
        {{-4, 20}, TVHT_TOLEFT, nullptr},
        {{900, 20}, TVHT_TORIGHT, nullptr},
    };
    for (const Case& k : cases)
    {
        TVHITTESTINFO info{};
        info.pt = k.pt;
        const auto got = reinterpret_cast<HTREEITEM>(
            SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(info.flags, k.flags) << k.pt.x << "," << k.pt.y;
        EXPECT_EQ(got, k.item) << k.pt.x << "," << k.pt.y;
        EXPECT_EQ(info.hItem, k.item);
    }
    // The full row spans the client width; the text rectangle only the label.
    RECT client{};
    GetClientRect(tree, &client);
    EXPECT_EQ(row.left, 0);
    EXPECT_EQ(row.right, client.right);
    EXPECT_LT(label.right, client.right);
    // A state image comes before the normal image.
    SendMessage(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(images));
    TVITEM tv{};
    tv.mask = TVIF_HANDLE | TVIF_STATE;
    tv.hItem = c;
    tv.state = INDEXTOSTATEIMAGEMASK(1);
    tv.stateMask = TVIS_STATEIMAGEMASK;
    SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    const RECT cLabel = ItemRect(tree, c);
    // This x hit the normal image before. Now the state image has taken that place and pushed the
    // rest 16 pixels to the right, as the label check below confirms.
    TVHITTESTINFO onState{{levelLeft + 4, (cLabel.top + cLabel.bottom) / 2}, 0, nullptr};
    SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&onState));
    EXPECT_EQ(onState.flags, static_cast<UINT>(TVHT_ONITEMSTATEICON));
    EXPECT_EQ(onState.hItem, c);
    EXPECT_EQ(cLabel.left, label.left + 16);
    // An item inside a collapsed branch has no rectangle.
    RECT hidden{};
    std::memcpy(&hidden, &b1, sizeof b1); // the item goes in, the rectangle comes out
    EXPECT_FALSE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&hidden)));
    // The tree goes first because it still refers to the image list. A tree view does not destroy
    // a list it was given, so the test has to.
    DestroyWindow(tree);
    ImageList_Destroy(images);
}

TEST_F(TreeCtrlTest, FullRowSelectSetAfterCreationTakesEffect)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    const RECT label = ItemRect(tree, c);
    // This point is past the end of the text but on C's row, so whether it selects depends on the
    // full-row style alone.
    const POINT right{label.right + 30, (label.top + label.bottom) / 2};
    m_host.Clock().Advance(1000);
    ClickClient(tree, right);
    RunUntilIdle();
    EXPECT_EQ(Caret(tree), nullptr);
    // Adds the flag to the style bits read back from the window, so the others survive. The second
    // click at the same point then has to see the new style.
    SetWindowLong(tree, GWL_STYLE, GetWindowLong(tree, GWL_STYLE) | TVS_FULLROWSELECT);
    m_host.Clock().Advance(1000);
    ClickClient(tree, right);
    RunUntilIdle();
    EXPECT_EQ(Caret(tree), c);
}

TEST_F(TreeCtrlTest, SortingFollowsTheListOrder)
{
    HWND tree = MakeTree(kStyle);
    // Chosen so that a plain byte order would fail: Z would come before a2 and b, while ignoring
    // case puts it after them.
    const char* texts[] = {"b", "中文", "A", "a2", "Z", "啊"};
    for (const char* t : texts)
        Add(tree, t, TVI_ROOT, TVI_SORT);
    auto order = [&]
    {
        std::string out;
        for (HTREEITEM i = Next(tree, nullptr, TVGN_ROOT); i; i = Next(tree, i, TVGN_NEXT))
            out += std::string(ItemText(tree, i).GetString()) + " ";
        return out;
    };
    // ASCII case ignored; other characters by their GBK bytes (啊 is B0A1,
    // 中 D6D0).
    const std::string sorted = "A a2 b Z 啊 中文 ";
    EXPECT_EQ(order(), sorted);
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // The same texts are added unsorted under a parent and sorted afterwards. Sorting at insertion
    // and sorting on request must agree on one order.
    HTREEITEM parent = Add(tree, "p");
    for (const char* t : texts)
        Add(tree, t, parent, TVI_LAST);
    SendMessage(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(parent));
    std::string kids;
    for (HTREEITEM i = Next(tree, parent, TVGN_CHILD); i; i = Next(tree, i, TVGN_NEXT))
        kids += std::string(ItemText(tree, i).GetString()) + " ";
    EXPECT_EQ(kids, sorted);
    // The callback form orders by the caller's values.
    TVSORTCB sort{TVI_ROOT, [](LPARAM x, LPARAM y, LPARAM) { return static_cast<int>(y - x); }, 0};
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    for (int i = 1; i <= 3; ++i)
        Add(tree, std::to_string(i).c_str(), TVI_ROOT, TVI_LAST, i);
    // The callback returns y - x, so the larger value goes first: for 1 and 3 it gives 3 - 1 = 2,
    // a positive result that puts 1 after 3.
    SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
    EXPECT_EQ(order(), "3 2 1 ");
}

TEST_F(TreeCtrlTest, ItemRecordsKeepEveryFieldAndDeletedHandlesAreRefused)
{
    HWND tree = MakeTree(kStyle);
    Fill(tree);
    TVITEMEX set{};
    set.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE |
               TVIF_INTEGRAL;
    set.hItem = c;
    set.pszText = const_cast<char*>("Cee");
    set.iImage = 3;
    set.iSelectedImage = 4;
    set.lParam = 99;
    set.state = INDEXTOOVERLAYMASK(2) | INDEXTOSTATEIMAGEMASK(1) | TVIS_BOLD;
    // The state mask has to cover each group of bits set above; bits outside it would be ignored
    // by the call.
    set.stateMask = TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK | TVIS_BOLD;
    set.iIntegral = 2;
    ASSERT_TRUE(SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
    char buffer[8] = {};
    TVITEMEX got{};
    got.mask = set.mask | TVIF_CHILDREN;
    got.hItem = c;
    got.pszText = buffer;
    // The size includes the terminating null, so three characters of room leave two for the text
    // and "Cee" comes back as "Ce".
    got.cchTextMax = 3; // cut to fit
    // Asks for all the low state bits, so the comparison with set.state also proves that nothing
    // else, such as the selected bit, is set on C.
    got.stateMask = 0xFFFF;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_STREQ(buffer, "Ce");
    EXPECT_EQ(got.iImage, 3);
    EXPECT_EQ(got.iSelectedImage, 4);
    EXPECT_EQ(got.lParam, 99);
    EXPECT_EQ(got.state, set.state);
    EXPECT_EQ(got.iIntegral, 2);
    EXPECT_EQ(got.cChildren, 0);
    const RECT row = ItemRect(tree, c, false);
    // An iIntegral of 2 makes the row two standard item heights tall.
    EXPECT_EQ(row.bottom - row.top, 2 * SendMessage(tree, TVM_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(State(tree, c, TVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));

    // Deleting the caret item moves the caret to a neighbour; each deleted
    // item is told with its value; its handle is then refused.
    ClickItem(tree, b);
    Notes();
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b));
    // The caret leaves B before the deletions are told, so the parent hears of the change while B
    // can still be named. The parent item is reported ahead of its children.
    EXPECT_EQ(Notes(),
              (Log{"TVN_SELCHANGING unknown B+ > Cee-", "TVN_SELCHANGED unknown B- > Cee+",
                   "TVN_DELETEITEM data 2", "TVN_DELETEITEM data 21", "TVN_DELETEITEM data 22"}));
    EXPECT_EQ(Caret(tree), c);
    TVITEM stale{};
    stale.mask = TVIF_HANDLE | TVIF_PARAM;
    stale.hItem = b1;
    // B1 went away together with its parent. A stale handle has to be answered with FALSE, so the
    // control must recognise it without relying on the record behind it.
    EXPECT_FALSE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&stale)));
    EXPECT_FALSE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b)));
    // Five items less B and its two children leaves A and C.
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 2);
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Caret(tree), nullptr);
}

TEST_F(TreeCtrlTest, ScrollsToShowItemsAndSideways)
{
    HWND tree = MakeTree(kStyle, 10, 10, 150, 100);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(Add(tree, ("item " + std::to_string(i)).c_str()));
    // Sits under the first item, whose branch is collapsed, so it starts without a row. Its length
    // is what makes the sideways scrolling below possible.
    HTREEITEM wide = Add(tree, "a rather long label that does not fit the width", items[0]);
    RunUntilIdle();
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items[39]));
    const HTREEITEM first = Next(tree, nullptr, TVGN_FIRSTVISIBLE);
    EXPECT_NE(first, items[0]);
    RECT client{};
    GetClientRect(tree, &client);
    EXPECT_LE(ItemRect(tree, items[39], false).bottom, client.bottom);
    // Ensuring a hidden child visible expands its parent.
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(wide));
    EXPECT_TRUE(IsExpanded(tree, items[0]));
    // The view was at the far end of the list, so it scrolls up just far enough and the item
    // becomes the top row, with its parent still above the edge.
    EXPECT_EQ(Next(tree, nullptr, TVGN_FIRSTVISIBLE), wide);
    UpdateWindow(tree);
    const int left = ItemRect(tree, wide).left;
    SendMessage(tree, WM_HSCROLL, SB_LINERIGHT, 0);
    // Scrolling right moves the content to the left, so the same item now has a smaller left edge,
    // and the scroll bar position has left 0.
    EXPECT_LT(ItemRect(tree, wide).left, left);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(tree, SB_HORZ, &si));
    EXPECT_GT(si.nPos, 0);
    // The vertical bar pages down.
    SendMessage(tree, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_NE(Next(tree, nullptr, TVGN_FIRSTVISIBLE), items[0]);
}

} // namespace
