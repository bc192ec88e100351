// The one-line texts of the business tree's nodes: printf-like formats of
// fixed-width fields whose widths count GBK bytes, so that a Chinese
// character takes two of them, and the fields of lines one under the other
// line up. The tree draws its lines in a proportional face: there a field's
// width is as many times the width of a digit, and the spaces before a
// field are as many as bring it to its place in that face.
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <initializer_list>

// One field of a line: a text, or a number for a "%W.Pf" field.
struct TreeLineField
{
    TreeLineField(const CString& str) : strText(str) {}
    TreeLineField(const char* psz) : strText(psz) {}
    TreeLineField(double d) : dValue(d), bNumber(true) {}

    CString strText;
    double dValue = 0;
    bool bNumber = false;
};

// The fields put into the format: "%-Ws" pads a text with spaces on the
// right to W GBK bytes ("%Ws" on the left); a longer text is never cut and
// pushes what follows to the right. "%W.Pf" writes a number with P decimals
// and its digits grouped by thousands, right-aligned in W characters. Other
// characters are copied; "%%" is a percent sign. A number given for a text
// field is written with two decimals; a text given for a number field, or a
// missing field, gives 0 or the empty text.
CString FormatTreeLine(const char* pszFormat, std::initializer_list<TreeLineField> fields);

// The width of a text in the face the line is drawn in, pixels.
using TreeTextMeasure = std::function<int(const CString&)>;

// The same fields for a proportional face that measure gives the widths
// of: each field (and each run of other characters) starts as near as
// spaces can bring it to where its GBK-byte place puts it, a byte counting
// as wide as a digit (or half a Chinese character, whichever is wider); a
// right-aligned field ends there instead. A text longer than its field
// still pushes what follows; no spaces trail the line.
CString FormatTreeLine(const char* pszFormat, std::initializer_list<TreeLineField> fields,
                       const TreeTextMeasure& measure);
