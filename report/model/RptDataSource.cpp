#include "report/model/RptDataSource.h"

#include "platform/base/Archive.h"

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
