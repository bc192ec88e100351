// The recordset wrapper, its error report and the one-call field readers.
#include "common/db/ADORecordset.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADODatabase.h"
#include "common/db/DatabaseError.h"
#include "platform/base/MessageBox.h"

#include <cstring>

namespace
{
RecordsetPtr NewRecordset()
{
    return std::make_shared<Recordset>();
}

// The recordset, or the error a missing one raises.
Recordset& Checked(const RecordsetPtr& pRecordset)
{
    // Raised as a _com_error, so a missing recordset lands in the same catch blocks as an error of
    // the data layer. Methods that use this outside a try, such as IsEOF and AddNew, let it
    // through to their caller.
    if (!pRecordset) _com_issue_error(E_POINTER);
    return *pRecordset;
}

// A move that fails leaves the position as it was; callers learn where they
// are from the EOF and BOF tests.
template <typename Move> void MoveSilently(const RecordsetPtr& pRecordset, Move move)
{
    try
    {
        move(Checked(pRecordset));
    }
    catch (const _com_error&)
    {
    }
}
} // namespace

// No connection is set here; the first Open without an explicit connection takes the
// application's.
CADORecordset::CADORecordset() : m_pRecordset(NewRecordset()), m_pCmd(std::make_shared<Command>())
{
}

CADORecordset::CADORecordset(CADODatabase& db) : CADORecordset(db.GetConnection()) {}

CADORecordset::CADORecordset(const ConnectionPtr& pConnection)
    : m_pRecordset(NewRecordset()), m_pCmd(std::make_shared<Command>()), m_pConnection(pConnection)
{
}

CADORecordset::~CADORecordset()
{
    Close();
}

BOOL CADORecordset::IsSelectText(const CString& strSql)
{
    CString str = strSql;
    str.TrimLeft(" \t\r\n");
    // Seven characters are compared, the blank included and case ignored: "  Select * FROM T"
    // counts as a select, while "select" followed by a tab or a line break does not and is then
    // opened by the caller's option.
    return str.Left(7).CompareNoCase("select ") == 0;
}

// The connection passed in serves this one open and is not stored in m_pConnection.
BOOL CADORecordset::Open(const ConnectionPtr& pConnection, LPCTSTR lpstrExec, cadoOpenEnum nOption,
                         BOOL bShowErrors)
{
    // The same recordset object is opened again, so the earlier rows must be closed first.
    Close();
    // A null or empty text keeps the stored query, so such a call runs the last one again.
    if (lpstrExec && *lpstrExec) m_strQuery = lpstrExec;
    if (!m_pRecordset) return FALSE;
    m_strQuery.TrimLeft(" \t\r\n");
    const bool bSelect = IsSelectText(m_strQuery) != FALSE;
    try
    {
        // The text wins over the option: a select is opened as a query even when the caller asks
        // for openTable or openStoredProc. Other text is opened this way only with openQuery.
        if (bSelect || nOption == openQuery)
            m_pRecordset->Open(m_strQuery, pConnection, adOpenDynamic, adLockOptimistic,
                               adCmdUnknown);
        else if (nOption == openTable)
            m_pRecordset->Open(m_strQuery, pConnection, adOpenKeyset, adLockOptimistic, adCmdTable);
        else if (nOption == openStoredProc)
        {
            m_pCmd->SetActiveConnection(pConnection);
            m_pCmd->SetCommandText(m_strQuery);
            m_pCmd->SetCommandType(adCmdStoredProc);
            // The command returns a recordset of its own, which replaces the member. When it
            // returns none, the old object stays in place, closed, and the result is FALSE without
            // a report.
            RecordsetPtr pResult = m_pCmd->ExecuteQuery();
            if (!pResult) return FALSE;
            m_pRecordset = std::move(pResult);
        }
        else
            return FALSE;
        return TRUE;
    }
    catch (const _com_error& e)
    {
        // lpstrExec may be null when the stored query was run again, hence the empty detail; the
        // report takes the query from m_strQuery.
        if (bShowErrors) ReportComError(e, "CADORecordset::Open", lpstrExec ? lpstrExec : "");
        return FALSE;
    }
}

