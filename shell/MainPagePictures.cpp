// Drawing and writing the main page's pictures.
#include "shell/MainPagePictures.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/image/ImageCodec.h"
#include "shell/Mirolan2007View.h"
#include "shell/VirtualButton.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace
{

// One row of the caption table: the key that MainPageCaption compares, then the text for "chs",
// "cht" and "eng". The comparison is case-sensitive, so a key must match the name in the area and
// page tables byte for byte, as with the lower-case "product-request total".
struct Caption
{
    const char* pszName;
    const char* pszChs;
    const char* pszCht;
    const char* pszEng;
};

// The captions drawn on the pictures, by the English name of the page or
// command.
const Caption kCaptions[] = {
    {"Basic", "基础资料", "基礎資料", "Basic Data"},
    {"Sale", "销售管理", "銷售管理", "Sales"},
    {"Planning", "生产计划", "生產計劃", "Planning (MRP)"},
    {"Purchase", "采购管理", "採購管理", "Purchase"},
    {"Stock", "仓库管理", "倉庫管理", "Stock"},
    {"Produce", "生产管理", "生產管理", "Production"},
    {"System", "系统管理", "系統管理", "System"},
    {"Setup Stock", "仓库设置", "倉庫設置", "Stocks"},
    {"Setup Department", "部门设置", "部門設置", "Departments"},
    {"Setup Empl Allowment", "员工权限", "員工權限", "Employee Rights"},
    {"Setup WorkProcedure", "工序设置", "工序設置", "Work Procedures"},
    {"Supplier", "供应商", "供應商", "Suppliers"},
    {"Material", "物料", "物料", "Materials"},
    {"Customer", "客户", "客戶", "Customers"},
    {"Produce Plan List", "生产计划", "生產計劃", "Produce Plans"},
    {"Produce Order", "生产订单", "生產訂單", "Produce Orders"},
    {"Take Material", "领料单", "領料單", "Take Material"},
    {"Add Material", "补料单", "補料單", "Add Material"},
    {"Return Material", "退料单", "退料單", "Return Material"},
    {"ProduceFinish Detail", "完工明细", "完工明細", "Finished Work"},
    {"Produce In", "产品入库", "產品入庫", "Produce In"},
    {"Produce Ret", "产品退库", "產品退庫", "Produce Return"},
    {"Purchase Enquire", "采购询价", "採購詢價", "Enquiries"},
    {"Purchase Order", "采购订单", "採購訂單", "Purchase Orders"},
    {"Purchase Return", "采购退货", "採購退貨", "Purchase Returns"},
    {"Purchase Quick", "快速采购", "快速採購", "Quick Purchase"},
    {"Purchase In", "采购入库", "採購入庫", "Purchase In"},
    {"Payment List", "付款单", "付款單", "Payments"},
    {"Purchase Return Out", "退货出库", "退貨出庫", "Return Out"},
    {"Sale Quote", "销售报价", "銷售報價", "Quotes"},
    {"Sale Order", "销售订单", "銷售訂單", "Sale Orders"},
    {"Sale Return", "销售退货", "銷售退貨", "Sale Returns"},
    {"Sale Quick", "快速销售", "快速銷售", "Quick Sale"},
    {"Sale Out", "销售出库", "銷售出庫", "Sale Out"},
    {"Gathering List", "收款单", "收款單", "Gatherings"},
    {"Sale Return In", "退货入库", "退貨入庫", "Return In"},
    {"product-request total", "需求汇总", "需求匯總", "Request Total"},
    {"produce plans from product requests", "需求生成计划", "需求生成計劃", "Plans from Requests"},
    {"Material Request List", "物料需求", "物料需求", "Material Requests"},
    {"Auto Gen Purchase Order", "生成采购单", "生成採購單", "Make Purchase Orders"},
    {"Exchange", "调拨单", "調撥單", "Transfers"},
    {"Stock Check", "盘点单", "盤點單", "Stock Check"},
    {"User Basic Info", "用户信息", "用戶信息", "User Info"},
    {"Setup System Parameter", "系统参数", "系統參數", "System Parameters"},
    {"Change Password", "修改密码", "修改密碼", "Change Password"},
    {"Backup Data", "备份数据", "備份數據", "Backup Data"},
    {"Data Import", "数据导入", "數據導入", "Data Import"},
    {"Restore Data", "恢复数据", "恢復數據", "Restore Data"},
};

// Both GIF painters flood their canvas with this colour before drawing. It must be an exact colour
// of MakePalette, or Nearest would shift it to a neighbour and the empty parts would no longer be
// pure red.
constexpr COLORREF kKey = RGB(255, 0, 0);

// The view size the pictures are drawn for; the page scales them.
constexpr int kViewWidth = 1000;
// With 1000 by 600 the percentages used below come out as whole pixels: 28% of the width is 280,
// 59% is 590, and 79% of the height is 474.
constexpr int kViewHeight = 600;

// Reads the number at the start of the text. strtod stops at the first character that cannot
// belong to it, so "12.5%" gives 12.5, and text without a leading number gives 0.
double Percent(const char* psz)
{
    return std::strtod(psz, nullptr);
}

// A 32-bit top-down drawing surface.
class CCanvas
{
public:
    // Makes a DIB section and keeps it selected in the memory DC, so whatever is drawn through
    // DC() lands in memory at m_pBits. When the section cannot be made, m_pBits stays null, which
    // is what IsValid tests; callers check it before drawing or calling Pixels.
    CCanvas(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // The negative height puts the top row first in memory, the row order in which Pixels
        // copies the bits out.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_dc.CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &bmi, 0, &m_pBits, nullptr, 0);
        m_hOld = static_cast<HBITMAP>(::SelectObject(m_dc.GetSafeHdc(), m_hBitmap));
    }
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // in a DC. The DC itself goes afterwards, with the member m_dc.
    ~CCanvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        ::DeleteObject(m_hBitmap);
    }
    // A copy would hold the same bitmap handle and delete it a second time.
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    CDC& DC() { return m_dc; }
    BOOL IsValid() const { return m_pBits != nullptr; }
    // Copies the drawing out as opaque pixels. GdiFlush comes first because GDI may batch its
    // calls, and the bits read directly could otherwise lack the last strokes. Rows of 32-bit
    // pixels have no padding, so one flat loop covers the picture. The top byte is set to FF
    // because plain GDI drawing does not maintain an alpha value there.
    ImagePixels Pixels()
    {
        ::GdiFlush();
        ImagePixels image;
        image.Allocate(m_cx, m_cy);
        const auto* pSource = static_cast<const std::uint32_t*>(m_pBits);
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = pSource[i] | 0xFF000000u;
        return image;
    }

private:
    int m_cx;
    int m_cy;
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOld = nullptr;
    void* m_pBits = nullptr;
};

