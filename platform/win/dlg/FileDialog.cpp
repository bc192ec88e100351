// CFileDialog and the common dialog behind it (CFileDialogBox).
#include "platform/win/dlg/FileDialog.h"

#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/FileDialogBox.h"

#include <cstring>

// Runs the open and save dialogs on a CFileDialogBox, with CFileDialog holding the settings and
// receiving the events. The constructor points m_ofn at the object's own buffers and DoModal hands
// it to the box. While the box runs, its notifications arrive in OnNotify and become virtual
// calls, and requests travel the other way as messages to the parent window. Afterwards the path
// getters read the outcome from m_ofn. GetOpenFileName and GetSaveFileName wrap the same run,
// copying the caller's structure in and out.
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = dwSize ? dwSize : static_cast<DWORD>(sizeof(OPENFILENAME));
    // Points into this object, so a plain copy of m_ofn would still refer to these buffers. The
    // getters read through the pointer, so a caller may substitute a larger buffer together with
    // its nMaxFile.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = lpszDefExt;
    if (lpszFileName) std::snprintf(m_szFileName, sizeof(m_szFileName), "%s", lpszFileName);
    if (lpszFilter)
    {
        // Works on a private copy, as the caller's string is const. "Text|*.txt" becomes Text 0
        // *.txt 0 0: the pushed zero and the string's own terminator end the list even without
        // trailing bars.
        m_filter = lpszFilter;
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        m_filter.push_back('\0');
        m_ofn.lpstrFilter = m_filter.data();
        // Filter indexes count from 1.
        m_ofn.nFilterIndex = 1;
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    // Set again because callers may have rewritten Flags since construction.
    m_ofn.Flags |= OFN_EXPLORER;
    // An owner the caller put into m_ofn takes precedence over the parent window.
    if (m_pParentWnd && !m_ofn.hwndOwner) m_ofn.hwndOwner = m_pParentWnd->GetSafeHwnd();
    // Made as the box's child, this dialog takes the box as its parent
    // while it runs; the caller's parent is kept for the next run.
    CWnd* pCallerParent = m_pParentWnd;
    CFileDialogBox box(*this, m_ofn, m_bOpenFileDialog != FALSE);
    const bool chosen = box.Run();
    m_pParentWnd = pCallerParent;
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    // nFileOffset is where the first file name starts. For /home/a 0 x.txt it is 8 and the byte
    // before it is 0; for the single path /home/a/x.txt that byte is the slash.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.lpstrFile && m_ofn.nFileOffset > 0 &&
        m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0')
        return m_ofn.lpstrFile; // a multiple selection: its folder
    return m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    // Without a slash ReverseFind gives -1, so Mid(0) returns the whole string.
    return path.Mid(path.ReverseFind('/') + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // The test is > 0 so that a leading dot is part of the name: ".profile" has no extension,
    // while "a.tar.gz" gives "gz".
    return dot > 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

POSITION CFileDialog::GetStartPosition() const
{
    // A POSITION here is an address inside the buffer, so it is valid only while lpstrFile stays
    // the same and unchanged.
    if (!m_ofn.lpstrFile || !m_ofn.lpstrFile[0]) return nullptr;
    return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const char* p = reinterpret_cast<const char*>(pos);
    const char* buf = m_ofn.lpstrFile;
    if (!p || !buf) return {};
    const char* end = buf + m_ofn.nMaxFile;
    // A second non-empty string after the first terminator marks the folder-and-names form;
    // otherwise the buffer is one full path.
    const bool multi = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && buf[std::strlen(buf) + 1] != '\0' &&
                       buf + std::strlen(buf) + 1 < end;
    if (!multi)
    {
        pos = nullptr;
        return buf;
    }
    // folder 0 name 0 name 0 0: the first position is the folder's start.
    if (p == buf) p = buf + std::strlen(buf) + 1;
    CString folder = buf;
    // The root folder already ends in a slash, and adding another would give "//name".
    CString path = folder == "/" ? folder + p : folder + "/" + p;
    const char* next = p + std::strlen(p) + 1;
    // An empty string ends the list. With /d 0 a 0 b 0 0 the first call returns /d/a and leaves
    // pos at b; the second returns /d/b and sets pos to null.
    pos = (next < end && *next) ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    return path;
}

CString CFileDialog::GetFolderPath() const
{
    // Zeroed first, so the result is an empty string if nothing fills the buffer.
    char buf[4096] = {};
    ::SendMessage(::GetParent(m_hWnd), CDM_GETFOLDERPATH, sizeof(buf),
                  reinterpret_cast<LPARAM>(buf));
    return buf;
}

void CFileDialog::SetControlText(int nID, LPCTSTR lpsz)
{
    ::SendMessage(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(nID),
                  reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID)
{
    ::SendMessage(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(nID), 0);
}

void CFileDialog::SetDefExt(LPCSTR lpsz)
{
    ::SendMessage(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(lpsz));
}

BOOL CFileDialog::OnFileNameOK()
{
    // FALSE accepts the chosen name; by the common dialog convention an override returns nonzero
    // to keep the dialog open.
    return FALSE;
}

void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNotify = reinterpret_cast<const OFNOTIFY*>(lParam);
    // Only the box's own notifications are read as OFNOTIFY; those from other windows, such as the
    // template's controls, go to the base class.
    if (!pNotify || pNotify->hdr.hwndFrom != ::GetParent(m_hWnd))
        return CCommonDialog::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    switch (pNotify->hdr.code)
    {
    case CDN_INITDONE:
        OnInitDone();
        return TRUE;
    case CDN_SELCHANGE:
        OnFileNameChange();
        return TRUE;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        return TRUE;
    case CDN_TYPECHANGE:
        OnTypeChange();
        return TRUE;
    case CDN_FILEOK:
        *pResult = OnFileNameOK();
        return TRUE;
    default:
        return CCommonDialog::OnNotify(wParam, lParam, pResult);
    }
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // OK and Cancel of the child template act on the common dialog.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
    {
        ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, wParam, lParam);
        // Keeps the base class from handling the command too and ending this child dialog instead
        // of the box.
        return TRUE;
    }
    return CCommonDialog::OnCommand(wParam, lParam);
}

void CFileDialog::OnOK()
{
    ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, IDOK, 0);
}

void CFileDialog::OnCancel()
{
    ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, IDCANCEL, 0);
}

namespace
{

BOOL RunPlain(LPOPENFILENAME lpofn, bool bOpen)
{
    // The older, shorter structure is accepted as well. Its size governs both copies below, so
    // fields the caller's structure lacks are neither read nor written.
    if (!lpofn || (lpofn->lStructSize != sizeof(OPENFILENAME) &&
                   lpofn->lStructSize != OPENFILENAME_SIZE_VERSION_400))
    {
        AfxSetCommDlgExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    CFileDialog dlg(bOpen, nullptr, nullptr, 0, nullptr, nullptr, lpofn->lStructSize);
    // Replaces the constructor's settings, including the buffer pointers, so the results go to the
    // caller's buffers.
    std::memcpy(&dlg.m_ofn, lpofn, lpofn->lStructSize);
    const INT_PTR result = dlg.DoModal();
    // Copied back after a cancel as well, so changed fields such as Flags, which gains
    // OFN_EXPLORER, reach the caller either way.
    std::memcpy(lpofn, &dlg.m_ofn, lpofn->lStructSize);
    return result == IDOK;
}

} // namespace

BOOL GetOpenFileName(LPOPENFILENAME lpofn)
{
    return RunPlain(lpofn, true);
}

BOOL GetSaveFileName(LPOPENFILENAME lpofn)
{
    return RunPlain(lpofn, false);
}
