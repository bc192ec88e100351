/*
 * Gives SDI and MDI main frames a menu bar inside a rebar in place of the window's own menu. Each
 * frame's WindowProc packs its members into a FrameParts and hands the message to FrameMessage,
 * which answers it or returns false so that the base class runs. WM_CREATE builds the bars,
 * LoadFrame then moves the resource menu into the bar, and WM_CLOSE writes the placement that the
 * first ActivateFrame reads back. Two shared functions measure and draw the menu images, for the
 * MDI child as well. The subclassed MDI client diverts menu changes to the bar and maintains the
 * window list.
 */
#include "ui/frames/FrameWndEx.h"

#include "common/app/WinAppEx.h"
#include "common/win/LanguageWin.h"
#include "resources/framework/AfxRes.h"
#include "ui/tabs/WindowListDlg.h"

#include "platform/win/docview/Document.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/ImageList.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowPos.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWndEx, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWndEx, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CMDIClientWndEx, CWnd)

namespace
{

constexpr const char* kPlacementEntry = "FrameWndPlacement";
// Paints the brush where the source is black and leaves the destination
// where it is white.
constexpr DWORD kRopSilhouette = 0xB8074A;

// The pieces both main frames share.
struct FrameParts
{
    // All members but this pointer are references, so a FrameParts is built for one call, and a
    // change made through it, such as setting restored, lands in the frame itself.
    CFrameWnd* pFrame;
    CSizableReBar& rebar;
    CMenuBar& bar;
    CString& section;
    bool& classic;
    bool& preview;
    bool& restored;
};

// Menu bar and rebar in a frame's WM_CREATE; false on any failure.
bool CreateBars(FrameParts p)
{
    // The bar must exist before the rebar can take it as a band. A failure at any step returns
    // false, which FrameMessage turns into -1 for WM_CREATE, so the frame is not created.
    if (!p.bar.CreateEx(
            p.pFrame, TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_CUSTOMERASE | TBSTYLE_TRANSPARENT,
            WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_HIDE_INPLACE,
            CRect(0, 0, 0, 0), AFX_IDW_MENUBAR))
        return false;
    if (!p.rebar.Create(p.pFrame, AFX_IDW_SIZABLEREBAR,
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP |
                            CBRS_BORDER_BOTTOM | CBRS_SIZE_DYNAMIC))
        return false;
    if (!p.rebar.AddBar(&p.bar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP, nullptr,
                        TRUE))
        return false;
    p.bar.SetOwner(&p.rebar);
    p.bar.UpdateLayout();
    return true;
}

void WritePlacement(FrameParts p)
{
    // A frame in print preview writes nothing, so the record from an earlier close stays as it
    // was.
    if (p.preview || p.section.IsEmpty()) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!::GetWindowPlacement(p.pFrame->m_hWnd, &wp)) return;
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileBinary(p.section, kPlacementEntry, reinterpret_cast<const BYTE*>(&wp),
                                 sizeof wp);
}

// A placement written when the frame last closed is used the first time it
// is shown; a record of the wrong size is ignored.
void RestorePlacement(FrameParts p, int& nCmdShow)
{
    // The flag is set before the other checks, so a missing or unusable record is not tried again,
    // and later activations leave the window where the user has put it.
    if (p.restored) return;
    p.restored = true;
    CWinApp* pApp = AfxGetApp();
    if (p.section.IsEmpty() || !pApp) return;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    if (!pApp->GetProfileBinary(p.section, kPlacementEntry, &pData, &nBytes)) return;
    if (nBytes == sizeof(WINDOWPLACEMENT))
    {
        WINDOWPLACEMENT wp;
        // The bytes are copied into a real structure instead of being read through a cast pointer,
        // which keeps alignment out of the question.
        std::memcpy(&wp, pData, sizeof wp);
        wp.length = sizeof wp;
        // Only the default of -1 takes the saved show state; an explicit command wins. With a
        // saved showCmd of SW_SHOWMAXIMIZED (3), a call with -1 goes on to the base ActivateFrame
        // with 3.
        if (nCmdShow == -1) nCmdShow = static_cast<int>(wp.showCmd);
        // SW_HIDE sets the rectangles without showing the frame; the base ActivateFrame shows it
        // afterwards with nCmdShow.
        wp.showCmd = SW_HIDE;
        ::SetWindowPlacement(p.pFrame->m_hWnd, &wp);
    }
    // GetProfileBinary hands over an allocated buffer, so it is freed when the size was wrong too.
    delete[] pData;
}