// The face of the areas' captions and the pages' titles: the interface's
// own sans, as in every other window.
const char* const kCaptionFace = "微软雅黑";
// No caption is drawn smaller, nor larger.
constexpr int kSmallestCaptionPoints = 6;
constexpr int kLargestCaptionPoints = 10;

} // namespace

// Splits at blanks and line feeds and drops a word as soon as one of its bytes has the high bit
// set, as the bytes of Chinese characters in UTF-8 do. "Planning (MRP)" gives "Planning" and
// "(MRP)"; a purely Chinese caption gives an empty list, so FitMainPageCaption then judges it by
// height alone.
std::vector<CString> CaptionWords(const CString& strCaption)
{
    std::vector<CString> words;
    CString strWord;
    // The loop runs one step past the end and reads a blank there, which flushes the last word
    // without a second copy of the test below.
    for (int i = 0; i <= strCaption.GetLength(); ++i)
    {
        const char ch = i < strCaption.GetLength() ? strCaption[i] : ' ';
        if (ch == ' ' || ch == '\n')
        {
            const bool bLatin = std::none_of(strWord.GetString(),
                                             strWord.GetString() + strWord.GetLength(),
                                             [](char c) { return (c & 0x80) != 0; });
            // none_of is true for an empty range, so the empty words between two blanks need their
            // own test.
            if (!strWord.IsEmpty() && bLatin) words.push_back(strWord);
            strWord.Empty();
        }
        else
            strWord += ch;
    }
    return words;
}

