// The animation player: frames on the fake clock, looping, stopping and
// resuming, transparency over the background colour, refusing what is not
// a GIF movie, and its menu. Two frames of a test movie are written to PNG
// files (FAB_MOVIE_PNG names the first; else the temporary folder).
#include "FieldTest.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/image/tests/ImageTestSupport.h"
#include "ui/controls/ShockwaveFlash.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr COLORREF kMovieRed = RGB(255, 0, 0);
constexpr COLORREF kMovieGreen = RGB(0, 255, 0);
constexpr COLORREF kMovieBlue = RGB(0, 0, 255);

class ShockwaveFlashTest : public FieldTest
{
protected:
    ShockwaveFlashTest() : m_player(MakeByName<CShockwaveFlash>("CShockwaveFlash"))
    {
        EXPECT_TRUE(RegisterFlashControl());
        if (m_player)
            m_player->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 50),
                             &m_form, 100);
    }

    // Writes a movie file: a 4 x 2 screen, frame 0 red for 50 ms, frame 1
    // green at the right half for 200 ms with index 3 transparent at its
    // top right, frame 2 a blue column at x 0 for 100 ms.
    std::string MovieFile(int loops)
    {
        const std::vector<DWORD> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
        std::vector<GifMovieFrame> frames = {
            {0, 0, 4, 2, std::vector<BYTE>(8, 0), 5, 1, -1},
            {2, 0, 2, 2, {1, 3, 1, 1}, 20, 1, 3},
            {0, 0, 1, 2, {2, 2}, 10, 1, -1},
        };
        const Bytes gif = MakeGifMovie(4, 2, palette, frames, loops);
        return WriteFile("movie.swf", gif);
    }
    std::string WriteFile(const char* pszName, const Bytes& bytes)
    {
        const std::string path = m_folder.Path(pszName);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    // A pixel of the movie's cell (x, y) of the 4 x 2 screen: the player is
    // 80 x 40, so each cell is 20 x 20.
    COLORREF Cell(int x, int y) { return PixelAt(*m_player, x * 20 + 10, y * 20 + 10); }

    TempFolder m_folder;
    std::unique_ptr<CShockwaveFlash> m_player;
};

TEST_F(ShockwaveFlashTest, FramesAdvanceWithTheClockAndLoop)
{
    ASSERT_TRUE(m_player && m_player->m_hWnd);
    m_player->SetBackgroundColor(0xFFFFFF);
    m_player->SetMenuEnabled(FALSE);
    m_player->LoadMovie(0, MovieFile(0).c_str());
    m_player->Play();
    ASSERT_EQ(3, m_player->GetFrameCount());
    struct Step
    {
        DWORD ms;
        int frame;
        COLORREF cells[2]; // (0, 0) and (3, 1)
    };
    const Step steps[] = {{0, 0, {kMovieRed, kMovieRed}},   {49, 0, {kMovieRed, kMovieRed}},
                          {1, 1, {kMovieRed, kMovieGreen}}, {200, 2, {kMovieBlue, kMovieGreen}},
                          {100, 0, {kMovieRed, kMovieRed}}, {50, 1, {kMovieRed, kMovieGreen}}};
    for (const Step& s : steps)
    {
        m_host.AdvanceTime(s.ms);
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(s.frame, m_player->GetCurrentFrame());
        EXPECT_EQ(s.cells[0], Cell(0, 0));
        EXPECT_EQ(s.cells[1], Cell(3, 1));
    }

    // Stop holds the frame; Play goes on from it.
    m_player->Stop();
    m_host.AdvanceTime(1000);
    EXPECT_EQ(1, m_player->GetCurrentFrame());
    m_player->Play();
    m_host.AdvanceTime(200);
    EXPECT_EQ(2, m_player->GetCurrentFrame());

    // Two frames written out to be looked at.
    const char* env = std::getenv("FAB_MOVIE_PNG");
    const std::string first = env && *env ? env : ::testing::TempDir() + "movie-frame2.png";
    ASSERT_TRUE(SaveWindowImage(m_player->m_hWnd, first.c_str()));
    m_host.AdvanceTime(100 + 50);
    const std::string second = first + ".next.png";
    ASSERT_TRUE(SaveWindowImage(m_player->m_hWnd, second.c_str()));
    std::printf("movie frames: %s %s\n", first.c_str(), second.c_str());
}

