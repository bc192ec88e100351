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

#include <cmath>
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

// The same query narrowed to the lines of one key: a produce order's line
// by its sale-tree key, material, lot and work procedure (its values after
// the two above), a produce plan's without lot and work procedure.
const CString& KeyedFinishStateForm(const COrderKind& kind)
{
    static const CString strPlanForm =
        FinishStateForm(kProducePlan) + "AND PODtl.SaleCode=%s AND PODtl.TopProdCode=%s AND "
                                        "PODtl.ParentMateCode=%s AND PODtl.MateCode=%s ";
    static const CString strOrderForm =
        FinishStateForm(kProduceOrder) +
        "AND ProduceOrderDtl.SaleCode=%s AND ProduceOrderDtl.TopProdCode=%s AND "
        "ProduceOrderDtl.ParentMateCode=%s AND ProduceOrderDtl.MateCode=%s AND "
        "ProduceOrderDtl.Lot=%s AND ProduceOrderDtl.WP=%s ";
    return &kind == &kProducePlan ? strPlanForm : strOrderForm;
}

// Whether the line the set stands on is still open: its rest, rounded to
// its material's decimals (an unrounded rest could hold a finished order
// open), above 0.
bool LineOpen(const COrderKind& kind, const RecordsetPtr& rs)
{
    double dOpen = GetFieldDouble(rs, kind.pszOpenName);
    RoundToDecimals(&dOpen, GetFieldInt(rs, "MateQtyDot", FALSE), 1);
    return dOpen > 0;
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
        if (LineOpen(kind, rs)) nState = 1;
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

COrderFinishState::COrderFinishState(Kind kind, const CString& strOrderCode)
    : m_kind(kind), m_strOrderCode(strOrderCode)
{
}

namespace
{
const COrderKind& KindOf(COrderFinishState::Kind kind)
{
    return kind == COrderFinishState::Kind::ProducePlan ? kProducePlan : kProduceOrder;
}

long long LineID(const RecordsetPtr& rs)
{
    return static_cast<long long>(std::llround(GetFieldDouble(rs, "ID")));
}
} // namespace

bool COrderFinishState::ReadAll()
{
    const COrderKind& kind = KindOf(m_kind);
    // As UpdateFinishState: another station's page of the order waits
    // until this one's transaction ends.
    if (!LockRowForUpdate(kind.pszHeader, "Code", m_strOrderCode)) return false;
    RecordsetPtr rs = OpenForm(FinishStateForm(kind).GetString(), {m_strOrderCode, 0.0});
    if (!rs) return false;
    for (; !rs->IsEOF(); rs->MoveNext())
    {
        if (!m_bAnyLine) m_nChecked = GetFieldInt(rs, "Checked");
        m_bAnyLine = true;
        const bool bOpen = LineOpen(kind, rs);
        m_open[LineID(rs)] = bOpen;
        if (bOpen) ++m_nOpen;
    }
    CloseSet(rs);
    m_bRead = true;
    return true;
}

// UpdateFinishState's judgement of the lines held, written when the
// header does not hold it yet.
int COrderFinishState::Judge()
{
    // An order that is not checked or finished is left alone; an order
    // without lines that count is finished.
    if (m_bAnyLine && m_nChecked != 1 && m_nChecked != 2) return 0;
    const int nState = m_nOpen > 0 ? 1 : 2;
    const bool bWritten = m_bAnyLine ? m_nChecked == nState : m_nWritten == nState;
    if (!bWritten)
    {
        if (!SetOrderState(KindOf(m_kind), m_strOrderCode, nState)) return -1;
        m_nWritten = nState;
        m_nChecked = nState;
    }
    return nState == 2 ? 1 : 0;
}

int COrderFinishState::Update(const COrderLineKey& key)
{
    if (!m_bRead) return ReadAll() ? Judge() : -1;
    const COrderKind& kind = KindOf(m_kind);
    RecordsetPtr rs =
        m_kind == Kind::ProducePlan
            ? OpenForm(KeyedFinishStateForm(kind).GetString(),
                       {m_strOrderCode, 0.0, key.saleCode, key.topProdCode, key.parentMateCode,
                        key.mateCode})
            : OpenForm(KeyedFinishStateForm(kind).GetString(),
                       {m_strOrderCode, 0.0, key.saleCode, key.topProdCode, key.parentMateCode,
                        key.mateCode, key.lot, key.wp});
    if (!rs) return -1;
    for (; !rs->IsEOF(); rs->MoveNext())
    {
        const bool bOpen = LineOpen(kind, rs);
        const auto [it, bNew] = m_open.emplace(LineID(rs), bOpen);
        if (bNew)
            m_bAnyLine = true;
        else if (it->second != bOpen)
            it->second = bOpen;
        else
            continue;
        m_nOpen += bOpen ? 1 : bNew ? 0 : -1;
    }
    CloseSet(rs);
    return Judge();
}
