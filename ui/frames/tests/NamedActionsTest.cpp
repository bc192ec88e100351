// The registry of named actions: by id and by name apart, replacing,
// removing, running with what the caller gives, and stand-ins that put the
// earlier action back.
#include "ui/frames/NamedActions.h"

#include <gtest/gtest.h>

namespace
{

// The tests share this id and the name below in one registry, so each test has to leave both
// unregistered for the next. The second test also uses kTestCommand + 1, which is 65000.
constexpr UINT kTestCommand = 64999;
constexpr const char* kTestName = "NamedActionsTest::Step";

TEST(NamedActions, RegisterRunReplaceAndRemoveByIdAndByName)
{
    // Running an id that has no action gives 0, so the actions below return other values to prove
    // that they ran.
    EXPECT_FALSE(CNamedActions::IsRegistered(kTestCommand));
    EXPECT_EQ(CNamedActions::Run(kTestCommand), 0);

    CNamedActions::Register(kTestCommand, [](const NamedActionArgs&) { return 7; });
    // An id and a name are separate keys.
    EXPECT_FALSE(CNamedActions::IsRegistered(kTestName));
    EXPECT_EQ(CNamedActions::Run(kTestCommand), 7);

    // The action answers 2 only when the code is flagged as present and matches; run without
    // arguments it sees a default NamedActionArgs and answers -1.
    CNamedActions::Register(kTestName, [](const NamedActionArgs& args)
                            { return args.bHasCode && args.strCode == "S01" ? 2 : -1; });
    NamedActionArgs args;
    args.strCode = "S01";
    args.bHasCode = TRUE;
    EXPECT_EQ(CNamedActions::Run(kTestName, args), 2);
    EXPECT_EQ(CNamedActions::Run(kTestName), -1);

    // Registering a key that is already taken replaces its action, so no Unregister is needed
    // first.
    CNamedActions::Register(kTestCommand, [](const NamedActionArgs&) { return 8; });
    EXPECT_EQ(CNamedActions::Run(kTestCommand), 8);

    CNamedActions::Unregister(kTestCommand);
    // Registering an empty NamedAction removes the name, just as Unregister does for the id.
    CNamedActions::Register(kTestName, NamedAction());
    EXPECT_FALSE(CNamedActions::IsRegistered(kTestCommand));
    EXPECT_FALSE(CNamedActions::IsRegistered(kTestName));
    // Empty and null names are never keys.
    CNamedActions::Register("", [](const NamedActionArgs&) { return 1; });
    EXPECT_FALSE(CNamedActions::IsRegistered(""));
    EXPECT_FALSE(CNamedActions::IsRegistered(static_cast<LPCTSTR>(nullptr)));
}

TEST(NamedActions, AnActionMayRegisterAndRunOthers)
{
    CNamedActionStandIn inner(kTestName, [](const NamedActionArgs&) { return 5; });
    CNamedActionStandIn outer(kTestCommand,
                              [](const NamedActionArgs& args)
                              {
                                  // The registry gains an entry while one of its own actions is
                                  // still running, so Run has to survive a change to the table in
                                  // mid-call. The nested Run by name then gives 5, and 5 + 1 makes
                                  // the 6 expected below.
                                  CNamedActions::Register(kTestCommand + 1,
                                                          [](const NamedActionArgs&) { return 1; });
                                  return CNamedActions::Run(kTestName, args) + 1;
                              });
    EXPECT_EQ(CNamedActions::Run(kTestCommand), 6);
    EXPECT_TRUE(CNamedActions::IsRegistered(kTestCommand + 1));
    CNamedActions::Unregister(kTestCommand + 1);
}

TEST(NamedActions, StandInsRestoreWhatWasThere)
{
    CNamedActions::Register(kTestCommand, [](const NamedActionArgs&) { return 1; });
    {
        CNamedActionStandIn standIn(kTestCommand, [](const NamedActionArgs&) { return 2; });
        EXPECT_EQ(CNamedActions::Run(kTestCommand), 2);
        {
            CNamedActionStandIn nested(kTestCommand, [](const NamedActionArgs&) { return 3; });
            EXPECT_EQ(CNamedActions::Run(kTestCommand), 3);
        }
        EXPECT_EQ(CNamedActions::Run(kTestCommand), 2);
    }
    EXPECT_EQ(CNamedActions::Run(kTestCommand), 1);
    CNamedActions::Unregister(kTestCommand);

    {
        CNamedActionStandIn standIn(kTestName, [](const NamedActionArgs&) { return 4; });
        EXPECT_EQ(CNamedActions::Run(kTestName), 4);
    }
    // Nothing was there before: nothing is there after.
    EXPECT_FALSE(CNamedActions::IsRegistered(kTestName));
}

} // namespace
