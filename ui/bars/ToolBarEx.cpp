/*
 * Runs a customizable tool bar: its records hold every available button, and the text and icon
 * options rewrite those records or the image lists before the bar is refreshed from them. The
 * control's notifications drive customizing, from the list of available buttons to reset, save and
 * restore. While a bar is being adjusted, a thread hook catches the creation of the system's
 * customize dialog and subclasses it. The hook, the bar and the dialog are held in statics, so
 * they describe a single customizing session at a time. Changes to the buttons end in resizing the
 * rebar band.
 */
#include "ui/bars/ToolBarEx.h"

#include "ui/bars/BandMessages.h"
#include "ui/bars/CustomizeDialog.h"
#include "ui/bars/ToolBarPopup.h"

#include "common/app/WinAppEx.h"
#include "platform/win/dlg/DialogManager.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/WindowClass.h"
#include "resources/ui/UiResource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// Copies text into a notification's buffer of cch bytes, always ending it.
void CopyText(const CString& text, LPSTR pszBuffer, int cch)
{
    if (!pszBuffer || cch <= 0) return;
    // One byte is kept for the ending zero: "Customize" in a buffer of 8 is cut to the 7
    // characters "Customi".
    const int n = std::min(text.GetLength(), cch - 1);
    std::memcpy(pszBuffer, text.GetString(), static_cast<size_t>(n));
    pszBuffer[n] = '\0';
}

bool IsSeparator(const TBBUTTON& button)
{
    return (button.fsStyle & TBSTYLE_SEP) != 0;
}

} // namespace

// ---------------------------------------------------------------- CToolBarEx

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

HHOOK CToolBarEx::s_hCBTHook = nullptr;
// Set from the begin to the end of an adjustment; the hook procedure has no other way to learn
// which bar the dialog belongs to.
CToolBarEx* CToolBarEx::s_pCustomizedBar = nullptr;
CCustomizeDialog* CToolBarEx::s_pCustomizeDlg = nullptr;

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
ON_COMMAND(ID_CUSTOMIZE_BAR, OnCustomize)
ON_MESSAGE(WM_REBAR_CONTEXTMENU, OnBandContextMenu)
ON_MESSAGE(WM_REBAR_CHEVRONPUSHED, OnChevronPushed)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDrawNotify)
ON_NOTIFY_REFLECT(TBN_GETINFOTIP, OnGetInfoTip)
ON_NOTIFY_REFLECT(TBN_BEGINADJUST, OnBeginAdjust)
ON_NOTIFY_REFLECT(TBN_ENDADJUST, OnEndAdjust)
ON_NOTIFY_REFLECT(TBN_QUERYINSERT, OnQueryInsertOrDelete)
ON_NOTIFY_REFLECT(TBN_QUERYDELETE, OnQueryInsertOrDelete)
ON_NOTIFY_REFLECT(TBN_INITCUSTOMIZE, OnInitCustomize)
ON_NOTIFY_REFLECT(TBN_GETBUTTONINFO, OnGetButtonInfo)
ON_NOTIFY_REFLECT(TBN_RESET, OnReset)
ON_NOTIFY_REFLECT(TBN_TOOLBARCHANGE, OnToolBarChange)
ON_NOTIFY_REFLECT(TBN_SAVE, OnSave)
ON_NOTIFY_REFLECT(TBN_RESTORE, OnRestore)
END_MESSAGE_MAP()

CToolBarEx::~CToolBarEx()
{
    // A bar destroyed while its customize dialog is open leaves no hook behind.
    if (s_pCustomizedBar == this)
    {
        if (s_hCBTHook) ::UnhookWindowsHookEx(s_hCBTHook);
        s_hCBTHook = nullptr;
        s_pCustomizedBar = nullptr;
    }
}

