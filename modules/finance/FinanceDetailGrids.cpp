// The detail grids of receipts, payments and opening balances.
#include "modules/finance/FinanceDetailGrids.h"

#include "common/LanguageTable.h"
#include "common/business/OpenAmount.h"
#include "forms/DataInputViewEx.h"
#include "grid/GridColumnRow.h"
#include "grid/LookupCombos.h"

namespace
{

constexpr int kDefaultWidth = 75;
constexpr int kGridLeft = 0;
constexpr int kGridRight = 1;

// The values are positional and follow the member order of CMoneyDtlKind. Nine of them are plain
// texts in a row, so two swapped captions or field names still compile. The closing list holds the
// type codes that SetupColumns hands to the document combo one by one.
const CMoneyDtlKind kGathering = {
    "GatheringDtl", "GatheringCode", "SaleOutCode", "GatheringDtl.ID", "Gathering Code",
    "RelateForm",   "Reved",         "NotReved",    "This Rev Amount", GridFieldMoney,
    {2, 4096, 3, 6, 10}};

// Payed, NotPayed and Amount take GridFieldTotalMoney here but GridFieldMoney on receipts.
// SubTotal does not follow the kind and has the same type in both grids.
const CMoneyDtlKind kPayment = {
    "PaymentDtl", "PaymentCode", "PurcInCode", "ID", "Payment Code", "RelatePageCode", "Payed",
    "NotPayed", "This Pay Amount", GridFieldTotalMoney, {1, 8192, 65536}};

// CCustCombo is a class name in text form, resolved at run time, so a misspelling shows up as a
// missing editor and not as a build error.
const CInitDtlKind kRevInit = {"RevInitDtl",   "RevInitCode", "CustCode", "Cust", "CCustCombo",
                               "RevInit Code", "CustShort",   "CustName", true};

// The closing false leaves out the DtlNotes column, so this grid ends with Balance.
const CInitDtlKind kPayInit = {"PayInitDtl",   "PayInitCode", "SuppCode", "Supp", "CSuppCombo",
                               "PayInit Code", "SuppShort",   "SuppName", false};

} // namespace

// Hands out the same object the receipt grid points at. The kind holds a vector and is built
// during start-up, so initializers of static objects in other source files must not rely on it.
const CMoneyDtlKind& GatheringDtlKind()
{
    return kGathering;
}

const CMoneyDtlKind& PaymentDtlKind()
{
    return kPayment;
}

// The text carries no WHERE and no ORDER BY. The LEFT JOINs keep a detail row even when its
// document or line is not found; its joined columns are then null. Mate is joined through
// InOutDtl.MateCode, so a row without a matching line shows no material name either.
CString MoneyDtlQuery(const CMoneyDtlKind& k)
{
    // The document line is found by its lot as well: a material delivered
    // in two lots has two lines, and a join by document and material alone
    // would show every detail row once per lot.
    // The line's quantity and amounts are signed as it counts for the
    // partner (MoneyDtlLineSql).
    CString str;
    // Twelve placeholders take twelve arguments in strict order. For receipts the first join reads
    // GatheringDtl LEFT JOIN InOut ON GatheringDtl.SaleOutCode = InOut.Code. Format takes variable
    // arguments, so the CString results are passed through GetString.
    str.Format("Select %s.*,InOut.LastPayDate, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, "
               "Mate.Custom2, Mate.Custom3, %s AS Qty,InOutDtl.Price,%s AS SubTotal, %s AS Payed, "
               "InOutDtl.PayReturned, %s As NotPayed  "
               "FROM ((%s LEFT JOIN InOut ON %s.%s = InOut.Code)  LEFT JOIN InOutDtl ON "
               "%s.%s=InOutDtl.InOutCode AND %s.MateCode=InOutDtl.MateCode AND "
               "%s.Lot=InOutDtl.Lot) LEFT JOIN Mate ON InOutDtl.MateCode=Mate.Code ",
               k.pszTable, MoneyDtlLineSql("Qty").GetString(),
               MoneyDtlLineSql("SubTotal").GetString(), MoneyDtlLineSql("Payed").GetString(),
               MoneyDtlLineSql("NotPayed").GetString(), k.pszTable, k.pszTable, k.pszDocField,
               k.pszTable, k.pszDocField, k.pszTable, k.pszTable);
    return str;
}

