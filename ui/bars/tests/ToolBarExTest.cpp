// The customizable tool bar on a derived test bar: text and icon options,
// the customize protocol, save and restore, the customize dialog taken
// over with its options pane, and the popup tool bar of clipped buttons.
#include "BarsTest.h"

#include "ui/bars/BandMessages.h"
#include "ui/bars/CustomizeDialog.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/bars/ToolBarPopup.h"

#include "common/app/WinAppEx.h"
#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "platform/win/wm/AnimateWindow.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/WinKeys.h"
#include "resources/framework/AfxRes.h"
#include "resources/sample/SampleResource.h"
#include "resources/ui/UiResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace
{

// Runs a customizable tool bar through its options, its notifications and its two modal windows.
// The test bar fills itself from the sample records and answers the questions about texts and tips
// that its base class asks. Notifications go through the parent window, as the control would send
// them. The customize dialog and the popup run their own message loops, so their tests post a
// probe to the parent first and then open the window; that inner loop runs the probe, which must
// see to it that the window closes again. Shared helpers read back commands, button styles and
// pictures.
constexpr UINT kBarID = 0xE810;

// A bar of the sample buttons with texts of its own; Open shows no text on
// the right, Print is written in Chinese.
class CTestBar : public CToolBarEx
{
public:
    unsigned m_textOptions = 0x7; // bit n: text option n offered

    // Creates the control, then sets records and bitmap IDs, adds the buttons and applies the
    // default options last, since those need the images and buttons in place. A test that wants
    // other defaults must set them before this call. dwExtra 0 gives a bar that can't be adjusted.
    BOOL Make(CWnd* pParent, DWORD dwExtra = CCS_ADJUSTABLE)
    {
        if (!CreateEx(pParent, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | dwExtra,
                      WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), kBarID))
            return FALSE;
        m_records = SampleRecords();
        m_nIDSmallCold = IDB_SAMPLE_BAR16;
        m_nIDLargeCold = IDR_SAMPLE_BAR24;
        m_nIDLargeHot = IDR_SAMPLE_BAR24;
        m_clrMask = RGB(255, 0, 255);
        // Find is in the records but not visible at first, so it stays off the bar and is offered
        // in the dialog only.
        for (const TBBUTTONEX& r : m_records)
            if (r.bInitiallyVisible) GetToolBarCtrl().AddButtons(1, &r.tbinfo);
        SetIconOptions(m_nDefaultIconOptions, FALSE);
        SetTextOptions(m_nDefaultTextOptions, TRUE);
        return TRUE;
    }

    // Open has a text but doesn't show it on the right, which gives the tests one button that
    // differs from its neighbours under that option.
    bool HasButtonText(UINT nID) override { return nID != ID_FILE_OPEN; }
    void GetButtonText(UINT nID, CString& strText) override
    {
        static const std::map<UINT, const char*> texts = {
            {ID_FILE_NEW, "New"},    {ID_FILE_OPEN, "Open"}, {ID_FILE_SAVE, "Save"},
            {ID_EDIT_CUT, "Cut"},    {ID_EDIT_COPY, "Copy"}, {ID_FILE_PRINT, "打印"},
            {ID_APP_ABOUT, "About"}, {ID_EDIT_FIND, "Find"}};
        // A command without an entry, such as a separator's 0, gets an empty text.
        const auto it = texts.find(nID);
        strText = it == texts.end() ? "" : it->second;
    }
    void GetButtonTip(UINT nID, CString& strTip) override
    {
        GetButtonText(nID, strTip);
        // The prefix lets a test tell a tip from a button text.
        strTip = "Tip: " + strTip;
    }
    bool IsTextOptionAvailable(int nOption) override
    {
        // The range is checked before the shift, because shifting by a negative number is
        // undefined. With m_textOptions 0x5, option 1 gives 0x5 >> 1 = 2, whose lowest bit is 0:
        // not offered.
        return nOption >= 0 && nOption < 3 && (m_textOptions >> nOption) & 1;
    }
};

// The bar's parent: records the commands it is sent and the clicks it gets,
// and runs queued probes (inside whatever modal loop is running then).
class CParentWnd : public CStripedWnd
{
public:
    std::vector<UINT> m_commands;
    std::vector<POINT> m_clicks;
    std::vector<std::function<void()>> m_probes;

    // Stores the function and posts its index, not its address, since the vector may move its
    // elements as it grows. Nothing runs here; the function is called when some message loop
    // delivers the posted message.
    void Probe(std::function<void()> fn)
    {
        m_probes.push_back(std::move(fn));
        PostMessage(WM_APP + 1, m_probes.size() - 1);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 1)
        {
            m_probes[wParam]();
            return 0;
        }
        // A tool bar or another control sends its own window in lParam. Zero picks out commands
        // sent without one, as from a menu, and that is how the popup's commands arrive.
        if (message == WM_COMMAND && lParam == 0) m_commands.push_back(LOWORD(wParam));
        if (message == WM_LBUTTONDOWN)
            m_clicks.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Recorded messages still go on to the base, so recording doesn't change how the window
        // behaves.
        return CStripedWnd::WindowProc(message, wParam, lParam);
    }
};

std::string OutPath(const char* name)
{
    // TempDir ends in a path separator, so the name can follow directly.
    return ::testing::TempDir() + name;
}

