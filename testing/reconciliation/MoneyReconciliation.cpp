// The money half of the account's reconciliation.
//
// For every customer (Cust, RevAccTrans, receipts) and supplier (Supp,
// PayAccTrans, payments):
//   - the journal: in ID order every row's Balance follows from the one
//     before by the row's amount (InportQty raises, OutportQty lowers; an
//     OEM delivery raises by its OutportQty; an opening row sets the
//     balance), and the partner's Balance is the last row's;
//   - the pages: Balance is what the checked opening pages changed it by
//     (Balance - BalanceBefore of each line), plus the amounts of the
//     checked stock pages that book to the partner (returns negative),
//     less the line totals of the checked money pages;
//   - what was paid: the Payed of the lines of each goods page, material
//     and lot is what the checked money pages' lines put there (set off on
//     returns), no line is paid above its amount or below zero, and every
//     money line has a goods line to pay;
//   - the money pages: a checked page's lines sum to its amount plus the
//     advance it spends; an advance page has no lines.
// Amounts are compared to the cent.
#include "common/business/OpenAmount.h"
#include "platform/data/Recordset.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

namespace
{
struct CMoneySideNames
{
    MoneySide side;
    const char* pszPartnerWord; // "customer", "supplier"
    const char* pszPartnerTable;
    const char* pszJournal;
    const char* pszJournalPartner;
    const char* pszInOutPartner;
    const char* pszMoneyTable;
    const char* pszMoneyDtl;
    const char* pszMoneyLink;
    const char* pszMoneyGoods;
    const char* pszMoneyPartner;
    const char* pszAdvance;
    const char* pszOpeningTable;
    const char* pszOpeningDtl;
    const char* pszOpeningLink;
};

const CMoneySideNames kSides[] = {
    {MoneySide::Receivable, "customer", "Cust", "RevAccTrans", "CustCode", "CustCode",
     "Gathering", "GatheringDtl", "GatheringCode", "SaleOutCode", "CustCode", "IsPreRev", "RevInit",
     "RevInitDtl", "RevInitCode"},
    {MoneySide::Payable, "supplier", "Supp", "PayAccTrans", "SuppCode", "SuppCode", "Payment",
     "PaymentDtl", "PaymentCode", "PurcInCode", "SuppCode", "IsPrePay", "PayInit", "PayInitDtl",
     "PayInitCode"},
};

// The OEM delivery books its amount in OutportQty and raises the balance.
const char* const kOemDeliveryType = "10";

bool Differ(double dA, double dB)
{
    return std::fabs(dA - dB) >= kHalfCent;
}

double Num(Recordset& rs, const char* pszField)
{
    const _variant_t& v = rs.GetCollect(pszField);
    return v.IsNullOrEmpty() ? 0 : static_cast<double>(v);
}

std::string Str(Recordset& rs, const char* pszField)
{
    const _variant_t& v = rs.GetCollect(pszField);
    return v.IsNullOrEmpty() ? std::string() : static_cast<CString>(v).str();
}

bool Flag(Recordset& rs, const char* pszField)
{
    const _variant_t& v = rs.GetCollect(pszField);
    return !v.IsNullOrEmpty() && static_cast<long>(v) != 0;
}

// Codes compare without regard to case, as the account compares them.
std::string Key(std::string str)
{
    for (char& ch : str)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return str;
}

std::string Money(double d)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f", std::fabs(d) < kHalfCent ? 0.0 : d);
    return sz;
}

struct CPartner
{
    std::string strCode;
    double dBalance = 0;
    double dJournal = 0; // the balance the journal ends with
    double dPages = 0;   // the balance the pages make
};

using CPartners = std::map<std::string, CPartner>;

void ReadPartners(const ConnectionPtr& pConnection, const CMoneySideNames& s, CPartners& partners)
{
    Recordset rs;
    rs.Open(CString("SELECT Code, Balance FROM ") + s.pszPartnerTable, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CPartner& partner = partners[Key(Str(rs, "Code"))];
        partner.strCode = Str(rs, "Code");
        partner.dBalance = Num(rs, "Balance");
    }
}