void CToolBarEx::SetTextOptions(int nOption, BOOL bUpdate)
{
    // The option changes the control's styles at once, but the button flags only in the records.
    // With bUpdate FALSE the buttons on the bar stay as they are until RefreshButtons copies the
    // records over, so such a caller must refresh or load the buttons itself.
    m_nTextOptions = nOption;
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    if (nOption == kTextOnRight)
        ModifyStyle(0, TBSTYLE_LIST);
    else
        ModifyStyle(TBSTYLE_LIST, 0);
    // With mixed buttons a list-style bar shows text only beside buttons that have BTNS_SHOWTEXT,
    // while the others keep their text out of sight. The flag is removed for the other options,
    // where the row limit set below decides whether text appears.
    const DWORD dwEx = ctrl.GetExtendedStyle();
    ctrl.SetExtendedStyle(nOption == kTextOnRight
                              ? dwEx | TBSTYLE_EX_MIXEDBUTTONS
                              : dwEx & ~static_cast<DWORD>(TBSTYLE_EX_MIXEDBUTTONS));
    ctrl.SetMaxTextRows(nOption == kNoTextLabels ? 0 : 1);

    for (TBBUTTONEX& record : m_records)
    {
        TBBUTTON& button = record.tbinfo;
        if (IsSeparator(button)) continue;
        CString text;
        GetButtonText(static_cast<UINT>(button.idCommand), text);
        // The pool takes texts separated by zero bytes, ending with two.
        std::vector<char> pool(static_cast<size_t>(text.GetLength()) + 2, '\0');
        std::memcpy(pool.data(), text.GetString(), static_cast<size_t>(text.GetLength()));
        // AddStrings answers with the index of the new text in the control's pool, and that index
        // is what the record keeps.
        button.iString = ctrl.AddStrings(pool.data());
        switch (nOption)
        {
        case kTextLabels:
            // Without BTNS_AUTOSIZE the labelled buttons share the control's common width instead
            // of each fitting its own text.
            button.fsStyle &= static_cast<BYTE>(~(BTNS_SHOWTEXT | BTNS_AUTOSIZE));
            break;
        case kTextOnRight:
            button.fsStyle |= BTNS_AUTOSIZE;
            // HasButtonText decides per command whether the text is shown beside the image.
            if (HasButtonText(static_cast<UINT>(button.idCommand)))
                button.fsStyle |= BTNS_SHOWTEXT;
            else
                button.fsStyle &= static_cast<BYTE>(~BTNS_SHOWTEXT);
            break;
        default:
            button.fsStyle &= static_cast<BYTE>(~BTNS_SHOWTEXT);
            button.fsStyle |= BTNS_AUTOSIZE;
            break;
        }
    }
    if (bUpdate)
    {
        // The buttons must have their new data before the band is measured, or it would get the
        // old widths.
        RefreshButtons();
        UpdateToolBarBand(this);
    }
}

bool CToolBarEx::LoadImages(CImageList& list, UINT nIDBitmap, int cx, UINT message)
{
    // The number of images follows from the bitmap's width divided by cx, and pixels of m_clrMask
    // become transparent.
    HIMAGELIST hList = ::ImageList_LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDBitmap), cx,
                                             0, m_clrMask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    // The bar lets go of the old list before it is destroyed.
    SendMessage(message, 0, 0);
    list.DeleteImageList();
    // When loading fails the old list is already gone, so the bar is left without images for this
    // message.
    if (!hList) return false;
    // From here the member owns the handle; the control only uses it and does not destroy it.
    list.Attach(hList);
    SendMessage(message, 0, reinterpret_cast<LPARAM>(hList));
    return true;
}

void CToolBarEx::SetIconOptions(int nOption, BOOL bUpdate)
{
    m_nIconOptions = nOption;
    // The hot list goes first because the new size may have no hot bitmap, and hot images of the
    // old size must not stay behind.
    SendMessage(TB_SETHOTIMAGELIST, 0, 0);
    m_imageListHot.DeleteImageList();
    const SIZE size = GetImageSize();
    GetToolBarCtrl().SetBitmapSize(CSize(size.cx, size.cy));
    const bool bLarge = nOption == kLargeIcons;
    const UINT nCold = bLarge ? m_nIDLargeCold : m_nIDSmallCold;
    const UINT nHot = bLarge ? m_nIDLargeHot : m_nIDSmallHot;
    LoadImages(m_imageListCold, nCold, size.cx, TB_SETIMAGELIST);
    // An identifier of -1 means there is no hot bitmap for this size; the bar then works with the
    // cold list alone.
    if (nHot != static_cast<UINT>(-1))
        LoadImages(m_imageListHot, nHot, size.cx, TB_SETHOTIMAGELIST);
    if (bUpdate)
    {
        RefreshButtons();
        UpdateToolBarBand(this);
    }
}

