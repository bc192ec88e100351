#include "grid/FilterDlg.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/ctrl/StandardControls.h"

#include <vector>

namespace
{

constexpr int kConditionId = 1001;

std::vector<BYTE> BuildFilterTemplate()
{
    AfxDialogTemplate tmpl;
    tmpl.style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    tmpl.cx = 260;
    tmpl.cy = 58;
    tmpl.caption = TranslateText("Filter").GetString();
    tmpl.points = 9;
    tmpl.face = "MS Shell Dlg";
    tmpl.items.push_back(AfxFrameworkDialogItem("Static", nullptr, SS_LEFT | SS_NOPREFIX,
                                                kConditionId, RECT{7, 9, 253, 29}));
    tmpl.items.push_back(AfxFrameworkDialogItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
                                                RECT{146, 36, 196, 50}));
    tmpl.items.push_back(AfxFrameworkDialogItem("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP,
                                                IDCANCEL, RECT{203, 36, 253, 50}));
    return AfxWriteDialogTemplate(tmpl);
}

} // namespace

CFilterDlg::CFilterDlg(CDLDBGrid* pGrid, CWnd* pParent) : m_pGrid(pGrid)
{
    m_pParentWnd = pParent ? pParent : pGrid;
    if (pGrid) m_strCondition = pGrid->FilterText;
}

INT_PTR CFilterDlg::DoModal()
{
    const std::vector<BYTE> block = BuildFilterTemplate();
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(block.data()), m_pParentWnd);
    const INT_PTR nResult = CDialog::DoModal();
    m_lpDialogTemplate = nullptr;
    return nResult;
}

BOOL CFilterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kConditionId, m_strCondition);
    return TRUE;
}
