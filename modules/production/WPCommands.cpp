// The commands of a work-procedure progress row.
#include "modules/production/WPCommands.h"

#include "common/LanguageTable.h"
#include "common/NumberParse.h"
#include "common/app/DBWinApp.h"
#include "common/business/AccountSettings.h"
#include "common/business/MateFields.h"
#include "common/business/MaterialList.h"
#include "common/business/PageState.h"
#include "common/business/RecordCopy.h"
#include "common/business/RowLock.h"
#include "common/business/WorkProcedureSeq.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "modules/production/WPTakeState.h"
#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"
#include "platform/data/SqlQuote.h"
#include "transmit/PageTransmit.h"
#include "transmit/WPWorkroom.h"

#include <cstdlib>
#include <functional>

namespace
{

constexpr const char* kWPAllWP = "AllWP";

void ShowWPResult(const CString& strText)
{
    AfxMessageBox(strText, MB_OK);
}

void ShowWPCount(const CString& strFormat, int nCount)
{
    CString str;
    str.Format(strFormat.GetString(), nCount);
    AfxMessageBox(str, MB_OK);
}

// A quantity cell: thousands separators dropped, read in the C locale, an
// empty text as 0.
double WPCellNumber(CString str)
{
    str.Remove(',');
    return ParseLeadingDouble(str.GetString());
}

// A date of the row as an SQL value: the ISO date, or NULL for an empty
// (or unreadable) one.
CString WPSqlDateOrNull(const CString& strDate)
{
    CString str = strDate;
    str.Trim();
    COleDateTime date;
    if (str.IsEmpty() || !date.ParseDateTime(str.GetString())) return "NULL";
    return SqlQuote(date.Format("%Y-%m-%d"));
}

// Adds the fields of every row the query gives (a grouped sum gives one
// row per group). FALSE when the query does not open (shown).
BOOL SumWPRows(const CString& strSql, LPCTSTR lpszField, double& dSum, LPCTSTR lpszField2 = nullptr,
               double* pSum2 = nullptr)
{
    dSum = 0;
    if (pSum2) *pSum2 = 0;
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        dSum += GetFieldDouble(pSet, lpszField);
        if (pSum2) *pSum2 += GetFieldDouble(pSet, lpszField2);
    }
    CloseSet(pSet);
    return TRUE;
}

// The product's main stock. A material that cannot be read shows
// "%s's SotckCode can't set to empty!" and gives FALSE; an empty main stock
// is no failure.
BOOL ReadWPMainStock(const CString& strMateCode, CString& strStock)
{
    if (GetMateString(strMateCode, "StockCode", strStock)) return TRUE;
    CString str;
    str.Format(TranslateText("%s's SotckCode can't set to empty!").GetString(),
               strMateCode.GetString());
    AfxMessageBox(str, MB_OK);
    return FALSE;
}

CString WPUserCode()
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->GetUserCode() : CString();
}

// The item's lines of a stock page: sale, top product, parent and product.
CString WPItemLineCondition(const CWPProgressRow& row)
{
    return " AND InOutDtl.SaleCode=" + SqlQuote(row.strSaleCode) +
           " AND InOutDtl.TopProdCode=" + SqlQuote(row.strTopProdCode) +
           " AND InOutDtl.ParentMateCode=" + SqlQuote(row.strParentMateCode) +
           " AND InOutDtl.MateCode=" + SqlQuote(row.strMateCode);
}

// A stock page's header of the kind for the row's order.
BOOL InsertWPStockPage(const CString& strCode, const CWPProgressRow& row, const CString& strDate,
                       const CString& strInStock, const CString& strOutStock, int nKind)
{
    CString strSql;
    strSql.Format("INSERT INTO InOut(Code,EmplCode,PageCode,InOutDate,InStock,OutStock,Notes,"
                  "TypeCode) VALUES(%s,%s,%s,%s,%s,%s,'','%d')",
                  SqlQuote(strCode).GetString(), SqlQuote(WPUserCode()).GetString(),
                  SqlQuote(row.strOrderCode).GetString(), WPSqlDateOrNull(strDate).GetString(),
                  SqlQuote(strInStock).GetString(), SqlQuote(strOutStock).GetString(), nKind);
    return ExecuteSQL(strSql);
}

