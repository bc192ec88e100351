// What a bar with fly-by prompts and tips tells its frame, as one table:
// the pointer's move or rest, and what the frame receives, in order -
// WM_SETMESSAGESTRING with the item's command (the prompt shown),
// WM_POPMESSAGESTRING back to the idle text, and TTN_NEEDTEXT from the
// thread's tooltip with the tool's id, its flags and the frame's answer -
// for a docked bar, a floating one and a bar in a rebar; and a bar whose
// control makes tips of its own as well.
#include "ControlBarTest.h"

#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/docview/ReBar.h"
#include "platform/win/docview/StatusBar.h"
#include "platform/win/docview/ToolBar.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr UINT ID_SIZE_COMBO = 41094;

class CLogFrame : public CFrameWnd
{
public:
    std::vector<std::string> m_log;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETMESSAGESTRING || message == WM_POPMESSAGESTRING)
            m_log.push_back(std::string(message == WM_SETMESSAGESTRING ? "set " : "pop ") +
                            std::to_string(wParam));
        const LRESULT lResult = CFrameWnd::WindowProc(message, wParam, lParam);
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        if (message == WM_NOTIFY && pHdr->code == TTN_NEEDTEXT)
        {
            auto* pInfo = reinterpret_cast<NMTTDISPINFO*>(lParam);
            char szClass[32] = {};
            ::GetClassName(pHdr->hwndFrom, szClass, sizeof(szClass));
            const bool bWindow = (pInfo->uFlags & TTF_IDISHWND) != 0;
            const UINT_PTR nID =
                bWindow
                    ? static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(pHdr->idFrom)))
                    : pHdr->idFrom;
            m_log.push_back("TTN_NEEDTEXT " + std::string(bWindow ? "window " : "") +
                            std::to_string(nID) + " from " + szClass + " -> \"" +
                            (pInfo->lpszText ? pInfo->lpszText : "") + "\"");
        }
        return lResult;
    }
};

class BarNotifications : public FrameWithBarsTest<CLogFrame>
{
protected:
    void SetUp() override
    {
        FrameWithBarsTest::SetUp();
        ASSERT_TRUE(m_status.Create(m_pFrame));
        const UINT ids[] = {ID_SEPARATOR};
        m_status.SetIndicators(ids, 1);
    }
    BOOL MakeBar(CToolBar& bar, CWnd* pParent, DWORD dwCtrlStyle = TBSTYLE_FLAT)
    {
        if (!bar.CreateEx(pParent, dwCtrlStyle,
                          WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY))
            return FALSE;
        const UINT ids[] = {ID_SAMPLE_SAVE, ID_SEPARATOR, ID_SAMPLE_CHECK, ID_SEPARATOR};
        if (!bar.SetButtons(ids, 4)) return FALSE;
        bar.SetButtonInfo(3, ID_SIZE_COMBO, TBBS_SEPARATOR, 80);
        CRect rc;
        bar.GetItemRect(3, &rc);
        rc.bottom += 100;
        return m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rc, &bar, ID_SIZE_COMBO);
    }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!AfxPreTranslateMessage(&msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
    }
    // The steps of one bar, each with the frame's log it must produce.
    void RunSteps(CToolBar& bar)
    {
        auto onItem = [&bar](int i)
        {
            return [&bar, i]
            {
                CRect rc;
                bar.GetItemRect(i, &rc);
                MouseMove(ClientToScreenPoint(bar.m_hWnd, rc.CenterPoint()));
            };
        };
        auto rest = [this] { m_host.AdvanceTime(::GetDoubleClickTime() + 10); };
        const std::string save = std::to_string(ID_SAMPLE_SAVE);
        const std::string idle = std::to_string(AFX_IDS_IDLEMESSAGE);
        struct Step
        {
            const char* what;
            std::function<void()> act;
            std::vector<std::string> want;
        };
        const Step steps[] = {
            {"onto a button: its prompt", onItem(0), {"set " + save}},
            {"rest there: the tip after \"\\n\"",
             rest,
             {"TTN_NEEDTEXT " + save + " from tooltips_class32 -> \"Save (Ctrl+S)\""}},
            {"onto a separator: back to the idle text", onItem(1), {"pop " + idle, "set " + idle}},
            {"onto a button whose command has no string",
             onItem(2),
             {"set " + std::to_string(ID_SAMPLE_CHECK)}},
            {"rest there: asked, no tip",
             rest,
             {"TTN_NEEDTEXT " + std::to_string(ID_SAMPLE_CHECK) +
              " from tooltips_class32 -> \"\""}},
            {"onto the combo box in a separator: the control's id",
             [this] {
                 MouseMove(ClientToScreenPoint(m_combo.m_hWnd, POINT{5, 5}));
             },
             {"set " + std::to_string(ID_SIZE_COMBO)}},
            {"rest there: the control as a window tool",
             rest,
             {"TTN_NEEDTEXT window " + std::to_string(ID_SIZE_COMBO) +
              " from tooltips_class32 -> \"\""}},
            {"back onto the button", onItem(0), {"set " + save}},
            {"off the bar: the idle text",
             [this] {
                 MouseMove(ClientToScreenPoint(m_pView->m_hWnd, POINT{200, 150}));
             },
             {"pop " + idle, "set " + idle}},
        };
        PumpMessages(); // what creating the windows left in the queue
        for (const Step& step : steps)
        {
            m_pFrame->m_log.clear();
            step.act();
            PumpMessages();
            EXPECT_EQ(m_pFrame->m_log, step.want) << step.what;
        }
    }

    // Rests the pointer on button i; the texts of the tips shown then.
    std::vector<std::string> TipsShownOn(CToolBar& bar, int i)
    {
        MouseMove(ClientToScreenPoint(m_pView->m_hWnd, POINT{200, 150}));
        PumpMessages();
        m_host.AdvanceTime(200); // the tips see the pointer leave
        CRect rc;
        bar.GetItemRect(i, &rc);
        MouseMove(ClientToScreenPoint(bar.m_hWnd, rc.CenterPoint()));
        PumpMessages();
        m_host.AdvanceTime(::GetDoubleClickTime() + 10);
        PumpMessages();
        std::vector<std::string> texts;
        ::EnumWindows(
            [](HWND h, LPARAM lParam) -> BOOL
            {
                char szClass[32] = {};
                ::GetClassName(h, szClass, sizeof(szClass));
                if (std::string(szClass) == TOOLTIPS_CLASS && ::IsWindowVisible(h))
                {
                    char szText[128] = {};
                    ::GetWindowText(h, szText, sizeof(szText));
                    reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(szText);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&texts));
        return texts;
    }

    CStatusBar m_status;
    CComboBox m_combo;
};

