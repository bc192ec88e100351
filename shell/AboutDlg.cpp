// The About box and the product-info window.
#include "shell/AboutDlg.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/gdi/GdiObjects.h"
#include "resources/shell/HelpWindowsResource.h"
#include "ui/controls/ShockwaveFlash.h"
#include "ui/graphics/MemoryDC.h"

namespace
{

// Both names are relative and get GetLangPath() put in front with no separator added, so that path
// has to end in one.
constexpr const char* kSplash = "UI/Splash.gif";
constexpr const char* kSecondMovie = "UI/mune.swf";

// Makes the player over the dialog, not yet shown; null when its window
// cannot be made.
CShockwaveFlash* CreatePlayer(CDialog* pDlg)
{
    auto* pFlash = new CShockwaveFlash;
    // The rectangle is empty because FitPlayer sets the real size later. On success the caller
    // owns the player and must release it through DestroyPlayer.
    if (!pFlash->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), pDlg, IDC_FLASH_MOVIE) ||
        !pFlash->m_hWnd)
    {
        delete pFlash;
        return nullptr;
    }
    return pFlash;
}

// No menu, a white background, over the whole client area.
void FitPlayer(CDialog* pDlg, CShockwaveFlash* pFlash)
{
    pFlash->SetMenuEnabled(FALSE);
    pFlash->SetBackgroundColor(RGB(255, 255, 255));
    CRect rc;
    pDlg->GetClientRect(&rc);
    pFlash->MoveWindow(&rc);
}

// Loads the still picture; says which file is missing when it cannot.
BOOL LoadSplash(CPicture& picture)
{
    const CString strPath = GetLangPath() + kSplash;
    // A missing file gets this one message, not the loader's as well.
    if (FileExists(strPath) && picture.Load(strPath)) return TRUE;
    AfxMessageBox(TranslateText("找不到") + strPath + "!");
    return FALSE;
}

// Takes the pointer by reference and clears it, so OnDestroy and the destructor can both call it
// and the second call does nothing. The window has to go before the object that wraps it.
void DestroyPlayer(CShockwaveFlash*& pFlash)
{
    if (!pFlash) return;
    if (pFlash->m_hWnd) pFlash->DestroyWindow();
    delete pFlash;
    pFlash = nullptr;
}

} // namespace

// The player may be null, as when the still picture is shown. It is only stopped here; the
// dialog's OnDestroy or destructor deletes it.
void CloseFlashDialog(CDialog* pDlg, CShockwaveFlash* pFlash)
{
    if (pFlash) pFlash->Stop();
    pDlg->EndDialog(IDCANCEL);
}

// ---- About box ----

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX), m_strMovie("UI/About.swf") {}

CAboutDlg::~CAboutDlg()
{
    DestroyPlayer(m_pFlash);
}

// Tries the movie first and loads the still picture only when no player came up, so later handlers
// can tell the two modes apart by m_picture.IsLoaded() and m_pFlash.
BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString strPath = GetLangPath() + m_strMovie;
    if (FileExists(strPath) && RegisterFlashControl())
    {
        m_pFlash = CreatePlayer(this);
        if (m_pFlash)
        {
            FitPlayer(this, m_pFlash);
            m_pFlash->ShowWindow(SW_SHOW);
            m_pFlash->LoadMovie(0, strPath);
            m_pFlash->Play();
        }
    }
    if (!m_pFlash && !LoadSplash(m_picture)) return FALSE;
    CString strVersion;
    // %d pads nothing: 3 and 60 give "V3.60", but a minor number of 5 would give "V3.5".
    strVersion.Format("V%d.%d", 3, 60);
    SetDlgItemText(IDC_ABOUT_VERSION, strVersion);
    return TRUE;
}

// Catches the input before it is dispatched, so a key or click meant for the player's window
// closes the box too.
BOOL CAboutDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_LBUTTONDOWN ||
        pMsg->message == WM_RBUTTONDOWN)
    {
        CloseFlashDialog(this, m_pFlash);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CAboutDlg::OnPaint()
{
    // Without a picture the default handling must get the message before any CPaintDC exists,
    // because constructing one validates the update region.
    if (!m_picture.IsLoaded())
    {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem(dc.GetSafeHdc(), rc);
    m_picture.Draw(&mem, rc);
}

BOOL CAboutDlg::OnEraseBkgnd(CDC* pDC)
{
    // OnPaint covers the whole client area with the picture, so erasing first would only add
    // flicker.
    if (m_picture.IsLoaded()) return TRUE;
    return CDialog::OnEraseBkgnd(pDC);
}

void CAboutDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has made the player.
    if (!m_pFlash) return;
    if (m_picture.IsLoaded())
        m_pFlash->MoveWindow(CRect(0, 0, 0, 0));
    else
        FitPlayer(this, m_pFlash);
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    // A transparent text mode and a hollow brush let the picture show behind the version text. The
    // brush is a stock object, so nobody has to delete it.
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return reinterpret_cast<HBRUSH>(Default());
}

// Child windows still exist during WM_DESTROY, so the player's window can be destroyed here in the
// normal way.
void CAboutDlg::OnDestroy()
{
    CDialog::OnDestroy();
    DestroyPlayer(m_pFlash);
}

// ---- Product info ----

BEGIN_MESSAGE_MAP(CProductInfoDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CProductInfoDlg::CProductInfoDlg() : CDialog(IDD_PRODUCTINFO) {}

CProductInfoDlg::~CProductInfoDlg()
{
    DestroyPlayer(m_pFlash);
}

BOOL CProductInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (RegisterFlashControl()) m_pFlash = CreatePlayer(this);
    if (m_pFlash)
    {
        FitPlayer(this, m_pFlash);
        m_pFlash->ShowWindow(SW_SHOW);
        // With no movie name set, the player stays blank until a left click loads the second
        // movie.
        if (!m_strMovie.IsEmpty())
        {
            m_pFlash->LoadMovie(0, m_strMovie);
            m_pFlash->Play();
        }
        return TRUE;
    }
    return LoadSplash(m_picture);
}

BOOL CProductInfoDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_RBUTTONDOWN)
    {
        CloseFlashDialog(this, m_pFlash);
        return TRUE;
    }
    // m_strMovie doubles as the state. The first left click finds another name, stores and plays
    // the second movie; the next click finds the names equal and closes the window. Without a
    // player, left clicks just pass through.
    if (pMsg->message == WM_LBUTTONDOWN && m_pFlash)
    {
        const CString strSecond = GetLangPath() + kSecondMovie;
        if (m_strMovie == strSecond)
        {
            CloseFlashDialog(this, m_pFlash);
            return TRUE;
        }
        m_pFlash->Stop();
        m_strMovie = strSecond;
        m_pFlash->LoadMovie(0, m_strMovie);
        m_pFlash->Play();
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CProductInfoDlg::OnPaint()
{
    if (!m_picture.IsLoaded())
    {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem(dc.GetSafeHdc(), rc);
    m_picture.Draw(&mem, rc);
}

void CProductInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The picture needs no such step, since OnPaint reads the client rectangle afresh.
    if (m_pFlash) FitPlayer(this, m_pFlash);
}

// A double click's second press comes as this message, not as WM_LBUTTONDOWN, so
// PreTranslateMessage does not count it as another click.
void CProductInfoDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pFlash) m_pFlash->Stop();
    CDialog::OnLButtonDblClk(nFlags, point);
}

void CProductInfoDlg::OnDestroy()
{
    CDialog::OnDestroy();
    DestroyPlayer(m_pFlash);
}
