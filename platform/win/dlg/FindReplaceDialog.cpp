// The Find dialog: its template, the notifications to its owner, and its
// end with the owner.
#include "platform/win/dlg/FindReplaceDialog.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Runs a modeless Find dialog from a template built in code and reports to its owner by message.
// Create copies the caller's texts into the object's buffers, makes the window and enters the
// object in the live list. Tell sends the owner the address of m_fr with one notification flag
// set, and GetNotifier finds the object again by that address. A CBT hook shared by the listed
// dialogs destroys a dialog ahead of its owner. Destroying the window sends FR_DIALOGTERM and ends
// in "delete this", so the object has to come from new.
IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

namespace
{

UINT FindMessage()
{
    // The system gives one number per string, so an owner that registers FINDMSGSTRING itself gets
    // the same message.
    static const UINT message = RegisterWindowMessage(FINDMSGSTRING);
    return message;
}

// The live dialogs, and while there are any the hook that destroys a
// dialog before its owner.
std::vector<CFindReplaceDialog*>& Live()
{
    static std::vector<CFindReplaceDialog*> live;
    return live;
}

HHOOK g_hook = nullptr;

LRESULT CALLBACK DestroyHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // The hook is called before the window is destroyed, so the owner can still receive
    // FR_DIALOGTERM.
    if (nCode == HCBT_DESTROYWND)
    {
        const auto going = reinterpret_cast<HWND>(wParam);
        // A copy is walked because DestroyWindow leads through PostNcDestroy to the destructor,
        // which erases from the live list.
        const std::vector<CFindReplaceDialog*> live = Live();
        for (CFindReplaceDialog* p : live)
        {
            // The copy may hold a dialog deleted earlier in this loop, so the live list is asked
            // before p is dereferenced.
            if (std::find(Live().begin(), Live().end(), p) == Live().end()) continue;
            const HWND owner = p->m_fr.hwndOwner;
            // A dialog that is itself the window going is left alone. IsChild covers an owner
            // nested at any depth, such as a list inside a frame that is closing.
            if (p->GetSafeHwnd() != going && owner && (owner == going || ::IsChild(going, owner)))
                p->DestroyWindow();
        }
    }
    return CallNextHookEx(g_hook, nCode, wParam, lParam);
}

AfxDialogItem Item(const char* cls, const char* text, DWORD style, int id, RECT rc)
{
    return AfxFrameworkDialogItem(cls, text, style, id, rc);
}

AfxDialogTemplate FindTemplate()
{
    AfxDialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 236;
    t.cy = 62;
    t.caption = AfxTranslateFrameworkText("Find").GetString();
    t.points = 9;
    t.face = "MS Shell Dlg";
    // The order is the tab order, and the label stands just before the edit so that its mnemonic
    // leads there. WS_GROUP on Up starts the radio group, Down continues it, and WS_GROUP on Find
    // Next ends it.
    t.items = {
        Item(WC_STATIC, "Fi&nd what:", SS_LEFT, -1, {5, 7, 50, 15}),
        Item(WC_EDIT, nullptr, WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL, IDC_FINDWHAT,
             {52, 5, 176, 17}),
        Item(WC_BUTTON, "Match &whole word only", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
             IDC_FINDWHOLEWORD, {5, 26, 105, 38}),
        Item(WC_BUTTON, "Match &case", BS_AUTOCHECKBOX | WS_TABSTOP, IDC_FINDMATCHCASE,
             {5, 42, 105, 54}),
        Item(WC_BUTTON, "Direction", BS_GROUPBOX | WS_GROUP, IDC_FINDDIRECTION, {110, 24, 176, 56}),
        Item(WC_BUTTON, "&Up", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, IDC_FINDUP,
             {114, 38, 140, 50}),
        Item(WC_BUTTON, "&Down", BS_AUTORADIOBUTTON, IDC_FINDDOWN, {142, 38, 174, 50}),
        Item(WC_BUTTON, "&Find Next", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK,
             {182, 5, 232, 19}),
        Item(WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, {182, 23, 232, 37}),
    };
    return t;
}

} // namespace

CFindReplaceDialog::CFindReplaceDialog()
{
    // m_fr points at the object's own buffers, so what an owner reads through it lasts only as
    // long as the object. The lengths are the full buffer sizes, terminator included.
    m_fr.lStructSize = sizeof(m_fr);
    m_fr.Flags = FR_DOWN;
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = sizeof(m_szFindWhat);
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = sizeof(m_szReplaceWith);
}

