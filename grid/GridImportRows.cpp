// The checks of a grid's workbook import.
#include "grid/GridImportRows.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "grid/DLGrid.h"
#include "platform/base/OleDateTime.h"

#include <algorithm>

namespace
{

// The rows a left-out message names one by one.
constexpr size_t kLeftOutShown = 10;

} // namespace

// m_columns is filled in the initializer list, before the loop searches it. A column that is not
// hidden and yet missing from the seen ones counts as collapsed.
CGridImportRows::CGridImportRows(const CDLGrid& grid)
    : m_grid(grid), m_columns(grid.GetSeenColumns())
{
    for (int nCol = 0; nCol < grid.GetFieldCount(); ++nCol)
        if (!grid.GetFieldInfo(nCol).IsHidden &&
            std::find(m_columns.begin(), m_columns.end(), nCol) == m_columns.end())
            m_collapsed.push_back(nCol);
}

// Only a caption that belongs to another column refuses the sheet; an empty or unknown heading
// passes. If the grid shows Code, Name and the sheet is headed Name, Code, the first heading
// already matches grid column 1 instead of 0, and the message names sheet column 1.
CString CGridImportRows::CheckHeader(const CStringArray& header) const
{
    // Sheet columns beyond the grid's, or grid columns beyond the sheet's, have no partner and are
    // not compared.
    const int n = std::min(static_cast<int>(m_columns.size()), static_cast<int>(header.GetSize()));
    for (int k = 0; k < n; ++k)
    {
        CString strHead = header[k];
        strHead.Trim();
        const CString strHere = m_grid.GetFieldCaption(m_columns[k]);
        // The column's own caption is tried first, so two grid columns with the same caption do
        // not refuse each other.
        if (strHead.IsEmpty() || strHead.CompareNoCase(strHere) == 0) continue;
        for (int nCol = 0; nCol < m_grid.GetFieldCount(); ++nCol)
        {
            if (nCol == m_columns[k] || m_grid.GetFieldInfo(nCol).IsHidden ||
                strHead.CompareNoCase(m_grid.GetFieldCaption(nCol)) != 0)
                continue;
            CString strText;
            strText.Format(TranslateText("Column %d of the sheet is headed \"%s\", but the grid "
                                         "shows \"%s\" in that place. Nothing was imported."),
                           k + 1, strHead.GetString(), strHere.GetString());
            return strText;
        }
    }
    return CString();
}

bool CGridImportRows::Fits(int nCol, const CString& strValue) const
{
    CString str = strValue;
    str.Trim();
    // An empty cell fits every kind of column, number and date included.
    if (str.IsEmpty()) return true;
    const int nType = m_grid.GetFieldInfo(nCol).FieldType;
    if (IsNumericFieldType(nType))
    {
        double d = 0;
        // Only whether the text can be read counts here; the number itself is dropped.
        return ReadNumberText(str, d);
    }
    if (nType == GridFieldDate || nType == GridFieldCurDate)
    {
        COleDateTime date;
        return date.ParseDateTime(str, VAR_DATEVALUEONLY);
    }
    return true;
}

// Goes on after the first misfit, so that the user sees all bad values of a row at once. A row 3
// with "twelve" under Qty is noted as: row 3: Qty "twelve". The noted rows pile up in m_leftOut
// until GetLeftOutText turns them into the message.
BOOL CGridImportRows::TakeRow(long nSheetRow, const CStringArray& values)
{
    const int n = std::min(static_cast<int>(m_columns.size()), static_cast<int>(values.GetSize()));
    CString strMisfits;
    for (int k = 0; k < n; ++k)
    {
        if (Fits(m_columns[k], values[k])) continue;
        if (!strMisfits.IsEmpty()) strMisfits += ", ";
        strMisfits += m_grid.GetFieldCaption(m_columns[k]) + " \"" + values[k] + "\"";
    }
    if (strMisfits.IsEmpty()) return TRUE;
    CString strRow;
    strRow.Format(TranslateText("row %ld: %s"), nSheetRow, strMisfits.GetString());
    m_leftOut.push_back(strRow);
    return FALSE;
}

CString CGridImportRows::GetLeftOutText() const
{
    if (m_leftOut.empty()) return CString();
    CString strText = TranslateText("Rows not imported, a value does not fit its column:");
    for (size_t i = 0; i < m_leftOut.size() && i < kLeftOutShown; ++i)
        strText += "\n" + m_leftOut[i];
    // With 12 rows left out, ten are listed and the last line counts the other 2. The cast is
    // needed because %d expects an int, not a size_t.
    if (m_leftOut.size() > kLeftOutShown)
    {
        CString strMore;
        strMore.Format(TranslateText("and %d more rows"),
                       static_cast<int>(m_leftOut.size() - kLeftOutShown));
        strText += "\n" + strMore;
    }
    return strText;
}
