/*
 * Draws the two button lists of the common customize dialog with the tool bar's own images and
 * texts, and adds a pane with the bar's text and icon options. WM_INITDIALOG creates the pane
 * below the standard controls and enlarges the dialog. A choice in the pane goes to the parent
 * CCustomizeDialog, which hands it to the bar; the same setters, called with bInDialog TRUE, only
 * bring the pane in line. Messages for controls other than the two lists go on to the dialog's
 * default handling.
 */
#include "ui/bars/CustomizeDialog.h"

#include "ui/bars/ToolBarEx.h"

#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/image/ImageList.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WindowPos.h"
#include "resources/ui/UiResource.h"

namespace
{

bool IsButtonList(int nID)
{
    return nID == IDC_TB_AVAILABLE || nID == IDC_TB_CURRENT;
}

// FillRect leaves out the right and bottom edges, so a rectangle one unit high or wide paints a
// single line; the edges and separators below are drawn that way.
void Fill(HDC hdc, const RECT& rc, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(hdc, &rc, brush);
    ::DeleteObject(brush);
}

// Adds the option's entry (its string, the option as item data) when the
// bar offers it.
void AddOption(CComboBox& combo, int nOption, UINT nIDS)
{
    CString text;
    text.LoadString(nIDS);
    // The index is taken from AddString because a sorting list may not append, and it is negative
    // on failure. The item data identifies the option, since positions shift when the bar doesn't
    // offer all of them.
    const int i = combo.AddString(text);
    if (i >= 0) combo.SetItemData(i, static_cast<DWORD_PTR>(nOption));
}

// Searches by item data. An option that was not added leaves the selection as it is.
void SelectOption(CComboBox& combo, int nOption)
{
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<int>(combo.GetItemData(i)) == nOption)
        {
            combo.SetCurSel(i);
            return;
        }
}

} // namespace

// ------------------------------------------------------ CCustomizeOptionsDlg

BEGIN_MESSAGE_MAP(CCustomizeOptionsDlg, CDialog)
ON_CONTROL(CBN_SELENDOK, IDC_CB_TEXTOPTIONS, OnTextOptionSelEndOk)
ON_CONTROL(CBN_SELENDOK, IDC_CB_ICONOPTIONS, OnIconOptionSelEndOk)
END_MESSAGE_MAP()

CCustomizeOptionsDlg::CCustomizeOptionsDlg(int nTextOption, int nIconOption)
    : CDialog(IDD_CUSTOMIZE_OPTIONS), m_nTextOption(nTextOption), m_nIconOption(nIconOption)
{
}

void CCustomizeOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Attaches the two combo members to the template's controls; until this has run they have no
    // window.
    DDX_Control(pDX, IDC_CB_TEXTOPTIONS, m_wndTextOptions);
    DDX_Control(pDX, IDC_CB_ICONOPTIONS, m_wndIconOptions);
}

CToolBarEx* CCustomizeOptionsDlg::GetToolBar() const
{
    // FromHandlePermanent finds only wrappers already attached to a window, and the cast gives
    // null for any other parent. Without a bar the pane comes up with both lists empty.
    auto* pParent = dynamic_cast<CCustomizeDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    return pParent ? pParent->GetToolBar() : nullptr;
}

BOOL CCustomizeOptionsDlg::OnInitDialog()
{
    // The base class runs the data exchange that attaches the combos, so it must come before any
    // entry is added.
    CDialog::OnInitDialog();
    CToolBarEx* pBar = GetToolBar();
    const struct
    {
        int nOption;
        UINT nIDS;
    } texts[] = {{kTextLabels, IDS_TO_TEXTLABELS},
                 {kTextOnRight, IDS_TO_TEXTONRIGHT},
                 {kNoTextLabels, IDS_TO_NOTEXTLABELS}},
      icons[] = {{kSmallIcons, IDS_IO_SMALLICONS}, {kLargeIcons, IDS_IO_LARGEICONS}};
    for (const auto& t : texts)
        if (pBar && pBar->IsTextOptionAvailable(t.nOption))
            AddOption(m_wndTextOptions, t.nOption, t.nIDS);
    SelectOption(m_wndTextOptions, m_nTextOption);
    for (const auto& i : icons)
        if (pBar && pBar->IsIconOptionAvailable(i.nOption))
            AddOption(m_wndIconOptions, i.nOption, i.nIDS);
    SelectOption(m_wndIconOptions, m_nIconOption);
    return TRUE;
}

