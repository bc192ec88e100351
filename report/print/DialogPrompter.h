// CDialogPrompter: asks for a report parameter's value with the prompt
// dialogs (text, date, year and month, year), each modal over the main
// window.
#pragma once

#include "report/model/RptPrompter.h"

class CDialogPrompter : public IRptPrompter
{
public:
    bool PromptText(const CString& strPrompt, CString& strValue) override;
    bool PromptDate(const CString& strPrompt, CString& strDate) override;
    bool PromptYearMonth(const CString& strPrompt, int& nYear, int& nMonth) override;
    bool PromptYear(const CString& strPrompt, int& nYear) override;
};
