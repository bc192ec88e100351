// The produce-order editor and list.
#include "modules/production/ProduceOrder.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/MaterialList.h"
#include "common/business/RowLock.h"
#include "common/business/StopExecute.h"
#include "common/db/OpenSet.h"
#include "forms/DataInputViewEx.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/LookupCombos.h"
#include "lists/ListColumns.h"
#include "modules/production/ProduceOrderGrids.h"
#include "modules/production/ProductionPageKinds.h"
#include "pages/PageEditorSteps.h"
#include "pages/PageListStop.h"
#include "pages/PageListTransmit.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "posting/CheckFrame.h"
#include "posting/ValueThroughProduction.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "transmit/ProductionCommand.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"

namespace
{

// These ids are used twice, for creating the buttons in CreateHeadCtrls and for routing their
// clicks in the message map.
constexpr UINT kFinishButtonId = 258;
constexpr UINT kUnfinishButtonId = 259;

// The header's columns: captions at x1, controls at x2; rows at y1 / y2.
// The code's places are given; the second row's left caption is longer.
constexpr const char* kLeftX1 = "19.5098%";
constexpr const char* kLeftX2 = "25.7843%";
constexpr const char* kLeft2X2 = "27.7843%";
constexpr const char* kMidX1 = "44%";
constexpr const char* kMidX2 = "55%";
constexpr const char* kRightX1 = "69.5%";
constexpr const char* kRightX2 = "78.5%";
constexpr const char* kRow1Y1 = "11.2026%";
constexpr const char* kRow1Y2 = "10.8731%";
constexpr const char* kRow2Y1 = "17.2026%";
constexpr const char* kRow2Y2 = "16.8731%";
// Grid and notes captions stand left of their controls.
constexpr const char* kSideX1 = "1%";

} // namespace

// ------------------------------------------------------------ the editor

IMPLEMENT_DYNCREATE(CProduceOrderDlg, CPageDataInputViewEx)

BEGIN_MESSAGE_MAP(CProduceOrderDlg, CPageDataInputViewEx)
ON_WM_CREATE()
// The tool bar's Save and Ctrl+S send command 1.
ON_COMMAND(1, OnSaveCmd)
ON_COMMAND(kCmdSave, OnSaveCmd)
ON_COMMAND(kFinishButtonId, OnFinishPage)
ON_COMMAND(kUnfinishButtonId, OnUnfinishPage)
ON_NOTIFY(GN_LEAVEROW, kProduceOrderDtlGridId, OnLeaveLine)
ON_NOTIFY(GN_CELLCOMMITTED, kProduceOrderDtlGridId, OnLineCommitted)
ON_NOTIFY(GN_ROWCHANGED, kProduceOrderDtlGridId, OnLineNotify)
END_MESSAGE_MAP()

CProduceOrderDlg::CProduceOrderDlg()
{
    // Takes title, rights byte and check routine from the produce order's page-kind row, so they
    // are changed there and not here.
    m_strTableName = "ProduceOrder";
    const PageKind& k = ProduceOrderKind();
    m_strFormTitle = k.pszFormTitle;
    m_nRightsByte = k.nModuleID;
    m_pfnCheck = KindCheckRoutine(k);
}

int CProduceOrderDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreatePage(lpCreateStruct);
}

// The type field's name must be set before the header controls are built, because CreateHeadCtrls
// binds the hidden type control to it. The employee combo is refilled last, as it has to exist
// first.
int CProduceOrderDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    m_strTypeFieldName = "TypeCode";
    InitTypeCode();
    SetKeyFieldName("Code");
    // Returning -1 from the creation handler makes the window's creation fail.
    if (CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    // A page-kind row that names no routine keeps the produce order's.
    if (!m_pfnCheck) m_pfnCheck = KindCheckRoutine(ProduceOrderKind());
    RefillPageEmployees(*this, kProduceOrderEmplCtrlId);
    return 0;
}

