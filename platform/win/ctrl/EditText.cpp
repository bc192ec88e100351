// The edit control's text, selection, word moves and undo.
#include "platform/win/ctrl/EditText.h"

#include <algorithm>
#include <utility>

namespace
{

// Holds the UTF-8 text with its anchor and caret as byte offsets, and changes it in one place,
// Replace. Incoming positions pass through Snap, which Next and Prev build on; the word moves then
// step with those two and compare the kinds of neighbouring code points. Replace also decides
// whether a change joins the running undo step, from the last change's kind and where it left the
// caret. Select, SetText and Undo end such a run.
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Blanks, punctuation and word characters: a word move stops where the
// kind changes. Chinese characters count as word characters.
enum class CharKind
{
    Blank,
    Punctuation,
    Word
};

CharKind KindOf(unsigned int cp)
{
    if (cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == 0x3000) return CharKind::Blank;
    if (cp < 0x80)
    {
        const bool alnum = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') ||
                           (cp >= 'a' && cp <= 'z') || cp == '_';
        return alnum ? CharKind::Word : CharKind::Punctuation;
    }
    // CJK symbols and punctuation, full-width punctuation.
    if ((cp >= 0x3001 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF0F) ||
        (cp >= 0xFF1A && cp <= 0xFF20) || (cp >= 0xFF3B && cp <= 0xFF40) ||
        (cp >= 0xFF5B && cp <= 0xFF65))
        return CharKind::Punctuation;
    return CharKind::Word;
}

} // namespace

int CEditText::BreakAt(int pos) const
{
    if (pos < 0 || pos >= Length()) return 0;
    const char c = m_text[pos];
    if (c == '\r') return pos + 1 < Length() && m_text[pos + 1] == '\n' ? 2 : 1;
    return c == '\n' ? 1 : 0;
}

int CEditText::Snap(int pos) const
{
    pos = std::clamp(pos, 0, Length());
    const auto* p = reinterpret_cast<const unsigned char*>(m_text.GetString());
    while (pos > 0 && pos < Length() && IsContinuation(p[pos]))
        --pos;
    // An offset between the two halves of a break moves back to the '\r', so no edit can split the
    // pair.
    if (pos > 0 && pos < Length() && p[pos] == '\n' && p[pos - 1] == '\r') --pos;
    return pos;
}

int CEditText::Next(int pos) const
{
    pos = Snap(pos);
    if (pos >= Length()) return Length();
    if (const int br = BreakAt(pos)) return pos + br;
    const auto* p = reinterpret_cast<const unsigned char*>(m_text.GetString());
    ++pos;
    while (pos < Length() && IsContinuation(p[pos]))
        ++pos;
    return pos;
}

int CEditText::Prev(int pos) const
{
    pos = Snap(pos);
    if (pos <= 0) return 0;
    // One byte back may land inside a character or a "\r\n"; Snap finishes the step. In "a\r\n", 3
    // becomes 2, then 1.
    return Snap(pos - 1);
}

unsigned int CEditText::CodePointAt(int pos) const
{
    if (pos < 0 || pos >= Length()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(m_text.GetString()) + pos;
    const unsigned char c = p[0];
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    // A stray or cut-off sequence yields its first byte as the value, so callers get a result and
    // no byte past the end is read.
    if (extra < 0 || pos + extra >= Length()) return c;
    // The mask keeps the payload bits of the lead byte. For E4 B8 AD, extra is 2: 0xE4 & 0x0F is
    // 4, then 0x138, then 0x4E2D.
    unsigned int cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i)
    {
        if (!IsContinuation(p[i])) return c;
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    return cp;
}

int CEditText::WordRight(int pos) const
{
    pos = Snap(pos);
    if (pos >= Length()) return Length();
    const CharKind kind = KindOf(CodePointAt(pos));
    if (kind != CharKind::Blank)
        while (pos < Length() && KindOf(CodePointAt(pos)) == kind)
            pos = Next(pos);
    // In "foo, bar" a move from 0 stops at 3, before the comma; the next passes the comma and the
    // blank to 5.
    while (pos < Length() && KindOf(CodePointAt(pos)) == CharKind::Blank)
        pos = Next(pos);
    return pos;
}

int CEditText::WordLeft(int pos) const
{
    pos = Snap(pos);
    while (pos > 0 && KindOf(CodePointAt(Prev(pos))) == CharKind::Blank)
        pos = Prev(pos);
    if (pos == 0) return 0;
    const CharKind kind = KindOf(CodePointAt(Prev(pos)));
    while (pos > 0 && KindOf(CodePointAt(Prev(pos))) == kind)
        pos = Prev(pos);
    return pos;
}

void CEditText::WordAt(int pos, int& start, int& end) const
{
    pos = Snap(pos);
    // At the end of the text (or of a line) the word before is meant.
    if (pos > 0 && (pos >= Length() || BreakAt(pos))) pos = Prev(pos);
    start = end = pos;
    if (pos >= Length()) return;
    const CharKind kind = KindOf(CodePointAt(pos));
    while (start > 0 && KindOf(CodePointAt(Prev(start))) == kind && !BreakAt(Prev(start)))
        start = Prev(start);
    while (end < Length() && KindOf(CodePointAt(end)) == kind && !BreakAt(end))
        end = Next(end);
    // Both ends still meet when pos is on a line break with no blank before it; the break is then
    // taken whole.
    if (end == start) end = Next(start);
}

CString CEditText::Selected() const
{
    return m_text.Mid(SelStart(), SelEnd() - SelStart());
}

void CEditText::Select(int anchor, int caret, bool endsRun)
{
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
    if (endsRun) m_run = Change::Other;
}

void CEditText::Replace(const CString& s, Change change)
{
    // Typing goes on at the caret; deleting takes the character before or
    // after where the last deletion left the caret.
    const bool here = change == Change::Deleting ? m_caret == m_runCaret || m_anchor == m_runCaret
                                                 : m_caret == m_runCaret && !HasSelection();
    // The deleted character is selected first, so one end of that selection touches the last
    // caret, while typing needs an empty selection there.
    const bool continues = change != Change::Other && change == m_run && here;
    // A continued run leaves m_undo alone: after typing "abc" in one go, it still holds the state
    // from before "a".
    if (!continues) m_undo = State{m_text, m_anchor, m_caret};
    const int start = SelStart();
    CString text = m_text.Left(start);
    text += s;
    text += m_text.Mid(SelEnd());
    m_text = std::move(text);
    m_anchor = m_caret = start + s.GetLength();
    m_run = change;
    m_runCaret = m_caret;
}

void CEditText::SetText(const CString& s)
{
    m_text = s;
    m_anchor = m_caret = 0;
    m_undo.reset();
    m_run = Change::Other;
}

void CEditText::Undo()
{
    if (!m_undo) return;
    State now{m_text, m_anchor, m_caret};
    m_text = m_undo->text;
    m_anchor = m_undo->anchor;
    m_caret = m_undo->caret;
    m_undo = std::move(now);
    // Without this, typing right after an undo could join the old run and save no state of its
    // own.
    m_run = Change::Other;
}