// The forwarded frame messages; true when the message is answered in *pResult.
// baseProc is the base class's window procedure.
template <class BaseProc>
bool FrameMessage(FrameParts p, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                  BaseProc baseProc)
{
    // Each case picks the moment for the base call: before the bar's work for creation and popup
    // menus, after it for activation, settings and closing.
    auto base = [&] { return baseProc(message, wParam, lParam); };
    switch (message)
    {
    case WM_CREATE:
        *pResult = base();
        // The base goes first, and the bars are built only when it has succeeded; -1 from either
        // one ends the creation of the window.
        if (*pResult != -1 && !CreateBars(p)) *pResult = -1;
        return true;
    case WM_SYSCOMMAND:
        // The bar gets the system command first, and the base sees only what the bar declines.
        if (p.bar.OnFrameSysCommand(static_cast<UINT>(wParam), lParam))
            *pResult = 0;
        else
            *pResult = base();
        return true;
    case WM_MENUCHAR:
        // CFrameWndEx answers WM_MENUCHAR before it calls FrameMessage, so this case serves the
        // MDI frame. A key the bar declines goes on to the base.
        if (p.bar.OnFrameMenuChar(LOWORD(wParam), HIWORD(wParam),
                                  CMenu::FromHandle(reinterpret_cast<HMENU>(lParam))))
        {
            *pResult = 0x10000;
            return true;
        }
        return false;
    case WM_NCACTIVATE:
    {
        CFrameWnd* pTop = p.pFrame->GetTopLevelFrame();
        // The bar looks active when the frame is being activated or its top-level frame has
        // WF_STAYACTIVE, but in both cases only while that top-level frame is enabled. With wParam
        // TRUE and the top-level frame disabled by a modal dialog, bActive is FALSE.
        const BOOL bActive = (wParam || (pTop && (pTop->m_nFlags & WF_STAYACTIVE))) &&
                             (!pTop || pTop->IsWindowEnabled());
        p.bar.OnFrameNcActivate(bActive);
        *pResult = base();
        return true;
    }
    case WM_INITMENUPOPUP:
        *pResult = base();
        // The base may still change the popup's items while it updates their commands, so the
        // images are prepared after it, and the bar is told last.
        if (CWinAppEx* pApp = AfxGetAppEx())
            pApp->PrepareMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), FALSE);
        p.bar.OnFrameInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),
                                   LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_MENUSELECT:
        *pResult = base();
        p.bar.OnFrameMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return true;
    case WM_SETTINGCHANGE:
        if (CWinAppEx* pApp = AfxGetAppEx()) pApp->UpdateSystemSettings();
        *pResult = base();
        return true;
    case WM_CLOSE:
        // The placement is written before the base runs, since closing can destroy the window and
        // GetWindowPlacement needs a live one. If the user then refuses to close, the next
        // WM_CLOSE overwrites the record.
        WritePlacement(p);
        *pResult = base();
        return true;
    case WM_MEASUREITEM:
        // Owner-drawn controls send the same message; false leaves those to the base class.
        if (MeasureMenuImageItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
        {
            *pResult = TRUE;
            return true;
        }
        return false;
    case WM_DRAWITEM:
        if (DrawMenuImageItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
        {
            *pResult = TRUE;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool MenuImagesOn()
{
    CWinAppEx* pApp = AfxGetAppEx();
    return pApp && pApp->IsMenuImagesEnabled();
}

} // namespace

BOOL MeasureMenuImageItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (!MenuImagesOn() || !lpMIS || lpMIS->CtlType != ODT_MENU) return FALSE;
    // DrawMenuImageItem draws from the left edge of the item, so the 4 extra pixels are a gap to
    // the right of the image.
    lpMIS->itemWidth = CWinAppEx::kMenuImageCx + 4;
    lpMIS->itemHeight = CWinAppEx::kMenuImageCy;
    return TRUE;
}

BOOL DrawMenuImageItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!MenuImagesOn() || !lpDIS || lpDIS->CtlType != ODT_MENU) return FALSE;
    CWinAppEx* pApp = AfxGetAppEx();
    const int nImage = pApp->GetMenuImage(lpDIS->itemID);
    // An item without an image still counts as handled, so the base does not try to draw it.
    if (nImage < 0) return TRUE;
    CImageList* pList = pApp->GetMenuImageList();
    const int x = lpDIS->rcItem.left;
    const int y = lpDIS->rcItem.top;
    if (lpDIS->itemState & ODS_GRAYED)
    {
        constexpr int cx = CWinAppEx::kMenuImageCx;
        constexpr int cy = CWinAppEx::kMenuImageCy;
        CDC* pDC = CDC::FromHandle(lpDIS->hDC);
        CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        // One bit per pixel: the image's white ground becomes 1, every
        // other colour 0, which the raster operation paints with the brush.
        CBitmap bmp;
        bmp.CreateBitmap(cx, cy, 1, 1, nullptr);
        CBitmap* pOld = dcMem.SelectObject(&bmp);
        // All bits start as 1, and the transparent draw touches only the pixels its mask lets
        // through. The masked-out ground therefore stays 1 and is left unpainted by the raster
        // operation.
        dcMem.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
        ImageList_Draw(pList->GetSafeHandle(), nImage, dcMem.GetSafeHdc(), 0, 0, ILD_TRANSPARENT);
        CBrush brush(
            GetSysColor((lpDIS->itemState & ODS_SELECTED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        // A one-bit source takes the destination's text colour for 0 and
        // its background colour for 1: black and white keep the raster
        // operation's meaning whatever the menu left in the context (the
        // highlighted item before leaves white text).
        const COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
        const COLORREF crOldBk = pDC->SetBkColor(RGB(255, 255, 255));
        pDC->BitBlt(x, y, cx, cy, &dcMem, 0, 0, kRopSilhouette);
        pDC->SetBkColor(crOldBk);
        pDC->SetTextColor(crOldText);
        // Brush and bitmap are deselected before their destructors run, because GDI does not
        // delete an object that a context still holds. The menu's context also goes back with the
        // objects and colours it came with.
        pDC->SelectObject(pOldBrush);
        dcMem.SelectObject(pOld);
    }
    else
    {
        ImageList_Draw(pList->GetSafeHandle(), nImage, lpDIS->hDC, x, y,
                       (lpDIS->itemState & ODS_SELECTED) ? ILD_BLEND25 : ILD_NORMAL);
    }
    return TRUE;
}

// --- CFrameWndEx ---

#define FRAME_PARTS                                                                                \
    FrameParts                                                                                     \
    {                                                                                              \
        this, m_wndReBar, m_wndMenuBar, m_strPlacementSection, m_bClassicMenu, m_bInPreview,       \
            m_bPlacementRestored                                                                   \
    }

BOOL CFrameWndEx::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                            CCreateContext* pContext)
{
    const BOOL bResult = CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
    if (bResult)
    {
        // The bar already exists here, since the base LoadFrame has sent WM_CREATE. The menu
        // handle is read before SetMenu(nullptr), after which GetMenu would return null; detaching
        // a menu does not destroy it, so the bar can go on using it.
        m_wndMenuBar.LoadMenu(::GetMenu(m_hWnd));
        SetMenu(nullptr);
    }
    return bResult;
}

void CFrameWndEx::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
    // WritePlacement tests this flag, so it has to follow each change of the preview mode.
    m_bInPreview = bPreview != FALSE;
    m_wndReBar.SetContextMenuFlags(!bPreview, TRUE);
}