// One generation in one transaction: the produce order's row held, the
// next code of the table for the kind taken inside the transaction, then
// the body. Any failure (or nothing to make) shows "No Need to generate
// any pages!" and keeps nothing, the code included. strCode receives the
// made page's code.
BOOL GenerateWPPage(LPCTSTR lpszTable, const CString& strKind, const CString& strOrderCode,
                    CString& strCode, const std::function<BOOL(const CString&)>& body)
{
    strCode.Empty();
    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    BOOL bOK = transaction.IsOK() && LockRowForUpdate("ProduceOrder", "Code", strOrderCode);
    CString strNew;
    if (bOK)
    {
        strNew = GetNewCodeForTable(lpszTable, "TypeCode", strKind, CString());
        bOK = !strNew.IsEmpty() && body(strNew) && StampPageCreated(lpszTable, strNew);
    }
    if (transaction.End(bOK))
    {
        strCode = strNew;
        return TRUE;
    }
    ShowWPResult(TranslateText("No Need to generate any pages!"));
    return FALSE;
}

// What the checked receipts of outsourcing orders, to whichever outsourcer
// they give the work, brought of the row's item and lot at the work
// procedure: the outsourcing orders made for an outsourced step do its
// work, and their receipts name no produce order.
CString OutsourcedStepReceivedSql(const CWPProgressRow& row, const CString& strWP)
{
    CString strSql;
    strSql.Format("SELECT SUM(InOutDtl.Qty) AS SumOfQty, SUM(InOutDtl.BadQty) AS SumOfBad FROM "
                  "(InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code) INNER JOIN "
                  "ProduceOrder ON InOut.PageCode=ProduceOrder.Code WHERE InOut.Checked=1 AND "
                  "InOut.TypeCode='%d' AND ProduceOrder.TypeCode='1' AND InOutDtl.Lot=%s AND "
                  "InOutDtl.WP=%s",
                  kExtProduceInType, SqlQuote(row.strLot).GetString(), SqlQuote(strWP).GetString());
    return strSql + WPItemLineCondition(row);
}

// Whether the order sends the item's step at the work procedure out (its
// progress row there is not own production). FALSE when it cannot be read
// (shown).
BOOL ReadWPStepSentOut(const CWPProgressRow& row, const CString& strWP, bool& bSentOut)
{
    bSentOut = false;
    RecordsetPtr pSet =
        OpenSet("SELECT ProduceType FROM ProduceFinishDtl WHERE ProduceOrderCode=" +
                SqlQuote(row.strOrderCode) + " AND SaleCode=" + SqlQuote(row.strSaleCode) +
                " AND TopProdCode=" + SqlQuote(row.strTopProdCode) + " AND ParentMateCode=" +
                SqlQuote(row.strParentMateCode) + " AND MateCode=" + SqlQuote(row.strMateCode) +
                " AND Lot=" + SqlQuote(row.strLot) + " AND WP=" + SqlQuote(strWP));
    if (!pSet) return FALSE;
    bSentOut = !pSet->IsEOF() && GetFieldInt(pSet, "ProduceType") != 0;
    CloseSet(pSet);
    return TRUE;
}

// The condition that a page of the item's goods at the work procedure is
// the order's; when the step is sent out, a page of any produce order that
// sends the item's step out: the outsourcing orders' receipts name none of
// them, so those orders share the goods they brought in.
CString WPHoldersCondition(const CWPProgressRow& row, const CString& strWP, bool bSentOut)
{
    if (!bSentOut) return " AND InOut.PageCode=" + SqlQuote(row.strOrderCode);
    return " AND InOutDtl.Lot=" + SqlQuote(row.strLot) +
           " AND InOut.PageCode IN (SELECT ProduceOrderCode FROM ProduceFinishDtl WHERE "
           "ProduceType<>0 AND WP=" +
           SqlQuote(strWP) + " AND SaleCode=" + SqlQuote(row.strSaleCode) +
           " AND TopProdCode=" + SqlQuote(row.strTopProdCode) +
           " AND ParentMateCode=" + SqlQuote(row.strParentMateCode) +
           " AND MateCode=" + SqlQuote(row.strMateCode) + " AND Lot=" + SqlQuote(row.strLot) + ")";
}

