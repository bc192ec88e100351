// The bill-of-materials and batch grids of a material.
#include "modules/production/MaterialGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "common/db/SqlExec.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListColumns.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"

#include <charconv>

namespace
{

constexpr int kGridWidth = 75;
constexpr UINT kBomMateComboId = 211;
constexpr UINT kBomWPComboId = 213;

// The LEFT JOIN keeps a component in the bill even when its material record is missing. The
// material's custom texts get the aliases MateCustom1 to MateCustom3 because BOM has Custom1 to
// Custom3 of its own. Waste is a percentage on top of the quantity: price 10, Qty 2 and WasteRate
// 5 give 10*2*1.05 = 21.
constexpr const char* kBomQuery =
    "Select BOM.*, Mate.Name, Mate.Unit, Mate.Script, Mate.Price, Mate.Custom1 AS MateCustom1, "
    "Mate.Custom2 AS MateCustom2, Mate.Custom3 AS MateCustom3,  Mate.LastSuppCode, "
    "Mate.LastPurcPrice, Mate.LastPurcDate,  Mate.LastPurcPrice*BOM.Qty*(1+BOM.WasteRate/100) AS "
    "LastPurcSubTotal,  Mate.Price*BOM.Qty*(1+BOM.WasteRate/100) AS InFactSubTotal  FROM (BOM "
    "LEFT JOIN Mate ON BOM.MateCode = Mate.Code) ";

// These names must match the fields added in SetupColumns, since HideCostColumns finds the columns
// by name. A new column that shows a cost belongs here too, or a column command could reveal it.
constexpr const char* kCostColumns[] = {"Price", "InFactSubTotal", "LastPurcPrice",
                                        "LastPurcSubTotal"};

bool MayAddPrices()
{
    return HasAllowment(RightsByte::GoodsPrice, RightsBit::Read) != 0;
}

// A number typed in a sheet, read the same way whatever the user's locale
// ("1.5"); 0 when empty or not a number.
double ParseNumber(const CString& str)
{
    // from_chars skips no leading blanks, hence the trim. It reads as far as the text forms a
    // number and ignores the rest, so "1.5 kg" gives 1.5, while "abc" or a number too large for a
    // double gives 0. The decimal sign is the point.
    CString t = str;
    t.Trim();
    double d = 0;
    const char* p = t.GetString();
    if (std::from_chars(p, p + t.GetLength(), d).ec != std::errc()) return 0;
    return d;
}

// Codes keep the order in which they were collected, and repeats stay: A1 and B2 become "A1, B2".
CString Joined(const CStringArray& codes)
{
    CString str;
    for (int i = 0; i < codes.GetSize(); ++i)
        str += (i ? ", " : "") + codes[i];
    return str;
}

} // namespace

IMPLEMENT_DYNCREATE(CProdDtlGrid, CCustomGrid)
BEGIN_MESSAGE_MAP(CProdDtlGrid, CCustomGrid)
END_MESSAGE_MAP()

CProdDtlGrid::CProdDtlGrid()
{
    SetTitle(TranslateText("BOM"));
}