void CFrameWndEx::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // Without an alternative menu the active document's default menu is used, and without that the
    // frame's own default.
    if (!hMenuAlt)
    {
        CDocument* pDoc = GetActiveDocument();
        hMenuAlt = pDoc ? pDoc->GetDefaultMenu() : nullptr;
        if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
    }
    if (m_bClassicMenu)
        ::SetMenu(m_hWnd, hMenuAlt);
    else
        m_wndMenuBar.LoadMenu(hMenuAlt);
}

void CFrameWndEx::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    // Each call flips between the window's own menu and the bar. Starting with m_bClassicMenu
    // false, the first call sets it to true, so that OnUpdateFrameMenu puts the menu on the
    // window; the second call takes that menu off and sends the next one to the bar.
    const bool bWasClassic = m_bClassicMenu;
    m_bClassicMenu = !m_bClassicMenu;
    if (bWasClassic) ::SetMenu(m_hWnd, nullptr);
    CFrameWnd::DelayUpdateFrameMenu(hMenuAlt);
}

void CFrameWndEx::ActivateFrame(int nCmdShow)
{
    RestorePlacement(FRAME_PARTS, nCmdShow);
    CFrameWnd::ActivateFrame(nCmdShow);
}

LRESULT CFrameWndEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    // A key the bar declines goes straight to DefWindowProc here, past the base class and its
    // message map.
    if (message == WM_MENUCHAR)
    {
        if (m_wndMenuBar.OnFrameMenuChar(LOWORD(wParam), HIWORD(wParam),
                                         CMenu::FromHandle(reinterpret_cast<HMENU>(lParam))))
            return 0x10000;
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
    // The lambda lets the free function reach the protected base procedure. Its qualified call is
    // not virtual, so it cannot come back into this override.
    if (FrameMessage(FRAME_PARTS, message, wParam, lParam, &r,
                     [this](UINT m, WPARAM w, LPARAM l) { return CFrameWnd::WindowProc(m, w, l); }))
        return r;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// --- CMDIFrameWndEx ---

BOOL CMDIFrameWndEx::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                               CCreateContext* pContext)
{
    const BOOL bResult = CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
    if (bResult)
    {
        m_wndMenuBar.LoadMenu(::GetMenu(m_hWnd));
        SetMenu(nullptr);
    }
    return bResult;
}

