// Fix-in and fix-out pages.
#include "posting/FixCheck.h"

#include "common/LanguageTable.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/PriceHistory.h"
#include "common/db/SqlExec.h"
#include "platform/base/OleDateTime.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"

namespace
{
// Every cell and journal row of these pages is ordinary stock.
const CString kAllWP("AllWP");

// The page's lines, with their materials locked; null after a refusal of a
// line below 0 (a fix-in takes goods in, a fix-out gives them back).
RecordsetPtr OpenFixLines(CCheckFrame& frame)
{
    CString strSql;
    // The join puts the page's InOutDate and CustCode on every line, so the fix-out loop can read
    // customer and date from the line row itself.
    strSql.Format("Select InOutDtl.*,InOut.InOutDate,InOut.CustCode from (InOutDtl INNER JOIN "
                  "InOut ON InOutDtl.InOutCode=InOut.Code) Where InOutDtl.InOutCode=%s ",
                  SqlQuote(frame.Code()));
    RecordsetPtr pLines = frame.OpenLines(strSql);
    // The order matters: && stops at the first failure, so a null recordset never reaches the
    // lock, and the materials are locked before the quantities are tested. Callers just return 0
    // on null.
    return pLines && frame.LockLineMaterials(pLines) &&
                   frame.RefuseLineBelowZero(pLines, {"Qty", "BadQty"}, true)
               ? pLines
               : nullptr;
}
} // namespace

// Tests period and state first, then the required header fields, and only then opens the lines.
// Each line moves its stock cell, the lot total and the journal in turn, and the page is marked
// last. Both directions run the same loop: the cell call gets the quantity as entered and has the
// direction only through the frame, while the lot total and journal calls are given it explicitly.
int CheckFixIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_INSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strStock = frame.HeaderString("InStock");
    const CString strDate = frame.HeaderString("InOutDate");
    RecordsetPtr pLines = OpenFixLines(frame);
    if (!pLines) return 0;

    const CString strNote = TranslateText("FixIn");
    const int d = nDirection;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        // The line's Qty goes to the cell, the lot total and the journal; BadQty goes to the cell
        // alone.
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const double q = GetFieldDouble(pLines, "Qty");
        const double b = GetFieldDouble(pLines, "BadQty");
        if (!LineHasLot(frame, strMate, strLot)) return 0;

        // No limit: an uncheck whose goods left meanwhile goes below 0.
        if (!PutIntoStockCell(frame, strStock, strMate, strLot, kAllWP, q, b, "InQty")) return 0;
        // The sign is applied here by the caller: a line of 10 passes 10 on check and -10 on
        // uncheck.
        if (!AddLotTotalAtPrice(strMate, strLot, d * q)) return 0;
        // The quantity stands in the incoming position with 0 outgoing and stays unsigned, because
        // d is passed separately as the last argument.
        if (!PostStockTrans(strMate, strLot, kAllWP, strStock, strDate, strPageCode, strNote, q, 0,
                            strStock, strStock, d))
            return frame.FailAlone();
    }
    // Reached only when every line was posted, since each failure above returns early.
    return frame.Mark() ? 1 : 0;
}

// Mirrors the fix-in with goods leaving OutStock, and adds the customer side: unless the page is
// paid in cash, each line is also charged to the customer and summed into the page total. It
// doesn't end in Mark(), because its own closing update sets Checked together with the total and
// the due date.
int CheckFixOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;

    // The cash flag and the page date as a date, from the header row.
    CString strSql;
    strSql.Format("Select IsCashPay,InOutDate From %s Where Code=%s ", frame.Table(),
                  SqlQuote(strPageCode));
    RecordsetPtr pHeader = frame.Open(strSql);
    if (!pHeader) return frame.FailAlone();
    // This flag decides three things below: whether the customer is locked, whether partner rows
    // are posted and whether the page total grows.
    const bool bCash = !pHeader->IsEOF() && GetFieldBool(pHeader, "IsCashPay");
    const COleDateTime pageDate =
        pHeader->IsEOF() ? COleDateTime() : GetFieldDate(pHeader, "InOutDate");

    if (!frame.RequireHeader("OutStock", PostingText(IDS_PAGE_NO_OUTSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strStock = frame.HeaderString("OutStock");
    RecordsetPtr pLines = OpenFixLines(frame);
    if (!pLines) return 0;
    // Every line carries the page's customer; a cash page books none.
    if (!bCash && !LockPartner(PartnerKind::Customer, GetFieldString(pLines, "CustCode"))) return 0;

    const CString strNote = TranslateText("FixOut");
    const CString strPriceNote = TranslateText("DirectSale");
    const int d = nDirection;
    // Stays 0 for a cash page. Otherwise two lines of 2 at 5.00 and 3 at 4.00 give 10 + 12 = 22.
    double dPageTotal = 0;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const double q = GetFieldDouble(pLines, "Qty");
        const double b = GetFieldDouble(pLines, "BadQty");
        const double dPrice = GetFieldDouble(pLines, "Price");
        const CString strCust = GetFieldString(pLines, "CustCode");
        const CString strDate = GetFieldString(pLines, "InOutDate");
        if (!LineHasLot(frame, strMate, strLot)) return 0;

        if (!IssueFromCell(frame, strStock, strMate, strLot, kAllWP, q, b, "OutQty")) return 0;
        // The sign is the reverse of the fix-in: a line of 4 passes -4 on check and 4 on uncheck,
        // which gives the lot back what the check took.
        if (!AddLotTotalAtPrice(strMate, strLot, -d * q)) return 0;
        if (!PostStockTrans(strMate, strLot, kAllWP, strStock, strDate, strPageCode, strNote, 0, q,
                            strStock, strStock, d))
            return frame.FailAlone();

        // A page paid in cash owes nothing.
        if (!bCash)
        {
            // Summed without the direction, so an uncheck arrives at the same figure as the check
            // did for the same lines.
            dPageTotal += q * dPrice;
            if (!PostPartnerGoodsRow(frame, PartnerKind::Customer, BalanceEffect::Raise, strCust,
                                     strDate, strMate, strLot, q, dPrice, "Sale Quick"))
                return 0;
        }
        // The sale price is recorded on check only, for cash pages too.
        if (!AddSalePriceHistory(strMate, strCust, strDate, q, dPrice, strPriceNote, d == 1))
            return 0;
    }

    // The amount is due on the page date.
    strSql.Format(" Update %s Set Checked=%d, Total=%f, LastPayDate=%s Where Code=%s ",
                  frame.Table(), d == 1 ? 1 : 0, dPageTotal,
                  SqlQuote(pageDate.Format(VAR_DATEVALUEONLY)), SqlQuote(strPageCode));
    // The header update runs first and the stock page total is written only if it succeeded; a
    // failure of either ends in the same refusal.
    if (!ExecuteSQL(strSql) || !frame.WriteStockPageTotal()) return frame.FailAlone();
    return 1;
}
