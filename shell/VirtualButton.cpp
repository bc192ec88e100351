// Hot areas of the main page: their rectangles, the hover frame, the
// cursors and the design-mode measurement.
#include "shell/VirtualButton.h"

#include "common/win/WindowHelpers.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/WinMessages.h"

#include <cstdlib>

namespace
{

CSize ClientSize(CWnd* pView)
{
    CRect rc;
    pView->GetClientRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

// Takes the cursor's position at the time of the call, not the one stored in a mouse message.
CPoint CursorInClient(CWnd* pView)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    pView->ScreenToClient(&pt);
    return pt;
}

CWnd* MainWindow()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

struct AreaPercent
{
    double left, top, width, height;
};

// Gives the rectangle as percentages of the client size. In a client area of 800 x 600, the
// rectangle (80, 60)-(240, 180) gives 10, 10, 20 and 20. A size of 0 counts as 1 to avoid dividing
// by zero.
AreaPercent Percent(const CRect& rc, CSize size)
{
    const double cx = size.cx > 0 ? size.cx : 1;
    const double cy = size.cy > 0 ? size.cy : 1;
    return {rc.left / cx * 100, rc.top / cy * 100, (rc.right - rc.left) / cx * 100,
            (rc.bottom - rc.top) / cy * 100};
}

} // namespace

HCURSOR LoadAreaCursor(UINT nID)
{
    // The null instance selects the system's own cursors, which are shared and need no release.
    // Every id but kDisabledAreaCursor gives the hand.
    return ::LoadCursor(nullptr, nID == kDisabledAreaCursor ? IDC_NO : IDC_HAND);
}

// Turns a position text into pixels. With a reference of 800, "12.5%" gives 100 and "33.33%" gives
// 266, since the fraction is cut off; "40" is taken as 40 pixels whatever the reference, and an
// empty text gives 0.
int ResolvePosition(const CString& strPosition, int nReference)
{
    const int nLength = strPosition.GetLength();
    if (nLength > 0 && strPosition[nLength - 1] == '%')
    {
        const float fPercent = std::strtof(strPosition.GetString(), nullptr);
        return static_cast<int>(fPercent * 0.01 * nReference);
    }
    return std::atoi(strPosition.GetString());
}

CRect CVirtualButton::GetRect(CWnd* pView) const
{
    return GetRect(ClientSize(pView));
}

// Left and width are resolved separately and then added, so the width in pixels does not depend on
// where the area starts. Percentages follow the client size, which is why the rectangle is worked
// out anew on each call.
CRect CVirtualButton::GetRect(CSize size) const
{
    const int nLeft = ResolvePosition(m_sLeft, size.cx);
    const int nTop = ResolvePosition(m_sTop, size.cy);
    return CRect(nLeft, nTop, nLeft + ResolvePosition(m_sWidth, size.cx),
                 nTop + ResolvePosition(m_sHeight, size.cy));
}

// The panel owns the button. The returned pointer stays valid while more are added, until
// RemoveAll. The order of the calls matters, as HitTest prefers the button added first.
CVirtualButton* CVirtualButtonPanel::Add(LPCTSTR pszLeft, LPCTSTR pszTop, LPCTSTR pszWidth,
                                         LPCTSTR pszHeight, int nCommand, int nHoverCommand,
                                         BOOL bEnabled)
{
    auto button = std::make_unique<CVirtualButton>();
    button->m_sLeft = pszLeft;
    button->m_sTop = pszTop;
    button->m_sWidth = pszWidth;
    button->m_sHeight = pszHeight;
    button->m_nCommand = nCommand;
    button->m_nHoverCommand = nHoverCommand;
    button->m_bEnabled = bEnabled ? 1 : 0;
    m_buttons.push_back(std::move(button));
    return m_buttons.back().get();
}

void CVirtualButtonPanel::SetPictureRect(LPCTSTR pszLeft, LPCTSTR pszTop, LPCTSTR pszWidth,
                                         LPCTSTR pszHeight)
{
    m_sLeft = pszLeft;
    m_sTop = pszTop;
    m_sWidth = pszWidth;
    m_sHeight = pszHeight;
}

// Paints the picture and hatches the areas marked unavailable. Without a picture to show, the
// hatching is left out too.
void CVirtualButtonPanel::Draw(CWnd* pView, CDC* pDC)
{
    if (!m_bShowPicture || !m_picture.IsValid()) return;
    const CRect rc = GetPictureRect(pView);
    m_picture.Stretch(pDC->GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height());
    const CSize size = ClientSize(pView);
    CBrush hatch;
    hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(150, 165, 195));
    // Keeps the picture visible between the hatch lines.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    for (const auto& button : m_buttons)
    {
        if (button->m_bAvailable) continue;
        CRect rcArea = GetAreaRect(*button, size);
        rcArea.DeflateRect(2, 2);
        pDC->FillRect(&rcArea, &hatch);
    }
    pDC->SetBkMode(nOldMode);
}

