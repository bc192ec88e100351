// The resource compiler on scripts held in memory: the exact bytes of the
// layouts the loaders read, and errors that name the script's line.
#include "platform/win/res/tools/ResourceCompiler.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Scripts find the sample set's files and the source root's headers.
rc::CompileOptions Options()
{
    rc::CompileOptions options;
    // The sample directory serves bare names such as data.bin, the source root serves paths such
    // as platform/win/wm/WinStyles.h.
    options.includeDirs = {TestSourcePath("resources/sample/"), TestSourceRoot()};
    return options;
}

// The one resource a script compiles to.
Bytes CompileOne(const std::string& text)
{
    rc::CompiledSet set;
    std::string error;
    // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_TRUE(rc::CompileResourceText(TestSourcePath("resources/sample/test.rc"), text, Options(),
                                        set, error))
        << error;
    EXPECT_EQ(set.resources.size(), 1u);
    // A failed compile yields empty bytes, so the caller's comparison fails instead of indexing an
    // empty vector.
    return set.resources.empty() ? Bytes{} : set.resources[0].bytes;
}

// Little-endian words, as the layouts are written.
Bytes Words(std::initializer_list<unsigned> words)
{
    Bytes b;
    for (unsigned w : words)
    {
        // Low byte first: 0x4E2D becomes 2D 4E. Bits above the low 16 are dropped.
        b.push_back(static_cast<std::uint8_t>(w));
        b.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return b;
}

} // namespace

TEST(ResourceCompiler, MenuIsTheStandardTemplate)
{
    // In the raw string \t stays a backslash and a letter, so the resource compiler itself has to
    // turn it into the tab expected below.
    const Bytes menu = CompileOne(R"(
        MENU 1
        {
            POPUP "&F"
            {
                MENUITEM "&A\tCtrl+A", 100, CHECKED
                MENUITEM SEPARATOR
                POPUP "中"
                {
                    MENUITEM "B", 0x65, GRAYED
                }
            }
            MENUITEM "C", 102, HELP
        })");
    // Header; popup (no id); item; separator; nested popup at the end of its
    // level; top-level item ending the menu.
    const Bytes expected =
        Words({0,      0,                                                                    //
               0x10,   '&',    'F', 0,                                                       //
               0x08,   100,    '&', 'A', '\t', 'C', 't', 'r', 'l', '+', 'A', 0, 0x800, 0, 0, //
               0x90,   0x4E2D, 0,                                                            //
               0x81,   0x65,   'B', 0,                                                       //
               0x4080, 102,    'C', 0});
    // The flag words combine the kind, the options and the end mark 0x80: the nested popup is 0x10
    // + 0x80 = 0x90, the grayed last item 0x01 + 0x80 = 0x81, the help item 0x4000 + 0x80 =
    // 0x4080. The text is UTF-16, so the three UTF-8 bytes of the Chinese character become the
    // single word 0x4E2D.
    EXPECT_EQ(menu, expected);
}

TEST(ResourceCompiler, DialogExAndItsItemsOnFourByteBoundaries)
{
    const Bytes dialog = CompileOne(R"(
        DIALOGEX 5 1, 2, 30, 40, 7
        STYLE 0x80000000
        FONT 8, "A", 700, 1, 134
        {
            CONTROL "x", -1, "Edit", 0, 1, 2, 3, 4, 0x200, 9
        })");
    // The script's style 0x80000000 comes out as 0x80000040: a FONT line adds DS_SETFONT (0x40),
    // which tells a loader that the font fields follow the caption.
    Bytes expected = Words({1, 0xFFFF, 7, 0, 0, 0, 0x0040, 0x8000, 1, 1, 2, 30, 40, 0, 0,
                            0, // no menu, the dialog class, empty caption
                            8, 700});
    expected.push_back(1);   // italic
    expected.push_back(134); // character set
    const Bytes face = Words({'A', 0});
    expected.insert(expected.end(), face.begin(), face.end());
    // An item starts on a DWORD boundary. The header so far is 36 + 2 + 4 = 42 bytes, so (42 + 3)
    // / 4 * 4 pads it to 44.
    expected.resize((expected.size() + 3) / 4 * 4, 0);
    // The script gives style 0, and WS_CHILD | WS_VISIBLE (0x50000000) is added. The id is 32 bits
    // wide in the extended form, so -1 fills two words; the third 0xFFFF belongs to the class,
    // where 0x81 stands for Edit. The closing 0 is the size of the creation data, and no padding
    // follows the last item.
    const Bytes item =
        Words({9, 0, 0x200, 0, 0, 0x5000, 1, 2, 3, 4, 0xFFFF, 0xFFFF, 0xFFFF, 0x81, 'x', 0, 0});
    expected.insert(expected.end(), item.begin(), item.end());
    EXPECT_EQ(dialog, expected);
}

