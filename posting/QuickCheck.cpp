// Quick purchase and quick sale.
#include "posting/QuickCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/OpenAmount.h"
#include "common/business/PriceHistory.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/StockPageCell.h"
#include "posting/StockPageSupport.h"

namespace
{
// Checks or unchecks a page that moves goods and partner money together, for two kinds that differ
// in stock side, partner and costing. The public routines only choose the kind; RunQuickCheck does
// the work. It tests the header, opens the lines and locks their materials and, for a credit page,
// the partner, all before the first posting. Each line then passes through lot, stock cell, lot
// value, stock journal, partner balance and price history, and the header is marked last. An
// uncheck runs the same steps with the direction reversed, and a step that fails ends the run with
// 0.
enum class QuickKind
{
    Purchase,
    Sale
};

// What depends only on the kind is settled here as column names and labels, so one loop serves
// both. Inside the loop the kinds part just at the stock cell with its lot value, at the in and
// out quantities, and at the price history.
int RunQuickCheck(QuickKind kind, LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    const bool bPurchase = kind == QuickKind::Purchase;
    const char* pszStockField = bPurchase ? "InStock" : "OutStock";
    const PartnerKind partner = bPurchase ? PartnerKind::Supplier : PartnerKind::Customer;
    const char* pszPartnerField = PartnerCodeField(partner);
    const char* pszKindWord = bPurchase ? "Purc Quick" : "Sale Quick";

    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    const int d = nDirection;

    CString strSql;
    strSql.Format("Select IsCashPay From %s Where Code=%s", frame.Table(),
                  SqlQuote(strPageCode).GetString());
    RecordsetPtr pPage = frame.Open(strSql);
    if (!pPage || pPage->IsEOF()) return 0;
    // A cash page skips the partner lock and the partner row in the loop, and leaves dTotal at 0.
    const bool bCash = GetFieldBool(pPage, "IsCashPay") != FALSE;
    if (!frame.RequireHeader(pszStockField, bPurchase ? TranslateText("%s号单的入仓仓库不能为空")
                                                      : PostingText(IDS_PAGE_NO_OUTSTOCK)))
        return 0;
    if (!frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE))) return 0;
    // A cash page books no balance, but it is still a sale to (a purchase
    // from) the partner its price history names.
    if (!RequirePartner(frame, partner, frame.HeaderString(pszPartnerField))) return 0;
    const CString strStock = frame.HeaderString(pszStockField);

    // The join repeats the header's date and partner on every line, so the loop needs no second
    // read of the header.
    strSql.Format("Select InOutDtl.*,InOut.InOutDate,InOut.%s from (InOutDtl INNER JOIN InOut ON "
                  "InOutDtl.InOutCode=InOut.Code) Where InOutDtl.InOutCode=%s ",
                  pszPartnerField, SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !frame.LockLineMaterials(pLines)) return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;
    // Every line carries the page's partner; a cash page books none.
    if (!bCash && !LockPartner(partner, GetFieldString(pLines, pszPartnerField))) return 0;

    // Summed on an uncheck as well, so both directions write the same figure. Line amounts of 10
    // and 3 give 13 on a credit page and 0 on a cash page.
    double dTotal = 0;
    // Declared outside the loop because the due date needs it afterwards. The lines share one
    // header row, so the last line's date is the page's date.
    COleDateTime pageDate;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        const CString strWP = GetFieldString(pLines, "WP");
        const CString strPartner = GetFieldString(pLines, pszPartnerField);
        pageDate = GetFieldDate(pLines, "InOutDate");
        const CString strDate = IsoDateText(pageDate);
        const double q = GetFieldDouble(pLines, "Qty");
        const double b = GetFieldDouble(pLines, "BadQty");
        const double p = GetFieldDouble(pLines, "Price");
        if (strLot.IsEmpty())
            return frame.Refuse(
                FormatWith(TranslateText("%s号单细项中的批次不能为空"), strPageCode));

        // Both kinds register the lot before its goods move: a quick sale
        // of a lot without a row would move no value while its uncheck,
        // after a later page registered the lot, would give value back.
        if (!RegisterLot(strMate, strLot)) return frame.FailAlone();
        if (bPurchase)
        {
            // No sign is passed with the quantities here or in the sale branch: frame was built
            // with nDirection and carries it. The lot value calls below take no frame, so they
            // need d in their amount.
            if (!PutIntoStockCell(frame, strStock, strMate, strLot, strWP, q, b, "InQty")) return 0;
            // A purchase brings its own value into the lot: 10 pieces at 2.5 add 25 on check and
            // take 25 off on uncheck.
            if (!AddLotTotal(strMate, strLot, d * q * p, &frame.Decimals(), strWP)) return 0;
        }
        else
        {
            // The last argument is true when the account does not allow negative stock, hence the
            // negated option.
            if (!TakeFromStockCell(frame, strStock, strMate, strLot, strWP, q, 0, b, "OutQty",
                                   !frame.Options().GetBool("AllowNegativeOnHand")))
                return 0;
            // A sale passes a signed quantity and not its price p, which is a selling price and
            // says nothing of what the lot cost. Selling 4 passes -4 on check and 4 on uncheck.
            if (!AddLotTotalAtPrice(strMate, strLot, -d * q, MissingLot::Uncosted, strWP)) return 0;
        }
        // One of the two quantities is zero: a purchase of 10 passes 10 in and 0 out, a sale 0 in
        // and 10 out. Both stay unsigned, as d goes in last.
        if (!PostStockTrans(strMate, strLot, strWP, strStock, strDate, strPageCode,
                            TranslateText(pszKindWord), bPurchase ? q : 0, bPurchase ? 0 : q,
                            strStock, strStock, d))
            return frame.FailAlone();
        if (!bCash)
        {
            // Raise serves both kinds: a purchase adds to what is owed to the supplier, a sale to
            // what the customer owes.
            if (!PostPartnerGoodsRow(frame, partner, BalanceEffect::Raise, strPartner, strDate,
                                     strMate, strLot, q, p, pszKindWord))
                return 0;
            dTotal += LineAmount(q, p);
        }
        const int nRecord = d == 1 ? 1 : 0;
        // The conditional runs only the call of the page's kind, and each arm is negated so that a
        // failure of either one returns 0.
        if (bPurchase ? !AddPurcPriceHistory(strMate, strPartner, strDate, q, p,
                                             TranslateText("DirectPurchase"), nRecord)
                      : !AddSalePriceHistory(strMate, strPartner, strDate, q, p,
                                             TranslateText("DirectSale"), nRecord))
            return 0;
    }

    // A quick page is due on its own date.
    strSql.Format(" Update %s Set Checked=%d, Total=%f, LastPayDate=%s Where Code=%s ",
                  frame.Table(), d == 1 ? 1 : 0, dTotal,
                  SqlQuote(IsoDatePlusDays(pageDate, 0)).GetString(),
                  SqlQuote(strPageCode).GetString());
    if (!ExecuteSQL(strSql) || !frame.WriteStockPageTotal()) return frame.FailAlone();
    return 1;
}
} // namespace

int CheckPurcQuick(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    return RunQuickCheck(QuickKind::Purchase, lpszTable, strPageCode, nDirection);
}

int CheckSaleQuick(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    return RunQuickCheck(QuickKind::Sale, lpszTable, strPageCode, nDirection);
}
