/*
 * Runs a query, keeps its whole result in memory and lets the caller walk, search, filter and
 * change it. Rows keep their number in the store while the recordset is open; m_view lists the
 * numbers that show, and m_nPos is a place in m_view, -1 before the first row and the view's size
 * after the last. A change gathers in m_edit, goes to the base table as one statement, and reaches
 * the stored rows only once the database has taken it. Moves and searches write a pending change
 * first, while filtering refuses to run with one.
 */
#include "platform/data/Recordset.h"

#include "platform/data/SqlQuote.h"
#include "platform/data/SqlTokenizer.h"

#include <algorithm>
#include <cstring>

namespace
{
[[noreturn]] void ThrowNoCurrentRecord()
{
    throw DataError(ADO_E_NOCURRENTRECORD, DataErrorKind::Refused,
                    "Either BOF or EOF is True, or the current record has been deleted. Requested "
                    "operation requires a current record.");
}

[[noreturn]] void ThrowBadArgument(const char* pszWhat)
{
    throw DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused, pszWhat);
}

bool StartsWithSelect(const CString& str)
{
    // The first token that is not blank decides, so a query opening with another word, such as
    // WITH, needs adCmdText in the Open that takes options.
    const std::vector<SqlToken> tokens = TokenizeSql(str.str());
    for (const SqlToken& t : tokens)
        if (!t.IsBlank()) return t.IsWord("SELECT");
    return false;
}

// A table name from the caller: plain, or in brackets.
bool TableName(const CString& strSource, CString& strName)
{
    CString name = strSource;
    name.Trim();
    if (name.GetLength() > 2 && name[0] == '[' && name[name.GetLength() - 1] == ']')
        name = name.Mid(1, name.GetLength() - 2);
    // The name goes into the SQL text without brackets, so only a plain one is accepted; on
    // refusal strName keeps its old value. "[Orders]", 8 characters, is the 6 characters "Orders"
    // by now.
    if (!SqlIsPlainName(name)) return false;
    strName = name;
    return true;
}
} // namespace

void Recordset::Open(const CString& strSource, const ConnectionPtr& pConnection,
                     CursorTypeEnum cursorType, LockTypeEnum lockType, long nOptions)
{
    // The old result goes first, so an open that fails leaves the recordset closed, not on its
    // earlier rows. A change still pending is dropped, not written.
    Close();
    CString strSql;
    CString strTable;
    if (nOptions == adCmdStoredProc)
        throw DataError(DB_E_NOTSUPPORTED, DataErrorKind::Refused,
                        "Stored procedures are not supported by this provider.", strSource);
    if (nOptions == adCmdTable || (nOptions != adCmdText && !StartsWithSelect(strSource)))
    {
        if (!TableName(strSource, strTable))
            throw DataError(DB_E_NOTABLE, DataErrorKind::Refused,
                            "The source is neither a SELECT statement nor a table name.",
                            strSource);
        strSql = "SELECT * FROM " + strTable;
    }
    else
        strSql = strSource;
    Load(strSql, pConnection, {}, cursorType, lockType, strSource);
}

void Recordset::Open(const CString& strSource, const ConnectionPtr& pConnection,
                     const std::vector<_variant_t>& params, CursorTypeEnum cursorType,
                     LockTypeEnum lockType)
{
    Close();
    Load(strSource, pConnection, params, cursorType, lockType, strSource);
}

void Recordset::Load(const CString& strSql, const ConnectionPtr& pConnection,
                     const std::vector<_variant_t>& params, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, const CString& strSource)
{
    if (!pConnection || !pConnection->IsOpen())
        throw DataError(ADO_E_OBJECTCLOSED, DataErrorKind::Refused,
                        "Operation is not allowed when the object is closed.", strSource);
    RowSet rows;
    // A pessimistic open reads the rows for update: another station's
    // transaction cannot change them until this connection's transaction ends.
    pConnection->Query(strSql, params, rows,
                       lockType == adLockPessimistic ? RowLock::ForUpdate : RowLock::None);
    m_rows = std::move(rows);
    m_pConnection = pConnection;
    m_strSource = strSource;
    m_cursorType = cursorType;
    m_lockType = lockType;
    // Fields read their columns from m_rows through the owner, so the rows must be in place before
    // the fields are used. ShowRows in turn needs m_deleted to have one flag for each stored row.
    m_fields.Reset(this, m_rows.columns.Get(), m_rows.names);
    m_deleted.assign(m_rows.RowCount(), false);
    m_bOpen = true;
    ShowRows(nullptr);
}