TEST_F(ShockwaveFlashTest, LoopCountEndsOnTheLastFrame)
{
    ASSERT_TRUE(m_player && m_player->m_hWnd);
    m_player->LoadMovie(0, MovieFile(1).c_str());
    // One pass is 350 ms; the count asks for one more.
    m_host.AdvanceTime(350 + 350 + 1000);
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(2, m_player->GetCurrentFrame());
    // Play starts a played-out movie again.
    m_player->Play();
    EXPECT_EQ(0, m_player->GetCurrentFrame());
    m_host.AdvanceTime(50);
    EXPECT_EQ(1, m_player->GetCurrentFrame());
}

TEST_F(ShockwaveFlashTest, TransparentPixelsShowTheBackground)
{
    ASSERT_TRUE(m_player && m_player->m_hWnd);
    // A movie of one 2 x 1 frame, its right pixel transparent, in a window
    // wider than the movie: centred, the rest background.
    const Bytes gif = MakeGifMovie(2, 1, {0xFF0000, 0x000000}, {{0, 0, 2, 1, {0, 1}, 10, 0, 1}}, 0);
    m_player->SetBackgroundColor(RGB(10, 20, 200));
    m_player->LoadMovie(0, WriteFile("still.gif", gif).c_str());
    // 80 x 40 fits 2 x 1 exactly: each pixel 40 x 40.
    EXPECT_EQ(kMovieRed, PixelAt(*m_player, 20, 20));
    EXPECT_EQ(RGB(10, 20, 200), PixelAt(*m_player, 60, 20));
    // A window taller than the movie keeps its aspect: bands above and below.
    m_player->MoveWindow(10, 10, 80, 80);
    EXPECT_EQ(RGB(10, 20, 200), PixelAt(*m_player, 20, 5));
    EXPECT_EQ(kMovieRed, PixelAt(*m_player, 20, 40));
    EXPECT_EQ(RGB(10, 20, 200), PixelAt(*m_player, 20, 75));
}

TEST_F(ShockwaveFlashTest, WhatIsNotAGifLoadsNothing)
{
    ASSERT_TRUE(m_player && m_player->m_hWnd);
    m_player->LoadMovie(0, MovieFile(0).c_str());
    ASSERT_TRUE(m_player->HasMovie());
    // A PNG picture named like a movie, a missing file, another layer.
    m_player->LoadMovie(0, WriteFile("movie.gif", MakePng(1, 1, {0xFF00FF00})).c_str());
    EXPECT_FALSE(m_player->HasMovie());
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(RGB(255, 255, 255), PixelAt(*m_player, 40, 20));
    m_player->LoadMovie(0, m_folder.Path("none.gif").c_str());
    EXPECT_FALSE(m_player->HasMovie());
    m_player->LoadMovie(1, MovieFile(0).c_str());
    EXPECT_FALSE(m_player->HasMovie());
}

TEST_F(ShockwaveFlashTest, MenuOnlyWhenEnabled)
{
    ASSERT_TRUE(m_player && m_player->m_hWnd);
    m_player->LoadMovie(0, MovieFile(0).c_str());
    // Enabled: a right click offers Play (grayed while playing) and Stop.
    ClickClient(m_player->m_hWnd, POINT{40, 20}, MouseButton::Right);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_FALSE(m_player->IsPlaying());
    m_host.Clock().Advance(1000);
    ClickClient(m_player->m_hWnd, POINT{40, 20}, MouseButton::Right);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_TRUE(m_player->IsPlaying());

    // Disabled: no menu; the keys go elsewhere and the movie plays on.
    m_player->SetMenuEnabled(FALSE);
    m_host.Clock().Advance(1000);
    ClickClient(m_player->m_hWnd, POINT{40, 20}, MouseButton::Right);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_TRUE(m_player->IsPlaying());
}

} // namespace
