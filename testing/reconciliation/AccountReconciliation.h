// The account's books checked against each other. Each function reads the
// account and returns one readable line per disagreement (naming the
// partner, material, page or line and both figures); an empty list means the
// books reconcile. Amounts are compared to the cent, quantities to the
// millionth.
//
// Every test that checks or unchecks pages ends with
//     EXPECT_TRUE(AccountReconciles(Conn()));
// and the roads' account tool runs the same check on the program's account.
#pragma once

#include "platform/data/Connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Money: every partner's balance equals the sum of its journal and of its
// open document lines less what was paid; no line is paid above its amount;
// every checked money page's lines sum to its amount; every page's rows in
// the customer and supplier journals move the partner by exactly what the
// page books now (a checked page its amounts, any other page nothing).
std::vector<std::string> MoneyReconciliationProblems(const ConnectionPtr& pConnection);

// Stock: every material's value equals the sum of its lots' totals; a
// lot's step part holds value only while step goods of it are on hand, and
// its finished goods on hand stand at a value when the pages that brought
// them in all carried one; every
// on-hand cell (stock, material, lot, work procedure) equals its opening
// balance plus its stock journal; every journal row of a stock page moves
// the page's in-stock (goods in) or out-stock (goods out); every checked
// page's total equals the sum of its lines; what every produce order's
// takes carried into production equals what its receipts brought in plus
// what is still in production for it, never less than 0, and none once
// the order is finished; every produce order line has received what its
// checked receipts less its produce returns hold (and, when an outsourcer
// does its last step, what that step's outsourced receipts brought), no
// more than its last work procedure finished; an order's step goods that
// its transfers took all on leave no value behind, and a return naming an
// order moves what the order's pages carried (OrderHoldings.h); every lot's
// value equals what the
// pages that moved its goods brought in at their lines' value and took out
// at the lot's running cost, replayed in the order the stock journal
// recorded the moves (LotValueReplay.cpp says which lots it can judge).
std::vector<std::string> StockReconciliationProblems(const ConnectionPtr& pConnection);

// Every checked stock page that moves goods (a line with a quantity of a
// material the account holds and that is not virtual) has rows in the
// stock journal: a page left checked after its journal was cleared would
// take back, at its uncheck, goods the cells no longer hold. A finished
// stock page (Checked 2) is not judged: its uncheck is refused, and its
// check may run again. Judged are
// the kinds whose check journals every such line, and the good/bad
// exchange by the quantities it journals (those above 0 once rounded to
// the material's decimals); not the opening stock page (one checked
// before opening stock was journalled wrote no row), nor the kinds whose
// check moves no goods or whose type code the account leaves to the user
// (PageJournalPresence.cpp lists them).
std::vector<std::string> UnjournalledCheckedPages(const ConnectionPtr& pConnection);

// Every line a user types under a page (PageLines.h) stands under the code
// of a page that exists, or of a new page a window is making now (one that
// holds the code): a line of a page never saved belongs to no page.
std::vector<std::string> LinesWithoutPage(const ConnectionPtr& pConnection);

// Every code the books hold names a record of the account: the material
// of every line of a checked page (quotes and enquiries aside), of every
// on-hand cell, lot and stock journal row is not empty and is a material,
// and the work procedure of those that have one is "AllWP" (all
// procedures) or a work procedure (a produce order line's empty one is the
// whole product, as its check reads it); and every on-hand cell and stock
// journal row of a material that keeps lots (has MateLot rows) stands in a
// lot the material has. A line posted under a material, step or lot that
// does not exist agrees with the cells it moved and passes every other
// check.
std::vector<std::string> UnknownLineCodes(const ConnectionPtr& pConnection);

// The value of all the account's stock: the sum of its lots' totals. A
// check moves it only by what comes from or goes to a partner (purchases,
// deliveries, returns, processing fees); moves inside the factory
// (transfers, good/bad exchanges, outsourcing round trips) leave it as it
// was.
double TotalStockValue(const ConnectionPtr& pConnection);

// The money and stock checks, the checked pages without journal and the
// lines without page and the codes that name nothing.
std::vector<std::string> ReconciliationProblems(const ConnectionPtr& pConnection);

// For tests: success, or a failure listing every problem.
::testing::AssertionResult AccountReconciles(const ConnectionPtr& pConnection);
