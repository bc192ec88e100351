// tablovex-margins: writes the template the designer's virtual-display test
// prints: A4 portrait with 25 mm margins all round, a frame across the page
// header's whole width with texts at its left and right ends, a body two
// pages long, and a page footer with a text at its right end and a line
// across. Everything lies between the margins when it is printed right.
// With a height the page header is given that height (in twips), for a
// template whose page header does not fit the page.
//
// Usage: tablovex-margins <template .rpt> [page header height]; exit code 1
// when it cannot be written.
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "report/model/Report.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// 25 mm in twips.
constexpr int kMargin = 1417;
// The width between the margins of A4 paper (210 mm) in twips.
constexpr int kWidth = 11906 - 2 * kMargin;

template <typename T>
T& Add(CRptSection& band, int nLeft, int nTop, int nWidth, int nHeight)
{
    auto pObject = std::make_unique<T>();
    pObject->m_nLeft = nLeft;
    pObject->m_nTop = nTop;
    pObject->m_nWidth = nWidth;
    pObject->m_nHeight = nHeight;
    return static_cast<T&>(*band.AddObject(std::move(pObject)));
}

CRptLabel& Text(CRptSection& band, int nLeft, int nTop, const char* pszCaption)
{
    // Tall enough for its text, so the band does not grow when it prints.
    CRptLabel& label = Add<CRptLabel>(band, nLeft, nTop, 2400, 500);
    label.m_strCaption = pszCaption;
    return label;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: tablovex-margins <template .rpt> [page header height]\n");
        return 2;
    }
    // A new template is A4 portrait.
    CReportEx report;
    report.SetMargins(kMargin, kMargin, kMargin, kMargin);
    report.m_nRptHeaderVisible = report.m_nRptFooterVisible = 0;
    report.m_nBottomMainBodyVisible = 0;
    report.m_PageHeader.m_nHeight = 1000;
    Add<CRptRect>(report.m_PageHeader, 0, 0, kWidth, 300).m_nFrameType = 1;
    Text(report.m_PageHeader, 0, -350, "LeftEdge");
    Text(report.m_PageHeader, kWidth - 2400, -350, "RightEdge").m_nAlignMode = 2;
    report.m_TopMainBody.m_nHeight = 20000;
    Text(report.m_TopMainBody, 0, -100, "BodyStart");
    report.m_PageFooter.m_nHeight = 800;
    Text(report.m_PageFooter, kWidth - 2400, -20, "FooterRight").m_nAlignMode = 2;
    if (argc == 3) report.m_PageHeader.m_nHeight = std::atoi(argv[2]);
    Add<CRptLine>(report.m_PageFooter, 0, -790, kWidth, 10);
    try
    {
        CFile file;
        if (!file.Open(argv[1], CFile::modeCreate | CFile::modeWrite)) return 1;
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
    }
    catch (...)
    {
        std::fprintf(stderr, "tablovex-margins: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