BOOL CADORecordset::Open(LPCTSTR lpstrExec, BOOL bShowErrors, cadoOpenEnum nOption)
{
    // Looked up at the first open and then kept, so later opens of this object stay on the same
    // connection. Without an application object the empty pointer is passed on.
    if (!m_pConnection)
        if (CDBWinApp* pApp = GetDBApp()) m_pConnection = pApp->GetConnection();
    return Open(m_pConnection, lpstrExec, nOption, bShowErrors);
}

BOOL CADORecordset::Open(LPCTSTR lpstrExec, cadoOpenEnum nOption)
{
    // An option as the second argument selects this overload, which always shows errors; to open
    // silently, pass the BOOL second and the option third.
    return Open(lpstrExec, TRUE, nOption);
}

BOOL CADORecordset::IsOpen() const
{
    return m_pRecordset && m_pRecordset->GetState() != adStateClosed;
}

void CADORecordset::Close()
{
    if (!IsOpen()) return;
    try
    {
        m_pRecordset->Close();
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CADORecordset::Close", "");
    }
}

BOOL CADORecordset::IsEOF() const
{
    return Checked(m_pRecordset).IsEOF();
}

BOOL CADORecordset::IsBOF() const
{
    return Checked(m_pRecordset).IsBOF();
}

void CADORecordset::MoveFirst()
{
    MoveSilently(m_pRecordset, [](Recordset& rs) { rs.MoveFirst(); });
}

void CADORecordset::MoveNext()
{
    MoveSilently(m_pRecordset, [](Recordset& rs) { rs.MoveNext(); });
}

void CADORecordset::MovePrevious()
{
    MoveSilently(m_pRecordset, [](Recordset& rs) { rs.MovePrevious(); });
}

void CADORecordset::MoveLast()
{
    MoveSilently(m_pRecordset, [](Recordset& rs) { rs.MoveLast(); });
}

long CADORecordset::GetAbsolutePosition()
{
    try
    {
        return Checked(m_pRecordset).GetAbsolutePosition();
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CADORecordset::GetAbsolutePosition", "");
        // A failure gives the same value as a position that is not known, so callers cannot tell
        // the two apart from the result.
        return adPosUnknown;
    }
}

long CADORecordset::GetRecordCount() const
{
    // The rows are fetched at open, so the count is always known.
    if (!IsOpen()) return 0;
    return m_pRecordset->GetRecordCount();
}

void CADORecordset::SetAbsolutePosition(int nPosition)
{
    try
    {
        Recordset& rs = Checked(m_pRecordset);
        // Both ends at once mean there are no rows; the request is then ignored instead of
        // reported as an error.
        if (rs.IsEOF() && rs.IsBOF()) return;
        rs.SetAbsolutePosition(nPosition);
    }
    catch (const _com_error& e)
    {
        CString strDetail;
        strDetail.Format("nPosition: %d", nPosition);
        ReportComError(e, "CADORecordset::SetAbsolutePosition", strDetail);
    }
}

bool CADORecordset::ReadField(LPCTSTR lpFieldName, _variant_t& value)
{
    Recordset& rs = Checked(m_pRecordset);
    // Without a current row the value stays untouched and no error is raised, so the field readers
    // return FALSE without a report.
    if (rs.IsEOF() || rs.IsBOF()) return false;
    value = rs.GetFields()[lpFieldName].GetValue();
    return true;
}

template <typename Convert>
BOOL CADORecordset::ReadConverted(LPCTSTR lpFieldName, BOOL bShowErrors, Convert convert)
{
    // Common frame of the GetFieldValue overloads. FALSE comes about in three ways: no current row
    // (silent), a conversion that refuses the type (silent), or a raised error such as an unknown
    // field name (shown when bShowErrors is set). A caller that gets FALSE cannot count on the
    // user having seen anything.
    try
    {
        _variant_t v;
        if (!ReadField(lpFieldName, v)) return FALSE;
        return convert(v);
    }
    catch (const _com_error& e)
    {
        if (bShowErrors)
        {
            CString strDetail;
            strDetail.Format("FieldName=%s", lpFieldName);
            ReportComError(e, "CADORecordset::GetFieldValue", strDetail);
        }
        return FALSE;
    }
}

