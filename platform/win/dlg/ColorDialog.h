// The colour dialog (ChooseColor, CColorDialog): 48 basic colours, the 16
// custom colours the caller keeps, the chosen colour's red, green and blue
// values and its preview. CC_FULLOPEN shows the custom-colour part at once;
// without it "Define Custom Colors" opens it. Every colour is pure, so
// CC_ANYCOLOR and CC_SOLIDCOLOR choose the same.
#pragma once

#include "platform/win/dlg/CommDlg.h"

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

// The controls.
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BASIC_FIRST 720  // 48 swatches, row by row
#define COLOR_CUSTOM_FIRST 800 // 16 swatches

using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct tagCHOOSECOLORA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors; // 16 colours, read and written back on OK
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
using CHOOSECOLOR = tagCHOOSECOLORA;
using LPCHOOSECOLOR = CHOOSECOLOR*;

// FALSE on cancel or error (CommDlgExtendedError).
BOOL ChooseColor(LPCHOOSECOLOR lpcc);

class CColorDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // The colour shown while the dialog runs.
    void SetCurrentColor(COLORREF clr);
    // The custom colours of the class library's dialogs, kept for the run.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLOR m_cc{};
};
