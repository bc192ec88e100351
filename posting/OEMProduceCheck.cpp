// OEM produce orders and their stock pages.
#include "posting/OEMProduceCheck.h"

#include "common/LanguageTable.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/OpenAmount.h"
#include "common/business/PageState.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"

namespace
{
// Shows the empty-lot text of the stock pages for the line's material.
int RefuseLineWithoutLot(const CCheckFrame& frame, const CString& strMateCode)
{
    CString strText;
    strText.Format(StockPageText(IDS_LINE_NO_LOT), strMateCode.GetString());
    return frame.Refuse(strText);
}

// SqlQuote supplies the quotes around the page code, so the %s stands bare in the text. The three
// stock pages below read their lines through this query; the OEM order itself reads
// ProduceOrderDtl instead.
CString PageLines(const CString& strPageCode)
{
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    return strSql;
}
} // namespace

// Both directions take the same path: an uncheck also tests the lots and registers them again, and
// only the frame's own tests and the mark depend on nDirection. There is no period test here,
// unlike in the stock page checks below.
int CheckOEMProduce(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    // The OEM deliveries are charged at the order's prices.
    if (!frame.LoadAndTestState(CheckStateForm::Order) || !frame.TestNoCheckedFollowOn("'10'"))
        return 0;
    CString strSql;
    strSql.Format("Select * from ProduceOrderDtl Where ProduceOrderCode=%s ",
                  SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !frame.LockLineMaterials(pLines)) return 0;
    // The processor is kept in WorkRoomCode, though the message calls it ExtSupp. An order without
    // one is refused before its first lot is registered.
    if (frame.HeaderString("WorkRoomCode").IsEmpty())
        return frame.RefusePrefixed(TranslateText("ExtSupp can't be null!"));
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMateCode = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        if (strLot.IsEmpty())
        {
            CString strText;
            strText.Format(TranslateText("Page %s dtl's product lot can't be null!"),
                           strPageCode.GetString());
            return frame.Refuse(strText);
        }
        if (!RegisterLot(strMateCode, strLot)) return frame.FailAlone();
    }
    return frame.Mark() ? 1 : 0;
}

int CheckOEMProduceTakemate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    // InStock must be filled before the loop, because the journal call below uses it both as the
    // stock of the row and as its two ends.
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_INSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    RecordsetPtr pLines = frame.OpenLines(PageLines(strPageCode));
    if (!pLines || !frame.LockLineMaterials(pLines)) return 0;
    const CString strStock = frame.HeaderString("InStock");
    const CString strDate = frame.HeaderString("InOutDate");
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMateCode = GetFieldString(pLines, "MateCode");
        const CString strLot = GetFieldString(pLines, "Lot");
        if (strLot.IsEmpty()) return RefuseLineWithoutLot(frame, strMateCode);
        // The lot is registered before the journal row that names it is written, on an uncheck as
        // well as on a check.
        if (!RegisterLot(strMateCode, strLot)) return frame.FailAlone();
        // The customer's material is journalled into the stock from itself.
        if (!PostStockTrans(strMateCode, strLot, GetFieldString(pLines, "WP"), strStock, strDate,
                            strPageCode, TranslateText("OEMProduceTakemate"),
                            GetFieldDouble(pLines, "Qty"), 0, strStock, strStock, nDirection))
            return frame.FailAlone();
    }
    // The customer's material brings no value with it: nothing is added to a lot's total in the
    // loop, and the page's own Total is set to 0 in both directions. The table name goes in
    // unquoted as an identifier, so lpszTable must be a plain table name.
    CString strSql;
    strSql.Format("UPDATE %s SET Total=0 WHERE Code=%s", lpszTable,
                  SqlQuote(strPageCode).GetString());
    if (!ExecuteSQL(strSql)) return frame.FailAlone();
    return frame.Mark() ? 1 : 0;
}

// The lines are only read here, so no material is locked and no lot registered. A page that names
// no order skips the order test and may still be checked.
int CheckOEMProduceIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    const CString strOrderCode = frame.HeaderString("PageCode");
    if (!strOrderCode.IsEmpty() && !TestSourceOrderState(frame, strOrderCode, "ProduceOrder"))
        return 0;
    RecordsetPtr pLines = frame.OpenLines(PageLines(strPageCode));
    if (!pLines || !frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_STOCK))) return 0;
    // The first line without a lot ends the check, and its material is the one the message names.
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        if (GetFieldString(pLines, "Lot").IsEmpty())
            return RefuseLineWithoutLot(frame, GetFieldString(pLines, "MateCode"));
    }
    return frame.Mark() ? 1 : 0;
}