// Names are matched exactly, and an unknown one gives an empty string, which would leave a bare AS
// in the query. With a sign of -1, a returned line of 2 pieces at 5.00 gives Qty -2 and SubTotal
// -10.00. NotPayed comes from the shared open-amount helper, so the rule for what is open stays in
// one place.
CString MoneyDtlLineSql(const CString& strColumn)
{
    if (strColumn == "Qty") return "(" + ReturnSignSql() + "*InOutDtl.Qty)";
    if (strColumn == "SubTotal") return "(" + ReturnSignSql() + "*InOutDtl.Qty*InOutDtl.Price)";
    if (strColumn == "Payed") return "(" + ReturnSignSql() + "*InOutDtl.Payed)";
    if (strColumn == "NotPayed") return SignedLineOpenAmountSql();
    return CString();
}

// ------------------------------------------------ receipt and payment lines

IMPLEMENT_DYNAMIC(CMoneyDtlGrid, CCustomGrid)
IMPLEMENT_DYNCREATE(CGatheringDtlGrid, CMoneyDtlGrid)
IMPLEMENT_DYNCREATE(CPaymentDtlGrid, CMoneyDtlGrid)

CMoneyDtlGrid::CMoneyDtlGrid(const CMoneyDtlKind& kind) : m_pKind(&kind)
{
    SetTitle(TranslateText("Detail"));
}

CGatheringDtlGrid::CGatheringDtlGrid() : CMoneyDtlGrid(kGathering) {}

CPaymentDtlGrid::CPaymentDtlGrid() : CMoneyDtlGrid(kPayment) {}

// The editor is made before the columns because the document column takes a pointer to it. The
// field, key and total lists are added to without being cleared first, so this is meant to run
// once per grid.
void CMoneyDtlGrid::SetupColumns()
{
    const CMoneyDtlKind& k = *m_pKind;
    SQLText = MoneyDtlQuery(k);
    TableName = k.pszTable;
    OrderBy = k.pszOrder;
    UniqueField = 0;
    ParentFieldList.Add(k.pszLinkField);
    ParentFieldValues.Add("");
    KeyFieldList.Add(k.pszDocField);
    KeyFieldList.Add("MateCode");

    auto* pLines = new CInOutCombo;
    for (int nCode : k.typeCodes)
        pLines->AddTypeCode(nCode);
    // The combo is created without WS_VISIBLE and with an empty rectangle, so it exists as a child
    // of the grid but does not show yet.
    if (!pLines->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                                      kFinanceGridEditorId))
    {
        // Without a window the object is of no use and is freed here. The null then reaches both
        // the document column and GetLineEditor, so callers must expect null even after
        // SetupColumns.
        delete pLines;
        pLines = nullptr;
    }
    else
        pLines->SetDropDownSize(500, 250);
    m_pLineEditor = pLines;

    // A named local, because the row array only points at the text. MateCode exists in the detail
    // table and in InOutDtl, hence the table prefix.
    const CString strMateFull = CString(k.pszTable) + ".MateCode";
    const GridColumnRow head[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kGridRight, TRUE},
        {k.pszLinkField, "", k.pszLinkCaption, GridFieldString, 30, kGridLeft, TRUE},
        LookupColumn(k.pszDocField, k.pszDocCaption, kDefaultWidth, pLines),
        {"LastPayDate", "InOut.LastPayDate", "LastPayDate", GridFieldString, kDefaultWidth,
         kGridLeft},
        {"MateCode", strMateFull, "MateCode", GridFieldString, kDefaultWidth, kGridLeft, FALSE,
         TRUE},
        {"Name", "Mate.Name", "Name", GridFieldString, kDefaultWidth, kGridLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, kDefaultWidth, kGridLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kDefaultWidth, kGridLeft},
    };
    for (const GridColumnRow& c : head)
        AddField(c);
    // The field maps at the end count on three columns here, one for each of Custom1 to Custom3:
    // Unit is at position 7 and Lot at 11.
    AddMateCustomColumns(*this, kGridLeft);
    // The amounts are read from the document line (MoneyDtlLineSql); the
    // texts outlive the rows that point at them.
    const CString strQty = MoneyDtlLineSql("Qty");
    const CString strSubTotal = MoneyDtlLineSql("SubTotal");
    const CString strPayed = MoneyDtlLineSql("Payed");
    const CString strNotPayed = MoneyDtlLineSql("NotPayed");
    const GridColumnRow lines[] = {
        {"Lot", "", "Lot", GridFieldString, kDefaultWidth, kGridLeft, FALSE, TRUE},
        {"Qty", strQty, "Qty", GridFieldNumber, kDefaultWidth, kGridRight},
        {"Price", "InOutDtl.Price", "Price", GridFieldMoney, kDefaultWidth, kGridRight},
        {"SubTotal", strSubTotal, "SubTotal", GridFieldTotalMoney, kDefaultWidth, kGridRight},
        {"Payed", strPayed, k.pszPayedCaption, k.nMoneyType, kDefaultWidth, kGridRight},
        {"NotPayed", strNotPayed, k.pszNotPayedCaption, k.nMoneyType, kDefaultWidth, kGridRight},
        {"Amount", "", k.pszAmountCaption, k.nMoneyType, kDefaultWidth, kGridRight, FALSE, TRUE},
        {"DtlNotes", "", "DtlNotes", GridFieldNotes, kDefaultWidth, kGridLeft, FALSE, TRUE},
        MatePhotoColumn(kDefaultWidth),
    };
    for (const GridColumnRow& c : lines)
        AddField(c);

    // Price is left out, as a sum of unit prices means nothing. The others carry the sign of the
    // line, so a delivery of 100 and a return of 30 total 70.
    for (const char* pszTotal : {"Qty", "SubTotal", "Payed", "NotPayed", "Amount"})
        TotalFieldList.Add(pszTotal);
    // Picking a document line brings its material, lot and open amount.
    AddFieldMap(kFinanceGridEditorId, 3, 4);
    // The last number is a grid column counted from zero in the order of the AddField calls: 4 is
    // MateCode, 11 Lot and 17 Amount. Inserting or moving a column above means renumbering these
    // maps.
    AddFieldMap(kFinanceGridEditorId, 7, 11);
    AddFieldMap(kFinanceGridEditorId, 12, 17);
}

