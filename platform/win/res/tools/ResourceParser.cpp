// The statements of a resource script, each compiled to its resource.
#include "platform/win/res/tools/ResourceCompiler.h"
#include "platform/win/res/tools/ResourceLayout.h"
#include "platform/win/res/tools/ResourceScript.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <tuple>

namespace rc
{

namespace
{

// Parses resource scripts and collects the compiled resources and strings. The two public
// functions hand a callback to Run, which creates one Compiler, lets it take each script through
// CompileText and then calls Finish. Statement picks a handler by keyword; the handler reads its
// operands from the TokenStream, builds a layout form or raw bytes, and passes the result to Add,
// which refuses duplicates. Constants, dependencies and the places of earlier definitions live in
// the Compiler, so they span all scripts of a run. A ScriptError from any depth ends the run with
// an empty result.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The first bytes of the picture files the loaders read.
bool LooksLike(const std::string& bytes, const char* signature, size_t n)
{
    // The signatures contain zero bytes, so their length is passed in and memcmp is used; the size
    // test keeps a short file from being read past its end.
    return bytes.size() >= n && std::memcmp(bytes.data(), signature, n) == 0;
}

bool IsPng(const std::string& b)
{
    return LooksLike(b, "\x89PNG\r\n\x1A\n", 8);
}

bool IsIconFile(const std::string& b, char kind)
{
    // An icon directory file starts with a zero word and a type word, both little-endian: 1 for
    // icons, 2 for cursors.
    const char header[4] = {0, 0, kind, 0};
    return LooksLike(b, header, 4);
}

bool IsPicture(const std::string& b)
{
    return LooksLike(b, "BM", 2) || IsPng(b) || LooksLike(b, "GIF8", 4) ||
           LooksLike(b, "\xFF\xD8\xFF", 3) || LooksLike(b, "II*\0", 4) ||
           LooksLike(b, "MM\0*", 4) || IsIconFile(b, 1);
}

// Compiles any number of scripts into one CompiledSet. Call CompileText for each script, then
// Finish once. It writes into the caller's set through a reference, so that set must outlive it
// and is half filled when an exception leaves.
class Compiler
{
public:
    Compiler(const CompileOptions& options, CompiledSet& out)
        : m_defines(options.includeDirs), m_out(out)
    {
    }

    void CompileText(const std::string& path, const std::string& text)
    {
        m_defines.Depend(path);
        // Tokenize runs to the end of the script before the first statement is parsed, so a
        // #define further down the file is already known to statements above it. Constants of an
        // earlier script stay known as well.
        TokenStream ts(path, Tokenize(path, text, m_defines, true), m_defines);
        while (!ts.AtEnd())
            Statement(ts);
    }

    void Finish()
    {
        // Ids are unique by now, as StringTable refuses duplicates, so the order does not depend
        // on how the sort treats equal elements.
        std::sort(m_out.strings.begin(), m_out.strings.end(),
                  [](const CompiledString& a, const CompiledString& b) { return a.id < b.id; });
        m_out.dependencies = m_defines.Dependencies();
    }

private:
    // A resource's name: a "quoted name" or a number from 1 to 65535.
    struct ResName
    {
        // Exactly one of the two is set: id 0 means that the resource goes by its name.
        std::uint16_t id = 0;
        std::string name;
    };

