// Opening balances of payables and receivables.
#include "posting/OpeningBalanceCheck.h"

#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"

namespace
{
struct COpeningSpec
{
    PartnerKind kind;
    const char* pszLineTable;    // PayInitDtl, RevInitDtl
    const char* pszPageColumn;   // PayInitCode, RevInitCode
    const char* pszPartnerField; // SuppCode, CustCode
    const char* pszPartnerTable; // Supp, Cust
    const char* pszKindWord;     // "Pay Initial", "Rev Initial"
};

int RunOpeningCheck(const COpeningSpec& spec, LPCTSTR lpszTable, const CString& strPageCode,
                    int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    // The page writes its journal rows on its date, so that date must lie in
    // the open period like every other page's: a month that was ended keeps
    // the balances its statements were printed with.
    if (!frame.RequireHeader("InitDate", PostingText(IDS_PAGE_NO_DATE)) ||
        !frame.InPeriod("InitDate"))
        return 0;
    const CString strDate = frame.HeaderString("InitDate");

    CString strSql;
    strSql.Format("Select * from %s Where %s=%s ", spec.pszLineTable, spec.pszPageColumn,
                  SqlQuote(strPageCode));
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return 0;

    const CString strNotes = PartnerNotes(nDirection, spec.pszKindWord);
    int nResult = 1;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strPartner = GetFieldString(pLines, spec.pszPartnerField);
        const double dOpening = GetFieldDouble(pLines, "Balance");
        double dBefore = GetFieldDouble(pLines, "BalanceBefore");

        // The balance replaced is read under the partner's lock, so a
        // posting of another station is not lost from it.
        if (!LockPartner(spec.kind, strPartner)) return frame.FailAlone();
        strSql.Format("Select * from %s Where Code=%s ", spec.pszPartnerTable,
                      SqlQuote(strPartner));
        CScopedSet partner(OpenSet(strSql));
        if (!partner) return frame.FailAlone();
        // A partner without a row has no balance to open.
        if (partner.Get()->IsEOF() || partner.Get()->IsBOF())
            return RefuseMissingPartner(frame, spec.kind, strPartner);
        const double dCurrent = GetFieldDouble(partner.Get(), "Balance");
        // The check adds the opening amount to what the partner already
        // owes and keeps the balance it found; the uncheck takes off what
        // the check posted, so whatever was posted since stays.
        double dMoved = dOpening;
        if (nDirection == 1)
            dBefore = dCurrent;
        else if (!PostedOpeningAmount(spec.kind, strPageCode, strPartner, dOpening, dBefore,
                                      dMoved))
            return frame.FailAlone();
        const double dAmount = nDirection == 1 ? dOpening : -dMoved;
        const double dNew = dCurrent + dAmount;
        if (!SetPartnerOpeningBalance(spec.kind, strPartner, dNew)) return 0;

        strSql.Format("Update %s Set BalanceBefore=%f Where %s=%s And %s=%s ", spec.pszLineTable,
                      dBefore, spec.pszPageColumn, SqlQuote(strPageCode), spec.pszPartnerField,
                      SqlQuote(strPartner));
        if (!ExecuteSQL(strSql)) return 0;

        if (!InsertPartnerOpeningRow(spec.kind, strPartner, strDate, strPageCode, strNotes, dAmount,
                                     dNew))
        {
            frame.FailAlone();
            nResult = 0;
        }
    }
    if (nResult == 1 && !frame.Mark()) nResult = 0;
    return nResult;
}
} // namespace

int CheckPayInit(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    static const COpeningSpec spec{
        PartnerKind::Supplier, "PayInitDtl", "PayInitCode", "SuppCode", "Supp", "Pay Initial"};
    return RunOpeningCheck(spec, lpszTable, strPageCode, nDirection);
}

int CheckRevInit(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    static const COpeningSpec spec{
        PartnerKind::Customer, "RevInitDtl", "RevInitCode", "CustCode", "Cust", "Rev Initial"};
    return RunOpeningCheck(spec, lpszTable, strPageCode, nDirection);
}