// What came of the item's product at the work procedure into the stock:
// the order's checked receipts (own and outsourced), and when the step is
// sent out also the checked receipts of the outsourcing orders that do it.
BOOL SumPrevStepReceived(const CWPProgressRow& row, const CString& strWP, const CString& strStock,
                         bool bSentOut, double& dReceived)
{
    CString strSql;
    strSql.Format("SELECT SUM(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER JOIN InOut ON "
                  "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
                  "('%d','%d') AND InOut.PageCode=%s AND InOut.InStock=%s AND InOutDtl.WP=%s",
                  kProduceInType, kExtProduceInType, SqlQuote(row.strOrderCode).GetString(),
                  SqlQuote(strStock).GetString(), SqlQuote(strWP).GetString());
    if (!SumWPRows(strSql + WPItemLineCondition(row), "SumOfQty", dReceived)) return FALSE;
    if (!bSentOut) return TRUE;
    double dOutsourced = 0;
    if (!SumWPRows(OutsourcedStepReceivedSql(row, strWP) +
                       " AND InOut.InStock=" + SqlQuote(strStock),
                   "SumOfQty", dOutsourced))
        return FALSE;
    dReceived += dOutsourced;
    return TRUE;
}

CString WPKindText(int nKind)
{
    CString str;
    str.Format("%d", nKind);
    return str;
}

} // namespace

CWPProgressRow ReadWPProgressRow(const CDLDBGrid& grid, int nRow)
{
    CWPProgressRow row;
    if (nRow < 0 || nRow >= const_cast<CDLDBGrid&>(grid).GetRowCount()) return row;
    auto cell = [&](LPCTSTR lpszField) { return grid.GetCellTextByName(nRow, lpszField); };
    row.strOrderCode = cell("ProduceOrderCode");
    row.strSaleCode = cell("SaleCode");
    row.strCust = cell("Cust");
    row.strTopProdCode = cell("TopProdCode");
    row.strParentMateCode = cell("ParentMateCode");
    row.strMateCode = cell("MateCode");
    row.strLot = cell("Lot");
    row.strWP = cell("WP");
    row.nProduceType = std::atoi(cell("ProduceType").GetString());
    row.strWorkroom = cell("Workroom");
    row.strExtSupp = cell("ExtSupp");
    row.strBeginDate = cell("BeginDate");
    row.strFinishDate = cell("FinishDate");
    row.strInFactFinishDate = cell("InFactFinishDate");
    row.strToProduceQty = cell("ToProduceQty");
    row.dToProduceQty = WPCellNumber(row.strToProduceQty);
    row.dFinishedGood = WPCellNumber(cell("FinishedGood"));
    row.dFinishedBad = WPCellNumber(cell("FinishedBad"));
    return row;
}

