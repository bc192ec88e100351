// Text objects: CRptTextObj adds to the report object base what every object
// that shows text stores (colours, font, align mode, inner margins, spacing),
// and three classes derive from it: CRptLabel (a fixed caption),
// CRptOptionGrp (a captioned group box) and CRptEdit (a data field, in
// RptEdit.h).
#pragma once

#include "platform/base/List.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/wm/RichEditFormat.h"
#include "report/model/RptCtrlObj.h"

class CDC;

// Draws the text into the rectangle by the align mode (row * 3 + column,
// values outside 0..8 count as 0): one line with an end ellipsis, or
// word-wrapped when bMultiLine is set; a centre or bottom row moves the
// text down by what the rectangle has over the text's height. The
// rectangle itself is not changed.
void DrawAlignedText(CDC* pDC, const CString& strText, const CRect& rc, int nAlignMode,
                     int nMultiLine);

// +1 when logical y grows downward on the context (MM_TEXT), -1 when it grows
// upward (the twips mapping): the sign text heights are measured with.
int RptYSign(CDC* pDC);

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

    // Draws the frame and selection marks (as every object), then the text
    // in the object's font, transparent, with the character spacing, into the
    // object's rectangle less its margins. The rectangle the text reached
    // goes into the context's last bottom and last right. In the design view
    // of a report without data the object is first fitted to its text.
    int Draw(CRptDrawInfo* pInfo) override;
    // Draws the object's text into the rectangle (context coordinates),
    // which the object may move to where the text ended; nFlags holds the
    // horizontal DrawText flag. Nothing in the base class.
    virtual void DrawTextIn(CRptDrawInfo* pInfo, CRect& rc, UINT nFlags);
    // The text the object shows (pInfo may be null); empty in the base.
    virtual CString GetText(CRptDrawInfo* pInfo);
    // The widest line's width and the sum of the line heights, each height
    // with the mapping's sign (negative where y grows upward).
    virtual CSize MeasureText(CDC* pDC, const CRect& rc, const CString& strText);
    // Inner margins from the selected font's metrics: half the average
    // character width left, the rest right, the leading on top and twice it
    // at the bottom (magnitudes).
    virtual CRect GetTextMargins(CDC* pDC);
    // Fills the list with the text's lines: the whole text when the object
    // draws one line; otherwise the pieces between CR, LF or CR LF (a
    // trailing break gives a last, empty line). Lines are not wrapped.
    virtual int BreakLines(CDC* pDC, const CString& strText, const CRect& rc, CStringList& lines);

    // DrawText flags of the align mode: multi-line objects word-wrap,
    // one-line objects also centre or bottom-align vertically.
    UINT GetDrawFlags() const;
    // Objects that fit themselves (labels and data fields) take the size of
    // their text plus margins and frame; a data field keeps its width. With
    // no context the text is measured on a screen-compatible memory context
    // in the object's font.
    void FitToText(CRptDrawInfo* pInfo);
    // Font and paragraph settings from the design view's editor.
    void SetCharFormat(const CHARFORMAT& cf);
    void SetParaFormat(const PARAFORMAT& pf);
    // The object's font: its size in points as twips, weight, italic,
    // underline, strike-out and face.
    void GetLogFont(LOGFONT& lf) const;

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
    // One line, by the align mode, with an end ellipsis; the caption's line
    // breaks are not interpreted.
    void DrawTextIn(CRptDrawInfo* pInfo, CRect& rc, UINT nFlags) override;
    CString GetText(CRptDrawInfo* pInfo) override;

    CString m_strCaption;
};

// An option group stores only the text record: its caption is not kept in
// the template, and a loaded group shows the default caption.
class CRptOptionGrp : public CRptTextObj
{
    DECLARE_SERIAL(CRptOptionGrp)
public:
    CRptOptionGrp();

    // A group box: the caption in its top edge, a tenth of the width in.
    void DrawTextIn(CRptDrawInfo* pInfo, CRect& rc, UINT nFlags) override;

    CString m_strCaption;
};
