// The stored column layout of a grid.
#include "grid/GridLayoutStore.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "grid/DLGrid.h"

#include <algorithm>

namespace
{

// One transaction on the program's connection: rolled back unless
// committed.
class CLayoutTransaction
{
public:
    // m_bOpen is worked out from m_nLevel, so m_nLevel has to stay declared first. A level of 0 or
    // less means that no transaction was begun, and callers must check IsOpen before they write.
    CLayoutTransaction() : m_nLevel(BeginTrans()), m_bOpen(m_nLevel > 0) {}
    ~CLayoutTransaction()
    {
        // This is what undoes the earlier statements when a method returns FALSE halfway.
        if (m_bOpen) RollbackTransTo(m_nLevel);
    }
    // A copy would roll back or commit the same level a second time.
    CLayoutTransaction(const CLayoutTransaction&) = delete;
    CLayoutTransaction& operator=(const CLayoutTransaction&) = delete;

    bool IsOpen() const { return m_bOpen; }
    BOOL Commit()
    {
        if (!m_bOpen) return FALSE;
        // Cleared before the commit, so the destructor does not roll back afterwards and a second
        // Commit returns FALSE.
        m_bOpen = false;
        return SUCCEEDED(CommitTrans());
    }

private:
    long m_nLevel;
    bool m_bOpen;
};

// A bit column read as 0 or 1 (the engines may give -1 for true).
int ReadBit(const RecordsetPtr& pSet, LPCTSTR lpszField)
{
    return GetFieldInt(pSet, lpszField) != 0 ? 1 : 0;
}

} // namespace

CGridLayoutStore::CGridLayoutStore(const CString& strTable, const CString& strParentTitle,
                                   const CString& strSheetTitle)
    : m_strTable(strTable), m_strParentTitle(strParentTitle), m_strSheetTitle(strSheetTitle)
{
}

// The opening parenthesis is left unclosed on purpose: each statement adds its own end, either ")"
// alone or " AND SortIndex=%d)". A new statement that uses this text must close it too.
CString CGridLayoutStore::TitleCondition(const CString& strParent, const CString& strSheet)
{
    return "(ParentTitle=" + SqlQuote(strParent) + " AND DSheetTitle=" + SqlQuote(strSheet);
}

// The table name is put into the SQL as it is, while text values go through SqlQuote; so each
// method that builds a statement checks the name first.
BOOL CGridLayoutStore::CheckTable() const
{
    return SqlIsPlainName(m_strTable) ? TRUE : FALSE;
}

BOOL CGridLayoutStore::LoadInto(CDLGrid& grid) const
{
    // The null pointer makes an empty factory, so the columns get no editor window.
    return LoadInto(grid, nullptr);
}

BOOL CGridLayoutStore::LoadInto(CDLGrid& grid, const EditorFactory& makeEditor) const
{
    // The old columns go before anything is read, so a FALSE from here leaves the grid without
    // columns. A layout with no rows also leaves it empty, but returns TRUE.
    grid.RemoveAllFields();
    if (!CheckTable()) return FALSE;
    CString strSql;
    // ID settles the order of rows that share a SortIndex.
    strSql.Format("SELECT * FROM %s WHERE %s) ORDER BY SortIndex,ID ", m_strTable.GetString(),
                  TitleCondition().GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        // ExtPopupWnd names the editor window of a detail grid's column; a
        // list makes none.
        CWnd* pEditWnd = makeEditor ? makeEditor(GetFieldString(pSet, "ExtPopupWnd")) : nullptr;
        // The table stores whether a column is visible, whereas AddField takes whether it is
        // hidden, hence the swapped 0 and 1.
        grid.AddField(GetFieldString(pSet, "FieldName"),
                      TranslateText(GetFieldString(pSet, "FieldCaption")),
                      GetFieldInt(pSet, "FieldType"), GetFieldInt(pSet, "FieldWidth"),
                      GetFieldInt(pSet, "FieldFormat"), GetFieldString(pSet, "FullFieldName"),
                      ReadBit(pSet, "IsVisible") ? 0 : 1, ReadBit(pSet, "IsEditable"),
                      GetFieldInt(pSet, "EditType"), pEditWnd, GetFieldString(pSet, "TableName"));
    }
    CloseSet(pSet);
    return TRUE;
}