    // The keyword comes first and the name after it, as in ICON 1 "app.ico". Keywords are matched
    // in upper case only. `kw.line` is handed on so that errors and origins point at the start of
    // the statement, however far the handler has read.
    void Statement(TokenStream& ts)
    {
        // A copy, because the stream moves on before the keyword is compared.
        const Token kw = ts.Peek();
        if (kw.kind != TokenKind::Name)
            ts.Fail("expected a resource statement, found \"" + kw.text + "\"");
        ts.Next();
        const std::string& k = kw.text;
        if (k == "STRINGTABLE")
            StringTable(ts);
        else if (k == "MENU")
            Menu(ts, kw.line);
        else if (k == "DIALOG" || k == "DIALOGEX")
            DialogStatement(ts, kw.line, k == "DIALOGEX");
        else if (k == "ACCELERATORS")
            Accelerators(ts, kw.line);
        else if (k == "TOOLBAR")
            ToolBar(ts, kw.line);
        else if (k == "BITMAP")
            Picture(ts, kw.line, kTypeBitmap);
        else if (k == "ICON")
            Picture(ts, kw.line, kTypeIconFile);
        else if (k == "CURSOR")
            Picture(ts, kw.line, kTypeCursorFile);
        else if (k == "RCDATA")
            Data(ts, kw.line, kTypeRcData, "");
        else if (k == "RESOURCE")
            CustomData(ts, kw.line);
        else if (k == "VERSIONINFO")
            Version(ts, kw.line);
        else
            ts.FailAt(kw.line, "unknown statement " + k);
    }

    ResName Name(TokenStream& ts)
    {
        ResName r;
        if (ts.Peek().kind == TokenKind::String)
        {
            r.name = ts.Next().text;
            if (r.name.empty() || r.name.find('\0') != std::string::npos)
                ts.Fail("a resource name is not empty and has no \\0");
            return r;
        }
        // Taken before the expression is read, since reading can move the stream to a later line.
        // The same pattern recurs in the methods below.
        const int line = ts.Line();
        const std::uint32_t v = ts.Expression();
        if (v == 0 || v > 0xFFFF)
            ts.FailAt(line, "a resource id is from 1 to 65535, not " + std::to_string(v));
        r.id = static_cast<std::uint16_t>(v);
        return r;
    }

    // Reads a 16-bit value; `what` names it in the error. Of the values above 0xFFFF only the
    // 32-bit pattern of -1 passes, cut to 0xFFFF; 65536 and the pattern of -2 are refused.
    std::uint16_t Word(TokenStream& ts, const char* what)
    {
        const int line = ts.Line();
        const std::uint32_t v = ts.Expression();
        // -1 is the usual "no id" and fits as 0xFFFF.
        if (v > 0xFFFF && v != 0xFFFFFFFFu)
            ts.FailAt(line, std::string(what) + " does not fit in 16 bits: " + std::to_string(v));
        return static_cast<std::uint16_t>(v);
    }

    std::int16_t Coordinate(TokenStream& ts)
    {
        const int line = ts.Line();
        // Expressions are unsigned, so a negative coordinate arrives as its 32-bit pattern:
        // 0xFFFFFFF6 becomes -10 here and passes the range test.
        const auto v = static_cast<std::int32_t>(ts.Expression());
        if (v < -32768 || v > 32767)
            ts.FailAt(line, "a coordinate is out of range: " + std::to_string(v));
        return static_cast<std::int16_t>(v);
    }

    // "x, y, cx, cy" in dialog units.
    void Placement(TokenStream& ts, std::int16_t& x, std::int16_t& y, std::int16_t& cx,
                   std::int16_t& cy)
    {
        x = Coordinate(ts);
        ts.Expect(",");
        y = Coordinate(ts);
        ts.Expect(",");
        cx = Coordinate(ts);
        ts.Expect(",");
        cy = Coordinate(ts);
    }

    // A style: its bits, with NOT clearing bits of `base`.
    std::uint32_t Style(TokenStream& ts, std::uint32_t base)
    {
        std::uint32_t notMask = 0;
        const std::uint32_t v = ts.Expression(nullptr, &notMask);
        // The NOT bits are cleared last, so they win over `base` and over bits set in the same
        // expression. For a control, base 0x50000000 with NOT 0x10000000 leaves 0x40000000: a
        // child that is not visible.
        return (base | v) & ~notMask;
    }

    // Reads a string for a field that ends at its first zero, where an embedded one would cut the
    // text short. Data takes its tokens directly and so lets zeros through.
    std::string Text(TokenStream& ts)
    {
        const int line = ts.Line();
        std::string s = ts.ExpectString();
        if (s.find('\0') != std::string::npos) ts.FailAt(line, "\\0 is only allowed in RCDATA");
        return s;
    }

