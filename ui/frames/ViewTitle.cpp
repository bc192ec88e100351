// The title of a view's document.
#include "ui/frames/ViewTitle.h"

#include "common/app/DBWinApp.h"

CString ViewDocumentTitle(const CString& strCaption)
{
    CString strTitle = strCaption;
    CDBWinApp* pApp = GetDBApp();
    // Before an account is open the settings name the last one, which may
    // not open at all: the title names none.
    if (!pApp || !IsDBOpen()) return strTitle;
    for (const CString& strPart : {pApp->GetDBName(), pApp->GetUserName()})
    {
        if (strPart.IsEmpty()) continue;
        if (!strTitle.IsEmpty()) strTitle += " - ";
        strTitle += strPart;
    }
    return strTitle;
}
