// Issue steps of the material and goods-out pages.
#include "posting/StockIssue.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/PageState.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/StockPageCell.h"

// The cell's extra quantity is passed as 0, so what leaves the cell and what the move column gains
// are the same amount. With direction 1 and dQty 5, a cell of 8 goes to 3 and the column rises by
// 5; direction -1 puts both back.
int IssueFromCell(const CCheckFrame& frame, const CString& strStock, const CString& strMateCode,
                  const CString& strLot, const CString& strWP, double dQty, double dBad,
                  LPCTSTR lpszMoveColumn)
{
    // The test applies to both directions, but an uncheck hands it negated amounts, so what it
    // chiefly refuses there is a cell that has no row.
    const bool bTestStock = !frame.Options().GetBool("AllowNegativeOnHand");
    return TakeFromStockCell(frame, strStock, strMateCode, strLot, strWP, dQty, 0, dBad,
                             lpszMoveColumn, bTestStock)
               ? 1
               : 0;
}

// The direction is not applied here, so the caller passes a signed amount: -4 on a column at 10
// leaves 6, and on a missing row inserts one holding -4.
int AddProduceMateQty(const CCheckFrame& frame, const CString& strOrderCode,
                      const CString& strMateCode, LPCTSTR lpszColumn, double dAmount,
                      MateListOpenFailure openFailure)
{
    RecordsetPtr pRow =
        OpenForm("Select * from ProduceMate Where ProduceOrderCode=%s And MateCode=%s ",
                 {strOrderCode, strMateCode});
    // A null set means the read failed, which is different from an open set without rows: only the
    // latter leads to the insert below.
    if (!pRow)
    {
        if (openFailure == MateListOpenFailure::FailHeadAlone) return frame.FailAlone();
        CString strText;
        strText.Format(StockPageText(IDS_OPEN_ONHAND_FAILED), "OnHand");
        return frame.RefusePrefixed(strText);
    }
    // Whether the row exists must be settled before the set is closed, because it chooses between
    // update and insert.
    const bool bExists = !pRow->IsEOF() && !pRow->IsBOF();
    CloseSet(pRow);
    // The column is the caller's; a name that is not plain gets no form and
    // runs nothing.
    const BOOL bDone =
        bExists
            ? ExecuteForm(FormWithName("Update ProduceMate Set %s=%s+%%f Where "
                                       "ProduceOrderCode=%%s And MateCode=%%s ",
                                       lpszColumn),
                          {dAmount, strOrderCode, strMateCode})
            : ExecuteForm(FormWithName("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, %s) "
                                       "VALUES(%%s, %%s, %%f)",
                                       lpszColumn),
                          {strOrderCode, strMateCode, dAmount});
    return bDone ? 1 : 0;
}

// The line keeps the cost as a plain number, so later changes of the lot's unit cost do not reach
// it.
int PriceLineAtLotCost(const CCheckFrame& frame, const CString& strMateCode, const CString& strLot,
                       const CString& strWP)
{
    // A lot that cannot be read fails the line rather than pricing it at 0.
    double dPrice = 0;
    if (!GetLotUnitCost(strMateCode, strLot, strWP, dPrice)) return 0;
    return PriceLineAt(frame, strMateCode, strLot, strWP, dPrice);
}

// The key leaves out the order columns, so lines of the page that differ only in SaleCode,
// TopProdCode or ParentMateCode all get this price.
int PriceLineAt(const CCheckFrame& frame, const CString& strMateCode, const CString& strLot,
                const CString& strWP, double dPrice)
{
    if (ExecuteForm(
            "UPDATE InOutDtl SET Price=%f WHERE InOutCode=%s AND MateCode=%s AND Lot=%s AND "
            "WP=%s",
            {dPrice, frame.Code(), strMateCode, strLot, strWP}))
        return 1;
    return frame.Refuse(TranslateText("Fail"));
}

bool TestSourceOrderState(const CCheckFrame& frame, const CString& strOrderCode,
                          const char* pszOrderWord, StoppedOrder stopped)
{
    const int nState = GetCheckedState("ProduceOrder", strOrderCode);
    // States 1 and 2 pass for every caller, while -1 passes only with StoppedOrder::Accepted.
    if (nState == 1 || nState == 2 || (nState == -1 && stopped == StoppedOrder::Accepted))
        return true;
    CString strText;
    // Only a caller that refuses stopped orders gets here with -1, since the accepted case has
    // returned above.
    if (nState == -1)
    {
        strText.Format(TranslateText("Page(%s): the order %s is stopped; this page cannot name "
                                     "it.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString());
        frame.Refuse(strText);
        return false;
    }
    CString strFormat;
    // The text is built in two passes. This one fills in the word and turns %%s into %s, so the
    // translation key holds the word but not the order code; the code goes in after the lookup.
    strFormat.Format("Correspending %s(%%s)'s state is NOT CHECKED! You can't CHECK this page.",
                     pszOrderWord);
    strText.Format(TranslateText(strFormat), strOrderCode.GetString());
    frame.Refuse(strText);
    return false;
}

// Reads the row the set stands on without moving it, so the caller steps through the lines and
// checks for the end.
bool ReadGoodsLine(const CCheckFrame& frame, const RecordsetPtr& pLines, EmptyLotNames names,
                   CGoodsLine& line)
{
    line.mateCode = GetFieldString(pLines, "MateCode");
    line.lot = GetFieldString(pLines, "Lot");
    line.wp = GetFieldString(pLines, "WP");
    line.saleCode = GetFieldString(pLines, "SaleCode");
    line.topProdCode = GetFieldString(pLines, "TopProdCode");
    line.parentMateCode = GetFieldString(pLines, "ParentMateCode");
    line.qty = GetFieldDouble(pLines, "Qty");
    line.bad = GetFieldDouble(pLines, "BadQty");
    line.price = GetFieldDouble(pLines, "Price");
    line.mateValue = GetFieldDouble(pLines, "MateValue");
    // The lot is tested after the fields are read because the refusal may name the line's
    // material; line is therefore filled even when false is returned.
    if (!line.lot.IsEmpty()) return true;
    CString strText;
    strText.Format(StockPageText(IDS_LINE_NO_LOT), names == EmptyLotNames::Page
                                                       ? frame.Code().GetString()
                                                       : line.mateCode.GetString());
    frame.Refuse(strText);
    return false;
}
