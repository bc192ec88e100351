#include "report/model/RptServices.h"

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
    CString strText(pszText);
    if (g_services.pfnTranslateText) return g_services.pfnTranslateText(strText);
    return strText;
}

void RptConvertGBToBig5(CString& strText)
{
    if (g_services.pfnConvertGBToBig5) g_services.pfnConvertGBToBig5(strText);
}
