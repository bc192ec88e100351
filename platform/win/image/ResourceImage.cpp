// The picture resource registry and the image loaders.
#include "platform/win/image/ResourceImage.h"

#include "platform/win/gdi/GdiObject.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageDraw.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/SystemMetrics.h"

#include <map>
#include <tuple>

namespace
{

// "#105" for id 105, the upper-cased name otherwise.
CString ResourceKey(LPCSTR lpszName)
{
    CString key;
    if (IS_INTRESOURCE(lpszName))
    {
        // For a numeric id the pointer value is itself the number, so it must not be read as a
        // string.
        key.Format("#%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(lpszName)));
        return key;
    }
    // Names are upper-cased for lookup without regard to case: "open" and "Open" both become
    // "OPEN".
    key = lpszName;
    key.MakeUpper();
    if (key.GetLength() > 1 && key[0] == '#')
    {
        // "#0105" and "#105" are the same id.
        char* pEnd = nullptr;
        const unsigned long id = strtoul(key.GetString() + 1, &pEnd, 10);
        // The whole rest must be a number that fits an id; "#12AB" and "#70000" stay ordinary
        // names.
        if (pEnd && !*pEnd && id <= 0xFFFF) key.Format("#%u", static_cast<unsigned>(id));
    }
    return key;
}

// Image file bytes by (type, key). The table is made on first use, so resources can be registered
// from static initialisers in whatever order they run. Adding entries does not move the others, so
// pointers from FindImageResource stay good meanwhile.
std::map<std::pair<UINT, std::string>, std::vector<BYTE>>& Resources()
{
    static std::map<std::pair<UINT, std::string>, std::vector<BYTE>> table;
    return table;
}

// Shared handles by (type, key or path, cx, cy).
std::map<std::tuple<UINT, std::string, int, int>, HANDLE>& SharedImages()
{
    // The sizes in the key are those asked for, not those of the result, so a request for 0 x 0
    // and one for 32 x 32 get separate handles even if the pictures come out equal.
    static std::map<std::tuple<UINT, std::string, int, int>, HANDLE> table;
    return table;
}

// Makes a new handle from image file bytes, or null when they cannot be decoded. LoadImage does
// the sharing.
HANDLE Decode(const std::vector<BYTE>& bytes, UINT uType, int cx, int cy, UINT fuLoad)
{
    ImagePixels image;
    if (uType == IMAGE_BITMAP)
    {
        if (!DecodeImage(bytes.data(), bytes.size(), image)) return nullptr;
        // A bitmap is scaled only when both sizes are given; one alone is ignored.
        if (cx > 0 && cy > 0 && (cx != image.width || cy != image.height))
            image = ScaleImagePixels(image, cx, cy);
        return CreateBitmapFromPixels(image);
    }
    if (uType != IMAGE_ICON && uType != IMAGE_CURSOR) return nullptr;
    // One given size is enough to bring in the system metric for the other, and a given size wins
    // over LR_DEFAULTSIZE. With neither, both stay 0 and nothing is scaled below.
    if ((fuLoad & LR_DEFAULTSIZE) || cx > 0 || cy > 0)
    {
        const bool bCursor = uType == IMAGE_CURSOR;
        if (cx <= 0) cx = GetSystemMetrics(bCursor ? SM_CXCURSOR : SM_CXICON);
        if (cy <= 0) cy = GetSystemMetrics(bCursor ? SM_CYCURSOR : SM_CYICON);
    }
    // An icon file can hold several images, so DecodeIcon is told the wanted size; another format,
    // such as PNG, is decoded whole and scaled below.
    const bool bIconFile = DetectImageFormat(bytes.data(), bytes.size()) == ImageFormat::Ico;
    const BOOL bOk = bIconFile ? DecodeIcon(bytes.data(), bytes.size(), cx, cy, image)
                               : DecodeImage(bytes.data(), bytes.size(), image);
    if (!bOk) return nullptr;
    // A cursor file's hot spot moves with the picture when it is scaled.
    int xHot = 0;
    int yHot = 0;
    const bool bHotSpot = uType == IMAGE_CURSOR &&
                          GetCursorFileHotSpot(bytes.data(), bytes.size(), cx, cy, xHot, yHot);
    if (cx > 0 && cy > 0 && (cx != image.width || cy != image.height))
    {
        // Uses the old image size, so it must come before the scaling. A hot spot at 8 in a
        // 32-pixel image scaled to 48 moves to 12.
        xHot = static_cast<int>(static_cast<long long>(xHot) * cx / image.width);
        yHot = static_cast<int>(static_cast<long long>(yHot) * cy / image.height);
        image = ScaleImagePixels(image, cx, cy);
    }
    if (bHotSpot) return CreateCursorFromPixels(image, POINT{xHot, yHot});
    // Also taken for a cursor whose bytes give no hot spot.
    return CreateIconFromPixels(image);
}

} // namespace

void RegisterImageResource(UINT nType, LPCSTR lpszName, const BYTE* pData, size_t nSize)
{
    if (!lpszName || (!pData && nSize)) return;
    // Registering the same type and key again replaces the bytes. Shared handles already made from
    // the old bytes are not renewed.
    Resources()[{nType, ResourceKey(lpszName).str()}] = std::vector<BYTE>(pData, pData + nSize);
}

const std::vector<BYTE>* FindImageResource(UINT nType, LPCSTR lpszName)
{
    if (!lpszName) return nullptr;
    auto it = Resources().find({nType, ResourceKey(lpszName).str()});
    // Points into the registry, so it is good only until ClearImageResources.
    return it == Resources().end() ? nullptr : &it->second;
}

void ClearImageResources()
{
    // SharedImages is left alone: a shared handle made earlier still comes back after its resource
    // is gone.
    Resources().clear();
}

HANDLE LoadImage(HINSTANCE, LPCSTR lpszName, UINT uType, int cx, int cy, UINT fuLoad)
{
    if (!lpszName) return nullptr;
    const bool bFile = (fuLoad & LR_LOADFROMFILE) != 0;
    // A file needs a real path string; a numeric id cannot be read as one.
    if (bFile && IS_INTRESOURCE(lpszName)) return nullptr;
    // File paths keep their case in the key, unlike resource names.
    const std::string key = bFile ? std::string(lpszName) : ResourceKey(lpszName).str();
    const bool bShared = (fuLoad & LR_SHARED) != 0;
    if (bShared)
    {
        // Looked up before the source is read, so a shared request does not notice that a file has
        // changed or gone since.
        auto it = SharedImages().find({uType, key, cx, cy});
        if (it != SharedImages().end()) return it->second;
    }

    std::vector<BYTE> fileBytes;
    const std::vector<BYTE>* pBytes = nullptr;
    if (bFile)
    {
        if (!ReadImageFileBytes(lpszName, fileBytes)) return nullptr;
        pBytes = &fileBytes;
    }
    else
    {
        pBytes = FindImageResource(uType, lpszName);
        if (!pBytes) return nullptr;
    }
    HANDLE h = Decode(*pBytes, uType, cx, cy, fuLoad);
    // Failures are not remembered; the next request tries again.
    if (h && bShared)
    {
        // The mark is for icon and cursor handles; a shared bitmap is only kept in the table.
        if (uType != IMAGE_BITMAP) MarkIconShared(static_cast<HICON>(h));
        SharedImages()[{uType, key, cx, cy}] = h;
    }
    return h;
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    // Without LR_SHARED each call decodes again and gives a new bitmap, at the picture's own size.
    return static_cast<HBITMAP>(LoadImage(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName)
{
    // Repeated calls for the same icon return one handle, so no caller owns it.
    return static_cast<HICON>(
        LoadImage(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

namespace
{

HCURSOR LoadProgramCursor(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    // Size 0 with LR_DEFAULTSIZE makes Decode use the system cursor size, and the hot spot is
    // scaled along with the picture.
    return static_cast<HCURSOR>(
        LoadImage(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HBITMAP LoadBitmapResource(LPCSTR lpszResourceName)
{
    return LoadBitmap(nullptr, lpszResourceName);
}

// LoadCursor and CBitmap::LoadBitmap sit below the pictures and reach the
// program's cursors and bitmaps through these loaders. A program with
// picture resources registers them here, which links this file and so
// installs the loaders before main.
const bool g_loadersInstalled =
    (SetProgramCursorLoader(LoadProgramCursor), SetBitmapResourceLoader(LoadBitmapResource), true);

} // namespace