BOOL CADORecordset::GetFieldValue(LPCTSTR lpFieldName, _variant_t& vtValue, BOOL bShowErrors)
{
    return ReadConverted(lpFieldName, bShowErrors,
                         [&](const _variant_t& v) -> BOOL
                         {
                             // NULL is handed over as it is with TRUE; this overload lets a caller
                             // tell NULL from zero or empty text.
                             vtValue = v;
                             return TRUE;
                         });
}

BOOL CADORecordset::GetFieldValue(LPCTSTR lpFieldName, double& dbValue, BOOL bShowErrors)
{
    return ReadConverted(
        lpFieldName, bShowErrors,
        [&](const _variant_t& v) -> BOOL
        {
            // A date reads as its day number, the time of day as the fraction.
            dbValue = v.IsNullOrEmpty() ? 0.0 : v.vt == VT_DATE ? v.date : static_cast<double>(v);
            return TRUE;
        });
}

BOOL CADORecordset::GetFieldValue(LPCTSTR lpFieldName, long& lValue, BOOL bShowErrors)
{
    return ReadConverted(lpFieldName, bShowErrors,
                         [&](const _variant_t& v) -> BOOL
                         {
                             // A 32-bit value is taken directly; other types go through the
                             // variant's own conversion, and one that fails raises an error that
                             // ReadConverted turns into FALSE.
                             lValue = v.IsNullOrEmpty() ? 0L
                                      : v.vt == VT_I4   ? static_cast<long>(v.lVal)
                                                        : static_cast<long>(v);
                             return TRUE;
                         });
}

BOOL CADORecordset::GetFieldValue(LPCTSTR lpFieldName, bool& bValue, BOOL bShowErrors)
{
    return ReadConverted(lpFieldName, bShowErrors,
                         [&](const _variant_t& v) -> BOOL
                         {
                             if (v.IsNullOrEmpty())
                                 bValue = false;
                             else if (v.vt == VT_BOOL)
                                 bValue = v.boolVal != 0;
                             else if (v.vt == VT_I4)
                                 bValue = v.lVal != 0;
                             else
                                 bValue = static_cast<bool>(v);
                             return TRUE;
                         });
}

BOOL CADORecordset::GetFieldValue(LPCTSTR lpFieldName, int& nValue, BOOL bShowErrors)
{
    return ReadConverted(lpFieldName, bShowErrors,
                         [&](const _variant_t& v) -> BOOL
                         {
                             // Unlike the long and double overloads, this one converts nothing:
                             // only the types listed are accepted.
                             switch (v.vt)
                             {
                             case VT_NULL:
                             case VT_EMPTY:
                                 nValue = 0;
                                 return TRUE;
                             case VT_I2:
                                 nValue = v.iVal;
                                 return TRUE;
                             case VT_I4:
                                 nValue = v.lVal;
                                 return TRUE;
                             case VT_UI1:
                                 nValue = v.bVal;
                                 return TRUE;
                             case VT_BOOL:
                                 // True becomes -1, the variant form of true, so callers should
                                 // test a Yes/No field read as int for non-zero and not for 1.
                                 nValue = v.boolVal ? -1 : 0;
                                 return TRUE;
                             default:
                                 // A type not listed, such as a double or text, gives 0 and FALSE
                                 // with no report, since no error was raised.
                                 nValue = 0;
                                 return FALSE;
                             }
                         });
}

BOOL CADORecordset::GetFieldValue(LPCTSTR lpFieldName, CString& strValue, LPCTSTR lpszDateFormat,
                                  BOOL bShowErrors)
{
    // Emptied before the read, so with no current row or after an error the caller does not keep
    // the text of an earlier row.
    strValue.Empty();
    return ReadConverted(lpFieldName, bShowErrors,
                         [&](const _variant_t& v) -> BOOL
                         {
                             switch (v.vt)
                             {
                             case VT_NULL:
                             case VT_EMPTY:
                                 // The string stays empty and the result is TRUE, so NULL and
                                 // stored empty text look the same here.
                                 break;
                             case VT_I2:
                                 strValue.Format("%d", static_cast<int>(v.iVal));
                                 break;
                             case VT_UI1:
                                 strValue.Format("%d", static_cast<int>(v.bVal));
                                 break;
                             case VT_I4:
                                 strValue.Format("%ld", static_cast<long>(v.lVal));
                                 break;
                             case VT_R4:
                                 // Always six decimals: 2.5 becomes "2.500000", and 0.0000001
                                 // becomes "0.000000". Text made this way should not be compared
                                 // with a number typed by a user.
                                 strValue.Format("%f", static_cast<double>(v.fltVal));
                                 break;
                             case VT_R8:
                                 strValue.Format("%f", v.dblVal);
                                 break;
                             case VT_DATE:
                                 // Without a format the time of day is dropped: the value 2.5
                                 // gives "1900-01-01".
                                 strValue = COleDateTime(v.date).Format(
                                     lpszDateFormat && *lpszDateFormat ? lpszDateFormat
                                                                       : "%Y-%m-%d");
                                 break;
                             case VT_BSTR:
                                 strValue = v.bstrVal;
                                 break;
                             default:
                                 strValue = static_cast<CString>(v);
                                 break;
                             }
                             return TRUE;
                         });
}