// ------------------------------------------------------ opening balances

IMPLEMENT_DYNAMIC(CInitDtlGrid, CCustomGrid)
IMPLEMENT_DYNCREATE(CRevInitDtlGrid, CInitDtlGrid)
IMPLEMENT_DYNCREATE(CPayInitDtlGrid, CInitDtlGrid)

CInitDtlGrid::CInitDtlGrid(const CInitDtlKind& kind) : m_pKind(&kind)
{
    SetTitle(TranslateText("Detail"));
}

CRevInitDtlGrid::CRevInitDtlGrid() : CInitDtlGrid(kRevInit) {}

CPayInitDtlGrid::CPayInitDtlGrid() : CInitDtlGrid(kPayInit) {}

// One body serves customers and suppliers; table, link field, partner field and combo all come
// from the kind.
void CInitDtlGrid::SetupColumns()
{
    const CInitDtlKind& k = *m_pKind;
    // For receivables this gives Select RevInitDtl.*, Cust.Name FROM (RevInitDtl LEFT JOIN Cust ON
    // RevInitDtl.CustCode = Cust.Code). A row whose partner is gone stays in the result with a
    // null name.
    SQLText.Format("Select %s.*, %s.Name FROM (%s LEFT JOIN %s ON %s.%s = %s.Code)", k.pszTable,
                   k.pszPartnerTable, k.pszTable, k.pszPartnerTable, k.pszTable, k.pszPartnerField,
                   k.pszPartnerTable);
    TableName = k.pszTable;
    OrderBy = "ID";
    UniqueField = 0;
    ParentFieldList.Add(k.pszLinkField);
    ParentFieldValues.Add("");
    KeyFieldList.Add(k.pszPartnerField);

    // The supplier combo belongs to the master-data module: it is found by
    // its class name.
    CDLLookupCombo* pPartner =
        CreateLookupEditor(k.pszPartnerCombo, this, kFinanceGridEditorId, 500, 250);
    // Null when the class name could not be resolved. The partner column is still added then, with
    // edit type 0 and no lookup.
    m_pPartnerEditor = pPartner;

    const CString strNameFull = CString(k.pszPartnerTable) + ".Name";
    const GridColumnRow columns[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kGridRight, TRUE},
        {k.pszLinkField, "", k.pszLinkCaption, GridFieldString, 30, kGridLeft, TRUE},
        {k.pszPartnerField, "", k.pszPartnerCaption, GridFieldString, kDefaultWidth, kGridLeft,
         FALSE, TRUE, pPartner ? GridEditLookup : 0, pPartner},
        {"Name", strNameFull, k.pszNameCaption, GridFieldString, kDefaultWidth, kGridLeft},
        {"Balance", "", "Balance", GridFieldTotalMoney, kDefaultWidth, kGridRight, FALSE, TRUE}};
    for (const GridColumnRow& c : columns)
        AddField(c);
    // Follows Balance as the last column, so the positions of the columns before it are the same
    // in both grids.
    if (k.bNotesColumn)
        AddField({.pszField = "DtlNotes",
                  .pszCaption = "Notes",
                  .nType = GridFieldNotes,
                  .nWidth = 2 * kDefaultWidth,
                  .nAlign = kGridLeft,
                  .nEditable = TRUE});
    TotalFieldList.Add("Balance");
}
