/*
 * Links the source order chosen in the page head to the line grid. The receipt only narrows the
 * grid's line lookup, after a load and after a change of the order; the return out copies the
 * order's lines into the grid, and only on the user's own pick; the quick purchase links nothing.
 * In all three, OnKeepLines takes the reload notification before the base's message map is
 * reached, which is what keeps unsaved rows.
 */
#include "modules/purchasing/PurcInOutDlgs.h"

#include "common/business/AccountSettings.h"
#include "common/db/DatabaseError.h"
#include "common/db/OpenSet.h"
#include "forms/DataInputViewEx.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "modules/purchasing/PurcCombos.h"
#include "modules/purchasing/PurcInOutGrids.h"
#include "modules/purchasing/PurcInOutKinds.h"
#include "platform/data/SqlQuote.h"
#include "posting/CheckFrame.h"

// ---------------------------------------------------------- the receipt

IMPLEMENT_DYNCREATE(CPurcInDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CPurcInDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kInOutReloadNotifyId, OnKeepLines)
END_MESSAGE_MAP()

CPurcInDlg::CPurcInDlg() : CBasicInOutDlg(PurcInKind()) {}

// The base goes first so that the order control is filled when CheckRelation reads it. The option
// needs no test here: a grid built without it has no order-line lookup, and CheckRelation returns
// early.
void CPurcInDlg::OnRecordLoaded()
{
    CBasicInOutDlg::OnRecordLoaded();
    CheckRelation();
}

LRESULT CPurcInDlg::OnLookupChanged(WPARAM wParam, LPARAM)
{
    // lParam is ignored, since narrowing the lookup changes no line and may follow a value set by
    // the program too.
    if (wParam == kPurcInOrderCtrlId && GetUserInfoBool("PurcIn_To_Purc")) CheckRelation();
    return 0;
}

void CPurcInDlg::CheckRelation()
{
    auto* pOrder = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kPurcInOrderCtrlId));
    auto* pGrid = dynamic_cast<CPurcInDtlGrid*>(GetDlgItem(kInOutDetailGridId));
    // A grid built while the option was off picks from all materials; an
    // order chosen later does not restrict that list.
    CPurcDtlCombo* pLines = pGrid ? pGrid->GetPurcDtlCombo() : nullptr;
    if (!pOrder || !pLines) return;
    // The code must be set before the requery, because SetPurcCode takes effect only from the next
    // one.
    pLines->SetPurcCode(pOrder->GetCode());
    pLines->RequeryList();
}

// ------------------------------------------------------- the return out

IMPLEMENT_DYNCREATE(CPurcRetOutDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CPurcRetOutDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kInOutReloadNotifyId, OnKeepLines)
END_MESSAGE_MAP()

CPurcRetOutDlg::CPurcRetOutDlg() : CBasicInOutDlg(PurcRetOutKind()) {}

LRESULT CPurcRetOutDlg::OnLookupChanged(WPARAM wParam, LPARAM lParam)
{
    // Only the user's pick (lParam 0) brings lines: a value put in while a
    // page loads must not append the lines the page already holds.
    if (wParam == kPurcInOrderCtrlId && lParam == 0 && GetUserInfoBool("PurcRetOut_To_PurcRet"))
        CheckRelation();
    return 0;
}

// Earlier rows are not removed, so picking a second order puts its lines below those of the first.
void CPurcRetOutDlg::CheckRelation()
{
    auto* pOrder = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kPurcInOrderCtrlId));
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kInOutDetailGridId));
    if (!pOrder || !pGrid) return;
    RecordsetPtr pSet = OpenSet("Select PurcDtl.* from PurcDtl Where PurcDtl.PurcCode=" +
                                SqlQuote(pOrder->GetCode()) + " ");
    if (!pSet) return;
    // Columns are found by field name, so this copy does not depend on their positions in the
    // grid.
    const int nMateCol = pGrid->GetFieldIndex("MateCode");
    const int nQtyCol = pGrid->GetFieldIndex("Qty");
    int nAppended = 0;
    try
    {
        // The page's code is set as link value before the first row is added. An order without
        // lines skips this and leaves the grid untouched.
        if (!pSet->IsEOF()) pGrid->SetLinkValue(0, GetCode());
        for (; !pSet->IsEOF(); pSet->MoveNext())
        {
            if (!pGrid->AddRow()) break;
            // The new row is the last one: with three rows before, the count is now 4 and the
            // index 3.
            const int nRow = pGrid->GetRowCount() - 1;
            pGrid->SetCellText(nRow, nMateCol, GetFieldString(pSet, "MateCode"));
            pGrid->SetCellText(nRow, nQtyCol, GetFieldString(pSet, "Qty"));
            pGrid->SetRowState(nRow, GridRowAdded);
            ++nAppended;
        }
    }
    catch (const _com_error& e)
    {
        // Execution goes on after the message, so the set is closed and the rows appended before
        // the error are still totalled and shown.
        ShowDatabaseError(e, "Purchase Return Out", "");
    }
    CloseSet(pSet);
    // The work below is done once for the whole batch, and an append that added nothing does not
    // mark the grid as modified.
    if (nAppended == 0) return;
    pGrid->SetModified(TRUE);
    pGrid->UpdateAllTotal();
    pGrid->Invalidate();
}

// ---------------------------------------------------- the quick purchase

IMPLEMENT_DYNCREATE(CPurcQuickDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CPurcQuickDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kInOutReloadNotifyId, OnKeepLines)
END_MESSAGE_MAP()

CPurcQuickDlg::CPurcQuickDlg() : CBasicInOutDlg(PurcQuickKind()) {}
