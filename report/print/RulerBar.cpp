// The inch rulers: idle-time update from the paper view and painting.
#include "report/print/RulerBar.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "report/print/ExtScrollView.h"

#include <cstring>
#include <utility>

// Draws the rulers beside a paper view and keeps them in step with it. The idle update copies the
// view's page size, margins, page edge and scroll position into the bar and invalidates it when
// one of them changed; painting then works from those stored values without asking the view. One
// painting routine serves both directions by exchanging the axes, while the two derived classes
// supply direction, borders and font. The border at the start of the ruler's axis is shared state:
// the idle update overwrites it with the page's edge, and painting takes its origin from it.
IMPLEMENT_DYNAMIC(CRulerBar, CControlBar)
IMPLEMENT_DYNAMIC(CHRulerBar, CRulerBar)
IMPLEMENT_DYNAMIC(CVRulerBar, CRulerBar)

BEGIN_MESSAGE_MAP(CRulerBar, CControlBar)
ON_WM_SYSCOLORCHANGE()
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

namespace
{
// The middle line of the scale and the thickness the scale needs.
constexpr int kMid = 10;
constexpr int kRulerThickness = 17;
} // namespace

// The nMinPixels test thins the scale as the zoom shrinks. At 96 pixels to the inch a tenth spans
// 10 pixels, more than 5, and is drawn; at 48 it rounds to 5 and is dropped, while the half-inch
// ticks at 24 stay. Both tick series skip multiples of 1440 because the numbers stand there.
const CRulerBar::Series CRulerBar::kScale[3] = {
    {144, 1440, 2, 5}, // a tick every tenth of an inch
    {720, 1440, 5, 5}, // a longer tick every half inch
    {1440, 0, 0, 8},   // the inch numbers
};

CRulerBar::CRulerBar()
{
    // The font cannot be made here as well: CreateRulerFont is pure virtual and the derived part
    // does not exist yet. Create makes it.
    CreateDrawingObjects();
}

CRulerBar::~CRulerBar()
{
    DeleteDrawingObjects();
}

CHRulerBar::CHRulerBar()
{
    // Just a starting value: OnUpdateCmdUI replaces the left border with the page's left edge. The
    // top and bottom borders stay and add to the bar's thickness.
    m_cxLeftBorder = 0;
    m_cyTopBorder = 3;
    m_cyBottomBorder = 3;
}

CVRulerBar::CVRulerBar()
{
    m_cxLeftBorder = 3;
    m_cxRightBorder = 5;
    // The top border plays the part here that the left one plays in the horizontal ruler, and is
    // overwritten in the same way.
    m_cyTopBorder = 0;
    m_cyBottomBorder = 6;
}

BOOL CRulerBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // A system colour index plus one is the Win32 way to name a system brush in a window class, so
    // there is no brush to create or free.
    LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    // By now the object is complete and the virtual call reaches the derived class. The handle
    // test keeps the font when Create is called again.
    if (!m_font.GetSafeHandle()) CreateRulerFont();
    return CWnd::Create(lpszClass, nullptr, dwStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                        CRect(0, 0, 0, 0), pParentWnd, nID);
}

// The colours are read once, at creation, so the pens and brushes go stale when the system colours
// change; OnSysColorChange therefore deletes and rebuilds them.
void CRulerBar::CreateDrawingObjects()
{
    m_penHighlight.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    m_penWindowFrame.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWFRAME));
    m_penFace.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    m_penWindowText.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
    m_penWindow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOW));
    m_brushWindow.CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
    m_brushFace.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
}

void CRulerBar::DeleteDrawingObjects()
{
    for (CPen* p : {&m_penHighlight, &m_penShadow, &m_penWindowFrame, &m_penFace, &m_penWindowText,
                    &m_penWindow})
        p->DeleteObject();
    m_brushWindow.DeleteObject();
    m_brushFace.DeleteObject();
}

namespace
{
// Falls back to a second stock font, and to an all-zero description when neither can be had; the
// callers then set the height and width themselves.
LOGFONT GuiFontDescription()
{
    LOGFONT lf{};
    HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    if (!hFont) hFont = ::GetStockObject(ANSI_VAR_FONT);
    if (hFont) ::GetObject(hFont, sizeof(lf), &lf);
    return lf;
}
} // namespace