void CProduceOrderDlg::CreateHeadCtrls()
{
    CPageDataInputViewEx::CreateHeadCtrls();
    // Adds one captioned control with the sizes these header fields share: a caption of 95 by 16
    // and a control of 120 by 24. A null class adds nothing, so when the stock combo's class is
    // not found by name the page opens without a workroom field. The drop-down fields also get an
    // extended size of 650 by 300.
    auto combo = [this](const CRuntimeClass* pClass, UINT nID, LPCTSTR pszCaption, LPCTSTR pszField,
                        int nType, LPCTSTR x1, LPCTSTR y1, LPCTSTR x2, LPCTSTR y2, bool bDropDown)
    {
        if (!pClass) return;
        CDbObject* p = AddDbObject(pClass, nID, pszCaption, pszField, nType, 1, x1, y1, "95", "16",
                                   x2, y2, "120", "24", 1, 1, "");
        if (p && bDropDown) p->SetExtSize(650, 300);
    };
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 248, "编号", "Code", kFieldString, 1, kLeftX1, kRow1Y1,
                "40", "16", kLeftX2, kRow1Y2, "138", "24", 1, 1, "");
    combo(RUNTIME_CLASS(CEmployeeCombo), kProduceOrderEmplCtrlId, "Employee", "EmplCode",
          kFieldString, kMidX1, kRow1Y1, kMidX2, kRow1Y2, true);
    combo(RUNTIME_CLASS(CDateTimeMC), 252, "Begin Date", "BeginDate", kFieldDate, kRightX1, kRow1Y1,
          kRightX2, kRow1Y2, false);
    combo(RUNTIME_CLASS(CDateTimeMC), 253, "End Date", "EndDate", kFieldDate, kLeftX1, kRow2Y1,
          kLeft2X2, kRow2Y2, false);
    combo(RUNTIME_CLASS(CPOCombo), 251, "Product Plan", "POCode", kFieldString, kMidX1, kRow2Y1,
          kMidX2, kRow2Y2, true);
    // The stock combo belongs to the stock module and is found by its name.
    combo(GetRuntimeClassByName("CStkNameCombo"), 256, "Workroom", "WorkroomCode", kFieldString,
          kRightX1, kRow2Y1, kRightX2, kRow2Y2, true);
    // Hidden: carries the page type into every new page.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 249, "Type", m_strTypeFieldName, kFieldNumber, 1, "0%",
                "0%", "0", "0", "0%", "0%", "0", "0", 0, 0, m_strTypeValue);
    // The order's lines. This grid's notices drive OnLeaveLine, OnLineCommitted and OnLineNotify,
    // which are routed by its id.
    AddDbObject(RUNTIME_CLASS(CProduceOrderDtlGrid), kProduceOrderDtlGridId, "Product to produce",
                "", kFieldString, 1, kSideX1, "34.1417%", "150", "16", "18.9216%", "34.1417%",
                "61.7647%", "9%", 1, 1, "");
    // The material list that RebuildProduceMate regenerates from the stored lines; OnLeaveLine
    // finds it by this id.
    AddDbObject(RUNTIME_CLASS(CProduceMateGrid), kProduceMateGridId, "Material for use", "",
                kFieldString, 1, kSideX1, "47.0551%", "150", "16", "19.2157%", "47.0551%",
                "61.2745%", "32.7559%", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 255, "Notes", "Notes", kFieldString, 1, kSideX1, "81.5%",
                "150", "16", "19.2157%", "81.5%", "61.2745%", "10%", 1, 1, "");
    // The two buttons: 258 where it is given, 259 beside it.
    const CString strX = PixelToPercentX(197);
    // The first button is 80 wide and starts at 197, so it ends at 277; starting the second at 287
    // leaves a gap of 10.
    const CString strX2 = PixelToPercentX(197 + 90);
    const CString strY1 = PixelToPercentY(128);
    const CString strY2 = PixelToPercentY(147);
    // The field name is empty, as a button holds no column of the order; its text is the last
    // argument.
    AddDbObject(RUNTIME_CLASS(CPrintButton), kFinishButtonId, "", "", kFieldString, 1, strX, strY1,
                "80", "16", strX, strY2, "80", "24", 0, 1, "Finish");
    AddDbObject(RUNTIME_CLASS(CPrintButton), kUnfinishButtonId, "", "", kFieldString, 1, strX2,
                strY1, "80", "16", strX2, strY2, "80", "24", 0, 1, "UnFinish");
}

