// Printing a list through its report template.
#include "lists/ListReport.h"

#include "common/LanguageTable.h"
#include "lists/ListViewShared.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/AppLoop.h"
#include "report/print/RptPrintView.h"

namespace ListReport
{

// Prints or previews a list by loading its report template into a print view and sending that view
// the matching command; a failed load ends in a message and a preview.
void PrintList(const CString& strReportName, const CString& strCondition, const CString& strFilter,
               BOOL bCustom, BOOL bPreview, const CString& strOrder)
{
    CRptPrintView* pView = OpenReportPrintView(TranslateText("Print"));
    if (!pView) return;
    if (pView->LoadReport(strReportName, strCondition, strFilter, bCustom, strOrder))
    {
        // Sent, not posted: the view has handled the command before the caller goes on.
        pView->SendMessage(WM_COMMAND, bPreview ? ID_LIST_PRINT_PREVIEW : ID_LIST_PRINT);
        return;
    }
    CString strText;
    // The translation must keep exactly one %s, which takes the report name.
    strText.Format(TranslateText("Load Rpt File(%s) ERROR!").GetString(),
                   strReportName.GetString());
    AfxMessageBox(strText);
    pView->SendMessage(WM_COMMAND, ID_LIST_PRINT_PREVIEW);
}

} // namespace ListReport
