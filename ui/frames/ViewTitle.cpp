// The title of a view's document.
#include "ui/frames/ViewTitle.h"

#include "common/app/DBWinApp.h"

CString ViewDocumentTitle(const CString& strCaption)
{
    CString strTitle = strCaption;
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return strTitle;
    // Before an account is open the account and user names are the ones
    // the settings propose, which may not log in at all: the title names
    // neither.
    if (!IsDBOpen()) return strTitle;
    for (const CString& strPart : {pApp->GetDBName(), pApp->GetUserName()})
    {
        if (strPart.IsEmpty()) continue;
        if (!strTitle.IsEmpty()) strTitle += " - ";
        strTitle += strPart;
    }
    return strTitle;
}