TEST(ResourceCompiler, DataAndVersionLayouts)
{
    // Strings in RCDATA get no terminator: "ab" is two bytes and "\0" exactly one. A plain number
    // takes two bytes, one with the L suffix four, both low byte first.
    EXPECT_EQ(CompileOne(R"(RCDATA 1 { "ab", 0x0102, 0x03040506L, "\0" })"),
              (Bytes{'a', 'b', 2, 1, 6, 5, 4, 3, 0}));

    const Bytes version = CompileOne(R"(
        VERSIONINFO 1 FILEVERSION 1, 2, 3, 4
        { BLOCK "VarFileInfo" { VALUE "Translation", 0x804, 1200 } })");
    // VS_VERSION_INFO node: length, 52 bytes of fixed information, binary.
    ASSERT_GE(version.size(), 40u + 52u);
    EXPECT_EQ(version[0] | (version[1] << 8), static_cast<int>(version.size()));
    EXPECT_EQ(Bytes(version.begin() + 2, version.begin() + 6), Words({52, 0}));
    // The signature 0xFEEF04BD and the structure version 1.0, then the file version as two DWORDs
    // with the major part in the high word: 1, 2 is 0x00010002, stored as 2, 0, 1, 0.
    const Bytes fixedStart = {0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0, 2, 0, 1, 0, 4, 0, 3, 0};
    EXPECT_EQ(Bytes(version.begin() + 40, version.begin() + 56), fixedStart);
    // The Translation value is the last 4 bytes: language, code page.
    EXPECT_EQ(Bytes(version.end() - 4, version.end()), Words({0x804, 1200}));
}

TEST(ResourceCompiler, ToolBarBringsItsBitmap)
{
    rc::CompiledSet set;
    std::string error;
    ASSERT_TRUE(rc::CompileResourceText(TestSourcePath("resources/sample/t.rc"),
                                        R"(TOOLBAR 9 16, 15 "toolbar.png" { BUTTON 7 SEPARATOR })",
                                        Options(), set, error))
        << error;
    ASSERT_EQ(set.resources.size(), 2u);
    EXPECT_EQ(set.resources[0].typeId, 241);
    // Version 1, button size 16 by 15, two entries, then their ids; a separator is id 0.
    EXPECT_EQ(set.resources[0].bytes, Words({1, 16, 15, 2, 7, 0}));
    EXPECT_EQ(set.resources[1].typeId, 2);
    // The bitmap takes the toolbar's own id, because MFC loads a toolbar's bitmap under the same
    // id as its button list.
    EXPECT_EQ(set.resources[1].id, 9);
    EXPECT_EQ(set.dependencies.back(), TestSourcePath("resources/sample/toolbar.png"));
}