    // The one way into m_out.resources. `line` is where the statement began and becomes part of
    // the origin shown in a later duplicate error.
    void Add(TokenStream& ts, int line, std::uint16_t typeId, const std::string& typeName,
             const ResName& name, std::vector<std::uint8_t> bytes)
    {
        // Names are compared without regard to ASCII case, so "Logo" and "LOGO" collide, but the
        // resource keeps the spelling of the script. The type is part of the key: a menu and a
        // dialog may share an id.
        const auto key = std::make_tuple(typeId, Upper(typeName), name.id, Upper(name.name));
        const std::string origin = ts.File() + ":" + std::to_string(line);
        // emplace leaves an existing entry as it is, so on a duplicate `it->second` is the place
        // of the first definition.
        auto [it, inserted] = m_seen.emplace(key, origin);
        if (!inserted)
            ts.FailAt(line, "a resource of this kind and name is already defined at " + it->second);
        CompiledResource r;
        r.typeId = typeId;
        r.typeName = typeName;
        r.id = name.id;
        r.name = name.name;
        r.bytes = std::move(bytes);
        r.origin = origin;
        m_out.resources.push_back(std::move(r));
    }

    // Finds a file named in a script and records it as a dependency, so pictures and data files
    // are listed along with scripts and headers.
    std::string ReadFile(TokenStream& ts, int line, const std::string& path)
    {
        const std::string resolved = m_defines.Resolve(path, ts.File(), line);
        m_defines.Depend(resolved);
        return ReadWholeFile(resolved, ts.File(), line);
    }

    void StringTable(TokenStream& ts)
    {
        ts.Expect("{");
        while (!ts.Accept("}"))
        {
            const int line = ts.Line();
            const std::uint16_t id = Word(ts, "a string id");
            // The comma between id and text is optional, so the result is not looked at.
            ts.Accept(",");
            std::string text = Text(ts);
            // The map belongs to the compiler, not to the table: an id may occur once across all
            // string tables of all scripts in a run. An id written as -1 counts as 65535.
            auto [it, inserted] = m_stringLines.emplace(id, ts.File() + ":" + std::to_string(line));
            if (!inserted)
                ts.FailAt(line,
                          "string " + std::to_string(id) + " is already defined at " + it->second);
            m_out.strings.push_back(CompiledString{id, std::move(text)});
        }
    }

    // Reads options for as long as a comma follows, so a trailing comma is an error. The bits add
    // up: GRAYED, CHECKED gives 0x0001 | 0x0008 = 0x0009. The popup and end bits are left to
    // WriteMenuItems.
    std::uint16_t MenuOptions(TokenStream& ts)
    {
        std::uint16_t options = 0;
        while (ts.Accept(","))
        {
            const Token t = ts.Next();
            static const std::pair<const char*, std::uint16_t> kOptions[] = {
                {"GRAYED", kMenuGrayed},         {"INACTIVE", kMenuDisabled},
                {"CHECKED", kMenuChecked},       {"MENUBREAK", kMenuBreak},
                {"MENUBARBREAK", kMenuBarBreak}, {"HELP", kMenuHelp}};
            bool known = false;
            for (const auto& [word, bit] : kOptions)
                if (t.kind == TokenKind::Name && t.text == word)
                {
                    options |= bit;
                    known = true;
                }
            if (!known) ts.FailAt(t.line, "unknown menu option \"" + t.text + "\"");
        }
        return options;
    }

    // Reads one braced level and calls itself for each POPUP, so the nesting of the braces becomes
    // the nesting of the items.
    std::vector<MenuItem> MenuItems(TokenStream& ts)
    {
        // Kept for the error about an empty list, which is found only after the closing brace.
        const int open = ts.Line();
        ts.Expect("{");
        std::vector<MenuItem> items;
        while (!ts.Accept("}"))
        {
            MenuItem item;
            if (ts.Accept("MENUITEM"))
            {
                if (ts.Accept("SEPARATOR"))
                    item.separator = true;
                else
                {
                    item.text = Text(ts);
                    ts.Expect(",");
                    item.id = Word(ts, "a command id");
                    item.options = MenuOptions(ts);
                }
            }
            else if (ts.Accept("POPUP"))
            {
                item.popup = true;
                item.text = Text(ts);
                item.options = MenuOptions(ts);
                item.items = MenuItems(ts);
            }
            else
                ts.Fail("expected MENUITEM or POPUP, found \"" + ts.Peek().text + "\"");
            items.push_back(std::move(item));
        }
        // The template marks the end of a level on its last item, so a level without items cannot
        // be written.
        if (items.empty()) ts.FailAt(open, "a menu or popup needs at least one item");
        return items;
    }

