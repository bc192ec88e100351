// The outsourcing-order editor and list.
#include "modules/production/ExtProduce.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/AccountSettings.h"
#include "common/business/MaterialList.h"
#include "common/business/PageTotal.h"
#include "common/business/StopExecute.h"
#include "forms/DataInputViewEx.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "grid/LookupCombos.h"
#include "lists/ListColumns.h"
#include "modules/production/ExtProduceGrids.h"
#include "modules/production/ProduceOrder.h"
#include "modules/production/ProduceOrderGrids.h"
#include "modules/production/ProductionPageKinds.h"
#include "pages/PageEditorSteps.h"
#include "pages/PageListStop.h"
#include "pages/PageListTransmit.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "posting/ValueThroughProduction.h"
#include "transmit/ProductionCommand.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"

namespace
{

constexpr UINT kExtFinishButtonId = 258;
constexpr UINT kExtUnfinishButtonId = 259;

// The header's columns: captions at x1, controls at x2; rows at y1 / y2.
// The code's places are given; the second row's left caption is longer.
constexpr const char* kExtHeadLeftX1 = "19.5098%";
constexpr const char* kExtHeadLeftX2 = "25.7843%";
constexpr const char* kExtHeadLeft2X2 = "27.7843%";
constexpr const char* kExtHeadMidX1 = "44%";
constexpr const char* kExtHeadMidX2 = "55%";
constexpr const char* kExtHeadRightX1 = "69.5%";
constexpr const char* kExtHeadRightX2 = "78.5%";
constexpr const char* kExtHeadRow1Y1 = "11.2026%";
constexpr const char* kExtHeadRow1Y2 = "10.8731%";
constexpr const char* kExtHeadRow2Y1 = "17.2026%";
constexpr const char* kExtHeadRow2Y2 = "16.8731%";
// Grid and notes captions stand left of their controls.
constexpr const char* kExtHeadSideX1 = "1%";

// The outside firms are the suppliers of this type.
constexpr int kExtOrderSuppType = 2;

} // namespace

// ------------------------------------------------------------ the editor

IMPLEMENT_DYNCREATE(CExtProduceDlg, CPageDataInputViewEx)

BEGIN_MESSAGE_MAP(CExtProduceDlg, CPageDataInputViewEx)
ON_WM_CREATE()
// The tool bar's Save and Ctrl+S send command 1.
ON_COMMAND(1, OnSaveCmd)
ON_COMMAND(kCmdSave, OnSaveCmd)
ON_COMMAND(kExtFinishButtonId, OnFinishPage)
ON_COMMAND(kExtUnfinishButtonId, OnUnfinishPage)
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(GN_LEAVEROW, kExtProduceDtlGridId, OnLeaveLine)
ON_NOTIFY(GN_CELLCOMMITTED, kExtProduceDtlGridId, OnLineCommitted)
ON_NOTIFY(GN_ROWCHANGED, kExtProduceDtlGridId, OnLineNotify)
END_MESSAGE_MAP()

CExtProduceDlg::CExtProduceDlg()
{
    m_strTableName = "ProduceOrder";
    const PageKind& k = ExtProduceKind();
    m_strFormTitle = k.pszFormTitle;
    m_strTitle = "ExtProduce";
    m_nRightsByte = k.nModuleID;
    m_pfnCheck = KindCheckRoutine(k);
}

int CExtProduceDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreatePage(lpCreateStruct);
}

int CExtProduceDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    m_strTypeFieldName = "TypeCode";
    InitTypeCode();
    SetKeyFieldName("Code");
    if (CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    // A page-kind row that names no routine keeps the outsourcing order's.
    if (!m_pfnCheck) m_pfnCheck = KindCheckRoutine(ExtProduceKind());
    // The outside firm is a supplier of type 2; a layout that puts another
    // lookup on 256 keeps that lookup's list.
    const CRuntimeClass* pSupp = GetRuntimeClassByName("CSuppCombo");
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kExtProduceSuppCtrlId));
    if (pCombo && pSupp && pCombo->IsKindOf(pSupp))
    {
        // The list was read when the lookup was made: read it again under
        // the type.
        pCombo->SetTypeCode(kExtOrderSuppType);
        pCombo->RequeryList();
    }
    RefillPageEmployees(*this, kExtProduceEmplCtrlId);
    return 0;
}

