// Stock check, sample return and opening stock.
#include "posting/StockCountCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "platform/base/MessageBox.h"
#include "posting/CheckFrame.h"
#include "posting/StockPageCell.h"

namespace
{
// What tells the stock check and the sample return apart.
struct CStockInSpec
{
    const char* pszPeriodColumn; // the cell's period column the quantity goes to
    const char* pszNote;         // the journal note
};

// The page's lines, with their materials locked.
RecordsetPtr OpenPageLines(CCheckFrame& frame)
{
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(frame.Code()));
    RecordsetPtr pLines = frame.OpenLines(strSql);
    return pLines && frame.LockLineMaterials(pLines) ? pLines : nullptr;
}

// The line work of the stock check and the sample return: the signed
// quantities are added to the cell without any limit, the journal row is
// written and the lot is valued at its current price.
int PostStockInLines(CCheckFrame& frame, RecordsetPtr pLines, const CStockInSpec& spec,
                     const CString& strStock, const CString& strDate)
{
    const CString strNote = TranslateText(spec.pszNote);
    const int d = frame.Direction();
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const CString strWP = GetFieldString(pLines, "WP");
        const double q = GetFieldDouble(pLines, "Qty");
        const double b = GetFieldDouble(pLines, "BadQty");
        if (!LineHasLot(frame, strMate, strLot)) return 0;
        if (!RegisterLot(strMate, strLot)) return frame.FailAlone();
        if (!PutIntoStockCell(frame, strStock, strMate, strLot, strWP, q, b, spec.pszPeriodColumn))
            return 0;
        if (!PostStockTrans(strMate, strLot, strWP, strStock, strDate, frame.Code(), strNote, q, 0,
                            strStock, strStock, d))
            return frame.FailAlone();
        if (!AddLotTotalAtPrice(strMate, strLot, d * q)) return 0;
    }
    return 1;
}
} // namespace

int CheckStockCheck(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_STOCK))) return 0;
    RecordsetPtr pLines = OpenPageLines(frame);
    if (!pLines) return 0;

    static const CStockInSpec spec{"UseOther", "Stock Check"};
    if (!PostStockInLines(frame, pLines, spec, frame.HeaderString("InStock"),
                          frame.HeaderString("InOutDate")))
        return 0;
    return frame.Mark() ? 1 : 0;
}

int CheckSampleReturnIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_INSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strCust = frame.HeaderString("CustCode");
    RecordsetPtr pLines = OpenPageLines(frame);
    if (!pLines) return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "BadQty"}, true)) return 0;

    static const CStockInSpec spec{"InQty", "Sample Return In"};
    if (!PostStockInLines(frame, pLines, spec, frame.HeaderString("InStock"),
                          frame.HeaderString("InOutDate")))
        return 0;

    // The mark writes the customer back as it was read.
    CString strSql;
    strSql.Format(" Update %s Set Checked=%d, CustCode=%s Where Code=%s ", frame.Table(),
                  nDirection == 1 ? 1 : 0, SqlQuote(strCust), SqlQuote(strPageCode));
    if (!ExecuteSQL(strSql) || !frame.WriteStockPageTotal()) return frame.FailAlone();
    return 1;
}

int CheckStockInit(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    // Starting the system takes the on-hand quantities as the first period
    // balances; after that the opening stock is fixed.
    int nAccState = 0;
    GetUserInfoInt("CurAccState", nAccState);
    if (nAccState != 0)
    {
        AfxMessageBox(TranslateText("The system is started, can't check/uncheck the stockinit!"),
                      MB_OK);
        return 0;
    }

    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_STOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strStock = frame.HeaderString("InStock");
    RecordsetPtr pLines = OpenPageLines(frame);
    if (!pLines) return 0;

    const int d = nDirection;
    const CString strDate = frame.HeaderString("InOutDate");
    const CString strNote = TranslateText("Stock Initial");
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const CString strWP = GetFieldString(pLines, "WP");
        const double q = GetFieldDouble(pLines, "Qty");
        const double b = GetFieldDouble(pLines, "BadQty");
        const double dPrice = GetFieldDouble(pLines, "Price");
        const CString strSale = GetFieldString(pLines, "SaleCode");
        const CString strTopProd = GetFieldString(pLines, "TopProdCode");
        const CString strParent = GetFieldString(pLines, "ParentMateCode");
        if (!LineHasLot(frame, strMate, strLot)) return 0;
        if (!RegisterLot(strMate, strLot)) return frame.FailAlone();

        // The check sets the cell's quantity to the line's and keeps the
        // one it replaced; what it put in is the difference. The uncheck
        // takes back exactly that from what the cell holds now, so moves
        // posted since stay; the bad quantity is the line's both ways.
        CStockCell cell;
        if (!ReadStockCell(frame, strStock, strMate, strLot, strWP, cell)) return 0;
        const double dReplaced = d == 1 ? cell.dQty : GetFieldDouble(pLines, "QtyBefore");
        const double dPutIn = q - dReplaced;
        const double dNewQty = cell.dQty + d * dPutIn;
        if (d == -1 && dNewQty < -kQtyTolerance)
        {
            CString strText;
            strText.Format(TranslateText("The opening stock of %s (lot %s) can't be unchecked: "
                                         "it put in %s, but %s holds only %s now, because later "
                                         "pages moved its goods."),
                           strMate.GetString(), strLot.GetString(), QtyText(dPutIn).GetString(),
                           strStock.GetString(), QtyText(cell.dQty).GetString());
            return frame.Refuse(strText);
        }
        if (!WriteStockCell(cell, strStock, strMate, strLot, strWP, nullptr, dNewQty, 0, b))
            return 0;
        // The change of the cell is journalled like any other, so the cell
        // still equals its opening balance plus its journal after later
        // moves and an uncheck.
        if (!PostStockTrans(strMate, strLot, strWP, strStock, strDate, strPageCode, strNote,
                            dPutIn, 0, strStock, strStock, d, &dNewQty))
            return frame.FailAlone();

        // Each line keeps its own replaced quantity, written by the line's
        // whole key: lines that differ only in work procedure are different
        // cells and must not share it.
        if (d == 1 && !ExecuteForm(
                          "Update InOutDtl Set QtyBefore=%f Where InOutCode=%s And SaleCode=%s And "
                          "TopProdCode=%s And ParentMateCode=%s And MateCode=%s And Lot=%s And "
                          "WP=%s ",
                          {dReplaced, strPageCode, strSale, strTopProd, strParent, strMate, strLot,
                           strWP}))
            return 0;

        // The lot is valued at the line's price; a failed valuation does
        // not stop the posting.
        AddLotTotal(strMate, strLot, dPrice * q * d, &frame.Decimals());
    }
    return frame.Mark() ? 1 : 0;
}
