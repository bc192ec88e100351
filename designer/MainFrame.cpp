/*
 * Builds the designer's main window with its bars, side panel and document tabs, and the child
 * frame with its two rulers. Button commands, tips and prompts of the picture bars come from the
 * shared button tables. A data source is handed to a field list bar found by index, which fills
 * its rows and is opened in the side panel; mouse presses on those rows travel back to the frame
 * as WM_NOTIFY. Title updates and idle passes both bring the tabs in line with the MDI children.
 * The frame owns the property sheet and the field list bars until OnDestroy.
 */
#include "designer/MainFrame.h"

#include "designer/DesignTools.h"
#include "designer/TablovexApp.h"

#include "common/LanguageTable.h"
#include "platform/data/DataTypeKinds.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/docview/FrameIds.h"
#include "platform/win/res/Resource.h"
#include "platform/win/docview/View.h"
#include "resources/designer/DesignerResource.h"

#include <algorithm>
#include <iterator>

// ---------------------------------------------------------------------------
// CFieldListBar

BEGIN_MESSAGE_MAP(CFieldListBar, CControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CFieldListBar::Create(LPCTSTR, CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The bar style is kept in the member only; the window itself starts as an empty plain child.
    // The title argument is unused, so FieldListBar sets the window text after creation.
    m_dwStyle = dwStyle;
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                        pParentWnd, nID);
}

int CFieldListBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    // With LVS_SORTDESCENDING the list places each new row by its field name, so the rows do not
    // keep the recordset's order.
    if (!m_wndList.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                              LVS_SORTDESCENDING,
                          CRect(0, 0, 0, 0), this, 100))
        return -1;
    CString strHeadings, str;
    // SetHeadings splits on commas and semicolons, so the translated words must contain neither.
    // Untranslated, the whole list reads "Field,100,0;Desc,70,0;".
    strHeadings.Format("%s,%d,%d;", TranslateText("Field").GetString(), 100, 0);
    str.Format("%s,%d,%d;", TranslateText("Desc").GetString(), 70, 0);
    // The headings come before the rows, because AddRow sizes each row by the number of columns.
    m_wndList.SetHeadings(strHeadings + str);
    FillFields();
    return 0;
}

namespace
{

// The word for the kind of value a field of this data type holds.
CString FieldKindText(short nType)
{
    // Number types are settled first, so the switch sees the others only. A type it does not list
    // gives an empty description.
    if (IsNumberDataType(nType)) return TranslateText("Number");
    switch (nType)
    {
    case adDate:
    case adDBTimeStamp:
        return TranslateText("Date");
    case adBoolean:
        return TranslateText("BOOL");
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar:
        return TranslateText("String");
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return TranslateText("Binary");
    default:
        return CString();
    }
}

} // namespace

void CFieldListBar::FillFields()
{
    // Clearing first means that a missing source, a failed open or unreadable names leave an empty
    // list, not the rows of the previous source.
    ClearFields();
    if (!m_pDataSource) return;
    CADORecordset& rs = m_pDataSource->GetRecordset();
    // A closed recordset is opened here just to read its fields, and it is left open afterwards.
    if (!rs.IsOpen() && !m_pDataSource->Open()) return;
    CStringArray names;
    if (!rs.GetFieldNames(names)) return;
    // Each field is described by the kind of value it holds.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
    {
        CADORecordset::CADOFieldInfo info{};
        // A field whose details cannot be read is still listed, with an empty description.
        const BOOL bInfo = rs.GetFieldInfo(static_cast<int>(i), &info);
        m_wndList.AddRow({names[i], bInfo ? FieldKindText(info.m_nType) : CString()});
    }
}

void CFieldListBar::ClearFields()
{
    // The list window may not exist yet or may be gone already, and then there is nothing to
    // clear.
    if (!::IsWindow(m_wndList.GetSafeHwnd())) return;
    m_wndList.SetRedraw(FALSE);
    m_wndList.DeleteAllRows();
    m_wndList.SetRedraw(TRUE);
}

void CFieldListBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (::IsWindow(m_wndList.GetSafeHwnd())) m_wndList.MoveWindow(0, 0, cx, cy);
}

