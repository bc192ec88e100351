#include "modules/sales/SaleCombos.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/DLTreeListWnd.h"
#include "modules/sales/SaleDlg.h"
#include "platform/data/SqlQuote.h"

#include <iterator>

IMPLEMENT_SERIAL(CSaleCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CSaleReturnCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CSampleSaleCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CSaleDtlCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CSaleRetDtlCombo, CDLLookupCombo, 1)

namespace
{
constexpr int kSaleLookupWidth = 75;

struct SaleLookupColumn
{
    const char* pszField;
    const char* pszFull;
    const char* pszCaption;
    int nType;
};

// The open lines of checked sale pages, one row each; formatted with the
// checked state.
constexpr const char* kSaleOpenLinesSql =
    "Select Sale.*,SaleDtl.MateCode,SaleDtl.Qty,SaleDtl.PostedQty,(SaleDtl.Qty-SaleDtl.PostedQty) "
    "AS NotPosted,Mate.Name,Mate.Script,Mate.Unit, Cust.Name As CustName FROM ((Sale Left Join "
    "Cust On Sale.CustCode=Cust.Code) LEFT JOIN SaleDtl ON Sale.Code=SaleDtl.SaleCode) LEFT JOIN "
    "Mate ON SaleDtl.MateCode=Mate.Code  WHERE ( Sale.Checked=%d AND "
    "(SaleDtl.Qty-SaleDtl.PostedQty)>0 ) ";

constexpr SaleLookupColumn kSaleOpenLineColumns[] = {
    {"Code", "", "PageCode", GridFieldString},
    {"CustCode", "", "CustCode", GridFieldString},
    {"CustName", "Cust.Name", "CustName", GridFieldString},
    {"Total", "", "SubTotal", GridFieldNumber},
    {"MateCode", "SaleDtl.MateCode", "MateCode", GridFieldString},
    {"Name", "Mate.Name", "MateName", GridFieldString},
    {"Script", "Mate.Script", "Script", GridFieldString},
    {"Unit", "Mate.Unit", "Unit", GridFieldString},
    {"Qty", "SaleDtl.Qty", "Qty", GridFieldNumber},
    {"PostedQty", "SaleDtl.PostedQty", "PostedQty", GridFieldNumber},
    {"NotPosted", "(SaleDtl.Qty-SaleDtl.PostedQty)", "NotPosted", GridFieldNumber},
};

// The lines of one sale order; the return's lines are the first five.
constexpr SaleLookupColumn kSaleLineColumns[] = {
    {"MateCode", "", "MateCode", GridFieldString},
    {"Name", "Mate.Name", "MateName", GridFieldString},
    {"Script", "Mate.Script", "Script", GridFieldString},
    {"Unit", "Mate.Unit", "Unit", GridFieldString},
    {"Qty", "", "Qty", GridFieldNumber},
    {"PostedQty", "SaleDtl.PostedQty", "PostedQty", GridFieldNumber},
    {"NotPosted", "(SaleDtl.Qty-SaleDtl.PostedQty)", "NotPosted", GridFieldNumber},
};
constexpr size_t kSaleRetLineColumnCount = 5;

// Number columns are right-aligned; no cell of a drop-down is edited.
void AddSaleLookupColumn(CDLDBGrid& grid, const SaleLookupColumn& c)
{
    const int nAlign = c.nType == GridFieldNumber ? 1 : 0;
    grid.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, kSaleLookupWidth, nAlign,
                  c.pszFull, 0, 0, 0, nullptr, "");
}

// A drop-down with its own grid, Add and Edit disabled.
CDLTreeListWnd* NewSaleDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    return pWnd;
}

// The open lines of checked sale pages of one type code; the code column
// is the key and the text shown.
CDLTreeListWnd* SaleOpenLinesDropDown(LPCTSTR pszTitle, int nTypeCode, const CRuntimeClass* pEditor)
{
    CDLTreeListWnd* pWnd = NewSaleDropDown();
    CDLDBGrid& grid = *pWnd->GetListGrid();
    grid.SetTitle(pszTitle);
    CString strSql;
    strSql.Format(kSaleOpenLinesSql, 1);
    grid.SQLText = strSql;
    grid.TableName = "Sale";
    pWnd->m_sTypeField = "Sale.TypeCode";
    pWnd->AddTypeCode(nTypeCode, FALSE);
    grid.EditorClass = pEditor;
    for (const SaleLookupColumn& c : kSaleOpenLineColumns)
        AddSaleLookupColumn(grid, c);
    grid.AddKeyField(0);
    grid.NameColumn = 0;
    return pWnd;
}

// The lines of one sale page, none until the owner names the page.
void SetupSaleLineList(CDLLookupCombo& combo, LPCTSTR pszTitle, LPCTSTR pszSql,
                   const CRuntimeClass* pEditor, size_t nColumns)
{
    combo.SetListTitle(pszTitle);
    combo.SetListTable("SaleDtl");
    combo.SetListSQL(pszSql);
    combo.SetListCondition(" SaleCode='' ");
    combo.SetEditViewClass(const_cast<CRuntimeClass*>(pEditor));
    if (CDLDBGrid* pGrid = combo.GetListGrid())
        for (size_t n = 0; n < nColumns; ++n)
            AddSaleLookupColumn(*pGrid, kSaleLineColumns[n]);
    combo.AddListKeyField(0);
    combo.SetListGridOption(0);
}
} // namespace

CDLTreeListWnd* CSaleCombo::CreateDropDown()
{
    return SaleOpenLinesDropDown("Sale Order List", 1, RUNTIME_CLASS(CSaleDlg));
}

CDLTreeListWnd* CSaleReturnCombo::CreateDropDown()
{
    return SaleOpenLinesDropDown("Sale Return List", 2, RUNTIME_CLASS(CSaleReturnDlg));
}

CDLTreeListWnd* CSampleSaleCombo::CreateDropDown()
{
    return SaleOpenLinesDropDown("SampleSale List", 3, nullptr);
}

CDLTreeListWnd* CSaleDtlCombo::CreateDropDown()
{
    return NewSaleDropDown();
}

void CSaleDtlCombo::SetupDropDown()
{
    SetupSaleLineList(*this, "Sale Order Dtl",
                  "Select SaleDtl.*, Mate.Name, Mate.Script, Mate.Unit,  "
                  "(SaleDtl.Qty-SaleDtl.PostedQty) As NotPosted  From (SaleDtl Left Join Mate On "
                  "SaleDtl.MateCode=Mate.Code) ",
                  RUNTIME_CLASS(CSaleDlg), std::size(kSaleLineColumns));
}

void CSaleDtlCombo::SetSaleCode(const CString& strSaleCode)
{
    SetListCondition(" SaleCode=" + SqlQuote(strSaleCode) + " ");
}

CDLTreeListWnd* CSaleRetDtlCombo::CreateDropDown()
{
    return NewSaleDropDown();
}

void CSaleRetDtlCombo::SetupDropDown()
{
    SetupSaleLineList(*this, "Sale Return Dtl",
                  "Select SaleDtl.*, Mate.Name, Mate.Script, Mate.Unit  From (SaleDtl Left Join "
                  "Mate On SaleDtl.MateCode=Mate.Code) ",
                  RUNTIME_CLASS(CSaleReturnDlg), kSaleRetLineColumnCount);
}
