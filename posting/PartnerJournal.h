// Customer and supplier balances (Cust.Balance, Supp.Balance and their
// PreBalance) and their journals RevAccTrans and PayAccTrans: one row per
// change, carrying the partner's balance right after it. The balance is
// always written before its journal row. A partner code without a row is
// no error: its balance reads as 0, the update changes nothing and the row
// is still written. Every reader of a balance that writes it back first
// locks the partner's row (held until the caller's transaction ends), so
// stations changing one partner's balance at the same time lose nothing.
#pragma once

#include "platform/base/String.h"

class CCheckFrame;

enum class PartnerKind
{
    Customer, // Cust and RevAccTrans
    Supplier  // Supp and PayAccTrans
};

// Whether checking the page raises the partner's balance (the amount goes
// into InportQty) or lowers it (OutportQty).
enum class BalanceEffect
{
    Raise,
    Lower
};

// "Check <kind>" or "Uncheck <kind>", each word translated.
CString PartnerNotes(int nDirection, LPCTSTR lpszKindWord);

// Locks the partner's Cust or Supp row. False when the lock could not be
// had (shown).
bool LockPartner(PartnerKind kind, const CString& strPartnerCode);

// Locks the partner's row and reads its Balance and PreBalance (0 and 0
// without a row). Returns false when the lock or the query fails (shown).
bool ReadPartnerBalances(PartnerKind kind, const CString& strPartnerCode, double& dBalance,
                         double& dPreBalance);

// The goods row of one detail line: amount A = qty x price; the partner's
// row is locked and its balance moves by direction x A up or down, then the
// row is inserted with qty and price as posted and direction x A in
// InportQty or OutportQty. On a failed write shows the frame's failure head
// and returns 0.
int PostPartnerGoodsRow(const CCheckFrame& frame, PartnerKind kind, BalanceEffect effect,
                        const CString& strPartnerCode, const CString& strDate,
                        const CString& strMateCode, const CString& strLot, double dQty,
                        double dPrice, LPCTSTR lpszKindWord);

// The money row of a receipt or payment page: writes both balances as
// computed by the routine and, unless bAdvance, inserts the row with
// direction x amount in OutportQty. Failed writes as above.
int PostPartnerMoneyRow(const CCheckFrame& frame, PartnerKind kind, const CString& strPartnerCode,
                        const CString& strDate, double dBalance, double dPreBalance, double dAmount,
                        bool bAdvance, LPCTSTR lpszKindWord);

// Writes the partner's balance as an opening value replaces it. Returns 0
// when the statement failed (the provider's error has been shown).
int SetPartnerOpeningBalance(PartnerKind kind, const CString& strPartnerCode, double dBalance);

// The opening row: no amount, the partner's balance after the change.
// Returns 0 when the insert failed (the provider's error has been shown).
int InsertPartnerOpeningRow(PartnerKind kind, const CString& strPartnerCode, const CString& strDate,
                            const CString& strPageCode, const CString& strNotes, double dBalance);