void Recordset::Close()
{
    if (!m_bOpen) return;
    m_bOpen = false;
    m_editMode = adEditNone;
    m_fields.Clear();
    m_rows = RowSet();
    m_deleted.clear();
    m_view.clear();
    m_nPos = -1;
    m_bCurrentDeleted = false;
    m_strFilter.Empty();
    m_keys.reset();
    m_nCurrentRow = -1;
    m_nChunkColumn = -1;
    m_pConnection.reset();
}

void Recordset::ThrowClosed()
{
    throw DataError(ADO_E_OBJECTCLOSED, DataErrorKind::Refused,
                    "Operation is not allowed when the object is closed.");
}

// Rebuilds the view from the stored rows and goes to the first that shows. With four rows of which
// row 1 is deleted, an unfiltered m_view is 0, 2, 3 and m_nPos is 0. The cached current row can
// stay, since it is known by its stored number and not by its place in the view.
void Recordset::ShowRows(const RowCriteria* pCriteria)
{
    m_view.clear();
    // Unfiltered, every row not deleted shows: the view is made at its
    // size at once, not grown (and copied) row by row.
    if (!pCriteria) m_view.reserve(m_deleted.size());
    for (size_t r = 0; r < m_deleted.size(); ++r)
        if (!m_deleted[r] && (!pCriteria || pCriteria->Matches(m_rows.rows, r)))
            m_view.push_back(r);
    m_nPos = m_view.empty() ? -1 : 0;
    m_bCurrentDeleted = false;
    m_nChunkColumn = -1;
}

// Runs before a move changes the position. If the write fails, Update drops the change and throws,
// so the move does not take place.
void Recordset::EndPendingEdit()
{
    if (m_editMode != adEditNone) Update();
}

void Recordset::MoveFirst()
{
    CheckOpen();
    EndPendingEdit();
    m_nPos = m_view.empty() ? -1 : 0;
    m_bCurrentDeleted = false;
    m_nChunkColumn = -1;
}

void Recordset::MoveLast()
{
    CheckOpen();
    EndPendingEdit();
    m_nPos = static_cast<long>(m_view.size()) - 1;
    m_bCurrentDeleted = false;
    m_nChunkColumn = -1;
}

void Recordset::MoveNext()
{
    CheckOpen();
    EndPendingEdit();
    if (m_bCurrentDeleted)
    {
        // The next row took the deleted row's place.
        m_bCurrentDeleted = false;
        return;
    }
    if (IsEOF()) ThrowNoCurrentRecord();
    ++m_nPos;
    m_nChunkColumn = -1;
}

void Recordset::MovePrevious()
{
    CheckOpen();
    EndPendingEdit();
    if (!m_bCurrentDeleted && IsBOF()) ThrowNoCurrentRecord();
    m_bCurrentDeleted = false;
    m_nChunkColumn = -1;
    // After a delete m_nPos names the row that followed the deleted one, so one step back lands on
    // the row before it: with place 2 deleted, m_nPos goes from 2 to 1. From place 0 it becomes
    // -1, which is BOF.
    --m_nPos;
}

long Recordset::GetRecordCount() const
{
    CheckOpen();
    return static_cast<long>(m_view.size());
}

long Recordset::GetAbsolutePosition() const
{
    CheckOpen();
    // Tested first, since the -1 of an empty view would otherwise read as BOF. Positions count
    // from 1 among the rows that show, so they shift with a filter or a deletion.
    if (m_view.empty()) return adPosUnknown;
    if (m_nPos < 0) return adPosBOF;
    if (m_nPos >= static_cast<long>(m_view.size())) return adPosEOF;
    return m_nPos + 1;
}

