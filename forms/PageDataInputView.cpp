/*
 * Runs the check, uncheck, finish and unfinish commands of a page editor, and its printing. Each
 * page command passes the same gates in order: the page must still exist, the user must confirm,
 * and pending edits must be saved; only then does the posting routine run inside one transaction.
 * The base view posts through the list that opened the page and refuses to check or finish without
 * it. The derived view reads table, key field, rights and report from the page kind's row, and can
 * check through that kind's own routine when no list is open. A flag of 1 means check or finish,
 * -1 the reverse.
 */
#include "forms/PageDataInputView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/db/OpenSet.h"
#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"
#include "lists/ListReport.h"
#include "lists/PageCommands.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/CmdUI.h"
#include "posting/CheckDispatch.h"
#include "resources/framework/AfxRes.h"
#include "transmit/TransmitRoutines.h"
#include "ui/frames/MultiViewFrame.h"

// ------------------------------------------------------------ the base

IMPLEMENT_DYNAMIC(CPageDataInputView, CMultiMainSubView)

BEGIN_MESSAGE_MAP(CPageDataInputView, CMultiMainSubView)
ON_COMMAND(kCmdCheck, OnCheckPage)
ON_COMMAND(kCmdUncheck, OnUncheckPage)
ON_COMMAND(kCmdFinishPage, OnFinishPage)
ON_COMMAND(kCmdUnfinishPage, OnUnfinishPage)
ON_UPDATE_COMMAND_UI(kCmdCheck, OnUpdateCheckPage)
ON_UPDATE_COMMAND_UI(kCmdFinishPage, OnUpdateCheckPage)
ON_UPDATE_COMMAND_UI(kCmdUncheck, OnUpdateUncheckPage)
ON_UPDATE_COMMAND_UI(kCmdUnfinishPage, OnUpdateUncheckPage)
END_MESSAGE_MAP()

CPageDataInputView::CPageDataInputView() = default;

void CPageDataInputView::OnRecordLoaded()
{
    CMultiMainSubView::OnRecordLoaded();
    // Runs after the base call, so that the widths are measured on the rows of the record just
    // loaded. Sub pages that are not database grids are skipped.
    for (CWnd* pWnd : m_arrSubPages)
        if (auto* pGrid = dynamic_cast<CDLDBGrid*>(pWnd)) pGrid->FitColumnsToContent();
}

// Returns TRUE only on Yes. With flag 1 the sub pages are first reread, and a cell that refuses
// its text ends the command before any question. Undoing asks the same question for uncheck and
// unfinish, so bFinish matters only with flag 1.
BOOL CPageDataInputView::ConfirmPageCommand(BOOL bFinish, int nFlag)
{
    // The question comes with the lines the check will post.
    if (nFlag == 1 && !ShowStoredLines()) return FALSE;
    const char* pszAsk =
        nFlag == 1 ? (bFinish ? "Are you SURE to Finish? After be check, Data can't be edit again."
                              : "Are you SURE to Check? After be check, Data can't be edit again.")
                   : "Are you SURE to Uncheck? After be Uncheck, Data can be edit again.";
    return AfxMessageBox(TranslateText(pszAsk), MB_YESNO) == IDYES;
}

// Gives up silently without an application object or connection. Any outcome but success leaves
// the view and the list row as they were; after success both are refreshed, so they show the
// page's new state.
void CPageDataInputView::RunInPageTransaction(BOOL bFinish, const std::function<int()>& routine)
{
    auto* pApp = dynamic_cast<CDBWinApp*>(AfxGetApp());
    if (!pApp) return;
    const ConnectionPtr pConnection = pApp->GetConnection();
    if (!pConnection) return;
    if (RunInTransaction(*pConnection, bFinish ? "FinishPage" : "CheckPage", routine) !=
        PageOutcome::Succeeded)
        return;
    ShowRecord();
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->FillRowFromCode(pGrid->GetCurRow(), m_sCode);
}

