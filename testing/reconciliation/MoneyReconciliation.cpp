// The money half of the account's reconciliation.
//
// For every customer (Cust, RevAccTrans, receipts) and supplier (Supp,
// PayAccTrans, payments):
//   - the journal: in ID order every row's Balance follows from the one
//     before by the row's amount (InportQty raises, OutportQty lowers; an
//     OEM delivery raises by its OutportQty; an opening row carries the
//     amount it added like any other), every amount is a whole number of
//     cents, and the partner's Balance is the last row's; a row of a
//     partner that has no row is a disagreement;
//   - the statement: for ranges that start, end or lie on each day the
//     partner's journal has rows, the statement's balance brought forward
//     is what the rows dated before the range moved, its closing balance
//     that plus what the range's rows moved (each row's move is its
//     Balance less the one before it in ID order, which the walk above
//     ties to its amount), and its in and out totals the range's amounts,
//     whatever order the rows were posted in;
//   - the pages: Balance is what the checked opening pages added (each
//     line's opening amount), plus the amounts of the
//     checked stock pages that book to the partner (each line's Qty x
//     Price to the cent, returns negative), less the line totals of the
//     checked money pages; a checked page of a partner that has no row, or
//     that names no partner, is a disagreement;
//   - the orders: a checked sale, sale return, purchase or purchase return
//     order names its partner;
//   - the advance: PreBalance is the checked advance pages' amounts less
//     what the checked money pages took from it (their line total less
//     their amount), and never below zero;
//   - what was paid: the Payed (less PayReturned) of the lines of each
//     goods page, material and lot equals what the checked money pages'
//     lines put there (set off on returns), no line is paid above its
//     amount or below zero, no line of
//     a page that is not checked is paid, and every checked money line pays
//     a line of a checked goods page of its own partner, of a kind that owes
//     that side and not paid in cash;
//   - the money pages: a checked page's lines sum to its amount plus the
//     advance it spends; an advance page has no lines;
//   - each page's rows: per page and partner, the journal rows of a page
//     (its checks' and its unchecks') move the balance by exactly what the
//     page books to the partner now: a checked page what the pages count
//     above (its lines' amounts, its money lines' total, its opening
//     amounts), a page that is not checked, or a partner the page does not
//     book to, nothing. A line written under a checked page, or an uncheck
//     that took back another amount than its check posted, shows here with
//     the page and the partner.
// Amounts are compared to the cent.
#include "common/business/OpenAmount.h"
#include "common/business/Statement.h"
#include "platform/data/Recordset.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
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
    const char* pszJournalDate;
    const char* pszStatementList;
};

const CMoneySideNames kSides[] = {
    {MoneySide::Receivable, "customer", "Cust", "RevAccTrans", "CustCode", "CustCode", "Gathering",
     "GatheringDtl", "GatheringCode", "SaleOutCode", "CustCode", "IsPreRev", "RevInit",
     "RevInitDtl", "RevInitCode", "RevDate", "RevAccList"},
    {MoneySide::Payable, "supplier", "Supp", "PayAccTrans", "SuppCode", "SuppCode", "Payment",
     "PaymentDtl", "PaymentCode", "PurcInCode", "SuppCode", "IsPrePay", "PayInit", "PayInitDtl",
     "PayInitCode", "PayDate", "PayAccList"},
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

// An amount with the six decimals the account keeps.
std::string Amount6(double d)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.6f", d);
    return sz;
}

// One journal row as the statement counts it: its day (midnight), what it
// moved the stored balance by (from the row written before it) and its two
// amounts.
struct CJournalMove
{
    double dDay = 0;
    bool bDated = false;
    double dMove = 0;
    double dIn = 0;
    double dOut = 0;
};

struct CPartner
{
    std::string strCode;
    std::vector<CJournalMove> moves; // in ID order
    double dBalance = 0;
    double dPreBalance = 0;
    double dJournal = 0; // the balance the journal ends with
    double dPages = 0;   // the balance the pages make
    double dAdvance = 0; // the advance the money pages make
};