void Recordset::SetAbsolutePosition(long nPosition)
{
    CheckOpen();
    // Checked before the pending change is written, so a bad position leaves it pending. A row
    // still being added is not in m_view: with three rows showing, 4 is refused.
    if (nPosition < 1 || nPosition > static_cast<long>(m_view.size()))
        ThrowBadArgument("Arguments are of the wrong type, are out of acceptable range, or are in "
                         "conflict with one another.");
    EndPendingEdit();
    m_nPos = nPosition - 1;
    m_bCurrentDeleted = false;
    m_nChunkColumn = -1;
}

Fields& Recordset::GetFields()
{
    CheckOpen();
    return m_fields;
}

const _variant_t& Recordset::GetCollect(const char* pszName)
{
    return GetFields().GetItem(pszName).GetValue();
}

// Reads a column of the current row from the store when it is first asked for and caches it until
// another row is read, so a wide row costs only the columns used. The reference returned must not
// be kept past a move or a change.
const _variant_t& Recordset::Value(long nColumn) const
{
    if (m_editMode != adEditNone) return m_edit[static_cast<size_t>(nColumn)];
    if (!HasCurrentRow()) ThrowNoCurrentRecord();
    const long row = static_cast<long>(CurrentRow());
    const size_t column = static_cast<size_t>(nColumn);
    if (m_nCurrentRow != row)
    {
        const size_t nColumns = m_rows.columns.size();
        // Room for all columns is made before the first is read, so adding a value never moves
        // those that callers already hold references to.
        if (m_current.capacity() < nColumns) m_current.reserve(nColumns);
        m_slot.assign(nColumns, -1);
        m_cursor.Start(m_rows.rows, static_cast<size_t>(row), nColumns);
        m_nCurrentUsed = 0;
        m_nCurrentRow = row;
    }
    int& slot = m_slot[column];
    if (slot < 0)
    {
        // Slots are given in the order columns are asked for, and later rows reuse their variants.
        // With three columns, reading column 2 and then column 0 makes m_slot 1, -1, 0.
        slot = static_cast<int>(m_nCurrentUsed++);
        if (static_cast<size_t>(slot) == m_current.size()) m_current.emplace_back();
        m_cursor.Read(column, m_current[static_cast<size_t>(slot)]);
    }
    return m_current[static_cast<size_t>(slot)];
}

// Changing rows ------------------------------------------------------------

void Recordset::BeginEdit()
{
    if (m_editMode != adEditNone) return;
    if (!HasCurrentRow()) ThrowNoCurrentRecord();
    // The whole row is copied, though only the columns marked in m_changed are written, because
    // Value reads every column from m_edit while the change is pending.
    m_rows.rows.ReadRow(CurrentRow(), m_edit);
    m_changed.assign(m_edit.size(), false);
    m_chunkStarted.assign(m_edit.size(), false);
    m_editMode = adEditInProgress;
}

namespace
{
// The variant type a value takes in a field of the given type; VT_EMPTY for
// fields of expressions, which take any value.
VARTYPE FieldVarType(DataTypeEnum type)
{
    switch (type)
    {
    case adInteger:
        return VT_I4;
    case adSmallInt:
        return VT_I2;
    case adUnsignedTinyInt:
        return VT_UI1;
    case adBigInt:
        return VT_I8;
    case adBoolean:
        return VT_BOOL;
    case adSingle:
    case adDouble:
    case adCurrency:
    case adNumeric:
    case adDecimal:
        return VT_R8;
    case adDate:
    case adDBTimeStamp:
        return VT_DATE;
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
    case adLongVarChar:
    case adLongVarWChar:
        return VT_BSTR;
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return VT_ARRAY | VT_UI1;
    default:
        return VT_EMPTY;
    }
}
} // namespace

