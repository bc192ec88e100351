/*
 * Edits one material on a page with grids for its lots, bill of materials, prices and stock on
 * hand. Showing a new record presets its type from the list's tree and then draws a code; changing
 * the type may draw another. Saving insists on a main stock, and changes in the sub-grids
 * recompute the bill's total, which is written straight to a stored material. CMateDetailGrid is
 * the lot grid, whose columns depend on the user's rights.
 */
#include "modules/masterdata/MatePage.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/Rights.h"
#include "common/business/LotRule.h"
#include "common/business/MateRecode.h"
#include "common/business/SysPeriod.h"
#include "common/db/SqlExec.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListColumns.h"
#include "modules/masterdata/MasterLookupCombos.h"
#include "platform/base/MessageBox.h"
#include "resources/ui/BatchChangeFieldResource.h"
#include "ui/controls/PrintEdit.h"

IMPLEMENT_DYNCREATE(CMateDlg, CCodePage)
IMPLEMENT_DYNCREATE(CMateDetailGrid, CDLDBGrid)

BEGIN_MESSAGE_MAP(CMateDlg, CCodePage)
ON_WM_CREATE()
ON_NOTIFY(GN_LEAVEROW, CMateDlg::kLotGridId, OnLotRowLeave)
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
END_MESSAGE_MAP()

namespace
{

// The grid's default column width.
constexpr int kLotColumnWidth = 75;

} // namespace

// ------------------------------------------------------------------ page

CMateDlg::CMateDlg()
{
    m_strTableName = "Mate";
    m_strTitle = TranslateText("Mate");
    m_strFormTitle = "Material";
    m_nRightsByte = RightsByte::Material;
}

int CMateDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreatePage(lpCreateStruct);
}

int CMateDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    // The page's controls must exist before the lookups by ID below can find them.
    if (CodePageOnCreate(lpCreateStruct) == -1) return -1;
    if (auto* pFromType = dynamic_cast<CFromTypeCombo*>(GetDlgItem(kFromTypeId)))
    {
        pFromType->SetOptions(0, 0, 0);
        // Filled again so that the list reflects the options just set.
        pFromType->Refill();
    }
    // The same right that shows the list's money columns. Hiding the total does not stop
    // OnSubGridChanged from computing and storing it.
    const int nShow = HasAllowment(RightsByte::Material, RightsBit::APrice) ? SW_SHOW : SW_HIDE;
    for (int nID : {kSalePriceId, kCostPriceId, kBomTotalId})
        if (CDbObject* pObj = FindDbObjectByID(nID)) pObj->ShowWindow(nShow);
    return 0;
}

// Null for an unknown ID and for a control that is no grid; callers test it.
CDLDBGrid* CMateDlg::GridOf(int nID) const
{
    CDbObject* pObj = FindDbObjectByID(nID);
    return pObj ? dynamic_cast<CDLDBGrid*>(pObj->GetCtrlWnd()) : nullptr;
}

CString CMateDlg::SelectedMateType() const
{
    auto* pTree = dynamic_cast<CDLDBTreeCtrl*>(GetListTree());
    if (!pTree || !pTree->m_hWnd) return CString();
    // Only an item under the material-type level (the tree's first root)
    // names a type; a from-type or a stock is no material type.
    const HTREEITEM hItem = pTree->GetSelectedItem();
    // Relies on CMateView::SetupList adding the material types as the first level.
    if (!hItem || pTree->GetRootItem(hItem) != pTree->GetRootItem()) return CString();
    return pTree->GetSelectedCode();
}

void CMateDlg::OnRecordShown()
{
    CCodePage::OnRecordShown();
    if (GetCurAccState())
        for (int nID : {kPurcPriceGridId, kSalePriceGridId, kOnHandGridId})
            if (CDLDBGrid* pGrid = GridOf(nID)) pGrid->SetReadOnly(TRUE);
    if (!IsAddNewMode()) return;
    const CString strType = SelectedMateType();
    if (!strType.IsEmpty())
        if (auto* pCombo = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kMateTypeId)))
            pCombo->SetCode(strType);
    // Drawn after the type is set, so the page already holds the type when the code is made.
    GetNewCode();
}

LRESULT CMateDlg::OnLookupChanged(WPARAM wParam, LPARAM)
{
    if (static_cast<int>(wParam) != kMateTypeId || !IsAddNewMode()) return 0;
    // The type's numbering fills an empty code, or renews the code it drew
    // itself; a code the user typed stays.
    CString strShown;
    if (CWnd* pCode = GetDlgItem(kKeyFieldCtrlId)) pCode->GetWindowText(strShown);
    // If M005 was drawn and is still shown, a new type draws again; if the user has typed X1 over
    // it, X1 stays.
    if (strShown.IsEmpty() || strShown == GetOldCode()) GetNewCode();
    return 0;
}

