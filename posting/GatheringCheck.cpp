// Customer receipts and supplier payments: one routine, two sets of names.
#include "posting/GatheringCheck.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/business/OpenAmount.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/StockPageSupport.h"

#include <algorithm>
#include <set>

namespace
{
struct CMoneyPageKind
{
    const char* pszDateField;
    const char* pszPartnerField; // the page's, and InOut's, partner column
    PartnerKind partner;
    MoneySide side;
    const char* pszAdvanceField;
    const char* pszDtlTable;
    const char* pszDtlPageField; // the detail's own page column
    const char* pszGoodsField;   // the goods page the detail pays
    const char* pszKindWord;
    const char* pszAdvanceDtlText;
    // What differs when the lines do not add up to the amount, in plain
    // words: no lines, lines short of the amount, lines above it.
    const char* pszNoLinesText;
    const char* pszLinesShortText;
    const char* pszLinesOverText;
    const char* pszAdvanceUsedText;
};

const CMoneyPageKind kGathering{
    "GatheringDate",
    "CustCode",
    PartnerKind::Customer,
    MoneySide::Receivable,
    "IsPreRev",
    "GatheringDtl",
    "GatheringCode",
    "SaleOutCode",
    "Gathering",
    "Prerev Gathering Detail must be empty!(No:%s)",
    "Receipt %s: the amount received is not spread over any line. To keep it as an advance, "
    "tick Advance Receipt; to pay what is owed, use Auto Fill.",
    "Receipt %s: its lines pay less than the amount received. Use Auto Fill, or put what is "
    "left over on an advance receipt.",
    "Receipt %s: its lines pay more than the amount received and the balance used. Lower the "
    "lines or raise the amount.",
    "Advance receipt %s can't be unchecked: receipt %s has used its money. Uncheck %s first.",
};

const CMoneyPageKind kPayment{
    "PaymentDate",
    "SuppCode",
    PartnerKind::Supplier,
    MoneySide::Payable,
    "IsPrePay",
    "PaymentDtl",
    "PaymentCode",
    "PurcInCode",
    "Payment",
    "Prepay Payment Detail must be empty!(No:%s)",
    "Payment %s: the amount paid is not spread over any line. To keep it as a prepayment, "
    "tick Prepayment; to pay what is owed, use Auto Fill.",
    "Payment %s: its lines pay less than the amount paid. Use Auto Fill, or put what is left "
    "over on a prepayment.",
    "Payment %s: its lines pay more than the amount paid and the balance used. Lower the lines "
    "or raise the amount.",
    "Prepayment %s can't be unchecked: payment %s has used its money. Uncheck %s first.",
};

// Orders goods page codes as the account compares them: without regard to
// case.
struct CGoodsPageLess
{
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

double Rounded2(double dValue)
{
    RoundValue(dValue, 2, 1);
    return dValue;
}

// Shows the refusal of a money line: the page, then the line's goods page,
// material and lot, then what the text adds.
bool RefuseLine(const CCheckFrame& frame, LPCTSTR lpszText, const CString& strGoodsPage,
                const CString& strMate, const CString& strLot, const CString& strMore = CString())
{
    CString strText;
    strText.Format(TranslateText(lpszText), frame.Code().GetString(), strGoodsPage.GetString(),
                   strMate.GetString(), strLot.GetString(), strMore.GetString());
    frame.Refuse(strText);
    return false;
}

// Whether a check may pay the goods page: a checked page of the money
// page's own partner, of a kind that owes that side, not paid in cash. The
// page's row is locked before it is read, so it is not unchecked or given to
// another partner while the money is put on it. Refuses (shown) naming the
// page and the line; false then, and after a failure.
bool MayPayGoodsPage(const CCheckFrame& frame, const CMoneyPageKind& kind,
                     const CString& strPartner, const CString& strGoodsPage,
                     const CString& strMate, const CString& strLot)
{
    if (!LockRowForUpdate("InOut", "Code", strGoodsPage)) return false;
    CString strSql;
    strSql.Format("Select TypeCode, Checked, IsCashPay, %s As Partner From InOut Where Code=%s",
                  kind.pszPartnerField, SqlQuote(strGoodsPage).GetString());
    CScopedSet page(OpenSet(strSql));
    if (!page) return false;
    if (page.Get()->IsEOF())
        return RefuseLine(frame, "Page(%s): line %s %s %s pays no line of a goods page!",
                          strGoodsPage, strMate, strLot);
    if (OwedSign(kind.side, GetFieldString(page.Get(), "TypeCode")) == 0 ||
        GetFieldBool(page.Get(), "IsCashPay"))
        return RefuseLine(frame, "Page(%s): line %s %s %s pays a page that owes nothing here!",
                          strGoodsPage, strMate, strLot);
    if (GetFieldInt(page.Get(), "Checked") != 1)
        return RefuseLine(frame, "Page(%s): line %s %s %s pays a page that is not checked!",
                          strGoodsPage, strMate, strLot);
    // Codes compare without regard to case, as the account compares them.
    const CString strPagePartner = GetFieldString(page.Get(), "Partner");
    if (strPagePartner.CompareNoCase(strPartner) != 0)
        return RefuseLine(frame, "Page(%s): line %s %s %s pays a page of %s!", strGoodsPage,
                          strMate, strLot, strPagePartner);
    return true;
}

// Adds the money line's amount to Payed of the goods line it pays: the
// goods page's line of the material and lot with the lowest ID, so several
// such lines get it once and the uncheck takes it back from the same line.
// The line is locked before it is read, so two stations paying it at once
// see each other's amounts. On a return the money line's (negative) amount
// is set off: the return's Payed grows by what it takes off. Refuses
// (shown) when no goods line matches, or when the line would end up paid
// above its amount or below zero by half a cent or more; false then, and
// after a failure.
bool AddPayed(const CCheckFrame& frame, MoneySide side, const CString& strGoodsPage,
              const CString& strMate, const CString& strLot, double dAmount)
{
    CString strSql;
    strSql.Format("Select Min(ID) As FirstID From InOutDtl Where InOutCode=%s AND MateCode=%s AND "
                  "Lot=%s ",
                  SqlQuote(strGoodsPage).GetString(), SqlQuote(strMate).GetString(),
                  SqlQuote(strLot).GetString());
    CScopedSet first(OpenSet(strSql));
    if (!first) return false;
    const CString strID = GetFieldString(first.Get(), "FirstID");
    if (strID.IsEmpty())
        return RefuseLine(frame, "Page(%s): line %s %s %s pays no line of a goods page!",
                          strGoodsPage, strMate, strLot);
    const int nID = GetFieldInt(first.Get(), "FirstID");
    if (!LockRowForUpdate("InOutDtl", "ID", strID)) return false;
    strSql.Format("Select InOutDtl.Qty, InOutDtl.Price, InOutDtl.Payed, InOut.TypeCode From "
                  "InOutDtl Left Join InOut On InOutDtl.InOutCode=InOut.Code Where InOutDtl.ID=%d ",
                  nID);
    CScopedSet line(OpenSet(strSql));
    if (!line || line.Get()->IsEOF()) return false;
    // The line owes what its page total and the partner journal count: its amount to the cent.
    const double dLineAmount =
        LineAmount(GetFieldDouble(line.Get(), "Qty"), GetFieldDouble(line.Get(), "Price"));
    const double dAdded = OwedSign(side, GetFieldString(line.Get(), "TypeCode")) < 0 ? -dAmount
                                                                                      : dAmount;
    const double dPayed = GetFieldDouble(line.Get(), "Payed") + dAdded;
    if (IsOpenAmount(dPayed - std::max(dLineAmount, 0.0)) || IsOpenAmount(-dPayed))
    {
        CString strText;
        strText.Format(TranslateText("Page(%s): line %s %s %s would be paid %.2f of its %.2f!"),
                       frame.Code().GetString(), strGoodsPage.GetString(), strMate.GetString(),
                       strLot.GetString(), dPayed, dLineAmount);
        frame.Refuse(strText);
        return false;
    }
    strSql.Format("Update InOutDtl Set Payed=Payed+%f Where ID=%d ", dAdded, nID);
    return ExecuteSQL(strSql) != FALSE;
}

// The latest checked money page of the partner that took money from its
// advance (its lines pay more than its amount): the one to uncheck first.
// Empty when none is found or the query failed (shown).
CString LastPageUsingAdvance(const CCheckFrame& frame, const CMoneyPageKind& kind,
                             const CString& strPartner)
{
    CString strSql;
    strSql.Format("Select Code From %s Where %s=%s And Checked=1 And (%s Is Null Or %s=0) And "
                  "(Select Sum(Amount) From %s Where %s.%s=%s.Code) - Amount >= 0.005 "
                  "Order By %s Desc, Code Desc",
                  frame.Table(), kind.pszPartnerField, SqlQuote(strPartner).GetString(),
                  kind.pszAdvanceField, kind.pszAdvanceField, kind.pszDtlTable, kind.pszDtlTable,
                  kind.pszDtlPageField, frame.Table(), kind.pszDateField);
    CScopedSet pages(OpenSet(strSql));
    if (!pages || pages.Get()->IsEOF()) return CString();
    return GetFieldString(pages.Get(), "Code");
}

int RunMoneyPageCheck(const CMoneyPageKind& kind, LPCTSTR lpszTable, const CString& strPageCode,
                      int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod(kind.pszDateField) || !frame.LoadAndTestState(CheckStateForm::Plain))
        return 0;
    const int d = nDirection;