using CPartners = std::map<std::string, CPartner>;

// What one page's journal rows moved and what the page books now, per
// partner (keyed as Key keys codes). Codes are looked up in every table whose
// pages write the journal; a code two tables share counts as one page.
struct CPageRows
{
    std::string strName; // "stock page SO1 (kind 2)", "Gathering G1", ...
    bool bExists = false;
    bool bChecked = false;
    bool bOpening = false;
    std::map<std::string, std::string> partnerNames; // as first spelled
    std::map<std::string, double> moved;             // by the page's journal rows
    std::map<std::string, double> owed;              // by the page as it stands
    std::set<std::string> amountless; // partners with a row that carries no amount
};

using CPagesRows = std::map<std::string, CPageRows>;

CPageRows& PageRows(CPagesRows& pages, const std::string& strCode)
{
    return pages[Key(strCode)];
}

void NotePartner(CPageRows& page, const std::string& strPartner)
{
    page.partnerNames.emplace(Key(strPartner), strPartner);
}

void ReadPartners(const ConnectionPtr& pConnection, const CMoneySideNames& s, CPartners& partners)
{
    Recordset rs;
    rs.Open(CString("SELECT Code, Balance, PreBalance FROM ") + s.pszPartnerTable, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CPartner& partner = partners[Key(Str(rs, "Code"))];
        partner.strCode = Str(rs, "Code");
        partner.dBalance = Num(rs, "Balance");
        partner.dPreBalance = Num(rs, "PreBalance");
    }
}

// Whether the amount is a whole number of cents (to a millionth of a cent,
// what a float written with six decimals keeps).
bool WholeCents(double dAmount)
{
    return std::fabs(dAmount * 100 - std::round(dAmount * 100)) < 1e-4;
}

// The partner of the code, or nullptr after reporting (once per code and
// kind of row) that it has no row.
CPartner* FindPartner(CPartners& partners, const CMoneySideNames& s, const std::string& strCode,
                      const std::string& strWhere, std::set<std::string>& reported,
                      std::vector<std::string>& problems)
{
    auto it = partners.find(Key(strCode));
    if (it != partners.end()) return &it->second;
    // A checked page that books to nobody: no check may pass a page
    // without its partner.
    if (strCode.empty() && strWhere.rfind(s.pszJournal, 0) != 0)
    {
        if (reported.insert("\n" + strWhere).second)
            problems.push_back(strWhere + " is checked and names no " + s.pszPartnerWord);
        return nullptr;
    }
    if (reported.insert(Key(strCode) + "\n" + strWhere.substr(0, strWhere.find(' '))).second)
        problems.push_back(strWhere + " names " + s.pszPartnerWord + " " + strCode +
                           ", who has no " + s.pszPartnerTable + " row");
    return nullptr;
}