// Guards against a page deleted elsewhere while its tab stayed open. FALSE also covers a table
// name that is not plain or a query that could not be opened, without the message or the closing.
// The close is posted rather than sent, so the calling command can return before the tab goes.
BOOL CPageDataInputView::PageStillExists()
{
    // A page not yet stored has no row to look for, so it passes.
    if (IsAddNewMode() || m_sCode.IsEmpty()) return TRUE;
    if (!SqlIsPlainName(m_strTableName)) return FALSE;
    RecordsetPtr pSet =
        OpenSet("SELECT Code FROM " + m_strTableName + " WHERE Code=" + SqlQuote(m_sCode) + " ");
    if (!pSet) return FALSE;
    const BOOL bThere = !pSet->IsEOF();
    CloseSet(pSet);
    if (bThere) return TRUE;
    CString strText;
    strText.Format(TranslateText("Page %s no longer exists: it was deleted. Its tab is closed.")
                       .GetString(),
                   m_sCode.GetString());
    AfxMessageBox(strText, MB_OK);
    // Nothing of the page is left to save: the tab closes without asking.
    if (CWnd* pParent = m_hWnd ? GetParent() : nullptr)
        pParent->PostMessage(WM_CLOSEVIEW, GetCloseCode(), 0);
    return FALSE;
}

// Needs the list window itself, as the grid's parent does the posting. Without a list, checking
// and finishing tell the user why nothing happens, while the reverse commands just return.
void CPageDataInputView::RunListCommand(BOOL bFinish, int nFlag)
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid)
    {
        if (nFlag == 1)
            AfxMessageBox(
                TranslateText("Correspend List is closed! You should open it to <<CHECK>>."),
                MB_OK);
        return;
    }
    auto* pList = dynamic_cast<CDLTreeListView*>(pGrid->GetParent());
    if (!pList) return;
    if (!PageStillExists()) return;
    if (!ConfirmPageCommand(bFinish, nFlag)) return;
    if (!SaveModified()) return;
    // Copied after SaveModified, because saving can store the page under another code than it had
    // before.
    const CString strTable = m_strTableName;
    const CString strCode = m_sCode;
    RunInPageTransaction(bFinish,
                         [&]
                         {
                             return bFinish ? pList->FinishPage(strTable, strCode, nFlag)
                                            : pList->CheckPage(strTable, strCode, nFlag);
                         });
}

void CPageDataInputView::OnCheckPage()
{
    RunListCommand(FALSE, 1);
}

void CPageDataInputView::OnUncheckPage()
{
    RunListCommand(FALSE, -1);
}

void CPageDataInputView::OnFinishPage()
{
    RunListCommand(TRUE, 1);
}

void CPageDataInputView::OnUnfinishPage()
{
    RunListCommand(TRUE, -1);
}

// A new page that was never saved has nothing to check or uncheck yet.
void CPageDataInputView::OnUpdateCheckPage(CCmdUI* pCmdUI)
{
    // A negative rights value means no module is set, so the command stays disabled before any
    // rights bit is tested.
    pCmdUI->Enable(!IsAddNewMode() && m_nRightsByte >= 0 &&
                   HasAllowment(m_nRightsByte, RightsBit::Check));
}

void CPageDataInputView::OnUpdateUncheckPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsAddNewMode() && m_nRightsByte >= 0 &&
                   HasAllowment(m_nRightsByte, RightsBit::Uncheck));
}

// ------------------------------------------------------ with a page kind

IMPLEMENT_DYNCREATE(CPageDataInputViewEx, CPageDataInputView)

BEGIN_MESSAGE_MAP(CPageDataInputViewEx, CPageDataInputView)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(kCmdEditReport, OnEditReport)
ON_COMMAND_EX_RANGE(100, 500, OnFieldCommand)
ON_COMMAND(kCmdCheck, OnCheckPageEx)
ON_COMMAND(kCmdUncheck, OnUncheckPageEx)
END_MESSAGE_MAP()

CPageDataInputViewEx::CPageDataInputViewEx() = default;

void CPageDataInputViewEx::OnOpenTitle(const CString& strTitle)
{
    CPageDataInputView::OnOpenTitle(strTitle);
    OnPageKind(strTitle);
}

