#include "forms/MultiMainSubView.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/business/CodeHold.h"
#include "common/business/PageLines.h"
#include "common/business/RowLock.h"
#include "common/db/DatabaseError.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "lists/ListReport.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "resources/framework/AfxRes.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMultiMainSubView, CDataInputViewEx)

BEGIN_MESSAGE_MAP(CMultiMainSubView, CDataInputViewEx)
ON_WM_DESTROY()
ON_NOTIFY_RANGE(GN_TOTALSCHANGED, kFirstSubGridNotifyId, kLastSubPageId, OnSubGridNotify)
ON_NOTIFY_RANGE(TCN_SELCHANGE, 200, 202, OnSubPageTabChange)
END_MESSAGE_MAP()

CMultiMainSubView::CMultiMainSubView() = default;

CMultiMainSubView::~CMultiMainSubView()
{
    delete m_pSubPageTabs;
}

namespace
{

CDLDBGrid* AsGrid(CWnd* pWnd)
{
    return dynamic_cast<CDLDBGrid*>(pWnd);
}

// Whether the grid is a linked sub page writing a page's lines.
bool IsPageLinesGrid(const CDLDBGrid* pGrid)
{
    return pGrid && pGrid->GetSubPageLink() && pGrid->HasStoredLines() &&
           IsPageLineTable(pGrid->TableName);
}

} // namespace

// ---------------------------------------------------------- the sub pages

void CMultiMainSubView::AttachSubPageTabs(CTabCtrl* pTabs)
{
    m_pSubPageTabs = pTabs;
}

void CMultiMainSubView::GuardSubPage(CWnd* pWnd)
{
    // Every line the grid writes holds the record first and is refused once
    // it is no longer open for editing, or when the code the line goes under
    // is another record's.
    if (CDLDBGrid* pGrid = AsGrid(pWnd))
        pGrid->SetPageGuard([this, pGrid]()
                            { return LockRecordForLineWrite(pGrid->GetLinkValue(0)); });
}

void CMultiMainSubView::AddSubPage(CWnd* pWnd)
{
    if (!pWnd) return;
    GuardSubPage(pWnd);
    m_arrSubPages.push_back(pWnd);
    if (m_pSubPageTabs && m_pSubPageTabs->m_hWnd)
    {
        const CDLDBGrid* pGrid = AsGrid(pWnd);
        m_pSubPageTabs->InsertItem(static_cast<int>(m_arrSubPages.size()) - 1,
                                   pGrid ? pGrid->GetTitle() : CString());
    }
}

void CMultiMainSubView::SelectSubPage(int nPage)
{
    if (!m_pSubPageTabs || !m_pSubPageTabs->m_hWnd) return;
    m_pSubPageTabs->SetCurSel(nPage);
    ShowSubPage(nPage);
}

void CMultiMainSubView::ShowSubPage(int nPage)
{
    for (int i = 0; i < GetSubPageCount(); ++i)
        if (m_arrSubPages[i] && m_arrSubPages[i]->m_hWnd)
            m_arrSubPages[i]->ShowWindow(i == nPage ? SW_SHOW : SW_HIDE);
}

void CMultiMainSubView::ReplaceSubPage(CWnd* pOld, CWnd* pNew)
{
    const auto it = std::find(m_arrSubPages.begin(), m_arrSubPages.end(), pOld);
    if (it == m_arrSubPages.end()) return;
    *it = pNew;
    GuardSubPage(pNew);
    if (m_pSubPageTabs && m_pSubPageTabs->m_hWnd)
    {
        const CDLDBGrid* pGrid = AsGrid(pNew);
        const int nIndex = static_cast<int>(it - m_arrSubPages.begin());
        CString strText = pGrid ? pGrid->GetTitle() : CString();
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = strText.GetBuffer();
        m_pSubPageTabs->SetItem(nIndex, &item);
        strText.ReleaseBuffer();
    }
}