// Members are destroyed in reverse order, the host last. The destructor closes the bar before its
// parent; in tests that never call Make the bar has no window at that point.
class ToolBarExTest : public ::testing::Test
{
protected:
    ToolBarExTest()
    {
        InstallWindowDrawing();
        RegisterSampleResources();
        RegisterUiResources();
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                          CRect(0, 0, 700, 120), nullptr, 0);
    }
    ~ToolBarExTest() override
    {
        m_bar.DestroyWindow();
        m_parent.DestroyWindow();
    }

    // The bar across the parent's top, cx wide and as high as its buttons.
    void Place(int cx = 680)
    {
        // The height comes from the first button's current rectangle, so this must be called again
        // after a change of icon or text options. The width decides which buttons are clipped.
        CRect rc;
        m_bar.GetToolBarCtrl().GetItemRect(0, &rc);
        m_bar.MoveWindow(CRect(0, 0, cx, rc.bottom + 2));
        RunUntilIdle();
    }

    // Sends a notification by way of the parent, the road a real one takes, and returns the answer
    // that comes back. pHdr must be the header at the start of the full structure belonging to the
    // code, because the handler casts it back to that structure.
    LRESULT Notify(UINT code, NMHDR* pHdr)
    {
        pHdr->hwndFrom = m_bar.m_hWnd;
        pHdr->idFrom = kBarID;
        pHdr->code = code;
        return m_parent.SendMessage(WM_NOTIFY, kBarID, reinterpret_cast<LPARAM>(pHdr));
    }

    // The commands in button order. Separators appear as 0, so comparing two lists checks their
    // places too.
    std::vector<int> ShownCommands()
    {
        std::vector<int> ids;
        CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
        for (int i = 0; i < ctrl.GetButtonCount(); ++i)
        {
            TBBUTTON b{};
            ctrl.GetButton(i, &b);
            ids.push_back(b.idCommand);
        }
        return ids;
    }

    // The command must be on the bar. For 0 this finds the first separator.
    TBBUTTON ButtonOf(int id)
    {
        TBBUTTON b{};
        CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
        ctrl.GetButton(ctrl.CommandToIndex(static_cast<UINT>(id)), &b);
        return b;
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CParentWnd m_parent;
    CTestBar m_bar;
};

TEST_F(ToolBarExTest, TextOptionsSetStylesTextsAndSelectiveText)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
    // What a text option should leave behind: the list style, the mixed buttons style and the
    // number of text rows. The last case follows the one that sets both styles, so it also checks
    // that they are taken away again.
    struct Case
    {
        int option;
        bool list, mixed;
        int rows;
    } cases[] = {{kTextLabels, false, false, 1},
                 {kTextOnRight, true, true, 1},
                 {kNoTextLabels, false, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        m_bar.SetTextOptions(c.option, TRUE);
        EXPECT_EQ(m_bar.GetTextOptions(), c.option);
        EXPECT_EQ((m_bar.GetStyle() & TBSTYLE_LIST) != 0, c.list);
        EXPECT_EQ((ctrl.GetExtendedStyle() & TBSTYLE_EX_MIXEDBUTTONS) != 0, c.mixed);
        EXPECT_EQ(ctrl.GetTextRows(), c.rows);
        // The text stays with the button under every option; with no labels it is hidden by
        // allowing 0 text rows, not by removing it.
        EXPECT_EQ(ctrl.GetButtonText(ID_FILE_PRINT), CString("打印"));
        const BYTE newStyle = ButtonOf(ID_FILE_NEW).fsStyle;
        const BYTE openStyle = ButtonOf(ID_FILE_OPEN).fsStyle;
        // With labels below the icons the buttons share one width. In the other two modes each is
        // sized to its own content.
        EXPECT_EQ((newStyle & BTNS_AUTOSIZE) != 0, c.option != kTextLabels);
        EXPECT_EQ((newStyle & BTNS_SHOWTEXT) != 0, c.option == kTextOnRight);
        // With mixed buttons, the list style shows text just on the buttons that have this flag,
        // so leaving it off Open is what hides that text.
        EXPECT_EQ(openStyle & BTNS_SHOWTEXT, 0);
        // Setting new styles must not wipe the separator bit, or the gap would become a button.
        EXPECT_EQ(ButtonOf(0).fsStyle & TBSTYLE_SEP, TBSTYLE_SEP);
    }
    // With text on the right, Open is sized to its icon while New has its text.
    m_bar.SetTextOptions(kTextOnRight, TRUE);
    CRect rcNew, rcOpen;
    ctrl.GetItemRect(0, &rcNew);
    ctrl.GetItemRect(1, &rcOpen);
    // Both buttons have the same icon size, so the extra width can come from New's text alone.
    EXPECT_GT(rcNew.Width(), rcOpen.Width() + 10);
}

TEST_F(ToolBarExTest, IconOptionLoadsTheImagesAndResizesTheBar)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
    // Without labels a button's size depends on its icon, which makes the difference of 8 below
    // exact. With labels the text could decide the width.
    m_bar.SetTextOptions(kNoTextLabels, TRUE);
    int cx = 0, cy = 0;
    ASSERT_TRUE(::ImageList_GetIconSize(ctrl.GetImageList(), &cx, &cy));
    EXPECT_EQ(cx, 16);
    // Make names a hot bitmap for the large size only, so small icons must run without a hot list.
    EXPECT_EQ(ctrl.GetHotImageList(), nullptr);
    CRect rcSmall;
    ctrl.GetItemRect(0, &rcSmall);

    m_bar.SetIconOptions(kLargeIcons, TRUE);
    ASSERT_TRUE(::ImageList_GetIconSize(ctrl.GetImageList(), &cx, &cy));
    EXPECT_EQ(cx, 24);
    EXPECT_EQ(cy, 24);
    EXPECT_EQ(::ImageList_GetImageCount(ctrl.GetImageList()), 8);
    EXPECT_NE(ctrl.GetHotImageList(), nullptr);
    CRect rcLarge;
    ctrl.GetItemRect(0, &rcLarge);
    // The icon grows from 16 to 24 and the margins stay the same: 24 - 16 = 8 in both directions.
    EXPECT_EQ(rcLarge.Height(), rcSmall.Height() + 8);
    EXPECT_EQ(rcLarge.Width(), rcSmall.Width() + 8);

    m_bar.SetIconOptions(kSmallIcons, TRUE);
    EXPECT_EQ(ctrl.GetHotImageList(), nullptr);
    CRect rcAgain;
    ctrl.GetItemRect(0, &rcAgain);
    // Going back must give exactly the first rectangle, with nothing left of the larger button
    // size.
    EXPECT_EQ(rcAgain, rcSmall);
}

