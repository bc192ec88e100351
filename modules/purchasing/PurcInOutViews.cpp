#include "modules/purchasing/PurcInOutViews.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "modules/purchasing/PurcInOutDlgs.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/QuickCheck.h"

namespace
{

// The pages with their supplier's name and their stocks' names.
constexpr const char* kSupplierPagesSql =
    "Select InOut.*, Supp.Name AS SuppName, StockWorkroom.Name As SourceStockName, "
    "StockWorkroom1.Name As DesStockName  from ((InOut Left Join StockWorkroom On "
    "InOut.OutStock=StockWorkroom.Code) LEFT JOIN Supp ON InOut.SuppCode=Supp.Code )  Left Join "
    "StockWorkroom As StockWorkroom1 On InOut.InStock=StockWorkroom1.Code";

} // namespace

// ---------------------------------------------------------- the receipts

IMPLEMENT_DYNCREATE(CPurcInView, CBasicInOutView)

CPurcInView::CPurcInView()
{
    SetAllowmentNo(24);
}

int CPurcInView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckPurcIn(lpszTable, strCode, nFlag);
}

void CPurcInView::SetupList()
{
    CBasicInOutView::SetupList();
    m_pGrid->SQLText = kSupplierPagesSql;
    // In Stock shows the stock's code and sorts and filters by its name.
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30},
        {"Code", "", "PageCode", GridFieldString, 75},
        {"InOutDate", "", "Date", GridFieldDate, 75},
        {"InStock", "Stockworkroom1.Name", "In Stock", GridFieldString, 75},
        {"PageCode", "", "Relate Purchase Order", GridFieldString, 75},
        {"SuppName", "Supp.Name", "SuppName", GridFieldString, 75},
        {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddListColumns(*m_pGrid, columns);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CPurcInView::InitPageType()
{
    return FilterPageKind(*this, "Purchase In List", 1, RUNTIME_CLASS(CPurcInDlg));
}

// ------------------------------------------------------ the returns out

IMPLEMENT_DYNCREATE(CPurcRetOut, CBasicInOutView)

CPurcRetOut::CPurcRetOut()
{
    SetAllowmentNo(32);
}

int CPurcRetOut::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckPurcRetOut(lpszTable, strCode, nFlag);
}

void CPurcRetOut::SetupList()
{
    CBasicInOutView::SetupList();
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30},
        {"PageCode", "", "Relate Purchase Return", GridFieldString, 75},
        {"Code", "", "PageCode", GridFieldString, 75},
        {"InOutDate", "", "Date", GridFieldDate, 75},
        {"OutStock", "", "Out Stock", GridFieldString, 75},
        {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddListColumns(*m_pGrid, columns);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CPurcRetOut::InitPageType()
{
    return FilterPageKind(*this, "Purchase Return Out List", 64, RUNTIME_CLASS(CPurcRetOutDlg));
}

// --------------------------------------------------- the quick purchases

IMPLEMENT_DYNCREATE(CPurcQuickView, CBasicInOutView)

CPurcQuickView::CPurcQuickView()
{
    SetAllowmentNo(43);
}

int CPurcQuickView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckPurcQuick(lpszTable, strCode, nFlag);
}

void CPurcQuickView::SetupList()
{
    CBasicInOutView::SetupList();
    m_pGrid->SQLText = kSupplierPagesSql;
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30},
        {"Code", "", "PageCode", GridFieldString, 75},
        {"InOutDate", "", "Date", GridFieldDate, 75},
        {"DesStockName", "Stockworkroom1.Name", "In Stock", GridFieldString, 75},
        {"Total", "", "TotalAmount", GridFieldTotalMoney, 75},
        {"SuppName", "Supp.Name", "SuppName", GridFieldString, 75},
        {"Notes", "", "Notes", GridFieldNotes, 75}};
    AddListColumns(*m_pGrid, columns);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CPurcQuickView::InitPageType()
{
    return FilterPageKind(*this, "Purc Quick List", 8192, RUNTIME_CLASS(CPurcQuickDlg));
}
