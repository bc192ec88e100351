// The sales module in the program: once the start-up registration ran, the
// customer action command is linked to the module's action, and the grids
// the customer and material pages name are known by their class names.
#include "grid/DLDBGrid.h"
#include "platform/base/Object.h"
#include "shell/MainActions.h"
#include "shell/MainCommandTable.h"

#include <gtest/gtest.h>

TEST(SalesCommandsTest, TheCustomerActionCommandIsLinkedAndTheGridsAreKnown)
{
    RegisterMainActions();
    const MainCommand* pCommand = FindMainCommand(44112);
    ASSERT_NE(pCommand, nullptr);
    EXPECT_TRUE(IsMainCommandLinked(*pCommand));
    for (const char* pszClass : {"CSaleHistGrid", "CSalePriceGrid", "CCustActionGrid"})
    {
        const CRuntimeClass* pClass = CRuntimeClass::FromName(pszClass);
        ASSERT_NE(pClass, nullptr) << pszClass;
        EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CDLDBGrid))) << pszClass;
    }
}
