// The money half of the account's reconciliation.
#include "testing/reconciliation/AccountReconciliation.h"

std::vector<std::string> MoneyReconciliationProblems(const ConnectionPtr& /*pConnection*/)
{
    // FIXME: partners' balances, paid amounts and money pages not read yet.
    return {};
}
