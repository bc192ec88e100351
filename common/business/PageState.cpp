// Page state reading and the re-evaluation of orders.
#include "common/business/PageState.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "platform/base/MessageBox.h"

#include <map>

namespace
{
// The tables of one order kind and the expression of a line's open rest.
struct COrderKind
{
    const char* pszHeader;
    const char* pszDetail;
    const char* pszLinkColumn; // the detail's column holding the header's Code
    const char* pszOpenExpr;
    const char* pszOpenName;
};

constexpr COrderKind kPurchaseOrder{"Purc", "PurcDtl", "PurcCode", "PurcDtl.Qty-PurcDtl.PostedQty",
                                    "NotPosted"};
constexpr COrderKind kSaleOrder{"Sale", "SaleDtl", "SaleCode", "SaleDtl.Qty-SaleDtl.PostedQty",
                                "NotPosted"};
constexpr COrderKind kProducePlan{"PO", "PODtl", "POCode", "PODtl.Qty-PODtl.FinishedGood",
                                  "NotFinished"};
constexpr COrderKind kProduceOrder{
    "ProduceOrder", "ProduceOrderDtl", "ProduceOrderCode",
    "ProduceOrderDtl.Qty-ProduceOrderDtl.InFactQty-ProduceOrderDtl.InfactBad", "NotPosted"};

// Run for each line a page posts to the order: a form with bound values.
BOOL SetOrderState(const COrderKind& kind, const CString& strOrderCode, int nState)
{
    return ExecuteForm(FormWithName("UPDATE %s SET Checked=%%f WHERE Code=%%s ", kind.pszHeader),
                       {static_cast<double>(nState), strOrderCode});
}

// The query of an order's lines with their open rest, as a form of the
// order's code: made once for every kind, when first asked for (stations
// on other threads read the same texts). The material's decimals come with
// its line: every line has a Mate row, since virtual and missing materials
// are left out.
const CString& FinishStateForm(const COrderKind& kind)
{
    static const std::map<const COrderKind*, CString> forms = []
    {
        std::map<const COrderKind*, CString> made;
        for (const COrderKind* pKind : {&kPurchaseOrder, &kSaleOrder, &kProducePlan, &kProduceOrder})
        {
            const char* d = pKind->pszDetail;
            const char* h = pKind->pszHeader;
            CString& strForm = made[pKind];
            strForm.Format("SELECT %s.*,(%s) AS %s,%s.Checked,%s.Code,Mate.IsVirtualMate,"
                           "Mate.QtyDot AS MateQtyDot FROM (%s INNER JOIN %s ON %s.%s=%s.Code) "
                           "LEFT JOIN Mate ON %s.MateCode=Mate.Code WHERE %s.Code=%%s AND "
                           "Mate.IsVirtualMate=%%f ",
                           d, pKind->pszOpenExpr, pKind->pszOpenName, h, h, d, h, d,
                           pKind->pszLinkColumn, h, d, h);
        }
        return made;
    }();
    return forms.at(&kind);
}

int UpdateFinishState(const COrderKind& kind, const CString& strOrderCode)
{
    // Two stations posting follow-on pages of one order would each judge
    // it by lines the other has not committed yet; under the order's lock
    // the second one sees what the first one posted.
    if (!LockRowForUpdate(kind.pszHeader, "Code", strOrderCode)) return -1;
    // A page posts to its order line by line: a form with bound values.
    const CString& strForm = FinishStateForm(kind);
    RecordsetPtr rs = OpenForm(strForm.GetString(), {strOrderCode, 0.0});
    if (!rs) return -1;
    // 0: a state the lines leave alone, 1: a line still open, 2: none.
    int nState = 2;
    if (!rs->IsEOF())
    {
        const int nChecked = GetFieldInt(rs, "Checked");
        if (nChecked != 1 && nChecked != 2) nState = 0;
    }
    for (; nState == 2 && !rs->IsEOF(); rs->MoveNext())
    {
        double dOpen = GetFieldDouble(rs, kind.pszOpenName);
        // An unrounded rest could hold a finished order open.
        RoundToDecimals(&dOpen, GetFieldInt(rs, "MateQtyDot", FALSE), 1);
        if (dOpen > 0) nState = 1;
    }
    CloseSet(rs);
    if (nState == 0) return 0;
    if (nState == 1) return SetOrderState(kind, strOrderCode, 1) ? 0 : -1;
    return SetOrderState(kind, strOrderCode, 2) ? 1 : -1;
}
} // namespace

BOOL StampPageCreated(LPCTSTR lpszTable, const CString& strPageCode)
{
    if (!SqlIsPlainName(lpszTable)) return FALSE;
    CString strSql;
    strSql.Format("UPDATE %s SET CreateDate=%s WHERE Code=%s", lpszTable,
                  SqlQuote(DateTextFromToday(0)).GetString(), SqlQuote(strPageCode).GetString());
    return ExecuteSQL(strSql);
}

int GetCheckedState(LPCTSTR lpszTable, const CString& strPageCode)
{
    // A check reads its order's state for each line: a form with a bound
    // value (FormWithName refuses a table that is not a plain name).
    CFormRow row;
    if (!row.Open(FormWithName("SELECT Checked FROM %s WHERE Code=%%s", lpszTable), {strPageCode},
                  FALSE) ||
        row.IsEOF())
        return 0;
    return static_cast<int>(row.GetDouble("Checked", FALSE));
}

int CanSendPage(int nState, const CString& strPageCode)
{
    if (nState == 1 || nState == 2) return 1;
    const char* pszText = nState == -1 ? "Page %s is StopExecuted, can't be sent again!"
                                       : "Page %s is not CHECKED, can't be sent again!";
    CString strMessage;
    strMessage.Format(TranslateText(pszText), strPageCode);
    AfxMessageBox(strMessage, MB_OK);
    return 0;
}

int UpdatePurcFinishState(const CString& strOrderCode)
{
    return UpdateFinishState(kPurchaseOrder, strOrderCode);
}

int UpdateSaleFinishState(const CString& strOrderCode)
{
    return UpdateFinishState(kSaleOrder, strOrderCode);
}

int UpdatePOFinishState(const CString& strOrderCode)
{
    return UpdateFinishState(kProducePlan, strOrderCode);
}

int UpdateProduceOrderFinishState(const CString& strOrderCode)
{
    return UpdateFinishState(kProduceOrder, strOrderCode);
}