CSize CFieldListBar::CalcFixedLayout(BOOL, BOOL)
{
    // The size is the same whatever layout is asked for; OnSize then fits the list to the size the
    // bar really gets.
    return CSize(200, 300);
}

void CFieldListBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CFieldListBar::SendToMainFrame(UINT nCode, const CString& strField, const CString& strDesc)
{
    // The bar sits inside the side panel, which sits inside another bar, so the frame is found by
    // climbing the parents instead of taking the first one.
    CWnd* pWnd = GetParent();
    while (pWnd && !dynamic_cast<CMainFrame*>(pWnd))
        pWnd = pWnd->GetParent();
    // Without a data source there is no kind or number to report, so nothing is sent.
    if (!pWnd || !m_pDataSource) return;
    FieldListNotify notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = GetDlgCtrlID();
    notify.hdr.code = nCode;
    notify.strField = strField;
    notify.nKind = m_pDataSource->m_nKind;
    notify.nNumber = m_pDataSource->m_nNumber;
    notify.strDesc = strDesc;
    // SendMessage returns only after the frame has handled the notification, so the structure can
    // live on the stack. A handler must copy whatever it wants to keep.
    pWnd->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

BOOL CFieldListBar::PreTranslateMessage(MSG* pMsg)
{
    // The mouse is watched here because the messages go to the list's window, not to the bar. They
    // are still passed on below, so the list selects rows as usual.
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_wndList.m_hWnd)
    {
        // The message is addressed to the list, so its coordinates are already the list's client
        // coordinates, as HitTest expects.
        const CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        const int nRow = m_wndList.HitTest(pt);
        if (nRow >= 0)
            SendToMainFrame(kFieldPressed, m_wndList.GetItemText(nRow, 0),
                            m_wndList.GetItemText(nRow, 1));
    }
    else if (pMsg->message == WM_LBUTTONUP && pMsg->hwnd == m_wndList.m_hWnd)
    {
        // A release is reported even when the press hit no row, so the receiver must accept a
        // release without a press before it.
        SendToMainFrame(kFieldReleased, "", "");
    }
    return CControlBar::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// CMainFrame

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_VIEW_TOOLBOX, OnViewToolBox)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBOX, OnUpdateViewToolBox)
ON_COMMAND_RANGE(ID_LANG_CHS, ID_LANG_ENG, OnLanguage)
ON_UPDATE_COMMAND_UI_RANGE(ID_LANG_CHS, ID_LANG_ENG, OnUpdateLanguage)
ON_UPDATE_COMMAND_UI(ID_SKIN_FIRST, OnUpdateSkins)
ON_COMMAND_RANGE(ID_SKIN_FIRST, ID_SKIN_LAST, OnSkin)
ON_NOTIFY(TCN_SELCHANGE, IDC_MDITABBAR, OnMdiTabSelChange)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace
{
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr UINT kFormatBarId = 40044;
constexpr UINT kAlignBarId = 40054;
constexpr UINT kToolBoxId = 40050;
// Indexed by the command minus ID_LANG_CHS, so the order must match the order of the language
// commands: ID_LANG_CHS + 1 picks 950.
constexpr int kCodePages[] = {936, 950, 437};

CString LoadText(UINT nID)
{
    CString str;
    str.LoadString(nID);
    return str;
}

// A bar's button commands, separators as 0.
std::vector<UINT> ButtonIds(std::span<const DesignBarButton> buttons)
{
    // SetButtons wants one plain array of commands, in which 0 stands for a separator, so the
    // table's rows need no conversion beyond this copy.
    std::vector<UINT> ids;
    for (const DesignBarButton& button : buttons)
        ids.push_back(button.nID);
    return ids;
}
} // namespace

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Each failed step returns -1, which makes the creation of the frame window fail.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                   CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!CreateImageBar(m_wndFormatBar, CBRS_TOP | CBRS_BORDER_BOTTOM, kFormatBarId, IDB_FORMAT_BAR,
                        FormatBarButtons(), CSize(23, 22), CSize(16, 16),
                        LoadText(IDS_FORMAT_BAR)))
        return -1;
    // The combo boxes take the places of the bar's leading separators, so the buttons must be set
    // before they are positioned.
    m_wndFormatBar.PositionCombos();
    if (!CreateImageBar(m_wndAlignBar, CBRS_BOTTOM | CBRS_BORDER_TOP, kAlignBarId, IDB_ALIGN_BAR,
                        AlignBarButtons(), CSize(23, 22), CSize(16, 16),
                        LoadText(IDS_ALIGN_BAR)))
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;
    if (!CreateImageBar(m_wndToolBox, CBRS_ALIGN_LEFT | CBRS_FLOATING, kToolBoxId, IDB_TOOLBOX_BAR,
                        ToolBoxButtons(), CSize(29, 28), CSize(22, 22),
                        TranslateText(LoadText(IDS_TOOLBOX_BAR))))
        return -1;
    // The frame's docking sites are made here, so this comes before the first DockControlBar call.
    EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    m_wndFormatBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    DockControlBar(&m_wndFormatBar, AFX_IDW_DOCKBAR_TOP);
    m_wndToolBox.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBox, AFX_IDW_DOCKBAR_LEFT);
    m_wndAlignBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndAlignBar, AFX_IDW_DOCKBAR_BOTTOM);
    // The MDI client goes to the bottom of the window order, below the bars.
    ::SetWindowPos(m_hWndMDIClient, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (!m_wndCoolBar.Create("MenuLeft", this, CSize(240, 60), TRUE, AFX_IDW_STATUS_BAR,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY))
        return -1;
    m_wndCoolBar.SetBarStyle(m_wndCoolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                             CBRS_SIZE_DYNAMIC);
    m_wndCoolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndCoolBar, AFX_IDW_DOCKBAR_RIGHT);
    // The windows are nested: the cool bar holds the panel, and the panel holds the property sheet
    // and later the field lists. Each parent must therefore be created before its child.
    if (!m_wndPanel.Create(CRect(0, 0, 0, 0), &m_wndCoolBar, 100)) return -1;
    if (!CreatePropSheet()) return -1;
    // The tool box shows when no setting is stored yet. OnDestroy writes the value back under the
    // same name.
    m_bShowToolBox = AfxGetApp()->GetProfileInt("Options", "ToolBox", 1);
    ShowControlBar(&m_wndToolBox, m_bShowToolBox, FALSE);
    PANELPAGE page{};
    // snprintf cuts a long translation to the caption's size and keeps it terminated.
    std::snprintf(page.szCaption, sizeof(page.szCaption), "%s",
                  TranslateText("对象属性表").GetString());
    page.pWnd = m_pPropSheet;
    m_wndPanel.AddPage(page);
    if (!m_wndMdiTabs.Create(this, 0)) return -1;
    // The skin number is only read here and stays -1 when none is stored; OnUpdateSkins passes it
    // to the menu.
    if (CDBWinApp* pApp = GetDBApp()) m_nSkin = pApp->GetIniFile().GetInt("Options", "Skin", -1);
    return 0;
}

