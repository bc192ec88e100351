// The form field edits: their styles, border types and colours, select-all
// on focus, Enter and Esc, the two posted messages and the repaint of a
// transparent edit's background.
#include "FieldTest.h"

#include "ui/controls/PrintEdit.h"

#include <algorithm>

namespace
{

// The selection as start and end. The positions come back through the two pointers, since the
// message's return value has only 16 bits for each. Equal numbers mean a caret with nothing
// selected.
std::pair<int, int> SelOf(const CWnd& edit)
{
    DWORD start = 0, end = 0;
    edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

// Shared edges count as contained. Both rectangles must be in the same coordinates.
bool Contains(const CRect& outer, const CRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

class PrintEdit : public FieldTest
{
protected:
    // Makes a field by class name in the form.
    std::unique_ptr<CPrintEdit> Make(const char* pszClass, const CRect& rc, UINT nID,
                                     DWORD dwStyle = 0)
    {
        // EXPECT rather than ASSERT, because ASSERT can only leave a function that returns void.
        auto pEdit = MakeByName<CPrintEdit>(pszClass);
        EXPECT_TRUE(pEdit &&
                    pEdit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, rc, &m_form, nID));
        // Delivers what creation left in the queue, so a test that clears m_posts next starts from
        // nothing.
        RunUntilIdle();
        return pEdit;
    }

    // The form's records of one message.
    std::vector<FieldPost> PostsOf(UINT message) const
    {
        // A copy in order of arrival, so clearing m_posts later does not touch it.
        std::vector<FieldPost> out;
        std::copy_if(m_form.m_posts.begin(), m_form.m_posts.end(), std::back_inserter(out),
                     [&](const FieldPost& p) { return p.message == message; });
        return out;
    }

    // Looks for the pair of control id and notification code among the commands the form recorded.
    bool FormGotNotification(int nID, int nCode) const
    {
        return std::find(m_form.m_commands.begin(), m_form.m_commands.end(),
                         std::make_pair(nID, nCode)) != m_form.m_commands.end();
    }
};

TEST_F(PrintEdit, EachClassGetsItsStylesAtCreation)
{
    // Styles the form asks for that the field overrides.
    const DWORD asked = WS_BORDER | ES_AUTOVSCROLL;
    // Every bit of present must be set and every bit of absent clear; styles in neither are not
    // checked.
    struct Case
    {
        const char* name;
        DWORD present;
        DWORD absent;
    };
    // The asked WS_BORDER and ES_AUTOVSCROLL must vanish from the three single-line classes but
    // are part of what CNotesEdit keeps, so one request tests both directions.
    const Case cases[] = {
        {"CPrintEdit", ES_AUTOHSCROLL, WS_BORDER | ES_AUTOVSCROLL | ES_MULTILINE | WS_VSCROLL},
        {"CReadOnlyEdit", ES_AUTOHSCROLL, WS_BORDER | ES_AUTOVSCROLL | ES_MULTILINE},
        {"CPasswordEdit", ES_AUTOHSCROLL | ES_PASSWORD, WS_BORDER | ES_AUTOVSCROLL},
        {"CNotesEdit", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL,
         ES_AUTOHSCROLL},
    };
    UINT nID = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The edit dies at the end of each round, so the rectangle can be used again. The ids run
        // from 11 to 14.
        auto pEdit = Make(c.name, CRect(10, 10, 200, 80), ++nID, asked);
        const DWORD style = pEdit->GetStyle();
        // Compared with the whole mask, since a nonzero result would already be reached by a
        // single one of the styles.
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        EXPECT_EQ(pEdit->m_crBack, RGB(255, 255, 255));
    }

    // A multi-line edit asked for by the form loses horizontal scrolling.
    CPrintEdit box(FieldBorderBox, ES_MULTILINE | ES_AUTOHSCROLL);
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 200, 160), &m_form, 30));
    // The mask has three bits and the expected value two, so this also proves that ES_AUTOHSCROLL
    // is gone. In a multi-line edit that style would turn off word wrapping.
    EXPECT_EQ(box.GetStyle() & (WS_BORDER | ES_AUTOVSCROLL | ES_AUTOHSCROLL),
              static_cast<DWORD>(WS_BORDER | ES_AUTOVSCROLL));
}

