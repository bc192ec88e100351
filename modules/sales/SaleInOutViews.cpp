#include "modules/sales/SaleInOutViews.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"
#include "lists/ListColumns.h"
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
    const ListColumnSpec columns[] = {{"Checked", "", "CurState", GridField3State, 30},
                                      {"Code", "", "PageCode", GridFieldString, 75},
                                      {"InOutDate", "", "Date", GridFieldDate, 75},
                                      {"OutStock", "", "Out Stock", GridFieldString, 75},
                                      {"CustName", "Cust.Name", "CustName", GridFieldString, 75},
                                      {"PageCode", "", "Relate Sale Order", GridFieldString, 75},
                                      {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddListColumns(*m_pGrid, columns);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CSaleOutView::InitPageType()
{
    return FilterPageKind(*this, "Sale Out List", 2, RUNTIME_CLASS(CSaleOutDlg));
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
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30},
        {"PageCode", "", "Relate Sale Return", GridFieldString, 75},
        {"Code", "", "PageCode", GridFieldString, 75},
        {"InOutDate", "", "Date", GridFieldDate, 75},
        {"DesStockName", "StockWorkroom1.Name", "In Stock", GridFieldString, 75},
        {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddListColumns(*m_pGrid, columns);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CSaleRetIn::InitPageType()
{
    return FilterPageKind(*this, "Sale Return In List", 32, RUNTIME_CLASS(CSaleRetInDlg));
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
    const ListColumnSpec columns[] = {{"Checked", "", "CurState", GridField3State, 30},
                                      {"Code", "", "PageCode", GridFieldString, 75},
                                      {"InOutDate", "", "Date", GridFieldDate, 75},
                                      {"OutStock", "", "Out Stock", GridFieldString, 75},
                                      {"Total", "", "TotalAmount", GridFieldTotalMoney, 75},
                                      {"CustName", "Cust.Name", "CustName", GridFieldString, 75},
                                      {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddListColumns(*m_pGrid, columns);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CSaleQuickView::InitPageType()
{
    return FilterPageKind(*this, "Sale Quick List", 4096, RUNTIME_CLASS(CSaleQuickDlg));
}
