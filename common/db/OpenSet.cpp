// The one-call recordset openers and the typed field readers.
#include "common/db/OpenSet.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/DatabaseError.h"
#include "common/db/SqlExec.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"

namespace
{
// Opens a recordset on the connection, the shared steps of the openers.
RecordsetPtr OpenOn(const ConnectionPtr& pConnection, LPCTSTR lpszSQL,
                    const std::vector<_variant_t>& params, CursorTypeEnum cursorType)
{
    auto pSet = std::make_shared<Recordset>();
    // An empty list takes the plain text form of Open. Errors are not caught here; each opener
    // reports them in its own way.
    if (params.empty())
        pSet->Open(lpszSQL, pConnection, cursorType, adLockOptimistic, adCmdText);
    else
        pSet->Open(lpszSQL, pConnection, params, cursorType, adLockOptimistic);
    return pSet;
}

// Reads a field for a reader: find gives the stored value (nullptr past
// the last row) or throws; the empty value past the last row, for NULL and
// on failure; otherwise the value changed to vt.
template <typename T, typename Find, typename Extract>
T ReadValue(const Find& find, LPCTSTR lpszField, BOOL bShowErrors, VARTYPE vt, T empty,
            Extract extract)
{
    try
    {
        // Stands inside the try, so whatever it throws ends in the handlers below, like a failed
        // read.
        CheckUnexpectedDataFailure();
        const _variant_t* pStored = find();
        if (!pStored) return empty;
        // The stored value serves as it is when it has the reader's type.
        const _variant_t& stored = *pStored;
        // NULL leaves before the type test, so neither ChangeType nor extract has to deal with it.
        if (stored.IsNull()) return empty;
        if (stored.vt == vt) return extract(stored);
        // The conversion works on a copy because the pointer leads to the value the finder's owner
        // holds. A text "12" read by GetFieldInt thus becomes the number 12 here, and the stored
        // value stays a text.
        _variant_t value = stored;
        value.ChangeType(vt);
        return extract(value);
    }
    catch (const _com_error& e)
    {
        // bShowErrors silences only this handler; the one below shows its box regardless. Both end
        // in the empty value, so a caller cannot tell a failure from NULL by the result.
        if (bShowErrors)
            AfxMessageBox(e.Source() + ";\n" + e.ErrorMessage() + ";\n" + e.Description() +
                              "\nFieldName:" + lpszField,
                          MB_OK);
    }
    catch (...)
    {
        AfxMessageBox(TranslateText("****Unknow Error****") + " (" + lpszField + ")", MB_OK);
    }
    return empty;
}

// The same for the current row of a recordset.
template <typename T, typename Extract>
T ReadField(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors, VARTYPE vt, T empty,
            Extract extract)
{
    return ReadValue(
        [&]() -> const _variant_t*
        {
            // A null recordset is raised as an error inside ReadValue's try, so it is reported
            // like a failed read and gives the empty value.
            if (!pSet) _com_issue_error(E_POINTER);
            if (pSet->IsEOF()) return nullptr;
            // ReadValue uses this address at once, before the recordset can move to another row.
            return &pSet->GetCollect(lpszField);
        },
        lpszField, bShowErrors, vt, empty, extract);
}
} // namespace

RecordsetPtr OpenSet(LPCTSTR lpszSQL, CADODatabase* pDB)
{
    return OpenSet(lpszSQL, {}, pDB);
}

RecordsetPtr OpenSet(LPCTSTR lpszSQL, const std::vector<_variant_t>& params, CADODatabase* pDB)
{
    // Without a database the application's own is used. No application object or a closed database
    // gives nullptr with no message, so callers must test the result even when no box appeared.
    if (!pDB)
    {
        CDBWinApp* pApp = GetDBApp();
        if (!pApp) return nullptr;
        pDB = &pApp->GetDatabase();
    }
    if (!pDB->IsOpen()) return nullptr;
    CWaitCursor wait;
    try
    {
        return OpenOn(pDB->GetConnection(), lpszSQL, params, adOpenStatic);
    }
    catch (const _com_error& e)
    {
        // Only data errors are turned into nullptr here; any other exception reaches the caller,
        // unlike in OpenSetOn and OpenSetDynamic.
        ReportComError(e, "OpenSet", "");
        return nullptr;
    }
}

