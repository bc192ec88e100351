/*
 * Builds the line grids of three stock pages from one column routine, steered by a
 * CSaleLineGridKind with the SQL, captions, price right and column switches. SetupColumns asks the
 * virtual MateEditorClass which lookup to make, creates it and adds the fields in order. The
 * derived versions run the base first, because they map picks onto the editor it made. Later, a
 * typed material leads through OnLineMaterialTyped to a proposed lot and, for order lines, a
 * price, and CanWriteRow checks the lot before the line is written.
 */
#include "modules/sales/SaleInOutGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/AccountSettings.h"
#include "common/business/LotRule.h"
#include "common/business/RecordCopy.h"
#include "grid/GridColumnRow.h"
#include "grid/LookupCombos.h"
#include "modules/sales/SaleCombos.h"
#include "pages/StockLineGrid.h"
#include "platform/base/MessageBox.h"

namespace
{
constexpr int kLineWidth = 75;
constexpr int kLineLeft = 0, kLineRight = 1;

// The material's list column of its unit.
constexpr int kRetInUnitListColumn = 3;

// The values after the SQL go by position: price rights byte, price typed, ViceQty shown, the two
// captions, notes. SubTotal is calculated by the query, so a price of 2.50 and a quantity of 4
// show 10.
CSaleLineGridKind SaleOutLineKind()
{
    return {"Select InOutDtl.*, (InOutDtl.Price*InOutDtl.Qty) AS SubTotal, Mate.Name, "
            "Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3  FROM (InOutDtl "
            "LEFT JOIN Mate ON InOutDtl.MateCode = Mate.Code) ",
            25, false, true, "OutfactGood", "OutfactBad", false};
}

CSaleLineGridKind SaleRetInLineKind()
{
    return {"Select InOutDtl.*, InOutDtl.Qty*InOutDtl.Price As SubTotal, Mate.Name, Mate.Script, "
            "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3  FROM (InOutDtl LEFT JOIN Mate ON "
            "InOutDtl.MateCode = Mate.Code)",
            31, true, false, "Qty", "BadQty", false};
}

// Differs from the return-in by its rights byte and by the notes column switched on.
CSaleLineGridKind SaleQuickLineKind()
{
    return {"Select InOutDtl.*, InOutDtl.Qty*InOutDtl.Price As SubTotal, Mate.Name, Mate.Script, "
            "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3  FROM (InOutDtl LEFT JOIN Mate ON "
            "InOutDtl.MateCode = Mate.Code) ",
            42, true, false, "Qty", "BadQty", true};
}
} // namespace

// ------------------------------------------------------------ the family

IMPLEMENT_DYNAMIC(CSaleLineGrid, CCustomGrid)

BEGIN_MESSAGE_MAP(CSaleLineGrid, CCustomGrid)
END_MESSAGE_MAP()

CSaleLineGrid::CSaleLineGrid(const CSaleLineGridKind& kind) : m_kind(kind)
{
    SetTitle(TranslateText("Detail"));
}

// Asked for during SetupColumns and not in the constructor, where a derived class's override would
// not be reached yet.
LPCTSTR CSaleLineGrid::MateEditorClass()
{
    return RUNTIME_CLASS(CMateCombo)->m_lpszClassName;
}

void CSaleLineGrid::SetupColumns()
{
    const CSaleLineGridKind& k = m_kind;
    SetColumnsNotBelowZero(kGoodsQuantityColumns);
    SQLText = k.pszSql;
    TableName = "InOutDtl";
    OrderBy = "InOutDtl.ID";
    // Goes with ID being the first field added below; a column placed before it would shift the
    // index. The parent value starts empty and is linked to the page's code later, as the
    // return-in editor does with SetLinkValue(0, ...).
    UniqueField = 0;
    ParentFieldList.Add("InOutCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("MateCode");

    // A line column kLineWidth wide, captioned by its field unless given a
    // caption.
    auto line = [](const char* pszField, int nType, int nAlign, int nEditable,
                   const char* pszCaption = nullptr) -> GridColumnRow
    {
        return {.pszField = pszField,
                .pszCaption = pszCaption ? pszCaption : pszField,
                .nType = nType,
                .nWidth = kLineWidth,
                .nAlign = nAlign,
                .nEditable = nEditable};
    };
    // Made before the column rows, since the MateCode row takes the pointer. It can be null, so
    // the derived classes test it before mapping picks.
    m_pMateEditor = CreateLookupEditor(MateEditorClass(), this, kMateEditorId, 500, 250);
    const GridColumnRow head[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kLineRight, 1},
        {"InOutCode", "", "InOutCode", GridFieldString, 30, kLineLeft, 1},
        LookupColumn("MateCode", "MateCode", kLineWidth, m_pMateEditor),
        {"Name", "Mate.Name", "Name", GridFieldString, kLineWidth, kLineLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, kLineWidth, kLineLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kLineWidth, kLineLeft},
    };
    for (const GridColumnRow& c : head)
        AddField(c);
    AddMateCustomColumns(*this, kLineLeft);
    // The WP lookup is made by name: without the master data the column is
    // typed into.
    const GridColumnRow lotToQty[] = {
        LookupColumn("Lot", "Lot", kLineWidth,
                     CreateLookupEditor(RUNTIME_CLASS(CLotCombo)->m_lpszClassName, this,
                                        kLotEditorId, 400, 200)),
        LookupColumn("WP", "FinishedWP", kLineWidth,
                     CreateLookupEditor("CWorkProcedureCombo", this, kWPEditorId, 400, 200)),
        line("Qty", GridFieldNumber, kLineRight, 1, k.pszQtyCaption),
    };
    for (const GridColumnRow& c : lotToQty)
        AddField(c);
    // Built ahead because its place depends on the kind. The delivery runs Qty, ViceQty, Price,
    // SubTotal, BadQty; the other two run Qty, BadQty, Price, SubTotal.
    const GridColumnRow badQty = line("BadQty", GridFieldNumber, kLineRight, 1, k.pszBadQtyCaption);
    AddField(k.bViceQty ? line("ViceQty", GridFieldNumber, kLineRight, 1) : badQty);
    // Without the right the price columns are not added at all, rather than hidden. Every column
    // after them then has a lower index, so code that needs a later column should find it by name.
    if (HasAllowment(k.nPriceRightsByte, RightsBit::APrice))
    {
        AddField(line("Price", GridFieldMoney, kLineRight, k.bPriceEditable ? 1 : 0, "Unit Price"));
        GridColumnRow subTotal = line("SubTotal", GridFieldTotalMoney, kLineRight, 0);
        // SubTotal is only an alias in the query, so the column also carries the expression behind
        // it.
        subTotal.pszFullName = "(InOutDtl.Qty*InOutDtl.Price)";
        AddField(subTotal);
    }
    if (k.bViceQty) AddField(badQty);
    AddField(MatePhotoColumn(kLineWidth));
    if (k.bDtlNotes)
    {
        GridColumnRow notes = line("DtlNotes", GridFieldString, kLineLeft, 1);
        notes.nWidth = kLineWidth + 20;
        AddField(notes);
    }
    TotalFieldList.Add("SubTotal");
    // These codes stay out of sight but travel with the line as fields of the grid; SaleCode is
    // the one the delivery names when it proposes an order line's price.
    for (const char* pszCode : {"SaleCode", "TopProdCode", "ParentMateCode"})
    {
        GridColumnRow c = line(pszCode, GridFieldString, kLineLeft, 1);
        c.nHidden = 1;
        AddField(c);
    }
    SetReadOnly(FALSE);
}