TEST_F(ToolBarExTest, PicturesOfEachTextOptionAndIconSize)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    int n = 0;
    for (int icon : {kSmallIcons, kLargeIcons})
        for (int text : {kTextLabels, kTextOnRight, kNoTextLabels})
        {
            m_bar.SetIconOptions(icon, FALSE);
            m_bar.SetTextOptions(text, TRUE);
            // Placed after both options are set, since the bar's height is taken from the buttons
            // as they are now.
            Place(500);
            char name[64];
            std::snprintf(name, sizeof(name), "toolbarex-%s-text%d.png", icon ? "large" : "small",
                          text);
            const std::string path = OutPath(name);
            EXPECT_TRUE(SaveWindowImage(m_bar.m_hWnd, path.c_str()));
            std::printf("tool bar picture: %s\n", path.c_str());
            ++n;
        }
    // Two icon sizes times three text options. Each has its own file name, so no picture
    // overwrites another.
    EXPECT_EQ(n, 6);
}

TEST_F(ToolBarExTest, ButtonInfoTipsAndTheCustomizeProtocol)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    const int nRecords = static_cast<int>(m_bar.m_records.size());
    char text[8] = {};
    NMTOOLBAR nm{};
    nm.pszText = text;
    nm.cchText = sizeof(text);
    // The customize dialog counts iItem up until the answer is FALSE, so the first index past the
    // records has to end the listing.
    nm.iItem = nRecords;
    EXPECT_EQ(Notify(TBN_GETBUTTONINFO, &nm.hdr), FALSE);
    nm.iItem = -1;
    EXPECT_EQ(Notify(TBN_GETBUTTONINFO, &nm.hdr), FALSE);
    // The index runs over the records and not over the buttons shown; that is how the dialog
    // learns of Find, which isn't on the bar.
    nm.iItem = nRecords - 1;
    EXPECT_EQ(Notify(TBN_GETBUTTONINFO, &nm.hdr), TRUE);
    EXPECT_EQ(nm.tbButton.idCommand, ID_EDIT_FIND);
    EXPECT_STREQ(text, "Find");
    // A buffer too small keeps the text's beginning, ended.
    nm.iItem = 0;
    // Three characters leave room for two letters and the terminating zero: "Ne".
    nm.cchText = 3;
    EXPECT_EQ(Notify(TBN_GETBUTTONINFO, &nm.hdr), TRUE);
    EXPECT_STREQ(text, "Ne");

    char tip[64] = {};
    NMTBGETINFOTIP info{};
    info.pszText = tip;
    info.cchTextMax = sizeof(tip);
    // For a tip iItem holds the command, unlike the index that the button info call above takes.
    info.iItem = ID_EDIT_CUT;
    EXPECT_EQ(Notify(TBN_GETINFOTIP, &info.hdr), 0);
    EXPECT_STREQ(tip, "Tip: Cut");

    NMHDR hdr{};
    EXPECT_EQ(Notify(TBN_INITCUSTOMIZE, &hdr), TBNRF_HIDEHELP);
    // The control asks before it lets a button be inserted or removed. An answer of FALSE would
    // leave the user unable to change the bar.
    EXPECT_EQ(Notify(TBN_QUERYINSERT, &nm.hdr), TRUE);
    EXPECT_EQ(Notify(TBN_QUERYDELETE, &nm.hdr), TRUE);
}

TEST_F(ToolBarExTest, ResetBringsBackTheDefaults)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    const std::vector<int> shown = ShownCommands();
    CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
    m_bar.SetIconOptions(kLargeIcons, TRUE);
    m_bar.SetTextOptions(kNoTextLabels, TRUE);
    ctrl.DeleteButton(0);
    // The index counts after the first deletion, so this removes the button that was originally at
    // 4.
    ctrl.DeleteButton(3);
    ctrl.AddButtons(1, &m_bar.m_records.back().tbinfo);
    // Makes sure the bar really differs from its defaults; otherwise a reset that did nothing
    // would pass.
    ASSERT_NE(ShownCommands(), shown);

    NMHDR hdr{};
    Notify(TBN_RESET, &hdr);
    EXPECT_EQ(m_bar.GetIconOptions(), kSmallIcons);
    EXPECT_EQ(m_bar.GetTextOptions(), kTextLabels);
    // The order is checked twice, against the records and against the bar as first made, so the
    // reset can't agree with changed records alone.
    std::vector<int> expected;
    for (const TBBUTTONEX& r : m_bar.m_records)
        if (r.bInitiallyVisible) expected.push_back(r.tbinfo.idCommand);
    EXPECT_EQ(ShownCommands(), expected);
    EXPECT_EQ(ShownCommands(), shown);
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(ctrl.GetImageList(), &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(ButtonOf(ID_FILE_NEW).fsStyle & (BTNS_SHOWTEXT | BTNS_AUTOSIZE), 0);
}

