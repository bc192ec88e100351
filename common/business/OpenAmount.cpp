// Which stock pages a partner owes on, and the open-amount rule.
#include "common/business/OpenAmount.h"

#include "common/SqlText.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"

#include <cmath>

namespace
{
struct COwedKind
{
    MoneySide side;
    const char* pszTypeCode;
    // 1 or -1, never 0: TypeCodeList reads 0 as "both signs" and OwedSign returns it for "not in
    // the table".
    int nSign;
};

// Deliveries (2), quick sales (4096), OEM deliveries (10), sale returns
// (32); purchase receipts (1), quick purchases (8192), outsourced goods
// received (65536), purchase returns (64).
constexpr COwedKind kOwedKinds[] = {
    {MoneySide::Receivable, "2", 1},     {MoneySide::Receivable, "4096", 1},
    {MoneySide::Receivable, "10", 1},    {MoneySide::Receivable, "32", -1},
    {MoneySide::Payable, "1", 1},        {MoneySide::Payable, "8192", 1},
    {MoneySide::Payable, "65536", 1},    {MoneySide::Payable, "64", -1},
};

// "'2','4096',..." of the side's kinds with the sign, or of all when nSign
// is 0.
CString TypeCodeList(MoneySide side, int nSign)
{
    CString strList;
    // Payable with 0 gives '1','8192','65536','64'; Receivable with -1 gives '32'. A side left
    // without a matching kind would give an empty text and so a broken IN () in the callers' SQL.
    for (const COwedKind& kind : kOwedKinds)
    {
        if (kind.side != side || (nSign != 0 && kind.nSign != nSign)) continue;
        if (!strList.IsEmpty()) strList += ",";
        strList += "'" + CString(kind.pszTypeCode) + "'";
    }
    return strList;
}
} // namespace

int OwedSign(MoneySide side, const CString& strTypeCode)
{
    // Blanks around the code are dropped, so "2 " still matches "2".
    const CString strCode = CString(strTypeCode).Trim();
    for (const COwedKind& kind : kOwedKinds)
        if (kind.side == side && strCode == kind.pszTypeCode) return kind.nSign;
    // The side matters as well as the code: "64" is -1 for Payable but 0 for Receivable.
    return 0;
}

CString OwedPagesCondition(MoneySide side)
{
    // NULL needs its own test, because IsCashPay=0 is not true for a NULL and such pages would
    // drop out.
    return "InOut.TypeCode IN (" + TypeCodeList(side, 0) +
           ") AND (InOut.IsCashPay IS NULL OR InOut.IsCashPay=0)";
}

CString LineOpenAmountSql()
{
    // 10 pieces at 2.5 with 20 paid and 5 returned leave 25-20+5=10 open.
    return "(InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed+InOutDtl.PayReturned)";
}

CString ReturnSignSql()
{
    // The expression is not told the side, so it lists the returns of both, '32' and '64'.
    return "CASE WHEN InOut.TypeCode IN (" + TypeCodeList(MoneySide::Receivable, -1) + "," +
           TypeCodeList(MoneySide::Payable, -1) + ") THEN -1 ELSE 1 END";
}

CString SignedLineOpenAmountSql()
{
    return "(" + ReturnSignSql() + "*" + LineOpenAmountSql() + ")";
}

CString OpenAmountCondition(const CString& strAmountSql)
{
    CString strCondition;
    // The comparison must stay the same as in IsOpenAmount, including the equal sign: 0.005 is
    // open, 0.004 is paid.
    strCondition.Format("(%s)>=%g", strAmountSql.GetString(), kHalfCent);
    return strCondition;
}

bool IsOpenAmount(double dAmount)
{
    return dAmount >= kHalfCent;
}

double CentAmount(double dAmount)
{
    // Rounding the magnitude and restoring the sign afterwards makes a return mirror its delivery:
    // -1.236 becomes -1.24 just as 1.236 becomes 1.24.
    double dMagnitude = std::fabs(dAmount);
    RoundValue(dMagnitude, 2, 1);
    return dAmount < 0 ? -dMagnitude : dMagnitude;
}

double LineAmount(double dQty, double dPrice)
{
    return CentAmount(dQty * dPrice);
}

int FindPayingMoneyPage(const CString& strGoodsPage, CString& strMoneyPage)
{
    // Emptied first, so that no code from an earlier call survives a result of 0 or -1.
    strMoneyPage.Empty();
    const CString strCode = SqlQuote(strGoodsPage);
    CString strSql;
    // The UNION looks at receipts and payments together, so the caller need not know the side.
    // ORDER BY fixes which page is named when several pay the goods page: the first by code.
    strSql.Format("SELECT Gathering.Code AS MoneyCode FROM GatheringDtl INNER JOIN Gathering ON "
                  "GatheringDtl.GatheringCode=Gathering.Code WHERE GatheringDtl.SaleOutCode=%s "
                  "AND Gathering.Checked=1 UNION SELECT Payment.Code AS MoneyCode FROM PaymentDtl "
                  "INNER JOIN Payment ON PaymentDtl.PaymentCode=Payment.Code WHERE "
                  "PaymentDtl.PurcInCode=%s AND Payment.Checked=1 ORDER BY MoneyCode",
                  strCode.GetString(), strCode.GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    // A failed query is kept apart from "none found"; a caller must not take -1 as leave to go on.
    if (!pSet) return -1;
    const int nFound = pSet->IsEOF() ? 0 : 1;
    if (nFound) strMoneyPage = GetFieldString(pSet, "MoneyCode");
    CloseSet(pSet);
    return nFound;
}
