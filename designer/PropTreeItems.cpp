// The property tree's value rows: lists, text lists, edits and colours.
#include "designer/PropTreeItems.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/ColorDialog.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinKeys.h"
#include "resources/designer/DesignerResource.h"

#include <algorithm>
#include <climits>

namespace
{

// Values are drawn in the bold font, black, on one line; one too long for
// its cell ends in an ellipsis.
void DrawValueText(CDC* pDC, const CRect& rcValue, LPCTSTR lpszText, COLORREF crText)
{
    CFont* pOldFont = pDC->SelectObject(CPropTree::GetBoldFont());
    pDC->SetTextColor(crText);
    pDC->SetBkMode(TRANSPARENT);
    CRect rc = rcValue;
    // DT_NOPREFIX draws an ampersand in a value as it is instead of underlining the character
    // after it. DT_VCENTER has effect only together with DT_SINGLELINE.
    pDC->DrawText(lpszText, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(pOldFont);
}

} // namespace

// ---------------------------------------------------------------------------
// CPropTreeItemCombo

IMPLEMENT_DYNCREATE(CPropTreeItemCombo, CComboBox)

BEGIN_MESSAGE_MAP(CPropTreeItemCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

CPropTreeItemCombo::~CPropTreeItemCombo()
{
    // Going away is no commit.
    m_bCommitted = TRUE;
    if (m_hWnd) DestroyWindow();
}

BOOL CPropTreeItemCombo::CreateList(DWORD dwStyle)
{
    return CreateListWindow(dwStyle);
}

// Builds the hidden combo as a child of the rows window and fills it from m_pOptions. The row must
// already belong to a tree whose rows window exists, and the options must be set before the call.
// A second call throws the old window away and fills a new one. Nothing is selected here, so the
// value has to be set or refreshed afterwards to show.
BOOL CPropTreeItemCombo::CreateListWindow(DWORD dwStyle)
{
    if (m_hWnd) DestroyWindow();
    if (!m_pProp || !m_pProp->GetRowsWnd().m_hWnd) return FALSE;
    // The combo must start hidden: PlaceEditor takes a visible window to mean an open editor.
    dwStyle = (dwStyle & ~WS_VISIBLE) | WS_CHILD | WS_VSCROLL;
    if (!CComboBox::Create(dwStyle, CRect(0, 0, 0, 0), &m_pProp->GetRowsWnd(), m_nCtrlID))
        return FALSE;
    SetFont(CPropTree::GetNormalFont());
    if (m_pOptions)
        for (INT_PTR i = 0; i < m_pOptions->GetSize(); ++i)
        {
            const int nIndex = AddString(m_pOptions->GetAt(i));
            // Each entry carries its option index, because a sorting style may move it: options
            // "b", "a" sorted put "a" at position 0 with data 1. Values are these indexes, not
            // list positions.
            if (nIndex >= 0) SetItemData(nIndex, static_cast<DWORD_PTR>(i));
        }
    return TRUE;
}

void CPropTreeItemCombo::DrawValue(CDC* pDC, CRect& rcValue)
{
    // The text comes from the list's current selection rather than from m_nValue, so a row without
    // its window draws no value.
    if (!m_hWnd) return;
    CString strText;
    const int nSel = GetCurSel();
    if (nSel >= 0) GetLBText(nSel, strText);
    DrawValueText(pDC, rcValue, strText, RGB(0, 0, 0));
}

LPARAM CPropTreeItemCombo::GetValue()
{
    return m_nValue;
}

void CPropTreeItemCombo::SetValue(LPARAM lValue)
{
    m_nValue = static_cast<int>(lValue);
    RefreshEditor();
}

void CPropTreeItemCombo::PlaceEditor()
{
    // A hidden combo is left where it is, since OpenEditor places it anew. Without this test
    // SWP_SHOWWINDOW would show the editor of every row the tree goes through.
    if (!m_hWnd || !IsWindowVisible()) return;
    SetWindowPos(nullptr, m_rcValue.left, m_rcValue.top, m_rcValue.Width() + 1, m_rcValue.Height(),
                 SWP_NOZORDER | SWP_SHOWWINDOW);
}

// Selects the entry whose item data equals m_nValue. When no entry matches, the selection stays as
// it was.
void CPropTreeItemCombo::RefreshEditor()
{
    if (!m_hWnd) return;
    for (int i = 0; i < GetCount(); ++i)
        if (static_cast<int>(GetItemData(i)) == m_nValue)
        {
            SetCurSel(i);
            return;
        }
}

void CPropTreeItemCombo::CommitEditor()
{
    if (!m_hWnd) return;
    const int nSel = GetCurSel();
    // No selection commits as 0, the index of the first option.
    m_nValue = nSel >= 0 ? static_cast<int>(GetItemData(nSel)) : 0;
    ShowWindow(SW_HIDE);
}

void CPropTreeItemCombo::OpenEditor()
{
    if (!m_hWnd) return;
    // The height given to a drop-down combo includes its list, so m_nDropHeight is added to the
    // height of the value cell.
    SetWindowPos(nullptr, m_rcValue.left, m_rcValue.top, m_rcValue.Width() + 1,
                 m_rcValue.Height() + m_nDropHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    // The editor needs the focus, because losing it is what commits when the user clicks
    // elsewhere.
    SetFocus();
    if (GetCount() > 0) ShowDropDown(TRUE);
}

// CBN_SELCHANGE comes from the user's choice, not from SetCurSel, so RefreshEditor can select an
// entry without ending an edit.
void CPropTreeItemCombo::OnSelChange()
{
    EndEdit();
}

void CPropTreeItemCombo::OnKillFocus()
{
    EndEdit();
}

// ---------------------------------------------------------------------------
// CPropTreeItemStrCombo

IMPLEMENT_DYNCREATE(CPropTreeItemStrCombo, CPropTreeItemCombo)

CString CPropTreeItemStrCombo::ValueAt(int nIndex) const
{
    // The list shows m_pOptions, while m_pValues, when set, holds the texts that stand for them
    // under the same indexes. With options "Yes", "No" and values "Y", "N", choosing "No" gives
    // index 1 and so "N".
    const CStringArray* pTexts = m_pValues ? m_pValues : m_pOptions;
    return pTexts && nIndex >= 0 && nIndex < pTexts->GetSize() ? pTexts->GetAt(nIndex) : CString();
}

// Looks up the text of the current selection and returns a pointer into m_strText. The pointer
// holds only until the next call, which empties and refills that string; with no window or no
// selection it points to an empty text.
LPARAM CPropTreeItemStrCombo::GetValue()
{
    m_strText.Empty();
    if (m_hWnd)
    {
        const int nSel = GetCurSel();
        if (nSel >= 0) m_strText = ValueAt(static_cast<int>(GetItemData(nSel)));
    }
    return reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strText));
}

void CPropTreeItemStrCombo::SetValue(LPARAM lValue)
{
    // Unlike the plain list row, this one ignores a value that arrives before its window has been
    // created.
    if (!m_hWnd || !lValue) return;
    const CString strText = reinterpret_cast<LPCTSTR>(lValue);
    const CStringArray* pTexts = m_pValues ? m_pValues : m_pOptions;
    m_nValue = -1;
    // An empty text names no entry, though every entry begins with it.
    const INT_PTR nCount = pTexts && !strText.IsEmpty() ? pTexts->GetSize() : 0;
    // The first entry that begins with the given text wins, ignoring case: among "Left", "Right",
    // "Row" the text "r" gives 1. Order therefore matters when one entry is the beginning of
    // another. With no match m_nValue stays -1.
    for (INT_PTR i = 0; i < nCount && m_nValue < 0; ++i)
        if (pTexts->GetAt(i).Left(strText.GetLength()).CompareNoCase(strText) == 0)
            m_nValue = static_cast<int>(i);
    RefreshEditor();
}

void CPropTreeItemStrCombo::RefreshEditor()
{
    if (!m_hWnd) return;
    // The base method would find no entry for -1 and leave the old selection standing, so it is
    // cleared here.
    if (m_nValue < 0)
        SetCurSel(-1);
    else
        CPropTreeItemCombo::RefreshEditor();
}

void CPropTreeItemStrCombo::CommitEditor()
{
    if (!m_hWnd) return;
    const int nSel = GetCurSel();
    // No selection is kept as -1, not as the base class's 0, which would name the first entry.
    m_nValue = nSel >= 0 ? static_cast<int>(GetItemData(nSel)) : -1;
    ShowWindow(SW_HIDE);
}

// ---------------------------------------------------------------------------
// CPropTreeItemFieldCombo

IMPLEMENT_DYNCREATE(CPropTreeItemFieldCombo, CPropTreeItemCombo)

BEGIN_MESSAGE_MAP(CPropTreeItemFieldCombo, CPropTreeItemCombo)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnPicked)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnLostFocus)
END_MESSAGE_MAP()

