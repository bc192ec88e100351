#include "report/model/Report.h"

#include "platform/base/Archive.h"
#include "report/model/RptArchiveIO.h"
#include "report/model/RptServices.h"

IMPLEMENT_SERIAL(CReport, CObject, RPT_SERIAL_SCHEMA)

namespace
{
// The version field written into every template; older files (31) lack the
// form name and the paper source.
constexpr int kFormatVersion = 32;
} // namespace

// --- CRptDBSetting -----------------------------------------------------------

CRptDBSetting::CRptDBSetting()
    : m_strServerName("c:\\"), m_strDBName("Mirolan01.edb"), m_strDBType("ACCESS")
{
}

void CRptDBSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_strFirst << m_strServerName << m_strServerAcc << CString() << m_strDBName
           << m_strDBType;
        return;
    }
    CString strStoredPassword;
    ar >> m_strFirst >> m_strServerName >> m_strServerAcc >> strStoredPassword >> m_strDBName >>
        m_strDBType;
}

// --- CReport -----------------------------------------------------------------

CReport::CReport()
    : m_RptHeader(RptTranslateText("Report Header"), this),
      m_RptFooter(RptTranslateText("Report Footer"), this),
      m_PageHeader(RptTranslateText("Page Header"), this),
      m_PageFooter(RptTranslateText("Page Footer"), this),
      m_TopMainBody(RptTranslateText("Top Main Body"), this),
      m_BottomMainBody(RptTranslateText("Bottom Main Body"), this), m_strFormName("A4")
{
}

CReport::~CReport()
{
    // The sub-bodies go first, then the bands with their objects; the
    // data-source array only points into the bands.
    m_SubBodies.clear();
    m_DataSources.clear();
}

void CReport::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << kFormatVersion << m_nRptHeaderVisible << m_nRptFooterVisible << m_nPageHeaderVisible
           << m_nPageFooterVisible << m_nTopMainBodyVisible << m_nBottomMainBodyVisible
           << m_nMapMode << m_nOrientation << m_nPaperSize << m_nPaperLength << m_nPaperWidth
           << m_nLeftMargin << m_nTopMargin << m_nRightMargin << m_nBottomMargin << m_strFormName
           << m_nPaperSource;
    }
    else
    {
        int nVersion = 0;
        ar >> nVersion >> m_nRptHeaderVisible >> m_nRptFooterVisible >> m_nPageHeaderVisible >>
            m_nPageFooterVisible >> m_nTopMainBodyVisible >> m_nBottomMainBodyVisible >>
            m_nMapMode >> m_nOrientation >> m_nPaperSize >> m_nPaperLength >> m_nPaperWidth >>
            m_nLeftMargin >> m_nTopMargin >> m_nRightMargin >> m_nBottomMargin;
        if (nVersion >= kFormatVersion) ar >> m_strFormName >> m_nPaperSource;
        // Loading replaces the tree; the bands register their data sources
        // again as they load.
        m_SubBodies.clear();
        m_DataSources.clear();
    }

    m_DBSetting.Serialize(ar);
    m_RptHeader.Serialize(ar);
    m_RptFooter.Serialize(ar);
    m_PageHeader.Serialize(ar);
    m_PageFooter.Serialize(ar);
    m_TopMainBody.Serialize(ar);
    m_BottomMainBody.Serialize(ar);

    if (ar.IsStoring())
        RptArchiveIO::WriteList(ar, m_SubBodies);
    else
        RptArchiveIO::ReadList(ar, RUNTIME_CLASS(CRptSubBody), m_SubBodies,
                               [this](CRptSubBody& subBody) { subBody.SetOwner(this); });
}

CRptDataSource* CReport::GetDataSource(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetDataSourceCount()) return nullptr;
    return m_DataSources[static_cast<size_t>(nIndex)];
}

CRptSubBody* CReport::AppendSubBody(std::unique_ptr<CRptSubBody> pSubBody)
{
    pSubBody->SetOwner(this);
    m_SubBodies.push_back(std::move(pSubBody));
    return m_SubBodies.back().get();
}

void CReport::SetMargins(int nLeft, int nTop, int nRight, int nBottom)
{
    m_nLeftMargin = nLeft;
    m_nTopMargin = nTop;
    m_nRightMargin = nRight;
    m_nBottomMargin = nBottom;
}
