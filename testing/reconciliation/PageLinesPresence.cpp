// Lines against the pages their link column names (LinesWithoutPage).
#include "testing/reconciliation/AccountReconciliation.h"

#include "common/business/CodeHold.h"
#include "common/business/PageLines.h"
#include "platform/data/Recordset.h"

// Runs one query for each entry of PageLineTables, grouping the lines whose link matches no page's
// Code, and returns one problem per table and orphaned code, leaving out codes that IsCodeHeld
// reports as held.
std::vector<std::string> LinesWithoutPage(const ConnectionPtr& pConnection)
{
    std::vector<std::string> problems;
    for (const CPageLineTable& t : PageLineTables())
    {
        const CString strLines(t.pszLines), strPage(t.pszPage), strLink(t.pszLink);
        Recordset rs;
        // A null link equals no Code, so NOT EXISTS keeps those lines too, and GROUP BY gathers
        // them into a single row whose Code is null.
        rs.Open("SELECT " + strLines + "." + strLink + " AS Code, COUNT(*) AS Lines FROM " +
                    strLines + " WHERE NOT EXISTS (SELECT 1 FROM " + strPage + " WHERE " +
                    strPage + ".Code=" + strLines + "." + strLink + ") GROUP BY " + strLines +
                    "." + strLink + " ORDER BY " + strLines + "." + strLink,
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const _variant_t& code = rs.GetCollect("Code");
            // Null and empty links both give an empty string here, so the tests below look at
            // code.vt to tell them apart.
            const CString strCode = code.vt == VT_NULL ? CString() : CString(code);
            // A window making that page holds the code: its lines wait for
            // its save.
            if (code.vt != VT_NULL && IsCodeHeld(strPage, strCode, pConnection)) continue;
            problems.push_back(std::string(t.pszLines) + ": " +
                               std::to_string(static_cast<long>(rs.GetCollect("Lines"))) +
                               " lines under " +
                               (code.vt == VT_NULL ? std::string("no code")
                                                   : "'" + strCode.str() + "'") +
                               ", but no " + t.pszPage + " page holds that code");
        }
        rs.Close();
    }
    return problems;
}