TEST_F(ToolBarExTest, SaveBlockCarriesTheOptionsAndRestoreAppliesThem)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    m_bar.SetTextOptions(kTextOnRight, TRUE);
    m_bar.SetIconOptions(kLargeIcons, TRUE);
    const int n = m_bar.GetToolBarCtrl().GetButtonCount();
    const UINT cbRecord = sizeof(TBBUTTONEX);

    NMTBSAVE save{};
    // An item of -1 marks the opening call of a save, made before any button. cbData then holds
    // the size the buttons need, and the bar may enlarge it and supply the block.
    save.iItem = -1;
    save.cButtons = n;
    save.cbData = static_cast<UINT>(n) * cbRecord;
    Notify(TBN_SAVE, &save.hdr);
    ASSERT_NE(save.pData, nullptr);
    // Two DWORDs for the two options come before the records, which makes 8 bytes more.
    EXPECT_EQ(save.cbData, static_cast<UINT>(n) * cbRecord + 8);
    EXPECT_EQ(save.pData[0], static_cast<DWORD>(kTextOnRight));
    EXPECT_EQ(save.pData[1], static_cast<DWORD>(kLargeIcons));
    // pCurrent is a DWORD pointer, so + 2 skips those 8 bytes; the first record is to be written
    // there and must not overwrite the options.
    EXPECT_EQ(save.pCurrent, save.pData + 2);
    // A button call adds nothing of the bar's own.
    NMTBSAVE button = save;
    button.iItem = 0;
    Notify(TBN_SAVE, &button.hdr);
    EXPECT_EQ(button.cbData, save.cbData);

    // The options are moved away from the saved ones first, so that the restore has something to
    // change.
    m_bar.SetTextOptions(kTextLabels, TRUE);
    m_bar.SetIconOptions(kSmallIcons, TRUE);
    NMTBRESTORE restore{};
    restore.pData = save.pData;
    // At the opening call of a restore the read position is the start of the block. The bar reads
    // its options there and moves it on to the first record.
    restore.pCurrent = save.pData;
    restore.cbData = save.cbData;
    restore.cbBytesPerRecord = static_cast<int>(cbRecord);
    restore.iItem = -1;
    Notify(TBN_RESTORE, &restore.hdr);
    // The options must be taken off before dividing: (cbData - 8) / cbRecord = n.
    EXPECT_EQ(restore.cButtons, n);
    EXPECT_EQ(restore.pCurrent, save.pData + 2);
    EXPECT_EQ(m_bar.GetTextOptions(), kTextOnRight);
    EXPECT_EQ(m_bar.GetIconOptions(), kLargeIcons);
    // A button call takes the record of its command.
    restore.iItem = 0;
    restore.tbButton = TBBUTTON{};
    restore.tbButton.idCommand = ID_EDIT_FIND;
    Notify(TBN_RESTORE, &restore.hdr);
    // The caller gave the command alone, so image and state come from Find's record, although that
    // button isn't on the bar.
    EXPECT_EQ(restore.tbButton.iBitmap, 7);
    EXPECT_EQ(restore.tbButton.fsState, TBSTATE_ENABLED);

    // A block shorter than the options restores nothing and keeps them.
    NMTBRESTORE shortBlock{};
    DWORD one = kNoTextLabels;
    shortBlock.pData = shortBlock.pCurrent = &one;
    // Four bytes hold one option where two are expected. Had the first been applied, the text
    // option would now be kNoTextLabels.
    shortBlock.cbData = 4;
    shortBlock.cbBytesPerRecord = static_cast<int>(cbRecord);
    shortBlock.iItem = -1;
    Notify(TBN_RESTORE, &shortBlock.hdr);
    EXPECT_EQ(shortBlock.cButtons, 0);
    EXPECT_EQ(m_bar.GetTextOptions(), kTextOnRight);
    // The block was made while handling TBN_SAVE and is the test's to release, with free to match
    // its allocation. The restore above still reads from it, so this comes last.
    std::free(save.pData);
}

TEST_F(ToolBarExTest, BandMenuGetsTheCustomizeItemGrayedWithoutAdjustable)
{
    for (DWORD dwExtra : {static_cast<DWORD>(CCS_ADJUSTABLE), static_cast<DWORD>(0)})
    {
        SCOPED_TRACE(dwExtra);
        // A local bar is used because the adjustable style is given at creation, and the loop
        // needs one bar with it and one without.
        CTestBar bar;
        ASSERT_TRUE(bar.Make(&m_parent, dwExtra));
        CMenu menu;
        menu.CreatePopupMenu();
        EXPECT_EQ(bar.SendMessage(WM_REBAR_CONTEXTMENU, reinterpret_cast<WPARAM>(&menu), 0), 0);
        ASSERT_EQ(menu.GetMenuItemCount(), 1);
        EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(ID_CUSTOMIZE_BAR));
        CString text;
        menu.GetMenuString(0, text, MF_BYPOSITION);
        EXPECT_EQ(text, CString("&Customize..."));
        const UINT state = menu.GetMenuState(0, MF_BYPOSITION);
        // The item is added in both cases; a bar that can't be adjusted shows it grayed.
        EXPECT_EQ((state & MF_GRAYED) != 0, dwExtra == 0);
        bar.DestroyWindow();
    }
}

// ------------------------------------------------------------ customize dialog

class CustomizeDialogTest : public ToolBarExTest
{
protected:
    // Opens the customize dialog through the bar's command and runs fn in it.
    void InDialog(const std::function<void(CCustomizeDialog&)>& fn)
    {
        bool bRan = false;
        // The probe is queued before the command is sent, because that SendMessage doesn't return
        // until the dialog closes. The dialog's own loop then delivers the probe. An ASSERT that
        // fails in fn leaves fn alone, so IDCANCEL still follows and the loop ends.
        m_parent.Probe(
            [&]
            {
                CCustomizeDialog* pDlg = CToolBarEx::GetCustomizeDialog();
                ASSERT_NE(pDlg, nullptr);
                bRan = true;
                fn(*pDlg);
                ::SendMessage(pDlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
            });
        m_bar.SendMessage(WM_COMMAND, ID_CUSTOMIZE_BAR, 0);
        // Delivers a probe still waiting if no dialog came up, while the locals it refers to are
        // alive.
        RunUntilIdle();
        EXPECT_TRUE(bRan);
        EXPECT_EQ(CToolBarEx::GetCustomizeDialog(), nullptr);
    }

    // Asking for entry 0 is enough where all entries of a list share one height.
    static int ItemHeight(CCustomizeDialog& dlg, int nList)
    {
        return static_cast<int>(
            ::SendMessage(::GetDlgItem(dlg.m_hWnd, nList), LB_GETITEMHEIGHT, 0, 0));
    }
};

TEST_F(CustomizeDialogTest, OptionsPaneBelowTheListsAndChangesAppliedAtOnce)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    Place();
    InDialog(
        [&](CCustomizeDialog& dlg)
        {
            CCustomizeOptionsDlg& pane = dlg.m_dlgOptions;
            ASSERT_TRUE(::IsWindow(pane.m_hWnd));
            EXPECT_TRUE(pane.IsWindowVisible());
            CRect rcClient, rcPane;
            dlg.GetClientRect(&rcClient);
            pane.GetWindowRect(&rcPane);
            // Brings the pane into the dialog's client coordinates, the same ones as rcClient; the
            // list's rectangle is converted likewise.
            dlg.ScreenToClient(&rcPane);
            EXPECT_EQ(rcPane.left, 0);
            EXPECT_EQ(rcPane.right, rcClient.right);
            EXPECT_EQ(rcPane.bottom, rcClient.bottom);
            CRect rcList;
            ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDC_TB_CURRENT), &rcList);
            dlg.ScreenToClient(&rcList);
            EXPECT_LE(rcList.bottom, rcPane.top);

