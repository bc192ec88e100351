// The work-procedure progress grid of the produce-order editor.
#include "modules/production/ProduceWPGrid.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "lists/ListViewShared.h"
#include "modules/production/ProduceFinishCheckDlg.h"
#include "modules/production/WPCommands.h"
#include "modules/production/WPReturnDlg.h"
#include "pages/PageListTransmit.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "transmit/ProductionCommand.h"

namespace
{

constexpr int kWPColWidth = 75;

// The inner join shows a progress row only while its order exists. The sale order and the material
// are left joined, so a row without them stays in the list with those cells empty.
constexpr const char* kWPGridQuery =
    "SELECT ProduceFinishDtl.*, Sale.CustCode AS Cust, ProduceOrder.POCode, Mate.Name AS "
    "MateName, Mate.Script  FROM ((ProduceFinishDtl INNER JOIN ProduceOrder ON ProduceOrder.Code "
    "= ProduceFinishDtl.ProduceOrderCode)  LEFT JOIN Sale ON "
    "ProduceFinishDtl.SaleCode=Sale.Code)  LEFT JOIN Mate ON ProduceFinishDtl.MateCode = "
    "Mate.Code";

// The grid's menu items after the database grid's own, in their order; 0
// is a separator.
struct WPMenuItem
{
    // With 0 here the text is null and is not read.
    UINT nID;
    const char* pszText;
};
// A new command needs more than a row here: a case in IsWPCommandEnabled, without which it stays
// greyed, and a handler and an update entry in the message map.
constexpr WPMenuItem kWPMenu[] = {
    {0, nullptr},
    {ID_WP_SEND_TO_PRODUCE, "Send To Produce"},
    {ID_WP_EXT_PRODUCE, "Generate 'ExtProduce'"},
    {0, nullptr},
    {ID_WP_TAKE_WP_PROD, "Generate 'Take WP Prod'"},
    {ID_WP_TAKE_MATE, "Generate 'Take Material'"},
    {ID_WP_FINISH_CHECK, "ProduceFinish Detail Check"},
    {ID_WP_TO_PRODUCE_IN, "->Transmit to Produce In"},
    {0, nullptr},
    {ID_WP_RETURN, "WP Return"},
};

// The grid's table and the column of its first key field; FALSE (string
// 4008 shown) without them.
BOOL WPGridHasTableAndKey(const CDLDBGrid& grid)
{
    // The size is tested before the first key is read, as an empty list has no element 0. A key
    // that is named but not among the columns gives a negative index and fails as well.
    if (!grid.TableName.IsEmpty() && grid.KeyFieldList.GetSize() > 0 &&
        grid.GetFieldIndex(grid.KeyFieldList[0]) >= 0)
        return TRUE;
    AfxMessageBox(ListViewShared::StringText(IDS_NO_TABLE_OR_KEY,
                                             "Table Name or Key field name can't be null!"),
                  MB_OK);
    return FALSE;
}

// The completion dialog on the row in its mode; whatever it did, the grid
// shows the rows again afterwards.
void RunWPCompletionDialog(int nMode, const CWPProgressRow& row)
{
    // The dialog gets its item through these members, so they are all set before DoModal. Together
    // they carry the identity of one progress row, down to its lot and work procedure.
    CProduceFinishCheckDlg dlg;
    dlg.m_nMode = nMode;
    dlg.m_strProduceOrderCode = row.strOrderCode;
    dlg.m_strSaleCode = row.strSaleCode;
    dlg.m_strCust = row.strCust;
    dlg.m_strTopProdCode = row.strTopProdCode;
    dlg.m_strParentMateCode = row.strParentMateCode;
    dlg.m_strMateCode = row.strMateCode;
    dlg.m_strLot = row.strLot;
    dlg.m_strWP = row.strWP;
    // Only the finish check starts from the row's workroom; in the other mode the member keeps the
    // value the dialog gave it.
    if (nMode == CProduceFinishCheckDlg::kModeFinishCheck) dlg.m_strWorkroom = row.strWorkroom;
    dlg.DoModal();
}

} // namespace

