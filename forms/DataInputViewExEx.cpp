// The data-entry view that prints through a report template.
#include "forms/DataInputViewExEx.h"

#include "forms/MultiMainSubView.h"
#include "lists/ListReport.h"
#include "platform/data/SqlQuote.h"
#include "resources/framework/AfxRes.h"

// Print and preview both run through PrintView, which settles unsaved edits before using the
// template; editing the template skips that step and leaves the record's edits pending.
IMPLEMENT_DYNCREATE(CDataInputViewExEx, CDataInputViewEx)

BEGIN_MESSAGE_MAP(CDataInputViewExEx, CDataInputViewEx)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(kCmdEditReport, OnEditReportTemplate)
END_MESSAGE_MAP()

CDataInputViewExEx::CDataInputViewExEx() = default;

void CDataInputViewExEx::GetReportName(CString& strName)
{
    // The title goes in as stored, not through TranslateText as the window caption does.
    strName = ListReport::ReportName(m_strFormTitle);
}

void CDataInputViewExEx::PrintView(BOOL bPreview)
{
    // Unsaved changes first: Cancel, or a save that fails, prints nothing.
    if (!SaveModified()) return;
    // The name becomes part of the filter's SQL text, so a rejected one ends the print without a
    // message, after any save has already been made.
    if (!SqlIsPlainName(m_strTableName)) return;
    CString strName;
    GetReportName(strName);
    ListReport::PrintList(strName, RecordPrintFilter(*this), CString(), FALSE, bPreview);
}

void CDataInputViewExEx::OnEditReportTemplate()
{
    CString strName;
    // The same virtual call as in PrintView, so an override changes the printed and the edited
    // template together.
    GetReportName(strName);
    ListReport::EditReportTemplate(strName, FALSE);
}

void CDataInputViewExEx::OnFilePrint()
{
    PrintView(FALSE);
}

void CDataInputViewExEx::OnFilePrintPreview()
{
    PrintView(TRUE);
}
