/*
 * Builds the drop-down lists from which sale pages and their lines are picked, using one shared
 * routine for each sort. The page lookups get a finished drop-down from CreateDropDown: one query
 * over open lines, narrowed by a type code. The line lookups return a bare drop-down from
 * CreateDropDown and fill it in SetupDropDown through the combo's own list setters, with a
 * condition that is replaced later. Both sorts refer to columns by position, so the order of the
 * column tables matters as much as their content.
 */
#include "modules/sales/SaleCombos.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/DLTreeListWnd.h"
#include "lists/ListColumns.h"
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

// The open lines of checked and finished sale pages (the states a
// delivery's or return's check accepts), one row each; formatted with the
// two states.
constexpr const char* kSaleOpenLinesSql =
    "Select Sale.*,SaleDtl.MateCode,SaleDtl.Qty,SaleDtl.PostedQty,(SaleDtl.Qty-SaleDtl.PostedQty) "
    "AS NotPosted,Mate.Name,Mate.Script,Mate.Unit, Cust.Name As CustName FROM ((Sale Left Join "
    "Cust On Sale.CustCode=Cust.Code) LEFT JOIN SaleDtl ON Sale.Code=SaleDtl.SaleCode) LEFT JOIN "
    "Mate ON SaleDtl.MateCode=Mate.Code  WHERE ( (Sale.Checked=%d OR Sale.Checked=%d) AND "
    "(SaleDtl.Qty-SaleDtl.PostedQty)>0 ) ";

// The second text names the source where a field comes from another table or is computed: CustName
// is Cust.Name, NotPosted is the difference of two quantities. Code has to stay first, because the
// drop-down takes column 0 as its key and as its name.
constexpr ListColumnSpec kSaleOpenLineColumns[] = {
    {"Code", "", "PageCode", GridFieldString, kSaleLookupWidth},
    {"CustCode", "", "CustCode", GridFieldString, kSaleLookupWidth},
    {"CustName", "Cust.Name", "CustName", GridFieldString, kSaleLookupWidth},
    {"Total", "", "SubTotal", GridFieldNumber, kSaleLookupWidth, 1},
    {"MateCode", "SaleDtl.MateCode", "MateCode", GridFieldString, kSaleLookupWidth},
    {"Name", "Mate.Name", "MateName", GridFieldString, kSaleLookupWidth},
    {"Script", "Mate.Script", "Script", GridFieldString, kSaleLookupWidth},
    {"Unit", "Mate.Unit", "Unit", GridFieldString, kSaleLookupWidth},
    {"Qty", "SaleDtl.Qty", "Qty", GridFieldNumber, kSaleLookupWidth, 1},
    {"PostedQty", "SaleDtl.PostedQty", "PostedQty", GridFieldNumber, kSaleLookupWidth, 1},
    {"NotPosted", "(SaleDtl.Qty-SaleDtl.PostedQty)", "NotPosted", GridFieldNumber, kSaleLookupWidth,
     1},
};

// The lines of one sale order; the return's lines are the first five.
constexpr ListColumnSpec kSaleLineColumns[] = {
    {"MateCode", "", "MateCode", GridFieldString, kSaleLookupWidth},
    {"Name", "Mate.Name", "MateName", GridFieldString, kSaleLookupWidth},
    {"Script", "Mate.Script", "Script", GridFieldString, kSaleLookupWidth},
    {"Unit", "Mate.Unit", "Unit", GridFieldString, kSaleLookupWidth},
    {"Qty", "", "Qty", GridFieldNumber, kSaleLookupWidth, 1},
    {"PostedQty", "SaleDtl.PostedQty", "PostedQty", GridFieldNumber, kSaleLookupWidth, 1},
    {"NotPosted", "(SaleDtl.Qty-SaleDtl.PostedQty)", "NotPosted", GridFieldNumber, kSaleLookupWidth,
     1},
};
// Counts from the front of kSaleLineColumns, so the return shows MateCode to Qty. Its query
// selects no NotPosted, and a count of 7 would ask for that missing field. A column inserted
// before Qty shifts this count and also CSaleDtlCombo::kNotPostedColumn, which is the place of
// NotPosted, 6.
constexpr size_t kSaleRetLineColumnCount = 5;

// A drop-down with its own grid, Add and Edit disabled.
CDLTreeListWnd* NewSaleDropDown()
{
    // Nothing here keeps or deletes the window; the pointer passes through CreateDropDown to its
    // caller.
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
    // A line of 10 with 4 posted is listed with NotPosted 6 and drops out once all 10 are posted.
    // A page with three open lines appears three times, and a page without lines joins to nulls
    // and fails the comparison. The text is a format string, so a percent sign added to it, as in
    // a LIKE pattern, must be doubled.
    strSql.Format(kSaleOpenLinesSql, 1, 2);
    grid.SQLText = strSql;
    grid.TableName = "Sale";
    pWnd->m_sTypeField = "Sale.TypeCode";
    // The query itself names no type. This call narrows the list to one page kind, which lets the
    // same text serve types 1, 2 and 3.
    pWnd->AddTypeCode(nTypeCode, FALSE);
    grid.EditorClass = pEditor;
    AddListColumns(grid, kSaleOpenLineColumns);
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
    // Takes the first nColumns entries of the table, so the count must not exceed its seven.
    // Without a list grid the columns are skipped and the remaining settings still apply.
    if (CDLDBGrid* pGrid = combo.GetListGrid())
        for (size_t n = 0; n < nColumns; ++n)
            pGrid->AddField(kSaleLineColumns[n]);
    // Index 0 is MateCode, the first column added above, so the key of a picked line is its
    // material and not its order.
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
    // All seven columns are used here, so the query has to supply the NotPosted alias that the
    // last one reads.
    SetupSaleLineList(*this, "Sale Order Dtl",
                  "Select SaleDtl.*, Mate.Name, Mate.Script, Mate.Unit,  "
                  "(SaleDtl.Qty-SaleDtl.PostedQty) As NotPosted  From (SaleDtl Left Join Mate On "
                  "SaleDtl.MateCode=Mate.Code) ",
                  RUNTIME_CLASS(CSaleDlg), std::size(kSaleLineColumns));
}

void CSaleDtlCombo::SetSaleCode(const CString& strSaleCode)
{
    // For the code S01 the condition reads SaleCode='S01', with a space on either side to keep it
    // apart from the text it is joined to.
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
