// The account the follow-on tests start from, and a reader of whole rows.
//
// Stocks A and B; supplier S1 and customer C1; materials MA (stock A, lot
// rows L9 then L1, so L1 is the lot made last), MB (stock B, no lot rows),
// MV (virtual, stock A) and M0 (stock A, no decimals). Purchase order PO1
// (supplier S1) and sale order SO1 (customer C1), both checked, each with
// the lines MB 5 at 2, MA 10 at 3 and MV 3 at 4, in that order.
#pragma once

#include "testing/posting_harness/PostingHarness.h"

#include <string>
#include <vector>

class TransmitTest : public PostingTest
{
protected:
    void SetUp() override;
    // Every follow-on test ends with the account's books agreeing: a run
    // that makes, sends or copies pages moves no balance, on-hand or value
    // it should not.
    void TearDown() override;

    // Every row of the query, its columns joined by '|' (numbers as %g,
    // NULL as "<null>").
    std::vector<std::string> Rows(const CString& strSql);
};
