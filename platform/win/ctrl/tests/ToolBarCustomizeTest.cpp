// The tool bar's customize dialog: what it asks the parent, the lists it
// shows, and buttons added and removed through it.
#include "BarTest.h"

#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/WindowClass.h"

#include <algorithm>
#include <cstring>

namespace
{

// Opens the customize dialog of an adjustable tool bar and works it from m_onIdle, which runs
// while the dialog is up. The fixture plays the parent: it offers five button records, of which
// two and a separator start on the bar, and may refuse inserts. Results are taken from the list
// entries, the ids left on the bar and the log of notifications. CbtProc writes the class of each
// new window into the vector set here, and does nothing while the pointer is null.
std::vector<std::string>* g_created = nullptr;

LRESULT CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && g_created)
    {
        char cls[32] = {};
        GetClassName(reinterpret_cast<HWND>(wParam), cls, sizeof(cls));
        g_created->push_back(cls);
    }
    // Passing the call on lets the window be created as usual; the hook only watches.
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Runs parallel to m_records: entry i is the text of record i, so both need the same length.
const char* const kTexts[] = {"剪切 Cut", "复制 Copy", "粘贴 Paste", "撤销 Undo", "打印 Print"};

} // namespace

class ToolBarCustomizeTest : public BarTest
{
protected:
    ToolBarCustomizeTest()
    {
        RegisterDialogStandIn();
        m_bar = MakeBar(TOOLBARCLASSNAME, TBSTYLE_FLAT | CCS_ADJUSTABLE, 7);
        m_records = Buttons(5, 101);
        // Records 0 and 1 with a separator between them, ids 101, 0 and 102. Records 2, 3 and 4
        // are left for the dialog's available list.
        const TBBUTTON onBar[3] = {
            m_records[0], {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1}, m_records[1]};
        SendMessage(m_bar, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(onBar));
        // The dialog asks for records by rising index until it is told FALSE. With five records, 0
        // to 4 are filled in and the request for 5 ends the list.
        m_answer = [this](NMHDR* hdr) -> LRESULT
        {
            if (hdr->code == TBN_INITCUSTOMIZE) return TBNRF_HIDEHELP;
            if (hdr->code == TBN_QUERYINSERT) return m_allowInsert;
            if (hdr->code != TBN_GETBUTTONINFO) return -1;
            auto* nm = reinterpret_cast<NMTOOLBAR*>(hdr);
            if (nm->iItem < 0 || nm->iItem >= static_cast<int>(m_records.size())) return FALSE;
            nm->tbButton = m_records[static_cast<size_t>(nm->iItem)];
            std::strncpy(nm->pszText, kTexts[nm->iItem], static_cast<size_t>(nm->cchText) - 1);
            return TRUE;
        };
        Notes();
    }
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        const int n = static_cast<int>(SendMessage(m_bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
        {
            TBBUTTON b{};
            SendMessage(m_bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
            ids.push_back(b.idCommand);
        }
        return ids;
    }
    // Reads the item data instead of the texts, since the data tells which record an entry stands
    // for.
    static std::vector<LPARAM> Entries(HWND list)
    {
        std::vector<LPARAM> data;
        const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            data.push_back(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        return data;
    }
    void Press(HWND dlg, int id) { ClickAt(GetDlgItem(dlg, id), 5, 5); }

    HWND m_bar = nullptr;
    std::vector<TBBUTTON> m_records;
    // Read at each TBN_QUERYINSERT, so a test can change it after the fixture is built.
    LRESULT m_allowInsert = TRUE;
};

TEST_F(ToolBarCustomizeTest, ButtonsAreAddedAndRemovedInTheDialog)
{
    std::vector<std::string> created;
    g_created = &created;
    HHOOK hook = SetWindowsHookEx(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    // These and nested start with values the checks below reject, so a callback that never ran
    // makes the test fail.
    bool helpShown = true, ownerEnabled = true;
    std::vector<LPARAM> available, current, availableAfter;
    std::string shownText;
    LRESULT nested = -1;
    // TB_CUSTOMIZE returns only when the dialog has closed, so the dialog has to be worked and
    // read from inside this callback.
    m_onIdle = [&](HWND dlg)
    {
        HWND avail = GetDlgItem(dlg, IDC_TB_AVAILABLE), cur = GetDlgItem(dlg, IDC_TB_CURRENT);
        ASSERT_NE(avail, nullptr);
        ASSERT_NE(cur, nullptr);
        helpShown = IsWindowVisible(GetDlgItem(dlg, IDC_TB_HELP));
        ownerEnabled = IsWindowEnabled(m_parent);
        available = Entries(avail);
        current = Entries(cur);
        char text[64] = {};
        SendMessage(avail, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
        shownText = text;
        // Add "Undo" (available entry 2) before the separator, then take
        // "Cut" (the first current entry) off the bar.
        SendMessage(avail, LB_SETCURSEL, 2, 0);
        // Entry 1 of the current list is the separator, and the new button goes in before the
        // selected entry.
        SendMessage(cur, LB_SETCURSEL, 1, 0);
        Press(dlg, IDC_TB_ADD);
        SendMessage(cur, LB_SETCURSEL, 0, 0);
        Press(dlg, IDC_TB_REMOVE);
        availableAfter = Entries(avail);
        nested = SendMessage(m_bar, TB_CUSTOMIZE, 0, 0); // one dialog at a time
        // Changes reach the bar as they are made, so leaving with IDCANCEL does not take them
        // back.
        Press(dlg, IDCANCEL);
    };
    EXPECT_TRUE(SendMessage(m_bar, TB_CUSTOMIZE, 0, 0));
    UnhookWindowsHookEx(hook);
    // The vector is local to this test, so the pointer must not outlive it.
    g_created = nullptr;

    // "#32770" is the system's window class for dialogs.
    EXPECT_NE(std::find(created.begin(), created.end(), "#32770"), created.end());
    EXPECT_EQ(nested, FALSE);
    EXPECT_FALSE(helpShown);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(m_parent));
    // Available: the separator, then the records not on the bar; current:
    // the bar's buttons, then the empty slot. Image index low, record high.
    EXPECT_EQ(available, (std::vector<LPARAM>{-1, MAKELONG(2, 2), MAKELONG(3, 3), MAKELONG(4, 4)}));
    // -1 stands for the separator and also for the empty slot at the end, where buttons can be
    // appended.
    EXPECT_EQ(current, (std::vector<LPARAM>{MAKELONG(0, 0), -1, MAKELONG(1, 1), -1}));
    EXPECT_EQ(shownText, "撤销 Undo");
    // From 101, 0, 102 the add gives 101, 104, 0, 102, and removing the first entry leaves 104, 0,
    // 102.
    EXPECT_EQ(Ids(), (std::vector<int>{104, 0, 102}));
    // "Cut" is back in its record's place, ahead of record 2, and "Undo", record 3, has left the
    // list.
    EXPECT_EQ(availableAfter,
              (std::vector<LPARAM>{-1, MAKELONG(0, 0), MAKELONG(2, 2), MAKELONG(4, 4)}));
    // The indexes are positions on the bar: insert at 1, then delete at 0. Each accepted change is
    // followed by its own TBN_TOOLBARCHANGE.
    EXPECT_EQ(Notes(), (Log{"7 TBN_BEGINADJUST", "7 TBN_INITCUSTOMIZE", "7 TBN_GETBUTTONINFO 0",
                            "7 TBN_GETBUTTONINFO 1", "7 TBN_GETBUTTONINFO 2",
                            "7 TBN_GETBUTTONINFO 3", "7 TBN_GETBUTTONINFO 4",
                            "7 TBN_GETBUTTONINFO 5", "7 TBN_QUERYINSERT 1", "7 TBN_TOOLBARCHANGE",
                            "7 TBN_QUERYDELETE 0", "7 TBN_TOOLBARCHANGE", "7 TBN_ENDADJUST"}));
}

TEST_F(ToolBarCustomizeTest, RefusedInsertsChangeNothingAndResetAsksTheParent)
{
    m_allowInsert = FALSE;
    m_onIdle = [&](HWND dlg)
    {
        SendMessage(GetDlgItem(dlg, IDC_TB_AVAILABLE), LB_SETCURSEL, 1, 0);
        Press(dlg, IDC_TB_ADD);
        Press(dlg, IDC_TB_RESET);
        // Posted, so the dialog closes after this callback has returned.
        PostMessage(dlg, WM_CLOSE, 0, 0);
    };
    // A double click on the bar's empty part opens the dialog too.
    RECT client{};
    GetClientRect(m_bar, &client);
    // The bar is as wide as the parent and holds three items at its left, so a point 5 from the
    // right edge lies on no button.
    const POINT p = ClientToScreenPoint(m_bar, POINT{client.right - 5, client.bottom / 2});
    // Separates these clicks from earlier input; the two that follow come with no time between
    // them and make a double click.
    m_host.Clock().Advance(1000);
    Click(p);
    Click(p);
    RunUntilIdle();
    EXPECT_EQ(Ids(), (std::vector<int>{101, 0, 102}));
    Log notes = Notes();
    // Drops the requests for records, leaving the order of the other notifications to compare.
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [](const std::string& n)
                               { return n.find("TBN_GETBUTTONINFO") != std::string::npos; }),
                notes.end());
    // The refused insert has no TBN_TOOLBARCHANGE after it; the one here follows the reset. The
    // parent restores nothing on TBN_RESET, so the bar keeps its buttons.
    EXPECT_EQ(notes, (Log{"7 TBN_BEGINADJUST", "7 TBN_INITCUSTOMIZE", "7 TBN_QUERYINSERT 0",
                          "7 TBN_RESET", "7 TBN_TOOLBARCHANGE", "7 TBN_ENDADJUST"}));
}
