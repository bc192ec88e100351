// The text objects' drawing: fonts, the align modes, measuring and fitting,
// labels and option groups, and the settings taken from the design view's
// editor.
#include "report/model/RptTextObj.h"

#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/win/gdi/DC.h"
#include "report/model/RptDrawInfo.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Column and row of an align mode; values outside 0..8 count as 0.
void AlignCell(int nAlignMode, int& nColumn, int& nRow)
{
    if (nAlignMode < 0 || nAlignMode > 8) nAlignMode = 0;
    // Mode 5, for instance, is column 2 and row 1: right and middle.
    nColumn = nAlignMode % 3;
    nRow = nAlignMode / 3;
}

// Left needs no flag, as DT_LEFT is 0.
UINT HorizontalFlag(int nColumn)
{
    return nColumn == 1 ? DT_CENTER : nColumn == 2 ? DT_RIGHT : 0;
}

// The font of a text object's record, selected into a context for one
// Draw and the earlier font selected back when it ends. The objects of a
// page mostly share one font, so the font made last is kept, keyed by the
// whole record (GetLogFont zeroes it first, so equal settings give equal
// bytes), and made anew when the record differs. A Draw inside another
// (while the kept font is selected) makes its own font and leaves the kept
// one alone.
class SelectedFont
{
public:
    // Uses the kept font if it is free, remaking it when the record differs, and otherwise a font
    // of its own. If neither can be made, nothing is selected, Ok gives false and the destructor
    // has nothing to undo.
    SelectedFont(CDC* pDC, const LOGFONT& lf) : m_pDC(pDC)
    {
        Kept& kept = KeptFont();
        CFont* pFont = &m_own;
        if (!kept.bInUse)
        {
            if (!kept.font.GetSafeHandle() || std::memcmp(&kept.lf, &lf, sizeof lf) != 0)
            {
                // A CFont holds one handle, so the old font goes first. If the new one can't be
                // made, the empty handle sends this object to its own font and makes the next one
                // try again.
                kept.font.DeleteObject();
                if (kept.font.CreateFontIndirect(&lf)) kept.lf = lf;
            }
            if (kept.font.GetSafeHandle())
            {
                pFont = &kept.font;
                // Marks the font as selected, so that a nested Draw neither deletes nor replaces
                // it.
                kept.bInUse = true;
                m_bKept = true;
            }
        }
        if (!m_bKept && !m_own.CreateFontIndirect(&lf)) return;
        m_bOk = true;
        m_pOld = m_pDC->SelectObject(pFont);
    }
    // The old font is selected back before m_own is destroyed, since a font shouldn't be deleted
    // while a context holds it. The flag is cleared only by the object that set it.
    ~SelectedFont()
    {
        if (m_pOld) m_pDC->SelectObject(m_pOld);
        if (m_bKept) KeptFont().bInUse = false;
    }
    // A copy would select the old font back twice and free the kept font while it is still in use.
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    bool Ok() const { return m_bOk; }

private:
    struct Kept
    {
        LOGFONT lf{};
        CFont font;
        bool bInUse = false;
    };
    // Never destroyed: the font outlives the drawing objects' table at exit.
    static Kept& KeptFont()
    {
        static Kept* kept = new Kept;
        return *kept;
    }

    CDC* m_pDC;
    CFont m_own;
    CFont* m_pOld = nullptr;
    bool m_bKept = false;
    bool m_bOk = false;
};

// Copies a UTF-8 name into a fixed buffer, cut before a character that does
// not fit whole.
void CopyFaceName(char* pszOut, int nSize, const CString& strName)
{
    // One byte is left for the closing zero. The buffer is cleared to its end, not just
    // terminated, because SelectedFont compares the whole record byte by byte.
    CString strCut = Utf8CutBytes(strName, nSize - 1);
    std::memset(pszOut, 0, static_cast<size_t>(nSize));
    std::memcpy(pszOut, strCut.GetString(), static_cast<size_t>(strCut.GetLength()));
}
} // namespace

// Gives 1 where y grows downwards and -1 where it grows upwards, which is the case when exactly
// one of the two vertical extents is negative. Measured heights are multiplied by it.
int RptYSign(CDC* pDC)
{
    CSize szWindow = pDC->GetWindowExt();
    CSize szViewport = pDC->GetViewportExt();
    return (szWindow.cy < 0) != (szViewport.cy < 0) ? -1 : 1;
}