TEST_F(PrintEdit, NotesShowTheirScrollBarFromTheStartAndKeepEnterAsALineBreak)
{
    auto pNotes = Make("CNotesEdit", CRect(10, 10, 250, 110), 5);
    pNotes->SetWindowText("one line");
    RunUntilIdle();
    // The bar takes its room even though one line needs no scrolling.
    EXPECT_TRUE(pNotes->GetStyle() & WS_VSCROLL);
    CRect client;
    pNotes->GetClientRect(&client);
    // The window is 240 wide (10 to 250). Two pixels go to the border and the rest of the
    // difference to the scroll bar; margins may take more, hence the upper limit.
    EXPECT_LE(client.Width(), 240 - 2 - ::GetSystemMetrics(SM_CXVSCROLL));

    pNotes->SetFocus();
    // Puts the caret behind "one". The focus has just selected the whole text, and Enter would
    // otherwise replace it with the line break.
    pNotes->SendMessage(EM_SETSEL, 3, 3);
    Press(VK_RETURN);
    EXPECT_STREQ(TextOf(*pNotes), "one\r\n line");
    // The line break puts the caret at 5; the posted Right moves it on.
    EXPECT_EQ(SelOf(*pNotes), std::make_pair(6, 6));

    // A single-line field only moves on.
    auto pEdit = Make("CPrintEdit", CRect(10, 130, 250, 154), 6);
    pEdit->SetWindowText("abcd");
    pEdit->SetFocus();
    // Again collapses the selection made by the focus, so that the step from 1 to 2 is visible.
    pEdit->SendMessage(EM_SETSEL, 1, 1);
    Press(VK_RETURN);
    EXPECT_STREQ(TextOf(*pEdit), "abcd");
    EXPECT_EQ(SelOf(*pEdit), std::make_pair(2, 2));
}

TEST_F(PrintEdit, FocusByTabOrMouseSelectsTheWholeText)
{
    auto pFirst = Make("CPrintEdit", CRect(10, 10, 200, 34), 1);
    auto pSecond = Make("CPrintEdit", CRect(10, 50, 200, 74), 2);
    pFirst->SetWindowText("first");
    pSecond->SetWindowText("second field");
    pFirst->SetFocus();
    RunUntilIdle();
    // "first" has 5 characters, so the selection runs from 0 to 5; "second field" gives 12 with
    // its blank.
    EXPECT_EQ(SelOf(*pFirst), std::make_pair(0, 5));

    // The click brings the focus and also has a place for the caret. The selection must outlast
    // that placing.
    ClickAt(*pSecond, 30, 12);
    ASSERT_EQ(CWnd::GetFocus(), pSecond.get());
    EXPECT_EQ(SelOf(*pSecond), std::make_pair(0, 12));
    // A click in a field that has the focus places the caret as usual.
    ClickAt(*pSecond, 4, 12);
    // Only the absence of a selection is checked, because the caret's position depends on the
    // width of the glyphs.
    EXPECT_EQ(SelOf(*pSecond).first, SelOf(*pSecond).second);
}

TEST_F(PrintEdit, EscUndoesTheTypingOrEmptiesTheField)
{
    auto pEdit = Make("CPrintEdit", CRect(10, 10, 200, 34), 1);
    pEdit->SetWindowText("abc");
    pEdit->SetFocus();
    // SetWindowText empties the undo buffer, so Esc finds nothing to undo and clears the field
    // instead.
    Press(VK_ESCAPE);
    EXPECT_STREQ(TextOf(*pEdit), ""); // nothing to undo

    // The focus must leave and come back for the text to be selected again. Typing "xy" then
    // replaces "abc", and one Esc takes back both letters together.
    m_form.SetFocus();
    pEdit->SetWindowText("abc");
    pEdit->SetFocus();
    Type("xy");
    EXPECT_STREQ(TextOf(*pEdit), "xy");
    Press(VK_ESCAPE);
    EXPECT_STREQ(TextOf(*pEdit), "abc");
}

TEST_F(PrintEdit, EachChangePostsOneFieldChangedAfterItIsMade)
{
    auto pEdit = Make("CPrintEdit", CRect(10, 10, 200, 34), 42);
    // Drops what creation posted, so the counts below belong to the changes made here.
    m_form.m_posts.clear();
    pEdit->SetWindowText("new");
    // Posted, not sent: nothing has reached the form inside the change.
    EXPECT_TRUE(m_form.m_posts.empty());
    RunUntilIdle();
    auto posts = PostsOf(WM_FIELDCHANGED);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].id, 42);
    // wParam is the field object itself, and the recorded text is already the new one.
    EXPECT_EQ(posts[0].wParam, reinterpret_cast<WPARAM>(pEdit.get()));
    EXPECT_STREQ(posts[0].strText, "new");

    // The focus selects "new", so "a" replaces it and "b" is added: two changes and two messages.
    // Replacing a selection counts as one change, not as a deletion and an insertion.
    pEdit->SetFocus();
    m_form.m_posts.clear();
    Type("ab");
    posts = PostsOf(WM_FIELDCHANGED);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_STREQ(posts[1].strText, "ab");
    // The edit keeps its own notifications.
    EXPECT_FALSE(FormGotNotification(42, EN_CHANGE));
    EXPECT_FALSE(FormGotNotification(42, EN_UPDATE));
    // Keeping the notifications from the form does not stop the edit from marking itself as
    // modified.
    EXPECT_TRUE(pEdit->SendMessage(EM_GETMODIFY));

    // A plain edit does tell its form.
    CMyEdit plain;
    // The counterpart that gives the checks above their meaning: the form does record EN_CHANGE
    // when an edit lets it through.
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 74), &m_form, 43));
    plain.SetWindowText("x");
    RunUntilIdle();
    EXPECT_TRUE(FormGotNotification(43, EN_CHANGE));
}

