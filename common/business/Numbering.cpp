// The numbering engine: layout, counter, reservation and the search for a
// free code.
#include "common/business/Numbering.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/business/CodeHold.h"
#include "common/business/PageLines.h"
#include "common/business/RowLock.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"

namespace
{
// Attempts at creating a missing counter row before the key conflict is
// shown as a failure.
constexpr int kCounterAttempts = 3;

void ShowTableNameMissing()
{
    AfxMessageBox(TranslateText("sTableName can't be null!"), MB_OK);
}

// The counter's condition: table, kind (when a kind column is named) and
// style.
CString CounterWhere(const CString& strTable, const CString& strTypeField,
                     const CString& strTypeValue, const CString& strStyleCode)
{
    // Values are quoted, but the column name goes in as it is, so GetNewCode lets only plain names
    // come this far. ReadCounter and the update in WriteCounter use the same condition and so meet
    // the same row.
    CString strWhere = "TableName=" + SqlQuote(strTable);
    if (!strTypeField.IsEmpty()) strWhere += " And " + strTypeField + "=" + SqlQuote(strTypeValue);
    return strWhere + " AND StyleTypeCode=" + SqlQuote(strStyleCode) + " ";
}

// The counter as it was read. nNewKey is the number given out last and strStation its holder,
// empty once it was released. The defaults describe a missing row, for which StartNumber begins at
// 1 and WriteCounter inserts.
struct CCounter
{
    bool bExists = false;
    int nNewKey = 0;
    CString strStation;
    COleDateTime today;
};

// Reads the counter row for update. FALSE (shown) when it cannot be read.
bool ReadCounter(const ConnectionPtr& pConnection, const CString& strWhere, CCounter& counter)
{
    // The pessimistic lock belongs to the transaction of GetNewCode, so the row stays reserved
    // from this read until the new number is written, and two stations do not both start from the
    // same NewKey.
    try
    {
        auto pSet = std::make_shared<Recordset>();
        pSet->Open("Select * from NextNewCode Where " + strWhere, pConnection, adOpenStatic,
                   adLockPessimistic);
        counter = CCounter();
        if (!pSet->IsEOF() && !pSet->IsBOF())
        {
            counter.bExists = true;
            counter.today = GetFieldDate(pSet, "TodayDate");
            counter.nNewKey = GetFieldInt(pSet, "NewKey");
            counter.strStation = GetFieldString(pSet, "Station");
        }
        return true;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "GetNewCode", "");
        return false;
    }
}

// The first number to try.
int StartNumber(const CCounter& counter, const CNewCodeLayout& layout, const CString& strStation,
                const COleDateTime& now)
{
    // A station that still holds the counter is offered its own number again, as it has not been
    // released; others get the next one. With NewKey 7, the holder starts at 7 and another station
    // at 8.
    if (!counter.bExists) return 1;
    int n;
    // A recruiting layout ignores NewKey and searches from the bottom, so numbers that have become
    // free are used again. It leaves out 1 while another station holds the counter.
    if (layout.bIsRecruit)
        n = !counter.strStation.IsEmpty() && counter.strStation != strStation ? 2 : 1;
    else
        n = counter.strStation == strStation ? counter.nNewKey : counter.nNewKey + 1;
    // With the month in the code, each month counts from 1 again, whatever was chosen above: after
    // number 57 in January 2024, February starts at 1. The year is compared too, or January 2025
    // would continue January 2024.
    if (layout.bIncludeYearMonth &&
        (now.GetYear() != counter.today.GetYear() || now.GetMonth() != counter.today.GetMonth()))
        n = 1;
    return n;
}

