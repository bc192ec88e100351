// The combined check and its test assertion; the money and stock checks
// live in MoneyReconciliation.cpp and StockReconciliation.cpp.
#include "testing/reconciliation/AccountReconciliation.h"

// Runs all five checks whatever the earlier ones found and strings their lists together, money
// first and unknown codes last. One wrong posting can therefore show up under several checks, and
// the result is empty only when every check came back empty.
std::vector<std::string> ReconciliationProblems(const ConnectionPtr& pConnection)
{
    std::vector<std::string> problems = MoneyReconciliationProblems(pConnection);
    std::vector<std::string> stock = StockReconciliationProblems(pConnection);
    problems.insert(problems.end(), stock.begin(), stock.end());
    std::vector<std::string> unjournalled = UnjournalledCheckedPages(pConnection);
    problems.insert(problems.end(), unjournalled.begin(), unjournalled.end());
    std::vector<std::string> unpaged = LinesWithoutPage(pConnection);
    problems.insert(problems.end(), unpaged.begin(), unpaged.end());
    std::vector<std::string> codes = UnknownLineCodes(pConnection);
    problems.insert(problems.end(), codes.begin(), codes.end());
    return problems;
}

::testing::AssertionResult AccountReconciles(const ConnectionPtr& pConnection)
{
    const std::vector<std::string> problems = ReconciliationProblems(pConnection);
    if (problems.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // The result collects text through <<, so two problems give this heading followed by two
    // indented lines, in the order the checks ran.
    failure << "the account does not reconcile:";
    for (const std::string& problem : problems)
        failure << "\n  " << problem;
    return failure;
}
