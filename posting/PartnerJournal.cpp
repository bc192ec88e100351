// Partner balances and the receivable and payable journals.
#include "posting/PartnerJournal.h"

#include "common/LanguageTable.h"
#include "common/business/OpenAmount.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "platform/base/CodePage.h"

namespace
{
const char* PartnerTable(PartnerKind kind)
{
    // The prefix is both the table name and the qualifier of its columns in the queries below, so
    // one value keeps a statement on a single table.
    return kind == PartnerKind::Customer ? "Cust" : "Supp";
}

const char* JournalTable(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? "RevAccTrans" : "PayAccTrans";
}

// The partner-code and date columns of the journal.
const char* JournalPartnerColumns(PartnerKind kind)
{
    // The partner code comes first and the date second. The insert forms place both names with one
    // %s, so their values must be bound in this same order.
    return kind == PartnerKind::Customer ? "CustCode, RevDate" : "SuppCode, PayDate";
}

// The form of the journal's opening row of the kind.
CString MakeOpeningRowForm(PartnerKind kind)
{
    CString strForm;
    // Format fills only the single %s places, the table and the column pair. Each doubled percent
    // comes out as one, leaving four %s and two %f for ExecuteForm to bind to the row's values.
    strForm.Format(
        "Insert Into %s(%s, PageCode, Notes, InportQty, Balance) Values  (%%s, %%s, %%s, %%s, "
        "%%f, %%f) ",
        JournalTable(kind), JournalPartnerColumns(kind));
    return strForm;
}
} // namespace

CString PartnerNotes(int nDirection, LPCTSTR lpszKindWord)
{
    // The journals' Notes column holds 25 characters: a translation longer
    // than that is cut rather than making the page impossible to post.
    constexpr int kNotesChars = 25;
    // The cut applies to the joined text, so the kind word loses its end first. Untranslated,
    // "Uncheck " takes 8 of the 25 characters and leaves 17 for the kind word. A direction other
    // than 1 reads as an uncheck.
    return Utf8LeftChars(
        TranslateText(nDirection == 1 ? "Check" : "Uncheck") + " " + TranslateText(lpszKindWord),
        kNotesChars);
}

const char* PartnerCodeField(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? "CustCode" : "SuppCode";
}

// The two texts take different arguments: the page's code when the partner code is empty, the
// partner code itself otherwise. Callers return the result directly as their own failure value.
int RefuseMissingPartner(const CCheckFrame& frame, PartnerKind kind,
                         const CString& strPartnerCode)
{
    CString strText;
    if (strPartnerCode.IsEmpty())
    {
        // No row can be meant: say which field of the page is empty.
        strText.Format(TranslateText(kind == PartnerKind::Customer ? "%s号单的客户不能为空"
                                                                   : "%s号单的供应商不能为空"),
                       frame.Code().GetString());
        return frame.RefusePrefixed(strText);
    }
    strText.Format(TranslateText(kind == PartnerKind::Customer ? "Customer %s does not exist!"
                                                               : "Supplier %s does not exist!"),
                   strPartnerCode.GetString());
    return frame.RefusePrefixed(strText);
}

bool RequirePartner(const CCheckFrame& frame, PartnerKind kind, const CString& strPartnerCode)
{
    // An empty code stops a page only in direction 1. Whether a code that is filled in has a row
    // is not tested here; that shows when the balance is read.
    if (frame.Direction() != 1 || !strPartnerCode.IsEmpty()) return true;
    RefuseMissingPartner(frame, kind, strPartnerCode);
    return false;
}

bool LockPartner(PartnerKind kind, const CString& strPartnerCode)
{
    return LockPartnerRow(PartnerTable(kind), strPartnerCode) != FALSE;
}

// Both outputs are assigned only on the way to true. After false the caller's variables still hold
// what they held before, so they must not be used as balances.
bool ReadPartnerBalances(const CCheckFrame& frame, PartnerKind kind, const CString& strPartnerCode,
                         double& dBalance, double& dPreBalance)
{
    // The lock has to come before the Select. Read first, a balance of 100 could be raised to 130
    // by another station while this one still computes from 100, and writing the result back would
    // drop the 30.
    if (!LockPartner(kind, strPartnerCode)) return false;
    CString strSql;
    strSql.Format("Select %s.Balance,%s.PreBalance From %s Where Code=%s", PartnerTable(kind),
                  PartnerTable(kind), PartnerTable(kind), SqlQuote(strPartnerCode));
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    if (pSet->IsEOF())
    {
        CloseSet(pSet);
        RefuseMissingPartner(frame, kind, strPartnerCode);
        return false;
    }
    dBalance = GetFieldDouble(pSet, "Balance");
    dPreBalance = GetFieldDouble(pSet, "PreBalance");
    CloseSet(pSet);
    return true;
}

