// The inch rulers of a designer child frame: CHRulerBar along the top and
// CVRulerBar along the left. In idle time they read the frame's active
// paper view (CExtScrollView): its page at the current zoom, the report
// margins and the scroll position. They draw the page length with a tick
// every tenth and half inch and the inch numbers, the margins as grey zones
// round a white printable zone. While the frame has no paper view they draw
// their frame without a scale.
#pragma once

#include "platform/win/docview/ControlBar.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"

#include <climits>
#include <vector>

class CExtScrollView;

// What both rulers share; each draws along its own axis.
class CRulerBar : public CControlBar
{
    DECLARE_DYNAMIC(CRulerBar)
public:
    CRulerBar();
    ~CRulerBar() override;

    using CControlBar::Create;
    // Registers the rulers' window class and creates the bar as a visible
    // child with an empty rectangle; non-zero on success.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Both rulers span their side of the frame and are as thick as the
    // bar's borders and 17 pixels.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // Stores the metrics; repaints the whole bar when any of them changed.
    void SetMetrics(const CSize& sizePage, const CRect& rcMargins, const CSize& sizeLogPage);

    // What the ruler shows, for tests and the designer.
    CSize GetPageSize() const { return m_sizePage; }
    CRect GetMargins() const { return m_rcMargins; }
    CSize GetLogPageSize() const { return m_sizeLogPage; }
    int GetScrollPosition() const { return m_nScrollPos; }

    // The scale: a series of ticks or numbers every nStep twips, leaving out
    // multiples of nSkip (0: none), drawn only while one step spans more
    // than nMinPixels.
    struct Series
    {
        int nStep;
        int nSkip;
        int nLength; // tick length in pixels; 0 for the numbers
        int nMinPixels;
    };
    static const Series kScale[3];
    // One mark of a series: its position along the page in twips and in
    // device pixels from the page's edge.
    struct Mark
    {
        int nPos;
        int x;
        bool operator==(const Mark&) const = default;
    };
    // Where a series is drawn between the pixels nFrom and nTo of the page
    // (what the ruler shows of it): nowhere when its step spans too few
    // pixels, and never on a margin line. Only the marks in that stretch
    // are measured, so a page as long as an int reaches costs no more than
    // a short one.
    static std::vector<Mark> ScalePositions(const Series& series, int nPage, int nLogPage,
                                            int nMarginLow, int nMarginHigh, int nFrom = 0,
                                            int nTo = INT_MAX);

protected:
    // The active paper view of the nearest parent frame; null when there is
    // none.
    CExtScrollView* FindPaperView() const;
    void CreateDrawingObjects();
    void DeleteDrawingObjects();
    virtual void CreateRulerFont() = 0;
    // Which axis the ruler measures: FALSE for the vertical ruler.
    virtual BOOL IsHorizontalRuler() const = 0;

    afx_msg void OnSysColorChange();
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    CFont m_font;
    int m_nScrollPos = 0;
    int m_nUnit = MM_TWIPS;
    CSize m_sizePage{0, 0};
    CRect m_rcMargins{0, 0, 0, 0};
    CSize m_sizeLogPage{0, 0};
    CPen m_penHighlight, m_penShadow, m_penWindowFrame, m_penFace, m_penWindowText, m_penWindow;
    CBrush m_brushWindow, m_brushFace;
};

// The ruler along the top: the page width, the left and right margins.
class CHRulerBar : public CRulerBar
{
    DECLARE_DYNAMIC(CHRulerBar)
public:
    CHRulerBar();

protected:
    void CreateRulerFont() override;
    BOOL IsHorizontalRuler() const override { return TRUE; }
};

// The vertical twin: heights for widths, the numbers turned to read upward.
class CVRulerBar : public CRulerBar
{
    DECLARE_DYNAMIC(CVRulerBar)
public:
    CVRulerBar();

protected:
    void CreateRulerFont() override;
    BOOL IsHorizontalRuler() const override { return FALSE; }
};
