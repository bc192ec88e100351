/*
 * Checks the path helpers in two ways: those that reach the disk work on a temporary folder filled
 * by the test, and those that only cut or extend text run through tables of strings. Search
 * results are compared as whole lists, so their order counts as well as their content. Relative
 * takes the temporary root off each result first, which lets the expected lists be written as
 * short names.
 */
#include "common/Paths.h"

#include "platform/base/Places.h"
#include "testing/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{

// rfind with position 0 matches only at the start, so it is a plain prefix test. A path outside
// the root is kept whole and shows up in full when a comparison fails.
std::vector<std::string> Relative(const CStringArray& files, const std::string& root)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
    {
        std::string path = files[i].str();
        out.push_back(path.rfind(root, 0) == 0 ? path.substr(root.size()) : path);
    }
    return out;
}

} // namespace

TEST(Paths, ProgramFolderIsThePlacesFolder)
{
    AfxSetProgramFolder("/opt/Fab Rikon");
    EXPECT_EQ(GetProgramFolder(), "/opt/Fab Rikon/");
    // The folder set above would outlive this test, so it is replaced before leaving.
    AfxSetProgramFolder(nullptr);
}

TEST(Paths, CreateFolderPathReportsWhetherTheLastFolderWasNew)
{
    CTestFolder folder;
    CString path(folder.Path("a/b/c"));
    EXPECT_TRUE(CreateFolderPath(path));
    EXPECT_TRUE(std::filesystem::is_directory(path.str()));
    // Already there: FALSE, though every folder exists.
    EXPECT_FALSE(CreateFolderPath(path));
    EXPECT_TRUE(std::filesystem::is_directory(path.str()));
}

TEST(Paths, FindFilesByExt)
{
    CTestFolder folder;
    // The names cover the matching rules: "b.SMF" is found by "*.smf" although the case differs,
    // and "noext" is not found even by "*.*", which asks for a dot.
    for (const char* name : {"a.esf", "b.SMF", "c.txt", "noext", "sub/d.esf", "sub/deeper/e.esf"})
        folder.Write(name, "x");
    // An empty folder, to show that folders are listed whether or not a file in them matches.
    std::filesystem::create_directories(folder.Path("sub2"));
    std::string root = folder.Path();

    CStringArray files;
    FindFilesByExt(CString(root), "*.esf|*.smf", files, FALSE, FALSE);
    EXPECT_EQ(Relative(files, root), (std::vector<std::string>{"a.esf", "b.SMF"}));

    files.RemoveAll();
    // A folder given without its trailing slash.
    FindFilesByExt(CString(root.substr(0, root.size() - 1)), "*.*", files, FALSE, FALSE);
    EXPECT_EQ(Relative(files, root), (std::vector<std::string>{"a.esf", "b.SMF", "c.txt"}));

    // Recursive with folders: folders of the first level only, files of all.
    files.RemoveAll();
    // "junk" matches nothing and does not disturb the pattern beside it. "sub/deeper" is missing
    // from the result although the file inside it is listed.
    FindFilesByExt(CString(root), "*.esf|junk", files, TRUE, TRUE);
    EXPECT_EQ(Relative(files, root),
              (std::vector<std::string>{"a.esf", "sub", "sub/d.esf", "sub/deeper/e.esf", "sub2"}));

    // A missing folder appends nothing and keeps what the array held.
    FindFilesByExt(CString(folder.Path("missing")), "*.*", files, TRUE, TRUE);
    EXPECT_EQ(files.GetSize(), 5);
}

TEST(Paths, FileExists)
{
    CTestFolder folder;
    folder.Write("f.txt", "");
    EXPECT_TRUE(FileExists(CString(folder.Path("f.txt"))));
    EXPECT_FALSE(FileExists(CString(folder.Path("missing.txt"))));
    // A folder that exists is still not a file, whereas the empty "f.txt" above counts as one.
    EXPECT_FALSE(FileExists(CString(folder.Path())));
    EXPECT_FALSE(FileExists(""));
}

TEST(Paths, SplitPath)
{
    struct
    {
        const char* path;
        const char* folder;
        const char* title;
        const char* ext;
    } cases[] = {
        {"/home/u/Report/Sale.rpt", "/home/u/Report", "Sale", "rpt"},
        {"/home/u/a.b.c", "/home/u", "a.b", "c"},
        {"/home/u/noext", "/home/u", "", "(unchanged)"},
        {"/home/u/.config/Brimot/file", "/home/u/.config/Brimot", "", "(unchanged)"},
        {"Sale.rpt", "(unchanged)", "Sale.rpt", "rpt"},
    };
    for (const auto& c : cases)
    {
        // The seed text shows which outputs SplitPath leaves untouched. Without a dot in the file
        // name the title is emptied but the extension keeps its old value; without a slash the
        // folder keeps its old value and the title holds the whole name, extension included.
        // Callers should therefore initialise all three.
        CString folder = "(unchanged)", title = "(unchanged)", ext = "(unchanged)";
        SplitPath(c.path, folder, title, ext);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(title, c.title) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST(Paths, WithAccountExtensionJudgesTheFileNameOnly)
{
    // A dot counts only after the last slash: "tmp.AbC12" in a folder name does not stop ".edb"
    // from being added to "Factory". Any extension already there is kept, so "Shop.v2" stays as it
    // is.
    const std::pair<const char*, const char*> cases[] = {
        {"Shop", "Shop.edb"},
        {"Shop.db", "Shop.db"},
        {"/tmp/tmp.AbC12/Factory", "/tmp/tmp.AbC12/Factory.edb"},
        {"/home/u/.local/Plant.edb", "/home/u/.local/Plant.edb"},
        {"/data/v1.2/Shop.v2", "/data/v1.2/Shop.v2"},
    };
    for (const auto& [path, result] : cases) EXPECT_EQ(WithAccountExtension(path), result) << path;
}
