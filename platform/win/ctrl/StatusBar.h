// The status bar control (class "msctls_statusbar32") and CStatusBarCtrl.
//
// A status bar is a row of parts along the bottom of its parent. SB_SETPARTS
// gives the right edge of each part in client pixels; -1 makes a part
// stretch to the bar's right end (before the size grip). Each part has a
// text and a type: a sunken frame by default, none with SBT_NOBORDERS, a
// raised one with SBT_POPOUT, and SBT_OWNERDRAW hands the part to the parent
// (WM_DRAWITEM with the part's rectangle, itemID the part and itemData the
// value given in place of the text). A tab in a text centres what follows
// it, a second tab puts the rest at the right. SB_SIMPLE shows one part
// over the whole bar with its own text.
//
// The bar sizes itself along the bottom of its parent when it gets WM_SIZE
// (the parent passes its own on), unless CCS_NOPARENTALIGN or CCS_NORESIZE;
// its height fits its font, at least the minimum height (SB_SETMINHEIGHT)
// plus its vertical borders. SBARS_SIZEGRIP draws a dotted grip in the
// bottom right corner. Windows that callers place over a part (edits,
// progress bars) are children of the bar and stay above what it paints.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"

#define STATUSCLASSNAME "msctls_statusbar32"

#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800
#define SBT_TOOLTIPS 0x0800

#define SB_SETTEXT (WM_USER + 1)
#define SB_GETTEXT (WM_USER + 2)
#define SB_GETTEXTLENGTH (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETBKCOLOR CCM_SETBKCOLOR

// Types of a part's text (HIWORD of SB_SETTEXT's wParam, of SB_GETTEXT's
// answer).
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SBT_NOTABPARSING 0x0800

// The part index of the simple mode's text.
#define SB_SIMPLEID 0x00ff
#define SBN_SIMPLEMODECHANGE (SBN_FIRST - 0)

// Registers the bar classes (status bar, tool bar, rebar); their
// Create calls it, windows made by class name need it first.
void AfxRegisterBarControls();

class CStatusBarCtrl : public CWnd
{
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetText(LPCTSTR lpszText, int nPane, int nType)
    {
        return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>(nPane | nType),
                                             reinterpret_cast<LPARAM>(lpszText)));
    }
    // The part's text; its type into pType when given.
    CString GetText(int nPane, int* pType = nullptr) const;
    int GetTextLength(int nPane, int* pType = nullptr) const;
    BOOL SetParts(int nParts, int* pWidths)
    {
        return static_cast<BOOL>(
            SendMessage(SB_SETPARTS, nParts, reinterpret_cast<LPARAM>(pWidths)));
    }
    int GetParts(int nParts, int* pParts) const
    {
        return static_cast<int>(SendMessage(SB_GETPARTS, nParts, reinterpret_cast<LPARAM>(pParts)));
    }
    BOOL GetBorders(int* pBorders) const
    {
        return static_cast<BOOL>(SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(pBorders)));
    }
    BOOL GetBorders(int& nHorz, int& nVert, int& nSpacing) const;
    void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, nMin); }
    BOOL SetSimple(BOOL bSimple = TRUE)
    {
        return static_cast<BOOL>(SendMessage(SB_SIMPLE, bSimple));
    }
    BOOL IsSimple() const { return static_cast<BOOL>(SendMessage(SB_ISSIMPLE)); }
    BOOL GetRect(int nPane, LPRECT lpRect) const
    {
        return static_cast<BOOL>(SendMessage(SB_GETRECT, nPane, reinterpret_cast<LPARAM>(lpRect)));
    }
    COLORREF SetBkColor(COLORREF cr)
    {
        return static_cast<COLORREF>(SendMessage(SB_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
    }

    // Draws an SBT_OWNERDRAW part when the owner reflects WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