// Returns -1 when the count could not be read, so that callers can tell a failure from a layout
// with 0 rows.
int CGridLayoutStore::CountRows() const
{
    if (!CheckTable()) return -1;
    CString strSql;
    strSql.Format("SELECT COUNT(*) AS N FROM %s WHERE %s) ", m_strTable.GetString(),
                  TitleCondition().GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return -1;
    const int n = pSet->IsEOF() ? 0 : GetFieldInt(pSet, "N");
    CloseSet(pSet);
    return n;
}

// Removes the rows of this store's two titles only; other layouts in the same table stay.
BOOL CGridLayoutStore::DeleteAll() const
{
    if (!CheckTable()) return FALSE;
    CString strSql;
    strSql.Format("DELETE FROM %s WHERE %s) ", m_strTable.GetString(),
                  TitleCondition().GetString());
    return ExecuteSQL(strSql);
}

BOOL CGridLayoutStore::ReadRow(int nPos, CGridLayoutRow& row) const
{
    // The row is reset first, so when nothing is found the caller gets the defaults with SortIndex
    // set to nPos, never values left from an earlier read.
    row = CGridLayoutRow();
    row.SortIndex = nPos;
    if (!CheckTable()) return FALSE;
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE %s AND SortIndex=%d) ", m_strTable.GetString(),
                  TitleCondition().GetString(), nPos);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    BOOL bFound = FALSE;
    // Only the first record is read, even if several rows share the position.
    if (!pSet->IsEOF())
    {
        bFound = TRUE;
        row.SortIndex = GetFieldInt(pSet, "SortIndex");
        row.FieldName = GetFieldString(pSet, "FieldName");
        row.FieldCaption = GetFieldString(pSet, "FieldCaption");
        row.FieldType = GetFieldInt(pSet, "FieldType");
        row.FieldWidth = GetFieldInt(pSet, "FieldWidth");
        row.FieldFormat = GetFieldInt(pSet, "FieldFormat");
        row.FullFieldName = GetFieldString(pSet, "FullFieldName");
        row.IsVisible = ReadBit(pSet, "IsVisible");
        row.IsEditable = ReadBit(pSet, "IsEditable");
        row.EditType = GetFieldInt(pSet, "EditType");
        row.ExtPopupWnd = GetFieldString(pSet, "ExtPopupWnd");
        row.TableName = GetFieldString(pSet, "TableName");
    }
    CloseSet(pSet);
    return bFound;
}

// Puts a new row at nPos among nCount columns. With rows 0 to 4 and nPos 2, rows 2, 3 and 4 become
// 3, 4 and 5 and the new row takes 2; with nPos 5 nothing has to shift. Shift and insert share one
// transaction, so a failed insert leaves no gap behind.
BOOL CGridLayoutStore::InsertField(int nPos, int nCount, const CString& strName, int nType,
                                   int nFormat) const
{
    if (nType < 0) nType = GridFieldString;
    if (!CheckTable()) return FALSE;
    CLayoutTransaction trans;
    if (!trans.IsOpen()) return FALSE;
    CString strSql;
    if (nPos < nCount)
    {
        strSql.Format(" UPDATE %s SET SortIndex=SortIndex+1 WHERE %s AND SortIndex>=%d) ",
                      m_strTable.GetString(), TitleCondition().GetString(), nPos);
        if (!ExecuteSQL(strSql)) return FALSE;
    }
    // The name serves as the caption as well, and the column starts visible. Columns not listed
    // here, such as FieldWidth, are left to the table's defaults.
    strSql.Format(" INSERT INTO %s(ParentTitle, DSheetTitle, FieldName, FieldCaption, IsVisible, "
                  "FieldType, FieldFormat, SortIndex) VALUES(%s,%s,%s,%s,1, %d, %d, %d) ",
                  m_strTable.GetString(), SqlQuote(m_strParentTitle).GetString(),
                  SqlQuote(m_strSheetTitle).GetString(), SqlQuote(strName).GetString(),
                  SqlQuote(strName).GetString(), nType, nFormat, nPos);
    if (!ExecuteSQL(strSql)) return FALSE;
    return trans.Commit();
}

BOOL CGridLayoutStore::DeleteField(int nPos) const
{
    if (!CheckTable()) return FALSE;
    CString strSql;
    strSql.Format("DELETE FROM %s WHERE %s AND SortIndex=%d) ", m_strTable.GetString(),
                  TitleCondition().GetString(), nPos);
    return ExecuteSQL(strSql);
}

// Writes all the row's values except its titles and SortIndex, so an edit cannot move a column;
// row.SortIndex is ignored and nPos picks the row.
BOOL CGridLayoutStore::UpdateField(int nPos, const CGridLayoutRow& row) const
{
    if (!CheckTable()) return FALSE;
    CString strSql;
    strSql.Format("UPDATE %s SET FieldName=%s, FieldCaption=%s, FieldType=%d, FieldWidth=%d, "
                  "FieldFormat=%d, FullFieldName=%s, IsVisible=%d, IsEditable=%d, EditType=%d, "
                  "ExtPopupWnd=%s, TableName=%s  WHERE %s AND SortIndex=%d) ",
                  m_strTable.GetString(), SqlQuote(row.FieldName).GetString(),
                  SqlQuote(row.FieldCaption).GetString(), row.FieldType, row.FieldWidth,
                  row.FieldFormat, SqlQuote(row.FullFieldName).GetString(), row.IsVisible ? 1 : 0,
                  row.IsEditable ? 1 : 0, row.EditType, SqlQuote(row.ExtPopupWnd).GetString(),
                  SqlQuote(row.TableName).GetString(), TitleCondition().GetString(), nPos);
    return ExecuteSQL(strSql);
}

