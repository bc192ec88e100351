// The production issue follow-ons: material issues of produce and
// outsourcing orders by material, by work procedure and from the bill of
// materials of one work-procedure progress row, the issue of the
// work-procedure products to the outsourcer, and the command operations
// that run and report them.
#include "transmit/PageTransmit.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/business/RequestRow.h"
#include "common/business/WorkProcedureSeq.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "transmit/ProductionRun.h"
#include "transmit/WPLineMarker.h"
#include "transmit/WPWorkroom.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace
{
constexpr UINT IDS_ORDER_NOT_CHECKED = 190;
constexpr UINT IDS_ORDER_STOPPED = 191;
constexpr UINT IDS_ORDER_WITHOUT_WORKROOM = 192;
constexpr UINT IDS_NO_MAIN_STOCK = 193;

constexpr const char* kNoTakeMate = "Caculate result:No need to generate any 'take material'!";
constexpr const char* kGeneratedPages = "Caculate result:Generate %d pages!";
constexpr const char* kAllWP = "AllWP";
constexpr int kMadeOutside = 2; // Mate.FromType

// The order a generator issues for must be checked (1) or finished (2);
// the outsourcing generators also need its workroom (the outsourcer).
// Refusals are shown; a failed read is shown by the data layer.
bool CheckOrder(const CString& strOrderCode, bool bNeedsWorkroom, CString& strWorkRoom)
{
    RecordsetPtr pSet =
        OpenSet(" Select * from ProduceOrder Where Code=" + SqlQuote(strOrderCode) + " ");
    if (!pSet) return false;
    const int nChecked = pSet->IsEOF() ? 0 : GetFieldInt(pSet, "Checked");
    strWorkRoom = pSet->IsEOF() ? CString() : GetFieldString(pSet, "WorkRoomCode");
    CloseSet(pSet);
    if (nChecked == -1)
    {
        ShowFormatted(NumberedText(IDS_ORDER_STOPPED, "Page %s is be unchecked, can't generate any "
                                                      "'take material'!"),
                      strOrderCode);
        return false;
    }
    if (nChecked != 1 && nChecked != 2)
    {
        ShowFormatted(NumberedText(IDS_ORDER_NOT_CHECKED, "Page %s is be not checked, can't "
                                                          "generate any 'take material'!"),
                      strOrderCode);
        return false;
    }
    if (bNeedsWorkroom && strWorkRoom.IsEmpty())
    {
        ShowFormatted(NumberedText(IDS_ORDER_WITHOUT_WORKROOM, "Page %s have no workroom, can't "
                                                               "generate any 'take material'!"),
                      strOrderCode);
        return false;
    }
    return true;
}

// One row a generator issues.
struct CIssueRow
{
    CString strMateCode;
    bool bVirtual = false;
    CString strStock; // the material's main stock: the page's OutStock
    CString strPlace; // the receiving workroom or outsourcer: InStock
    double dNeed = 0; // before it is rounded up
    CString strWP = kAllWP;
    bool bNotes = false;
    CString strNotes;
};

// Reads what the order's pages of the kind already hold of the row's
// material.
using IssuedReader = std::function<bool(double& dIssued)>;

// The page walk a generator's rows share. Rows of one stock and receiving
// place go onto one page (with the OneMateAtTakeMate option each line gets
// its own); a page is numbered and its header written when its first line
// comes, so no page stays without lines. Each row's need, rounded up to
// the material's decimals, meets what the order's pages hold of the
// material after the earlier rows of the material in this run.
class CIssueWalk
{
public:
    CIssueWalk(CTransmitRun& run, const CString& strOrderCode, int nTypeCode, bool bOneMate,
               std::vector<CString>* pMadeCodes)
        : m_run(run), m_strOrderCode(strOrderCode), m_nTypeCode(nTypeCode), m_bOneMate(bOneMate),
          m_pMadeCodes(pMadeCodes)
    {
    }

    // A material that is not virtual needs its main stock; string 193 is
    // shown when it has none.
    static bool HasMainStock(const CIssueRow& row)
    {
        if (row.bVirtual || !row.strStock.IsEmpty()) return true;
        ShowFormatted(NumberedText(IDS_NO_MAIN_STOCK, "Goods(%s) have no 'Main Stock'. To "
                                                      "continue, setup it in Material input page."),
                      row.strMateCode);
        return false;
    }

    // Issues the row's remaining. readIssued replaces the quantity the
    // order's pages of the kind hold of the material.
    bool Issue(const CIssueRow& row, const IssuedReader& readIssued = nullptr)
    {
        int nQtyDot = 0;
        if (!ReadQtyDot(row.strMateCode, nQtyDot)) return false;
        double dNeed = row.dNeed;
        RoundToDecimals(&dNeed, nQtyDot, 2);
        double dIssued = 0;
        if (!(readIssued ? readIssued(dIssued)
                         : m_run.SentQty(row.strMateCode, m_strOrderCode, m_nTypeCode, dIssued)))
            return false;
        // Both sides carry the material's decimals; the rounding only
        // keeps the binary rest of the subtraction off the page.
        double dRemaining = m_needs.Add(row.strMateCode, dNeed) - dIssued;
        RoundToDecimals(&dRemaining, nQtyDot, 1);
        if (dRemaining <= 0) return true;

        // The line draws on the lots that hold the goods in the issuing
        // stock; the shares of one row stay on one page.
        std::vector<CTransmitRun::CLotShare> shares;
        if (!m_run.IssueLots(row.strMateCode, row.strStock, row.strWP, dRemaining, shares))
            return false;
        if (m_run.StartsNewPage(m_bOneMate ? CString() : JoinKey({row.strStock, row.strPlace})))
        {
            if (!m_run.WritePage("InOut", m_nTypeCode,
                                 [&](const CString& strCode) { return HeaderSql(strCode, row); }))
                return false;
            if (m_pMadeCodes) m_pMadeCodes->push_back(m_run.PageCode());
        }
        CProductionPageLine line;
        line.strMateCode = row.strMateCode;
        line.strWP = row.strWP;
        line.bNotes = row.bNotes;
        line.strNotes = row.strNotes;
        for (const CTransmitRun::CLotShare& share : shares)
        {
            line.strLot = share.strLot;
            line.dQty = share.dQty;
            RoundToDecimals(&line.dQty, nQtyDot, 1);
            if (!WriteStockLine(m_run, m_keys, line)) return false;
        }
        return true;
    }

private:
    CString HeaderSql(const CString& strCode, const CIssueRow& row) const
    {
        CString strSql;
        strSql.Format("Insert Into InOut(Code, EmplCode, InOutDate, OutStock, InStock, PageCode, "
                      "Notes, TypeCode) Values(%s,%s,%s, %s, %s, %s, %s, '%d')",
                      SqlQuote(strCode), SqlQuote(""), SqlQuote(DateTextFromToday(0)),
                      SqlQuote(row.strStock), SqlQuote(row.strPlace), SqlQuote(m_strOrderCode),
                      SqlQuote(TranslateText("Auto generate")), m_nTypeCode);
        return strSql;
    }

    CTransmitRun& m_run;
    CString m_strOrderCode;
    int m_nTypeCode;
    bool m_bOneMate;
    std::vector<CString>* m_pMadeCodes;
    CRunNeeds m_needs;
    CPageLineKeys m_keys;
};

// The rows of one generator, walked with the order's workroom.
using IssueRows = std::function<bool(CIssueWalk& walk, const CString& strOrderWorkRoom)>;

// The frame every generator shares: the kind, a run of its own (nested in
// the caller's), the order check, the option, the rows, and the pages
// added to the caller's count when the run goes through.
BOOL RunGenerator(int nKind, const CString& strOrderCode, bool bNeedsWorkroom, int& nPages,
                  std::vector<CString>* pMadeCodes, const IssueRows& rows)
{
    int nTypeCode = 0;
    if (!IssueTypeCode(nKind, nTypeCode)) return FALSE;
    CString strLastCode;
    CTransmitRun run(strLastCode, "ProduceOrder", strOrderCode);
    if (!run.IsOpen()) return FALSE;
    CString strWorkRoom;
    bool bOneMate = false;
    if (!CheckOrder(strOrderCode, bNeedsWorkroom, strWorkRoom) ||
        !ReadUserOption("OneMateAtTakeMate", bOneMate))
        return run.Fail();
    std::vector<CString> made;
    CIssueWalk walk(run, strOrderCode, nTypeCode, bOneMate, &made);
    if (!rows(walk, strWorkRoom)) return run.Fail();
    if (!run.Complete()) return FALSE;
    nPages += static_cast<int>(made.size());
    if (pMadeCodes) pMadeCodes->insert(pMadeCodes->end(), made.begin(), made.end());
    return TRUE;
}

// Walks the rows of a query; false when it cannot be opened or a row fails.
bool ForEachRow(const CString& strSql, const std::function<bool(const RecordsetPtr&)>& row)
{
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        if (!row(pSet)) return false;
    CloseSet(pSet);
    return true;
}

// ---- The needs of a produce order by work procedure ----

// What one material is needed for at one work procedure of the order's
// products, with the routing row of that product and work procedure.
struct CWPNeed
{
    CString strMateCode, strWP;
    int nProduceType = 0;
    CString strWorkroom, strExtSupp; // of the routing row; empty without one
    int nFromType = 0;
    CString strStock;
    double dNeed = 0;

    // Compared as standard strings: a tuple of CString would compare the
    // texts' addresses through their conversion to a pointer.
    auto SortKey() const
    {
        return std::tie(strWorkroom.str(), strExtSupp.str(), nProduceType, strStock.str(),
                        strMateCode.str(), strWP.str());
    }
};

// The order's needs per material and work procedure, computed from its
// lines and the bills of materials as the order's material list is: the
// rows of the line's work procedure (all for "AllWP"), waste added, each
// row rounded up to the material's decimals, virtual materials and the
// rows of steps the routing sends out (their outsourcing orders issue
// them) left out.
// Rows of one material and work procedure whose products share the routing
// row's workroom, outsourcer and production type are added together. In
// routing workroom, outsourcer, production type, stock and material order.
bool ReadWPNeeds(const CString& strOrderCode, std::vector<CWPNeed>& needs)
{
    struct COrderLine
    {
        CString strProdCode, strWP;
        double dQty;
    };
    std::vector<COrderLine> lines;
    if (!ForEachRow("SELECT MateCode, WP, Qty FROM ProduceOrderDtl WHERE ProduceOrderCode=" +
                        SqlQuote(strOrderCode) + " ORDER BY ID",
                    [&](const RecordsetPtr& pSet)
                    {
                        lines.push_back({GetFieldString(pSet, "MateCode"),
                                         GetFieldString(pSet, "WP"), GetFieldDouble(pSet, "Qty")});
                        return true;
                    }))
        return false;

    std::map<CString, CWPNeed> grouped;
    for (const COrderLine& line : lines)
    {
        CString strSql = "SELECT BOM.MateCode, BOM.WP, BOM.Qty, BOM.WasteRate, Mate.Code AS "
                         "MateRow, Mate.FromType, Mate.IsVirtualMate, Mate.StockCode, "
                         "Mate.QtyDot, WPListDtl.ProduceType, WPListDtl.Workroom, "
                         "WPListDtl.ExtSupp FROM (BOM LEFT JOIN Mate ON BOM.MateCode=Mate.Code) "
                         "LEFT JOIN WPListDtl ON (BOM.ProdCode=WPListDtl.MateCode AND "
                         "BOM.WP=WPListDtl.WP) WHERE BOM.ProdCode=" +
                         SqlQuote(line.strProdCode);
        if (line.strWP != kAllWP) strSql += " AND BOM.WP=" + SqlQuote(line.strWP);
        if (!ForEachRow(strSql,
                        [&](const RecordsetPtr& pSet)
                        {
                            if (GetFieldBool(pSet, "IsVirtualMate") ||
                                GetFieldInt(pSet, "ProduceType") != 0)
                                return true;
                            CWPNeed need;
                            need.strMateCode = GetFieldString(pSet, "MateCode");
                            need.strWP = GetFieldString(pSet, "WP");
                            need.nProduceType = GetFieldInt(pSet, "ProduceType");
                            need.strWorkroom = GetFieldString(pSet, "Workroom");
                            need.strExtSupp = GetFieldString(pSet, "ExtSupp");
                            need.nFromType = GetFieldInt(pSet, "FromType");
                            need.strStock = GetFieldString(pSet, "StockCode");
                            const int nQtyDot = GetFieldString(pSet, "MateRow").IsEmpty()
                                                    ? 4
                                                    : GetFieldInt(pSet, "QtyDot");
                            need.dNeed = BomUnitQty(GetFieldDouble(pSet, "Qty"),
                                                    GetFieldDouble(pSet, "WasteRate")) *
                                         line.dQty;
                            RoundToDecimals(&need.dNeed, nQtyDot, 2);
                            CString strProduceType;
                            strProduceType.Format("%d", need.nProduceType);
                            const CString strKey =
                                JoinKey({need.strMateCode, need.strWP, strProduceType,
                                         need.strWorkroom, need.strExtSupp});
                            auto [it, bNew] = grouped.try_emplace(strKey, need);
                            if (!bNew) it->second.dNeed += need.dNeed;
                            return true;
                        }))
            return false;
    }
    needs.clear();
    for (const auto& [strKey, need] : grouped)
        needs.push_back(need);
    std::sort(needs.begin(), needs.end(),
              [](const CWPNeed& a, const CWPNeed& b) { return a.SortKey() < b.SortKey(); });
    return true;
}

// What the order's pages of the kind hold of the component on lines of
// this progress row's marker (in any language) or of no marker.
bool ReadIssuedForRow(const CString& strOrderCode, int nTypeCode, const CString& strMateCode,
                      const CWPLineItem& item, double& dIssued)
{
    CString strSql;
    strSql.Format("SELECT SUM(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER JOIN InOut ON "
                  "InOutDtl.InOutCode=InOut.Code WHERE InOut.PageCode=%s AND InOut.TypeCode='%d' "
                  "AND InOutDtl.MateCode=%s AND %s AND InOutDtl.WP='AllWP' ",
                  SqlQuote(strOrderCode).GetString(), nTypeCode, SqlQuote(strMateCode).GetString(),
                  WPLineMarkerCondition("InOutDtl.Notes", item).GetString());
    return ReadSumOfQty(strSql, dIssued);
}

// Whether the work procedure is a step of the product's routing; false
// when the routing cannot be read (shown).
bool ReadIsRoutingStep(const CString& strProdCode, const CString& strWP, bool& bStep)
{
    bStep = false;
    if (strWP.IsEmpty()) return true;
    RecordsetPtr pSet = OpenSet("SELECT WP FROM WPListDtl WHERE MateCode=" + SqlQuote(strProdCode) +
                                " AND WP=" + SqlQuote(strWP) + " ");
    if (!pSet) return false;
    bStep = !pSet->IsEOF();
    CloseSet(pSet);
    return true;
}

// Reports a command operation's run.
BOOL ReportPages(BOOL bGenerated, int nPages)
{
    if (!bGenerated || nPages == 0)
    {
        AfxMessageBox(TranslateText(kNoTakeMate), MB_OK);
        return FALSE;
    }
    ShowCount(TranslateText(kGeneratedPages), nPages);
    return TRUE;
}

// The issue by work procedure of a whole order (GenerateTakeMateByWP).
// bNoWorkroom is set when a material made in house meets neither a routing
// nor an order workroom: the one message has been shown then.
BOOL IssueOrderByWP(const CString& strOrderCode, int& nPages, int nKind,
                    std::vector<CString>& madeCodes, bool& bNoWorkroom)
{
    bNoWorkroom = false;
    return RunGenerator(
        nKind, strOrderCode, false, nPages, &madeCodes,
        [&](CIssueWalk& walk, const CString& strOrderWorkRoom)
        {
            std::vector<CWPNeed> needs;
            if (!ReadWPNeeds(strOrderCode, needs)) return false;
            for (const CWPNeed& need : needs)
            {
                CIssueRow row;
                row.strMateCode = need.strMateCode;
                row.strStock = need.strStock;
                row.strPlace = need.strWorkroom.IsEmpty() ? strOrderWorkRoom : need.strWorkroom;
                row.dNeed = need.dNeed;
                row.bNotes = true;
                row.strNotes = TranslateText("Usage:") + need.strWP;
                if (!CIssueWalk::HasMainStock(row)) return false;
                if (need.nFromType != kMadeOutside && row.strPlace.IsEmpty())
                {
                    ShowNoWPWorkroom(strOrderCode, need.strWP);
                    bNoWorkroom = true;
                    return false;
                }
                if (!walk.Issue(row)) return false;
            }
            return true;
        });
}

// The issue of one progress row's bill of materials
// (GenerateTakeMateFromBom); the materials go to the routing row's
// workroom, else to the order's. bNoWorkroom as for IssueOrderByWP.
BOOL IssueRowFromBom(const CWPLineItem& item, const CString& strOrderCode, int& nPages, int nKind,
                     std::vector<CString>& madeCodes, double dToProduceQty, bool& bNoWorkroom)
{
    bNoWorkroom = false;
    int nTypeCode = 0;
    if (!IssueTypeCode(nKind, nTypeCode)) return FALSE;
    const CString strNote = WPLineMarker(item);
    const CString strSql =
        "Select Bom.MateCode, Bom.WP, WPListDtl.ProduceType, WPListDtl.Workroom, "
        "WPListDtl.Extsupp, Sum(Bom.Qty) As SumOfBom, SUM(Bom.WasteRate) AS SumOfWasteRate, "
        "Mate.FromType, Mate.IsVirtualMate, Mate.StockCode, Mate.QtyDot  from (Bom Left Join Mate "
        "On Bom.MateCode=Mate.Code) LEFT JOIN WPListDtl ON (Bom.ProdCode=WPListDtl.MateCode AND "
        "Bom.WP=WPListDtl.WP)  Where Bom.ProdCode=" +
        SqlQuote(item.strProdCode) + " AND Bom.WP=" + SqlQuote(item.strWP) +
        " Group By Bom.MateCode, Bom.WP, WPListDtl.ProduceType, WPListDtl.Workroom, "
        "WPListDtl.Extsupp, Mate.FromType, Mate.IsVirtualMate, Mate.StockCode, Mate.WorkroomCode, "
        "Bom.ProdCode, Mate.QtyDot ORDER BY WPListDtl.Workroom, WPListDtl.Extsupp, "
        "WPListDtl.ProduceType, COALESCE(Mate.StockCode, ''),Bom.MateCode ";
    return RunGenerator(
        nKind, strOrderCode, false, nPages, &madeCodes,
        [&](CIssueWalk& walk, const CString& strOrderWorkRoom)
        {
            return ForEachRow(
                strSql,
                [&](const RecordsetPtr& pSet)
                {
                    CIssueRow row;
                    row.strMateCode = GetFieldString(pSet, "MateCode");
                    row.bVirtual = GetFieldBool(pSet, "IsVirtualMate");
                    row.strStock = GetFieldString(pSet, "StockCode");
                    row.strPlace = GetFieldString(pSet, "Workroom");
                    if (row.strPlace.IsEmpty()) row.strPlace = strOrderWorkRoom;
                    row.dNeed = BomUnitQty(GetFieldDouble(pSet, "SumOfBom"),
                                           GetFieldDouble(pSet, "SumOfWasteRate")) *
                                dToProduceQty;
                    row.bNotes = true;
                    row.strNotes = strNote;
                    if (!CIssueWalk::HasMainStock(row)) return false;
                    if (row.bVirtual) return true;
                    if (GetFieldInt(pSet, "FromType") != kMadeOutside && row.strPlace.IsEmpty())
                    {
                        ShowNoWPWorkroom(strOrderCode, item.strWP);
                        bNoWorkroom = true;
                        return false;
                    }
                    return walk.Issue(row,
                                      [&](double& dIssued) {
                                          return ReadIssuedForRow(strOrderCode, nTypeCode,
                                                                  row.strMateCode, item, dIssued);
                                      });
                });
        });
}
} // namespace

