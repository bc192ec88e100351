/*
 * Routes translation and character conversion through a file-local table of function pointers.
 * Each null entry falls back to its common function separately, so one service can be replaced
 * alone.
 */
#include "report/model/RptServices.h"

#include "common/GbToBig5.h"
#include "common/LanguageTable.h"

BOOL g_bLoadAsBig5 = FALSE;

namespace
{
RptTextServices g_services;
} // namespace

RptTextServices SetRptTextServices(const RptTextServices& services)
{
    RptTextServices previous = g_services;
    g_services = services;
    return previous;
}

CString RptTranslateText(const char* pszText)
{
    if (g_services.pfnTranslateText) return g_services.pfnTranslateText(CString(pszText));
    return TranslateText(pszText);
}

bool RptSpeaksEnglish()
{
    const CLanguageTable& table = GetLangTable();
    // Without a loaded table the answer is false, and new text objects then get 宋体.
    return table.IsLoaded() && table.GetCurCodePage() == 437;
}

CString RptNewTextFontName()
{
    return RptSpeaksEnglish() ? "Tahoma" : "宋体";
}

void RptConvertGBToBig5(CString& strText)
{
    if (g_services.pfnConvertGBToBig5)
        g_services.pfnConvertGBToBig5(strText);
    else
        ConvertGBToBig5(strText);
}