    CString strSql;
    strSql.Format("Select Amount, CurBal, IsUseCurBal, %s, %s, %s From %s Where Code=%s",
                  kind.pszAdvanceField, kind.pszPartnerField, kind.pszDateField, frame.Table(),
                  SqlQuote(strPageCode).GetString());
    RecordsetPtr pPage = frame.Open(strSql);
    if (!pPage || pPage->IsEOF()) return 0;
    const double dAmount = GetFieldDouble(pPage, "Amount");
    const bool bUseCurBal = GetFieldBool(pPage, "IsUseCurBal") != FALSE;
    const bool bAdvance = GetFieldBool(pPage, kind.pszAdvanceField) != FALSE;
    const CString strPartner = GetFieldString(pPage, kind.pszPartnerField);
    const CString strDate = IsoDateText(GetFieldDate(pPage, kind.pszDateField));
    const double dPay = bUseCurBal ? dAmount + GetFieldDouble(pPage, "CurBal") : dAmount;

    double dTotal = 0;
    if (!bAdvance)
    {
        strSql.Format("Select Sum(Amount) As SumOfAmount from %s Where %s=%s ", kind.pszDtlTable,
                      kind.pszDtlPageField, SqlQuote(strPageCode).GetString());
        RecordsetPtr pSum = frame.Open(strSql);
        if (!pSum) return 0;
        dTotal = Rounded2(GetFieldDouble(pSum, "SumOfAmount"));
        const double dPayRounded = Rounded2(dPay);
        if (dPayRounded != dTotal)
        {
            // Nothing counted on the lines reads as "no lines" too: the
            // amount is then spread over nothing.
            const char* pszText = dTotal == 0            ? kind.pszNoLinesText
                                  : dTotal < dPayRounded ? kind.pszLinesShortText
                                                         : kind.pszLinesOverText;
            return frame.Refuse(FormatWith(TranslateText(pszText), strPageCode));
        }
    }