void CToolBarEx::RefreshButtons()
{
    RefreshToolBarButtons(GetToolBarCtrl(), m_records);
}

LRESULT CToolBarEx::OnCustomDraw(NMHDR*, CToolBarCtrl&)
{
    return CDRF_DODEFAULT;
}

bool CToolBarEx::HasButtonText(UINT)
{
    return true;
}

void CToolBarEx::GetButtonText(UINT nID, CString& strText)
{
    // The string resource may hold two parts separated by a line feed, and the second is the
    // button text: "Open a file\nOpen" gives "Open". A string without a line feed is used whole,
    // and a missing one leaves strText empty.
    CString full;
    strText.Empty();
    if (!full.LoadString(nID)) return;
    const int nl = full.Find('\n');
    strText = nl >= 0 ? full.Mid(nl + 1) : full;
}

void CToolBarEx::GetButtonTip(UINT nID, CString& strTip)
{
    GetButtonText(nID, strTip);
}

bool CToolBarEx::IsTextOptionAvailable(int nOption)
{
    // The range test relies on the text options being consecutive numbers from kTextLabels to
    // kNoTextLabels.
    return nOption >= kTextLabels && nOption <= kNoTextLabels;
}

bool CToolBarEx::IsIconOptionAvailable(int nOption)
{
    return nOption == kSmallIcons || nOption == kLargeIcons;
}

void CToolBarEx::OnCustomize()
{
    // The customize dialog is a window of the dialog class.
    AfxRegisterDialogClass();
    // The call returns when the user closes the dialog. Meanwhile the control sends the adjust,
    // query and button info notifications handled below.
    GetToolBarCtrl().Customize();
}

LRESULT CToolBarEx::OnBandContextMenu(WPARAM wParam, LPARAM)
{
    auto* pMenu = reinterpret_cast<CMenu*>(wParam);
    if (!pMenu) return 0;
    CString text;
    text.LoadString(IDS_CUSTOMIZE);
    // The item is listed in any case, but grayed when the bar lacks CCS_ADJUSTABLE, since the
    // control refuses to customize such a bar.
    const UINT nFlags =
        MF_STRING | ((GetStyle() & CCS_ADJUSTABLE) ? 0u : static_cast<UINT>(MF_GRAYED));
    pMenu->AppendMenu(nFlags, ID_CUSTOMIZE_BAR, text);
    return 0;
}

LRESULT CToolBarEx::OnChevronPushed(WPARAM wParam, LPARAM)
{
    const auto* pRect = reinterpret_cast<const RECT*>(wParam);
    if (!pRect) return 0;
    const CWinAppEx* pApp = AfxGetAppEx();
    // Without an application object the family falls back to the constant in CWinAppEx.
    const int nFamily = pApp ? pApp->m_nOsFamily : CWinAppEx::kOsFamily;
    UINT nFlags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL;
    if (nFamily == CWinAppEx::kOsWin98 || nFamily == CWinAppEx::kOsWin2000)
        nFlags |= TPM_VERPOSANIMATION;
    CToolBarPopup popup(this);
    // The popup opens at the lower left corner of the chevron's rectangle. Its object is local and
    // lasts only until this handler returns.
    popup.ShowPopup(nFlags, pRect->left, pRect->bottom, *pRect);
    return 0;
}

void CToolBarEx::OnCustomDrawNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = OnCustomDraw(pNMHDR, GetToolBarCtrl());
}

void CToolBarEx::OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pTip = reinterpret_cast<NMTBGETINFOTIP*>(pNMHDR);
    CString tip;
    // For this notification iItem is the button's command identifier, not its index, so it can be
    // used directly to look up the text.
    GetButtonTip(static_cast<UINT>(pTip->iItem), tip);
    CopyText(tip, pTip->pszText, pTip->cchTextMax);
    *pResult = 0;
}

