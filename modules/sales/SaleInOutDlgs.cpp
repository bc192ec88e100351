#include "modules/sales/SaleInOutDlgs.h"

#include "common/business/AccountSettings.h"
#include "common/db/DatabaseError.h"
#include "common/db/OpenSet.h"
#include "forms/DataInputViewEx.h"
#include "grid/DLDBGrid.h"
#include "modules/sales/SaleCombos.h"
#include "modules/sales/SaleInOutGrids.h"
#include "modules/sales/SaleInOutKinds.h"
#include "platform/data/SqlQuote.h"

// ---------------------------------------------------------- the delivery

IMPLEMENT_DYNCREATE(CSaleOutDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CSaleOutDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
END_MESSAGE_MAP()

CSaleOutDlg::CSaleOutDlg() : CBasicInOutDlg(SaleOutKind()) {}

LRESULT CSaleOutDlg::OnLookupChanged(WPARAM wParam, LPARAM)
{
    // Both a pick and a loaded page restrict the lookup; the option is read
    // each time, so switching it off keeps the last restriction.
    if (GetUserInfoBool("SaleOut_To_Sale") && wParam == kSaleSourceCtrlId) ApplySourcePage();
    return 0;
}

void CSaleOutDlg::ApplySourcePage()
{
    auto* pOrder = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kSaleSourceCtrlId));
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kInOutDetailGridId));
    if (!pOrder || !pGrid) return;
    // Only a line lookup takes the order's condition: a grid made while the
    // option was off picks from all materials, whose list has no SaleCode.
    const int nMateCol = pGrid->GetFieldIndex("MateCode");
    auto* pLines =
        nMateCol >= 0 ? dynamic_cast<CSaleDtlCombo*>(pGrid->GetFieldInfo(nMateCol).pEditWnd) : nullptr;
    if (!pLines) return;
    pLines->SetSaleCode(pOrder->GetCode());
    pLines->RequeryList();
}

// ------------------------------------------------------ the return-in

IMPLEMENT_DYNCREATE(CSaleRetInDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CSaleRetInDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kInOutReloadNotifyId, OnSourceChanged)
END_MESSAGE_MAP()

CSaleRetInDlg::CSaleRetInDlg() : CBasicInOutDlg(SaleRetInKind()) {}

LRESULT CSaleRetInDlg::OnLookupChanged(WPARAM wParam, LPARAM lParam)
{
    // Only the user's pick (lParam 0) brings lines: a value put in while a
    // page loads must not append the lines the page already holds.
    m_bCopyPending = wParam == kSaleSourceCtrlId && lParam == 0 &&
                     GetUserInfoBool("SaleRetIn_To_SaleRet");
    return 0;
}

void CSaleRetInDlg::OnSourceChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The common editor reloads the page's stored lines first; the copied
    // lines then stand after them as new rows.
    OnReloadNotify(pNMHDR, pResult);
    if (!m_bCopyPending) return;
    m_bCopyPending = FALSE;
    ApplySourcePage();
}

void CSaleRetInDlg::ApplySourcePage()
{
    auto* pReturn = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kSaleSourceCtrlId));
    if (!pReturn) return;
    RecordsetPtr pSet = OpenSet("Select SaleDtl.* from SaleDtl Where SaleDtl.SaleCode=" +
                                SqlQuote(pReturn->GetCode()) + " ");
    if (!pSet) return;
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kInOutDetailGridId));
    if (!pGrid || pSet->IsEOF())
    {
        CloseSet(pSet);
        return;
    }
    // Found by name when the copy runs: the user's column design may have
    // moved them.
    const int nMateCol = pGrid->GetFieldIndex("MateCode");
    const int nQtyCol = pGrid->GetFieldIndex("Qty");
    int nAppended = 0;
    try
    {
        pGrid->SetLinkValue(0, GetCode());
        for (; !pSet->IsEOF(); pSet->MoveNext())
        {
            if (!pGrid->AddRow()) break;
            const int nRow = pGrid->GetRowCount() - 1;
            pGrid->SetCellText(nRow, nMateCol, GetFieldString(pSet, "MateCode"));
            pGrid->SetCellText(nRow, nQtyCol, GetFieldString(pSet, "Qty"));
            pGrid->SetRowState(nRow, GridRowAdded);
            ++nAppended;
        }
    }
    catch (const _com_error& e)
    {
        ShowDatabaseError(e, "Sale Return In", "");
    }
    CloseSet(pSet);
    if (nAppended == 0) return;
    pGrid->SetModified(TRUE);
    pGrid->UpdateAllTotal();
    pGrid->Invalidate();
}

// ---------------------------------------------------- the quick sale

IMPLEMENT_DYNCREATE(CSaleQuickDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CSaleQuickDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kInOutReloadNotifyId, OnKeepLines)
END_MESSAGE_MAP()

CSaleQuickDlg::CSaleQuickDlg() : CBasicInOutDlg(SaleQuickKind()) {}