void CCustomizeOptionsDlg::OnTextOptionSelEndOk()
{
    const int i = m_wndTextOptions.GetCurSel();
    if (i < 0) return;
    m_nTextOption = static_cast<int>(m_wndTextOptions.GetItemData(i));
    // FALSE because the choice was made in the pane: the bar has to take it. With TRUE only the
    // pane would be updated.
    if (auto* pParent =
            dynamic_cast<CCustomizeDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        pParent->SetTextOption(m_nTextOption, FALSE);
}

void CCustomizeOptionsDlg::OnIconOptionSelEndOk()
{
    const int i = m_wndIconOptions.GetCurSel();
    if (i < 0) return;
    m_nIconOption = static_cast<int>(m_wndIconOptions.GetItemData(i));
    // Goes through the dialog rather than straight to the bar, because SetIconOption also adapts
    // the height of the list entries.
    if (auto* pParent =
            dynamic_cast<CCustomizeDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        pParent->SetIconOption(m_nIconOption, FALSE);
}

// ---------------------------------------------------------- CCustomizeDialog

IMPLEMENT_DYNAMIC(CCustomizeDialog, CWnd)

BEGIN_MESSAGE_MAP(CCustomizeDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, OnInitDialog)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCustomizeDialog::CCustomizeDialog(CToolBarEx* pToolBar)
    : m_dlgOptions(pToolBar->GetTextOptions(), pToolBar->GetIconOptions()), m_pToolBar(pToolBar)
{
}

void CCustomizeDialog::PostNcDestroy()
{
    // This is the last call for the window, so the object must have been created with new and
    // nothing may touch it afterwards. The pane is a member and goes with it; its window, a child,
    // is already destroyed.
    delete this;
}

CSize CCustomizeDialog::GetItemSize() const
{
    const SIZE image = m_pToolBar->GetImageSize();
    // Three pixels on each side of the image, the same 3 that DrawEntry adds when it places the
    // icon. A 16x16 image gives 22x22.
    return CSize(image.cx + 6, image.cy + 6);
}

void CCustomizeDialog::SetTextOption(int nOption, BOOL bInDialog)
{
    if (bInDialog)
    {
        // Selecting by program sends no CBN_SELENDOK, so the pane's handler doesn't call back into
        // this dialog.
        SelectOption(m_dlgOptions.m_wndTextOptions, nOption);
        m_dlgOptions.m_nTextOption = nOption;
    }
    else
        m_pToolBar->SetTextOptions(nOption, TRUE);
}

void CCustomizeDialog::SetIconOption(int nOption, BOOL bInDialog)
{
    if (bInDialog)
    {
        SelectOption(m_dlgOptions.m_wndIconOptions, nOption);
        m_dlgOptions.m_nIconOption = nOption;
    }
    else
        m_pToolBar->SetIconOptions(nOption, TRUE);
    // Read after the bar has taken the option, since the entry size follows the bar's current
    // image size. A list with fixed-height entries asks for the height only once, so the new one
    // has to be sent to it.
    const int cy = GetItemSize().cy;
    for (int nID : {IDC_TB_AVAILABLE, IDC_TB_CURRENT})
        if (HWND hList = ::GetDlgItem(m_hWnd, nID))
        {
            ::SendMessage(hList, LB_SETITEMHEIGHT, 0, MAKELPARAM(cy, 0));
            ::InvalidateRect(hList, nullptr, TRUE);
        }
}

LRESULT CCustomizeDialog::OnInitDialog(WPARAM, LPARAM)
{
    // If the pane can't be created the dialog keeps its standard size and still starts up
    // normally.
    if (m_dlgOptions.Create(IDD_CUSTOMIZE_OPTIONS, this))
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        CRect rcPane;
        m_dlgOptions.GetWindowRect(&rcPane);
        const int cyPane = rcPane.Height();
        // The old bottom of the client area becomes the top of the pane. It lies outside the
        // visible area until the window is made taller by the pane's height just below.
        m_dlgOptions.SetWindowPos(nullptr, 0, rcClient.bottom, rcClient.Width(), cyPane,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height() + cyPane,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Passes the message on so that the dialog does its own set-up, and returns its answer.
    return Default();
}

void CCustomizeDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (!IsButtonList(nIDCtl))
    {
        Default();
        return;
    }
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(GetItemSize().cy);
}

HBRUSH CCustomizeDialog::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    // The same colour as the unselected entries, so the space below the last one matches. The
    // brush belongs to the system and must not be deleted.
    if (pWnd && IsButtonList(pWnd->GetDlgCtrlID())) return ::GetSysColorBrush(COLOR_BTNFACE);
    return reinterpret_cast<HBRUSH>(Default());
}

void CCustomizeDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!IsButtonList(nIDCtl))
    {
        Default();
        return;
    }
    DrawEntry(*lpDrawItemStruct);
}