            EXPECT_EQ(pane.m_wndTextOptions.GetCount(), 3);
            EXPECT_EQ(pane.m_wndTextOptions.GetCurSel(), 0);
            EXPECT_EQ(pane.m_wndIconOptions.GetCount(), 2);
            // Entries are the icon size plus 6: 16 + 6 = 22, and for the large icons further down
            // 24 + 6 = 30.
            EXPECT_EQ(dlg.GetItemSize(), CSize(22, 22));
            EXPECT_EQ(ItemHeight(dlg, IDC_TB_AVAILABLE), 22);
            EXPECT_EQ(ItemHeight(dlg, IDC_TB_CURRENT), 22);

            // Large icons from the pane's list: the lists and the bar at once.
            pane.m_wndIconOptions.SetCurSel(1);
            // SetCurSel sends no notification, so the test sends the one that a user's choice
            // would cause.
            pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CB_ICONOPTIONS, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(pane.m_wndIconOptions.m_hWnd));
            EXPECT_EQ(m_bar.GetIconOptions(), kLargeIcons);
            EXPECT_EQ(ItemHeight(dlg, IDC_TB_AVAILABLE), 30);
            EXPECT_EQ(ItemHeight(dlg, IDC_TB_CURRENT), 30);
            int cx = 0, cy = 0;
            ::ImageList_GetIconSize(m_bar.GetToolBarCtrl().GetImageList(), &cx, &cy);
            EXPECT_EQ(cx, 24);
            pane.m_wndTextOptions.SetCurSel(1);
            pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CB_TEXTOPTIONS, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(pane.m_wndTextOptions.m_hWnd));
            EXPECT_EQ(m_bar.GetTextOptions(), kTextOnRight);

            // Reset: the lists follow without applying again.
            ::SendMessage(dlg.m_hWnd, WM_COMMAND, IDC_TB_RESET, 0);
            // The reset goes to the bar first, and the checks that follow show that the pane's
            // lists and stored option have caught up with it.
            EXPECT_EQ(m_bar.GetIconOptions(), kSmallIcons);
            EXPECT_EQ(pane.m_wndIconOptions.GetCurSel(), 0);
            EXPECT_EQ(pane.m_wndTextOptions.GetCurSel(), 0);
            EXPECT_EQ(pane.m_nTextOption, kTextLabels);
            EXPECT_EQ(ItemHeight(dlg, IDC_TB_CURRENT), 22);
        });
    // The reset made in the dialog still holds after it was closed with Cancel.
    EXPECT_EQ(m_bar.GetIconOptions(), kSmallIcons);
}

TEST_F(CustomizeDialogTest, PictureOfTheDialogWithItsOptionsPane)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    // Fewer buttons on the bar, so that the empty slot shows under them.
    CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
    // Each index is looked up just before its deletion, since a deletion moves the buttons behind
    // it.
    ctrl.DeleteButton(ctrl.CommandToIndex(ID_FILE_SAVE));
    ctrl.DeleteButton(ctrl.CommandToIndex(ID_EDIT_COPY));
    ctrl.DeleteButton(ctrl.CommandToIndex(ID_APP_ABOUT));
    m_bar.SetTextOptions(kTextOnRight, TRUE);
    m_bar.SetIconOptions(kLargeIcons, TRUE);
    InDialog(
        [&](CCustomizeDialog& dlg)
        {
            // The options were set before the dialog opened, so the pane must take its first
            // selection from the bar.
            EXPECT_EQ(dlg.m_dlgOptions.m_wndTextOptions.GetCurSel(), 1);
            EXPECT_EQ(dlg.m_dlgOptions.m_wndIconOptions.GetCurSel(), 1);
            ::SendMessage(::GetDlgItem(dlg.m_hWnd, IDC_TB_CURRENT), LB_SETCURSEL, 4, 0);
            ::SendMessage(::GetDlgItem(dlg.m_hWnd, IDC_TB_AVAILABLE), LB_SETCURSEL, 1, 0);
            dlg.UpdateWindow();
            RunUntilIdle();
            const std::string path = OutPath("customize-dialog.png");
            EXPECT_TRUE(SaveWindowImage(dlg.m_hWnd, path.c_str()));
            std::printf("customize dialog picture: %s\n", path.c_str());
        });
}

TEST_F(CustomizeDialogTest, OnlyTheOfferedTextOptionIsListed)
{
    // Both must be set before Make, which applies the default option; otherwise the bar would
    // start with one that it doesn't offer.
    m_bar.m_textOptions = 1u << kNoTextLabels;
    m_bar.m_nDefaultTextOptions = kNoTextLabels;
    ASSERT_TRUE(m_bar.Make(&m_parent));
    InDialog(
        [&](CCustomizeDialog& dlg)
        {
            CComboBox& texts = dlg.m_dlgOptions.m_wndTextOptions;
            ASSERT_EQ(texts.GetCount(), 1);
            // The list position is 0 but the option isn't, so the pane has to go by the item data
            // and not by the position.
            EXPECT_EQ(static_cast<int>(texts.GetItemData(0)), kNoTextLabels);
            EXPECT_EQ(texts.GetCurSel(), 0);
        });
}