int CMultiMainSubView::CollectSubPages()
{
    if (m_pSubPageTabs && m_pSubPageTabs->m_hWnd)
    {
        m_pSubPageTabs->SetCurSel(-1);
        m_pSubPageTabs->DeleteAllItems();
    }
    m_arrSubPages.clear();
    if (!m_hWnd) return 1;
    for (UINT nID = kFirstSubPageId; nID <= kLastSubPageId; ++nID)
        if (CDLDBGrid* pGrid = AsGrid(GetDlgItem(nID))) AddSubPage(pGrid);
    if (!m_arrSubPages.empty()) SelectSubPage(0);
    return 1;
}

void CMultiMainSubView::LinkSubPages(BOOL bLinkedOnly)
{
    for (CWnd* pWnd : m_arrSubPages)
        if (CDLDBGrid* pGrid = AsGrid(pWnd))
            if (!bLinkedOnly || pGrid->GetSubPageLink()) pGrid->SetLinkValue(0, m_sCode);
}

BOOL CMultiMainSubView::SaveSubPages(BOOL bRewriteAll)
{
    for (CWnd* pWnd : m_arrSubPages)
    {
        CDLDBGrid* pGrid = AsGrid(pWnd);
        if (!pGrid || !pGrid->GetSubPageLink()) continue;
        pGrid->SetLinkValue(0, m_sCode);
        if (!pGrid->SaveChanges(TRUE, bRewriteAll)) return FALSE;
    }
    return TRUE;
}

// --------------------------------------------------- the data-input view

int CMultiMainSubView::LoadRecord(const CString& strCode)
{
    const int nResult = CDataInputViewEx::LoadRecord(strCode);
    if (nResult)
    {
        LinkSubPages(FALSE);
        TakeSavedLines();
    }
    return nResult;
}

void CMultiMainSubView::TakeSavedLines()
{
    // The record is as stored (or new): the codes held for the last one's
    // lines are given up.
    ReleaseCodes(this);
    m_recheckCodes.clear();
    m_savedLines.clear();
    m_linkedCodes.clear();
    m_strSavedLinesCode = m_sCode;
    m_bSavedLinesNew = m_bAddNew;
    for (CWnd* pWnd : m_arrSubPages)
    {
        CDLDBGrid* pGrid = AsGrid(pWnd);
        if (pGrid) pGrid->ForgetWrittenLines();
        if (!pGrid || !pGrid->GetSubPageLink() || !pGrid->HasStoredLines()) continue;
        CSavedLines saved{pGrid, {}};
        saved.lines.strLink = m_sCode;
        // A new record has no lines yet; one that cannot be read has
        // nothing to put back.
        if (m_bAddNew)
            saved.lines.bRead = TRUE;
        else
            pGrid->ReadStoredLines(m_sCode, saved.lines);
        m_savedLines.push_back(std::move(saved));
    }
}

void CMultiMainSubView::DropSubPageEdits()
{
    for (const CSavedLines& saved : m_savedLines)
        if (saved.pGrid->m_hWnd) saved.pGrid->DropPendingEdit();
}