CString BuildCode(const CNewCodeLayout& layout, const CString& strStyleCode,
                  const COleDateTime& now, int n)
{
    // Each part brings its own spacer, so a part left out leaves no stray separator. Logo PO, year
    // and month, the spacers "-" and 12 at a length of 4 give PO-202403-0012 in March 2024.
    CString strCode;
    if (layout.bIncludeLogo) strCode += layout.sLogoName + layout.sSpacer1;
    if (layout.bIncludeTypeCode) strCode += strStyleCode + layout.sSpacer2;
    if (layout.bIncludeYearMonth)
    {
        CString strYearMonth;
        strYearMonth.Format("%04d%02d", now.GetYear(), now.GetMonth());
        strCode += strYearMonth + layout.sSpacer3;
    }
    // The number is present in every layout; it is what makes one candidate differ from the next
    // in the search of GetNewCode.
    strCode += FormatZeroPadded(n, layout.nOrderLen);
    if (layout.bIncludeBkLogo) strCode += layout.sSpacer4 + layout.sBkLogoName;
    return strCode;
}

// A code made only of digits may be compared without quotes.
bool IsNumericCode(const CString& strCode)
{
    // An empty code is not numeric and so gets quoted; without quotes the condition would end
    // after the equals sign and be invalid SQL.
    if (strCode.IsEmpty()) return false;
    for (const char ch : strCode.str())
        if (ch < '0' || ch > '9') return false;
    return true;
}

// TRUE when the page table holds the code; a query that fails counts as
// "not held" (the code is then taken untested), and shows nothing.
bool IsCodeUsed(const ConnectionPtr& pConnection, const CString& strTable,
                const CString& strKeyField, const CString& strCode, CodeKeyKind keyKind)
{
    // Even for a number key, a code with other characters than digits is quoted, since it could
    // not stand bare in the statement.
    const CString strValue =
        keyKind == CodeKeyKind::Number && IsNumericCode(strCode) ? strCode : SqlQuote(strCode);
    CString strSql;
    strSql.Format("Select %s from %s Where %s=%s", strKeyField, strTable, strKeyField, strValue);
    try
    {
        Recordset rs;
        rs.Open(strSql, pConnection);
        return !rs.IsEOF();
    }
    catch (const _com_error&)
    {
        return false;
    }
}

enum class CounterWrite
{
    Written,
    KeyConflict, // another station created the row meanwhile
    Failed,      // shown
};

CounterWrite WriteCounter(const ConnectionPtr& pConnection, const CCounter& counter,
                          const CString& strTable, const CString& strTypeValue,
                          const CString& strStyleCode, const CString& strWhere,
                          const CString& strStation, int n, const COleDateTime& now,
                          bool bLastAttempt)
{
    const CString strToday = now.Format(VAR_DATEVALUEONLY);
    CString strSql;
    if (counter.bExists)
    {
        // The row keeps the number given out, not the next free one, because StartNumber adds the
        // 1. Writing the station marks the number as held until it is released or cancelled.
        strSql.Format("Update NextNewCode Set Station=%s, NewKey=%d, TodayDate=%s Where %s",
                      SqlQuote(strStation), n, SqlQuote(strToday), strWhere);
        return ExecuteSQL(strSql) ? CounterWrite::Written : CounterWrite::Failed;
    }
    strSql.Format("Insert Into NextNewCode(TableName, TypeCode, StyleTypeCode, Station, NewKey, "
                  "TodayDate) Values(%s, %s, %s, %s, %d, %s) ",
                  SqlQuote(strTable), SqlQuote(strTypeValue), SqlQuote(strStyleCode),
                  SqlQuote(strStation), n, SqlQuote(strToday));
    // The insert goes directly to the connection because a duplicate key must be told apart from
    // other errors here, before any message is shown; ExecuteSQL only tells success from failure.
    try
    {
        pConnection->Execute(strSql);
        return CounterWrite::Written;
    }
    catch (const DataError& e)
    {
        // On the last attempt a duplicate key is reported like any other error, so the numbering
        // does not end in silence.
        if (e.IsDuplicateKey() && !bLastAttempt) return CounterWrite::KeyConflict;
        ReportComError(e, "GetNewCode", "");
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "GetNewCode", "");
    }
    return CounterWrite::Failed;
}
} // namespace

