// CPropTree: rows, insertion and deletion, focus, notifications, the shared
// fonts and the description pane. The rows window is in PropTreeRows.cpp.
#include "designer/PropTree.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/Cursor.h"
#include "resources/designer/DesignerResource.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{

// The fonts every tree shares, made by the first tree and deleted with the
// last.
CFont* g_pNormalFont = nullptr;
CFont* g_pBoldFont = nullptr;
int g_nTrees = 0;

// Font enumeration callback: lParam points to the wanted face and a found flag. Returning 0 stops
// the enumeration at the first match, 1 goes on. Case is ignored in the comparison.
int CALLBACK FindFamily(const LOGFONT* lpelf, const TEXTMETRIC*, DWORD, LPARAM lParam)
{
    auto* pFound = reinterpret_cast<std::pair<const char*, bool>*>(lParam);
    if (strcasecmp(lpelf->lfFaceName, pFound->first) == 0)
    {
        pFound->second = true;
        return 0;
    }
    return 1;
}

bool IsFamilyInstalled(HDC hdc, const char* pszFace)
{
    std::pair<const char*, bool> found{pszFace, false};
    ::EnumFontFamilies(hdc, nullptr, FindFamily, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

// The menu font of the system in the screen's character set; a Western menu
// font is replaced by Tahoma when installed, else by MS Sans Serif.
void CreateSharedFonts()
{
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    LOGFONT lf{};
    HDC hdc = ::GetDC(nullptr);
    lf.lfCharSet = static_cast<BYTE>(::GetTextCharset(hdc));
    lf.lfHeight = ncm.lfMenuFont.lfHeight;
    lf.lfWeight = ncm.lfMenuFont.lfWeight;
    lf.lfItalic = ncm.lfMenuFont.lfItalic;
    std::memcpy(lf.lfFaceName, ncm.lfMenuFont.lfFaceName, sizeof(lf.lfFaceName));
    // SYMBOL_CHARSET is 2, so the ANSI (0), default (1) and symbol (2) sets take the replacement
    // face; a menu font in a set such as Shift-JIS (128) keeps its own.
    if (ncm.lfMenuFont.lfCharSet <= SYMBOL_CHARSET)
    {
        const char* pszFace = IsFamilyInstalled(hdc, "Tahoma") ? "Tahoma" : "MS Sans Serif";
        std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
        std::strncpy(lf.lfFaceName, pszFace, sizeof(lf.lfFaceName) - 1);
    }
    ::ReleaseDC(nullptr, hdc);
    g_pNormalFont = new CFont;
    g_pNormalFont->CreateFontIndirect(&lf);
    // Only the weight changes, so both fonts share face and height.
    lf.lfWeight = FW_BOLD;
    g_pBoldFont = new CFont;
    g_pBoldFont->CreateFontIndirect(&lf);
}

} // namespace

// ---------------------------------------------------------------------------
// CPropTreeItem

CPropTreeItem::~CPropTreeItem() = default;

// Defaults for a row with neither value nor editor: nothing is drawn, stored or opened, and
// GetValue gives 0.
void CPropTreeItem::DrawValue(CDC*, CRect&) {}
int CPropTreeItem::GetRowHeight()
{
    return kRowHeight;
}
LPARAM CPropTreeItem::GetValue()
{
    return 0;
}
void CPropTreeItem::SetValue(LPARAM) {}
void CPropTreeItem::PlaceEditor() {}
void CPropTreeItem::RefreshEditor() {}
void CPropTreeItem::CommitEditor() {}
void CPropTreeItem::OpenEditor() {}
VARTYPE CPropTreeItem::GetValueType()
{
    return m_vtValue;
}

void CPropTreeItem::Select(BOOL bSelect)
{
    m_nState = bSelect ? (m_nState | kSelected) : (m_nState & ~kSelected);
}

void CPropTreeItem::Expand(BOOL bExpand)
{
    m_nState = bExpand ? (m_nState | kExpanded) : (m_nState & ~kExpanded);
}

BOOL CPropTreeItem::IsRootLevel() const
{
    return m_pProp && m_pParent == m_pProp->GetRootItem();
}

// A collapsed row counts only itself, however many rows are below it. With rows 20 high, a row
// with three plain children takes 80 expanded and 20 collapsed.
int CPropTreeItem::GetTotalHeight()
{
    int nHeight = GetRowHeight();
    if (IsExpanded())
        for (CPropTreeItem* p = m_pChild; p; p = p->m_pSibling)
            nHeight += p->GetTotalHeight();
    return nHeight;
}

// Draws the row, then its children if expanded, and returns the height used so that the caller
// knows where the next row starts. x and y are content coordinates; subtracting the scroll offset
// s gives window ones, so y = 100 with s = 40 is painted at 60. Drawing also records the row's
// position and rectangles and links it into the visible list, which hit testing, focus moves and
// EnsureVisible read later.
int CPropTreeItem::DrawItem(CDC* pDC, const RECT& rc, int x, int y)
{
    const int h = GetRowHeight();
    const CPoint origin = m_pProp->GetOrigin();
    const int s = origin.y;
    const int nSplit = origin.x;
    const BOOL bTop = IsRootLevel();
    const BOOL bEnabled = m_pProp->IsWindowEnabled();

    m_pProp->AddToVisibleList(this);
    m_loc = CPoint(x, y);
    // Unlike m_loc, this rectangle is in window coordinates, so it holds only for the scroll
    // offset of this drawing. It stops one pixel short of the row's bottom, leaving the dotted
    // line free.
    m_rcValue = CRect(nSplit + 5, y - s, rc.right, y + h - 1 - s);

    // A top-level row has no value column and runs to the right edge; the others end at the split.
    CRect rcRow(x + 16, y - s, bTop ? rc.right : nSplit, y + h - s);
    if (bTop)
        pDC->FillSolidRect(CRect(rc.left, rcRow.top, rc.right, rcRow.bottom),
                           ::GetSysColor(COLOR_BTNFACE));

    // The expand box stands in the gutter whatever the depth.
    if (m_pChild)
    {
        const CRect rcBox(4, y + h / 2 - 6 - s, 13, y + h / 2 + 3 - s);
        CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        CPen* pOldPen = pDC->SelectObject(&pen);
        CGdiObject* pOldBrush = pDC->SelectStockObject(bTop ? NULL_BRUSH : WHITE_BRUSH);
        pDC->Rectangle(rcBox);
        pDC->SelectObject(pOldBrush);
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        pDC->SelectObject(&black);
        pDC->MoveTo(rcBox.left + 2, rcBox.top + 4);
        pDC->LineTo(rcBox.left + 7, rcBox.top + 4);
        // The second stroke turns the minus into a plus while the row is collapsed.
        if (!IsExpanded())
        {
            pDC->MoveTo(rcBox.left + 4, rcBox.top + 2);
            pDC->LineTo(rcBox.left + 4, rcBox.top + 7);
        }
        // The old pen goes back before the local pens are destroyed, since a pen must not be
        // deleted while selected in a device context.
        pDC->SelectObject(pOldPen);
        // Kept without the scroll offset, as HitTest adds it to the point. With y = 100, h = 20
        // and s = 40 the box is painted from 64 to 73 and this rectangle runs from 104 to 112; a
        // click at 70 becomes 110 and hits.
        m_rcExpand = CRect(4, y + h / 2 - 6, 12, y + h / 2 + 2);
    }
    else
    {
        m_rcExpand.SetRectEmpty();
    }

    // The saved state brings back clip region, font and text colours in one step. The clip keeps a
    // long label out of the value column.
    const int nSaved = pDC->SaveDC();
    if (!bTop) pDC->IntersectClipRect(rcRow);
    if (IsSelected())
        pDC->FillSolidRect(CRect(16, rcRow.top, rcRow.right, rcRow.bottom),
                           ::GetSysColor(COLOR_HIGHLIGHT));
    if (!m_strLabel.IsEmpty())
    {
        pDC->SelectObject(bTop ? CPropTree::GetBoldFont() : CPropTree::GetNormalFont());
        COLORREF crText = ::GetSysColor(COLOR_BTNTEXT);
        if (IsSelected()) crText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        // Tested last, so a disabled tree shows grey text even on the selected row.
        if (!bEnabled) crText = ::GetSysColor(COLOR_GRAYTEXT);
        pDC->SetTextColor(crText);
        pDC->SetBkMode(TRANSPARENT);
        CRect rcText(rcRow.left + 5, rcRow.top, rcRow.right, rcRow.bottom);
        CRect rcMeasure = rcText;
        pDC->DrawText(m_strLabel, rcMeasure, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
        pDC->DrawText(m_strLabel, rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    pDC->RestoreDC(nSaved);

    // The dotted line under the row.
    const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const int nDots = (rc.right - 14) / 2;
    for (int i = 0; i < nDots; ++i)
        pDC->SetPixelV(16 + 2 * i, rcRow.bottom - 1, crShadow);

    if (!bTop)
    {
        CPen penShadow(PS_SOLID, 1, crShadow);
        CPen penLight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen* pOldPen = pDC->SelectObject(&penShadow);
        pDC->MoveTo(nSplit, rcRow.top);
        pDC->LineTo(nSplit, rcRow.bottom);
        pDC->SelectObject(&penLight);
        pDC->MoveTo(nSplit + 1, rcRow.top);
        pDC->LineTo(nSplit + 1, rcRow.bottom);
        pDC->SelectObject(pOldPen);
        const int nValueSaved = pDC->SaveDC();
        pDC->IntersectClipRect(m_rcValue);
        // DrawValue takes the rectangle by reference, so it gets a copy and m_rcValue keeps its
        // place.
        CRect rcValue = m_rcValue;
        DrawValue(pDC, rcValue);
        pDC->RestoreDC(nValueSaved);
    }

    int nUsed = h;
    if (m_pChild && IsExpanded())
    {
        // Children of a top-level row start at the same x as their parent; each deeper level moves
        // 16 pixels right. From x = 0, a child stands at 0 and a grandchild at 16.
        const int xChild = bTop ? x : x + 16;
        for (CPropTreeItem* p = m_pChild; p; p = p->m_pSibling)
            nUsed += p->DrawItem(pDC, rc, xChild, y + nUsed);
    }
    return nUsed;
}

void CPropTreeItem::BeginEdit()
{
    // Both flags are set before the editor opens, so an EndEdit arising from OpenEditor already
    // finds a fresh session.
    m_bEditorOpen = TRUE;
    m_bCommitted = FALSE;
    OpenEditor();
}

void CPropTreeItem::EndEdit()
{
    m_bEditorOpen = FALSE;
    // The editor reports Enter, a choice and the loss of focus that follows
    // them: only the first commits.
    if (m_bCommitted) return;
    // Set before CommitEditor, because committing can move the focus and bring a second EndEdit in
    // here. The value is committed before the parent hears of it, so a handler reads the new one.
    // The handler must not delete this row, which is still used for the refresh afterwards.
    m_bCommitted = TRUE;
    CommitEditor();
    if (!m_pProp) return;
    m_pProp->SendNotify(PTN_ITEMCHANGED, this);
    m_pProp->RefreshItems(this);
}

// Keeps the raw value and passes it on in the width of its type. For VT_I2 and VT_BOOL the low 16
// bits are sign-extended, so 0xFFFF arrives as -1, which is VARIANT_TRUE. A VT_BSTR value goes
// through whole, because cutting it to a LONG would ruin a 64-bit pointer.
void CPropTreeItem::SetBinding(VARTYPE vt, LPARAM lValue)
{
    m_vtValue = vt;
    m_lValue = lValue;
    if (vt == VT_I2 || vt == VT_BOOL)
        SetValue(static_cast<SHORT>(lValue & 0xFFFF));
    else if (vt == VT_BSTR)
        SetValue(lValue);
    else
        SetValue(static_cast<LONG>(lValue));
}

// ---------------------------------------------------------------------------
// CPropTreeDesc

IMPLEMENT_DYNAMIC(CPropTreeDesc, CStatic)

BEGIN_MESSAGE_MAP(CPropTreeDesc, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CPropTreeDesc::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
    dc.DrawEdge(rc, BDR_SUNKENOUTER, BF_RECT);
    rc.DeflateRect(4, 4);
    if (!m_pProp) return;
    CPropTreeItem* pFocus = m_pProp->GetFocusedItem();
    CString strTitle, strDesc;
    if (pFocus)
    {
        strTitle = pFocus->GetLabel();
        strDesc = pFocus->GetDescription();
    }
    else
    {
        strTitle.LoadString(IDS_PROPTREE_NO_ITEM);
        strDesc.LoadString(IDS_PROPTREE_SELECT_ITEM);
    }
    dc.SetTextColor(::GetSysColor(m_pProp->IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(CPropTree::GetBoldFont());
    CRect rcTitle = rc;
    // DrawText returns the title's height, which places the description right below it.
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
    const int nTitle = dc.DrawText(strTitle, rcTitle, DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
    CRect rcDesc(rc.left, rc.top + nTitle, rc.right, rc.bottom);
    dc.SelectObject(CPropTree::GetNormalFont());
    dc.DrawText(strDesc, rcDesc, DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// CPropTree

IMPLEMENT_DYNAMIC(CPropTree, CWnd)

BEGIN_MESSAGE_MAP(CPropTree, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ENABLE()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CPropTree::CPropTree()
{
    if (g_nTrees++ == 0) CreateSharedFonts();
    m_Root.Expand();
    m_Root.SetPropTree(this);
    m_wndRows.SetPropOwner(this);
    m_wndDesc.SetPropOwner(this);
}

CPropTree::~CPropTree()
{
    // Without a window nothing is asked of the parent: every row goes.
    if (m_hWnd) DestroyWindow();
    DeleteItem(&m_Root);
    if (--g_nTrees == 0)
    {
        delete g_pNormalFont;
        delete g_pBoldFont;
        g_pNormalFont = nullptr;
        g_pBoldFont = nullptr;
    }
}

CFont* CPropTree::GetNormalFont()
{
    return g_pNormalFont;
}
CFont* CPropTree::GetBoldFont()
{
    return g_pBoldFont;
}

BOOL CPropTree::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    LPCTSTR lpszClass =
        AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, lpszClass, "", dwStyle, rect, pParentWnd, nID);
}

int CPropTree::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_wndRows.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, rc, this, CPropTreeRows::kID))
        return -1;
    if (!m_wndDesc.Create("", WS_CHILD | WS_VISIBLE, rc, this)) return -1;
    LayoutChildren(rc.Width(), rc.Height());
    return 0;
}

void CPropTree::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayoutChildren(cx, cy);
}

void CPropTree::LayoutChildren(int cx, int cy)
{
    // A size message can arrive before OnCreate has made both children; OnCreate lays them out
    // itself once they exist.
    if (!m_wndRows.m_hWnd || !m_wndDesc.m_hWnd) return;
    if (m_bShowDescription)
    {
        m_wndRows.MoveWindow(0, 0, cx, cy - m_nDescHeight);
        m_wndDesc.MoveWindow(0, cy - m_nDescHeight, cx, m_nDescHeight);
    }
    else
    {
        m_wndRows.MoveWindow(0, 0, cx, cy);
    }
}

void CPropTree::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    Invalidate();
    // Rows choose their text colour by this window's enabled state, so the rows window has to
    // repaint as well.
    if (m_wndRows.m_hWnd) m_wndRows.Invalidate();
}

void CPropTree::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    Invalidate();
    if (m_wndRows.m_hWnd) m_wndRows.Invalidate();
}

// Appends the row as the last child of pParent, or of the root when pParent is null. The tree owns
// the row from here on and DeleteItem frees it with delete, so it must come from new and not be in
// a tree already. All links are in place before PTN_INSERTITEM, so a handler can walk the tree.
CPropTreeItem* CPropTree::InsertItem(CPropTreeItem* pItem, CPropTreeItem* pParent)
{
    if (!pItem) return nullptr;
    if (!pParent) pParent = &m_Root;
    if (!pParent->GetChild())
    {
        pParent->SetChild(pItem);
    }
    else
    {
        CPropTreeItem* pLast = pParent->GetChild();
        while (pLast->GetSibling())
            pLast = pLast->GetSibling();
        pLast->SetSibling(pItem);
    }
    pItem->SetParent(pParent);
    pItem->SetPropTree(this);
    pItem->SetCtrlID(m_nNextCtrlID++);
    SendNotify(PTN_INSERTITEM, pItem);
    UpdateResize();
    return pItem;
}

// Deletes a row and everything below it; null means the root, whose own row stays. The parent is
// asked first, and a nonzero answer to PTN_DELETEITEM keeps the row with its subtree. Children go
// before their parent: if A holds B and C and B is refused, C goes while A stays to hold B. Being
// asked about A therefore does not mean that A will go.
void CPropTree::DeleteItem(CPropTreeItem* pItem)
{
    if (!pItem) pItem = &m_Root;
    if (pItem != &m_Root && SendNotify(PTN_DELETEITEM, pItem)) return;
    CPropTreeItem* pChild = pItem->GetChild();
    while (pChild)
    {
        // Read first, as the child may be freed by the call.
        CPropTreeItem* pNext = pChild->GetSibling();
        DeleteItem(pChild);
        pChild = pNext;
    }
    // The root stays, and so does a row whose parent kept one of its children.
    if (pItem == &m_Root || pItem->GetChild()) return;

    // Unlink from the parent's child list.
    CPropTreeItem* pParent = pItem->GetParent();
    if (pParent)
    {
        if (pParent->GetChild() == pItem)
        {
            pParent->SetChild(pItem->GetSibling());
        }
        else
        {
            CPropTreeItem* p = pParent->GetChild();
            while (p && p->GetSibling() != pItem)
                p = p->GetSibling();
            if (p) p->SetSibling(pItem->GetSibling());
        }
    }
    // The focus and the visible list may still point to the row, so both let go of it before it is
    // freed.
    if (m_pFocus == pItem) m_pFocus = nullptr;
    RemoveFromVisibleList(pItem);
    delete pItem;
    UpdateResize();
}

void CPropTree::DeleteAllItems()
{
    DeleteItem(&m_Root);
    UpdateResize();
    m_nNextCtrlID = 1;
}

// Null clears the focus, and the pane then shows its prompt. Neither the selected state nor the
// parent is dealt with here; MoveFocus does both around this call.
void CPropTree::SetFocusedItem(CPropTreeItem* pItem)
{
    m_pFocus = pItem;
    EnsureVisible(pItem);
    if (m_hWnd)
    {
        FitDescription();
        Invalidate();
        m_wndRows.Invalidate();
        m_wndDesc.Invalidate();
    }
}

void CPropTree::FitDescription()
{
    if (!m_bShowDescription || !m_wndDesc.m_hWnd || !m_pFocus) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The title line and the description wrapped to the pane's width,
    // inside the pane's 4-pixel border; never below the usual height, nor
    // more than half the tree.
    CClientDC dc(&m_wndDesc);
    CFont* pOldFont = dc.SelectObject(GetBoldFont());
    // The 8 pixels are the 4 that OnPaint takes off on each side; the widths must agree or the
    // text wraps differently from what was measured.
    CRect rcTitle(0, 0, rcClient.Width() - 8, 0);
    const int nTitle = dc.DrawText(m_pFocus->GetLabel(), rcTitle,
                                   DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    dc.SelectObject(GetNormalFont());
    CRect rcDesc(0, 0, rcClient.Width() - 8, 0);
    const int nDesc = dc.DrawText(m_pFocus->GetDescription(), rcDesc,
                                  DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    dc.SelectObject(pOldFont);
    // A title of 13 and a description of 39 ask for 62 pixels. The inner max keeps the upper limit
    // from falling below the lower one in a small tree, which std::clamp does not allow.
    const int nHeight =
        std::clamp(nTitle + nDesc + 10, kMinDescHeight, std::max(kMinDescHeight, rcClient.Height() / 2));
    if (nHeight == m_nDescHeight) return;
    m_nDescHeight = nHeight;
    LayoutChildren(rcClient.Width(), rcClient.Height());
}

void CPropTree::SetColumn(LONG nColumn)
{
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    nColumn = std::max<LONG>(nColumn, kMinColumn);
    // Applied after the lower limit, so in a very narrow window the value column's share wins. An
    // empty client area leaves only the lower limit.
    if (!rc.IsRectEmpty()) nColumn = std::min<LONG>(nColumn, rc.Width() - kMinColumn);
    m_Origin.x = nColumn;
    if (m_hWnd)
    {
        Invalidate();
        if (m_wndRows.m_hWnd) m_wndRows.Invalidate();
    }
}

// A row's location is known only from drawing. For a row not in the visible list the ancestors are
// therefore expanded and the rows window painted at once, before the location is read.
void CPropTree::EnsureVisible(CPropTreeItem* pItem)
{
    if (!pItem || !m_wndRows.m_hWnd) return;
    if (!IsItemVisible(pItem))
    {
        for (CPropTreeItem* p = pItem->GetParent(); p; p = p->GetParent())
            p->Expand();
        m_wndRows.UpdateScrollInfo();
        m_wndRows.Invalidate();
        m_wndRows.UpdateWindow();
    }
    CRect rc;
    m_wndRows.GetClientRect(&rc);
    rc.OffsetRect(0, m_Origin.y);
    // Shortened by one row, so a row cut off at the bottom counts as out of view.
    rc.bottom -= pItem->GetRowHeight();
    const CPoint& pt = pItem->GetLocation();
    if (rc.PtInRect(pt)) return;
    if (pt.y < rc.top)
        m_wndRows.ScrollTo(pt.y);
    else
    {
        CRect rcClient;
        m_wndRows.GetClientRect(&rcClient);
        // Leaves one spare row below the target. In a view 200 high with rows of 20, a row at 290
        // gives 290 + 40 - 200 = 130, so content 130 to 330 shows and the row ends at 310.
        m_wndRows.ScrollTo(pt.y + 2 * pItem->GetRowHeight() - rcClient.Height());
    }
}

CPropTreeItem* CPropTree::FindItemAt(const POINT& pt)
{
    const int y = pt.y + m_Origin.y;
    for (CPropTreeItem* p = m_pVisibleHead; p; p = p->GetNextVisible())
    {
        const int top = p->GetLocation().y;
        // The lower edge belongs to the next row, so neighbours never both match. With the origin
        // at 40, a click at 65 becomes 105 and finds the row covering 100 to 119.
        if (y >= top && y < top + p->GetRowHeight()) return p;
    }
    return nullptr;
}

PropTreeHit CPropTree::HitTest(const POINT& pt)
{
    CPropTreeItem* pItem = FindItemAt(pt);
    if (!pItem) return PropTreeHit::Nowhere;
    // The split is tested first, so its grab band wins over value and label. With the split at
    // 120, x from 115 to 125 is the column and 126 the value. Top-level rows have no split to
    // drag.
    if (!pItem->IsRootLevel() && pt.x >= m_Origin.x - 5 && pt.x <= m_Origin.x + 5)
        return PropTreeHit::Column;
    if (pt.x > m_Origin.x + 5) return PropTreeHit::Value;
    if (pItem->GetExpandRect().PtInRect(CPoint(pt.x, pt.y + m_Origin.y)))
        return PropTreeHit::Expand;
    return PropTreeHit::Label;
}

namespace
{
void RefreshSubtree(CPropTreeItem* pItem, const CPropTreeItem* pRoot)
{
    // The root is only a container, so its editor is not refreshed. The walk also enters collapsed
    // rows.
    if (pItem != pRoot) pItem->RefreshEditor();
    for (CPropTreeItem* p = pItem->GetChild(); p; p = p->GetSibling())
        RefreshSubtree(p, pRoot);
}
void PlaceSubtree(CPropTreeItem* pItem)
{
    for (CPropTreeItem* p = pItem->GetChild(); p; p = p->GetSibling())
    {
        p->PlaceEditor();
        PlaceSubtree(p);
    }
}
void DeselectSubtree(CPropTreeItem* pItem)
{
    for (CPropTreeItem* p = pItem->GetChild(); p; p = p->GetSibling())
    {
        p->Select(FALSE);
        DeselectSubtree(p);
    }
}
} // namespace

void CPropTree::RefreshItems(CPropTreeItem* pItem)
{
    RefreshSubtree(pItem ? pItem : &m_Root, &m_Root);
    UpdateResize();
}

void CPropTree::MoveEditors()
{
    PlaceSubtree(&m_Root);
}

void CPropTree::DeselectAll()
{
    DeselectSubtree(&m_Root);
}

namespace
{
// Makes pNew the focus when there is one; PTN_SELCHANGE when it changed.
CPropTreeItem* MoveFocus(CPropTree* pProp, CPropTreeItem* pNew)
{
    // At either end of the list there is no new row: the focus stays and the caller gets null.
    if (!pNew) return nullptr;
    CPropTreeItem* pOld = pProp->GetFocusedItem();
    pProp->DeselectAll();
    pNew->Select();
    pProp->SetFocusedItem(pNew);
    // Sent last, so a handler that asks the tree finds the new focus and selection.
    if (pNew != pOld) pProp->SendNotify(PTN_SELCHANGE, pNew);
    return pNew;
}
} // namespace

CPropTreeItem* CPropTree::FocusFirst()
{
    return MoveFocus(this, m_pVisibleHead);
}

CPropTreeItem* CPropTree::FocusLast()
{
    return MoveFocus(this, m_pVisibleTail);
}

CPropTreeItem* CPropTree::FocusPrev()
{
    if (!m_pFocus) return MoveFocus(this, m_pVisibleTail);
    CPropTreeItem* pPrev = nullptr;
    // The visible list is linked forward only, so the predecessor is found from the head. On the
    // first row pPrev stays null; if the focused row is no longer listed, the walk ends on the
    // last row.
    for (CPropTreeItem* p = m_pVisibleHead; p && p != m_pFocus; p = p->GetNextVisible())
        pPrev = p;
    return MoveFocus(this, pPrev);
}

CPropTreeItem* CPropTree::FocusNext()
{
    if (!m_pFocus) return MoveFocus(this, m_pVisibleHead);
    // A row outside the list may hold a next link from an earlier drawing, so it is not followed.
    if (!IsItemVisible(m_pFocus)) return nullptr;
    return MoveFocus(this, m_pFocus->GetNextVisible());
}

void CPropTree::SetInputDisabled(BOOL bDisable)
{
    m_bInputDisabled = bDisable;
    // Disabling the parent blocks input to all of its child windows, not just this tree.
    if (CWnd* pParent = GetParent()) pParent->EnableWindow(!bDisable);
}

// Sends WM_NOTIFY to the parent and returns its answer, which DeleteItem takes as a refusal when
// nonzero. Without a window, a parent or the PTS_NOTIFY style the answer is 0, meaning no
// objection. The structure lives on this stack, so a handler must not keep its address.
LRESULT CPropTree::SendNotify(int nCode, CPropTreeItem* pItem)
{
    if (!m_hWnd || !(GetStyle() & PTS_NOTIFY)) return 0;
    // Codes outside this range are dropped silently; a new notification code has to fit within it.
    if (nCode > PTN_INSERTITEM || nCode < -1112 || nCode == -1111 || nCode == -1104) return 0;
    CWnd* pParent = GetParent();
    if (!pParent) return 0;
    NMPROPTREE nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = GetDlgCtrlID();
    nm.hdr.code = static_cast<UINT>(nCode);
    nm.pItem = pItem;
    return pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CPropTree::UpdateResize()
{
    if (!m_hWnd) return;
    Invalidate();
    if (m_wndDesc.m_hWnd) m_wndDesc.Invalidate();
    if (!m_wndRows.m_hWnd) return;
    // The scroll range is brought up to date before the repaint is requested, because row count
    // and heights may have changed.
    m_wndRows.UpdateScrollInfo();
    m_wndRows.Invalidate();
}

void CPropTree::AddToVisibleList(CPropTreeItem* pItem)
{
    // The list must be emptied before a new drawing pass. Appending a row that is already linked
    // would cut the chain behind it or, for the tail, link the row to itself.
    pItem->SetNextVisible(nullptr);
    if (m_pVisibleTail)
        m_pVisibleTail->SetNextVisible(pItem);
    else
        m_pVisibleHead = pItem;
    m_pVisibleTail = pItem;
}

// Visible means reached by the last drawing, that is, with all ancestors expanded. DrawItem does
// not skip rows that are scrolled out of view, so those count too.
BOOL CPropTree::IsItemVisible(const CPropTreeItem* pItem) const
{
    for (CPropTreeItem* p = m_pVisibleHead; p; p = p->GetNextVisible())
        if (p == pItem) return TRUE;
    return FALSE;
}

void CPropTree::RemoveFromVisibleList(const CPropTreeItem* pItem)
{
    CPropTreeItem* pPrev = nullptr;
    for (CPropTreeItem* p = m_pVisibleHead; p; pPrev = p, p = p->GetNextVisible())
    {
        if (p != pItem) continue;
        if (pPrev)
            pPrev->SetNextVisible(p->GetNextVisible());
        else
            m_pVisibleHead = p->GetNextVisible();
        // Removing the last row moves the tail back; removing the only one leaves head and tail
        // null, as AddToVisibleList expects of an empty list.
        if (m_pVisibleTail == p) m_pVisibleTail = pPrev;
        return;
    }
}

// Takes the focus from a row that collapsing an ancestor has hidden. It judges by the visible
// list, so it is meaningful only after the rows have been drawn again. PTN_SELCHANGE carries a
// null item here, which handlers must accept.
void CPropTree::DropHiddenFocus()
{
    if (!m_pFocus || IsItemVisible(m_pFocus)) return;
    m_pFocus->Select(FALSE);
    m_pFocus = nullptr;
    SendNotify(PTN_SELCHANGE, nullptr);
    Invalidate();
    m_wndRows.Invalidate();
    m_wndDesc.Invalidate();
}