BOOL CMultiMainSubView::PutBackLines()
{
    if (m_savedLines.empty() || (m_strSavedLinesCode.IsEmpty() && m_linkedCodes.empty() &&
                                 !(m_bSavedLinesNew && HoldsLinkCode(m_strSavedLinesCode))))
        return TRUE;
    if (!SqlIsPlainName(m_strTableName)) return FALSE;
    // A put-back that does not go through says so; the view keeps its edits.
    auto tell = [this]()
    {
        CString strMsg;
        strMsg.Format(TranslateText("The lines of page %s could not be put back as last saved; "
                                    "nothing was changed."),
                      (m_strSavedLinesCode.IsEmpty() ? m_sCode : m_strSavedLinesCode).GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    };
    const long nLevel = BeginTrans();
    if (nLevel == 0) return tell();
    auto fail = [&]()
    {
        RollbackTransTo(nLevel);
        return tell();
    };
    // The record is held while its lines are put back; a record no longer
    // stored (a new one, or one another station deleted) keeps no lines.
    // A page another station checked, stopped or finished meanwhile keeps
    // its lines as they stand (its check posted them): nothing is written,
    // the user is told why, and the declined edits are dropped.
    int nStored = 0;
    // A new record's code that this window does not hold may have another
    // window's lines under it: only the lines this window wrote go.
    const BOOL bOwnsCode = !m_bSavedLinesNew || HoldsLinkCode(m_strSavedLinesCode);
    if (!m_strSavedLinesCode.IsEmpty() || (m_bSavedLinesNew && bOwnsCode))
    {
        if (m_bSavedLinesNew)
        {
            if (!LockRowForUpdate(m_strTableName, "Code", m_strSavedLinesCode)) return fail();
            nStored = CountRowsWithCode(m_strSavedLinesCode);
            if (nStored < 0) return fail();
        }
        else
        {
            BOOL bFound = FALSE;
            if (!LockStoredRecord(m_strSavedLinesCode, &bFound, RefusalTell::Caller))
            {
                if (GetClosedState() == 0) return fail();
                RollbackTransTo(nLevel);
                TellClosedBeforePutBack();
                DropSubPageEdits();
                m_linkedCodes.clear();
                return TRUE;
            }
            nStored = bFound ? 1 : 0;
        }
    }
    // Lines written under a code the page was given since go, unless a
    // record holds that code (they cannot be told from its own lines) or
    // this window does not hold it (another window's lines may be there).
    std::vector<CString> clearCodes;
    for (const CString& strCode : m_linkedCodes)
    {
        if (strCode.CompareNoCase(m_strSavedLinesCode) == 0 || !HoldsLinkCode(strCode)) continue;
        const int nHeld = CountRowsWithCode(strCode);
        if (nHeld < 0) return fail();
        if (nHeld == 0) clearCodes.push_back(strCode);
    }
    std::vector<CString> changedElsewhere;
    for (const CSavedLines& saved : m_savedLines)
    {
        CDLDBGrid::CStoredLines lines = saved.lines;
        if (nStored == 0) lines.rows.clear();
        // A new record whose code this window does not hold has none to
        // hang lines on; one whose code another record took since cannot
        // tell them apart.
        if (!bOwnsCode || (m_strSavedLinesCode.IsEmpty() && !m_bSavedLinesNew) ||
            (nStored > 0 && m_bSavedLinesNew))
            lines.bRead = FALSE;
        // Only the lines this station wrote go back; a record no longer
        // stored loses every line under its code.
        CDLDBGrid::CWrittenLines written = saved.pGrid->GetWrittenLines();
        if (nStored == 0 && bOwnsCode) written.bUnnamed = TRUE;
        if (!saved.pGrid->PutBackStoredLines(lines, clearCodes, written, &changedElsewhere))
            return fail();
    }
    if (FAILED(CommitTrans())) return fail();
    DropSubPageEdits();
    for (const CSavedLines& saved : m_savedLines)
        saved.pGrid->ForgetWrittenLines();
    m_linkedCodes.clear();
    if (!changedElsewhere.empty())
    {
        CString strLines;
        for (const CString& strLine : changedElsewhere)
            strLines += (strLines.IsEmpty() ? "" : ", ") + strLine;
        CString strMsg;
        strMsg.Format(TranslateText("Page %s: lines another user changed or deleted after this "
                                    "window wrote them stay as that user left them: %s"),
                      m_strSavedLinesCode.GetString(), strLines.GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}

BOOL CMultiMainSubView::ShowStoredLines()
{
    for (CWnd* pWnd : m_arrSubPages)
    {
        CDLDBGrid* pGrid = AsGrid(pWnd);
        if (!pGrid || !pGrid->m_hWnd || !pGrid->GetSubPageLink()) continue;
        if (!pGrid->CommitCurCell()) return FALSE;
        bool bPending = false;
        for (int i = 0; i < pGrid->GetRowCount() && !bPending; ++i)
        {
            const int nState = pGrid->GetRowState(i);
            bPending = nState == GridRowAdded || nState == GridRowChanged || nState == GridRowDeleted;
        }
        if (bPending) continue;
        pGrid->SaveChanges(FALSE, FALSE);
        pGrid->UpdateAllTotal();
    }
    return TRUE;
}

void CMultiMainSubView::TellClosedBeforePutBack() const
{
    // The page was checked (stopped, finished) with what this window wrote
    // into its lines: those lines are the page's now, and what the check
    // posted from them can only be taken back by its uncheck.
    BOOL bWrote = FALSE;
    for (const CSavedLines& saved : m_savedLines)
    {
        const CDLDBGrid::CWrittenLines& written = saved.pGrid->GetWrittenLines();
        bWrote = bWrote || written.bUnnamed || !written.ids.empty();
    }
    const char* pszText = nullptr;
    switch (GetClosedState())
    {
    case 1:
        pszText = bWrote ? "Page %s was checked by another user with this window's unsaved line "
                           "changes in it; they could not be undone. Uncheck the page to correct "
                           "them."
                         : "Page %s has been checked since it was opened; nothing was saved.";
        break;
    case -1:
        pszText = bWrote ? "Page %s was stopped by another user with this window's unsaved line "
                           "changes in it; they could not be undone."
                         : "Page %s has been stopped since it was opened; nothing was saved.";
        break;
    default:
        pszText = bWrote ? "Page %s was finished by another user with this window's unsaved line "
                           "changes in it; they could not be undone."
                         : "Page %s has been finished since it was opened; nothing was saved.";
        break;
    }
    CString strMsg;
    strMsg.Format(TranslateText(pszText), m_strSavedLinesCode.GetString());
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
}

void CMultiMainSubView::OnRecordLoaded()
{
    CDataInputViewEx::OnRecordLoaded();
    for (CWnd* pWnd : m_arrSubPages)
        if (CDLDBGrid* pGrid = AsGrid(pWnd)) pGrid->SaveChanges(FALSE, FALSE);
}

void CMultiMainSubView::PrepareNewRecord()
{
    // The last record's lines are saved or put back: its codes go back
    // before a new code is drawn, so the same number comes again.
    ReleaseCodes(this);
    CDataInputViewEx::PrepareNewRecord();
    for (CWnd* pWnd : m_arrSubPages)
        if (CDLDBGrid* pGrid = AsGrid(pWnd))
        {
            pGrid->SetLinkValue(0, m_sCode);
            pGrid->DeleteAllRows();
        }
    TakeSavedLines();
    // The proposed code is held for this page's lines, and lines stored
    // under it that no window holds (a page that was never saved) go before
    // it shows a row. A code another window took meanwhile gives way to the
    // next free one. A numbering that failed has said why: no code is held.
    for (int nTry = 0; m_bAddNew && !NewCodeFailed() && nTry < 3; ++nTry)
    {
        if (HoldCodeForLines(m_sCode) != LinesCode::HeldElsewhere) break;
        GetNewCode();
        TakeSavedLines();
    }
}

BOOL CMultiMainSubView::WritesPageLines() const
{
    return std::any_of(m_arrSubPages.begin(), m_arrSubPages.end(),
                       [](CWnd* pWnd) { return IsPageLinesGrid(AsGrid(pWnd)); });
}

BOOL CMultiMainSubView::HoldsLinkCode(const CString& strCode) const
{
    // A view of other rows holds no code: each code but none is its own.
    if (!WritesPageLines()) return !strCode.IsEmpty();
    return HoldsCode(this, m_strTableName, strCode);
}

CDataInputView::LinesCode CMultiMainSubView::HoldCodeForLines(const CString& strCode)
{
    if (!WritesPageLines()) return LinesCode::Free;
    const CodeHold hold = HoldCode(this, m_strTableName, strCode);
    if (hold == CodeHold::Refused) return LinesCode::HeldElsewhere;
    if (hold == CodeHold::Failed) return LinesCode::Failed;
    if (hold == CodeHold::Kept && !m_recheckCodes.count(strCode)) return LinesCode::Free;
    // Taken: no window held the code, so every line under it is no page's.
    // Kept after such lines were deleted inside a transaction that may have
    // been rolled back: the lines its sub pages did not write go.
    const ConnectionPtr pConnection = GetDBApp() ? GetDBApp()->GetConnection() : nullptr;
    const bool bInCallers = pConnection && pConnection->GetTransactionLevel() > 0;
    int nRemoved = 0;
    if (!RemoveLinesNotWritten(strCode, hold == CodeHold::Taken, &nRemoved))
    {
        m_recheckCodes.insert(strCode); // the next write looks again
        return LinesCode::Failed;
    }
    if (nRemoved > 0 && bInCallers)
        m_recheckCodes.insert(strCode);
    else
        m_recheckCodes.erase(strCode);
    if (nRemoved > 0)
    {
        CString strText;
        strText.Format("%d lines under %s %s, of a page never saved, were removed", nRemoved,
                       m_strTableName.GetString(), strCode.GetString());
        LogFailure("CMultiMainSubView::HoldCodeForLines", strText);
    }
    return LinesCode::Free;
}

BOOL CMultiMainSubView::NoteLinesBeforeRecord(const CString& strCode)
{
    if (!WritesPageLines() || !IsLinedPageTable(m_strTableName)) return TRUE;
    return NoteLinesBeforePage(this, m_strTableName, strCode);
}

BOOL CMultiMainSubView::RemoveLinesNotWritten(const CString& strCode, BOOL bAll, int* pnRemoved)
{
    *pnRemoved = 0;
    if (!SqlIsPlainName(m_strTableName)) return FALSE;
    CWriteTransaction transaction;
    if (!transaction.IsOK()) return FALSE;
    // The code's row is held: no record takes the code meanwhile, and the
    // lines of a record that holds it are its own.
    if (!LockRowForUpdate(m_strTableName, "Code", strCode)) return transaction.End(FALSE);
    const int nHeld = CountRowsWithCode(strCode);
    if (nHeld != 0) return transaction.End(nHeld > 0);
    for (CWnd* pWnd : m_arrSubPages)
    {
        CDLDBGrid* pGrid = AsGrid(pWnd);
        if (!IsPageLinesGrid(pGrid)) continue;
        int nGrid = 0;
        if (!pGrid->RemoveLinesNotWritten(strCode, bAll, &nGrid)) return transaction.End(FALSE);
        *pnRemoved += nGrid;
    }
    return transaction.End(TRUE);
}

void CMultiMainSubView::OnCodeChanged(const CString& strNewCode, const CString& strOldCode)
{
    CDataInputViewEx::OnCodeChanged(strNewCode, strOldCode);
    // A code the record may not take leaves the lines on the code they hang
    // on; the duplicate-code check gives the field that code back.
    if (IsCodeTaken(strNewCode)) return;
    for (CWnd* pWnd : m_arrSubPages)
        if (CDLDBGrid* pGrid = AsGrid(pWnd)) pGrid->SetLinkValue(0, strNewCode);
    if (std::find(m_linkedCodes.begin(), m_linkedCodes.end(), strNewCode) == m_linkedCodes.end())
        m_linkedCodes.push_back(strNewCode);
}

BOOL CMultiMainSubView::CarryLinesToCode()
{
    std::vector<CString> codes = m_linkedCodes;
    if (m_bSavedLinesNew) codes.push_back(m_strSavedLinesCode);
    std::vector<CString> carried;
    for (const CString& strCode : codes)
    {
        // Only a code this window holds has lines of its own under it.
        if (strCode == m_sCode || !HoldsLinkCode(strCode) ||
            std::find(carried.begin(), carried.end(), strCode) != carried.end())
            continue;
        const int nHeld = CountRowsWithCode(strCode);
        if (nHeld < 0) return FALSE;
        if (nHeld > 0) continue;
        for (CWnd* pWnd : m_arrSubPages)
        {
            CDLDBGrid* pGrid = AsGrid(pWnd);
            if (!pGrid || !pGrid->GetSubPageLink() || !pGrid->HasStoredLines()) continue;
            if (!RenameCodeColumn(pGrid->TableName, pGrid->ParentFieldList[0], strCode, m_sCode))
                return FALSE;
        }
        carried.push_back(strCode);
    }
    return TRUE;
}

BOOL CMultiMainSubView::SaveRecord()
{
    // The rows as the user left them, with the records they were loaded
    // from: a save that rolls back gives them back, so the next save writes
    // the same edits again.
    struct Snapshot
    {
        CDLDBGrid* pGrid;
        CDLDBGrid::CRowsSnapshot rows;
        CDLDBGrid::CWrittenLines written;
        CString strStoredLink; // the code the grid hung on as the save began
    };
    std::vector<Snapshot> snapshots;
    // A code the record may not take is told before a line is written
    // under it; the code the sub pages hang on already was free when they
    // took it (and the guard of each line write holds it).
    const bool bRelinks = std::any_of(m_arrSubPages.begin(), m_arrSubPages.end(),
                                      [this](CWnd* pWnd)
                                      {
                                          const CDLDBGrid* pGrid = AsGrid(pWnd);
                                          return pGrid && pGrid->GetSubPageLink() &&
                                                 pGrid->GetLinkValue(0) != m_sCode;
                                      });
    if (bRelinks && m_bRecordModified && !m_sCode.IsEmpty() && RefuseTakenCode()) return FALSE;
    for (CWnd* pWnd : m_arrSubPages)
    {
        CDLDBGrid* pGrid = AsGrid(pWnd);
        if (!pGrid || !pGrid->GetSubPageLink()) continue;
        const CString strStoredLink = pGrid->GetLinkValue(0);
        pGrid->SetLinkValue(0, m_sCode);
        // A cell the grid refuses to take (it told why) stops the save: the
        // line stays on screen as typed, for correcting.
        if (!pGrid->CommitCurCell()) return FALSE;
        pGrid->UpdateAllTotal();
        snapshots.push_back(
            {pGrid, pGrid->TakeRowsSnapshot(), pGrid->GetWrittenLines(), strStoredLink});
    }
    m_nClosedState = 0;
    // An empty code and an unchanged record are told by the base save.
    if (m_bRecordModified && !m_sCode.IsEmpty() && !CheckLinesBeforeSave()) return FALSE;
    if (CDataInputViewEx::SaveRecord())
    {
        TakeSavedLines();
        return TRUE;
    }
    if (!m_bRecordModified) return FALSE; // nothing was written
    for (const Snapshot& snap : snapshots)
    {
        // The lines the rolled-back save wrote are not stored.
        snap.pGrid->SetWrittenLines(snap.written);
        if (!snap.pGrid->m_hWnd) continue;
        // A page no longer open takes none of the edits: its lines show
        // what is stored (what its check posted), and none is written.
        if (GetClosedState() != 0)
        {
            snap.pGrid->DropPendingEdit();
            snap.pGrid->Requery();
            snap.pGrid->UpdateAllTotal();
            continue;
        }
        // A new page whose lines were removed under it shows the lines that
        // stand, under the code they hung on.
        if (m_bLinesRemoved)
        {
            snap.pGrid->DropPendingEdit();
            snap.pGrid->SetLinkValue(0, snap.strStoredLink);
            snap.pGrid->Requery();
            snap.pGrid->UpdateAllTotal();
            snap.pGrid->SetLinkValue(0, m_sCode);
            continue;
        }
        // The query is opened again on the rows as they are stored, under
        // the key they are stored with: a stored page's under its old code
        // until a save carries them, a new page's, written as they were
        // typed, under the code it hung on when the save began.
        snap.pGrid->SetLinkValue(0, m_bAddNew ? snap.strStoredLink : m_strOldCode);
        snap.pGrid->RestoreRowsSnapshot(snap.rows);
        snap.pGrid->SetLinkValue(0, m_sCode);
    }
    return FALSE;
}

int CMultiMainSubView::InsertRecord()
{
    m_bLinesRemoved = FALSE;
    if (!CDataInputViewEx::InsertRecord()) return 0;
    if (!CarryLinesToCode() || !LinesWrittenStand() || !SaveSubPages(FALSE))
    {
        m_bRecordModified = TRUE;
        return 0;
    }
    return 1;
}

BOOL CMultiMainSubView::LinesWrittenStand()
{
    for (CWnd* pWnd : m_arrSubPages)
    {
        CDLDBGrid* pGrid = AsGrid(pWnd);
        if (!IsPageLinesGrid(pGrid) || !SqlIsPlainName(pGrid->TableName) ||
            !SqlIsPlainName(pGrid->ParentFieldList[0]))
            continue;
        int nShown = 0;
        for (int nRow = 0; nRow < pGrid->GetRowCount(); ++nRow)
            if (const int nState = pGrid->GetRowState(nRow);
                nState == GridRowLoaded || nState == GridRowChanged)
                ++nShown;
        if (nShown == 0) continue;
        RecordsetPtr pSet = OpenSet("SELECT COUNT(*) AS CountOfRec FROM " + pGrid->TableName +
                                        " WHERE " + pGrid->ParentFieldList[0] + "=?",
                                    {_variant_t(m_sCode)});
        if (!pSet) return FALSE; // shown
        const int nStored = GetFieldInt(pSet, "CountOfRec");
        CloseSet(pSet);
        if (nStored >= nShown) continue;
        m_bLinesRemoved = TRUE;
        CString strMsg;
        strMsg.Format(TranslateText("Lines of page %s were removed by another user before it was "
                                    "saved; nothing was saved. The page now shows the lines that "
                                    "are stored: type the missing ones again and save."),
                      m_sCode.GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

int CMultiMainSubView::UpdateRecord()
{
    if (!CDataInputViewEx::UpdateRecord()) return 0;
    if (!SaveSubPages(m_sCode != m_strOldCode))
    {
        m_bRecordModified = TRUE;
        return 0;
    }
    return 1;
}

void CMultiMainSubView::CreateHeadCtrls()
{
    CDataInputViewEx::CreateHeadCtrls();
    m_arrSubPages.clear();
}

int CMultiMainSubView::DoLoadLayout()
{
    if (!CDataInputViewEx::DoLoadLayout()) return 0;
    return CollectSubPages();
}

void CMultiMainSubView::OnControlReplaced(CWnd* pOldCtrl, CWnd* pNewCtrl)
{
    CDataInputViewEx::OnControlReplaced(pOldCtrl, pNewCtrl);
    ReplaceSubPage(pOldCtrl, pNewCtrl);
}

// ------------------------------------------------------------- messages

void CMultiMainSubView::OnDestroy()
{
    if (m_pSubPageTabs)
    {
        if (m_pSubPageTabs->m_hWnd) m_pSubPageTabs->DestroyWindow();
        delete m_pSubPageTabs;
        m_pSubPageTabs = nullptr;
    }
    m_arrSubPages.clear();
    ReleaseCodes(this);
    CDataInputViewEx::OnDestroy();
}

void CMultiMainSubView::OnSubGridNotify(UINT, NMHDR*, LRESULT* pResult)
{
    OnSubGridChanged();
    if (pResult) *pResult = 0;
}

void CMultiMainSubView::OnSubPageTabChange(UINT, NMHDR*, LRESULT* pResult)
{
    if (m_pSubPageTabs && m_pSubPageTabs->m_hWnd) ShowSubPage(m_pSubPageTabs->GetCurSel());
    if (pResult) *pResult = 0;
}

// ------------------------------------------------------ with its template

IMPLEMENT_DYNAMIC(CMultiMainSubViewEx, CMultiMainSubView)

BEGIN_MESSAGE_MAP(CMultiMainSubViewEx, CMultiMainSubView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(kCmdEditReport, OnEditReport)
END_MESSAGE_MAP()

CMultiMainSubViewEx::CMultiMainSubViewEx() = default;

CString RecordPrintFilter(const CDataInputView& view)
{
    return " " + view.m_strTableName + ".Code=" + SqlQuote(view.GetCode()) + " ";
}

CString CMultiMainSubViewEx::GetReportName()
{
    return ListReport::ReportName(m_strFormTitle);
}

void CMultiMainSubViewEx::PrintPage(int nPreview)
{
    if (!SaveModified()) return;
    if (!SqlIsPlainName(m_strTableName)) return;
    ListReport::PrintList(GetReportName(), RecordPrintFilter(*this), CString(), FALSE,
                          nPreview != 0);
}

void CMultiMainSubViewEx::EditReportFormat()
{
    ListReport::EditReportTemplate(GetReportName(), FALSE);
}

void CMultiMainSubViewEx::OnFilePrint()
{
    PrintPage(0);
}

void CMultiMainSubViewEx::OnFilePrintPreview()
{
    PrintPage(1);
}

void CMultiMainSubViewEx::OnEditReport()
{
    EditReportFormat();
}
