// The page line tables and the removal of lines no page holds.
#include "common/business/PageLines.h"

#include "common/app/DBWinApp.h"
#include "common/business/CodeHold.h"
#include "common/business/RowLock.h"
#include "common/db/DatabaseError.h"
#include "platform/data/Recordset.h"

namespace
{

// The codes under which lines of the table stand while no page holds them.
std::vector<CString> CodesWithoutPage(const ConnectionPtr& pConnection, const CPageLineTable& t)
{
    const CString strLines(t.pszLines), strPage(t.pszPage), strLink(t.pszLink);
    Recordset rs;
    rs.Open("SELECT DISTINCT " + strLines + "." + strLink + " AS Code FROM " + strLines +
                " WHERE " + strLines + "." + strLink + " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " +
                strPage + " WHERE " + strPage + ".Code=" + strLines + "." + strLink + ")",
            pConnection);
    std::vector<CString> codes;
    for (; !rs.IsEOF(); rs.MoveNext())
        codes.push_back(CString(rs.GetCollect("Code")));
    rs.Close();
    return codes;
}

// Removes the lines under the code while its page row is held and no page
// holds it; the number removed.
long RemoveUnder(const ConnectionPtr& pConnection, const CPageLineTable& t, const CString& strCode)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK()) return 0;
    if (!LockRowForUpdate(t.pszPage, "Code", strCode)) return 0;
    Recordset rs;
    rs.Open(CString("SELECT COUNT(*) AS Pages FROM ") + t.pszPage + " WHERE Code=?", pConnection,
            std::vector<_variant_t>{_variant_t(strCode)});
    const long nPages = static_cast<long>(rs.GetCollect("Pages"));
    rs.Close();
    const long nRemoved =
        nPages > 0 ? 0
                   : pConnection->Execute(CString("DELETE FROM ") + t.pszLines + " WHERE " +
                                              t.pszLink + "=?",
                                          {_variant_t(strCode)});
    return transaction.End(TRUE) ? nRemoved : 0;
}

} // namespace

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

BOOL RemoveLinesWithoutPage()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp || !pApp->GetDatabase().IsOpen()) return FALSE;
    const ConnectionPtr pConnection = pApp->GetConnection();
    // The holds this removal takes are its own, apart from every window's.
    static const char kRemoval = 0;
    BOOL bDone = TRUE;
    for (const CPageLineTable& t : PageLineTables())
    {
        try
        {
            for (const CString& strCode : CodesWithoutPage(pConnection, t))
            {
                if (HoldCode(&kRemoval, t.pszPage, strCode) != CodeHold::Taken) continue;
                const long nRemoved = RemoveUnder(pConnection, t, strCode);
                ReleaseCodes(&kRemoval);
                if (nRemoved == 0) continue;
                CString strText;
                strText.Format("%ld lines under %s %s, of a page never saved, were removed",
                               nRemoved, t.pszPage, strCode.GetString());
                LogFailure("RemoveLinesWithoutPage", strText);
            }
        }
        catch (const _com_error& e)
        {
            ReleaseCodes(&kRemoval);
            LogDatabaseError(e, "RemoveLinesWithoutPage", t.pszLines);
            bDone = FALSE;
        }
    }
    return bDone;
}
