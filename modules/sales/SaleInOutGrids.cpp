#include "modules/sales/SaleInOutGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/AccountSettings.h"
#include "common/business/LotRule.h"
#include "common/business/RecordCopy.h"
#include "grid/LookupCombos.h"
#include "modules/sales/SaleCombos.h"
#include "platform/base/MessageBox.h"

namespace
{
constexpr int kLineWidth = 75;
constexpr int kLineLeft = 0, kLineRight = 1;

// The material's list column of its unit.
constexpr int kRetInUnitListColumn = 3;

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

LPCTSTR CSaleLineGrid::MateEditorClass()
{
    return RUNTIME_CLASS(CMateCombo)->m_lpszClassName;
}

void CSaleLineGrid::SetupColumns()
{
    const CSaleLineGridKind& k = m_kind;
    SQLText = k.pszSql;
    TableName = "InOutDtl";
    OrderBy = "InOutDtl.ID";
    UniqueField = 0;
    ParentFieldList.Add("InOutCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("MateCode");

    auto column = [this](LPCTSTR pszField, LPCTSTR pszCaption, int nType, int nWidth, int nAlign,
                         LPCTSTR pszFull, int bHidden, int bEditable, CWnd* pEditor = nullptr,
                         LPCTSTR pszTable = "")
    {
        AddField(pszField, TranslateText(pszCaption), nType, nWidth, nAlign, pszFull, bHidden,
                 bEditable, pEditor ? GridEditLookup : 0, pEditor, pszTable);
    };
    column("ID", "ID", GridFieldNumber, 30, kLineRight, "", 1, 0);
    column("InOutCode", "InOutCode", GridFieldString, 30, kLineLeft, "", 1, 0);
    m_pMateEditor = CreateLookupEditor(MateEditorClass(), this, kMateEditorId, 500, 250);
    column("MateCode", "MateCode", GridFieldString, kLineWidth, kLineLeft, "", 0, 1, m_pMateEditor);
    column("Name", "Name", GridFieldString, kLineWidth, kLineLeft, "Mate.Name", 0, 0);
    column("Script", "Script", GridFieldString, kLineWidth, kLineLeft, "Mate.Script", 0, 0);
    column("Unit", "Unit", GridFieldString, kLineWidth, kLineLeft, "Mate.Unit", 0, 0);
    AddMateCustomColumns(*this, kLineLeft);
    column("Lot", "Lot", GridFieldString, kLineWidth, kLineLeft, "", 0, 1,
           CreateLookupEditor(RUNTIME_CLASS(CLotCombo)->m_lpszClassName, this, kLotEditorId, 400,
                              200));
    // By name: without the master data the column is typed into.
    column("WP", "FinishedWP", GridFieldString, kLineWidth, kLineLeft, "", 0, 1,
           CreateLookupEditor("CWorkProcedureCombo", this, kWPEditorId, 400, 200));
    column("Qty", k.pszQtyCaption, GridFieldNumber, kLineWidth, kLineRight, "", 0, 1);
    if (k.bViceQty)
        column("ViceQty", "ViceQty", GridFieldNumber, kLineWidth, kLineRight, "", 0, 1);
    else
        column("BadQty", k.pszBadQtyCaption, GridFieldNumber, kLineWidth, kLineRight, "", 0, 1);
    if (HasAllowment(k.nPriceRightsByte, RightsBit::APrice))
    {
        column("Price", "Unit Price", GridFieldMoney, kLineWidth, kLineRight, "", 0,
               k.bPriceEditable ? 1 : 0);
        column("SubTotal", "SubTotal", GridFieldTotalMoney, kLineWidth, kLineRight,
               "(InOutDtl.Qty*InOutDtl.Price)", 0, 0);
    }
    if (k.bViceQty) column("BadQty", k.pszBadQtyCaption, GridFieldNumber, kLineWidth, kLineRight, "", 0, 1);
    column("Photo", "MatePhoto", GridFieldImage, kLineWidth, kLineLeft, "Mate.Photo", 1, 0, nullptr,
           "Mate");
    if (k.bDtlNotes) column("DtlNotes", "DtlNotes", GridFieldString, kLineWidth + 20, kLineLeft, "", 0, 1);
    TotalFieldList.Add("SubTotal");
    for (const char* pszCode : {"SaleCode", "TopProdCode", "ParentMateCode"})
        column(pszCode, pszCode, GridFieldString, kLineWidth, kLineLeft, "", 1, 1);
    SetReadOnly(FALSE);
}

BOOL CSaleLineGrid::CanWriteRow(int nRow)
{
    const CString strLot = GetCellTextByName(nRow, "Lot");
    if (LotFits(strLot)) return CCustomGrid::CanWriteRow(nRow);
    AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// ---------------------------------------------------------- the delivery

IMPLEMENT_DYNCREATE(CSaleOutDtlGrid, CSaleLineGrid)

BEGIN_MESSAGE_MAP(CSaleOutDtlGrid, CSaleLineGrid)
END_MESSAGE_MAP()

CSaleOutDtlGrid::CSaleOutDtlGrid() : CSaleLineGrid(SaleOutLineKind()) {}

LPCTSTR CSaleOutDtlGrid::MateEditorClass()
{
    m_bPicksOrderLines = GetUserInfoBool("SaleOut_To_Sale") ? TRUE : FALSE;
    return m_bPicksOrderLines ? RUNTIME_CLASS(CSaleDtlCombo)->m_lpszClassName
                              : CSaleLineGrid::MateEditorClass();
}

void CSaleOutDtlGrid::SetupColumns()
{
    CSaleLineGrid::SetupColumns();
    // A picked order line brings its open quantity into Qty, found by name
    // when the pick is copied, so a column design cannot redirect it.
    if (m_bPicksOrderLines && m_pMateEditor)
        AddFieldMap(kMateEditorId, CSaleDtlCombo::kNotPostedColumn, CString("Qty"));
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
