// Material re-coding.
#include "common/business/MateRecode.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/business/MateFields.h"
#include "common/business/Numbering.h"
#include "common/business/RowLock.h"
#include "common/db/Catalogue.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
// Tables rebuilt from the stored ones whenever they are shown (the stock
// limit lists, the on-hand totals) or held per connection for the statement
// being looked at: a code left in them is gone at their next rebuild.
const char* const kWorkTables[] = {
    "MateNotEnough", "MateOverflow", "ProdNotEnough",  "ProdOverflow",
    "StkAccList",    "OnHandTotal",  "OnHandTotalAll",
};

bool EndsWithNoCase(const CString& str, const char* pszEnd)
{
    const int nEnd = static_cast<int>(std::strlen(pszEnd));
    return str.GetLength() >= nEnd && str.Right(nEnd).CompareNoCase(pszEnd) == 0;
}

// A column holds a material code when its name says so: MateCode, a bill's
// ProdCode, and the TopProdCode and ParentMateCode of the product a line
// belongs to.
bool IsMateCodeColumn(const CString& strColumn)
{
    return EndsWithNoCase(strColumn, "MateCode") || EndsWithNoCase(strColumn, "ProdCode");
}

bool IsWorkTable(const CString& strTable)
{
    for (const char* pszTable : kWorkTables)
        if (strTable.CompareNoCase(pszTable) == 0) return true;
    return false;
}

// Every material code column of every stored table of the account, from its
// catalogue, so a table added later is renamed as well. false (shown) when
// the catalogue cannot be read.
bool ListMateCodeColumns(std::vector<std::pair<CString, CString>>& columns)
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
                if (IsMateCodeColumn(strColumn) && SqlIsPlainName(strColumn))
                    columns.emplace_back(strTable, strColumn);
        }
        return true;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "RenameMateCode", strTable);
        return false;
    }
}

} // namespace

CString RecodeMate(const CString& strMateCode)
{
    RecordsetPtr pSet = OpenSet("Select * from GenNewCodeSetup Where sTableName='Mate' ");
    if (!pSet || pSet->IsEOF())
    {
        CloseSet(pSet);
        return CString();
    }
    const CNewCodeLayout layout = CNewCodeLayout::FromSetupRow(pSet);
    CloseSet(pSet);
    if (!layout.bAutoCode)
    {
        AfxMessageBox(TranslateText("The items is not set to AUTOCODE!"), MB_OK);
        return CString();
    }

    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    if (!transaction.IsOK()) return CString();
    CString strTypeCode;
    GetMateString(strMateCode, "TypeCode", strTypeCode);
    const CString strNewCode =
        GetNewCode("Mate", layout, CString(), CString(), "Code", strTypeCode);
    if (strNewCode.IsEmpty() || !RenameMateCode(strMateCode, strNewCode)) return CString();
    return transaction.End(TRUE) ? strNewCode : CString();
}

int RenameMateCode(const CString& strOldCode, const CString& strNewCode)
{
    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    if (!transaction.IsOK()) return 0;
    if (!ExecuteSQL("UPDATE Mate SET Code=" + SqlQuote(strNewCode) +
                    " WHERE Code=" + SqlQuote(strOldCode) + ";"))
        return 0;
    std::vector<std::pair<CString, CString>> columns;
    if (!ListMateCodeColumns(columns)) return 0;
    for (const auto& [strTable, strColumn] : columns)
        if (!RenameCodeColumn(strTable, strColumn, strOldCode, strNewCode)) return 0;
    return transaction.End(TRUE);
}
