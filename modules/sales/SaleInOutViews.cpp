#include "modules/sales/SaleInOutViews.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"
#include "modules/sales/SaleInOutDlgs.h"
#include "posting/QuickCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"

namespace
{

// The pages with their customer's name and their stocks' names.
constexpr const char* kSaleStockPagesSql =
    "Select InOut.*, Cust.Name AS CustName, StockWorkroom.Name As SourceStockName, "
    "StockWorkroom1.Name As DesStockName  from ((InOut Left Join StockWorkroom On "
    "InOut.OutStock=StockWorkroom.Code) LEFT JOIN Cust ON InOut.CustCode=Cust.Code )  Left Join "
    "StockWorkroom As StockWorkroom1 On InOut.InStock=StockWorkroom1.Code";

struct SaleStockListColumn
{
    const char* pszField;
    const char* pszFullName;
    const char* pszCaption;
    int nType;
    int nWidth;
};

template <size_t N>
void AddSaleStockListColumns(CDLDBGrid& g, const SaleStockListColumn (&columns)[N])
{
    for (const SaleStockListColumn& c : columns)
        g.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, c.nWidth, 0, c.pszFullName, 0,
                   0, 0, nullptr, "");
    g.AddKeyField(g.GetFieldIndex("Code"));
}

// The kind's filter and title; the editor it opens.
const CRuntimeClass* FilterSaleStockKind(CDLTreeListView& v, LPCTSTR pszTitle, int nTypeCode,
                                    const CRuntimeClass* pEditor)
{
    v.m_pGrid->SetTitle(pszTitle);
    v.m_sTypeField = "TypeCode";
    v.SetTypeValue(nTypeCode, FALSE);
    return pEditor;
}

} // namespace

// --------------------------------------------------------- the deliveries

IMPLEMENT_DYNCREATE(CSaleOutView, CBasicInOutView)

CSaleOutView::CSaleOutView()
{
    SetAllowmentNo(25);
}

int CSaleOutView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckSaleOut(lpszTable, strCode, nFlag);
}

void CSaleOutView::SetupList()
{
    CBasicInOutView::SetupList();
    m_pGrid->SQLText = kSaleStockPagesSql;
    const SaleStockListColumn columns[] = {{"Checked", "", "CurState", GridField3State, 30},
                                      {"Code", "", "PageCode", GridFieldString, 75},
                                      {"InOutDate", "", "Date", GridFieldDate, 75},
                                      {"OutStock", "", "Out Stock", GridFieldString, 75},
                                      {"CustName", "Cust.Name", "CustName", GridFieldString, 75},
                                      {"PageCode", "", "Relate Sale Order", GridFieldString, 75},
                                      {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddSaleStockListColumns(*m_pGrid, columns);
}

const CRuntimeClass* CSaleOutView::InitPageType()
{
    return FilterSaleStockKind(*this, "Sale Out List", 2, RUNTIME_CLASS(CSaleOutDlg));
}

// --------------------------------------------------- the returns into stock

IMPLEMENT_DYNCREATE(CSaleRetIn, CBasicInOutView)

CSaleRetIn::CSaleRetIn()
{
    SetAllowmentNo(31);
}

int CSaleRetIn::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckSaleRetIn(lpszTable, strCode, nFlag);
}

void CSaleRetIn::SetupList()
{
    CBasicInOutView::SetupList();
    const SaleStockListColumn columns[] = {
        {"Checked", "", "CurState", GridField3State, 30},
        {"PageCode", "", "Relate Sale Return", GridFieldString, 75},
        {"Code", "", "PageCode", GridFieldString, 75},
        {"InOutDate", "", "Date", GridFieldDate, 75},
        {"DesStockName", "StockWorkroom1.Name", "In Stock", GridFieldString, 75},
        {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddSaleStockListColumns(*m_pGrid, columns);
}

const CRuntimeClass* CSaleRetIn::InitPageType()
{
    return FilterSaleStockKind(*this, "Sale Return In List", 32, RUNTIME_CLASS(CSaleRetInDlg));
}

// ------------------------------------------------------- the quick sales

IMPLEMENT_DYNCREATE(CSaleQuickView, CBasicInOutView)

CSaleQuickView::CSaleQuickView()
{
    SetAllowmentNo(42);
}

int CSaleQuickView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckSaleQuick(lpszTable, strCode, nFlag);
}

void CSaleQuickView::SetupList()
{
    CBasicInOutView::SetupList();
    m_pGrid->SQLText = kSaleStockPagesSql;
    const SaleStockListColumn columns[] = {{"Checked", "", "CurState", GridField3State, 30},
                                      {"Code", "", "PageCode", GridFieldString, 75},
                                      {"InOutDate", "", "Date", GridFieldDate, 75},
                                      {"OutStock", "", "Out Stock", GridFieldString, 75},
                                      {"Total", "", "TotalAmount", GridFieldTotalMoney, 75},
                                      {"CustName", "Cust.Name", "CustName", GridFieldString, 75},
                                      {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddSaleStockListColumns(*m_pGrid, columns);
}

const CRuntimeClass* CSaleQuickView::InitPageType()
{
    return FilterSaleStockKind(*this, "Sale Quick List", 4096, RUNTIME_CLASS(CSaleQuickDlg));
}