// Available and enabled are separate flags: this test and the hatching look at m_bAvailable, while
// OnClick and the cursor look at m_bEnabled.
BOOL CVirtualButtonPanel::IsOverUnavailableArea(CWnd* pView) const
{
    const CVirtualButton* pButton = HitTest(pView, nullptr);
    return pButton && !pButton->m_bAvailable;
}

// Cuts the area down to the panel less its inset on each side. An empty panel rectangle leaves the
// area as it is, and an area wholly outside gives an empty rectangle.
CRect KeepAreaInPanel(const CRect& rcArea, const CRect& rcPanel)
{
    if (rcPanel.IsRectEmpty()) return rcArea;
    CRect rcInner = rcPanel;
    rcInner.DeflateRect(kMainPageAreaInset, kMainPageAreaInset);
    CRect rc;
    rc.IntersectRect(&rcArea, &rcInner);
    return rc;
}

CRect CVirtualButtonPanel::GetAreaRect(const CVirtualButton& button, CSize sizeClient) const
{
    return KeepAreaInPanel(button.GetRect(sizeClient), PictureRectFor(sizeClient));
}

CRect CVirtualButtonPanel::GetPictureRect(CWnd* pView) const
{
    return PictureRectFor(ClientSize(pView));
}

// An empty width or height text means the picture's own size in pixels. With a client width of
// 800, left "10%", no width and a picture 300 wide, the result runs from 80 to 380.
CRect CVirtualButtonPanel::PictureRectFor(CSize size) const
{
    const int nLeft = ResolvePosition(m_sLeft, size.cx);
    const int nTop = ResolvePosition(m_sTop, size.cy);
    const int nWidth =
        m_sWidth.IsEmpty() ? m_picture.GetWidth() : ResolvePosition(m_sWidth, size.cx);
    const int nHeight =
        m_sHeight.IsEmpty() ? m_picture.GetHeight() : ResolvePosition(m_sHeight, size.cy);
    return CRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
}

BOOL CVirtualButtonPanel::LoadPicture(LPCTSTR pszPath, COLORREF crTransparent)
{
    // The old picture goes first, so after a failed load there is none and Draw paints nothing.
    m_picture.Destroy();
    if (!m_picture.Load(pszPath)) return FALSE;
    // The decoded picture keeps no palette: a colour the picture uses is
    // one of its palette's entries.
    const ImagePixels& image = m_picture.GetPixels();
    for (std::uint32_t px : image.pixels)
    {
        BYTE a, r, g, b;
        SplitPixel(px, a, r, g, b);
        // The transparent colour is set only if at least one fully opaque pixel has it; one match
        // settles that, so the search stops there.
        if (a == 255 && RGB(r, g, b) == crTransparent)
        {
            m_picture.SetTransColor(crTransparent);
            break;
        }
    }
    return TRUE;
}

void CVirtualButtonPanel::RemoveAll()
{
    m_buttons.clear();
    // Forgets the hover frame without drawing. A leftover rectangle would make the next mouse move
    // draw a frame for a button that is gone.
    m_rcHot.SetRectEmpty();
}

// Where areas overlap, the button added first wins. The test uses the button's full rectangle, not
// the one GetAreaRect cuts to the panel, and pRect is written only on a hit. The right and bottom
// edges do not belong to the area.
CVirtualButton* CVirtualButtonPanel::HitTest(CWnd* pView, CRect* pRect) const
{
    const CSize size = ClientSize(pView);
    const CPoint pt = CursorInClient(pView);
    for (const auto& button : m_buttons)
    {
        const CRect rc = button->GetRect(size);
        if (rc.PtInRect(pt))
        {
            if (pRect) *pRect = rc;
            return button.get();
        }
    }
    return nullptr;
}

// TRUE means the click hit an enabled area, even one without a command. SendMessage returns only
// after the command has run, and the button is not touched after that, so the command may rebuild
// the panel.
BOOL CVirtualButtonPanel::OnClick(CWnd* pView)
{
    CVirtualButton* pButton = HitTest(pView, nullptr);
    if (!pButton || !pButton->m_bEnabled) return FALSE;
    if (pButton->m_nCommand != 0)
    {
        if (CWnd* pMain = MainWindow())
            pMain->SendMessage(WM_COMMAND, static_cast<WPARAM>(pButton->m_nCommand), 0);
    }
    return TRUE;
}

