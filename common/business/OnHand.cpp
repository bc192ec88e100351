// On-hand cells and the stock journal.
#include "common/business/OnHand.h"

#include "common/LanguageTable.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"

namespace
{
// The cell's SELECT, a form of its column (a name of the code's); nullptr
// for a column that is not a plain name.
const char* CellForm(LPCTSTR lpszColumn)
{
    // FormWithName fills only the single %s with the column name; the doubled signs stay behind as
    // %s for the four values. For "Qty" the form begins SELECT OnHand.MateCode,OnHand.Qty and
    // still waits for stock, material, lot and work procedure.
    return FormWithName("SELECT OnHand.MateCode,OnHand.%s FROM OnHand WHERE "
                        "StockCode=%%s AND MateCode=%%s AND Lot=%%s AND WP=%%s ",
                        lpszColumn);
}

// Opens the cell's SELECT; false when it cannot be opened (shown).
bool OpenCell(CFormRow& cell, const char* pszCellForm, const CString& strStock,
              const CString& strMateCode, const CString& strLot, const CString& strWP)
{
    // The values go in by position, so their order must follow the placeholders in CellForm.
    return cell.Open(pszCellForm, {strStock, strMateCode, strLot, strWP}) != FALSE;
}
} // namespace

// A 0 can mean an empty cell, a missing one, a bad column name or a failed read, so it proves
// nothing about the row's existence. The read takes no lock on the material: another station may
// change the cell before the caller uses the value.
double GetOnHandField(const CString& strStock, const CString& strMateCode, const CString& strLot,
                      LPCTSTR lpszColumn, const CString& strWP)
{
    const char* pszCellForm = CellForm(lpszColumn);
    if (!pszCellForm) return 0;
    CFormRow cell;
    if (!OpenCell(cell, pszCellForm, strStock, strMateCode, strLot, strWP)) return 0;
    return cell.GetDouble(lpszColumn);
}

// Reads the cell, adds in memory and writes the total back, all inside one transaction. The
// outcome of the statement is handed to the transaction's End, and 1 is returned only when End
// succeeds as well.
int AddOnHandField(const CString& strStock, const CString& strMateCode, const CString& strLot,
                   LPCTSTR lpszColumn, double dAmount, const CString& strWP, double* pNewValue)
{
    const char* pszCellForm = CellForm(lpszColumn);
    if (!pszCellForm) return 0;
    CWriteTransaction transaction;
    // The lock has to come before the read, because the sum is worked out here. With 5 on hand,
    // two stations adding 3 and 2 at once could otherwise write 8 and 7 instead of 10. Locking the
    // material's row also covers a cell that does not exist yet, so two stations do not both
    // insert it.
    if (!transaction.IsOK() || !LockMateRow(strMateCode)) return 0;
    CFormRow cell;
    if (!OpenCell(cell, pszCellForm, strStock, strMateCode, strLot, strWP)) return 0;
    // The row's presence, not its value, chooses between INSERT and UPDATE: an existing cell may
    // well hold 0.
    const bool bExists = !cell.IsEOF();
    double dValue = bExists ? cell.GetDouble(lpszColumn) : 0.0;

    // The column is a name of the code's, part of the form.
    if (!bExists)
    {
        // Set before the statement runs, so the caller may use it only after a non-zero return.
        // The early returns above leave it untouched.
        if (pNewValue) *pNewValue = FloatAsWritten(dAmount);
        return transaction.End(ExecuteForm(FormWithName("INSERT INTO OnHand(StockCode,MateCode,"
                                                        "Lot,WP,%s) Values(%%s,%%s,%%s,%%s,%%f)",
                                                        lpszColumn),
                                           {strStock, strMateCode, strLot, strWP, dAmount}))
                   ? 1
                   : 0;
    }
    // Never clamped: the journal records the whole amount, and a cell that
    // stopped at zero would no longer agree with it.
    dValue += dAmount;
    // The value is given as the statement's text carries it, so that passing it to PostStockTrans
    // as pCellQty makes the journal's Balance agree with the column. A cell of 5 with an amount of
    // -8 gives -3.
    if (pNewValue) *pNewValue = FloatAsWritten(dValue);
    // dValue comes first because SET stands before the WHERE texts. It is the whole new total, not
    // an increment, which is right only while the lock taken above is held.
    return transaction.End(ExecuteForm(FormWithName("UPDATE OnHand SET %s=%%f WHERE StockCode=%%s "
                                                    "And MateCode=%%s And Lot=%%s AND WP=%%s ",
                                                    lpszColumn),
                                       {dValue, strStock, strMateCode, strLot, strWP}))
               ? 1
               : 0;
}

int PostStockTrans(const CString& strMateCode, const CString& strLot, const CString& strWP,
                   const CString& strStock, const CString& strDate, const CString& strPageCode,
                   const CString& strNote, double dInQty, double dOutQty, const CString& strInStock,
                   const CString& strOutStock, int nCheck, const double* pCellQty)
{
    // For Balance to include this movement, the cell must have been changed before this call; the
    // journal insert does not touch OnHand.
    const double dBalance =
        pCellQty ? *pCellQty : GetOnHandField(strStock, strMateCode, strLot, "Qty", strWP);
    CString strNotes;
    if (nCheck == 1)
    {
        strNotes = TranslateText("Check") + " " + strNote;
    }
    else
    {
        // Unchecking adds an opposite row and keeps the first one: 10 in on the check and -10 in
        // on the uncheck sum to 0. Every nCheck other than 1 takes this branch.
        dInQty = -dInQty;
        dOutQty = -dOutQty;
        strNotes = TranslateText("Uncheck") + " " + strNote;
    }
    return ExecuteForm("INSERT INTO StockInOutTrans(MateCode, Lot, WP, StockCode, InOutDate, "
                       "InOutCode, Notes, \t\tInportQty, OutportQty, Balance, InStockCode, "
                       "OutStockCode) \t\t VALUES(%s, %s, %s, %s, %s, %s, %s, %f, %f, %f, %s, %s) ",
                       {strMateCode, strLot, strWP, strStock, strDate, strPageCode, strNotes,
                        dInQty, dOutQty, dBalance, strInStock, strOutStock})
               ? 1
               : 0;
}

// The database does the addition itself, so no earlier read is needed. The parentheses let a
// negative amount stand as LocateSrc+(-2.5).
int AddProdRequestLocateSrc(const CString& strSaleCode, const CString& strTopProdCode,
                            const CString& strParentMateCode, const CString& strMateCode,
                            double dAmount)
{
    return ExecuteForm("UPDATE ProdRequest SET LocateSrc=LocateSrc+(%f) \t\tWHERE SaleCode=%s AND "
                       "TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s ",
                       {dAmount, strSaleCode, strTopProdCode, strParentMateCode, strMateCode})
               ? 1
               : 0;
}

bool OnHandHoldsStock(double dQty, double dBad)
{
    // The limits are exclusive: 0.009 counts as nothing, 0.01 and -0.01 count as stock. The
    // quantities are tested apart, since 5 and -5 would cancel in a sum. Keep this in step with
    // kOnHandHoldsStockSql.
    return !(dQty > -0.01 && dQty < 0.01) || !(dBad > -0.01 && dBad < 0.01);
}
