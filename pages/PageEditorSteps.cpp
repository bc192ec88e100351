#include "pages/PageEditorSteps.h"

#include "common/NumberText.h"
#include "common/db/SqlExec.h"
#include "forms/MultiMainSubView.h"
#include "grid/DLDBGrid.h"
#include "grid/ComboBoxMC.h"
#include "platform/data/SqlQuote.h"
#include "ui/controls/PrintEdit.h"

void RefillPageEmployees(CWnd& view, UINT nCtrlId)
{
    if (auto* pCombo = dynamic_cast<CEmployeeCombo*>(view.GetDlgItem(nCtrlId)))
    {
        pCombo->SetOptions(0, 0, 0);
        pCombo->Refill();
    }
}

void ShowPageLinesTotal(CDataInputView& view, const char* pszTable, UINT nTotalCtrlId, UINT nGridId)
{
    auto* pTotal = dynamic_cast<CPrintEdit*>(view.GetDlgItem(nTotalCtrlId));
    auto* pGrid = dynamic_cast<CDLDBGrid*>(view.GetDlgItem(nGridId));
    if (!pTotal || !pGrid) return;
    const double dTotal = pGrid->GetColumnTotal(0);
    CString strText;
    strText.Format("%.2f", dTotal);
    FormatMoneyText(strText);
    pTotal->SetWindowText(strText);
    if (view.GetCode().IsEmpty()) return;
    CString strSql;
    strSql.Format("UPDATE %s SET Total=%f WHERE Code=%s;", pszTable, dTotal,
                  SqlQuote(view.GetCode()).GetString());
    ExecuteSQL(strSql, FALSE);
}

void RequeryGridSubPages(const CMultiMainSubView& view)
{
    for (int n = 0; n < view.GetSubPageCount(); ++n)
        if (auto* pGrid = dynamic_cast<CDLDBGrid*>(view.GetSubPage(n))) pGrid->Requery();
}

BOOL RenamePageLinks(std::initializer_list<const char*> tables, const char* pszLinkColumn,
                     const CString& strNewCode, const CString& strOldCode)
{
    for (const char* pszTable : tables)
        if (!RenameCodeColumn(pszTable, pszLinkColumn, strOldCode, strNewCode)) return FALSE;
    return TRUE;
}
