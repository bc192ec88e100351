// CShockwaveFlash: the animation player of the About box and the product
// information window. It plays animated GIF movies (every frame with its
// delay, disposal, transparency and loop count) on a window timer, scaled
// to fit the window with their aspect kept and centred on the background
// colour. A movie is known by its bytes, not its file name; anything that
// is not a GIF picture loads nothing and leaves the background.
#pragma once

#include "platform/win/framework/Wnd.h"
#include "platform/win/image/ImageCodec.h"
#include "platform/win/wm/Color.h"

class CShockwaveFlash : public CWnd
{
    DECLARE_DYNCREATE(CShockwaveFlash)
public:
    CShockwaveFlash();
    ~CShockwaveFlash() override;

    // Makes the player window (lpszClassName is not used: the player has a
    // class of its own).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

    // 0x00BBGGRR.
    void SetBackgroundColor(long nColor);
    // Enabled, a right click offers "Play" and "Stop".
    void SetMenuEnabled(BOOL bEnabled);
    // Loads a movie into layer 0 (the only layer there is; other layers
    // load nothing) and starts playing it from its first frame.
    void LoadMovie(long nLayer, LPCTSTR pszUrl);
    void Play();
    void Stop();

    // What is on show, for the window's owner and the tests.
    BOOL IsPlaying() const { return m_bPlaying; }
    BOOL HasMovie() const { return !m_movie.frames.empty(); }
    int GetCurrentFrame() const { return static_cast<int>(m_nFrame); }
    int GetFrameCount() const { return static_cast<int>(m_movie.frames.size()); }
    COLORREF GetBackgroundColor() const { return m_crBack; }
    BOOL IsMenuEnabled() const { return m_bMenu; }

    // The ids of the menu's two commands.
    enum
    {
        ID_PLAY = 1,
        ID_STOP = 2
    };

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Arms the timer for the frame on show, when playing and there is a
    // next frame to go to.
    void ArmTimer();
    void ShowMenu(CPoint ptClient);

    GifMovie m_movie;
    size_t m_nFrame = 0;
    int m_nLoopsPlayed = 0;
    BOOL m_bPlaying = FALSE;
    BOOL m_bMenu = TRUE;
    COLORREF m_crBack = RGB(255, 255, 255);
};

// Makes sure the player can be created. The player is part of the program,
// so this always succeeds; nothing is loaded from the program folder.
BOOL RegisterFlashControl();
