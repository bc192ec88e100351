// The main page's hot areas: CVirtualButton is one rectangle of the view,
// given as position texts that scale with the view ("13.6634%" of the
// client width or height, or plain pixels), with the command a click sends
// to the main window and the command sent when the mouse enters it.
// CVirtualButtonPanel groups the areas of one picture, draws the picture,
// frames the area under the mouse and sets the hand or "no" cursor.
#pragma once

#include "platform/base/String.h"
#include "platform/win/image/ImageFile.h"
#include "platform/win/wm/Geometry.h"
#include "platform/win/wm/WinTypes.h"

#include <memory>
#include <vector>

class CDC;
class CWnd;

// The resource cursors of the areas: the hand over an area that works and
// the "no" cursor over one the employee may not use.
constexpr UINT kHotAreaCursor = 4101;
constexpr UINT kDisabledAreaCursor = 4102;
// The standard cursor that stands for resource cursor 4101 or 4102.
HCURSOR LoadAreaCursor(UINT nID);

// A position text in pixels over a reference size: "x%" is x percent of
// it, truncated toward zero; anything else is a number of pixels.
int ResolvePosition(const CString& strPosition, int nReference);

// The room an area keeps from the edge of its panel's picture, in pixels
// of the view (the pictures are drawn at the view's reference size).
constexpr int kMainPageAreaInset = 4;

// An area's rectangle kept inside rcPanel, kMainPageAreaInset pixels clear
// of its edge; the area itself when the panel is empty.
CRect KeepAreaInPanel(const CRect& rcArea, const CRect& rcPanel);

class CVirtualButton
{
public:
    CString m_sLeft;
    CString m_sTop;
    CString m_sWidth;
    CString m_sHeight;
    int m_bEnabled = 1;
    // 0 when the command's part of the program is not built into it: the
    // area is drawn greyed and a click says so.
    int m_bAvailable = 1;
    int m_nCommand = 0;      // sent on a click; 0 none
    int m_nHoverCommand = 0; // sent when the mouse enters; 0 none

    // The rectangle over the view's client size.
    CRect GetRect(CWnd* pView) const;
    CRect GetRect(CSize sizeClient) const;
};

class CVirtualButtonPanel
{
public:
    CVirtualButtonPanel() = default;
    CVirtualButtonPanel(const CVirtualButtonPanel&) = delete;
    CVirtualButtonPanel& operator=(const CVirtualButtonPanel&) = delete;

    // Adds an area (owned by the panel).
    CVirtualButton* Add(LPCTSTR pszLeft, LPCTSTR pszTop, LPCTSTR pszWidth, LPCTSTR pszHeight,
                        int nCommand, int nHoverCommand, BOOL bEnabled = TRUE);
    void SetPictureRect(LPCTSTR pszLeft, LPCTSTR pszTop, LPCTSTR pszWidth, LPCTSTR pszHeight);

    // Draws the picture stretched into the picture rectangle when it is
    // shown, and a grey hatch over the areas that are not available.
    void Draw(CWnd* pView, CDC* pDC);
    // Whether the cursor is over an area that is not available.
    BOOL IsOverUnavailableArea(CWnd* pView) const;
    // The picture rectangle; an empty width or height is the picture's own.
    CRect GetPictureRect(CWnd* pView) const;
    // Where an area is drawn: its rectangle kept inside the picture
    // rectangle, kMainPageAreaInset pixels clear of its edge, so that no
    // area covers the border of the picture's panel.
    CRect GetAreaRect(const CVirtualButton& button, CSize sizeClient) const;
    // Loads the picture; when it holds the colour, that colour becomes
    // transparent. FALSE when the file cannot be loaded (the panel keeps
    // no picture).
    BOOL LoadPicture(LPCTSTR pszPath, COLORREF crTransparent);
    void ShowPicture(BOOL bShow) { m_bShowPicture = bShow; }
    BOOL IsPictureShown() const { return m_bShowPicture; }
    void RemoveAll();
    void ClearHot() { m_rcHot.SetRectEmpty(); }

    // A click at the cursor: TRUE over an enabled area, whose command (when
    // not 0) goes to the main window.
    BOOL OnClick(CWnd* pView);
    // Whether the cursor is over one of the areas, enabled or not.
    BOOL IsOverArea(CWnd* pView) const { return HitTest(pView, nullptr) != nullptr; }
    // The mouse at the cursor: frames the area under it and sends its hover
    // command, or removes the frame. TRUE over any area.
    BOOL OnMouseMove(CWnd* pView);
    // The hand over an enabled area, the "no" cursor over a disabled one.
    BOOL OnSetCursor(CWnd* pView, UINT nHitTest);
    // Design mode: the percent figures of a dragged rectangle, shown and
    // put on the clipboard as code. FALSE when the rectangle does not meet
    // the picture rectangle.
    BOOL MeasureArea(CWnd* pView, const CRect& rc);

    // Draws (or, drawn again, removes) the two-pixel frame of a hot area.
    static void DrawHotFrame(CDC* pDC, const CRect& rc);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    CVirtualButton* GetAt(int nIndex) const { return m_buttons[nIndex].get(); }
    const CRect& GetHotRect() const { return m_rcHot; }
    const CImageFile& GetPicture() const { return m_picture; }

private:
    // The area under the cursor; null when none.
    CVirtualButton* HitTest(CWnd* pView, CRect* pRect) const;
    CRect PictureRectFor(CSize sizeClient) const;

    std::vector<std::unique_ptr<CVirtualButton>> m_buttons;
    BOOL m_bShowPicture = 0;
    CImageFile m_picture;
    CString m_sLeft;
    CString m_sTop;
    CString m_sWidth;
    CString m_sHeight;
    CRect m_rcHot;
};

// The design-mode texts of a rectangle over a client size: the message
// and the code put on the clipboard.
CString FormatAreaMessage(const CRect& rc, CSize sizeClient);
CString FormatAreaCode(const CRect& rc, CSize sizeClient);
