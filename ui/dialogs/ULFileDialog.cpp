// CULFileDialog.
#include "ui/dialogs/ULFileDialog.h"

#include "platform/win/wm/WinApi.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CULFileDialog, CFileDialog)

CULFileDialog::CULFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                             DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
}

CULFileDialog::~CULFileDialog()
{
    FreeBuffers();
}

// The pointers must go back to null: a non-null m_pszNames is what tells the other methods that
// the selection is in the own buffers, and this runs many times in one object's life.
void CULFileDialog::FreeBuffers()
{
    delete[] m_pszFolder;
    delete[] m_pszNames;
    m_pszFolder = nullptr;
    m_pszNames = nullptr;
}

INT_PTR CULFileDialog::DoModal()
{
    FreeBuffers();
    const INT_PTR result = CFileDialog::DoModal();
    // The common dialog reports a selection too long for the caller's buffer as a cancel with this
    // error. It counts as OK if OnFileNameChange has captured the names; a real cancel stays one.
    if (result == IDCANCEL && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL && m_pszNames)
        return IDOK;
    return result;
}

void CULFileDialog::OnFileNameChange()
{
    CWnd* pParent = GetParent();
    // A buffer of one character is too small on purpose: both messages then return the size they
    // need.
    char one[1] = {};
    const int namesSize =
        static_cast<int>(pParent->SendMessage(CDM_GETSPEC, 1, reinterpret_cast<LPARAM>(one)));
    const int folderSize =
        static_cast<int>(pParent->SendMessage(CDM_GETFOLDERPATH, 1, reinterpret_cast<LPARAM>(one)));
    // The caller's buffer has to hold folder and names together. With nMaxFile 260, names of 200
    // and a folder of 80 need 280, so own buffers are made.
    if (namesSize > 0 && folderSize > 0 &&
        static_cast<int>(m_ofn.nMaxFile) < namesSize + folderSize)
    {
        FreeBuffers();
        m_pszNames = new char[static_cast<size_t>(namesSize) + 1]();
        m_pszFolder = new char[static_cast<size_t>(folderSize) + 1]();
        pParent->SendMessage(CDM_GETSPEC, namesSize + 1, reinterpret_cast<LPARAM>(m_pszNames));
        pParent->SendMessage(CDM_GETFOLDERPATH, folderSize + 1,
                             reinterpret_cast<LPARAM>(m_pszFolder));
        // The new text is still in its quoted form, so the next GetFileBuffer has to convert it.
        m_bConverted = FALSE;
    }
    else
        FreeBuffers();
    CFileDialog::OnFileNameChange();
}

LPCTSTR CULFileDialog::GetFileBuffer()
{
    if (!m_pszNames) return m_ofn.lpstrFile;
    // Converting happens once per capture: on a second pass the text would seem to end after the
    // first name.
    if (!m_bConverted)
    {
        // "a" "b" "c"  ->  a\0b\0c\0\0
        std::string text = m_pszNames;
        std::string out;
        for (size_t i = 0; i < text.size(); ++i)
        {
            // The three characters between two names become one quote, the later separator: "a"
            // "b" turns into "a"b", then a"b once the outer quotes go, then a\0b.
            if (text.compare(i, 3, "\" \"") == 0)
            {
                out += '"';
                i += 2;
            }
            else
                out += text[i];
        }
        if (out.size() >= 2 && out.front() == '"' && out.back() == '"')
            out = out.substr(1, out.size() - 2);
        std::memset(m_pszNames, 0, std::strlen(m_pszNames) + 1);
        for (size_t i = 0; i < out.size(); ++i)
            m_pszNames[i] = out[i] == '"' ? '\0' : out[i];
        // The buffer was one longer than the text, and the text only shrank:
        // the list ends with an empty name.
        m_bConverted = TRUE;
    }
    return m_pszNames;
}

POSITION CULFileDialog::GetStartPosition()
{
    if (!m_pszNames) return CFileDialog::GetStartPosition();
    LPCTSTR p = GetFileBuffer();
    // The position is a pointer into m_pszNames, so it is valid until the selection changes or
    // DoModal runs again.
    return *p ? reinterpret_cast<POSITION>(const_cast<char*>(p)) : nullptr;
}

CString CULFileDialog::GetNextPathName(POSITION& pos)
{
    if (!m_pszNames) return CFileDialog::GetNextPathName(pos);
    GetFileBuffer();
    const char* name = reinterpret_cast<const char*>(pos);
    if (!name) return CString();
    std::string folder = m_pszFolder;
    // The root folder already ends in a slash and gets no second one.
    if (folder.empty() || folder.back() != '/') folder += '/';
    CString path((folder + name).c_str());
    const char* next = name + std::strlen(name) + 1;
    // An empty name marks the end of the list, and the null position tells the caller to stop.
    pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    return path;
}