// Draws entry nItem of list nList (item data nData) into a bitmap through
// the dialog's WM_DRAWITEM and returns its pixels, row by row.
std::vector<COLORREF> DrawnEntry(CCustomizeDialog& dlg, int nList, int nItem, LPARAM nData,
                                 UINT nState, SIZE size)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, size.cx, size.cy);
    // The bitmap replaced here is selected back before the new one is deleted, because GDI doesn't
    // delete a bitmap that is still selected.
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(nList);
    dis.itemID = static_cast<UINT>(nItem);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = nState;
    dis.hwndItem = ::GetDlgItem(dlg.m_hWnd, nList);
    dis.hDC = hdc;
    dis.rcItem = RECT{0, 0, size.cx, size.cy};
    dis.itemData = static_cast<ULONG_PTR>(nData);
    // Sent straight to the dialog, so the result doesn't depend on which entries are scrolled into
    // view or on the list's own painting.
    dlg.SendMessage(WM_DRAWITEM, static_cast<WPARAM>(nList), reinterpret_cast<LPARAM>(&dis));
    std::vector<COLORREF> pixels;
    // Row by row, so the pixel (x, y) is at y * size.cx + x; in a 200 wide entry (10, 11) is at
    // 2210.
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(::GetPixel(hdc, x, y));
    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hScreen);
    return pixels;
}

TEST_F(CustomizeDialogTest, TheEmptyLastSlotIsEmbossedWithoutALine)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    InDialog(
        [&](CCustomizeDialog& dlg)
        {
            HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_TB_CURRENT);
            const int nCount = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
            // Entry 3 serves as the ordinary separator below, so it must not be the last slot
            // itself.
            ASSERT_GT(nCount, 4);
            const SIZE size{200, 22};
            const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
            const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
            const COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
            const COLORREF gray = ::GetSysColor(COLOR_GRAYTEXT);
            auto at = [&](const std::vector<COLORREF>& px, int x, int y)
            { return px[static_cast<size_t>(y * size.cx + x)]; };
            // Searches to the right of the icon area only, where the text is. The etched line of a
            // separator uses the same shadow and light colours and could be mistaken for text
            // further left.
            auto has = [&](const std::vector<COLORREF>& px, COLORREF c)
            {
                for (int y = 0; y < size.cy; ++y)
                    for (int x = 27; x < size.cx; ++x)
                        if (at(px, x, y) == c) return true;
                return false;
            };

            // The slot: no line across the icon area, the text in shadow over a
            // light copy one pixel down and right.
            const auto slot = DrawnEntry(dlg, IDC_TB_CURRENT, nCount - 1, -1, 0, size);
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < 22; ++x)
                    EXPECT_EQ(at(slot, x, y), face) << x << "," << y;
            EXPECT_TRUE(has(slot, shadow));
            EXPECT_TRUE(has(slot, light));
            // Selected, it is gray text on the highlight.
            const auto selected =
                DrawnEntry(dlg, IDC_TB_CURRENT, nCount - 1, -1, ODS_SELECTED, size);
            EXPECT_TRUE(has(selected, gray));
            // A point near the top edge, above the letters, shows the plain background of the
            // entry.
            EXPECT_EQ(at(selected, 100, 1), ::GetSysColor(COLOR_HIGHLIGHT));

            // A separator elsewhere has its etched line and plain text.
            const auto sep = DrawnEntry(dlg, IDC_TB_CURRENT, 3, -1, 0, size);
            // The two rows in the middle of a 22 pixel high entry, 10 dark and 11 light, make the
            // etched line. The item data is -1 here as for the slot, so the position in the list
            // is what tells the two apart.
            EXPECT_EQ(at(sep, 10, 10), shadow);
            EXPECT_EQ(at(sep, 10, 11), light);
            EXPECT_TRUE(has(sep, ::GetSysColor(COLOR_BTNTEXT)));
            // A record index past the records is a separator too.
            const auto past = DrawnEntry(dlg, IDC_TB_AVAILABLE, 1, MAKELONG(0, 40), 0, size);
            EXPECT_EQ(at(past, 10, 10), shadow);
        });
}

// ------------------------------------------------------------------ popup bar

class ToolBarPopupTest : public ToolBarExTest
{
protected:
    // Opens the popup from the chevron at the bar's right end and runs fn in it.
    void InPopup(const std::function<void(CToolBarPopup&)>& fn, bool* pRan = nullptr)
    {
        bool bRan = false;
        // As with the dialog, the probe waits until the popup's loop runs. Nothing closes the
        // popup here, so fn has to end it with a key or a click, or the SendMessage below wouldn't
        // return.
        m_parent.Probe(
            [&]
            {
                CToolBarPopup* pPopup = CToolBarPopup::GetActivePopup();
                ASSERT_NE(pPopup, nullptr);
                bRan = true;
                fn(*pPopup);
            });
        CRect rc;
        m_bar.GetWindowRect(&rc);
        // A chevron 12 pixels wide just right of the bar, in screen coordinates. The pointer to
        // this local is good for the whole call, because SendMessage returns after the popup is
        // done.
        RECT rcChevron{rc.right, rc.top, rc.right + 12, rc.bottom};
        m_bar.SendMessage(WM_REBAR_CHEVRONPUSHED, reinterpret_cast<WPARAM>(&rcChevron), 0);
        RunUntilIdle();
        if (pRan) *pRan = bRan;
        EXPECT_EQ(CToolBarPopup::GetActivePopup(), nullptr);
    }

    // The bar cut after Cut: Copy, Print, About are clipped.
    void MakeClipped(int nText)
    {
        // Make applies the default, so it has to be set first; the text option also decides the
        // button widths measured below.
        m_bar.m_nDefaultTextOptions = nText;
        ASSERT_TRUE(m_bar.Make(&m_parent));
        CRect rcCut;
        CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
        ctrl.GetItemRect(ctrl.CommandToIndex(ID_EDIT_CUT), &rcCut);
        // Copy begins where Cut ends, so 2 more pixels show a sliver of it, and it counts as
        // clipped.
        Place(rcCut.right + 2);
    }

    // A separator would show up as 0, so the lists compared by the tests also say that the popup
    // has none.
    static std::vector<int> PopupCommands(CToolBarPopup& popup)
    {
        std::vector<int> ids;
        CToolBarCtrl& ctrl = popup.GetPopupToolBar();
        for (int i = 0; i < ctrl.GetButtonCount(); ++i)
        {
            TBBUTTON b{};
            ctrl.GetButton(i, &b);
            ids.push_back(b.idCommand);
        }
        return ids;
    }

