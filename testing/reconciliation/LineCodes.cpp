// Codes the books hold against the records they name (UnknownLineCodes).
#include "testing/reconciliation/AccountReconciliation.h"

#include "testing/reconciliation/StockJournalReading.h"

#include <map>
#include <set>

namespace
{
using namespace stock_reconciliation;

// The codes of a table's Code column, keyed as the account compares codes.
std::set<std::string> Codes(const ConnectionPtr& pConnection, const char* pszTable)
{
    std::set<std::string> codes;
    Recordset rs;
    rs.Open(CString("SELECT Code FROM ") + pszTable, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        codes.insert(CodeKey(Text(rs, "Code")));
    return codes;
}

// A table of the books whose rows name a material and, with pszWP, a work
// procedure; pszSql reads them with a column Name that says which row it
// is.
struct CCodeRows
{
    const char* pszSql;
    const char* pszWP; // the work-procedure column, or null
    // An empty work procedure stands for the whole product: an order line
    // written so is posted as all procedures.
    bool bEmptyWPIsAll = false;
};

// The lines of checked pages (the quotes and enquiries, whose check posts
// nothing of their lines, aside), every on-hand cell, lot and journal row.
const CCodeRows kCodeRows[] = {
    {"SELECT 'stock page ' || InOutDtl.InOutCode || ', line ' || CAST(InOutDtl.ID AS VARCHAR(12)) "
     "AS Name, InOutDtl.MateCode AS MateCode, InOutDtl.WP AS WP FROM InOutDtl JOIN InOut ON "
     "InOut.Code=InOutDtl.InOutCode WHERE InOut.Checked IN (1, 2) ORDER BY InOutDtl.ID",
     "WP"},
    {"SELECT 'order ' || SaleDtl.SaleCode || ', line ' || CAST(SaleDtl.ID AS VARCHAR(12)) AS "
     "Name, SaleDtl.MateCode AS MateCode FROM SaleDtl JOIN Sale ON Sale.Code=SaleDtl.SaleCode "
     "WHERE Sale.Checked IN (1, 2) AND COALESCE(Sale.TypeCode, '')<>'0' ORDER BY SaleDtl.ID",
     nullptr},
    {"SELECT 'order ' || PurcDtl.PurcCode || ', line ' || CAST(PurcDtl.ID AS VARCHAR(12)) AS "
     "Name, PurcDtl.MateCode AS MateCode FROM PurcDtl JOIN Purc ON Purc.Code=PurcDtl.PurcCode "
     "WHERE Purc.Checked IN (1, 2) AND COALESCE(Purc.TypeCode, '')<>'0' ORDER BY PurcDtl.ID",
     nullptr},
    {"SELECT 'produce order ' || ProduceOrderDtl.ProduceOrderCode || ', line ' || "
     "CAST(ProduceOrderDtl.ID AS VARCHAR(12)) AS Name, ProduceOrderDtl.MateCode AS MateCode, "
     "ProduceOrderDtl.WP AS WP FROM ProduceOrderDtl JOIN ProduceOrder ON "
     "ProduceOrder.Code=ProduceOrderDtl.ProduceOrderCode WHERE ProduceOrder.Checked IN (1, 2) "
     "ORDER BY ProduceOrderDtl.ID",
     "WP", true},
    {"SELECT 'on-hand cell of stock ' || StockCode || ', lot ' || COALESCE(Lot, '') AS Name, "
     "MateCode, WP FROM OnHand ORDER BY ID",
     "WP"},
    {"SELECT 'lot ' || Lot AS Name, MateCode FROM MateLot ORDER BY ID", nullptr},
    {"SELECT 'stock journal row ' || CAST(ID AS VARCHAR(12)) || ' of page ' || "
     "COALESCE(InOutCode, '') AS Name, MateCode, WP FROM StockInOutTrans ORDER BY ID",
     "WP"},
};

// The lots of every material that keeps lots, keyed as the account compares
// codes.
std::map<std::string, std::set<std::string>> MaterialLots(const ConnectionPtr& pConnection)
{
    std::map<std::string, std::set<std::string>> lots;
    Recordset rs;
    rs.Open("SELECT MateCode, Lot FROM MateLot", pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        lots[CodeKey(Text(rs, "MateCode"))].insert(CodeKey(Text(rs, "Lot")));
    return lots;
}

// The on-hand cells and journal rows, each with its material and lot.
const char* const kLotRows[] = {
    "SELECT 'on-hand cell of stock ' || StockCode || ', work procedure ' || COALESCE(WP, '') "
    "AS Name, MateCode, Lot FROM OnHand ORDER BY ID",
    "SELECT 'stock journal row ' || CAST(ID AS VARCHAR(12)) || ' of page ' || "
    "COALESCE(InOutCode, '') AS Name, MateCode, Lot FROM StockInOutTrans ORDER BY ID",
};

// A material that keeps lots holds its goods only in lots it has: goods in
// a lot without a row are neither costed nor offered where lots are chosen.
void AddUnknownLots(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    const std::map<std::string, std::set<std::string>> lots = MaterialLots(pConnection);
    for (const char* pszSql : kLotRows)
    {
        Recordset rs;
        rs.Open(pszSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strMate = Text(rs, "MateCode");
            const auto it = lots.find(CodeKey(strMate));
            const std::string strLot = Text(rs, "Lot");
            if (it == lots.end() || it->second.contains(CodeKey(strLot))) continue;
            problems.push_back(Text(rs, "Name") + ": lot '" + strLot +
                               "' is not a lot of material " + strMate);
        }
    }
}
} // namespace

std::vector<std::string> UnknownLineCodes(const ConnectionPtr& pConnection)
{
    const std::set<std::string> mates = Codes(pConnection, "Mate");
    const std::set<std::string> workProcedures = Codes(pConnection, "WorkProcedure");
    std::vector<std::string> problems;
    for (const CCodeRows& rows : kCodeRows)
    {
        Recordset rs;
        rs.Open(rows.pszSql, pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strMate = Text(rs, "MateCode");
            if (strMate.find_first_not_of(' ') == std::string::npos)
                problems.push_back(Text(rs, "Name") + " names no material");
            else if (!mates.contains(CodeKey(strMate)))
                problems.push_back(Text(rs, "Name") + ": material '" + strMate +
                                   "' is not a material of the account");
            if (!rows.pszWP) continue;
            const std::string strWP = Text(rs, rows.pszWP);
            if (rows.bEmptyWPIsAll && strWP.empty()) continue;
            if (CodeKey(strWP) != "allwp" && !workProcedures.contains(CodeKey(strWP)))
                problems.push_back(Text(rs, "Name") + " of material " + strMate +
                                   ": work procedure '" + strWP + "' is not a work procedure");
        }
    }
    AddUnknownLots(pConnection, problems);
    return problems;
}
