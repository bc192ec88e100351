// The produce-finish detail list.
#include "modules/production/ProduceFinishDtlView.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "grid/DLDBGrid.h"

namespace
{

constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 1;
constexpr int kAlignCentred = 2;

constexpr const char* kQuery =
    "SELECT ProduceFinishDtl.*, Sale.CustCode, ProduceOrder.POCode, Mate.Name AS "
    "ProduceMateName, Mate.Script  FROM  ((ProduceFinishDtl LEFT JOIN Sale ON "
    "ProduceFinishDtl.SaleCode=Sale.Code) INNER JOIN ProduceOrder ON ProduceOrder.Code = "
    "ProduceFinishDtl.ProduceOrderCode)  LEFT JOIN Mate ON ProduceFinishDtl.MateCode = Mate.Code";

struct Column
{
    const char* pszField;
    const char* pszCaption;
    int nType;
    int nAlign;
    const char* pszSql;
};

constexpr Column kColumns[] = {
    {"Checked", "CurState", GridField3State, kAlignLeft, ""},
    {"SaleCode", "SaleOrder Or StockupOrder", GridFieldString, kAlignLeft, ""},
    {"CustCode", "Cust", GridFieldString, kAlignLeft, "Sale.CustCode"},
    {"POCode", "POCode", GridFieldString, kAlignLeft, "ProduceOrder.POCode"},
    {"ProduceOrderCode", "ProduceOrderCode", GridFieldString, kAlignLeft, ""},
    {"MateCode", "ProduceMateCode", GridFieldString, kAlignLeft, "ProduceFinishDtl.MateCode"},
    {"ProduceMateName", "ProduceMateName", GridFieldString, kAlignLeft, "Mate.Name"},
    {"Script", "Script", GridFieldString, kAlignLeft, "Mate.Script"},
    {"Lot", "Lot", GridFieldString, kAlignLeft, "ProduceFinishDtl.Lot"},
    {"WP", "WP", GridFieldString, kAlignLeft, ""},
    {"Workroom", "Workroom", GridFieldString, kAlignLeft, ""},
    {"Extsupp", "ExtSupp", GridFieldString, kAlignLeft, ""},
    {"BeginDate", "BeginDate", GridFieldDate, kAlignCentred, ""},
    {"FinishDate", "FinishDate", GridFieldDate, kAlignCentred, ""},
    {"ToProduceQty", "ToProduceQty", GridFieldNumber, kAlignRight, ""},
    {"InFactFinishDate", "InFactFinishDate", GridFieldDate, kAlignCentred, ""},
    {"FinishedGood", "FinishedGood", GridFieldNumber, kAlignRight, ""},
    {"FinishedBad", "FinishedBad", GridFieldNumber, kAlignRight, ""}};

} // namespace

IMPLEMENT_DYNCREATE(CProduceFinishDtlView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CProduceFinishDtlView, CBasicListViewEx)
ON_COMMAND(ID_LIST_NEW, OnNoEditor)
ON_COMMAND(ID_LIST_EDIT, OnNoEditor)
ON_COMMAND(ID_LIST_VIEW, OnNoEditor)
ON_COMMAND(ID_LIST_DELETE, OnNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_EDIT, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_VIEW, OnUpdateNoEditor)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoEditor)
END_MESSAGE_MAP()

CProduceFinishDtlView::CProduceFinishDtlView()
{
    SetAllowmentNo(RightsByte::ProduceFinish);
}

const CRuntimeClass* CProduceFinishDtlView::SetupPageKind()
{
    m_pGrid->SetTitle("ProduceFinish Dtl List");
    return nullptr;
}

void CProduceFinishDtlView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = kQuery;
    g.TableName = "ProduceFinishDtl";
    g.OrderBy = "ProduceFinishDtl.ID,ProduceFinishDtl.Checked,ProduceOrder.POCode,"
                "ProduceFinishDtl.ProduceOrderCode,ProduceFinishDtl.MateCode,ProduceFinishDtl.WP";
    g.EditorClass = SetupPageKind();
    for (const Column& c : kColumns)
        g.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, 75, c.nAlign, c.pszSql, 0, 0,
                   0, nullptr, "");
    // One completion row by its identity column; nothing addresses rows by
    // it, since the list neither edits nor deletes.
    g.KeyFieldList.Add("ID");
}

void CProduceFinishDtlView::OnUpdateNoEditor(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
