// CFilterDlg: the list filter dialog of a database grid. The grid runs
// DoModal and, on IDOK, takes the condition the dialog built as its
// FilterText.
//
// This first form offers no condition editor yet: it shows the grid's
// current filter, OK and Cancel; the condition text can be set by the
// code that drives it.
#pragma once

#include "platform/win/dlg/Dialog.h"

class CDLDBGrid;

class CFilterDlg : public CDialog
{
public:
    // The dialog made for this grid; it starts from the grid's FilterText.
    explicit CFilterDlg(CDLDBGrid* pGrid, CWnd* pParent = nullptr);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // The condition the dialog built: a WHERE term joined into the grid's
    // load query, empty for no filter.
    CString GetConditionText() const { return m_strCondition; }
    void SetConditionText(const CString& str) { m_strCondition = str; }
    CDLDBGrid* GetGrid() const { return m_pGrid; }

protected:
    CDLDBGrid* m_pGrid = nullptr;
    CString m_strCondition;
};