TEST(ResourceCompiler, AnErrorNamesTheFileAndLine)
{
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"STRINGTABLE\n{\n  1 \"a\n}", "x.rc:3: error: a string does not end on its line"},
        {"\n\nMENU 1 { MENUITEM \"a\", 70000 }",
         "x.rc:3: error: a command id does not fit in 16 bits"},
        {"MENU 1\n{\n  POPUP \"a\" { }\n}",
         "x.rc:3: error: a menu or popup needs at least one item"},
        {"MENU 1 {\n MENUITEM \"a\", 1, BOLD }", "x.rc:2: error: unknown menu option \"BOLD\""},
        {"STRINGTABLE { 1 \"a\" }\nSTRINGTABLE {\n 1 \"b\" }",
         "x.rc:3: error: string 1 is already defined at x.rc:1"},
        {"RCDATA 5 { 1 }\n\nRCDATA 5 { 2 }", "x.rc:3: error: a resource of this kind and name is "
                                             "already defined at x.rc:1"},
        {"ACCELERATORS 1\n{\n \"C\", 5, CONTROL\n}",
         "x.rc:3: error: CONTROL and SHIFT need VIRTKEY"},
        {"ACCELERATORS 1 {\n \"c\", 5, VIRTKEY }",
         "x.rc:2: error: a VIRTKEY letter is written in upper case"},
        {"DIALOG 1 0, 0, 40000, 1 { }", "x.rc:1: error: a coordinate is out of range: 40000"},
        {"\nBITMAP 1 \"missing.png\"", "x.rc:2: error: cannot find \"missing.png\""},
        {"ICON 1\n \"data.bin\"", "x.rc:2: error: \"data.bin\" is not an icon file"},
        {"RCDATA 1 { UNKNOWN_NAME }", "x.rc:1: error: unknown name UNKNOWN_NAME"},
        {"#define A (B)\n#define B A\nRCDATA 1 {\n A }",
         "x.rc:4: error: A (x.rc:1) is not a number"},
        {"MENU 0 { MENUITEM \"a\", 1 }", "x.rc:1: error: a resource id is from 1 to 65535, not 0"},
        {"#if 1\n", "x.rc:1: error: unknown directive #if"},
        {"MENU 1 {\n MENUITEM \"a\", 1", "x.rc:2: error: expected MENUITEM or POPUP"},
        {"STRINGTABLE { 1 \"\\q\" }", "x.rc:1: error: unknown escape \\q in a string"},
        {"STRINGTABLE { 1 \"\xC3\" }", "x.rc:1: error: a string is not UTF-8 text"},
        {"DIALOG 1 0, 0, 1, 1 { CONTROL \"a\", 1, \"Edit\", 0, 0, 0, 1, 1, 0, 5 }",
         "x.rc:1: error: a help id is only allowed in a DIALOGEX"},
        {"\n#include \"nowhere.h\"", "x.rc:2: error: cannot find \"nowhere.h\""},
        {"BUTTON 1", "x.rc:1: error: unknown statement BUTTON"},
    };
    for (const auto& c : cases)
    {
        rc::CompiledSet set;
        std::string error;
        EXPECT_FALSE(rc::CompileResourceText("x.rc", c.script, Options(), set, error)) << c.script;
        // Only the beginning is compared, so a message may go on after the expected text.
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << c.script;
        // A failure leaves no partial result, even when an earlier statement was good, as in the
        // duplicate RCDATA case.
        EXPECT_TRUE(set.resources.empty() && set.strings.empty());
    }
}

TEST(ResourceCompiler, ConstantsComeFromHeadersAndTheScript)
{
    // Styles from the window layer's header (continued lines included), NOT,
    // and the script's own #define.
    const Bytes dialog = CompileOne(R"(
        #include "platform/win/wm/WinStyles.h"
        #define BASE 0x10
        DIALOG 1 0, 0, 1, 1
        STYLE WS_OVERLAPPEDWINDOW | NOT WS_SYSMENU
        { CONTROL "", BASE + 2 * 3, "Static", NOT WS_VISIBLE | WS_GROUP, 0, 0, 1, 1 })");
    ASSERT_GE(dialog.size(), 4u);
    // NOT clears a bit from the styles gathered so far: 0x00CF0000 without WS_SYSMENU leaves
    // 0x00C70000. Without a FONT line no DS_SETFONT is added.
    EXPECT_EQ(dialog[0] | (dialog[1] << 8) | (dialog[2] << 16) | (dialog[3] << 24),
              0x00CF0000 & ~0x00080000);
    // The item: style WS_CHILD | WS_GROUP, id 22.
    const size_t item = 24;
    // NOT WS_VISIBLE also removes a style the compiler supplies by default, leaving 0x40000000 |
    // 0x00020000.
    EXPECT_EQ(Bytes(dialog.begin() + item, dialog.begin() + item + 4), Words({0x0000, 0x4002}));
    // Multiplication binds tighter than addition: 16 + 2 * 3 is 22, where working left to right
    // would give 54. The id follows two DWORDs and four coordinate words, at byte 16.
    EXPECT_EQ(dialog[item + 16] | (dialog[item + 17] << 8), 22);
}

TEST(ResourceCompiler, GeneratedSourceRegistersAfterTheSetsItUses)
{
    rc::CompiledSet set;
    std::string error;
    ASSERT_TRUE(rc::CompileResourceText("s.rc", "STRINGTABLE { 7 \"\\\"q\\\"?\\n\" }", Options(),
                                        set, error))
        << error;
    const std::string source = rc::WriteResourceSource(set, "RegisterS", {"RegisterBase"});
    // The question mark and the newline are written as three-digit octal escapes, which cannot run
    // into a digit that follows.
    EXPECT_NE(source.find("{7, \"\\\"q\\\"\\077\\012\"}"), std::string::npos) << source;
    // If the RegisterBase call were missing, find would return npos, the largest value, and the
    // comparison would fail.
    EXPECT_LT(source.find("    RegisterBase();"), source.find("    AfxRegisterResources("));
    // A set with strings alone passes a null resource table with count 0.
    EXPECT_NE(source.find("AfxRegisterResources(nullptr, 0, kStrings"), std::string::npos);
}