void Recordset::PutValue(long nColumn, const _variant_t& value)
{
    CheckOpen();
    const ColumnInfo& col = m_rows.columns[static_cast<size_t>(nColumn)];
    // The value takes the field's type, as it will read back.
    _variant_t typed = value;
    const VARTYPE vt = FieldVarType(col.type);
    if (vt != VT_EMPTY && !value.IsNullOrEmpty() && value.vt != vt)
    {
        try
        {
            typed.ChangeType(vt);
        }
        catch (const _com_error& e)
        {
            throw DataError(DB_E_CANTCONVERTVALUE, DataErrorKind::Refused,
                            "The value does not suit the field " + col.name + ": " +
                                e.ErrorMessage());
        }
    }
    // Comes after the conversion, so a value that does not suit starts no change and alters none.
    // The column counts as changed even when the new value equals the old one.
    BeginEdit();
    m_edit[static_cast<size_t>(nColumn)] = std::move(typed);
    m_changed[static_cast<size_t>(nColumn)] = true;
}

void Recordset::AddNew()
{
    CheckOpen();
    EndPendingEdit();
    // Saved after any earlier change is written, because writing an added row moves m_nPos to it.
    // CancelUpdate returns to this place.
    m_nPosBeforeAdd = m_nPos;
    m_edit.assign(m_rows.columns.size(), _variant_t::Null());
    m_changed.assign(m_edit.size(), false);
    m_chunkStarted.assign(m_edit.size(), false);
    m_editMode = adEditAdd;
    m_nPos = static_cast<long>(m_view.size());
    m_bCurrentDeleted = false;
}

void Recordset::CancelUpdate()
{
    CheckOpen();
    if (m_editMode == adEditAdd) m_nPos = m_nPosBeforeAdd;
    m_editMode = adEditNone;
    m_edit.clear();
}

CString Recordset::UpdateTable() const
{
    // A table the caller named wins, which is how the result of a join can be changed. Otherwise
    // the base tables of the columns must agree; expressions have none and are passed over.
    CString table = m_strUniqueTable;
    if (table.IsEmpty())
    {
        for (const ColumnInfo& col : m_rows.columns)
        {
            if (col.baseTable.IsEmpty()) continue;
            if (table.IsEmpty())
                table = col.baseTable;
            else if (table.CompareNoCase(col.baseTable) != 0)
                throw DataError(E_FAIL, DataErrorKind::Refused,
                                "The fields come from several tables; name the table to change "
                                "(SetUniqueTable).",
                                m_strSource);
        }
    }
    if (table.IsEmpty())
        throw DataError(E_FAIL, DataErrorKind::Refused,
                        "The recordset has no base table to write its changes to.", m_strSource);
    if (!SqlIsPlainName(table))
        throw DataError(E_FAIL, DataErrorKind::Refused,
                        "The table name is not a plain name: " + table, m_strSource);
    return table;
}

const TableKeys& Recordset::Keys(const CString& strTable)
{
    // The session is asked once for a table, and the answer is kept until another table is named
    // or the recordset closes. The reference returned points into m_keys, so a call for another
    // table ends its use.
    if (!m_keys || m_keys->first.CompareNoCase(strTable) != 0)
        m_keys.emplace(strTable, m_pConnection->DescribeKeys(strTable));
    return m_keys->second;
}

std::vector<Recordset::KeyColumn> Recordset::LocateBy(const CString& strTable)
{
    const TableKeys& keys = Keys(strTable);
    auto fieldOf = [&](const CString& column) -> long
    {
        for (size_t i = 0; i < m_rows.columns.size(); ++i)
        {
            const ColumnInfo& col = m_rows.columns[i];
            if (col.baseTable.CompareNoCase(strTable) == 0 &&
                col.baseColumn.CompareNoCase(column) == 0)
                return static_cast<long>(i);
        }
        return -1;
    };
    std::vector<KeyColumn> out;
    for (const CString& column : keys.keyColumns)
    {
        const long field = fieldOf(column);
        if (field < 0)
        {
            // Part of a key could match several rows: with a key of order and line number and only
            // the order in the result, an update would hit every line of it. The partial key is
            // dropped and the identity column tried instead.
            out.clear();
            break;
        }
        out.push_back({column, field});
    }
    if (out.empty() && !keys.identityColumn.IsEmpty())
    {
        const long field = fieldOf(keys.identityColumn);
        if (field >= 0) out.push_back({keys.identityColumn, field});
    }
    if (out.empty())
        throw DataError(E_FAIL, DataErrorKind::Refused,
                        "The row cannot be located: the recordset lacks the key fields of " +
                            strTable + ".",
                        m_strSource);
    return out;
}