    void Menu(TokenStream& ts, int line)
    {
        const ResName name = Name(ts);
        // Add receives finished bytes, so a syntax error inside the menu is reported before a
        // duplicate name is.
        Add(ts, line, kTypeMenu, "", name, WriteMenu(MenuItems(ts)));
    }

    NameOrOrdinal NameOrNumber(TokenStream& ts)
    {
        NameOrOrdinal v;
        // Set in both branches; "none" arises only where this method is not called, as for a
        // dialog without a CLASS option.
        v.present = true;
        if (ts.Peek().kind == TokenKind::String)
            v.name = Text(ts);
        else
        {
            v.isOrdinal = true;
            v.ordinal = Word(ts, "an ordinal");
        }
        return v;
    }

    // Replaces the names of the six standard classes, in any case, by the ordinals dialog
    // templates use for them. "Button" becomes 0x80 and "ScrollBar", at index 4, becomes 0x84.
    // Other names and plain numbers pass through unchanged.
    NameOrOrdinal ControlClass(TokenStream& ts)
    {
        NameOrOrdinal v = NameOrNumber(ts);
        // The order is the encoding: the index is added to 0x80, so entries must not be moved.
        static const char* const kPredefined[] = {"BUTTON",  "EDIT",      "STATIC",
                                                  "LISTBOX", "SCROLLBAR", "COMBOBOX"};
        if (!v.isOrdinal)
            for (std::uint16_t i = 0; i < 6; ++i)
                if (Upper(v.name) == kPredefined[i])
                {
                    v.isOrdinal = true;
                    v.ordinal = static_cast<std::uint16_t>(0x80 + i);
                }
        return v;
    }

