// CDLDBGrid: the records under the grid's link value as stored, taken when
// the page that owns the grid is loaded or saved, and written back when the
// user declines what was typed since. The grid writes each committed row at
// once, so declining a page's changes means putting back the lines it
// wrote; lines another station saved meanwhile stay.
#include "grid/DLDBGrid.h"

#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace
{

// The column of a record that identifies it, or -1.
int ColumnIndex(const std::vector<CString>& columns, const CString& strName)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].CompareNoCase(strName) == 0) return static_cast<int>(i);
    return -1;
}

} // namespace

BOOL CDLDBGrid::HasStoredLines() const
{
    return ParentFieldList.GetSize() > 0 && SqlIsPlainName(TableName) &&
           SqlIsPlainName(ParentFieldList[0]);
}

CString CDLDBGrid::UniqueText(const _variant_t& value)
{
    switch (value.vt)
    {
    case VT_NULL:
    case VT_EMPTY:
        return CString();
    case VT_I2:
    case VT_UI1:
    case VT_I4:
    {
        CString str;
        str.Format("%ld", static_cast<long>(value));
        return str;
    }
    case VT_BSTR:
        return CString(value.bstrVal);
    default:
        return static_cast<CString>(value);
    }
}

CString CDLDBGrid::UniqueColumnName() const
{
    if (UniqueField < 0 || UniqueField >= GetFieldCount()) return CString();
    const CString& strName = m_fields[UniqueField].FieldName;
    return SqlIsPlainName(strName) ? strName : CString();
}

_variant_t CDLDBGrid::UniqueValue(const CString& strUnique) const
{
    const bool bNumeric = UniqueField >= 0 && UniqueField < GetFieldCount() &&
                          m_fields[UniqueField].FieldType != GridFieldString &&
                          m_fields[UniqueField].FieldType != GridFieldDate;
    return bNumeric ? _variant_t(std::atol(strUnique.GetString())) : _variant_t(strUnique);
}

BOOL CDLDBGrid::ReadLine(const CString& strUnique, std::optional<CLineValues>& line) const
{
    line.reset();
    const CString strColumn = UniqueColumnName();
    if (strColumn.IsEmpty() || !SqlIsPlainName(TableName)) return FALSE;
    RecordsetPtr pSet = OpenSet("SELECT * FROM " + TableName + " WHERE " + strColumn + "=?",
                                {UniqueValue(strUnique)});
    if (!pSet) return FALSE;
    if (!pSet->IsEOF())
    {
        Fields& fields = pSet->GetFields();
        CLineValues values;
        values.reserve(static_cast<size_t>(fields.GetCount()));
        for (long i = 0; i < fields.GetCount(); ++i)
            values.push_back(fields.GetItem(i).GetValue());
        line = std::move(values);
    }
    CloseSet(pSet);
    return TRUE;
}

BOOL CDLDBGrid::ReadStoredLines(const CString& strLink, CStoredLines& lines) const
{
    lines = CStoredLines();
    lines.strLink = strLink;
    if (!HasStoredLines()) return TRUE;
    CString strSql = "SELECT * FROM " + TableName + " WHERE " + ParentFieldList[0] + "=?";
    const CString strUnique = UniqueColumnName();
    if (!strUnique.IsEmpty()) strSql += " ORDER BY " + strUnique;
    RecordsetPtr pSet = OpenSet(strSql, {_variant_t(strLink)});
    if (!pSet) return FALSE;
    Fields& fields = pSet->GetFields();
    for (long i = 0; i < fields.GetCount(); ++i)
        lines.columns.push_back(fields.GetItem(i).GetName());
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        std::vector<_variant_t> row;
        row.reserve(lines.columns.size());
        for (long i = 0; i < fields.GetCount(); ++i)
            row.push_back(fields.GetItem(i).GetValue());
        lines.rows.push_back(std::move(row));
    }
    CloseSet(pSet);
    lines.bRead = TRUE;
    return TRUE;
}

