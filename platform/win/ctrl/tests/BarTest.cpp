// The bar controls' test fixture.
#include "BarTest.h"
#include "WindowClassName.h"

#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WinStyles.h"

#include <map>

namespace
{

// Puts a logging window procedure in front of the test parent's own, and supplies builders for
// controls, images and buttons. Window procedures are plain functions, so the current fixture
// reaches this one through file-level pointers to its members, set by the constructor; only one
// fixture can be in use at a time. A notification is turned into text, logged, then offered to the
// test's answer. Messages not handled here go on to the earlier procedure. Tests collect the log
// with Notes(), which empties it.
BarTest* g_bars = nullptr;
WNDPROC g_parentProc = nullptr;
Log g_notes;
// Points at the fixture's member rather than holding a copy, so a test can replace its answer at
// any moment and the next notification uses it.
std::function<LRESULT(NMHDR*)>* g_answer = nullptr;
std::function<void(HWND)>* g_onIdle = nullptr;
bool* g_logCustomDraw = nullptr;
COLORREF* g_ownerDrawColor = nullptr;
std::function<void(const DRAWITEMSTRUCT&)>* g_drawItem = nullptr;

const std::map<UINT, std::string>& CodeNames()
{
    static const std::map<UINT, std::string> names = {
        {NM_CUSTOMDRAW, "NM_CUSTOMDRAW"},
        {NM_RELEASEDCAPTURE, "NM_RELEASEDCAPTURE"},
        {TBN_GETBUTTONINFO, "TBN_GETBUTTONINFO"},
        {TBN_BEGINADJUST, "TBN_BEGINADJUST"},
        {TBN_ENDADJUST, "TBN_ENDADJUST"},
        {TBN_RESET, "TBN_RESET"},
        {TBN_QUERYINSERT, "TBN_QUERYINSERT"},
        {TBN_QUERYDELETE, "TBN_QUERYDELETE"},
        {TBN_TOOLBARCHANGE, "TBN_TOOLBARCHANGE"},
        {TBN_CUSTHELP, "TBN_CUSTHELP"},
        {TBN_DROPDOWN, "TBN_DROPDOWN"},
        {TBN_HOTITEMCHANGE, "TBN_HOTITEMCHANGE"},
        {TBN_GETINFOTIP, "TBN_GETINFOTIP"},
        {TBN_INITCUSTOMIZE, "TBN_INITCUSTOMIZE"},
        {RBN_HEIGHTCHANGE, "RBN_HEIGHTCHANGE"},
        {RBN_LAYOUTCHANGED, "RBN_LAYOUTCHANGED"},
        {RBN_BEGINDRAG, "RBN_BEGINDRAG"},
        {RBN_ENDDRAG, "RBN_ENDDRAG"},
        {RBN_DELETINGBAND, "RBN_DELETINGBAND"},
        {RBN_DELETEDBAND, "RBN_DELETEDBAND"},
        {RBN_CHILDSIZE, "RBN_CHILDSIZE"},
        {RBN_CHEVRONPUSHED, "RBN_CHEVRONPUSHED"},
        {SBN_SIMPLEMODECHANGE, "SBN_SIMPLEMODECHANGE"},
        {TTN_NEEDTEXT, "TTN_NEEDTEXT"},
        {TTN_SHOW, "TTN_SHOW"},
        {TTN_POP, "TTN_POP"}};
    return names;
}

std::string StageName(DWORD stage)
{
    // Compares the whole value, item bit included. A stage not listed shows as its number:
    // CDDS_ITEMPREERASE, 0x10003, would be "65539".
    switch (stage)
    {
    case CDDS_PREERASE:
        return "PREERASE";
    case CDDS_POSTERASE:
        return "POSTERASE";
    case CDDS_PREPAINT:
        return "PREPAINT";
    case CDDS_POSTPAINT:
        return "POSTPAINT";
    case CDDS_ITEMPREPAINT:
        return "ITEMPREPAINT";
    case CDDS_ITEMPOSTPAINT:
        return "ITEMPOSTPAINT";
    default:
        return std::to_string(stage);
    }
}

LRESULT BarParentProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_NOTIFY:
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        const bool draw = hdr->code == NM_CUSTOMDRAW;
        // Logged before the answer runs, so the entry shows the values as sent, and notifications
        // caused by the answer itself come after it.
        if (!draw || *g_logCustomDraw) g_notes.push_back(BarTest::Describe(hdr));
        // -1 stands for "no answer", so a test cannot use it as a real result.
        LRESULT r = -1;
        if (*g_answer) r = (*g_answer)(hdr);
        if (r != -1) return r;
        // TRUE lets the customize sequence insert and delete buttons when a test has no opinion; 0
        // would refuse them.
        return hdr->code == TBN_QUERYINSERT || hdr->code == TBN_QUERYDELETE ? TRUE : 0;
    }
    case WM_COMMAND:
    {
        // lParam is the control that sent the command. Commands from other classes leave the
        // switch and reach the earlier procedure, so they do not enter this log.
        const std::string cls = ClassOf(reinterpret_cast<HWND>(lParam));
        if (cls != TOOLBARCLASSNAME) break;
        g_notes.push_back("COMMAND " + std::to_string(LOWORD(wParam)));
        return 0;
    }
    case WM_DRAWITEM:
    {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Owner-drawn controls of other classes also go to the earlier procedure.
        if (ClassOf(dis->hwndItem) != STATUSCLASSNAME) break;
        g_notes.push_back("DRAWITEM " + std::to_string(dis->CtlID) + " part " +
                          std::to_string(dis->itemID) + " data " + std::to_string(dis->itemData));
        if (*g_drawItem)
            (*g_drawItem)(*dis);
        else
            FillSolid(dis->hDC, dis->rcItem, *g_ownerDrawColor);
        return TRUE;
    }
    case WM_ENTERIDLE:
        if (*g_onIdle)
        {
            // The function is copied and the member cleared before the call. It may start another
            // modal loop, which would send WM_ENTERIDLE again and otherwise run it twice, and it
            // may set a new m_onIdle without having it wiped afterwards.
            auto run = *g_onIdle;
            *g_onIdle = nullptr;
            run(reinterpret_cast<HWND>(lParam));
        }
        return 0;
    default:
        break;
    }
    return CallWindowProc(g_parentProc, h, msg, wParam, lParam);
}

} // namespace