// A bar that gives a button's tip itself, as the control asks its parent.
class CInfoTipBar : public CToolBar
{
protected:
    void OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pTip = reinterpret_cast<NMTBGETINFOTIP*>(pNMHDR);
        if (pTip->iItem == static_cast<int>(ID_SAMPLE_CHECK))
            std::strncpy(pTip->pszText, "核对单据 Check the sheet",
                         static_cast<size_t>(pTip->cchTextMax) - 1);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInfoTipBar, CToolBar)
ON_NOTIFY_REFLECT(TBN_GETINFOTIP, OnGetInfoTip)
END_MESSAGE_MAP()

TEST_F(BarNotifications, ADockedBarsFlyByAndTipsReachTheFrame)
{
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(MakeBar(bar, m_pFrame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    RunSteps(bar);
}

TEST_F(BarNotifications, AFloatingBarsFlyByAndTipsReachTheMainFrame)
{
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(MakeBar(bar, m_pFrame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->FloatControlBar(&bar, CPoint(200, 300));
    ASSERT_TRUE(bar.IsFloating());
    RunSteps(bar);
}

TEST_F(BarNotifications, ABarInARebarTellsTheFrameTheSame)
{
    CReBar rebar;
    ASSERT_TRUE(rebar.Create(m_pFrame));
    CToolBar bar;
    ASSERT_TRUE(MakeBar(bar, m_pFrame));
    ASSERT_TRUE(rebar.AddBar(&bar));
    m_pFrame->RecalcLayout();
    RunSteps(bar);
}

TEST_F(BarNotifications, ABarWithTipsOfItsOwnShowsOneTipPerButton)
{
    // The control's tips (TBSTYLE_TOOLTIPS) and the frame's (CBRS_TOOLTIPS):
    // the frame is asked once per rest and one tip shows, the control's;
    // the combo box on the bar keeps the frame's.
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(MakeBar(bar, m_pFrame, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS));
    ASSERT_NE(bar.GetToolBarCtrl().GetToolTipsWnd(), nullptr);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    RunSteps(bar);
    EXPECT_EQ(TipsShownOn(bar, 0), (std::vector<std::string>{"Save (Ctrl+S)"}));
    // Floating, its tips show while the main frame is active.
    m_pFrame->FloatControlBar(&bar, CPoint(200, 300));
    ASSERT_TRUE(bar.IsFloating());
    EXPECT_EQ(TipsShownOn(bar, 0), (std::vector<std::string>{"Save (Ctrl+S)"}));
}

TEST_F(BarNotifications, ABarsOwnTipsAskTheBarForAnInfoTipFirst)
{
    CInfoTipBar bar;
    ASSERT_TRUE(MakeBar(bar, m_pFrame, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS));
    m_pFrame->RecalcLayout();
    PumpMessages();
    m_pFrame->m_log.clear();
    EXPECT_EQ(TipsShownOn(bar, 2), (std::vector<std::string>{"核对单据 Check the sheet"}));
    EXPECT_EQ(TipsShownOn(bar, 0), (std::vector<std::string>{"Save (Ctrl+S)"}));
    // The frame was asked only for the tip the bar did not give.
    std::vector<std::string> asked;
    for (const std::string& line : m_pFrame->m_log)
        if (line.rfind("TTN_NEEDTEXT", 0) == 0) asked.push_back(line);
    EXPECT_EQ(asked, (std::vector<std::string>{"TTN_NEEDTEXT " + std::to_string(ID_SAMPLE_SAVE) +
                                               " from tooltips_class32 -> \"Save (Ctrl+S)\""}));
}

} // namespace
