// Work-procedure sequence of a produce-order item.
#include "common/business/WorkProcedureSeq.h"

#include "common/db/ADORecordset.h"
#include "platform/data/SqlQuote.h"

namespace
{
// The body of GetLastProduceWP and ReadLastProduceWP; bShowErrors shows a
// failed read.
BOOL LastProduceWP(const CString& strOrderCode, const CString& strMateCode, const CString& strLot,
                   BOOL bShowErrors, CString& strLast)
{
    // Emptied before the query runs, so a caller that reuses its string is not left with an older
    // work procedure after a failed open or for an item without rows.
    strLast.Empty();
    CString strSql;
    // The inner join drops rows whose produce order is gone, while the left join keeps rows whose
    // material is not in Mate. The order by ID is what makes the last row the one stored last.
    strSql.Format(
        "SELECT ProduceFinishDtl.*, ProduceOrder.POCode, Mate.Name AS ProduceMateName, "
        "Mate.Script \t\t FROM (ProduceFinishDtl INNER JOIN ProduceOrder ON ProduceOrder.Code = "
        "ProduceFinishDtl.ProduceOrderCode) \t\t LEFT JOIN Mate ON ProduceFinishDtl.MateCode = "
        "Mate.Code \t\t WHERE ProduceFinishDtl.ProduceOrderCode=%s AND "
        "ProduceFinishDtl.MateCode=%s AND ProduceFinishDtl.Lot=%s \t\t ORDER BY "
        "ProduceFinishDtl.ID ",
        SqlQuote(strOrderCode), SqlQuote(strMateCode), SqlQuote(strLot));
    CADORecordset rs;
    if (!rs.Open(strSql, bShowErrors)) return FALSE;
    if (!rs.IsEOF())
    {
        // Called on the recordset itself: the wrapper's MoveLast swallows a failed move and keeps
        // the position, and the first row's WP would then pass for the last one.
        rs.m_pRecordset->MoveLast();
        if (!rs.GetFieldValue("WP", strLast)) return FALSE;
    }
    return TRUE;
}
} // namespace

int GetLastProduceWP(const CString& strOrderCode, const CString& strMateCode, const CString& strLot,
                     const CString& strWP)
{
    CString strLast;
    if (!LastProduceWP(strOrderCode, strMateCode, strLot, FALSE, strLast)) return 0;
    // A failed read has already given 0 above, the same answer as another work procedure;
    // ReadLastProduceWP keeps the two apart.
    return strLast == strWP ? 1 : 0;
}

BOOL ReadLastProduceWP(const CString& strOrderCode, const CString& strMateCode,
                       const CString& strLot, CString& strLastWP)
{
    return LastProduceWP(strOrderCode, strMateCode, strLot, TRUE, strLastWP);
}

namespace
{
// The body of GetPrevWP and ReadPrevWP; bShowErrors shows a failed read.
BOOL FindPrevWP(const CString& strOrderCode, const CString& strSaleCode,
                const CString& strTopProdCode, const CString& strParentMateCode,
                const CString& strMateCode, const CString& strLot, const CString& strWP,
                CString& strPrevWP, BOOL bShowErrors)
{
    CString strSql;
    // Without an order code only strMateCode selects rows; the sale, top product, parent and lot
    // are ignored.
    if (!strOrderCode.IsEmpty())
        strSql.Format("SELECT * FROM ProduceFinishDtl \t\t\t WHERE ProduceOrderCode=%s AND "
                      "SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND "
                      "Lot=%s \t\t\t ORDER BY ID ",
                      SqlQuote(strOrderCode), SqlQuote(strSaleCode), SqlQuote(strTopProdCode),
                      SqlQuote(strParentMateCode), SqlQuote(strMateCode), SqlQuote(strLot));
    else
        strSql.Format("SELECT * FROM WPListDtl WHERE MateCode=%s ORDER BY ID",
                      SqlQuote(strMateCode));
    CADORecordset rs;
    strPrevWP.Empty();
    if (!rs.Open(strSql, bShowErrors)) return FALSE;
    // The result trails the walk by one row. For rows A, B, C: asking for C passes A and B and
    // stops with B, asking for A stops at once with nothing, and asking for D runs to the end and
    // gives C.
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CString strRowWP;
        if (!rs.GetFieldValue("WP", strRowWP, "", bShowErrors))
        {
            // Rows already passed have left their WP here; it is dropped so a broken walk does not
            // look like an answer.
            strPrevWP.Empty();
            return FALSE;
        }
        // The first match ends the walk, so a work procedure stored twice gets the one before its
        // first row.
        if (strRowWP == strWP) break;
        strPrevWP = strRowWP;
    }
    return TRUE;
}
} // namespace

CString GetPrevWP(const CString& strOrderCode, const CString& strSaleCode,
                  const CString& strTopProdCode, const CString& strParentMateCode,
                  const CString& strMateCode, const CString& strLot, const CString& strWP)
{
    CString strPrevWP;
    FindPrevWP(strOrderCode, strSaleCode, strTopProdCode, strParentMateCode, strMateCode, strLot,
               strWP, strPrevWP, FALSE);
    return strPrevWP;
}

BOOL ReadPrevWP(const CString& strOrderCode, const CString& strSaleCode,
                const CString& strTopProdCode, const CString& strParentMateCode,
                const CString& strMateCode, const CString& strLot, const CString& strWP,
                CString& strPrevWP)
{
    return FindPrevWP(strOrderCode, strSaleCode, strTopProdCode, strParentMateCode, strMateCode,
                      strLot, strWP, strPrevWP, TRUE);
}