TEST_F(PrintEdit, LosingTheFocusPostsCheckCodeUnique)
{
    auto pCode = Make("CPrintEdit", CRect(10, 10, 200, 34), 7);
    auto pName = Make("CPrintEdit", CRect(10, 50, 200, 74), 8);
    pCode->SetFocus();
    RunUntilIdle();
    // Cleared after the first field has the focus, so only what follows from its loss is counted.
    m_form.m_posts.clear();
    pName->SetFocus();
    RunUntilIdle();
    const auto posts = PostsOf(WM_CHECKCODEUNIQUE);
    ASSERT_EQ(posts.size(), 1u);
    // The message names the field that lost the focus (7), not the one that gained it (8).
    EXPECT_EQ(posts[0].id, 7);
    EXPECT_FALSE(FormGotNotification(7, EN_KILLFOCUS));
}

TEST_F(PrintEdit, ADestroyedFieldsIdNoLongerResolves)
{
    auto pEdit = Make("CPrintEdit", CRect(10, 10, 200, 34), 9);
    RunUntilIdle();
    m_form.m_posts.clear();
    // Leaves a message in the queue, and the field is destroyed before the message is delivered.
    pEdit->SetWindowText("gone");
    pEdit.reset();
    RunUntilIdle();
    // The message still arrives, because it was posted to the form's window and not to the
    // field's. Its id is still 9 but leads to no window, so a receiver must look the field up by
    // id before using it.
    ASSERT_EQ(m_form.m_posts.size(), 1u);
    EXPECT_EQ(m_form.m_posts[0].id, 9);
    EXPECT_FALSE(m_form.m_posts[0].resolves);
}

TEST_F(PrintEdit, AnEditWithoutParentPostsNothing)
{
    CPrintEdit edit;
    // A popup without an owner. CreateEx is used because the test needs a window with neither
    // parent nor id.
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", nullptr, WS_POPUP | WS_VISIBLE, CRect(300, 300, 400, 324),
                              nullptr, 0));
    edit.SetFocus();
    // Typing, setting the text and losing the focus are the occasions on which a field with a
    // parent posts.
    Type("abc");
    edit.SetWindowText("x");
    m_form.SetFocus();
    MSG msg{};
    // The filter spans both message numbers and looks at the whole thread's queue. It stands
    // before RunUntilIdle, which would take such a message out.
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, WM_FIELDCHANGED, WM_CHECKCODEUNIQUE, PM_NOREMOVE));
    RunUntilIdle();
    EXPECT_TRUE(m_form.m_posts.empty());
}

TEST_F(PrintEdit, BorderTypesDrawALineABoxOrNothing)
{
    CPrintEdit none(FieldBorderNone), line(FieldBorderLine), box(FieldBorderBox);
    ASSERT_TRUE(none.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &m_form, 1));
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 74), &m_form, 2));
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(10, 90, 200, 114), &m_form, 3));
    line.SetWindowText("text");
    RunUntilIdle();
    EXPECT_FALSE(line.GetStyle() & WS_BORDER);
    EXPECT_TRUE(box.GetStyle() & WS_BORDER);
    // Far to the right of the word "text", so the pixels show the background or the border only.
    const int mid = 150;
    EXPECT_EQ(PixelAt(none, mid, 23), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(line, mid, 23), RGB(0, 0, 0));
    // Two rows above the line is background again, so the line stays thin.
    EXPECT_EQ(PixelAt(line, mid, 21), RGB(255, 255, 255));
    // The box is the window's frame, outside the client area.
    CRect client;
    box.GetClientRect(&client);
    // The frame takes its room from the 24 pixels of the window; the other two edits draw inside
    // their client area, where row 23 is the last.
    EXPECT_LT(client.Height(), 24);
    EXPECT_EQ(PixelAt(box, mid, client.bottom - 1), RGB(255, 255, 255));
    // Looked up on the form, as the frame is not part of the box's client area. The box ends at
    // 114, so row 113 is its lower frame.
    EXPECT_NE(PixelAt(m_form, 10 + mid, 113), RGB(255, 255, 255));
}