void CExtProduceDlg::OnInitialUpdate()
{
    CPageDataInputViewEx::OnInitialUpdate();
    if (!GetUserInfoBool("Produce_To_PO"))
        if (CWnd* pPlan = GetDlgItem(kExtProducePlanCtrlId)) pPlan->EnableWindow(FALSE);
}

CDLLookupCombo* CExtProduceDlg::GetPOCombo()
{
    return dynamic_cast<CDLLookupCombo*>(GetDlgItem(kExtProducePlanCtrlId));
}

void CExtProduceDlg::CreateHeadCtrls()
{
    CPageDataInputViewEx::CreateHeadCtrls();
    auto combo = [this](const CRuntimeClass* pClass, UINT nID, LPCTSTR pszCaption, LPCTSTR pszField,
                        int nType, LPCTSTR x1, LPCTSTR y1, LPCTSTR x2, LPCTSTR y2, bool bDropDown)
    {
        if (!pClass) return;
        CDbObject* p = AddDbObject(pClass, nID, pszCaption, pszField, nType, 1, x1, y1, "95", "16",
                                   x2, y2, "120", "24", 1, 1, "");
        if (p && bDropDown) p->SetExtSize(650, 300);
    };
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 248, "编号", "Code", kFieldString, 1, kExtHeadLeftX1,
                kExtHeadRow1Y1, "40", "16", kExtHeadLeftX2, kExtHeadRow1Y2, "138", "24", 1, 1, "");
    combo(RUNTIME_CLASS(CEmployeeCombo), kExtProduceEmplCtrlId, "Employee", "EmplCode",
          kFieldString, kExtHeadMidX1, kExtHeadRow1Y1, kExtHeadMidX2, kExtHeadRow1Y2, true);
    combo(RUNTIME_CLASS(CDateTimeMC), 252, "Begin Date", "BeginDate", kFieldDate, kExtHeadRightX1,
          kExtHeadRow1Y1, kExtHeadRightX2, kExtHeadRow1Y2, false);
    combo(RUNTIME_CLASS(CDateTimeMC), 253, "End Date", "EndDate", kFieldDate, kExtHeadLeftX1,
          kExtHeadRow2Y1, kExtHeadLeft2X2, kExtHeadRow2Y2, false);
    combo(RUNTIME_CLASS(CPOCombo), kExtProducePlanCtrlId, "Product Plan", "POCode", kFieldString,
          kExtHeadMidX1, kExtHeadRow2Y1, kExtHeadMidX2, kExtHeadRow2Y2, true);
    // The supplier lookup belongs to the master data and is found by its
    // name.
    combo(GetRuntimeClassByName("CSuppCombo"), kExtProduceSuppCtrlId, "ExtSupp", "WorkroomCode",
          kFieldString, kExtHeadRightX1, kExtHeadRow2Y1, kExtHeadRightX2, kExtHeadRow2Y2, true);
    // Hidden: carries the page type into every new page.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 249, "Type", m_strTypeFieldName, kFieldNumber, 1, "0%",
                "0%", "0", "0", "0%", "0%", "0", "0", 0, 0, m_strTypeValue);
    AddDbObject(RUNTIME_CLASS(CExtProduceDtlGrid), kExtProduceDtlGridId, "Product to produce", "",
                kFieldString, 1, kExtHeadSideX1, "34.1417%", "150", "16", "18.9216%", "34.1417%",
                "61.7647%", "9%", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CProduceMateGrid), kExtProduceMateGridId, "Material for use", "",
                kFieldString, 1, kExtHeadSideX1, "47.0551%", "150", "16", "19.2157%", "47.0551%",
                "61.2745%", "32.7559%", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 255, "Notes", "Notes", kFieldString, 1, kExtHeadSideX1,
                "81.5%", "150", "16", "19.2157%", "81.5%", "61.2745%", "10%", 1, 1, "");
    // The two buttons: 258 where it is given, 259 beside it.
    const CString strX = PixelToPercentX(197);
    const CString strX2 = PixelToPercentX(197 + 90);
    const CString strY1 = PixelToPercentY(128);
    const CString strY2 = PixelToPercentY(147);
    AddDbObject(RUNTIME_CLASS(CPrintButton), kExtFinishButtonId, "", "", kFieldString, 1, strX,
                strY1, "80", "16", strX, strY2, "80", "24", 0, 1, "Finish");
    AddDbObject(RUNTIME_CLASS(CPrintButton), kExtUnfinishButtonId, "", "", kFieldString, 1, strX2,
                strY1, "80", "16", strX2, strY2, "80", "24", 0, 1, "UnFinish");
}