void CCustomizeDialog::DrawEntry(const DRAWITEMSTRUCT& dis)
{
    // An empty list asks for a drawing with item -1, which has no data to show.
    if (dis.itemID == static_cast<UINT>(-1)) return;
    HDC hdc = dis.hDC;
    // Restored at the end, so the text colour and background mode set below don't reach the next
    // entry. Nothing between here and there may return early.
    const int nSaved = ::SaveDC(hdc);
    const bool bSelected = (dis.itemState & ODS_SELECTED) != 0;
    const int cxIcon = GetItemSize().cx;

    CRect rcIcon = dis.rcItem;
    rcIcon.right = rcIcon.left + cxIcon;
    CRect rcText = dis.rcItem;
    // With a 16-pixel image the icon area is 22 wide, the text background starts at 23 and the
    // label at 27.
    rcText.left += cxIcon + 1;
    CRect rcLabel = dis.rcItem;
    rcLabel.left += cxIcon + 5;
    rcLabel.right -= 2;

    COLORREF clrText = ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const COLORREF clrTextBack = ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    // The icon area keeps the button colour even when the entry is selected; only the text part is
    // highlighted.
    Fill(hdc, rcIcon, ::GetSysColor(COLOR_BTNFACE));
    Fill(hdc, rcText, clrTextBack);
    if (dis.itemState & ODS_FOCUS)
    {
        CRect rcFocus = rcText;
        rcFocus.DeflateRect(2, 2);
        // The frame takes the inverse of the background, so RGB(0, 0, 128) gets a frame of
        // RGB(255, 255, 127).
        HBRUSH brush =
            ::CreateSolidBrush(RGB(255 - GetRValue(clrTextBack), 255 - GetGValue(clrTextBack),
                                   255 - GetBValue(clrTextBack)));
        ::FrameRect(hdc, &rcFocus, brush);
        ::DeleteObject(brush);
    }

    // The low word is the image index, signed, and the high word the index of the button record:
    // 0x00020005 is image 5 of record 2. Cutting to 32 bits first keeps -1 negative whatever the
    // pointer size.
    const int nData = static_cast<int>(static_cast<LONG>(dis.itemData));
    const int nImage = static_cast<short>(LOWORD(static_cast<DWORD>(nData)));
    const int nRecord = HIWORD(static_cast<DWORD>(nData));
    // An index past the end of the records is shown as a separator too, which keeps the access to
    // m_records below in range.
    const bool bSeparator = nData < 0 || nRecord >= static_cast<int>(m_pToolBar->m_records.size());
    CString text;
    bool bEmbossed = false;
    if (bSeparator)
    {
        text.LoadString(IDS_SEPARATOR);
        const int nCount = static_cast<int>(::SendMessage(dis.hwndItem, LB_GETCOUNT, 0, 0));
        // Only the list of current buttons has this end slot; with 5 entries it is item 4.
        if (dis.CtlID == IDC_TB_CURRENT && static_cast<int>(dis.itemID) == nCount - 1)
        {
            // The empty slot at the end of the bar's buttons: no line.
            if (bSelected)
                clrText = ::GetSysColor(COLOR_GRAYTEXT);
            else
                bEmbossed = true;
        }
        else
        {
            CRect rcLine = rcIcon;
            rcLine.DeflateRect(3, 3);
            // For a 22x22 icon area at 0 the middle is 11: a shadow line in row 10 and a light
            // line in row 11 make an engraved groove.
            const int yMid = (rcLine.top + rcLine.bottom) / 2;
            Fill(hdc, CRect(rcLine.left, yMid - 1, rcLine.right, yMid),
                 ::GetSysColor(COLOR_BTNSHADOW));
            Fill(hdc, CRect(rcLine.left, yMid, rcLine.right, yMid + 1),
                 ::GetSysColor(COLOR_3DHILIGHT));
        }
    }
    else
    {
        const TBBUTTON& button = m_pToolBar->m_records[static_cast<size_t>(nRecord)].tbinfo;
        // A negative image index only drops the picture; the arrow and the text are still drawn.
        if (nImage >= 0)
        {
            CToolBarCtrl& ctrl = m_pToolBar->GetToolBarCtrl();
            HIMAGELIST hList = ctrl.GetImageList();
            if (bSelected)
            {
                // Light at the top and left, dark at the bottom and right, makes the icon look
                // like a raised button.
                const COLORREF clrLight = ::GetSysColor(COLOR_3DHILIGHT);
                const COLORREF clrDark = ::GetSysColor(COLOR_BTNSHADOW);
                Fill(hdc, CRect(rcIcon.left, rcIcon.top, rcIcon.right, rcIcon.top + 1), clrLight);
                Fill(hdc, CRect(rcIcon.left, rcIcon.top, rcIcon.left + 1, rcIcon.bottom), clrLight);
                Fill(hdc, CRect(rcIcon.left, rcIcon.bottom - 1, rcIcon.right, rcIcon.bottom),
                     clrDark);
                Fill(hdc, CRect(rcIcon.right - 1, rcIcon.top, rcIcon.right, rcIcon.bottom),
                     clrDark);
                // The hot images are optional; without them a selected entry keeps the normal
                // image.
                if (HIMAGELIST hHot = ctrl.GetHotImageList()) hList = hHot;
            }
            if (hList)
                ::ImageList_Draw(hList, nImage, hdc, rcIcon.left + 3, rcIcon.top + 3,
                                 ILD_TRANSPARENT);
        }
        if (button.fsStyle & TBSTYLE_DROPDOWN)
        {
            const int cxArrow = ::GetSystemMetrics(SM_CXMENUCHECK);
            CRect rcArrow(rcLabel.right - cxArrow, rcText.top, rcLabel.right, rcText.bottom);
            ::SetTextColor(hdc, clrText);
            ::DrawFrameControl(hdc, &rcArrow, DFC_MENU, DFCS_MENUARROW);
            // Shortened before the text is drawn, so a long name ends in its ellipsis before the
            // arrow.
            rcLabel.right -= cxArrow;
        }
        m_pToolBar->GetButtonText(static_cast<UINT>(button.idCommand), text);
    }

    ::SetBkMode(hdc, TRANSPARENT);
    const UINT nFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    if (bEmbossed)
    {
        // The light copy, one pixel down and right, must be drawn first so that the
        // shadow-coloured text lies on top of it.
        CRect rcShifted = rcLabel;
        rcShifted.OffsetRect(1, 1);
        ::SetTextColor(hdc, ::GetSysColor(COLOR_3DHILIGHT));
        ::DrawText(hdc, text, text.GetLength(), &rcShifted, nFormat);
        clrText = ::GetSysColor(COLOR_BTNSHADOW);
    }
    ::SetTextColor(hdc, clrText);
    ::DrawText(hdc, text, text.GetLength(), &rcLabel, nFormat);
    ::RestoreDC(hdc, nSaved);
}