CNewCodeLayout CNewCodeLayout::FromSetupRow(const RecordsetPtr& pSet)
{
    // The set must stand on a row; both callers test for its end first. The values are copied, so
    // the set can be closed before numbering begins.
    CNewCodeLayout layout;
    layout.bAutoCode = GetFieldBool(pSet, "bAutoCode");
    layout.bIncludeTypeCode = GetFieldBool(pSet, "bIncludeTypeCode");
    layout.sSpacer1 = GetFieldString(pSet, "sSpacer1");
    layout.sSpacer2 = GetFieldString(pSet, "sSpacer2");
    layout.sSpacer3 = GetFieldString(pSet, "sSpacer3");
    layout.bIncludeLogo = GetFieldBool(pSet, "bIncludeLogo");
    layout.sLogoName = GetFieldString(pSet, "sLogoName");
    layout.bIncludeYearMonth = GetFieldBool(pSet, "bIncludeYearMonth");
    layout.nOrderLen = GetFieldInt(pSet, "nOrderLen");
    layout.sSpacer4 = GetFieldString(pSet, "sSpacer4");
    layout.bIncludeBkLogo = GetFieldBool(pSet, "bIncludeBkLogo");
    layout.sBkLogoName = GetFieldString(pSet, "sBkLogoName");
    layout.bIsRecruit = GetFieldBool(pSet, "bIsRecruit");
    return layout;
}

CNewCodeLayout CNewCodeLayout::YearMonthDefault()
{
    CNewCodeLayout layout;
    layout.bAutoCode = TRUE;
    layout.bIncludeYearMonth = TRUE;
    // The least number of digits: 12 becomes 0012.
    layout.nOrderLen = 4;
    return layout;
}

CString GetNewCode(const CString& strTable, const CNewCodeLayout& layout,
                   const CString& strTypeField, const CString& strTypeValue,
                   const CString& strKeyField, const CString& strStyleCode, CodeKeyKind keyKind)
{
    // A layout without automatic codes is no error, so the empty text is returned without a
    // message.
    if (!layout.bAutoCode || layout.nOrderLen == 0) return CString();
    if (strTable.IsEmpty())
    {
        ShowTableNameMissing();
        return CString();
    }
    // Names cannot be quoted as values are, so anything but a plain name is turned away before it
    // gets into a statement. The kind and key columns may be empty: then there is no kind
    // condition, or no test for codes in use.
    if (!SqlIsPlainName(strTable) || (!strTypeField.IsEmpty() && !SqlIsPlainName(strTypeField)) ||
        (!strKeyField.IsEmpty() && !SqlIsPlainName(strKeyField)))
        return CString();
    CDBWinApp* pApp = GetDBApp();
    if (!pApp || !pApp->GetDatabase().IsOpen()) return CString();

    // The time is read once, so that the restart of the count, the month in the code and the
    // stored date agree even when midnight passes during the search.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const CString strStation = pApp->GetNumberingHolder();
    const ConnectionPtr pConnection = pApp->GetConnection();
    const CString strWhere = CounterWhere(strTable, strTypeField, strTypeValue, strStyleCode);

    // Only the pages whose lines are typed are held by windows.
    const BOOL bLinedPages = IsLinedPageTable(strTable);
    // Covers the read, the search and the write of the counter. The returns that come before
    // End(TRUE) leave the counter where it was.
    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    if (!transaction.IsOK()) return CString();
    // A further round is needed only when another station inserted the missing row first. The next
    // read then finds that row: if it holds number 1, this station goes on with 2.
    for (int nAttempt = 1; nAttempt <= kCounterAttempts; ++nAttempt)
    {
        CCounter counter;
        if (!ReadCounter(pConnection, strWhere, counter)) return CString();

        int n = StartNumber(counter, layout, strStation, now);
        CString strCode;
        bool bFound = false;
        // Each code that is taken uses up one candidate, and continue moves n on together with the
        // count. The limit keeps a full table from holding the counter's lock without end.
        for (int nTests = 0; nTests < kMaxCodeCandidates; ++nTests, ++n)
        {
            strCode = BuildCode(layout, strStyleCode, now, n);
            if (strKeyField.IsEmpty())
            {
                bFound = true;
                break;
            }
            if (IsCodeUsed(pConnection, strTable, strKeyField, strCode, keyKind)) continue;
            // Nor is a code a window holds for a page it is making, or one
            // under which lines of a page stand (a page being typed, or one
            // its program never saved): they must not become the new
            // page's. A failed read of the lines or the holds ends the
            // numbering: a code nobody can tell free is never proposed.
            if (bLinedPages)
            {
                bool bLines = false;
                try
                {
                    bLines = HasPageLines(pConnection, strTable, strCode) ||
                             IsCodeHeld(strTable, strCode);
                }
                catch (const _com_error& e)
                {
                    ReportComError(e, "GetNewCode", "");
                    return CString();
                }
                if (bLines) continue;
            }
            bFound = true;
            break;
        }
        if (!bFound)
        {
            CString strMessage;
            strMessage.Format(TranslateText("No free code is left in %s!"), strTable);
            AfxMessageBox(strMessage, MB_OK);
            return CString();
        }

        // n is the number that was found, beyond the taken ones that were passed over, so the next
        // call does not have to test those again unless the layout recruits.
        switch (WriteCounter(pConnection, counter, strTable, strTypeValue, strStyleCode, strWhere,
                             strStation, n, now, nAttempt == kCounterAttempts))
        {
        case CounterWrite::Written:
            // The code is handed out only when the transaction ended well; otherwise the same
            // number could be given to someone else.
            return transaction.End(TRUE) ? strCode : CString();
        case CounterWrite::Failed:
            return CString();
        case CounterWrite::KeyConflict:
            break; // read the row the other station made, now locked for us
        }
    }
    return CString();
}