// Replaces the whole column set under the given titles, which need not be the store's own. The
// delete and the inserts are one transaction, so if any insert fails the former set is still
// there.
BOOL CGridLayoutStore::SaveGrid(const CString& strParentTitle, const CString& strSheetTitle,
                                const CDLGrid& grid) const
{
    if (!CheckTable()) return FALSE;
    CLayoutTransaction trans;
    if (!trans.IsOpen()) return FALSE;
    const CString strCondition = TitleCondition(strParentTitle, strSheetTitle);
    CString strSql;
    strSql.Format("DELETE FROM %s WHERE %s) ", m_strTable.GetString(), strCondition.GetString());
    if (!ExecuteSQL(strSql)) return FALSE;
    // Hidden columns are stored as well, with IsVisible 0. The index i becomes SortIndex, so a
    // saved set is numbered from 0 without gaps.
    for (int i = 0; i < grid.GetFieldCount(); ++i)
    {
        const CDLGridField field = grid.GetFieldInfo(i);
        strSql.Format(" INSERT INTO %s(ParentTitle, DSheetTitle, FieldName, FieldCaption, "
                      "FieldType, FieldWidth, FieldFormat, FullFieldName, IsVisible, IsEditable, "
                      "EditType, ExtPopupWnd, TableName, SortIndex) VALUES(%s,%s,%s,%s,%d, %d, "
                      "%d, %s, %d, %d, %d, '', %s, %d) ",
                      m_strTable.GetString(), SqlQuote(strParentTitle).GetString(),
                      SqlQuote(strSheetTitle).GetString(), SqlQuote(field.FieldName).GetString(),
                      SqlQuote(field.FieldCaption).GetString(), field.FieldType, field.FieldWidth,
                      field.FieldFormat, SqlQuote(field.FullFieldName).GetString(),
                      field.IsHidden ? 0 : 1, field.IsEditable ? 1 : 0, field.EditType,
                      SqlQuote(field.TableName).GetString(), i);
        if (!ExecuteSQL(strSql)) return FALSE;
    }
    return trans.Commit();
}

// Moves the row at p to q. For p=2 and q=0 the row is parked at -1, rows 0 and 1 move up to 1 and
// 2, and the parked row gets 0. For p=0 and q=2, rows 1 and 2 move down to 0 and 1 instead. A
// failure at any step rolls all of them back.
BOOL CGridLayoutStore::MoveField(int p, int q, int nCount) const
{
    if (!CheckTable()) return FALSE;
    CLayoutTransaction trans;
    if (!trans.IsOpen()) return FALSE;
    const CString strCondition = TitleCondition();
    CString strSql;
    // Park the moved row outside the positions, shift the rows between it
    // and its new place, then put it there.
    strSql.Format("UPDATE %s SET SortIndex=%d  WHERE %s AND SortIndex=%d) ", m_strTable.GetString(),
                  -1, strCondition.GetString(), p);
    if (!ExecuteSQL(strSql)) return FALSE;
    // Moving left pushes the rows from q to p-1 up by one; moving right pulls the rows from p+1 to
    // q down by one.
    const int nStep = q < p ? 1 : -1;
    const int nFrom = q < p ? q : p + 1;
    const int nTo = q < p ? p - 1 : q;
    // The step stands in parentheses because it can be -1, which gives SortIndex+(-1).
    strSql.Format("UPDATE %s SET SortIndex=SortIndex+(%d)  WHERE %s AND SortIndex>=%d AND "
                  "SortIndex<=%d) ",
                  m_strTable.GetString(), nStep, strCondition.GetString(), nFrom, nTo);
    if (!ExecuteSQL(strSql)) return FALSE;
    // Keeps the place within 0 to nCount-1. Moving the last of 5 columns right asks for 5: no row
    // lies there to shift, and the parked row returns to 4. Moving column 0 left asks for -1: the
    // shift itself lifts the parked row from -1 back to 0, and the last update finds nothing to
    // do.
    const int nTarget = std::clamp(q, 0, std::max(nCount - 1, 0));
    strSql.Format("UPDATE %s SET SortIndex=%d  WHERE %s AND SortIndex=%d) ", m_strTable.GetString(),
                  nTarget, strCondition.GetString(), -1);
    if (!ExecuteSQL(strSql)) return FALSE;
    return trans.Commit();
}
