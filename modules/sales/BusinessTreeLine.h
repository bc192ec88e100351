// The one-line texts of the business tree's nodes: printf-like formats of
// fixed-width fields whose widths count GBK bytes, so that a Chinese
// character takes two columns in a monospace face where it is two cells
// wide, and the fields of lines one under the other line up.
#pragma once

#include "platform/base/String.h"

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
// right-aligned in W characters. Other characters are copied; "%%" is a
// percent sign. A number given for a text field is written with two
// decimals; a text given for a number field, or a missing field, gives 0
// or the empty text.
CString FormatTreeLine(const char* pszFormat, std::initializer_list<TreeLineField> fields);
