/*
 * Keeps one file-local prompter pointer and hands back the old one on replacement, so callers can
 * restore it.
 */
#include "report/model/RptPrompter.h"

namespace
{
IRptPrompter* g_pPrompter = nullptr;
} // namespace

IRptPrompter* SetRptPrompter(IRptPrompter* pPrompter)
{
    IRptPrompter* pPrevious = g_pPrompter;
    g_pPrompter = pPrompter;
    return pPrevious;
}

IRptPrompter* GetRptPrompter()
{
    return g_pPrompter;
}
