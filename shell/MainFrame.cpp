/*
 * Runs the main window: builds its bars, keeps the menu and the view tabs in step with the
 * account, and carries out commands. OnCmdMsg offers a command to the active view, the message
 * map, then the command table, whose row RunMainCommand turns into an action, a view or a call of
 * OnFrameCommand. RebuildMenu reads the account state that GetCommandState tests later, so it must
 * run after the account is opened, closed, started or unstarted. UpdateViewTabs keeps one record
 * per view, and the tab control refers to those records by address.
 */
#include "shell/MainFrame.h"
#include "ui/frames/ViewTitle.h"

#include <algorithm>

#include "shell/ChangePassDlg.h"
#include "shell/HelpCommands.h"
#include "shell/Mirolan2007App.h"
#include "shell/Mirolan2007View.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/Shell.h"
#include "common/app/DBWinApp.h"
#include "common/business/SysPeriod.h"
#include "common/db/OpenSet.h"
#include "common/win/GenNewCodeSetupDlg.h"
#include "common/win/Skin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ReBar.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameIds.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "resources/shell/ShellResource.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

#include <cstdio>
#include <iterator>
#include <set>
#include <string>

// In the map below, the first id of each per-stock range is the placeholder that OnUpdateStockMenu
// replaces by the stock items, and the ids after it are the stocks themselves. The map is asked
// before the command table, so the language items take their check mark and state from
// OnUpdateLanguage although the table has a row for them.
IMPLEMENT_DYNCREATE(CMainFrame, CMultiViewFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CMultiViewFrame)
ON_WM_CREATE()
ON_NOTIFY(TCN_SELCHANGE, IDC_MDITABBAR, OnTabSelChange)
ON_COMMAND_RANGE(ID_SKIN_FIRST, ID_SKIN_LAST, OnSkinCommand)
ON_UPDATE_COMMAND_UI(ID_SKIN_FIRST, OnUpdateSkinCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_LANGUAGE_CHS, ID_LANGUAGE_ENG, OnUpdateLanguage)
ON_UPDATE_COMMAND_UI(ID_STOCK_ONHAND_FIRST, OnUpdateStockMenu)
ON_UPDATE_COMMAND_UI(ID_STOCK_TOTAL_FIRST, OnUpdateStockMenu)
ON_UPDATE_COMMAND_UI(ID_STOCK_TRANS_FIRST, OnUpdateStockMenu)
ON_UPDATE_COMMAND_UI(ID_STOCK_TRANSTOTAL_FIRST, OnUpdateStockMenu)
ON_UPDATE_COMMAND_UI_RANGE(ID_STOCK_ONHAND_FIRST + 1, ID_STOCK_ONHAND_FIRST + kStockRangeSize - 1,
                           OnUpdateStockItem)
ON_UPDATE_COMMAND_UI_RANGE(ID_STOCK_TOTAL_FIRST + 1, ID_STOCK_TOTAL_FIRST + kStockRangeSize - 1,
                           OnUpdateStockItem)
ON_UPDATE_COMMAND_UI_RANGE(ID_STOCK_TRANS_FIRST + 1, ID_STOCK_TRANS_FIRST + kStockRangeSize - 1,
                           OnUpdateStockItem)
ON_UPDATE_COMMAND_UI_RANGE(ID_STOCK_TRANSTOTAL_FIRST + 1,
                           ID_STOCK_TRANSTOTAL_FIRST + kStockRangeSize - 1, OnUpdateStockItem)
ON_COMMAND_EX_RANGE(ID_STOCK_ONHAND_FIRST, ID_STOCK_ONHAND_FIRST + kStockRangeSize - 1,
                    OnStockMenuCommand)
ON_COMMAND_EX_RANGE(ID_STOCK_TOTAL_FIRST, ID_STOCK_TOTAL_FIRST + kStockRangeSize - 1,
                    OnStockMenuCommand)
ON_COMMAND_EX_RANGE(ID_STOCK_TRANS_FIRST, ID_STOCK_TRANS_FIRST + kStockRangeSize - 1,
                    OnStockMenuCommand)
ON_COMMAND_EX_RANGE(ID_STOCK_TRANSTOTAL_FIRST, ID_STOCK_TRANSTOTAL_FIRST + kStockRangeSize - 1,
                    OnStockMenuCommand)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_POSITION, OnUpdatePane)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_TIMING, OnUpdatePane)
ON_MESSAGE(WM_SET_POSITION_TEXT, OnPositionText)
ON_MESSAGE(WM_SET_TIMING_TEXT, OnTimingText)
ON_MESSAGE(WM_SET_DESIGN_TEXT, OnDesignText)
ON_MESSAGE(WM_SHOW_DESIGN_BARS, OnShowDesignBars)
ON_MESSAGE(WM_MAINFRAME_NOTIFY, OnOpenDataInput)
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

const char* const kMainBandLayout = "wID=E81A,cx=0,fStyle=000002A0\n"
                                    "wID=E805,cx=82,fStyle=000000A1\n"
                                    "wID=E800,cx=712,fStyle=000002A0\n"
                                    "wID=9C6C,cx=0,fStyle=000000A1\n"
                                    "wID=9C72,cx=0,fStyle=000000A1\n"
                                    "wID=9C76,cx=579,fStyle=000000A0";

