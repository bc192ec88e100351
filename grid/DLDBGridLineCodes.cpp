// CDLDBGrid: what a line must hold before it is written. Every code a line
// carries names a record of the account (its material, its work procedure,
// its stock), and every cell suits the field it goes into, so a line is
// refused with the line and the column named instead of being written
// wrong or refused by the database in words that name neither.
#include "grid/DLDBGrid.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/db/OpenSet.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"

namespace
{

// A code column of a line and the records its codes name.
struct LineCodeColumn
{
    const char* pszField;   // the column's field name
    const char* pszTable;   // the table whose Code the column names
    const char* pszAll;     // a code the program itself writes, valid as it is
    const char* pszRefusal; // "Line %d: ... '%s' ..."
};

constexpr LineCodeColumn kCodeColumns[] = {
    {"WP", "WorkProcedure", "AllWP", "Line %d: work procedure '%s' is not found!"},
    {"StockCode", "StockWorkroom", nullptr, "Line %d: stock '%s' is not found!"},
};

void Tell(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

// Whether the table holds a record of that code; FALSE also when it could
// not be read (shown).
BOOL CodeExists(LPCTSTR lpszTable, const CString& strCode, BOOL& bFound)
{
    bFound = FALSE;
    RecordsetPtr pSet =
        OpenSet(CString("SELECT Code FROM ") + lpszTable + " WHERE Code=?", {_variant_t(strCode)});
    if (!pSet) return FALSE;
    bFound = !pSet->IsEOF();
    CloseSet(pSet);
    return TRUE;
}

// The recordset field a column is written into; null when the query does
// not return it.
const Field* WrittenField(CADORecordset& rs, const CString& strField)
{
    if (!rs.IsOpen() || !rs.m_pRecordset) return nullptr;
    Fields& fields = rs.m_pRecordset->GetFields();
    const long n = fields.Find(strField);
    return n < 0 ? nullptr : &fields.GetItem(n);
}

} // namespace

BOOL CDLDBGrid::IsCellTyped(int nRow, int nCol) const
{
    if (!IsValidRow(nRow) || nCol < 0 || nCol >= GetFieldCount()) return FALSE;
    if (GetRowState(nRow) == GridRowAdded) return TRUE;
    const RecordKeys* pKeys = GetRecordKeys(nRow);
    const size_t n = static_cast<size_t>(nCol);
    return !pKeys || n >= pKeys->cells.size() || pKeys->cells[n] != GetCellText(nRow, nCol);
}

int CDLDBGrid::WrittenMaterialColumn() const
{
    const int nCol = GetFieldIndex("MateCode");
    return nCol >= 0 && IsWrittenColumn(nCol) ? nCol : -1;
}

BOOL CDLDBGrid::RowHasMaterial(int nRow) const
{
    const int nCol = WrittenMaterialColumn();
    if (nCol < 0 || !IsValidRow(nRow) || !CString(GetCellText(nRow, nCol)).Trim().IsEmpty())
        return TRUE;
    CString strText;
    strText.Format(TranslateText("Line %d has no material code. Type the code in the material "
                                 "code column."),
                   GetRowNumberBase() + GetRowLine(nRow) + 1);
    Tell(strText);
    return FALSE;
}

BOOL CDLDBGrid::AwaitsMaterial(int nRow) const
{
    const int nCol = WrittenMaterialColumn();
    return nCol >= 0 && IsValidRow(nRow) && GetRowState(nRow) == GridRowAdded &&
           !GetRecordKeys(nRow) && CString(GetCellText(nRow, nCol)).Trim().IsEmpty();
}

BOOL CDLDBGrid::AwaitsLot(int nRow)
{
    const int nMateCol = WrittenMaterialColumn();
    const int nLotCol = GetFieldIndex("Lot");
    if (nMateCol < 0 || m_nCommittingCol != nMateCol || nLotCol < 0 || !IsWrittenColumn(nLotCol) ||
        !IsValidRow(nRow) || GetRowState(nRow) != GridRowAdded || GetRecordKeys(nRow) ||
        !HasStoredLines() || ParentFieldValues.GetSize() < 1)
        return FALSE;
    // The line's key as it would be written, beside the page's link value.
    CString strSql =
        "SELECT COUNT(*) AS N FROM " + TableName + " WHERE " + ParentFieldList[0] + "=?";
    std::vector<_variant_t> params{_variant_t(ParentFieldValues[0])};
    for (const char* pszField :
         {"MateCode", "Lot", "WP", "SaleCode", "TopProdCode", "ParentMateCode"})
    {
        const int nCol = GetFieldIndex(pszField);
        if (nCol < 0 || !IsWrittenColumn(nCol) || !SqlIsPlainName(m_fields[nCol].FieldName))
            continue;
        strSql += " AND " + m_fields[nCol].FieldName + "=?";
        params.emplace_back(WrittenText(nRow, nCol, FALSE, kAppDecimals, kAppDecimals));
    }
    // A key that cannot be read is judged by the write, as before.
    RecordsetPtr pSet = OpenSet(strSql, params);
    if (!pSet) return FALSE;
    const BOOL bHeld = !pSet->IsEOF() && GetFieldInt(pSet, "N") > 0;
    CloseSet(pSet);
    return bHeld;
}

BOOL CDLDBGrid::IsEmptyNewRow(int nRow) const
{
    if (!IsValidRow(nRow) || GetRowState(nRow) != GridRowAdded || GetRecordKeys(nRow)) return FALSE;
    const int nLastLinkCol = LastLinkColumn();
    for (int i = 0; i < GetFieldCount(); ++i)
        if (IsWrittenColumn(i, nLastLinkCol) && !CString(GetCellText(nRow, i)).Trim().IsEmpty())
            return FALSE;
    return TRUE;
}

BOOL CDLDBGrid::RowCodesFound(int nRow) const
{
    if (!IsValidRow(nRow)) return TRUE;
    const BOOL bUpdate = GetRowState(nRow) != GridRowAdded;
    for (const LineCodeColumn& c : kCodeColumns)
    {
        const int nCol = GetFieldIndex(c.pszField);
        if (nCol < 0 || !IsWrittenColumn(nCol) || !IsCellTyped(nRow, nCol)) continue;
        const CString strCode = WrittenText(nRow, nCol, bUpdate, kAppDecimals, kAppDecimals);
        if (c.pszAll && strCode.CompareNoCase(c.pszAll) == 0) continue;
        BOOL bFound = FALSE;
        if (!CodeExists(c.pszTable, strCode, bFound)) return FALSE;
        if (bFound) continue;
        CString strText;
        strText.Format(TranslateText(c.pszRefusal), GetRowNumberBase() + GetRowLine(nRow) + 1,
                       strCode.GetString());
        Tell(strText);
        return FALSE;
    }
    return TRUE;
}

BOOL CDLDBGrid::RowValuesFit(int nRow)
{
    if (!IsValidRow(nRow)) return TRUE;
    const int nLastLinkCol = LastLinkColumn();
    const int nLine = GetRowNumberBase() + GetRowLine(nRow) + 1;
    for (int i = 0; i < GetFieldCount(); ++i)
    {
        if (!IsWrittenColumn(i, nLastLinkCol)) continue;
        const CDLGridField& field = m_fields[i];
        const CString strCaption = TranslateText(field.FieldCaption);
        CString strText = GetCellText(nRow, i);
        if (IsNumericFieldType(field.FieldType))
        {
            strText.Trim();
            RemoveCommas(strText);
            double d = 0;
            if (strText.IsEmpty() || ReadNumberText(strText, d)) continue;
            CString strMsg;
            strMsg.Format(TranslateText("Line %d, %s: \"%s\" is not a number!"), nLine,
                          strCaption.GetString(), GetCellText(nRow, i).GetString());
            Tell(strMsg);
            return FALSE;
        }
        if (field.FieldType != GridFieldString && field.FieldType != GridFieldNotes) continue;
        const Field* pField = WrittenField(Recordset, field.FieldName);
        if (!pField) continue;
        const DataTypeEnum type = pField->GetType();
        if (type != adVarChar && type != adChar && type != adVarWChar && type != adWChar) continue;
        const long nLimit = pField->GetDefinedSize();
        const CString strWritten =
            WrittenText(nRow, i, GetRowState(nRow) != GridRowAdded, kAppDecimals, kAppDecimals);
        const int nBytes = GbkByteLength(strWritten);
        if (nLimit <= 0 || nBytes <= nLimit) continue;
        CString strMsg;
        strMsg.Format(TranslateText("Line %d, %s: the text is %d bytes long, but the column "
                                    "holds at most %d bytes!"),
                      nLine, strCaption.GetString(), nBytes, static_cast<int>(nLimit));
        Tell(strMsg);
        return FALSE;
    }
    return TRUE;
}
