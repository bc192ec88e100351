// The common dialog behind CFileDialog: its controls, the folder it shows,
// the CDM_* messages and the CDN_* notifications to the child dialog.
#pragma once

#include "platform/win/ctrl/ListView.h"
#include "platform/win/dlg/FileDialog.h"

#include <ctime>
#include <string>
#include <vector>

class CFileDialogBox : public CCommonDialog
{
public:
    CFileDialogBox(CFileDialog& child, OPENFILENAME& ofn, bool bOpen);
    // Runs the dialog; true when it ended with IDOK.
    bool Run();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Entry
    {
        std::string name;
        bool folder = false;
        unsigned long long size = 0;
        std::time_t modified = 0;
    };
    struct Filter
    {
        std::string description;
        std::vector<std::string> patterns;
    };

    void CreateControls();
    void Layout();
    void Navigate(const std::string& folder);
    void ReadFolder();
    void FillList();
    void UpdatePathBar();
    void FillPlaces();
    void OnSelectionChanged();
    void OpenFocusedFolder();
    // Takes the name box's text; ends the dialog when it names the choice.
    void Accept();
    bool WriteChoice(const std::string& folder, const std::vector<std::string>& names);
    bool Matches(const std::string& name) const;
    CString NameText() const;
    LRESULT Notify(UINT code);
    std::string Absolute(const std::string& typed) const;

    CFileDialog& m_child;
    OPENFILENAME& m_ofn;
    bool m_bOpen;
    std::string m_folder;
    std::string m_defExt;
    std::vector<Entry> m_entries;
    std::vector<Filter> m_filters;
    int m_filter = 0;
    int m_sortColumn = 0;
    bool m_bSortDown = false;
    bool m_bFilling = false;
    bool m_bSelectionPending = false;
    std::vector<std::string> m_places;
    std::vector<std::string> m_pathButtons;
    CListCtrl m_list;
    int m_childHeight = 0;
};
