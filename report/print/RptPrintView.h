// CRptPrintView: the view through which the main program prints and
// previews through a report template kept in the account. A caller opens it
// as a tab of the main frame, hides it, loads a template by title with its
// filters (LoadReport) and sends it the print or the print-preview command;
// the view closes itself when the print or the preview ends. From the
// preview's "Save&As..." button it writes pages as picture files.
//
// It never shows itself: the view and the main frame's view tabs stay
// hidden while it lives.
#pragma once

#include "platform/base/String.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "report/print/ExtScrollView.h"

#include <optional>

// Writes pages as picture files (the preview's "Save&As..." button).
#define ID_PRINT_IMAGE 2024

class CRptPrintView : public CExtScrollView
{
    DECLARE_DYNCREATE(CRptPrintView)
public:
    CRptPrintView();
    ~CRptPrintView() override;

    // Reads the template titled strTitle from _vqys_CustomReportList
    // (bFromCustomList nonzero) or _vqys_ReportTemplateList, gives the main
    // data sources whose SQL does not mention "userinfo" the filter and the
    // sub-bodies the detail filter (joined with the filter when no main data
    // source took it), connects it to the application's database and asks
    // for its parameters. TRUE when the view is ready to print or preview.
    // FALSE without a message for a missing or unreadable template, FALSE
    // after "Connect to database ERROR!" when the parameters were cancelled
    // or a sub data source did not open; the report is then the empty
    // default template again. strOrder, when not empty, orders the rows of
    // the sources that take the filter (a list prints in the order it
    // shows); the last text is not read.
    BOOL LoadReport(const CString& strTitle, const CString& strFilter,
                    const CString& strDetailFilter, BOOL bFromCustomList,
                    const CString& strOrder = CString(), const CString& strUnused = CString());

    CReport& GetEmbeddedReport() { return *m_report; }
    CRptDrawInfo& GetDrawInfo() { return m_drawInfo; }

    // The picture file names the export offers: the document title (the
    // frame's text without a document) cut to 31 characters, '/' and
    // control characters replaced by '_', then the page number.
    static CString PictureTitle(const CString& strTitle);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    void DrawPage(CDC* pDC, const CRect& rcPage, const CRect& rcPrintable, const CRect& rcContent,
                  CPrintInfo* pInfo) override;

protected:
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnPrintImage();
    DECLARE_MESSAGE_MAP()

    // Writes one page drawn into a bitmap as the file the user names;
    // nothing when the user cancelled the file dialog.
    void SavePagePicture(CBitmap& bitmap, const CString& strDefaultName);
    // The report finds where a page starts only from the pages before it:
    // lays out the pages after the last one laid out up to nPage (not
    // included) on a context like pDC that keeps nothing of them, so that
    // a page range may start past the first page.
    void LayOutPagesBefore(CDC* pDC, CPrintInfo* pInfo, UINT nPage);

    std::optional<CReport> m_report; // always holds a report
    CString m_strTitle;
    CRptDrawInfo m_drawInfo;
    UINT m_nLaidOut = 0; // the last page laid out since printing began

private:
    friend CRptPrintView* OpenReportPrintView(LPCTSTR pszTitle);
    friend void CloseReportPrintView();
    // The view shown before this one opened; compared, never used, until
    // the frame confirms it is still open.
    CView* m_pReturnView = nullptr;
};

// Opens the print view as a tab of the main frame under the title (the
// key that finds it again), hidden, and remembers the view shown before it
// as the one to show again when it closes. Null when the main window is
// not the view-tab frame or the view cannot be made.
CRptPrintView* OpenReportPrintView(LPCTSTR pszTitle = nullptr);

// Closes the current view of the main frame (the print view) and shows the
// view tabs again; the view shown when the print view was opened
// (OpenReportPrintView) is shown again, while it is still open. Nothing
// when the main window is not the view-tab frame.
void CloseReportPrintView();
