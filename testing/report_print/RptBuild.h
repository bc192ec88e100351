// Building templates by hand in the tests and the benchmark: an object of
// the given kind and rectangle added to a band, the band keeping its height;
// the stored bytes of a template, and of one that prints one row a page; and
// storing template bytes into a template row.
#pragma once

#include "common/Blob.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptSection.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

template <class T> T& RptAddTo(CRptSection& band, int nLeft, int nTop, int nWidth, int nHeight)
{
    auto p = std::make_unique<T>();
    p->m_nLeft = nLeft;
    p->m_nTop = nTop;
    p->m_nWidth = nWidth;
    p->m_nHeight = nHeight;
    const int nBandHeight = band.m_nHeight;
    auto& obj = static_cast<T&>(*band.AddObject(std::move(p)));
    band.m_nHeight = nBandHeight;
    return obj;
}

// The bytes of the template as it is stored.
inline std::vector<BYTE> RptStoredBytes(CReport& report)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The stored bytes of a template whose only part is a sub-body over the
// rows of pszTable ordered by Code, one row a page (showing its Code), so
// that the page count is the row count.
inline std::vector<BYTE> RptOneRowAPageTemplate(const char* pszTable)
{
    CReport report;
    report.SetMargins(720, 720, 720, 720);
    report.m_nRptHeaderVisible = report.m_nRptFooterVisible = 0;
    report.m_nPageHeaderVisible = report.m_nPageFooterVisible = 0;
    report.m_nBottomMainBodyVisible = 0;
    report.m_TopMainBody.m_nHeight = 100;
    CRptSubBody* pSub = report.AppendSubBody(std::make_unique<CRptSubBody>());
    CString strSql;
    strSql.Format("SELECT * FROM %s ORDER BY Code", pszTable);
    pSub->m_DataSource.SetSQL(strSql);
    pSub->m_Content.m_nHeight = 14000;
    auto& code = RptAddTo<CRptEdit>(pSub->m_Content, 0, 0, 3000, 400);
    code.m_strField = "Code";
    code.m_nDataSrcType = 1;
    return RptStoredBytes(report);
}

// Writes the bytes into the file at path and stores the file as the LayOut
// of the row strSelect selects; FALSE when storing failed.
inline BOOL RptStoreLayout(CADODatabase& db, const CString& strSelect,
                           const std::vector<BYTE>& bytes, const std::string& path)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return VQSaveBLOB2DB(db, strSelect, "LayOut", path.c_str());
}