LPARAM CPropTreeItemFieldCombo::GetValue()
{
    return reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strText));
}

void CPropTreeItemFieldCombo::SetValue(LPARAM lValue)
{
    if (!lValue) return;
    m_strText = reinterpret_cast<LPCTSTR>(lValue);
    RefreshEditor();
}

BOOL CPropTreeItemFieldCombo::IsListed() const
{
    // An empty text, one that starts with '=' and a row without an options list are not checked
    // and count as listed.
    if (m_strText.IsEmpty() || m_strText[0] == '=' || !m_pOptions) return TRUE;
    auto listed = [this](CString strName)
    {
        // The name is a copy, so trimming it lets "Code + Name" pass without changing the stored
        // text.
        strName.Trim();
        for (INT_PTR i = 0; i < m_pOptions->GetSize(); ++i)
            if (m_pOptions->GetAt(i).CompareNoCase(strName) == 0) return true;
        return false;
    };
    // A joined field ("Code+Name") lists each of its parts.
    for (int nStart = 0; nStart <= m_strText.GetLength();)
    {
        // The last part has no plus after it and runs to the end of the text. For "Code+Name" the
        // parts start at 0 and 5, and the next start, 10, is past the length 9 and ends the loop.
        // "Code+" yields an empty last part, which is looked up too.
        int nPlus = m_strText.Find('+', nStart);
        if (nPlus < 0) nPlus = m_strText.GetLength();
        if (!listed(m_strText.Mid(nStart, nPlus - nStart))) return FALSE;
        nStart = nPlus + 1;
    }
    return TRUE;
}