namespace
{

// OnCreate addresses the first two panes by position, 0 and 1, so their order here must stay as it
// is.
const UINT kIndicators[] = {ID_INDICATOR_POSITION, ID_INDICATOR_TIMING, ID_SEPARATOR};

// The design-mode bars' buttons; 0 is a separator. The format bar's four
// leading separators hold the places of the font-name and font-size boxes.
const UINT kAlignButtons[] = {40039, 40040, 0,     40041, 40042, 0, 40044, 40045,
                              40043, 0,     40046, 40047, 40048, 0, 40049, 40050};
const UINT kFormatButtons[] = {0,     0,     0, 0,     40007, 40008, 40010, 0,     40011,
                               40012, 40013, 0, 40035, 40009, 40034, 0,     40037, 40038};
const UINT kControlsButtons[] = {40014, 0,     40015, 40016, 40017, 40018, 40019,
                                 40020, 40021, 40022, 40023, 40024, 40025, 40026};

// The styles of the design-mode bars: child windows with tool tips, fly-by
// texts, hidden in place and sized dynamically; the align bar docked at the
// bottom, the format bar at the top, the controls bar vertical and floating.
constexpr DWORD kAlignBarStyle = 1073775164;
constexpr DWORD kFormatBarStyle = 1073752124;
constexpr DWORD kControlsBarStyle = 1073762365;

// The band style of every band: gripper always, fixed background, new row.
constexpr DWORD kBandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP | RBBS_BREAK;

// The main menu's popups that stay, by position, for each account state.
constexpr int kMenusWithoutAccount = 2; // File, Skins (and Help)
// One more than without an account, because Basic then stays too. Both numbers count the popups
// from the left and must follow the order of the menu resource.
constexpr int kMenusNotStarted = 3;     // File, Skins, Basic (and Help)

// A text of the program's string table.
CString StringTableText(UINT nID)
{
    CString str;
    str.LoadString(nID);
    return str;
}

// A help address of section "Options" of the settings file; empty when not set.
CString OptionText(const char* pszKey)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return CString();
    CString str = pApp->GetIniFile().GetString("Options", pszKey, "");
    // Trimmed so that a setting of blanks alone counts as not set, and IsFrameCommandLinked then
    // greys the commands that need it.
    str.Trim();
    return str;
}

// Gives 936 for simplified Chinese, 950 for traditional Chinese and 437 for any other id.
// OnFrameCommand passes the same three numbers to ChangeLanguage; the two places must agree, or
// the check mark lands on the wrong language.
int LanguageCodePage(UINT nID)
{
    return nID == ID_LANGUAGE_CHS ? 936 : nID == ID_LANGUAGE_CHT ? 950 : 437;
}

// The first id of the per-stock range holding nID.
UINT StockRangeFirst(UINT nID)
{
    // Each range runs from its first id up to, but not including, first + kStockRangeSize.
    for (UINT nFirst : {ID_STOCK_ONHAND_FIRST, ID_STOCK_TOTAL_FIRST, ID_STOCK_TRANS_FIRST,
                        ID_STOCK_TRANSTOTAL_FIRST})
        if (nID >= nFirst && nID < nFirst + kStockRangeSize) return nFirst;
    // Zero means that no range holds the id. OnStockMenuCommand then finds no view for it and
    // leaves the command unhandled.
    return 0;
}

// The stock right bit of a per-stock menu: 0 on-hand, 1 journal, 2 totals.
int StockMenuBit(UINT nID)
{
    // Works for the placeholder and for every stock item alike, since both lead to the same range
    // start. The two on-hand ranges, list and total, share bit 0.
    switch (StockRangeFirst(nID))
    {
    case ID_STOCK_TRANS_FIRST:
        return 1;
    case ID_STOCK_TRANSTOTAL_FIRST:
        return 2;
    default:
        return 0;
    }
}

// Finds the band by the bar's control id at each call, because a band's index changes when bands
// are moved.
void ShowBand(CSizableReBar& rebar, CWnd& bar, BOOL bShow)
{
    if (!::IsWindow(bar.GetSafeHwnd())) return;
    CReBarCtrl& ctrl = rebar.GetReBar().GetReBarCtrl();
    const int nBand = static_cast<int>(
        ctrl.SendMessage(RB_IDTOINDEX, static_cast<WPARAM>(bar.GetDlgCtrlID()), 0));
    // RB_IDTOINDEX answers -1 for a bar that has no band; nothing is shown or hidden then.
    if (nBand >= 0) ctrl.ShowBand(static_cast<UINT>(nBand), bShow);
}

} // namespace

CMainFrame::CMainFrame() = default;

// By now DestroyWindow has normally removed the bars. The second DestroyBars covers a frame that
// goes without it.
CMainFrame::~CMainFrame()
{
    m_pSkinMenu.reset();
    DestroyBars();
}

void CMainFrame::DestroyBars()
{
    // Each bar goes on its own, before the rebar that holds the bands: the
    // format bar's font list frees its entries while its items still exist.
    CWnd* const bars[] = {&m_wndViewTabs,  &m_wndStatusBar, &m_wndControlsBar, &m_wndAlignBar,
                          &m_wndFormatBar, &m_wndQuickFind, &m_wndToolBar,     &m_wndReBar};
    for (CWnd* pBar : bars)
    {
        // Skips a bar that was never created or is already gone, which is what lets DestroyWindow
        // and the destructor both come here.
        if (::IsWindow(pBar->GetSafeHwnd())) pBar->DestroyWindow();
    }
}

BOOL CMainFrame::DestroyWindow()
{
    // The bars go first: the drop-down lists of the format bar's boxes are
    // windows owned by this frame, which go before the frame's own children.
    DestroyBars();
    return CMultiViewFrame::DestroyWindow();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The caption names the shown view first: "view - account - user - Mirolan".
    cs.style |= FWS_PREFIXTITLE;
    return CMultiViewFrame::PreCreateWindow(cs);
}

void CMainFrame::ActivateFrame(int nCmdShow)
{
    // Shown at its normal size first, a window whose desktop has no window
    // manager would keep that size when maximised afterwards.
    if (nCmdShow == -1 && !IsWindowVisible()) nCmdShow = SW_SHOWMAXIMIZED;
    CMultiViewFrame::ActivateFrame(nCmdShow);
}

