// VQCoolBar: the designer's resizable side bar. A sizing bar with a grip of
// two raised lines and a close button in its non-client area; its client
// area is filled by its first child (the page panel). Clicking the close
// button hides the bar.
#pragma once

#include "designer/SizingControlBar.h"

// The 13 x 13 close square of a bar; its origin is in the bar's window
// coordinates.
struct CBarCloseButton
{
    static constexpr int kSize = 13;

    BOOL m_bPushed = FALSE;
    BOOL m_bRaised = FALSE;
    int m_x = 0, m_y = 0;

    CRect GetRect() const { return CRect(m_x, m_y, m_x + kSize, m_y + kSize); }
    // The square: sunken while pushed, raised while the pointer is over it,
    // and the close glyph.
    void Paint(CDC* pDC) const;
};

class VQCoolBar : public CSizingControlBar
{
public:
    VQCoolBar();

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DrawGrip(CDC* pDC, const CRect& rcClient) override;
    void CalcClientArea(CRect& rect, int nDockSide) override;
    virtual BOOL HasGripper() const { return TRUE; }

    int m_nGripWidth = 12;
    CBarCloseButton m_btnClose;
    BOOL m_bFocusInside = FALSE;

protected:
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