// A text with a part missing from the options is drawn in red with a question mark. The mark is
// only drawn; m_strText stays as it was.
void CPropTreeItemFieldCombo::DrawValue(CDC* pDC, CRect& rcValue)
{
    if (IsListed())
        DrawValueText(pDC, rcValue, m_strText, RGB(0, 0, 0));
    else
        DrawValueText(pDC, rcValue, m_strText + " ?", RGB(192, 0, 0));
}

void CPropTreeItemFieldCombo::RefreshEditor()
{
    if (!m_hWnd) return;
    // The order matters: SetCurSel also changes the edit part and clears it when nothing matches,
    // so the text is written last. This keeps a name or expression that is not in the list.
    SetCurSel(FindStringExact(-1, m_strText));
    SetWindowText(m_strText);
}

void CPropTreeItemFieldCombo::CommitEditor()
{
    if (!m_hWnd) return;
    // The edit part holds the chosen name or what was typed.
    GetWindowText(m_strText);
    m_strText.Trim();
    ShowWindow(SW_HIDE);
}

// While the list is open, the commit is left to OnCloseUp. A change made with the list closed,
// such as by an arrow key, commits here.
void CPropTreeItemFieldCombo::OnPicked()
{
    // The edit part shows the chosen name once the list has closed.
    if (!GetDroppedState()) EndEdit();
}

