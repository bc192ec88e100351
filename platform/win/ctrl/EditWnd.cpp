// The "Edit" window procedure: creation, the EM_* messages, text, font,
// focus, painting and scrolling messages.
#include "platform/base/CodePage.h"
#include "platform/win/ctrl/ControlProcs.h"
#include "platform/win/ctrl/EditInternal.h"
#include "platform/win/ctrl/EditMenu.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>

namespace ctrl
{

// Answers the messages of an edit control, from creation and text to focus, painting and
// scrolling. EditWndProc hands each message to StatefulProc together with MakeState, which builds
// the per-window EditState, and HandleEdit, which dispatches on the message. Helpers read or
// change that shared state, and changes that can move text end in Refresh, which rebuilds the
// layout before anything that depends on it. Calls that reach the parent can run foreign code, so
// some cases look the state up again through EditOf before going on.
EditState* EditOf(HWND hWnd)
{
    return static_cast<EditState*>(StateOf(hWnd));
}

// The style is read from the window on each call and not cached in EditState, so a change made
// through SetWindowLong takes effect at the next test.
DWORD StyleOf(const EditState& st)
{
    return static_cast<DWORD>(GetWindowLong(st.hwnd, GWL_STYLE));
}

bool IsMultiLine(const EditState& st)
{
    return (StyleOf(st) & ES_MULTILINE) != 0;
}

bool IsReadOnly(const EditState& st)
{
    return (StyleOf(st) & ES_READONLY) != 0;
}

// Zero means the real text is shown. ES_PASSWORD counts only on a single-line edit, and the
// default character stands in when the style is set but no character was stored.
unsigned int ShownPasswordChar(const EditState& st)
{
    if (!(StyleOf(st) & ES_PASSWORD) || IsMultiLine(st)) return 0;
    return st.passwordChar ? st.passwordChar : kDefaultPasswordChar;
}

namespace
{

// The order matters: scrolling needs the new lines, the scroll bars need the new scroll position,
// and the caret is placed once both are settled. The erase flag is FALSE because painting covers
// the whole client area.
void Refresh(EditState& st)
{
    Relayout(st);
    ScrollToCaret(st);
    UpdateScrollBars(st);
    UpdateCaret(st);
    InvalidateRect(st.hwnd, nullptr, FALSE);
}

void SetStyleBit(EditState& st, DWORD bit, bool on)
{
    const DWORD style = StyleOf(st);
    const DWORD changed = on ? style | bit : style & ~bit;
    // Writing the style brings a WM_STYLECHANGED, which HandleEdit answers with a full Refresh, so
    // an unchanged style is not written.
    if (changed != style) SetWindowLong(st.hwnd, GWL_STYLE, static_cast<LONG>(changed));
}

LRESULT SetText(EditState& st, LPCSTR text)
{
    // A null pointer clears the text. Scroll offsets go back to zero before AfterChange, since the
    // old ones belong to the old text.
    st.text.SetText(text ? text : "");
    st.modified = false;
    st.firstLine = 0;
    st.xOffset = 0;
    AfterChange(st);
    return TRUE;
}

LRESULT CopyText(const EditState& st, WPARAM cchMax, LPSTR buffer)
{
    if (!buffer || cchMax == 0) return 0;
    // One byte is kept for the terminating zero, and a character that does not fit whole is
    // dropped: with room for 5, "abcé" takes 3 + 2 bytes, so "abc" is copied and 3 is returned.
    const CString cut = Utf8CutBytes(st.text.Text(), static_cast<int>(cchMax) - 1);
    std::memcpy(buffer, cut.GetString(), static_cast<size_t>(cut.GetLength()) + 1);
    return cut.GetLength();
}

LRESULT GetSel(const EditState& st, WPARAM wParam, LPARAM lParam)
{
    const int start = st.text.SelStart(), end = st.text.SelEnd();
    if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = static_cast<DWORD>(start);
    if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = static_cast<DWORD>(end);
    // The return value has only 16 bits for each end, so larger positions are capped there while
    // the two optional pointers receive them in full. A start of 70000 is returned as 65535 but
    // stored as 70000.
    return MAKELRESULT(std::min(start, 0xFFFF), std::min(end, 0xFFFF));
}

// EM_SETSEL: (0, -1) selects everything, a start of -1 drops the
// selection; the start is the anchor, the end the caret.
void SetSel(EditState& st, int start, int end)
{
    const int len = st.text.Length();
    if (start == -1)
    {
        st.text.Select(st.text.Caret(), st.text.Caret());
    }
    else
    {
        // Any negative or too large end means the end of the text, and start values below -1 are
        // treated likewise. With 10 bytes of text, (0, -1) selects 0 to 10 and (4, 50) selects 4
        // to 10. The start may lie after the end, which puts the caret before the anchor.
        if (end < 0 || end > len) end = len;
        if (start < 0 || start > len) start = len;
        st.text.Select(start, end);
    }
    st.desiredX = -1;
    UpdateCaret(st);
    InvalidateRect(st.hwnd, nullptr, FALSE);
}

int LineFromChar(EditState& st, int pos)
{
    // A negative position asks for the line where the selection starts.
    if (pos < 0) pos = st.text.SelStart();
    return LineOf(st, st.text.Snap(pos));
}

LRESULT LineIndex(EditState& st, int line)
{
    // A negative line means the one holding the caret; a line past the last gives -1.
    if (line < 0) line = LineOf(st, st.text.Caret());
    if (line >= static_cast<int>(st.lines.size())) return -1;
    return st.lines[static_cast<size_t>(line)].start;
}

LRESULT LineLength(EditState& st, int pos)
{
    if (pos >= 0)
    {
        // Snap runs first so that the lookup uses a position the text accepts, and LineOf must
        // return an index that exists in st.lines.
        const EditLine& line = st.lines[static_cast<size_t>(LineOf(st, st.text.Snap(pos)))];
        return line.end - line.start;
    }
    // -1: what is not selected on the lines the selection touches.
    const EditLine& first = st.lines[static_cast<size_t>(LineOf(st, st.text.SelStart()))];
    const EditLine& last = st.lines[static_cast<size_t>(LineOf(st, st.text.SelEnd()))];
    // Counts what lies before the selection on its first line and after it on its last. On a line
    // from 0 to 8 with 2 to 5 selected this is 2 + 3 = 5. The max covers a selection that ends
    // beyond the line's own end.
    return (st.text.SelStart() - first.start) + std::max(0, last.end - st.text.SelEnd());
}

// EM_GETLINE: the first WORD of the buffer holds its size; the line is
// copied without a terminating zero and never cut inside a character.
LRESULT GetLine(EditState& st, int index, LPSTR buffer)
{
    if (!buffer || index < 0 || index >= static_cast<int>(st.lines.size())) return 0;
    WORD size = 0;
    // The size must be read before the text overwrites the same bytes. Copying it out avoids
    // relying on the buffer being aligned for a WORD.
    std::memcpy(&size, buffer, sizeof(size));
    const EditLine& line = st.lines[static_cast<size_t>(index)];
    const CString text = Utf8CutBytes(st.text.Text().Mid(line.start, line.end - line.start), size);
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(text.GetLength()));
    return text.GetLength();
}

LRESULT PosFromCharMessage(EditState& st, int pos)
{
    // The position just after the last character is refused too, so an empty text answers -1 for
    // every position.
    if (pos < 0 || pos >= st.text.Length()) return -1;
    const POINT pt = PosFromChar(st, st.text.Snap(pos));
    // Each coordinate keeps its low 16 bits, so a point scrolled out to -5 travels as 0xFFFB and
    // must be read back as a signed value.
    return MAKELRESULT(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

LRESULT CharFromPosMessage(EditState& st, LPARAM lParam)
{
    int line = 0;
    const int pos = CharFromPoint(st, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &line);
    return MAKELRESULT(static_cast<WORD>(std::min(pos, 0xFFFF)),
                       static_cast<WORD>(IsMultiLine(st) ? line : 0));
}

UINT DialogCode(const EditState& st, const MSG* msg)
{
    // Without DLGC_WANTALLKEYS the dialog keeps Tab, Enter and Escape for itself, which is what a
    // single-line edit wants.
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!IsMultiLine(st)) return code;
    // Enter belongs to the dialog's default button unless ES_WANTRETURN.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
        !(StyleOf(st) & ES_WANTRETURN))
        return code;
    return code | DLGC_WANTALLKEYS;
}

void OnFocus(EditState& st, bool gained)
{
    HWND hWnd = st.hwnd;
    if (gained)
    {
        // The caret takes its height from the current font, so WM_SETFONT calls this again for a
        // focused edit.
        CreateCaret(hWnd, nullptr, 1, st.metrics.height);
        UpdateCaret(st);
        ShowCaret(hWnd);
    }
    else
    {
        DestroyCaret();
        // Losing the focus also ends a mouse selection in progress.
        st.selecting = false;
    }
    InvalidateRect(hWnd, nullptr, FALSE);
    RedrawFrame(st);
    NotifyParent(hWnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

// The keyboard's context menu comes at the caret.
POINT ContextMenuPoint(EditState& st, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Only both coordinates at -1 mark the keyboard; a real point such as (-1, 40) on a screen to
    // the left is kept.
    if (pt.x != -1 || pt.y != -1) return pt;
    pt = PosFromChar(st, st.text.Caret());
    // One line height down puts the menu below the caret's line instead of over it. The point is
    // still in client coordinates until the next step.
    pt.y += st.metrics.height;
    ClientToScreen(st.hwnd, &pt);
    return pt;
}

EditState* MakeState(HWND hWnd, const CREATESTRUCT* cs)
{
    auto* st = new EditState(hWnd);
    // A null font makes SetFont choose the default, so metrics are there before the first layout,
    // which WM_CREATE starts through Refresh.
    SetFont(*st, nullptr);
    if (cs && cs->lpszName) st->text.SetText(cs->lpszName);
    return st;
}

LRESULT HandleEdit(HWND hWnd, EditState& st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        Refresh(st);
        return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
        Refresh(st);
        return 0;
    case WM_SETTEXT:
        return SetText(st, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return CopyText(st, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return st.text.Length();
    case WM_SETFONT:
        SetFont(st, reinterpret_cast<HFONT>(wParam));
        if (GetFocus() == hWnd) OnFocus(st, true);
        Refresh(st);
        // Refresh has marked the window for painting; a zero lParam asks for no redraw, so that is
        // taken back.
        if (!lParam) ValidateRect(hWnd, nullptr);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(st.font);
    case WM_PAINT:
        Paint(st);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills everything
    case WM_NCPAINT:
        // The default handling goes first so that the control's own frame is drawn over it.
        DefWindowProc(hWnd, msg, wParam, lParam);
        PaintFrame(st);
        return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
        InvalidateRect(hWnd, nullptr, FALSE);
        RedrawFrame(st);
        return 0;
    case WM_SETFOCUS:
        OnFocus(st, true);
        return 0;
    case WM_KILLFOCUS:
        OnFocus(st, false);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(st, reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        OnKeyDown(st, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(st, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        OnMouse(st, msg, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        st.hot = false;
        RedrawFrame(st);
        return 0;
    case WM_CAPTURECHANGED:
        st.selecting = false;
        return 0;
    case WM_CONTEXTMENU:
    {
        // The edit's own menu; the parent does not see the message.
        if (GetFocus() != hWnd) SetFocus(hWnd);
        // Taking the focus notifies the parent, which may destroy this window in response; st must
        // not be touched once the state is gone.
        if (!EditOf(hWnd)) return 0;
        const POINT at = ContextMenuPoint(st, lParam);
        // The menu runs its own message loop, so the command is carried out by window handle and
        // not through st.
        RunEditMenuCommand(hWnd, TrackEditContextMenu(hWnd, at));
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (!IsMultiLine(st)) return DefWindowProc(hWnd, msg, wParam, lParam);
        // A positive delta turns the wheel away from the user and scrolls up, hence the sign. One
        // notch of 120 gives -3 lines, and -240 gives 6.
        ScrollBy(st, -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3, 0);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    {
        const int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
        int thumb = HIWORD(wParam);
        if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)
        {
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            // The message carries only 16 bits of thumb position, so the full value is asked for.
            // If that fails, the short one is used.
            if (GetScrollInfo(hWnd, bar, &si)) thumb = si.nTrackPos;
        }
        Scroll(st, bar, LOWORD(wParam), thumb);
        return 0;
    }
    case WM_CUT:
        return Cut(st);
    case WM_COPY:
        return Copy(st);
    case WM_PASTE:
        return Paste(st);
    case WM_CLEAR:
        return Clear(st);
    case WM_UNDO:
    case EM_UNDO:
        return Undo(st);
    case EM_CANUNDO:
        return st.text.CanUndo();
    case EM_EMPTYUNDOBUFFER:
        st.text.EmptyUndo();
        return 0;
    case EM_GETSEL:
        return GetSel(st, wParam, lParam);
    case EM_SETSEL:
        SetSel(st, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case EM_REPLACESEL:
        InsertText(st, reinterpret_cast<LPCSTR>(lParam), CEditText::Change::Other, Source::Program);
        // A zero wParam means the change cannot be undone, which empties the whole undo buffer.
        // The state is fetched again because inserting may notify the parent, and the window may
        // be gone by then.
        if (EditState* still = EditOf(hWnd); still && !wParam) still->text.EmptyUndo();
        return 0;
    case EM_SCROLLCARET:
        ScrollToCaret(st);
        UpdateScrollBars(st);
        UpdateCaret(st);
        InvalidateRect(hWnd, nullptr, FALSE);
        return TRUE;
    case EM_LIMITTEXT:
        // Zero stands for the largest limit, and larger requests are capped to it. Text already
        // longer than the new limit is not cut here.
        st.limit =
            wParam == 0 ? kMaxEditLimit : static_cast<int>(std::min<WPARAM>(wParam, kMaxEditLimit));
        return 0;
    case EM_GETLIMITTEXT:
        return st.limit;
    case EM_GETMODIFY:
        return st.modified;
    case EM_SETMODIFY:
        st.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        SetStyleBit(st, ES_READONLY, wParam != 0);
        InvalidateRect(hWnd, nullptr, FALSE);
        RedrawFrame(st);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        // Stored before the style bit changes, so that a layout set off by the style change
        // already uses the new character. Zero turns the password display off.
        st.passwordChar = static_cast<unsigned int>(wParam);
        SetStyleBit(st, ES_PASSWORD, wParam != 0);
        Refresh(st);
        return 0;
    case EM_GETPASSWORDCHAR:
        return ShownPasswordChar(st);
    case EM_SETMARGINS:
        // Only the sides named in wParam change. A stored -1 means the margin follows the font.
        if (wParam & EC_LEFTMARGIN)
            st.leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? -1 : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN)
            st.rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? -1 : HIWORD(lParam);
        Refresh(st);
        return 0;
    case EM_GETMARGINS:
    {
        const RECT fmt = FormatRect(st);
        RECT client{};
        GetClientRect(hWnd, &client);
        // Measured from the formatting rectangle, so a margin that follows the font is reported in
        // pixels and not as -1.
        return MAKELRESULT(fmt.left - client.left, client.right - fmt.right);
    }
    case EM_GETRECT:
        if (auto* rc = reinterpret_cast<RECT*>(lParam)) *rc = FormatRect(st);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(st.lines.size());
    case EM_LINEINDEX:
        return LineIndex(st, static_cast<int>(wParam));
    case EM_LINELENGTH:
        return LineLength(st, static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
        return LineFromChar(st, static_cast<int>(wParam));
    case EM_GETLINE:
        return GetLine(st, static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case EM_GETFIRSTVISIBLELINE:
        // A single-line edit has no first line to report and gives the first character at the left
        // edge instead.
        return IsMultiLine(st) ? st.firstLine : CharFromPoint(st, POINT{FormatRect(st).left, 0});
    case EM_LINESCROLL:
        // The horizontal amount comes in characters and is turned into pixels: 5 characters at an
        // average width of 7 scroll by 35.
        ScrollBy(st, static_cast<int>(lParam), static_cast<int>(wParam) * st.metrics.aveWidth);
        return IsMultiLine(st);
    case EM_SCROLL:
    {
        const int moved = Scroll(st, SB_VERT, static_cast<UINT>(wParam), 0);
        // The low word holds the lines moved, as a signed 16-bit value, so 3 lines up come back as
        // 0xFFFD.
        return MAKELRESULT(static_cast<WORD>(moved), TRUE);
    }
    case EM_POSFROMCHAR:
        return PosFromCharMessage(st, static_cast<int>(wParam));
    case EM_CHARFROMPOS:
        return CharFromPosMessage(st, lParam);
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK EditWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<EditState>(hWnd, msg, wParam, lParam, MakeState, HandleEdit);
}

} // namespace ctrl