void DrawAlignedText(CDC* pDC, const CString& strText, const CRect& rcIn, int nAlignMode,
                     int nMultiLine)
{
    int nColumn, nRow;
    AlignCell(nAlignMode, nColumn, nRow);
    UINT nFlags = DT_END_ELLIPSIS | (nMultiLine ? DT_WORDBREAK : DT_SINGLELINE);
    nFlags |= HorizontalFlag(nColumn);
    CRect rc = rcIn;
    // The text is measured and its box moved, because DrawText honours DT_VCENTER and DT_BOTTOM
    // for single lines only. The top row needs no measuring.
    if (nRow == 1 || nRow == 2)
    {
        // A copy, because DT_CALCRECT overwrites the rectangle it is given.
        CRect rcText = rc;
        pDC->DrawText(strText, &rcText, nFlags | DT_CALCRECT);
        CRect rcBox = rc;
        // With y growing upwards the heights come out negative; normalizing both makes the gap a
        // plain distance. A box of 340 with text of 180 leaves 160: 80 down for the middle row,
        // 160 for the bottom row.
        rcBox.NormalizeRect();
        rcText.NormalizeRect();
        int nGap = rcBox.Height() - rcText.Height();
        int nDown = nRow == 1 ? nGap / 2 : nGap;
        rc.OffsetRect(0, pDC->GetMapMode() == MM_TEXT ? nDown : -nDown);
    }
    pDC->DrawText(strText, &rc, nFlags);
}