// The one place that decides whether a command is open, asked by the progress grid's menu and by
// the update handlers of both grids. Each command needs one right: a user with Edit but not Check
// on ProduceFinish can send to produce and return, while the finish check and the transmit stay
// greyed.
BOOL IsWPCommandEnabled(UINT nID, BOOL bGridEditable)
{
    // Comes before the rights: an editable grid or a closed database turns every command off.
    if (bGridEditable || !IsDBOpen()) return FALSE;
    switch (nID)
    {
    case ID_WP_SEND_TO_PRODUCE:
    case ID_WP_RETURN:
        return HasAllowment(RightsByte::ProduceFinish, RightsBit::Edit) ? TRUE : FALSE;
    case ID_WP_FINISH_CHECK:
    case ID_WP_TO_PRODUCE_IN:
        return HasAllowment(RightsByte::ProduceFinish, RightsBit::Check) ? TRUE : FALSE;
    // These two start from the progress rows but ask for the right on the produce order, not on
    // ProduceFinish.
    case ID_WP_EXT_PRODUCE:
    case ID_WP_TAKE_MATE:
        return HasAllowment(RightsByte::ProduceOrder, RightsBit::Check) ? TRUE : FALSE;
    case ID_WP_TAKE_WP_PROD:
        return HasAllowment(RightsByte::ProduceOrder, RightsBit::Edit) ? TRUE : FALSE;
    // An id without a case counts as disabled.
    default:
        return FALSE;
    }
}

// Runs the commands that work through a dialog, for the progress grid and the product-line grid
// alike. Only a command whose dialog was shown reaches the Requery at the end; a refused finish
// check and an unknown id return before it.
void RunWPDialogCommand(UINT nID, const CWPProgressRow& row, CDLDBGrid& grid)
{
    switch (nID)
    {
    case ID_WP_SEND_TO_PRODUCE:
        RunWPCompletionDialog(CProduceFinishCheckDlg::kModeSendToProduce, row);
        break;
    case ID_WP_FINISH_CHECK:
        // The order counts: MayFinishCheckWP is asked only once the grid is known to have its
        // table and key.
        if (!WPGridHasTableAndKey(grid) || !MayFinishCheckWP(row)) return;
        RunWPCompletionDialog(CProduceFinishCheckDlg::kModeFinishCheck, row);
        break;
    case ID_WP_RETURN:
    {
        // The braces around this case are required, because C++ does not let the jump to default
        // pass over the initialised dlg.
        CWPReturnDlg dlg(&grid);
        dlg.m_strProduceOrderCode = row.strOrderCode;
        dlg.m_strSaleCode = row.strSaleCode;
        dlg.m_strCust = row.strCust;
        dlg.m_strTopProdCode = row.strTopProdCode;
        dlg.m_strParentMateCode = row.strParentMateCode;
        dlg.m_strMateCode = row.strMateCode;
        dlg.m_strLot = row.strLot;
        dlg.m_strWP = row.strWP;
        dlg.DoModal();
        break;
    }
    // The commands that generate pages go through RunGeneration and have no case here.
    default:
        return;
    }
    // Done whether the dialog was confirmed or cancelled, since its result is not looked at.
    grid.Requery();
}

IMPLEMENT_DYNCREATE(CProduceWPGrid, CDLDBGrid)

BEGIN_MESSAGE_MAP(CProduceWPGrid, CDLDBGrid)
ON_COMMAND(ID_WP_SEND_TO_PRODUCE, OnSendToProduce)
ON_COMMAND(ID_WP_FINISH_CHECK, OnFinishCheck)
ON_COMMAND(ID_WP_RETURN, OnWPReturn)
ON_COMMAND(ID_WP_TAKE_MATE, OnGenerateTakeMaterial)
ON_COMMAND(ID_WP_TO_PRODUCE_IN, OnTransmitToProduceIn)
ON_COMMAND(ID_WP_TAKE_WP_PROD, OnGenerateTakeWPProd)
ON_COMMAND(ID_WP_EXT_PRODUCE, OnGenerateExtProduce)
ON_UPDATE_COMMAND_UI(ID_WP_SEND_TO_PRODUCE, OnUpdateWPCommand)
ON_UPDATE_COMMAND_UI(ID_WP_FINISH_CHECK, OnUpdateWPCommand)
ON_UPDATE_COMMAND_UI(ID_WP_RETURN, OnUpdateWPCommand)
ON_UPDATE_COMMAND_UI(ID_WP_TAKE_MATE, OnUpdateWPCommand)
ON_UPDATE_COMMAND_UI(ID_WP_TO_PRODUCE_IN, OnUpdateWPCommand)
ON_UPDATE_COMMAND_UI(ID_WP_TAKE_WP_PROD, OnUpdateWPCommand)
ON_UPDATE_COMMAND_UI(ID_WP_EXT_PRODUCE, OnUpdateWPCommand)
END_MESSAGE_MAP()

