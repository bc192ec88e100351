// The produce plan list.
#include "modules/planning/POView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/StopExecute.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "lists/ListViewShared.h"
#include "lists/PageCommands.h"
#include "modules/planning/PlanLists.h"
#include "modules/planning/PODlg.h"
#include "pages/PageListStop.h"
#include "pages/PageListTransmit.h"
#include "transmit/ProductionCommand.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "posting/CheckDispatch.h"
#include "ui/frames/MultiViewFrame.h"

// Fills the plan list from table PO and runs three commands on its selected rows. The menu, the
// update handler and MayChange ask for the same Edit right, so what is greyed and what is refused
// agree. Transmit and stop pass the view to shared page-list routines once MayChange has agreed.
// The material request needs no such check: it carries one plan code into another view and has
// that view filter itself.
IMPLEMENT_DYNCREATE(CPOView, CBasicPageViewEx)

BEGIN_MESSAGE_MAP(CPOView, CBasicPageViewEx)
ON_COMMAND(ID_PO_TO_PRODUCE_ORDER, OnTransmitToProduceOrder)
ON_COMMAND(ID_PO_STOP_EXECUTE, OnStopExecute)
ON_COMMAND(ID_PO_MATE_REQUEST, OnMateRequest)
ON_UPDATE_COMMAND_UI(ID_PO_TO_PRODUCE_ORDER, OnUpdateChangeCommand)
ON_UPDATE_COMMAND_UI(ID_PO_STOP_EXECUTE, OnUpdateChangeCommand)
END_MESSAGE_MAP()

CPOView::CPOView()
{
    SetAllowmentNo(RightsByte::ProducePlan);
    // Looked up by the same rights number as the line above; the two have to name the same kind of
    // page.
    m_pfnCheck = GetCheckRoutine(RightsByte::ProducePlan);
}

void CPOView::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    // MF_ENABLED is 0, so or-ing in 0 leaves an entry usable, while MF_GRAYED disables it.
    const UINT nChange = HasAllowment(RightsByte::ProducePlan, RightsBit::Edit) ? 0 : MF_GRAYED;
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, ID_PO_MATE_REQUEST, TranslateText("MateRequest"));
    pMenu->AppendMenu(MF_STRING | nChange, ID_PO_TO_PRODUCE_ORDER,
                      TranslateText("->Transmit to produce order"));
    pMenu->AppendMenu(MF_STRING | nChange, ID_PO_STOP_EXECUTE, TranslateText("Stop Execute"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CPOView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "Select PO.* from PO ";
    g.TableName = "PO";
    // This call also sets the grid's title, so SetupList would lose both without it.
    g.EditorClass = GetEditorClass();
    // The entries stop after the alignment; aggregate initialisation gives the members left out
    // their defaults.
    static const ListColumnSpec kColumns[] = {
        // Wider than 30 px, so that "Finished" and "Stoped" are read whole.
        {"Checked", "", "CurState", GridField3State, 60, 2},
        {"Code", "", "PageCode", GridFieldString, 75, 0},
        {"BeginDate", "", "BeginDate", GridFieldDate, 75, 2},
        {"EndDate", "", "End Date", GridFieldDate, 75, 2},
        {"Notes", "", "Notes", GridFieldNotes, 75, 0},
        {"CreateDate", "", "CreateDate", GridFieldDate, 75, 0},
    };
    AddListColumns(g, kColumns);
    // The index is looked up by name once the columns are in, so the key survives a change of
    // column order.
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CPOView::GetEditorClass()
{
    m_pGrid->SetTitle("Produce Plan List");
    return RUNTIME_CLASS(CPODlg);
}

BOOL CPOView::MayChange() const
{
    if (HasAllowment(RightsByte::ProducePlan, RightsBit::Edit)) return TRUE;
    AfxMessageBox(TranslateText("You need the right 'Produce Plan: Edit' for this command!"),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CPOView::OnUpdateChangeCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::ProducePlan, RightsBit::Edit) ? TRUE : FALSE);
}

void CPOView::OnTransmitToProduceOrder()
{
    if (!MayChange()) return;
    RunPageListTransmit(*this, POToProduceOrderCommand(), m_pMadePageOpener);
}

void CPOView::OnStopExecute()
{
    if (!MayChange()) return;
    // The table name and the stop function are all that is particular to plans here.
    RunPageListStop(*this, "PO", StopExecutePO);
}

void CPOView::OnMateRequest()
{
    const std::vector<CString> codes = GetSelectedPageCodes(*this);
    if (codes.empty())
    {
        AfxMessageBox(ListViewShared::StringText(IDS_LIST_SELECT_A_ROW, "You must select a row!"));
        return;
    }
    auto* pFrame = DYNAMIC_DOWNCAST(CMultiViewFrame, AfxGetMainWnd());
    if (!pFrame) return;
    // Stays until the method returns, so it covers opening the list, whose setup recalculates the
    // requests, as well as the requery.
    CWaitCursor wait;
    auto* pList = dynamic_cast<CMateRequest*>(pFrame->ActiveView(RUNTIME_CLASS(CMateRequest)));
    if (!pList) return;
    // With P1 and P2 selected only P1 is used. The sale code is emptied because a list that still
    // held one would show only the rows matching both codes. Both members must be set before
    // RefreshByCode, which builds the filter from them.
    pList->m_strPOCode = codes.front();
    pList->m_strSaleCode.Empty();
    pList->RefreshByCode();
}
