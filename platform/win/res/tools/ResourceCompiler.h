// The resource compiler: turns the resource scripts of one resource set
// into a C++ source file that holds the compiled resources and one function
// registering them. CMake builds the compiler first and runs it at build
// time (resources/CMakeLists.txt); the programs' main and the tests call the
// generated function.
//
// A resource script (.rc) is UTF-8 text:
//
//   // comment, /* comment */
//   #include "Resource.h"    reads the #define lines of a header (and of the
//                            headers it includes): the symbolic ids the code
//                            includes too, and style constants. A path is
//                            taken beside the including file, else under
//                            each include folder (the source root).
//   #define NAME expression  a constant of the script itself.
//
//   STRINGTABLE { id "text" ... }        command strings are "prompt\ntip"
//   MENU id { items }
//       MENUITEM "text", id [, option ...]   options: GRAYED INACTIVE CHECKED
//       MENUITEM SEPARATOR                   MENUBREAK MENUBARBREAK HELP
//       POPUP "text" [, option ...] { items }
//   DIALOG id x, y, cx, cy               (DIALOGEX id x, y, cx, cy [, helpid])
//       [STYLE expr] [EXSTYLE expr] [CAPTION "text"] [MENU name] [CLASS name]
//       [FONT points, "face"]            (DIALOGEX: [, weight, italic, charset])
//   { CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, helpid]] ... }
//   ACCELERATORS id { key, id [, VIRTKEY] [, CONTROL] [, SHIFT] [, ALT] [, NOINVERT] ... }
//   TOOLBAR id cx, cy "bitmap file" { BUTTON id | SEPARATOR ... }
//   BITMAP id "file"   ICON id "file"   CURSOR id "file"
//   RCDATA id "file"   RCDATA id { "text" | number ... }
//   RESOURCE type id "file" | { ... }    a custom type, by number or "NAME"
//   VERSIONINFO id
//       FILEVERSION a, b, c, d  PRODUCTVERSION a, b, c, d  [FILEFLAGSMASK expr]
//       [FILEFLAGS expr] [FILEOS expr] [FILETYPE expr] [FILESUBTYPE expr]
//   { BLOCK "key" { ... }  VALUE "key", "text"  VALUE "key", number, ... }
//
// Keywords are upper case. A resource is named by a number, a constant or a
// "quoted name". Numbers are decimal or 0x hexadecimal (an L suffix makes an
// RCDATA or VALUE number 32 bits wide, else 16); expressions take ( ) ~ - +
// * / | & ^ << >> and, in styles, NOT x to clear bits. Strings end on their
// line and know the escapes \n \t \r \\ \" and \0 (RCDATA only).
//
// What each kind compiles to, in the binary layouts the loaders read:
// - string tables: the texts, registered with AfxSetStringResource;
// - MENU: the standard menu template (a version-0 header, then the items in
//   order, UTF-16 texts, MF_POPUP items followed by their submenu, MF_END
//   on the last item of each level);
// - DIALOG / DIALOGEX: DLGTEMPLATE and DLGITEMTEMPLATE, or DLGTEMPLATEEX and
//   its items, UTF-16 texts, items on 4-byte boundaries. As in the class
//   library's tools, a dialog without STYLE is WS_POPUP | WS_BORDER |
//   WS_SYSMENU, CAPTION adds WS_CAPTION, FONT adds DS_SETFONT, and a control
//   is WS_CHILD | WS_VISIBLE | its style (NOT WS_VISIBLE hides it). The
//   classes Button, Edit, Static, ListBox, ScrollBar and ComboBox are stored
//   by their ordinals 0x80 to 0x85;
// - ACCELERATORS: 8-byte entries (flags, key, command, padding), the last
//   one flagged 0x80. A key is "C" (a character: WM_CHAR), "^C" (Ctrl+C as
//   the character 3), a number, or with VIRTKEY a virtual-key code ("C",
//   VK_F1, 0x2D); CONTROL and SHIFT need VIRTKEY;
// - TOOLBAR: version 1, button width and height, count and the command ids
//   (0 for a separator); its bitmap becomes the BITMAP of the same id;
// - BITMAP, ICON, CURSOR: the picture file's bytes (a cursor file keeps its
//   hot spot), for LoadImage and the loaders beside it;
// - VERSIONINFO: the VS_VERSIONINFO block (VS_FIXEDFILEINFO, then the
//   blocks and values, UTF-16 keys and texts, 4-byte aligned).
//
// An error stops the compiler with "file:line: error: text"; nothing is
// written then, so the build fails at that line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc
{

// One compiled resource (every kind but the string table).
struct CompiledResource
{
    std::uint16_t typeId = 0; // RT_ number; 0 when typeName is set
    std::string typeName;     // a custom type's name
    std::uint16_t id = 0;     // 0 when name is set
    std::string name;         // a named resource's name, as written
    std::vector<std::uint8_t> bytes;
    std::string origin; // "file:line" of the statement, for duplicate errors
};

struct CompiledString
{
    std::uint16_t id = 0;
    std::string text; // UTF-8
};

struct CompiledSet
{
    std::vector<CompiledResource> resources;
    std::vector<CompiledString> strings;
    // Every file the scripts read (scripts, headers, pictures, data files).
    std::vector<std::string> dependencies;
};

struct CompileOptions
{
    std::vector<std::string> includeDirs;
};

// Compiles the scripts into `out`. On an error returns false with `error`
// as "file:line: error: text".
bool CompileResourceFiles(const std::vector<std::string>& files, const CompileOptions& options,
                          CompiledSet& out, std::string& error);
// The same for a script held in memory; `path` names it in errors and
// places its relative includes and files.
bool CompileResourceText(const std::string& path, const std::string& text,
                         const CompileOptions& options, CompiledSet& out, std::string& error);

// The generated C++ source: the data and `void <function>()`, which first
// calls each function of `uses` (the sets this one builds on), then
// registers the set.
std::string WriteResourceSource(const CompiledSet& set, const std::string& function,
                                const std::vector<std::string>& uses);
// A make-style dependency file naming what `target` was built from.
std::string WriteDependencyFile(const CompiledSet& set, const std::string& target);

} // namespace rc
