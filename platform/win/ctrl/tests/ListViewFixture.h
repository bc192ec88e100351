// A fixture for the list view and header tests: a parent window that
// writes what its children tell it as lines such as
// "list:7 LVN_ITEMCHANGED item=2 old=0 new=3" or "header:0 HDN_ITEMCLICK
// item=1", and helpers that fill lists and click their items.
#pragma once

#include "WinTestSupport.h"

#include "platform/win/ctrl/ListView.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/WindowManager.h"

#include <cstdio>
#include <string>
#include <vector>

using Notes = std::vector<std::string>;

// Messages from the controls reach the parent's handler, which turns them into lines in m_notes; a
// test acts through the helpers and compares what TakeNotes returns. The two hooks let a test
// answer notifications or draw items itself.
class ListViewFixture : public WinTest
{
public:
    ListViewFixture()
    {
        InstallWindowDrawing();
        AfxRegisterListViewClass();
        m_parent = Make("parent", WS_POPUP | WS_VISIBLE, 20, 20, 640, 480);
        On("parent",
           [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
           {
               // The result of OnNotify goes back to the sender, so a test's hook can decide the
               // answer to a notification.
               if (msg == WM_NOTIFY) return OnNotify(reinterpret_cast<NMHDR*>(lParam));
               if (msg == WM_CONTEXTMENU)
               {
                   m_notes.push_back("CONTEXTMENU");
                   return 0;
               }
               if (msg == WM_DRAWITEM)
               {
                   auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                   if (m_onDraw) m_onDraw(*dis);
                   // Off unless a test asks for it, because repaints would otherwise mix their
                   // lines with the notifications.
                   if (m_logDraw)
                       m_notes.push_back("DRAWITEM type=" + std::to_string(dis->CtlType) +
                                         " item=" + std::to_string(dis->itemID));
                   return TRUE;
               }
               return std::nullopt;
           });
    }
    // The handler uses this object's notes and hooks, so the windows must be gone before those
    // members are destroyed.
    ~ListViewFixture() override { ShutdownWindows(); }

    // The id is passed as the menu argument of a child window and appears in the notes, as in
    // "list:7". Running until idle lets the work that creation causes finish before the test goes
    // on.
    HWND List(DWORD style, int cx = 300, int cy = 200, int id = 7, int x = 10, int y = 10)
    {
        HWND h = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy,
                                m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                nullptr, nullptr);
        EXPECT_TRUE(h);
        RunUntilIdle();
        return h;
    }
    static void Columns(HWND h, std::initializer_list<std::pair<const char*, int>> columns)
    {
        int i = 0;
        for (const auto& [text, width] : columns)
        {
            LVCOLUMN lvc{};
            // The zeroed fmt field is sent along with the text and width, which makes the columns
            // left-aligned.
            lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            lvc.pszText = const_cast<char*>(text);
            lvc.cx = width;
            SendMessage(h, LVM_INSERTCOLUMN, static_cast<WPARAM>(i++),
                        reinterpret_cast<LPARAM>(&lvc));
        }
    }
    // Inserts at the end (or where the sort style puts it); returns the index.
    static int Add(HWND h, const char* text, LPARAM data = 0, int image = 0)
    {
        LVITEM lvi{};
        lvi.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        // The current count is the index just past the last item: with three items the new one
        // asks for 3.
        lvi.iItem = static_cast<int>(SendMessage(h, LVM_GETITEMCOUNT, 0, 0));
        lvi.pszText = const_cast<char*>(text);
        lvi.lParam = data;
        lvi.iImage = image;
        return static_cast<int>(SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&lvi)));
    }
    static void SetText(HWND h, int item, int sub, const char* text)
    {
        LVITEM lvi{};
        lvi.iSubItem = sub;
        lvi.pszText = const_cast<char*>(text);
        SendMessage(h, LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
    }
    // A text longer than 255 bytes is cut to fit the buffer. Subitem 0 is the item's own label.
    static std::string Text(HWND h, int item, int sub = 0)
    {
        char buf[256] = {};
        LVITEM lvi{};
        lvi.iSubItem = sub;
        lvi.pszText = buf;
        lvi.cchTextMax = sizeof(buf);
        SendMessage(h, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
        return buf;
    }
    static std::vector<std::string> Labels(HWND h)
    {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessage(h, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            out.push_back(Text(h, i));
        return out;
    }
    static std::vector<int> Selected(HWND h)
    {
        std::vector<int> out;
        // The search starts after the index it is given, so -1 includes item 0 and each hit
        // becomes the next start. With 1 and 3 selected, i runs -1, 1, 3 and then -1, which ends
        // the loop.
        for (int i = -1; (i = static_cast<int>(SendMessage(
                              h, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
            out.push_back(i);
        return out;
    }
    // Returns -1 when no item has the focus.
    static int Focused(HWND h)
    {
        return static_cast<int>(
            SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }
    static RECT ItemRect(HWND h, int item, int part = LVIR_LABEL)
    {
        RECT rc{};
        // LVM_GETITEMRECT reads the wanted part from rc.left and then overwrites the whole
        // rectangle with the answer.
        rc.left = part;
        SendMessage(h, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    // Aims 4 pixels inside the label, so the click lands on the item's text area and not on an
    // image to its left.
    static POINT ItemPoint(HWND h, int item)
    {
        const RECT rc = ItemRect(h, item);
        return ClientToScreenPoint(h, POINT{rc.left + 4, (rc.top + rc.bottom) / 2});
    }
    static HWND Header(HWND h)
    {
        return reinterpret_cast<HWND>(SendMessage(h, LVM_GETHEADER, 0, 0));
    }
    // A screen point on the divider at the right edge of a header item.
    static POINT DividerPoint(HWND header, int item)
    {
        RECT rc{};
        SendMessage(header, HDM_GETITEMRECT, static_cast<WPARAM>(item),
                    reinterpret_cast<LPARAM>(&rc));
        // The right edge of a rectangle is exclusive, so right - 1 is the last pixel column that
        // belongs to the item.
        return ClientToScreenPoint(header, POINT{rc.right - 1, (rc.top + rc.bottom) / 2});
    }
    // The middle of the heading keeps clear of the dividers, where a press would start resizing.
    static POINT HeadingPoint(HWND header, int item)
    {
        RECT rc{};
        SendMessage(header, HDM_GETITEMRECT, static_cast<WPARAM>(item),
                    reinterpret_cast<LPARAM>(&rc));
        return ClientToScreenPoint(header,
                                   POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    // The colour of a client pixel of a window as it is on the screen.
    static COLORREF PixelOf(HWND h, int x, int y)
    {
        // Updating from the root window carries out its pending painting before the pixel is read.
        UpdateWindow(GetAncestor(h, GA_ROOT));
        HDC hdc = GetDC(h);
        const COLORREF c = GetPixel(hdc, x, y);
        ReleaseDC(h, hdc);
        return c;
    }
    // A click far in time from the last one (no double click).
    void ClickAt(POINT screen, UINT modifier = 0, MouseButton button = MouseButton::Left)
    {
        m_host.Clock().Advance(1000);
        // A modifier of 0 means none. Otherwise the key is held just for the click and released
        // again, so it does not affect later input.
        if (modifier) InjectKey(modifier, KeyAction::Down);
        Click(screen, button);
        if (modifier) InjectKey(modifier, KeyAction::Up);
        RunUntilIdle();
    }
    void DoubleClickAt(POINT screen)
    {
        // The clock moves once, before the first click, so that click cannot pair with an earlier
        // one. No time passes between the two here, which makes them a double click.
        m_host.Clock().Advance(1000);
        Click(screen);
        Click(screen);
        RunUntilIdle();
    }
    void Drag(POINT from, POINT to)
    {
        m_host.Clock().Advance(1000);
        MouseMove(from);
        MouseDown(from);
        // The halfway stop gives the control a move with the button down before the one that
        // reaches the target.
        MouseMove(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        MouseMove(to);
        MouseUp(to);
        RunUntilIdle();
    }
    Notes TakeNotes()
    {
        // Pending messages are handled first, so notes they cause are returned now and do not leak
        // into the next check.
        RunUntilIdle();
        Notes n;
        n.swap(m_notes);
        return n;
    }

    static std::string CodeName(UINT code)
    {
        switch (code)
        {
        case LVN_ITEMCHANGED:
            return "LVN_ITEMCHANGED";
        case LVN_COLUMNCLICK:
            return "LVN_COLUMNCLICK";
        case NM_CLICK:
            return "NM_CLICK";
        case NM_DBLCLK:
            return "NM_DBLCLK";
        case NM_RCLICK:
            return "NM_RCLICK";
        case NM_RETURN:
            return "NM_RETURN";
        case NM_SETFOCUS:
            return "NM_SETFOCUS";
        case NM_KILLFOCUS:
            return "NM_KILLFOCUS";
        case HDN_ITEMCHANGING:
            return "HDN_ITEMCHANGING";
        case HDN_ITEMCHANGED:
            return "HDN_ITEMCHANGED";
        case HDN_ITEMCLICK:
            return "HDN_ITEMCLICK";
        case HDN_DIVIDERDBLCLICK:
            return "HDN_DIVIDERDBLCLICK";
        default:
            // Common notification codes are negative numbers held in an unsigned field; the cast
            // prints -12 instead of 4294967284.
            return std::to_string(static_cast<int>(code));
        }
    }

    LRESULT OnNotify(NMHDR* hdr)
    {
        char cls[32] = {};
        GetClassName(hdr->hwndFrom, cls, sizeof(cls));
        // The sender's class picks the prefix, and whatever is not a header is written as "list:".
        std::string line = std::string(std::string(cls) == WC_HEADER ? "header:" : "list:") +
                           std::to_string(hdr->idFrom) + " " + CodeName(hdr->code);
        // Starts empty, so a code without details of its own adds nothing to the line.
        char buf[128] = {};
        switch (hdr->code)
        {
        case LVN_ITEMCHANGED:
        {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
            std::snprintf(buf, sizeof(buf), " item=%d old=%u new=%u changed=%u data=%ld", nm->iItem,
                          nm->uOldState, nm->uNewState, nm->uChanged,
                          static_cast<long>(nm->lParam));
            break;
        }
        case LVN_COLUMNCLICK:
        {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
            std::snprintf(buf, sizeof(buf), " item=%d sub=%d", nm->iItem, nm->iSubItem);
            break;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK:
            // A header can send some of these codes too, but with a plain NMHDR. Reading
            // NMITEMACTIVATE fields from that would run past the structure.
            if (std::string(cls) == WC_LISTVIEW)
            {
                auto* nm = reinterpret_cast<NMITEMACTIVATE*>(hdr);
                std::snprintf(buf, sizeof(buf), " item=%d sub=%d keys=%u", nm->iItem, nm->iSubItem,
                              nm->uKeyFlags);
            }
            break;
        case HDN_ITEMCHANGING:
        case HDN_ITEMCHANGED:
        case HDN_ITEMCLICK:
        case HDN_DIVIDERDBLCLICK:
        {
            auto* nm = reinterpret_cast<NMHEADER*>(hdr);
            std::snprintf(buf, sizeof(buf), " item=%d", nm->iItem);
            // The item goes into the line at once and buf is emptied, so the shared append at the
            // end adds the width or nothing: " item=1 width=80" or " item=1".
            line += buf;
            buf[0] = '\0';
            if (nm->pitem && (nm->pitem->mask & HDI_WIDTH))
                std::snprintf(buf, sizeof(buf), " width=%d", nm->pitem->cxy);
            break;
        }
        default:
            break;
        }
        line += buf;
        m_notes.push_back(line);
        // The line is stored before the hook runs, so notifications the hook sets off are listed
        // after the one that caused them.
        if (m_onNotify) return m_onNotify(hdr);
        return 0;
    }

    HWND m_parent = nullptr;
    Notes m_notes;
    bool m_logDraw = false;
    // Optional; while it is empty, notifications are answered with 0.
    std::function<LRESULT(NMHDR*)> m_onNotify;
    // Optional; it receives the DRAWITEMSTRUCT during WM_DRAWITEM and can paint into its device
    // context.
    std::function<void(DRAWITEMSTRUCT&)> m_onDraw;
};