// An empty title changes nothing. The title is kept even when no row matches, since the report
// name and the missing-routine message fall back on it; the other settings then stay as they were.
void CPageDataInputViewEx::LoadPageKind(const CString& strTitle)
{
    if (strTitle.IsEmpty()) return;
    m_strFormTitle = strTitle;
    RecordsetPtr pSet = OpenSet(CString("SELECT * FROM ") + kPageKindTable +
                                " WHERE Title=" + SqlQuote(strTitle) + " ");
    if (!pSet) return;
    if (!pSet->IsEOF())
    {
        m_strTableName = GetFieldString(pSet, "TableName");
        m_strTitle = GetFieldString(pSet, "Caption");
        m_nRightsByte = GetFieldInt(pSet, "ModuleID");
        // The key field is the first name of the list, as the lists and
        // grids read it; "Code;TypeCode" keys the page by its code.
        const CString strKeys = GetFieldString(pSet, "KeyFieldList");
        // Takes the first non-blank part: "Code;TypeCode" gives "Code", and ";Code" skips the
        // blank part and also gives "Code". An empty list runs the loop once and leaves the key
        // field name unchanged.
        for (int nStart = 0; nStart <= strKeys.GetLength();)
        {
            int nEnd = strKeys.Find(';', nStart);
            if (nEnd < 0) nEnd = strKeys.GetLength();
            CString strPart = strKeys.Mid(nStart, nEnd - nStart);
            strPart.Trim();
            if (!strPart.IsEmpty())
            {
                SetKeyFieldName(strPart);
                break;
            }
            nStart = nEnd + 1;
        }
        m_strCustomReport = GetFieldString(pSet, "ReportList");
        m_pfnCheck = GetCheckRoutine(m_nRightsByte);
        // The lookup takes an unsigned number, so a negative module is turned into a null routine
        // instead of wrapping to a huge value.
        m_pfnFollowOn = reinterpret_cast<void*>(
            m_nRightsByte >= 0 ? GetTransmitRoutine(static_cast<unsigned>(m_nRightsByte))
                               : nullptr);
    }
    CloseSet(pSet);
}

CString CPageDataInputViewEx::GetReportName()
{
    return ListReport::ReportName(m_strCustomReport.IsEmpty() ? m_strFormTitle : m_strCustomReport);
}

void CPageDataInputViewEx::SetTypeCode(int nTypeCode)
{
    m_strTypeValue.Format("%d", nTypeCode);
}

// Saving comes first so that the report, which reads the record through a filter on its code,
// shows the current edits. A refused save cancels the printing.
void CPageDataInputViewEx::PrintPage(BOOL bPreview)
{
    if (!SaveModified()) return;
    if (!SqlIsPlainName(m_strTableName)) return;
    ListReport::PrintList(GetReportName(), RecordPrintFilter(*this), CString(),
                          !m_strCustomReport.IsEmpty(), bPreview);
}

void CPageDataInputViewEx::OnEditReportTemplate()
{
    ListReport::EditReportTemplate(GetReportName(), !m_strCustomReport.IsEmpty());
}

// Unlike the base command, this works with the list closed as long as the page kind has a check
// routine. Finish and unfinish are not remapped here and still need the list.
void CPageDataInputViewEx::RunCheck(int nFlag)
{
    CDLDBGrid* pGrid = GetListGrid();
    auto* pList = pGrid ? dynamic_cast<CDLTreeListView*>(pGrid->GetParent()) : nullptr;
    const CheckRoutine pfnCheck = m_pfnCheck;
    if (!pList && !pfnCheck)
    {
        CString strText;
        strText.Format(TranslateText("No check routine for page kind %s!").GetString(),
                       m_strFormTitle.GetString());
        AfxMessageBox(strText, MB_OK);
        return;
    }
    if (!PageStillExists()) return;
    if (!ConfirmPageCommand(FALSE, nFlag)) return;
    if (!SaveModified()) return;
    const CString strTable = m_strTableName;
    const CString strCode = m_sCode;
    RunInPageTransaction(FALSE,
                         [&]
                         {
                             // An open list takes precedence over the kind's own routine.
                             return pList ? pList->CheckPage(strTable, strCode, nFlag)
                                          : pfnCheck(strTable, strCode, nFlag);
                         });
}

void CPageDataInputViewEx::OnCheckPageEx()
{
    RunCheck(1);
}

void CPageDataInputViewEx::OnUncheckPageEx()
{
    RunCheck(-1);
}

void CPageDataInputViewEx::OnFilePrint()
{
    PrintPage(FALSE);
}

void CPageDataInputViewEx::OnFilePrintPreview()
{
    PrintPage(TRUE);
}

void CPageDataInputViewEx::OnEditReport()
{
    OnEditReportTemplate();
}

BOOL CPageDataInputViewEx::OnFieldCommand(UINT nID)
{
    // Only the page's own field objects answer here; any other command of
    // the range (the main window's, while this editor is the active view)
    // goes on to the frame.
    CDbObject* pObj = FindDbObjectByID(static_cast<int>(nID));
    // FALSE lets command routing continue to the next handler; TRUE would swallow the command.
    if (!pObj) return FALSE;
    static_cast<void>(pObj->GetFieldValueStr());
    return TRUE;
}
