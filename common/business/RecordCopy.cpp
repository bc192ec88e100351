// Record copying, table codes and custom captions.
#include "common/business/RecordCopy.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/business/Numbering.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"

#include <set>

namespace
{
// Table, column and order names go into the SQL text bare, since SqlQuote only suits values, so a
// name must pass SqlIsPlainName first. The type field and the order column are optional, and for
// them an empty name passes too.
bool IsPlainOrEmpty(const CString& strName)
{
    return strName.IsEmpty() || SqlIsPlainName(strName);
}

// Takes its text by value, so the caller's string keeps its case.
CString Lower(CString str)
{
    str.MakeLower();
    return str;
}
} // namespace

void CopyRowsAsNew(const CString& strTable, const CString& strSelect, const CopyColumnRule& rule)
{
    CDBWinApp* pApp = GetDBApp();
    const ConnectionPtr pConnection = pApp ? pApp->GetConnection() : nullptr;
    // Both checks throw instead of returning, so a caller's one catch for provider errors handles
    // them as well.
    if (!pConnection) _com_issue_error(E_POINTER);
    if (!SqlIsPlainName(strTable)) _com_issue_error(E_INVALIDARG);
    Recordset source, target;
    source.Open(strSelect, pConnection);
    // The condition is never true: the target opens with the table's columns but no rows, and
    // serves only for AddNew.
    target.Open("Select * from " + strTable + " WHERE 0=1 ", pConnection);

    Fields& fields = source.GetFields();
    Fields& targetFields = target.GetFields();
    for (; !source.IsEOF(); source.MoveNext())
    {
        target.AddNew();
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            const CString strName = fields[i].GetName();
            // Fresh for each column. When the read below throws, value stays empty, the rule still
            // sees the column, and nothing is written to it.
            _variant_t value;
            bool bRead = true;
            try
            {
                value = fields[i].GetValue();
            }
            catch (const _com_error&)
            {
                bRead = false;
            }
            // The rule is called first so that it sees every column. With the other tests in
            // front, the short circuit would hide "ID" and unreadable columns from it.
            if (rule(strName, i, fields, value) == CopiedColumn::Skip || !bRead ||
                strName.CompareNoCase("ID") == 0)
                continue;
            // Addressed by name, so the column order of the query need not match that of the
            // target.
            targetFields[strName].PutValue(value);
        }
        target.Update();
    }
}

