/*
 * Shows a modal prompt dialog for one parameter value and copies the answer into the caller's
 * reference arguments only when DoModal returns IDOK; after any other result the method returns
 * false and those arguments keep what they held. Only the text prompt starts from the caller's
 * value; the other three dialogs are not given one.
 */
#include "report/print/DialogPrompter.h"

#include "platform/base/MessageBox.h"
#include "platform/win/framework/AppLoop.h"
#include "ui/dialogs/PromptDialogs.h"

bool CDialogPrompter::PromptText(const CString& strPrompt, CString& strValue)
{
    CTextInputDialog dlg(AfxGetMainWnd());
    dlg.SetPrompt(strPrompt);
    dlg.SetText(strValue);
    if (dlg.DoModal() != IDOK) return false;
    strValue = dlg.GetText();
    return true;
}

bool CDialogPrompter::PromptDate(const CString& strPrompt, CString& strDate)
{
    CDateInputDialog dlg(AfxGetMainWnd());
    dlg.SetPrompt(strPrompt);
    if (dlg.DoModal() != IDOK) return false;
    strDate = dlg.GetValue();
    return true;
}

bool CDialogPrompter::PromptYearMonth(const CString& strPrompt, int& nYear, int& nMonth)
{
    CYearMonthInputDialog dlg(AfxGetMainWnd());
    dlg.SetPrompt(strPrompt);
    if (dlg.DoModal() != IDOK) return false;
    nYear = dlg.m_nYear;
    nMonth = dlg.m_nMonth;
    return true;
}

bool CDialogPrompter::PromptYear(const CString& strPrompt, int& nYear)
{
    CYearInputDialog dlg(AfxGetMainWnd());
    dlg.SetPrompt(strPrompt);
    if (dlg.DoModal() != IDOK) return false;
    nYear = dlg.m_nYear;
    return true;
}
