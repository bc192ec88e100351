// The prompting edit on the headless host: the prompt comes and goes with
// the focus, and the colour modes.
#include "forms/PromptEdit.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"

#include <gtest/gtest.h>

namespace
{

// Two sibling edits share one parent window. The tests move the focus between them, because the
// prompt in m_edit reacts to gaining and losing it, and m_other is there to take the focus away.
class PromptEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100,
                          nullptr, nullptr);
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 30),
                                  &m_parent, 100));
        ASSERT_TRUE(m_other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 200, 60),
                                   &m_parent, 101));
        // The focus starts outside m_edit, so a prompt set by a test meets an empty, unfocused
        // control and shows at once.
        m_other.SetFocus();
        RunUntilIdle();
    }
    void TearDown() override
    {
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
    }
    CString Text()
    {
        CString str;
        m_edit.GetWindowText(str);
        return str;
    }

    // Declared first, so it is constructed before the windows and destroyed after them.
    HeadlessHost m_host{SIZE{640, 480}};
    CWnd m_parent;
    CPromptEdit m_edit;
    CEdit m_other;
};

TEST_F(PromptEditTest, PromptGoesWithTheFocusAndComesBackWhenLeftEmpty)
{
    m_edit.SetPrompt("Find a material");
    EXPECT_EQ(Text(), "Find a material");
    EXPECT_TRUE(m_edit.IsPromptShown());
    // The prompt is the control's real window text, so Text() returns it while GetTypedText()
    // leaves it out.
    EXPECT_EQ(m_edit.GetTypedText(), "");

    m_edit.SetFocus();
    RunUntilIdle();
    EXPECT_EQ(Text(), "");
    m_other.SetFocus();
    RunUntilIdle();
    EXPECT_EQ(Text(), "Find a material") << "left empty";

    m_edit.SetFocus();
    RunUntilIdle();
    // Set while m_edit has the focus, as typing would be; leaving then finds text and must not
    // bring the prompt back.
    m_edit.SetWindowText("M01");
    m_other.SetFocus();
    RunUntilIdle();
    EXPECT_EQ(Text(), "M01");
    EXPECT_EQ(m_edit.GetTypedText(), "M01");

    // Without the come-back flag an emptied control stays empty.
    m_edit.SetPrompt("Once", FALSE);
    m_edit.SetFocus();
    RunUntilIdle();
    // M01 may still be there from the step above, so the control is emptied before the focus
    // leaves.
    m_edit.SetWindowText("");
    m_other.SetFocus();
    RunUntilIdle();
    EXPECT_EQ(Text(), "");
}

TEST_F(PromptEditTest, ColourModes)
{
    // Modes 0 to 2 follow the system colours, so their expected values are read at run time; mode
    // 3 is a fixed blue.
    const std::pair<int, COLORREF> modes[] = {{0, GetSysColor(COLOR_WINDOWTEXT)},
                                              {1, GetSysColor(COLOR_HIGHLIGHT)},
                                              {2, GetSysColor(COLOR_GRAYTEXT)},
                                              {3, RGB(0, 0, 255)}};
    for (const auto& [nMode, cr] : modes)
    {
        m_edit.SetColorMode(nMode);
        EXPECT_EQ(m_edit.GetPromptColor(), cr) << nMode;
    }
}

} // namespace