    // Parses a dialog in three steps: name and placement, options in any order up to '{', then the
    // controls up to '}'. When an option is repeated, the last one counts.
    void DialogStatement(TokenStream& ts, int line, bool extended)
    {
        Dialog d;
        d.extended = extended;
        const ResName name = Name(ts);
        Placement(ts, d.x, d.y, d.cx, d.cy);
        // Only DIALOGEX has a place for a help id; after a DIALOG's placement the comma stays
        // unread and fails as an unknown option.
        if (extended && ts.Accept(",")) d.helpId = ts.Expression();

        bool hasStyle = false, hasCaption = false, hasFont = false;
        std::uint32_t style = 0;
        while (!ts.Accept("{"))
        {
            const Token t = ts.Next();
            if (t.kind == TokenKind::Name && t.text == "STYLE")
            {
                style = Style(ts, 0);
                hasStyle = true;
            }
            else if (t.kind == TokenKind::Name && t.text == "EXSTYLE")
                d.exStyle = ts.Expression();
            else if (t.kind == TokenKind::Name && t.text == "CAPTION")
            {
                d.caption = Text(ts);
                hasCaption = true;
            }
            else if (t.kind == TokenKind::Name && t.text == "MENU")
            {
                const ResName menu = Name(ts);
                d.menu.present = true;
                // Name leaves the text empty exactly when a number was given.
                d.menu.isOrdinal = menu.name.empty();
                d.menu.ordinal = menu.id;
                d.menu.name = menu.name;
            }
            else if (t.kind == TokenKind::Name && t.text == "CLASS")
                d.cls = NameOrNumber(ts);
            else if (t.kind == TokenKind::Name && t.text == "FONT")
            {
                d.points = Word(ts, "a point size");
                ts.Expect(",");
                d.face = Text(ts);
                if (extended && ts.Accept(","))
                {
                    d.weight = Word(ts, "a font weight");
                    ts.Expect(",");
                    d.italic = static_cast<std::uint8_t>(ts.Expression() != 0);
                    ts.Expect(",");
                    d.charset = static_cast<std::uint8_t>(ts.Expression());
                }
                hasFont = true;
            }
            else if (t.kind == TokenKind::End)
                ts.FailAt(t.line, "expected '{' before the end of the file");
            else
                ts.FailAt(t.line, "unknown dialog option \"" + t.text + "\"");
        }
        // Worked out after all options are read, so CAPTION and FONT add their bits whether they
        // stand before or after STYLE. With no STYLE the base is 0x80880000; a caption makes it
        // 0x80C80000, and a font 0x80C80040.
        d.style = hasStyle ? style : (kWsPopup | kWsBorder | kWsSysMenu);
        if (hasCaption) d.style |= kWsCaption;
        // WriteDialog looks only at this bit, so without it the size and face read above would not
        // be written.
        if (hasFont) d.style |= kDsSetFont;

        while (!ts.Accept("}"))
        {
            const int controlLine = ts.Line();
            if (!ts.Accept("CONTROL"))
                ts.Fail("expected CONTROL, found \"" + ts.Peek().text + "\"");
            DialogControl c;
            c.text = NameOrNumber(ts);
            ts.Expect(",");
            const std::uint32_t id = ts.Expression();
            if (!extended && id > 0xFFFF && id != 0xFFFFFFFFu)
                ts.FailAt(controlLine, "a control id of a DIALOG does not fit in 16 bits: " +
                                           std::to_string(id));
            // The plain template holds 16-bit ids, so -1 becomes 0xFFFF there, while a DIALOGEX
            // keeps all 32 bits.
            c.id = extended ? id : (id & 0xFFFF);
            ts.Expect(",");
            c.cls = ControlClass(ts);
            ts.Expect(",");
            // Controls are visible children unless the script takes these bits away with NOT.
            c.style = Style(ts, kWsChild | kWsVisible);
            ts.Expect(",");
            Placement(ts, c.x, c.y, c.cx, c.cy);
            if (ts.Accept(","))
            {
                c.exStyle = ts.Expression();
                // The help id can only follow an extended style, so a control that needs just a
                // help id writes 0 for the style.
                if (ts.Accept(","))
                {
                    if (!extended) ts.Fail("a help id is only allowed in a DIALOGEX");
                    c.helpId = ts.Expression();
                }
            }
            d.controls.push_back(std::move(c));
        }
        // The template stores the number of controls in 16 bits.
        if (d.controls.size() > 0xFFFF) ts.FailAt(line, "too many controls");
        Add(ts, line, kTypeDialog, "", name, WriteDialog(d));
    }

