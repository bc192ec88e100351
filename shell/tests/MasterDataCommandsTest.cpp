// The main window's commands of the master data module: once the start-up
// registration ran, the stock, department and work-procedure lists and the
// own company's page are linked to the module's own classes and follow
// their rights.
#include "forms/MultiMainSubView.h"
#include "lists/BasicListViewEx.h"
#include "platform/base/Object.h"
#include "shell/MainActions.h"
#include "shell/MainCommandTable.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MasterDataCommandsTest, TheModulesCommandsAreLinkedAndFollowTheirRights)
{
    RegisterMainActions();
    struct
    {
        UINT nID;
        const char* pszClass;
        bool bList;
        int nByte;
    } commands[] = {{41127, "CUserInfoDlg", false, 1},
                    {41132, "CStkNameView", true, 2},
                    {41133, "CDepartmentView", true, 2},
                    {41933, "CWorkProcedureView", true, 18}};
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.pszClass);
        const MainCommand* pCommand = FindMainCommand(c.nID);
        ASSERT_NE(pCommand, nullptr);
        EXPECT_STREQ(pCommand->pszClass, c.pszClass);
        EXPECT_TRUE(IsMainCommandLinked(*pCommand));
        const CRuntimeClass* pClass = CRuntimeClass::FromName(c.pszClass);
        ASSERT_NE(pClass, nullptr);
        EXPECT_TRUE(pClass->IsDerivedFrom(c.bList ? RUNTIME_CLASS(CBasicListViewEx)
                                                  : RUNTIME_CLASS(CMultiMainSubViewEx)));

        CommandState state;
        state.bOpen = TRUE;
        int nGranted = -1;
        state.hasRight = [&nGranted](int nByte, int nBit) { return nByte == nGranted && nBit == 0; };
        EXPECT_FALSE(IsRuleMet(pCommand->rule, state));
        nGranted = c.nByte;
        EXPECT_TRUE(IsRuleMet(pCommand->rule, state));
    }
}
