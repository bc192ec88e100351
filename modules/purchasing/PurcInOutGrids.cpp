/*
 * Fits the common stock line grid to three pages in two steps: a kind record given to the base
 * constructor sets the rights byte, captions and optional columns, and overrides add what the
 * record does not cover. In the receipt grid, MakeMateEditor chooses between order lines and all
 * materials and leaves the result in m_pPurcDtlCombo, which the other overrides test.
 */
#include "modules/purchasing/PurcInOutGrids.h"

#include "common/Rights.h"
#include "common/business/AccountSettings.h"
#include "grid/LookupCombos.h"
#include "modules/purchasing/PurcCombos.h"

namespace
{

// bPriceEditable is left at its default here, unlike in the other two records, because a receipt's
// price is not typed.
CStockLineGridKind ReceiptLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::PurchaseIn;
    k.pszQtyCaption = "InfactGood";
    k.pszBadQtyCaption = "InfactBad";
    k.bReceiptQuantities = true;
    k.bMateCustomNames = true;
    return k;
}

CStockLineGridKind ReturnOutLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::PurchaseReturnOut;
    k.bPriceEditable = true;
    k.bTrailingBlank = true;
    return k;
}

CStockLineGridKind QuickLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::PurcQuick;
    k.bPriceEditable = true;
    k.bDtlNotesColumn = true;
    return k;
}

// The material combo's list column of the unit.
constexpr int kMateUnitListColumn = 3;

} // namespace

// ---------------------------------------------------------- the receipt

IMPLEMENT_DYNCREATE(CPurcInDtlGrid, CStockLineGrid)

BEGIN_MESSAGE_MAP(CPurcInDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()

CPurcInDtlGrid::CPurcInDtlGrid() : CStockLineGrid(ReceiptLines()) {}

CWnd* CPurcInDtlGrid::MakeMateEditor(UINT nID)
{
    // Cleared first, so that a switched-off option or a failed create leaves null. The option is
    // read only here, so a change to it reaches the next grid built, not this one.
    m_pPurcDtlCombo = nullptr;
    if (!GetUserInfoBool("PurcIn_To_Purc")) return CStockLineGrid::MakeMateEditor(nID);
    auto* pCombo = new CPurcDtlCombo;
    if (!pCombo->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), this, nID))
    {
        delete pCombo;
        return nullptr;
    }
    pCombo->SetDropDownSize(500, 250);
    m_pPurcDtlCombo = pCombo;
    return pCombo;
}

void CPurcInDtlGrid::SetupColumns()
{
    // The base must run first: it sets up the columns that the maps below address, and the lookup
    // tested next is made during that setup.
    CStockLineGrid::SetupColumns();
    // A picked order line brings its open quantity as ordered and as good.
    if (m_pPurcDtlCombo)
    {
        const int nId = m_pPurcDtlCombo->GetDlgCtrlID();
        // One list column feeds two grid columns: an order line with 6 still open puts 6 into both
        // column 11 and column 12.
        AddFieldMap(nId, kNotPostedListColumn, kTotalQtyColumn);
        AddFieldMap(nId, kNotPostedListColumn, kQtyColumn);
        // Price cannot be typed on a receipt, so it has to be marked for writing or the proposed
        // price would not be saved with the line.
        WriteUntypedColumn("Price");
    }
}

void CPurcInDtlGrid::OnLineMaterialTyped(int nRow)
{
    CStockLineGrid::OnLineMaterialTyped(nRow);
    // Runs after the base's own handling, and only when the line came from an order; with the
    // all-materials lookup no order price is proposed.
    if (m_pPurcDtlCombo) ProposeOrderLinePrice(*this, nRow, "PurcDtl", "PurcCode");
}

// ------------------------------------------------------- the return out

IMPLEMENT_DYNCREATE(CPurcRetOutDtlGrid, CStockLineGrid)

BEGIN_MESSAGE_MAP(CPurcRetOutDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()

CPurcRetOutDtlGrid::CPurcRetOutDtlGrid() : CStockLineGrid(ReturnOutLines()) {}

void CPurcRetOutDtlGrid::SetupColumns()
{
    CStockLineGrid::SetupColumns();
    // A picked material's unit shows in Unit.
    if (CMateCombo* pCombo = GetMateCombo())
        AddFieldMap(pCombo->GetDlgCtrlID(), kMateUnitListColumn, kUnitColumn);
}

// ---------------------------------------------------- the quick purchase

IMPLEMENT_DYNCREATE(CPurcQuickDtlGrid, CStockLineGrid)

BEGIN_MESSAGE_MAP(CPurcQuickDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()

CPurcQuickDtlGrid::CPurcQuickDtlGrid() : CStockLineGrid(QuickLines()) {}
