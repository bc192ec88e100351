// Text objects: CRptTextObj adds to the report object base what every object
// that shows text stores (colours, font, align mode, inner margins, spacing),
// and three classes derive from it: CRptLabel (a fixed caption),
// CRptOptionGrp (a captioned group box) and CRptEdit (a data field, in
// RptEdit.h).
#pragma once

#include "report/model/RptCtrlObj.h"

class CRptTextObj : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptTextObj)
public:
    CRptTextObj();

    // The base record, then back colour, text colour, font name, font size,
    // bold, italic, underline, strike-out, align mode, the four margins, row
    // spacing, vertical display, character spacing (stored schema above 13)
    // and character blanks (stored schema 15 and above). A field an older
    // schema lacks keeps its default. Every field is written.
    void Serialize(CArchive& ar) override;

    // Inserts m_nCharBlanks blanks before every character that starts at
    // GBK byte offset 2 or later, so the first two bytes (a leading
    // double-byte sign such as the yuan sign, or two single-byte characters)
    // stay together and no character is ever split.
    void InsertCharSpaces(CString& strText) const;

    // Sets the four inner margins to 0 (done to every text object of a band
    // after the band is loaded).
    void ClearMargins();

    // Stored fields.
    COLORREF m_crBgColor;       // "BgColor", stored and edited only
    COLORREF m_crTextColor = 0; // "ForeColor", stored and edited only
    CString m_strFontName;      // "Font Name"
    int m_nFontSize = 10;       // points
    int m_nBold = 0;
    int m_nItalic = 0;
    int m_nUnderline = 0;
    int m_nStrikeOut = 0;
    int m_nAlignMode = 3; // row * 3 + column: 0 TopLeft ... 8 BottomRight
    int m_nLeftMargin = 0;
    int m_nTopMargin = 0;
    int m_nRightMargin = 0;
    int m_nBottomMargin = 0;
    int m_nRowSpacing = 40; // stored and edited only
    int m_nVertical = 0;    // "Vertical Display", stored and edited only
    int m_nCharSpacing = 0; // extra space after each character
    int m_nCharBlanks = 0;  // blanks inserted between characters

    // Fixed per class, never stored.
    int m_nMultiLine = 1;
    int m_nAutoFit = 0;
    int m_nKeepWidth = 0;
};

class CRptLabel : public CRptTextObj
{
    DECLARE_SERIAL(CRptLabel)
public:
    CRptLabel();

    // The text record, then the caption.
    void Serialize(CArchive& ar) override;

    CString m_strCaption;
};

// An option group stores only the text record: its caption is not kept in
// the template, and a loaded group shows the default caption.
class CRptOptionGrp : public CRptTextObj
{
    DECLARE_SERIAL(CRptOptionGrp)
public:
    CRptOptionGrp();

    CString m_strCaption;
};
