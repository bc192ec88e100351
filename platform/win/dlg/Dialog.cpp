// CDialog: making dialogs from templates, modal and modeless, and the
// dialog-item helpers.
#include "platform/win/dlg/Dialog.h"

#include "platform/base/MessageBox.h"
#include "platform/base/ModalBoxCount.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Resource.h"

#include <cstdio>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

// Reads a dialog template from a resource, a global memory block or a raw pointer and makes a
// window from it, either modeless or for a blocking modal run. Both ways go through
// AfxCreateDialogWindow and then AfxInitDialogWindow, whose WM_INITDIALOG reaches HandleInitDialog
// and OnInitDialog. They share m_bModal, which EndDialog reads to choose between ending a loop and
// hiding the window. A template in memory has to be stored with InitModalIndirect before DoModal,
// because DoModal loads from the members. The item helpers look a control up by its id and talk to
// it through messages or its window text.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog()
{
    AfxInstallDataExchange();
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    AfxInstallDataExchange();
    // An integer id travels in the pointer value itself and is kept as the help id; a real string
    // name leaves m_nIDHelp at 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd),
      m_nIDHelp(nIDTemplate)
{
    AfxInstallDataExchange();
}

UINT CDialog::GetTemplateID() const
{
    // This test comes first because an id packed into the pointer must not be dereferenced, as the
    // '#' test does.
    if (m_lpszTemplateName && IS_INTRESOURCE(m_lpszTemplateName))
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(m_lpszTemplateName));
    // "#120" is the text form of a numeric id: atoi starts after the '#' and gives 120.
    if (m_lpszTemplateName && m_lpszTemplateName[0] == '#')
        return static_cast<UINT>(std::atoi(m_lpszTemplateName + 1));
    return 0;
}

// The sources are tried in a fixed order: name, global handle, raw pointer. A name left in place
// therefore hides a template in memory.
BOOL CDialog::LoadTemplate(AfxDialogTemplate& tmpl) const
{
    if (m_lpszTemplateName)
    {
        HRSRC hRes = FindResource(AfxGetResourceHandle(), m_lpszTemplateName, RT_DIALOG);
        if (!hRes) return FALSE;
        // An empty resource is no template (a bound of 0 would mean "no bound").
        const DWORD cb = SizeofResource(AfxGetResourceHandle(), hRes);
        if (cb == 0) return FALSE;
        const void* p = LockResource(LoadResource(AfxGetResourceHandle(), hRes));
        return AfxReadDialogTemplate(p, tmpl, cb);
    }
    if (m_hDialogTemplate)
    {
        // The block is locked just for the parse, so tmpl must not point into it afterwards.
        const void* p = GlobalLock(m_hDialogTemplate);
        const BOOL ok = AfxReadDialogTemplate(p, tmpl, GlobalSize(m_hDialogTemplate));
        GlobalUnlock(m_hDialogTemplate);
        return ok;
    }
    return AfxReadDialogTemplate(m_lpDialogTemplate, tmpl);
}

