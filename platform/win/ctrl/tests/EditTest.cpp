// The edit control driven as a user drives it: typing (ASCII and input
// method text), selecting by keys and mouse, the clipboard, undo, the
// limit, password, number and read-only edits, multi-line text, positions
// and colours.
#include "ControlTest.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/ctrl/EditMenu.h"
#include "platform/win/gdi/SysColors.h"

#include <cstring>

namespace
{

// Puts the text on the clipboard as CF_TEXT, replacing what was there. The ASSERT leaves this
// helper alone when the clipboard cannot be opened; the calling test records the failure and runs
// on with the old contents.
void SetClipboard(const char* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // CF_TEXT ends at its zero byte, so the terminator is counted and copied along.
    const size_t n = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(block), text, n);
    GlobalUnlock(block);
    // From here the clipboard owns the block, which is why it is not freed; it has to be a movable
    // one for that.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// Reads CF_TEXT back. A clipboard that cannot be opened and one without text both give an empty
// string, so a test comparing with real text fails instead of reading through null.
CString Clipboard()
{
    CString text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT))
    {
        // The text is copied into the CString while the block is locked; the block stays the
        // clipboard's and is not freed.
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

} // namespace

// Makes the edits under the test's parent window. Both makers give the edit the focus, which the
// key helpers type into, and then empty the notification log, so that a test reads the
// notifications of its own actions and not those of the setup.
class EditControl : public ControlTest
{
protected:
    // A single-line edit with the focus and the caret at the end.
    HWND Field(const char* text, DWORD style = 0)
    {
        HWND e = Make(WC_EDIT, text, WS_BORDER | ES_AUTOHSCROLL | style, 10, 10, 240, 24, 101);
        SetFocus(e);
        // Start at the length and end at -1, the end of the text, leave a bare caret there.
        SendMessage(e, EM_SETSEL, GetWindowTextLength(e), -1);
        RunUntilIdle();
        Take();
        return e;
    }

    // A multi-line edit with the focus, id 102, where Enter makes a line break. Unlike Field it
    // does not place the caret, so a test passing text moves it itself.
    HWND Notes(const char* text, DWORD style = 0)
    {
        HWND e =
            Make(WC_EDIT, text, WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | style,
                 10, 10, 200, 100, 102);
        SetFocus(e);
        RunUntilIdle();
        Take();
        return e;
    }

    // The client position of the character at a byte offset. The message packs x and y into 16
    // bits each, and the SHORT casts keep the sign of a point scrolled out to the left or above.
    // At the end of the text there is no character: the answer -1 becomes the point (-1, -1).
    static POINT PosOf(HWND e, int pos)
    {
        const LRESULT r = SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0);
        return POINT{static_cast<SHORT>(LOWORD(r)), static_cast<SHORT>(HIWORD(r))};
    }
};