// The checked orders (sale and sale return orders, purchase and purchase
// return orders) that name no partner: the pages made from them would book
// to nobody.
void CheckOrderPartners(const ConnectionPtr& pConnection, const CMoneySideNames& s,
                        std::vector<std::string>& problems)
{
    const char* const pszTable = s.side == MoneySide::Receivable ? "Sale" : "Purc";
    CString strSql;
    strSql.Format("SELECT Code FROM %s WHERE TypeCode IN ('1','2') AND Checked IN (1,2) AND "
                  "(%s IS NULL OR %s='') ORDER BY Code",
                  pszTable, s.pszMoneyPartner, s.pszMoneyPartner);
    Recordset rs;
    rs.Open(strSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        problems.push_back(std::string(pszTable) + " " + Str(rs, "Code") +
                           " is checked and names no " + s.pszPartnerWord);
}

// Walks the journal; a row that does not follow is reported and the walk
// goes on from the balance it carries.
void WalkJournal(const ConnectionPtr& pConnection, const CMoneySideNames& s, CPartners& partners,
                 CPagesRows& pages, std::set<std::string>& reported,
                 std::vector<std::string>& problems)
{
    CString strSql;
    strSql.Format("SELECT %s.ID, %s.%s AS Partner, %s.%s AS RowDate, %s.PageCode, %s.InportQty, "
                  "%s.OutportQty, %s.Balance, InOut.TypeCode FROM %s LEFT JOIN InOut ON "
                  "%s.PageCode=InOut.Code ORDER BY %s.ID",
                  s.pszJournal, s.pszJournal, s.pszJournalPartner, s.pszJournal, s.pszJournalDate,
                  s.pszJournal, s.pszJournal, s.pszJournal, s.pszJournal, s.pszJournal,
                  s.pszJournal, s.pszJournal);
    Recordset rs;
    rs.Open(strSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const std::string strRow =
            std::string(s.pszJournal) + " row " + Str(rs, "ID") + " of page " + Str(rs, "PageCode");
        const double dIn = Num(rs, "InportQty");
        const double dOut = Num(rs, "OutportQty");
        const double dMove = Str(rs, "TypeCode") == kOemDeliveryType ? dOut : dIn - dOut;
        if (!Str(rs, "PageCode").empty())
        {
            CPageRows& page = PageRows(pages, Str(rs, "PageCode"));
            NotePartner(page, Str(rs, "Partner"));
            page.moved[Key(Str(rs, "Partner"))] += dMove;
            if (!Differ(dIn, 0) && !Differ(dOut, 0)) page.amountless.insert(Key(Str(rs, "Partner")));
        }
        CPartner* pPartner =
            FindPartner(partners, s, Str(rs, "Partner"), strRow, reported, problems);
        if (!pPartner) continue;
        CPartner& partner = *pPartner;
        const double dRowBalance = Num(rs, "Balance");
        if (!WholeCents(dIn) || !WholeCents(dOut))
            problems.push_back(std::string(s.pszPartnerWord) + " " + partner.strCode + ": " +
                               strRow + " moves " + Amount6(dIn - dOut) +
                               ", not a whole number of cents");
        const double dExpected = partner.dJournal + dMove;
        if (Differ(dExpected, dRowBalance))
            problems.push_back(std::string(s.pszPartnerWord) + " " + partner.strCode + ": " +
                               s.pszJournal + " row " + Str(rs, "ID") + " of page " +
                               Str(rs, "PageCode") + " carries balance " + Money(dRowBalance) +
                               ", its amount makes " + Money(dExpected));
        CJournalMove move;
        const _variant_t& date = rs.GetCollect("RowDate");
        move.bDated = !date.IsNullOrEmpty();
        if (move.bDated)
        {
            _variant_t day;
            day.ChangeType(VT_DATE, &date);
            move.dDay = std::floor(day.date);
        }
        // The statement counts what the row moved the stored balance by:
        // where a row does not follow (reported above) it still agrees.
        move.dMove = dRowBalance - partner.dJournal;
        move.dIn = dIn;
        move.dOut = dOut;
        partner.moves.push_back(move);
        partner.dJournal = dRowBalance;
    }
}

void AddPages(const ConnectionPtr& pConnection, const CMoneySideNames& s, CPartners& partners,
              CPagesRows& pages, std::set<std::string>& reported,
              std::vector<std::string>& problems)
{
    CString strSql;
    // What the checked opening pages changed.
    strSql.Format("SELECT %s.%s AS Partner, %s.%s AS Page, %s.Balance FROM %s "
                  "INNER JOIN %s ON %s.%s=%s.Code WHERE %s.Checked=1",
                  s.pszOpeningDtl, s.pszJournalPartner, s.pszOpeningDtl, s.pszOpeningLink,
                  s.pszOpeningDtl, s.pszOpeningDtl, s.pszOpeningTable, s.pszOpeningDtl,
                  s.pszOpeningLink, s.pszOpeningTable, s.pszOpeningTable);
    {
        Recordset rs;
        rs.Open(strSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CPageRows& page = PageRows(pages, Str(rs, "Page"));
            NotePartner(page, Str(rs, "Partner"));
            page.owed[Key(Str(rs, "Partner"))] += Num(rs, "Balance");
            if (CPartner* pPartner = FindPartner(
                    partners, s, Str(rs, "Partner"),
                    std::string(s.pszOpeningTable) + " " + Str(rs, "Page"), reported, problems))
                pPartner->dPages += Num(rs, "Balance");
        }
    }
    // The checked stock pages that book to the partner: each line's amount
    // to the cent, as the page's total counts it.
    strSql.Format("SELECT InOut.Code, InOut.%s AS Partner, InOut.TypeCode, InOutDtl.Qty, "
                  "InOutDtl.Price FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code "
                  "WHERE InOut.Checked=1 AND %s",
                  s.pszInOutPartner, OwedPagesCondition(s.side).GetString());
    {
        Recordset rs;
        rs.Open(strSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const double dAmount = OwedSign(s.side, Str(rs, "TypeCode").c_str()) *
                                   CentAmount(Num(rs, "Qty") * Num(rs, "Price"));
            CPageRows& page = PageRows(pages, Str(rs, "Code"));
            NotePartner(page, Str(rs, "Partner"));
            page.owed[Key(Str(rs, "Partner"))] += dAmount;
            if (CPartner* pPartner = FindPartner(partners, s, Str(rs, "Partner"),
                                                 "InOut " + Str(rs, "Code"), reported, problems))
                pPartner->dPages += dAmount;
        }
    }
    // The checked money pages, which must also agree with their lines; an
    // advance page builds the advance, any other takes from it what its
    // lines pay beyond its amount.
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
        CPartner* pPartner =
            FindPartner(partners, s, Str(rs, "Partner"), strPage, reported, problems);
        // An advance page writes no journal row; any other takes its lines'
        // total off the balance in one.
        CPageRows& page = PageRows(pages, Str(rs, "Code"));
        NotePartner(page, Str(rs, "Partner"));
        if (!Flag(rs, "Advance"))
            page.owed[Key(Str(rs, "Partner"))] -= CentAmount(Num(rs, "LineTotal"));
        if (Flag(rs, "Advance"))
        {
            if (Num(rs, "LineCount") != 0)
                problems.push_back(strPage + ": an advance page has " + Str(rs, "LineCount") +
                                   " lines");
            if (pPartner) pPartner->dAdvance += Num(rs, "Amount");
            continue;
        }
        const double dLines = CentAmount(Num(rs, "LineTotal"));
        const double dPay =
            CentAmount(Num(rs, "Amount") + (Flag(rs, "IsUseCurBal") ? Num(rs, "CurBal") : 0));
        if (Differ(dLines, dPay))
            problems.push_back(strPage + ": its lines sum to " + Money(dLines) +
                               ", its amount and the advance spent to " + Money(dPay));
        if (!pPartner) continue;
        pPartner->dPages -= dLines;
        pPartner->dAdvance -= dLines - Num(rs, "Amount");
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

// A goods page as the money lines see it.
struct CGoodsPage
{
    std::string strType;
    std::string strCust;
    std::string strSupp;
    bool bChecked = false;
    bool bCash = false;
};

void CheckPaid(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    std::map<CLineKey, CPaidGroup> groups;
    std::map<std::string, CGoodsPage> pages; // by goods page code
    {
        Recordset rs;
        rs.Open("SELECT Code, TypeCode, CustCode, SuppCode, Checked, IsCashPay FROM InOut",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            pages[Key(Str(rs, "Code"))] = {Str(rs, "TypeCode"), Str(rs, "CustCode"),
                                           Str(rs, "SuppCode"), Num(rs, "Checked") == 1,
                                           Flag(rs, "IsCashPay")};
    }
    {
        Recordset rs;
        rs.Open("SELECT InOutDtl.ID, InOutDtl.InOutCode, InOutDtl.MateCode, InOutDtl.Lot, "
                "InOutDtl.Qty, InOutDtl.Price, InOutDtl.Payed, InOutDtl.PayReturned FROM "
                "InOutDtl ORDER BY InOutDtl.ID",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strName =
                Str(rs, "InOutCode") + "/" + Str(rs, "MateCode") + "/" + Str(rs, "Lot");
            const double dAmount = Num(rs, "Qty") * Num(rs, "Price");
            // What the line counts as paid, as its open amount reads it:
            // Payed less what was paid back.
            const double dPayed = Num(rs, "Payed") - Num(rs, "PayReturned");
            if (dPayed - std::max(dAmount, 0.0) >= kHalfCent)
                problems.push_back("line " + Str(rs, "ID") + " (" + strName + ") is paid " +
                                   Money(dPayed) + ", above its amount " + Money(dAmount));
            else if (dPayed <= -kHalfCent)
                problems.push_back("line " + Str(rs, "ID") + " (" + strName + ") is paid " +
                                   Money(dPayed) + ", below zero");
            const auto itPage = pages.find(Key(Str(rs, "InOutCode")));
            if (Differ(dPayed, 0) && (itPage == pages.end() || !itPage->second.bChecked))
                problems.push_back("line " + Str(rs, "ID") + " (" + strName + ") is paid " +
                                   Money(dPayed) + ", but its page is not checked");
            CPaidGroup& group = groups[CLineKey(Key(Str(rs, "InOutCode")), Key(Str(rs, "MateCode")),
                                                Key(Str(rs, "Lot")))];
            if (group.strName.empty()) group.strName = strName;
            group.dPayed += dPayed;
            group.bHasLine = true;
        }
    }
    for (const CMoneySideNames& s : kSides)
    {
        CString strSql;
        strSql.Format("SELECT %s.Code AS Page, %s.%s AS Partner, %s.%s AS Goods, %s.MateCode, "
                      "%s.Lot, %s.Amount FROM %s INNER JOIN %s ON %s.%s=%s.Code WHERE "
                      "%s.Checked=1",
                      s.pszMoneyTable, s.pszMoneyTable, s.pszMoneyPartner, s.pszMoneyDtl,
                      s.pszMoneyGoods, s.pszMoneyDtl, s.pszMoneyDtl, s.pszMoneyDtl, s.pszMoneyDtl,
                      s.pszMoneyTable, s.pszMoneyDtl, s.pszMoneyLink, s.pszMoneyTable,
                      s.pszMoneyTable);
        Recordset rs;
        rs.Open(strSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strGoods = Key(Str(rs, "Goods"));
            const std::string strLine = std::string(s.pszMoneyTable) + " " + Str(rs, "Page") +
                                        " pays " + Str(rs, "Goods") + "/" + Str(rs, "MateCode") +
                                        "/" + Str(rs, "Lot");
            // The goods page it pays: checked, of the money page's partner,
            // of a kind that owes this side, not paid in cash.
            const auto itPage = pages.find(strGoods);
            if (itPage != pages.end())
            {
                const CGoodsPage& page = itPage->second;
                const std::string& strOwner =
                    s.side == MoneySide::Receivable ? page.strCust : page.strSupp;
                if (OwedSign(s.side, page.strType.c_str()) == 0 || page.bCash)
                    problems.push_back(strLine + ", a page that owes no " + s.pszPartnerWord);
                else if (Key(strOwner) != Key(Str(rs, "Partner")))
                    problems.push_back(strLine + ", a page of " + s.pszPartnerWord + " " +
                                       strOwner + ", not of " + Str(rs, "Partner"));
                if (!page.bChecked) problems.push_back(strLine + ", a page that is not checked");
            }
            CPaidGroup& group =
                groups[CLineKey(strGoods, Key(Str(rs, "MateCode")), Key(Str(rs, "Lot")))];
            if (group.strName.empty())
                group.strName = Str(rs, "Goods") + "/" + Str(rs, "MateCode") + "/" + Str(rs, "Lot");
            // Money set off against a return settles it: the line's Payed
            // grows by what the money line takes off.
            const int nSign = itPage != pages.end() &&
                                      OwedSign(s.side, itPage->second.strType.c_str()) < 0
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
            problems.push_back("goods lines " + group.strName + " are paid " + Money(group.dPayed) +
                               ", the checked money lines pay " + Money(group.dPaid));
    }
}
// The pages that write the side's journal, each with its state: stock
// pages, money pages and opening pages.
void ReadPageStates(const ConnectionPtr& pConnection, const CMoneySideNames& s,
                    CPagesRows& pages)
{
    auto read = [&](const CString& strSql, const std::string& strWord, bool bOpening)
    {
        Recordset rs;
        rs.Open(strSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CPageRows& page = PageRows(pages, Str(rs, "Code"));
            std::string strName = strWord + " " + Str(rs, "Code");
            if (bOpening) page.bOpening = true;
            if (strWord == "stock page") strName += " (kind " + Str(rs, "TypeCode") + ")";
            page.strName += (page.strName.empty() ? "" : " and ") + strName;
            page.bExists = true;
            if (Num(rs, "Checked") == 1) page.bChecked = true;
        }
    };
    read("SELECT Code, TypeCode, Checked FROM InOut", "stock page", false);
    read(CString("SELECT Code, Checked FROM ") + s.pszMoneyTable, s.pszMoneyTable, false);
    read(CString("SELECT Code, Checked FROM ") + s.pszOpeningTable, s.pszOpeningTable, true);
}

// Per page and partner, the page's journal rows cancel out to what the page
// books now (see the head of this file). Rows of a code no page carries are
// left to the balance checks (hand-made rows of test accounts). An opening
// page checked when an opening set the balance wrote a row without an
// amount (the journal walk reports that row); its partner's rows are not
// judged here.
void CheckPageRows(const CMoneySideNames& s, const CPagesRows& pages,
                   std::vector<std::string>& problems)
{
    for (const auto& [key, page] : pages)
    {
        if (!page.bExists) continue;
        for (const auto& [partnerKey, strPartner] : page.partnerNames)
        {
            // A page or row without a partner is reported by FindPartner.
            if (partnerKey.empty() || (page.bOpening && page.amountless.contains(partnerKey)))
                continue;
            const auto itMoved = page.moved.find(partnerKey);
            const auto itOwed = page.owed.find(partnerKey);
            const double dMoved = itMoved == page.moved.end() ? 0 : itMoved->second;
            const double dOwed = itOwed == page.owed.end() ? 0 : itOwed->second;
            if (!Differ(dMoved, dOwed)) continue;
            const std::string strWho =
                std::string(s.pszPartnerWord) + " " + strPartner + ": " + page.strName;
            if (page.bChecked)
                problems.push_back(strWho + " is checked, its " + s.pszJournal + " rows move " +
                                   Money(dMoved) + " but the page books " + Money(dOwed));
            else
                problems.push_back(strWho + " is not checked, but its " + s.pszJournal +
                                   " rows move " + Money(dMoved) + " where they cancel out to " +
                                   Money(0));
        }
    }
}

// The partner's statement over ranges around each day its journal has
// rows (from the day on, up to the day, the day alone), as the program
// computes it, against the sums of the journal's own moves by date.
void CheckStatements(const ConnectionPtr& pConnection, const CMoneySideNames& s,
                     const CPartner& partner, std::vector<std::string>& problems)
{
    std::set<double> days;
    for (const CJournalMove& m : partner.moves)
        if (m.bDated) days.insert(m.dDay);
    const StatementTables tables = {s.pszJournal, s.pszJournalDate, s.pszStatementList};
    const StatementKey key[] = {{s.pszJournalPartner, "Code", CString(partner.strCode.c_str())}};
    auto dayText = [](double dDay) { return FormatIsoDateText(dDay).Left(10).str(); };
    for (const double dDay : days)
    {
        const COleDateTime day(dDay);
        COleDateTime open;
        open.SetStatus(COleDateTime::invalid);
        const struct
        {
            COleDateTime first;
            COleDateTime last;
            const char* pszName;
        } ranges[] = {{day, open, "from"}, {open, day, "up to"}, {day, day, "on"}};
        for (const auto& r : ranges)
        {
            const bool bFirst = r.first.GetStatus() == COleDateTime::valid;
            const bool bLast = r.last.GetStatus() == COleDateTime::valid;
            double dBefore = 0, dMoved = 0, dIn = 0, dOut = 0;
            for (const CJournalMove& m : partner.moves)
            {
                if (bFirst && m.bDated && m.dDay < dDay)
                    dBefore += m.dMove;
                else if ((!bFirst || (m.bDated && m.dDay >= dDay)) &&
                         (!bLast || (m.bDated && m.dDay <= dDay)))
                {
                    dMoved += m.dMove;
                    dIn += m.dIn;
                    dOut += m.dOut;
                }
            }
            Recordset rs;
            rs.Open(StatementRowsQuery(tables, key, r.first, r.last), pConnection);
            const double dBalBefore = rs.IsEOF() ? 0 : Num(rs, "BalBefore");
            const double dBalAfter = dBalBefore + (rs.IsEOF() ? 0 : Num(rs, "Moved"));
            const double dInTotal = rs.IsEOF() ? 0 : Num(rs, "InTotal");
            const double dOutTotal = rs.IsEOF() ? 0 : Num(rs, "OutTotal");
            const std::string strWho = std::string(s.pszPartnerWord) + " " + partner.strCode +
                                       ": the statement " + r.pszName + " " + dayText(dDay);
            if (Differ(dBalBefore, dBefore) || Differ(dBalAfter, dBefore + dMoved))
                problems.push_back(strWho + " brings forward " + Money(dBalBefore) +
                                   " and closes at " + Money(dBalAfter) + ", its rows make " +
                                   Money(dBefore) + " and " + Money(dBefore + dMoved));
            if (Differ(dInTotal, dIn) || Differ(dOutTotal, dOut))
                problems.push_back(strWho + " adds " + Money(dInTotal) + " and takes " +
                                   Money(dOutTotal) + ", its rows " + Money(dIn) + " and " +
                                   Money(dOut));
        }
    }
}
} // namespace

std::vector<std::string> MoneyReconciliationProblems(const ConnectionPtr& pConnection)
{
    std::vector<std::string> problems;
    for (const CMoneySideNames& s : kSides)
    {
        CPartners partners;
        std::set<std::string> reported; // partners without a row, as reported
        ReadPartners(pConnection, s, partners);
        CPagesRows pages;
        WalkJournal(pConnection, s, partners, pages, reported, problems);
        AddPages(pConnection, s, partners, pages, reported, problems);
        ReadPageStates(pConnection, s, pages);
        CheckPageRows(s, pages, problems);
        CheckOrderPartners(pConnection, s, problems);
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
            if (partner.dPreBalance <= -kHalfCent)
                problems.push_back(strWho + ": advance " + Money(partner.dPreBalance) +
                                   ", below zero");
            CheckStatements(pConnection, s, partner, problems);
            if (Differ(partner.dPreBalance, partner.dAdvance))
                problems.push_back(strWho + ": advance " + Money(partner.dPreBalance) +
                                   ", its checked advance pages less what was spent of them make " +
                                   Money(partner.dAdvance));
        }
    }
    CheckPaid(pConnection, problems);
    return problems;
}