void CProdDtlGrid::SetupColumns()
{
    SQLText = kBomQuery;
    TableName = "BOM";
    OrderBy = "BOM.id";
    UniqueField = 0;
    ParentFieldList.Add("ProdCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("MateCode");

    // The right only decides whether the cost columns are hidden. They are added either way,
    // because the bill's total is summed over one of them.
    const int nCostHidden = MayAddPrices() ? 0 : 1;
    // An empty pszSql stands for a column of BOM itself; joined and computed columns pass their
    // full expression. The caption arrives already translated.
    auto add = [this](LPCTSTR pszField, const CString& strCaption, int nType, int nWidth,
                      LPCTSTR pszSql, int nHidden, int nEditable)
    {
        const bool bNumber = nType == GridFieldNumber || nType == GridFieldDouble ||
                             nType == GridFieldMoney || nType == GridFieldTotalMoney;
        AddField({.pszField = pszField,
                  .pszFullName = pszSql,
                  .nType = nType,
                  .nWidth = nWidth,
                  .nAlign = bNumber ? 1 : 0,
                  .nHidden = nHidden,
                  .nEditable = nEditable},
                 strCaption);
    };
    add("ID", TranslateText("ID"), GridFieldNumber, 30, "", 1, 0);
    add("ProdCode", TranslateText("ProdCode"), GridFieldString, 30, "", 1, 0);
    CWnd* pWP = MakeEditor("CWorkProcedureCombo", kBomWPComboId);
    // The cast gives null when no lookup could be made, and the column is then added without a
    // drop-down size.
    if (auto* pCombo = dynamic_cast<CDLLookupCombo*>(pWP)) pCombo->SetDropDownSize(500, 250);
    AddField(LookupColumn("WP", "WP", kGridWidth, pWP));
    AddField(LookupColumn("MateCode", "MateCode", kGridWidth,
                          MakeEditor("CMateCombo", kBomMateComboId)));
    add("Name", TranslateText("Material Name"), GridFieldString, kGridWidth, "Mate.Name", 0, 0);
    add("Script", TranslateText("Script"), GridFieldString, kGridWidth, "Mate.Script", 0, 0);
    add("Unit", TranslateText("Unit"), GridFieldString, kGridWidth, "Mate.Unit", 0, 0);
    for (int n = 0; n < 3; ++n)
    {
        // n counts from 0 and the field names from 1, so n = 0 gives MateCustom1, read from
        // Mate.Custom1.
        const CString strN(static_cast<char>('1' + n));
        add("MateCustom" + strN, TranslateText(GetCustomLabels("Mate", 2, n)), GridFieldString,
            kGridWidth, "Mate.Custom" + strN, 0, 0);
    }
    add("Qty", TranslateText("UnitQty"), GridFieldNumber, kGridWidth, "", 0, 1);
    add("WasteRate", TranslateText("WasteRate(%)"), GridFieldDouble, kGridWidth, "", 0, 1);
    add("Notes", TranslateText("Description"), GridFieldNotes, kGridWidth, "", 0, 1);
    // These are the bill line's own custom texts, editable, unlike the material's above. They
    // start at width 1, not hidden.
    for (int n = 0; n < 3; ++n)
        add("Custom" + CString(static_cast<char>('1' + n)),
            TranslateText(GetCustomLabels("Bom", 0, n)), GridFieldString, 1, "", 0, 1);
    add("LastSuppCode", TranslateText("Supp"), GridFieldString, kGridWidth, "Mate.LastSuppCode", 0,
        0);
    AddField(MatePhotoColumn(kGridWidth));
    add("Price", TranslateText("Cost Price"), GridFieldMoney, kGridWidth, "Mate.Price", nCostHidden,
        0);
    // This repeats the expression behind InFactSubTotal in kBomQuery. Change both together, as
    // with LastPurcSubTotal below.
    add("InFactSubTotal", TranslateText("Cost SubTotal"), GridFieldTotalMoney, kGridWidth,
        "Mate.Price*BOM.Qty*(1+BOM.WasteRate/100)", nCostHidden, 0);
    add("LastPurcPrice", TranslateText("LastPurcPrice"), GridFieldMoney, kGridWidth,
        "Mate.LastPurcPrice", nCostHidden, 0);
    add("LastPurcSubTotal", TranslateText("LastPurcSubTotal"), GridFieldTotalMoney, kGridWidth,
        "Mate.LastPurcPrice*BOM.Qty*(1+BOM.WasteRate/100)", nCostHidden, 0);
    TotalFieldList.Add("InFactSubTotal");
    SetReadOnly(FALSE);
}

void CProdDtlGrid::HideCostColumns()
{
    // With the right nothing is touched, so a cost column the user has hidden stays hidden. This
    // method hides columns and never shows one.
    if (MayAddPrices()) return;
    for (const char* pszField : kCostColumns)
    {
        const int nCol = GetFieldIndex(pszField);
        if (nCol >= 0) m_fields[nCol].IsHidden = 1;
    }
}

void CProdDtlGrid::OnDesignReloaded()
{
    HideCostColumns();
}

// The material is handled first, then the supplier. A refusal or failure is only noted in a list,
// so it stops neither the supplier step nor the rows that follow. A row without a material code is
// left at once, its supplier included.
void CProdDtlGrid::OnPrepareImportedRow(int nRow)
{
    CWaitCursor wait;
    const CString strCode = GetCellTextByName(nRow, "MateCode").Trim();
    if (strCode.IsEmpty()) return;
    const CString strSupp = GetCellTextByName(nRow, "LastSuppCode").Trim();

    // The answer has three cases: 0 means missing, a negative value means the lookup itself
    // failed, and anything else means the material exists and is left as it is. Only a certain 0
    // leads to an insert.
    const int nMateExists = RecordExists("Mate", "Code", strCode);
    if (nMateExists == 0)
    {
        if (!HasAllowment(RightsByte::Material, RightsBit::Add))
            m_notAllowed.Add(strCode);
        else
        {
            // The values below must follow this column list exactly: code, three texts, type,
            // three custom texts, supplier, two prices. An empty price cell is stored as 0.
            CString strSql = "INSERT INTO Mate(Code,Name,Script,Unit,TypeCode,Custom1,Custom2,"
                             "Custom3,LastSuppCode,Price,LastPurcPrice) VALUES(" +
                             SqlQuote(strCode) + ",";
            for (const char* pszCell : {"Name", "Script", "Unit"})
                strSql += SqlQuote(GetCellTextByName(nRow, pszCell)) + ",";
            strSql += SqlQuote("0") + ",";
            for (const char* pszCell : {"MateCustom1", "MateCustom2", "MateCustom3"})
                strSql += SqlQuote(GetCellTextByName(nRow, pszCell)) + ",";
            strSql += SqlQuote(strSupp) + "," +
                      SqlNumber(ParseNumber(GetCellTextByName(nRow, "Price"))) + "," +
                      SqlNumber(ParseNumber(GetCellTextByName(nRow, "LastPurcPrice"))) + ")";
            if (!ExecuteSQL(strSql)) m_failed.Add(strCode);
        }
    }
    else if (nMateExists < 0)
        m_failed.Add(strCode);

    if (strSupp.IsEmpty()) return;
    const int nSuppExists = RecordExists("Supp", "Code", strSupp);
    if (nSuppExists == 0)
    {
        // The right is asked only for a missing supplier, so known ones import without it. The
        // sheet gives no supplier name, so the code serves as the name too.
        if (!HasAllowment(RightsByte::Supplier, RightsBit::Add))
            m_notAllowed.Add(strSupp);
        else if (!ExecuteSQL("INSERT INTO Supp(Code,Name,TypeCode) VALUES(" + SqlQuote(strSupp) +
                             "," + SqlQuote(strSupp) + "," + SqlQuote("0") + ")"))
            m_failed.Add(strSupp);
    }
    else if (nSuppExists < 0)
        m_failed.Add(strSupp);
}

void CProdDtlGrid::OnImportFinished()
{
    CString strText;
    if (m_notAllowed.GetSize() > 0)
    {
        CString str;
        str.Format(TranslateText("You have no right to add these materials or suppliers: %s"),
                   Joined(m_notAllowed).GetString());
        strText += str;
    }
    if (m_failed.GetSize() > 0)
    {
        CString str;
        str.Format(TranslateText("These materials or suppliers could not be added: %s"),
                   Joined(m_failed).GetString());
        // The line break is added only when the first sentence is there as well.
        strText += (strText.IsEmpty() ? "" : "\n") + str;
    }
    // Both lists are emptied so that the next import does not report these codes again.
    m_notAllowed.RemoveAll();
    m_failed.RemoveAll();
    if (!strText.IsEmpty()) AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

IMPLEMENT_DYNCREATE(CProdLotGrid, CDLDBGrid)

CProdLotGrid::CProdLotGrid()
{
    SetTitle(TranslateText("Lot List"));
}

void CProdLotGrid::SetupColumns()
{
    SQLText = "Select MateLot.* From MateLot";
    TableName = "MateLot";
    OrderBy = "ID";
    UniqueField = 0;
    ParentFieldList.Add("MateCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("Lot");
    static const ListColumnSpec kLot[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1},
        {"MateCode", "", "MateCode", GridFieldString, kGridWidth, 0, 1},
        {"Lot", "", "Lot", GridFieldString, kGridWidth, 0, 0, 1}};
    AddListColumns(*this, kLot);
    // Without the right these columns are not added at all, unlike the bill's hidden ones; no
    // total here depends on them.
    if (MayAddPrices())
    {
        static const ListColumnSpec kPrices[] = {
            {"Price", "", "Stock Price", GridFieldMoney, kGridWidth, 1},
            {"Total", "", "Stock Total", GridFieldTotalMoney, kGridWidth, 1}};
        AddListColumns(*this, kPrices);
    }
    // Added after the prices, so it comes last with or without them.
    AddField({.pszField = "Notes",
              .pszCaption = "Notes",
              .nType = GridFieldNotes,
              .nWidth = kGridWidth,
              .nEditable = 1});
    SetReadOnly(FALSE);
}