void Recordset::AppendWhere(std::string& sql, std::vector<_variant_t>& params,
                            const std::vector<KeyColumn>& keys, size_t nRow) const
{
    sql += " WHERE ";
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (i) sql += " AND ";
        // The key as it was read, even when the change rewrites it.
        _variant_t value = m_rows.rows.Read(nRow, static_cast<size_t>(keys[i].field));
        sql += keys[i].name.str();
        // In SQL a comparison with NULL by = is never true, so a NULL key is tested with IS NULL
        // and binds nothing. Other values are pushed in the order of their question marks, after
        // those of a SET clause.
        if (value.IsNullOrEmpty())
            sql += " IS NULL";
        else
        {
            sql += " = ?";
            params.push_back(std::move(value));
        }
    }
}

// Names only the columns the caller set, which leaves the others to the database's defaults.
// Setting Code and Qty in Items gives "INSERT INTO Items (Code, Qty) VALUES (?, ?)"; with nothing
// set it is "INSERT INTO Items DEFAULT VALUES".
void Recordset::InsertRow(const CString& strTable)
{
    std::string sql = "INSERT INTO " + strTable.str();
    std::string values;
    std::vector<_variant_t> params;
    params.reserve(m_rows.columns.size());
    const TableKeys& keys = Keys(strTable);
    // One pass over the columns finds both the changed ones that are
    // written and the identity column; a column's table is compared only
    // for those (the name compare mostly ends at its first letter).
    const bool bHasIdentity = !keys.identityColumn.IsEmpty();
    size_t nFirstIdentity = m_rows.columns.size(); // the identity's places, first
    size_t nLastIdentity = 0;                      // and last (a list may repeat it)
    bool bIdentityGiven = false;
    for (size_t i = 0; i < m_rows.columns.size(); ++i)
    {
        const ColumnInfo& col = m_rows.columns[i];
        const bool bNamedIdentity =
            bHasIdentity && col.baseColumn.CompareNoCase(keys.identityColumn) == 0;
        if (!m_changed[i] && !bNamedIdentity) continue;
        if (col.baseTable.CompareNoCase(strTable) != 0) continue;
        if (bNamedIdentity)
        {
            nFirstIdentity = std::min(nFirstIdentity, i);
            nLastIdentity = i;
        }
        if (!m_changed[i] || !SqlIsPlainName(col.baseColumn)) continue;
        sql += params.empty() ? " (" : ", ";
        sql += col.baseColumn.str();
        values += params.empty() ? "?" : ", ?";
        params.push_back(m_edit[i]);
        bIdentityGiven = bIdentityGiven || bNamedIdentity;
    }
    if (params.empty())
        sql += " DEFAULT VALUES";
    else
        sql += ") VALUES (" + values + ")";
    m_pConnection->Execute(CString(sql), params);

    // The identity the database assigned appears in the row.
    if (nFirstIdentity < m_rows.columns.size() && !bIdentityGiven)
    {
        // Read straight after the INSERT, before another one on this connection can replace it.
        // Update then stores the number with the row, so a later edit or delete can locate the row
        // by it. An identity the caller gave is already in m_edit.
        const LONGLONG id = m_pConnection->GetLastIdentity();
        for (size_t i = nFirstIdentity; i <= nLastIdentity; ++i)
        {
            const ColumnInfo& col = m_rows.columns[i];
            if (col.baseTable.CompareNoCase(strTable) == 0 &&
                col.baseColumn.CompareNoCase(keys.identityColumn) == 0)
                m_edit[i] = _variant_t(static_cast<long>(id));
        }
    }
}

