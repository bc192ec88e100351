// CDLDBGrid: the program's one Find dialog and the find worker.
//
// A find filters the grid's recordset to the records whose visible columns
// hold the text. The filter is built on the user-interface thread; the
// worker thread only applies it to the recordset (the data layer evaluates
// a filter on the fetched rows, never on the connection) and posts its
// result back. The page, the current cell, the repaint and message 11024
// follow on the user-interface thread when the result arrives, so the
// worker never touches a window. An operation of the user-interface thread
// that only reads or moves in the recordset (a page refill, a locate, a
// save) waits for a running find to end first (WaitFind); the find's result
// still arrives and is shown, so a refill on a resize never loses a find.
// Only a new find, a new query and the window's end stop a running find
// (StopFind); a result that arrives for a find that was stopped is dropped.
// Every find that runs to its end reports (message 11024), also when it
// matched nothing, so the status text never stays behind.
#include "grid/DLDBGrid.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "platform/base/WinApp.h"
#include "platform/win/dlg/FindReplaceDialog.h"
#include "platform/win/wm/Clock.h"

namespace
{

// The quote of a text inside a filter's literal, doubled.
CString FilterLiteral(const CString& str)
{
    CString strOut = str;
    strOut.Replace("'", "''");
    return strOut;
}

} // namespace

UINT CDLDBGrid::GetFindMessage()
{
    static const UINT nMessage = RegisterWindowMessage(FINDMSGSTRING);
    return nMessage;
}

// ------------------------------------------------------------ Find dialog

void CDLDBGrid::OnFind()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return;
    CFindReplaceDialog* pDlg = pApp->GetFindDialog();
    if (!pDlg)
    {
        pDlg = new CFindReplaceDialog;
        // The dialog deletes itself once its window is gone, also when it
        // could not be made.
        if (!pDlg->Create(TRUE, "", nullptr, FR_DOWN | FR_NOUPDOWN, this)) return;
        pApp->SetFindDialog(pDlg);
    }
    // An empty text finds everything: the way back from a find that
    // emptied the list.
    pDlg->AllowEmptyFind(TRUE);
    pDlg->SetWindowText(TranslateText("Find"));
    pDlg->CenterWindow();
    pDlg->ShowWindow(SW_SHOW);
}

void CDLDBGrid::OnFindNext()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return;
    CFindReplaceDialog* pDlg = pApp->GetFindDialog();
    if (!pDlg)
    {
        OnFind();
        return;
    }
    SetFindParams(pDlg->GetFindString());
    StartFind();
    if (m_hWnd) SetFocus();
}

LRESULT CDLDBGrid::OnFindMessage(WPARAM wParam, LPARAM lParam)
{
    return OnFindReplace(wParam, lParam);
}

LRESULT CDLDBGrid::OnFindReplace(WPARAM, LPARAM lParam)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return 0;
    CFindReplaceDialog* pDlg = CFindReplaceDialog::GetNotifier(lParam);
    if (!pDlg) return 0;
    if (pDlg->IsTerminating())
    {
        if (pApp->GetFindDialog() == pDlg) pApp->SetFindDialog(nullptr);
    }
    else if (pDlg->FindNext())
    {
        SetFindParams(pDlg->GetFindString());
        StartFind();
        pDlg->ShowWindow(SW_HIDE);
        if (m_hWnd) SetFocus();
    }
    return 0;
}

void CDLDBGrid::SetFindParams(LPCTSTR lpszText, int, int, int, int, int, int, int)
{
    FindText = lpszText ? lpszText : "";
}

// ------------------------------------------------------------------ filter

CString CDLDBGrid::BuildFindFilter(const CString& text) const
{
    if (text.IsEmpty()) return CString();
    const BOOL bNumber = IsNumeric(text);
    const CString strText = FilterLiteral(text);
    CString strFilter;
    for (const CDLGridField& field : m_fields)
    {
        if (field.IsHidden) continue;
        CString strCond;
        switch (field.FieldType)
        {
        case GridFieldString:
            strCond.Format("(%s Like '%%%s%%')", field.FieldName.GetString(), strText.GetString());
            break;
        case GridFieldNumber:
        case GridFieldMoney:
        case GridFieldTotalMoney:
        case GridFieldDouble:
            if (bNumber) strCond.Format("(%s=%s)", field.FieldName.GetString(), text.GetString());
            break;
        default:
            break;
        }
        if (strCond.IsEmpty()) continue;
        if (!strFilter.IsEmpty()) strFilter += " OR ";
        strFilter += strCond;
    }
    return "(" + strFilter + ")";
}