TEST_F(EditControl, TypesAsciiAndInputMethodTextAndTellsTheHostWhereTheCaretIs)
{
    HWND e = Make(WC_EDIT, "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
    ClickAt(e, 5, 5);
    Type("Hi, 5!");
    // Taken with the caret behind the ASCII text, to show below that the two further characters
    // move it right.
    const RECT before = m_host.CaretRect();
    Type("你好"); // not on the keyboard: WM_CHAR code points, as an input method sends them
    EXPECT_STREQ(TextOf(e), "Hi, 5!你好");
    // Offsets count UTF-8 bytes: six for the ASCII text and three for each of the two Chinese
    // characters, 6 + 2 * 3 = 12.
    EXPECT_EQ(Sel(e), std::make_pair(12, 12));
    // The caret's rectangle goes to the host, so the candidate window follows it.
    EXPECT_EQ(m_host.CaretWindow(), e);
    const RECT after = m_host.CaretRect();
    EXPECT_GT(after.left, before.left);
    POINT caret{};
    GetCaretPos(&caret);
    // GetCaretPos answers in client coordinates while the host was given screen ones, so the point
    // is converted before comparing.
    EXPECT_EQ(ClientToScreenPoint(e, caret).x, after.left);
    EXPECT_GT(after.bottom - after.top, 10);
}

TEST_F(EditControl, KeysMoveAndSelectByCharactersWordsAndLines)
{
    struct Key
    {
        UINT vk;
        UINT mods;
    };
    struct Case
    {
        const char* what;
        const char* text;
        DWORD style;
        // Byte offsets handed to EM_SETSEL as start and end; equal values give a bare caret,
        // different ones a selection for the key to extend or drop.
        int anchor, caret;
        std::vector<Key> keys;
        // The selection expected afterwards, lower offset first whichever way it was extended:
        // shift+left from 11 is 10 to 11.
        int wantStart, wantEnd;
    };
    // In the two-line texts "\r\n" takes offsets 2 and 3, so the second line starts at 4. Offset 5
    // is therefore column 1 there, and moving up from it lands on offset 1. In "hello world" the
    // blank is at 5 and the second word starts at 6.
    const Case cases[] = {
        {"shift+left extends by one", "hello world", 0, 11, 11, {{VK_LEFT, ModShift}}, 10, 11},
        {"ctrl+left goes to the word's start",
         "hello world",
         0,
         11,
         11,
         {{VK_LEFT, ModCtrl}},
         6,
         6},
        {"ctrl+shift+right takes the word and its blank",
         "hello world",
         0,
         0,
         0,
         {{VK_RIGHT, ModCtrl | ModShift}},
         0,
         6},
        {"shift+end selects to the end", "hello world", 0, 2, 2, {{VK_END, ModShift}}, 2, 11},
        {"left drops a selection at its start", "hello world", 0, 3, 8, {{VK_LEFT, 0}}, 3, 3},
        {"right drops it at its end", "hello world", 0, 3, 8, {{VK_RIGHT, 0}}, 8, 8},
        {"a Chinese character is one step",
         "你好世界",
         0,
         0,
         0,
         {{VK_RIGHT, 0}, {VK_RIGHT, ModShift}},
         3,
         6},
        {"home goes to the start", "你好世界", 0, 9, 9, {{VK_HOME, 0}}, 0, 0},
        {"ctrl+a selects everything", "one two", 0, 2, 2, {{'A', ModCtrl}}, 0, 7},
        {"a line break is one step", "ab\r\ncd", ES_MULTILINE, 2, 2, {{VK_RIGHT, 0}}, 4, 4},
        {"up keeps the column", "ab\r\nab", ES_MULTILINE, 5, 5, {{VK_UP, 0}}, 1, 1},
        {"down keeps it too", "ab\r\nab", ES_MULTILINE, 1, 1, {{VK_DOWN, 0}}, 5, 5},
        {"home in a line", "ab\r\ncd", ES_MULTILINE, 5, 5, {{VK_HOME, 0}}, 4, 4},
        {"end in a line", "ab\r\ncd", ES_MULTILINE, 0, 0, {{VK_END, 0}}, 2, 2},
        {"ctrl+shift+end to the end of the text",
         "ab\r\ncd",
         ES_MULTILINE,
         0,
         0,
         {{VK_END, ModCtrl | ModShift}},
         0,
         6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // ES_AUTOHSCROLL stays on for the multi-line cases too, so lines end at "\r\n" alone and
        // never by wrapping.
        HWND e = Make(WC_EDIT, c.text, WS_BORDER | ES_AUTOHSCROLL | c.style, 10, 10, 240, 60, 101);
        SetFocus(e);
        SendMessage(e, EM_SETSEL, static_cast<WPARAM>(c.anchor), c.caret);
        for (const Key& k : c.keys)
            Press(k.vk, k.mods);
        EXPECT_EQ(Sel(e), std::make_pair(c.wantStart, c.wantEnd));
        EXPECT_STREQ(TextOf(e), c.text); // moving never changes the text
        DestroyWindow(e);
    }
}

TEST_F(EditControl, TheMouseSelectsByClickDragDoubleClickAndShiftClick)
{
    HWND e = Field("hello world");
    // The points are measured once, as the text does not change here. A click one pixel right of a
    // character's left edge falls in its left half and so puts the caret before it.
    const POINT p0 = PosOf(e, 0), p5 = PosOf(e, 5), p6 = PosOf(e, 6), p8 = PosOf(e, 8);
    ClickAt(e, p6.x + 1, p6.y + 5);
    EXPECT_EQ(Sel(e), std::make_pair(6, 6));

    // Time has to pass on the test clock, or this press would count with the click before it as a
    // double click.
    m_host.Clock().Advance(1000);
    MouseDown(ClientToScreenPoint(e, POINT{p0.x + 1, p0.y + 5}));
    MouseMove(ClientToScreenPoint(e, POINT{p5.x, p5.y + 5}));
    MouseUp(ClientToScreenPoint(e, POINT{p5.x, p5.y + 5}));
    RunUntilIdle();
    EXPECT_EQ(Sel(e), std::make_pair(0, 5));
    // A drag captures the mouse; the release has to give it back, or later clicks would still go
    // to the edit.
    EXPECT_EQ(GetCapture(), nullptr);

    m_host.Clock().Advance(1000);
    const POINT word = ClientToScreenPoint(e, POINT{p8.x + 1, p8.y + 5});
    // No clock step between the two clicks, which makes them a double click. Offset 8 lies inside
    // "world", offsets 6 to 11.
    Click(word);
    Click(word); // a double click selects the word
    RunUntilIdle();
    EXPECT_EQ(Sel(e), std::make_pair(6, 11));

    // The caret at 2 is the fixed end; the click at 8 with Shift held moves the other end, giving
    // 2 to 8.
    SendMessage(e, EM_SETSEL, 2, 2);
    InjectKey(VK_SHIFT, KeyAction::Down);
    ClickAt(e, p8.x + 1, p8.y + 5);
    InjectKey(VK_SHIFT, KeyAction::Up);
    RunUntilIdle();
    EXPECT_EQ(Sel(e), std::make_pair(2, 8));
}

TEST_F(EditControl, ClipboardRoundTripWithLineBreaksShapedForTheEdit)
{
    HWND e = Field("abc 你好");
    // "abc " is four bytes and the two Chinese characters are six, so 4 to 10 selects just those.
    SendMessage(e, EM_SETSEL, 4, 10);
    Press('C', ModCtrl);
    EXPECT_STREQ(Clipboard(), "你好");
    SendMessage(e, EM_SETSEL, 0, 0);
    Press('V', ModCtrl);
    EXPECT_STREQ(TextOf(e), "你好abc 你好");
    // The paste put six bytes in front, so "abc" now lies at 6 to 9. Cutting it leaves the caret
    // at 6, where Shift+Insert puts it back.
    SendMessage(e, EM_SETSEL, 6, 9);
    Press('X', ModCtrl);
    EXPECT_STREQ(TextOf(e), "你好 你好");
    EXPECT_STREQ(Clipboard(), "abc");
    Press(VK_INSERT, ModShift); // the other paste key
    EXPECT_STREQ(TextOf(e), "你好abc 你好");

    SetClipboard("one\ntwo\r\nthree");
    HWND notes = Notes("");
    Press('V', ModCtrl);
    EXPECT_STREQ(TextOf(notes), "one\r\ntwo\r\nthree"); // a pasted "\n" becomes "\r\n"
    SetFocus(e);
    // Everything is selected first, so the paste replaces the old text and the result is the
    // pasted line alone.
    SendMessage(e, EM_SETSEL, 0, -1);
    Press('V', ModCtrl);
    EXPECT_STREQ(TextOf(e), "one"); // a single line takes the first line
}

TEST_F(EditControl, UndoIsOneLevelAndASecondUndoRedoes)
{
    HWND e = Field("");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    Type("abc");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    Press('Z', ModCtrl);
    EXPECT_STREQ(TextOf(e), ""); // the run of typing is one change
    Press('Z', ModCtrl);
    EXPECT_STREQ(TextOf(e), "abc");
    // Typing after a redo starts a new change: undoing it removes "d" and leaves "abc".
    Type("d");
    Press('Z', ModCtrl);
    EXPECT_STREQ(TextOf(e), "abc");

    // Two presses of Backspace form one run as well, so a single undo brings both characters back.
    Press(VK_BACK);
    Press(VK_BACK);
    EXPECT_STREQ(TextOf(e), "a");
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_STREQ(TextOf(e), "abc");

    Press(VK_LEFT); // moving ends a run
    Type("x");
    Press(VK_END);
    Type("y");
    // Left and End split the typing into two runs, "x" before the "c" and "y" at the end. With one
    // level of undo, "abxcy" loses its "y" and the "x" can no longer be undone.
    Press('Z', ModCtrl);
    EXPECT_STREQ(TextOf(e), "abxc");

    // Setting the text from code is not an edit by the user: it drops the undo step and clears the
    // modified flag.
    SetWindowText(e, "new");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditControl, TheGbkLimitRefusesACharacterThatNoLongerFits)
{
    HWND e = Field("");
    // The limit counts the bytes the text would take in GBK, not the UTF-8 bytes that selection
    // offsets count: a Chinese character is 2 here and 3 there.
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
    Type("abcd");
    Take();
    Type("中"); // two GBK bytes, one left
    EXPECT_STREQ(TextOf(e), "abcd");
    // EN_MAXTEXT comes alone, without EN_UPDATE or EN_CHANGE, since the text stayed as it was.
    EXPECT_EQ(Take(), Log{"Edit 101 EN_MAXTEXT"});
    Type("e");
    EXPECT_STREQ(TextOf(e), "abcde");

    SendMessage(e, EM_LIMITTEXT, 8, 0);
    SetClipboard("中中中");
    Take();
    // Five of the eight bytes are used. One character makes 7, a second would make 9, so the paste
    // is cut short at a whole character.
    Press('V', ModCtrl); // room for one of them
    EXPECT_STREQ(TextOf(e), "abcde中");
    EXPECT_EQ(Take(), (Log{"Edit 101 EN_MAXTEXT", "Edit 101 EN_UPDATE", "Edit 101 EN_CHANGE"}));

    SendMessage(e, EM_SETSEL, 0, -1);
    // The selected text counts as gone before the first character is measured; four characters
    // then fill the eight bytes exactly.
    Type("中中中中"); // replacing the selection frees its bytes
    EXPECT_STREQ(TextOf(e), "中中中中");
    SetWindowText(e, "0123456789"); // code is not limited
    EXPECT_STREQ(TextOf(e), "0123456789");

    // A 20-byte column holds 10 Chinese characters.
    SetWindowText(e, "");
    SendMessage(e, EM_LIMITTEXT, 20, 0);
    SetClipboard("一二三四五六七八九十百千");
    Press('V', ModCtrl);
    // Twelve characters were on the clipboard; the last two no longer fit into the 20 bytes.
    EXPECT_STREQ(TextOf(e), "一二三四五六七八九十");
}

TEST_F(EditControl, APasswordNeverReachesTheClipboard)
{
    HWND e = Field("secret", ES_PASSWORD);
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    // A marker: if any of the five copies or cuts below got through, it would be replaced.
    SetClipboard("keep");
    SendMessage(e, EM_SETSEL, 0, -1);
    Press('C', ModCtrl);
    Press('X', ModCtrl);
    Press(VK_DELETE, ModShift);
    SendMessage(e, WM_COPY, 0, 0);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_STREQ(Clipboard(), "keep");
    // A refused cut must not delete the text either.
    EXPECT_STREQ(TextOf(e), "secret");

    // Switched off and on at run time.
    SendMessage(e, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_FALSE(GetWindowLong(e, GWL_STYLE) & ES_PASSWORD);
    Press('C', ModCtrl);
    EXPECT_STREQ(Clipboard(), "secret");
    SetClipboard("keep");
    // Setting the style bit alone, without a mask character, is enough to block copying again.
    SetWindowLong(e, GWL_STYLE, GetWindowLong(e, GWL_STYLE) | ES_PASSWORD);
    Press('C', ModCtrl);
    EXPECT_STREQ(Clipboard(), "keep");
    SendMessage(e, EM_SETPASSWORDCHAR, '*', 0);
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST_F(EditControl, ANumberEditRefusesNonDigitsWithABeep)
{
    HWND e = Field("", ES_NUMBER);
    // The refused "a" does not stop the typing: the "3" after it still goes in, with one beep in
    // total.
    Type("12a3");
    EXPECT_STREQ(TextOf(e), "123");
    EXPECT_EQ(m_host.BeepCount(), 1);
    SetClipboard("45x");
    Press('V', ModCtrl);
    EXPECT_STREQ(TextOf(e), "123"); // the whole paste is refused
    EXPECT_EQ(m_host.BeepCount(), 2);
    SetClipboard("45");
    Press('V', ModCtrl);
    EXPECT_STREQ(TextOf(e), "12345");
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("-")); // code may
    EXPECT_STREQ(TextOf(e), "12345-");
}

TEST_F(EditControl, AReadOnlyEditIsUnchangedByKeys)
{
    HWND e = Field("fixed", ES_READONLY);
    // Gives Ctrl+V something to paste, so that it is the read-only style that stops it and not an
    // empty clipboard.
    SetClipboard("paste");
    Type("abc");
    Press(VK_BACK);
    Press(VK_DELETE);
    // Delete at the end of the text would have nothing to remove; from the start it would take the
    // "f". The selection with Shift+End below also starts from here.
    Press(VK_HOME);
    Press(VK_DELETE);
    Press('V', ModCtrl);
    Press('X', ModCtrl);
    Press('Z', ModCtrl);
    Press(VK_RETURN);
    EXPECT_STREQ(TextOf(e), "fixed");
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_GT(m_host.BeepCount(), 0);
    Press(VK_END, ModShift); // selecting and copying still work
    EXPECT_EQ(Sel(e), std::make_pair(0, 5));
    Press('C', ModCtrl);
    EXPECT_STREQ(Clipboard(), "fixed");
    EXPECT_TRUE(SendMessage(e, EM_SETREADONLY, FALSE, 0));
    // The text is still selected from the copy, so the typed character replaces it whole.
    Type("!");
    EXPECT_STREQ(TextOf(e), "!");
}

TEST_F(EditControl, MultiLineTextHasCrLfLinesAndTheLineMessages)
{
    HWND e = Notes("");
    Type("one");
    Press(VK_RETURN);
    Type("two");
    EXPECT_STREQ(TextOf(e), "one\r\ntwo");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
    // "one" takes offsets 0 to 2, the break 3 and 4, and "two" starts at 5. A line that does not
    // exist gives -1.
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 5); // the caret's line
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), -1);
    // EM_LINELENGTH takes a character offset and not a line number: 6 lies in "two", which is
    // three long.
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 6, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 6, 0), 1);
    // Offset 3 is the "\r", which still belongs to the line it ends.
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 3, 0), 0);
    char buf[16] = {};
    const WORD size = sizeof(buf);
    // EM_GETLINE reads the buffer's size from its first WORD and adds no terminator, so the result
    // below is built from the returned length of 3.
    std::memcpy(buf, &size, sizeof(size));
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 3);
    EXPECT_EQ(std::string(buf, 3), "two");
    Press(VK_BACK);
    Press(VK_BACK);
    Press(VK_BACK);
    Press(VK_BACK); // the line break goes in one step
    EXPECT_STREQ(TextOf(e), "one");

    // Without ES_AUTOHSCROLL long lines wrap at the width.
    SetWindowText(e, "这是一段很长的中文备注，用来检查自动换行是否在控件的宽度处发生。");
    const LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 1);
    RECT fmt{};
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
    // Begins at 1 because the check looks back over the break. Each character of this text is
    // three bytes, so start - 3 is the last one of the line before: it must begin inside the right
    // edge, while the new line begins at the left one.
    for (int i = 1; i < lines; ++i)
    {
        const int start = static_cast<int>(SendMessage(e, EM_LINEINDEX, i, 0));
        EXPECT_EQ(PosOf(e, start).x, fmt.left) << "line " << i;
        EXPECT_LT(PosOf(e, start - 3).x, fmt.right);
    }
}