void Recordset::UpdateRow(const CString& strTable)
{
    const size_t row = CurrentRow();
    std::string sql = "UPDATE " + strTable.str() + " SET ";
    std::vector<_variant_t> params;
    for (size_t i = 0; i < m_rows.columns.size(); ++i)
    {
        const ColumnInfo& col = m_rows.columns[i];
        if (!m_changed[i] || col.baseTable.CompareNoCase(strTable) != 0 ||
            !SqlIsPlainName(col.baseColumn))
            continue;
        if (!params.empty()) sql += ", ";
        sql += col.baseColumn.str() + " = ?";
        params.push_back(m_edit[i]);
    }
    if (params.empty()) return; // nothing of the base table changed
    const std::vector<KeyColumn> keys = LocateBy(strTable);
    AppendWhere(sql, params, keys, row);
    if (m_updateCriteria == adCriteriaUpdCols)
    {
        // Each changed column must still hold the value read: a row another
        // writer changed in one of them is not found.
        for (size_t i = 0; i < m_rows.columns.size(); ++i)
        {
            const ColumnInfo& col = m_rows.columns[i];
            if (!m_changed[i] || col.baseTable.CompareNoCase(strTable) != 0 ||
                !SqlIsPlainName(col.baseColumn) ||
                std::any_of(keys.begin(), keys.end(),
                            [&](const KeyColumn& k) { return k.field == static_cast<long>(i); }))
                continue;
            // Qty read as 5 and set to 7 in the row with Id 12 runs "UPDATE Items SET Qty = ?
            // WHERE Id = ? AND Qty = ?" with 7, 12 and 5. Key columns are skipped because
            // AppendWhere has already tested them.
            _variant_t value = m_rows.rows.Read(row, i);
            sql += " AND " + col.baseColumn.str();
            if (value.IsNullOrEmpty())
                sql += " IS NULL";
            else
            {
                sql += " = ?";
                params.push_back(std::move(value));
            }
        }
    }
    // A count of 0 means no row matched the key and the values tested with it, so the row was
    // deleted or altered since it was read. RowChanged lets a caller tell this from a refusal.
    if (m_pConnection->Execute(CString(sql), params) == 0)
        throw DataError(
            E_FAIL, DataErrorKind::RowChanged,
            "Row cannot be located for updating. Some values may have been changed since "
            "it was last read.",
            CString(sql));
}

void Recordset::Update()
{
    CheckOpen();
    if (m_editMode == adEditNone) return;
    try
    {
        const CString table = UpdateTable();
        if (m_editMode == adEditAdd)
            InsertRow(table);
        else
            UpdateRow(table);
    }
    catch (...)
    {
        // The database kept the row as it was; so does the recordset.
        CancelUpdate();
        throw;
    }
    m_rows.rows.BeginRow();
    for (const _variant_t& v : m_edit)
        m_rows.rows.Add(v);
    if (m_editMode == adEditAdd)
    {
        // The new row joins the end of the view whether or not it fits the filter. m_deleted grows
        // together with the store, so a row number stays a valid index into both.
        m_view.push_back(m_rows.rows.EndRow());
        m_deleted.push_back(false);
        m_nPos = static_cast<long>(m_view.size()) - 1;
    }
    else
        m_rows.rows.EndRowReplacing(CurrentRow());
    m_editMode = adEditNone;
    m_edit.clear();
    // An edited row keeps its number, so Value would go on giving the old cached values if the
    // cache were not marked empty.
    m_nCurrentRow = -1;
    m_nChunkColumn = -1;
}