CRect MainPageCaptionRect(const CRect& rcArea)
{
    CRect rc = rcArea;
    rc.DeflateRect(4, 4);
    return rc;
}

// Tries sizes downwards, one point at a time, and returns the first that fits. The smallest size
// is returned without being measured, so a result of 6 does not prove that the caption fits. A
// starting size of 6 or less comes back unchanged.
int FitMainPageCaption(CDC& dc, const CRect& rcText, const CString& strCaption, int nPointSize)
{
    int nSize = nPointSize;
    for (; nSize > kSmallestCaptionPoints; --nSize)
    {
        CFont font;
        // CreatePointFont takes tenths of a point, hence the factor 10.
        font.CreatePointFont(nSize * 10, kCaptionFace, &dc);
        CFont* pOld = dc.SelectObject(&font);
        int nWidest = 0;
        // The height test below cannot catch a single word that is too wide: it still measures as
        // one line. The widest unbreakable word is therefore compared with the width separately.
        for (const CString& strWord : CaptionWords(strCaption))
            nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(strWord).cx));
        CRect rcCalc = rcText;
        dc.DrawText(strCaption, &rcCalc, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
        // The font is local to this pass and must leave the DC before it is destroyed.
        dc.SelectObject(pOld);
        if (nWidest <= rcText.Width() && rcCalc.Height() <= rcText.Height()) break;
    }
    return nSize;
}