BOOL CDLDBGrid::PutBackStoredLines(const CStoredLines& lines,
                                   const std::vector<CString>& clearLinks,
                                   const CWrittenLines& written, std::vector<CString>* pChanged)
{
    if (!HasStoredLines()) return TRUE;
    const CString strLinkCol = ParentFieldList[0];
    const CString strUnique = UniqueColumnName();
    const int nUnique = strUnique.IsEmpty() ? -1 : ColumnIndex(lines.columns, strUnique);
    const bool bByLine = lines.bRead && nUnique >= 0 && !written.bUnnamed;

    // What the lines this grid wrote hold now, read before the lines under
    // the codes to clear go: a line this grid wrote under such a code is
    // its own, whatever it holds.
    std::map<CString, std::optional<CLineValues>> held;
    if (bByLine)
        for (const CString& strId : written.ids)
            if (written.left.count(strId) && !ReadLine(strId, held[strId])) return FALSE;
    for (const CString& strLink : clearLinks)
        if (!ExecuteSQL("DELETE FROM " + TableName + " WHERE " + strLinkCol + "=?",
                        {_variant_t(strLink)}))
            return FALSE;
    if (!lines.bRead) return TRUE;
    for (const CString& strName : lines.columns)
        if (!SqlIsPlainName(strName)) return FALSE;
    if (bByLine && written.ids.empty()) return TRUE;

    CString strColumns;
    CString strMarks;
    for (const CString& strName : lines.columns)
    {
        strColumns += (strColumns.IsEmpty() ? "" : ",") + strName;
        strMarks += strMarks.IsEmpty() ? "?" : ",?";
    }
    const CString strInsert =
        "INSERT INTO " + TableName + " (" + strColumns + ") VALUES (" + strMarks + ")";
    const CString strDeleteLine = "DELETE FROM " + TableName + " WHERE " + strUnique + "=?";
    if (bByLine)
    {
        // Each line written goes, wherever it stands now (under another link
        // value when the page's code was changed), and comes back as stored
        // when the page held it; every other line stays as it is. A line
        // another station changed or deleted after this grid wrote it is
        // that station's now: it stays, and is named.
        std::map<CString, const std::vector<_variant_t>*> stored;
        for (const std::vector<_variant_t>& row : lines.rows)
            stored[UniqueText(row[static_cast<size_t>(nUnique)])] = &row;
        const int nKeyCol = KeyFieldList.GetSize() > 0 ? GetFieldIndex(KeyFieldList[0]) : -1;
        const int nKey =
            nKeyCol >= 0 ? ColumnIndex(lines.columns, m_fields[nKeyCol].FieldName) : -1;
        const int nLink = ColumnIndex(lines.columns, strLinkCol);
        auto underCleared = [&](const std::optional<CLineValues>& line)
        {
            if (!line || nLink < 0) return false;
            const CString strLink = UniqueText((*line)[static_cast<size_t>(nLink)]);
            for (const CString& strCleared : clearLinks)
                if (strCleared.CompareNoCase(strLink) == 0) return true;
            return false;
        };
        for (const CString& strId : written.ids)
        {
            const auto it = stored.find(strId);
            const auto left = written.left.find(strId);
            if (left != written.left.end() && held[strId] != left->second &&
                !underCleared(held[strId]))
            {
                const CLineValues* pNamed = left->second         ? &*left->second
                                            : it != stored.end() ? it->second
                                            : held[strId]        ? &*held[strId]
                                                                 : nullptr;
                const CString strName = pNamed && nKey >= 0
                                            ? UniqueText((*pNamed)[static_cast<size_t>(nKey)])
                                            : CString();
                if (pChanged) pChanged->push_back(strName.IsEmpty() ? strId : strName);
                continue;
            }
            _variant_t id = it != stored.end() ? (*it->second)[static_cast<size_t>(nUnique)]
                                               : UniqueValue(strId);
            if (!ExecuteSQL(strDeleteLine, {id})) return FALSE;
            if (it != stored.end() && !ExecuteSQL(strInsert, *it->second)) return FALSE;
        }
        return TRUE;
    }

    // Nothing is written when the lines stand as they were.
    CStoredLines now;
    if (!ReadStoredLines(lines.strLink, now)) return FALSE;
    if (now.columns == lines.columns && now.rows == lines.rows) return TRUE;
    // A line moved under another link value (the page's code was changed
    // and the line written since) is found by its unique column.
    if (nUnique >= 0)
        for (const std::vector<_variant_t>& row : lines.rows)
            if (!ExecuteSQL(strDeleteLine, {row[static_cast<size_t>(nUnique)]})) return FALSE;
    if (!ExecuteSQL("DELETE FROM " + TableName + " WHERE " + strLinkCol + "=?",
                    {_variant_t(lines.strLink)}))
        return FALSE;
    for (const std::vector<_variant_t>& row : lines.rows)
        if (!ExecuteSQL(strInsert, row)) return FALSE;
    return TRUE;
}

BOOL CDLDBGrid::RemoveLinesNotWritten(const CString& strLink, BOOL bAll, int* pnRemoved)
{
    *pnRemoved = 0;
    if (!HasStoredLines()) return TRUE;
    const CString& strLinkCol = ParentFieldList[0];
    const CString strUnique = UniqueColumnName();
    if (bAll || strUnique.IsEmpty() || m_written.bUnnamed)
    {
        if (!bAll) return TRUE; // which lines are this grid's cannot be told
        RecordsetPtr pSet =
            OpenSet("SELECT COUNT(*) AS Lines FROM " + TableName + " WHERE " + strLinkCol + "=?",
                    {_variant_t(strLink)});
        if (!pSet) return FALSE;
        *pnRemoved = GetFieldInt(pSet, "Lines");
        CloseSet(pSet);
        return *pnRemoved == 0 ||
               ExecuteSQL("DELETE FROM " + TableName + " WHERE " + strLinkCol + "=?",
                          {_variant_t(strLink)});
    }
    RecordsetPtr pSet = OpenSet("SELECT " + strUnique + " AS Line FROM " + TableName + " WHERE " +
                                    strLinkCol + "=?",
                                {_variant_t(strLink)});
    if (!pSet) return FALSE;
    std::vector<CString> others;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        if (CString strId = UniqueText(pSet->GetFields().GetItem(0L).GetValue());
            !m_written.ids.count(strId))
            others.push_back(strId);
    CloseSet(pSet);
    for (const CString& strId : others)
    {
        if (!ExecuteSQL("DELETE FROM " + TableName + " WHERE " + strUnique + "=?",
                        {UniqueValue(strId)}))
            return FALSE;
        ++*pnRemoved;
    }
    return TRUE;
}
