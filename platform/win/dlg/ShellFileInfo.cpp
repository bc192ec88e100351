// The table of file types and their small icons.
#include "platform/win/dlg/ShellFileInfo.h"

#include "platform/win/dlg/CommDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace
{

// Sorts a path into one row of a fixed table, by the folder flag or the extension after its last
// dot, and uses that row number both as the icon index and as the key to the type name. The icons
// are drawn in code from the same table on first use, one per row and in row order, so index and
// picture agree. SHGetFileInfo first settles whether the path is a folder, from the caller's
// attributes or from the file system, and then fills in the fields asked for.
enum class Glyph
{
    Folder,
    Page,
    Picture,
    Box,
};

struct FileType
{
    // Null is allowed in the first two rows only: TypeIndex starts its search at row 2 and builds
    // a string from this pointer.
    const char* extensions; // ";"-separated, lower case; null for folders and the fallback
    const char* name;
    Glyph glyph;
    COLORREF colour;
};

// The order is the icons' order in the system image list.
const FileType kTypes[] = {
    {nullptr, "Folder", Glyph::Folder, RGB(232, 180, 60)},
    {nullptr, "File", Glyph::Page, RGB(150, 150, 150)},
    {"txt;log;ini;csv;md", "Text Document", Glyph::Page, RGB(90, 120, 170)},
    {"rpt;tpl", "Report Template", Glyph::Page, RGB(200, 80, 60)},
    {"xls;xlsx;ods", "Spreadsheet", Glyph::Page, RGB(40, 150, 70)},
    {"doc;docx;odt;rtf;pdf", "Document", Glyph::Page, RGB(60, 90, 200)},
    {"png;jpg;jpeg;bmp;gif;ico", "Picture", Glyph::Picture, RGB(150, 80, 180)},
    {"zip;gz;tar;7z;bz2;xz", "Archive", Glyph::Box, RGB(160, 120, 60)},
    {"mdb;db;sqlite;sql;bak", "Database", Glyph::Box, RGB(30, 140, 160)},
    {"edb", "Accounts", Glyph::Box, RGB(190, 60, 120)},
};

// A COLORREF keeps red in its low byte and has no alpha, so the channels are reordered and made
// opaque: RGB(232, 180, 60) becomes 0xFFE8B43C.
std::uint32_t Argb(COLORREF c)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

ImagePixels DrawIcon16(const FileType& t)
{
    ImagePixels img;
    img.width = img.height = 16;
    // Zero is fully transparent, so whatever the fills leave out lets the background show through.
    img.pixels.assign(256, 0);
    const std::uint32_t ink = Argb(t.colour);
    const std::uint32_t edge = Argb(RGB(90, 90, 90));
    const std::uint32_t paper = Argb(RGB(255, 255, 255));
    // Both corners are inclusive: (1, 3, 6, 4) paints 6 by 2 pixels. Later fills cover earlier
    // ones, so their order matters.
    auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                img.At(x, y) = c;
    };
    switch (t.glyph)
    {
    case Glyph::Folder:
        fill(1, 3, 6, 4, ink);
        fill(1, 5, 14, 13, ink);
        fill(1, 5, 14, 5, Argb(RGB(250, 215, 120)));
        break;
    case Glyph::Page:
        fill(3, 1, 12, 14, edge);
        fill(4, 2, 11, 13, paper);
        fill(4, 2, 11, 4, ink);
        for (int y = 7; y <= 12; y += 2)
            fill(5, y, 10, y, Argb(RGB(170, 170, 170)));
        break;
    case Glyph::Picture:
        fill(1, 2, 14, 13, edge);
        fill(2, 3, 13, 12, Argb(RGB(200, 225, 250)));
        fill(3, 9, 12, 11, ink);
        fill(10, 4, 11, 5, Argb(RGB(250, 200, 40)));
        break;
    case Glyph::Box:
        fill(2, 3, 13, 13, ink);
        fill(2, 3, 13, 5, edge);
        fill(7, 6, 8, 9, paper);
        break;
    }
    return img;
}