CProduceWPGrid::CProduceWPGrid()
{
    SetTitle(TranslateText("ProduceWPGrid"));
    // The rows follow the order's code with its other tables; the editor's
    // save writes nothing through this grid.
    SetSubPageLink(FALSE);
}

// Describes the rows of ProduceFinishDtl for one order. The link value starts empty and is filled
// with the order's code later.
void CProduceWPGrid::SetupColumns()
{
    SQLText = kWPGridQuery;
    TableName = "ProduceFinishDtl";
    OrderBy = "ID";
    // Index 0 is ID, which therefore has to stay first in kColumns.
    UniqueField = 0;
    // MateCode comes first and is the key WPGridHasTableAndKey looks for among the columns.
    for (const char* pszKey : {"MateCode", "SaleCode", "TopProdCode", "ParentMateCode"})
        KeyFieldList.Add(pszKey);
    ParentFieldList.Add("ProduceOrderCode");
    ParentFieldValues.Add("");

    // The last three numbers of a row are alignment, hidden and editable. ID and ProduceOrderCode
    // are hidden but stay readable as fields. MateCode and Lot carry their table's name, because
    // other tables in the query may have columns of the same name.
    static const GridColumnRow kColumns[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1, 0},
        {"ProduceOrderCode", "", "Produce Order Code", GridFieldString, 30, 0, 1, 0},
        {"SaleCode", "", "SaleOrder Or StockupOrder", GridFieldString, kWPColWidth, 0, 0, 1},
        {"Cust", "Sale.CustCode", "Cust", GridFieldString, kWPColWidth, 0, 0, 0},
        {"TopProdCode", "", "TopProdCode", GridFieldString, kWPColWidth, 0, 0, 1},
        {"ParentMateCode", "", "ParentMateCode", GridFieldString, kWPColWidth, 0, 0, 1},
        {"MateCode", "ProduceFinishDtl.MateCode", "ProdCode", GridFieldString, kWPColWidth, 0, 0,
         0},
        {"MateName", "Mate.Name", "ProdName", GridFieldString, kWPColWidth, 0, 0, 0},
        {"Lot", "ProduceFinishDtl.Lot", "Lot", GridFieldString, kWPColWidth, 0, 0, 0},
        {"WP", "", "WP", GridFieldString, kWPColWidth, 0, 0, 0},
        {"ProduceType", "", "ProduceType", GridFieldString, kWPColWidth, 0, 0, 0},
        {"Workroom", "", "Workroom", GridFieldString, kWPColWidth, 0, 0, 0},
        {"ExtSupp", "", "ExtSupp", GridFieldString, kWPColWidth, 0, 0, 0},
        {"BeginDate", "", "BeginDate", GridFieldDate, kWPColWidth, 2, 0, 0},
        {"FinishDate", "", "FinishDate", GridFieldDate, kWPColWidth, 2, 0, 0},
        {"ToProduceQty", "", "ToProduceQty", GridFieldNumber, kWPColWidth, 1, 0, 0},
        {"InFactFinishDate", "", "InFactFinishDate", GridFieldDate, kWPColWidth, 2, 0, 0},
        {"FinishedGood", "", "FinishedGood", GridFieldNumber, kWPColWidth, 1, 0, 0},
        {"FinishedBad", "", "FinishedBad", GridFieldNumber, kWPColWidth, 1, 0, 0},
    };
    for (const GridColumnRow& c : kColumns)
        AddField(c);
}

