// Material re-coding.
#include "common/business/MateRecode.h"

#include "common/LanguageTable.h"
#include "common/business/CodeColumns.h"
#include "common/business/MateFields.h"
#include "common/business/Numbering.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"

#include <vector>

namespace
{
// A column holds a material code when its name says so: MateCode, a bill's
// ProdCode, and the TopProdCode and ParentMateCode of the product a line
// belongs to.
bool IsMateCodeColumn(const CString&, const CString& strColumn)
{
    return NameEndsWith(strColumn, "MateCode") || NameEndsWith(strColumn, "ProdCode");
}
} // namespace

CString RecodeMate(const CString& strMateCode)
{
    RecordsetPtr pSet = OpenSet("Select * from GenNewCodeSetup Where sTableName='Mate' ");
    if (!pSet || pSet->IsEOF())
    {
        // A failed query, with a null set, ends here in the same way as a setup without a row for
        // Mate: with the empty text.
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
    // The TypeCode selects the counter row and, when the layout includes it, becomes part of the
    // code; it stays empty when the read returns 0.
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
    // Mate goes first and by name, because its key column is just Code: it ends in neither
    // MateCode nor ProdCode, so the walk over the listed columns would not reach it.
    if (!ExecuteSQL("UPDATE Mate SET Code=" + SqlQuote(strNewCode) +
                    " WHERE Code=" + SqlQuote(strOldCode) + ";"))
        return 0;
    std::vector<CodeColumn> columns;
    if (!ListCodeColumns(IsMateCodeColumn, columns, "RenameMateCode")) return 0;
    // A column that fails returns before End(TRUE), which gives up the Mate row and the columns
    // renamed so far. An order of the columns is not needed for that reason.
    for (const auto& [strTable, strColumn] : columns)
        if (!RenameCodeColumn(strTable, strColumn, strOldCode, strNewCode)) return 0;
    return transaction.End(TRUE);
}
