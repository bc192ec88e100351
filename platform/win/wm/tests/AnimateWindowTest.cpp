// AnimateWindow shows and hides at once, whatever its flags.
#include "WinTestSupport.h"

#include "platform/win/wm/AnimateWindow.h"

class AnimateWindowTest : public WinTest
{
};

TEST_F(AnimateWindowTest, ShowsOrHidesAtOnceWithoutFrames)
{
    HWND popup = Make("popup", WS_POPUP, 10, 10, 100, 60);
    Watch({WM_SHOWWINDOW, WM_TIMER});
    const DWORD flags[] = {AW_BLEND, AW_SLIDE | AW_VER_POSITIVE, AW_CENTER, AW_HOR_NEGATIVE};
    for (DWORD f : flags)
    {
        SCOPED_TRACE(f);
        // Visible as soon as the call returns, with no clock time passing.
        const ULONGLONG before = GetTickCount64();
        EXPECT_TRUE(AnimateWindow(popup, 200, f));
        EXPECT_TRUE(IsWindowVisible(popup));
        EXPECT_TRUE(AnimateWindow(popup, 200, f | AW_HIDE));
        EXPECT_FALSE(IsWindowVisible(popup));
        EXPECT_EQ(GetTickCount64(), before);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"popup:SHOWWINDOW", "popup:SHOWWINDOW"}));
    }
    // Shown without AW_ACTIVATE it is not activated.
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, 200, 10, 100, 60);
    SetActiveWindow(other);
    AnimateWindow(popup, 200, AW_BLEND);
    EXPECT_EQ(GetActiveWindow(), other);
    AnimateWindow(popup, 200, AW_HIDE);
    AnimateWindow(popup, 200, AW_BLEND | AW_ACTIVATE);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_FALSE(AnimateWindow(nullptr, 200, AW_BLEND));
}
