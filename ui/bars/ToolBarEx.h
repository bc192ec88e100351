// The customizable tool bar and the tool box bar.
//
// CToolBarEx is a tool bar the user arranges in the common customize dialog
// (which CCustomizeDialog takes over while it is open) with two options of
// its own: text labels under the icons, selective text on the right or no
// text; small (16 x 16) or large (24 x 24) icons. A derived bar describes
// every button it can show once as button records, names the bitmaps of
// both icon sizes and answers the questions below per command. The bar adds
// a customize item to the rebar's context menu and shows the buttons the
// rebar band cuts off in a popup tool bar under the band's chevron.
//
// CToolBoxBar is a plain tool bar; it lays itself out as the base does.
#pragma once

#include "ui/bars/ToolBar24.h"

#include "platform/win/docview/ToolBar.h"
#include "platform/win/image/ImageList.h"

#include <vector>

class CCustomizeDialog;

// The options of a customizable bar.
enum
{
    kTextLabels = 0,   // text under every icon
    kTextOnRight = 1,  // text right of the icons that ask for it
    kNoTextLabels = 2, // icons only
};
enum
{
    kSmallIcons = 0,
    kLargeIcons = 1,
};

// Image sizes of the two icon options.
inline constexpr SIZE kSmallImageSize{16, 16};
inline constexpr SIZE kLargeImageSize{24, 24};

class CToolBarEx : public CToolBar
{
    DECLARE_DYNAMIC(CToolBarEx)
public:
    CToolBarEx() = default;
    ~CToolBarEx() override;

    // The text option: the bar's list style, mixed buttons, text rows, the
    // records' texts (added to the string pool) and button styles follow.
    // With bUpdate the buttons on the bar take their records' data and the
    // band is sized again.
    void SetTextOptions(int nOption, BOOL bUpdate = TRUE);
    int GetTextOptions() const { return m_nTextOptions; }
    // The icon option: the image size and the image lists, loaded from the
    // small or the large bitmaps.
    void SetIconOptions(int nOption, BOOL bUpdate = TRUE);
    int GetIconOptions() const { return m_nIconOptions; }
    // The image size of the current icon option.
    SIZE GetImageSize() const
    {
        return m_nIconOptions == kLargeIcons ? kLargeImageSize : kSmallImageSize;
    }
    // Gives every button on the bar its record's data, keeping the order.
    void RefreshButtons();

    // The custom-draw answer for toolBar (this bar or the popup's control).
    virtual LRESULT OnCustomDraw(NMHDR* pNMHDR, CToolBarCtrl& toolBar);
    // Whether the command's button shows its text with kTextOnRight.
    virtual bool HasButtonText(UINT nID);
    // The button text and the tip of a command; by default both are the
    // short text of the command's string (after its "\n"), else the whole.
    virtual void GetButtonText(UINT nID, CString& strText);
    virtual void GetButtonTip(UINT nID, CString& strTip);
    // Which options the customize dialog offers; all by default.
    virtual bool IsTextOptionAvailable(int nOption);
    virtual bool IsIconOptionAvailable(int nOption);

    // The customize dialog open for a bar, if any (one at a time).
    static CCustomizeDialog* GetCustomizeDialog() { return s_pCustomizeDlg; }

    std::vector<TBBUTTONEX> m_records;
    int m_nTextOptions = kTextLabels;
    int m_nIconOptions = kSmallIcons;
    int m_nDefaultTextOptions = kTextLabels;
    int m_nDefaultIconOptions = kSmallIcons;
    UINT m_nIDSmallCold = 0;
    UINT m_nIDSmallHot = static_cast<UINT>(-1);
    UINT m_nIDLargeCold = 0;
    UINT m_nIDLargeHot = static_cast<UINT>(-1);
    CImageList m_imageListCold;
    CImageList m_imageListHot;
    COLORREF m_clrMask = RGB(255, 0, 255);

protected:
    afx_msg void OnCustomize();
    afx_msg LRESULT OnBandContextMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChevronPushed(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCustomDrawNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginAdjust(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndAdjust(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnQueryInsertOrDelete(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnInitCustomize(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReset(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnToolBarChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSave(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRestore(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Replaces list by the bitmap's images (cx wide); set with message.
    bool LoadImages(CImageList& list, UINT nIDBitmap, int cx, UINT message);
    static LRESULT CbtProc(int nCode, WPARAM wParam, LPARAM lParam);

    static HHOOK s_hCBTHook;
    static CToolBarEx* s_pCustomizedBar;
    static CCustomizeDialog* s_pCustomizeDlg;
};

class CToolBoxBar : public CToolBar
{
    DECLARE_DYNAMIC(CToolBoxBar)
public:
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
};
