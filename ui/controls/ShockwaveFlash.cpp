// CShockwaveFlash: loading, playing and drawing animated GIF movies.
#include "ui/controls/ShockwaveFlash.h"

#include "common/LanguageTable.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/image/ImageDraw.h"
#include "platform/win/res/Menu.h"
#include "ui/graphics/MemoryDC.h"

#include <algorithm>

namespace
{
// Plays a decoded GIF as a chain of single timer ticks. LoadMovie resets the frame, the loop count
// and the playing flag together, then starts the chain. Each tick in OnTimer moves to another
// frame, repaints and arms the next tick, until Stop or the last loop clears the playing flag.
// OnPaint draws whatever frame the index names, so the index has to stay below the frame count
// whenever the movie has frames.
constexpr UINT_PTR kFrameTimer = 1;
} // namespace

IMPLEMENT_DYNCREATE(CShockwaveFlash, CWnd)

BEGIN_MESSAGE_MAP(CShockwaveFlash, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_RBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CShockwaveFlash::CShockwaveFlash() = default;
CShockwaveFlash::~CShockwaveFlash() = default;

BOOL CShockwaveFlash::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                             CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The picture is scaled to the client area, so a change of width or height has to repaint the
    // whole window, not just the uncovered strip.
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    return CWnd::Create(lpszClass, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

void CShockwaveFlash::SetBackgroundColor(long nColor)
{
    // Keeps the low 24 bits: 0x800000FF becomes 0x0000FF, plain red.
    m_crBack = static_cast<COLORREF>(nColor) & 0xFFFFFF;
    if (m_hWnd) Invalidate(FALSE);
}

void CShockwaveFlash::SetMenuEnabled(BOOL bEnabled)
{
    m_bMenu = bEnabled;
}

void CShockwaveFlash::LoadMovie(long nLayer, LPCTSTR pszUrl)
{
    if (nLayer != 0) return;
    if (m_hWnd) KillTimer(kFrameTimer);
    // The old movie goes before the new one is read, so a null or unreadable path leaves only the
    // background.
    m_movie = GifMovie{};
    m_nFrame = 0;
    m_nLoopsPlayed = 0;
    m_bPlaying = FALSE;
    // Only a GIF picture is a movie; the reader keeps to the size limits.
    std::vector<BYTE> bytes;
    if (pszUrl && ReadImageFileBytes(pszUrl, bytes) &&
        DecodeGifFrames(bytes.data(), bytes.size(), m_movie))
    {
        m_bPlaying = TRUE;
        ArmTimer();
    }
    if (m_hWnd) Invalidate(FALSE);
}

void CShockwaveFlash::Play()
{
    // After Stop in mid-movie the index and loop count are kept, so playing resumes at the frame
    // on show.
    if (m_movie.frames.empty() || m_bPlaying) return;
    // A movie that ran to its end starts again.
    if (m_movie.nLoopCount != 0 && m_nLoopsPlayed >= m_movie.nLoopCount &&
        m_nFrame + 1 >= m_movie.frames.size())
    {
        m_nFrame = 0;
        m_nLoopsPlayed = 0;
        if (m_hWnd) Invalidate(FALSE);
    }
    m_bPlaying = TRUE;
    ArmTimer();
}

void CShockwaveFlash::Stop()
{
    m_bPlaying = FALSE;
    if (m_hWnd) KillTimer(kFrameTimer);
}

void CShockwaveFlash::ArmTimer()
{
    if (!m_hWnd || !m_bPlaying || m_movie.frames.size() < 2) return;
    SetTimer(kFrameTimer, static_cast<UINT>(m_movie.frames[m_nFrame].nDelayMs), nullptr);
}

void CShockwaveFlash::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFrameTimer)
    {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // Frames have their own delays, so the repeating timer is ended here and ArmTimer sets a new
    // one with the next frame's delay.
    KillTimer(kFrameTimer);
    if (!m_bPlaying || m_movie.frames.size() < 2) return;
    if (m_nFrame + 1 < m_movie.frames.size())
    {
        ++m_nFrame;
    }
    else if (m_movie.nLoopCount == 0 || m_nLoopsPlayed < m_movie.nLoopCount)
    {
        // Counts rewinds, not showings: with a loop count of 2 the frames run three times before
        // playing ends. A count of 0 repeats without end.
        ++m_nLoopsPlayed;
        m_nFrame = 0;
    }
    else
    {
        // Played out: the last frame stays.
        m_bPlaying = FALSE;
        return;
    }
    Invalidate(FALSE);
    ArmTimer();
}

BOOL CShockwaveFlash::OnEraseBkgnd(CDC*)
{
    return TRUE; // painting covers the whole window
}

void CShockwaveFlash::OnPaint()
{
    CPaintDC paint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemoryDC dc(paint.GetSafeHdc(), rcClient);
    dc.FillSolidRect(&rcClient, m_crBack);
    if (m_movie.frames.empty() || rcClient.IsRectEmpty()) return;
    const ImagePixels& image = m_movie.frames[m_nFrame].image;
    // Scaled to fit with the aspect kept, centred.
    const long long cw = rcClient.Width(), ch = rcClient.Height();
    // Fits the width first, then the height if that is too tall. A 100 x 100 picture in a 200 x
    // 100 window gets 200 x 200, then 100 x 100 with left at 50.
    long long w = cw, h = cw * image.height / image.width;
    if (h > ch)
    {
        h = ch;
        w = ch * image.width / image.height;
    }
    // Integer division can give 0 for a very long, thin picture; each side keeps at least one
    // pixel.
    w = std::max<long long>(w, 1);
    h = std::max<long long>(h, 1);
    const int left = rcClient.left + static_cast<int>((cw - w) / 2);
    const int top = rcClient.top + static_cast<int>((ch - h) / 2);
    const RECT rcDest{left, top, left + static_cast<int>(w), top + static_cast<int>(h)};
    DrawImagePixels(dc.GetSafeHdc(), rcDest, image);
}

void CShockwaveFlash::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bMenu)
    {
        CWnd::OnRButtonUp(nFlags, point);
        return;
    }
    ShowMenu(point);
}

void CShockwaveFlash::ShowMenu(CPoint ptClient)
{
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    const bool bMovie = !m_movie.frames.empty();
    menu.AppendMenu(MF_STRING | (bMovie && !m_bPlaying ? 0 : MF_GRAYED), ID_PLAY,
                    TranslateText("Play"));
    menu.AppendMenu(MF_STRING | (bMovie && m_bPlaying ? 0 : MF_GRAYED), ID_STOP,
                    TranslateText("Stop"));
    CPoint pt = ptClient;
    ClientToScreen(&pt);
    // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND, and 0 when the menu is
    // dismissed, which matches neither command.
    const UINT nChosen =
        static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, this));
    if (nChosen == ID_PLAY) Play();
    if (nChosen == ID_STOP) Stop();
}

void CShockwaveFlash::OnDestroy()
{
    KillTimer(kFrameTimer);
    CWnd::OnDestroy();
}

BOOL RegisterFlashControl()
{
    return TRUE;
}