void CHRulerBar::CreateRulerFont()
{
    LOGFONT lf = GuiFontDescription();
    // A negative height asks GDI for the character height without internal leading; width 0 lets
    // it pick the matching width.
    lf.lfHeight = -8;
    lf.lfWidth = 0;
    m_font.CreateFontIndirect(&lf);
}

void CVRulerBar::CreateRulerFont()
{
    LOGFONT lf = GuiFontDescription();
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    // Copying one byte less than the cleared buffer holds keeps the name terminated.
    std::strncpy(lf.lfFaceName, "Times New Roman", sizeof(lf.lfFaceName) - 1);
    lf.lfHeight = -12;
    lf.lfWidth = 0;
    // Escapement counts tenths of a degree counterclockwise, so 900 turns the text by 90 degrees
    // to read upward. DoPaint places the numbers to suit this.
    lf.lfEscapement = 900;
    m_font.CreateFontIndirect(&lf);
}

CSize CRulerBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Stretched along the ruler's own axis, docked or not: a ruler spans
    // its side of the frame.
    (void)bStretch;
    (void)bHorz;
    const CSize base = CControlBar::CalcFixedLayout(TRUE, IsHorizontalRuler());
    // The borders across the ruler, from an empty rectangle's inside.
    CRect rc(0, 0, 0, 0);
    // Shrinking an empty rectangle by the borders leaves a negative size, which is why the results
    // below are negated. With 3 above, 3 below and nothing else taken off, the height is -6 and
    // the horizontal ruler becomes 6 + 17 = 23 pixels thick.
    CalcInsideRect(rc, TRUE);
    if (IsHorizontalRuler()) return CSize(base.cx, -rc.Height() + kRulerThickness);
    return CSize(-rc.Width() + kRulerThickness, base.cy);
}

// The view is looked up afresh at each update and not stored, so no pointer to a closed view is
// left behind. The cast at the end relies on the IsKindOf test before it.
CExtScrollView* CRulerBar::FindPaperView() const
{
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame) return nullptr;
    CView* pView = pFrame->GetActiveView();
    if (!pView || !pView->IsKindOf(RUNTIME_CLASS(CExtScrollView))) return nullptr;
    return static_cast<CExtScrollView*>(pView);
}

void CRulerBar::SetMetrics(const CSize& sizePage, const CRect& rcMargins, const CSize& sizeLogPage)
{
    // Idle updates call this again and again with the same values; without this test the bar would
    // repaint continually.
    if (sizePage == m_sizePage && rcMargins == m_rcMargins && sizeLogPage == m_sizeLogPage) return;
    m_sizePage = sizePage;
    m_rcMargins = rcMargins;
    m_sizeLogPage = sizeLogPage;
    if (m_hWnd) Invalidate();
}

void CRulerBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    const BOOL bHorz = IsHorizontalRuler();
    // A reference, so that assigning to nBorder below moves the origin DoPaint will use.
    int& nBorder = bHorz ? m_cxLeftBorder : m_cyTopBorder;
    CExtScrollView* pView = FindPaperView();
    if (!pView)
    {
        // No paper: the frame alone, across the whole bar.
        CRect rc;
        GetClientRect(&rc);
        // A logical page of zero makes ScalePositions return no marks, which leaves the frame
        // without a scale.
        SetMetrics(rc.Size(), CRect(0, 0, 0, 0), CSize(0, 0));
        // SetMetrics does not compare the border or the scroll position, so a change in these
        // needs its own repaint.
        if (nBorder != 0 || m_nScrollPos != 0)
        {
            nBorder = 0;
            m_nScrollPos = 0;
            Invalidate();
        }
        return;
    }
    CRect rcMargins, rcPage;
    CSize sizePage, sizeLogPage;
    pView->GetRulerMetrics(rcMargins, rcPage, sizePage, sizeLogPage);
    SetMetrics(sizePage, rcMargins, sizeLogPage);

    // View and ruler are different windows, so the page's corner goes through screen coordinates.
    // A corner at 10 in a view whose client area starts at screen 200 lies at 30 in a ruler
    // starting at 180.
    CPoint ptPage = rcPage.TopLeft();
    pView->ClientToScreen(&ptPage);
    ScreenToClient(&ptPage);
    const int nEdge = bHorz ? ptPage.x : ptPage.y;
    if (nEdge != nBorder)
    {
        nBorder = nEdge;
        Invalidate();
    }
    const int nPos = pView->GetScrollPos(bHorz ? SB_HORZ : SB_VERT);
    if (nPos != m_nScrollPos)
    {
        m_nScrollPos = nPos;
        Invalidate();
    }
}