BOOL CPageTransmit::GenerateExtTakeMate(const CString&, const CString& strOrderCode, int& nPages,
                                        int nKind, std::vector<CString>* pMadeCodes)
{
    const CString strSql =
        "Select ProduceMate.MateCode, Sum(ProduceMate.Total) As SumOfNeed, Mate.FromType, "
        "Mate.IsVirtualMate, Mate.StockCode, Mate.WorkroomCode,Mate.QtyDot  from ProduceMate Left "
        "Join Mate On ProduceMate.MateCode=Mate.Code  Where ProduceMate.ProduceOrderCode=" +
        SqlQuote(strOrderCode) +
        " Group By ProduceMate.MateCode, Mate.FromType, Mate.IsVirtualMate, Mate.StockCode, "
        "Mate.WorkroomCode, ProduceMate.ProduceOrderCode,Mate.QtyDot  Order By "
        "COALESCE(Mate.StockCode, ''),Mate.WorkroomCode,ProduceMate.MateCode ";
    return RunGenerator(nKind, strOrderCode, true, nPages, pMadeCodes,
                        [&](CIssueWalk& walk, const CString& strWorkRoom)
                        {
                            return ForEachRow(strSql,
                                              [&](const RecordsetPtr& pSet)
                                              {
                                                  CIssueRow row;
                                                  row.strMateCode =
                                                      GetFieldString(pSet, "MateCode");
                                                  row.bVirtual =
                                                      GetFieldBool(pSet, "IsVirtualMate");
                                                  row.strStock = GetFieldString(pSet, "StockCode");
                                                  row.strPlace = strWorkRoom;
                                                  row.dNeed = GetFieldDouble(pSet, "SumOfNeed");
                                                  if (!CIssueWalk::HasMainStock(row)) return false;
                                                  return row.bVirtual || walk.Issue(row);
                                              });
                        });
}

