// CULFileDialog: the file dialog with a selection of any size. When the
// selected names outgrow the caller's buffer it keeps the selection in
// buffers of its own and takes the dialog's "buffer too small" ending as
// OK; the paths are then read with GetFileBuffer and GetNextPathName.
#pragma once

#include "platform/win/dlg/FileDialog.h"

#include <string>

class CULFileDialog : public CFileDialog
{
    DECLARE_DYNAMIC(CULFileDialog)
public:
    explicit CULFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                           LPCTSTR lpszFileName = nullptr,
                           DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    ~CULFileDialog() override;

    INT_PTR DoModal() override;
    // The selection: the caller's buffer, or the own list of names (each
    // 0-ended, then an empty one).
    LPCTSTR GetFileBuffer();
    POSITION GetStartPosition();
    CString GetNextPathName(POSITION& pos);
    bool HasOwnBuffers() const { return m_pszNames != nullptr; }

protected:
    void OnFileNameChange() override;

private:
    void FreeBuffers();

    BOOL m_bConverted = FALSE;
    char* m_pszFolder = nullptr;
    char* m_pszNames = nullptr;
};
