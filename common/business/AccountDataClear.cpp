// The account clear behind Data Clear and UnInitial.
#include "common/business/AccountDataClear.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/business/OpenAmount.h"
#include "common/business/WorkTable.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"

#include "platform/base/MessageBox.h"

#include <cmath>
#include <iterator>
#include <map>
#include <vector>

namespace
{

// The stock-page lines joined to their headers, for the joined deletes.
const char kStockLineJoin[] = "(InOutDtl Left Join InOut On InOutDtl.InOutCode=InOut.Code)";

CString TypeCodeCondition(const char* pszOperator)
{
    CString str;
    str.Format("TypeCode%s'%d'", pszOperator, kStockInitTypeCode);
    return str;
}

// The extra condition and the date range as one "where ..." text.
CString WhereClause(const CString& strExtraCondition, const CDataClearOptions& options,
                    LPCTSTR lpszDateField)
{
    return JoinAnd(strExtraCondition, BuildDateRange(options, lpszDateField), "where");
}

// The stock-page lines whose header matches the condition (on InOut's
// columns, "InOut." in front) and the header date range.
BOOL DeleteStockLines(const CString& strHeaderCondition, const CDataClearOptions& options)
{
    const CString strCondition =
        JoinAnd(strHeaderCondition, BuildDateRange(options, "InOut.InOutDate"), "");
    return DeleteJoinedRows("InOutDtl", kStockLineJoin, strCondition);
}

void DeleteTables(const char* const* tables, size_t nCount, const CDataClearOptions& options,
                  LPCTSTR lpszDateField = nullptr)
{
    for (size_t i = 0; i < nCount; ++i)
        DeleteRows(tables[i], CString(), options, lpszDateField);
}

void ClearBasicData(const CDataClearOptions& options)
{
    static const char* const kBefore[] = {"CustContact", "Cust",          "SuppContact",
                                          "Supp",        "BOM",           "MateLot",
                                          "Mate",        "StockWorkroom", "Department"};
    DeleteTables(kBefore, std::size(kBefore), options);
    // The work procedure every on-hand row may name stays.
    ExecuteSQL("DELETE FROM WorkProcedure WHERE Code<>'AllWP' ");
    DeleteRows("WPListDtl", CString(), options, nullptr);
    DeleteRows("NextNewCode", CString(), options, nullptr);
}

void ClearInitialPages(const CDataClearOptions& options)
{
    DeleteStockLines("InOut." + TypeCodeCondition("="), options);
    DeleteRows("InOut", TypeCodeCondition("="), options, "InOutDate");
    static const struct
    {
        const char* pszLines;
        const char* pszCodeColumn;
        const char* pszHeaders;
    } kInit[] = {{"PayInitDtl", "PayInitCode", "PayInit"},
                 {"RevInitDtl", "RevInitCode", "RevInit"}};
    for (const auto& init : kInit)
    {
        // The lines have no date of their own: with a range they go with
        // the headers dated in it.
        if (options.bDateRange)
        {
            CString strSql;
            strSql.Format("Delete From %s WHERE %s IN (SELECT Code FROM %s WHERE %s)",
                          init.pszLines, init.pszCodeColumn, init.pszHeaders,
                          BuildDateRange(options, "InitDate").GetString());
            ExecuteSQL(strSql);
        }
        else
            DeleteRows(init.pszLines, CString(), options, nullptr);
        DeleteRows(init.pszHeaders, CString(), options, "InitDate");
    }
}

// A receipt or payment page as its check pays goods lines, and the partner
// side it books to.
struct CMoneyPageNames
{
    MoneySide side;
    const char* pszTable;
    const char* pszDateField;
    const char* pszAdvanceField;
    const char* pszLines;
    const char* pszLinkField;
    const char* pszGoodsField;
    const char* pszPartnerField; // on the page, the partner table's Code
    const char* pszPartnerTable;
    const char* pszJournal;
    const char* pszJournalDate;
};

const CMoneyPageNames kMoneyPages[] = {
    {MoneySide::Receivable, "Gathering", "GatheringDate", "IsPreRev", "GatheringDtl",
     "GatheringCode", "SaleOutCode", "CustCode", "Cust", "RevAccTrans", "RevDate"},
    {MoneySide::Payable, "Payment", "PaymentDate", "IsPrePay", "PaymentDtl", "PaymentCode",
     "PurcInCode", "SuppCode", "Supp", "PayAccTrans", "PayDate"},
};

// 1 when the field lies in the options' range, else 0, as a column.
CString InRangeColumn(const CDataClearOptions& options, const CString& strDateField)
{
    return "CASE WHEN " + BuildDateRange(options, strDateField) + " THEN 1 ELSE 0 END";
}

// A dated clear of the general pages or of the ledgers takes the stock
// pages of its range away (deleted, or unchecked with their journal) and
// the receipts and payments of its range with them. A checked money page
// and a goods page it pays must go together: one kept while the other goes
// would leave the kept money page paying a line that is gone or no longer
// checked, or a kept goods line paid by money no checked page holds (its
// uncheck then refused for good). With the ledgers cleared, a money page
// of the range takes back what it paid, so only a money page kept outside
// the range splits the pair. Refused before anything is written, with a
// message naming both pages; TRUE when the clear may run.
BOOL MayClearWithoutSplittingPayments(const CDataClearOptions& options)
{
    if (!options.bDateRange || !(options.bGeneralPages || options.bAllAccounts)) return TRUE;
    for (const CMoneyPageNames& money : kMoneyPages)
    {
        CString strSql;
        strSql.Format(
            "SELECT %s.Code AS Money, InOut.Code AS Goods, %s AS MoneyIn, %s AS "
            "GoodsIn FROM (%s INNER JOIN %s ON %s.%s=%s.Code) INNER JOIN InOut ON "
            "%s.%s=InOut.Code WHERE %s.Checked=1 AND (%s.%s IS NULL OR %s.%s=0) AND "
            "InOut.%s ORDER BY %s.Code, InOut.Code",
            money.pszTable,
            InRangeColumn(options, CString(money.pszTable) + "." + money.pszDateField).GetString(),
            InRangeColumn(options, "InOut.InOutDate").GetString(), money.pszLines, money.pszTable,
            money.pszLines, money.pszLinkField, money.pszTable, money.pszLines, money.pszGoodsField,
            money.pszTable, money.pszTable, money.pszAdvanceField, money.pszTable,
            money.pszAdvanceField, TypeCodeCondition("<>").GetString(), money.pszTable);
        CADORecordset rs;
        if (!rs.Open(strSql, TRUE)) return FALSE;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const bool bMoneyGoes = RsFieldInt(rs, "MoneyIn") != 0;
            const bool bGoodsGo = RsFieldInt(rs, "GoodsIn") != 0;
            if (bMoneyGoes == bGoodsGo || (bMoneyGoes && options.bAllAccounts)) continue;
            const CString strMoney = RsFieldString(rs, "Money");
            CString strText;
            strText.Format(TranslateText("Page %s pays page %s, and the date range clears one of "
                                         "them but not the other; nothing was cleared. Take "
                                         "both into the range, or uncheck %s first."),
                           strMoney.GetString(), RsFieldString(rs, "Goods").GetString(),
                           strMoney.GetString());
            AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    return TRUE;
}

// One write a dated ledger clear makes to keep the partners' balances with
// what stays: a journal row's running balance, or a partner's balance or
// advance.
struct CLedgerWrite
{
    const char* pszForm; // "... %f ... %s" by a partner's code, "... %f ... %f" by a row's ID
    double dValue = 0;
    CString strCode;
    double dRowId = 0;
};

// With a date range the ledgers keep the rows outside it: each partner's
// balance becomes what those rows move (nothing without rows), and every
// kept row's running balance follows from the kept rows before it (each row
// moves what it moved when it was written: its balance less the one before
// it). The advance gives back what the checked money pages of the range
// did to it (an advance page its amount, any other what it spent of the
// advance), as their unchecks would. Read before the journal rows of the
// range are deleted.
std::vector<CLedgerWrite> ReadLedgerWritesForRange(const CDataClearOptions& options)
{
    std::vector<CLedgerWrite> writes;
    for (const CMoneyPageNames& money : kMoneyPages)
    {
        CString strSql;
        strSql.Format("SELECT ID, %s AS Partner, Balance, %s AS InRange FROM %s ORDER BY ID",
                      money.pszPartnerField,
                      InRangeColumn(options, money.pszJournalDate).GetString(), money.pszJournal);
        struct CWalk
        {
            double dWritten = 0; // the balance the last row carries
            double dKept = 0;    // what the kept rows move
        };
        std::map<CString, CWalk> partners;
        {
            CADORecordset rs;
            if (!rs.Open(strSql, TRUE)) continue;
            const char* pszRowForm =
                FormWithName("UPDATE %s SET Balance=%%f WHERE ID=%%f", money.pszJournal);
            for (; !rs.IsEOF(); rs.MoveNext())
            {
                CString strPartner = RsFieldString(rs, "Partner");
                strPartner.MakeUpper();
                CWalk& walk = partners[strPartner];
                const double dBalance = RsFieldDouble(rs, "Balance");
                const double dMove = dBalance - walk.dWritten;
                walk.dWritten = dBalance;
                if (RsFieldInt(rs, "InRange") != 0) continue;
                walk.dKept += dMove;
                if (std::fabs(walk.dKept - dBalance) >= kHalfCent / 10)
                    writes.push_back({pszRowForm, walk.dKept, CString(), RsFieldDouble(rs, "ID")});
            }
        }
        const char* pszBalanceForm =
            FormWithName("UPDATE %s SET Balance=%%f WHERE UPPER(Code)=%%s", money.pszPartnerTable);
        for (const auto& [strPartner, walk] : partners)
            if (!strPartner.IsEmpty()) writes.push_back({pszBalanceForm, walk.dKept, strPartner});

        strSql.Format("SELECT %s.%s AS Partner, %s.%s AS Advance, %s.Amount, (SELECT SUM(Amount) "
                      "FROM %s WHERE %s.%s=%s.Code) AS LineTotal FROM %s WHERE %s.Checked=1 AND "
                      "%s",
                      money.pszTable, money.pszPartnerField, money.pszTable, money.pszAdvanceField,
                      money.pszTable, money.pszLines, money.pszLines, money.pszLinkField,
                      money.pszTable, money.pszTable, money.pszTable,
                      BuildDateRange(options, CString(money.pszTable) + "." + money.pszDateField)
                          .GetString());
        CADORecordset rs;
        if (!rs.Open(strSql, TRUE)) continue;
        const char* pszAdvanceForm = FormWithName(
            "UPDATE %s SET PreBalance=PreBalance+(%%f) WHERE Code=%%s", money.pszPartnerTable);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const double dAmount = RsFieldDouble(rs, "Amount");
            const double dGiven = RsFieldInt(rs, "Advance") != 0
                                      ? -dAmount
                                      : CentAmount(RsFieldDouble(rs, "LineTotal")) - dAmount;
            if (std::fabs(dGiven) >= kHalfCent && !RsFieldString(rs, "Partner").IsEmpty())
                writes.push_back({pszAdvanceForm, dGiven, RsFieldString(rs, "Partner")});
        }
    }
    return writes;
}

// The money pages that clearing the ledgers unchecks take back what their
// checks put on the goods lines, as their unchecks would: without a date
// range every page goes, so nothing stays paid (nor paid back); with one,
// each checked receipt and payment of the range takes its lines' amounts
// off the first goods line of their page, material and lot (set off on a
// return), and what the pages outside the range paid stays.
void TakeBackMoneyPagesPaid(const CDataClearOptions& options)
{
    if (!options.bDateRange)
    {
        ExecuteSQL("Update InOutDtl Set Payed=0,PayReturned=0 ");
        return;
    }
    for (const CMoneyPageNames& money : kMoneyPages)
    {
        CString strSql;
        strSql.Format("SELECT %s.%s AS Goods, %s.MateCode, %s.Lot, %s.Amount, InOut.TypeCode "
                      "FROM (%s INNER JOIN %s ON %s.%s=%s.Code) LEFT JOIN InOut ON "
                      "%s.%s=InOut.Code WHERE %s.Checked=1 AND (%s.%s IS NULL OR %s.%s=0) AND %s",
                      money.pszLines, money.pszGoodsField, money.pszLines, money.pszLines,
                      money.pszLines, money.pszLines, money.pszTable, money.pszLines,
                      money.pszLinkField, money.pszTable, money.pszLines, money.pszGoodsField,
                      money.pszTable, money.pszTable, money.pszAdvanceField, money.pszTable,
                      money.pszAdvanceField,
                      BuildDateRange(options, CString(money.pszTable) + "." + money.pszDateField)
                          .GetString());
        CADORecordset rs;
        if (!rs.Open(strSql, FALSE)) continue;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const double dAmount = RsFieldDouble(rs, "Amount");
            const double dPaid =
                OwedSign(money.side, RsFieldString(rs, "TypeCode")) < 0 ? -dAmount : dAmount;
            ExecuteForm("UPDATE InOutDtl SET Payed=Payed-(%f) WHERE ID=(SELECT MIN(ID) FROM "
                        "InOutDtl WHERE InOutCode=%s AND MateCode=%s AND Lot=%s)",
                        {dPaid, RsFieldString(rs, "Goods"), RsFieldString(rs, "MateCode"),
                         RsFieldString(rs, "Lot")});
        }
    }
}

