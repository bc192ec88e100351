/*
 * Answers questions from the drawing context's fields: whether there is data, whether output is
 * printed, and which data source a type and index name; an unset report or device context gives
 * TRUE, FALSE and null.
 */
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

CRptDataSource* CRptDrawInfo::GetBoundDataSource(int nType, int nIndex) const
{
    if (!m_pReport) return nullptr;
    CReport& report = *m_pReport;
    if (nType == 0) return report.GetDataSource(nIndex);
    if (nType == 1 && nIndex >= 0 && nIndex < report.GetSubBodyCount())
        return report.GetSubBodies()[static_cast<size_t>(nIndex)]->GetDataSource();
    return nullptr;
}
