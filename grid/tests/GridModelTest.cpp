// The grid's model: row states, the row limit, deleting, column look-ups.
#include "GridTest.h"

TEST_F(GridTest, Placeholder)
{
    CTestGrid& g = MakeGrid(3);
    EXPECT_EQ(g.GetRowCount(), 3);
}