BOOL ReadFirstWPProgressRow(const CString& strOrderCode, const CString& strSaleCode,
                            const CString& strTopProdCode, const CString& strParentMateCode,
                            const CString& strMateCode, const CString& strLot, CWPProgressRow& row)
{
    row = CWPProgressRow();
    row.strOrderCode = strOrderCode;
    row.strSaleCode = strSaleCode;
    row.strTopProdCode = strTopProdCode;
    row.strParentMateCode = strParentMateCode;
    row.strMateCode = strMateCode;
    row.strLot = strLot;
    RecordsetPtr pSet = OpenSet(
        "SELECT ProduceFinishDtl.*, Sale.CustCode AS Cust FROM ProduceFinishDtl LEFT JOIN Sale ON "
        "ProduceFinishDtl.SaleCode=Sale.Code WHERE ProduceFinishDtl.ProduceOrderCode=" +
        SqlQuote(strOrderCode) + " AND ProduceFinishDtl.SaleCode=" + SqlQuote(strSaleCode) +
        " AND ProduceFinishDtl.TopProdCode=" + SqlQuote(strTopProdCode) +
        " AND ProduceFinishDtl.ParentMateCode=" + SqlQuote(strParentMateCode) +
        " AND ProduceFinishDtl.MateCode=" + SqlQuote(strMateCode) +
        " AND ProduceFinishDtl.Lot=" + SqlQuote(strLot) + " ORDER BY ProduceFinishDtl.ID");
    if (!pSet) return FALSE;
    if (!pSet->IsEOF())
    {
        auto date = [&](LPCTSTR lpszField)
        {
            const COleDateTime d = GetFieldDate(pSet, lpszField);
            return d.m_dt == 0 ? CString() : d.Format("%Y-%m-%d");
        };
        row.strCust = GetFieldString(pSet, "Cust");
        row.strWP = GetFieldString(pSet, "WP");
        row.nProduceType = GetFieldInt(pSet, "ProduceType");
        row.strWorkroom = GetFieldString(pSet, "Workroom");
        row.strExtSupp = GetFieldString(pSet, "ExtSupp");
        row.strBeginDate = date("BeginDate");
        row.strFinishDate = date("FinishDate");
        row.strInFactFinishDate = date("InFactFinishDate");
        row.dToProduceQty = GetFieldDouble(pSet, "ToProduceQty");
        row.strToProduceQty = SqlNumber(row.dToProduceQty);
        row.dFinishedGood = GetFieldDouble(pSet, "FinishedGood");
        row.dFinishedBad = GetFieldDouble(pSet, "FinishedBad");
    }
    CloseSet(pSet);
    return TRUE;
}

BOOL MayFinishCheckWP(const CWPProgressRow& row)
{
    if (row.nProduceType == 1)
    {
        ShowWPResult(TranslateText(
            "For ExtProduce, NOT here to FINISH CHECK! You should do it at ExtProduce list."));
        return FALSE;
    }
    switch (GetWPProdTakeState(
        row.strSaleCode, row.strOrderCode, row.strTopProdCode, row.strParentMateCode,
        row.strMateCode, row.strLot, row.strWP, row.nProduceType, row.dToProduceQty))
    {
    case WPTakeState::kNotTaken:
        ShowWPResult(TranslateText("You not take WPProd yet! You can't FinishCheck!"));
        return FALSE;
    case WPTakeState::kNotChecked:
        ShowWPResult(TranslateText("You not CHECK WPProd yet! You can't FinishCheck!"));
        return FALSE;
    default:
        break;
    }
    if (GetUserInfoBool("AllowProduceFinishBeforeTakeMate")) return TRUE;
    switch (GetMateTakeState(row.strSaleCode, row.strOrderCode, row.strTopProdCode,
                             row.strParentMateCode, row.strMateCode, row.strLot, row.strWP,
                             row.nProduceType, row.dToProduceQty))
    {
    case WPTakeState::kNotTaken:
        ShowWPResult(TranslateText("You not take mate yet! You can't FinishCheck!"));
        return FALSE;
    case WPTakeState::kNotChecked:
        ShowWPResult(TranslateText("You not CHECK take mate yet! You can't FinishCheck!"));
        return FALSE;
    default:
        return TRUE;
    }
}

