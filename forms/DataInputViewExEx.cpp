// The data-entry view that prints through a report template.
#include "forms/DataInputViewExEx.h"

#include "common/LanguageTable.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/AppLoop.h"
#include "report/print/RptPrintView.h"
#include "report/print/TemplateRoundTrip.h"
#include "resources/framework/AfxRes.h"
#include "ui/frames/MultiViewFrame.h"

IMPLEMENT_DYNCREATE(CDataInputViewExEx, CDataInputViewEx)

BEGIN_MESSAGE_MAP(CDataInputViewExEx, CDataInputViewEx)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(kCmdEditReport, OnEditReportTemplate)
END_MESSAGE_MAP()

CDataInputViewExEx::CDataInputViewExEx() = default;

void CDataInputViewExEx::GetReportName(CString& strName)
{
    int nDigits = 0;
    while (nDigits < m_strFormTitle.GetLength() && m_strFormTitle[nDigits] >= '0' &&
           m_strFormTitle[nDigits] <= '9')
        ++nDigits;
    strName = nDigits == 0 ? m_strFormTitle : "X" + m_strFormTitle.Mid(nDigits);
}

void CDataInputViewExEx::PrintView(BOOL bPreview)
{
    if (IsRecordModified())
    {
        const int nAnswer = AfxMessageBox(
            TranslateText("The data is not saved, Save it to be continue?"), MB_YESNOCANCEL);
        if (nAnswer == IDCANCEL) return;
        // The record prints as stored, whatever the save gave.
        if (nAnswer == IDYES)
            Save();
        else
        {
            SetRecordModified(FALSE);
            ShowRecord();
        }
    }
    auto* pFrame = dynamic_cast<CMultiViewFrame*>(AfxGetMainWnd());
    if (!pFrame || !SqlIsPlainName(m_strTableName)) return;
    auto* pView = dynamic_cast<CRptPrintView*>(
        pFrame->ActiveView(RUNTIME_CLASS(CRptPrintView), TranslateText("Print")));
    if (!pView) return;
    pView->ShowWindow(SW_HIDE);
    CString strFilter;
    strFilter.Format(" %s.Code=%s ", m_strTableName.GetString(), SqlQuote(m_sCode).GetString());
    CString strName;
    GetReportName(strName);
    if (pView->LoadReport(strName, strFilter, "", FALSE, "", ""))
    {
        pView->SendMessage(WM_COMMAND, bPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT);
        return;
    }
    CString strText;
    strText.Format(TranslateText("Load Rpt File(%s) ERROR!").GetString(), strName.GetString());
    AfxMessageBox(strText);
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
}

void CDataInputViewExEx::OnEditReportTemplate()
{
    CString strName;
    GetReportName(strName);
    EditStoredTemplate(strName, FALSE);
}

void CDataInputViewExEx::OnFilePrint()
{
    PrintView(FALSE);
}

void CDataInputViewExEx::OnFilePrintPreview()
{
    PrintView(TRUE);
}