TEST_F(EditControl, AMultiLineEditKeepsItsScrollBarAndScrollsToTheCaret)
{
    HWND e = Notes("one", WS_VSCROLL);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & WS_VSCROLL); // shown, though one line fits
    ScrollBarLook look;
    GetScrollBarLook(e, SB_VERT, &look);
    EXPECT_TRUE(look.shown);
    EXPECT_FALSE(look.enabled);

    CString text;
    for (int i = 1; i <= 20; ++i)
        text.AppendFormat("line %d\r\n", i);
    SetWindowText(e, text);
    Press(VK_END, ModCtrl);
    si.fMask = SIF_ALL;
    GetScrollInfo(e, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 20); // 21 lines: the last one is empty
    // Scrolled to the bottom, the first visible line is the line count less the page: with a page
    // of 6, for example, 21 - 6 = 15.
    EXPECT_EQ(si.nPos, 21 - static_cast<int>(si.nPage));
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), si.nPos);
    GetScrollBarLook(e, SB_VERT, &look);
    EXPECT_TRUE(look.enabled);

    SendMessage(e, WM_VSCROLL, SB_TOP, 0); // the edit's own bar
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // SB_TOP moved the view but not the caret, which is still on the last line; bringing it into
    // view restores the earlier position.
    SendMessage(e, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), si.nPos);
}