void Recordset::Delete(AffectEnum affect)
{
    CheckOpen();
    if (affect != adAffectCurrent) ThrowBadArgument("Only the current row can be deleted.");
    if (m_editMode == adEditAdd)
    {
        // The new row is not in the database yet, so dropping it is the whole deletion and no SQL
        // runs.
        CancelUpdate();
        return;
    }
    CancelUpdate();
    if (!HasCurrentRow()) ThrowNoCurrentRecord();
    const CString table = UpdateTable();
    const size_t row = CurrentRow();
    std::string sql = "DELETE FROM " + table.str();
    std::vector<_variant_t> params;
    AppendWhere(sql, params, LocateBy(table), row);
    if (m_pConnection->Execute(CString(sql), params) == 0)
        throw DataError(
            E_FAIL, DataErrorKind::RowChanged,
            "Row cannot be located for deletion. Some values may have been changed since "
            "it was last read.",
            CString(sql));
    // The row is only flagged and stays in the store, so the numbers of the rows after it, and
    // bookmarks made from them, remain valid.
    m_deleted[row] = true;
    m_view.erase(m_view.begin() + m_nPos);
    m_bCurrentDeleted = true;
    m_nCurrentRow = -1;
}

// BLOB chunks --------------------------------------------------------------

void Recordset::AppendChunk(long nColumn, const void* pData, size_t nBytes)
{
    CheckOpen();
    BeginEdit();
    const size_t c = static_cast<size_t>(nColumn);
    _variant_t& v = m_edit[c];
    const bool bText = m_rows.columns[c].type == adLongVarChar ||
                       m_rows.columns[c].type == adVarChar || m_rows.columns[c].type == adChar ||
                       m_rows.columns[c].type == adLongVarWChar;
    if (bText)
    {
        // BeginEdit copied the old value into m_edit, so the first piece of a change has to start
        // from nothing. Pieces "AB" and "CD" leave "ABCD" whatever the field held, even a value
        // PutValue set just before.
        if (!m_chunkStarted[c] || v.vt != VT_BSTR) v = _variant_t("");
        v.bstrVal.str().append(static_cast<const char*>(pData), nBytes);
    }
    else
    {
        std::vector<BYTE> bytes;
        if (m_chunkStarted[c]) bytes = v.GetBytes();
        const BYTE* p = static_cast<const BYTE*>(pData);
        bytes.insert(bytes.end(), p, p + nBytes);
        v = _variant_t::FromBytes(bytes.data(), bytes.size());
    }
    m_chunkStarted[c] = true;
    m_changed[c] = true;
}

_variant_t Recordset::GetChunk(long nColumn, long nBytes)
{
    if (nBytes < 0) ThrowBadArgument("GetChunk needs a length of 0 or more.");
    const _variant_t& v = Value(nColumn);
    // A pending value is marked -2, a number no stored row has, so an offset reached in the stored
    // value is not carried over to the pending one, or back.
    const long row = m_editMode == adEditNone ? static_cast<long>(CurrentRow()) : -2;
    if (m_nChunkColumn != nColumn || m_nChunkRow != row)
    {
        m_nChunkColumn = nColumn;
        m_nChunkRow = row;
        m_nChunkOffset = 0;
    }
    const char* p = nullptr;
    size_t size = 0;
    if (v.vt == VT_BSTR)
    {
        p = v.bstrVal.GetString();
        size = static_cast<size_t>(v.bstrVal.GetLength());
    }
    else if (v.vt == (VT_ARRAY | VT_UI1))
    {
        p = reinterpret_cast<const char*>(v.GetBytes().data());
        size = v.GetBytes().size();
    }
    else if (v.IsNullOrEmpty())
        return _variant_t::Null();
    else
        throw DataError(DB_E_CANTCONVERTVALUE, DataErrorKind::Refused,
                        "GetChunk reads binary and text fields only.");
    // Ten bytes read four at a time come as 4, 4 and 2; the next call finds the offset at 10 and
    // gives NULL.
    if (m_nChunkOffset >= size && size > 0) return _variant_t::Null();
    const size_t n = std::min(static_cast<size_t>(nBytes), size - m_nChunkOffset);
    const size_t from = m_nChunkOffset;
    m_nChunkOffset += n;
    if (v.vt == VT_BSTR) return _variant_t(CString(p + from, static_cast<int>(n)));
    return _variant_t::FromBytes(p + from, n);
}