// ------------------------------------------------------------------ worker

void CDLDBGrid::StartFind()
{
    if (FindThread) StopFind();
    if (!m_hWnd) return;
    {
        std::lock_guard<std::mutex> lock(FindLock);
        StopFlag = 0;
    }
    m_strFindFilter = BuildFindFilter(FindText);
    m_findResult = FindResult{};
    const int nSerial = ++m_nFindSerial;
    if (CWinApp* pApp = AfxGetApp())
    {
        pApp->BeginWaitCursor();
        m_bFindWait = TRUE;
    }
    try
    {
        FindThread = std::make_unique<std::thread>(
            [this, nSerial]
            {
                if (FindThreadProc(this) == 0)
                    ::PostMessage(m_hWnd, WM_GRID_FINDDONE, static_cast<WPARAM>(nSerial), 0);
            });
    }
    catch (const std::system_error&)
    {
        // No thread could be started: no find.
        FindThread.reset();
        if (m_bFindWait) AfxGetApp()->EndWaitCursor();
        m_bFindWait = FALSE;
    }
}

int CDLDBGrid::FindThreadProc(CDLDBGrid* pGrid)
{
    return pGrid ? pGrid->DoFind() : -1;
}

int CDLDBGrid::DoFind()
{
    auto stopped = [this]
    {
        std::lock_guard<std::mutex> lock(FindLock);
        return StopFlag != 0;
    };
    m_findResult.start = timeGetTime();
    if (stopped()) return -1;
    BOOL bOk = FALSE;
    if (Recordset.IsOpen())
    {
        try
        {
            Recordset.m_pRecordset->SetFilter(m_strFindFilter);
            bOk = TRUE;
        }
        catch (const _com_error& e)
        {
            m_findResult.error = std::make_unique<_com_error>(e);
        }
    }
    if (stopped()) return -1;
    m_findResult.found = bOk && !Recordset.IsEOF();
    m_findResult.refused = !bOk;
    return 0;
}

LRESULT CDLDBGrid::OnFindDone(WPARAM wParam, LPARAM)
{
    if (static_cast<int>(wParam) != m_nFindSerial || !FindThread) return 0;
    // The worker posted just before it ends.
    if (FindThread->joinable()) FindThread->join();
    FindThread.reset();
    {
        std::lock_guard<std::mutex> lock(FindLock);
        StopFlag = 0;
    }
    if (m_bFindWait && AfxGetApp()) AfxGetApp()->EndWaitCursor();
    m_bFindWait = FALSE;

    if (m_findResult.error)
    {
        CString strDetail;
        strDetail.Format("Filter: %s", m_strFindFilter.GetString());
        Recordset.ReportComError(*m_findResult.error, "CADORecordset::SetFilter", strDetail);
        m_findResult.error.reset();
    }
    m_bTotalsStale = TRUE;
    FillPage();
    ClearSelection();
    SetCurRow(-1);
    const DWORD t1 = timeGetTime();
    CWnd* pParent = m_hWnd ? GetParent() : nullptr;
    if (m_findResult.found)
    {
        FindFailed = 0;
        ScrollToRecord(0);
        SetCurCell(0 - GetTopRow(), 0);
        Invalidate();
        FindTime = static_cast<int>(t1 - m_findResult.start);
        if (pParent) pParent->SendMessage(WM_GRID_FOUND, 0, 0);
    }
    else
    {
        // Refused, or no record holds the text: the page is empty.
        FindFailed = 1;
        FindTime = static_cast<int>(t1 - m_findResult.start);
        if (pParent) pParent->SendMessage(WM_GRID_FOUND, 0, 0);
    }
    return 0;
}

void CDLDBGrid::WaitFind()
{
    // The worker never waits for this thread. The thread object stays
    // until the result arrives, so the find still counts as running.
    if (FindThread && FindThread->joinable()) FindThread->join();
}

void CDLDBGrid::StopFind()
{
    if (!FindThread) return;
    {
        std::lock_guard<std::mutex> lock(FindLock);
        StopFlag = 1;
    }
    // The worker never waits for this thread, so a plain join cannot
    // block both.
    if (FindThread->joinable()) FindThread->join();
    FindThread.reset();
    ++m_nFindSerial; // a result already posted is dropped
    // Cleared at once, not only by the next find: the page fill on this
    // thread reads the flag too and would show no rows while it is set.
    {
        std::lock_guard<std::mutex> lock(FindLock);
        StopFlag = 0;
    }
    if (m_bFindWait && AfxGetApp()) AfxGetApp()->EndWaitCursor();
    m_bFindWait = FALSE;
}
