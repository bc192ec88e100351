// CFieldInfoDlg: the "Field Info" dialog (resource 12): the stored values
// of one column of a grid's layout, read from the row at the column's
// position and written back to it on OK. The position is shown and never
// written. Without a stored row the fields start empty and 0, and OK
// changes no row.
#pragma once

#include "grid/GridLayoutStore.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

#include <array>

class CFieldInfoDlg : public CDialog
{
public:
    enum
    {
        IDD = 12
    };
    CFieldInfoDlg(const CGridLayoutStore& store, int nPos, CWnd* pParent = nullptr);

    // The values shown, then the values written.
    const CGridLayoutRow& GetRow() const { return m_row; }
    // Whether a stored row was found at the position.
    BOOL HasRow() const { return m_bFound; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Writes the values; a failed write (after the provider's message)
    // keeps the dialog open with what was typed.
    void OnOK() override;

private:
    const CGridLayoutStore& m_store;
    int m_nPos;
    CGridLayoutRow m_row;
    BOOL m_bFound = FALSE;
    std::array<CStatic, 12> m_labels;
    CButton m_btnOK;
    CButton m_btnCancel;
};