BOOL CDialog::CreateFromTemplate(const AfxDialogTemplate& tmpl, CWnd* pParentWnd)
{
    // Set before the window exists, because OnInitDialog may already call EndDialog, which reads
    // it.
    m_bModal = false;
    HWND hParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    const bool child = (tmpl.style & WS_CHILD) != 0;
    // A top-level dialog without a parent window falls back to the main window as owner. A child
    // dialog does not, and AfxCreateDialogWindow refuses it when the parent is null.
    if (!hParent && !child)
        if (CWnd* pMain = AfxGetMainWnd()) hParent = pMain->GetSafeHwnd();
    if (!AfxCreateDialogWindow(tmpl, hParent, this)) return FALSE;
    // AfxCreateDialogWindow strips WS_VISIBLE, so the template's wish to be shown is passed on
    // here and acted on after WM_INITDIALOG.
    return AfxInitDialogWindow(m_hWnd, reinterpret_cast<LPARAM>(m_lpDialogInit),
                               (tmpl.style & WS_VISIBLE) != 0);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A null argument keeps the parent given earlier, for instance to the constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    AfxDialogTemplate tmpl;
    if (!LoadTemplate(tmpl)) return FALSE;
    return CreateFromTemplate(tmpl, m_pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

// The template pointer is parsed at once and not stored in the dialog; lpDialogInit is stored, to
// be handed to WM_INITDIALOG. A failed read leaves the members as they were.
BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    AfxDialogTemplate tmpl;
    if (!AfxReadDialogTemplate(lpDialogTemplate, tmpl)) return FALSE;
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CreateFromTemplate(tmpl, m_pParentWnd);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    const void* p = GlobalLock(hDialogTemplate);
    AfxDialogTemplate tmpl;
    const BOOL ok = AfxReadDialogTemplate(p, tmpl, GlobalSize(hDialogTemplate));
    GlobalUnlock(hDialogTemplate);
    if (!ok) return FALSE;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CreateFromTemplate(tmpl, m_pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
                                void* lpDialogInit)
{
    // LoadTemplate looks at the name and the handle before the raw pointer, so both must be
    // cleared for this template to be found.
    m_lpszTemplateName = nullptr;
    m_hDialogTemplate = nullptr;
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    m_lpszTemplateName = nullptr;
    m_lpDialogTemplate = nullptr;
    m_hDialogTemplate = hDialogTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return hDialogTemplate != nullptr;
}

// A failed load returns -1 before the owner is touched. Once the owner is disabled there is no
// early return, so a failed creation also runs through the cleanup at the end.
INT_PTR CDialog::DoModal()
{
    AfxDialogTemplate tmpl;
    if (!LoadTemplate(tmpl)) return -1;
    // The owner: the parent's top-level window, else the active one, else
    // the main window.
    HWND hOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!hOwner || !::IsWindow(hOwner)) hOwner = ::GetActiveWindow();
    if (!hOwner)
        if (CWnd* pMain = AfxGetMainWnd()) hOwner = pMain->GetSafeHwnd();
    // When the parent is a page inside a frame, it is the whole frame that must stop taking input.
    if (hOwner) hOwner = ::GetAncestor(hOwner, GA_ROOT);
    // A template written as a child page becomes a popup here. Left in, DS_CONTROL would cost it
    // the caption and system menu, and WS_CHILD would place it inside the owner.
    tmpl.style &= ~(WS_CHILD | DS_CONTROL);
    tmpl.style |= WS_POPUP;

    const CModalBoxScope open;
    HWND hFocusBefore = ::GetFocus();
    // An owner found disabled is left so and not enabled later: a nested dialog with the same
    // owner must not enable it while the outer one still runs.
    const bool disableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (disableOwner) ::EnableWindow(hOwner, FALSE);
    m_bModal = true;
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    int result = -1;
    if (AfxCreateDialogWindow(tmpl, hOwner, this))
    {
        // OnInitDialog may have ended the dialog already. The flag is then clear, the loop is
        // skipped and the stored result is returned.
        if (AfxInitDialogWindow(m_hWnd, reinterpret_cast<LPARAM>(m_lpDialogInit), TRUE) &&
            (m_nFlags & WF_CONTINUEMODAL))
            result = AfxRunModalDialog(this);
        else
            result = m_nModalResult;
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    // The owner takes the activation back before the dialog goes.
    if (disableOwner && ::IsWindow(hOwner)) ::EnableWindow(hOwner, TRUE);
    // The window may be gone by now, for instance destroyed during initialisation.
    if (m_hWnd)
    {
        if (hOwner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hOwner);
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    // The focus goes back last, once the owner accepts input again, and not to a control that was
    // destroyed or disabled meanwhile.
    if (hFocusBefore && ::IsWindow(hFocusBefore) && ::IsWindowEnabled(hFocusBefore))
        ::SetFocus(hFocusBefore);
    m_bModal = false;
    return result;
}

void CDialog::EndDialog(int nResult)
{
    // The modal window is not destroyed here; DoModal does that after its loop returns.
    if (m_bModal)
    {
        EndModalLoop(nResult);
        return;
    }
    m_nModalResult = nResult;
    if (m_hWnd) ShowWindow(SW_HIDE);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // The corner is compared before and after OnInitDialog. A dialog at (40, 60) that was resized
    // but not moved still counts as not placed.
    CRect rcBefore;
    GetWindowRect(&rcBefore);
    const LRESULT result = OnInitDialog();
    // A top-level dialog that neither its template (DS_CENTER, DS_ABSALIGN)
    // nor its initialisation placed, and that is not shown yet, opens
    // centred on its owner rather than at the owner's top-left corner.
    if (!::IsWindow(m_hWnd)) return result;
    // Read after OnInitDialog, so a dialog that showed itself there has WS_VISIBLE and does not
    // jump.
    const DWORD dwStyle = GetStyle();
    CRect rcAfter;
    GetWindowRect(&rcAfter);
    if (!(dwStyle & (WS_CHILD | WS_VISIBLE | DS_CENTER | DS_ABSALIGN)) &&
        rcAfter.TopLeft() == rcBefore.TopLeft())
        CenterWindow();
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    // TRUE lets AfxInitDialogWindow focus the first tab stop; an override that sets the focus
    // itself returns FALSE.
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // Going through the message also moves the default button mark, which a plain SetFocus would
    // not.
    if (pWndCtrl)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), TRUE);
}

void CDialog::NextDlgCtrl() const
{
    // With lParam 0, wParam is a direction: 0 for the next tab stop, 1 for the previous one.
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::SetDefID(UINT nID)
{
    SendMessage(DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

CWnd* CDialog::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return CWnd::FromHandle(
        ::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->GetSafeHwnd() : nullptr, bPrevious));
}

CWnd* CDialog::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return CWnd::FromHandle(
        ::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->GetSafeHwnd() : nullptr, bPrevious));
}

