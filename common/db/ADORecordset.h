// CADORecordset: a recordset on the program's connection that the editors,
// lists, grids and helpers use to walk rows, read fields by name and change
// rows (Edit/AddNew, PutFieldValue, Update, Delete), with Find and Filter.
//
// Failures are reported in one error box (provider description, operation,
// detail). Close, Find, FindFirst, SetFilter, SetAbsolutePosition,
// GetAbsolutePosition, GetFieldNames, GetFieldActualSize and GetChunk always
// report; Open, GetFieldValue, PutFieldValue, Update and Delete only when
// asked; MoveFirst, MoveNext, MovePrevious and MoveLast never. IsOpen, GetRecordCount,
// GetFieldInfo, AddNew, CancelUpdate, IsEOF and IsBOF do not catch: the data layer's error reaches
// the caller.
//
// The free readers RsFieldInt, RsFieldDouble, RsFieldString and
// CheckStateText read a field of such a recordset in one call.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/OleDateTime.h"
#include "platform/data/Command.h"

class CADODatabase;

class CADORecordset
{
public:
    // What Open is asked to open.
    enum cadoOpenEnum
    {
        openUnknown = 0, // only a SELECT text opens
        openQuery = 1,
        openTable = 2,
        openStoredProc = 3,
    };
    // The edit status: what Update will write.
    enum cadoEditEnum
    {
        dbEditNone = 0,
        dbEditNew = 1, // AddNew
        dbEdit = 2,    // Edit
    };
    enum cadoSearchEnum
    {
        searchForward = 1,
        searchBackward = -1,
    };

    // What GetFieldInfo fills; cleared first.
    struct CADOFieldInfo
    {
        char m_strName[30];
        short m_nType;
        long m_lSize;
        long m_lDefinedSize;
        long m_lAttributes;
    };

    // Without a connection: the first Open without one takes the
    // application's.
    CADORecordset();
    // On the connection of the given database (it must outlive the Open
    // calls; the connection itself is shared).
    explicit CADORecordset(CADODatabase& db);
    explicit CADORecordset(const ConnectionPtr& pConnection);
    // Closes.
    ~CADORecordset();
    CADORecordset(const CADORecordset&) = delete;
    CADORecordset& operator=(const CADORecordset&) = delete;

    // Closes, then opens the source on the connection: a text that starts
    // with "select " (any case, after white space) or option openQuery as a
    // query with a dynamic cursor; openTable a table by name with a keyset
    // cursor; openStoredProc as a procedure (not supported by the data layer:
    // a reported failure). Any other non-SELECT text gives FALSE without a
    // message. An empty source reopens the stored query. On failure shows
    // the error box (when bShowErrors) and returns FALSE.
    // Whether Open takes the text as a query without the option openQuery:
    // it starts with "select " (any case) after white space.
    static BOOL IsSelectText(const CString& strSql);
    BOOL Open(const ConnectionPtr& pConnection, LPCTSTR lpstrExec, cadoOpenEnum nOption,
              BOOL bShowErrors);
    // The same on the recordset's own connection, or the application's when
    // it has none.
    BOOL Open(LPCTSTR lpstrExec = "", BOOL bShowErrors = TRUE, cadoOpenEnum nOption = openUnknown);
    // The same, errors always shown.
    BOOL Open(LPCTSTR lpstrExec, cadoOpenEnum nOption);
    BOOL IsOpen() const;
    void Close();
    CString GetQuery() const { return m_strQuery; }

    // Position. IsEOF and IsBOF throw the data layer's error on a closed
    // recordset. The moves fail silently: moving on from EOF (MoveNext) or
    // BOF (MovePrevious) leaves the position as it is.
    BOOL IsEOF() const;
    BOOL IsBOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    long GetRecordCount() const;
    // Moves to the 1-based position; nothing on an empty recordset.
    void SetAbsolutePosition(int nPosition);
    // The 1-based position of the current row; adPosBOF, adPosEOF or
    // adPosUnknown (no rows) otherwise, and adPosUnknown after a reported
    // failure (a closed recordset).
    long GetAbsolutePosition();

    // Field values of the current row by name. FALSE at EOF or BOF (the
    // output then untouched, except the text, which is emptied). NULL gives
    // 0, false, an empty text; the date output stays untouched.
    BOOL GetFieldValue(LPCTSTR lpFieldName, _variant_t& vtValue, BOOL bShowErrors = TRUE);
    // Numbers, currency, decimals; a date gives its day number.
    BOOL GetFieldValue(LPCTSTR lpFieldName, double& dbValue, BOOL bShowErrors = TRUE);
    BOOL GetFieldValue(LPCTSTR lpFieldName, long& lValue, BOOL bShowErrors = TRUE);
    BOOL GetFieldValue(LPCTSTR lpFieldName, bool& bValue, BOOL bShowErrors = TRUE);
    // 16/32-bit integers and bytes; a boolean gives -1 or 0; any other type
    // gives 0 and FALSE.
    BOOL GetFieldValue(LPCTSTR lpFieldName, int& nValue, BOOL bShowErrors = TRUE);
    // Integers in decimal, single and double with "%f", dates with the format
    // (strftime codes; "%Y-%m-%d" when empty), texts as stored.
    BOOL GetFieldValue(LPCTSTR lpFieldName, CString& strValue, LPCTSTR lpszDateFormat = "",
                       BOOL bShowErrors = TRUE);
    // A date value only; NULL leaves the output untouched and gives TRUE.
    BOOL GetFieldValue(LPCTSTR lpFieldName, COleDateTime& time, BOOL bShowErrors = TRUE);