RecordsetPtr OpenSetOn(const ConnectionPtr& pConnection, LPCTSTR lpszSQL)
{
    CWaitCursor wait;
    try
    {
        CheckUnexpectedDataFailure();
        return OpenOn(pConnection, lpszSQL, {}, adOpenStatic);
    }
    catch (const _com_error& e)
    {
        // The statement is passed as the detail, which goes to the log; the box shows only the
        // short text.
        ShowDatabaseError(e, "OpenSetOn", lpszSQL);
    }
    catch (...)
    {
        AfxMessageBox(TranslateText("****Unknow Error****"), MB_OK);
    }
    return nullptr;
}

RecordsetPtr OpenSetDynamic(LPCTSTR lpszSQL)
{
    CWaitCursor wait;
    try
    {
        CheckUnexpectedDataFailure();
        CDBWinApp* pApp = GetDBApp();
        // Takes no database from the caller: the set is opened on the application's connection,
        // and with no application object a null connection is handed to Open.
        return OpenOn(pApp ? pApp->GetConnection() : nullptr, lpszSQL, {}, adOpenDynamic);
    }
    catch (const _com_error& e)
    {
        ShowDatabaseError(e, "OpenSetDynamic", lpszSQL);
    }
    catch (...)
    {
        AfxMessageBox(TranslateText("****Unknow Error****"), MB_OK);
    }
    return nullptr;
}

void CloseSet(RecordsetPtr pSet)
{
    // Null is accepted, so the result of a failed opener can be passed in untested. The pointer is
    // taken by value: the caller's own still refers to the recordset after it is closed.
    if (!pSet) return;
    try
    {
        CheckUnexpectedDataFailure();
        pSet->Close();
    }
    catch (const _com_error& e)
    {
        ShowDatabaseError(e, "CloseSet", "");
    }
    catch (...)
    {
        AfxMessageBox(TranslateText("****Unknow Error****"), MB_OK);
    }
}

BOOL MoveFirstSet(RecordsetPtr pSet)
{
    if (!pSet) return FALSE;
    try
    {
        pSet->MoveFirst();
        return TRUE;
    }
    catch (const _com_error&)
    {
        // Failures here give FALSE alone, with no box and no log entry.
        return FALSE;
    }
    catch (const CException&)
    {
        return FALSE;
    }
}

int GetFieldInt(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors)
{
    // The type asked for and the member read must match: ReadValue hands over a variant of type
    // VT_I4, so lVal is the member that is set. The readers below pair theirs the same way.
    return ReadField(pSet, lpszField, bShowErrors, VT_I4, 0,
                     [](const _variant_t& v) { return static_cast<int>(v.lVal); });
}

double GetFieldDouble(const std::function<const _variant_t*()>& find, LPCTSTR lpszField,
                      BOOL bShowErrors)
{
    // The caller supplies the lookup, so a value can be read without a recordset; lpszField then
    // only names the field in the error box.
    return ReadValue(find, lpszField, bShowErrors, VT_R8, 0.0,
                     [](const _variant_t& v) { return v.dblVal; });
}

double GetFieldDouble(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors)
{
    return ReadField(pSet, lpszField, bShowErrors, VT_R8, 0.0,
                     [](const _variant_t& v) { return v.dblVal; });
}

CString GetFieldString(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors)
{
    return ReadField(pSet, lpszField, bShowErrors, VT_BSTR, CString(),
                     [](const _variant_t& v) { return v.bstrVal; });
}

COleDateTime GetFieldDate(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors)
{
    // NULL, no current row and a failure all give a default COleDateTime.
    return ReadField(pSet, lpszField, bShowErrors, VT_DATE, COleDateTime(),
                     [](const _variant_t& v) { return COleDateTime(v.date); });
}

BOOL GetFieldBool(const RecordsetPtr& pSet, LPCTSTR lpszField, BOOL bShowErrors)
{
    // A true boolean is stored as -1, so it is compared with zero to give TRUE, which is 1.
    return ReadField(pSet, lpszField, bShowErrors, VT_BOOL, FALSE,
                     [](const _variant_t& v) { return v.boolVal != 0 ? TRUE : FALSE; });
}
