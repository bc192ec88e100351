// CXFolderDialog: picks a folder with the open-file dialog. A child
// template puts a folder-name combo that remembers the recent folders
// (profile section "FolderHistory") and an OK button of its own in place
// of the file name and file type boxes; the file list shows only folders.
#pragma once

#include "platform/win/dlg/FileDialog.h"
#include "ui/dialogs/HistoryCombo.h"

#include <vector>

#define IDC_XFOLDER_LABEL 1001
#define IDC_XFOLDER_COMBO 1002
#define IDC_XFOLDER_OK 1003

class CXFolderDialog : public CFileDialog
{
    DECLARE_DYNAMIC(CXFolderDialog)
public:
    explicit CXFolderDialog(LPCTSTR lpszInitialFolder = nullptr, DWORD dwFlags = 0,
                            CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    CString GetPath() const { return m_strPath; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    // The history's profile places.
    static constexpr const char* kSection = "FolderHistory";
    static constexpr const char* kKeyPrefix = "Folder";
    static constexpr int kHistoryLimit = 50;

protected:
    BOOL OnInitDialog() override;
    void OnInitDone() override;
    void OnFolderChange() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnFileNameOK() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Accepts the combo's text when it is an existing folder.
    bool Accept();
    void HideStandardControls();
    // The label, the combo and the OK button under the list: the label at
    // the name label's left edge, OK in line with Cancel.
    void Layout();

    CHistoryCombo m_cmbFolder;
    CString m_strTitle;
    CString m_strInitialFolder;
    CString m_strPath;
    int m_nLabelLeft = 60; // the folder label's left, in the common dialog
    std::vector<BYTE> m_template;
};