    // Reads entries of the form key, id, options. What a quoted key means depends on the options
    // behind it, so the text is kept aside and turned into a code only after the options are read.
    void Accelerators(TokenStream& ts, int line)
    {
        const ResName name = Name(ts);
        ts.Expect("{");
        std::vector<Accelerator> entries;
        while (!ts.Accept("}"))
        {
            const int entryLine = ts.Line();
            Accelerator a;
            std::string keyText;
            bool keyIsText = false;
            if (ts.Peek().kind == TokenKind::String)
            {
                keyText = ts.Next().text;
                keyIsText = true;
            }
            else
                a.key = Word(ts, "a key");
            ts.Expect(",");
            a.id = Word(ts, "a command id");
            bool ascii = false;
            while (ts.Accept(","))
            {
                const Token t = ts.Next();
                if (t.text == "VIRTKEY")
                    a.flags |= kAccelVirtKey;
                else if (t.text == "ASCII")
                    ascii = true;
                else if (t.text == "CONTROL")
                    a.flags |= kAccelControl;
                else if (t.text == "SHIFT")
                    a.flags |= kAccelShift;
                else if (t.text == "ALT")
                    a.flags |= kAccelAlt;
                else if (t.text == "NOINVERT")
                    a.flags |= kAccelNoInvert;
                else
                    ts.FailAt(t.line, "unknown accelerator option \"" + t.text + "\"");
            }
            const bool virt = (a.flags & kAccelVirtKey) != 0;
            if (virt && ascii) ts.FailAt(entryLine, "an accelerator is VIRTKEY or ASCII, not both");
            // A character code already reflects Ctrl and Shift, so these flags are taken only with
            // a virtual key; ALT is allowed with both kinds.
            if (!virt && (a.flags & (kAccelControl | kAccelShift)))
                ts.FailAt(entryLine, "CONTROL and SHIFT need VIRTKEY");
            if (keyIsText)
            {
                // "^C" stands for the control character: 'C' - 'A' + 1 = 3, and "^c" gives the
                // same.
                const bool caret = keyText.size() == 2 && keyText[0] == '^' &&
                                   std::isalpha(static_cast<unsigned char>(keyText[1]));
                if (caret)
                {
                    if (virt) ts.FailAt(entryLine, "a \"^X\" key is a character, not a VIRTKEY");
                    a.key = static_cast<std::uint16_t>(std::toupper(keyText[1]) - 'A' + 1);
                }
                else if (keyText.size() != 1 || static_cast<unsigned char>(keyText[0]) >= 0x80 ||
                         keyText[0] == '\0')
                    ts.FailAt(entryLine, "a key is one ASCII character or \"^X\"");
                else if (virt && std::islower(static_cast<unsigned char>(keyText[0])))
                    ts.FailAt(entryLine, "a VIRTKEY letter is written in upper case");
                else
                    a.key = static_cast<unsigned char>(keyText[0]);
            }
            entries.push_back(a);
        }
        // The last entry carries the end flag, so a table without entries would have no end.
        if (entries.empty()) ts.FailAt(line, "an accelerator table needs at least one entry");
        Add(ts, line, kTypeAccelerator, "", name, WriteAccelerators(entries));
    }