int CExtProduceDlg::InsertRecord()
{
    if (!CPageDataInputViewEx::InsertRecord()) return 0;
    return UpdateProduceOrderTotal(m_sCode);
}

int CExtProduceDlg::UpdateRecord()
{
    if (!CPageDataInputViewEx::UpdateRecord()) return 0;
    // A renamed order's Total is written once its lines carry the new code.
    if (m_sCode != m_strOldCode) return 1;
    return UpdateProduceOrderTotal(m_sCode);
}

BOOL CExtProduceDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // Checked again inside the save's transaction: a stock page may have
    // been made since the save began.
    if (CProduceOrderDlg::IsNamedByStockPages(strOldCode)) return FALSE;
    if (!RenamePageLinks({"ProduceOrderDtl", "ProduceMate", "ProduceFinishDtl"}, "ProduceOrderCode",
                         strNewCode, strOldCode))
        return FALSE;
    return UpdateProduceOrderTotal(strNewCode) ? TRUE : FALSE;
}

BOOL CExtProduceDlg::OnSaveRecord()
{
    auto* pLines = dynamic_cast<CDLDBGrid*>(GetSubPageCount() > 0 ? GetSubPage(0) : nullptr);
    const BOOL bLinesModified = m_bLinesEdited || (pLines && pLines->IsModified());
    // A changed code of a stored order is refused before anything is written
    // while a stock page names the order.
    UpdateCodeFromKeyField();
    if (!IsAddNewMode() && !GetOldCode().IsEmpty() && GetCode() != GetOldCode() &&
        CProduceOrderDlg::IsNamedByStockPages(GetOldCode()))
        return FALSE;
    if (!Save()) return FALSE;
    m_bLinesEdited = FALSE;
    if (!bLinesModified) return TRUE;
    if (AfxMessageBox(TranslateText("Re generate and update the material list? Datas will be "
                                    "saved before."),
                      MB_YESNO) != IDYES)
        return TRUE;
    // The list is rebuilt only from lines that are stored: a second save
    // that fails stops here. The rebuild runs in a transaction of its own
    // and shows what it refuses.
    SetRecordModified(TRUE);
    if (Save()) RebuildExtProduceMate(GetCode());
    RequeryGridSubPages(*this);
    return TRUE;
}

LRESULT CExtProduceDlg::OnLookupChanged(WPARAM wParam, LPARAM)
{
    // The plan picked in 251 fills nothing: its lookup is only fetched.
    if (wParam == kExtProducePlanCtrlId && GetUserInfoBool("Produce_To_PO")) GetPOCombo();
    return 0;
}

void CExtProduceDlg::OnLeaveLine(NMHDR*, LRESULT*)
{
    auto* pMate = dynamic_cast<CDLDBGrid*>(GetDlgItem(kExtProduceMateGridId));
    if (!pMate || !pMate->IsModified()) return;
    if (AfxMessageBox(TranslateText("Item is be modified, save it? If you select NO, the "
                                    "modified data will be lost."),
                      MB_YESNO) == IDYES)
        pMate->SaveChanges(TRUE, FALSE);
}

void CExtProduceDlg::OnRecordLoaded()
{
    CPageDataInputViewEx::OnRecordLoaded();
    m_bLinesEdited = FALSE;
}