void CMDIFrameWndEx::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    CMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
    m_bInPreview = bPreview != FALSE;
    m_wndReBar.SetContextMenuFlags(!bPreview, TRUE);
}

void CMDIFrameWndEx::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    // A new title can mean another active child or a renamed one, so the client is asked to
    // rebuild the window list. The message is posted, so that happens after the current message is
    // done; without a client window there is nothing to refresh.
    if (m_hWndMDIClient) ::PostMessage(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

void CMDIFrameWndEx::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    const bool bWasClassic = m_bClassicMenu;
    m_bClassicMenu = !m_bClassicMenu;
    if (bWasClassic)
    {
        // A maximized child's system menu sits first in the window menu and
        // its buttons last: they go with the menu, and the child gets its
        // own system menu back. Whether the menu carries them is asked
        // before it is removed, since the MDI client may take them out of
        // a menu that is no longer shown.
        const HMENU hOld = ::GetMenu(m_hWnd);
        BOOL bMaximized = FALSE;
        CMDIChildWnd* pChild = MDIGetActive(&bMaximized);
        const HMENU hChildSys =
            pChild && bMaximized ? ::GetSystemMenu(pChild->m_hWnd, FALSE) : nullptr;
        // Comparing the handles makes sure that the first popup is the child's system menu. An
        // ordinary first popup has another handle and stays in the menu.
        const bool bCarriesChild = hOld && hChildSys && ::GetSubMenu(hOld, 0) == hChildSys;
        ::SetMenu(m_hWnd, nullptr);
        if (bCarriesChild)
        {
            // The test is repeated because the client may have taken the item out during SetMenu.
            // RemoveMenu is needed here: DeleteMenu would also destroy the popup, which is still
            // the child's system menu.
            if (::GetSubMenu(hOld, 0) == hChildSys) ::RemoveMenu(hOld, 0, MF_BYPOSITION);
            ::DeleteMenu(hOld, SC_MINIMIZE, MF_BYCOMMAND);
            ::DeleteMenu(hOld, SC_RESTORE, MF_BYCOMMAND);
            ::DeleteMenu(hOld, SC_CLOSE, MF_BYCOMMAND);
            pChild->ModifyStyle(0, WS_SYSMENU);
        }
    }
    CMDIFrameWnd::DelayUpdateFrameMenu(hMenuAlt);
}

void CMDIFrameWndEx::ActivateFrame(int nCmdShow)
{
    RestorePlacement(FRAME_PARTS, nCmdShow);
    CMDIFrameWnd::ActivateFrame(nCmdShow);
}

LRESULT CMDIFrameWndEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    // A zero lParam means the command comes from a menu or an accelerator; a control with the same
    // id would pass its window handle.
    if (message == WM_COMMAND && LOWORD(wParam) == ID_WINDOW_LIST && lParam == 0)
    {
        CWindowListDlg dlg(CWnd::FromHandle(m_hWndMDIClient), this);
        dlg.DoModal();
        return 0;
    }
    if (FrameMessage(FRAME_PARTS, message, wParam, lParam, &r,
                     [this](UINT m, WPARAM w, LPARAM l)
                     { return CMDIFrameWnd::WindowProc(m, w, l); }))
    {
        // The client window comes into being during the base's WM_CREATE. It is subclassed at once
        // so that WM_MDISETMENU and WM_MDIREFRESHMENU reach CMDIClientWndEx, and a failure here
        // ends the frame's creation.
        if (message == WM_CREATE && r != -1 && m_hWndMDIClient &&
            !m_wndMDIClient.SubclassWindow(m_hWndMDIClient))
            r = -1;
        return r;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// --- CMDIChildWndEx ---

LRESULT CMDIChildWndEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A child frame has no bar of its own, so it handles only the messages that menu images need
    // and does not go through FrameMessage.
    switch (message)
    {
    case WM_INITMENUPOPUP:
    {
        const LRESULT r = CMDIChildWnd::WindowProc(message, wParam, lParam);
        if (CWinAppEx* pApp = AfxGetAppEx())
            pApp->PrepareMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), FALSE);
        return r;
    }
    case WM_MEASUREITEM:
        if (MeasureMenuImageItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam))) return TRUE;
        break;
    case WM_DRAWITEM:
        if (DrawMenuImageItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam))) return TRUE;
        break;
    default:
        break;
    }
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

