// The tree and tab fixture.
#include "TreeTabTest.h"

#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/HostInput.h"

#include <cstring>
#include <map>

namespace
{

// SinkProc is a plain function without access to the fixture, so the two share these globals. The
// constructor clears the log, SinkProc appends to it and Notes takes it away.
Log g_notes;
// Points at the fixture's member, not at a copy, so a test can set or change m_answer at any time
// and the next notification uses it.
std::function<LRESULT(NMHDR*)>* g_answer = nullptr;
bool* g_logDraw = nullptr;

std::string Cause(UINT action)
{
    return action == TVC_BYMOUSE ? "mouse" : action == TVC_BYKEYBOARD ? "keyboard" : "unknown";
}

// The label is asked from the tree, but the + or - comes from the state sent in the notification,
// so it shows what the control reported and not what the item has become since. A null handle,
// such as the old item when nothing was selected, gives "none".
std::string Described(HWND tree, const TVITEM& item)
{
    if (!item.hItem) return "none";
    return std::string(TreeTabTest_ItemText(tree, item.hItem)) +
           ((item.state & TVIS_SELECTED) ? "+" : "-");
}

std::string StageName(DWORD stage)
{
    switch (stage)
    {
    case CDDS_PREPAINT:
        return "prepaint";
    case CDDS_POSTPAINT:
        return "postpaint";
    case CDDS_ITEMPREPAINT:
        return "itemprepaint";
    case CDDS_ITEMPOSTPAINT:
        return "itempostpaint";
    default:
        return std::to_string(stage);
    }
}

// Turns a notification into the one line that tests compare. It sends messages back to the control
// for labels and the current tab, so it must run while the notification is still being handled.
std::string Describe(const NMHDR* hdr)
{
    static const std::map<UINT, std::string> names = {{TVN_SELCHANGING, "TVN_SELCHANGING"},
                                                      {TVN_SELCHANGED, "TVN_SELCHANGED"},
                                                      {TVN_ITEMEXPANDED, "TVN_ITEMEXPANDED"},
                                                      {TVN_BEGINDRAG, "TVN_BEGINDRAG"},
                                                      {TVN_BEGINRDRAG, "TVN_BEGINRDRAG"},
                                                      {TVN_DELETEITEM, "TVN_DELETEITEM"},
                                                      {TVN_BEGINLABELEDIT, "TVN_BEGINLABELEDIT"},
                                                      {TVN_ENDLABELEDIT, "TVN_ENDLABELEDIT"},
                                                      {TCN_SELCHANGING, "TCN_SELCHANGING"},
                                                      {TCN_SELCHANGE, "TCN_SELCHANGE"},
                                                      {NM_CLICK, "NM_CLICK"},
                                                      {NM_DBLCLK, "NM_DBLCLK"},
                                                      {NM_RCLICK, "NM_RCLICK"},
                                                      {NM_RETURN, "NM_RETURN"},
                                                      {NM_SETFOCUS, "NM_SETFOCUS"},
                                                      {NM_KILLFOCUS, "NM_KILLFOCUS"},
                                                      {NM_CUSTOMDRAW, "NM_CUSTOMDRAW"}};
    auto it = names.find(hdr->code);
    // Codes without a name are printed signed, because notification codes are negative numbers
    // kept in a UINT: NM_HOVER reads "-13" and not 4294967283.
    std::string out = it == names.end() ? std::to_string(static_cast<int>(hdr->code)) : it->second;
    HWND from = hdr->hwndFrom;
    switch (hdr->code)
    {
    case TVN_SELCHANGING:
    case TVN_SELCHANGED:
    {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
        out += " " + Cause(nm->action) + " " + Described(from, nm->itemOld) + " > " +
               Described(from, nm->itemNew);
        break;
    }
    case TVN_ITEMEXPANDED:
    {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
        out += std::string(nm->action == TVE_EXPAND ? " expand " : " collapse ") +
               TreeTabTest_ItemText(from, nm->itemNew.hItem).GetString();
        break;
    }
    case TVN_BEGINDRAG:
    case TVN_BEGINRDRAG:
        out += std::string(" ") +
               TreeTabTest_ItemText(from, reinterpret_cast<const NMTREEVIEW*>(hdr)->itemNew.hItem)
                   .GetString();
        break;
    case TVN_DELETEITEM:
        // The item is on its way out and only its handle and lParam are valid here, so the line
        // shows the data given to Add instead of the label.
        out += " data " + std::to_string(reinterpret_cast<const NMTREEVIEW*>(hdr)->itemOld.lParam);
        break;
    case TVN_BEGINLABELEDIT:
    case TVN_ENDLABELEDIT:
    {
        const auto* di = reinterpret_cast<const NMTVDISPINFO*>(hdr);
        out += std::string(" ") + TreeTabTest_ItemText(from, di->item.hItem).GetString();
        // A null text means the edit was cancelled, and is kept apart from an empty label, which
        // shows as "". The begin notification gets the item's label only.
        if (hdr->code == TVN_ENDLABELEDIT)
            out += di->item.pszText ? std::string(" \"") + di->item.pszText + "\"" : " null";
        break;
    }
    case TCN_SELCHANGING:
    case TCN_SELCHANGE:
        // During TCN_SELCHANGING this is still the tab being left; at TCN_SELCHANGE it is already
        // the new one.
        out += " " + std::to_string(SendMessage(from, TCM_GETCURSEL, 0, 0));
        break;
    case NM_CUSTOMDRAW:
    {
        const auto* cd = reinterpret_cast<const NMTVCUSTOMDRAW*>(hdr);
        out = "CD " + StageName(cd->nmcd.dwDrawStage);
        // Only the stages with the CDDS_ITEM bit carry an item handle in dwItemSpec. The others
        // describe the whole control, so no label is asked for.
        if (cd->nmcd.dwDrawStage & CDDS_ITEM)
            out += std::string(" ") +
                   TreeTabTest_ItemText(from, reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec))
                       .GetString();
        break;
    }
    default:
        break;
    }
    return out;
}

