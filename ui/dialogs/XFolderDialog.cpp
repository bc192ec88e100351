// CXFolderDialog.
#include "ui/dialogs/XFolderDialog.h"

#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/wm/WinApi.h"

#include <filesystem>

namespace
{

// A filter no real file matches, so that the list shows only folders.
constexpr const char* kFolderFilter =
    "Files (*.XFolderDialog-8C0C924B-7A86-4e8d-8D6E-A1C50D74E8DF)|"
    "*.XFolderDialog-8C0C924B-7A86-4e8d-8D6E-A1C50D74E8DF||";

// The error_code overload does not throw, so a path that is missing or can't be read simply counts
// as no folder.
bool IsExistingFolder(const CString& path)
{
    std::error_code ec;
    return !path.IsEmpty() && std::filesystem::is_directory(static_cast<LPCTSTR>(path), ec);
}

// The positions are in dialog units and provisional: Layout moves the controls once the common
// dialog has its final shape. The combo's height of 130 units includes its dropped list.
std::vector<BYTE> FolderTemplate()
{
    AfxDialogTemplate t;
    // The child and control styles let the common dialog host this template as a window inside
    // itself.
    t.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT;
    t.cx = 381;
    t.cy = 23;
    t.points = 8;
    t.face = "MS Sans Serif";
    auto item = [](const char* cls, const char* text, DWORD style, int id, RECT rc)
    {
        AfxDialogItem i;
        i.cls = cls;
        i.text = text;
        i.style = WS_CHILD | WS_VISIBLE | style;
        i.id = id;
        i.rc = rc;
        return i;
    };
    t.items.push_back(
        item("Static", "Folder &name:", SS_CENTERIMAGE, IDC_XFOLDER_LABEL, {13, 3, 56, 11}));
    t.items.push_back(
        item("ComboBox", "",
             CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP,
             IDC_XFOLDER_COMBO, {58, 1, 161, 131}));
    t.items.push_back(
        item("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDC_XFOLDER_OK, {165, 2, 205, 16}));
    return AfxWriteDialogTemplate(t);
}

} // namespace

IMPLEMENT_DYNAMIC(CXFolderDialog, CFileDialog)

CXFolderDialog::CXFolderDialog(LPCTSTR lpszInitialFolder, DWORD dwFlags, CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr, dwFlags | OFN_HIDEREADONLY, kFolderFilter, pParentWnd),
      m_strInitialFolder(lpszInitialFolder ? lpszInitialFolder : "")
{
    // The template must be stored before its address is taken, and it must stay unchanged in the
    // member: with OFN_ENABLETEMPLATEHANDLE, hInstance is no module but this memory, which DoModal
    // reads later.
    m_template = FolderTemplate();
    m_ofn.Flags |= OFN_ENABLETEMPLATEHANDLE;
    m_ofn.hInstance = reinterpret_cast<HINSTANCE>(m_template.data());
}

INT_PTR CXFolderDialog::DoModal()
{
    // A dialog with a template of its own is not resizable unless this flag asks for it;
    // WindowProc then follows the size changes.
    m_ofn.Flags |= OFN_ENABLESIZING;
    m_ofn.lpstrInitialDir = m_strInitialFolder.IsEmpty() ? nullptr : m_strInitialFolder.GetString();
    const INT_PTR result = CFileDialog::DoModal();
    // The pointer led into m_strInitialFolder and was meant for this run alone.
    m_ofn.lpstrInitialDir = nullptr;
    return result == IDOK ? IDOK : IDCANCEL;
}

BOOL CXFolderDialog::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    m_cmbFolder.SubclassDlgItem(IDC_XFOLDER_COMBO, this);
    // The limit, the drop size and the access check come after the subclassing and before the
    // load, so they are in force when the history is read.
    m_cmbFolder.SetHistoryLimit(kHistoryLimit);
    m_cmbFolder.SetDropSize(20);
    m_cmbFolder.SetCheckAccess(TRUE);
    m_cmbFolder.LoadFromProfile(kSection, kKeyPrefix, TRUE);
    // The newest folder stands in the box until OnFolderChange replaces it with the folder the
    // dialog shows.
    if (m_cmbFolder.GetCount() > 0)
    {
        CString first;
        m_cmbFolder.GetLBText(0, first);
        m_cmbFolder.SetWindowText(first);
    }
    // This object is the child window made from the template; the frame with the caption is its
    // parent.
    if (CWnd* pParent = GetParent())
        pParent->SetWindowText(m_strTitle.IsEmpty() ? CString("Select Folder") : m_strTitle);
    return TRUE;
}

void CXFolderDialog::HideStandardControls()
{
    CWnd* pParent = GetParent();
    if (!pParent) return;
    // The file name box is a combo (cmb13) in some forms of the common dialog and a plain edit
    // (edt1) in others.
    const int nameBox = pParent->GetDlgItem(cmb13) ? cmb13 : edt1;
    for (int id : {stc3, nameBox, stc2, cmb1, IDOK})
        if (CWnd* pItem = pParent->GetDlgItem(id))
        {
            // The hidden controls still exist and keep working: OnCommand uses the name box and
            // IDOK to change the folder. Their old positions are lost here, so OnInitDone reads
            // the label's left edge first.
            pItem->SetWindowPos(nullptr, 10000, 10000, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
            pItem->ShowWindow(SW_HIDE);
        }
}

void CXFolderDialog::Layout()
{
    CWnd* pParent = GetParent();
    CWnd* pCancel = pParent ? pParent->GetDlgItem(IDCANCEL) : nullptr;
    CWnd* pLabel = GetDlgItem(IDC_XFOLDER_LABEL);
    CWnd* pCombo = GetDlgItem(IDC_XFOLDER_COMBO);
    CWnd* pOk = GetDlgItem(IDC_XFOLDER_OK);
    // A WM_SIZE can come before the controls exist, and then there is nothing to place.
    if (!pCancel || !pLabel || !pCombo || !pOk) return;
    CRect rcCancel, rcLabel, rcCombo, rcOk;
    // Window rectangles come in screen coordinates, while SetWindowPos on a child expects those of
    // its parent, here this window. Cancel belongs to the common dialog but is converted the same
    // way so that the edges can be compared.
    pCancel->GetWindowRect(&rcCancel);
    ScreenToClient(&rcCancel);
    pLabel->GetWindowRect(&rcLabel);
    ScreenToClient(&rcLabel);
    pCombo->GetWindowRect(&rcCombo);
    ScreenToClient(&rcCombo);
    pOk->GetWindowRect(&rcOk);
    ScreenToClient(&rcOk);
    // The label's left edge, given in the common dialog's coordinates.
    CPoint left(m_nLabelLeft, 0);
    pParent->ClientToScreen(&left);
    ScreenToClient(&left);
    const int top = rcOk.top;
    // OK takes Cancel's left edge and size but keeps its own height in the window.
    pOk->SetWindowPos(nullptr, rcCancel.left, top, rcCancel.Width(), rcCancel.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE);
    pLabel->SetWindowPos(nullptr, left.x, top + 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int comboLeft = left.x + rcLabel.Width() + 2;
    // The combo fills the space up to 6 pixels before Cancel. With the label at 60 and 70 wide it
    // starts at 132, and with Cancel at 400 it is 262 wide.
    pCombo->SetWindowPos(nullptr, comboLeft, top, rcCancel.left - 6 - comboLeft, rcCombo.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CXFolderDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class handles the message first, so Layout works with the new size.
    const LRESULT result = CFileDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) Layout();
    return result;
}

void CXFolderDialog::OnInitDone()
{
    CFileDialog::OnInitDone();
    // The common dialog has laid out its controls by now: the folder label
    // takes the name label's left edge.
    if (CWnd* pParent = GetParent())
        if (CWnd* pLabel = pParent->GetDlgItem(stc3))
        {
            CRect rc;
            pLabel->GetWindowRect(&rc);
            pParent->ScreenToClient(&rc);
            m_nLabelLeft = rc.left;
        }
    HideStandardControls();
    Layout();
    GetDlgItem(IDC_XFOLDER_COMBO)->SetFocus();
}

void CXFolderDialog::OnFolderChange()
{
    // The path follows the browsing, so after a cancel GetPath holds the last folder visited and
    // not a choice.
    m_strPath = GetFolderPath();
    m_cmbFolder.SetWindowText(m_strPath);
    CFileDialog::OnFolderChange();
}

// The template's OK button, the dialog's own file acceptance and OnOK all end here, so they share
// one check. On failure the dialog stays open with the focus in the combo, and the history is not
// written.
bool CXFolderDialog::Accept()
{
    CString text;
    m_cmbFolder.GetWindowText(text);
    text.Trim();
    if (!IsExistingFolder(text))
    {
        CString message;
        message.Format("The folder '%s' isn't accessible.", static_cast<LPCTSTR>(text));
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        m_cmbFolder.SetFocus();
        return false;
    }
    m_strPath = text;
    // The trimmed text goes back into the combo first, because SaveToProfile adds what the combo
    // holds at that moment.
    m_cmbFolder.SetWindowText(text);
    m_cmbFolder.SaveToProfile(TRUE);
    ::EndDialog(::GetParent(m_hWnd), IDOK);
    return true;
}

BOOL CXFolderDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_XFOLDER_OK && HIWORD(wParam) == BN_CLICKED)
    {
        Accept();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_XFOLDER_COMBO && HIWORD(wParam) == CBN_SELENDOK)
    {
        // The combo's edit part does not show the new choice yet at this notification, so the text
        // is taken from the list. Without a selection the folder stays empty and fails the check
        // below.
        const int index = m_cmbFolder.GetCurSel();
        CString folder;
        if (index != CB_ERR) m_cmbFolder.GetLBText(index, folder);
        if (IsExistingFolder(folder))
        {
            // Goes there through the hidden name box and the dialog's OK,
            // then puts the box's text back.
            CWnd* pParent = GetParent();
            const int nameBox = pParent->GetDlgItem(cmb13) ? cmb13 : edt1;
            CString saved;
            pParent->GetDlgItem(nameBox)->GetWindowText(saved);
            SetControlText(nameBox, folder);
            // With a folder in the name box, OK opens that folder and does not end the dialog.
            // SendMessage returns after that is done, so the old text can be put back on the next
            // line.
            pParent->SendMessage(WM_COMMAND, IDOK, 0);
            SetControlText(nameBox, saved);
        }
        return TRUE;
    }
    return CFileDialog::OnCommand(wParam, lParam);
}

// TRUE keeps the common dialog open and FALSE lets it close, so the result of Accept is turned
// round.
BOOL CXFolderDialog::OnFileNameOK()
{
    // A file can never be chosen here: the folder is accepted instead.
    return Accept() ? FALSE : TRUE;
}

void CXFolderDialog::OnOK()
{
    Accept();
}