std::string BarTest::Describe(const NMHDR* hdr)
{
    auto it = CodeNames().find(hdr->code);
    // Notification codes are negative numbers held in an unsigned field. The cast keeps an
    // unlisted one readable: NM_CLICK shows as -2 and not 4294967294.
    std::string s =
        std::to_string(hdr->idFrom) + " " +
        (it == CodeNames().end() ? std::to_string(static_cast<int>(hdr->code)) : it->second);
    switch (hdr->code)
    {
    case NM_CUSTOMDRAW:
    {
        const auto* cd = reinterpret_cast<const NMCUSTOMDRAW*>(hdr);
        s += " " + StageName(cd->dwDrawStage);
        // dwItemSpec identifies an item only in the item stages, which carry the CDDS_ITEM bit.
        if (cd->dwDrawStage & CDDS_ITEM) s += " " + std::to_string(cd->dwItemSpec);
        break;
    }
    case TBN_HOTITEMCHANGE:
    {
        const auto* nm = reinterpret_cast<const NMTBHOTITEM*>(hdr);
        char flags[16];
        // At most "0x", eight digits and the terminator, 11 characters, so 16 are enough.
        std::snprintf(flags, sizeof(flags), "0x%x", static_cast<unsigned>(nm->dwFlags));
        s += " " + std::to_string(nm->idOld) + "->" + std::to_string(nm->idNew) + " " + flags;
        break;
    }
    case TBN_DROPDOWN:
    case TBN_GETBUTTONINFO:
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE:
        // These four share the NMTOOLBAR layout. For a drop-down the number is the command, as in
        // "7 TBN_DROPDOWN 102".
        s += " " + std::to_string(reinterpret_cast<const NMTOOLBAR*>(hdr)->iItem);
        break;
    case TBN_GETINFOTIP:
        s += " " + std::to_string(reinterpret_cast<const NMTBGETINFOTIP*>(hdr)->iItem);
        break;
    case RBN_CHILDSIZE:
        s += " band " + std::to_string(reinterpret_cast<const NMREBARCHILDSIZE*>(hdr)->uBand);
        break;
    case RBN_CHEVRONPUSHED:
    {
        const auto* nm = reinterpret_cast<const NMREBARCHEVRON*>(hdr);
        s += " band " + std::to_string(nm->uBand) + " nm " + std::to_string(nm->lParamNM);
        break;
    }
    case RBN_BEGINDRAG:
    case RBN_ENDDRAG:
    case RBN_DELETINGBAND:
    case RBN_DELETEDBAND:
        // uBand is the band's position at that moment, not its wID, so it changes as bands are
        // moved or deleted.
        s += " band " + std::to_string(reinterpret_cast<const NMREBAR*>(hdr)->uBand);
        break;
    default:
        break;
    }
    return s;
}

