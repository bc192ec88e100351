// The tool bar's customize dialog: a "#32770" window with the available
// buttons (list 201) and the bar's buttons (list 203), run modally for
// TB_CUSTOMIZE. Its own procedure sits under whatever subclasses the
// window while it is made (a WH_CBT hook may), so those see every message
// first and pass on what they leave alone.
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/BarLook.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace ctrl
{
namespace
{

// OnCreate compares class names with this to find the window to take over, and RunToolBarCustomize
// gives up early if the class isn't registered.
constexpr const char* kDialogClass = "#32770";
// The cap ends the TBN_GETBUTTONINFO loop even if the parent keeps answering nonzero. It also
// keeps record indexes at 4095 or below, so they fit the high word that EntryData gives them.
constexpr int kMaxRecords = 4096;
// Item data of separators and of the empty last slot. EntryData's packed values can't equal it,
// because their high word is a record index below 4096.
constexpr LPARAM kSeparatorEntry = -1;

struct Record
{
    TBBUTTON button{};
    CString text;
};

// State of one run. It lives on RunToolBarCustomize's stack, and g_pending and the Dialogs map
// only borrow its address, so the map entry has to go before that function returns; WM_NCDESTROY
// removes it.
struct Customize
{
    HWND bar = nullptr;
    HWND dlg = nullptr;
    // The procedure the window had before CustomizeProc replaced it; messages not handled here are
    // passed on to it.
    WNDPROC classProc = nullptr;
    // Kept in the order the parent supplied them. List entries refer to records by index, so the
    // vector must not be reordered or shortened once Fill has run.
    std::vector<Record> records;
    // Ends the modal loop. The procedure only sets it; RunToolBarCustomize then destroys the
    // window.
    bool done = false;
};

Customize* g_pending = nullptr; // the dialog being made
WindowCreationHook g_previousHook = nullptr;

// Lets CustomizeProc get from a window handle to its state. OnCreate adds the entry and
// WM_NCDESTROY erases it.
std::map<HWND, Customize*>& Dialogs()
{
    static std::map<HWND, Customize*> dialogs;
    return dialogs;
}

// The parent is looked up on each call, and its answer comes back as the result, which the query
// notifications rely on.
LRESULT Notify(Customize& c, UINT code, NMHDR* hdr)
{
    return SendNotify(c.bar, code, hdr, GetParent(c.bar));
}

HWND Item(const Customize& c, int id)
{
    return GetDlgItem(c.dlg, id);
}

// Finds a record by command id, the first match winning. Separators are skipped, since their id
// doesn't identify a button. Gives -1 when the parent offered no such button.
int RecordOf(const Customize& c, int idCommand)
{
    for (size_t i = 0; i < c.records.size(); ++i)
        if (!(c.records[i].button.fsStyle & BTNS_SEP) && c.records[i].button.idCommand == idCommand)
            return static_cast<int>(i);
    return -1;
}

// Packs the image index into the low word and the record index into the high word: image 5 of
// record 3 becomes 0x00030005. A button without a record gets the separator value, so
// RemoveSelected doesn't put it in the available list.
LPARAM EntryData(const TBBUTTON& b, int record)
{
    if ((b.fsStyle & BTNS_SEP) || record < 0) return kSeparatorEntry;
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(b.iBitmap), static_cast<WORD>(record)));
}

// Uses LB_INSERTSTRING because it doesn't sort; the position is significant in both lists. With at
// = -1 the entry goes to the end, so the data is set at the index the list returns.
void AddEntry(HWND list, int at, const CString& text, LPARAM data)
{
    const int i = static_cast<int>(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(at),
                                               reinterpret_cast<LPARAM>(text.GetString())));
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(i), data);
}