std::vector<CRulerBar::Mark> CRulerBar::ScalePositions(const Series& series, int nPage,
                                                       int nLogPage, int nMarginLow,
                                                       int nMarginHigh, int nFrom, int nTo)
{
    std::vector<Mark> positions;
    if (nLogPage <= 0 || nPage <= 0 || MulDiv(series.nStep, nPage, nLogPage) <= series.nMinPixels)
        return positions;
    // Twips and pixels in 64 bits: a step past the page's end must not wrap.
    const long long nStep = series.nStep;
    // Rounds to the nearest pixel by adding half the divisor. On a page of 12240 twips shown in
    // 816 pixels, 144 twips give (117504 + 6120) / 12240 = 10.
    const auto pixel = [&](long long p)
    { return static_cast<int>((p * nPage + nLogPage / 2) / nLogPage); };
    // The first step at or just before the first pixel shown.
    const long long nFirstTwip = std::max(0LL, static_cast<long long>(nFrom)) * nLogPage / nPage;
    // Starting no earlier than one step and stopping before nLogPage leaves both page edges
    // unmarked. With that same page and nFrom 100, the first twip is 1500 and the tenths start at
    // 1440, whose pixel 96 is then dropped as lying before nFrom.
    for (long long p = std::max(nStep, nFirstTwip / nStep * nStep); p < nLogPage; p += nStep)
    {
        const int x = pixel(p);
        // Pixels grow with p, so nothing after this mark can be in range.
        if (x > nTo) break;
        if (x < nFrom) continue;
        // Testing nSkip first also avoids a division by zero for the numbers.
        if (series.nSkip && p % series.nSkip == 0) continue;
        if (x == nMarginLow || x == nMarginHigh) continue;
        positions.push_back(Mark{static_cast<int>(p), x});
    }
    return positions;
}

void CRulerBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    // Saved so that RestoreDC can put back the origin and deselect the bar's own pens and font,
    // which GDI objects need before they can be deleted.
    const int nSaved = pDC->SaveDC();
    const BOOL bHorz = IsHorizontalRuler();
    // From here the page's leading edge is at 0 along the ruler.
    if (bHorz)
        pDC->SetViewportOrg(m_cxLeftBorder - m_nScrollPos, m_cyTopBorder);
    else
        pDC->SetViewportOrg(m_cxLeftBorder, m_cyTopBorder - m_nScrollPos);

    // Points are written along the ruler (a, across b); the vertical
    // ruler exchanges the axes.
    auto P = [bHorz](int a, int b) { return bHorz ? CPoint(a, b) : CPoint(b, a); };
    auto fill = [&](int a1, int b1, int a2, int b2, CBrush* pBrush)
    {
        CRect rc(P(a1, b1), P(a2, b2));
        pDC->FillRect(&rc, pBrush);
    };
    // LineTo leaves out its end point, so the coordinates reach one past the last pixel wanted: a
    // line from c to W colours c to W - 1.
    auto line = [&](CPen* pPen, std::initializer_list<std::pair<int, int>> pts)
    {
        pDC->SelectObject(pPen);
        bool bFirst = true;
        for (const auto& [a, b] : pts)
        {
            const CPoint pt = P(a, b);
            if (bFirst)
                pDC->MoveTo(pt);
            else
                pDC->LineTo(pt);
            bFirst = false;
        }
    };

    const int W = bHorz ? m_sizePage.cx : m_sizePage.cy;
    const int nLog = bHorz ? m_sizeLogPage.cx : m_sizeLogPage.cy;
    const int L = bHorz ? m_rcMargins.left : m_rcMargins.top;
    const int R = bHorz ? m_rcMargins.right : m_rcMargins.bottom;
    // The far margin line, measured from the page's start: a page of 816 pixels with a margin of
    // 96 puts it at 720.
    const int c = W - R;

    fill(L + 1, 2, c - 1, 18, &m_brushWindow);
    fill(c + 2, 2, W - 1, 18, &m_brushFace);
    fill(2, 2, L - 1, 18, &m_brushFace);
    // The order of these lines matters because they overlap. The window-frame line, drawn last,
    // covers the shadow already laid down column L.
    line(&m_penShadow, {{0, 0}, {W - 1, 0}, {W - 1, 18}, {c - 1, 18}, {c - 1, 1}, {c, 1}, {c, 18}});
    line(&m_penShadow, {{0, 0}, {0, 18}, {L + 1, 18}, {L + 1, 1}, {L, 1}, {L, 18}});
    line(&m_penHighlight, {{c, 19}, {W, 19}});
    line(&m_penHighlight, {{c + 1, 17}, {c + 1, 1}, {W - 1, 1}});
    line(&m_penHighlight, {{L, 19}, {0, 19}});
    line(&m_penHighlight, {{L - 1, 1}, {1, 1}, {1, 17}});
    line(&m_penWindow, {{L, 19}, {c, 19}});
    line(&m_penFace, {{L + 1, 18}, {c - 1, 18}});
    line(&m_penWindowFrame, {{L, 18}, {L, 1}, {c - 1, 1}});

    pDC->SelectObject(&m_penWindowText);
    pDC->SelectObject(&m_font);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkMode(TRANSPARENT);
    // The page's pixels the ruler shows: its client area from the origin.
    CRect rcClient;
    GetClientRect(&rcClient);
    // Solves the viewport origin for client pixel 0: with the page's edge at 30 and a scroll
    // position of 100, the first page pixel shown is 70.
    const int nShownFrom = bHorz ? m_nScrollPos - m_cxLeftBorder : m_nScrollPos - m_cyTopBorder;
    const int nShownTo = nShownFrom + (bHorz ? rcClient.Width() : rcClient.Height());
    for (const Series& series : kScale)
        for (const Mark& mark : ScalePositions(series, W, nLog, L, c, nShownFrom, nShownTo))
        {
            const int x = mark.x;
            if (series.nLength)
            {
                // Centres the tick on kMid: length 5 starts at 8 and, without the end point,
                // covers 8 to 12.
                const int b = kMid - series.nLength / 2;
                pDC->MoveTo(P(x, b));
                pDC->LineTo(P(x, b + series.nLength));
                continue;
            }
            CString strNumber;
            strNumber.Format("%d", mark.nPos / 1440);
            const CSize ext = pDC->GetTextExtent(strNumber);
            // The vertical ruler's turned text runs upward from its origin.
            const CPoint pt = bHorz ? CPoint(x - ext.cx / 2, kMid - ext.cy / 2)
                                    : CPoint(kMid - ext.cy / 2, x + ext.cx / 2);
            pDC->ExtTextOut(pt.x, pt.y, 0, nullptr, strNumber, nullptr);
        }
    pDC->RestoreDC(nSaved);
}

void CRulerBar::OnSysColorChange()
{
    CControlBar::OnSysColorChange();
    // Deleting comes first so that the wrappers are empty when new handles are created. The font
    // holds no colour and stays.
    DeleteDrawingObjects();
    CreateDrawingObjects();
    Invalidate();
}

void CRulerBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // The lower right corner's strip, at the old and the new width.
    if (m_hWnd && !(lpwndpos->flags & SWP_NOSIZE))
    {
        CRect rc;
        GetClientRect(&rc);
        CRect rcOld(rc.right - 2, rc.bottom - 6, rc.right, rc.bottom);
        InvalidateRect(&rcOld);
        CRect rcNew(lpwndpos->cx - 2, rc.bottom - 6, lpwndpos->cx, rc.bottom);
        InvalidateRect(&rcNew);
    }
    CControlBar::OnWindowPosChanging(lpwndpos);
}