LRESULT CToolBarEx::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    auto hWnd = reinterpret_cast<HWND>(wParam);
    // Windows calls the hook before the new window gets its first messages, so a dialog subclassed
    // here sees its whole creation. The test for s_pCustomizeDlg limits this to the first dialog
    // of a session; a message box opened from it is left alone.
    if (nCode == HCBT_CREATEWND && !s_pCustomizeDlg && s_pCustomizedBar)
    {
        char cls[16] = {};
        ::GetClassName(hWnd, cls, sizeof(cls));
        // This is the system's class name for dialogs. A longer class name is cut to fit the
        // buffer and cannot match.
        if (std::strcmp(cls, "#32770") == 0)
        {
            auto* pDlg = new CCustomizeDialog(s_pCustomizedBar);
            if (pDlg->SubclassWindow(hWnd))
            {
                s_pCustomizeDlg = pDlg;
                return 0;
            }
            // Only a subclassed object is tied to a window; one that failed has none and must be
            // deleted here.
            delete pDlg;
        }
    }
    else if (nCode == HCBT_DESTROYWND && s_pCustomizeDlg && s_pCustomizeDlg->m_hWnd == hWnd)
    {
        // The dialog deletes itself once its window is gone.
        s_pCustomizeDlg = nullptr;
        return 0;
    }
    return ::CallNextHookEx(s_hCBTHook, nCode, wParam, lParam);
}

void CToolBarEx::OnBeginAdjust(NMHDR*, LRESULT* pResult)
{
    // The bar is set before the hook goes in, because CbtProc ignores new windows while there is
    // no customized bar.
    s_pCustomizedBar = this;
    if (!s_hCBTHook)
        s_hCBTHook = ::SetWindowsHookEx(WH_CBT, &CbtProc, nullptr, ::GetCurrentThreadId());
    *pResult = 0;
}

void CToolBarEx::OnEndAdjust(NMHDR*, LRESULT* pResult)
{
    // The hook is removed as soon as customizing ends, so windows created later on this thread no
    // longer pass through CbtProc.
    if (s_hCBTHook) ::UnhookWindowsHookEx(s_hCBTHook);
    s_hCBTHook = nullptr;
    s_pCustomizedBar = nullptr;
    UpdateToolBarBand(this);
    *pResult = 0;
}

void CToolBarEx::OnQueryInsertOrDelete(NMHDR*, LRESULT* pResult)
{
    *pResult = TRUE;
}

void CToolBarEx::OnInitCustomize(NMHDR*, LRESULT* pResult)
{
    *pResult = TBNRF_HIDEHELP;
}

void CToolBarEx::OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTOOLBAR*>(pNMHDR);
    // The control asks for item 0, 1, 2 and so on until the answer is FALSE. With 12 records the
    // indexes 0 to 11 are answered and 12 ends the list.
    if (pInfo->iItem < 0 || pInfo->iItem >= static_cast<int>(m_records.size()))
    {
        *pResult = FALSE;
        return;
    }
    const TBBUTTON& button = m_records[static_cast<size_t>(pInfo->iItem)].tbinfo;
    // The dialog's list is filled from the records, so buttons not on the bar at present are
    // offered as well.
    pInfo->tbButton = button;
    if (!IsSeparator(button))
    {
        CString text;
        GetButtonText(static_cast<UINT>(button.idCommand), text);
        CopyText(text, pInfo->pszText, pInfo->cchText);
    }
    *pResult = TRUE;
}