BarTest::BarTest()
{
    g_bars = this;
    // The log outlives a fixture, so entries left by the test before are dropped here.
    g_notes.clear();
    g_answer = &m_answer;
    g_onIdle = &m_onIdle;
    g_logCustomDraw = &m_logCustomDraw;
    g_ownerDrawColor = &m_ownerDrawColor;
    g_drawItem = &m_drawItem;
    AfxRegisterBarControls();
    // Done after the pointers are set, because the new procedure follows them without checking.
    // The procedure it replaces is kept for the messages passed on.
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BarParentProc)));
}

BarTest::~BarTest()
{
    g_bars = nullptr;
}

HWND BarTest::MakeBar(LPCSTR cls, DWORD style, int id, int x, int y, int cx, int cy)
{
    // For a child window the menu argument carries the control's id, which comes back as idFrom
    // and starts each log entry.
    HWND h = CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_parent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // Lets the first layout and painting finish. What they log stays in the log until Notes() is
    // called.
    RunUntilIdle();
    return h;
}

void BarTest::RegisterDialogStandIn()
{
    WNDCLASS wc{};
    // A class can be registered only once, and several tests in one process may ask for it.
    if (GetClassInfo(nullptr, "#32770", &wc)) return;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "#32770";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_3DFACE + 1));
    RegisterClass(&wc);
}

COLORREF BarTest::ImageColor(int i)
{
    static const COLORREF colors[] = {RGB(220, 40, 40),  RGB(40, 160, 60),  RGB(40, 90, 210),
                                      RGB(230, 150, 20), RGB(140, 60, 180), RGB(20, 160, 170),
                                      RGB(120, 120, 30), RGB(200, 60, 140)};
    // Wraps after eight colours, so image 8 looks like image 0.
    return colors[static_cast<size_t>(i) % (sizeof(colors) / sizeof(colors[0]))];
}

HIMAGELIST BarTest::MakeImages(int n, int px)
{
    HIMAGELIST list = ImageList_Create(px, px, ILC_COLOR24 | ILC_MASK, n, 1);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, px * n, px);
    HGDIOBJ old = SelectObject(mem, bmp);
    FillSolid(mem, RECT{0, 0, px * n, px}, RGB(255, 0, 255));
    for (int i = 0; i < n; ++i)
    {
        const int x = i * px;
        // With px 24, image 1 starts at x 24: its square covers 26 to 46 across and 2 to 22 down,
        // and the white centre 32 to 40 across and 8 to 16 down. The two-pixel margin stays
        // magenta.
        FillSolid(mem, RECT{x + 2, 2, x + px - 2, px - 2}, ImageColor(i));
        FillSolid(mem, RECT{x + px / 3, px / 3, x + px - px / 3, px - px / 3}, RGB(255, 255, 255));
    }
    // The bitmap must be out of the device context before the image list reads it.
    SelectObject(mem, old);
    ImageList_AddMasked(list, bmp, RGB(255, 0, 255));
    // The list keeps its own copy of the pixels, so the bitmap can go. The list itself belongs to
    // the caller, who must destroy it.
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return list;
}

std::vector<TBBUTTON> BarTest::Buttons(int n, int first, BYTE style)
{
    std::vector<TBBUTTON> out;
    for (int i = 0; i < n; ++i)
    {
        TBBUTTON b{};
        // Images count from 0 whatever the first command is: Buttons(3, 101) gives commands 101 to
        // 103 with images 0 to 2.
        b.iBitmap = i;
        b.idCommand = first + i;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = style;
        // -1 means no text; 0 would refer to the first string added to the tool bar.
        b.iString = -1;
        out.push_back(b);
    }
    return out;
}

Log BarTest::Notes()
{
    // Pending messages run first, so notifications they cause are part of the result.
    RunUntilIdle();
    Log out;
    // The swap returns the entries and leaves the log empty in one step, so a second call gives
    // only what came later.
    out.swap(g_notes);
    return out;
}
