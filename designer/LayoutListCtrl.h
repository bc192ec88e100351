// CLayoutListCtrl: a report-style list filled from rows of texts. Clicking
// a column's heading sorts by that column (integers as integers, decimals
// as numbers, other texts in the list order of texts), the heading marks
// the sort column, and the column widths are kept in the profile (section
// "ListCtrls") from one run to the next: loaded when the headings are set,
// saved when the window is destroyed. Lists whose value names agree share
// one stored layout.
#pragma once

#include "designer/SortMarkHeaderCtrl.h"

#include "platform/win/ctrl/ListView.h"

#include <memory>
#include <vector>

class CLayoutListCtrl : public CListCtrl
{
public:
    CLayoutListCtrl() = default;
    ~CLayoutListCtrl() override;

    // Replaces all rows and columns by the columns of the heading list:
    // "name,width,format;" per column, format 0 left, 1 right, 2 centre.
    // Reading stops at an entry without its two commas. FALSE when a
    // column cannot be inserted (the columns before it stay).
    BOOL SetHeadings(const CString& strHeadings);
    // Appends a row: texts[0] in the first column, and so on; missing texts
    // are empty. Returns the row's index (with a sorting window style the
    // list places the row by its first text).
    int AddRow(const std::vector<CString>& texts);
    void DeleteAllRows();
    void SortColumn(int nColumn, BOOL bAscending);
    void LoadColumnLayout();
    void SaveColumnLayout();

    // The start of the profile value name of the column layout.
    virtual CString GetLayoutKeyPrefix() const { return CString(); }
    // The profile value name: the prefix, the list's runtime class and that
    // of its parent's window object.
    CString GetLayoutValueName() const;

    // The order of two row texts as the column sort compares them.
    static int CompareTexts(const CString& s, const CString& t);

    CSortMarkHeaderCtrl m_wndHeader;
    int m_nColumns = 0;
    int m_nSortColumn = -1;
    int m_bSortAscending = 1;

protected:
    // The texts of a row, owned by the list; the row's item data points here.
    struct CRowRecord
    {
        std::vector<CString> texts;
    };
    std::vector<std::unique_ptr<CRowRecord>> m_rows;

    static int CALLBACK CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