    // The lines' goods pages are tested (and held) before the partner's
    // row is locked, in the order a goods page's own check takes them. Each
    // page is read once, at its first line: the lock holds it for the
    // others.
    strSql.Format("Select * from %s Where %s=%s ", kind.pszDtlTable, kind.pszDtlPageField,
                  SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.Open(strSql);
    if (!pLines) return 0;
    const bool bHasLines = !pLines->IsEOF() && !pLines->IsBOF();
    // The uncheck takes back what the check put on the same lines, whatever
    // became of their pages since.
    if (!bAdvance && d == 1)
    {
        std::set<CString, CGoodsPageLess> tested;
        for (; !pLines->IsEOF(); pLines->MoveNext())
        {
            const CString strGoodsPage = GetFieldString(pLines, kind.pszGoodsField);
            if (tested.contains(strGoodsPage)) continue;
            if (!MayPayGoodsPage(frame, kind, strPartner, strGoodsPage,
                                 GetFieldString(pLines, "MateCode"), GetFieldString(pLines, "Lot")))
                return 0;
            tested.insert(strGoodsPage);
        }
    }

    double dBalance = 0;
    double dPreBalance = 0;
    if (!ReadPartnerBalances(frame, kind.partner, strPartner, dBalance, dPreBalance)) return 0;
    if (bAdvance)
    {
        // An uncheck may not take back money that later pages have spent:
        // the advance would go below zero while they stay paid.
        if (d == -1 && Rounded2(dPreBalance - dAmount) < 0)
        {
            const CString strUser = LastPageUsingAdvance(frame, kind, strPartner);
            CString strText;
            strText.Format(TranslateText(kind.pszAdvanceUsedText), strPageCode.GetString(),
                           strUser.GetString(), strUser.GetString());
            return frame.Refuse(strText);
        }
        dPreBalance += d * dAmount;
    }
    else
    {
        // The page's stored CurBal may have been spent by another page in
        // the meantime: what it takes from the advance must still be there.
        // A page that takes nothing from it is not held back by an advance
        // that has gone below zero.
        const double dUsed = dTotal - dAmount;
        if (d == 1 && Rounded2(dUsed) > 0 && Rounded2(dUsed) > Rounded2(dPreBalance))
        {
            CString strText;
            strText.Format(TranslateText("Page %s uses %.2f of the advance, but only %.2f is "
                                         "left: another page has used it since."),
                           strPageCode.GetString(), Rounded2(dUsed), Rounded2(dPreBalance));
            return frame.Refuse(strText);
        }
        dBalance -= d * dTotal;
        dPreBalance -= d * dUsed;
    }
    // The lines are allocated first: a line that pays no goods line, or
    // pays one above its amount, refuses before anything is written.
    if (bAdvance && bHasLines)
        return frame.RefusePrefixed(FormatWith(TranslateText(kind.pszAdvanceDtlText), strPageCode));
    if (!bAdvance)
    {
        if (!bHasLines)
            return frame.RefusePrefixed(FormatWith(PostingText(IDS_PAGE_NO_LINES), strPageCode));
        for (pLines->MoveFirst(); !pLines->IsEOF(); pLines->MoveNext())
            if (!AddPayed(frame, kind.side, GetFieldString(pLines, kind.pszGoodsField),
                          GetFieldString(pLines, "MateCode"), GetFieldString(pLines, "Lot"),
                          d * GetFieldDouble(pLines, "Amount")))
                return 0;
    }
    if (!PostPartnerMoneyRow(frame, kind.partner, strPartner, strDate, dBalance, dPreBalance,
                             dTotal, bAdvance, kind.pszKindWord))
        return 0;
    return frame.Mark() ? 1 : 0;
}
} // namespace

int CheckGathering(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    return RunMoneyPageCheck(kGathering, lpszTable, strPageCode, nDirection);
}

int CheckPayment(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    return RunMoneyPageCheck(kPayment, lpszTable, strPageCode, nDirection);
}