void ClearAllAccounts(const CDataClearOptions& options)
{
    static const struct
    {
        const char* pszTable;
        const char* pszDateField;
    } kJournals[] = {
        {"PurcPrice", "PurcDate"},   {"SalePrice", "SaleDate"},  {"StockInOutTrans", "InOutDate"},
        {"RevAccTrans", "RevDate"},  {"PayAccTrans", "PayDate"}, {"RevAccList", "BeginDate"},
        {"PayAccList", "BeginDate"}, {"OnHand", nullptr},        {"ProdRequest", nullptr},
        {"MateRequest", nullptr},
    };
    const std::vector<CLedgerWrite> ledgerWrites =
        options.bDateRange ? ReadLedgerWritesForRange(options) : std::vector<CLedgerWrite>();
    for (const auto& journal : kJournals)
        DeleteRows(journal.pszTable, CString(), options, journal.pszDateField);

    // Without a range every money page is unchecked and every journal row
    // goes: the balances start again from nothing. With one they are what
    // the rows left make.
    if (options.bDateRange)
    {
        ExecuteSQL("Update Cust Set Balance=0");
        ExecuteSQL("Update Supp Set Balance=0");
        for (const CLedgerWrite& write : ledgerWrites)
        {
            if (write.strCode.IsEmpty())
                ExecuteForm(write.pszForm, {write.dValue, write.dRowId});
            else
                ExecuteForm(write.pszForm, {write.dValue, write.strCode});
        }
    }
    else
    {
        ExecuteSQL("Update Cust Set PreBalance=0,Balance=0");
        ExecuteSQL("Update Supp Set PreBalance=0,Balance=0");
    }

    // Costs and the follow-up quantities of the pages that stay.
    static const char* const kResets[] = {
        "Update Mate Set Price=0, Total=0 WHERE IsVirtualMate=0 ",
        "Update MateLot Set Price=0, Total=0, StepTotal=0, StepPrice=0 ",
        "Update PurcDtl Set PostedQty=0,ReceiveRecord='' ",
        "Update Sale Set CaclMRP=0 ",
        "Update SaleDtl Set PostedQty=0,SendRecord='' ",
        "Update PODtl Set InFactQty=0,FinishedGood=0 ",
        "Update ProduceOrderDtl Set InFactQty=0,InfactBad=0 ",
        "Update POMate Set UsedQty=0 ",
        "Update ProduceMate Set "
        "TakeMateQty=0,AddMateQty=0,ReturnMateQty=0,UsedQty=0,UseBad=0,UseRetBad=0,UseLiaoFei=0,"
        "UseGongFei=0,UseLose=0,Price=0 ",
    };
    for (const char* pszSql : kResets)
        ExecuteSQL(pszSql);
    TakeBackMoneyPagesPaid(options);
}