BOOL CMainFrame::CreateImageBar(CToolBar& bar, DWORD dwStyle, UINT nID, UINT nBitmap,
                                std::span<const DesignBarButton> buttons, CSize sizeButton,
                                CSize sizeImage, const CString& strTitle)
{
    if (!bar.CreateEx(this, TBSTYLE_FLAT,
                      WS_CHILD | WS_VISIBLE | dwStyle | CBRS_TOOLTIPS | CBRS_FLYBY |
                          CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC,
                      CRect(0, 0, 0, 0), nID))
        return FALSE;
    // A toolbar button needs 7 pixels more in width and 6 more in height than its picture. The
    // callers keep to this: 16 by 16 goes with 23 by 22, and 22 by 22 with 29 by 28.
    bar.SetSizes(sizeButton, sizeImage);
    const std::vector<UINT> ids = ButtonIds(buttons);
    // The pictures are assigned in turn to the entries that are not 0, so the strip must have its
    // pictures in the order of the table.
    if (!bar.LoadBitmap(nBitmap) || !bar.SetButtons(ids.data(), static_cast<int>(ids.size())))
        return FALSE;
    bar.SetWindowText(strTitle);
    return TRUE;
}

void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    // The status bar prompt of a picture bar's command is the same text as its tip; other commands
    // fall back to the base class.
    if (const DesignBarButton* pButton = FindBarButton(nID))
        rMessage = TranslateText(pButton->pszTip);
    else
        CMDIFrameWnd::GetMessageString(nID, rMessage);
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The frame answers its bars' tips itself, before the active child
    // (whose own answer knows only the string table) is asked.
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR && pNMHDR->code == TTN_NEEDTEXT)
        return OnBarToolTip(static_cast<UINT>(wParam), pNMHDR, pResult);
    return CMDIFrameWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CMainFrame::OnBarToolTip(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTTDISPINFO*>(pNMHDR);
    UINT_PTR nCommand = pNMHDR->idFrom;
    // With TTF_IDISHWND the id is the window handle of a control, such as a combo box on a bar, so
    // its control id is taken as the command.
    if (pInfo->uFlags & TTF_IDISHWND)
        nCommand = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nCommand)));
    // The picture bars' tips come from their tables; every other tip is the
    // string table's, and both show in the user's language.
    const DesignBarButton* pButton =
        nCommand <= 0xFFFF ? FindBarButton(static_cast<UINT>(nCommand)) : nullptr;
    if (pButton)
        m_strBarTip = TranslateText(pButton->pszTip);
    else
    {
        OnToolTipText(nID, pNMHDR, pResult);
        // The default handler may answer through the pointer or in the structure's own buffer, so
        // both are considered.
        m_strBarTip = TranslateText(pInfo->lpszText ? pInfo->lpszText : pInfo->szText);
    }
    // The buffer is emptied only now, after the text was copied, because lpszText may have pointed
    // at it. The tip control reads the new pointer after this method returns, so the text is kept
    // in a member and not in a local.
    pInfo->szText[0] = '\0';
    pInfo->lpszText = const_cast<LPSTR>(m_strBarTip.GetString());
    if (pResult) *pResult = 0;
    return TRUE;
}

