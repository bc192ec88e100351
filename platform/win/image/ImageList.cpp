// The image-list table, adding and drawing images, and CImageList.
#include "platform/win/image/ImageList.h"

#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/PixelColor.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageDraw.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/wm/HandleSpace.h"

#include <algorithm>
#include <map>
#include <memory>

namespace
{

// What a list handle stands for. Images are brought to cx by cy before they enter the vector, by
// CutStrip or by scaling, and an image's position in the vector is the index callers use.
struct ImageListRecord
{
    int cx = 0;
    int cy = 0;
    // ILC_MASK is the flag that matters here: without it, masks and mask colours given while
    // adding bitmaps are ignored.
    UINT flags = 0;
    // Used when a draw asks for CLR_DEFAULT. CLR_NONE leaves transparent parts transparent.
    COLORREF bkColor = CLR_NONE;
    std::vector<ImagePixels> images;

    bool Masked() const { return (flags & ILC_MASK) != 0; }
};

// The table owns the records. A handle is a key into it and is never followed as a pointer, so a
// handle that is not in the table is simply not found.
std::map<uintptr_t, std::unique_ptr<ImageListRecord>>& Lists()
{
    static std::map<uintptr_t, std::unique_ptr<ImageListRecord>> table;
    return table;
}

ImageListRecord* FindList(HIMAGELIST himl)
{
    auto it = Lists().find(reinterpret_cast<uintptr_t>(himl));
    return it == Lists().end() ? nullptr : it->second.get();
}

// Cuts a strip into images of the list's size; a strip lower than the
// list's images leaves their lower part transparent.
std::vector<ImagePixels> CutStrip(const ImageListRecord& list, const ImagePixels& strip)
{
    std::vector<ImagePixels> images;
    // Columns left over at the right are dropped: a strip 50 wide cut at 16 gives 3 images and
    // ignores 2 columns. A strip narrower than one image gives none, which Append reports as -1.
    // The division relies on ImageList_Create refusing a width of 0.
    const int nCount = strip.width / list.cx;
    for (int n = 0; n < nCount; ++n)
    {
        ImagePixels image;
        // Images cut before a failed allocation are kept and returned.
        if (!image.Allocate(list.cx, list.cy)) break;
        for (int y = 0; y < std::min(list.cy, strip.height); ++y)
            for (int x = 0; x < list.cx; ++x)
                image.At(x, y) = strip.At(n * list.cx + x, y);
        images.push_back(std::move(image));
    }
    return images;
}

// A bitmap's pixels with the mask applied (white mask pixels transparent).
bool BitmapWithMask(const ImageListRecord& list, HBITMAP hbmImage, HBITMAP hbmMask,
                    ImagePixels& strip)
{
    if (!ReadBitmapPixels(hbmImage, strip)) return false;
    if (list.Masked() && hbmMask)
    {
        ImagePixels mask;
        if (!ReadBitmapPixels(hbmMask, mask)) return false;
        // Just the area shared by bitmap and mask is tested; bitmap pixels beyond a smaller mask
        // stay opaque.
        for (int y = 0; y < std::min(strip.height, mask.height); ++y)
            for (int x = 0; x < std::min(strip.width, mask.width); ++x)
                if ((mask.At(x, y) & 0xFFFFFF) == 0xFFFFFF) strip.At(x, y) = 0;
    }
    return true;
}

// Returns the index of the first image added, or -1 when there is nothing to add, the failure
// value of the adding functions.
int Append(ImageListRecord& list, std::vector<ImagePixels> images)
{
    if (images.empty()) return -1;
    const int nFirst = static_cast<int>(list.images.size());
    for (ImagePixels& image : images)
        list.images.push_back(std::move(image));
    return nFirst;
}

// The image as the style and state ask for it, ready to be blended.
ImagePixels Prepare(const ImagePixels& image, UINT fStyle, DWORD fState, COLORREF rgbBk,
                    COLORREF rgbFg)
{
    ImagePixels out = image;
    if (fStyle & ILD_MASK)
    {
        // Shows the mask as a picture: visible pixels, even faint ones, turn black and transparent
        // ones white. All are opaque, and the early return keeps saturation, blend colour and
        // background from altering them.
        for (std::uint32_t& px : out.pixels)
            px = (px >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
        return out;
    }
    if (fState & ILS_SATURATE)
    {
        for (std::uint32_t& px : out.pixels)
        {
            // The weights add up to 100, so the grey never exceeds the largest channel and a
            // premultiplied pixel stays within its alpha. Opaque pure red gives 255 * 30 / 100 =
            // 76.
            const unsigned lum =
                (((px >> 16) & 0xFF) * 30 + ((px >> 8) & 0xFF) * 59 + (px & 0xFF) * 11) / 100;
            px = (px & 0xFF000000u) | (lum << 16) | (lum << 8) | lum;
        }
    }
    if (fStyle & (ILD_BLEND25 | ILD_BLEND50))
    {
        // The blend colour covers a quarter or a half of every visible pixel.
        const COLORREF fg =
            (rgbFg == CLR_DEFAULT || rgbFg == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg;
        // Shares are counted in 256ths, so 128 is a half and 64 a quarter.
        const unsigned f = (fStyle & ILD_BLEND50) ? 128 : 64;
        // Blue comes first to match the shifts 0, 8 and 16 in the loop below; a COLORREF holds its
        // channels in the opposite order.
        const unsigned fgc[3] = {GetBValue(fg), GetGValue(fg), GetRValue(fg)};
        for (std::uint32_t& px : out.pixels)
        {
            const unsigned a = px >> 24;
            std::uint32_t r = px & 0xFF000000u;
            for (int c = 0; c < 3; ++c)
            {
                const unsigned v = (px >> (8 * c)) & 0xFF;
                // The blend colour is scaled by the pixel's alpha first, as the pixel itself is
                // premultiplied; otherwise transparent pixels would gain colour. An opaque channel
                // of 255 with a blend channel of 0 and f = 64 gives 255 * 192 / 256 = 191.
                r |= ((v * (256 - f) + (fgc[c] * a / 255) * f) >> 8) << (8 * c);
            }
            px = r;
        }
    }
    // Ignores transparency altogether, and takes precedence over the background fill. Pixels
    // cleared by a mask are stored as 0 and therefore come out black, unless a blend colour was
    // asked for with alpha to spare.
    if (fStyle & ILD_IMAGE)
    {
        for (std::uint32_t& px : out.pixels)
            px |= 0xFF000000u;
    }
    else if (rgbBk != CLR_NONE && !(fStyle & ILD_TRANSPARENT))
    {
        // A background colour fills the transparent parts.
        const std::uint32_t bk = gdi::ToPixel(rgbBk);
        for (std::uint32_t& px : out.pixels)
        {
            const unsigned a = px >> 24;
            if (a == 255) continue;
            std::uint32_t r = 0xFF000000u;
            // The pixel's colour already contains its alpha, so just the background is weighted.
            // With alpha 128, colour 64 and background 200 the result is 64 + 200 * 127 / 255 =
            // 163. The pixel ends up opaque.
            for (int c = 0; c < 24; c += 8)
                r |= (((px >> c) & 0xFF) + ((bk >> c) & 0xFF) * (255 - a) / 255) << c;
            px = r;
        }
    }
    return out;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int)
{
    // Positive sides are a rule the rest relies on, since CutStrip divides by cx; the upper limit
    // bounds the memory of one image.
    if (cx <= 0 || cy <= 0 || cx > kMaxImageSide || cy > kMaxImageSide) return nullptr;
    auto list = std::make_unique<ImageListRecord>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    // Reserves room without adding images, so a new list has a count of 0. A hint outside this
    // range is ignored and the vector grows as needed.
    if (cInitial > 0 && cInitial < 4096) list->images.reserve(static_cast<size_t>(cInitial));
    const uintptr_t value = winsys::NewHandleValue();
    Lists()[value] = std::move(list);
    return reinterpret_cast<HIMAGELIST>(value);
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    // Erasing the entry frees the record with its images. A handle that is not in the table gives
    // FALSE.
    return Lists().erase(reinterpret_cast<uintptr_t>(himl)) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    const ImageListRecord* pList = FindList(himl);
    // An unknown handle gives 0, just as an empty list does.
    return pList ? static_cast<int>(pList->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    const ImageListRecord* pList = FindList(himl);
    if (!pList || !cx || !cy) return FALSE;
    *cx = pList->cx;
    *cy = pList->cy;
    return TRUE;
}

// The strip's own alpha is kept as it is, with no mask applied, so soft edges survive in the list.
int ImageList_AddPixels(HIMAGELIST himl, const ImagePixels& strip)
{
    ImageListRecord* pList = FindList(himl);
    if (!pList || strip.IsEmpty()) return -1;
    return Append(*pList, CutStrip(*pList, strip));
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageListRecord* pList = FindList(himl);
    ImagePixels strip;
    if (!pList || !BitmapWithMask(*pList, hbmImage, hbmMask, strip)) return -1;
    // The mask has been worked into the strip's alpha by now, so bitmap and mask need no separate
    // cutting.
    return Append(*pList, CutStrip(*pList, strip));
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    ImageListRecord* pList = FindList(himl);
    ImagePixels strip;
    if (!pList || !ReadBitmapPixels(hbmImage, strip)) return -1;
    // The colour is keyed out before cutting, over the whole strip. CLR_NONE, or a list made
    // without ILC_MASK, leaves the images opaque.
    if (pList->Masked() && crMask != CLR_NONE) MakeColorTransparent(strip, crMask);
    return Append(*pList, CutStrip(*pList, strip));
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    ImageListRecord* pList = FindList(himl);
    ImagePixels icon;
    // Index -1 asks for a new image at the end; other indexes must name an existing image. Nothing
    // in the list has changed when -1 is returned here.
    if (!pList || !GetIconPixels(hicon, icon) || i < -1 ||
        i >= static_cast<int>(pList->images.size()))
        return -1;
    // An icon is scaled to the list's size, whereas a bitmap strip is cut. Either way the list
    // keeps images of one size.
    if (icon.width != pList->cx || icon.height != pList->cy)
        icon = ScaleImagePixels(icon, pList->cx, pList->cy);
    if (i == -1)
    {
        pList->images.push_back(std::move(icon));
        return static_cast<int>(pList->images.size()) - 1;
    }
    pList->images[i] = std::move(icon);
    return i;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageListRecord* pList = FindList(himl);
    ImagePixels strip;
    if (!pList || i < 0 || i >= static_cast<int>(pList->images.size()) ||
        !BitmapWithMask(*pList, hbmImage, hbmMask, strip))
        return FALSE;
    std::vector<ImagePixels> images = CutStrip(*pList, strip);
    if (images.empty()) return FALSE;
    // Just the first image cut from the bitmap is used. A bitmap narrower than the list's images
    // yields none, and the old image stays in place.
    pList->images[i] = std::move(images.front());
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    ImageListRecord* pList = FindList(himl);
    if (!pList || i < -1 || i >= static_cast<int>(pList->images.size())) return FALSE;
    // Index -1 empties the list but keeps it alive. Removing a single image moves the later ones
    // down by one, so indexes that callers have stored for them must be adjusted.
    if (i == -1)
        pList->images.clear();
    else
        pList->images.erase(pList->images.begin() + i);
    return TRUE;
}

BOOL ImageList_GetImagePixels(HIMAGELIST himl, int i, ImagePixels& out)
{
    const ImageListRecord* pList = FindList(himl);
    if (!pList || i < 0 || i >= static_cast<int>(pList->images.size())) return FALSE;
    // Hands out a copy of the stored image, untouched by background colour or draw styles.
    out = pList->images[i];
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    ImageListRecord* pList = FindList(himl);
    // CLR_NONE is also the starting colour, so the result does not tell an unknown handle from a
    // list without a background.
    if (!pList) return CLR_NONE;
    const COLORREF old = pList->bkColor;
    pList->bkColor = clrBk;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    const ImageListRecord* pList = FindList(himl);
    return pList ? pList->bkColor : CLR_NONE;
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* p)
{
    if (!p) return FALSE;
    const ImageListRecord* pList = FindList(p->himl);
    if (!pList || !p->hdcDst || p->i < 0 || p->i >= static_cast<int>(pList->images.size()))
        return FALSE;
    const ImagePixels& image = pList->images[p->i];
    // A size of 0 stands for the list's own size, which is how ImageList_Draw asks for the whole
    // image.
    const int cx = p->cx ? p->cx : pList->cx;
    const int cy = p->cy ? p->cy : pList->cy;
    const COLORREF rgbBk = p->rgbBk == CLR_DEFAULT ? pList->bkColor : p->rgbBk;
    // Prepare works on a copy, so drawing with a style does not change the stored image.
    const ImagePixels drawn = Prepare(image, p->fStyle, p->fState, rgbBk, p->rgbFg);
    // The cap comes before the cast: a Frame of 300 gives 255, while the bare cast would wrap it
    // to 44.
    const BYTE nAlpha =
        (p->fState & ILS_ALPHA) ? static_cast<BYTE>(std::min<DWORD>(p->Frame, 255)) : 255;
    // cx and cy crop the image from (xBitmap, yBitmap); they do not stretch.
    const RECT rcSrc = {p->xBitmap, p->yBitmap, p->xBitmap + cx, p->yBitmap + cy};
    const RECT rcImage = {0, 0, drawn.width, drawn.height};
    RECT rcClip = {0, 0, 0, 0};
    if (!IntersectRect(&rcClip, &rcSrc, &rcImage)) return TRUE;
    // The target is cut by the same amount as the source, so both rectangles have equal size and
    // DrawImagePixels does not stretch one to fit the other. With x = 100, xBitmap = 4, cx = 32
    // and an image 16 wide, source columns 4 to 16 go to 100 to 112.
    const RECT rcDest = {p->x + (rcClip.left - p->xBitmap), p->y + (rcClip.top - p->yBitmap),
                         p->x + (rcClip.right - p->xBitmap), p->y + (rcClip.bottom - p->yBitmap)};
    return DrawImagePixels(p->hdcDst, rcDest, drawn, rcClip, nAlpha);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle)
{
    // Clearing the structure sets the origin to the image's top left corner and the state to none,
    // so this path draws without saturation or an overall alpha.
    IMAGELISTDRAWPARAMS p = {};
    p.cbSize = sizeof p;
    p.himl = himl;
    p.i = i;
    p.hdcDst = hdcDst;
    p.x = x;
    p.y = y;
    p.cx = dx;
    p.cy = dy;
    p.rgbBk = rgbBk;
    p.rgbFg = rgbFg;
    p.fStyle = fStyle;
    return ImageList_DrawIndirect(&p);
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    // The defaults are resolved further down: the background becomes the list's own colour and the
    // blend colour the system highlight.
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT)
{
    ImagePixels image;
    // Takes the stored image directly, not through Prepare, so its transparency goes into the icon
    // even when the list has a background colour.
    if (!ImageList_GetImagePixels(himl, i, image)) return nullptr;
    return CreateIconFromPixels(image);
}

HIMAGELIST ImageList_LoadImage(HINSTANCE, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask,
                               UINT uType, UINT uFlags)
{
    if (!lpbmp || cx <= 0) return nullptr;
    ImagePixels strip;
    if (uType == IMAGE_BITMAP)
    {
        // LR_SHARED is removed because the bitmap is deleted right after its pixels are read, and
        // a shared one must not be deleted by its user.
        HBITMAP hbm = static_cast<HBITMAP>(
            LoadImage(nullptr, lpbmp, IMAGE_BITMAP, 0, 0, uFlags & ~LR_SHARED));
        // Covers a failed load as well, since ReadBitmapPixels returns FALSE for a null handle.
        const BOOL bRead = ReadBitmapPixels(hbm, strip);
        if (hbm) DeleteObject(hbm);
        if (!bRead) return nullptr;
    }
    else
    {
        // Icons and cursors are asked for as a square of cx by cx, so they supply one image rather
        // than a strip.
        HICON hIcon =
            static_cast<HICON>(LoadImage(nullptr, lpbmp, uType, cx, cx, uFlags & ~LR_SHARED));
        const BOOL bRead = GetIconPixels(hIcon, strip);
        DestroyIcon(hIcon);
        if (!bRead) return nullptr;
    }
    const bool bMasked = crMask != CLR_NONE;
    // The list takes its image height from the loaded picture, so cutting the strip loses no rows.
    HIMAGELIST himl = ImageList_Create(cx, strip.height,
                                       bMasked ? ILC_MASK | ILC_COLOR24 : ILC_COLOR24, 0, cGrow);
    if (!himl) return nullptr;
    // CLR_DEFAULT picks the colour of the strip's top left pixel as the transparent one. Icons
    // skip this step and keep the alpha that GetIconPixels delivered.
    if (bMasked && uType == IMAGE_BITMAP)
        MakeColorTransparent(strip, crMask == CLR_DEFAULT ? gdi::ToColor(strip.At(0, 0)) : crMask);
    ImageList_AddPixels(himl, strip);
    return himl;
}

// ---------------------------------------------------------------------------
// CImageList

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::~CImageList()
{
    // The object owns the list it holds. Call Detach first if the list must outlive it.
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // The old list goes first, so a failed Create leaves the object empty and not with its former
    // images.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList != nullptr;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    DeleteImageList();
    m_hImageList = ImageList_LoadImage(nullptr, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, 0);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    // Detaching before the destroy leaves the member null, so a second call finds nothing to
    // destroy and returns FALSE.
    ImageList_Destroy(Detach());
    return TRUE;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // Refuses while a list is held, because overwriting the handle would leave that list without
    // an owner. After success this object destroys the list.
    if (!hImageList || m_hImageList) return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

// Hands the list to the caller, who must destroy it from then on.
HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (!hImageList) return nullptr;
    // Never destroyed, so that they never destroy the lists they show.
    constexpr int kCount = 4;
    static CImageList* objects = new CImageList[kCount];
    static int next = 0;
    // Objects are reused in turn, so a returned pointer shows another list after the fourth later
    // call. Use it at once and do not store it. Calling DeleteImageList or Create on it would
    // destroy the list that its real owner still holds.
    CImageList& object = objects[next++ % kCount];
    object.m_hImageList = hImageList;
    return &object;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!pbmImage) return -1;
    // The cast gives both branches of the conditional the type HBITMAP; a null mask leaves the
    // bitmap opaque.
    return ImageList_Add(m_hImageList, *pbmImage,
                         pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return pbmImage ? ImageList_AddMasked(m_hImageList, *pbmImage, crMask) : -1;
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!pbmImage) return FALSE;
    return ImageList_Replace(m_hImageList, nImage, *pbmImage,
                             pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    if (!pDC) return FALSE;
    return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg,
                        UINT nStyle)
{
    if (!pDC) return FALSE;
    return ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy,
                            clrBk, clrFg, nStyle);
}

// Unlike Draw and DrawEx, this one can crop from ptOrigin and set the state. Frame is the overall
// alpha and counts when fState contains ILS_ALPHA.
BOOL CImageList::DrawIndirect(CDC* pDC, int nImage, POINT pt, SIZE sz, POINT ptOrigin, UINT fStyle,
                              DWORD dwRop, COLORREF rgbBack, COLORREF rgbFore, DWORD fState,
                              DWORD Frame, COLORREF crEffect)
{
    if (!pDC) return FALSE;
    IMAGELISTDRAWPARAMS p = {};
    p.cbSize = sizeof p;
    p.himl = m_hImageList;
    p.i = nImage;
    p.hdcDst = pDC->GetSafeHdc();
    p.x = pt.x;
    p.y = pt.y;
    p.cx = sz.cx;
    p.cy = sz.cy;
    p.xBitmap = ptOrigin.x;
    p.yBitmap = ptOrigin.y;
    p.rgbBk = rgbBack;
    p.rgbFg = rgbFore;
    p.fStyle = fStyle;
    p.dwRop = dwRop;
    p.fState = fState;
    p.Frame = Frame;
    p.crEffect = crEffect;
    return ImageList_DrawIndirect(&p);
}
