/*
 * Sets up a grid as a trade page list in a fixed order: query and table, page kind, rights
 * condition, columns, key. The callback sets up the page kind and returns the editor class, and
 * the type value is read only after it has run. A user without the right to read all pages gets an
 * extra condition on the own employee code.
 */
#include "pages/TradePageList.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "grid/DLDBGrid.h"
#include "platform/data/SqlQuote.h"

#include <cstdlib>

void SetupTradePageList(CDLDBGrid& g, const TradePageList& list, const CString& strTypeValue,
                        const std::function<const CRuntimeClass*()>& setupPageKind)
{
    g.SQLText = list.pszSql;
    g.TableName = list.pszTable;
    g.SetTitle("");
    g.EditorClass = setupPageKind();

    // strTypeValue is a reference, so a value the callback has just set is the one read here. Text
    // without a leading number counts as kind 0.
    const int nKind = atoi(strTypeValue);
    // "1" picks the second rights byte; "5" or "-1" gives -1, which skips the rights test and
    // leaves the list unfiltered.
    const int nByte = nKind >= 0 && nKind <= 2 ? list.nRightsBytes[nKind] : -1;
    if (nByte >= 0 && !HasAllowment(nByte, RightsBit::ReadAll))
    {
        CDBWinApp* pApp = GetDBApp();
        // Without an application object the code compared with is empty, so the condition is still
        // set and the list is not opened to all pages.
        g.ExtraCondition.Format("%s.EmplCode=%s", list.pszTable,
                                SqlQuote(pApp ? pApp->GetUserCode() : CString()).GetString());
    }

    AddListColumns(g, list.columns);
    // Must follow AddListColumns, because the key is given by the column's index, which exists
    // only once Code has been added.
    g.AddKeyField(g.GetFieldIndex("Code"));
}