void ClearGeneralPagesUndated(const CDataClearOptions& options)
{
    static const char* const kOrders[] = {"POMate", "PODtl",   "PO",  "SaleDtl",
                                          "Sale",   "PurcDtl", "Purc"};
    DeleteTables(kOrders, std::size(kOrders), options);
    DeleteStockLines("InOut." + TypeCodeCondition("<>"), options);
    DeleteRows("InOut", TypeCodeCondition("<>"), options, nullptr);
    static const char* const kRest[] = {"ProduceMate",      "ProduceOrderBOM", "ProduceOrderDtl",
                                        "ProduceOrder",     "ProduceFinishDtl", "GatheringDtl",
                                        "Gathering",        "PaymentDtl",       "Payment"};
    DeleteTables(kRest, std::size(kRest), options);
}

// One kind of page cleared by date: its headers in the range, their lines
// (each detail table by its header-code column), then the headers.
struct CDatedPageGroup
{
    const char* pszTable;
    const char* pszDateField;
    const char* pszLines[2][2]; // {detail table, header-code column}
};

// FALSE when the header query cannot be opened.
BOOL ClearDatedPages(const CDatedPageGroup& group, const CString& strExtraCondition,
                     const CDataClearOptions& options)
{
    const CString strWhere = WhereClause(strExtraCondition, options, group.pszDateField);
    CADORecordset rs;
    if (!rs.Open("SELECT * FROM " + CString(group.pszTable) + " " + strWhere, FALSE)) return FALSE;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CString strCode = RsFieldString(rs, "Code");
        for (const auto& line : group.pszLines)
        {
            if (line[0] == nullptr) continue;
            CString strSql;
            strSql.Format("DELETE FROM %s WHERE %s=%s", line[0], line[1],
                          SqlQuote(strCode).GetString());
            ExecuteSQL(strSql);
        }
    }
    rs.Close();
    ExecuteSQL("DELETE FROM " + CString(group.pszTable) + " " + strWhere);
    return TRUE;
}

