// The page commands of the record lists: one transaction per selected page.
#include "lists/PageCommands.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "lists/ListViewShared.h"
#include "platform/base/MessageBox.h"
#include "platform/data/Connection.h"

namespace
{

using ListViewShared::StringText;

// Rolls back every level begun above nLevel. A rollback that fails is
// shown; the engine has then ended the transaction or cannot go on, so no
// further level is tried.
void RollBackTo(Connection& connection, int nLevel)
{
    // The level is read again on each pass: with nLevel 1 and three levels open, two rollbacks run
    // and the caller's own level stays open.
    while (connection.GetTransactionLevel() > nLevel)
    {
        try
        {
            connection.RollbackTrans();
        }
        catch (const _com_error& e)
        {
            ReportComError(e, "RollbackTrans", "");
            return;
        }
    }
}

} // namespace

PageOutcome RunInTransaction(Connection& connection, const char* pszOperation,
                             const std::function<int()>& routine)
{
    // Noted before BeginTrans, so that every later cleanup stops at the caller's level and leaves
    // an outer transaction alone.
    const int nLevel = connection.GetTransactionLevel();
    try
    {
        connection.BeginTrans();
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "BeginTrans", "");
        // Does nothing when the failed begin left the level unchanged.
        RollBackTo(connection, nLevel);
        return PageOutcome::Stopped;
    }

    int nResult = 0;
    try
    {
        nResult = routine();
    }
    catch (const _com_error& e)
    {
        // Rolled back before the error is shown, so the transaction does not stay open while the
        // message waits for the user.
        RollBackTo(connection, nLevel);
        ReportComError(e, pszOperation, "");
        return PageOutcome::Stopped;
    }
    catch (...)
    {
        // Catches whatever else the routine throws, so that no exception leaves here with the
        // transaction still open behind it.
        RollBackTo(connection, nLevel);
        AfxMessageBox(TranslateText("****Unknow Error****"), MB_OK);
        return PageOutcome::Stopped;
    }

    try
    {
        // Any nonzero result commits, a negative one included; a routine must return exactly 0 to
        // have its work undone.
        if (nResult)
        {
            connection.CommitTrans();
            return PageOutcome::Succeeded;
        }
        connection.RollbackTrans();
        return PageOutcome::Failed;
    }
    catch (const _com_error& e)
    {
        // nResult tells which of the two calls was running when the error came.
        ReportComError(e, nResult ? "CommitTrans" : "RollbackTrans", "");
        RollBackTo(connection, nLevel);
        return PageOutcome::Stopped;
    }
}

namespace
{

// The code of a page: the row's cell in the column of the first key field;
// empty when the grid has no key fields.
CString PageCode(const CDLDBGrid& grid, int nRow)
{
    // Only the first key field makes the code; further key fields are not looked at.
    const int nKeyCol =
        grid.KeyFieldList.GetSize() > 0 ? grid.GetFieldIndex(grid.KeyFieldList[0]) : -1;
    return grid.GetCellText(nRow, nKeyCol);
}

// The application's connection; null when the application is no CDBWinApp
// or has none.
ConnectionPtr AppConnection()
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->GetConnection() : nullptr;
}

// The first selected row, or the 4010 message and -1.
int FirstSelectedRowOrSay(const CDLDBGrid& grid)
{
    const int nRow = grid.GetFirstSelectedRow();
    if (nRow < 0) AfxMessageBox(StringText(IDS_LIST_SELECT_A_ROW, "You must select a row!"), MB_OK);
    return nRow;
}

} // namespace

