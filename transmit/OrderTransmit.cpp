// The purchase and sale follow-ons: one routine in six variants that
// differ in the source tables, the filter on virtual materials, the stock
// and partner columns, the kind made and the TotalQty column. Four are
// members of CPageTransmit, two are follow-on routines of the page-kind
// table.
#include "transmit/PageTransmit.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/db/OpenSet.h"
#include "platform/data/SqlQuote.h"
#include "transmit/TransmitRoutines.h"
#include "transmit/TransmitRun.h"

namespace
{
struct COrderFollowOn
{
    const char* pszLineTable;  // the order's lines
    const char* pszLinkColumn; // the lines' column holding the order's Code
    bool bRealMaterialsOnly;   // lines of virtual or missing materials left out
    const char* pszOrderTable; // the order's header
    const char* pszPartnerColumn;
    const char* pszStockColumn; // the made page's stock column
    int nTypeCode;              // the made page's kind
    bool bTotalQty;             // the lines' TotalQty is written too
};

constexpr COrderFollowOn kPurcToPurcIn{"PurcDtl",  "PurcCode", true,        "Purc",
                                       "SuppCode", "InStock",  kPurcInType, true};
constexpr COrderFollowOn kPurcReturnToRetOut{"PurcDtl",  "PurcCode", false,           "Purc",
                                             "SuppCode", "OutStock", kPurcRetOutType, false};
constexpr COrderFollowOn kSaleToSaleOut{"SaleDtl",  "SaleCode", false,        "Sale",
                                        "CustCode", "OutStock", kSaleOutType, false};
constexpr COrderFollowOn kSaleReturnToRetIn{"SaleDtl",  "SaleCode", false,          "Sale",
                                            "CustCode", "InStock",  kSaleRetInType, false};
constexpr COrderFollowOn kSaleToOutPages{"SaleDtl",  "SaleCode",        false, "Sale", "CustCode",
                                         "OutStock", kSaleOutPagesType, false};
constexpr COrderFollowOn kSaleToInPages{"SaleDtl", "SaleCode",       false, "Sale", "CustCode",
                                        "InStock", kSaleInPagesType, false};

constexpr const char* kNothingToSend = "Not Need to gernate pages or had been gernted before!";

// The order's lines with the main stock of their material, lines of one
// stock next to each other.
CString LinesSql(const COrderFollowOn& v, const CString& strOrder)
{
    const char* d = v.pszLineTable;
    CString strSql;
    strSql.Format("Select %s.*, Mate.StockCode From %s LEFT JOIN Mate ON %s.MateCode=Mate.Code "
                  "WHERE %s.%s=%s %sORDER BY Mate.StockCode, %s.id ",
                  d, d, d, d, v.pszLinkColumn, SqlQuote(strOrder),
                  v.bRealMaterialsOnly ? "AND Mate.IsVirtualMate=0 " : "", d);
    return strSql;
}

CString PartnerSql(const COrderFollowOn& v, const CString& strOrder)
{
    CString strSql;
    strSql.Format("SELECT %s FROM %s WHERE Code=%s ", v.pszPartnerColumn, v.pszOrderTable,
                  SqlQuote(strOrder));
    return strSql;
}

CString HeaderSql(const COrderFollowOn& v, const CString& strCode, const CString& strStock,
                  const CString& strOrder, const CString& strPartner)
{
    CString strType;
    strType.Format("%d", v.nTypeCode);
    CString strSql;
    strSql.Format("Insert Into InOut(Code, EmplCode, InOutDate, %s, PageCode, %s, TypeCode, Notes) "
                  "Values(%s,%s,%s,%s,%s,%s,%s,%s)",
                  v.pszStockColumn, v.pszPartnerColumn, SqlQuote(strCode), SqlQuote(""),
                  SqlQuote(DateTextFromToday(0)), SqlQuote(strStock), SqlQuote(strOrder),
                  SqlQuote(strPartner), SqlQuote(strType),
                  SqlQuote(TranslateText("Auto generate")));
    return strSql;
}

CString LineSql(const COrderFollowOn& v, const CString& strPage, const CString& strMate,
                const CString& strLot, double dQty, double dPrice)
{
    CString strSql;
    if (v.bTotalQty)
        strSql.Format("Insert Into InOutDtl(InOutCode, MateCode, Lot, TotalQty, Qty, Price) "
                      "Values(%s, %s, %s, %f, %f, %f)",
                      SqlQuote(strPage), SqlQuote(strMate), SqlQuote(strLot), dQty, dQty, dPrice);
    else
        strSql.Format("Insert Into InOutDtl(InOutCode, MateCode, Lot, Qty, Price) "
                      "Values(%s, %s, %s, %f, %f)",
                      SqlQuote(strPage), SqlQuote(strMate), SqlQuote(strLot), dQty, dPrice);
    return strSql;
}

BOOL TransmitOrder(const COrderFollowOn& v, const CString& strOrder, CString& strOutCode)
{
    CTransmitRun run(strOutCode, v.pszOrderTable, strOrder);
    if (!run.IsOpen()) return FALSE;
    RecordsetPtr pLines = OpenSet(LinesSql(v, strOrder));
    if (!pLines) return run.Fail();
    // A page that takes goods out of its stock draws on the lots that hold
    // them there; one that brings goods in names the newest lot.
    const bool bOut = CString(v.pszStockColumn) == "OutStock";
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strStock = GetFieldString(pLines, "StockCode");
        double dSent = 0;
        double dRemaining = 0;
        if (!run.SentQty(strMate, strOrder, v.nTypeCode, dSent) ||
            !run.RemainingQty(strMate, GetFieldDouble(pLines, "Qty"), dSent, dRemaining))
            return run.Fail();
        if (dRemaining <= 0) continue;
        std::vector<CTransmitRun::CLotShare> shares(1, {CString(), dRemaining});
        if (!(bOut ? run.IssueLots(strMate, strStock, "AllWP", dRemaining, shares)
                   : run.NewestLot(strMate, shares[0].strLot)))
            return run.Fail();
        if (run.StartsNewPage(strStock))
        {
            CString strPartner;
            if (!run.ReadText(PartnerSql(v, strOrder), v.pszPartnerColumn, strPartner) ||
                !run.WritePage("InOut", v.nTypeCode,
                               [&](const CString& strCode)
                               { return HeaderSql(v, strCode, strStock, strOrder, strPartner); }))
                return run.Fail();
        }
        for (const CTransmitRun::CLotShare& share : shares)
        {
            // A split share carries the binary rest of its subtraction.
            double dQty = share.dQty;
            if ((shares.size() > 1 && !RoundByQtyDot(strMate, &dQty, 1)) ||
                !run.WriteLine(LineSql(v, run.PageCode(), strMate, share.strLot, dQty,
                                       GetFieldDouble(pLines, "Price"))))
                return run.Fail();
        }
    }
    CloseSet(pLines);
    return run.Finish(kNothingToSend);
}
} // namespace

BOOL CPageTransmit::PurcToPurcIn(const CString& strPageCode, CString& strOutCode)
{
    return TransmitOrder(kPurcToPurcIn, strPageCode, strOutCode);
}

BOOL CPageTransmit::PurcReturnToRetOut(const CString& strPageCode, CString& strOutCode)
{
    return TransmitOrder(kPurcReturnToRetOut, strPageCode, strOutCode);
}

BOOL CPageTransmit::SaleToSaleOut(const CString& strPageCode, CString& strOutCode)
{
    return TransmitOrder(kSaleToSaleOut, strPageCode, strOutCode);
}

BOOL CPageTransmit::SaleReturnToRetIn(const CString& strPageCode, CString& strOutCode)
{
    return TransmitOrder(kSaleReturnToRetIn, strPageCode, strOutCode);
}

int SaleToOutPages(const CString& strSourceCode, CString& strNewCode)
{
    return TransmitOrder(kSaleToOutPages, strSourceCode, strNewCode);
}

int SaleToInPages(const CString& strSourceCode, CString& strNewCode)
{
    return TransmitOrder(kSaleToInPages, strSourceCode, strNewCode);
}