void CPropTreeItemFieldCombo::OnCloseUp()
{
    EndEdit();
}

void CPropTreeItemFieldCombo::OnLostFocus()
{
    EndEdit();
}

// ---------------------------------------------------------------------------
// CPropTreeItemEdit

IMPLEMENT_DYNCREATE(CPropTreeItemEdit, CEdit)

BEGIN_MESSAGE_MAP(CPropTreeItemEdit, CEdit)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

CPropTreeItemEdit::~CPropTreeItemEdit()
{
    // Destroying a focused edit can send EN_KILLFOCUS, which leads to EndEdit. The row counts as
    // committed beforehand so that its deletion does not store a half-typed text.
    m_bCommitted = TRUE;
    if (m_hWnd) DestroyWindow();
}

// Reads the number at the start of a text and ignores what follows: " 12px" gives 12, and "abc" or
// null gives 0. Values beyond the int range end at its limits.
int CPropTreeItemEdit::LeadingInteger(LPCTSTR lpsz)
{
    if (!lpsz) return 0;
    const char* p = lpsz;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') bNegative = *p++ == '-';
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        n = n * 10 + (*p - '0');
        // Capping at each digit keeps a long run of digits from overflowing n. The cap is one
        // above INT_MAX so that its negative is exactly INT_MIN: "-99999999999" gives -2147483648,
        // while the same digits without the sign are clamped to 2147483647.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative) n = -n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

void CPropTreeItemEdit::DrawValue(CDC* pDC, CRect& rcValue)
{
    CString strShown = m_strText;
    if (m_bMasked)
    {
        // One circle is drawn per character, not per byte: UTF-8 continuation bytes, whose top two
        // bits are 10, are skipped. A two-byte letter thus shows one circle, the same sign the
        // password editor uses.
        strShown.Empty();
        for (int i = 0, n = m_strText.GetLength(); i < n; ++i)
            if ((static_cast<unsigned char>(m_strText[i]) & 0xC0) != 0x80)
                strShown += "\xE2\x97\x8F";
    }
    DrawValueText(pDC, rcValue, strShown, RGB(0, 0, 0));
}

LPARAM CPropTreeItemEdit::GetValue()
{
    // The text is the stored form even for integers, and the number is read from it on each call.
    // In the other forms the returned pointer refers to the row's own string and is good only
    // until that string changes.
    if (m_nForm == kInteger) return LeadingInteger(m_strText);
    return reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strText));
}

void CPropTreeItemEdit::SetValue(LPARAM lValue)
{
    if (m_nForm == kInteger)
        m_strText.Format("%d", static_cast<int>(lValue));
    else if (lValue)
        m_strText = reinterpret_cast<LPCTSTR>(lValue);
}