CString GetNewCodeBySetup(const CString& strTable, const CString& strTypeField,
                          const CString& strTypeValue)
{
    if (!strTypeField.IsEmpty() && !SqlIsPlainName(strTypeField)) return CString();
    CString strSql = "Select * from GenNewCodeSetup Where sTableName=" + SqlQuote(strTable) + " ";
    if (!strTypeField.IsEmpty())
        strSql += "And " + strTypeField + "=" + SqlQuote(strTypeValue) + " ";
    // The default applies when no setup row exists. A query that fails is kept apart and gives no
    // code, since a code of the wrong shape might be handed out otherwise.
    CNewCodeLayout layout = CNewCodeLayout::YearMonthDefault();
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return CString();
    if (!pSet->IsEOF()) layout = CNewCodeLayout::FromSetupRow(pSet);
    CloseSet(pSet);
    return GetNewCode(strTable, layout, strTypeField, strTypeValue, "Code", CString());
}

BOOL CancelNewCode(const CString& strTable)
{
    if (strTable.IsEmpty())
    {
        ShowTableNameMissing();
        return FALSE;
    }
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    // Takes the number back: NewKey 8 becomes 7, and the next start is 8 again. Station is cleared
    // in the same statement, so a second cancel finds no row of this holder and does not lower the
    // counter again.
    return ExecuteSQL("Update NextNewCode Set Station='', NewKey=NewKey-1 Where TableName=" +
                      SqlQuote(strTable) + " And Station=" + SqlQuote(pApp->GetNumberingHolder()) + " ");
}

BOOL ReleaseNewCode(const CString& strTable)
{
    if (strTable.IsEmpty())
    {
        ShowTableNameMissing();
        return FALSE;
    }
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    // NewKey stays, so the number counts as used: after 8 the next start is 9. Without the release
    // the same station would be offered 8 again.
    return ExecuteSQL("Update NextNewCode Set Station='' Where TableName=" + SqlQuote(strTable) +
                      " And Station=" + SqlQuote(pApp->GetNumberingHolder()) + " ");
}

CString FormatZeroPadded(int nNumber, int nWidth)
{
    CString str;
    // A negative width would be read by the format as left alignment, so it is raised to 0. The
    // width is only a minimum: 12345 at width 4 stays 12345 and is not cut.
    str.Format("%0*d", nWidth < 0 ? 0 : nWidth, nNumber);
    return str;
}
