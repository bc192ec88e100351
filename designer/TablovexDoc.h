// CTablovexDoc: one open report template. It owns the template, reads and
// writes it as a ".rpt" file through the template's own archive record,
// gives it the connection values the designer was started with, and
// carries the GB2BIG5 tool, which converts every template of a folder tree
// to Traditional characters.
#pragma once

#include "platform/win/docview/Document.h"
#include "report/model/Report.h"

class CCmdUI;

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

    // Converts every template under strSource (and its sub-folders) into
    // strTarget; the names of the files that could not be read or written,
    // which are skipped, go into failed. The document ends holding the last
    // converted template under its target path.
    void ConvertFolderToBig5(const CString& strSource, const CString& strTarget,
                             CStringArray& failed);

    CReportEx* m_pReport;

protected:
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnToolsGB2Big5();
    afx_msg void OnUpdateToolsGB2Big5(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Copies the designer's start-up connection values into the template.
    void ApplyStartupConnection();
    // Every view of the document draws this template.
    void AttachViews();
    // The template's paper becomes the application's printer setting.
    void ApplyPaperToPrinter();
    // Reads or writes a template without a message of its own; FALSE on
    // failure (a failed write leaves the target as it was).
    BOOL LoadQuietly(const CString& strPath);
    BOOL SaveQuietly(const CString& strPath);
};