TEST_F(PrintEdit, ColouredFieldsPaintTheirColours)
{
    CPrintEdit edit(FieldBorderNone, 0, RGB(220, 240, 255));
    edit.m_crText = RGB(200, 0, 0);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &m_form, 1));
    edit.SetWindowText("WWW");
    EXPECT_EQ(PixelAt(edit, 150, 12), RGB(220, 240, 255));
    // Smoothed glyphs have few pixels of the pure colour, so the area is searched until one is
    // found.
    bool red = false;
    for (int y = 2; y < 22 && !red; ++y)
        for (int x = 0; x < 40 && !red; ++x)
            red = PixelAt(edit, x, y) == RGB(200, 0, 0);
    EXPECT_TRUE(red);
}

TEST_F(PrintEdit, ATransparentEditHasItsParentRepaintBeneathIt)
{
    m_form.m_bHatched = true;
    m_form.Invalidate();
    RunUntilIdle();
    CPrintEdit edit(FieldBorderLine, 0, CLR_NONE);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(40, 40, 240, 64), &m_form, 1));
    edit.SetFocus();
    RunUntilIdle();
    CRect rcEdit;
    edit.GetWindowRect(&rcEdit);
    // Brought into the form's client coordinates for the comparison with the recorded paint
    // rectangles.
    m_form.ScreenToClient(&rcEdit);

    m_form.m_paints.clear();
    Type("a");
    ASSERT_FALSE(m_form.m_paints.empty());
    // One of the paints must cover the edit completely; several partial ones would not pass.
    EXPECT_TRUE(std::any_of(m_form.m_paints.begin(), m_form.m_paints.end(),
                            [&](const CRect& rc) { return Contains(rc, rcEdit); }));
    // The form's hatching shows through the edit, not the repaint grey.
    for (int x = 120; x < 200; x += 7)
    {
        // The edit stands at 40, 40 and has no frame, so its point x, 10 is the form's point 40 +
        // x, 50.
        EXPECT_EQ(PixelAt(edit, x, 10), PixelAt(m_form, 40 + x, 50)) << x;
        EXPECT_NE(PixelAt(edit, x, 10), RGB(200, 200, 200)) << x;
    }

    // A coloured edit leaves its parent alone.
    CPrintEdit white;
    ASSERT_TRUE(white.Create(WS_CHILD | WS_VISIBLE, CRect(40, 100, 240, 124), &m_form, 2));
    white.SetFocus();
    RunUntilIdle();
    // Cleared once the focus has settled, so that only the typed letter could cause a paint.
    m_form.m_paints.clear();
    Type("b");
    EXPECT_TRUE(m_form.m_paints.empty());
}

namespace
{

// Shows whether a repaint of the transparent background is pending.
class CProbeEdit : public CPrintEdit
{
public:
    // CLR_NONE makes the background transparent, the case in which the flag matters.
    CProbeEdit() : CPrintEdit(FieldBorderNone, 0, CLR_NONE) {}
    BOOL Pending() const { return m_bRepaintPending; }
    void ClearPending() { m_bRepaintPending = FALSE; }
};

} // namespace

// Each case puts the edit into a known state, clears the flag, sends one key and reads the flag.
// Left and Right may skip the repaint only if a plain caret moves within text that fits.
TEST_F(PrintEdit, ArrowKeysMarkARepaintOnlyWhenTheTextMayScroll)
{
    CProbeEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), &m_form, 1));
    CString strLong;
    // 60 characters, too wide for a field of 200 pixels, so with the caret at 60 the text has
    // scrolled.
    for (int i = 0; i < 6; ++i)
        strLong += "0123456789";
    // text may point into strLong, which therefore has to live as long as the table.
    struct Case
    {
        const char* text;
        int selStart, selEnd;
        UINT key;
        BOOL pending;
    };
    const Case cases[] = {
        {"abc", 2, 2, VK_LEFT, FALSE},    // short text, caret inside: no scrolling
        {"abc", 1, 1, VK_RIGHT, FALSE},   //
        {"abc", 0, 3, VK_LEFT, TRUE},     // a selection collapses
        {strLong, 60, 60, VK_LEFT, TRUE}, // at the right edge of a scrolled text
        {"abc", 2, 2, VK_HOME, TRUE},     // any other key
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.selStart << " " << c.key);
        // The order matters: the focus selects everything, so the wanted selection is set after
        // it.
        edit.SetWindowText(c.text);
        edit.SetFocus();
        edit.SendMessage(EM_SETSEL, c.selStart, c.selEnd);
        RunUntilIdle();
        // The preparation may itself have set the flag; from here only the key can.
        edit.ClearPending();
        Press(c.key);
        EXPECT_EQ(edit.Pending(), c.pending);
    }
}
