// The stock page lists.
#include "modules/stock/StockPageViews.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "modules/stock/StockPageDlgs.h"
#include "posting/GoodBadCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/StockTransferCheck.h"

namespace
{

constexpr int kCentred = 2;
constexpr int kLeft = 0;
constexpr int kRight = 1;

// The columns of the lists of the kinds with one stock: state, code, date,
// the stock's name under its caption, notes.
void AddOneStockColumns(CDLDBGrid& g, const char* pszStockCaption, int nAlign)
{
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30, nAlign == kLeft ? kLeft : kCentred},
        {"Code", "", "PageCode", GridFieldString, 75, kLeft},
        {"InOutDate", "", "Date", GridFieldDate, 75, nAlign == kLeft ? kLeft : kCentred},
        {"DesStockName", "StockWorkroom1.Name", pszStockCaption, GridFieldString, 75, kLeft},
        {"Notes", "", "Notes", GridFieldNotes, 75, kLeft}};
    AddListColumns(g, columns);
}

} // namespace

// ------------------------------------------------------------- exchange

IMPLEMENT_DYNCREATE(CInOutView, CBasicInOutView)

CInOutView::CInOutView()
{
    SetAllowmentNo(26);
}

int CInOutView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckInOut(lpszTable, strCode, nFlag);
}

void CInOutView::SetupList()
{
    CBasicInOutView::SetupList();
    CDLDBGrid& g = *m_pGrid;
    const ListColumnSpec columns[] = {{"Checked", "", "CurState", GridField3State, 30, kCentred},
                                      {"Code", "", "PageCode", GridFieldString, 75, kLeft},
                                      {"InOutDate", "", "Date", GridFieldDate, 75, kCentred},
                                      {"OutStock", "", "Out Stock", GridFieldString, 75, kLeft},
                                      {"InStock", "", "In Stock", GridFieldString, 75, kLeft},
                                      {"Notes", "", "Notes", GridFieldNotes, 75, kLeft},
                                      {"CreateDate", "", "CreateDate", GridFieldDate, 75, kLeft}};
    AddListColumns(g, columns);
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CInOutView::InitPageType()
{
    return FilterPageKind(*this, "Exchange List", 4, RUNTIME_CLASS(CInOutDlg));
}

// ---------------------------------------------------------- stock check

IMPLEMENT_DYNCREATE(CStockCheckView, CBasicInOutView)

CStockCheckView::CStockCheckView()
{
    SetAllowmentNo(27);
}

int CStockCheckView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckStockCheck(lpszTable, strCode, nFlag);
}

void CStockCheckView::SetupList()
{
    CBasicInOutView::SetupList();
    AddOneStockColumns(*m_pGrid, "Stock For Check", kLeft);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CStockCheckView::InitPageType()
{
    return FilterPageKind(*this, "Stock Check List", 8, RUNTIME_CLASS(CStockCheckDlg));
}

// -------------------------------------------------------- opening stock

IMPLEMENT_DYNCREATE(CStockInitView, CBasicInOutView)

CStockInitView::CStockInitView()
{
    SetAllowmentNo(2);
}

int CStockInitView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckStockInit(lpszTable, strCode, nFlag);
}

void CStockInitView::SetupList()
{
    CBasicInOutView::SetupList();
    AddOneStockColumns(*m_pGrid, "Stock", kLeft);
    m_pGrid->AddKeyField(m_pGrid->GetFieldIndex("Code"));
}

const CRuntimeClass* CStockInitView::InitPageType()
{
    return FilterPageKind(*this, "OnHand Initial List", 2048, RUNTIME_CLASS(CStockInitDlg));
}

// ---------------------------------------------------- good/bad exchange

IMPLEMENT_DYNCREATE(CGoodBadView, CBasicInOutView)

CGoodBadView::CGoodBadView()
{
    SetAllowmentNo(44);
}

int CGoodBadView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return CheckGoodBad(lpszTable, strCode, nFlag);
}

void CGoodBadView::SetupList()
{
    CBasicInOutView::SetupList();
    CDLDBGrid& g = *m_pGrid;
    // The stock's code is captioned "ExtSupp", as the page has always shown
    // it.
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30, kCentred},
        {"Code", "", "PageCode", GridFieldString, 75, kLeft},
        {"InOutDate", "", "Date", GridFieldDate, 75, kCentred},
        {"DesStockName", "StockWorkroom1.Name", "Stock/Workroom", GridFieldString, 75, kLeft},
        {"InStock", "", "ExtSupp", GridFieldString, 75, kLeft},
        {"Notes", "", "Notes", GridFieldNotes, 75, kLeft}};
    AddListColumns(g, columns);
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CGoodBadView::InitPageType()
{
    return FilterPageKind(*this, "GoodBad Exchange List", 16384, RUNTIME_CLASS(CGoodBadDlg));
}