TEST_F(EditControl, SelectionPositionsAreByteOffsetsOnCharacterBoundaries)
{
    HWND e = Field("你好ab"); // boundaries 0, 3, 6, 7, 8
    struct Case
    {
        int start, end;
        std::pair<int, int> want;
    };
    // Offsets inside a character go back to its start (4 to 3, 1 to 0), those past the end stop at
    // 8, and a reversed pair is put in order. As a WPARAM, -5 is a huge number: stopped at 8, with
    // 2 going back to 0, it selects everything.
    const Case cases[] = {
        {0, -1, {0, 8}}, {1, 4, {0, 3}}, {7, 100, {7, 8}}, {5, 1, {0, 3}}, {-5, 2, {0, 8}},
    };
    for (const Case& c : cases)
    {
        SendMessage(e, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Sel(e), c.want) << c.start << "," << c.end;
    }
    SendMessage(e, EM_SETSEL, 3, 6);
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0); // drops the selection, keeps the caret
    EXPECT_EQ(Sel(e), std::make_pair(6, 6));

    // Position to point and back again. Offset 8 is left out because no character stands there, as
    // the -1 below shows.
    for (int pos : {0, 3, 6, 7})
    {
        const POINT pt = PosOf(e, pos);
        const LRESULT hit = SendMessage(e, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x + 1, pt.y + 2));
        // The low word is the character's offset, the high word its line.
        EXPECT_EQ(LOWORD(hit), pos);
        EXPECT_EQ(HIWORD(hit), 0);
    }
    EXPECT_EQ(SendMessage(e, EM_POSFROMCHAR, 8, 0), -1);
    EXPECT_LT(PosOf(e, 3).x, PosOf(e, 6).x);
}

