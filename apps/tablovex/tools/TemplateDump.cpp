// tablovex-dump: prints what a report template holds, one line per object
// of each band: the band, the class, left, top, width and height, for a
// text object its bold flag, for a label its caption, for a text box its
// data source (kind/number) and field; each sub-body's SQL text before its
// bands. The designer's virtual-display tests read back the saved template
// with it.
//
// Usage: tablovex-dump <template .rpt>; exit code 1 when it cannot be read.
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "report/model/Report.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptEdit.h"
#include "report/model/RptTextObj.h"

#include <cstdio>

namespace
{
void DumpBand(const char* pszBand, const CRptSection& band)
{
    for (const auto& pObject : band.GetObjects())
    {
        const CRect rc = pObject->GetRect();
        std::printf("%s %s left=%d top=%d width=%d height=%d", pszBand,
                    pObject->GetRuntimeClass()->m_lpszClassName, rc.left, rc.top, pObject->m_nWidth,
                    pObject->m_nHeight);
        if (const auto* pText = dynamic_cast<const CRptTextObj*>(pObject.get()))
            std::printf(" bold=%d", pText->m_nBold);
        if (const auto* pLabel = dynamic_cast<const CRptLabel*>(pObject.get()))
            std::printf(" caption=%s", pLabel->m_strCaption.GetString());
        if (const auto* pEdit = dynamic_cast<const CRptEdit*>(pObject.get()))
            std::printf(" source=%d/%d field=%s", pEdit->m_nDataSrcType, pEdit->m_nDataSrc,
                        pEdit->m_strField.GetString());
        std::printf("\n");
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tablovex-dump <template .rpt>\n");
        return 2;
    }
    CReportEx report;
    try
    {
        CFile file;
        if (!file.Open(argv[1], CFile::modeRead)) return 1;
        CArchive ar(&file, CArchive::load);
        report.Serialize(ar);
    }
    catch (...)
    {
        std::fprintf(stderr, "tablovex-dump: %s cannot be read\n", argv[1]);
        return 1;
    }
    DumpBand("ReportHeader", report.m_RptHeader);
    DumpBand("PageHeader", report.m_PageHeader);
    DumpBand("TopMainBody", report.m_TopMainBody);
    DumpBand("BottomMainBody", report.m_BottomMainBody);
    DumpBand("ReportFooter", report.m_RptFooter);
    DumpBand("PageFooter", report.m_PageFooter);
    for (const auto& pSub : report.GetSubBodies())
    {
        std::printf("SubBody sql=%s\n", pSub->GetDataSource()->GetSQL().GetString());
        DumpBand("SubBodyHeader", pSub->m_Header);
        DumpBand("SubBodyContent", pSub->m_Content);
        DumpBand("SubBodyFooter", pSub->m_Footer);
    }
    return 0;
}
