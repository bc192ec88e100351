// The icon table and icon drawing.
#include "platform/win/image/Icon.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/image/ImageDraw.h"
#include "platform/win/wm/HandleSpace.h"
#include "platform/win/wm/SystemMetrics.h"

#include <map>
#include <memory>

namespace
{

// Keeps icons and cursors in one table keyed by handle value, and draws them from their stored
// pixels. A cursor is an icon record with a hot spot, so both kinds share lookup, creation and
// destruction. Creation adds a record under a new handle value, the other calls find it through
// FindIcon or the table itself, and DestroyIcon removes it unless it is marked shared.
struct IconRecord
{
    ImagePixels image;
    POINT hotSpot{0, 0};
    bool shared = false;
};

std::map<uintptr_t, std::unique_ptr<IconRecord>>& Icons()
{
    static std::map<uintptr_t, std::unique_ptr<IconRecord>> table;
    return table;
}

// Null for a handle not in the table. The table owns the record, so the pointer is good only until
// DestroyIcon erases it.
IconRecord* FindIcon(HICON hIcon)
{
    auto it = Icons().find(reinterpret_cast<uintptr_t>(hIcon));
    return it == Icons().end() ? nullptr : it->second.get();
}

} // namespace

HICON CreateIconFromPixels(const ImagePixels& image)
{
    if (image.IsEmpty()) return nullptr;
    auto record = std::make_unique<IconRecord>();
    record->image = image;
    // Icons take their values from the one handle space, so an icon handle
    // is never also a bitmap, a brush or a context.
    const uintptr_t value = winsys::NewHandleValue();
    Icons()[value] = std::move(record);
    return reinterpret_cast<HICON>(value);
}

HCURSOR CreateCursorFromPixels(const ImagePixels& image, POINT hotSpot)
{
    const HICON hIcon = CreateIconFromPixels(image);
    // An empty image gives a null handle, which must not reach operator[], as that would insert an
    // empty record.
    if (hIcon) Icons()[reinterpret_cast<uintptr_t>(hIcon)]->hotSpot = hotSpot;
    return reinterpret_cast<HCURSOR>(hIcon);
}

BOOL GetCursorHotSpot(HCURSOR hCursor, POINT& hotSpot)
{
    const IconRecord* pIcon = FindIcon(reinterpret_cast<HICON>(hCursor));
    // An unknown handle still sets the output, to 0, 0, and the result tells it from a real hot
    // spot there.
    hotSpot = pIcon ? pIcon->hotSpot : POINT{0, 0};
    return pIcon != nullptr;
}

BOOL GetIconPixels(HICON hIcon, ImagePixels& out)
{
    const IconRecord* pIcon = FindIcon(hIcon);
    if (!pIcon)
    {
        out.Clear();
        return FALSE;
    }
    out = pIcon->image;
    return TRUE;
}

BOOL IsIconHandle(HICON hIcon)
{
    return FindIcon(hIcon) != nullptr;
}

void MarkIconShared(HICON hIcon)
{
    if (IconRecord* pIcon = FindIcon(hIcon)) pIcon->shared = true;
}

HICON CopyIcon(HICON hIcon)
{
    const IconRecord* pIcon = FindIcon(hIcon);
    // The copy has its own record and starts unshared, so it can be destroyed even when its source
    // is shared.
    return pIcon ? CreateIconFromPixels(pIcon->image) : nullptr;
}

BOOL DestroyIcon(HICON hIcon)
{
    auto it = Icons().find(reinterpret_cast<uintptr_t>(hIcon));
    if (it == Icons().end()) return FALSE;
    // Destroying a shared icon reports success but keeps the record, so other holders of the
    // handle can go on using it.
    if (!it->second->shared) Icons().erase(it);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR hCursor)
{
    return DestroyIcon(reinterpret_cast<HICON>(hCursor));
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH hbrFlickerFreeDraw,
                UINT diFlags)
{
    const IconRecord* pIcon = FindIcon(hIcon);
    if (!hdc || !pIcon) return FALSE;
    const ImagePixels& image = pIcon->image;
    // A zero size means the system icon size with DI_DEFAULTSIZE, otherwise the image's own; each
    // axis is settled separately.
    if (cx == 0) cx = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : image.width;
    if (cy == 0) cy = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : image.height;
    const RECT rc = {x, y, x + cx, y + cy};
    if (hbrFlickerFreeDraw) FillRect(hdc, &rc, hbrFlickerFreeDraw);

    const UINT nParts = diFlags & DI_NORMAL;
    // Asking for neither part draws the whole icon, just as asking for both does.
    if (nParts == DI_NORMAL || nParts == 0) return DrawImagePixels(hdc, rc, image);
    ImagePixels part = image;
    for (std::uint32_t& px : part.pixels)
    {
        // The mask shows any pixel with some alpha as black and fully transparent ones as white,
        // both opaque.
        if (nParts == DI_MASK)
            px = (px >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
        else
            px |= 0xFF000000u; // premultiplied colour over black
    }
    return DrawImagePixels(hdc, rc, part);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon)
{
    return DrawIconEx(hdc, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
