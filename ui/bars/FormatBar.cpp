/*
 * A tool bar with a font name box and a font size box that edits the format of its owner window
 * through WM_NOTIFY messages. While neither box has the focus, the command update asks the owner
 * for the format (FN_GETFORMAT) and shows it; when a box loses the focus, its value is sent back
 * (FN_SETFORMAT). Enter, Escape and a closing list only send NM_RETURN. Sizes travel in twips, 20
 * to the point, with -1 for an empty box and -2 for text that is no number. The name box owns the
 * FontEntry objects behind its items and frees them when it is refilled or destroyed.
 */
#include "ui/bars/FormatBar.h"

#include "common/LanguageTable.h"
#include "common/app/WinAppEx.h"
#include "resources/ui/UiResource.h"

#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DialogManager.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/WinKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace
{

// Twips a size must have to be sent: 1 point to 1638 points.
constexpr int kMinTwips = 20;
constexpr int kMaxTwips = 32760;

// An empty box (-1) is not invalid, so callers treat it separately. Both limits are allowed: 20
// and 32760 pass, 19 and 32761 don't.
bool InvalidTwips(int nTwips)
{
    return nTwips == -2 || (nTwips >= 0 && nTwips < kMinTwips) || nTwips > kMaxTwips;
}

HFONT BarFont()
{
    CWinAppEx* pApp = AfxGetAppEx();
    // The callers only borrow this font and must not delete it.
    return pApp ? pApp->GetStdBarFont() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The application's screen context; a context of our own without one.
class ScreenDC
{
public:
    ScreenDC()
    {
        CWinAppEx* pApp = AfxGetAppEx();
        m_hdc = pApp ? pApp->GetScreenDC() : nullptr;
        if (!m_hdc)
        {
            m_hdc = ::GetDC(nullptr);
            // Only a context obtained here is released in the destructor; the application's stays
            // open for its other users.
            m_bOwn = true;
        }
    }
    ~ScreenDC()
    {
        if (m_bOwn) ::ReleaseDC(nullptr, m_hdc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    operator HDC() const { return m_hdc; }

private:
    HDC m_hdc = nullptr;
    bool m_bOwn = false;
};

bool BeginsWithNoCase(const CString& text, const CString& prefix)
{
    // An empty prefix would match every text, so SetComboText sorts that case out before it calls
    // this.
    if (prefix.GetLength() > text.GetLength()) return false;
    return CString(text.Left(prefix.GetLength())).CompareNoCase(prefix) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// FormatBarCombo

BEGIN_MESSAGE_MAP(FormatBarCombo, CComboBox)
ON_WM_CREATE()
END_MESSAGE_MAP()

FormatBarCombo::~FormatBarCombo()
{
    // Holds only entries not yet handed to a list. SetFontEntries empties it once the name box has
    // taken them over, so nothing is freed twice.
    for (FontEntry* pEntry : m_arrayFontDesc)
        delete pEntry;
}

int FormatBarCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(BarFont()));
    return 0;
}

BOOL FormatBarCombo::SetTextLimit(int nLimit)
{
    const BOOL bOk = LimitText(nLimit);
    // The limit is remembered only if the control accepted it.
    if (bOk) m_nLimitText = nLimit;
    return bOk;
}

CString FormatBarCombo::GetComboText() const
{
    CString str;
    const int nIndex = GetCurSel();
    // A selected item wins over the edit field; without a selection the text is what was typed or
    // set.
    if (nIndex == CB_ERR)
        GetWindowText(str);
    else
        GetLBText(nIndex, str);
    return str;
}

void FormatBarCombo::SetComboText(LPCTSTR lpszText, BOOL bExact)
{
    const CString text = lpszText ? lpszText : "";
    int nIndex = CB_ERR;
    // An empty text matches nothing: it clears the box.
    const int nCount = text.IsEmpty() ? 0 : GetCount();
    for (int i = 0; i < nCount && nIndex == CB_ERR; ++i)
    {
        CString item;
        GetLBText(i, item);
        // Both ways ignore case and take the first match. Without bExact the item only has to
        // begin with the text, so "Cour" can find "Courier New".
        if (bExact ? item.CompareNoCase(text) == 0 : BeginsWithNoCase(item, text)) nIndex = i;
    }
    if (nIndex == CB_ERR)
    {
        // Clearing the selection also clears the edit field, so the text has to be written after
        // it.
        SetCurSel(-1);
        SetWindowText(text);
    }
    else if (GetCurSel() != nIndex)
        SetCurSel(nIndex);
}

CFormatBar* FormatBarCombo::Bar() const
{
    return dynamic_cast<CFormatBar*>(GetParent());
}

BOOL FormatBarCombo::PreTranslateMessage(MSG* pMsg)
{
    // Handled before the message is dispatched, because the focus may be in the edit field inside
    // the box, which would otherwise get the key itself.
    if (pMsg->message != WM_KEYDOWN) return CComboBox::PreTranslateMessage(pMsg);
    CFormatBar* pBar = Bar();
    switch (pMsg->wParam)
    {
    case VK_TAB:
        if (pBar)
        {
            // A negative key state means the key is down: Shift+Tab goes backwards.
            const bool bBack = ::GetKeyState(VK_SHIFT) < 0;
            HWND hNext = ::GetNextDlgTabItem(pBar->m_hWnd, m_hWnd, bBack ? TRUE : FALSE);
            if (hNext) ::SetFocus(hNext);
        }
        return TRUE;
    case VK_ESCAPE:
        // Puts the owner's format back into the boxes before NM_RETURN goes out, so a focus change
        // that follows sends the old values and not the abandoned input.
        if (pBar) pBar->SyncFromOwner();
        [[fallthrough]];
    case VK_RETURN:
        if (pBar) pBar->NotifyOwner(NM_RETURN);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        // Plain Up or Down opens a closed list. With Alt or Ctrl held, or with the list already
        // open, the key keeps its usual effect.
        if (::GetKeyState(VK_MENU) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && !GetDroppedState())
        {
            ShowDropDown();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// FontNameCombo

BEGIN_MESSAGE_MAP(FontNameCombo, FormatBarCombo)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{

int CALLBACK EnumFamilyCallBack(const LOGFONT* lplf, const TEXTMETRIC*, DWORD nFontType,
                                LPARAM lParam)
{
    auto* pList = reinterpret_cast<std::vector<FontEntry*>*>(lParam);
    // Each return of 1 goes on with the next font; a skipped font just adds nothing to the list.
    if (nFontType & RASTER_FONTTYPE) return 1;
    if (lplf->lfCharSet == MAC_CHARSET) return 1;
    // Vertical fonts (faces starting with "@") are for vertical writing.
    if (lplf->lfFaceName[0] == '@') return 1;
    auto* pEntry = new FontEntry;
    pEntry->m_strName = lplf->lfFaceName;
    // The Ex enumeration passes a larger structure that begins with the LOGFONT, which is what
    // makes this cast valid. A family can be reported once per script, so entries may share a name
    // and differ in script and character set.
    pEntry->m_strScript =
        reinterpret_cast<const char*>(reinterpret_cast<const ENUMLOGFONTEX*>(lplf)->elfScript);
    pEntry->m_nCharSet = lplf->lfCharSet;
    pEntry->m_nPitchAndFamily = lplf->lfPitchAndFamily;
    pEntry->m_dwFlags = (nFontType & TRUETYPE_FONTTYPE) ? FontEntry::kTrueTypeFont : 0;
    pList->push_back(pEntry);
    return 1;
}

} // namespace

void FontNameCombo::DeleteEntries()
{
    // The entries are freed from the box's own list, not through its items:
    // when the frame goes, the dropped list (and the items in it) can be
    // gone before the box hears of its destruction.
    if (GetSafeHwnd())
    {
        // The items lose their pointers and then go away before the entries are freed, so no
        // drawing in between can reach a deleted entry.
        const int nCount = GetCount();
        for (int i = 0; i < nCount; ++i)
            SetItemDataPtr(i, nullptr);
        ResetContent();
    }
    // Runs without a window too, since the entries outlive the items.
    for (FontEntry* pEntry : m_listedEntries)
        delete pEntry;
    m_listedEntries.clear();
}

void FontNameCombo::FillFontList(BYTE nCharSet)
{
    // The list needs names, character sets, pitches and types only: the
    // families are not measured, which would load every installed font.
    CWinAppEx* pApp = AfxGetAppEx();
    const bool bScripts = !pApp || pApp->m_bWin4;
    std::vector<FontEntry*> entries;
    LOGFONT lf{};
    // DEFAULT_CHARSET, together with the empty face name, lists every family in all its character
    // sets.
    lf.lfCharSet = bScripts ? nCharSet : static_cast<BYTE>(DEFAULT_CHARSET);
    ::EnumFontFamiliesExUnmeasured(&lf, &EnumFamilyCallBack, reinterpret_cast<LPARAM>(&entries));
    // The plain enumeration of older systems reports no scripts.
    if (!bScripts)
    {
        for (FontEntry* pEntry : entries)
            pEntry->m_strScript.Empty();
    }
    // Hands over the vector and with it the duty to free the entries.
    SetFontEntries(std::move(entries));
}

void FontNameCombo::SetFontEntries(std::vector<FontEntry*> entries)
{
    // Read before the list is emptied, which would clear the box, and put back at the end.
    const CString strKept = GetComboText();
    DeleteEntries();
    for (FontEntry* pEntry : m_arrayFontDesc)
        delete pEntry;
    m_arrayFontDesc = std::move(entries);

    std::map<CString, int> counts;
    // The names are counted in a pass of their own, because the first of several equal names must
    // already know that others follow. Two "Arial" entries appear as "Arial (Western)" and "Arial
    // (Greek)"; a name that occurs once stays bare.
    for (const FontEntry* pEntry : m_arrayFontDesc)
        ++counts[pEntry->m_strName];
    for (FontEntry* pEntry : m_arrayFontDesc)
    {
        CString shown = pEntry->m_strName;
        if (counts[pEntry->m_strName] > 1 && !pEntry->m_strScript.IsEmpty())
            shown += " (" + pEntry->m_strScript + ")";
        const int nIndex = AddString(shown);
        if (nIndex >= 0)
        {
            // In the sorted list later items can move this one, but its data pointer moves with
            // it.
            SetItemDataPtr(nIndex, pEntry);
            m_listedEntries.push_back(pEntry);
        }
        else
            delete pEntry;
    }
    // The box owns the listed entries now.
    m_arrayFontDesc.clear();
    // Matching by beginning lets a kept "Arial" find "Arial (Western)" if the new list shows
    // scripts.
    SetComboText(strKept, FALSE);
}

FontEntry* FontNameCombo::FindEntry(LPCTSTR lpszText) const
{
    // Compares the whole shown text, script included. The entry still belongs to the list and is
    // valid only until the next refill.
    const int nIndex = FindStringExact(-1, lpszText);
    return nIndex == CB_ERR ? nullptr : static_cast<FontEntry*>(GetItemDataPtr(nIndex));
}

void FontNameCombo::SelectFont(LPCTSTR lpszFace, BYTE nCharSet)
{
    const CString face = lpszFace ? lpszFace : "";
    // A search by beginning, since the shown text may carry a script after the face name.
    const int nFirst = FindString(-1, face);
    int nIndex = nFirst;
    while (nIndex != CB_ERR)
    {
        const auto* pEntry = static_cast<const FontEntry*>(GetItemDataPtr(nIndex));
        // The stored name decides, not the shown one: a search for "Arial" also stops at "Arial
        // Black", which this test passes over. DEFAULT_CHARSET accepts the first entry of the face
        // whatever its character set.
        if (pEntry && pEntry->m_strName == face &&
            (pEntry->m_nCharSet == nCharSet || nCharSet == DEFAULT_CHARSET))
        {
            if (GetCurSel() != nIndex) SetCurSel(nIndex);
            return;
        }
        // FindString starts after the given item and wraps round at the end, so the loop must stop
        // when the first hit returns; with a single hit that happens at once.
        nIndex = FindString(nIndex, face);
        if (nIndex == nFirst) break; // the search came round
    }
    // Exact, so that an unlisted face doesn't select a longer name that merely begins the same
    // way.
    SetComboText(face, TRUE);
}

void FontNameCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&rc, ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (lpDIS->itemState & ODS_FOCUS) pDC->DrawFocusRect(&rc);
    // Item -1 is the box itself with nothing selected; it gets only its background and focus
    // frame.
    if (static_cast<int>(lpDIS->itemID) < 0) return;

    const auto* pEntry = static_cast<const FontEntry*>(GetItemDataPtr(lpDIS->itemID));
    if (pEntry && (pEntry->m_dwFlags & FontEntry::kTrueTypeFont))
    {
        // Loaded when the first TrueType entry is drawn and kept for later ones. If loading fails,
        // the entries are drawn without the mark.
        if (!m_bmFontType.GetSafeHandle()) m_bmFontType.LoadBitmap(IDB_FONTTYPE);
        if (m_bmFontType.GetSafeHandle())
        {
            CDC dcMem;
            dcMem.CreateCompatibleDC(pDC);
            CBitmap* pOld = dcMem.SelectObject(&m_bmFontType);
            // Copies the 16x15 cell that starts at x = 16. SRCAND leaves the background visible
            // where the picture is white.
            pDC->BitBlt(rc.left, rc.top, 16, 15, &dcMem, 16, 0, SRCAND);
            // The bitmap must be out of the memory context before dcMem is destroyed at the end of
            // this block.
            dcMem.SelectObject(pOld);
        }
    }
    CString text;
    GetLBText(static_cast<int>(lpDIS->itemID), text);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld =
        pDC->SetTextColor(::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // The text starts at 22 with or without a mark, so all names line up. In a row 17 high, text
    // 13 high starts 2 below the top.
    pDC->TextOut(rc.left + 22, rc.top + (rc.Height() - tm.tmHeight) / 2, text);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

void FontNameCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    CRect rc;
    if (GetSafeHwnd()) GetClientRect(&rc);
    lpMIS->itemWidth = static_cast<UINT>(rc.Width());
    // At least 15, the height of the type mark. The font height is 0 until a CFormatBar has been
    // constructed.
    lpMIS->itemHeight = static_cast<UINT>(std::max(CFormatBar::m_nFontHeight, 15));
}

int FontNameCombo::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    CString a, b;
    // An item number of -1 leaves the text empty, which sorts before any name.
    if (static_cast<int>(lpCIS->itemID1) >= 0) GetLBText(static_cast<int>(lpCIS->itemID1), a);
    if (static_cast<int>(lpCIS->itemID2) >= 0) GetLBText(static_cast<int>(lpCIS->itemID2), b);
    const int n = a.CompareNoCase(b);
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

void FontNameCombo::OnDestroy()
{
    // Comes before the base class so that the box's own list of entries is emptied while the
    // object is still whole.
    DeleteEntries();
    FormatBarCombo::OnDestroy();
}

// ---------------------------------------------------------------------------
// FontSizeCombo

int FontSizeCombo::GetTwipSize() const
{
    // "10.5" gives 210, "12 " gives 240 and "12pt" gives -2. Spaces and tabs around the number are
    // skipped, and an empty box gives -1.
    const CString text = GetComboText();
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p) return -1;
    char* end = nullptr;
    const double d = std::strtod(p, &end);
    if (end == p) return -2;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end) return -2;
    // A negative number becomes 0, which InvalidTwips rejects; returned as it is, it could be
    // mistaken for the codes -1 and -2.
    if (d < 0) return 0;
    // Far above any valid size; kept inside int before it is tested.
    return static_cast<int>(std::min(d * 20.0, 1e9));
}

CString FontSizeCombo::TwipsToPointText(int nTwips)
{
    CString str;
    if (nTwips < 0) return str;
    // Rounds to whole half points: 210 twips are 21 halves, shown as "10.5"; 235 become 24 halves,
    // shown as "12". A negative size gives an empty text.
    const long h = (static_cast<long>(nTwips) + 5) / 10;
    if (h % 2 == 0)
        str.Format("%ld", (static_cast<long>(nTwips) + 5) / 20);
    else
        str.Format("%.1f", static_cast<double>(h) * 0.5);
    return str;
}

void FontSizeCombo::SetTwipSize(int nTwips)
{
    // A box that already shows this size is left alone, so its text and caret aren't disturbed.
    if (nTwips != GetTwipSize())
    {
        const CString text = TwipsToPointText(nTwips);
        const int nIndex = FindStringExact(-1, text);
        SetCurSel(nIndex);
        // A size missing from the list can still be shown, as plain text in the edit field.
        if (nIndex == CB_ERR) SetWindowText(text);
    }
    m_nTwipsLast = nTwips;
}

void FontSizeCombo::InsertSize(int nTwips)
{
    const CString text = TwipsToPointText(nTwips);
    // Duplicates are recognised by their text, so 235 and 240 twips, both shown as "12", make one
    // item.
    if (FindStringExact(-1, text) != CB_ERR) return;
    const int nCount = GetCount();
    // Keeps the list ascending by item data: 180 goes before 200 in a list of 160 and 200. If no
    // item is larger, -1 makes InsertString append.
    int nIndex = -1;
    for (int i = 0; i < nCount; ++i)
        if (static_cast<int>(GetItemData(i)) > nTwips)
        {
            nIndex = i;
            break;
        }
    nIndex = InsertString(nIndex, text);
    if (nIndex >= 0) SetItemData(nIndex, static_cast<DWORD_PTR>(nTwips));
}

int CALLBACK FontSizeCombo::EnumSizeCallBack(const LOGFONT*, const TEXTMETRIC* lptm,
                                             DWORD nFontType, LPARAM lParam)
{
    auto* pThis = reinterpret_cast<FontSizeCombo*>(lParam);
    if ((nFontType & RASTER_FONTTYPE) && !(nFontType & TRUETYPE_FONTTYPE))
    {
        // The height without the internal leading is the nominal size. At 96 pixels per inch, 16
        // pixels are 16 * 1440 / 96 = 240 twips, or 12 points. A resolution of 0 is raised to 1 to
        // avoid dividing by zero.
        const int nPixels = lptm->tmHeight - lptm->tmInternalLeading;
        pThis->InsertSize(::MulDiv(nPixels, 1440, std::max(pThis->m_nLogVert, 1)));
        return 1;
    }
    // A scalable face has every size: the standard ones are listed.
    pThis->ResetContent();
    // In ascending order, because the box is created without CBS_SORT and AddString appends.
    static const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    for (int nSize : kSizes)
    {
        CString text;
        text.Format("%d", nSize);
        const int nIndex = pThis->AddString(text);
        if (nIndex >= 0) pThis->SetItemData(nIndex, static_cast<DWORD_PTR>(nSize * 20));
    }
    // Ends the enumeration, since further sizes of a scalable face would add nothing.
    return 0;
}

void FontSizeCombo::FillSizeList(HDC hdc, LPCTSTR lpszFaceName)
{
    // This empties the edit field as well, so the caller has to read the size before the call and
    // set it again afterwards.
    ResetContent();
    if (!lpszFaceName || !*lpszFaceName) return;
    // Must be set before the enumeration starts, because the callback converts pixels with it.
    m_nLogVert = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::EnumFontFamilies(hdc, lpszFaceName, &EnumSizeCallBack, reinterpret_cast<LPARAM>(this));
}

// ---------------------------------------------------------------------------
// CFormatBar

int CFormatBar::m_nFontHeight = 0;

// Only the size box needs a drop-down handler: its list depends on the chosen font, while the font
// names are filled in once when the bar is created.
BEGIN_MESSAGE_MAP(CFormatBar, CToolBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_CONTROL(CBN_SETFOCUS, IDC_FONTNAME, OnComboSetFocus)
ON_CONTROL(CBN_SETFOCUS, IDC_FONTSIZE, OnComboSetFocus)
ON_CONTROL(CBN_CLOSEUP, IDC_FONTNAME, OnComboCloseUp)
ON_CONTROL(CBN_CLOSEUP, IDC_FONTSIZE, OnComboCloseUp)
ON_CONTROL(CBN_KILLFOCUS, IDC_FONTNAME, OnFontNameKillFocus)
ON_CONTROL(CBN_KILLFOCUS, IDC_FONTSIZE, OnFontSizeKillFocus)
ON_CONTROL(CBN_DROPDOWN, IDC_FONTSIZE, OnFontSizeDropDown)
END_MESSAGE_MAP()

CFormatBar::CFormatBar()
{
    ScreenDC hdc;
    // Measured in the constructor because OnCreate sizes the boxes with the result and MeasureItem
    // reads the height. The old font goes back in since the context may be the application's
    // shared one.
    HGDIOBJ hOld = ::SelectObject(hdc, BarFont());
    TEXTMETRIC tm{};
    ::GetTextMetrics(hdc, &tm);
    ::SelectObject(hdc, hOld);
    m_szBaseUnits = CSize(tm.tmAveCharWidth, tm.tmHeight);
    m_nFontHeight = tm.tmHeight;
}

CFormatBar::~CFormatBar() = default;

int CFormatBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    // Paired with the removal in OnDestroy, which needs the same window handle.
    if (CWinAppEx* pApp = AfxGetAppEx()) pApp->AddPrinterNotifyWindow(m_hWnd);

    // Room for 48 average characters: 288 pixels at 6 each. The 200 includes the dropped-down
    // list, not just the closed box.
    CRect rc(0, 0, 48 * m_szBaseUnits.cx, 200);
    if (!m_comboFontName.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST |
                                    CBS_SORT | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                                    CBS_AUTOHSCROLL,
                                rc, this, IDC_FONTNAME))
        return -1;
    m_comboFontName.SetTextLimit(LF_FACESIZE);
    rc.right = 10 * m_szBaseUnits.cx;
    if (!m_comboFontSize.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, rc,
                                this, IDC_FONTSIZE))
        return -1;
    // Four characters are enough for "10.5" and for the largest size, "1638".
    m_comboFontSize.SetTextLimit(4);
    // Needs the window, since the names go straight into its list.
    m_comboFontName.FillFontList(DEFAULT_CHARSET);
    return 0;
}

void CFormatBar::OnDestroy()
{
    if (CWinAppEx* pApp = AfxGetAppEx()) pApp->RemovePrinterNotifyWindow(m_hWnd);
    CToolBar::OnDestroy();
}

void CFormatBar::PositionCombos()
{
    // Item -1 is the selection field. Giving it the size box's height makes both closed boxes
    // equally high, so the one height measured next serves for centring both.
    m_comboFontName.SetItemHeight(-1, static_cast<UINT>(m_comboFontSize.GetItemHeight(-1)));
    CRect rcBox;
    m_comboFontName.GetWindowRect(&rcBox);
    const int nHeight = rcBox.Height();

    auto place = [&](CComboBox& box, int nButton, UINT nID)
    {
        CRect rcCombo;
        box.GetWindowRect(&rcCombo);
        // The button becomes a gap as wide as the box. This must happen before its rectangle is
        // read, and the name box must be placed first, because its gap shifts the button of the
        // size box.
        SetButtonInfo(nButton, nID, TBBS_SEPARATOR, rcCombo.Width());
        CRect rcButton;
        GetItemRect(nButton, &rcButton);
        box.SetWindowPos(nullptr, rcButton.left, rcButton.top + (rcButton.Height() - nHeight) / 2,
                         0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    };
    place(m_comboFontName, 0, IDC_FONTNAME);
    place(m_comboFontSize, 2, IDC_FONTSIZE);
}

CWnd* CFormatBar::NotifyTarget() const
{
    CWnd* pOwner = GetOwner();
    return pOwner ? pOwner : GetParent();
}

void CFormatBar::SendNotify(NMHDR* pHdr, UINT nCode)
{
    pHdr->hwndFrom = m_hWnd;
    pHdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    pHdr->code = nCode;
    // SendMessage returns only after the target has handled the notification, so the callers can
    // pass local structures and read the answer from them.
    if (CWnd* pTarget = NotifyTarget())
        pTarget->SendMessage(WM_NOTIFY, pHdr->idFrom, reinterpret_cast<LPARAM>(pHdr));
}

void CFormatBar::NotifyOwner(UINT nCode)
{
    NMHDR hdr{};
    SendNotify(&hdr, nCode);
}

void CFormatBar::CNotifyOwner(const CHARFORMAT& cf)
{
    CHARHDR fnm{};
    fnm.cf = cf;
    SendNotify(&fnm.hdr, FN_SETFORMAT);
}

void CFormatBar::SyncFromOwner()
{
    CHARHDR fnm{};
    fnm.cf.cbSize = sizeof(CHARFORMAT);
    SendNotify(&fnm.hdr, FN_GETFORMAT);
    const DWORD dwMask = fnm.cf.dwMask;
    // Everything was zero before the request, so an empty mask means that nobody answered; the
    // boxes then keep what they show.
    if (dwMask == 0) return;
    // The name may fill the whole array, so its end is set here.
    fnm.cf.szFaceName[kCharFormatFaceSize - 1] = '\0';
    // Both the face and its character set must be known. If one is missing, for instance in text
    // of mixed fonts, the name box is emptied; the size box is likewise emptied by -1.
    if ((dwMask & (CFM_FACE | CFM_CHARSET)) == (CFM_FACE | CFM_CHARSET))
        m_comboFontName.SelectFont(fnm.cf.szFaceName, fnm.cf.bCharSet);
    else
        m_comboFontName.SetComboText("", FALSE);
    m_comboFontSize.SetTwipSize((dwMask & CFM_SIZE) ? fnm.cf.yHeight : -1);
}

void CFormatBar::UpdateEnabledState()
{
    if (!GetOwner()) return;
    FBENABLEHDR fnm{};
    fnm.hdr.hwndFrom = m_hWnd;
    fnm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    fnm.hdr.code = FN_GETENABLED;
    // Through the bar's own window, which passes it on to the owner.
    SendMessage(WM_NOTIFY, fnm.hdr.idFrom, reinterpret_cast<LPARAM>(&fnm));
    if (!fnm.bEnabled)
    {
        // Disabled boxes show no selection, so a stale font or size isn't taken for the current
        // one.
        m_comboFontName.SetCurSel(-1);
        m_comboFontSize.SetCurSel(-1);
    }
    m_comboFontName.EnableWindow(fnm.bEnabled ? TRUE : FALSE);
    m_comboFontSize.EnableWindow(fnm.bEnabled ? TRUE : FALSE);
}

void CFormatBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    HWND hFocus = ::GetFocus();
    auto inside = [hFocus](const CWnd& box)
    { return box.m_hWnd && (hFocus == box.m_hWnd || ::IsChild(box.m_hWnd, hFocus)); };
    // While a box has the focus it isn't refreshed, or the owner's format would overwrite what is
    // being typed. IsChild covers the edit field inside the size box.
    if (!hFocus || (!inside(m_comboFontName) && !inside(m_comboFontSize))) SyncFromOwner();
    UpdateEnabledState();
}

void CFormatBar::OnComboSetFocus()
{
    NotifyOwner(NM_SETFOCUS);
}

void CFormatBar::OnComboCloseUp()
{
    // The same notice as the Enter key. The new format itself is sent when the box loses the
    // focus.
    NotifyOwner(NM_RETURN);
}

void CFormatBar::ReportInvalidSize()
{
    AfxMessageBox(TranslateText("Invalid font size"), MB_OK | MB_ICONINFORMATION);
}

void CFormatBar::OnFontNameKillFocus()
{
    NotifyOwner(NM_KILLFOCUS);
    // Completes the text to the first item that begins with it, which is why the text is read
    // again below.
    m_comboFontName.SetComboText(m_comboFontName.GetComboText(), FALSE);
    const CString text = m_comboFontName.GetComboText();
    if (text.IsEmpty()) return;
    CHARFORMAT cf{};
    cf.cbSize = sizeof(CHARFORMAT);
    cf.dwMask = CFM_FACE | CFM_CHARSET;
    if (const FontEntry* pEntry = m_comboFontName.FindEntry(text))
    {
        // Sends the stored face, not the shown text: "Arial (Greek)" goes out as "Arial" with the
        // Greek character set. The copy stops one short of the array, and the zeroed structure
        // supplies the end of the string.
        std::strncpy(cf.szFaceName, pEntry->m_strName.GetString(), kCharFormatFaceSize - 1);
        cf.bCharSet = pEntry->m_nCharSet;
        cf.bPitchAndFamily = pEntry->m_nPitchAndFamily;
    }
    else
    {
        std::strncpy(cf.szFaceName, text.GetString(), kCharFormatFaceSize - 1);
        // The text has no entry in the list, so the character set is left open.
        cf.bCharSet = DEFAULT_CHARSET;
        cf.bPitchAndFamily = 0;
    }
    CNotifyOwner(cf);
}

void CFormatBar::OnFontSizeKillFocus()
{
    NotifyOwner(NM_KILLFOCUS);
    const int nTwips = m_comboFontSize.GetTwipSize();
    // The input is reported and nothing is sent, so the owner keeps its size.
    if (InvalidTwips(nTwips))
    {
        ReportInvalidSize();
        return;
    }
    // An empty box means no change.
    if (nTwips == -1) return;
    CHARFORMAT cf{};
    cf.cbSize = sizeof(CHARFORMAT);
    cf.dwMask = CFM_SIZE;
    cf.yHeight = nTwips;
    CNotifyOwner(cf);
}

void CFormatBar::OnFontSizeDropDown()
{
    const CString face = m_comboFontName.GetComboText();
    // Read before the list is refilled, because that clears the box.
    int nTwips = m_comboFontSize.GetTwipSize();
    if (InvalidTwips(nTwips))
    {
        ReportInvalidSize();
        // Invalid input is replaced by the last size set, so the opened list has a sensible value
        // to select.
        nTwips = m_comboFontSize.GetLastTwipSize();
    }
    ScreenDC hdc;
    // Only a listed font has sizes to show.
    m_comboFontSize.FillSizeList(hdc, m_comboFontName.FindEntry(face) ? face.GetString() : "");
    m_comboFontSize.SetTwipSize(nTwips);
}

FontNameCombo::~FontNameCombo()
{
    // After an ordinary destruction OnDestroy has already emptied this list; the loop frees the
    // entries if that handler never ran.
    for (FontEntry* pEntry : m_listedEntries)
        delete pEntry;
}