LRESULT SinkProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_NOTIFY:
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        LRESULT answer = 0;
        // The answer runs before the line is written, so whatever it changes in the structure
        // shows in the log.
        if (g_answer && *g_answer)
        {
            answer = (*g_answer)(hdr);
            if (answer == -1) answer = 0;
        }
        // Paint messages come as often as the window needs drawing and would make the log
        // unsteady, so they are left out unless m_logDraw is set. The test's answer is still
        // called for them.
        if (hdr->code != NM_CUSTOMDRAW || (g_logDraw && *g_logDraw))
            g_notes.push_back(Describe(hdr));
        return answer;
    }
    case WM_DRAWITEM:
    {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        g_notes.push_back("DRAWITEM " + std::string(dis->CtlType == ODT_TAB ? "tab" : "other") +
                          " " + std::to_string(dis->itemID) +
                          ((dis->itemState & ODS_SELECTED) ? " selected" : ""));
        // The brush belongs to the system and must not be deleted.
        FillRect(
            dis->hDC, &dis->rcItem,
            GetSysColorBrush((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_INFOBK));
        RECT rc = dis->rcItem;
        SetBkMode(dis->hDC, TRANSPARENT);
        // Takes the tab's lParam for a string, so an owner drawn tab must carry a text pointer or
        // 0; with 0 only the background is filled.
        const char* text = reinterpret_cast<const char*>(dis->itemData);
        if (text) DrawText(dis->hDC, text, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return TRUE;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

// Needs m_parent from the base class. The globals are set before the sink exists, so that its very
// first messages already find this fixture's members.
TreeTabTest::TreeTabTest()
{
    g_notes.clear();
    g_answer = &m_answer;
    g_logDraw = &m_logDraw;
    const INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASS wc{};
    // The class outlives a single test while the fixture is built anew for each one, so it is
    // registered only the first time; registering the name again would fail.
    if (!GetClassInfo(nullptr, "TreeTabSink", &wc))
    {
        wc.lpfnWndProc = SinkProc;
        wc.lpszClassName = "TreeTabSink";
        // A class background may be a system colour index plus one, which keeps index 0 apart from
        // having no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_3DFACE + 1));
        RegisterClass(&wc);
    }
    m_sink = CreateWindowEx(0, "TreeTabSink", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, m_parent,
                            nullptr, nullptr, nullptr);
    RunUntilIdle();
}

// For a child window the menu argument carries the control id. The sink is the parent, so the
// tree's notifications arrive in SinkProc.
HWND TreeTabTest::MakeTree(DWORD style, int x, int y, int cx, int cy, int id)
{
    HWND h = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_sink,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    RunUntilIdle();
    return h;
}

HWND TreeTabTest::MakeTab(DWORD style, int x, int y, int cx, int cy, int id)
{
    HWND h =
        CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_sink,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    RunUntilIdle();
    return h;
}

HTREEITEM TreeTabTest::Add(HWND tree, const char* text, HTREEITEM parent, HTREEITEM after,
                           LPARAM data)
{
    TVINSERTSTRUCT ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(
        SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
}

// A free function, so that Describe can use it without a fixture. Labels longer than 255 bytes are
// cut to fit the buffer.
CString TreeTabTest_ItemText(HWND tree, HTREEITEM item)
{
    char buffer[256] = {};
    TVITEM tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof(buffer);
    if (!SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv))) return "?";
    return buffer;
}

CString TreeTabTest::ItemText(HWND tree, HTREEITEM item)
{
    return TreeTabTest_ItemText(tree, item);
}

UINT TreeTabTest::State(HWND tree, HTREEITEM item, UINT mask)
{
    return static_cast<UINT>(
        SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

HTREEITEM TreeTabTest::Caret(HWND tree)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// The item must be showing, with its parents expanded. The message's answer isn't checked, and for
// an item under a collapsed parent no rectangle is written, so the bytes of the handle would
// remain in the result.
RECT TreeTabTest::ItemRect(HWND tree, HTREEITEM item, bool textOnly)
{
    RECT rc{};
    std::memcpy(&rc, &item, sizeof item); // the item goes in, the rectangle comes out
    SendMessage(tree, TVM_GETITEMRECT, textOnly ? TRUE : FALSE, reinterpret_cast<LPARAM>(&rc));
    return rc;
}

void TreeTabTest::ClickItem(HWND tree, HTREEITEM item, UINT modifiers, MouseButton button)
{
    const RECT rc = ItemRect(tree, item);
    // Moves the test clock on, so that two calls on one item count as two clicks and not as a
    // double click.
    m_host.Clock().Advance(1000);
    // Modifiers are pressed as real keys around the click and released in reverse order, so none
    // stays down for the next step.
    if (modifiers & ModCtrl) InjectKey(VK_CONTROL, KeyAction::Down);
    if (modifiers & ModShift) InjectKey(VK_SHIFT, KeyAction::Down);
    ClickClient(tree, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, button);
    if (modifiers & ModShift) InjectKey(VK_SHIFT, KeyAction::Up);
    if (modifiers & ModCtrl) InjectKey(VK_CONTROL, KeyAction::Up);
    RunUntilIdle();
}

std::string TreeTabTest::Selected(HWND tree)
{
    std::string out;
    // Walks down the expanded rows only, so a selected item under a collapsed parent is not
    // listed. Labels are joined without a separator: with A and C selected the result is "AC".
    for (auto i = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); i;
         i = reinterpret_cast<HTREEITEM>(
             SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(i))))
        if (State(tree, i, TVIS_SELECTED)) out += ItemText(tree, i).GetString();
    return out;
}

Log TreeTabTest::Notes()
{
    // Handles what is still queued first, so that late notifications land in this log and not in
    // the next one. The swap then leaves g_notes empty.
    RunUntilIdle();
    Log out;
    out.swap(g_notes);
    return out;
}