namespace
{

// Draws one area: a rounded button with its caption, centred, at the one
// size of every caption of the page.
void DrawArea(CDC& dc, const CRect& rc, const CString& strCaption, int nPointSize)
{
    CBrush brush;
    brush.CreateSolidBrush(kMainPageAreaFace);
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    CBrush* pOldBrush = dc.SelectObject(&brush);
    CPen* pOldPen = dc.SelectObject(&pen);
    // The outline is centred on the edge of the shape, so a 2-pixel pen needs this one-pixel inset
    // to stay within rc. The corners outside the rounding keep what was painted before: the key
    // colour on the strip, white on a page.
    dc.RoundRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1, 12, 12);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    CRect rcText = MainPageCaptionRect(rc);
    CFont font;
    font.CreatePointFont(nPointSize * 10, kCaptionFace, &dc);
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    // DrawText centres vertically for single lines only, so the wrapped text is measured first and
    // its top moved down by half the spare height. Text 24 pixels high in a 40-pixel rectangle
    // starts 8 pixels lower. Both calls need the same font and break flags, or the measured height
    // would not match the drawn one.
    CRect rcCalc = rcText;
    dc.DrawText(strCaption, &rcCalc, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    rcText.top += (rcText.Height() - rcCalc.Height()) / 2;
    dc.DrawText(strCaption, &rcText, DT_CENTER | DT_WORDBREAK);
    dc.SelectObject(pOldFont);
}

// A 256-colour palette: the 6x6x6 cube (pure red among its colours) and
// 40 greys.
std::vector<GifColorType> MakePalette()
{
    // The cube gives 216 colours in steps of 51, at index r * 36 + g * 6 + b, and the greys 6, 12,
    // ... 240 fill the rest. Pure red is index 180, and the area face (0, 102, 153) is index 15.
    // Both are exact, as are the page's border and title colours, so flat parts keep their colour
    // and blended edge pixels are rounded.
    std::vector<GifColorType> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({static_cast<GifByteType>(r * 51),
                                   static_cast<GifByteType>(g * 51),
                                   static_cast<GifByteType>(b * 51)});
    for (int i = 0; i < 40; ++i)
    {
        const auto v = static_cast<GifByteType>(6 + i * 6);
        palette.push_back({v, v, v});
    }
    return palette;
}

// Finds the entry with the smallest squared distance in red, green and blue. On a tie the lower
// index wins, so a grey that is also in the cube, such as 102, resolves to the cube's entry. lBest
// is -1 until the first entry has been measured.
int Nearest(const std::vector<GifColorType>& palette, BYTE r, BYTE g, BYTE b)
{
    int nBest = 0;
    long lBest = -1;
    for (size_t i = 0; i < palette.size(); ++i)
    {
        const long dr = palette[i].Red - r;
        const long dg = palette[i].Green - g;
        const long db = palette[i].Blue - b;
        const long d = dr * dr + dg * dg + db * db;
        if (lBest < 0 || d < lBest)
        {
            lBest = d;
            nBest = static_cast<int>(i);
        }
    }
    return nBest;
}

// Writes one opaque frame with a global colour map, row by row. The first failing giflib call
// clears bOk, which skips the remaining rows, but the map is still freed and the file still
// closed. No transparent index is stored; the empty parts are ordinary red pixels.
BOOL WriteGif(const ImagePixels& image, const CString& strPath, CString* pError)
{
    std::vector<GifColorType> palette = MakePalette();
    int nError = 0;
    // The false argument means that an existing file is overwritten, not refused.
    GifFileType* pGif = EGifOpenFileName(strPath.GetString(), false, &nError);
    if (!pGif)
    {
        if (pError) pError->Format("Cannot create %s", strPath.GetString());
        return FALSE;
    }
    // giflib wants a power of two as the number of colours, which is why MakePalette fills up
    // exactly 256. The screen descriptor takes its own copy of the map, so this one is freed
    // below.
    ColorMapObject* pMap = GifMakeMapObject(256, palette.data());
    BOOL bOk = EGifPutScreenDesc(pGif, image.width, image.height, 8, 0, pMap) == GIF_OK &&
               EGifPutImageDesc(pGif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    std::vector<GifByteType> row(static_cast<size_t>(image.width));
    // The pictures use few colours: each is looked up once.
    std::unordered_map<std::uint32_t, GifByteType> nearest;
    for (int y = 0; bOk && y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const std::uint32_t px = image.At(x, y);
            auto it = nearest.find(px);
            if (it == nearest.end())
            {
                BYTE a, r, g, b;
                SplitPixel(px, a, r, g, b);
                it = nearest.emplace(px, static_cast<GifByteType>(Nearest(palette, r, g, b))).first;
            }
            row[static_cast<size_t>(x)] = it->second;
        }
        bOk = EGifPutLine(pGif, row.data(), image.width) == GIF_OK;
    }
    GifFreeMapObject(pMap);
    // Closing flushes the file and can fail by itself, so its result counts too. It also comes
    // before the removal, so that the partial file is no longer held open.
    if (EGifCloseFile(pGif, &nError) != GIF_OK) bOk = FALSE;
    if (!bOk)
    {
        RemovePartialImageFile(strPath.GetString());
        if (pError) pError->Format("Cannot write %s", strPath.GetString());
    }
    return bOk;
}

// Paints a 160 by 160 tile in 40 bands of 4 rows, each with one blue tint.
BOOL DrawBackground(const CString& strPath, CString* pError)
{
    CCanvas canvas(160, 160);
    if (!canvas.IsValid()) return FALSE;
    CDC& dc = canvas.DC();
    // Light at the middle and darker at both edges, so the copies meet
    // without a seam.
    for (int y = 0; y < 160; y += 4)
    {
        // The distance of the band's middle from row 80 darkens it by up to 19. For y = 0 and y =
        // 156 the distance is 78, so v = 246 - 19 = 227 and the colour is (203, 219, 255); for y =
        // 76 and y = 80 it is 2, so v stays 246. Equal first and last bands are what hides the
        // join.
        const int v = 246 - (std::abs(y + 2 - 80) * 20) / 80;
        CRect rc(0, y, 160, y + 4);
        dc.FillSolidRect(&rc, RGB(v - 24, v - 8, 255));
    }
    return WriteJpegFile(canvas.Pixels(), 90, strPath.GetString(), pError);
}

// Floods a 280 by 600 canvas with the key colour and draws the areas over it, so the gaps between
// the buttons stay red. nPointSize comes from MainPageCaptionPoints, which has measured these same
// rectangles.
BOOL DrawLevel1(const CString& strPath, const char* pszLanguage, int nPointSize, CString* pError)
{
    // The strip covers 28% of the view's width and all its height.
    const int cx = kViewWidth * 28 / 100;
    const int cy = kViewHeight;
    CCanvas canvas(cx, cy);
    if (!canvas.IsValid()) return FALSE;
    CDC& dc = canvas.DC();
    CRect rcAll(0, 0, cx, cy);
    dc.FillSolidRect(&rcAll, kKey);
    int nCount = 0;
    const MainPageArea* pAreas = GetLevel1Areas(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        const MainPageArea& area = pAreas[i];
        DrawArea(dc, MainPageAreaInPicture(area, MainPageLevel::Strip),
                 MainPageCaption(area.pszCaption, pszLanguage), nPointSize);
    }
    return WriteGif(canvas.Pixels(), strPath, pError);
}

// Paints in layers on a 590 by 474 canvas: the key colour, a white rounded panel that leaves red
// at the four corners, the title, then the areas. The title is right-aligned in the strip from 30
// to 6 pixels above the bottom, at a fixed 12 points that takes no part in the caption fitting.
BOOL DrawLevel2(const MainPagePage& page, const CString& strPath, const char* pszLanguage,
                int nPointSize, CString* pError)
{
    // The page covers (35%, 10%) to (94%, 89%) of the view.
    const int cx = kViewWidth * 59 / 100;
    const int cy = kViewHeight * 79 / 100;
    CCanvas canvas(cx, cy);
    if (!canvas.IsValid()) return FALSE;
    CDC& dc = canvas.DC();
    CRect rcAll(0, 0, cx, cy);
    dc.FillSolidRect(&rcAll, kKey);
    CBrush brush;
    brush.CreateSolidBrush(RGB(255, 255, 255));
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(153, 153, 204));
    CBrush* pOldBrush = dc.SelectObject(&brush);
    CPen* pOldPen = dc.SelectObject(&pen);
    dc.RoundRect(0, 0, cx, cy, 24, 24);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    CFont font;
    font.CreatePointFont(120, kCaptionFace, &dc);
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(51, 51, 102));
    CRect rcTitle(12, cy - 30, cx - 12, cy - 6);
    dc.DrawText(MainPageCaption(page.pszCaption, pszLanguage), &rcTitle, DT_RIGHT | DT_SINGLELINE);
    dc.SelectObject(pOldFont);
    for (int i = 0; i < page.nAreas; ++i)
    {
        const MainPageArea& area = page.pAreas[i];
        DrawArea(dc, MainPageAreaInPicture(area, MainPageLevel::Page),
                 MainPageCaption(area.pszCaption, pszLanguage), nPointSize);
    }
    return WriteGif(canvas.Pixels(), strPath, pError);
}

} // namespace

