// Record copying, table codes and custom captions.
#include "common/business/RecordCopy.h"

#include "common/LanguageTable.h"
#include "common/business/Numbering.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/CodePage.h"
#include "platform/base/WinApp.h"

#include <set>

namespace
{
bool IsPlainOrEmpty(const CString& strName)
{
    return strName.IsEmpty() || SqlIsPlainName(strName);
}

CString Lower(CString str)
{
    str.MakeLower();
    return str;
}
} // namespace

int CopyRecordAsNew(const CString& strTable, const CString& strKeyValue,
                    const CString& strTypeValue, const CString& strKeyField,
                    const CString& strTypeField, CStringArray* pSkipFields, CString& strNewCode,
                    const CString& strOrderBy)
{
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

    CString strSql;
    strSql.Format("Select * from %s WHERE %s=%s ", strTable, strKeyField, SqlQuote(strKeyValue));
    if (!strOrderBy.IsEmpty()) strSql += "ORDER BY " + strOrderBy;
    CADORecordset source, target;
    if (!source.Open(strSql, TRUE)) return 0;
    strSql.Format("Select * from %s WHERE 0=1 ", strTable);
    if (!target.Open(strSql, TRUE)) return 0;

    Fields& fields = source.m_pRecordset->GetFields();
    for (; !source.IsEOF(); source.MoveNext())
    {
        if (!target.AddNew()) return 0;
        if (strNewCode.IsEmpty())
        {
            strNewCode = MakeUniqueCopyName(strTable, strKeyField, strKeyValue);
            if (strNewCode.IsEmpty())
                strNewCode = GetNewCodeForTable(strTable, strTypeField, strTypeValue, CString());
        }
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            const CString strName = fields[i].GetName();
            const CString strLower = Lower(strName);
            if (skip.count(strLower) || strLower == "id") continue;
            if (strLower == strKeyLower)
            {
                target.PutFieldValue(strName, strNewCode);
                continue;
            }
            try
            {
                target.PutFieldValue(strName, fields[i].GetValue(), FALSE);
            }
            catch (const _com_error&)
            {
                // A value that cannot be read is left out.
            }
        }
        if (!target.Update(TRUE))
        {
            target.CancelUpdate();
            return 0;
        }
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
    const bool bHasLayout = pSet && !pSet->IsEOF();
    CNewCodeLayout layout;
    if (bHasLayout)
    {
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
        if (GbkByteLength(strCandidate) > kMaxCopyNameBytes) return CString();
        const int nExists = RecordExists(strTable, strColumn, strCandidate);
        if (nExists == 0) return strCandidate;
        if (nExists < 0) return CString();
    }
    return CString();
}

int RecordExists(const CString& strTable, const CString& strColumn, const CString& strValue)
{
    if (!SqlIsPlainName(strTable) || !SqlIsPlainName(strColumn)) return -1;
    CString strSql;
    strSql.Format("SELECT %s FROM %s WHERE %s=%s ", strColumn, strTable, strColumn,
                  SqlQuote(strValue));
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return -1;
    const int nExists = pSet->IsEOF() ? 0 : 1;
    CloseSet(pSet);
    return nExists;
}

int SetIntFieldByKey(const CString& strTable, const CString& strKeyValue, int nValue,
                     const CString& strKeyField, const CString& strColumn)
{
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