BOOL ClearGeneralPagesDated(const CDataClearOptions& options)
{
    static const CDatedPageGroup kBefore[] = {
        {"PO", "BeginDate", {{"POMate", "POCode"}, {"PODtl", "POCode"}}},
        {"Sale", "SaleDate", {{"SaleDtl", "SaleCode"}, {nullptr, nullptr}}},
        {"Purc", "PurcDate", {{"PurcDtl", "PurcCode"}, {nullptr, nullptr}}},
    };
    static const CDatedPageGroup kStock = {
        "InOut", "InOutDate", {{"InOutDtl", "InOutCode"}, {nullptr, nullptr}}};
    static const CDatedPageGroup kProduce = {
        "ProduceOrder",
        "BeginDate",
        {{"ProduceMate", "ProduceOrderCode"}, {"ProduceOrderDtl", "ProduceOrderCode"}}};
    static const CDatedPageGroup kAfter[] = {
        {"Gathering", "GatheringDate", {{"GatheringDtl", "GatheringCode"}, {nullptr, nullptr}}},
        {"Payment", "PaymentDate", {{"PaymentDtl", "PaymentCode"}, {nullptr, nullptr}}},
    };
    for (const CDatedPageGroup& group : kBefore)
        if (!ClearDatedPages(group, CString(), options)) return FALSE;
    // The opening-stock pages belong to the initial pages.
    if (!ClearDatedPages(kStock, TypeCodeCondition("<>"), options)) return FALSE;
    if (!ClearDatedPages(kProduce, CString(), options)) return FALSE;
    // The bills the orders cleared were checked with go with them.
    ExecuteSQL("DELETE FROM ProduceOrderBOM WHERE ProduceOrderCode NOT IN (SELECT Code FROM "
               "ProduceOrder)");
    DeleteRows("ProduceFinishDtl", CString(), options, "FinishDate");
    for (const CDatedPageGroup& group : kAfter)
        if (!ClearDatedPages(group, CString(), options)) return FALSE;
    return TRUE;
}