// The same call draws and erases: with R2_NOTXORPEN a second pass over the same pixels restores
// them. So no pixel may be drawn twice within one pass, and the lines are offset to avoid meeting.
// For (0, 0)-(10, 10) the top takes rows 0 and 1, the sides rows 2 to 9, and the bottom columns 2
// to 7.
void CVirtualButtonPanel::DrawHotFrame(CDC* pDC, const CRect& rc)
{
    if (rc.IsRectEmpty()) return;
    const int nOldRop = pDC->SetROP2(R2_NOTXORPEN);
    CPen penFace;
    CPen penShadow;
    penFace.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* pOldPen = pDC->SelectObject(&penFace);
    for (int i = 0; i < 2; ++i)
    {
        pDC->MoveTo(rc.left, rc.top + i);
        pDC->LineTo(rc.right, rc.top + i);
        pDC->MoveTo(rc.left + i, rc.top + 2);
        pDC->LineTo(rc.left + i, rc.bottom);
    }
    pDC->SelectObject(&penShadow);
    for (int i = 0; i < 2; ++i)
    {
        pDC->MoveTo(rc.right - 1 - i, rc.top + 2);
        pDC->LineTo(rc.right - 1 - i, rc.bottom);
        pDC->MoveTo(rc.left + 2, rc.bottom - 1 - i);
        pDC->LineTo(rc.right - 2, rc.bottom - 1 - i);
    }
    pDC->SelectObject(pOldPen);
    pDC->SetROP2(nOldRop);
}

// m_rcHot is the frame now on the screen, or empty. Each change must draw the old rectangle once
// more to erase it, and then record the new one.
BOOL CVirtualButtonPanel::OnMouseMove(CWnd* pView)
{
    CRect rc;
    CVirtualButton* pButton = HitTest(pView, &rc);
    if (!pButton)
    {
        if (!m_rcHot.IsRectEmpty())
        {
            CClientDC dc(pView);
            DrawHotFrame(&dc, m_rcHot);
            m_rcHot.SetRectEmpty();
        }
        return FALSE;
    }
    // Moving within the same area neither redraws the frame nor sends the hover command again.
    if (rc == m_rcHot) return TRUE;
    {
        // The inner block releases the client DC before the hover command runs. On the first entry
        // m_rcHot is empty and DrawHotFrame ignores it.
        CClientDC dc(pView);
        DrawHotFrame(&dc, m_rcHot);
        DrawHotFrame(&dc, rc);
    }
    // Recorded before the command is sent, so a mouse move handled while the command runs already
    // finds this area hot.
    m_rcHot = rc;
    if (pButton->m_nHoverCommand != 0)
    {
        if (CWnd* pMain = MainWindow())
            pMain->SendMessage(WM_COMMAND, static_cast<WPARAM>(pButton->m_nHoverCommand), 0);
    }
    return TRUE;
}

BOOL CVirtualButtonPanel::OnSetCursor(CWnd* pView, UINT nHitTest)
{
    // FALSE leaves the cursor to the caller; TRUE says it has been set here.
    if (nHitTest != HTCLIENT) return FALSE;
    CVirtualButton* pButton = HitTest(pView, nullptr);
    if (!pButton) return FALSE;
    ::SetCursor(LoadAreaCursor(pButton->m_bEnabled ? kHotAreaCursor : kDisabledAreaCursor));
    return TRUE;
}

// The rectangle only has to touch the picture; the figures describe all of it, not the common
// part. The clipboard is filled after the message box has been closed.
BOOL CVirtualButtonPanel::MeasureArea(CWnd* pView, const CRect& rcArea)
{
    CRect rcMeet;
    const CRect rcPicture = GetPictureRect(pView);
    if (!rcMeet.IntersectRect(&rcArea, &rcPicture) || rcMeet.IsRectEmpty()) return FALSE;
    const CSize size = ClientSize(pView);
    AfxMessageBox(FormatAreaMessage(rcArea, size));
    CopyTextToClipboard(FormatAreaCode(rcArea, size));
    return TRUE;
}

CString FormatAreaMessage(const CRect& rc, CSize size)
{
    const AreaPercent p = Percent(rc, size);
    CString str;
    str.Format("left=%.4f%%; top=%.4f%%; width=%.4f%%; height=%.4f%%", p.left, p.top, p.width,
               p.height);
    return str;
}

CString FormatAreaCode(const CRect& rc, CSize size)
{
    const AreaPercent p = Percent(rc, size);
    CString str;
    // Each "%%" puts a percent sign into the text, so ResolvePosition reads the values as shares
    // of the client size: 80 pixels of 800 become "10.0000%".
    str.Format("\np = new CVirtualButton;"
               "\np->m_sLeft = \"%.4f%%\";"
               "\np->m_sTop = \"%.4f%%\";"
               "\np->m_sWidth = \"%.4f%%\";"
               "\np->m_sHeight = \"%.4f%%\";",
               p.left, p.top, p.width, p.height);
    return str;
}