BOOL CPageTransmit::GenerateTakeMateByWP(const CString&, const CString& strOrderCode, int& nPages,
                                         int nKind, std::vector<CString>& madeCodes)
{
    bool bNoWorkroom = false;
    return IssueOrderByWP(strOrderCode, nPages, nKind, madeCodes, bNoWorkroom);
}

BOOL CPageTransmit::ExtProduceToExtTakeWPProd(const CString&, const CString& strOrderCode,
                                              int& nPages, int nKind,
                                              std::vector<CString>* pMadeCodes)
{
    const CString strSql = "SELECT ProduceOrderDtl.*,Mate.StockCode,Mate.QtyDot FROM "
                           "(ProduceOrderDtl LEFT JOIN Mate ON ProduceOrderDtl.MateCode=Mate.Code) "
                           "WHERE ProduceOrderDtl.ProduceOrderCode=" +
                           SqlQuote(strOrderCode) +
                           " ORDER BY COALESCE(Mate.StockCode, ''), ProduceOrderDtl.ID ";
    return RunGenerator(nKind, strOrderCode, true, nPages, pMadeCodes,
                        [&](CIssueWalk& walk, const CString& strWorkRoom)
                        {
                            return ForEachRow(
                                strSql,
                                [&](const RecordsetPtr& pSet)
                                {
                                    // The product as the work procedure before the line's
                                    // leaves it; lines of every or of the first work
                                    // procedure have none. A line whose work procedure
                                    // names no step of the routing (empty too) is the
                                    // whole product: nothing of the product is issued.
                                    const CString strProdCode = GetFieldString(pSet, "MateCode");
                                    const CString strWP = GetFieldString(pSet, "WP");
                                    if (strWP == kAllWP) return true;
                                    bool bStep = false;
                                    if (!ReadIsRoutingStep(strProdCode, strWP, bStep)) return false;
                                    if (!bStep) return true;
                                    CString strPrevWP;
                                    if (!ReadPrevWP("", "", "", "", strProdCode,
                                                    GetFieldString(pSet, "Lot"), strWP, strPrevWP))
                                        return false;
                                    if (strPrevWP.IsEmpty() || strPrevWP == kAllWP) return true;
                                    CIssueRow row;
                                    row.strMateCode = strProdCode;
                                    row.strStock = GetFieldString(pSet, "StockCode");
                                    row.strPlace = strWorkRoom;
                                    row.dNeed = GetFieldDouble(pSet, "Qty");
                                    row.strWP = strPrevWP;
                                    return CIssueWalk::HasMainStock(row) && walk.Issue(row);
                                });
                        });
}

