// CFormFont: a font that keeps its whole logical description beside the
// created font, so that it can be changed one property at a time, edited in
// the font dialog and written as one line of text (GetFontText):
//
//     height,width,escapement,orientation,weight,italic,underline,
//     strike-out,charset,out precision,clip precision,quality,
//     pitch and family,face,colour
//
// for instance "-12,0,0,0,400,0,0,0,0,0,0,2,18,Times New Roman,0". The
// data-entry views make their font texts and heading font with it.
#pragma once

#include "platform/base/String.h"
#include "platform/win/gdi/Font.h"

class CDC;
class CWnd;

class CFormFont : public CFont
{
public:
    // Face "Times New Roman" (or the given face), height -12, weight 400,
    // quality 2, pitch and family 18, everything else 0; colour 0.
    CFormFont();
    explicit CFormFont(LPCTSTR lpszFaceName);
    ~CFormFont() override;
    CFormFont(const CFormFont&) = delete;
    CFormFont& operator=(const CFormFont&) = delete;

    // The same defaults with a character height of nHeight (the logical
    // height -nHeight), weight 700 when bold, and the given italic and
    // underline bytes.
    BOOL CreateFormFont(LPCTSTR lpszFaceName, int nHeight, BOOL bBold, BYTE bItalic,
                        BYTE bUnderline);

    // Each recreates the font and returns the old value. A positive height
    // is a cell height.
    int SetHeight(int nHeight);
    int SetWeight(int nWeight);
    // Weight 700 or 400; 1 when the old weight was above 499.
    int SetBold(BOOL bBold);

    CString GetFontText() const;

    // The font dialog (screen fonts with effects) starting from pFont's
    // description, or this font's own; OK recreates the font from the
    // choice and takes its colour. Returns whether OK was chosen.
    BOOL ChooseFont(CFont* pFont = nullptr, CDC* pDC = nullptr, CWnd* pParent = nullptr);

    // Stores the colour; with a context, also makes it the context's text
    // colour.
    void SetColor(COLORREF crColor, CDC* pDC = nullptr);

    const LOGFONT& GetLogFontRef() const { return m_lf; }
    COLORREF GetColor() const { return m_crColor; }

private:
    void InitDefaults(LPCTSTR lpszFaceName);
    BOOL Recreate();

    LOGFONT m_lf{};
    COLORREF m_crColor = 0;
    HDC m_hDC = nullptr;
};