void ResetUnchecked(const CDataClearOptions& options)
{
    UncheckPages("InOut", TypeCodeCondition("="), options, "InOutDate");
    // Produce plans are dated by their begin date, as in the dated clear.
    static const struct
    {
        const char* pszTable;
        const char* pszDateField;
    } kPages[] = {
        {"PayInit", "InitDate"},       {"RevInit", "InitDate"},        {"InOut", "InOutDate"},
        {"PO", "BeginDate"},           {"Sale", "SaleDate"},           {"Purc", "PurcDate"},
        {"ProduceOrder", "BeginDate"}, {"Gathering", "GatheringDate"}, {"Payment", "PaymentDate"},
    };
    for (const auto& page : kPages)
        UncheckPages(page.pszTable, CString(), options, page.pszDateField);
}

} // namespace

CDataClearOptions::CDataClearOptions()
    : dtBegin(COleDateTime::GetCurrentTime()), dtEnd(COleDateTime::GetCurrentTime())
{
}

CString BuildDateRange(const CDataClearOptions& options, LPCTSTR lpszDateField)
{
    if (!options.bDateRange || lpszDateField == nullptr || *lpszDateField == '\0') return CString();
    const CString strBegin = FormatSQLDate(options.dtBegin.Format("%Y-%m-%d"));
    const CString strEnd = FormatSQLDate(options.dtEnd.Format("%Y-%m-%d"));
    CString str;
    str.Format("%s>=%s And %s<=%s", lpszDateField, strBegin.GetString(), lpszDateField,
               strEnd.GetString());
    return str;
}

