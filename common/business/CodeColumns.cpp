// Code columns found through the account's catalogue.
#include "common/business/CodeColumns.h"

#include "common/app/DBWinApp.h"
#include "common/db/Catalogue.h"
#include "common/db/SqlExec.h"

#include <cstring>

namespace
{
// Tables rebuilt from the stored ones whenever they are shown (the stock
// limit lists, the on-hand totals) or held per connection for the statement
// being looked at.
const char* const kWorkTables[] = {
    "MateNotEnough", "MateOverflow", "ProdNotEnough",  "ProdOverflow",
    "StkAccList",    "OnHandTotal",  "OnHandTotalAll",
};

bool IsWorkTable(const CString& strTable)
{
    for (const char* pszTable : kWorkTables)
        if (strTable.CompareNoCase(pszTable) == 0) return true;
    return false;
}
} // namespace

bool NameEndsWith(const CString& strName, const char* pszEnd)
{
    const int nEnd = static_cast<int>(std::strlen(pszEnd));
    return strName.GetLength() >= nEnd && strName.Right(nEnd).CompareNoCase(pszEnd) == 0;
}

bool ListCodeColumns(const std::function<bool(const CString&, const CString&)>& holdsCode,
                     std::vector<CodeColumn>& columns, LPCTSTR lpszOperation)
{
    CDBWinApp* pApp = GetDBApp();
    const ConnectionPtr pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection) return false;
    CString strTable;
    try
    {
        for (const CString& strName : ListTables(pConnection))
        {
            strTable = strName;
            if (IsWorkTable(strTable) || !SqlIsPlainName(strTable)) continue;
            for (const CString& strColumn : ListColumns(pConnection, strTable))
                if (SqlIsPlainName(strColumn) && holdsCode(strTable, strColumn))
                    columns.emplace_back(strTable, strColumn);
        }
        return true;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, lpszOperation, strTable);
        return false;
    }
}