    // The field at the index: name (cut to 29 bytes), type, sizes and
    // attributes; the actual size only when not at EOF.
    BOOL GetFieldInfo(int nIndex, CADOFieldInfo* fldInfo);
    long GetFieldCount() const;
    // The field names in their order in the rows, into the array, emptied
    // first; FALSE after a reported failure.
    BOOL GetFieldNames(CStringArray& names);
    // Bytes of the current row's value of the field (texts and binary
    // values; 0 for NULL); -1 after a reported failure (no such field, no
    // current row).
    long GetFieldActualSize(LPCTSTR lpFieldName);
    // The next nBytes of the field's value (fewer at its end), then NULL:
    // binary values and long texts read in pieces. A failure is reported and
    // gives an empty value.
    _variant_t GetChunk(LPCTSTR lpFieldName, long nBytes);

    // Changing rows: Edit or AddNew, PutFieldValue, then Update (or
    // CancelUpdate). PutFieldValue with nothing begun gives FALSE.
    void Edit() { m_nEditStatus = dbEdit; }
    BOOL AddNew();
    BOOL PutFieldValue(LPCTSTR lpFieldName, const _variant_t& vtValue, BOOL bShowErrors = TRUE);
    BOOL PutFieldValue(LPCTSTR lpFieldName, const CString& strValue, BOOL bShowErrors = TRUE);
    BOOL PutFieldValue(LPCTSTR lpFieldName, LPCTSTR lpszValue, BOOL bShowErrors = TRUE);
    BOOL PutFieldValue(LPCTSTR lpFieldName, short nValue, BOOL bShowErrors = TRUE);
    // Other numbers go in as a _variant_t, so none is narrowed to 16 bits.
    BOOL PutFieldValue(LPCTSTR, int, BOOL = TRUE) = delete;
    BOOL PutFieldValue(LPCTSTR, long, BOOL = TRUE) = delete;
    BOOL PutFieldValue(LPCTSTR, double, BOOL = TRUE) = delete;
    // Writes the pending change; TRUE with nothing pending. The edit status
    // is none afterwards, also after a failure.
    BOOL Update(BOOL bShowErrors = TRUE);
    HRESULT CancelUpdate();
    // Deletes the current row in the database.
    BOOL Delete(BOOL bShowErrors = TRUE);
    int GetEditStatus() const { return m_nEditStatus; }

    // Searching. Find looks from the current row in the direction and stays
    // on the match (FALSE at EOF/BOF when there is none); FindFirst starts at
    // the first row. SetFilter shows only matching rows (empty: all).
    BOOL Find(LPCTSTR lpFind, int nSearchDirection = searchForward);
    BOOL FindFirst(LPCTSTR lpFind);
    BOOL SetFilter(LPCTSTR strFilter);

    // "Query = <query>\n<message>" of the last report, and its code.
    const CString& GetLastErrorString() const { return m_strLastError; }
    HRESULT GetLastError() const { return m_hrLastError; }

    void ReportComError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail);

    // The recordset itself: callers test EOF/BOF and move on it directly,
    // and read a column's actual size and chunks through its fields.
    RecordsetPtr m_pRecordset;
    std::shared_ptr<Command> m_pCmd;

private:
    BOOL PutValue(LPCTSTR lpFieldName, const _variant_t& vtValue, BOOL bShowErrors);
    // The current row's value, or false at EOF or BOF.
    bool ReadField(LPCTSTR lpFieldName, _variant_t& value);
    // Reads the field and hands it to convert, which sets the output and
    // gives the result; FALSE at EOF or BOF; the data layer's error is
    // reported (when asked) and gives FALSE.
    template <typename Convert>
    BOOL ReadConverted(LPCTSTR lpFieldName, BOOL bShowErrors, Convert convert);

    ConnectionPtr m_pConnection;
    int m_nSearchDirection = searchForward;
    CString m_strFind;
    _variant_t m_varBookFind;
    int m_nEditStatus = dbEditNone;
    CString m_strLastError;
    HRESULT m_hrLastError = 0;
    CString m_strQuery;
};

// The field read with GetFieldValue (errors shown); 0, 0.0 or the empty text
// when it cannot be read, at EOF or BOF, or NULL.
int RsFieldInt(CADORecordset& rs, LPCTSTR lpFieldName);
double RsFieldDouble(CADORecordset& rs, LPCTSTR lpFieldName);
CString RsFieldString(CADORecordset& rs, LPCTSTR lpFieldName);

// The translated word of a page state field: 1 "Checked", -1 "Stoped",
// 0 "ToCheck" (also NULL, no row, a failed read), 2 "Finished"; any other
// value the empty text.
CString CheckStateText(CADORecordset& rs, LPCTSTR lpFieldName);