void RunPageCommand(CDLDBGrid& grid, PageCommandKind kind, int nFlag, const PageRoutine& routine)
{
    const ConnectionPtr pConnection = AppConnection();
    if (!pConnection) return;
    const bool bCheck = kind == PageCommandKind::Check;
    // Any flag other than 1 is worded as the undoing command, while the routine receives the flag
    // unchanged.
    const char* pszWord = bCheck ? (nFlag == 1 ? "<<CHECK>>" : "<<UNCHECK>>")
                                 : (nFlag == 1 ? "<<FINISH>>" : "<<UNFINISH>>");
    const CString strWord = TranslateText(pszWord);

    int nRow = FirstSelectedRowOrSay(grid);
    if (nRow < 0) return;
    // The question names what the command does: a finish is no check.
    CString strQuestion;
    if (!bCheck)
        strQuestion = TranslateText(nFlag == 1 ? "Are you sure to <<FINISH>> All Selected %s?"
                                               : "Are you sure to <<UNFINISH>> All Selected %s?");
    else if (nFlag == 1)
        strQuestion =
            StringText(IDS_LIST_CONFIRM_CHECK, "Are you sure to <<CHECK> All Selected %s?");
    else
        strQuestion =
            StringText(IDS_LIST_CONFIRM_UNCHECK, "Are you sure to <<UNCHECK> All Selected %s?");
    CString strAsk;
    // The question serves as the format here, so its translation must keep the one %s for the
    // list's title.
    strAsk.Format(strQuestion.GetString(), TranslateText(grid.GetTitle()).GetString());
    if (AfxMessageBox(strAsk, MB_YESNO) != IDYES) return;

    const CString strTable = grid.TableName;
    int nSelected = 0;
    int nSucceeded = 0;
    // Walks by row position, so the rows must keep their places until the loop ends; the full
    // requery waits until after it.
    for (; nRow >= 0; nRow = grid.GetNextSelectedRow(nRow))
    {
        const CString strCode = PageCode(grid, nRow);
        ++nSelected;
        const PageOutcome outcome =
            RunInTransaction(*pConnection, bCheck ? "CheckPage" : "FinishPage",
                             [&] { return routine(strTable, strCode, nFlag); });
        // Pages committed earlier stay committed and are still reported. If the third of five
        // pages stops after two successes, the summary says 3 selected and 2 succeeded, as the
        // last two were never reached.
        if (outcome == PageOutcome::Stopped) break;
        if (outcome == PageOutcome::Succeeded)
        {
            // Rereads this one row, which shows the committed change without disturbing the
            // selection being walked.
            grid.FillRowFromCode(nRow, strCode);
            ++nSucceeded;
        }
    }
    // With no success there is neither a requery nor a summary.
    if (nSucceeded == 0) return;

    if (bCheck) grid.Requery();
    const CString strTitle = bCheck ? TranslateText(grid.GetTitle()) : grid.GetTitle();
    CString strResult;
    // The translation must keep the order of the fields: number, word, number, title.
    strResult.Format(TranslateText("Select %d Pages, Success to %s %d '%s'.").GetString(),
                     nSelected, strWord.GetString(), nSucceeded, strTitle.GetString());
    AfxMessageBox(strResult, MB_OK);
}

void RunTransferCommand(CDLDBGrid& grid, ListTransferRoutine pfnTransfer)
{
    const ConnectionPtr pConnection = AppConnection();
    if (!pConnection) return;
    int nRow = FirstSelectedRowOrSay(grid);
    if (nRow < 0) return;
    if (AfxMessageBox(TranslateText("Are you sure to TRANSFER?"), MB_YESNO) != IDYES) return;

    int nSelected = 0;
    int nSucceeded = 0;
    for (; nRow >= 0; nRow = grid.GetNextSelectedRow(nRow))
    {
        const CString strCode = PageCode(grid, nRow);
        ++nSelected;
        const PageOutcome outcome = RunInTransaction(*pConnection, "Transfer",
                                                     [&]
                                                     {
                                                         // Returning 0 counts as a failed page, so its
                                                         // transaction is rolled back and the loop goes on;
                                                         // with no successes the command then ends without a
                                                         // summary.
                                                         if (!pfnTransfer) return 0;
                                                         // Receives the code of the made page, which is not
                                                         // used further; a new string for each page keeps one
                                                         // result from reaching the next call.
                                                         CString strMade;
                                                         return pfnTransfer(strCode, strMade);
                                                     });
        if (outcome == PageOutcome::Stopped) break;
        // Unlike RunPageCommand, nothing is reread here: the grid's rows stay as they were.
        if (outcome == PageOutcome::Succeeded) ++nSucceeded;
    }
    if (nSucceeded == 0) return;
    CString strResult;
    // Both counts are integers in the order selected, succeeded, and a translation must keep that
    // order.
    strResult.Format(TranslateText("Select %d Pages, Success to Transfer %d Pages.").GetString(),
                     nSelected, nSucceeded);
    AfxMessageBox(strResult, MB_OK);
}
