// Recordset: the rows of one query with a client-side cursor. All rows are
// fetched when it opens, so rows that others insert meanwhile are not seen
// and the rows do not change while the caller walks them.
//
// Changes (AddNew, field values, Update, Delete) are written at once as
// INSERT, UPDATE or DELETE on the recordset's base table, the row located
// by its primary key (or identity) as read, never by position; on a join
// only the base table's fields are written (SetUniqueTable names it).
// Find and Filter work on the fetched rows and never use the connection.
#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Criteria.h"
#include "platform/data/Field.h"

#include <optional>

// The values that locate the row an Update writes: the key as read, or the
// key and the value read of every changed column, so that a row another
// writer changed in one of those columns is not overwritten.
enum UpdateCriteriaEnum
{
    adCriteriaKey = 0,
    adCriteriaUpdCols = 2,
};

enum EditModeEnum
{
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
};

class Recordset
{
public:
    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens on a SELECT text (adCmdText, or adCmdUnknown with a SELECT), a
    // table name (adCmdTable, or adCmdUnknown with a plain name). A stored
    // procedure request fails with DataError (not supported). An open
    // recordset is closed first. On failure the recordset stays closed.
    // adLockPessimistic reads the rows for update (RowLock::ForUpdate): open
    // it inside a transaction, and the rows stay locked against other
    // writers until the transaction ends.
    void Open(const CString& strSource, const ConnectionPtr& pConnection,
              CursorTypeEnum cursorType = adOpenStatic, LockTypeEnum lockType = adLockOptimistic,
              long nOptions = adCmdText);
    // The same with bound values for the '?' parameters of a SELECT text.
    void Open(const CString& strSource, const ConnectionPtr& pConnection,
              const std::vector<_variant_t>& params, CursorTypeEnum cursorType = adOpenStatic,
              LockTypeEnum lockType = adLockOptimistic);
    // Closes; a pending change is dropped.
    void Close();

    long GetState() const { return m_bOpen ? adStateOpen : adStateClosed; }
    bool IsOpen() const { return m_bOpen; }
    const CString& GetSource() const { return m_strSource; }
    CursorTypeEnum GetCursorType() const { return m_cursorType; }
    LockTypeEnum GetLockType() const { return m_lockType; }
    const ConnectionPtr& GetActiveConnection() const { return m_pConnection; }

    // Position. With no rows both EOF and BOF are true. A move with a
    // change pending writes it first (Update).
    bool IsEOF() const
    {
        CheckOpen();
        if (m_editMode == adEditAdd) return false;
        return m_view.empty() || m_nPos >= static_cast<long>(m_view.size());
    }
    bool IsBOF() const
    {
        CheckOpen();
        if (m_editMode == adEditAdd) return false;
        return m_view.empty() || m_nPos < 0;
    }
    void MoveFirst();
    void MoveLast();
    // Throw DataError when moving on from EOF (MoveNext) or BOF (MovePrevious).
    void MoveNext();
    void MovePrevious();

    // Rows visible through the filter.
    long GetRecordCount() const;
    // 1-based position of the current row; adPosBOF, adPosEOF or
    // adPosUnknown (no rows) otherwise.
    long GetAbsolutePosition() const;
    // Moves to the 1-based position; throws DataError when out of range.
    void SetAbsolutePosition(long nPosition);

    Fields& GetFields();
    // The current row's value of a field by name; throws as Fields does.
    // The reference holds until the cursor moves or the value changes.
    const _variant_t& GetCollect(const char* pszName);

    // Changing rows.
    void AddNew();
    long GetEditMode() const { return m_editMode; }
    // Writes the pending change. On failure the change is dropped (the row
    // keeps what it had) and DataError is thrown.
    void Update();
    void CancelUpdate();
    // Deletes the current row in the database and from the recordset; the
    // cursor stays where the row was until it moves.
    void Delete(AffectEnum affect = adAffectCurrent);
    // The table changes are written to; needed when the fields come from
    // several tables.
    void SetUniqueTable(const CString& strTable) { m_strUniqueTable = strTable; }
    // How Update locates its row (adCriteriaKey unless set). When the row
    // is not found, Update throws DataError of the kind RowChanged.
    void SetUpdateCriteria(UpdateCriteriaEnum criteria) { m_updateCriteria = criteria; }
    UpdateCriteriaEnum GetUpdateCriteria() const { return m_updateCriteria; }

