// The text of an edit control without its window: the UTF-8 text, the
// selection (an anchor and the caret, its active end), moving by
// characters and words, and the single undo level.
//
// Positions are byte offsets that always lie on a character boundary; a
// line break ("\r\n", or a lone "\n" or "\r" in text that was set as it
// is) counts as one character, so no position falls inside "\r\n".
//
// Undo keeps one earlier state: the text and selection before the last
// change. Undoing swaps it with the present one, so a second undo redoes.
// A run of typing (or of deleting), each change going on where the last
// left the caret, is one change.
#pragma once

#include "platform/base/String.h"

#include <optional>

class CEditText
{
public:
    // What a change is, for grouping runs into one undo step.
    enum class Change
    {
        Typing,
        Deleting,
        Other
    };

    const CString& Text() const { return m_text; }
    int Length() const { return m_text.GetLength(); }

    // The position itself when it is a boundary; otherwise the start of the
    // character (or line break) it falls in. Clamped to 0..Length().
    int Snap(int pos) const;
    // The boundary after / before pos (pos itself at the ends).
    int Next(int pos) const;
    int Prev(int pos) const;
    // The code point starting at pos (0 at the end).
    unsigned int CodePointAt(int pos) const;
    // Ctrl+Right: past the word (or punctuation) at pos and the blanks after
    // it. Ctrl+Left: back over blanks, then to the start of that word.
    int WordRight(int pos) const;
    int WordLeft(int pos) const;
    // The word (or run of punctuation or blanks) holding pos.
    void WordAt(int pos, int& start, int& end) const;

    int Anchor() const { return m_anchor; }
    int Caret() const { return m_caret; }
    int SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    CString Selected() const;
    // Sets the selection (both ends snapped). A selection made by the user
    // ends a run of typing; one made to delete a character (endsRun false)
    // does not.
    void Select(int anchor, int caret, bool endsRun = true);

    // Replaces the selection with s and puts the caret after it.
    void Replace(const CString& s, Change change);
    // New text: no selection (caret at 0), nothing to undo.
    void SetText(const CString& s);

    bool CanUndo() const { return m_undo.has_value(); }
    void Undo();
    void EmptyUndo() { m_undo.reset(); }

private:
    struct State
    {
        CString text;
        int anchor;
        int caret;
    };

    // Length of the line break at pos (2 for "\r\n", 1 for a lone one), 0 if none.
    int BreakAt(int pos) const;

    CString m_text;
    int m_anchor = 0;
    int m_caret = 0;
    std::optional<State> m_undo;
    Change m_run = Change::Other;
    int m_runCaret = -1; // where the last change of the run left the caret
};
