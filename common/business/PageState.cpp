// Page state reading and the re-evaluation of orders.
#include "common/business/PageState.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/business/RowLock.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"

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

BOOL SetOrderState(const COrderKind& kind, const CString& strOrderCode, int nState)
{
    CString strSql;
    strSql.Format("UPDATE %s SET Checked='%d' WHERE Code=%s ", kind.pszHeader, nState,
                  SqlQuote(strOrderCode));
    return ExecuteSQL(strSql);
}

int UpdateFinishState(const COrderKind& kind, const CString& strOrderCode)
{
    // Two stations posting follow-on pages of one order would each judge
    // it by lines the other has not committed yet; under the order's lock
    // the second one sees what the first one posted.
    if (!LockRowForUpdate(kind.pszHeader, "Code", strOrderCode)) return -1;
    const char* d = kind.pszDetail;
    const char* h = kind.pszHeader;
    CString strSql;
    // The material's decimals come with its line: every line has a Mate
    // row, since virtual and missing materials are left out.
    strSql.Format("SELECT %s.*,(%s) AS %s,%s.Checked,%s.Code,Mate.IsVirtualMate,Mate.QtyDot AS "
                  "MateQtyDot \t\t FROM (%s INNER JOIN %s ON %s.%s=%s.Code) LEFT JOIN Mate ON "
                  "%s.MateCode=Mate.Code \t\t WHERE %s.Code=%s AND Mate.IsVirtualMate=0 ",
                  d, kind.pszOpenExpr, kind.pszOpenName, h, h, d, h, d, kind.pszLinkColumn, h, d, h,
                  SqlQuote(strOrderCode));
    CADORecordset rs;
    if (!rs.Open(strSql, FALSE))
    {
        AfxMessageBox(strSql, MB_OK);
        return -1;
    }
    if (!rs.IsEOF())
    {
        int nChecked = 0;
        rs.GetFieldValue("Checked", nChecked);
        if (nChecked != 1 && nChecked != 2) return 0;
    }
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        double dOpen = 0;
        rs.GetFieldValue(kind.pszOpenName, dOpen);
        _variant_t qtyDot;
        rs.GetFieldValue("MateQtyDot", qtyDot, FALSE);
        // An unrounded rest could hold a finished order open.
        RoundToDecimals(&dOpen, DecimalsValue(qtyDot), 1);
        if (dOpen > 0) return SetOrderState(kind, strOrderCode, 1) ? 0 : -1;
    }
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
    if (!SqlIsPlainName(lpszTable)) return 0;
    CString strSql;
    strSql.Format("SELECT Checked FROM %s WHERE Code=%s", lpszTable, SqlQuote(strPageCode));
    CADORecordset rs;
    if (!rs.Open(strSql, FALSE) || rs.IsEOF()) return 0;
    int nChecked = 0;
    rs.GetFieldValue("Checked", nChecked, FALSE);
    return nChecked;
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