BOOL CADORecordset::GetFieldValue(LPCTSTR lpFieldName, COleDateTime& time, BOOL bShowErrors)
{
    return ReadConverted(lpFieldName, bShowErrors,
                         [&](const _variant_t& v) -> BOOL
                         {
                             // NULL gives TRUE but leaves the caller's time as it was, so a caller
                             // that reads several rows into one variable must reset it before each
                             // read.
                             if (v.IsNullOrEmpty()) return TRUE;
                             if (v.vt != VT_DATE) return FALSE;
                             time = COleDateTime(v.date);
                             return TRUE;
                         });
}

BOOL CADORecordset::GetFieldInfo(int nIndex, CADOFieldInfo* fldInfo)
{
    // Nothing is caught in this method: a missing recordset or an error from the field lookup goes
    // on to the caller.
    Recordset& rs = Checked(m_pRecordset);
    Field& field = rs.GetFields()[static_cast<long>(nIndex)];
    // Zeroing comes first because later lines rely on it: the name is copied up to one byte short
    // of its buffer, so the last byte stays the terminator, and m_lSize stays 0 when there is no
    // row to measure.
    std::memset(fldInfo, 0, sizeof(*fldInfo));
    std::strncpy(fldInfo->m_strName, field.GetName(), sizeof(fldInfo->m_strName) - 1);
    fldInfo->m_nType = static_cast<short>(field.GetType());
    fldInfo->m_lDefinedSize = field.GetDefinedSize();
    fldInfo->m_lAttributes = field.GetAttributes();
    // The actual size belongs to the current row's value, while the name, type and defined size
    // come from the column and are read without a row.
    if (!rs.IsEOF()) fldInfo->m_lSize = field.GetActualSize();
    return TRUE;
}

long CADORecordset::GetFieldCount() const
{
    return Checked(m_pRecordset).GetFields().GetCount();
}

BOOL CADORecordset::GetFieldNames(CStringArray& names)
{
    names.RemoveAll();
    try
    {
        Fields& fields = Checked(m_pRecordset).GetFields();
        for (long i = 0; i < fields.GetCount(); ++i)
            names.Add(fields[i].GetName());
        return TRUE;
    }
    catch (const _com_error& e)
    {
        // Names added before the error are dropped, so the caller gets either the full list or an
        // empty one.
        names.RemoveAll();
        ReportComError(e, "CADORecordset::GetFieldNames", "");
        return FALSE;
    }
}

long CADORecordset::GetFieldActualSize(LPCTSTR lpFieldName)
{
    try
    {
        return Checked(m_pRecordset).GetFields()[lpFieldName].GetActualSize();
    }
    catch (const _com_error& e)
    {
        CString strDetail;
        strDetail.Format("FieldName=%s", lpFieldName);
        ReportComError(e, "CADORecordset::GetFieldActualSize", strDetail);
        // A negative size marks the failure, because 0 can be the size of an empty value.
        return -1;
    }
}

_variant_t CADORecordset::GetChunk(LPCTSTR lpFieldName, long nBytes)
{
    try
    {
        return Checked(m_pRecordset).GetFields()[lpFieldName].GetChunk(nBytes);
    }
    catch (const _com_error& e)
    {
        CString strDetail;
        strDetail.Format("FieldName=%s", lpFieldName);
        ReportComError(e, "CADORecordset::GetChunk", strDetail);
        // An empty variant stands for the failure, which has been shown by then.
        return _variant_t();
    }
}

