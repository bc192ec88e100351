// CLookData: the system colours, metrics and two fonts the owner-drawn
// controls read while they paint, taken once so that no paint asks the
// system. GetLookData builds the one object on first use, after a skin has
// been applied at start-up (it reads the theme and creates fonts, which must
// not depend on the order of static objects); nothing refreshes it later.
#pragma once

#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"

class CLookData
{
public:
    CLookData();
    ~CLookData();
    CLookData(const CLookData&) = delete;
    CLookData& operator=(const CLookData&) = delete;

    COLORREF m_crBtnFace;
    COLORREF m_crBtnHilite;
    COLORREF m_crBtnShadow;
    COLORREF m_crBtnText;
    COLORREF m_crDarkShadow;
    COLORREF m_crBtnShadow2;
    COLORREF m_crBtnHilite2;
    COLORREF m_crLight;
    COLORREF m_crSpare = 0;
    COLORREF m_crActiveCaption;
    COLORREF m_crInactiveCaption;
    COLORREF m_crInactiveCaptionText;
    COLORREF m_crDesktop;
    COLORREF m_crAppWorkspace;
    CFont m_fontHorz; // the menu font in the screen's character set
    CFont m_fontVert; // the menu font's size in Arial, running downwards
    COLORREF m_crWindowFrame;
    COLORREF m_crHighlight;
    COLORREF m_crWindowText;
    COLORREF m_crGrayText;
    COLORREF m_crHighlightText;
    COLORREF m_crAccent;
    int m_cxEdge, m_cyEdge;
    int m_cxBorder;
    int m_cxScreen, m_cyScreen;
    int m_cxVScroll;
    int m_cxFrame, m_cyFrame;
    CBrush m_brushes[30]; // spare slots, released at exit
    int m_nSpare = 0;
    BOOL m_bOldNT = FALSE; // there is no Windows NT before 5 here
    int m_nScreenBits;

private:
    void CreateFonts();
};

// The program's one look data, made on first use.
CLookData& GetLookData();