void CToolBarEx::OnReset(NMHDR*, LRESULT* pResult)
{
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    while (ctrl.GetButtonCount() > 0)
        ctrl.DeleteButton(0);
    // The bar is rebuilt in record order from the initially visible buttons, which drops what the
    // user added, removed or moved.
    for (const TBBUTTONEX& record : m_records)
        if (record.bInitiallyVisible) ctrl.AddButtons(1, &record.tbinfo);
    // Both options are set without an update, so the buttons are refreshed and the band measured
    // once, after both have changed the records and images.
    SetIconOptions(m_nDefaultIconOptions, FALSE);
    SetTextOptions(m_nDefaultTextOptions, FALSE);
    RefreshButtons();
    UpdateToolBarBand(this);
    // An open dialog still shows the user's earlier choices, so it is given the options now in
    // force; a dialog belonging to another bar is left alone.
    if (s_pCustomizeDlg && s_pCustomizedBar == this)
    {
        s_pCustomizeDlg->SetTextOption(m_nTextOptions, TRUE);
        s_pCustomizeDlg->SetIconOption(m_nIconOptions, TRUE);
    }
    *pResult = 0;
}

void CToolBarEx::OnToolBarChange(NMHDR*, LRESULT* pResult)
{
    UpdateToolBarBand(this);
    *pResult = 0;
}

void CToolBarEx::OnSave(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pSave = reinterpret_cast<NMTBSAVE*>(pNMHDR);
    *pResult = 0;
    // Item -1 is the call before any button is saved, where the block is allocated; the calls for
    // single buttons need no extra data.
    if (pSave->iItem != -1) return;
    // Our global memory hands out handles, not addresses, so the block is
    // plain fixed memory; whoever takes it frees it with std::free.
    pSave->cbData += 2 * sizeof(DWORD);
    pSave->pData = static_cast<DWORD*>(std::malloc(pSave->cbData));
    if (!pSave->pData)
    {
        pSave->pCurrent = nullptr;
        return;
    }
    pSave->pData[0] = static_cast<DWORD>(m_nTextOptions);
    pSave->pData[1] = static_cast<DWORD>(m_nIconOptions);
    // The control writes its own data after the two options. If it asked for 100 bytes, the block
    // has 108 and the control starts at byte 8. OnRestore reads the options in this same order.
    pSave->pCurrent = pSave->pData + 2;
}

void CToolBarEx::OnRestore(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pRestore = reinterpret_cast<NMTBRESTORE*>(pNMHDR);
    *pResult = 0;
    if (pRestore->iItem == -1)
    {
        // A block too short for the two options, or without a record size,
        // restores no buttons and keeps the options as they are.
        const UINT cbHeader = 2 * sizeof(DWORD);
        if (!pRestore->pCurrent || pRestore->cbData < cbHeader || pRestore->cbBytesPerRecord <= 0)
        {
            pRestore->cButtons = 0;
            return;
        }
        // The two options do not count as button data: a block of 168 bytes with 20 per record
        // gives (168 - 8) / 20 = 8 buttons.
        pRestore->cButtons = static_cast<int>((pRestore->cbData - cbHeader) /
                                              static_cast<UINT>(pRestore->cbBytesPerRecord));
        // Reading also moves pCurrent past the options, so the control finds the first button
        // record there.
        const int nText = static_cast<int>(*pRestore->pCurrent++);
        const int nIcon = static_cast<int>(*pRestore->pCurrent++);
        // Options this bar does not know are left as they are.
        if (nText >= kTextLabels && nText <= kNoTextLabels) SetTextOptions(nText, FALSE);
        if (nIcon == kSmallIcons || nIcon == kLargeIcons) SetIconOptions(nIcon, FALSE);
        return;
    }
    // On the calls for single buttons the saved data is replaced by the record's, because a saved
    // text index refers to the string pool of the bar that was saved. Separators are not matched,
    // and a command without a record keeps its saved data.
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const TBBUTTONEX& r) {
                                     return !IsSeparator(r.tbinfo) &&
                                            r.tbinfo.idCommand == pRestore->tbButton.idCommand;
                                 });
    if (it != m_records.end()) pRestore->tbButton = it->tbinfo;
}

// --------------------------------------------------------------- CToolBoxBar

IMPLEMENT_DYNAMIC(CToolBoxBar, CToolBar)

CSize CToolBoxBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CToolBar::CalcFixedLayout(bStretch, bHorz);
}

CSize CToolBoxBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    return CToolBar::CalcDynamicLayout(nLength, dwMode);
}
