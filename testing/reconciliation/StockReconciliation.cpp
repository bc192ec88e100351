// The stock half of the account's reconciliation.
#include "testing/reconciliation/AccountReconciliation.h"

std::vector<std::string> StockReconciliationProblems(const ConnectionPtr& /*pConnection*/)
{
    // FIXME: material values, on-hand and page totals not read yet.
    return {};
}