BOOL GenerateTakeWPProd(const CWPProgressRow& row, IMadePageOpener* pOpener)
{
    CString strPrevWP;
    if (!ReadPrevWP(row.strOrderCode, row.strSaleCode, row.strTopProdCode, row.strParentMateCode,
                    row.strMateCode, row.strLot, row.strWP, strPrevWP))
        return FALSE;
    if (strPrevWP.IsEmpty())
    {
        ShowWPResult(TranslateText("The first WP is not need to generate TakeWPProd!"));
        return FALSE;
    }
    if (row.nProduceType == 1)
    {
        ShowWPResult(TranslateText(
            "For ExtProduce, NOT here to generate TakeWPProd! You should generate them at "
            "ExtProduce list."));
        return FALSE;
    }
    const bool bOwn = row.nProduceType == 0;
    const int nKind = bOwn ? kTakeMateType : kExtTakeMateType;
    // The step's workroom receives the products; the routing's, else the
    // order's.
    CString strPlace = row.strExtSupp;
    if (bOwn && !ResolveWPWorkroom(row.strOrderCode, row.strWP, row.strWorkroom, strPlace))
        return FALSE;
    // The previous procedure's goods can be moved on only once they are in
    // stock: what its checked receipts brought in.
    CString strMainStock;
    if (!ReadWPMainStock(row.strMateCode, strMainStock)) return FALSE;
    bool bPrevSentOut = false;
    double dReceived = 0;
    if (!ReadWPStepSentOut(row, strPrevWP, bPrevSentOut) ||
        !SumPrevStepReceived(row, strPrevWP, strMainStock, bPrevSentOut, dReceived))
        return FALSE;
    if (dReceived <= 0)
    {
        // An outsourced step's goods come in on its outsourcing orders'
        // receipts, not through the transmit of this order's row.
        CString str;
        str.Format(TranslateText(bPrevSentOut
                                     ? "Nothing of work procedure %s has come in from its "
                                       "outsourcing orders yet. Receive its goods first on an "
                                       "Outsourced In."
                                     : "Nothing of work procedure %s has been received into "
                                       "stock yet. Receive its goods first (->Transmit to "
                                       "Produce In).")
                       .GetString(),
                   strPrevWP.GetString());
        ShowWPResult(str);
        return FALSE;
    }
    CString strCode;
    const BOOL bMade = GenerateWPPage(
        "InOut", WPKindText(nKind), row.strOrderCode, strCode,
        [&](const CString& strNew)
        {
            CString strStock;
            if (!ReadWPMainStock(row.strMateCode, strStock)) return FALSE;
            if (!InsertWPStockPage(strNew, row, row.strBeginDate, strPlace, strStock, nKind))
                return FALSE;
            // What this order's take pages (and, for goods an outsourced
            // step brought in, those of every produce order sending it out)
            // already moved of the item's product at the previous work
            // procedure out of the stock, read with what was received under
            // the order's lock: the page takes the rest of what came in.
            CString strSql;
            strSql.Format("SELECT SUM(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER JOIN InOut ON "
                          "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode IN ('%d','%d') AND "
                          "InOut.OutStock=%s AND InOutDtl.WP=%s",
                          kTakeMateType, kExtTakeMateType, SqlQuote(strStock).GetString(),
                          SqlQuote(strPrevWP).GetString());
            double dTaken = 0, dIn = 0;
            if (!SumWPRows(strSql + WPItemLineCondition(row) +
                               WPHoldersCondition(row, strPrevWP, bPrevSentOut),
                           "SumOfQty", dTaken) ||
                !SumPrevStepReceived(row, strPrevWP, strStock, bPrevSentOut, dIn))
                return FALSE;
            double dRest = dIn - dTaken;
            if (!RoundByQtyDot(row.strMateCode, &dRest, 1) || dRest <= 0) return FALSE;
            return ExecuteSQL("INSERT INTO InOutDtl(InOutCode,SaleCode,TopProdCode,ParentMateCode,"
                              "MateCode,Lot,WP,Qty) VALUES(" +
                              SqlQuote(strNew) + "," + SqlQuote(row.strSaleCode) + "," +
                              SqlQuote(row.strTopProdCode) + "," + SqlQuote(row.strParentMateCode) +
                              "," + SqlQuote(row.strMateCode) + "," + SqlQuote(row.strLot) + "," +
                              SqlQuote(strPrevWP) + "," + SqlNumber(dRest) + ")");
        });
    if (!bMade) return FALSE;
    ShowWPCount(bOwn ? TranslateText("Caculate result:Generate %d 'take material'!")
                     : TranslateText("Caculate result:Generate %d 'ExtTakeMate'!"),
                1);
    CPageTransmit(pOpener).OfferMadePage(bOwn ? kTakeMateView : kExtTakeMateView, strCode);
    return TRUE;
}