// Walks the journal; a row that does not follow is reported and the walk
// goes on from the balance it carries.
void WalkJournal(const ConnectionPtr& pConnection, const CMoneySideNames& s, CPartners& partners,
                 std::vector<std::string>& problems)
{
    CString strSql;
    strSql.Format("SELECT %s.ID, %s.%s AS Partner, %s.PageCode, %s.InportQty, %s.OutportQty, "
                  "%s.Balance, InOut.TypeCode, %s.Code AS OpeningCode FROM (%s LEFT JOIN InOut ON "
                  "%s.PageCode=InOut.Code) LEFT JOIN %s ON %s.PageCode=%s.Code ORDER BY %s.ID",
                  s.pszJournal, s.pszJournal, s.pszJournalPartner, s.pszJournal, s.pszJournal,
                  s.pszJournal, s.pszJournal, s.pszOpeningTable, s.pszJournal, s.pszJournal,
                  s.pszOpeningTable, s.pszJournal, s.pszOpeningTable, s.pszJournal);
    Recordset rs;
    rs.Open(strSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        auto it = partners.find(Key(Str(rs, "Partner")));
        if (it == partners.end()) continue; // no partner row: posting books it nowhere
        CPartner& partner = it->second;
        const double dRowBalance = Num(rs, "Balance");
        const double dIn = Num(rs, "InportQty");
        const double dOut = Num(rs, "OutportQty");
        const bool bOpening = !Str(rs, "OpeningCode").empty() && dIn == 0 && dOut == 0;
        if (!bOpening)
        {
            const double dMove = Str(rs, "TypeCode") == kOemDeliveryType ? dOut : dIn - dOut;
            const double dExpected = partner.dJournal + dMove;
            if (Differ(dExpected, dRowBalance))
                problems.push_back(std::string(s.pszPartnerWord) + " " + partner.strCode + ": " +
                                   s.pszJournal + " row " + Str(rs, "ID") + " of page " +
                                   Str(rs, "PageCode") + " carries balance " +
                                   Money(dRowBalance) + ", its amount makes " + Money(dExpected));
        }
        partner.dJournal = dRowBalance;
    }
}

void AddPages(const ConnectionPtr& pConnection, const CMoneySideNames& s, CPartners& partners,
              std::vector<std::string>& problems)
{
    CString strSql;
    // What the checked opening pages changed.
    strSql.Format("SELECT %s.%s AS Partner, %s.Balance, %s.BalanceBefore FROM %s INNER JOIN %s ON "
                  "%s.%s=%s.Code WHERE %s.Checked=1",
                  s.pszOpeningDtl, s.pszJournalPartner, s.pszOpeningDtl, s.pszOpeningDtl,
                  s.pszOpeningDtl, s.pszOpeningTable, s.pszOpeningDtl, s.pszOpeningLink,
                  s.pszOpeningTable, s.pszOpeningTable);
    {
        Recordset rs;
        rs.Open(strSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            auto it = partners.find(Key(Str(rs, "Partner")));
            if (it != partners.end()) it->second.dPages += Num(rs, "Balance") - Num(rs, "BalanceBefore");
        }
    }
    // The checked stock pages that book to the partner.
    strSql.Format("SELECT InOut.%s AS Partner, InOut.TypeCode, InOutDtl.Qty, InOutDtl.Price FROM "
                  "InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                  "InOut.Checked=1 AND %s",
                  s.pszInOutPartner, OwedPagesCondition(s.side).GetString());
    {
        Recordset rs;
        rs.Open(strSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            auto it = partners.find(Key(Str(rs, "Partner")));
            if (it == partners.end()) continue;
            it->second.dPages += OwedSign(s.side, Str(rs, "TypeCode").c_str()) * Num(rs, "Qty") *
                                 Num(rs, "Price");
        }
    }
    // The checked money pages, which must also agree with their lines.
    strSql.Format("SELECT %s.Code, %s.%s AS Partner, %s.Amount, %s.CurBal, %s.IsUseCurBal, %s.%s "
                  "AS Advance, (SELECT Sum(Amount) FROM %s WHERE %s.%s=%s.Code) AS LineTotal, "
                  "(SELECT Count(*) FROM %s WHERE %s.%s=%s.Code) AS LineCount FROM %s WHERE "
                  "%s.Checked=1",
                  s.pszMoneyTable, s.pszMoneyTable, s.pszMoneyPartner, s.pszMoneyTable,
                  s.pszMoneyTable, s.pszMoneyTable, s.pszMoneyTable, s.pszAdvance, s.pszMoneyDtl,
                  s.pszMoneyDtl, s.pszMoneyLink, s.pszMoneyTable, s.pszMoneyDtl, s.pszMoneyDtl,
                  s.pszMoneyLink, s.pszMoneyTable, s.pszMoneyTable, s.pszMoneyTable);
    Recordset rs;
    rs.Open(strSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const std::string strPage = std::string(s.pszMoneyTable) + " " + Str(rs, "Code");
        if (Flag(rs, "Advance"))
        {
            if (Num(rs, "LineCount") != 0)
                problems.push_back(strPage + ": an advance page has " + Str(rs, "LineCount") +
                                   " lines");
            continue;
        }
        const double dLines = CentAmount(Num(rs, "LineTotal"));
        const double dPay =
            CentAmount(Num(rs, "Amount") + (Flag(rs, "IsUseCurBal") ? Num(rs, "CurBal") : 0));
        if (Differ(dLines, dPay))
            problems.push_back(strPage + ": its lines sum to " + Money(dLines) +
                               ", its amount and the advance spent to " + Money(dPay));
        auto it = partners.find(Key(Str(rs, "Partner")));
        if (it != partners.end()) it->second.dPages -= dLines;
    }
}

// (goods page, material, lot) as the money lines name a goods line.
using CLineKey = std::tuple<std::string, std::string, std::string>;

