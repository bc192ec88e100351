// Work-procedure sequence of a produce-order item.
#include "common/business/WorkProcedureSeq.h"

#include "common/db/ADORecordset.h"
#include "platform/data/SqlQuote.h"

int GetLastProduceWP(const CString& strOrderCode, const CString& strMateCode, const CString& strLot,
                     const CString& strWP)
{
    CString strSql;
    strSql.Format(
        "SELECT ProduceFinishDtl.*, ProduceOrder.POCode, Mate.Name AS ProduceMateName, "
        "Mate.Script \t\t FROM (ProduceFinishDtl INNER JOIN ProduceOrder ON ProduceOrder.Code = "
        "ProduceFinishDtl.ProduceOrderCode) \t\t LEFT JOIN Mate ON ProduceFinishDtl.MateCode = "
        "Mate.Code \t\t WHERE ProduceFinishDtl.ProduceOrderCode=%s AND "
        "ProduceFinishDtl.MateCode=%s AND ProduceFinishDtl.Lot=%s \t\t ORDER BY "
        "ProduceFinishDtl.ID ",
        SqlQuote(strOrderCode), SqlQuote(strMateCode), SqlQuote(strLot));
    CADORecordset rs;
    if (!rs.Open(strSql, FALSE)) return 0;
    CString strLast;
    if (!rs.IsEOF())
    {
        rs.m_pRecordset->MoveLast();
        rs.GetFieldValue("WP", strLast);
    }
    return strLast == strWP ? 1 : 0;
}

CString GetPrevWP(const CString& strOrderCode, const CString& strSaleCode,
                  const CString& strTopProdCode, const CString& strParentMateCode,
                  const CString& strMateCode, const CString& strLot, const CString& strWP)
{
    CString strSql;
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
    CString strPrevious;
    if (!rs.Open(strSql, FALSE)) return strPrevious;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CString strRowWP;
        if (!rs.GetFieldValue("WP", strRowWP) || strRowWP == strWP) break;
        strPrevious = strRowWP;
    }
    return strPrevious;
}