BOOL TransmitWPToProduceIn(const CWPProgressRow& row, IMadePageOpener* pOpener)
{
    // The last work procedure's output is received as the finished product;
    // every earlier one's under its own work procedure, where the next
    // procedure's take finds it.
    const CString strWP = GetLastProduceWP(row.strOrderCode, row.strMateCode, row.strLot, row.strWP)
                              ? CString(kWPAllWP)
                              : row.strWP;
    const bool bOwn = row.nProduceType == 0;
    const int nKind = bOwn ? kProduceInType : kExtProduceInType;
    // The goods come out of the step's workroom: the routing's, else the
    // order's.
    CString strPlace = row.strExtSupp;
    if (bOwn && !ResolveWPWorkroom(row.strOrderCode, row.strWP, row.strWorkroom, strPlace))
        return FALSE;
    CString strCode;
    const BOOL bMade = GenerateWPPage(
        "InOut", WPKindText(nKind), row.strOrderCode, strCode,
        [&](const CString& strNew)
        {
            CString strStock;
            if (!ReadWPMainStock(row.strMateCode, strStock)) return FALSE;
            if (!InsertWPStockPage(strNew, row, row.strInFactFinishDate, strStock, strPlace,
                                   nKind))
                return FALSE;
            CString strSql;
            strSql.Format("SELECT SUM(InOutDtl.Qty) AS SumOfQty, SUM(InOutDtl.BadQty) AS SumOfBad "
                          "FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                          "InOut.TypeCode='%d' AND InOut.PageCode=%s AND InOut.InStock=%s AND "
                          "InOutDtl.WP=%s",
                          nKind, SqlQuote(row.strOrderCode).GetString(),
                          SqlQuote(strStock).GetString(), SqlQuote(strWP).GetString());
            strSql += WPItemLineCondition(row);
            double dReceived = 0, dReceivedBad = 0;
            if (!SumWPRows(strSql, "SumOfQty", dReceived, "SumOfBad", &dReceivedBad)) return FALSE;
            // An outsourced step's goods that came in on the receipts of the
            // outsourcing orders made for it (their check finished the
            // step's work) are in already.
            if (!bOwn)
            {
                double dOutsourced = 0, dOutsourcedBad = 0;
                if (!SumWPRows(OutsourcedStepReceivedSql(row, row.strWP), "SumOfQty", dOutsourced,
                               "SumOfBad", &dOutsourcedBad))
                    return FALSE;
                dReceived += dOutsourced;
                dReceivedBad += dOutsourcedBad;
            }
            // A receipt takes in only what is still out: neither quantity
            // goes below 0, so a line never posts a negative receipt.
            double dGood = row.dFinishedGood - dReceived;
            double dBad = row.dFinishedBad - dReceivedBad;
            if (!RoundByQtyDot(row.strMateCode, &dGood, 1) ||
                !RoundByQtyDot(row.strMateCode, &dBad, 1))
                return FALSE;
            if (dGood < 0) dGood = 0;
            if (dBad < 0) dBad = 0;
            if (dGood <= 0 && dBad <= 0) return FALSE;
            return ExecuteSQL("INSERT INTO InOutDtl(InOutCode,SaleCode,TopProdCode,ParentMateCode,"
                              "MateCode,Lot,WP,Qty,BadQty) VALUES(" +
                              SqlQuote(strNew) + "," + SqlQuote(row.strSaleCode) + "," +
                              SqlQuote(row.strTopProdCode) + "," + SqlQuote(row.strParentMateCode) +
                              "," + SqlQuote(row.strMateCode) + "," + SqlQuote(row.strLot) + "," +
                              SqlQuote(strWP) + "," + SqlNumber(dGood) + "," + SqlNumber(dBad) +
                              ")");
        });
    if (!bMade) return FALSE;
    ShowWPCount(bOwn ? TranslateText("Caculate result:Generate %d 'Produce In'!")
                     : TranslateText("Caculate result:Generate %d 'ExtProduce In'!"),
                1);
    // An outsourced receipt is shown in the outsourced receipts' list, whose
    // kind it is; the produce-in list filters it out.
    CPageTransmit(pOpener).OfferMadePage(bOwn ? kProduceInView : kExtProduceInView, strCode);
    return TRUE;
}

