// CWinAppEx: the application base class of both programs, between the class
// library's CWinApp and the shell's CDBWinApp. The bars, menus and frames
// read through it the Windows family, the cached menu and effect settings
// and the menu images (one 16 x 16 image list and a map from command to
// image).
//
// This header and WinAppEx.cpp stay windowless, so that the posting and
// business code that reaches the application object never links the window
// layer. The members that need windows (the image list, the system
// settings, PrepareMenu, the recent-file list with icons) are defined in
// common/app/win/ and compiled into fab_common_win.
#pragma once

#include "platform/base/WinApp.h"

#include <list>
#include <map>
#include <memory>

struct HDC__;
struct HFONT__;
struct HICON__;
struct HWND__;
struct HMENU__;
struct tagNONCLIENTMETRICSA;
struct tagTPMPARAMS;
class CImageList;
class CMenu;
class CWnd;

// The window-layer state of the application base (image list, metrics);
// defined where the window members are.
struct WinAppExWindowState;

class CWinAppEx : public CWinApp
{
    DECLARE_DYNAMIC(CWinAppEx)
public:
    // Windows family codes.
    enum
    {
        kOsWin95 = 0,
        kOsWin98 = 1,
        kOsNT4 = 2,
        kOsWin2000 = 3,
        kOsOther = 4,
    };
    // There is no Windows family here: the program runs as the newest one,
    // which has menu images, and with the common-controls version 6.0.
    static constexpr int kOsFamily = kOsWin2000;
    static constexpr DWORD kComCtlVersion = 0x60000;
    // Menu images are 16 by 16 pixels, in the menus and their draw handlers.
    static constexpr int kMenuImageCx = 16;
    static constexpr int kMenuImageCy = 16;

    explicit CWinAppEx(LPCTSTR lpszAppName = nullptr);
    ~CWinAppEx() override;
    CWinAppEx(const CWinAppEx&) = delete;
    CWinAppEx& operator=(const CWinAppEx&) = delete;

    int m_nOsFamily = kOsFamily;
    DWORD m_dwComCtlVersion = kComCtlVersion;
    BOOL m_bMenuAnimation = FALSE;
    BOOL m_bKeyboardCues = FALSE;
    BOOL m_bMenuFade = FALSE;
    BOOL m_bUIEffects = FALSE;
    bool m_bMenuImagesEnabled = false;

    BOOL IsMenuImagesEnabled() const { return m_bMenuImagesEnabled; }
    // Menu animation, on the newest family only together with UI effects.
    BOOL IsMenuAnimation() const;
    BOOL IsKeyboardCues() const { return m_bUIEffects && m_bKeyboardCues; }
    BOOL IsMenuFade() const { return m_bUIEffects && m_bMenuFade; }

    // Windows 4 or later: the bar font is the default GUI font and fonts are
    // listed with their scripts. The program always runs as the newest family.
    BOOL m_bWin4 = TRUE;

    // The windows that want to hear of printer changes, in the order they
    // asked. A window is added once; the list's storage goes when it empties.
    void AddPrinterNotifyWindow(HWND__* hWnd);
    void RemovePrinterNotifyWindow(HWND__* hWnd);
    const std::list<HWND__*>& GetPrinterNotifyWindows() const { return m_listPrinterNotify; }

    // The image of command nID in the menu image list, or -1.
    int GetMenuImage(UINT nID) const;
    // Forgets nID's image; the image itself stays in the list.
    void RemoveMenuImage(UINT nID);
    // How many commands have an image.
    int GetMenuImageMapCount() const { return static_cast<int>(m_mapCommandImages.size()); }

    // --- Window members (common/app/win, library fab_common_win) ---

    // Reads the menu and effect settings of the theme again; the frames call
    // it on WM_SETTINGCHANGE. The first use of any window member reads them.
    void UpdateSystemSettings();
    // The cached non-client metrics (menu font, menu button size).
    const tagNONCLIENTMETRICSA& GetNonClientMetrics();
    // The menu image list, made on first use (16 x 16, masked).
    CImageList* GetMenuImageList();
    // Appends the icon and maps nID to it (replacing an earlier mapping).
    void AddMenuImage(UINT nID, HICON__* hIcon);
    // Replaces nID's image in place when it has one, else as AddMenuImage.
    void SetMenuImage(UINT nID, HICON__* hIcon);
    // Gives nID the small file-type icon of pszPath (the file need not
    // exist); one image per file type. No icon: the mapping goes.
    void SetMenuImageFromFile(UINT nID, LPCTSTR pszPath);
    // Lets the owner draw the images of the menu's commands, and shares the
    // check-mark column with the images when no image item is checked.
    void PrepareMenu(CMenu* pMenu, BOOL bRecursive);
    // A drawing context on the whole screen, taken on first use and kept for
    // the life of the application object.
    HDC__* GetScreenDC();
    // The stock font of the bars: DEFAULT_GUI_FONT on Windows 4 and later,
    // else ANSI_VAR_FONT.
    HFONT__* GetStdBarFont() const;
    // The class library's profile settings, with a recent-file list whose
    // items show their files' icons.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);

private:
    friend struct WinAppExWindowState;
    WinAppExWindowState& WindowState();

    std::map<UINT, int> m_mapCommandImages; // command -> menu image
    std::list<HWND__*> m_listPrinterNotify;
    std::map<int, int> m_mapShellImages; // file-type icon index -> menu image
    std::unique_ptr<WinAppExWindowState, void (*)(WinAppExWindowState*)> m_pWindowState{nullptr,
                                                                                        nullptr};
};

// The application object as a CWinAppEx; null when it is another kind.
CWinAppEx* AfxGetAppEx();

// TrackPopupMenuEx with hMenu and pOwner recorded as the thread's tracked
// popup while it runs (as CMenu::TrackPopupMenuEx does), so that code that
// asks which menu is being tracked finds one the menu bar opened. Defined
// with the window members.
BOOL TrackPopupMenuWithState(HMENU__* hMenu, UINT nFlags, int x, int y, CWnd* pOwner,
                             tagTPMPARAMS* pParams);