int CopyRecordAsNew(const CString& strTable, const CString& strKeyValue,
                    const CString& strTypeValue, const CString& strKeyField,
                    const CString& strTypeField, CStringArray* pSkipFields, CString& strNewCode,
                    const CString& strOrderBy)
{
    // These names reach the SQL text below unquoted. A refused name returns 0 before anything is
    // read or written.
    if (!SqlIsPlainName(strTable) || !SqlIsPlainName(strKeyField) ||
        !IsPlainOrEmpty(strTypeField) || !IsPlainOrEmpty(strOrderBy))
        return 0;
    std::set<CString> skip;
    if (pSkipFields)
    {
        for (INT_PTR i = 0; i < pSkipFields->GetSize(); ++i)
        {
            pSkipFields->ElementAt(i).MakeLower();
            skip.insert(pSkipFields->GetAt(i));
        }
    }
    const CString strKeyLower = Lower(strKeyField);

    // The code is decided once, before the first row is written; a table
    // without rows to copy needs none. Without a code the copy would be
    // written with an empty key, so it is refused.
    if (strNewCode.IsEmpty() && RecordExists(strTable, strKeyField, strKeyValue) == 1)
    {
        strNewCode = MakeUniqueCopyName(strTable, strKeyField, strKeyValue);
        if (strNewCode.IsEmpty())
            strNewCode = GetNewCodeForTable(strTable, strTypeField, strTypeValue, CString());
        if (strNewCode.IsEmpty())
        {
            CString strText;
            strText.Format(TranslateText("No free code for the copy of %s!"),
                           strKeyValue.GetString());
            AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }

    // Declared outside the try so that the catch can report the statement that failed.
    CString strSql;
    strSql.Format("Select * from %s WHERE %s=%s ", strTable, strKeyField, SqlQuote(strKeyValue));
    if (!strOrderBy.IsEmpty()) strSql += "ORDER BY " + strOrderBy;
    try
    {
        // The skip list is tested before the key, so a key column named in it keeps its default
        // and does not receive strNewCode. Every copied row gets the same new code, which suits
        // detail rows that share one key.
        CopyRowsAsNew(strTable, strSql,
                      [&](const CString& strName, long, Fields&, _variant_t& value)
                      {
                          const CString strLower = Lower(strName);
                          if (skip.count(strLower)) return CopiedColumn::Skip;
                          if (strLower == strKeyLower) value = _variant_t(strNewCode);
                          return CopiedColumn::Write;
                      });
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CopyRecordAsNew", strSql);
        return 0;
    }
    return 1;
}

CString GetNewCodeForTable(const CString& strTable, const CString& strTypeField,
                           const CString& strTypeValue, const CString& strStyleCode)
{
    if (!IsPlainOrEmpty(strTypeField)) return CString();
    CString strSql = "Select * from GenNewCodeSetup Where sTableName=" + SqlQuote(strTable) + " ";
    if (!strTypeField.IsEmpty())
        strSql += "And " + strTypeField + "=" + SqlQuote(strTypeValue) + " ";
    RecordsetPtr pSet = OpenSet(strSql);
    // A query that cannot be opened counts as a missing layout row and leads to the default
    // numbering below.
    const bool bHasLayout = pSet && !pSet->IsEOF();
    CNewCodeLayout layout;
    if (bHasLayout)
    {
        // The layout is taken over while the recordset is open; GetNewCode runs only after it is
        // closed.
        layout = CNewCodeLayout::FromSetupRow(pSet);
        layout.bIsRecruit = FALSE;
    }
    CloseSet(pSet);
    if (bHasLayout)
        return GetNewCode(strTable, layout, strTypeField, strTypeValue, "Code", strStyleCode);

    layout.bAutoCode = TRUE;
    layout.nOrderLen = 4;
    return GetNewCode(strTable, layout, strTypeField, strTypeValue, strStyleCode, CString());
}

CString MakeUniqueCopyName(const CString& strTable, const CString& strColumn,
                           const CString& strValue)
{
    const CString strCopy = TranslateText("copy");
    for (int i = 0; i < 50; ++i)
    {
        CString strCandidate = strValue + strCopy;
        if (i > 0) strCandidate.AppendFormat("%d", i);
        // Candidates only get longer as i grows, so the first one over the limit ends the search
        // without missing a shorter one. With the suffix "copy", a 16-byte code gives 20 bytes and
        // passes, while "copy1" makes 21 and gives up.
        if (GbkByteLength(strCandidate) > kMaxCopyNameBytes) return CString();
        const int nExists = RecordExists(strTable, strColumn, strCandidate);
        if (nExists == 0) return strCandidate;
        // A failed read cannot show that the name is free, so no candidate is offered.
        if (nExists < 0) return CString();
    }
    return CString();
}

int RecordExists(const CString& strTable, const CString& strColumn, const CString& strValue)
{
    // Because -1 also stands for a refused name, callers compare with 0 or 1 and must not use the
    // result as a truth value.
    if (!SqlIsPlainName(strTable) || !SqlIsPlainName(strColumn)) return -1;
    CString strSql;
    strSql.Format("SELECT %s FROM %s WHERE %s=%s ", strColumn, strTable, strColumn,
                  SqlQuote(strValue));
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return -1;
    // Only the presence of a first row counts; duplicates of the value still give 1.
    const int nExists = pSet->IsEOF() ? 0 : 1;
    CloseSet(pSet);
    return nExists;
}

int QueryGivesRow(const CString& strSql)
{
    CADORecordset rs;
    if (!rs.Open(strSql, FALSE)) return 0;
    int nRow = 0;
    try
    {
        // A provider error here is swallowed and counts as no row, and Close still runs after it.
        nRow = rs.IsEOF() ? 0 : 1;
    }
    catch (const _com_error&)
    {
        nRow = 0;
    }
    rs.Close();
    return nRow;
}

int SetIntFieldByKey(const CString& strTable, const CString& strKeyValue, int nValue,
                     const CString& strKeyField, const CString& strColumn)
{
    // An empty key value is refused, so rows whose key is blank cannot all be changed by one call.
    if (strKeyValue.IsEmpty() || strKeyField.IsEmpty() || strColumn.IsEmpty()) return 0;
    if (!SqlIsPlainName(strTable) || !SqlIsPlainName(strKeyField) || !SqlIsPlainName(strColumn))
        return 0;
    CString strSql;
    strSql.Format(" UPDATE %s SET %s='%d' WHERE %s=%s ", strTable, strColumn, nValue, strKeyField,
                  SqlQuote(strKeyValue));
    return ExecuteSQL(strSql) ? 1 : 0;
}

CString GetCustomLabels(const CString& strTable, int nTypeCode, int nIndex)
{
    CString strSql;
    strSql.Format("SELECT * FROM CustomLabel WHERE TableName=%s AND TypeCode='%d'",
                  SqlQuote(strTable), nTypeCode);
    CADORecordset rs;
    CString strLabel;
    // A failed open and a missing row look the same to the caller: both give the empty caption.
    if (!rs.Open(strSql, FALSE) || rs.IsEOF()) return strLabel;
    const char* pszColumn =
        nIndex == 0 ? "CustomLabel1" : (nIndex == 1 ? "CustomLabel2" : "CustomLabel3");
    rs.GetFieldValue(pszColumn, strLabel);
    return strLabel;
}

CWnd* GetMainFrame()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}