BOOL CPageTransmit::GenerateTakeMateFromBom(const CString& strSaleCode, const CString& strOrderCode,
                                            const CString& strTopProdCode,
                                            const CString& strParentMateCode,
                                            const CString& strProdCode, const CString& strLot,
                                            const CString& strWP, int& nPages, int nKind,
                                            std::vector<CString>& madeCodes, double dToProduceQty)
{
    bool bNoWorkroom = false;
    return IssueRowFromBom({strSaleCode, strTopProdCode, strParentMateCode, strProdCode, strLot,
                            strWP},
                           strOrderCode, nPages, nKind, madeCodes, dToProduceQty, bNoWorkroom);
}

BOOL CPageTransmit::ExtProduceToExtTakeMate(const CString& strPOCode, const CString& strOrderCode,
                                            int nKind, std::vector<CString>* pMadeCodes)
{
    int nPages = 0;
    std::vector<CString> made;
    std::vector<CString>& all = pMadeCodes ? *pMadeCodes : made;
    const BOOL bGenerated = GenerateExtTakeMate(strPOCode, strOrderCode, nPages, nKind, &all);
    const BOOL bReported = ReportPages(bGenerated, nPages);
    // Pages an earlier generator of the command made are offered too.
    if (!all.empty()) OfferMadePage(nKind == 1 ? kExtTakeMateView : kTakeMateView, all.back());
    return bReported;
}

