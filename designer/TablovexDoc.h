// CTablovexDoc: one open report template. It owns the template, reads and
// writes it as a ".rpt" file through the template's own archive record,
// and gives it the connection values the designer was started with.
#pragma once

#include "platform/win/docview/Document.h"
#include "report/model/Report.h"

class CTablovexDoc : public CDocument
{
    DECLARE_DYNCREATE(CTablovexDoc)
public:
    CTablovexDoc();
    ~CTablovexDoc() override;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;

    CReportEx* GetReport() const { return m_pReport; }

    CReportEx* m_pReport;

private:
    // Copies the designer's start-up connection values into the template.
    void ApplyStartupConnection();
};
