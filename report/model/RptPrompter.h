// The prompts that ask the user for a report parameter's value before a
// template's data sources open: a line of text, a date, a year and month, a
// year. Each shows the token's prompt text and gives the value and whether
// the user confirmed it.
//
// The model asks through the one prompter installed with SetRptPrompter;
// the programs install one backed by their prompt dialogs, tests a scripted
// one. With none installed every prompt counts as cancelled.
#pragma once

#include "platform/base/String.h"

class IRptPrompter
{
public:
    virtual ~IRptPrompter() = default;

    // Each returns true when the user confirmed; the value is then set.
    virtual bool PromptText(const CString& strPrompt, CString& strValue) = 0;
    // The date as a date text ("YYYY-MM-DD").
    virtual bool PromptDate(const CString& strPrompt, CString& strDate) = 0;
    virtual bool PromptYearMonth(const CString& strPrompt, int& nYear, int& nMonth) = 0;
    virtual bool PromptYear(const CString& strPrompt, int& nYear) = 0;
};

// Installs the prompter (not owned; null removes it) and returns the one
// installed before.
IRptPrompter* SetRptPrompter(IRptPrompter* pPrompter);
IRptPrompter* GetRptPrompter();