BOOL CPageTransmit::ProduceOrderToTakeMate(const CString&, const CString& strOrderCode,
                                           int nKind)
{
    int nPages = 0;
    std::vector<CString> made;
    bool bNoWorkroom = false;
    const BOOL bGenerated = IssueOrderByWP(strOrderCode, nPages, nKind, made, bNoWorkroom);
    // A missing workroom has had its own message; it is no "nothing to do".
    if (bNoWorkroom || !ReportPages(bGenerated, nPages)) return FALSE;
    OfferMadePage(kTakeMateView, made.back());
    return TRUE;
}

BOOL CPageTransmit::WPToTakeMate(const CString& strSaleCode, const CString& strOrderCode,
                                 const CString& strTopProdCode, const CString& strParentMateCode,
                                 const CString& strProdCode, const CString& strLot,
                                 const CString& strWP, int nProduceType, double dToProduceQty)
{
    int nPages = 0;
    std::vector<CString> made;
    bool bNoWorkroom = false;
    const BOOL bGenerated = IssueRowFromBom(
        {strSaleCode, strTopProdCode, strParentMateCode, strProdCode, strLot, strWP}, strOrderCode,
        nPages, nProduceType, made, dToProduceQty, bNoWorkroom);
    if (bNoWorkroom || !ReportPages(bGenerated, nPages)) return FALSE;
    OfferMadePage(kTakeMateView, made.back());
    return TRUE;
}