struct CPaidGroup
{
    std::string strName; // "page/material/lot" as first seen
    double dPayed = 0;   // Payed of the goods lines
    double dPaid = 0;    // what the checked money lines put there
    bool bHasLine = false;
};

void CheckPaid(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    std::map<CLineKey, CPaidGroup> groups;
    std::map<std::string, std::string> pageTypes; // goods page -> TypeCode
    {
        Recordset rs;
        rs.Open("SELECT InOutDtl.ID, InOutDtl.InOutCode, InOutDtl.MateCode, InOutDtl.Lot, "
                "InOutDtl.Qty, InOutDtl.Price, InOutDtl.Payed, InOut.TypeCode FROM InOutDtl LEFT "
                "JOIN InOut ON InOutDtl.InOutCode=InOut.Code ORDER BY InOutDtl.ID",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strName =
                Str(rs, "InOutCode") + "/" + Str(rs, "MateCode") + "/" + Str(rs, "Lot");
            const double dAmount = Num(rs, "Qty") * Num(rs, "Price");
            const double dPayed = Num(rs, "Payed");
            if (dPayed - std::max(dAmount, 0.0) >= kHalfCent)
                problems.push_back("line " + Str(rs, "ID") + " (" + strName + ") is paid " +
                                   Money(dPayed) + ", above its amount " + Money(dAmount));
            else if (dPayed <= -kHalfCent)
                problems.push_back("line " + Str(rs, "ID") + " (" + strName + ") is paid " +
                                   Money(dPayed) + ", below zero");
            CPaidGroup& group = groups[CLineKey(Key(Str(rs, "InOutCode")), Key(Str(rs, "MateCode")),
                                                Key(Str(rs, "Lot")))];
            if (group.strName.empty()) group.strName = strName;
            group.dPayed += dPayed;
            group.bHasLine = true;
            pageTypes[Key(Str(rs, "InOutCode"))] = Str(rs, "TypeCode");
        }
    }
    for (const CMoneySideNames& s : kSides)
    {
        CString strSql;
        strSql.Format("SELECT %s.%s AS Goods, %s.MateCode, %s.Lot, %s.Amount FROM %s INNER JOIN %s "
                      "ON %s.%s=%s.Code WHERE %s.Checked=1",
                      s.pszMoneyDtl, s.pszMoneyGoods, s.pszMoneyDtl, s.pszMoneyDtl, s.pszMoneyDtl,
                      s.pszMoneyDtl, s.pszMoneyTable, s.pszMoneyDtl, s.pszMoneyLink,
                      s.pszMoneyTable, s.pszMoneyTable);
        Recordset rs;
        rs.Open(strSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strGoods = Key(Str(rs, "Goods"));
            CPaidGroup& group =
                groups[CLineKey(strGoods, Key(Str(rs, "MateCode")), Key(Str(rs, "Lot")))];
            if (group.strName.empty())
                group.strName = Str(rs, "Goods") + "/" + Str(rs, "MateCode") + "/" + Str(rs, "Lot");
            // Money set off against a return settles it: the line's Payed
            // grows by what the money line takes off.
            const auto itType = pageTypes.find(strGoods);
            const int nSign = itType != pageTypes.end() &&
                                      OwedSign(s.side, itType->second.c_str()) < 0
                                  ? -1
                                  : 1;
            group.dPaid += nSign * Num(rs, "Amount");
        }
    }
    for (const auto& [key, group] : groups)
    {
        if (!group.bHasLine)
        {
            if (Differ(group.dPaid, 0))
                problems.push_back("checked money lines pay " + Money(group.dPaid) + " on " +
                                   group.strName + ", which is no goods line");
            continue;
        }
        if (Differ(group.dPayed, group.dPaid))
            problems.push_back("goods lines " + group.strName + " are paid " +
                               Money(group.dPayed) + ", the checked money lines pay " +
                               Money(group.dPaid));
    }
}
} // namespace

std::vector<std::string> MoneyReconciliationProblems(const ConnectionPtr& pConnection)
{
    std::vector<std::string> problems;
    for (const CMoneySideNames& s : kSides)
    {
        CPartners partners;
        ReadPartners(pConnection, s, partners);
        WalkJournal(pConnection, s, partners, problems);
        AddPages(pConnection, s, partners, problems);
        for (const auto& [key, partner] : partners)
        {
            const std::string strWho = std::string(s.pszPartnerWord) + " " + partner.strCode;
            if (Differ(partner.dBalance, partner.dJournal))
                problems.push_back(strWho + ": balance " + Money(partner.dBalance) + ", its " +
                                   s.pszJournal + " ends at " + Money(partner.dJournal));
            if (Differ(partner.dBalance, partner.dPages))
                problems.push_back(strWho + ": balance " + Money(partner.dBalance) +
                                   ", its checked opening, stock and money pages make " +
                                   Money(partner.dPages));
        }
    }
    CheckPaid(pConnection, problems);
    return problems;
}
