// The tab order of a form's fields from their places: columns one after
// the other, rows of fields in reading order.
#include "forms/TabOrder.h"

#include <gtest/gtest.h>

namespace
{

// A field of the usual size: caption and control 300 wide, 24 high.
TabOrderField At(int x, int y, bool bShown = true, int nWidth = 300)
{
    return {CRect(x, y, x + nWidth, y + 24), bShown};
}

TEST(TabOrder, ColumnsAreVisitedTopToBottomOneAfterTheOther)
{
    struct Case
    {
        const char* what;
        std::vector<TabOrderField> fields; // in reading order
        std::vector<int> order;
    };
    const Case cases[] = {
        {"two columns, the left one longer",
         {At(10, 10), At(400, 10), At(10, 40), At(400, 40), At(10, 70)},
         {0, 2, 4, 1, 3}},
        {"a grid across the page below closes the columns",
         {At(10, 10), At(400, 10), At(10, 40), At(400, 40), At(10, 80, true, 700)},
         {0, 2, 1, 3, 4}},
        {"a footer below the grid comes after it",
         {At(10, 10), At(400, 10), At(10, 40), At(400, 40), At(10, 80, true, 700), At(400, 300)},
         {0, 2, 1, 3, 4, 5}},
        {"rows of fields without a clear strip stay in reading order",
         {At(10, 10), At(305, 10), At(600, 10), At(10, 40), At(305, 40)},
         {0, 1, 2, 3, 4}},
        {"a strip only 7 pixels wide parts nothing",
         {At(10, 10), At(317, 10), At(10, 40), At(317, 40)},
         {0, 1, 2, 3}},
        {"8 pixels part two columns",
         {At(10, 10), At(318, 10), At(10, 40), At(318, 40)},
         {0, 2, 1, 3}},
        {"a row that spans the strip starts a block of its own",
         {At(10, 10), At(400, 10), At(10, 40, true, 700), At(10, 70), At(400, 70)},
         {0, 1, 2, 3, 4}},
        {"a hidden field stays after the field before it",
         {At(0, 0, false), At(10, 10), At(400, 10), At(10, 40), At(400, 40, false), At(10, 70)},
         {0, 1, 3, 4, 5, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnTabOrder(c.fields), c.order) << c.what;
}

} // namespace