int TypeIndex(const char* pszName, bool bFolder)
{
    if (bFolder) return 0;
    // The dot is looked for only after the last slash, so "/data.zip/readme" counts as a plain
    // file.
    const char* slash = std::strrchr(pszName, '/');
    const char* base = slash ? slash + 1 : pszName;
    const char* dot = std::strrchr(base, '.');
    // A leading dot does not start an extension: ".ini" gets row 1, while "a.tar.gz" is judged by
    // "gz".
    if (!dot || dot == base) return 1;
    std::string ext(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (int i = 2; i < static_cast<int>(std::size(kTypes)); ++i)
    {
        // The added semicolons make whole extensions match: "xlsx" finds row 4, but "xl" finds
        // nothing. A name ending in a dot searches for ";;" and falls through to row 1.
        const std::string list = std::string(";") + kTypes[i].extensions + ";";
        if (list.find(";" + ext + ";") != std::string::npos) return i;
    }
    return 1;
}

} // namespace

HIMAGELIST AfxGetSystemImageList()
{
    static HIMAGELIST himl = []
    {
        HIMAGELIST h = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 16, 4);
        // Pictures are appended in table order; TypeIndex results are valid image indices only
        // because of this.
        for (const FileType& t : kTypes)
            ImageList_AddPixels(h, DrawIcon16(t));
        return h;
    }();
    return himl;
}

int AfxGetFileTypeIcon(const char* pszName, bool bFolder)
{
    return TypeIndex(pszName ? pszName : "", bFolder);
}

CString AfxGetFileTypeName(const char* pszName, bool bFolder)
{
    return AfxCommDlgText(kTypes[TypeIndex(pszName ? pszName : "", bFolder)].name);
}

DWORD_PTR SHGetFileInfo(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFO* psfi, UINT cbFileInfo,
                        UINT uFlags)
{
    if (!pszPath) return 0;
    bool folder = (dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    DWORD attributes = dwFileAttributes;
    if (!(uFlags & SHGFI_USEFILEATTRIBUTES))
    {
        struct stat st
        {
        };
        // stat follows symbolic links, so a link to a folder counts as a folder and a dangling
        // link fails.
        if (::stat(pszPath, &st) != 0) return 0;
        folder = S_ISDIR(st.st_mode);
        attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        if (::access(pszPath, W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
    }
    const int index = TypeIndex(pszPath, folder);
    if (psfi && cbFileInfo >= sizeof(SHFILEINFO))
    {
        // Clearing first leaves the fields that were not asked for at zero; iIcon is set whatever
        // the flags.
        std::memset(psfi, 0, sizeof(SHFILEINFO));
        psfi->iIcon = index;
        if (uFlags & SHGFI_ATTRIBUTES) psfi->dwAttributes = attributes;
        if (uFlags & SHGFI_ICON) psfi->hIcon = ImageList_GetIcon(AfxGetSystemImageList(), index, 0);
        if (uFlags & SHGFI_TYPENAME)
            std::snprintf(psfi->szTypeName, sizeof(psfi->szTypeName), "%s",
                          static_cast<LPCTSTR>(AfxGetFileTypeName(pszPath, folder)));
        if (uFlags & SHGFI_DISPLAYNAME)
        {
            const char* slash = std::strrchr(pszPath, '/');
            // A path ending in a slash is shown whole, since nothing follows the slash:
            // "/tmp/a.txt" gives "a.txt", "/tmp/" stays "/tmp/".
            std::snprintf(psfi->szDisplayName, sizeof(psfi->szDisplayName), "%s",
                          slash && slash[1] ? slash + 1 : pszPath);
        }
    }
    if (uFlags & SHGFI_SYSICONINDEX) return reinterpret_cast<DWORD_PTR>(AfxGetSystemImageList());
    return 1;
}