// ---------------------------------------------------- every stock page

IMPLEMENT_DYNCREATE(CAllInOutView, CBasicInOutView)

CAllInOutView::CAllInOutView()
{
    SetAllowmentNo(26);
}

void CAllInOutView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "Select InOut.*, InOutType.Name As TypeName, StockWorkroom.Name As "
                "SourceStockName, StockWorkroom1.Name As DesStockName  from ((InOut Left Join "
                "StockWorkroom On InOut.OutStock=StockWorkroom.Code) Left Join InOutType On "
                "InOut.TypeCode=InOutType.Code)  Left Join StockWorkroom As StockWorkroom1 On "
                "InOut.InStock=StockWorkroom1.Code";
    g.TableName = "InOut";
    g.EditorClass = InitPageType();
    const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, 30, kCentred},
        {"TypeName", "InOutType.Name", "Type", GridFieldString, 75, kLeft},
        {"Code", "", "PageCode", GridFieldString, 75, kLeft},
        {"InOutDate", "", "Date", GridFieldDate, 75, kCentred},
        {"OutStock", "", "Out Stock", GridFieldString, 75, kLeft},
        {"InStock", "", "In Stock", GridFieldString, 75, kLeft},
        {"Notes", "", "Notes", GridFieldNotes, 75, kLeft}};
    AddListColumns(g, columns);
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CAllInOutView::InitPageType()
{
    m_pGrid->SetTitle("All StockInOut List");
    return nullptr;
}

// ---------------------------------------------------- every stock line

IMPLEMENT_DYNCREATE(CInOutDtlView, CBasicListViewEx)

CInOutDtlView::CInOutDtlView()
{
    SetAllowmentNo(26);
}

void CInOutDtlView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "Select InOutDtl.*, InOut.InOutDate, InOut.TypeCode, InOutType.Name As TypeName, "
                "Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3, "
                "InOutDtl.Qty*InOutDtl.Price As SubTotal  from (((InOutDtl Left Join InOut On "
                "InOutDtl.InOutCode=InOut.Code)  LEFT JOIN Mate ON InOutDtl.MateCode = Mate.Code)  "
                "Left Join MateLot On InOutDtl.MateCode=MateLot.MateCode And "
                "InOutDtl.Lot=MateLot.Lot)  Left Join InOutType On InOut.TypeCode=InOutType.Code ";
    g.TableName = "InOutDtl";
    g.EditorClass = InitPageType();
    const ListColumnSpec head[] = {
        {"TypeName", "InOutType.Name", "Type", GridFieldString, 30, kLeft},
        {"InOutCode", "", "InOut Code", GridFieldString, 75, kLeft},
        {"InOutDate", "InOut.InOutDate", "InOutDate", GridFieldDate, 75, kLeft},
        {"MateCode", "", "Goods Code", GridFieldString, 75, kLeft},
        {"Name", "Mate.Name", "Name", GridFieldString, 75, kLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kLeft}};
    AddListColumns(g, head);
    static const char* const kCustom[] = {"Custom1", "Custom2", "Custom3"};
    for (int n = 0; n < 3; ++n)
        g.AddField(kCustom[n], TranslateText(GetCustomLabels("Mate", 2, n)), GridFieldString, 1,
                   kLeft, (CString("Mate.") + kCustom[n]).GetString(), 0, 0, 0, nullptr, "");
    const ListColumnSpec lot[] = {{"Lot", "", "Lot", GridFieldString, 75, kLeft},
                                  {"Qty", "", "Qty", GridFieldNumber, 75, kRight}};
    AddListColumns(g, lot);
    if (HasAllowment(8, 0))
    {
        const ListColumnSpec prices[] = {{"Price", "", "Unit Price", GridFieldMoney, 75, kRight},
                                         {"SubTotal", "InOutDtl.Qty*InOutDtl.Price", "SubTotal",
                                          GridFieldTotalMoney, 75, kRight}};
        AddListColumns(g, prices);
    }
    g.AddKeyField(g.GetFieldIndex("InOutCode"));
}

const CRuntimeClass* CInOutDtlView::InitPageType()
{
    m_pGrid->SetTitle("All StockInOut Dtl List");
    return nullptr;
}
