/*
 * Checks which folders and files the program uses for its own data, and with what permissions. The
 * user folder variable wins over everything; without it the XDG variables decide, then fixed
 * places under HOME. The tests change these variables between calls and expect the next call to
 * follow, so the folder functions must not remember an earlier result. CTempUserFolder points the
 * override at a scratch folder, and tests of the XDG rules have to unset it first.
 */
#include "platform/base/Places.h"
#include "platform/base/PrivateFile.h"
#include "platform/base/tests/ScopedEnv.h"

#include "TempUserFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

TEST(Places, UserFolderOverrideIsCreatedOnDemand)
{
    CTempUserFolder temp;
    // Neither level exists yet, so both must be created. The result gains a closing slash that the
    // variable does not have.
    std::string nested = temp.Root() + "/a/b";
    ScopedEnv env(kUserFolderEnvVar, nested.c_str());
    EXPECT_EQ(AfxGetUserFolder(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST(Places, UserFolderFollowsXdgThenHome)
{
    CTempUserFolder temp;
    // A null value unsets the override, which would otherwise hide the XDG variables.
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

TEST(Places, StateDataAndTemporaryFilesHaveTheirOwnXdgFolders)
{
    CTempUserFolder temp;
    // Tests keep everything in their one folder.
    EXPECT_EQ(AfxGetStateFolder(), temp.Root() + "/");
    EXPECT_EQ(AfxGetDataFolder(), temp.Root() + "/");
    EXPECT_EQ(AfxGetTempFolder(), temp.Root() + "/Temp/");

    ScopedEnv noOverride(kUserFolderEnvVar, nullptr);
    ScopedEnv home("HOME", temp.Root().c_str());
    // Unset because the runtime folder would be preferred to XDG_CACHE_HOME for temporary files.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    struct Case
    {
        const char* pszVariable;
        CString (*folder)();
        const char* pszDefault; // under HOME when the variable is unset or relative
    };
    for (const Case& c : {Case{"XDG_STATE_HOME", AfxGetStateFolder, "/.local/state/Brimot/"},
                          Case{"XDG_DATA_HOME", AfxGetDataFolder, "/.local/share/Brimot/"},
                          Case{"XDG_CACHE_HOME", AfxGetTempFolder, "/.cache/Brimot/"}})
    {
        SCOPED_TRACE(c.pszVariable);
        {
            // A separate root for each variable, so the folder found below can only come from this
            // call.
            const std::string root = temp.Root() + "/xdg-" + c.pszVariable;
            ScopedEnv xdg(c.pszVariable, root.c_str());
            EXPECT_EQ(c.folder(), root + "/Brimot/");
            EXPECT_TRUE(std::filesystem::is_directory(root + "/Brimot"));
            // Created with access for the owner alone, mode 0700.
            EXPECT_EQ(std::filesystem::status(root + "/Brimot").permissions(),
                      std::filesystem::perms::owner_all);
        }
        ScopedEnv relative(c.pszVariable, "relative/folder");
        EXPECT_EQ(c.folder(), temp.Root() + c.pszDefault);
    }
    // The runtime folder, when it is there and the user's, takes the
    // temporary files before the cache.
    const std::string runtime = temp.Root() + "/run";
    std::filesystem::create_directories(runtime);
    ScopedEnv withRuntime("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(AfxGetTempFolder(), runtime + "/Brimot/");
    // A runtime folder that does not exist is passed over, not created, and the cache is used
    // again.
    ScopedEnv missingRuntime("XDG_RUNTIME_DIR", (temp.Root() + "/gone").c_str());
    EXPECT_EQ(AfxGetTempFolder(), temp.Root() + "/.cache/Brimot/");
}

TEST(Places, PrivateFilesAreTheUsersAloneWhateverTheUmask)
{
    CTempUserFolder temp;
    // A mask of 0 removes no permission bits, so the private mode must come from the functions
    // themselves. The mask belongs to the whole process and is put back at the end.
    const mode_t oldMask = ::umask(0);
    const std::string made = temp.Root() + "/made";
    const int fd = AfxCreatePrivateFile(made.c_str());
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(AfxCreatePrivateFile(made.c_str()), -1) << "an existing name is refused";

    const std::string source = temp.Root() + "/source";
    const std::string target = temp.Root() + "/target";
    {
        std::FILE* f = std::fopen(source.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("account bytes", f);
        std::fclose(f);
    }
    ::chmod(source.c_str(), 0644);
    for (int nRound = 0; nRound < 2; ++nRound) // a new target, then one replaced
    {
        ASSERT_TRUE(AfxCopyToPrivateFile(source.c_str(), target.c_str()));
        EXPECT_EQ(std::filesystem::file_size(target), 13u);
        // The source was set to 0644; the copy must have 0600 and not take over that mode.
        EXPECT_EQ(std::filesystem::status(target).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // A source that is not there copies nothing and leaves nothing behind.
    EXPECT_FALSE(AfxCopyToPrivateFile((temp.Root() + "/none").c_str(), (temp.Root() + "/t2").c_str()));
    size_t nFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Root()))
        ++nFiles;
    // Just made, source and target. A failed copy must leave neither t2 nor a half-written helper
    // file.
    EXPECT_EQ(nFiles, 3u);
    ::umask(oldMask);
}

TEST(Places, NetworkFileSystemsAreToldFromLocalOnes)
{
    for (long nType : {0x6969L, 0x517BL, 0xFF534D42L, 0xFE534D42L})
        EXPECT_TRUE(AfxIsNetworkFileSystemType(nType)) << std::hex << nType;
    // ext4, tmpfs, btrfs, xfs, overlay
    for (long nType : {0xEF53L, 0x01021994L, 0x9123683EL, 0x58465342L, 0x794C7630L})
        EXPECT_FALSE(AfxIsNetworkFileSystemType(nType)) << std::hex << nType;
    CTempUserFolder temp;
    EXPECT_FALSE(AfxIsOnNetworkFileSystem(temp.Root().c_str()));
    // A path that cannot be examined, or none at all, counts as local.
    EXPECT_FALSE(AfxIsOnNetworkFileSystem((temp.Root() + "/missing").c_str()));
    EXPECT_FALSE(AfxIsOnNetworkFileSystem(nullptr));
}

TEST(Places, ProgramFolderIsTheExecutablesFolderAsWritten)
{
    // The link in /proc names the running executable; cutting after the last slash keeps that
    // slash, as the function does.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(AfxGetProgramFolder(), exe.substr(0, exe.rfind('/') + 1));

    AfxSetProgramFolder("/Opt/Fabrikon");
    EXPECT_EQ(AfxGetProgramFolder(), "/Opt/Fabrikon/"); // never case-folded
    // Null drops the override, and the folder comes from the executable again.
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