// Converts percentages of the whole view into pixels of one picture: subtract the picture's
// origin, divide by its share of the view, multiply by its size. On a page, a left of 64.5 gives
// (64.5 - 35) / 59 * 590 = 295. Widths and heights are lengths, so no origin is subtracted. The
// sizes computed here must stay equal to the canvas sizes in DrawLevel1 and DrawLevel2, or the
// buttons would be drawn off their hot areas.
CRect MainPageAreaInPicture(const MainPageArea& area, MainPageLevel level)
{
    // The strip covers (0%, 0%) to (28%, 100%) of the view, a page (35%,
    // 10%) to (94%, 89%).
    const bool bPage = level == MainPageLevel::Page;
    const double x0 = bPage ? 35.0 : 0.0, y0 = bPage ? 10.0 : 0.0;
    const double xw = bPage ? 59.0 : 28.0, yh = bPage ? 79.0 : 100.0;
    const int cx = kViewWidth * static_cast<int>(xw) / 100;
    const int cy = kViewHeight * static_cast<int>(yh) / 100;
    const double l = (Percent(area.pszLeft) - x0) / xw * cx;
    const double t = (Percent(area.pszTop) - y0) / yh * cy;
    const double w = Percent(area.pszWidth) / xw * cx;
    const double h = Percent(area.pszHeight) / yh * cy;
    // The same rectangle the page frames and hits, clear of the border.
    return KeepAreaInPanel(CRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(l + w),
                                 static_cast<int>(t + h)),
                           CRect(0, 0, cx, cy));
}