void CRptTextObj::GetLogFont(LOGFONT& lf) const
{
    std::memset(&lf, 0, sizeof(lf));
    // A point is 20 twips, so size 8 becomes -160. The negative sign asks for the height of the
    // characters without the internal leading.
    lf.lfHeight = -(m_nFontSize * 20);
    lf.lfWeight = m_nBold ? FW_BOLD : 0;
    lf.lfItalic = static_cast<BYTE>(m_nItalic);
    lf.lfUnderline = static_cast<BYTE>(m_nUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(m_nStrikeOut);
    lf.lfCharSet = DEFAULT_CHARSET;
    CopyFaceName(lf.lfFaceName, LF_FACESIZE, m_strFontName);
}

UINT CRptTextObj::GetDrawFlags() const
{
    int nColumn, nRow;
    AlignCell(m_nAlignMode, nColumn, nRow);
    // The row is dropped here, as the vertical flags work only together with DT_SINGLELINE.
    if (m_nMultiLine) return DT_WORDBREAK | HorizontalFlag(nColumn);
    UINT nFlags = DT_SINGLELINE | HorizontalFlag(nColumn);
    if (nRow == 1) nFlags |= DT_VCENTER;
    if (nRow == 2) nFlags |= DT_BOTTOM;
    return nFlags;
}

// Sets up font, background mode and spacing, leaves the text itself to DrawTextIn, and puts the
// context back. When the base class returns 0, nothing is drawn and the last bottom and right stay
// as they were.
int CRptTextObj::Draw(CRptDrawInfo* pInfo)
{
    if (!CRptCtrlObj::Draw(pInfo)) return 0;
    CDC* pDC = pInfo->m_pDC;
    CRect rc = GetRect();
    rc.OffsetRect(pInfo->m_nXOrigin, pInfo->m_nCursor);
    // The margins shrink the box. Since y grows upwards, the top is lowered by subtracting and the
    // bottom raised by adding.
    rc.left += m_nLeftMargin;
    rc.top -= m_nTopMargin;
    rc.right -= m_nRightMargin;
    rc.bottom += m_nBottomMargin;

    LOGFONT lf;
    GetLogFont(lf);
    SelectedFont font(pDC, lf);
    // Drawing goes on after the message, with the font the context already had.
    if (!font.Ok()) AfxMessageBox("Create font error!");
    int nColumn, nRow;
    AlignCell(m_nAlignMode, nColumn, nRow);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Set before FitToText, because the spacing is part of the width it measures.
    int nOldExtra = pDC->SetTextCharacterExtra(m_nCharSpacing);
    if (!pInfo->IsPrinting() && pInfo->HasNoData()) FitToText(pInfo);

    DrawTextIn(pInfo, rc, HorizontalFlag(nColumn));

    pDC->SetTextCharacterExtra(nOldExtra);
    // Takes the offset off again, so that the bottom and right passed on are relative to the band.
    // DrawTextIn gets rc by reference, so a change it makes to the box shows up in them.
    rc.OffsetRect(-pInfo->m_nXOrigin, -pInfo->m_nCursor);
    pInfo->m_nLastBottom = rc.bottom;
    pInfo->m_nLastRight = rc.right;
    pDC->SetBkMode(nOldMode);
    return 1;
}

// The base class draws nothing and has an empty text; derived objects such as CRptLabel override
// both.
void CRptTextObj::DrawTextIn(CRptDrawInfo*, CRect&, UINT) {}

CString CRptTextObj::GetText(CRptDrawInfo*)
{
    return CString();
}

// Splits at line breaks alone and doesn't wrap to the width, which is why the rectangle is unused.
// "a\r\nb\n" gives "a", "b" and an empty line. Single-line objects keep their text whole.
int CRptTextObj::BreakLines(CDC*, const CString& strText, const CRect&, CStringList& lines)
{
    if (GetDrawFlags() & DT_SINGLELINE)
    {
        lines.AddTail(strText);
        return 1;
    }
    int nCount = 0;
    const char* p = strText.GetString();
    const int nLength = strText.GetLength();
    int nStart = 0;
    // Runs one step past the last character so that the final piece is added too; an empty text
    // therefore gives one empty line.
    for (int i = 0; i <= nLength; ++i)
    {
        if (i < nLength && p[i] != '\r' && p[i] != '\n') continue;
        lines.AddTail(strText.Mid(nStart, i - nStart));
        ++nCount;
        if (i < nLength && p[i] == '\r' && i + 1 < nLength && p[i + 1] == '\n') ++i;
        nStart = i + 1;
    }
    return nCount;
}

// Needs the object's font selected in the context. The width is that of the widest line; the
// height carries the sign of RptYSign, so three lines of 180 give -540 where y grows upwards.
CSize CRptTextObj::MeasureText(CDC* pDC, const CRect& rc, const CString& strText)
{
    CStringList lines;
    BreakLines(pDC, strText, rc, lines);
    const int nSign = RptYSign(pDC);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    CSize size(0, 0);
    for (POSITION pos = lines.GetHeadPosition(); pos;)
    {
        const CString& strLine = lines.GetNext(pos);
        // An empty line has no extent of its own but must still take up a line's height.
        CSize line(1, tm.tmHeight);
        if (!strLine.IsEmpty()) line = pDC->GetTextExtent(strLine);
        if (line.cx > size.cx) size.cx = line.cx;
        size.cy += nSign * std::abs(line.cy);
    }
    return size;
}

CRect CRptTextObj::GetTextMargins(CDC* pDC)
{
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int nLeading = tm.tmExternalLeading + tm.tmInternalLeading;
    CRect rcMargins;
    rcMargins.left = tm.tmAveCharWidth / 2;
    rcMargins.top = nLeading;
    // The remainder, not a second half, so that both sides add up to the full average width: 7
    // gives 3 and 4.
    rcMargins.right = tm.tmAveCharWidth - rcMargins.left;
    rcMargins.bottom = 2 * nLeading;
    return rcMargins;
}

// Resizes the object to its text, keeping its top left corner. Called from Draw, it measures with
// the font and spacing already set there; without a context it sets up a memory one of its own.
void CRptTextObj::FitToText(CRptDrawInfo* pInfo)
{
    if (!m_nAutoFit) return;
    CDC dcMemory;
    CFont font;
    CFont* pOldFont = nullptr;
    CDC* pDC = pInfo ? pInfo->m_pDC : nullptr;
    if (!pDC)
    {
        if (!dcMemory.CreateCompatibleDC(nullptr)) return;
        pDC = &dcMemory;
        LOGFONT lf;
        GetLogFont(lf);
        if (font.CreateFontIndirect(&lf))
            pOldFont = pDC->SelectObject(&font);
        else
            AfxMessageBox("Create font error!");
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextCharacterExtra(m_nCharSpacing);
    }
    CSize szFrame(m_nFrameType != 0 ? m_nFrameWidth : 0, 0);
    // The frame width is converted from device to logical units, to be added to the text's size.
    pDC->DPtoLP(&szFrame);
    const int f = std::abs(szFrame.cx);
    CRect m = GetTextMargins(pDC);
    CString strText = GetText(pInfo);
    CRect rc = GetRect();
    CSize size = MeasureText(pDC, rc, strText);
    const int nSign = RptYSign(pDC);
    const int nWidth = size.cx + m.left + m.right + 2 * f;
    // size.cy already has its sign, so only the margins and the frame are multiplied by it.
    const int nHeight = size.cy + nSign * (m.top + m.bottom + 2 * f);
    const int nRight = m_nKeepWidth ? rc.right : rc.left + nWidth;
    SetRect(rc.left, rc.top, nRight, rc.top + nHeight);
    // The local font is destroyed before the memory context, so it must be deselected first.
    if (pOldFont) pDC->SelectObject(pOldFont);
}

void CRptTextObj::SetCharFormat(const CHARFORMAT& cf)
{
    // Attributes missing from the mask keep their value. The effects are stored as the bare flag
    // bit, so test them for non-zero and not for 1.
    if (cf.dwMask & CFM_BOLD) m_nBold = cf.dwEffects & CFE_BOLD;
    if (cf.dwMask & CFM_COLOR) m_crTextColor = cf.crTextColor;
    if (cf.dwMask & CFM_FACE)
        m_strFontName =
            CString(cf.szFaceName, static_cast<int>(strnlen(cf.szFaceName, sizeof(cf.szFaceName))));
    if (cf.dwMask & CFM_ITALIC) m_nItalic = cf.dwEffects & CFE_ITALIC;
    // Twips back to points, the reverse of GetLogFont; the division drops fractions, so 210 gives
    // 10.
    if (cf.dwMask & CFM_SIZE) m_nFontSize = cf.yHeight / 20;
    if (cf.dwMask & CFM_STRIKEOUT) m_nStrikeOut = cf.dwEffects & CFE_STRIKEOUT;
    if (cf.dwMask & CFM_UNDERLINE) m_nUnderline = cf.dwEffects & CFE_UNDERLINE;
}

void CRptTextObj::SetParaFormat(const PARAFORMAT& pf)
{
    // Without an alignment in the mask the mode stays. Otherwise it becomes one of the middle
    // row's modes, whatever row the object had before.
    if (!(pf.dwMask & PFM_ALIGNMENT)) return;
    if (pf.wAlignment == PFA_LEFT)
        m_nAlignMode = 3;
    else if (pf.wAlignment == PFA_RIGHT)
        m_nAlignMode = 5;
    else
        m_nAlignMode = 4;
}

CString CRptLabel::GetText(CRptDrawInfo*)
{
    return m_strCaption;
}

void CRptLabel::DrawTextIn(CRptDrawInfo* pInfo, CRect& rc, UINT)
{
    // Works on a copy, so that the spaces put in for drawing don't end up in the caption.
    CString strText = m_strCaption;
    InsertCharSpaces(strText);
    // The passed flags are ignored: the full align mode is handed on, with its row, and the
    // caption is drawn as a single line.
    DrawAlignedText(pInfo->m_pDC, strText, rc, m_nAlignMode, 0);
}

void CRptOptionGrp::DrawTextIn(CRptDrawInfo* pInfo, CRect& rc, UINT nFlags)
{
    CDC* pDC = pInfo->m_pDC;
    CString strText = m_strCaption;
    InsertCharSpaces(strText);
    CRect rcText(0, 0, 0, 0);
    pDC->DrawText(strText, &rcText, nFlags | DT_CALCRECT | DT_SINGLELINE);
    const int W = rcText.Width();
    // Taken as a difference so that it keeps its sign; H / 3 then leads down from the top in
    // either y direction.
    const int H = rcText.bottom - rcText.top;
    const int g = static_cast<int>(static_cast<float>(rc.Width()) * 0.1f);
    const int y = rc.top + H / 3;
    // The border starts with a stub a tenth of the width long, leaves a gap as wide as the
    // caption, and runs on round the box back to the left end of the stub. With a width of 2000
    // and a caption of 600, the gap spans 200 to 800.
    pDC->MoveTo(rc.left, y);
    pDC->LineTo(rc.left + g, y);
    pDC->MoveTo(rc.left + g + W, y);
    pDC->LineTo(rc.right, y);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.left, y);
    CRect rcCaption = rc;
    rcCaption.left = rc.left + g;
    pDC->DrawText(strText, &rcCaption, nFlags | DT_SINGLELINE);
}