void CDialog::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (HWND h = ::GetDlgItem(m_hWnd, nID)) ::SetWindowText(h, lpszString);
}

int CDialog::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h)
    {
        // A missing control gives an empty string, but a buffer of length 0 is not written to.
        if (nMaxCount > 0) lpStr[0] = 0;
        return 0;
    }
    return ::GetWindowText(h, lpStr, nMaxCount);
}

int CDialog::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* pWnd = GetDlgItem(nID)) pWnd->GetWindowText(rString);
    return rString.GetLength();
}

void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    char sz[32];
    // The same bits print differently: 0xFFFFFFFF gives -1 when signed and 4294967295 when not.
    if (bSigned)
        std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(nValue));
    else
        std::snprintf(sz, sizeof(sz), "%u", nValue);
    SetDlgItemText(nID, sz);
}

// Failure returns 0, which is also a valid value, so a caller that must tell them apart needs
// lpTrans.
UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    if (lpTrans) *lpTrans = FALSE;
    CString text;
    if (!GetDlgItem(nID)) return 0;
    GetDlgItemText(nID, text);
    text.Trim();
    const char* p = text.GetString();
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success.
    errno = 0;
    if (!*p || (!bSigned && *p == '-')) return 0;
    const long long v = std::strtoll(p, &end, 10);
    // end marks where parsing stopped: "12" passes, "12a" is refused.
    if (*end || errno == ERANGE) return 0;
    // 3000000000 fits the unsigned range but is refused as signed, where the limit is 2147483647.
    if (bSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
    if (lpTrans) *lpTrans = TRUE;
    return static_cast<UINT>(v);
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck)
{
    SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck, 0);
}

UINT CDialog::IsDlgButtonChecked(int nIDButton) const
{
    return static_cast<UINT>(SendDlgItemMessage(nIDButton, BM_GETCHECK, 0, 0));
}

void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // The ids must be consecutive. Gaps are skipped, and an nIDCheckButton outside the range
    // leaves the whole range unchecked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        SendDlgItemMessage(id, BM_SETCHECK, id == nIDCheckButton ? 1 : 0, 0);
}

LRESULT CDialog::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    HWND h = ::GetDlgItem(m_hWnd, nID);
    return h ? ::SendMessage(h, message, wParam, lParam) : 0;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE; // tooltips
    // IsDialogMessage dispatches what it does not use as a dialog key, so messages other than keys
    // are left to the normal loop.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