// Each fit starts from the size the previous one returned, so the size can fall but not rise. If
// one caption needs 8 points, the later ones are tried from 8 down, and the final value suits the
// earlier ones as well.
int MainPageCaptionPoints(CDC& dc, const char* pszLanguage)
{
    // The size every caption of the strip and the pages fits at.
    int nPoints = kLargestCaptionPoints;
    int nCount = 0;
    const MainPageArea* pStrip = GetLevel1Areas(nCount);
    for (int i = 0; i < nCount; ++i)
        nPoints = FitMainPageCaption(
            dc, MainPageCaptionRect(MainPageAreaInPicture(pStrip[i], MainPageLevel::Strip)),
            MainPageCaption(pStrip[i].pszCaption, pszLanguage), nPoints);
    int nPages = 0;
    const MainPagePage* pPages = GetLevel2Pages(nPages);
    for (int i = 0; i < nPages; ++i)
        for (int k = 0; k < pPages[i].nAreas; ++k)
            nPoints = FitMainPageCaption(
                dc,
                MainPageCaptionRect(MainPageAreaInPicture(pPages[i].pAreas[k], MainPageLevel::Page)),
                MainPageCaption(pPages[i].pAreas[k].pszCaption, pszLanguage), nPoints);
    return nPoints;
}

// Looks the name up from the top of the table. A language other than "chs" and "cht" gets the
// English text, and a name without a row is returned as it is, so it still appears on the picture.
CString MainPageCaption(const char* pszName, const char* pszLanguage)
{
    for (const Caption& caption : kCaptions)
    {
        if (std::strcmp(caption.pszName, pszName) != 0) continue;
        if (std::strcmp(pszLanguage, "chs") == 0) return caption.pszChs;
        if (std::strcmp(pszLanguage, "cht") == 0) return caption.pszCht;
        return caption.pszEng;
    }
    return pszName;
}

// Stops at the first picture that fails; those already written stay in the folder. A UI folder
// that already exists is not an error, and its pictures are replaced.
BOOL WriteMainPagePictures(const CString& strLangFolder, const char* pszLanguage, CString* pError)
{
    const CString strFolder = strLangFolder + "UI/";
    std::error_code ec;
    std::filesystem::create_directories(strFolder.GetString(), ec);
    if (ec)
    {
        if (pError) pError->Format("Cannot create %s", strFolder.GetString());
        return FALSE;
    }
    if (!DrawBackground(strFolder + "Background.jpg", pError)) return FALSE;
    // Measuring needs a DC but no surface to speak of, so one pixel will do. The size is settled
    // here, before the first caption is drawn, because the strip and the pages share it.
    CCanvas measure(1, 1);
    if (!measure.IsValid()) return FALSE;
    const int nPointSize = MainPageCaptionPoints(measure.DC(), pszLanguage);
    if (!DrawLevel1(strFolder + "Level1_Main.gif", pszLanguage, nPointSize, pError)) return FALSE;
    int nPages = 0;
    const MainPagePage* pPages = GetLevel2Pages(nPages);
    for (int i = 0; i < nPages; ++i)
    {
        // The page's file name after "UI/".
        const CString strName = CString(pPages[i].pszPicture).Mid(3);
        if (!DrawLevel2(pPages[i], strFolder + strName, pszLanguage, nPointSize, pError))
            return FALSE;
    }
    return TRUE;
}