int PostPartnerGoodsRow(const CCheckFrame& frame, PartnerKind kind, BalanceEffect effect,
                        const CString& strPartnerCode, const CString& strDate,
                        const CString& strMateCode, const CString& strLot, double dQty,
                        double dPrice, LPCTSTR lpszKindWord)
{
    // A journal made for one line: Post locks, reads and inserts, then Finish writes the balance.
    // The && skips Finish after a failed Post, so the balance is not updated for a row that was
    // not inserted.
    CPartnerGoodsJournal journal(frame, kind, effect, strPartnerCode, strDate, lpszKindWord);
    return journal.Post(strMateCode, strLot, dQty, dPrice) && journal.Finish();
}

// Nothing is read or locked here. The frame is kept by reference and must outlive the journal. The
// notes are translated once, since direction and kind word are the same for each line of the page.
CPartnerGoodsJournal::CPartnerGoodsJournal(const CCheckFrame& frame, PartnerKind kind,
                                           BalanceEffect effect, const CString& strPartnerCode,
                                           const CString& strDate, LPCTSTR lpszKindWord)
    : m_frame(frame), m_kind(kind), m_effect(effect), m_strPartnerCode(strPartnerCode),
      m_strDate(strDate), m_strNotes(PartnerNotes(frame.Direction(), lpszKindWord))
{
}

// Takes the running balance in m_dBalance one line further and inserts the row that carries it.
// After a result of 0 the caller must stop and not call Finish, which would still write the
// balance reached by the earlier lines.
int CPartnerGoodsJournal::Post(const CString& strMateCode, const CString& strLot, double dQty,
                               double dPrice)
{
    CString strSql;
    if (!m_bRead)
    {
        // Done at the first line only. The later lines rely on the lock still being held, so all
        // Post calls and Finish belong in one transaction.
        if (!LockPartner(m_kind, m_strPartnerCode)) return m_frame.FailAlone();
        strSql.Format("Select %s.Balance From %s Where Code=%s", PartnerTable(m_kind),
                      PartnerTable(m_kind), SqlQuote(m_strPartnerCode));
        RecordsetPtr pSet = OpenSet(strSql);
        if (!pSet) return m_frame.FailAlone();
        if (pSet->IsEOF())
        {
            CloseSet(pSet);
            return RefuseMissingPartner(m_frame, m_kind, m_strPartnerCode);
        }
        m_dBalance = GetFieldDouble(pSet, "Balance");
        CloseSet(pSet);
        m_bRead = true;
    }

    // The line's money to the cent, as the page's total counts it.
    const double dAmount = m_frame.Direction() * LineAmount(dQty, dPrice);
    // Direction is already in the amount, so the effect only chooses the side. With Raise, 3 x
    // 2.50 takes 100 to 107.50 on check; on uncheck the amount is -7.50 and takes 107.50 back to
    // 100. The uncheck's row uses the same quantity column with the negative amount.
    const double dBalance =
        m_effect == BalanceEffect::Raise ? m_dBalance + dAmount : m_dBalance - dAmount;
    // The journal's table and columns are the form's; its values are bound.
    if (m_strInsertForm.IsEmpty())
        m_strInsertForm.Format(
            "Insert Into %s(MateCode, Lot, Qty, Price,  %s, PageCode, Notes, %s, Balance) "
            "Values  (%%s, %%s, %%f, %%f, %%s, %%s, %%s, %%s, %%f, %%f) ",
            JournalTable(m_kind), JournalPartnerColumns(m_kind),
            m_effect == BalanceEffect::Raise ? "InportQty" : "OutportQty");
    if (!ExecuteForm(m_strInsertForm, {strMateCode, strLot, dQty, dPrice, m_strPartnerCode,
                                       m_strDate, m_frame.Code(), m_strNotes, dAmount, dBalance}))
        return m_frame.FailAlone();
    // The next line starts from the balance as the partner's row would
    // hold it.
    m_dBalance = FloatAsWritten(dBalance);
    return 1;
}

int CPartnerGoodsJournal::Finish()
{
    // Without a posted line m_dBalance is still its initial 0, and writing it would wipe out the
    // partner's real balance.
    if (!m_bRead) return 1;
    CString strSql;
    strSql.Format("Update %s Set Balance=%f Where Code=%s", PartnerTable(m_kind), m_dBalance,
                  SqlQuote(m_strPartnerCode));
    if (!ExecuteSQL(strSql)) return m_frame.FailAlone();
    return 1;
}

