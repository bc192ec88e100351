/*
 * Starts real programs through RunProgram and checks that arguments reach them unchanged and that
 * a failed start gives FALSE; ShowLastError is checked through the recorded message box.
 */
#include "common/Shell.h"

#include "platform/base/MessageBox.h"
#include "testing/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(Shell, RunProgramPassesArgumentsUntouchedInTheWorkingFolder)
{
    CTestFolder folder;
    // Blanks, quotes and shell characters arrive as one argument each.
    const char* tricky = "a b;'c\" $(touch pwned) `x` *";
    CStringArray args;
    // The "sh" after the script becomes $0, so the tricky text arrives as $1 and the empty one as
    // $2. The '|' ending the output proves that the empty argument was passed too.
    for (const char* a : {"sh", "-c", "printf '%s|%s' \"$1\" \"$2\" > out.txt", "sh", tricky, ""})
        args.Add(a);
    EXPECT_TRUE(RunProgram(args, CString(folder.Path()), TRUE));
    EXPECT_EQ(CTestFolder::Read(folder.Path("out.txt")), std::string(tricky) + "|");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("pwned")));
}

TEST(Shell, RunProgramFailsWhenItCannotStart)
{
    CTestFolder folder;
    CStringArray args;
    args.Add("fab-no-such-program");
    EXPECT_FALSE(RunProgram(args, CString(), TRUE));
    CStringArray ok;
    ok.Add("true");
    // A working folder that does not exist counts as a failed start, though the program itself is
    // there.
    EXPECT_FALSE(RunProgram(ok, CString(folder.Path("missing")), TRUE));
    EXPECT_TRUE(RunProgram(ok, CString(), FALSE));
    EXPECT_FALSE(RunProgram(CStringArray(), CString(), TRUE));
}

TEST(Shell, ShowLastErrorShowsTheSystemText)
{
    CMessageBoxScript script;
    // Set directly before the call, since any library call in between could change errno.
    errno = ENOENT;
    ShowLastError("Open failed");
    ASSERT_EQ(script.GetCount(), 1);
    CMessageBoxRecord box = script.GetLast();
    EXPECT_EQ(box.strText, "No such file or directory");
    EXPECT_EQ(box.strCaption, "Open failed");
    EXPECT_EQ(box.GetIcon(), MB_ICONINFORMATION);
}
