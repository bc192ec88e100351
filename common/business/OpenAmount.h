// What a partner owes on stock pages, and when a line counts as open.
//
// A customer's receivable is raised by deliveries, quick sales and OEM
// deliveries and lowered by sale returns; a supplier's payable is raised by
// purchase receipts, quick purchases and outsourced goods received and
// lowered by purchase returns. A page paid in cash (IsCashPay) books
// nothing to the partner and owes nothing.
//
// The amount still open on a line is its Qty times Price, less Payed, plus
// PayReturned. On a return, Payed is what has been set off against money
// pages, so its open amount is owed back (a negative amount for the money
// page). An open amount is judged to the cent: below half a cent the line
// is paid. Every list, reminder, fill and check that tests an open amount
// uses OpenAmountCondition or IsOpenAmount, and AutoFill pays open amounts
// rounded by CentAmount, so they all agree.
#pragma once

#include "platform/base/String.h"

enum class MoneySide
{
    Receivable, // customers: Cust, InOut.CustCode
    Payable     // suppliers: Supp, InOut.SuppCode
};

// Half a cent: an open amount below it is paid.
constexpr double kHalfCent = 0.005;

// +1 for a stock page kind (InOut.TypeCode) whose check raises the
// partner's balance, -1 for a return that lowers it, 0 for a kind that
// books nothing to a partner of that side.
int OwedSign(MoneySide side, const CString& strTypeCode);

// The condition that an InOut page (the query names the table InOut) books
// to a partner of the side: one of the kinds OwedSign does not give 0, and
// not paid in cash.
CString OwedPagesCondition(MoneySide side);

// The open amount of an InOutDtl line, as its page states it.
CString LineOpenAmountSql();

// The sign of an InOutDtl line as it counts for the partner: -1 on a
// return, 1 on any other page. The query names the table InOut.
CString ReturnSignSql();

// The open amount of an InOutDtl line as it counts for the partner:
// negative on a return. The query names the table InOut.
CString SignedLineOpenAmountSql();

// The condition that the amount expression is open (at least half a cent).
CString OpenAmountCondition(const CString& strAmountSql);

// Whether the amount is open (at least half a cent).
bool IsOpenAmount(double dAmount);

// The amount rounded to the cent (halves away from zero).
double CentAmount(double dAmount);

// The money of one page line: its quantity times its price, rounded to the
// cent. A page's total is the sum of its lines' amounts, and a check moves
// the partner's balance by the same amounts, so the two never part in the
// cents.
double LineAmount(double dQty, double dPrice);

// A checked customer receipt or supplier payment with a line that pays a
// line of the goods page: 1 with the money page's code in strMoneyPage, 0
// when none does, -1 when the query failed (shown).
int FindPayingMoneyPage(const CString& strGoodsPage, CString& strMoneyPage);