    // Searching. Find starts at the current row (or the row of the bookmark
    // given as start), skips nSkip rows, and stops on the first match, or at
    // EOF (forward) or BOF (backward). A bad criterion throws DataError.
    void Find(const CString& strCriteria, long nSkip = 0,
              SearchDirectionEnum direction = adSearchForward,
              const _variant_t& start = _variant_t());
    // Shows only the rows that match; an empty criterion shows all again.
    // The cursor goes to the first row. Never uses the connection, so a
    // worker thread may filter (the caller keeps others off the recordset);
    // refused while a change is pending.
    void SetFilter(const CString& strCriteria);
    const CString& GetFilter() const { return m_strFilter; }
    // A value that finds the current row again (SetBookmark), also after
    // filtering. Throws when there is no current row.
    _variant_t GetBookmark() const;
    void SetBookmark(const _variant_t& bookmark);

private:
    friend class Field;
    void Load(const CString& strSql, const ConnectionPtr& pConnection,
              const std::vector<_variant_t>& params, CursorTypeEnum cursorType,
              LockTypeEnum lockType, const CString& strSource);
    void CheckOpen() const
    {
        if (!m_bOpen) ThrowClosed();
    }
    [[noreturn]] static void ThrowClosed();
    bool HasCurrentRow() const { return !IsEOF() && !IsBOF() && !m_bCurrentDeleted; }
    size_t CurrentRow() const { return m_view[static_cast<size_t>(m_nPos)]; }
    const _variant_t& Value(long nColumn) const;
    void PutValue(long nColumn, const _variant_t& value);
    void AppendChunk(long nColumn, const void* pData, size_t nBytes);
    _variant_t GetChunk(long nColumn, long nBytes);
    void BeginEdit();
    void EndPendingEdit();
    void ShowRows(const RowCriteria* pCriteria);

    // Writing
    struct KeyColumn
    {
        CString name;
        long field;
    };
    CString UpdateTable() const;
    const TableKeys& Keys(const CString& strTable);
    std::vector<KeyColumn> LocateBy(const CString& strTable);
    void AppendWhere(std::string& sql, std::vector<_variant_t>& params,
                     const std::vector<KeyColumn>& keys, size_t nRow) const;
    void InsertRow(const CString& strTable);
    void UpdateRow(const CString& strTable);

    ConnectionPtr m_pConnection;
    CString m_strSource;
    CursorTypeEnum m_cursorType = adOpenStatic;
    LockTypeEnum m_lockType = adLockOptimistic;
    bool m_bOpen = false;
    RowSet m_rows;
    Fields m_fields;
    std::vector<bool> m_deleted;    // per stored row
    std::vector<size_t> m_view;     // stored rows visible through the filter
    long m_nPos = -1;               // index in m_view; -1 is BOF, size is EOF
    bool m_bCurrentDeleted = false; // the row at m_nPos was just deleted
    CString m_strFilter;
    CString m_strUniqueTable;
    UpdateCriteriaEnum m_updateCriteria = adCriteriaKey;
    std::optional<std::pair<CString, TableKeys>> m_keys; // cached per table

    // The pending change: a copy of the row with the fields set.
    long m_editMode = adEditNone;
    long m_nPosBeforeAdd = -1;
    std::vector<_variant_t> m_edit;
    std::vector<bool> m_changed;
    std::vector<bool> m_chunkStarted;

    // The current row's values, each read from m_rows when first asked for
    // (routines read a few fields of rows of many columns): m_current holds
    // them in reading order, m_slot the place of each column's (-1 for one
    // not read yet). Its room for every column is reserved once, so the
    // values stay where they are while the recordset is open; a row reads
    // into the places of the row before.
    mutable std::vector<_variant_t> m_current;
    mutable std::vector<int> m_slot;
    mutable size_t m_nCurrentUsed = 0;
    mutable long m_nCurrentRow = -1; // stored row held in m_current
    mutable RowCursor m_cursor;      // on the stored row held in m_current

    // Where GetChunk goes on; every move starts it again at the first byte.
    long m_nChunkColumn = -1;
    long m_nChunkRow = -1;
    size_t m_nChunkOffset = 0;
};

using RecordsetPtr = std::shared_ptr<Recordset>;