    // The buffer starts out zeroed, so a button without a tip gives an empty string.
    static CString TipOf(CToolBarPopup& popup, int nIndex)
    {
        char buf[64] = {};
        ToolBarGetInfoTip(popup.GetPopupToolBar().m_hWnd, nIndex, buf, sizeof(buf));
        return buf;
    }
};

TEST_F(ToolBarPopupTest, NothingClippedMeansNoPopup)
{
    ASSERT_TRUE(m_bar.Make(&m_parent));
    // At 680 pixels all buttons fit, and the popup has nothing to show.
    Place();
    CToolBarPopup popup(&m_bar);
    EXPECT_FALSE(popup.ShowPopup(TPM_VERTICAL, 10, 40, RECT{0, 0, 0, 0}));
    EXPECT_EQ(popup.m_hWnd, nullptr);
    EXPECT_EQ(CToolBarPopup::GetActivePopup(), nullptr);
}

TEST_F(ToolBarPopupTest, PlacementKeepsOnScreenAndOffTheChevron)
{
    const RECT screen{0, 0, 1024, 768};
    // One placement of a 100 x 60 popup on a 1024 x 768 screen, worked out without a window.
    struct Case
    {
        const char* what;
        UINT flags;
        // The point asked for, before alignment. With right and bottom alignment (300, 300) is the
        // lower right corner, so the popup starts at (200, 240).
        POINT at;
        // The area to keep free. At (500, 760) the popup would end at 820, below the screen's 768,
        // so it moves above this rectangle: 740 - 60 = 680. Sideways, 1000 + 100 is past 1024, and
        // it goes to the left: 980 - 100 = 880.
        RECT exclude;
        // In the shifted case, bottom alignment gives 30 - 60 = -30. Pushed back to 0 the popup
        // would cover the chevron at 20 to 40, and there is no room above, so it starts at 40.
        RECT expected;
        // The direction matching where the popup ended up, which may differ from the one in flags:
        // placed above, it opens upwards. 0 means that none was asked for and no side had to be
        // chosen.
        UINT animation;
    } cases[] = {
        {"under the chevron",
         TPM_VERTICAL | TPM_VERPOSANIMATION,
         {500, 40},
         {490, 20, 502, 40},
         {500, 40, 600, 100},
         TPM_VERPOSANIMATION},
        {"near the bottom: above",
         TPM_VERTICAL | TPM_VERPOSANIMATION,
         {500, 760},
         {490, 740, 502, 760},
         {500, 680, 600, 740},
         TPM_VERNEGANIMATION},
        {"past the right edge, off the chevron",
         TPM_VERTICAL,
         {1000, 40},
         {990, 20, 1002, 40},
         {924, 40, 1024, 100},
         0},
        {"shifted onto the chevron: below it",
         TPM_VERTICAL | TPM_BOTTOMALIGN,
         {1000, 30},
         {990, 20, 1002, 40},
         {924, 40, 1024, 100},
         TPM_VERPOSANIMATION},
        {"right aligned, no overlap",
         TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
         {300, 300},
         {0, 0, 0, 0},
         {200, 240, 300, 300},
         0},
        {"horizontal, to the right",
         TPM_HORIZONTAL,
         {500, 40},
         {490, 20, 520, 120},
         {520, 40, 620, 100},
         TPM_HORPOSANIMATION},
        {"horizontal at the right edge: left",
         TPM_HORIZONTAL,
         {990, 40},
         {980, 20, 1000, 120},
         {880, 40, 980, 100},
         TPM_HORNEGANIMATION},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CRect rc(0, 0, 100, 60);
        // A copy, because PlacePopup writes the final direction back into it.
        UINT flags = c.flags;
        CToolBarPopup::PlacePopup(rc, flags, c.at.x, c.at.y, c.exclude, screen);
        EXPECT_EQ(rc, CRect(c.expected));
        const UINT bits =
            TPM_HORPOSANIMATION | TPM_HORNEGANIMATION | TPM_VERPOSANIMATION | TPM_VERNEGANIMATION;
        EXPECT_EQ(flags & bits, c.animation);
        // Just the four direction bits may change; the alignment bits come back as given.
        EXPECT_EQ(flags & ~bits, c.flags & ~bits);
    }
}

TEST_F(ToolBarPopupTest, ShownWithoutAnimationUnlessTheThemeAnimatesMenus)
{
    CWinAppEx app("Fabrikon");
    // The application object starts with menu animation off, so a direction alone gives no flags.
    EXPECT_EQ(CToolBarPopup::GetAnimationFlags(TPM_VERPOSANIMATION), 0u);
    app.m_bMenuAnimation = TRUE;
    app.m_bUIEffects = TRUE;
    EXPECT_EQ(CToolBarPopup::GetAnimationFlags(TPM_VERNEGANIMATION),
              DWORD(AW_SLIDE | AW_VER_NEGATIVE));
    // Without a direction the popup slides to the right and down at once.
    EXPECT_EQ(CToolBarPopup::GetAnimationFlags(0),
              DWORD(AW_SLIDE | AW_HOR_POSITIVE | AW_VER_POSITIVE));
    // The caller's wish for no animation wins over the application's settings.
    EXPECT_EQ(CToolBarPopup::GetAnimationFlags(TPM_NOANIMATION | TPM_VERPOSANIMATION), 0u);
    app.m_bMenuFade = TRUE;
    // Fading has no direction, so the vertical flag drops out.
    EXPECT_EQ(CToolBarPopup::GetAnimationFlags(TPM_VERPOSANIMATION), DWORD(AW_BLEND));
    app.m_bMenuFade = FALSE;

    // The animated branch shows the popup as the plain one does.
    MakeClipped(kTextLabels);
    // Stays false if the probe never runs, so the check after the popup covers that case too.
    bool bVisible = false;
    InPopup(
        [&](CToolBarPopup& popup)
        {
            bVisible = popup.IsWindowVisible() != FALSE;
            PressKey(VK_ESCAPE);
        });
    EXPECT_TRUE(bVisible);
}

