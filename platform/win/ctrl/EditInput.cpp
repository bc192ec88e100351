// The edit control's input: keys and typed characters, selecting with the
// mouse, the clipboard, undo, and what every change goes through (the
// limit, line breaks, ES_NUMBER, read-only, the notifications).
#include "platform/base/CodePage.h"
#include "platform/win/ctrl/EditInternal.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>

namespace ctrl
{

namespace
{

// Line breaks of inserted text: every break becomes "\r\n" in a multi-line
// edit; a single-line edit takes the text up to the first one.
CString ShapeLineBreaks(const CString& s, bool multiLine)
{
    if (!multiLine)
    {
        const int cut = s.FindOneOf("\r\n");
        return cut < 0 ? s : s.Left(cut);
    }
    CString out;
    for (int i = 0; i < s.GetLength(); ++i)
    {
        const char c = s[i];
        if (c == '\r' || c == '\n')
        {
            out += "\r\n";
            // Skips the "\n" of a pair so that it does not count as a second break: "a\r\nb\nc"
            // becomes "a\r\nb\r\nc".
            if (c == '\r' && i + 1 < s.GetLength() && s[i + 1] == '\n') ++i;
        }
        else
        {
            out += c;
        }
    }
    return out;
}

// An empty string passes, so replacing a selection with nothing is not refused in an ES_NUMBER
// edit. Bytes of a multi-byte UTF-8 character fail.
bool AllDigits(const CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

void Refuse()
{
    MessageBeep(0xFFFFFFFF);
}

// Moves the caret (extending the selection with extend) and keeps the
// column for Up and Down only when keepColumn.
void MoveCaret(EditState& st, int pos, bool extend, bool keepColumn = false)
{
    // Without extend both ends go to pos, which drops the selection; with it the anchor stays and
    // only the caret end moves.
    st.text.Select(extend ? st.text.Anchor() : pos, pos);
    // -1 means no column is kept; the next vertical move then measures one afresh.
    if (!keepColumn) st.desiredX = -1;
    AfterMove(st);
}

// The position one line up or down at the kept column.
int VerticalTarget(EditState& st, int lines)
{
    const POINT at = PosFromChar(st, st.text.Caret());
    // The column is kept with the horizontal scroll added, so it stays right when the view scrolls
    // between two moves: x 30 at offset 100 is kept as 130.
    if (st.desiredX < 0) st.desiredX = at.x + st.xOffset;
    const int line = LineOf(st, st.text.Caret()) + lines;
    // Above the first line the caret goes to the start of the text, below the last to its end.
    if (line < 0) return 0;
    if (line >= static_cast<int>(st.lines.size())) return st.text.Length();
    const RECT fmt = FormatRect(st);
    // A point on the target line, in the current scroll.
    const POINT pt{st.desiredX - st.xOffset,
                   fmt.top + (line - st.firstLine) * st.metrics.height + 1};
    return CharFromPoint(st, pt);
}

int LineStart(EditState& st, int pos)
{
    return st.lines[static_cast<size_t>(LineOf(st, pos))].start;
}

int LineEnd(EditState& st, int pos)
{
    const EditLine& line = st.lines[static_cast<size_t>(LineOf(st, pos))];
    // A wrapped line ends before the blank it was broken after, so the
    // caret stays on it.
    if (line.end == line.next && line.end < st.text.Length() && line.end > line.start)
        return st.text.Prev(line.end);
    return line.end;
}

// Deletes by selecting the range and replacing it with nothing. True means the text changed, not
// that the window still exists: AfterChange notifies the parent, so callers must not use st
// afterwards.
bool DeleteRange(EditState& st, int from, int to)
{
    if (from == to) return false;
    st.text.Select(from, to, false);
    st.text.Replace(CString(), CEditText::Change::Deleting);
    st.modified = true;
    AfterChange(st);
    return true;
}

} // namespace

// One code point as UTF-8, so U+00E9 gives the bytes C3 A9. The range is not checked here; OnChar
// drops values above 0x10FFFF first.
CString Utf8Of(unsigned int cp)
{
    std::string s;
    AppendUtf8(s, static_cast<char32_t>(cp));
    return CString(std::move(s));
}

bool InsertText(EditState& st, CString s, CEditText::Change change, Source source)
{
    // Done before the limit is counted, since a lone "\n" grows by a byte here.
    s = ShapeLineBreaks(s, IsMultiLine(st));
    // Refuses the whole text, not just the offending characters: "12a" inserts nothing. Text set
    // by the program is exempt.
    if (source != Source::Program && (StyleOf(st) & ES_NUMBER) && !AllDigits(s))
    {
        Refuse();
        return false;
    }
    // The selection is about to be replaced, so its bytes are free again: 10 bytes with 4 selected
    // and a limit of 8 leave room for 2.
    const int used = GbkByteLength(st.text.Text()) - GbkByteLength(st.text.Selected());
    // A text already over a lowered limit leaves no room rather than a negative one.
    const int room = std::max(0, st.limit - used);
    bool cut = false;
    if (GbkByteLength(s) > room)
    {
        s = CutToGbkBytes(s, room);
        cut = true;
    }
    HWND hWnd = st.hwnd;
    // Nothing fits, so leave before Replace; otherwise the empty remainder would delete the
    // selection.
    if (cut && s.IsEmpty())
    {
        NotifyParent(hWnd, EN_MAXTEXT);
        return false;
    }
    if (s.IsEmpty() && !st.text.HasSelection()) return false;
    // Kept for the rollback below, because whether the text overflows is known only once it has
    // been laid out.
    const CEditText before = st.text;
    st.text.Replace(s, change);
    Relayout(st);
    if (Overflows(st))
    {
        st.text = before;
        Relayout(st);
        NotifyParent(hWnd, EN_MAXTEXT);
        return false;
    }
    // Set before the parent is notified, so a handler that asks already sees the change.
    st.modified = true;
    if (cut)
    {
        NotifyParent(hWnd, EN_MAXTEXT);
        // The parent may destroy the edit while handling EN_MAXTEXT, and st goes with it; hence
        // the handle copied earlier. The text was changed, so the answer is still true.
        if (!EditOf(hWnd)) return true;
    }
    AfterChange(st);
    return true;
}

// Brings layout, scroll, caret and parent up to date after an edit. Returns false when a
// notification handler destroyed the window; st must not be used then.
bool AfterChange(EditState& st)
{
    HWND hWnd = st.hwnd;
    st.desiredX = -1;
    // The order matters: scrolling needs the new lines, and the scroll bars and caret need the new
    // scroll position.
    Relayout(st);
    ScrollToCaret(st);
    UpdateScrollBars(st);
    UpdateCaret(st);
    InvalidateRect(hWnd, nullptr, FALSE);
    // The notifications come last, so a parent that queries the edit finds it consistent.
    NotifyParent(hWnd, EN_UPDATE);
    if (!IsWindow(hWnd)) return false;
    NotifyParent(hWnd, EN_CHANGE);
    return IsWindow(hWnd) != FALSE;
}

// The text is unchanged, so there is no relayout and no notification. desiredX is left to the
// caller, which may be keeping the column.
void AfterMove(EditState& st)
{
    ScrollToCaret(st);
    UpdateScrollBars(st);
    UpdateCaret(st);
    InvalidateRect(st.hwnd, nullptr, FALSE);
}

void OnKeyDown(EditState& st, UINT vk)
{
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool multi = IsMultiLine(st);
    CEditText& t = st.text;
    switch (vk)
    {
    case VK_LEFT:
    case VK_UP:
        // In a single-line edit Up acts as Left. A plain Left with 3 to 7 selected only collapses
        // the selection to 3; Right collapses it to 7.
        if (vk == VK_UP && multi)
            MoveCaret(st, VerticalTarget(st, -1), shift, true);
        else if (!shift && !ctrl && t.HasSelection())
            MoveCaret(st, t.SelStart(), false);
        else
            MoveCaret(st, ctrl ? t.WordLeft(t.Caret()) : t.Prev(t.Caret()), shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (vk == VK_DOWN && multi)
            MoveCaret(st, VerticalTarget(st, 1), shift, true);
        else if (!shift && !ctrl && t.HasSelection())
            MoveCaret(st, t.SelEnd(), false);
        else
            MoveCaret(st, ctrl ? t.WordRight(t.Caret()) : t.Next(t.Caret()), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // A page is as many lines as are visible; a single-line edit ignores both keys.
        if (multi)
            MoveCaret(st, VerticalTarget(st, (vk == VK_PRIOR ? -1 : 1) * VisibleLines(st)), shift,
                      true);
        break;
    case VK_HOME:
        MoveCaret(st, ctrl || !multi ? 0 : LineStart(st, t.Caret()), shift);
        break;
    case VK_END:
        MoveCaret(st, ctrl || !multi ? t.Length() : LineEnd(st, t.Caret()), shift);
        break;
    case VK_DELETE:
        // Shift+Delete cuts, and Cut makes its own read-only check, without the beep.
        if (shift)
            Cut(st);
        else if (IsReadOnly(st))
            Refuse();
        else if (t.HasSelection())
            DeleteRange(st, t.SelStart(), t.SelEnd());
        else
            DeleteRange(st, t.Caret(), t.Next(t.Caret()));
        break;
    case VK_INSERT:
        if (ctrl)
            Copy(st);
        else if (shift)
            Paste(st);
        break;
    default:
        break;
    }
}

void OnChar(EditState& st, UINT cp)
{
    CEditText& t = st.text;
    // Ctrl with a letter arrives as the letter's place in the alphabet: V, the 22nd, is 0x16.
    switch (cp)
    {
    case 0x01: // Ctrl+A
        t.Select(0, t.Length());
        AfterMove(st);
        return;
    case 0x03: // Ctrl+C
        Copy(st);
        return;
    case 0x16: // Ctrl+V
        Paste(st);
        return;
    case 0x18: // Ctrl+X
        Cut(st);
        return;
    case 0x1A: // Ctrl+Z
        if (IsReadOnly(st))
            Refuse();
        else
            Undo(st);
        return;
    case '\b':
        if (IsReadOnly(st))
            Refuse();
        else if (t.HasSelection())
            DeleteRange(st, t.SelStart(), t.SelEnd());
        else
            DeleteRange(st, t.Prev(t.Caret()), t.Caret());
        return;
    case '\r':
    case '\n':
    case '\t':
        // Tested before read-only, so Enter and Tab in a single-line edit do nothing and make no
        // sound.
        if (!IsMultiLine(st)) return;
        if (IsReadOnly(st))
            Refuse();
        else
            InsertText(st, cp == '\t' ? CString("\t") : CString("\r\n"), CEditText::Change::Typing,
                       Source::Keyboard);
        return;
    default:
        break;
    }
    // Drops the remaining control characters, such as Escape (0x1B), before the read-only check,
    // so they do not beep either.
    if (cp < 0x20 || cp == 0x7F || cp > 0x10FFFF) return;
    if (IsReadOnly(st))
    {
        Refuse();
        return;
    }
    InsertText(st, Utf8Of(cp), CEditText::Change::Typing, Source::Keyboard);
}

void OnMouse(EditState& st, UINT msg, WPARAM wParam, POINT pt)
{
    HWND hWnd = st.hwnd;
    switch (msg)
    {
    case WM_LBUTTONDOWN:
    {
        if (GetFocus() != hWnd)
        {
            SetFocus(hWnd);
            // Focus handlers run inside SetFocus and may destroy this edit, so st is looked up
            // again before use.
            if (!EditOf(hWnd)) return;
        }
        const int pos = CharFromPoint(st, pt);
        MoveCaret(st, pos, (wParam & MK_SHIFT) != 0);
        st.selecting = true;
        // With the capture, moves and the button's release arrive even outside the window.
        SetCapture(hWnd);
        return;
    }
    case WM_LBUTTONDBLCLK:
    {
        int start = 0, end = 0;
        st.text.WordAt(CharFromPoint(st, pt), start, end);
        st.text.Select(start, end);
        st.desiredX = -1;
        AfterMove(st);
        return;
    }
    case WM_MOUSEMOVE:
        // TrackMouseEvent reports one leave per request, so it is asked for only when the pointer
        // enters.
        if (!st.hot)
        {
            st.hot = true;
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hWnd, 0};
            TrackMouseEvent(&tme);
            RedrawFrame(st);
        }
        // The capture is checked too, because another window may have taken it during the drag.
        if (st.selecting && GetCapture() == hWnd)
        {
            // Dragging past an edge scrolls the text along.
            const RECT fmt = FormatRect(st);
            if (IsMultiLine(st) && pt.y < fmt.top) ScrollBy(st, -1, 0);
            if (IsMultiLine(st) && pt.y >= fmt.bottom) ScrollBy(st, 1, 0);
            MoveCaret(st, CharFromPoint(st, pt), true);
        }
        return;
    case WM_LBUTTONUP:
        if (st.selecting && GetCapture() == hWnd) ReleaseCapture();
        st.selecting = false;
        return;
    default:
        return;
    }
}

BOOL Copy(EditState& st)
{
    // A password never leaves the edit.
    if (ShownPasswordChar(st) || !st.text.HasSelection()) return FALSE;
    return PutClipboardText(st.hwnd, st.text.Selected());
}

BOOL Cut(EditState& st)
{
    if (IsReadOnly(st) || ShownPasswordChar(st) || !st.text.HasSelection()) return FALSE;
    // If the clipboard does not take the text, nothing is deleted and so nothing is lost.
    if (!Copy(st)) return FALSE;
    return DeleteRange(st, st.text.SelStart(), st.text.SelEnd());
}

BOOL Paste(EditState& st)
{
    if (IsReadOnly(st))
    {
        Refuse();
        return FALSE;
    }
    CString s;
    if (!TakeClipboardText(st.hwnd, s)) return FALSE;
    // As clipboard text it goes through the same line break, ES_NUMBER and limit rules as typing.
    return InsertText(st, s, CEditText::Change::Other, Source::Clipboard);
}

// Unlike Cut this works with a password character, since nothing reaches the clipboard.
BOOL Clear(EditState& st)
{
    if (IsReadOnly(st) || !st.text.HasSelection()) return FALSE;
    return DeleteRange(st, st.text.SelStart(), st.text.SelEnd());
}

// Does not check read-only itself; OnChar does so before calling.
BOOL Undo(EditState& st)
{
    if (!st.text.CanUndo()) return FALSE;
    st.text.Undo();
    // Undoing counts as a change too, even when it brings back the text the edit started with.
    st.modified = true;
    AfterChange(st);
    return TRUE;
}

} // namespace ctrl