BOOL CADORecordset::AddNew()
{
    // Cleared before the call: if AddNew raises, the status stays at none, and later PutFieldValue
    // calls are refused instead of writing into an existing row.
    m_nEditStatus = dbEditNone;
    Checked(m_pRecordset).AddNew();
    m_nEditStatus = dbEditNew;
    return TRUE;
}

BOOL CADORecordset::PutFieldValue(LPCTSTR lpFieldName, const _variant_t& vtValue, BOOL bShowErrors)
{
    return PutValue(lpFieldName, vtValue, bShowErrors);
}

BOOL CADORecordset::PutFieldValue(LPCTSTR lpFieldName, const CString& strValue, BOOL bShowErrors)
{
    return PutValue(lpFieldName, _variant_t(strValue), bShowErrors);
}

BOOL CADORecordset::PutFieldValue(LPCTSTR lpFieldName, LPCTSTR lpszValue, BOOL bShowErrors)
{
    return PutValue(lpFieldName, _variant_t(lpszValue), bShowErrors);
}

BOOL CADORecordset::PutFieldValue(LPCTSTR lpFieldName, short nValue, BOOL bShowErrors)
{
    return PutValue(lpFieldName, _variant_t(nValue), bShowErrors);
}

BOOL CADORecordset::PutValue(LPCTSTR lpFieldName, const _variant_t& vtValue, BOOL bShowErrors)
{
    // A write outside an edit is refused without a report. AddNew opens the edit; Update and
    // CancelUpdate end it, so the values must be put between them.
    if (m_nEditStatus == dbEditNone) return FALSE;
    try
    {
        Checked(m_pRecordset).GetFields()[lpFieldName].PutValue(vtValue);
        return TRUE;
    }
    catch (const _com_error& e)
    {
        if (bShowErrors)
        {
            CString strValue;
            // The text of the value is needed for the report only. A string is taken directly;
            // other types are converted, which can itself raise an error inside this handler.
            if (vtValue.vt == VT_BSTR)
                strValue = vtValue.bstrVal;
            else
            {
                try
                {
                    strValue = static_cast<CString>(vtValue);
                }
                catch (const _com_error&)
                {
                    // A value without a text form (NULL) shows as nothing.
                }
            }
            CString strDetail;
            strDetail.Format("FieldName: %s Value: %s", lpFieldName, strValue);
            ReportComError(e, "CADORecordset::PutFieldValue", strDetail);
        }
        return FALSE;
    }
}

BOOL CADORecordset::Update(BOOL bShowErrors)
{
    BOOL bResult = TRUE;
    // Without an edit under way there is nothing to store, and the result is TRUE.
    if (m_nEditStatus != dbEditNone)
    {
        try
        {
            Checked(m_pRecordset).Update();
        }
        catch (const _com_error& e)
        {
            if (bShowErrors) ReportComError(e, "CADORecordset::Update", "");
            bResult = FALSE;
        }
    }
    // The edit ends even when the update failed. A second Update would then return TRUE without
    // writing, so the result of the first call is the one to check.
    m_nEditStatus = dbEditNone;
    return bResult;
}

HRESULT CADORecordset::CancelUpdate()
{
    // An error raised here leaves the method before the status is cleared, so the edit still
    // counts as open.
    Checked(m_pRecordset).CancelUpdate();
    m_nEditStatus = dbEditNone;
    return S_OK;
}

BOOL CADORecordset::Delete(BOOL bShowErrors)
{
    try
    {
        Recordset& rs = Checked(m_pRecordset);
        // Only the current row is deleted; the caller must already stand on it.
        rs.Delete(adAffectCurrent);
        rs.Update();
        return TRUE;
    }
    catch (const _com_error& e)
    {
        if (bShowErrors) ReportComError(e, "CADORecordset::Delete", "");
        return FALSE;
    }
}