// Searching ------------------------------------------------------------------

void Recordset::Find(const CString& strCriteria, long nSkip, SearchDirectionEnum direction,
                     const _variant_t& start)
{
    CheckOpen();
    // Parsed first, so a bad criterion leaves the position and a pending change as they were.
    const RowCriteria criteria(strCriteria, m_fields);
    EndPendingEdit();
    if (direction != adSearchForward && direction != adSearchBackward)
        ThrowBadArgument("The search direction must be forward (1) or backward (-1).");
    if (!start.IsNullOrEmpty()) SetBookmark(start);
    const long size = static_cast<long>(m_view.size());
    long pos = m_nPos;
    // m_nPos names the row after the deleted one, so a backward search starts one place earlier,
    // while a forward one is already at the right row.
    if (m_bCurrentDeleted && direction == adSearchBackward) --pos;
    // The skip follows the direction of the search: from place 2 with nSkip 1, a forward search
    // starts at 3 and a backward one at 1. With 0 the current row is tested too.
    pos += direction == adSearchForward ? nSkip : -nSkip;
    m_bCurrentDeleted = false;
    m_nChunkColumn = -1;
    if (direction == adSearchForward)
    {
        // A start at -1 is raised to the first row. Without a match the position becomes the
        // view's size, which is EOF; a skip to place 7 of 5 rows is cut to 5 as well.
        for (pos = std::max(pos, 0L); pos < size; ++pos)
            if (criteria.Matches(m_rows.rows, m_view[static_cast<size_t>(pos)])) break;
        m_nPos = std::min(pos, size);
    }
    else
    {
        for (pos = std::min(pos, size - 1); pos >= 0; --pos)
            if (criteria.Matches(m_rows.rows, m_view[static_cast<size_t>(pos)])) break;
        m_nPos = std::max(pos, -1L);
    }
}

void Recordset::SetFilter(const CString& strCriteria)
{
    CheckOpen();
    CString text = strCriteria;
    text.Trim();
    std::optional<RowCriteria> criteria;
    if (!text.IsEmpty())
        criteria.emplace(text, m_fields); // a bad criterion leaves the filter as it was
    // Filtering never writes (it may run on a worker thread): a pending
    // change must be finished first.
    if (m_editMode != adEditNone)
        throw DataError(ADO_E_ILLEGALOPERATION, DataErrorKind::Refused,
                        "Update or cancel the pending change before filtering.");
    // The criterion is tried on all stored rows not deleted, not just those showing, so a new
    // filter replaces the old one. Blank text shows them all.
    ShowRows(criteria ? &*criteria : nullptr);
    m_strFilter = text;
}

_variant_t Recordset::GetBookmark() const
{
    CheckOpen();
    if (!HasCurrentRow()) ThrowNoCurrentRecord();
    // The stored row number plus 1, not the place in the view, so it survives a change of filter.
    // With m_view 0, 2, 3 and m_nPos 1 it is 3, while the absolute position is 2.
    return _variant_t(static_cast<double>(CurrentRow()) + 1.0);
}

void Recordset::SetBookmark(const _variant_t& bookmark)
{
    CheckOpen();
    double d = 0;
    try
    {
        d = static_cast<double>(bookmark);
    }
    catch (const _com_error&)
    {
        ThrowBadArgument("The bookmark is not one of this recordset.");
    }
    // The test is negated so that NaN, for which both comparisons are false, is refused too. The
    // conversion to size_t below needs a number in range.
    if (!(d >= 1.0 && d <= static_cast<double>(m_deleted.size())))
        ThrowBadArgument("The bookmark is not one of this recordset.");
    const size_t row = static_cast<size_t>(d) - 1;
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    if (it == m_view.end()) ThrowBadArgument("The bookmarked row is deleted or filtered out.");
    EndPendingEdit();
    m_nPos = static_cast<long>(it - m_view.begin());
    m_bCurrentDeleted = false;
    m_nChunkColumn = -1;
}
