#include "report/model/RptEdit.h"

#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(CRptEdit, CRptTextObj, RPT_SERIAL_SCHEMA)

namespace
{
// Decimals outside this range are read as -1 (as many as the value has).
constexpr int kMinDecimals = -1;
constexpr int kMaxDecimals = 10;
} // namespace

CRptEdit::CRptEdit()
{
    m_nAutoFit = 1;
    m_nKeepWidth = 1;
}

void CRptEdit::Serialize(CArchive& ar)
{
    CRptTextObj::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_nFormat << m_nDecimals << m_nVertEnlarge << m_nShorten << m_strField
           << m_strInputMask << m_nSummary << m_nDataSrcType << m_nDataSrc;
        return;
    }
    ar >> m_nFormat >> m_nDecimals >> m_nVertEnlarge >> m_nShorten >> m_strField >>
        m_strInputMask >> m_nSummary >> m_nDataSrcType >> m_nDataSrc;
    if (m_nDecimals < kMinDecimals || m_nDecimals > kMaxDecimals) m_nDecimals = kMinDecimals;
}
