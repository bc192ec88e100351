// The common dialogs' shared part: the extended error, the empty template
// they are built from and the control helper.
#include "platform/win/dlg/CommDlg.h"

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/WindowMessageBox.h"

#include <cstring>

namespace
{
// Supplies what the common dialogs share: a single error value, a dialog template built in memory
// and helpers that create and place controls. A dialog's entry function first checks its record,
// which also resets the error, then calls RunBuilt, which opens an empty window. The derived class
// fills that window in OnInitDialog with AddControl and can fit it with SetClientSize. The error
// value is one global, so a later check replaces what an earlier dialog left.
DWORD g_dwCommDlgError = 0;
} // namespace

DWORD CommDlgExtendedError()
{
    return g_dwCommDlgError;
}

void AfxSetCommDlgExtendedError(DWORD dwError)
{
    g_dwCommDlgError = dwError;
}

BOOL AfxCheckCommDlgStruct(const void* pRecord, DWORD dwSize, size_t nExpected)
{
    const bool ok = pRecord && dwSize == nExpected;
    g_dwCommDlgError = ok ? 0 : CDERR_STRUCTSIZE;
    return ok;
}

// Finds the CDialog object attached to the handle and ends it through its own method; a handle
// with no such object gives FALSE. The result is narrowed to int.
BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hDlg));
    if (!pDlg) return FALSE;
    pDlg->EndDialog(static_cast<int>(nResult));
    return TRUE;
}

CString AfxCommDlgText(const char* pszText)
{
    return AfxTranslateFrameworkText(pszText);
}

// The zeroed header leaves the item count at 0, and the three zero WORDs after it complete the
// template. The style must not contain DS_SETFONT, which would call for font data after them.
std::vector<BYTE> AfxBuildEmptyDialogTemplate(DWORD style, short cx, short cy)
{
    DLGTEMPLATE header{};
    header.style = style;
    header.cx = cx;
    header.cy = cy;
    // The header, then no menu, the dialog class and an empty caption.
    std::vector<BYTE> bytes(sizeof(DLGTEMPLATE) + 3 * sizeof(WORD), 0);
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes;
}

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
}

INT_PTR CCommonDialog::RunBuilt(DWORD style, short cx, short cy)
{
    InitCommonControls();
    // Kept in a member because the dialog is given a pointer into these bytes, which must stay
    // valid while it runs.
    m_template = AfxBuildEmptyDialogTemplate(style, cx, cy);
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), m_pParentWnd);
    // The qualified call bypasses a derived class's DoModal, which could otherwise lead back here.
    return CDialog::DoModal();
}

void CCommonDialog::SetClientSize(int cx, int cy)
{
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // The difference between window and client size is the frame and caption. If a 206 x 178
    // window has a 200 x 150 client area, asking for 240 x 350 sets 246 x 378.
    SetWindowPos(nullptr, 0, 0, rcWindow.Width() - rcClient.Width() + cx,
                 rcWindow.Height() - rcClient.Height() + cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCommonDialog::AddOkCancel(int cx, int cy)
{
    // Both buttons are 90 x 26 with gaps of 8. For cx = 240 Cancel spans 44 to 134 and OK 142 to
    // 232.
    AddControl(WC_BUTTON, AfxCommDlgText("Cancel"), WS_TABSTOP,
               CRect(cx - 196, cy - 34, cx - 106, cy - 8), IDCANCEL);
    AddControl(WC_BUTTON, AfxCommDlgText("OK"), WS_TABSTOP | BS_DEFPUSHBUTTON,
               CRect(cx - 98, cy - 34, cx - 8, cy - 8), IDOK);
    SetDefID(IDOK);
}

// The rectangle holds edges in client pixels, from which width and height are derived. WS_CHILD
// and WS_VISIBLE are added to the given style.
HWND CCommonDialog::AddControl(LPCTSTR lpszClass, LPCTSTR lpszText, DWORD dwStyle, const RECT& rc,
                               int nID, DWORD dwExStyle)
{
    HWND hWnd =
        ::CreateWindowEx(dwExStyle, lpszClass, lpszText, dwStyle | WS_CHILD | WS_VISIBLE, rc.left,
                         rc.top, rc.right - rc.left, rc.bottom - rc.top, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), nullptr, nullptr);
    if (hWnd) ::SendMessage(hWnd, WM_SETFONT, ::SendMessage(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    return hWnd;
}