// Builds the parts in the order they depend on each other: the rebar, the bars, their bands, the
// band layout, the status bar and the view tabs. Returning -1 makes the creation of the whole
// window fail, so it is kept for the parts the window can't do without.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMultiViewFrame::OnCreate(lpCreateStruct) == -1) return -1;

    CDBWinApp* pApp = GetDBApp();
    // Skin 1 is used when there is no application object and when the settings hold no skin
    // number.
    ApplySkinSetting(m_hWnd, pApp ? pApp->GetIniFile().GetInt("Options", "Skin", 1) : 1);

    if (!m_wndReBar.Create(this, AFX_IDW_SIZABLEREBAR,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                               CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_SIZE_DYNAMIC))
        return -1;
    const DWORD dwBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_FLYBY;
    if (!m_wndToolBar.Create(this, dwBarStyle, ID_MAIN_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    // CCS_ADJUSTABLE lets the user customise the buttons of the toolbar.
    m_wndToolBar.ModifyStyle(0, CCS_ADJUSTABLE);
    if (!m_wndQuickFind.Create(this, IDR_MAINFRAME, dwBarStyle, ID_QUICKFIND_BAR)) return -1;

    CreateFormatBar();
    CreateAlignBar();
    CreateControlsBar();

    struct Band
    {
        CWnd* pBar;
        const char* pszText;
    } const bands[] = {{&m_wndToolBar, "Toolbar"},
                       {&m_wndQuickFind, "Dialog Bar"},
                       {&m_wndFormatBar, "Format Bar"},
                       {&m_wndAlignBar, "Align Bar"},
                       {&m_wndControlsBar, "Controls Bar"}};
    for (const Band& band : bands)
    {
        // The text names the band in the rebar's context menu.
        if (!m_wndReBar.AddBar(band.pBar, nullptr, nullptr, kBandStyle,
                               TranslateText(band.pszText)))
            return -1;
        // Commands and notifications of the bands come to this frame.
        band.pBar->SetOwner(this);
    }
    m_wndToolBar.InitToolBar();
    UpdateToolBarBand(&m_wndToolBar);
    // The layout finds its bands by id, so it can be applied only when all of them have been
    // added.
    LoadBandLayout();
    // The design bars are hidden after the layout, because LoadBandLayout clears RBBS_HIDDEN and
    // would bring them back. OnShowDesignBars shows them when a view asks.
    ShowBand(m_wndReBar, m_wndFormatBar, FALSE);
    ShowBand(m_wndReBar, m_wndAlignBar, FALSE);
    ShowBand(m_wndReBar, m_wndControlsBar, FALSE);

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    m_wndStatusBar.SetPaneInfo(0, ID_INDICATOR_POSITION, SBPS_NOBORDERS, 240);
    m_wndStatusBar.SetPaneInfo(1, ID_INDICATOR_TIMING, SBPS_NOBORDERS, 560);
    // The panes are blank until an active list fills them (41022's string is
    // the list's format, not a text to show).
    m_wndStatusBar.SetPaneText(0, "");
    m_wndStatusBar.SetPaneText(1, "");
    // Position 4 lies past the end: the pane goes before the last one.
    m_wndStatusBar.AddIndicator(4, ID_INDICATOR_DESIGN_EDIT);
    // The position is looked up by id, since the pane does not end up at the position passed to
    // AddIndicator.
    m_wndStatusBar.SetPaneInfo(m_wndStatusBar.CommandToIndex(ID_INDICATOR_DESIGN_EDIT),
                               ID_INDICATOR_DESIGN_EDIT, SBPS_NOBORDERS, 160);
    // Only an edit box whose window was made is kept in m_pStatusEdit; otherwise the object is
    // freed and the member is not set. OnDesignText tests the pointer, so the frame works without
    // the box.
    auto* pEdit = new CEdit;
    if (pEdit->Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(0, 0, 0, 0), &m_wndStatusBar,
                      ID_INDICATOR_DESIGN_EDIT))
    {
        // The size is in tenths of a point, so 60 is 6 point. The font is a member because the
        // control only refers to it: it must live as long as the box does.
        m_fontStatusEdit.CreatePointFont(60, "Arial");
        pEdit->SetFont(&m_fontStatusEdit);
        pEdit->SetWindowText("");
        m_wndStatusBar.AddControl(pEdit, ID_INDICATOR_DESIGN_EDIT, TRUE);
        m_pStatusEdit = pEdit;
    }
    else
    {
        delete pEdit;
    }

    CheckNewVersionOnStart();

    // The result is not tested, because the window can work without tabs: UpdateViewTabs and
    // ShowViewTabs return at once while there is no tab window.
    m_wndViewTabs.Create(this, MTB_ICONS);
    return 0;
}

// Makes one design bar from a bitmap and a list of command ids, in which 0 stands for a separator.
// Each step needs the one before it, and the first that fails ends the work with FALSE.
BOOL CMainFrame::CreateImageBar(CToolBar& bar, DWORD dwStyle, UINT nID, UINT nBitmap,
                                const UINT* pButtons, int nButtons, CSize sizeButton,
                                CSize sizeImage, const CString& strTitle)
{
    if (!bar.CreateEx(this, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID)) return FALSE;
    // The sizes come before the bitmap, because the image width tells how the bitmap is divided
    // into pictures. A button is 7 wider and 6 higher than its picture, the room its border needs:
    // 16 x 16 gives 23 x 22, and 22 x 22 gives 29 x 28.
    bar.SetSizes(sizeButton, sizeImage);
    if (!bar.LoadBitmap(nBitmap) || !bar.SetButtons(pButtons, nButtons)) return FALSE;
    bar.SetWindowText(strTitle);
    return TRUE;
}

BOOL CMainFrame::CreateAlignBar()
{
    return CreateImageBar(m_wndAlignBar, kAlignBarStyle, kAlignBarId, IDB_ALIGN_BAR, kAlignButtons,
                          static_cast<int>(std::size(kAlignButtons)), CSize(23, 22), CSize(16, 16),
                          TranslateText("Format"));
}

BOOL CMainFrame::CreateFormatBar()
{
    if (!CreateImageBar(m_wndFormatBar, kFormatBarStyle, kFormatBarId, IDB_FORMAT_BAR,
                        kFormatButtons, static_cast<int>(std::size(kFormatButtons)), CSize(23, 22),
                        CSize(16, 16), TranslateText("Format")))
        return FALSE;
    // Only possible once the buttons are set, as the boxes lie over the four leading separators.
    m_wndFormatBar.PositionCombos();
    return TRUE;
}

BOOL CMainFrame::CreateControlsBar()
{
    return CreateImageBar(m_wndControlsBar, kControlsBarStyle, kControlsBarId, IDB_CONTROLS_BAR,
                          kControlsButtons, static_cast<int>(std::size(kControlsButtons)),
                          CSize(29, 28), CSize(22, 22), TranslateText("ControlsBar"));
}