TEST_F(EditControl, ColoursComeFromTheParentAndTheTheme)
{
    m_logColors = true;
    HWND e = Field("x");
    InvalidateRect(e, nullptr, FALSE);
    EXPECT_EQ(Take(), Log{"CTLCOLOREDIT 101"});
    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    EXPECT_EQ(Take(), Log{"CTLCOLORSTATIC 101"}); // read-only asks as a static
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    EnableWindow(e, FALSE); // so does a disabled one (which loses the focus)
    // The focus leaves before the edit repaints, so EN_KILLFOCUS stands ahead of the colour
    // request.
    EXPECT_EQ(Take(), (Log{"Edit 101 EN_KILLFOCUS", "CTLCOLORSTATIC 101"}));
    EnableWindow(e, TRUE);
    m_logColors = false;

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    m_colorAnswer = red;
    InvalidateRect(e, nullptr, FALSE);
    // The point lies well to the right of the single "x", so it shows the background brush and not
    // the text.
    EXPECT_EQ(PixelAt(e, 150, 12), RGB(255, 0, 0));
    // The parent must stop answering with the brush before it is deleted, or the next paint would
    // use a dead handle.
    m_colorAnswer = nullptr;
    DeleteObject(red);

    // A new theme: the edit repaints in it on WM_SYSCOLORCHANGE.
    const int index = COLOR_WINDOW;
    const COLORREF green = RGB(0, 200, 0);
    SetSysColors(1, &index, &green);
    SendMessage(e, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(PixelAt(e, 150, 12), green);
    // The system colours outlive this edit. EXPECT lets the test run on after a mismatch, so the
    // reset is reached even then.
    ResetSysColors();
}

TEST_F(EditControl, TheContextMenuRunsTheEditsOwnCommands)
{
    HWND e = Field("hello world");
    // Opens the menu with a right click and queues the keys that answer it
    // before the menu's loop runs.
    auto menu = [&](std::initializer_list<UINT> keys)
    {
        const POINT at = ClientToScreenPoint(e, POINT{20, 10});
        MouseMove(at);
        MouseDown(at, MouseButton::Right);
        MouseUp(at, MouseButton::Right);
        for (UINT key : keys)
            PressKey(key);
        RunUntilIdle();
    };
    menu({'A'}); // Select All
    EXPECT_EQ(Sel(e), std::make_pair(0, 11));
    menu({'C'}); // Copy
    EXPECT_STREQ(Clipboard(), "hello world");
    // Drops the selection and puts the caret at the end; otherwise the paste would replace the
    // text with itself.
    Press(VK_END);
    menu({'P'}); // Paste
    EXPECT_STREQ(TextOf(e), "hello worldhello world");
    menu({'U'}); // Undo
    EXPECT_STREQ(TextOf(e), "hello world");
    SendMessage(e, EM_SETSEL, 0, 6);
    menu({'D'}); // Delete
    EXPECT_STREQ(TextOf(e), "world");
    // The grayed item does not answer its letter, so Escape is needed to end the menu's loop.
    menu({'T', VK_ESCAPE}); // Cut: nothing selected, so it is grayed and the menu stays
    EXPECT_STREQ(TextOf(e), "world");

    // The keyboard's menu comes at the caret.
    PressKey(VK_F10, ModShift);
    PressKey('A');
    RunUntilIdle();
    EXPECT_EQ(Sel(e), std::make_pair(0, 5));

    // What would change a read-only edit, or copy a password, is grayed.
    auto enabled = [](HWND h)
    {
        std::string on;
        // One digit for each item with an id, in menu order; entries with id 0 are passed over.
        for (const EditMenuItem& item : EditMenuItems(h))
            if (item.id) on += item.enabled ? '1' : '0';
        return on;
    };
    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    // "world" is still selected as a whole, so Copy is on, while Select All is off; below, with
    // two characters selected, it is on.
    EXPECT_EQ(enabled(e), "001000"); // Undo Cut Copy Paste Delete SelectAll
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    SendMessage(e, EM_SETPASSWORDCHAR, '*', 0);
    SendMessage(e, EM_SETSEL, 0, 2);
    // Undo, Paste, Delete and Select All stay on for a password; Cut and Copy go off although
    // there is a selection.
    EXPECT_EQ(enabled(e), "100111");
    for (const std::string& heard : Take()) // the parent hears the changes, not the menu
        EXPECT_EQ(heard.rfind("Edit 101 EN_", 0), 0u) << heard;
}