// Both balances arrive finished and overwrite the stored ones, so the caller must have read them
// under the partner's lock, as ReadPartnerBalances does, and still hold it.
int PostPartnerMoneyRow(const CCheckFrame& frame, PartnerKind kind, const CString& strPartnerCode,
                        const CString& strDate, double dBalance, double dPreBalance, double dAmount,
                        bool bAdvance, LPCTSTR lpszKindWord)
{
    CString strSql;
    strSql.Format("Update %s Set Balance=%f,PreBalance=%f Where Code=%s", PartnerTable(kind),
                  dBalance, dPreBalance, SqlQuote(strPartnerCode));
    if (!ExecuteSQL(strSql)) return frame.FailAlone();
    // An advance ends here: both balances are stored, but the journal gets no row for it.
    if (bAdvance) return 1;

    const int d = frame.Direction();
    // Only the amount is signed by direction; the balance is stored as passed. A payment of 80
    // gives 80 on check and -80 on uncheck, so the two rows cancel in a sum.
    strSql.Format("Insert Into %s(%s, PageCode, Notes, OutportQty, Balance) "
                  "Values  (%s, %s, %s, %s, %f, %f) ",
                  JournalTable(kind), JournalPartnerColumns(kind), SqlQuote(strPartnerCode),
                  SqlQuote(strDate), SqlQuote(frame.Code()),
                  SqlQuote(PartnerNotes(d, lpszKindWord)), d * dAmount, dBalance);
    if (!ExecuteSQL(strSql)) return frame.FailAlone();
    return 1;
}

// An opening-balance page writes these for each of its lines: forms, whose
// table and columns are the kind's.
int SetPartnerOpeningBalance(PartnerKind kind, const CString& strPartnerCode, double dBalance)
{
    // The value replaces the stored balance and is not added to it, so the caller passes the
    // complete new balance.
    return ExecuteForm(
               FormWithName("Update %s Set Balance=%%f Where Code=%%s ", PartnerTable(kind)),
               {dBalance, strPartnerCode})
               ? 1
               : 0;
}

int InsertPartnerOpeningRow(PartnerKind kind, const CString& strPartnerCode, const CString& strDate,
                            const CString& strPageCode, const CString& strNotes, double dAmount,
                            double dBalance)
{
    // Both forms are built at the first call and kept, so an opening page with many lines only
    // binds values for each one.
    static const CString strCustomerForm = MakeOpeningRowForm(PartnerKind::Customer);
    static const CString strSupplierForm = MakeOpeningRowForm(PartnerKind::Supplier);
    return ExecuteForm(kind == PartnerKind::Customer ? strCustomerForm : strSupplierForm,
                       {strPartnerCode, strDate, strPageCode, strNotes, dAmount, dBalance})
               ? 1
               : 0;
}

bool PostedOpeningAmount(PartnerKind kind, const CString& strPageCode,
                         const CString& strPartnerCode, double dOpening, double dBalanceBefore,
                         double& dMoved)
{
    // The single %s places take the table and then the partner-code column; the doubled ones
    // remain for the page and partner codes bound at Open.
    auto makeForm = [](PartnerKind k, const char* pszPattern)
    {
        CString strForm;
        strForm.Format(pszPattern, JournalTable(k), PartnerCodeField(k));
        return strForm;
    };
    static const char* const pszSumPattern =
        "Select Sum(InportQty) As Moved, Sum(Case When InportQty<>0 Then 1 Else 0 End) As "
        "Carried From %s Where PageCode=%%s And %s=%%s ";
    static const char* const pszLastPattern =
        "Select Balance From %s Where PageCode=%%s And %s=%%s Order By ID Desc ";
    static const CString strSum[] = {makeForm(PartnerKind::Customer, pszSumPattern),
                                     makeForm(PartnerKind::Supplier, pszSumPattern)};
    static const CString strLast[] = {makeForm(PartnerKind::Customer, pszLastPattern),
                                      makeForm(PartnerKind::Supplier, pszLastPattern)};
    // The index must follow the order of both arrays above: customer first, supplier second.
    const int nKind = kind == PartnerKind::Customer ? 0 : 1;
    CFormRow sum;
    if (!sum.Open(strSum[nKind], {strPageCode, strPartnerCode})) return false;
    // Carried counts the rows with an amount, because the sum alone is ambiguous. A check of 100
    // and its uncheck of -100 give Moved 0 with Carried 2, which truly means nothing is in force;
    // rows without amounts give Carried 0 and go on to the test below.
    if (!sum.IsEOF() && sum.GetDouble("Carried") > 0)
    {
        dMoved = sum.GetDouble("Moved");
        return true;
    }
    // Rows without an amount: the page was checked when an opening set the
    // balance. That check moved it from BalanceBefore to the opening, and
    // its row carries the opening as the balance.
    CFormRow last;
    if (!last.Open(strLast[nKind], {strPageCode, strPartnerCode})) return false;
    // With an opening of 500 and 200 before it, a last row carrying 500 means the check is in
    // force and moved 300. No row, or a last row with another balance, gives 0. The difference
    // goes through IsOpenAmount rather than an exact comparison of doubles.
    const bool bSetByCheck = !last.IsEOF() && !IsOpenAmount(last.GetDouble("Balance") - dOpening);
    dMoved = bSetByCheck ? dOpening - dBalanceBefore : 0;
    return true;
}