namespace
{
// The codes, together with the order code, pick out the order line whose price is charged and
// whose delivered quantities are moved. The quantities are kept unsigned; the posting steps apply
// the direction.
struct COutLine
{
    CString mateCode;
    CString lot;
    CString wp;
    CString saleCode;
    CString topProdCode;
    CString parentMateCode;
    double qty = 0;
    double bad = 0;
    double price = 0; // as the page stores it
};

// The order line's price; refuses when the order has no such line.
bool ReadOrderPrice(const CCheckFrame& frame, const CString& strOrderCode, const COutLine& line,
                    double& dPrice)
{
    // The line must agree with the order in all seven columns, so the same material and lot under
    // another sale or parent code is not found. dPrice is written only on success, and a failed
    // query and a missing line show different messages.
    CScopedSet row(OpenForm("SELECT ProduceOrderDtl.* FROM ProduceOrderDtl WHERE MateCode=%s AND "
                            "Lot=%s AND WP=%s AND ProduceOrderCode=%s AND SaleCode=%s AND "
                            "TopProdCode=%s AND ParentMateCode=%s ",
                            {line.mateCode, line.lot, line.wp, strOrderCode, line.saleCode,
                             line.topProdCode, line.parentMateCode}));
    CString strText;
    if (!row)
    {
        strText.Format(TranslateText("打开OEM加工单细项表%s时出错!"), "ProduceOrderDtl");
        frame.RefusePrefixed(strText);
        return false;
    }
    if (row.Get()->IsEOF() || row.Get()->IsBOF())
    {
        strText.Format(TranslateText("OEM加工单细项中没有Code为%s的物品!"),
                       line.mateCode.GetString());
        frame.Refuse(strText);
        return false;
    }
    dPrice = GetFieldDouble(row.Get(), "Price");
    return true;
}

// Charges the customer: the balance rises by direction x amount, and the
// journal row carries that signed amount in OutportQty.
int ChargeCustomer(const CCheckFrame& frame, const CString& strCustCode, const CString& strDate,
                   const COutLine& line, double dPrice)
{
    // The new balance is computed here and written back as an absolute value. Without the lock, a
    // posting made between the read and the update would be overwritten.
    if (!LockPartner(PartnerKind::Customer, strCustCode)) return frame.FailAlone();
    double dBalance = 0;
    {
        // The inner block closes the customer's recordset before the same row is updated.
        CFormRow cust;
        if (!cust.Open("Select Cust.Balance From Cust Where Code=%s", {strCustCode}))
            return frame.FailAlone();
        if (cust.IsEOF()) return RefuseMissingPartner(frame, PartnerKind::Customer, strCustCode);
        dBalance = cust.GetDouble("Balance");
    }
    // With a balance of 100 and a line amount of 10, a check writes 110 and journals 10; the
    // uncheck writes 100 again and journals -10.
    const double dAmount = frame.Direction() * LineAmount(line.qty, dPrice);
    dBalance += dAmount;
    if (!ExecuteForm("Update Cust Set Balance=%f Where Code=%s", {dBalance, strCustCode}))
        return frame.FailAlone();
    const CString strNotes = PartnerNotes(frame.Direction(), "OEMProduceOut");
    // Qty stays positive on an uncheck too, so the direction shows only in the notes and in the
    // sign of OutportQty. Balance holds the value after this row, which is why the row is written
    // last.
    if (!ExecuteForm("Insert Into RevAccTrans(MateCode, Lot, Qty, Price,  CustCode, RevDate, "
                     "PageCode, Notes, OutportQty, Balance) Values  (%s, %s, %f, %f, %s, %s, %s, "
                     "%s, %f, %f) ",
                     {line.mateCode, line.lot, line.qty, dPrice, strCustCode, strDate, frame.Code(),
                      strNotes, dAmount, dBalance}))
        return frame.FailAlone();
    return 1;
}

// Posts one line in a fixed sequence: find the price, charge the customer, move the lot's value,
// store the price, move the order's quantities, refresh its finish state. A result of 0 stops the
// whole page.
int PostDeliveredLine(const CCheckFrame& frame, const COutLine& line, const CString& strOrderCode)
{
    const int d = frame.Direction();
    // The check prices the line from the order; an uncheck takes back what
    // the check posted, at the line's own price.
    double dPrice = line.price;
    if (d == 1 && !ReadOrderPrice(frame, strOrderCode, line, dPrice)) return 0;
    if (!ChargeCustomer(frame, frame.HeaderString("CustCode"), frame.HeaderString("InOutDate"),
                        line, dPrice))
        return 0;
    // The lot's value moves by the same price the customer is charged: 4 pieces at 10 add 40 on
    // check and take off 40 on uncheck.
    if (!AddLotTotal(line.mateCode, line.lot, d * dPrice * line.qty, &frame.Decimals(), line.wp))
        return 0;
    // Storing the price is what lets an uncheck work without the order. If the page said 8 and the
    // order 10, the check charges 10 and leaves 10 on the line; the uncheck then uses 10, even if
    // the order's price has changed since.
    if (!ExecuteForm(
            "UPDATE InOutDtl SET Price=%f WHERE InOutCode=%s AND MateCode=%s AND Lot=%s AND "
            "WP=%s AND SaleCode=%s",
            {dPrice, frame.Code(), line.mateCode, line.lot, line.wp, line.saleCode}))
        return frame.Refuse(TranslateText("Fail"));
    // The database does the adding, so the old quantities need not be read first. With 6 delivered
    // so far, a line of 4 makes 10, and its uncheck makes 6 again.
    if (!ExecuteForm(
            "UPDATE ProduceOrderDtl SET InFactQty=InFactQty+%f,InfactBad=InfactBad+%f WHERE "
            "MateCode=%s AND Lot=%s AND WP=%s AND ProduceOrderCode=%s AND SaleCode=%s AND "
            "TopProdCode=%s AND ParentMateCode=%s ",
            {d * line.qty, d * line.bad, line.mateCode, line.lot, line.wp, strOrderCode,
             line.saleCode, line.topProdCode, line.parentMateCode}))
        return frame.Refuse(TranslateText("Fail"));
    // This must follow the quantity update, since the finish state is judged from the order's
    // delivered quantities. Only a negative result counts as failure.
    if (UpdateProduceOrderFinishState(strOrderCode) < 0) return frame.FailAlone();
    return 1;
}
} // namespace

int CheckOEMProduceOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    RecordsetPtr pLines = frame.OpenLines(PageLines(strPageCode));
    if (!pLines) return 0;
    if (frame.HeaderString("CustCode").IsEmpty())
        return frame.RefusePrefixed(TranslateText("CustCode can't be null"));
    // Materials and customer are locked before the first line posts. Keep materials first:
    // postings that took the two in opposite orders could block each other.
    if (!frame.LockLineMaterials(pLines) ||
        !LockPartner(PartnerKind::Customer, frame.HeaderString("CustCode")))
        return 0;
    if (!frame.RequireHeader("OutStock", TranslateText("%s号单的车间不能为空"))) return 0;
    const CString strOrderCode = frame.HeaderString("PageCode");
    if (!strOrderCode.IsEmpty() && !TestSourceOrderState(frame, strOrderCode, "OEMProduce"))
        return 0;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        COutLine line;
        line.mateCode = GetFieldString(pLines, "MateCode");
        line.lot = GetFieldString(pLines, "Lot");
        line.wp = GetFieldString(pLines, "WP");
        line.saleCode = GetFieldString(pLines, "SaleCode");
        line.topProdCode = GetFieldString(pLines, "TopProdCode");
        line.parentMateCode = GetFieldString(pLines, "ParentMateCode");
        line.qty = GetFieldDouble(pLines, "Qty");
        line.bad = GetFieldDouble(pLines, "BadQty");
        line.price = GetFieldDouble(pLines, "Price");
        if (line.lot.IsEmpty()) return RefuseLineWithoutLot(frame, line.mateCode);
        if (!PostDeliveredLine(frame, line, strOrderCode)) return 0;
    }
    if (UpdateProduceOrderFinishState(strOrderCode) < 0) return frame.FailAlone();
    // The mark comes last, so a page changes state only after its lines were posted without a
    // failure.
    return frame.Mark() ? 1 : 0;
}
