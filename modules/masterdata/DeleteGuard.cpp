/*
 * Runs the queries in the order given and stops at the first that finds a row or cannot be read,
 * so the order of uses decides which refusal the user sees.
 */
#include "modules/masterdata/DeleteGuard.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"

BOOL MayDeleteRecord(const CString& strCode, const std::vector<CRecordUse>& uses)
{
    for (const CRecordUse& use : uses)
    {
        RecordsetPtr pSet = OpenSet(use.strQuery);
        if (!pSet) return FALSE;
        const bool bFound = !pSet->IsEOF();
        // Found is read while the set is still open.
        const CString strWhat = bFound ? GetFieldString(pSet, "Found") : CString();
        CloseSet(pSet);
        if (!bFound) continue;
        CString strText;
        strText.Format(TranslateText(use.pszRefusal).GetString(), strCode.GetString(),
                       strWhat.GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
