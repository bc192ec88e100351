// Clearing an order's product requests.
#include "common/business/ProdRequest.h"

#include "common/db/SqlExec.h"
#include "platform/base/WaitCursor.h"

BOOL ClearSaleProdRequest(const CString& strSaleCode)
{
    CWaitCursor wait;
    if (!ExecuteSQL("DELETE FROM ProdRequest WHERE ProdRequest.SaleCode=" + SqlQuote(strSaleCode) +
                    " "))
        return FALSE;
    return ExecuteSQL("UPDATE Sale SET CaclMRP=0 WHERE Code=" + SqlQuote(strSaleCode));
}
