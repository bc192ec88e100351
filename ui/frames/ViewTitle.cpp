// The title of a view's document.
#include "ui/frames/ViewTitle.h"

#include "common/app/DBWinApp.h"

CString ViewDocumentTitle(const CString& strCaption)
{
    CString strTitle = strCaption;
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return strTitle;
    // Before an account is open the account name is the one the settings
    // propose, which may not open at all: the title names none.
    const CString strAccount = IsDBOpen() ? pApp->GetDBName() : CString();
    for (const CString& strPart : {strAccount, pApp->GetUserName()})
    {
        if (strPart.IsEmpty()) continue;
        if (!strTitle.IsEmpty()) strTitle += " - ";
        strTitle += strPart;
    }
    return strTitle;
}