void CMainFrame::OnViewToolBox()
{
    // The flag changes first, since ShowControlBar and the menu's check mark both take their state
    // from it.
    m_bShowToolBox = !m_bShowToolBox;
    ShowControlBar(&m_wndToolBox, m_bShowToolBox, FALSE);
}

void CMainFrame::OnUpdateViewToolBox(CCmdUI* pCmdUI)
{
    // A floating tool box closed by the user clears the setting.
    if (m_bShowToolBox && !m_wndToolBox.IsWindowVisible()) m_bShowToolBox = FALSE;
    pCmdUI->SetCheck(m_bShowToolBox ? 1 : 0);
}

void CMainFrame::OnLanguage(UINT nID)
{
    GetLangTable().SetLanguage(kCodePages[nID - ID_LANG_CHS], TRUE);
    // The children show their document kind's menu: it follows the language
    // as the frame's own does.
    for (HWND h = ::GetTopWindow(m_hWndMDIClient); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* pChild = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(h)))
            pChild->ReloadMenu();
}

void CMainFrame::OnUpdateLanguage(CCmdUI* pCmdUI)
{
    const bool bCurrent = GetLangTable().GetCurCodePage() == kCodePages[pCmdUI->m_nID - ID_LANG_CHS];
    pCmdUI->SetCheck(bCurrent ? 1 : 0);
    // The current language is checked and disabled, so it cannot be chosen a second time.
    pCmdUI->Enable(!bCurrent);
}

void CMainFrame::OnUpdateSkins(CCmdUI* pCmdUI)
{
    // The list is made the first time the menu is updated. The handler is mapped to the first skin
    // command only and fills in the menu from there.
    if (!m_pSkinMenu) m_pSkinMenu = std::make_unique<SkinMenuList>();
    m_pSkinMenu->Fill(m_nSkin);
    m_pSkinMenu->UpdateMenu(pCmdUI, TRUE, nullptr);
}

void CMainFrame::OnSkin(UINT nID)
{
    // The skin number is the offset from the first command, so ID_SKIN_FIRST + 2 gives skin 2. It
    // is stored even when there is no application object to apply it.
    m_nSkin = static_cast<int>(nID - ID_SKIN_FIRST);
    if (CTablovexApp* pApp = GetTablovexApp()) pApp->ApplySkin(m_nSkin);
}

