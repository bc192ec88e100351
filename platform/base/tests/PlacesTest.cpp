#include "platform/base/Places.h"
#include "platform/base/tests/ScopedEnv.h"

#include "TempUserFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{

TEST(Places, UserFolderOverrideIsCreatedOnDemand)
{
    CTempUserFolder temp;
    std::string nested = temp.Root() + "/a/b";
    ScopedEnv env(kUserFolderEnvVar, nested.c_str());
    EXPECT_EQ(AfxGetUserFolder(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST(Places, UserFolderFollowsXdgThenHome)
{
    CTempUserFolder temp;
    ScopedEnv noOverride(kUserFolderEnvVar, nullptr);
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", temp.Root().c_str());
        EXPECT_EQ(AfxGetUserFolder(), temp.Root() + "/Brimot/");
        EXPECT_TRUE(std::filesystem::is_directory(temp.Root() + "/Brimot"));
    }
    {
        // A relative XDG_CONFIG_HOME is not a valid setting and is ignored.
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/config");
        ScopedEnv home("HOME", temp.Root().c_str());
        EXPECT_EQ(AfxGetUserFolder(), temp.Root() + "/.config/Brimot/");
    }
}

TEST(Places, ProgramFolderIsTheExecutablesFolderAsWritten)
{
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(AfxGetProgramFolder(), exe.substr(0, exe.rfind('/') + 1));

    AfxSetProgramFolder("/Opt/Fabrikon");
    EXPECT_EQ(AfxGetProgramFolder(), "/Opt/Fabrikon/"); // never case-folded
    AfxSetProgramFolder(nullptr);
    EXPECT_EQ(AfxGetProgramFolder(), exe.substr(0, exe.rfind('/') + 1));
}

TEST(Places, ExeTitleIsTheProgramTitleWhateverTheFileIsCalled)
{
    AfxSetProgramTitle("Fabrikon");
    EXPECT_EQ(GetExeTitle(), "Fabrikon");
    AfxSetProgramTitle(nullptr);
    // The executable's name without its extension.
    EXPECT_EQ(GetExeTitle(), std::filesystem::read_symlink("/proc/self/exe").stem().string());
}

} // namespace