// Applies kMainBandLayout, in which line i describes the band that shall stand at position i. For
// the second line the band with id E805 (hexadecimal) moves to position 1, gets the width 82 and,
// as A1 contains RBBS_BREAK, begins a new row.
void CMainFrame::LoadBandLayout()
{
    if (!::IsWindow(m_wndReBar.GetSafeHwnd())) return;
    CReBarCtrl& ctrl = m_wndReBar.GetReBar().GetReBarCtrl();
    const std::string strLayout = kMainBandLayout;
    size_t nStart = 0;
    // Ends with the bands or with the lines, whichever run out first, so the layout may name more
    // bands than the rebar holds.
    for (UINT i = 0; i < ctrl.GetBandCount() && nStart < strLayout.size(); ++i)
    {
        size_t nEnd = strLayout.find('\n', nStart);
        if (nEnd == std::string::npos) nEnd = strLayout.size();
        const std::string strLine = strLayout.substr(nStart, nEnd - nStart);
        // Steps over the line break. After the last line, which has none, this lies past the end
        // and stops the loop.
        nStart = nEnd + 1;
        unsigned int nID = 0;
        int cx = 0;
        unsigned int nStyle = 0;
        // All three values must be read; a line that does not fit is passed over, and its band
        // position with it.
        if (std::sscanf(strLine.c_str(), "wID=%X,cx=%d,fStyle=%X", &nID, &cx, &nStyle) != 3)
            continue;

        const LRESULT nFrom = ctrl.SendMessage(RB_IDTOINDEX, nID, 0);
        // The positions below i are already settled, and a band taken from further right does not
        // disturb them.
        if (nFrom >= 0) ctrl.SendMessage(RB_MOVEBAND, static_cast<WPARAM>(nFrom), i);
        REBARBANDINFO rbbi{};
        rbbi.cbSize = sizeof(rbbi);
        rbbi.fMask = RBBIM_STYLE | RBBIM_SIZE | RBBIM_ID;
        // Reads the band first, so that its other style bits are kept when the changed values are
        // written back.
        if (!ctrl.GetBandInfo(i, &rbbi)) continue;
        rbbi.cx = static_cast<UINT>(cx);
        // RBBS_BREAK is cleared before the line's bits are added, because every band was added
        // with it. Without that, a band whose style ends in A0 could not share the row of the band
        // before it.
        rbbi.fStyle = (rbbi.fStyle & ~static_cast<UINT>(RBBS_BREAK | RBBS_HIDDEN)) | nStyle;
        ctrl.SetBandInfo(i, &rbbi);
    }
}

// Loads the full menu anew and cuts it to the account state, since popups deleted earlier can't be
// brought back into the old menu. It is also the place where m_nCurAccState is read, which
// GetCommandState relies on for the started flag.
void CMainFrame::RebuildMenu()
{
    const BOOL bOpen = IsDBOpen();
    m_nCurAccState = bOpen ? GetCurAccState() : 0;

    HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    // Without a new menu the old one stays in place, although the account state above is already
    // taken over.
    if (!hMenu) return;
    // The Help menu stays last in every state.
    const int nKeep = !bOpen ? kMenusWithoutAccount : !m_nCurAccState ? kMenusNotStarted : 0;
    // Zero means an open and started account, whose menu is not cut.
    if (nKeep > 0)
    {
        // Deletes at the same position until only the kept popups and the last one remain. With
        // nKeep 2 and eight popups, position 2 is deleted five times, which leaves the first two
        // and Help.
        while (::GetMenuItemCount(hMenu) > nKeep + 1)
            ::DeleteMenu(hMenu, static_cast<UINT>(nKeep), MF_BYPOSITION);
    }
    GetLangTable().TranslateMenu(hMenu);

    HMENU hOld = m_hMenuDefault;
    ::SetMenu(m_hWnd, hMenu);
    // The frame's default menu must follow the one now shown. The old one is destroyed only after
    // SetMenu has detached it, because a window does not free a menu that is replaced.
    m_hMenuDefault = hMenu;
    if (hOld && hOld != hMenu) ::DestroyMenu(hOld);
    DrawMenuBar();
    SetForegroundWindow();
}

// Gives the record of a view, made at first use and then reused with fresh texts. The records are
// held by pointer, so their addresses stay the same while the map grows or shrinks; the tab
// control keeps such an address as the data of each tab.
CMainFrame::ViewTabRecord* CMainFrame::TabRecord(CView* pView, const CString& strTitle,
                                                 const CString& strCode)
{
    std::unique_ptr<ViewTabRecord>& pRecord = m_tabRecords[pView];
    if (!pRecord) pRecord = std::make_unique<ViewTabRecord>();
    pRecord->tab.pWnd = pView;
    pRecord->title = strTitle;
    pRecord->code = strCode;
    return pRecord.get();
}

// Builds the wanted list of tabs from the frame's views: the back view first, then the entries in
// their order. The records of views that are no longer listed are dropped at the end.
void CMainFrame::UpdateViewTabs(BOOL bRefreshTexts)
{
    if (!::IsWindow(m_wndViewTabs.GetSafeHwnd())) return;
    std::vector<MdiTabRecord*> items;
    std::set<CView*> views;
    MdiTabRecord* pActive = nullptr;
    if (CView* pBack = GetBackView())
    {
        const ViewEntry back = GetBackRecord();
        ViewTabRecord* pRecord = TabRecord(pBack, back.title, back.code);
        items.push_back(&pRecord->tab);
        views.insert(pBack);
        // Index -1 means that no entry is current, so the back view is the one shown.
        if (GetCurrentIndex() == -1) pActive = &pRecord->tab;
    }
    for (int i = 0; i < GetEntryCount(); ++i)
    {
        const ViewEntry* pEntry = GetEntry(i);
        // A view gets one tab only: an entry whose view is gone, or is already listed as the back
        // view, adds none.
        if (!pEntry || !pEntry->view || views.count(pEntry->view)) continue;
        ViewTabRecord* pRecord = TabRecord(pEntry->view, pEntry->title, pEntry->code);
        items.push_back(&pRecord->tab);
        views.insert(pEntry->view);
        if (i == GetCurrentIndex()) pActive = &pRecord->tab;
    }
    // The control gets the new list before any record is erased below, since until then its tabs
    // may still refer to records of closed views.
    m_wndViewTabs.UpdateTabs(items, pActive, bRefreshTexts);
    // The tabs of closed views are gone: so go their records.
    for (auto it = m_tabRecords.begin(); it != m_tabRecords.end();)
        it = views.count(it->first) ? std::next(it) : m_tabRecords.erase(it);
}