BOOL CMainFrame::CreatePropSheet()
{
    // The sheet is made once; a second call finds it and only sets the styles again.
    if (!m_pPropSheet)
    {
        m_pPropSheet = new CPropTreeSheet;
        if (!m_pPropSheet->Create(&m_wndPanel))
        {
            AfxMessageBox("Error creating Dialog");
            delete m_pPropSheet;
            // The pointer is reset so that OnDestroy does not delete the sheet again.
            m_pPropSheet = nullptr;
            return FALSE;
        }
        m_pPropSheet->ShowWindow(SW_SHOW);
    }
    m_pPropSheet->ModifyStyle(0, WS_TABSTOP);
    // Keyboard navigation enters nested windows only through parents with WS_EX_CONTROLPARENT, so
    // both the sheet and the panel around it need the style for Tab to reach the property
    // controls.
    m_pPropSheet->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_wndPanel.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    return TRUE;
}

void CMainFrame::OnDestroy()
{
    CMDIFrameWnd::OnDestroy();
    if (m_pPropSheet)
    {
        // The window is destroyed before its object is deleted, and the test covers a window that
        // has gone already.
        if (::IsWindow(m_pPropSheet->GetSafeHwnd())) m_pPropSheet->DestroyWindow();
        delete m_pPropSheet;
        m_pPropSheet = nullptr;
    }
    // Both groups of field list bars were made with new in FieldListBar and belong to the frame,
    // so they are released here in the same way.
    for (auto* pBars : {&m_arrMainFieldList, &m_arrSubFieldList})
    {
        for (CFieldListBar* pBar : *pBars)
        {
            if (::IsWindow(pBar->GetSafeHwnd())) pBar->DestroyWindow();
            delete pBar;
        }
        pBars->clear();
    }
    AfxGetApp()->WriteProfileInt("Options", "ToolBox", m_bShowToolBox);
}

void CMainFrame::UpdateMdiTabs()
{
    // A title update can arrive before OnCreate has made the tab bar.
    if (!::IsWindow(m_wndMdiTabs.GetSafeHwnd())) return;
    // The children in the order the MDI client keeps them, with their texts.
    std::vector<std::pair<HWND, CString>> children;
    for (HWND h = ::GetTopWindow(m_hWndMDIClient); h; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (!dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h))) continue;
        CString str;
        CWnd::FromHandle(h)->GetWindowText(str);
        children.emplace_back(h, str);
    }
    CMDIChildWnd* pActive = MDIGetActive();
    const HWND hActive = pActive ? pActive->m_hWnd : nullptr;
    // This runs on every idle pass, so an unchanged state must leave early. With equal counts,
    // finding every child with its text among the tabs is enough. The order is not compared:
    // children A, B match tabs B, A as long as the active one is the same.
    bool bSame = hActive == m_hWndActiveTab && children.size() == m_mdiTabs.size();
    for (const auto& [h, str] : children)
    {
        if (!bSame) break;
        bSame = std::any_of(m_mdiTabs.begin(), m_mdiTabs.end(), [&](const auto& p)
                            { return p->hWnd == h && p->strText == str; });
    }
    if (bSame) return;

    // Tabs of closed children are matched by nothing and removed without
    // their window being touched; their records go after the update.
    std::vector<std::unique_ptr<MdiTab>> old = std::move(m_mdiTabs);
    // A vector that was moved from has no promised content, so it is emptied before it is filled
    // again.
    m_mdiTabs.clear();
    std::vector<MdiTabRecord*> items;
    MdiTabRecord* pActiveRecord = nullptr;
    bool bTextChanged = false;
    for (const auto& [h, str] : children)
    {
        // Records already taken over leave null pointers in the old vector, hence the test of p.
        auto it = std::find_if(old.begin(), old.end(), [&](const auto& p) { return p && p->hWnd == h; });
        std::unique_ptr<MdiTab> pTab;
        if (it != old.end())
        {
            // An open child keeps its record at the same address, so a tab that refers to the
            // record stays valid.
            pTab = std::move(*it);
            // The old text is compared here because it is overwritten a few lines below. New
            // children do not set the flag.
            bTextChanged = bTextChanged || pTab->strText != str;
        }
        else
        {
            pTab = std::make_unique<MdiTab>();
            pTab->hWnd = h;
        }
        pTab->pWnd = CWnd::FromHandle(h);
        pTab->strText = str;
        if (h == hActive) pActiveRecord = pTab.get();
        items.push_back(pTab.get());
        m_mdiTabs.push_back(std::move(pTab));
    }
    // Read before UpdateTabs, which may show or hide the bar.
    const bool bWasVisible = m_wndMdiTabs.IsWindowVisible();
    m_wndMdiTabs.UpdateTabs(items, pActiveRecord, bTextChanged);
    m_hWndActiveTab = hActive;
    // The bar shows from one tab on: the client area changes with it.
    if (bWasVisible != (m_mdiTabs.size() >= static_cast<size_t>(m_wndMdiTabs.GetMinTabCount())))
        RecalcLayout();
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The base call sets the new titles first, so the tabs pick up the changed texts.
    CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    UpdateMdiTabs();
}