CFindReplaceDialog::~CFindReplaceDialog()
{
    // Erasing does nothing for an object that Create never listed. The last dialog to go takes the
    // hook with it.
    std::erase(Live(), this);
    if (Live().empty() && g_hook)
    {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}

BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith,
                                DWORD dwFlags, CWnd* pParentWnd)
{
    if (!bFindDialogOnly) return FALSE;
    FindMessage();
    // Notification bits in the caller's flags are dropped, or FindNext and IsTerminating would be
    // true before anything was sent.
    m_fr.Flags = dwFlags & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM);
    // Texts longer than the buffers are cut at a character boundary.
    auto copy = [](char* out, size_t size, LPCTSTR text)
    {
        size_t n = text ? std::min(std::strlen(text), size - 1) : 0;
        // In UTF-8 a byte of the form 10xxxxxx continues a character. With 126 ASCII bytes and
        // then a two-byte character, n starts at 127 on the second byte and steps back to 126, so
        // the whole character is dropped.
        while (n > 0 && text[n] && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        if (n) std::memcpy(out, text, n);
        out[n] = '\0';
    };
    copy(m_szFindWhat, sizeof(m_szFindWhat), lpszFindWhat);
    copy(m_szReplaceWith, sizeof(m_szReplaceWith), lpszReplaceWith);
    CWnd* pOwner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    m_fr.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    if (!CreateFromTemplate(FindTemplate(), pOwner)) return FALSE;
    // Listed only once the window exists, so a failed Create leaves nothing for the hook or
    // GetNotifier to find.
    Live().push_back(this);
    if (!g_hook) g_hook = SetWindowsHookEx(WH_CBT, DestroyHook, nullptr, GetCurrentThreadId());
    return TRUE;
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam)
{
    // Only addresses are compared and lParam is not dereferenced, so a value from elsewhere just
    // gives null.
    for (CFindReplaceDialog* p : Live())
        if (reinterpret_cast<LPARAM>(&p->m_fr) == lParam) return p;
    return nullptr;
}

void CFindReplaceDialog::AllowEmptyFind(BOOL bAllow)
{
    m_bAllowEmpty = bAllow;
    // Before Create there is no button to update; OnInitDialog applies the setting through
    // CanFind.
    if (m_hWnd)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK),
                       CanFind(::GetWindowTextLength(::GetDlgItem(m_hWnd, IDC_FINDWHAT))));
}

CString CFindReplaceDialog::GetFindString() const
{
    return CString(m_fr.lpstrFindWhat);
}

BOOL CFindReplaceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_FINDWHAT, m_szFindWhat);
    // Leaves one byte of the buffer for the terminator.
    SendDlgItemMessage(IDC_FINDWHAT, EM_LIMITTEXT, sizeof(m_szFindWhat) - 1);
    CheckDlgButton(IDC_FINDWHOLEWORD, (m_fr.Flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FINDMATCHCASE, (m_fr.Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_FINDUP, IDC_FINDDOWN, (m_fr.Flags & FR_DOWN) ? IDC_FINDDOWN : IDC_FINDUP);
    if (m_fr.Flags & FR_NOUPDOWN)
        for (int id : {IDC_FINDDIRECTION, IDC_FINDUP, IDC_FINDDOWN})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    if (m_fr.Flags & FR_NOMATCHCASE) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FINDMATCHCASE), FALSE);
    if (m_fr.Flags & FR_NOWHOLEWORD) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FINDWHOLEWORD), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), CanFind(static_cast<int>(std::strlen(m_szFindWhat))));
    GotoDlgCtrl(GetDlgItem(IDC_FINDWHAT));
    // FALSE because the focus has been set here already.
    return FALSE;
}

void CFindReplaceDialog::Tell(DWORD dwNotification)
{
    // One notification at a time: after a Find Next, closing must not send FR_FINDNEXT along with
    // FR_DIALOGTERM. The option bits stay.
    m_fr.Flags &= ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM);
    m_fr.Flags |= dwNotification;
    if (m_fr.hwndOwner && ::IsWindow(m_fr.hwndOwner))
        ::SendMessage(m_fr.hwndOwner, FindMessage(), 0, reinterpret_cast<LPARAM>(&m_fr));
}

void CFindReplaceDialog::OnOK()
{
    CString text;
    GetDlgItemText(IDC_FINDWHAT, text);
    if (!CanFind(text.GetLength())) return;
    const size_t n =
        std::min<size_t>(static_cast<size_t>(text.GetLength()), sizeof(m_szFindWhat) - 1);
    std::memcpy(m_szFindWhat, text.GetString(), n);
    m_szFindWhat[n] = '\0';
    // Only these three bits are taken anew from the controls; others, such as FR_NOUPDOWN, keep
    // their value from Create.
    m_fr.Flags &= ~(FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD);
    if (IsDlgButtonChecked(IDC_FINDDOWN)) m_fr.Flags |= FR_DOWN;
    if (IsDlgButtonChecked(IDC_FINDMATCHCASE)) m_fr.Flags |= FR_MATCHCASE;
    if (IsDlgButtonChecked(IDC_FINDWHOLEWORD)) m_fr.Flags |= FR_WHOLEWORD;
    Tell(FR_FINDNEXT);
}

void CFindReplaceDialog::OnCancel()
{
    // A modeless dialog is destroyed, not ended with a result; the rest follows from WM_DESTROY
    // and PostNcDestroy.
    DestroyWindow();
}

BOOL CFindReplaceDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_FINDWHAT && HIWORD(wParam) == EN_CHANGE)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK),
                       CanFind(::GetWindowTextLength(::GetDlgItem(m_hWnd, IDC_FINDWHAT))));
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CFindReplaceDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent from WM_DESTROY so that Cancel and the hook both report the end, while m_fr is still
    // valid.
    if (message == WM_DESTROY) Tell(FR_DIALOGTERM);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CFindReplaceDialog::PostNcDestroy()
{
    // Nothing may touch the object after this.
    delete this;
}
