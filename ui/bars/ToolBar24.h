// Tool bars with 24 x 24 images and the transparent dialog bar.
//
// CToolBar24 keeps three image lists made from one bitmap: the bitmap as it
// is for hot buttons, a lightened copy for normal buttons and a gray,
// lightened copy for disabled ones. CToolBarEx24 adds the records of all
// its buttons (shown or available), the size of its rebar band, custom
// draw without the dither brush and a background painted by its parent.
// CTransparentDialogBar is a dialog bar with the same background.
#pragma once

#include "ui/bars/BitmapFilter.h"

#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/ToolBar.h"
#include "platform/win/image/ImageList.h"

#include <vector>

// A button record: the button and whether it is on the bar from the start
// (the others are available for customizing).
struct TBBUTTONEX
{
    TBBUTTON tbinfo;
    BYTE bInitiallyVisible;
};

// Sizes the rebar band of pBar to its buttons: the minimum child height is
// the highest button, the ideal width the sum of the button widths.
void UpdateToolBarBand(CToolBar* pBar);

// Gives every button on the bar the data of the record with its command,
// keeping the order (separators stay as they are).
void RefreshToolBarButtons(CToolBarCtrl& ctrl, const std::vector<TBBUTTONEX>& records);

// Paints the parent's background under pBar into hdc (the parent erases
// with the origin moved to the bar's place); the parent's answer.
LRESULT EraseWithParentBackground(CWnd* pBar, HDC hdc);

class CToolBar24 : public CToolBar
{
    DECLARE_DYNAMIC(CToolBar24)
public:
    // A flat, transparent bar with its own tips, drop-down arrows and
    // clipped buttons hidden.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // The three image lists from bitmap nBitmapID (24 x 24 images, crMask
    // transparent); the filters keep magenta pixels as they are.
    BOOL SetImages24(UINT nBitmapID, COLORREF crMask);

    // The filter chains of the normal and the disabled images.
    static BOOL MakeNormalImage(CFilterBitmap& bitmap);
    static BOOL MakeDisabledImage(CFilterBitmap& bitmap);

    CImageList m_ilHot;
    CImageList m_ilDisabled;
    CImageList m_ilNormal;
    CBitmap m_bmpHot;
    CFilterBitmap m_bmpDisabled;
    CFilterBitmap m_bmpNormal;
};

class CToolBarEx24 : public CToolBar24
{
    DECLARE_DYNAMIC(CToolBarEx24)
public:
    // A derived bar sets its records and images here; the frame calls it
    // once after the bar and its band exist.
    virtual void InitToolBar() {}
    // Pre-paint asks for the buttons; a checked, enabled, hot button is
    // drawn without the dither brush.
    virtual LRESULT OnCustomDraw(NMTBCUSTOMDRAW* pDraw);

    // Puts the shown records on the bar and keeps all of them.
    void SetButtons(int nCount, const TBBUTTONEX* pRecords);
    // Gives every button on the bar its record's data, keeping the order.
    void RefreshButtons();
    const std::vector<TBBUTTONEX>& GetRecords() const { return m_records; }

    std::vector<TBBUTTONEX> m_records;
    bool m_bTransparent = true;

protected:
    afx_msg void OnCustomDrawNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMove(int x, int y);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};

class CTransparentDialogBar : public CDialogBar
{
    DECLARE_DYNAMIC(CTransparentDialogBar)
public:
    BOOL m_bTransparent = TRUE;

protected:
    afx_msg LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMove(int x, int y);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // The rebar's context menu: the bar adds no items.
    afx_msg LRESULT OnBandContextMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