BOOL CMateDlg::SaveRecord()
{
    // A page without this control skips the check instead of failing.
    if (auto* pStock = dynamic_cast<CStkNameCombo*>(GetDlgItem(kMainStockId)))
        if (pStock->GetCode().IsEmpty())
        {
            AfxMessageBox(TranslateText("Main stock can't be empty!"));
            return FALSE;
        }
    return CCodePage::SaveRecord();
}

BOOL CMateDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // RenameMateCode takes the old code first, the reverse of this method's order.
    return RenameMateCode(strOldCode, strNewCode);
}

void CMateDlg::OnSubGridChanged()
{
    CDbObject* pTotalObj = FindDbObjectByID(kBomTotalId);
    CWnd* pTotal = pTotalObj ? pTotalObj->GetCtrlWnd() : nullptr;
    // The cast also covers a missing control, since null stays null.
    if (!dynamic_cast<CPrintEdit*>(pTotal)) return;
    // A bill-of-materials grid that sums nothing (the program's stand-in)
    // has no total to show or store.
    CDLDBGrid* pBom = GridOf(kBomGridId);
    // Column total 0 is the first summed column, so the list must not be empty.
    if (!pBom || pBom->TotalFieldList.GetSize() == 0) return;
    const double dTotal = pBom->GetColumnTotal(0);
    CString strText;
    // A total of 12.5 becomes 12.500000 and is then put into money form in place. The statement
    // below uses the number itself, not this text.
    strText.Format("%f", dTotal);
    FormatMoneyText(strText);
    pTotal->SetWindowText(strText);
    // A new material has no row yet; a stored one gets its total at once.
    if (IsAddNewMode() || GetOldCode().IsEmpty()) return;
    // The row is found by the stored code, as the code on the page may be edited but not yet
    // saved.
    CString strSql;
    strSql.Format("UPDATE Mate SET BomTotal=%f WHERE Code=%s;", dTotal,
                  SqlQuote(GetOldCode()).GetString());
    ExecuteSQL(strSql, FALSE);
}

void CMateDlg::OnLotRowLeave(NMHDR*, LRESULT* pResult)
{
    if (pResult) *pResult = 0;
    // Leaving a lot row asks about unsaved changes in the bill-of-materials grid, not in the lots.
    CDLDBGrid* pBom = GridOf(kBomGridId);
    if (!pBom || !pBom->IsModified()) return;
    CString strAsk;
    if (!strAsk.LoadString(IDS_SAVE_MODIFIED_ITEM))
        strAsk = "Item is be modified, save it? If you select NO, the modified data will be lost.";
    if (AfxMessageBox(TranslateText(strAsk), MB_YESNO) == IDYES) pBom->SaveChanges(TRUE, FALSE);
}

// -------------------------------------------------------------- the lots

CMateDetailGrid::CMateDetailGrid()
{
    SetTitle(TranslateText("Detail"));
}

void CMateDetailGrid::SetupColumns()
{
    SQLText = "Select MateLot.* From MateLot";
    TableName = "MateLot";
    OrderBy = "ID";
    UniqueField = 0;
    ParentFieldList.Add("MateCode");
    ParentFieldValues.Add(CString());

    static const ListColumnSpec kLot[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1},
        {"MateCode", "", "MateCode", GridFieldString, kLotColumnWidth, 0, 1},
        {"Lot", "", "Lot", GridFieldString, kLotColumnWidth, 0, 0, 1}};
    AddListColumns(*this, kLot);
    // Lot prices hang on the goods price right, not on the material price right the page itself
    // uses.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        static const ListColumnSpec kPrices[] = {
            {"Price", "", "Stock Price", GridFieldMoney, kLotColumnWidth, 1},
            {"Total", "", "Stock Total", GridFieldTotalMoney, kLotColumnWidth, 1}};
        AddListColumns(*this, kPrices);
    }
    AddField({.pszField = "Notes",
              .pszCaption = "Notes",
              .nType = GridFieldNotes,
              .nWidth = kLotColumnWidth,
              .nEditable = 1});
    // The lookup by name needs the Lot column added above.
    AddKeyField(GetFieldIndex("Lot"));
}

BOOL CMateDetailGrid::CanWriteRow(int nRow)
{
    const CString strLot = GetCellTextByName(nRow, "Lot");
    // The base class is asked only once the lot fits; a lot that is too long is refused with a
    // message and the row is not written.
    if (LotFits(strLot)) return CDLDBGrid::CanWriteRow(nRow);
    AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