BOOL GenerateExtProduce(const CWPProgressRow& row)
{
    if (row.nProduceType == 0)
    {
        ShowWPResult(TranslateText("For Produce, can't generate ExtProduce!"));
        return FALSE;
    }
    // Only what was sent to produce at the step is given out.
    if (row.dToProduceQty <= 0)
    {
        CString str;
        str.Format(TranslateText("Work procedure %s of %s (lot %s) has not been sent to produce "
                                 "yet. Send it to produce first (Send To Produce), then generate "
                                 "its outsourcing order.")
                       .GetString(),
                   row.strWP.GetString(), row.strMateCode.GetString(), row.strLot.GetString());
        ShowWPResult(str);
        return FALSE;
    }
    RecordsetPtr pSet =
        OpenSet("SELECT POCode FROM ProduceOrder WHERE Code=" + SqlQuote(row.strOrderCode));
    CString strPOCode;
    if (pSet)
    {
        strPOCode = GetFieldString(pSet, "POCode");
        CloseSet(pSet);
    }
    CString strCode;
    const BOOL bMade = GenerateWPPage(
        "ProduceOrder", "1", row.strOrderCode, strCode,
        [&](const CString& strNew)
        {
            if (!ExecuteSQL("INSERT INTO ProduceOrder(Code,EmplCode,POCode,BeginDate,EndDate,"
                            "WorkroomCode,Notes,TypeCode) VALUES(" +
                            SqlQuote(strNew) + "," + SqlQuote(WPUserCode()) + "," +
                            SqlQuote(strPOCode) + "," + WPSqlDateOrNull(row.strBeginDate) + "," +
                            WPSqlDateOrNull(row.strFinishDate) + "," + SqlQuote(row.strExtSupp) +
                            ",'','1')"))
                return FALSE;
            // What outsourcing orders already hold of this item at this
            // work procedure, whichever outsourcer each gives the work to.
            const CString strSql =
                "SELECT SUM(ProduceOrderDtl.Qty) AS SumOfQty FROM ProduceOrderDtl INNER JOIN "
                "ProduceOrder ON ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
                "ProduceOrder.TypeCode='1' AND ProduceOrderDtl.SaleCode=" +
                SqlQuote(row.strSaleCode) +
                " AND ProduceOrderDtl.TopProdCode=" + SqlQuote(row.strTopProdCode) +
                " AND ProduceOrderDtl.ParentMateCode=" + SqlQuote(row.strParentMateCode) +
                " AND ProduceOrderDtl.MateCode=" + SqlQuote(row.strMateCode) +
                " AND ProduceOrderDtl.Lot=" + SqlQuote(row.strLot) +
                " AND ProduceOrderDtl.WP=" + SqlQuote(row.strWP);
            double dOrdered = 0;
            if (!SumWPRows(strSql, "SumOfQty", dOrdered)) return FALSE;
            double dRest = row.dToProduceQty - row.dFinishedGood - dOrdered;
            if (!RoundByQtyDot(row.strMateCode, &dRest, 1) || dRest <= 0) return FALSE;
            if (!ExecuteSQL("INSERT INTO ProduceOrderDtl(ProduceOrderCode,SaleCode,TopProdCode,"
                            "ParentMateCode,MateCode,Lot,WP,Qty) VALUES(" +
                            SqlQuote(strNew) + "," + SqlQuote(row.strSaleCode) + "," +
                            SqlQuote(row.strTopProdCode) + "," + SqlQuote(row.strParentMateCode) +
                            "," + SqlQuote(row.strMateCode) + "," + SqlQuote(row.strLot) + "," +
                            SqlQuote(row.strWP) + "," + SqlNumber(dRest) + ")"))
                return FALSE;
            // The order comes with the material list of its step, as its
            // editor's save builds it: its issue and receipt go by it.
            return RebuildExtProduceMate(strNew, MissingBom::Quiet) != RebuildResult::Failed
                       ? TRUE
                       : FALSE;
        });
    if (!bMade) return FALSE;
    ShowWPCount(TranslateText("Caculate result:Generate %d 'ExtProduce'!"), 1);
    return TRUE;
}
