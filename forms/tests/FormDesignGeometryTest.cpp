// The designer's arithmetic: snapping, aligning and sizing, centring,
// equal spacing, and the list order of Set TopMost and Set BottomMost.
#include "forms/FormDesignGeometry.h"

#include <gtest/gtest.h>

#include <string>

TEST(FormDesignGeometry, SnapsToTheNearestStepWithHalfAStepGoingDown)
{
    struct Case
    {
        int nValue, nExpected;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 0}, Case{4, 6}, Case{9, 6}, Case{10, 12},
                          Case{12, 12}, Case{-3, -6}, Case{-2, 0}})
        EXPECT_EQ(SnapToStep(c.nValue, 6), c.nExpected) << c.nValue;

    // Left and top first (the rectangle moves), then right and bottom.
    EXPECT_EQ(SnapRectToGrid(CRect(9, 40, 129, 58), 6, 6), CRect(6, 42, 126, 60));
    EXPECT_EQ(SnapRectToGrid(CRect(10, 40, 130, 58), 6, 6), CRect(12, 42, 132, 60));
    // The size may change by up to half a step.
    EXPECT_EQ(SnapRectToGrid(CRect(0, 0, 16, 8), 6, 6), CRect(0, 0, 18, 6));
}

TEST(FormDesignGeometry, AlignsKeepTheSizeAndSizesKeepThePlace)
{
    const CRect rcRef(100, 50, 200, 80);
    const CRect rcMarked(10, 20, 40, 30);
    struct Case
    {
        unsigned nCommand;
        CRect rcExpected;
    };
    for (const Case& c :
         {Case{kDesignAlignLeft, CRect(100, 20, 130, 30)},
          Case{kDesignAlignRight, CRect(170, 20, 200, 30)},
          Case{kDesignAlignTop, CRect(10, 50, 40, 60)},
          Case{kDesignAlignBottom, CRect(10, 70, 40, 80)},
          Case{kDesignSameSize, CRect(10, 20, 110, 50)},
          Case{kDesignSameWidth, CRect(10, 20, 110, 30)},
          Case{kDesignSameHeight, CRect(10, 20, 40, 50)}, Case{kDesignHorzSpace, rcMarked}})
        EXPECT_EQ(AlignRectTo(c.nCommand, rcRef, rcMarked), c.rcExpected) << c.nCommand;
}

TEST(FormDesignGeometry, CentringShiftsInIntegerDivision)
{
    const CRect rcClient(0, 0, 801, 561);
    const CRect rcBox(10, 20, 110, 71); // 100 x 51
    EXPECT_EQ(CenterShift(rcBox, rcClient, true, false), CSize(350 - 10, 0));
    EXPECT_EQ(CenterShift(rcBox, rcClient, false, true), CSize(0, 255 - 20));
    EXPECT_EQ(CenterShift(rcBox, rcClient, true, true), CSize(340, 235));
    // A box wider than the view: (300 - 401) / 2 is -50, not -51.
    EXPECT_EQ(CenterShift(CRect(0, 0, 401, 10), CRect(0, 0, 300, 10), true, false), CSize(-50, 0));
}

TEST(FormDesignGeometry, SameSpacingMovesTheInnerWindows)
{
    // Lefts 0, 50 and 200, widths 20: the middle one goes to 100.
    const std::vector<CRect> three = {CRect(0, 0, 20, 10), CRect(50, 30, 70, 40),
                                      CRect(200, 5, 220, 15)};
    std::vector<CRect> placed = SpaceEvenlyRects(three, true);
    EXPECT_EQ(placed[1], CRect(100, 30, 120, 40));
    EXPECT_EQ(placed[0], three[0]);
    EXPECT_EQ(placed[2], three[2]);

    // Two windows: nothing moves.
    const std::vector<CRect> two = {CRect(0, 0, 20, 10), CRect(50, 0, 70, 10)};
    EXPECT_EQ(SpaceEvenlyRects(two, true), two);

    // The current window (given first) may be an inner one; vertical gaps
    // round half up: span 100 - 10, inner 10 + 10, gap 70 / 3 = 23.33 -> 23.
    const std::vector<CRect> four = {CRect(0, 40, 5, 50), CRect(0, 0, 5, 10), CRect(0, 100, 5, 110),
                                     CRect(0, 15, 5, 25)};
    placed = SpaceEvenlyRects(four, false);
    EXPECT_EQ(placed[1], four[1]);
    EXPECT_EQ(placed[2], four[2]);
    EXPECT_EQ(placed[3].top, 10 + 23);
    EXPECT_EQ(placed[0].top, 10 + 23 + 10 + 23);
}

TEST(FormDesignGeometry, TopMostReversesAtTheFrontBottomMostKeepsAtTheBack)
{
    const std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    const std::vector<bool> selected = {false, true, true, false, true};
    EXPECT_EQ(MoveSelectedToEnd(list, selected, true),
              (std::vector<std::string>{"e", "c", "b", "a", "d"}));
    EXPECT_EQ(MoveSelectedToEnd(list, selected, false),
              (std::vector<std::string>{"a", "d", "b", "c", "e"}));
}