LRESULT CMainFrame::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CMDIFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    // The idle pass also catches children that were opened, closed or activated without a title
    // update.
    UpdateMdiTabs();
    return lResult;
}

void CMainFrame::OnMdiTabSelChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int nTab = m_wndMdiTabs.GetCurSel();
    if (nTab < 0) return;
    TCITEM tci{};
    tci.mask = TCIF_PARAM;
    m_wndMdiTabs.GetItem(nTab, &tci);
    auto* pTab = reinterpret_cast<MdiTab*>(tci.lParam);
    // The child may have been closed since the tabs were last updated, so its window is tested
    // before it is activated.
    if (pTab && ::IsWindow(pTab->hWnd)) MDIActivate(CWnd::FromHandle(pTab->hWnd));
}

CFieldListBar* CMainFrame::FieldListBar(std::vector<CFieldListBar*>& bars, int nIndex,
                                        const char* pszTitleFormat, int nNumber)
{
    // Bars are found by position and a new one goes to the end, so callers add indexes one after
    // another: with two bars, index 1 returns the second and index 2 makes the third.
    if (nIndex >= 0 && nIndex < static_cast<int>(bars.size())) return bars[nIndex];
    CString strTitle;
    strTitle.Format(TranslateText(pszTitleFormat).GetString(), nIndex);
    auto* pBar = new CFieldListBar;
    if (!pBar->Create(strTitle, &m_wndPanel, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, 40052 + nNumber))
    {
        // A bar that failed is deleted before it enters the vector or the panel, so neither holds
        // a dead pointer.
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(strTitle);
    // From here on the frame owns the bar, and OnDestroy deletes it.
    bars.push_back(pBar);
    PANELPAGE page{};
    std::snprintf(page.szCaption, sizeof(page.szCaption), "%s", "SubFieldList");
    page.pWnd = pBar;
    m_wndPanel.AddPage(page);
    return pBar;
}

void CMainFrame::ShowMainFieldList(CRptDataSource* pSource, int nIndex)
{
    CFieldListBar* pBar = FieldListBar(m_arrMainFieldList, nIndex, "Main Field List:%d",
                                       pSource ? pSource->m_nNumber : 0);
    if (!pBar) return;
    // The bar keeps this pointer for filling its list and for its mouse notifications, so the
    // source must stay alive as long as the bar uses it. A null source gives an empty list.
    pBar->m_pDataSource = pSource;
    pBar->FillFields();
    OpenFilledList(pBar);
}

void CMainFrame::ShowSubFieldList(CSubDataSource* pSource, int nIndex)
{
    CFieldListBar* pBar = FieldListBar(m_arrSubFieldList, nIndex, "Sub Field List:%d",
                                       pSource ? pSource->m_nNumber : 0);
    if (!pBar) return;
    pBar->m_pDataSource = pSource;
    // The source is set first because FillFields reads the recordset through it.
    pBar->FillFields();
    OpenFilledList(pBar);
}

void CMainFrame::OpenFilledList(CFieldListBar* pBar)
{
    // A list that shows fields is opened, so a connect ends with the fields
    // in sight rather than behind a caption at the bottom of the side bar;
    // the Properties caption brings the property sheet back.
    if (pBar->m_wndList.GetItemCount() > 0)
        for (int i = 0; i < m_wndPanel.GetPageCount(); ++i)
            if (m_wndPanel.m_arrPages[static_cast<size_t>(i)].pWnd == pBar)
                m_wndPanel.SetActivePage(i);
    // The layout is redone for an empty list too, since FieldListBar may just have added a page.
    m_wndPanel.RecalcLayout();
    m_wndPanel.Invalidate();
}

void CMainFrame::ClearMainFieldList(int nIndex)
{
    // An index without a bar is ignored. The bar, its page and its data source pointer stay; only
    // the rows go.
    if (nIndex >= 0 && nIndex < static_cast<int>(m_arrMainFieldList.size()))
        m_arrMainFieldList[nIndex]->ClearFields();
}

void CMainFrame::ClearSubFieldList(int nIndex)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_arrSubFieldList.size()))
        m_arrSubFieldList[nIndex]->ClearFields();
}

