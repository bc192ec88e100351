#include "pages/PageEditorSteps.h"

#include "common/NumberText.h"
#include "common/business/PageTotal.h"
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
    const bool bStockPage = CString(pszTable) == "InOut";
    if (pTotal && pGrid)
    {
        CString strText;
        strText.Format("%.2f", pGrid->GetColumnTotal(0));
        FormatMoneyText(strText);
        pTotal->SetWindowText(strText);
    }
    else if (!bStockPage)
        return;
    if (view.GetCode().IsEmpty()) return;
    // A stock page's total is its stored lines' amounts, each rounded to the
    // cent as the data maintenance recomputes it, whether or not its form
    // shows a total (and whatever column the form's total sums).
    double dTotal = 0;
    if (bStockPage)
    {
        if (!SumLineAmounts("InOutDtl", "InOutCode", view.GetCode(), dTotal)) return;
    }
    else
        dTotal = pGrid->GetColumnTotal(0);
    // Only an open page takes a new total: a checked page's total is what
    // its check posted, whatever another station's editor still shows.
    CString strSql;
    strSql.Format("UPDATE %s SET Total=%f WHERE Code=%s AND COALESCE(Checked, 0)=0;", pszTable,
                  dTotal, SqlQuote(view.GetCode()).GetString());
    ExecuteSQL(strSql, FALSE);
}

void RequeryGridSubPages(const CMultiMainSubView& view)
{
    for (int n = 0; n < view.GetSubPageCount(); ++n)
        if (auto* pGrid = dynamic_cast<CDLDBGrid*>(view.GetSubPage(n)))
        {
            pGrid->Requery();
            pGrid->FitColumnsToContent();
        }
}

BOOL RenamePageLinks(std::initializer_list<const char*> tables, const char* pszLinkColumn,
                     const CString& strNewCode, const CString& strOldCode)
{
    for (const char* pszTable : tables)
        if (!RenameCodeColumn(pszTable, pszLinkColumn, strOldCode, strNewCode)) return FALSE;
    return TRUE;
}
