// The page line tables and the removal of lines no page holds.
#include "common/business/PageLines.h"

#include "common/app/DBWinApp.h"
#include "common/business/CodeHold.h"
#include "common/business/RowLock.h"
#include "common/db/DatabaseError.h"
#include "platform/data/Recordset.h"

namespace
{

// The table and codes of the line tables' pages that RemoveLinesWithoutPage
// looks at: the noted ones, or those under which lines of the table stand
// while no page holds them.
struct CLeftCode
{
    // Points into the static list of PageLineTables, so it stays valid however the CLeftCode is
    // copied.
    const CPageLineTable* pTable;
    CString strCode;
    bool bNoted;
};

const CPageLineTable* LinesOf(const CString& strPageTable)
{
    // Upper and lower case are treated alike. A table that has no lines gives nullptr, which
    // callers must test.
    for (const CPageLineTable& t : PageLineTables())
        if (strPageTable.CompareNoCase(t.pszPage) == 0) return &t;
    return nullptr;
}

std::vector<CLeftCode> NotedCodes(const ConnectionPtr& pConnection)
{
    std::vector<CLeftCode> codes;
    Recordset rs;
    // The notes are only read here; RemoveUnder deletes them one by one. A note naming a table
    // outside PageLineTables is skipped and stays in PendingPage.
    rs.Open("SELECT PageTable, Code FROM PendingPage ORDER BY PageTable, Code", pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        if (const CPageLineTable* pTable = LinesOf(CString(rs.GetCollect("PageTable"))))
            codes.push_back({pTable, CString(rs.GetCollect("Code")), true});
    rs.Close();
    return codes;
}

std::vector<CLeftCode> CodesWithoutPage(const ConnectionPtr& pConnection, const CPageLineTable& t)
{
    const CString strLines(t.pszLines), strPage(t.pszPage), strLink(t.pszLink);
    Recordset rs;
    // DISTINCT gives one entry per code however many lines stand under it. Lines with a NULL link
    // are left out, as they have no code to hold or delete by. The names can be joined into the
    // text because they come from the fixed list, not from input.
    rs.Open("SELECT DISTINCT " + strLines + "." + strLink + " AS Code FROM " + strLines +
                " WHERE " + strLines + "." + strLink + " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " +
                strPage + " WHERE " + strPage + ".Code=" + strLines + "." + strLink + ")",
            pConnection);
    std::vector<CLeftCode> codes;
    for (; !rs.IsEOF(); rs.MoveNext())
        codes.push_back({&t, CString(rs.GetCollect("Code")), false});
    rs.Close();
    return codes;
}

// Removes the lines under the code while its page row is held and no page
// holds it, and its note; the number of lines removed.
long RemoveUnder(const ConnectionPtr& pConnection, const CLeftCode& left)
{
    const CPageLineTable& t = *left.pTable;
    const CString& strCode = left.strCode;
    CWriteTransaction transaction;
    if (!transaction.IsOK()) return 0;
    // The lock comes before the count, so that the answer still holds when the lines are deleted.
    // The list of codes was read earlier, and a page may have been saved since.
    if (!LockRowForUpdate(t.pszPage, "Code", strCode)) return 0;
    Recordset rs;
    rs.Open(CString("SELECT COUNT(*) AS Pages FROM ") + t.pszPage + " WHERE Code=?", pConnection,
            std::vector<_variant_t>{_variant_t(strCode)});
    const long nPages = static_cast<long>(rs.GetCollect("Pages"));
    rs.Close();
    // When the page exists by now, its lines belong to it and stay; only the note below is
    // removed.
    const long nRemoved =
        nPages > 0 ? 0
                   : pConnection->Execute(CString("DELETE FROM ") + t.pszLines + " WHERE " +
                                              t.pszLink + "=?",
                                          {_variant_t(strCode)});
    // Deleted in the same transaction as the lines, so a failure cannot leave lines behind with
    // their note already gone. Codes found by CodesWithoutPage carry no note to delete.
    if (left.bNoted)
        pConnection->Execute("DELETE FROM PendingPage WHERE PageTable=? AND Code=?",
                             {_variant_t(CString(t.pszPage)), _variant_t(strCode)});
    // The count is given only once End has succeeded, so the caller does not log a removal that
    // was not kept.
    return transaction.End(TRUE) ? nRemoved : 0;
}

} // namespace

// Each entry names the page table, its line table and the line column that holds the page's code.
// The lookups here and the full removal run over this list, so a new kind of page with lines has
// to be entered here. It is built once and must not change, since pointers to its entries are
// handed around.
const std::vector<CPageLineTable>& PageLineTables()
{
    static const std::vector<CPageLineTable> tables = {
        {"InOut", "InOutDtl", "InOutCode"},
        {"Sale", "SaleDtl", "SaleCode"},
        {"Purc", "PurcDtl", "PurcCode"},
        {"PO", "PODtl", "POCode"},
        {"ProduceOrder", "ProduceOrderDtl", "ProduceOrderCode"},
        {"Gathering", "GatheringDtl", "GatheringCode"},
        {"Payment", "PaymentDtl", "PaymentCode"},
        {"RevInit", "RevInitDtl", "RevInitCode"},
        {"PayInit", "PayInitDtl", "PayInitCode"},
    };
    return tables;
}

// Asks about the line table: "InOutDtl" gives TRUE and "InOut" FALSE, the reverse of
// IsLinedPageTable.
BOOL IsPageLineTable(const CString& strTable)
{
    for (const CPageLineTable& t : PageLineTables())
        if (strTable.CompareNoCase(t.pszLines) == 0) return TRUE;
    return FALSE;
}

BOOL IsLinedPageTable(const CString& strTable)
{
    for (const CPageLineTable& t : PageLineTables())
        if (strTable.CompareNoCase(t.pszPage) == 0) return TRUE;
    return FALSE;
}

// A page table outside the list gives FALSE without a query. Database errors are not caught here,
// so the caller has to be ready for them.
BOOL HasPageLines(const ConnectionPtr& pConnection, const CString& strPageTable,
                  const CString& strCode)
{
    for (const CPageLineTable& t : PageLineTables())
    {
        if (strPageTable.CompareNoCase(t.pszPage) != 0) continue;
        Recordset rs;
        rs.Open(CString("SELECT COUNT(*) AS Lines FROM ") + t.pszLines + " WHERE " + t.pszLink +
                    "=?",
                pConnection, std::vector<_variant_t>{_variant_t(strCode)});
        const long nLines = static_cast<long>(rs.GetCollect("Lines"));
        rs.Close();
        if (nLines > 0) return TRUE;
    }
    return FALSE;
}

void NotePendingPage(const ConnectionPtr& pConnection, const CString& strPageTable,
                     const CString& strCode)
{
    // The NOT EXISTS test makes a repeated note harmless. The table and code are passed twice,
    // once for the row and once for the test.
    pConnection->Execute("INSERT INTO PendingPage(PageTable, Code) SELECT ?, ? WHERE NOT EXISTS "
                         "(SELECT 1 FROM PendingPage WHERE PageTable=? AND Code=?)",
                         {_variant_t(strPageTable), _variant_t(strCode), _variant_t(strPageTable),
                          _variant_t(strCode)});
}

// The note goes only when it has done its work: the page has been saved, or no line stands under
// the code. While lines stand without a page it stays, so that RemoveLinesWithoutPage can find
// them later through LeftLines::Noted.
void ForgetPendingPage(const ConnectionPtr& pConnection, const CString& strPageTable,
                       const CString& strCode)
{
    const CPageLineTable* pTable = LinesOf(strPageTable);
    if (!pTable) return;
    const CString strPage(pTable->pszPage), strLines(pTable->pszLines), strLink(pTable->pszLink);
    const CString strSql = "DELETE FROM PendingPage WHERE PageTable=? AND Code=? AND (EXISTS "
                           "(SELECT 1 FROM " +
                           strPage + " WHERE Code=?) OR NOT EXISTS (SELECT 1 FROM " + strLines +
                           " WHERE " + strLink + "=?))";
    // After the table name the code is bound three times: for the note, for the page and for the
    // lines.
    pConnection->Execute(strSql, {_variant_t(strPage), _variant_t(strCode), _variant_t(strCode),
                                  _variant_t(strCode)});
}

// Collects the codes first, then takes each one in turn: hold it, remove what stands under it,
// give the hold back. TRUE also when there was nothing to remove or a code was passed over because
// it is held.
BOOL RemoveLinesWithoutPage(LeftLines where)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp || !pApp->GetDatabase().IsOpen()) return FALSE;
    const ConnectionPtr pConnection = pApp->GetConnection();
    // The holds this removal takes are its own, apart from every window's.
    static const char kRemoval = 0;
    std::vector<CLeftCode> codes;
    BOOL bDone = TRUE;
    try
    {
        // The noted codes need one query on PendingPage; the other way searches every line table
        // and also finds lines that were never noted.
        if (where == LeftLines::Noted)
            codes = NotedCodes(pConnection);
        else
            for (const CPageLineTable& t : PageLineTables())
            {
                std::vector<CLeftCode> left = CodesWithoutPage(pConnection, t);
                codes.insert(codes.end(), left.begin(), left.end());
            }
    }
    catch (const _com_error& e)
    {
        // Nothing has been removed yet at this point, so a list read only in part is dropped
        // whole.
        LogDatabaseError(e, "RemoveLinesWithoutPage", "");
        return FALSE;
    }
    for (const CLeftCode& left : codes)
    {
        // Only a code nobody holds is proven left: when the holds cannot
        // be asked about, no line is taken for a left one.
        const CodeHold hold =
            HoldCode(&kRemoval, left.pTable->pszPage, left.strCode, HoldFailure::Logged);
        if (hold == CodeHold::Failed)
        {
            LogFailure(
                "RemoveLinesWithoutPage",
                "the codes held for pages being made cannot be read: the lines without a page are "
                "left where they are");
            // Ends the whole run, not just this code; what was removed for earlier codes stays
            // removed.
            return FALSE;
        }
        // The code is in use for a page being made, so its lines are not left ones. They and their
        // note wait for a later run.
        if (hold != CodeHold::Taken) continue;
        try
        {
            // The hold must last until the removal has ended; otherwise a window could take the
            // code and write lines that are then deleted.
            const long nRemoved = RemoveUnder(pConnection, left);
            ReleaseCodes(&kRemoval);
            // 0 also stands for a page saved meanwhile, a note without lines, or a lock not
            // obtained; only a real removal is logged.
            if (nRemoved == 0) continue;
            CString strText;
            strText.Format("%ld lines under %s %s, of a page never saved, were removed", nRemoved,
                           left.pTable->pszPage, left.strCode.GetString());
            LogFailure("RemoveLinesWithoutPage", strText);
        }
        catch (const _com_error& e)
        {
            // The hold is given back on this path too, or the code would stay taken after the
            // failure.
            ReleaseCodes(&kRemoval);
            LogDatabaseError(e, "RemoveLinesWithoutPage", left.pTable->pszLines);
            // One failed code only marks the result; the remaining codes are still handled.
            bDone = FALSE;
        }
    }
    return bDone;
}