void CMainFrame::ShowViewTabs(BOOL bShow)
{
    if (!::IsWindow(m_wndViewTabs.GetSafeHwnd())) return;
    m_wndViewTabs.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // Disabled as well as hidden, so the tabs can't take keys or the focus while out of sight.
    m_wndViewTabs.EnableWindow(bShow);
    // The layout is computed again, as the space of the tabs is freed or taken.
    RecalcLayout();
    ::RedrawWindow(m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMultiViewFrame::OnUpdateFrameTitle(bAddToTitle);
    // A view may name itself only after its tab was made (a data sheet
    // takes its title once its row is read): the tabs take the views'
    // texts again.
    UpdateViewTabs(TRUE);
}

// Turns a click on a tab into the activation of its view. The address stored in the tab is
// compared with the known records and never followed, so a tab whose record is gone activates
// nothing.
void CMainFrame::OnTabSelChange(tagNMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int nSel = m_wndViewTabs.GetCurSel();
    if (nSel < 0) return;
    TCITEM tci{};
    tci.mask = TCIF_PARAM;
    if (!m_wndViewTabs.GetItem(nSel, &tci) || !tci.lParam) return;
    // The tab's data is the address of a record's tab part.
    for (const auto& [pView, pRecord] : m_tabRecords)
    {
        if (reinterpret_cast<LPARAM>(&pRecord->tab) != tci.lParam) continue;
        ActivateView(pView, pRecord->title, pRecord->code, 0);
        // Leaves the loop at once: UpdateViewTabs may erase from this map, so the iterator must
        // not be used after a view was activated.
        return;
    }
}

void CMainFrame::OnSkinCommand(UINT nID)
{
    // The skin number is the distance from the first skin id, so the first item is skin 0.
    m_nCurSkin = static_cast<int>(nID - ID_SKIN_FIRST);
    // The application's own class takes care of the choice when it is there; with any other
    // application object the skin is only applied to this window.
    if (auto* pApp = dynamic_cast<CMirolan2007App*>(AfxGetApp()))
        pApp->LoadSkinSetting(m_nCurSkin);
    else
        ApplySkinSetting(m_hWnd, m_nCurSkin);
}

void CMainFrame::OnUpdateSkinCommand(CCmdUI* pCmdUI)
{
    // Made at the first opening of the menu and kept as a member, because the same list serves
    // later openings.
    if (!m_pSkinMenu) m_pSkinMenu = std::make_unique<SkinMenuList>();
    // Every item enabled and none marked: the current number is not shown.
    m_pSkinMenu->Fill(-1);
    m_pSkinMenu->UpdateMenu(pCmdUI, TRUE, nullptr);
}

void CMainFrame::OnMainPage()
{
    ShowBackView();
}

BOOL CMainFrame::OnOpenAccount()
{
    // The account commands work through a CAccountCommands made for the single call. Nothing is
    // kept in that object from one command to the next, so whatever must last belongs to the
    // frame.
    return CAccountCommands(*this).OpenAccount();
}

void CMainFrame::OnOpenAccountCommand()
{
    OnOpenAccount();
}

void CMainFrame::OnCreateAccount()
{
    CAccountCommands(*this).CreateAccount();
}

void CMainFrame::OnSaveAccountAs()
{
    CAccountCommands(*this).SaveAccountAs();
}

void CMainFrame::OnDeleteAccount()
{
    CAccountCommands(*this).DeleteAccount();
}

void CMainFrame::OnCloseAccount()
{
    // The pages with unsaved changes are asked about before their account
    // goes; Cancel keeps the account open.
    if (!SaveModifiedViews()) return;
    // Without an account the warnings have nothing to look at.
    if (m_pReminders) m_pReminders->StopTimers();
    CAccountCommands(*this).CloseAccount();
}

void CMainFrame::OnDataImport()
{
    CAccountCommands(*this).DataImport();
}

void CMainFrame::OnBackupData()
{
    CAccountCommands(*this).BackupData();
}

void CMainFrame::OnAdjustData()
{
    CAccountCommands(*this).AdjustData();
}

void CMainFrame::OnUpdateAccount()
{
    CAccountCommands(*this).UpdateAccount();
}

BOOL CMainFrame::BackupAccount(const CString& strServerName, const CString& strServerAcc,
                               const CString& strServerPass, const CString& strDBName,
                               const CString& strUserCode, const CString& strUserPass,
                               const CString& strDBType, const CString& strTarget)
{
    return CAccountCommands::BackupAccount(strServerName, strServerAcc, strServerPass, strDBName,
                                           strUserCode, strUserPass, strDBType, strTarget);
}

void CMainFrame::CheckNewVersionOnStart()
{
    RunCheckNewVersionOnStart();
}

void CMainFrame::OnTipOfTheDay()
{
    RunTipOfTheDay();
}

void CMainFrame::OnCheckNewVersion()
{
    RunCheckNewVersion();
}

void CMainFrame::SendNetMessage(const CString& strText)
{
    // Without a connection the text is dropped silently; that is also the case after
    // DeleteClientSocket.
    if (m_pClientSocket) m_pClientSocket->SendText(strText, TRUE);
}

// Taken afresh for every test, so a command follows the account without being told of a change.
CommandState CMainFrame::GetCommandState() const
{
    CommandState state;
    state.bOpen = IsDBOpen();
    // m_nCurAccState is only as fresh as the last RebuildMenu, so it counts only while an account
    // is open.
    state.bStarted = state.bOpen && m_nCurAccState != 0;
    state.hasRight = [](int nByte, int nBit) { return HasAllowment(nByte, nBit) != 0; };
    return state;
}

// The rule, the row's link and, for the frame's own commands, the setting they need must all
// agree. The web site item shows why the third test exists: its rule and its row's link always
// hold, but with no address in the settings it is greyed. nID is passed on its own, since a row
// may cover several ids.
BOOL CMainFrame::IsMainCommandEnabled(const MainCommand& command, UINT nID)
{
    return IsRuleMet(command.rule, GetCommandState()) && IsMainCommandLinked(command) &&
           (command.kind != MainCommandKind::Frame || IsFrameCommandLinked(nID));
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first, then the frame's own map, as every frame does.
    CView* pView = GetActiveView();
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The map of this window alone is asked here, not the whole routing of CFrameWnd, which would
    // ask the view again and reach the application before the command table.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;

    if (const MainCommand* pCommand = FindMainCommand(nID))
    {
        // The cast is needed because CN_UPDATE_COMMAND_UI is an unsigned -1, while nCode is
        // signed.
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        {
            auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
            if (!pCmdUI) return FALSE;
            pCmdUI->Enable(IsMainCommandEnabled(*pCommand, nID));
            return TRUE;
        }
        if (nCode == CN_COMMAND)
        {
            // With handler information the caller only wants to know who would handle the command,
            // so the target is named and nothing runs.
            if (pHandlerInfo)
            {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            // RunMainCommand does not test the rule or the right itself; they are decided in the
            // update branch above.
            RunMainCommand(*pCommand, nID);
            return TRUE;
        }
    }
    CWinApp* pApp = AfxGetApp();
    // The application comes last, with what neither the view, the map nor the table answered.
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Empty, Frame and Registered rows are finished inside the switch. The four view kinds leave it
// and share the opening below; they differ in what comes before it (a message, a step) or after it
// (a step).
void CMainFrame::RunMainCommand(const MainCommand& command, UINT nID)
{
    NamedActionArgs args;
    args.pParent = this;
    switch (command.kind)
    {
    case MainCommandKind::Empty:
        return;
    case MainCommandKind::Frame:
        OnFrameCommand(nID);
        return;
    case MainCommandKind::Registered:
        CNamedActions::Run(nID, args);
        // Starting or unstarting the system changes the account state, which RebuildMenu reads
        // again. It runs even if the action did nothing, which costs only a redraw.
        if (command.bRebuildMenu) RebuildMenu();
        return;
    case MainCommandKind::MessageView:
        AfxMessageBox(TranslateText(command.pszText));
        break;
    case MainCommandKind::StepView:
        // A step that returns zero, for example because the user cancelled it, ends the command
        // before a view opens.
        if (!CNamedActions::Run(command.pszText, args)) return;
        break;
    case MainCommandKind::View:
    case MainCommandKind::ViewStep:
        break;
    }
    const CRuntimeClass* pClass = CRuntimeClass::FromName(command.pszClass);
    if (!pClass) return;
    const CString strTitle = command.bTranslateTitle && command.pszTitle
                                 ? TranslateText(command.pszTitle)
                                 : CString(command.pszTitle ? command.pszTitle : "");
    BeginWaitCursor();
    // A row without a title passes null, not an empty text, so that the two can be told apart. The
    // pointer leads into strTitle, which must therefore stay alive during the call.
    CView* pView = ActiveView(pClass, command.pszTitle ? strTitle.GetString() : nullptr,
                              command.pszCode, command.nTypeFlag);
    EndWaitCursor();
    // A view that could not be opened has nothing to fill, so the step is left out.
    if (command.kind != MainCommandKind::ViewStep || !pView) return;
    // The step fills the view that opened: its tree of every order.
    args.pView = pView;
    args.bHasCode = TRUE;
    CNamedActions::Run(command.pszText, args);
    // The step may have given the view another title, so the texts of the tabs are read again too.
    UpdateViewTabs(TRUE);
}

// Reads the settings at each call, so an address entered later enables its items without a
// restart. An id not listed needs no setting.
BOOL CMainFrame::IsFrameCommandLinked(UINT nID) const
{
    switch (nID)
    {
    case ID_WEB_SITE:
    case ID_WEB_SITE_PAGE:
        return !OptionText("WebSite").IsEmpty();
    case ID_FEEDBACK_SUGGESTION:
    case ID_FEEDBACK_BUG:
    case ID_FEEDBACK_SUPPORT:
        return !OptionText("SupportMail").IsEmpty();
    default:
        return TRUE;
    }
}

// Carries out the table rows of kind Frame. A new Frame row needs a case here as well: without one
// the item is enabled, since IsFrameCommandLinked answers TRUE by default, but choosing it does
// nothing.
void CMainFrame::OnFrameCommand(UINT nID)
{
    switch (nID)
    {
    case ID_CREATE_ACCOUNT:
        OnCreateAccount();
        break;
    case ID_OPEN_ACCOUNT:
    case 57601:
    case 57616:
        OnOpenAccount();
        break;
    case ID_UPDATE_ACCOUNT:
        OnUpdateAccount();
        break;
    case ID_SAVE_ACCOUNT_AS:
        OnSaveAccountAs();
        break;
    case ID_CLOSE_ACCOUNT:
        OnCloseAccount();
        break;
    case ID_DELETE_ACCOUNT:
        OnDeleteAccount();
        break;
    case ID_DATA_IMPORT:
        OnDataImport();
        break;
    case ID_BACKUP_DATA:
        OnBackupData();
        break;
    case ID_ADJUST_DATA:
        OnAdjustData();
        break;
    case ID_TIP_OF_THE_DAY:
        OnTipOfTheDay();
        break;
    case ID_CHECK_NEW_VERSION:
        OnCheckNewVersion();
        break;
    case ID_LANGUAGE_CHS:
        ChangeLanguage(936);
        break;
    case ID_LANGUAGE_CHT:
        ChangeLanguage(950);
        break;
    case ID_LANGUAGE_ENG:
        ChangeLanguage(437);
        break;
    case ID_CHANGE_PASSWORD:
        OnChangePassword();
        break;
    case ID_GEN_NEW_CODE_SETUP:
    {
        CGenNewCodeSetupDlg dlg(this);
        dlg.DoModal();
        break;
    }
    case ID_MAIN_PAGE:
        OnMainPage();
        break;
    case ID_BACK_VIEW:
        ShowBackView();
        break;
    case ID_PREV_VIEW:
        ShowPrevView();
        break;
    case ID_NEXT_VIEW:
        ShowNextView();
        break;
    // The pages closed by the menu ask about their unsaved changes as
    // quitting does; Cancel (or a save that fails) leaves every page open.
    case ID_CLOSE_ACTIVE_VIEW:
        if (SaveModifiedActiveView()) CloseActiveView();
        break;
    case ID_CLOSE_ALL_VIEWS:
        if (SaveModifiedViews()) CloseAllViews();
        // Runs after Cancel too, which leaves the pages open but may come after some of them were
        // saved.
        UpdateViewTabs(TRUE);
        break;
    case ID_PRODUCT_INFO:
        RunProductInfo(IDS_TUTORIAL_MISSING);
        break;
    case ID_TUTORIAL:
        OnTutorial();
        break;
    case ID_READ_FIRST:
        OnHelpPage("ReadFirst.html");
        break;
    case ID_WHAT_IS_NEW:
        OnHelpPage("WhatIsNew.html");
        break;
    case ID_WEB_SITE:
    case ID_WEB_SITE_PAGE:
        OnWebSite();
        break;
    case ID_FEEDBACK_SUGGESTION:
    case ID_FEEDBACK_BUG:
    case ID_FEEDBACK_SUPPORT:
        OnFeedback();
        break;
    case ID_ADD_TEST_DATA:
        RunAddTestData();
        break;
    default:
        break;
    }
}

// Looks for the page in the folder of the current language, so each language needs its own copy; a
// missing one is reported with its full path.
void CMainFrame::OnHelpPage(const char* pszFile)
{
    const CString strPath = GetLangPath() + pszFile;
    if (FileExists(strPath))
    {
        ShellOpen(strPath);
        return;
    }
    CString strText;
    // The translated text is itself the format, so every translation must keep exactly one
    // placeholder for a text, where the path goes.
    strText.Format(TranslateText(StringTableText(IDS_HELP_FILE_MISSING)).GetString(),
                   strPath.GetString());
    AfxMessageBox(strText);
}

void CMainFrame::OnTutorial()
{
    const CString strFolder = GetProgramFolder() + "Tutorial/";
    const CString strProgram = strFolder + "Tutorial";
    if (!FileExists(strProgram))
    {
        AfxMessageBox(TranslateText(StringTableText(IDS_TUTORIAL_MISSING)));
        return;
    }
    // The first argument is the program itself, as in any argument list.
    CStringArray args;
    args.Add(strProgram);
    RunProgram(args, strFolder, FALSE);
}

void CMainFrame::OnWebSite()
{
    const CString strAddress = OptionText("WebSite");
    // Tested again although the item is greyed without an address, because the command may also be
    // sent by code.
    if (!strAddress.IsEmpty()) ShellOpen(strAddress);
}

void CMainFrame::OnFeedback()
{
    const CString strAddress = OptionText("SupportMail");
    if (!strAddress.IsEmpty()) SendMailTo(strAddress);
}

// Navigation

void CMainFrame::ShowNextView()
{
    StepView(+1);
}

void CMainFrame::ShowPrevView()
{
    StepView(-1);
}

// Activates the tab beside the current one (the last and first tabs stay
// where they are); without a current view goes back to the back view.
void CMainFrame::StepView(int nStep)
{
    const int nCount = GetEntryCount();
    if (nCount == 0) return;
    const int nCurrent = GetCurrentIndex();
    const ViewEntry* pEntry = GetEntry(nCurrent);
    if (nCurrent >= 0 && pEntry && pEntry->view)
    {
        // A single tab has no neighbour to go to.
        if (nCount < 2) return;
        // Keeps the target inside the list. With three tabs, a step of +1 from index 1 gives 2,
        // and from index 2 it gives 2 again, not 3.
        const int nOther = std::clamp(nCurrent + nStep, 0, nCount - 1);
        const ViewEntry* pOther = GetEntry(nOther);
        ActivateView(pOther->view, pOther->title, pOther->code);
        return;
    }
    if (GetBackView())
        ShowBackView();
    else
        AfxMessageBox(TranslateText("Backview can't be null!"));
}

// Language

void CMainFrame::OnUpdateLanguage(CCmdUI* pCmdUI)
{
    const int nCodePage = LanguageCodePage(pCmdUI->m_nID);
    const BOOL bCurrent = GetLangTable().GetCurCodePage() == nCodePage;
    pCmdUI->SetCheck(bCurrent ? 1 : 0);
    // The language in use is checked and can't be chosen again, which avoids closing all views for
    // nothing.
    pCmdUI->Enable(!bCurrent);
}

// Closes the pages, switches the language and then renews the texts that are still on show.
// Nothing is changed until both questions, the warning and the unsaved changes, have been passed.
void CMainFrame::ChangeLanguage(int nCodePage)
{
    if (AfxMessageBox(
            TranslateText("It'll Close All Views before change the language! Are you sure?"),
            MB_YESNO) != IDYES)
        return;
    // The pages are asked about before any of them closes: Cancel keeps
    // them all and the language.
    if (!SaveModifiedViews()) return;
    CloseAllViews();
    // The language manager puts the whole translated menu in place; the
    // menus are then cut to the account state again, as at start-up.
    GetLangTable().SetLanguage(nCodePage, TRUE, "");
    RebuildMenu();
    // The back view is not made again by the change, so its pictures and titles are renewed here.
    // The cast skips this for a back view of another class.
    if (auto* pMain = dynamic_cast<CMirolan2007View*>(GetBackView()))
    {
        pMain->LoadMainPagePictures();
        // The window text and the document's title, which the caption shows.
        const CString strTitle = TranslateText("Main Page");
        pMain->SetWindowText(strTitle);
        if (CDocument* pDoc = pMain->GetDocument()) pDoc->SetTitle(ViewDocumentTitle(strTitle));
        pMain->Invalidate();
    }
    UpdateViewTabs(TRUE);
    ShowBackView();
    // Every text in sight changes at once: the caption and the status bar's
    // message too, not at the next login or menu.
    OnUpdateFrameTitle(TRUE);
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    m_wndStatusBar.Invalidate();
}

// Password

void CMainFrame::OnChangePassword()
{
    RunChangePassword(this);
}

// Per-stock menus

void CMainFrame::OnUpdateStockMenu(CCmdUI* pCmdUI)
{
    // The placeholder as the first item of a popup's submenu, asked while
    // the menu around that popup opens: the items go into the submenu when
    // it opens itself, never beside the popup item.
    if (pCmdUI->m_pSubMenu) return;
    const int nBit = StockMenuBit(pCmdUI->m_nID);
    if (!pCmdUI->m_pMenu)
    {
        // Not a menu (a command sent by code): the first stock's right.
        pCmdUI->Enable(IsDBOpen() && HasStockAllowment(0, nBit));
        return;
    }
    // One list object serves the four stock menus in turn, so it is filled again at every opening
    // with the stocks allowed for this menu's right.
    if (!m_pStockMenu) m_pStockMenu = std::make_unique<CStockMenu>();
    if (IsDBOpen())
        m_pStockMenu->FillItems(nBit);
    else
        m_pStockMenu->RemoveAll();
    m_pStockMenu->UpdateMenu(pCmdUI, TRUE, nullptr);
}

void CMainFrame::OnUpdateStockItem(CCmdUI* pCmdUI)
{
    // The distance from the range start is the number of the stock whose right is asked: the
    // placeholder's id plus 2 asks for stock 2. The map sends only ids of the four ranges here, so
    // the start is never 0.
    const UINT nFirst = StockRangeFirst(pCmdUI->m_nID);
    pCmdUI->Enable(IsDBOpen() && HasStockAllowment(static_cast<int>(pCmdUI->m_nID - nFirst),
                                                   StockMenuBit(nFirst)));
}

// Opens the view of the chosen range for one stock. FALSE means that the command was not handled,
// and the routing goes on to look for another handler.
BOOL CMainFrame::OnStockMenuCommand(UINT nID)
{
    struct StockView
    {
        UINT nFirst;
        const char* pszClass;
        const char* pszTitle;
    };
    static constexpr StockView kViews[] = {
        {ID_STOCK_ONHAND_FIRST, "CStockView", "OnHand List"},
        {ID_STOCK_TOTAL_FIRST, "CTotalStockView", "Total OnHand List"},
        {ID_STOCK_TRANS_FIRST, "CInOutTransView", "InOut Trans"},
        {ID_STOCK_TRANSTOTAL_FIRST, "CTransTotalView", "Trans Total"},
    };
    const UINT nFirst = StockRangeFirst(nID);
    const StockView* pView = nullptr;
    for (const StockView& view : kViews)
        if (view.nFirst == nFirst) pView = &view;
    const CRuntimeClass* pClass = pView ? CRuntimeClass::FromName(pView->pszClass) : nullptr;
    if (!pClass) return FALSE;

    // The sort order is part of the id's meaning: the item at distance n is the row after n steps
    // in ID order. The stock menus must number their items the same way, or a click opens another
    // stock.
    RecordsetPtr pSet = OpenSet("Select * from StockWorkroom Order By ID");
    if (!pSet) return FALSE;
    // Stops at the end of the table, so an id beyond the last stock can't step past it.
    for (UINT n = nID - nFirst; n > 0 && !pSet->IsEOF(); --n)
        pSet->MoveNext();
    const CString strCode = GetFieldString(pSet, "Code");
    // The code has been copied into strCode, so the set can be closed before the view opens.
    CloseSet(pSet);
    if (strCode.IsEmpty()) return FALSE;
    ActiveView(pClass, pView->pszTitle, strCode, 1);
    return TRUE;
}

// Status panes and the views' messages

void CMainFrame::SetPaneText(UINT nPaneID, LPCTSTR pszText)
{
    // Views may send their texts while the status bar does not exist, as during the closing of the
    // window.
    if (!::IsWindow(m_wndStatusBar.GetSafeHwnd())) return;
    // Panes are found by id, because their positions depend on the panes added so far.
    const int nIndex = m_wndStatusBar.CommandToIndex(nPaneID);
    if (nIndex >= 0) m_wndStatusBar.SetPaneText(nIndex, pszText ? pszText : "");
}

// Blanks a pane that nobody fills. OnCmdMsg asks the active view first, so a view that answers for
// the pane keeps its text, and this handler is reached only when it does not.
void CMainFrame::OnUpdatePane(CCmdUI* pCmdUI)
{
    SetPaneText(pCmdUI->m_nID, "");
}

// The text pointer arrives in wParam and is read during the call, so the message must be sent, not
// posted, and the text stays the sender's. Null blanks the pane; OnTimingText and OnDesignText
// work the same way.
LRESULT CMainFrame::OnPositionText(WPARAM wParam, LPARAM)
{
    SetPaneText(ID_INDICATOR_POSITION, reinterpret_cast<LPCTSTR>(wParam));
    return 0;
}

LRESULT CMainFrame::OnTimingText(WPARAM wParam, LPARAM)
{
    SetPaneText(ID_INDICATOR_TIMING, reinterpret_cast<LPCTSTR>(wParam));
    return 0;
}

LRESULT CMainFrame::OnDesignText(WPARAM wParam, LPARAM)
{
    // The box may never have been made or may be destroyed already, so both the pointer and its
    // window are tested.
    if (m_pStatusEdit && ::IsWindow(m_pStatusEdit->GetSafeHwnd()))
        m_pStatusEdit->SetWindowText(wParam ? reinterpret_cast<LPCTSTR>(wParam) : "");
    return 0;
}

LRESULT CMainFrame::OnShowDesignBars(WPARAM wParam, LPARAM)
{
    const BOOL bShow = wParam != 0;
    for (CWnd* pBar : {static_cast<CWnd*>(&m_wndAlignBar), static_cast<CWnd*>(&m_wndFormatBar),
                       static_cast<CWnd*>(&m_wndControlsBar)})
        ShowBand(m_wndReBar, *pBar, bShow);
    // Showing or hiding bands changes the height of the rebar, and the views below must take up
    // the difference.
    RecalcLayout();
    return 0;
}

// wParam is the title and is required; lParam is the code and may be null. Both texts are used
// during the call, so this message too has to be sent, not posted.
LRESULT CMainFrame::OnOpenDataInput(WPARAM wParam, LPARAM lParam)
{
    if (!wParam) return 0;
    NamedActionArgs args;
    args.pParent = this;
    args.strTitle = reinterpret_cast<LPCTSTR>(wParam);
    // Tells a missing code from an empty one, which strCode alone could not do.
    args.bHasCode = lParam != 0;
    if (lParam) args.strCode = reinterpret_cast<LPCTSTR>(lParam);
    CNamedActions::Run(kOpenFormTemplateView, args);
    UpdateViewTabs(FALSE);
    return 0;
}

// Lifetime and keys

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // Calls CFrameWnd directly, so key handling put into CMultiViewFrame's version would not run
    // for this frame.
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::DeleteClientSocket()
{
    // Leaves the pointer null, which SendNetMessage tests, so texts sent afterwards are dropped; a
    // second call does nothing.
    m_pClientSocket.reset();
}

void CMainFrame::OnDestroy()
{
    // The frame's own helpers go while its window still exists, before the base class does its
    // part.
    m_pStockMenu.reset();
    DeleteClientSocket();
    CMultiViewFrame::OnDestroy();
}