TEST_F(ToolBarPopupTest, ClippedButtonsWithTextAndNoTips)
{
    MakeClipped(kTextLabels);
    InPopup(
        [&](CToolBarPopup& popup)
        {
            EXPECT_EQ(PopupCommands(popup),
                      (std::vector<int>{ID_EDIT_COPY, ID_FILE_PRINT, ID_APP_ABOUT}));
            EXPECT_TRUE(popup.IsTextShown());
            CToolBarCtrl& ctrl = popup.GetPopupToolBar();
            EXPECT_EQ(ctrl.GetButtonText(ID_FILE_PRINT), CString("打印"));
            // One column, every button as wide as the widest.
            CRect rc0, rc1;
            ctrl.GetItemRect(0, &rc0);
            ctrl.GetItemRect(1, &rc1);
            // In a column the narrower buttons are widened to match, so that the highlight spans
            // the whole popup.
            EXPECT_EQ(rc0.Width(), rc1.Width());
            EXPECT_EQ(rc1.top, rc0.bottom);
            // A tip would repeat the text that is already on the button.
            EXPECT_EQ(TipOf(popup, 0), CString(""));
            // A click on the popup's window must not take the activation away from the window that
            // had it.
            EXPECT_EQ(popup.SendMessage(WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATEANDEAT);
            // Under the chevron (the bar is near the top).
            CRect rcPopup, rcBar;
            popup.GetWindowRect(&rcPopup);
            m_bar.GetWindowRect(&rcBar);
            EXPECT_EQ(rcPopup.top, rcBar.bottom);
            RunUntilIdle();
            const std::string path = OutPath("toolbar-popup.png");
            EXPECT_TRUE(SaveScreenImage(RECT{0, 0, 720, 240}, path.c_str()));
            std::printf("popup tool bar picture: %s\n", path.c_str());
            PressKey(VK_ESCAPE);
        });
}

TEST_F(ToolBarPopupTest, IconsOnlyWithTipsUnderNoTextLabels)
{
    MakeClipped(kNoTextLabels);
    InPopup(
        [&](CToolBarPopup& popup)
        {
            EXPECT_FALSE(popup.IsTextShown());
            TBBUTTON b{};
            popup.GetPopupToolBar().GetButton(0, &b);
            EXPECT_EQ(b.fsStyle & BTNS_SHOWTEXT, 0);
            // Button 1 is Print. With its text hidden, the tip is what names it.
            EXPECT_EQ(TipOf(popup, 1), CString("Tip: 打印"));
            const std::string path = OutPath("toolbar-popup-icons.png");
            EXPECT_TRUE(SaveScreenImage(RECT{0, 0, 720, 240}, path.c_str()));
            PressKey(VK_ESCAPE);
        });
}

TEST_F(ToolBarPopupTest, DownCyclesEnabledButtonsAndEnterPostsTheCommand)
{
    MakeClipped(kTextLabels);
    // Disabled on the bar before the popup opens, so the popup has to take over the state: Copy 0,
    // Print 1 disabled, About 2.
    m_bar.GetToolBarCtrl().EnableButton(ID_FILE_PRINT, FALSE);
    std::vector<int> hot;
    InPopup(
        [&](CToolBarPopup& popup)
        {
            CToolBarCtrl& ctrl = popup.GetPopupToolBar();
            for (int i = 0; i < 4; ++i)
            {
                PressKey(VK_DOWN);
                // The key has to be handled before the hot item is read.
                RunUntilIdle();
                hot.push_back(ctrl.GetHotItem());
            }
            PressKey(VK_UP);
            RunUntilIdle();
            hot.push_back(ctrl.GetHotItem());
            PressKey(VK_RETURN);
        });
    // Down goes to 0, skips 1 to reach 2, then wraps round to 0 and again to 2. Up skips 1
    // backwards to 0, so Enter picks Copy.
    EXPECT_EQ(hot, (std::vector<int>{0, 2, 0, 2, 0}));
    // The command is posted, so it reaches the parent after the popup has gone.
    RunUntilIdle();
    ASSERT_FALSE(m_parent.m_commands.empty());
    EXPECT_EQ(m_parent.m_commands.back(), static_cast<UINT>(ID_EDIT_COPY));
}

TEST_F(ToolBarPopupTest, AnOutsideClickClosesAndReachesTheWindowClicked)
{
    MakeClipped(kTextLabels);
    CParentWnd other;
    other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE,
                   CRect(100, 400, 400, 600), nullptr, 0);
    bool bRan = false;
    InPopup([&](CToolBarPopup&) { Click(POINT{150, 450}); }, &bRan);
    EXPECT_TRUE(bRan);
    ASSERT_EQ(other.m_clicks.size(), 1u);
    // The window starts at (100, 400), so the screen point (150, 450) is (50, 50) in its client
    // area.
    EXPECT_EQ(other.m_clicks[0].x, 50);
    EXPECT_EQ(other.m_clicks[0].y, 50);
    EXPECT_TRUE(m_parent.m_commands.empty());
    other.DestroyWindow();
}

TEST_F(ToolBarPopupTest, MouseTracksTheHotButtonAndAClickSendsItsCommand)
{
    MakeClipped(kTextLabels);
    // Neither a button index nor the -1 for no hot button, so a probe that didn't run can be told
    // from either.
    int nHot = -2;
    InPopup(
        [&](CToolBarPopup& popup)
        {
            CToolBarCtrl& ctrl = popup.GetPopupToolBar();
            CRect rc;
            ctrl.GetItemRect(2, &rc);
            // Mouse input takes screen coordinates, while the button's rectangle is in the popup
            // bar's client area.
            const POINT pt = ClientToScreenPoint(ctrl.m_hWnd, rc.CenterPoint());
            MouseMove(pt);
            RunUntilIdle();
            nHot = ctrl.GetHotItem();
            Click(pt);
        });
    EXPECT_EQ(nHot, 2);
    RunUntilIdle();
    // Exactly one, so that a click handled twice, by the button and by the closing popup, would be
    // noticed.
    ASSERT_EQ(m_parent.m_commands.size(), 1u);
    EXPECT_EQ(m_parent.m_commands[0], static_cast<UINT>(ID_APP_ABOUT));
}

} // namespace