void CPropTreeItemEdit::PlaceEditor()
{
    // An edit that is hidden is moved too but stays hidden, as SWP_SHOWWINDOW is not passed.
    if (!m_hWnd) return;
    SetWindowPos(nullptr, m_rcValue.left, m_rcValue.top, m_rcValue.Width(), m_rcValue.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPropTreeItemEdit::RefreshEditor()
{
    if (m_hWnd) SetWindowText(m_strText);
}

void CPropTreeItemEdit::CommitEditor()
{
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    GetWindowText(m_strText);
}

void CPropTreeItemEdit::OpenEditor()
{
    // The window is made at the first opening and reused later, so m_bMasked must be set before
    // that. If creation fails, the row just opens no editor.
    if (!m_hWnd)
    {
        DWORD dwStyle = WS_CHILD | ES_AUTOHSCROLL;
        if (m_bMasked) dwStyle |= ES_PASSWORD;
        if (!m_pProp || !CEdit::Create(dwStyle, m_rcValue, &m_pProp->GetRowsWnd(), m_nCtrlID))
            return;
        SetFont(CPropTree::GetNormalFont());
        if (m_bMasked) SetPasswordChar(0x25CF);
    }
    // SetValue changes only m_strText, so the window's text is loaded again at each opening.
    // Selecting all of it lets typing replace the old value.
    SetWindowText(m_strText);
    SetSel(0, -1);
    SetWindowPos(nullptr, m_rcValue.left, m_rcValue.top, m_rcValue.Width(), m_rcValue.Height(),
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    SetFocus();
}

UINT CPropTreeItemEdit::OnGetDlgCode()
{
    // In a dialog, Enter would otherwise go to the default button and never reach OnKeyDown, which
    // commits on it.
    return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS;
}

void CPropTreeItemEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN) EndEdit();
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPropTreeItemEdit::OnKillFocus()
{
    EndEdit();
}

// ---------------------------------------------------------------------------
// CPropTreeItemColor

namespace
{

const char kMoreColors[] = "More Colors";

struct PaletteEntry
{
    COLORREF crColor;
    // In the popup's client coordinates, filled in by OnPaint. It is empty until a popup has been
    // painted, and a point lies in no empty rectangle. The table is shared by all colour rows,
    // whose popups have the same layout.
    CRect rcSwatch;
};

PaletteEntry g_Palette[CPropTreeItemColor::kPaletteSize] = {
    {RGB(0, 0, 0), {}},       {RGB(165, 42, 0), {}},    {RGB(0, 64, 64), {}},
    {RGB(0, 85, 0), {}},      {RGB(0, 0, 94), {}},      {RGB(0, 0, 139), {}},
    {RGB(75, 0, 130), {}},    {RGB(40, 40, 40), {}},    {RGB(139, 0, 0), {}},
    {RGB(255, 104, 32), {}},  {RGB(139, 139, 0), {}},   {RGB(0, 147, 0), {}},
    {RGB(56, 142, 142), {}},  {RGB(0, 0, 255), {}},     {RGB(123, 123, 192), {}},
    {RGB(102, 102, 102), {}}, {RGB(255, 0, 0), {}},     {RGB(255, 173, 91), {}},
    {RGB(50, 205, 50), {}},   {RGB(60, 179, 113), {}},  {RGB(127, 255, 212), {}},
    {RGB(125, 158, 192), {}}, {RGB(128, 0, 128), {}},   {RGB(127, 127, 127), {}},
    {RGB(255, 192, 203), {}}, {RGB(255, 215, 0), {}},   {RGB(255, 255, 0), {}},
    {RGB(0, 255, 0), {}},     {RGB(64, 224, 208), {}},  {RGB(192, 255, 255), {}},
    {RGB(72, 0, 72), {}},     {RGB(192, 192, 192), {}}, {RGB(255, 228, 225), {}},
    {RGB(210, 180, 140), {}}, {RGB(255, 255, 224), {}}, {RGB(152, 251, 152), {}},
    {RGB(175, 238, 238), {}}, {RGB(104, 131, 139), {}}, {RGB(230, 230, 250), {}},
    {RGB(255, 255, 255), {}},
};

} // namespace

IMPLEMENT_DYNCREATE(CPropTreeItemColor, CWnd)

BEGIN_MESSAGE_MAP(CPropTreeItemColor, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_KILLFOCUS()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropTreeItemColor::~CPropTreeItemColor()
{
    m_bCommitted = TRUE;
    if (m_hWnd) DestroyWindow();
}

COLORREF CPropTreeItemColor::GetPaletteColor(int i)
{
    return i >= 0 && i < kPaletteSize ? g_Palette[i].crColor : 0;
}

CRect CPropTreeItemColor::GetSwatchRect(int i)
{
    return i >= 0 && i < kPaletteSize ? g_Palette[i].rcSwatch : CRect(0, 0, 0, 0);
}

void CPropTreeItemColor::DrawValue(CDC* pDC, CRect& rcValue)
{
    const CRect& rc = rcValue;
    // For a value rectangle 20 high with its left at 100, the swatch runs from 100 to 118 and the
    // text starts at 120.
    CRect rcSwatch(rc.left, rc.top + 1, rc.left + rc.Height() - 2, rc.bottom);
    pDC->FillSolidRect(rcSwatch, m_crColor);
    pDC->DrawEdge(rcSwatch, EDGE_SUNKEN, BF_RECT);
    const CString strText = GetValueText();
    const BOOL bEnabled = m_pProp && m_pProp->IsWindowEnabled();
    DrawValueText(pDC, CRect(rc.left + rc.Height(), rc.top, rc.right, rc.bottom), strText,
                  bEnabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT));
}

CString CPropTreeItemColor::GetValueText() const
{
    CString strText;
    strText.Format("RGB(%d,%d,%d)", GetRValue(m_crColor), GetGValue(m_crColor),
                   GetBValue(m_crColor));
    return strText;
}

LPARAM CPropTreeItemColor::GetValue()
{
    return static_cast<LPARAM>(m_crColor);
}

void CPropTreeItemColor::SetValue(LPARAM lValue)
{
    m_crColor = static_cast<COLORREF>(lValue);
}

// There is nothing to read back: a click or the colour dialog has stored m_crColor before EndEdit
// is called. Closing the popup by a loss of focus therefore keeps the old colour.
void CPropTreeItemColor::CommitEditor()
{
    if (m_hWnd) ShowWindow(SW_HIDE);
}

void CPropTreeItemColor::OpenEditor()
{
    if (!m_pProp) return;
    CPropTreeRows& rows = m_pProp->GetRowsWnd();
    CRect rc(m_rcValue.left, m_rcValue.top, m_rcValue.left + kPopupWidth,
             m_rcValue.top + kPopupHeight);
    // The popup is a top-level window, so the cell's position has to be turned into screen
    // coordinates.
    rows.ClientToScreen(&rc);
    if (!m_hWnd)
    {
        LPCTSTR lpszClass =
            AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                ::GetSysColorBrush(COLOR_BTNFACE));
        if (!CreateEx(0, lpszClass, "", WS_POPUP | WS_DLGFRAME, rc.left, rc.top, rc.Width(),
                      rc.Height(), rows.m_hWnd, nullptr))
            return;
        m_rcButton = CRect(40, 94, 110, 114);
        // A font wider than the button's 70 pixels widens it about its
        // centre, so that its text is not cut.
        CClientDC dc(this);
        CFont* pOldFont = dc.SelectObject(CPropTree::GetNormalFont());
        const int cxText = dc.GetTextExtent(CString(kMoreColors)).cx + 8;
        dc.SelectObject(pOldFont);
        if (cxText > m_rcButton.Width())
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            // The width is held inside the client area with a pixel to spare on each side. If
            // cxText is 98 and fits, the centre at 75 gives a button from 26 to 124.
            const int cx = std::min<int>(cxText, rcClient.Width() - 2);
            const int xCentre = m_rcButton.CenterPoint().x;
            m_rcButton.left = std::max(1, xCentre - cx / 2);
            m_rcButton.right = m_rcButton.left + cx;
        }
    }
    // The window outlives each opening. A hot swatch left from the last one would be taken by
    // OnLButtonDown as the colour clicked.
    m_nHotSwatch = -1;
    m_bOverButton = FALSE;
    SetWindowPos(nullptr, rc.left, rc.top, kPopupWidth + 1, kPopupHeight,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    SetFocus();
}

void CPropTreeItemColor::OnPaint()
{
    CPaintDC dc(this);
    for (int i = 0; i < kPaletteSize; ++i)
    {
        // Eight swatches to a row, 18 pixels apart: entry 10 is in column 2 of row 1, at x 39 and
        // y 21.
        const int x = (i % 8) * 18 + 3;
        const int y = (i / 8) * 18 + 3;
        dc.FillSolidRect(x, y, 13, 13, g_Palette[i].crColor);
        CRect rcEdge(x - 2, y - 2, x + 15, y + 15);
        dc.DrawEdge(rcEdge, i == m_nHotSwatch ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        // SwatchAt tests against these rectangles, so the mouse finds just what was painted.
        g_Palette[i].rcSwatch = CRect(x, y, x + 13, y + 13);
    }
    CFont* pOldFont = dc.SelectObject(CPropTree::GetNormalFont());
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    dc.SetBkMode(TRANSPARENT);
    CRect rcButton = m_rcButton;
    dc.FillSolidRect(rcButton, ::GetSysColor(COLOR_BTNFACE));
    dc.DrawText(kMoreColors, rcButton, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc.DrawEdge(rcButton, m_bOverButton ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    dc.SelectObject(pOldFont);
}

// Returns the palette index under the point, or -1. The 5-pixel gaps between the 13-pixel swatches
// belong to none.
int CPropTreeItemColor::SwatchAt(CPoint point) const
{
    for (int i = 0; i < kPaletteSize; ++i)
        if (g_Palette[i].rcSwatch.PtInRect(point)) return i;
    return -1;
}

void CPropTreeItemColor::OnMouseMove(UINT, CPoint point)
{
    const int nHot = SwatchAt(point);
    const BOOL bOver = m_rcButton.PtInRect(point);
    // Mouse moves come in great number; repainting only when the highlight changes, and without
    // erasing, avoids flicker.
    if (nHot == m_nHotSwatch && bOver == m_bOverButton) return;
    m_nHotSwatch = nHot;
    m_bOverButton = bOver;
    InvalidateRect(nullptr, FALSE);
}

BOOL CPropTreeItemColor::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT)
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (SwatchAt(pt) >= 0 || m_rcButton.PtInRect(pt))
        {
            ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_PROPTREE_HAND)));
            // Returning TRUE ends the handling here; the default would set the class's arrow
            // again.
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CPropTreeItemColor::OnLButtonDown(UINT, CPoint point)
{
    // The hot swatch is the one under the pointer; a click without a move
    // before it finds it too.
    if (m_nHotSwatch < 0) m_nHotSwatch = SwatchAt(point);
    if (m_nHotSwatch >= 0)
    {
        // The colour must be stored before EndEdit, which commits the row's value as it stands.
        m_crColor = g_Palette[m_nHotSwatch].crColor;
        EndEdit();
        return;
    }
    if (m_rcButton.PtInRect(point)) ChooseMoreColors();
}

void CPropTreeItemColor::ChooseMoreColors()
{
    // Set before the popup is hidden, because hiding it and opening the dialog take the focus
    // away, and OnKillFocus would then commit before a colour is chosen.
    m_bInDialog = TRUE;
    if (m_pProp) m_pProp->SetInputDisabled(TRUE);
    ShowWindow(SW_HIDE);
    // Made afresh each time: the current colour, then empty entries.
    COLORREF custom[16];
    custom[0] = m_crColor;
    std::fill(custom + 1, custom + 16, 0xFFFFFFFFu);
    CColorDialog dlg(m_crColor, CC_FULLOPEN | CC_ANYCOLOR, this);
    // Without this flag the system dialog ignores the colour it is given to start with.
    dlg.m_cc.Flags |= CC_RGBINIT;
    dlg.m_cc.lpCustColors = custom;
    if (dlg.DoModal() == IDOK) m_crColor = dlg.GetColor();
    if (m_pProp) m_pProp->SetInputDisabled(FALSE);
    m_bInDialog = FALSE;
    // The edit that OnKillFocus held back ends here, after input is enabled again. A cancelled
    // dialog ends it too, with the colour unchanged.
    EndEdit();
}

void CPropTreeItemColor::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (!m_bInDialog) EndEdit();
}

// The default answer to WM_CLOSE destroys the window. Ending the edit only hides it, so the next
// opening can use it again.
void CPropTreeItemColor::OnClose()
{
    EndEdit();
}