// TRUE means the code must stay. That is also the answer when the query fails, and then no message
// is shown here. When a stock page is found, the message names the first one the query returned,
// though there may be more.
BOOL CProduceOrderDlg::IsNamedByStockPages(const CString& strOrderCode)
{
    CString strSql;
    strSql.Format("SELECT Code FROM InOut WHERE PageCode=%s", SqlQuote(strOrderCode).GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return TRUE; // unknown: not renamed
    const BOOL bNamed = !pSet->IsEOF();
    // The page's code is read before the set is closed, and only when there is a row to read from.
    const CString strPage = bNamed ? GetFieldString(pSet, "Code") : CString();
    CloseSet(pSet);
    if (bNamed)
    {
        CString strText;
        strText.Format(
            TranslateText("The code of produce order %s can't be changed: page %s names it!")
                .GetString(),
            strOrderCode.GetString(), strPage.GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
    }
    return bNamed;
}

// Moves the lines, the material list and the completion rows to the new code. They are tied to the
// order by ProduceOrderCode and would be left under the old code without this.
BOOL CProduceOrderDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // Checked again inside the save's transaction: a stock page may have
    // been made since the save began.
    if (IsNamedByStockPages(strOldCode)) return FALSE;
    return RenamePageLinks({"ProduceOrderDtl", "ProduceMate", "ProduceFinishDtl"},
                           "ProduceOrderCode", strNewCode, strOldCode);
}

// Saves the page and, if its lines changed, offers to regenerate the material list from them. The
// result tells whether the page was stored: once the first save has succeeded it is TRUE, even
// when the rebuild is declined or fails.
BOOL CProduceOrderDlg::OnSaveRecord()
{
    // Sub page 0 is taken to be the grid of lines. The cast gives null for anything else, and then
    // only m_bLinesEdited counts.
    auto* pLines = dynamic_cast<CDLDBGrid*>(GetSubPageCount() > 0 ? GetSubPage(0) : nullptr);
    // Worked out before Save, since the flag is cleared after it. The flag remembers lines already
    // committed from the grid, and IsModified adds edits still pending in it.
    const BOOL bLinesModified = m_bLinesEdited || (pLines && pLines->IsModified());
    // A changed code of a stored order is refused before anything is written
    // while a stock page names the order.
    UpdateCodeFromKeyField();
    // A new order has no stored code to protect, and an unchanged code needs no query. The stock
    // pages are searched only when a stored order gets another code.
    if (!IsAddNewMode() && !GetOldCode().IsEmpty() && GetCode() != GetOldCode() &&
        IsNamedByStockPages(GetOldCode()))
        return FALSE;
    if (!Save()) return FALSE;
    // Cleared only after a successful save. A failed one leaves it set, so the next attempt still
    // asks about the material list.
    m_bLinesEdited = FALSE;
    if (!bLinesModified) return TRUE;
    // Answering No keeps the saved page and the old material list. The flag is already cleared, so
    // the question comes back only after another change to the lines.
    if (AfxMessageBox(TranslateText("Re generate and update the material list? Datas will be "
                                    "saved before."),
                      MB_YESNO) != IDYES)
        return TRUE;
    // The second save and the rebuild together: the list is rebuilt only
    // from lines that are stored, and a failure leaves it as it was.
    {
        CWriteTransaction transaction(CWriteTransaction::Begin::Always);
        // The page itself was stored by the first save, so a transaction that cannot start only
        // means the material list is not rebuilt.
        if (!transaction.IsOK()) return TRUE;
        // The first save has just stored the record, so it is marked as changed again for the
        // second one.
        SetRecordModified(TRUE);
        BOOL bOK = Save();
        // The rebuild is tried only when the save succeeded, and any result other than Failed
        // counts as success. End then receives the joint outcome of both steps.
        if (bOK) bOK = RebuildProduceMate(GetCode()) != RebuildResult::Failed;
        transaction.End(bOK);
    }
    // Runs after a failed rebuild as well, so the grids show what is stored and not what was
    // attempted.
    RequeryGridSubPages(*this);
    return TRUE;
}

// Called when the user leaves a row of the lines grid. Pending edits in the material grid are
// offered for saving at that moment; with No nothing is written. Without pending edits there is no
// question.
void CProduceOrderDlg::OnLeaveLine(NMHDR*, LRESULT*)
{
    auto* pMate = dynamic_cast<CDLDBGrid*>(GetDlgItem(kProduceMateGridId));
    if (!pMate || !pMate->IsModified()) return;
    if (AfxMessageBox(TranslateText("Item is be modified, save it? If you select NO, the "
                                    "modified data will be lost."),
                      MB_YESNO) == IDYES)
        pMate->SaveChanges(TRUE, FALSE);
}

// The flag belongs to the record that was shown before. Left set, it would make the next save ask
// about a material list whose lines were not touched.
void CProduceOrderDlg::OnRecordLoaded()
{
    CPageDataInputViewEx::OnRecordLoaded();
    m_bLinesEdited = FALSE;
}

// Records that a line has changed. Once a line is committed the grid may no longer report itself
// as modified, so OnSaveRecord relies on this flag.
void CProduceOrderDlg::OnLineCommitted(NMHDR*, LRESULT* pResult)
{
    m_bLinesEdited = TRUE;
    if (pResult) *pResult = 1;
}

// Moving to another row is no edit, so it gives the same reply as a commit but leaves
// m_bLinesEdited alone.
void CProduceOrderDlg::OnLineNotify(NMHDR*, LRESULT* pResult)
{
    if (pResult) *pResult = 1;
}

// ------------------------------------------------------------ the list

IMPLEMENT_DYNCREATE(CProduceOrderView, CBasicPageViewEx)

BEGIN_MESSAGE_MAP(CProduceOrderView, CBasicPageViewEx)
ON_COMMAND(ID_PRODUCE_ORDER_STOP_EXECUTE, OnStopExecute)
ON_COMMAND(ID_PRODUCE_ORDER_TO_PRODUCE_IN, OnTransmitToProduceIn)
ON_COMMAND(ID_PRODUCE_ORDER_TAKE_MATE, OnGenerateTakeMate)
ON_UPDATE_COMMAND_UI(ID_PRODUCE_ORDER_STOP_EXECUTE, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_PRODUCE_ORDER_TO_PRODUCE_IN, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_PRODUCE_ORDER_TAKE_MATE, OnUpdateCommand)
END_MESSAGE_MAP()

void SetupProduceOrderList(CBasicPageViewEx& v, const PageKind& kind)
{
    CDLDBGrid& g = *v.GetGrid();
    g.SQLText = kind.pszListSql;
    g.TableName = "ProduceOrder";
    // The call goes through the view, so a list that overrides SetupPageKind supplies its own
    // editor class and filter here.
    g.EditorClass = v.SetupPageKind();
    AddListColumns(g, kind.columns);
    // The key is looked up by position among the grid's fields, so the columns have to be added
    // before this line.
    g.AddKeyField(g.GetFieldIndex("Code"));
}

// The editor's class is found by the name in the page-kind row, so this list needs no compile-time
// tie to it. The same row supplies the title and the type code that limits which pages are listed.
const CRuntimeClass* FilterProduceOrderKind(CBasicPageViewEx& v, const PageKind& kind)
{
    return FilterPageKind(v, kind.pszListTitle, kind.nTypeCode,
                          GetRuntimeClassByName(kind.pszEditor));
}

CProduceOrderView::CProduceOrderView()
{
    SetAllowmentNo(ProduceOrderKind().nModuleID);
}

// The entries are greyed by the same right that OnUpdateCommand and MayChange test. Keep the three
// in step, or a command could look available and then be refused.
void CProduceOrderView::BuildContextMenu(CMenu* pMenu)
{
    CBasicPageViewEx::BuildContextMenu(pMenu);
    const UINT nState = MayEditKind(ProduceOrderKind()) ? 0 : MF_GRAYED;
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nState, ID_PRODUCE_ORDER_TO_PRODUCE_IN,
                      TranslateText("->Transmit to Produce In"));
    pMenu->AppendMenu(MF_STRING | nState, ID_PRODUCE_ORDER_TAKE_MATE,
                      TranslateText("Generate 'Take Material'"));
    // The stop cannot be undone: apart from the everyday commands.
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nState, ID_PRODUCE_ORDER_STOP_EXECUTE,
                      TranslateText("Stop Execute"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

// Ignores the table name it is given and passes "ProduceOrder" on; the code and the flag go to the
// kind's check routine unchanged.
int CProduceOrderView::CheckPage(LPCTSTR, const CString& strCode, int nFlag)
{
    return KindCheckRoutine(ProduceOrderKind())("ProduceOrder", strCode, nFlag);
}

void CProduceOrderView::SetupList()
{
    SetupProduceOrderList(*this, ProduceOrderKind());
}

const CRuntimeClass* CProduceOrderView::SetupPageKind()
{
    return FilterProduceOrderKind(*this, ProduceOrderKind());
}

// Each command handler calls this before doing anything, so the right is tested even if a command
// arrives without passing through a greyed menu entry. It shows the message itself, and callers
// just return on FALSE.
BOOL CProduceOrderView::MayChange() const
{
    if (MayEditKind(ProduceOrderKind())) return TRUE;
    AfxMessageBox(TranslateText("You need the right 'Produce Order: Edit' for this command!"),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CProduceOrderView::OnUpdateCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MayEditKind(ProduceOrderKind()) ? TRUE : FALSE);
}

// The question must hold three %s places in this order: order code, value, quantity. A translation
// has to keep all three, because they are filled by position. Returns 0 when the user does not
// confirm, otherwise what pfnStop returns.
int AskAndStopOrder(const CString& strOrderCode, const char* pszQuestion, double dValue,
                    double dQty, int (*pfnStop)(const CString&))
{
    CString strValue;
    // The value is shown with two decimals, so 1234.5 reads 1234.50; the quantity gets its own
    // formatting from QtyText.
    strValue.Format("%.2f", dValue);
    CString strText;
    strText.Format(TranslateText(pszQuestion).GetString(), strOrderCode.GetString(),
                   strValue.GetString(), QtyText(dQty).GetString());
    // No is the default button, so pressing Enter by habit does not stop the order.
    if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return 0;
    return pfnStop(strOrderCode);
}

namespace
{
// The value still in production and the finished goods not received.
int AskAndStopProduceOrder(const CString& strOrderCode)
{
    double dValue = 0, dFinished = 0;
    // If the figures cannot be read the order is not stopped, as the user could not be told what
    // is still open.
    if (!ReadOrderStillInProduction(strOrderCode, dValue, dFinished)) return 0;
    return AskAndStopOrder(strOrderCode,
                           "Stop the order %s? It still has %s of value in production and %s "
                           "finished goods not received. A stopped order cannot be started "
                           "again: return its material and receive its finished goods after the "
                           "stop.",
                           dValue, dFinished, StopExecuteProduceOrder);
}
} // namespace

void CProduceOrderView::OnStopExecute()
{
    if (!MayChange()) return;
    // The list runner receives the function that asks as well as stops, so the confirmation
    // belongs to each order it is called for.
    RunPageListStop(*this, "ProduceOrder", AskAndStopProduceOrder);
}

void CProduceOrderView::OnTransmitToProduceIn()
{
    if (!MayChange()) return;
    // The command describes the transfer from the finished goods to a produce-in page; the opener
    // is handed along for pages made by it.
    RunPageListTransmit(*this, FinishToProduceInCommand(), m_pMadePageOpener);
}

void CProduceOrderView::OnGenerateTakeMate()
{
    if (!MayChange()) return;
    RunPageListTransmit(*this, ProduceOrderTakeMateCommand(), m_pMadePageOpener);
    // The grid gets the focus back only if its window still exists.
    if (CDLDBGrid* pGrid = GetGrid())
        if (pGrid->m_hWnd) pGrid->SetFocus();
    // The outcome of the transfer is not looked at, so the list is read again even when no page
    // was made.
    OnRefresh();
}