// Appends this grid's commands below those of the base class, whose call must therefore come
// first. Each item is greyed by the state at the moment the menu is built.
void CProduceWPGrid::OnBuildContextMenu(CMenu* pMenu)
{
    CDLDBGrid::OnBuildContextMenu(pMenu);
    for (const WPMenuItem& item : kWPMenu)
    {
        // Separators are handled first, so the null text never gets to TranslateText.
        if (!item.nID)
        {
            pMenu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        const UINT nState = IsWPCommandEnabled(item.nID, IsEditable()) ? 0 : MF_GRAYED;
        pMenu->AppendMenu(MF_STRING | nState, item.nID, TranslateText(item.pszText));
    }
}

// Asks the same question as the menu does when it is built, so the two cannot disagree for the
// same grid state.
void CProduceWPGrid::OnUpdateWPCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsWPCommandEnabled(pCmdUI->m_nID, IsEditable()));
}

BOOL CProduceWPGrid::HasTableAndKey() const
{
    return WPGridHasTableAndKey(*this);
}

// Returns a copy, so a command keeps its item even when the grid reads its rows again.
CWPProgressRow CProduceWPGrid::CurrentRow() const
{
    return ReadWPProgressRow(*this, GetCurRow());
}

// The temporary row lives until the whole call is over, including the Requery inside it.
void CProduceWPGrid::OnSendToProduce()
{
    RunWPDialogCommand(ID_WP_SEND_TO_PRODUCE, CurrentRow(), *this);
}

void CProduceWPGrid::OnFinishCheck()
{
    RunWPDialogCommand(ID_WP_FINISH_CHECK, CurrentRow(), *this);
}

void CProduceWPGrid::OnWPReturn()
{
    RunWPDialogCommand(ID_WP_RETURN, CurrentRow(), *this);
}

// Common frame of the commands that make a page from the current row. It takes a plain function
// pointer, so a lambda passed in must capture nothing. The command's result is not used, and
// unlike the dialog commands the grid is not read again.
void CProduceWPGrid::RunGeneration(BOOL (*pfnCommand)(const CWPProgressRow&, IMadePageOpener*))
{
    if (!HasTableAndKey()) return;
    // Stands in when no opener was set. It is a local object, so the command may use the pointer
    // only during the call.
    CFrameMadePageOpener frameOpener;
    pfnCommand(CurrentRow(), m_pMadePageOpener ? m_pMadePageOpener : &frameOpener);
    // Brings the focus back to the grid after the command; the test covers a grid that has no
    // window.
    if (m_hWnd) SetFocus();
}

void CProduceWPGrid::OnGenerateTakeMaterial()
{
    RunGeneration(
        [](const CWPProgressRow& row, IMadePageOpener* pOpener)
        {
            // The take-material command expects another row type, so the fields are copied one by
            // one. Besides the item's identity it needs the produce type and the quantity to
            // produce.
            CProduceWPRow take;
            take.strOrderCode = row.strOrderCode;
            take.strSaleCode = row.strSaleCode;
            take.strTopProdCode = row.strTopProdCode;
            take.strParentMateCode = row.strParentMateCode;
            take.strMateCode = row.strMateCode;
            take.strLot = row.strLot;
            take.strWP = row.strWP;
            take.nProduceType = row.nProduceType;
            take.strToProduceQty = row.strToProduceQty;
            return RunWPTakeMateCommand(take, pOpener);
        });
}

void CProduceWPGrid::OnGenerateTakeWPProd()
{
    // Already has the signature RunGeneration expects, so no lambda is needed.
    RunGeneration(GenerateTakeWPProd);
}

void CProduceWPGrid::OnTransmitToProduceIn()
{
    RunGeneration(TransmitWPToProduceIn);
}

void CProduceWPGrid::OnGenerateExtProduce()
{
    // GenerateExtProduce takes no page opener; the lambda only fits it to the common signature and
    // drops that argument.
    RunGeneration([](const CWPProgressRow& row, IMadePageOpener*)
                  { return GenerateExtProduce(row); });
}