// Both lists from the bar as it is now.
void Fill(Customize& c)
{
    // The current list mirrors the bar: entry i is button i, plus one empty slot at the end. The
    // add, remove and move code uses list positions directly as button indexes, so each change
    // must reach both.
    HWND avail = Item(c, IDC_TB_AVAILABLE), cur = Item(c, IDC_TB_CURRENT);
    SendMessage(avail, LB_RESETCONTENT, 0, 0);
    SendMessage(cur, LB_RESETCONTENT, 0, 0);
    std::vector<bool> onBar(c.records.size(), false);
    const int n = static_cast<int>(SendMessage(c.bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
    {
        TBBUTTON b{};
        SendMessage(c.bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        const int rec = (b.fsStyle & BTNS_SEP) ? -1 : RecordOf(c, b.idCommand);
        if (rec >= 0) onBar[static_cast<size_t>(rec)] = true;
        CString text = "Separator";
        if (!(b.fsStyle & BTNS_SEP))
        {
            text = rec >= 0 ? c.records[static_cast<size_t>(rec)].text : CString();
            if (text.IsEmpty())
            {
                // A button with no record, or with an empty record text, shows the bar's own text.
                // The first call passes no buffer and gets just the length; below 256 leaves room
                // for the terminator. Longer text leaves buf empty.
                char buf[256] = {};
                if (SendMessage(c.bar, TB_GETBUTTONTEXT, static_cast<WPARAM>(b.idCommand), 0) < 256)
                    SendMessage(c.bar, TB_GETBUTTONTEXT, static_cast<WPARAM>(b.idCommand),
                                reinterpret_cast<LPARAM>(buf));
                text = buf;
            }
        }
        AddEntry(cur, -1, text, EntryData(b, rec));
    }
    // It has the same data as a separator, so only its position, count - 1, tells it apart. It
    // gives AddSelected a place to append.
    AddEntry(cur, -1, "", kSeparatorEntry); // the empty slot at the end
    // Goes in first and stays at index 0; RemoveSelected counts on that when it looks for an
    // insertion point.
    AddEntry(avail, -1, "Separator", kSeparatorEntry);
    for (size_t i = 0; i < c.records.size(); ++i)
    {
        const TBBUTTON& b = c.records[i].button;
        if ((b.fsStyle & BTNS_SEP) || onBar[i]) continue;
        AddEntry(avail, -1, c.records[i].text, EntryData(b, static_cast<int>(i)));
    }
    SendMessage(avail, LB_SETCURSEL, 0, 0);
    SendMessage(cur, LB_SETCURSEL, 0, 0);
}

int Selected(HWND list)
{
    return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
}

LPARAM DataAt(HWND list, int i)
{
    return SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
}

void Changed(Customize& c)
{
    NMHDR hdr{};
    Notify(c, TBN_TOOLBARCHANGE, &hdr);
}

// Moves the selected available entry onto the bar before the selected
// current entry.
void AddSelected(Customize& c)
{
    HWND avail = Item(c, IDC_TB_AVAILABLE), cur = Item(c, IDC_TB_CURRENT);
    const int from = Selected(avail);
    int at = Selected(cur);
    if (from < 0) return;
    const int count = static_cast<int>(SendMessage(cur, LB_GETCOUNT, 0, 0));
    // Without a valid selection the entry goes before the empty slot, that is, at the end of the
    // bar.
    if (at < 0 || at >= count) at = count - 1;
    const LPARAM data = DataAt(avail, from);
    TBBUTTON b{};
    b.fsStyle = BTNS_SEP;
    CString text = "Separator";
    if (data != kSeparatorEntry)
    {
        // The high word is the record index that EntryData stored.
        const Record& r = c.records[static_cast<size_t>(HIWORD(data))];
        b = r.button;
        text = r.text;
    }
    NMTOOLBAR nm{};
    nm.iItem = at;
    nm.tbButton = b;
    // The parent may refuse by answering zero. It is asked before anything changes, so a refusal
    // leaves bar and lists as they were.
    if (!Notify(c, TBN_QUERYINSERT, &nm.hdr)) return;
    SendMessage(c.bar, TB_INSERTBUTTON, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&b));
    AddEntry(cur, at, text, data);
    // The selection stays on the entry that was selected before, now one further down, so repeated
    // adds land in order. With three buttons and the empty slot 3 selected, the new button takes 3
    // and the slot, now 4, is selected.
    SendMessage(cur, LB_SETCURSEL, static_cast<WPARAM>(at + 1), 0);
    // The separator entry stays in the available list and can be added again; a button leaves it.
    if (data != kSeparatorEntry)
    {
        SendMessage(avail, LB_DELETESTRING, static_cast<WPARAM>(from), 0);
        const int left = static_cast<int>(SendMessage(avail, LB_GETCOUNT, 0, 0));
        // Selects the entry that moved up into the gap, or the new last one: removing index 4 of
        // five leaves four, and min(4, 3) selects 3. The separator remains, so left is at least 1.
        SendMessage(avail, LB_SETCURSEL, static_cast<WPARAM>(std::min(from, left - 1)), 0);
    }
    Changed(c);
}

// Takes the selected current entry off the bar, back to the available list
// in the records' order.
void RemoveSelected(Customize& c)
{
    HWND avail = Item(c, IDC_TB_AVAILABLE), cur = Item(c, IDC_TB_CURRENT);
    const int i = Selected(cur);
    const int count = static_cast<int>(SendMessage(cur, LB_GETCOUNT, 0, 0));
    if (i < 0 || i >= count - 1) return; // nothing, or the empty slot
    TBBUTTON b{};
    // The list position serves as the button index, and the parent gets a copy of the button with
    // the query.
    SendMessage(c.bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    NMTOOLBAR nm{};
    nm.iItem = i;
    nm.tbButton = b;
    if (!Notify(c, TBN_QUERYDELETE, &nm.hdr)) return;
    // Data and text must be read before LB_DELETESTRING below, as they are needed to rebuild the
    // entry in the available list.
    const LPARAM data = DataAt(cur, i);
    CString text;
    {
        const int n = static_cast<int>(SendMessage(cur, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        SendMessage(cur, LB_GETTEXT, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(text.GetBuffer(n + 1)));
        text.ReleaseBuffer(n);
    }
    SendMessage(c.bar, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
    SendMessage(cur, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    // Index i now holds the following entry, or the empty slot if the last button went.
    SendMessage(cur, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    if (data != kSeparatorEntry)
    {
        const int rec = HIWORD(data);
        const int n = static_cast<int>(SendMessage(avail, LB_GETCOUNT, 0, 0));
        int at = n;
        // Starts at 1 to skip the separator entry. The button goes before the first entry with a
        // higher record index: with records 1, 4 and 6 at positions 1 to 3, record 5 goes to 3. If
        // none is higher, it goes to the end.
        for (int k = 1; k < n; ++k)
        {
            const LPARAM d = DataAt(avail, k);
            if (d != kSeparatorEntry && HIWORD(d) > rec)
            {
                at = k;
                break;
            }
        }
        AddEntry(avail, at, text, data);
        SendMessage(avail, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    Changed(c);
}

// Moves the selected button by one place, -1 for up and 1 for down. Neither the source nor the
// target may be the empty slot: with three buttons count is 4, so moving button 2 down gives to =
// 3 and is refused.
void MoveSelected(Customize& c, int by)
{
    HWND cur = Item(c, IDC_TB_CURRENT);
    const int i = Selected(cur);
    const int count = static_cast<int>(SendMessage(cur, LB_GETCOUNT, 0, 0));
    const int to = i + by;
    if (i < 0 || i >= count - 1 || to < 0 || to >= count - 1) return;
    SendMessage(c.bar, TB_MOVEBUTTON, static_cast<WPARAM>(i), static_cast<LPARAM>(to));
    Fill(c);
    // Fill selects the first entry of both lists, so the moved button has to be selected again;
    // otherwise a second click would move a different one.
    SendMessage(cur, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    Changed(c);
}

void DrawEntry(Customize& c, const DRAWITEMSTRUCT& dis)
{
    // An item id of -1 means the list is empty and there is no entry to draw.
    if (dis.itemID == static_cast<UINT>(-1)) return;
    HDC hdc = dis.hDC;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    int cx = 16, cy = 16;
    auto images = reinterpret_cast<HIMAGELIST>(SendMessage(c.bar, TB_GETIMAGELIST, 0, 0));
    if (images) ImageList_GetIconSize(images, &cx, &cy);
    // Three pixels of margin on either side of the image: a 16 pixel image gives a 22 pixel
    // column. The column keeps the window colour even when selected; only the text part is
    // highlighted.
    const int icon = cx + 6;
    RECT iconRect = dis.rcItem;
    iconRect.right = iconRect.left + icon;
    RECT textRect = dis.rcItem;
    textRect.left += icon + 1;
    FillSolid(hdc, iconRect, GetSysColor(COLOR_WINDOW));
    FillSolid(hdc, textRect, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
    const LPARAM data = static_cast<LPARAM>(dis.itemData);
    if (data == kSeparatorEntry)
    {
        RECT line = iconRect;
        InflateRect(&line, -3, -3);
        const int mid = (line.top + line.bottom) / 2;
        // Undoes the horizontal shrink, so the two pixel line spans the whole icon column at mid
        // height.
        DrawThinSeparator(hdc, RECT{line.left - 3, mid - 1, line.right + 3, mid + 1});
    }
    else if (images)
    {
        // The cast to short restores the sign lost in the low word: an image index of -1 is stored
        // as 0xFFFF and reads back as -1, so nothing is drawn.
        const int image = static_cast<short>(LOWORD(data));
        if (image >= 0)
            ImageList_Draw(images, image, hdc, iconRect.left + 3,
                           iconRect.top + (iconRect.bottom - iconRect.top - cy) / 2,
                           ILD_TRANSPARENT);
    }
    const int n = static_cast<int>(SendMessage(dis.hwndItem, LB_GETTEXTLEN, dis.itemID, 0));
    CString text;
    if (n > 0)
    {
        SendMessage(dis.hwndItem, LB_GETTEXT, dis.itemID,
                    reinterpret_cast<LPARAM>(text.GetBuffer(n + 1)));
        text.ReleaseBuffer(n);
    }
    RECT tr = textRect;
    tr.left += 4;
    tr.right -= 2;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    DrawText(hdc, text, text.GetLength(), &tr,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

LRESULT CustomizeProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = Dialogs().find(h);
    // Covers messages that arrive after WM_NCDESTROY has erased the entry.
    if (it == Dialogs().end()) return DefWindowProc(h, msg, wParam, lParam);
    Customize& c = *it->second;
    switch (msg)
    {
    // Sent by RunToolBarCustomize itself once the controls exist, because Fill needs both lists.
    case WM_INITDIALOG:
        Fill(c);
        return TRUE;
    // Owner-drawn lists of fixed height ask for this while they are being created, so
    // CustomizeProc must be in place before MakeControls runs.
    case WM_MEASUREITEM:
    {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlID != IDC_TB_AVAILABLE && mis->CtlID != IDC_TB_CURRENT) break;
        int cx = 16, cy = 16;
        if (auto images = reinterpret_cast<HIMAGELIST>(SendMessage(c.bar, TB_GETIMAGELIST, 0, 0)))
            ImageList_GetIconSize(images, &cx, &cy);
        // Room for the image with its margins or for a text line, whichever is taller; a 16 pixel
        // image asks for at least 22.
        mis->itemHeight = static_cast<UINT>(std::max(cy + 6, MetricsOf(nullptr).height + 4));
        return TRUE;
    }
    case WM_DRAWITEM:
    {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlID != IDC_TB_AVAILABLE && dis->CtlID != IDC_TB_CURRENT) break;
        DrawEntry(c, *dis);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_TB_ADD:
            AddSelected(c);
            return 0;
        case IDC_TB_REMOVE:
            RemoveSelected(c);
            return 0;
        case IDC_TB_MOVEUP:
            MoveSelected(c, -1);
            return 0;
        case IDC_TB_MOVEDOWN:
            MoveSelected(c, 1);
            return 0;
        case IDC_TB_RESET:
        {
            // The dialog doesn't change the bar here. Whatever the parent does to it during
            // TBN_RESET, Fill then reads back into the lists.
            NMHDR hdr{};
            Notify(c, TBN_RESET, &hdr);
            Fill(c);
            Changed(c);
            return 0;
        }
        case IDC_TB_HELP:
        {
            NMHDR hdr{};
            Notify(c, TBN_CUSTHELP, &hdr);
            return 0;
        }
        case IDC_TB_AVAILABLE:
            if (HIWORD(wParam) == LBN_DBLCLK) AddSelected(c);
            return 0;
        case IDC_TB_CURRENT:
            if (HIWORD(wParam) == LBN_DBLCLK) RemoveSelected(c);
            return 0;
        case IDOK:
        case IDCANCEL:
            c.done = true;
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        // The window isn't destroyed here, so that RunToolBarCustomize can enable the owner first.
        c.done = true;
        return 0;
    case WM_NCDESTROY:
    {
        // Stops the modal loop if something else destroys the window.
        c.done = true;
        WNDPROC next = c.classProc;
        Dialogs().erase(it);
        return next ? CallWindowProc(next, h, msg, wParam, lParam)
                    : DefWindowProc(h, msg, wParam, lParam);
    }
    default:
        break;
    }
    return c.classProc ? CallWindowProc(c.classProc, h, msg, wParam, lParam)
                       : DefWindowProc(h, msg, wParam, lParam);
}

// Puts the dialog's own procedure in place before anything else sees the
// new window.
void OnCreate(HWND h, CREATESTRUCT* pcs)
{
    // The earlier hook still sees the new window, and sees it first; a procedure it installs is
    // then saved as classProc and runs below CustomizeProc.
    if (g_previousHook) g_previousHook(h, pcs);
    // Only the first matching window is taken, since dlg is set from then on.
    if (!g_pending || g_pending->dlg) return;
    char cls[16] = {};
    GetClassName(h, cls, sizeof(cls));
    // Other windows may be created while the hook is set, so the class decides which one is the
    // dialog.
    if (std::strcmp(cls, kDialogClass) != 0) return;
    g_pending->dlg = h;
    g_pending->classProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
    Dialogs()[h] = g_pending;
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CustomizeProc));
}

HWND MakeChild(HWND dlg, LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id)
{
    HWND h = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, dlg,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    return h;
}

// Lays out four columns from the left: available list at x 10, add and remove at 220, current list
// at 326, the remaining buttons at 536. The ids are what CustomizeProc switches on in WM_COMMAND.
void MakeControls(HWND dlg, bool hideHelp)
{
    const int m = 10, listW = 200, listH = 220, btnW = 96, btnH = 26;
    // LBS_HASSTRINGS makes an owner-drawn list keep its text, which DrawEntry and RemoveSelected
    // read back. LBS_NOTIFY is needed for the double clicks that add and remove.
    const DWORD list = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                       WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    MakeChild(dlg, WC_STATIC, "A&vailable toolbar buttons:", SS_LEFT, m, m, listW, 18, -1);
    MakeChild(dlg, "ListBox", "", list, m, m + 20, listW, listH, IDC_TB_AVAILABLE);
    const int mid = m + listW + m;
    MakeChild(dlg, WC_BUTTON, "&Add ->", BS_PUSHBUTTON | WS_TABSTOP, mid, m + 80, btnW, btnH,
              IDC_TB_ADD);
    MakeChild(dlg, WC_BUTTON, "<- &Remove", BS_PUSHBUTTON | WS_TABSTOP, mid, m + 80 + btnH + 8,
              btnW, btnH, IDC_TB_REMOVE);
    const int right = mid + btnW + m;
    MakeChild(dlg, WC_STATIC, "&Toolbar buttons:", SS_LEFT, right, m, listW, 18, -1);
    MakeChild(dlg, "ListBox", "", list, right, m + 20, listW, listH, IDC_TB_CURRENT);
    const int col = right + listW + m;
    MakeChild(dlg, WC_BUTTON, "&Close", BS_DEFPUSHBUTTON | WS_TABSTOP, col, m + 20, btnW, btnH,
              IDCANCEL);
    MakeChild(dlg, WC_BUTTON, "R&eset", BS_PUSHBUTTON | WS_TABSTOP, col, m + 20 + (btnH + 8), btnW,
              btnH, IDC_TB_RESET);
    HWND help = MakeChild(dlg, WC_BUTTON, "&Help", BS_PUSHBUTTON | WS_TABSTOP, col,
                          m + 20 + 2 * (btnH + 8), btnW, btnH, IDC_TB_HELP);
    if (hideHelp) ShowWindow(help, SW_HIDE);
    MakeChild(dlg, WC_BUTTON, "Move &Up", BS_PUSHBUTTON | WS_TABSTOP, col, m + 120, btnW, btnH,
              IDC_TB_MOVEUP);
    MakeChild(dlg, WC_BUTTON, "Move &Down", BS_PUSHBUTTON | WS_TABSTOP, col, m + 120 + btnH + 8,
              btnW, btnH, IDC_TB_MOVEDOWN);
}

} // namespace

// Runs the dialog and returns once it is closed. FALSE means it was not shown: class missing, one
// already running, the parent declined, the bar was destroyed, or the window could not be made.
BOOL RunToolBarCustomize(HWND hBar)
{
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, kDialogClass, &wc)) return FALSE;
    static bool running = false;
    if (running) return FALSE; // one customize dialog at a time
    running = true;
    // Clears the flag on every return path below.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{running};
    AfxRegisterListBoxClass();
    RegisterStandardControls();
    Customize c;
    c.bar = hBar;
    NMHDR hdr{};
    Notify(c, TBN_BEGINADJUST, &hdr);
    const LRESULT init = Notify(c, TBN_INITCUSTOMIZE, &hdr);
    // The parent can call the dialog off in its answer; TBN_ENDADJUST still follows, to pair with
    // TBN_BEGINADJUST.
    if (init & TBNRF_ENDCUSTOMIZE)
    {
        Notify(c, TBN_ENDADJUST, &hdr);
        return FALSE;
    }
    for (int i = 0; i < kMaxRecords; ++i)
    {
        char text[256] = {};
        NMTOOLBAR nm{};
        nm.iItem = i;
        nm.pszText = text;
        nm.cchText = sizeof(text);
        // The parent is asked for buttons 0, 1, 2 and so on until it answers zero. Its handler may
        // destroy the bar, hence the check before each call.
        if (!IsWindow(hBar) || !Notify(c, TBN_GETBUTTONINFO, &nm.hdr)) break;
        text[sizeof(text) - 1] = '\0';
        Record r;
        r.button = nm.tbButton;
        // The handler may fill the supplied buffer or point pszText at a string of its own; a null
        // pointer counts as empty text.
        r.text = nm.pszText == text ? CString(text) : CString(nm.pszText ? nm.pszText : "");
        c.records.push_back(r);
    }
    if (!IsWindow(hBar)) return FALSE;

    HWND owner = GetAncestor(hBar, GA_ROOT);
    RECT orect{};
    GetWindowRect(owner, &orect);
    // Must be set before the window is created, because OnCreate runs inside CreateWindowEx and
    // stores the handle and old procedure there.
    g_pending = &c;
    g_previousHook = SetWindowCreationHook(&OnCreate);
    HWND dlg = CreateWindowEx(WS_EX_DLGMODALFRAME, kDialogClass, "Customize Toolbar",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS, orect.left + 40,
                              orect.top + 40, 760, 320, owner, nullptr, nullptr, nullptr);
    // Put back at once, so the hook doesn't run for the child controls made below.
    SetWindowCreationHook(g_previousHook);
    g_previousHook = nullptr;
    g_pending = nullptr;
    // A window that OnCreate didn't take over has no state behind it and is of no use, so it is
    // destroyed too.
    if (!dlg || !c.dlg)
    {
        if (dlg) DestroyWindow(dlg);
        Notify(c, TBN_ENDADJUST, &hdr);
        return FALSE;
    }
    MakeControls(dlg, (init & TBNRF_HIDEHELP) != 0);
    SendMessage(dlg, WM_INITDIALOG, 0, 0);

    // Remembered so that an owner that was already disabled stays disabled afterwards.
    const bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled) EnableWindow(owner, FALSE);
    ShowWindow(dlg, SW_SHOW);
    MSG msg{};
    bool quit = false;
    while (!c.done && IsWindow(dlg))
    {
        // Looks without removing; an empty queue means the loop is about to wait.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && owner)
        {
            // The owner hears that the dialog waits, as for any modal dialog.
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
            // The WM_ENTERIDLE handler may have closed the dialog, and GetMessage would then block
            // with nothing left to wait for.
            if (c.done || !IsWindow(dlg)) break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0))
        {
            // WM_QUIT is meant for the outer loop too. It is posted again with the same exit code
            // after the cleanup.
            quit = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Enabled before the dialog goes, since Windows can't activate a disabled owner and would
    // bring another window to the front.
    if (ownerEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    if (IsWindow(hBar)) Notify(c, TBN_ENDADJUST, &hdr);
    if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
    return TRUE;
}

} // namespace ctrl
