/*
 * Stores and loads the text attributes that labels and option groups share, and spaces out a
 * string by GBK width. Each Serialize calls its base class first, so a record runs from base to
 * derived, and loading must read in exactly the order that storing wrote. Storing writes the full
 * set of fields, while loading checks the stored schema and skips what an older record lacks. Font
 * names and captions are converted on load only while g_bLoadAsBig5 is set.
 */
#include "report/model/RptTextObj.h"

#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "platform/win/wm/Color.h"
#include "report/model/RptServices.h"

IMPLEMENT_SERIAL(CRptTextObj, CRptCtrlObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptLabel, CRptTextObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptOptionGrp, CRptTextObj, RPT_SERIAL_SCHEMA)

namespace
{
// The oldest schemas that store the character spacing and the blanks.
constexpr UINT kSchemaCharSpacing = 14;
constexpr UINT kSchemaCharBlanks = 15;

// Bytes of the UTF-8 character that starts at s[i]; a malformed byte counts
// as a character of its own.
size_t Utf8CharLength(const std::string& s, size_t i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t nLen = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Cuts the length short at the end of the string or at a byte that does not continue the
    // character. The result is at least 1, which keeps the loop in InsertCharSpaces moving.
    for (size_t k = 1; k < nLen; ++k)
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return k;
    return nLen;
}
} // namespace

CRptTextObj::CRptTextObj()
    : m_crBgColor(RGB(255, 255, 255)), m_strFontName(RptNewTextFontName())
{
}

void CRptTextObj::Serialize(CArchive& ar)
{
    CRptCtrlObj::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_crBgColor << m_crTextColor << m_strFontName << m_nFontSize << m_nBold << m_nItalic
           << m_nUnderline << m_nStrikeOut << m_nAlignMode << m_nLeftMargin << m_nTopMargin
           << m_nRightMargin << m_nBottomMargin << m_nRowSpacing << m_nVertical << m_nCharSpacing
           << m_nCharBlanks;
        return;
    }
    UINT nSchema = GetStoredSchema(ar);
    ar >> m_crBgColor >> m_crTextColor >> m_strFontName;
    if (g_bLoadAsBig5) m_strFontName = RptTranslateText(m_strFontName);
    ar >> m_nFontSize >> m_nBold >> m_nItalic >> m_nUnderline >> m_nStrikeOut >> m_nAlignMode >>
        m_nLeftMargin >> m_nTopMargin >> m_nRightMargin >> m_nBottomMargin >> m_nRowSpacing >>
        m_nVertical;
    if (nSchema >= kSchemaCharSpacing) ar >> m_nCharSpacing;
    if (nSchema >= kSchemaCharBlanks) ar >> m_nCharBlanks;
}

void CRptTextObj::InsertCharSpaces(CString& strText) const
{
    if (m_nCharBlanks <= 0) return;
    const std::string& src = strText.str();
    std::string out;
    int nGbkOffset = 0;
    for (size_t i = 0; i < src.size();)
    {
        std::string ch = src.substr(i, Utf8CharLength(src, i));
        // With one blank, "ABCD" has offsets 0, 1, 2 and 3 and becomes "AB C D". After a two-byte
        // GBK character the very next character already starts at 2 and gets its blank.
        if (nGbkOffset >= 2) out.append(static_cast<size_t>(m_nCharBlanks), ' ');
        out += ch;
        nGbkOffset += GbkByteLength(ch.c_str());
        i += ch.size();
    }
    // src refers to the string inside strText, so the result is built apart and assigned only
    // after the loop.
    strText = CString(std::move(out));
}

void CRptTextObj::ClearMargins()
{
    m_nLeftMargin = m_nTopMargin = m_nRightMargin = m_nBottomMargin = 0;
}

CRptLabel::CRptLabel() : m_strCaption(RptTranslateText("Label"))
{
    m_nAutoFit = 1;
}

void CRptLabel::Serialize(CArchive& ar)
{
    CRptTextObj::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_strCaption;
        return;
    }
    ar >> m_strCaption;
    if (g_bLoadAsBig5) RptConvertGBToBig5(m_strCaption);
}

CRptOptionGrp::CRptOptionGrp() : m_strCaption(RptTranslateText("Option Group"))
{
    m_nWidth = 1200;
    m_nHeight = 800;
}
