// Customer receipts and supplier payments: one routine, two sets of names.
#include "posting/GatheringCheck.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/StockPageSupport.h"

namespace
{
struct CMoneyPageKind
{
    const char* pszDateField;
    const char* pszPartnerField;
    PartnerKind partner;
    const char* pszAdvanceField;
    const char* pszDtlTable;
    const char* pszDtlPageField; // the detail's own page column
    const char* pszGoodsField;   // the goods page the detail pays
    const char* pszKindWord;
    const char* pszMismatchText;
    const char* pszAdvanceDtlText;
};

const CMoneyPageKind kGathering{
    "GatheringDate",
    "CustCode",
    PartnerKind::Customer,
    "IsPreRev",
    "GatheringDtl",
    "GatheringCode",
    "SaleOutCode",
    "Gathering",
    "Sum of detail item's amount is not equal to Gathering %s pay amount.",
    "Prerev Gathering Detail must be empty!(No:%s)",
};

const CMoneyPageKind kPayment{
    "PaymentDate",
    "SuppCode",
    PartnerKind::Supplier,
    "IsPrePay",
    "PaymentDtl",
    "PaymentCode",
    "PurcInCode",
    "Payment",
    "Sum of detail item's amount is not equal to Payment %s pay amount.",
    "Prepay Payment Detail must be empty!(No:%s)",
};

double Rounded2(double dValue)
{
    RoundValue(dValue, 2, 1);
    return dValue;
}

// Adds the amount to Payed of the goods line it pays. Several lines of the
// goods page with the same material and lot get it once: the one with the
// lowest ID, so the uncheck takes it back from the same line. A goods line
// that does not exist takes nothing. Returns false after a failure (shown).
bool AddPayed(const CString& strGoodsPage, const CString& strMate, const CString& strLot,
              double dAmount)
{
    CString strSql;
    strSql.Format("Select Min(ID) As FirstID From InOutDtl Where InOutCode=%s AND MateCode=%s AND "
                  "Lot=%s ",
                  SqlQuote(strGoodsPage).GetString(), SqlQuote(strMate).GetString(),
                  SqlQuote(strLot).GetString());
    CScopedSet first(OpenSet(strSql));
    if (!first) return false;
    const CString strID = GetFieldString(first.Get(), "FirstID");
    if (strID.IsEmpty()) return true;
    strSql.Format("Update InOutDtl Set Payed=Payed+%f Where ID=%d ", dAmount,
                  GetFieldInt(first.Get(), "FirstID"));
    return ExecuteSQL(strSql) != FALSE;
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
            CString strText;
            strText.Format("%s PayAmount:%f DtlTotal:%f",
                           FormatWith(TranslateText(kind.pszMismatchText), strPageCode).GetString(),
                           dPayRounded, dTotal);
            return frame.Refuse(strText);
        }
    }

    double dBalance = 0;
    double dPreBalance = 0;
    if (!ReadPartnerBalances(kind.partner, strPartner, dBalance, dPreBalance)) return 0;
    if (bAdvance)
    {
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
            strText.Format(TranslateText("Page(%s) uses %f of the advance, but only %f is left!"),
                           strPageCode.GetString(), Rounded2(dUsed), Rounded2(dPreBalance));
            return frame.Refuse(strText);
        }
        dBalance -= d * dTotal;
        dPreBalance -= d * dUsed;
    }
    if (!PostPartnerMoneyRow(frame, kind.partner, strPartner, strDate, dBalance, dPreBalance,
                             dTotal, bAdvance, kind.pszKindWord))
        return 0;

    strSql.Format("Select * from %s Where %s=%s ", kind.pszDtlTable, kind.pszDtlPageField,
                  SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.Open(strSql);
    if (!pLines) return 0;
    const bool bHasLines = !pLines->IsEOF() && !pLines->IsBOF();
    if (bAdvance && bHasLines)
        return frame.RefusePrefixed(FormatWith(TranslateText(kind.pszAdvanceDtlText), strPageCode));
    if (!bAdvance)
    {
        if (!bHasLines)
            return frame.RefusePrefixed(FormatWith(PostingText(IDS_PAGE_NO_LINES), strPageCode));
        for (; !pLines->IsEOF(); pLines->MoveNext())
            if (!AddPayed(GetFieldString(pLines, kind.pszGoodsField),
                          GetFieldString(pLines, "MateCode"), GetFieldString(pLines, "Lot"),
                          d * GetFieldDouble(pLines, "Amount")))
                return 0;
    }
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