BOOL CADORecordset::Find(LPCTSTR lpFind, int nSearchDirection)
{
    // The criterion and the direction are stored before the search, so they are kept even when
    // nothing is found.
    m_strFind = lpFind;
    m_nSearchDirection = nSearchDirection;
    try
    {
        Recordset& rs = Checked(m_pRecordset);
        if (nSearchDirection == searchForward)
        {
            // The skip of 0 starts the search at the current row, so calling Find again while
            // standing on a match returns the same row; move on first to get the next one.
            rs.Find(m_strFind, 0, adSearchForward);
            // A search without a hit ends past the last row and not where it began, so the caller
            // has lost its position; the backward search ends before the first row in the same
            // way.
            if (rs.IsEOF()) return FALSE;
        }
        else if (nSearchDirection == searchBackward)
        {
            rs.Find(m_strFind, 0, adSearchBackward);
            if (rs.IsBOF()) return FALSE;
        }
        else
        {
            // An unknown direction finds nothing, and the stored direction falls back to forward
            // so that a bad value is not kept.
            m_nSearchDirection = searchForward;
            return FALSE;
        }
        // Reached on a hit only, so the bookmark keeps marking the last row found when a later
        // search fails.
        m_varBookFind = rs.GetBookmark();
        return TRUE;
    }
    catch (const _com_error& e)
    {
        CString strDetail;
        strDetail.Format("ToFind: %s", lpFind);
        ReportComError(e, "CADORecordset::Find", strDetail);
        return FALSE;
    }
}

BOOL CADORecordset::FindFirst(LPCTSTR lpFind)
{
    if (!IsOpen()) return FALSE;
    try
    {
        // With no rows the answer is a quiet FALSE; MoveFirst on an empty recordset would raise an
        // error and show a report for a plain "not found".
        if (m_pRecordset->IsBOF() && m_pRecordset->IsEOF()) return FALSE;
        // Called on the recordset itself so that a failed move is reported here; the wrapper's
        // MoveFirst would swallow it, and the search would start from the old position.
        m_pRecordset->MoveFirst();
        return Find(lpFind, searchForward);
    }
    catch (const _com_error& e)
    {
        CString strDetail;
        strDetail.Format("ToFind: %s", lpFind);
        ReportComError(e, "CADORecordset::FindFirst", strDetail);
        return FALSE;
    }
}

BOOL CADORecordset::SetFilter(LPCTSTR strFilter)
{
    if (!IsOpen()) return FALSE;
    try
    {
        // A filter the recordset does not accept is reported and gives FALSE, while a recordset
        // that is not open gives FALSE silently.
        m_pRecordset->SetFilter(strFilter);
        return TRUE;
    }
    catch (const _com_error& e)
    {
        CString strDetail;
        strDetail.Format("Filter: %s", strFilter);
        ReportComError(e, "CADORecordset::SetFilter", strDetail);
        return FALSE;
    }
}

void CADORecordset::ReportComError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail)
{
    // The user sees a short text; the query goes to the log only.
    m_strLastError.Format("Query = %s\n%s\n%s\n%s", m_strQuery.GetString(),
                          e.Description().GetString(), lpszOperation, lpszDetail);
    m_hrLastError = e.Error();
    CString strDetail;
    strDetail.Format("query: %s\n  %s", m_strQuery.GetString(), lpszDetail);
    ShowDatabaseError(e, lpszOperation, strDetail);
}

int RsFieldInt(CADORecordset& rs, LPCTSTR lpFieldName)
{
    int nValue = 0;
    // NULL, a missing row, an unsupported type and a failed read all give 0; callers that must
    // tell them apart need GetFieldValue itself.
    return rs.GetFieldValue(lpFieldName, nValue, TRUE) ? nValue : 0;
}

double RsFieldDouble(CADORecordset& rs, LPCTSTR lpFieldName)
{
    double dValue = 0.0;
    return rs.GetFieldValue(lpFieldName, dValue, TRUE) ? dValue : 0.0;
}

CString RsFieldString(CADORecordset& rs, LPCTSTR lpFieldName)
{
    CString strValue;
    return rs.GetFieldValue(lpFieldName, strValue, "", TRUE) ? strValue : CString();
}

CString CheckStateText(CADORecordset& rs, LPCTSTR lpFieldName)
{
    // The state is read as an int, so NULL counts as 0 and shows the text for 0. A number outside
    // -1 to 2, such as 3, gives an empty string.
    switch (RsFieldInt(rs, lpFieldName))
    {
    case 1:
        return TranslateText("Checked");
    case -1:
        return TranslateText("Stoped");
    case 0:
        return TranslateText("ToCheck");
    case 2:
        return TranslateText("Finished");
    default:
        return CString();
    }
}
