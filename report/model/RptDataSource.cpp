#include "report/model/RptDataSource.h"

#include "common/SqlText.h"
#include "common/db/DatabaseError.h"
#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "report/model/RptServices.h"

IMPLEMENT_SERIAL(CRptDataSource, CRptCtrlObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CSubDataSource, CRptDataSource, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptParameter, CRptCtrlObj, RPT_SERIAL_SCHEMA)

void CRptDataSource::Serialize(CArchive& ar)
{
    CRptCtrlObj::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strSQL << m_nKind << m_nNumber;
    else
        ar >> m_strSQL >> m_nKind >> m_nNumber;
}

void CSubDataSource::Serialize(CArchive& ar)
{
    CRptDataSource::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strLinkField << m_strMainKeyField;
    else
        ar >> m_strLinkField >> m_strMainKeyField;
}

void CRptParameter::Serialize(CArchive& ar)
{
    CRptCtrlObj::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strTitle << m_nDataType;
    else
        ar >> m_strTitle >> m_nDataType;
}

int CRptDataSource::Open()
{
    if (!m_pConnection || m_strSQL.IsEmpty() || m_bFilterRefused) return 0;
    if (!CADORecordset::IsSelectText(m_strSQL))
    {
        // Nothing else is run as a report's query: say so, or the report
        // would only come out empty.
        m_Recordset.Close();
        CString strMessage;
        strMessage.Format(RptTranslateText("The query of the data source %s is not a SELECT "
                                           "statement, so the report shows no rows from it.")
                              .GetString(),
                          m_strName.GetString());
        AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    try
    {
        CString strSql = AddWhereClause(m_strSQL, m_strFilter);
        if (!m_strOrder.IsEmpty() &&
            m_Recordset.Open(m_pConnection, SetOrderByClause(strSql, m_strOrder),
                             CADORecordset::openUnknown, FALSE))
            return 1;
        return m_Recordset.Open(m_pConnection, strSql, CADORecordset::openUnknown, TRUE) ? 1 : 0;
    }
    catch (const _com_error& e)
    {
        // The caller tells the user; the provider's text is for the log.
        LogDatabaseError(e, "CRptDataSource::Open", "");
        m_Recordset.Close();
        return 0;
    }
}

void CSubDataSource::SetKeyValue(const CString& strKeyValue)
{
    m_strKeyValue = strKeyValue;
    Requery();
}

namespace
{
// A column name, alone or after its table's name and a dot.
bool IsColumnName(const CString& strName)
{
    int nDot = strName.Find('.');
    if (nDot < 0) return SqlIsPlainName(strName);
    return SqlIsPlainName(strName.Left(nDot)) && SqlIsPlainName(strName.Mid(nDot + 1));
}
} // namespace

void CSubDataSource::Requery()
{
    if (m_strLinkField.IsEmpty()) return;
    if (!IsColumnName(m_strLinkField))
    {
        // Pasting it into the condition could change the query; the rows
        // cannot be narrowed to the main row without it, so none are shown.
        m_bFilterRefused = true;
        CString strMessage;
        strMessage.Format(RptTranslateText("The link field '%s' is not a column name."),
                          m_strLinkField.GetString());
        AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_bFilterRefused = false;
    CString strCondition;
    strCondition.Format(" %s=%s ", m_strLinkField.GetString(), SqlQuote(m_strKeyValue).GetString());
    m_strFilter = JoinAnd(strCondition, m_strFilter, "");
}
