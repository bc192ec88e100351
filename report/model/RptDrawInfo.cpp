#include "report/model/RptDrawInfo.h"

#include "platform/win/gdi/DC.h"
#include "report/model/Report.h"

BOOL CRptDrawInfo::HasNoData() const
{
    if (!m_pReport) return TRUE;
    return m_pReport->GetDataSourceCount() == 0 && m_pReport->GetSubBodyCount() == 0;
}

BOOL CRptDrawInfo::IsPrinting() const
{
    return m_pDC && m_pDC->IsPrinting();
}