void CExtProduceDlg::OnLineCommitted(NMHDR*, LRESULT* pResult)
{
    m_bLinesEdited = TRUE;
    if (pResult) *pResult = 1;
}

void CExtProduceDlg::OnLineNotify(NMHDR*, LRESULT* pResult)
{
    if (pResult) *pResult = 1;
}

// ------------------------------------------------------------ the list

IMPLEMENT_DYNCREATE(CExtProduceView, CBasicPageViewEx)

BEGIN_MESSAGE_MAP(CExtProduceView, CBasicPageViewEx)
ON_COMMAND(ID_EXT_PRODUCE_TAKE_MATE, OnGenerateTakeMate)
ON_COMMAND(ID_EXT_PRODUCE_TO_PRODUCE_IN, OnTransmitToProduceIn)
ON_COMMAND(ID_EXT_PRODUCE_STOP_EXECUTE, OnStopExecute)
ON_UPDATE_COMMAND_UI(ID_EXT_PRODUCE_TAKE_MATE, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_EXT_PRODUCE_TO_PRODUCE_IN, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_EXT_PRODUCE_STOP_EXECUTE, OnUpdateCommand)
END_MESSAGE_MAP()

CExtProduceView::CExtProduceView()
{
    SetAllowmentNo(ExtProduceKind().nModuleID);
}

void CExtProduceView::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    const UINT nState = MayEditKind(ExtProduceKind()) ? 0 : MF_GRAYED;
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nState, ID_EXT_PRODUCE_TAKE_MATE,
                      TranslateText("Generate ExtTakeMate"));
    pMenu->AppendMenu(MF_STRING | nState, ID_EXT_PRODUCE_TO_PRODUCE_IN,
                      TranslateText("->Transmit to ExtProduceIn"));
    // The stop cannot be undone: apart from the everyday commands.
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nState, ID_EXT_PRODUCE_STOP_EXECUTE,
                      TranslateText("Stop Execute"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

int CExtProduceView::CheckPage(LPCTSTR, const CString& strCode, int nFlag)
{
    return KindCheckRoutine(ExtProduceKind())("ProduceOrder", strCode, nFlag);
}

void CExtProduceView::SetupList()
{
    SetupProduceOrderList(*this, ExtProduceKind());
}

const CRuntimeClass* CExtProduceView::SetupPageKind()
{
    return FilterProduceOrderKind(*this, ExtProduceKind());
}

BOOL CExtProduceView::MayChange() const
{
    if (MayEditKind(ExtProduceKind())) return TRUE;
    AfxMessageBox(TranslateText("You need the right 'ExtProduce: Edit' for this command!"),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CExtProduceView::OnUpdateCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MayEditKind(ExtProduceKind()) ? TRUE : FALSE);
}

void CExtProduceView::OnGenerateTakeMate()
{
    if (!MayChange()) return;
    RunPageListTransmit(*this, ExtProduceTakeMateCommand(), m_pMadePageOpener);
    if (CDLDBGrid* pGrid = GetGrid())
        if (pGrid->m_hWnd) pGrid->SetFocus();
    OnRefresh();
}

void CExtProduceView::OnTransmitToProduceIn()
{
    if (!MayChange()) return;
    RunPageListTransmit(*this, OrderDtlToProduceInCommand(), m_pMadePageOpener);
}

namespace
{
// The material value the outsourcer holds and the goods not come in.
int AskAndStopExtProduce(const CString& strOrderCode)
{
    double dValue = 0, dNotIn = 0;
    if (!ReadOutsourcedStillOut(strOrderCode, dValue, dNotIn)) return 0;
    return AskAndStopOrder(strOrderCode,
                           "Stop the outsourcing order %s? Its outsourcer still holds %s of "
                           "material value, and %s of the goods ordered have not come in. A "
                           "stopped order cannot be started again: return its material and "
                           "receive the goods already made after the stop.",
                           dValue, dNotIn, StopExtProduce);
}
} // namespace

void CExtProduceView::OnStopExecute()
{
    if (!MayChange()) return;
    RunPageListStop(*this, "ProduceOrder", AskAndStopExtProduce);
}