    // One statement makes two resources of the same name: the button layout and the bitmap with
    // the button images. A BITMAP statement with that name is therefore a duplicate.
    void ToolBar(TokenStream& ts, int line)
    {
        const ResName name = Name(ts);
        const std::uint16_t cx = Word(ts, "a button width");
        ts.Expect(",");
        const std::uint16_t cy = Word(ts, "a button height");
        const int fileLine = ts.Line();
        const std::string file = ts.ExpectString();
        const std::string bytes = ReadFile(ts, fileLine, file);
        if (!IsPicture(bytes)) ts.FailAt(fileLine, "\"" + file + "\" is not a picture file");
        ts.Expect("{");
        std::vector<std::uint16_t> ids;
        while (!ts.Accept("}"))
        {
            // The layout has no flag for a gap; a separator is written as id 0 and counts as an
            // entry.
            if (ts.Accept("SEPARATOR"))
                ids.push_back(0);
            else if (ts.Accept("BUTTON"))
                ids.push_back(Word(ts, "a command id"));
            else
                ts.Fail("expected BUTTON or SEPARATOR, found \"" + ts.Peek().text + "\"");
        }
        Add(ts, line, kTypeToolBar, "", name, WriteToolBar(cx, cy, ids));
        Add(ts, line, kTypeBitmap, "", name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    // The file is judged by its first bytes and not by its extension, then stored whole and
    // unchanged. A cursor may also come from an icon file or a PNG.
    void Picture(TokenStream& ts, int line, std::uint16_t type)
    {
        const ResName name = Name(ts);
        const int fileLine = ts.Line();
        const std::string file = ts.ExpectString();
        const std::string bytes = ReadFile(ts, fileLine, file);
        bool ok = false;
        if (type == kTypeBitmap) ok = IsPicture(bytes);
        if (type == kTypeIconFile) ok = IsIconFile(bytes, 1) || IsPng(bytes);
        if (type == kTypeCursorFile)
            ok = IsIconFile(bytes, 2) || IsIconFile(bytes, 1) || IsPng(bytes);
        if (!ok)
            ts.FailAt(fileLine,
                      "\"" + file + "\" is not " +
                          (type == kTypeBitmap     ? "a picture file"
                           : type == kTypeIconFile ? "an icon file (.ico or .png)"
                                                   : "a cursor file (.cur, .ico or .png)"));
        Add(ts, line, type, "", name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    // RCDATA and custom data: a file's bytes, or strings (their UTF-8
    // bytes, no terminator) and numbers (16 bits, 32 with L) in braces.
    void Data(TokenStream& ts, int line, std::uint16_t type, const std::string& typeName)
    {
        const ResName name = Name(ts);
        std::vector<std::uint8_t> bytes;
        // Directly after the name a string is a file path; strings that are data have to stand
        // inside braces.
        if (ts.Peek().kind == TokenKind::String)
        {
            const int fileLine = ts.Line();
            const std::string content = ReadFile(ts, fileLine, ts.ExpectString());
            bytes.assign(content.begin(), content.end());
        }
        else
        {
            ts.Expect("{");
            while (!ts.Accept("}"))
            {
                if (ts.Peek().kind == TokenKind::String)
                {
                    const std::string s = ts.Next().text;
                    bytes.insert(bytes.end(), s.begin(), s.end());
                }
                else
                {
                    bool isLong = false;
                    const std::uint32_t v = ts.Expression(&isLong);
                    // Little-endian: 0x1234 gives 34 12, 1L gives 01 00 00 00 and -1 gives FF FF.
                    for (int i = 0; i < (isLong ? 4 : 2); ++i)
                        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
                }
                // Commas between the items are optional.
                ts.Accept(",");
            }
        }
        Add(ts, line, type, typeName, name, std::move(bytes));
    }

    // The type is a name or a number, followed by the same operands as RCDATA. Type number 0 is
    // kept for named types, which is why it is refused as input. RESOURCE 10 has the type number
    // of RCDATA, so the two share their names in the duplicate check.
    void CustomData(TokenStream& ts, int line)
    {
        if (ts.Peek().kind == TokenKind::String)
        {
            const std::string typeName = ts.Next().text;
            if (typeName.empty()) ts.FailAt(line, "a resource type name is not empty");
            Data(ts, line, 0, typeName);
            return;
        }
        const int typeLine = ts.Line();
        const std::uint32_t type = ts.Expression();
        if (type == 0 || type > 0xFFFF) ts.FailAt(typeLine, "a resource type is from 1 to 65535");
        Data(ts, line, static_cast<std::uint16_t>(type), "");
    }

    // Packs one to four numbers into two double words, with missing ones as 0: 1, 2, 3, 4 gives ms
    // 0x00010002 and ls 0x00030004.
    void VersionNumbers(TokenStream& ts, std::uint32_t& ms, std::uint32_t& ls)
    {
        std::uint16_t parts[4] = {0, 0, 0, 0};
        parts[0] = Word(ts, "a version number");
        // Testing i first leaves a comma after the fourth number unread, so a fifth number ends in
        // a syntax error.
        for (int i = 1; i < 4 && ts.Accept(","); ++i)
            parts[i] = Word(ts, "a version number");
        ms = (static_cast<std::uint32_t>(parts[0]) << 16) | parts[1];
        ls = (static_cast<std::uint32_t>(parts[2]) << 16) | parts[3];
    }

    // Reads one braced level of BLOCK and VALUE entries and calls itself for each BLOCK. An empty
    // level is allowed. Binary nodes carry their own bytes, text nodes stay UTF-8 until
    // WriteVersionNode converts them.
    std::vector<VersionNode> VersionBody(TokenStream& ts)
    {
        ts.Expect("{");
        std::vector<VersionNode> nodes;
        while (!ts.Accept("}"))
        {
            VersionNode node;
            if (ts.Accept("BLOCK"))
            {
                node.key = Text(ts);
                node.children = VersionBody(ts);
            }
            else if (ts.Accept("VALUE"))
            {
                node.key = Text(ts);
                ts.Expect(",");
                if (ts.Peek().kind == TokenKind::String)
                {
                    node.kind = VersionNode::Kind::Text;
                    node.text = Text(ts);
                }
                else
                {
                    node.kind = VersionNode::Kind::Binary;
                    // A value is one string or a list of numbers, and the type of the first token
                    // decides. The pair 0x0409, 1200 becomes the bytes 09 04 B0 04.
                    do
                    {
                        bool isLong = false;
                        const std::uint32_t v = ts.Expression(&isLong);
                        for (int i = 0; i < (isLong ? 4 : 2); ++i)
                            node.bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
                    } while (ts.Accept(","));
                }
            }
            else
                ts.Fail("expected BLOCK or VALUE, found \"" + ts.Peek().text + "\"");
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

    void Version(TokenStream& ts, int line)
    {
        const ResName name = Name(ts);
        FixedVersion f;
        // The options are all names, so the loop stops at the '{' of the body; those not given
        // keep the defaults of FixedVersion.
        while (ts.Peek().kind == TokenKind::Name)
        {
            const Token t = ts.Next();
            if (t.text == "FILEVERSION")
                VersionNumbers(ts, f.fileMS, f.fileLS);
            else if (t.text == "PRODUCTVERSION")
                VersionNumbers(ts, f.productMS, f.productLS);
            else if (t.text == "FILEFLAGSMASK")
                f.flagsMask = ts.Expression();
            else if (t.text == "FILEFLAGS")
                f.flags = ts.Expression();
            else if (t.text == "FILEOS")
                f.os = ts.Expression();
            else if (t.text == "FILETYPE")
                f.type = ts.Expression();
            else if (t.text == "FILESUBTYPE")
                f.subtype = ts.Expression();
            else
                ts.FailAt(t.line, "unknown version option \"" + t.text + "\"");
        }
        std::vector<std::uint8_t> bytes = WriteVersion(f, VersionBody(ts));
        // Lengths in the block are 16-bit fields. The root spans everything, so if the total fits,
        // the lengths of all inner nodes fit too.
        if (bytes.size() > 0xFFFF) ts.FailAt(line, "the version block is larger than 64 KB");
        Add(ts, line, kTypeVersion, "", name, std::move(bytes));
    }

    // Shared by the tokenizer, the token streams and the file lookups, so it lives as long as the
    // compiler.
    Defines m_defines;
    CompiledSet& m_out;
    // Type number, type name, id and name of each resource added so far, mapped to "file:line" of
    // its definition.
    std::map<std::tuple<std::uint16_t, std::string, std::uint16_t, std::string>, std::string>
        m_seen;
    // The same for strings: the id mapped to where it was defined.
    std::map<std::uint16_t, std::string> m_stringLines;
};

} // namespace

namespace
{

// Runs `compile` on a fresh compiler; on an error leaves `out` empty.
template <class Compile>
bool Run(const CompileOptions& options, CompiledSet& out, std::string& error, Compile compile)
{
    // Cleared first, so nothing from an earlier call is mixed into the result.
    out = CompiledSet{};
    try
    {
        Compiler compiler(options, out);
        compile(compiler);
        compiler.Finish();
        return true;
    }
    catch (const ScriptError& e)
    {
        error = e.what();
        out = CompiledSet{};
        return false;
    }
}

} // namespace

// All files go through one compiler in the given order, so later files see the constants of
// earlier ones, and a name used in two files is a duplicate. An empty list succeeds with an empty
// set.
bool CompileResourceFiles(const std::vector<std::string>& files, const CompileOptions& options,
                          CompiledSet& out, std::string& error)
{
    return Run(options, out, error,
               [&](Compiler& compiler)
               {
                   for (const std::string& file : files)
                       compiler.CompileText(file, ReadWholeFile(file, file, 1));
               });
}

// Compiles text already in memory. `path` is not opened, but it appears in errors, is listed as a
// dependency, and its directory is searched first for relative paths.
bool CompileResourceText(const std::string& path, const std::string& text,
                         const CompileOptions& options, CompiledSet& out, std::string& error)
{
    return Run(options, out, error, [&](Compiler& compiler) { compiler.CompileText(path, text); });
}

} // namespace rc
