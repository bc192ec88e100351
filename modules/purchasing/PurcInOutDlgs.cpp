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
#include "platform/data/SqlQuote.h"
#include "posting/CheckFrame.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/QuickCheck.h"

namespace
{

// The stock lookup at the left of the second header row; it belongs to the
// master-data module, so it is found by its class name.
void AddPurcStockCombo(CDataInputView& v, UINT nID, LPCTSTR pszCaption, LPCTSTR pszField)
{
    AddInOutHeadLookup(v, GetRuntimeClassByName("CStkNameCombo"), nID, pszCaption, pszField,
                       InOutHeadPlace::Left);
}

// A lookup at the right of the second header row (the source page or the
// supplier).
void AddRightLookup(CDataInputView& v, const CRuntimeClass* pClass, UINT nID, LPCTSTR pszCaption,
                    LPCTSTR pszField)
{
    AddInOutHeadLookup(v, pClass, nID, pszCaption, pszField, InOutHeadPlace::Right);
}

} // namespace

// ---------------------------------------------------------- the receipt

IMPLEMENT_DYNCREATE(CPurcInDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CPurcInDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kInOutReloadNotifyId, OnKeepLines)
END_MESSAGE_MAP()

CPurcInDlg::CPurcInDlg()
{
    m_strFormTitle = "Purchase In";
    m_nRightsByte = 24;
    KeepCheckRoutine(m_pfnCheck, &CheckPurcIn);
}

void CPurcInDlg::CreateHeadCtrls()
{
    CBasicInOutDlg::CreateHeadCtrls();
    AddInOutLineGrid(*this, RUNTIME_CLASS(CPurcInDtlGrid));
    AddRightLookup(*this, RUNTIME_CLASS(CPurcCombo), kPurcInOrderCtrlId, "Purchase Order",
                   "PageCode");
    AddPurcStockCombo(*this, kPurcInStockCtrlId, "In Stock", "InStock");
}

int CPurcInDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    return CBasicInOutDlg::OnCreatePage(lpCreateStruct);
}

void CPurcInDlg::OnPageKind(const CString& strTitle)
{
    CBasicInOutDlg::OnPageKind(strTitle);
    KeepCheckRoutine(m_pfnCheck, &CheckPurcIn);
}

void CPurcInDlg::OnRecordLoaded()
{
    CBasicInOutDlg::OnRecordLoaded();
    CheckRelation();
}

LRESULT CPurcInDlg::OnLookupChanged(WPARAM wParam, LPARAM)
{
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

CPurcRetOutDlg::CPurcRetOutDlg()
{
    m_strFormTitle = "Purchase Return Out";
    m_nRightsByte = 32;
    KeepCheckRoutine(m_pfnCheck, &CheckPurcRetOut);
}

void CPurcRetOutDlg::CreateHeadCtrls()
{
    CBasicInOutDlg::CreateHeadCtrls();
    AddInOutLineGrid(*this, RUNTIME_CLASS(CPurcRetOutDtlGrid));
    AddRightLookup(*this, RUNTIME_CLASS(CPurcReturnCombo), kPurcInOrderCtrlId, "Purchase Return",
                   "PageCode");
    AddPurcStockCombo(*this, kPurcRetOutStockCtrlId, "Out Stock", "OutStock");
}

int CPurcRetOutDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    return CBasicInOutDlg::OnCreatePage(lpCreateStruct);
}

void CPurcRetOutDlg::OnPageKind(const CString& strTitle)
{
    CBasicInOutDlg::OnPageKind(strTitle);
    KeepCheckRoutine(m_pfnCheck, &CheckPurcRetOut);
}

LRESULT CPurcRetOutDlg::OnLookupChanged(WPARAM wParam, LPARAM lParam)
{
    // Only the user's pick (lParam 0) brings lines: a value put in while a
    // page loads must not append the lines the page already holds.
    if (wParam == kPurcInOrderCtrlId && lParam == 0 && GetUserInfoBool("PurcRetOut_To_PurcRet"))
        CheckRelation();
    return 0;
}

void CPurcRetOutDlg::CheckRelation()
{
    auto* pOrder = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kPurcInOrderCtrlId));
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kInOutDetailGridId));
    if (!pOrder || !pGrid) return;
    RecordsetPtr pSet = OpenSet("Select PurcDtl.* from PurcDtl Where PurcDtl.PurcCode=" +
                                SqlQuote(pOrder->GetCode()) + " ");
    if (!pSet) return;
    const int nMateCol = pGrid->GetFieldIndex("MateCode");
    const int nQtyCol = pGrid->GetFieldIndex("Qty");
    int nAppended = 0;
    try
    {
        if (!pSet->IsEOF()) pGrid->SetLinkValue(0, GetCode());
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
        ShowDatabaseError(e, "Purchase Return Out", "");
    }
    CloseSet(pSet);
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

CPurcQuickDlg::CPurcQuickDlg()
{
    m_strFormTitle = "Purc Quick";
    m_nRightsByte = 43;
    KeepCheckRoutine(m_pfnCheck, &CheckPurcQuick);
}

void CPurcQuickDlg::CreateHeadCtrls()
{
    CBasicInOutDlg::CreateHeadCtrls();
    AddInOutLineGrid(*this, RUNTIME_CLASS(CPurcQuickDtlGrid));
    AddRightLookup(*this, GetRuntimeClassByName("CSuppCombo"), kPurcQuickSuppCtrlId, "Supp",
                   "SuppCode");
    AddPurcStockCombo(*this, kPurcInStockCtrlId, "In Stock", "InStock");
}

int CPurcQuickDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    return CBasicInOutDlg::OnCreatePage(lpCreateStruct);
}

void CPurcQuickDlg::OnPageKind(const CString& strTitle)
{
    CBasicInOutDlg::OnPageKind(strTitle);
    KeepCheckRoutine(m_pfnCheck, &CheckPurcQuick);
}
