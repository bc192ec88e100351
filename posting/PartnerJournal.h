// Customer and supplier balances (Cust.Balance, Supp.Balance and their
// PreBalance) and their journals RevAccTrans and PayAccTrans: one row per
// change, carrying the partner's balance right after it. A routine writes
// the balance before its journal row, or, posting a page's goods lines,
// once after the page's rows (nothing reads it in between). A partner code
// without a row is refused before anything of it is written: a journal row
// would move no balance. Every reader of a balance that writes it back first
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

// "Check <kind>" or "Uncheck <kind>", each word translated, cut to the 25
// characters the partner journals' Notes column holds.
CString PartnerNotes(int nDirection, LPCTSTR lpszKindWord);

// Locks the partner's Cust or Supp row. False when the lock could not be
// had (shown).
bool LockPartner(PartnerKind kind, const CString& strPartnerCode);

// The page's column that names its partner: CustCode or SuppCode.
const char* PartnerCodeField(PartnerKind kind);

// Shows the frame's failure head and that the customer (supplier) does not
// exist, or, for an empty code, that the page's customer (supplier) must not
// be empty; returns 0.
int RefuseMissingPartner(const CCheckFrame& frame, PartnerKind kind,
                         const CString& strPartnerCode);

// A page that books goods or money to a partner names one before it is
// checked: with an empty code, checking refuses (the frame's failure head
// and "The customer (supplier) of document %s must not be empty.") and
// returns false before anything is written. An uncheck is not refused here:
// it takes back what its check posted.
bool RequirePartner(const CCheckFrame& frame, PartnerKind kind, const CString& strPartnerCode);

// Locks the partner's row and reads its Balance and PreBalance. Returns
// false when the lock or the query fails (shown) or the partner has no row
// (refused through the frame).
bool ReadPartnerBalances(const CCheckFrame& frame, PartnerKind kind, const CString& strPartnerCode,
                         double& dBalance, double& dPreBalance);

// The goods row of one detail line: amount A = qty x price to the cent
// (LineAmount, as the page's total counts the line); the partner's
// row is locked and its balance moves by direction x A up or down, then the
// row is inserted with qty and price as posted and direction x A in
// InportQty or OutportQty. On a failed write shows the frame's failure head
// and returns 0; a partner without a row is refused (RefuseMissingPartner).
int PostPartnerGoodsRow(const CCheckFrame& frame, PartnerKind kind, BalanceEffect effect,
                        const CString& strPartnerCode, const CString& strDate,
                        const CString& strMateCode, const CString& strLot, double dQty,
                        double dPrice, LPCTSTR lpszKindWord);

// The goods rows of a page's lines for one partner, as PostPartnerGoodsRow
// writes them line by line, with one lock and read of the balance before
// the first row and one write of the final balance after the last. The
// running balance moves as the rows would read it back. A failure leaves
// the balance unwritten; the routine's transaction is rolled back then.
class CPartnerGoodsJournal
{
public:
    CPartnerGoodsJournal(const CCheckFrame& frame, PartnerKind kind, BalanceEffect effect,
                         const CString& strPartnerCode, const CString& strDate,
                         LPCTSTR lpszKindWord);

    // One line's row; on a failed read or write shows the frame's failure
    // head and returns 0.
    int Post(const CString& strMateCode, const CString& strLot, double dQty, double dPrice);
    // Writes the balance when a row was posted; failures as above.
    int Finish();

private:
    const CCheckFrame& m_frame;
    PartnerKind m_kind;
    BalanceEffect m_effect;
    CString m_strPartnerCode;
    CString m_strDate;
    CString m_strNotes;
    CString m_strInsertForm; // the journal row's statement, made at the first line
    bool m_bRead = false;
    double m_dBalance = 0;
};

// The money row of a receipt or payment page: writes both balances as
// computed by the routine and, unless bAdvance, inserts the row with
// direction x amount in OutportQty. Failed writes as above.
int PostPartnerMoneyRow(const CCheckFrame& frame, PartnerKind kind, const CString& strPartnerCode,
                        const CString& strDate, double dBalance, double dPreBalance, double dAmount,
                        bool bAdvance, LPCTSTR lpszKindWord);

// Writes the partner's balance after an opening page's line. Returns 0
// when the statement failed (the provider's error has been shown).
int SetPartnerOpeningBalance(PartnerKind kind, const CString& strPartnerCode, double dBalance);

// The opening row: the amount the line moved the balance by (InportQty,
// negated on uncheck) and the partner's balance after the change. Returns
// 0 when the insert failed (the provider's error has been shown).
int InsertPartnerOpeningRow(PartnerKind kind, const CString& strPartnerCode, const CString& strDate,
                            const CString& strPageCode, const CString& strNotes, double dAmount,
                            double dBalance);

// What the opening page's check posted for the partner and is still in
// force: the sum of the amounts of its rows of the page. A page checked
// when an opening set the balance (rows without an amount, the last
// carrying the opening as balance) moved it by the opening less the
// balance before. False when a query failed (shown).
bool PostedOpeningAmount(PartnerKind kind, const CString& strPageCode,
                         const CString& strPartnerCode, double dOpening, double dBalanceBefore,
                         double& dMoved);
