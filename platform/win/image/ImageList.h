// Image lists: rows of same-sized images (tool-bar buttons, menu images,
// tree and list icons) behind HIMAGELIST handles, and CImageList, the
// class-library object around one.
//
// Every image is kept with alpha. A masked list (ILC_MASK) turns the mask
// colour of added bitmaps, or the white pixels of a mask bitmap, into
// transparency; a list without ILC_MASK keeps bitmaps as they are. Icons
// bring their own transparency.
#pragma once

#include "platform/base/Object.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/image/ImageCodec.h"
#include "platform/win/wm/Geometry.h"

DECLARE_FAB_HANDLE(HIMAGELIST);

class CBitmap;
class CDC;
class CWnd;

// Creation flags. The colour depths are accepted and kept; images are held
// at full colour whatever they say.
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

// Drawing styles.
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020

// Drawing states (DrawIndirect): ILS_SATURATE draws the image in grey, the
// look of a disabled command; ILS_ALPHA blends it by the Frame value.
#define ILS_NORMAL 0x00000000
#define ILS_SATURATE 0x00000004
#define ILS_ALPHA 0x00000008

struct tagIMAGELISTDRAWPARAMS
{
    DWORD cbSize;
    HIMAGELIST himl;
    int i;
    HDC hdcDst;
    int x;
    int y;
    int cx; // 0: the image's width
    int cy; // 0: the image's height
    int xBitmap;
    int yBitmap;
    COLORREF rgbBk; // CLR_DEFAULT: the list's background colour; CLR_NONE: none
    COLORREF rgbFg; // blend colour; CLR_DEFAULT or CLR_NONE: the highlight colour
    UINT fStyle;
    DWORD dwRop;
    DWORD fState;
    DWORD Frame;
    COLORREF crEffect;
};
using IMAGELISTDRAWPARAMS = tagIMAGELISTDRAWPARAMS;

// A new empty list of cx x cy images. Null when a size is not positive.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);

// Appends the images of a bitmap strip (as many as its width holds); in a
// masked list the white pixels of hbmMask (when given) are transparent.
// Returns the index of the first new image, -1 on failure.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// The same, with every pixel of colour crMask transparent in a masked list.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// Replaces image i with the icon, or appends it when i is -1. Returns the
// index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// Removes image i, or every image when i is -1.
BOOL ImageList_Remove(HIMAGELIST himl, int i);
// Appends a decoded picture strip (the width divided into images).
int ImageList_AddPixels(HIMAGELIST himl, const ImagePixels& strip);
// A copy of image i. FALSE for a bad list or index.
BOOL ImageList_GetImagePixels(HIMAGELIST himl, int i, ImagePixels& out);

// The colour drawn under transparent parts by ILD_NORMAL; CLR_NONE (the
// start value) draws them transparent.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp);
// A new icon showing image i.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);

// A list made from a bitmap (or icon) resource or file: images cx wide, the
// mask colour (CLR_DEFAULT: the top-left pixel's colour; CLR_NONE: no
// mask). Null when the picture cannot be loaded.
HIMAGELIST ImageList_LoadImage(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask,
                               UINT uType, UINT uFlags);

// Dragging an image: one drag at a time. BeginDrag copies image iTrack as
// the drag image, with its hot spot (the image point kept under the
// pointer). DragEnter shows it at x, y of the lock window (relative to the
// window's top-left corner; the screen for a null window) as a popup placed
// exactly there, DragMove moves it, DragLeave hides it, DragShowNolock
// shows or hides it without changing the lock, EndDrag ends the drag.
// SetDragCursorImage adds a second image drawn over the drag image so that
// its hot spot falls on the drag image's hot spot.
BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
BOOL ImageList_DragEnter(HWND hwndLock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragLeave(HWND hwndLock);
void ImageList_EndDrag();
BOOL ImageList_DragShowNolock(BOOL fShow);
BOOL ImageList_SetDragCursorImage(HIMAGELIST himlDrag, int iDrag, int dxHotspot, int dyHotspot);
// The list holding the drag image (owned by the drag), its position in the
// lock window and its hot spot; null when no drag is on.
HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot);
// The popup showing the drag image; null while it is hidden.
HWND ImageList_GetDragWindow();

class CImageList : public CObject
{
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A list of images cx wide from a bitmap resource, crMask transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    // A temporary object for a list it does not own (null for null), good
    // until a few more such calls have been made.
    static CImageList* FromHandle(HIMAGELIST hImageList);

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
    int Replace(int nImage, HICON hIcon)
    {
        return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
    }
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    HICON ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }

    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg,
                UINT nStyle);
    BOOL DrawIndirect(IMAGELISTDRAWPARAMS* pimldp) { return ImageList_DrawIndirect(pimldp); }
    BOOL DrawIndirect(CDC* pDC, int nImage, POINT pt, SIZE sz, POINT ptOrigin,
                      UINT fStyle = ILD_NORMAL, DWORD dwRop = 0x00CC0020 /* SRCCOPY */,
                      COLORREF rgbBack = CLR_DEFAULT, COLORREF rgbFore = CLR_DEFAULT,
                      DWORD fState = ILS_NORMAL, DWORD Frame = 0, COLORREF crEffect = CLR_DEFAULT);

    // Dragging (see ImageList_BeginDrag). The forms taking a window are
    // with the window classes.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot)
    {
        return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
    }
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
    static BOOL DragLeave(CWnd* pWndLock);
    static void EndDrag() { ImageList_EndDrag(); }
    static BOOL DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }
    BOOL SetDragCursorImage(int nDrag, CPoint ptHotSpot)
    {
        return ImageList_SetDragCursorImage(m_hImageList, nDrag, ptHotSpot.x, ptHotSpot.y);
    }
};
