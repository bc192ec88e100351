/*
 * Passes both rights questions on to the application object and answers 0 when GetDBApp returns
 * null.
 */
#include "common/Allowment.h"

#include "common/app/DBWinApp.h"

int HasAllowment(int nByte, int nBit)
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->HasAllowment(nByte, nBit) : 0;
}

int HasStockAllowment(int nByte, int nBit)
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->HasStockAllowment(nByte, nBit) : 0;
}