BOOL DeleteRows(LPCTSTR lpszTable, const CString& strExtraCondition,
                const CDataClearOptions& options, LPCTSTR lpszDateField)
{
    if (lpszTable == nullptr || !SqlIsPlainName(lpszTable)) return FALSE;
    CString strSql;
    strSql.Format("Delete From %s %s", lpszTable,
                  WhereClause(strExtraCondition, options, lpszDateField).GetString());
    if (!ExecuteSQL(strSql)) return FALSE;
    if (BuildDateRange(options, lpszDateField).IsEmpty()) return TRUE;
    // Numbering skips the codes in use, so the counter may start again.
    CString strTable;
    strTable.Format("TableName=%s", SqlQuote(lpszTable).GetString());
    return ExecuteSQL(
        "Update NextNewCode Set NewKey=0 " + JoinAnd(strExtraCondition, strTable, "where"), FALSE);
}

BOOL UncheckPages(LPCTSTR lpszTable, const CString& strExtraCondition,
                  const CDataClearOptions& options, LPCTSTR lpszDateField)
{
    if (lpszTable == nullptr || !SqlIsPlainName(lpszTable)) return FALSE;
    CString strSql;
    strSql.Format("Update %s Set Checked=0 %s", lpszTable,
                  WhereClause(strExtraCondition, options, lpszDateField).GetString());
    return ExecuteSQL(strSql);
}

BOOL ClearAccountData(const CDataClearOptions& options)
{
    if (!MayClearWithoutSplittingPayments(options)) return FALSE;
    if (options.bBasicData) ClearBasicData(options);
    if (options.bInitialPages) ClearInitialPages(options);
    if (options.bAllAccounts) ClearAllAccounts(options);
    if (options.bGeneralPages)
    {
        if (!options.bDateRange)
            ClearGeneralPagesUndated(options);
        else if (!ClearGeneralPagesDated(options))
            return FALSE;
    }
    // A page that stays checked after its journal rows, cells and balances
    // were cleared would take back, at its uncheck, what is no longer
    // there: clearing the journals unchecks the pages of the same range.
    if (options.bResetUnchecked || options.bAllAccounts) ResetUnchecked(options);
    return TRUE;
}
