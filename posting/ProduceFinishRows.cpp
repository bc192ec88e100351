// Completion rows of produce-order lines.
#include "posting/ProduceFinishRows.h"

#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"

namespace
{
// A date text of the order header as a literal; no date is stored as NULL
// (an empty text is no date to either engine).
CString DateLiteral(const CString& strDate)
{
    // NULL must go in without quotes, so the caller places this result in the statement as it is
    // and does not quote it again.
    return strDate.IsEmpty() ? CString("NULL") : SqlQuote(strDate);
}

int InsertRow(const CString& strOrderCode, const CProduceLineKey& line, const CString& strWP,
              int nProduceType, const CString& strWorkroom, const CString& strExtSupp,
              const CString& strBeginDate, const CString& strEndDate, double dQty)
{
    CString strSql;
    // The values follow the column list by position: seven texts, the type, four texts, the
    // quantity, and a fixed 1 for Checked. The end date goes into FinishDate. A new column needs
    // its place in all three lists.
    strSql.Format(
        "INSERT INTO ProduceFinishDtl(ProduceOrderCode,SaleCode,TopProdCode,"
        "ParentMateCode,MateCode,Lot,WP,ProduceType,Workroom,ExtSupp,BeginDate,"
        "FinishDate,ToProduceQty,Checked) VALUES(%s,%s,%s,%s,%s,%s,%s,%d,%s,%s,%s,%s,%f,%d)",
        SqlQuote(strOrderCode).GetString(), SqlQuote(line.saleCode).GetString(),
        SqlQuote(line.topProdCode).GetString(), SqlQuote(line.parentMateCode).GetString(),
        SqlQuote(line.mateCode).GetString(), SqlQuote(line.lot).GetString(),
        SqlQuote(strWP).GetString(), nProduceType, SqlQuote(strWorkroom).GetString(),
        SqlQuote(strExtSupp).GetString(), DateLiteral(strBeginDate).GetString(),
        DateLiteral(strEndDate).GetString(), dQty, 1);
    return ExecuteSQL(strSql) ? 1 : 0;
}

// The condition names the whole key, since two lines of an order may share material and lot under
// different parents. It fits both ProduceFinishDtl and ProduceOrderDtl, which use the same column
// names.
CString LineKeyCondition(const CString& strOrderCode, const CProduceLineKey& line)
{
    CString strWhere;
    strWhere.Format("ProduceOrderCode=%s AND SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s "
                    "AND MateCode=%s AND Lot=%s ",
                    SqlQuote(strOrderCode).GetString(), SqlQuote(line.saleCode).GetString(),
                    SqlQuote(line.topProdCode).GetString(),
                    SqlQuote(line.parentMateCode).GetString(), SqlQuote(line.mateCode).GetString(),
                    SqlQuote(line.lot).GetString());
    return strWhere;
}
} // namespace

int RebuildProduceFinishDtl(const CString& strOrderCode, const CProduceLineKey& line,
                            const CString& strBeginDate, const CString& strEndDate, double dQty,
                            BOOL bCheck)
{
    CString strSql;
    // A check clears just its own line, so rows already built for the order's other lines stay.
    // Deleted rows take their recorded progress with them.
    if (bCheck)
        strSql = "DELETE FROM ProduceFinishDtl WHERE " + LineKeyCondition(strOrderCode, line);
    else
        strSql.Format("DELETE FROM ProduceFinishDtl WHERE ProduceOrderCode=%s ",
                      SqlQuote(strOrderCode).GetString());
    if (!ExecuteSQL(strSql)) return 0;

    // The uncheck builds no rows. The delete covered the order, but InfactQty is reset for this
    // line alone, so every line still needs its own call.
    if (!bCheck)
    {
        strSql =
            "UPDATE ProduceOrderDtl SET InfactQty=0 WHERE " + LineKeyCondition(strOrderCode, line);
        return ExecuteSQL(strSql) ? 1 : 0;
    }

    // Routing rows of a material without a Mate row are not found.
    strSql.Format("SELECT Mate.Code, Mate.Name, WPListDtl.WP,WPListDtl.ProduceType,"
                  "WPListDtl.Workroom, WPListDtl.Extsupp FROM (WPListDtl INNER JOIN Mate ON "
                  "WPListDtl.MateCode = Mate.Code) WHERE Mate.Code=%s ORDER BY WPListDtl.ID ",
                  SqlQuote(line.mateCode).GetString());
    RecordsetPtr pSteps = OpenSet(strSql);
    if (!pSteps) return 0;
    int nResult = 1;
    // A material with no routing rows found gets one row with the full quantity, type 0 and no
    // workroom or supplier. The loop below then has nothing to read.
    if (pSteps->IsEOF())
        nResult = InsertRow(strOrderCode, line, "AllWP", 0, "", "", strBeginDate, strEndDate, dQty);
    // For a quantity of 50 and three steps the rows get 50, 0 and 0. They must be inserted in
    // routing order: TestReceiptWithinFinished reads them by ID and takes the last as the final
    // procedure. A failed insert ends the loop, and the set is still closed after it.
    for (bool bFirst = true; nResult == 1 && !pSteps->IsEOF(); pSteps->MoveNext(), bFirst = false)
        nResult = InsertRow(strOrderCode, line, GetFieldString(pSteps, "WP"),
                            GetFieldInt(pSteps, "ProduceType"), GetFieldString(pSteps, "Workroom"),
                            GetFieldString(pSteps, "Extsupp"), strBeginDate, strEndDate,
                            bFirst ? dQty : 0);
    CloseSet(pSteps);
    return nResult;
}
