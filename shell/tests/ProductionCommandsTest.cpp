// The production module in the program: once the start-up registration
// ran, the Produce menu's outsourcing lists open their views.
#include "shell/MainActions.h"
#include "shell/MainCommandTable.h"

#include <gtest/gtest.h>

TEST(ProductionCommandsTest, TheOutsourcingListsAreLinked)
{
    RegisterMainActions();
    for (UINT nID : {44016u, 44017u, 44018u, 44101u})
    {
        const MainCommand* pCommand = FindMainCommand(nID);
        ASSERT_NE(pCommand, nullptr) << nID;
        EXPECT_TRUE(IsMainCommandLinked(*pCommand)) << nID;
    }
}
