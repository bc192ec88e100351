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

#include <cmath>
#include <map>
#include <string>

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
        if (!AddLotTotalAtPrice(strMate, strLot, d * q, MissingLot::Uncosted, strWP)) return 0;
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

namespace
{
// What an uncheck of an opening stock page takes back, line by line.
// Pages checked under the current rule put in each line's quantity, and
// their journal rows for a cell add up to the cell's lines. Pages checked
// when an opening set the cell's quantity put in the difference to what the
// cell held: their journal rows tell that difference, or, checked before
// they were journalled, the first line of the cell and the quantity it
// replaced do. That difference is taken back once per cell.
class COpeningTakeBack
{
public:
    explicit COpeningTakeBack(const CString& strPageCode) : m_strPageCode(strPageCode) {}

    // The good quantity the line's uncheck takes out of its cell, and
    // whether the line's bad quantity goes with it (the old rule set the
    // bad quantity instead of adding it, so it stays). False when a read
    // failed (shown).
    bool ForLine(RecordsetPtr pLines, const CString& strStock, const CString& strMate,
                 const CString& strLot, const CString& strWP, double& dGood, bool& bBadToo)
    {
        const double q = GetFieldDouble(pLines, "Qty");
        const std::string strKey =
            strStock.str() + '\x1f' + strMate.str() + '\x1f' + strLot.str() + '\x1f' + strWP.str();
        auto it = m_cells.find(strKey);
        const bool bFirstOfCell = it == m_cells.end();
        if (bFirstOfCell)
        {
            CCell cell;
            if (!ReadCell(strStock, strMate, strLot, strWP, cell)) return false;
            if (!cell.bJournalled)
                cell.dOldRuleMove = q - GetFieldDouble(pLines, "QtyBefore");
            it = m_cells.emplace(strKey, cell).first;
        }
        const CCell& cell = it->second;
        bBadToo = cell.bAddedLines;
        dGood = cell.bAddedLines ? q : (bFirstOfCell ? cell.dOldRuleMove : 0.0);
        return true;
    }

private:
    struct CCell
    {
        bool bJournalled = false;
        bool bAddedLines = false; // checked under the current rule
        double dOldRuleMove = 0;
    };

    bool ReadCell(const CString& strStock, const CString& strMate, const CString& strLot,
                  const CString& strWP, CCell& cell) const
    {
        CFormRow journal;
        if (!journal.Open("Select Sum(InportQty-OutportQty) As Moved, Count(*) As Written From "
                          "StockInOutTrans Where InOutCode=%s And StockCode=%s And MateCode=%s "
                          "And Lot=%s And WP=%s ",
                          {m_strPageCode, strStock, strMate, strLot, strWP}))
            return false;
        CFormRow lines;
        if (!lines.Open("Select Sum(Qty) As Qty From InOutDtl Where InOutCode=%s And "
                        "MateCode=%s And Lot=%s And WP=%s ",
                        {m_strPageCode, strMate, strLot, strWP}))
            return false;
        const double dMoved = journal.IsEOF() ? 0 : journal.GetDouble("Moved");
        const double dLines = lines.IsEOF() ? 0 : lines.GetDouble("Qty");
        cell.bJournalled = !journal.IsEOF() && journal.GetDouble("Written") > 0;
        cell.bAddedLines = cell.bJournalled && std::fabs(dMoved - dLines) <= kQtyTolerance;
        cell.dOldRuleMove = dMoved;
        return true;
    }

    CString m_strPageCode;
    std::map<std::string, CCell> m_cells;
};
} // namespace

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

    // The page journals what it moves on its own date, so that date must lie
    // in the open period: a month that was ended keeps the figures it was
    // closed with, also after the start has been undone.
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_STOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)) ||
        !frame.InPeriod("InOutDate"))
        return 0;
    const CString strStock = frame.HeaderString("InStock");
    RecordsetPtr pLines = OpenPageLines(frame);
    if (!pLines) return 0;
    // A counted 0 is kept; goods below 0 were never on hand.
    if (!frame.RefuseLineBelowZero(pLines, {"Qty", "BadQty"}, true)) return 0;

    const int d = nDirection;
    const CString strDate = frame.HeaderString("InOutDate");
    const CString strNote = TranslateText("Stock Initial");
    COpeningTakeBack takeBack(strPageCode);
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

        // The check adds the line's goods to what the cell holds, with their
        // value: quantity and value move together, so the lot's unit cost
        // stays a cost of goods that are there. The uncheck takes back what
        // the check put in, refused while later pages have taken so much
        // that the cell would fall below zero.
        CStockCell cell;
        if (!ReadStockCell(frame, strStock, strMate, strLot, strWP, cell)) return 0;
        double dPutIn = q;
        bool bBadToo = true;
        if (d == -1 && !takeBack.ForLine(pLines, strStock, strMate, strLot, strWP, dPutIn, bBadToo))
            return frame.FailAlone();
        const double dNewQty = cell.dQty + d * dPutIn;
        const double dNewBad = cell.dBad + (bBadToo ? d * b : 0.0);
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
        if (!WriteStockCell(cell, strStock, strMate, strLot, strWP, nullptr, dNewQty, 0, dNewBad))
            return 0;
        // The change of the cell is journalled like any other, so the cell
        // still equals its opening balance plus its journal after later
        // moves and an uncheck.
        if (!PostStockTrans(strMate, strLot, strWP, strStock, strDate, strPageCode, strNote,
                            dPutIn, 0, strStock, strStock, d, &dNewQty))
            return frame.FailAlone();

        // Each line keeps what its cell held before the check, written by
        // the line's whole key: lines that differ only in work procedure
        // are different cells.
        if (d == 1 && !ExecuteForm(
                          "Update InOutDtl Set QtyBefore=%f Where InOutCode=%s And SaleCode=%s And "
                          "TopProdCode=%s And ParentMateCode=%s And MateCode=%s And Lot=%s And "
                          "WP=%s ",
                          {cell.dQty, strPageCode, strSale, strTopProd, strParent, strMate,
                           strLot, strWP}))
            return 0;

        // The lot is valued at the line's price both ways (every rule this
        // page was ever checked under added that value); a failed valuation
        // does not stop the posting.
        AddLotTotal(strMate, strLot, dPrice * q * d, &frame.Decimals(), strWP);
    }
    return frame.Mark() ? 1 : 0;
}