// The lot is tested first: a lot that is too long ends here with the message, and the base's own
// checks run only for one that fits.
BOOL CSaleLineGrid::CanWriteRow(int nRow)
{
    const CString strLot = GetCellTextByName(nRow, "Lot");
    if (LotFits(strLot)) return CCustomGrid::CanWriteRow(nRow);
    AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CSaleLineGrid::OnLineMaterialTyped(int nRow)
{
    ProposeTypedLineLot(*this, nRow);
}

// ---------------------------------------------------------- the delivery

IMPLEMENT_DYNCREATE(CSaleOutDtlGrid, CSaleLineGrid)

BEGIN_MESSAGE_MAP(CSaleOutDtlGrid, CSaleLineGrid)
END_MESSAGE_MAP()

CSaleOutDtlGrid::CSaleOutDtlGrid() : CSaleLineGrid(SaleOutLineKind()) {}

LPCTSTR CSaleOutDtlGrid::MateEditorClass()
{
    // The option is kept in the member so that the pick mapping and the price proposal match the
    // editor really made, even if the option is switched while the grid is open.
    m_bPicksOrderLines = GetUserInfoBool("SaleOut_To_Sale") ? TRUE : FALSE;
    return m_bPicksOrderLines ? RUNTIME_CLASS(CSaleDtlCombo)->m_lpszClassName
                              : CSaleLineGrid::MateEditorClass();
}

// The base call must come first: it reaches MateEditorClass, which sets m_bPicksOrderLines, and it
// creates the editor. Tested earlier, the flag would still be FALSE and no mapping would be made.
void CSaleOutDtlGrid::SetupColumns()
{
    CSaleLineGrid::SetupColumns();
    // A picked order line brings its open quantity into Qty, found by name
    // when the pick is copied, so a column design cannot redirect it.
    if (m_bPicksOrderLines && m_pMateEditor)
    {
        AddFieldMap(kMateEditorId, CSaleDtlCombo::kNotPostedColumn, CString("Qty"));
        // Price is not editable in the delivery, so it has to be named here to be written with the
        // line.
        WriteUntypedColumn("Price");
    }
}

// The lot is proposed for any material; the price only when MateCode picks order lines, because a
// plain material has no order line to take it from.
void CSaleOutDtlGrid::OnLineMaterialTyped(int nRow)
{
    CSaleLineGrid::OnLineMaterialTyped(nRow);
    if (m_bPicksOrderLines) ProposeOrderLinePrice(*this, nRow, "SaleDtl", "SaleCode");
}

// ------------------------------------------------------ the return-in

IMPLEMENT_DYNCREATE(CSaleRetInDtlGrid, CSaleLineGrid)

BEGIN_MESSAGE_MAP(CSaleRetInDtlGrid, CSaleLineGrid)
END_MESSAGE_MAP()

CSaleRetInDtlGrid::CSaleRetInDtlGrid() : CSaleLineGrid(SaleRetInLineKind()) {}

void CSaleRetInDtlGrid::SetupColumns()
{
    CSaleLineGrid::SetupColumns();
    // A picked material's unit shows in Unit, whatever the option.
    if (m_pMateEditor) AddFieldMap(kMateEditorId, kRetInUnitListColumn, CString("Unit"));
}

// ---------------------------------------------------- the quick sale

IMPLEMENT_DYNCREATE(CSaleQuickDtlGrid, CSaleLineGrid)

BEGIN_MESSAGE_MAP(CSaleQuickDtlGrid, CSaleLineGrid)
END_MESSAGE_MAP()

CSaleQuickDtlGrid::CSaleQuickDtlGrid() : CSaleLineGrid(SaleQuickLineKind()) {}