// --- CMDIClientWndEx ---

LRESULT CMDIClientWndEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MDISETMENU)
    {
        // lParam is the window menu. It is kept because WM_MDIREFRESHMENU does not carry it.
        m_hWindowMenu = reinterpret_cast<HMENU>(lParam);
        CMDIFrameWndEx* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWndEx, GetParent());
        if (pFrame && !pFrame->m_bClassicMenu && wParam)
        {
            pFrame->m_wndMenuBar.LoadMenu(reinterpret_cast<HMENU>(wParam));
            // With a zero wParam the client leaves the frame's menu alone, so the window does not
            // get back the menu that the bar now shows. The window menu in lParam still goes
            // through.
            wParam = 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    if (message == WM_MDIREFRESHMENU)
    {
        // The base rebuilds the list of children first; the images and the last item are then set
        // on the finished menu.
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        HMENU hMenu = m_hWindowMenu;
        CWinAppEx* pApp = AfxGetAppEx();
        if (!hMenu || !::IsMenu(hMenu)) return r;
        const int nCount = ::GetMenuItemCount(hMenu);
        for (int i = 0; i < nCount && pApp; ++i)
        {
            const UINT nID = ::GetMenuItemID(hMenu, i);
            // Child windows are listed with ids from 0xFF00 up, and GetMenuItemID returns
            // 0xFFFFFFFF for an item that opens a submenu. ID_WINDOW_LIST is 57854, or 0xE1FE, and
            // is skipped.
            if (nID <= 0xFEFF || nID == 0xFFFFFFFF) continue;
            // A child's menu id is also its control id in the client window, so GetDlgItem finds
            // the child.
            HWND hChild = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
            HICON hIcon =
                hChild ? reinterpret_cast<HICON>(::GetClassLongPtr(hChild, GCL_HICONSM)) : nullptr;
            // Ids are given out again as children close, so an id without an icon must lose the
            // image that an earlier child may have left there.
            if (hIcon)
                pApp->SetMenuImage(nID, hIcon);
            else
                pApp->RemoveMenuImage(nID);
        }
        ::DeleteMenu(hMenu, ID_WINDOW_LIST, MF_BYCOMMAND);
        ::DeleteMenu(hMenu, ID_MDI_MOREWINDOWS, MF_BYCOMMAND);
        // The command was deleted above and is appended again, so it appears once and stays last
        // however often the list is refreshed. Its text is loaded anew each time.
        CString strText;
        strText.LoadString(AFX_IDS_WINDOWLIST);
        ::AppendMenu(hMenu, MF_STRING, ID_WINDOW_LIST, strText);
        return r;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// --- The language manager's hook ---

namespace
{
BOOL HasMenuBar(CFrameWnd* pFrame)
{
    // CMDIFrameWndEx does not derive from CFrameWndEx and gives FALSE here. LoadMenuIntoBar casts
    // without a check and relies on this test having passed.
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CFrameWndEx));
}

int LoadMenuIntoBar(CFrameWnd* pFrame, HMENU hMenu)
{
    CFrameWndEx* pEx = static_cast<CFrameWndEx*>(pFrame);
    // The bar's previous menu is destroyed, unless the same handle is being loaded again, which
    // would otherwise leave the bar with a dead menu.
    if (HMENU hOld = pEx->m_wndMenuBar.GetMenu(); hOld && hOld != hMenu) ::DestroyMenu(hOld);
    // OnUpdateFrameMenu falls back to m_hMenuDefault, so it must follow the new menu and not keep
    // a handle that was just destroyed.
    pEx->m_hMenuDefault = hMenu;
    return pEx->m_wndMenuBar.LoadMenu(hMenu);
}
} // namespace

void RegisterFrameWndExMenuHook()
{
    SetMenuBarFrameHook(CMenuBarFrameHook{&HasMenuBar, &LoadMenuIntoBar});
}