// ---------------------------------------------------------------------------
// CChildFrame

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_WM_CREATE()
ON_COMMAND_RANGE(ID_VIEW_HRULER_ITEM, ID_VIEW_VRULER_ITEM, OnViewRuler)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_HRULER_ITEM, ID_VIEW_VRULER_ITEM, OnUpdateViewRuler)
END_MESSAGE_MAP()

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // Sizing, next and previous window are not offered in the child's menu.
    if (CMenu* pMenu = GetSystemMenu(FALSE))
    {
        pMenu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
        pMenu->DeleteMenu(SC_NEXTWINDOW, MF_BYCOMMAND);
        pMenu->DeleteMenu(SC_PREVWINDOW, MF_BYCOMMAND);
    }
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    if (!m_wndHRuler.Create(this, dwStyle, 40047) || !m_wndVRuler.Create(this, dwStyle, 40048))
        return -1;
    // As in the main frame, the docking sites must exist before the rulers are docked.
    EnableDocking(CBRS_ALIGN_ANY);
    m_wndHRuler.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    DockControlBar(&m_wndHRuler, AFX_IDW_DOCKBAR_TOP);
    m_wndVRuler.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    DockControlBar(&m_wndVRuler, AFX_IDW_DOCKBAR_LEFT);
    // The view goes to the bottom of the window order, below the rulers.
    if (CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST))
        ::SetWindowPos(pView->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWMAXIMIZED);
    return 0;
}

BOOL CChildFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                            CCreateContext* pContext)
{
    if (!CMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    CLanguageTable& table = GetLangTable();
    // The shared menu is loaded by the base call above, so it can be translated only now.
    if (m_hMenuShared && table.IsLoaded()) table.TranslateMenu(m_hMenuShared);
    return TRUE;
}

void CChildFrame::ReloadMenu()
{
    // A fresh copy is loaded because TranslateMenu changes the texts in place, and those of the
    // current menu may already be in another language. If loading fails, the current menu stays.
    HMENU hNew = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_TABLOVEX_TYPE));
    if (!hNew) return;
    CLanguageTable& table = GetLangTable();
    if (table.IsLoaded()) table.TranslateMenu(hNew);
    HMENU hOld = m_hMenuShared;
    m_hMenuShared = hNew;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // Only the active child's menu is on screen. The others just keep the new handle, which the
    // frame shows once they are activated.
    if (pFrame && pFrame->MDIGetActive() == this)
    {
        OnUpdateFrameMenu(TRUE, this, nullptr);
        ::DrawMenuBar(pFrame->m_hWnd);
    }
    // The old menu is no longer on screen.
    if (hOld) ::DestroyMenu(hOld);
}

CControlBar& CChildFrame::RulerFor(UINT nID)
{
    // The message map sends only commands from the ruler range here, so whatever is not the
    // horizontal ruler is taken as the vertical one.
    if (nID == ID_VIEW_HRULER_ITEM) return m_wndHRuler;
    return m_wndVRuler;
}

void CChildFrame::OnViewRuler(UINT nID)
{
    CControlBar& ruler = RulerFor(nID);
    // The window's own visibility is the state, so there is no separate flag to keep in step; the
    // check mark reads the same.
    ShowControlBar(&ruler, !ruler.IsWindowVisible(), FALSE);
}

void CChildFrame::OnUpdateViewRuler(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(RulerFor(pCmdUI->m_nID).IsWindowVisible() ? 1 : 0);
}

void CChildFrame::ActivateFrame(int)
{
    // The requested show command is ignored, so a child is maximized each time its frame is
    // activated this way.
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}
