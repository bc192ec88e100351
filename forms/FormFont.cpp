// CFormFont: defaults, changes, the text form and the font dialog.
#include "forms/FormFont.h"

#include "platform/win/dlg/FontDialog.h"
#include "platform/win/gdi/DC.h"

#include <cstdio>

// Keeps a font and the description it was made from in step. Every change goes into m_lf first,
// then Recreate replaces the created font, so a handle fetched earlier is no longer valid after a
// change. The colour is no part of the description; it is kept beside it and joins it in the text
// form and the font dialog.
CFormFont::CFormFont()
{
    InitDefaults("Times New Roman");
    Recreate();
}

CFormFont::CFormFont(LPCTSTR lpszFaceName)
{
    InitDefaults(lpszFaceName);
    Recreate();
}

CFormFont::~CFormFont()
{
    DeleteObject();
}

// Clears the whole description but not the colour; the created font stays as it was until Recreate
// runs.
void CFormFont::InitDefaults(LPCTSTR lpszFaceName)
{
    m_lf = LOGFONT{};
    m_lf.lfHeight = -12;
    m_lf.lfWeight = 400;
    m_lf.lfQuality = 2;
    m_lf.lfPitchAndFamily = 18;
    // A longer face name is cut to fit the array, terminator included, and a null one becomes
    // empty.
    std::snprintf(m_lf.lfFaceName, sizeof(m_lf.lfFaceName), "%s", lpszFaceName ? lpszFaceName : "");
}

// The result tells whether the new font was created; the setters do not pass it on.
BOOL CFormFont::Recreate()
{
    DeleteObject();
    return CreateFontIndirect(&m_lf);
}

BOOL CFormFont::CreateFormFont(LPCTSTR lpszFaceName, int nHeight, BOOL bBold, BYTE bItalic,
                               BYTE bUnderline)
{
    InitDefaults(lpszFaceName);
    // The sign is turned here, so 12 gives -12, a character height; SetHeight stores its argument
    // as given.
    m_lf.lfHeight = -nHeight;
    m_lf.lfWeight = bBold ? 700 : 400;
    m_lf.lfItalic = bItalic;
    m_lf.lfUnderline = bUnderline;
    return Recreate();
}

int CFormFont::SetHeight(int nHeight)
{
    const int nOld = m_lf.lfHeight;
    m_lf.lfHeight = nHeight;
    Recreate();
    return nOld;
}

int CFormFont::SetWeight(int nWeight)
{
    const int nOld = m_lf.lfWeight;
    m_lf.lfWeight = nWeight;
    Recreate();
    return nOld;
}

int CFormFont::SetBold(BOOL bBold)
{
    // SetWeight returns the old weight, so the test is on the state before the change: 400 gives
    // 0, 700 gives 1.
    return SetWeight(bBold ? 700 : 400) > 499 ? 1 : 0;
}

CString CFormFont::GetFontText() const
{
    CString str;
    str.Format("%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%s", static_cast<int>(m_lf.lfHeight),
               static_cast<int>(m_lf.lfWidth), static_cast<int>(m_lf.lfEscapement),
               static_cast<int>(m_lf.lfOrientation), static_cast<int>(m_lf.lfWeight),
               static_cast<unsigned>(m_lf.lfItalic), static_cast<unsigned>(m_lf.lfUnderline),
               static_cast<unsigned>(m_lf.lfStrikeOut), static_cast<unsigned>(m_lf.lfCharSet),
               static_cast<unsigned>(m_lf.lfOutPrecision),
               static_cast<unsigned>(m_lf.lfClipPrecision), static_cast<unsigned>(m_lf.lfQuality),
               static_cast<unsigned>(m_lf.lfPitchAndFamily), m_lf.lfFaceName);
    CString strColor;
    // The colour is one decimal number with red in the low byte, so pure red is written as 255.
    strColor.Format(",%u", static_cast<unsigned>(m_crColor));
    return str + strColor;
}

BOOL CFormFont::ChooseFont(CFont* pFont, CDC* pDC, CWnd* pParent)
{
    // The dialog works on a copy, so Cancel leaves this font's description untouched.
    LOGFONT lf = m_lf;
    if (pFont && pFont->GetSafeHandle()) pFont->GetObject(sizeof(LOGFONT), &lf);
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS, pDC, pParent);
    dlg.m_cf.rgbColors = m_crColor;
    if (dlg.DoModal() != IDOK) return FALSE;
    // The choice goes into this font even when the dialog started from pFont, which is not
    // changed.
    dlg.GetCurrentFont(&m_lf);
    Recreate();
    // No context is passed, so the text colour of pDC is not set here.
    SetColor(dlg.GetColor());
    return TRUE;
}

void CFormFont::SetColor(COLORREF crColor, CDC* pDC)
{
    m_crColor = crColor;
    if (pDC && pDC->GetSafeHdc())
    {
        m_hDC = pDC->GetSafeHdc();
        pDC->SetTextColor(crColor);
    }
}
