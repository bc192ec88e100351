// Limits of the return pages and return orders.
#include "posting/ReturnLimit.h"

#include "common/LanguageTable.h"
#include "common/db/SqlForm.h"
#include "platform/base/MessageBox.h"

#include <map>
#include <utility>
#include <vector>

namespace
{
// The materials of the lines with their summed quantities, in the order
// they first appear; codes compare without regard to case, as the account
// does.
std::vector<std::pair<CString, double>> QuantitiesByMaterial(const RecordsetPtr& pLines)
{
    // The vector keeps the order and the map finds a material's place in it. Lines of 2 ab1, 1 C
    // and 3 AB1 give ab1 with 5 and C with 1.
    std::vector<std::pair<CString, double>> mates;
    std::map<CString, size_t> index;
    MoveFirstSet(pLines);
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMate = GetFieldString(pLines, "MateCode");
        // Upper case is used for the lookup key only; messages and queries get the code as the
        // first line spells it.
        CString strKey = strMate;
        strKey.MakeUpper();
        // mates.size() is the place a new material is about to take, so the entry must be appended
        // straight after, before anything else grows the vector. For a known key, try_emplace
        // changes nothing and returns the stored place.
        const auto [it, bNew] = index.try_emplace(strKey, mates.size());
        if (bNew) mates.emplace_back(strMate, 0.0);
        mates[it->second].second += GetFieldDouble(pLines, "Qty");
    }
    // The line pass of CheckPurcRetOut starts from the current row without rewinding. Left at the
    // end, it would find no lines and post nothing.
    MoveFirstSet(pLines);
    return mates;
}

// The quantity column "Qty" of the form's first row (0 for none or NULL;
// pFound, when given, tells whether there was a row).
bool ReadQty(const char* pszForm, SqlFormValues values, double& dQty, bool* pFound = nullptr)
{
    // The SUM forms return one row even when nothing matches, with NULL as the sum, so pFound
    // tells something only for a form without SUM, such as pszOrderLines.
    CFormRow row;
    if (!row.Open(pszForm, values)) return false;
    if (pFound) *pFound = !row.IsEOF();
    dQty = row.IsEOF() ? 0 : row.GetDouble("Qty");
    return true;
}

// KindOf fills these by position, and as they share one type, two swapped entries would still
// compile. Keep its initialisers in this order.
struct CReturnKind
{
    const char* pszOrderTable;    // Sale or Purc
    const char* pszOrderLines;    // form: the order's line of a material
    const char* pszOtherPages;    // form: the order's other checked return pages
    const char* pszPartnerField;  // CustCode or SuppCode
    const char* pszDelivered;     // form: what went to (came from) the partner
    const char* pszOtherOrders;   // form: the partner's other checked return orders
    const char* pszBeyondOrder;   // refusal of a return page
    const char* pszBeyondPartner; // question of a return order
};

// The forms of both kinds take their values in the same order, and so do the texts, so the callers
// need no branch on the partner. The page or order being checked is left out by its code, or its
// quantity would count twice. Return pages count when Checked is 1, return orders when it is not
// 0, since an order can also stand at 2.
const CReturnKind& KindOf(PartnerKind partner)
{
    static const CReturnKind kSale{
        "Sale",
        "SELECT Qty FROM SaleDtl WHERE SaleCode=%s AND MateCode=%s ",
        "SELECT SUM(InOutDtl.Qty) AS Qty FROM InOutDtl INNER JOIN InOut ON "
        "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode='32' AND InOut.Checked=1 AND "
        "InOut.PageCode=%s AND InOut.Code<>%s AND InOutDtl.MateCode=%s ",
        "CustCode",
        "SELECT SUM(InOutDtl.Qty) AS Qty FROM InOutDtl INNER JOIN InOut ON "
        "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode IN ('2','4096') AND InOut.Checked=1 "
        "AND InOut.CustCode=%s AND InOutDtl.MateCode=%s ",
        "SELECT SUM(SaleDtl.Qty) AS Qty FROM SaleDtl INNER JOIN Sale ON SaleDtl.SaleCode=Sale.Code "
        "WHERE Sale.TypeCode='2' AND Sale.Checked<>0 AND Sale.CustCode=%s AND Sale.Code<>%s AND "
        "SaleDtl.MateCode=%s ",
        "Page(%s) takes back %s of %s, but sale return %s holds %s of it, and its other checked "
        "return pages took back %s already.",
        "Sale return %s takes back %s of %s, but the account shows %s delivered to customer %s, "
        "and %s of it is on other returns already. Goods delivered before the account was "
        "started can come back too. Check the return anyway?",
    };
    static const CReturnKind kPurc{
        "Purc",
        "SELECT Qty FROM PurcDtl WHERE PurcCode=%s AND MateCode=%s ",
        "SELECT SUM(InOutDtl.Qty) AS Qty FROM InOutDtl INNER JOIN InOut ON "
        "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode='64' AND InOut.Checked=1 AND "
        "InOut.PageCode=%s AND InOut.Code<>%s AND InOutDtl.MateCode=%s ",
        "SuppCode",
        "SELECT SUM(InOutDtl.Qty) AS Qty FROM InOutDtl INNER JOIN InOut ON "
        "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode IN ('1','8192') AND InOut.Checked=1 "
        "AND InOut.SuppCode=%s AND InOutDtl.MateCode=%s ",
        "SELECT SUM(PurcDtl.Qty) AS Qty FROM PurcDtl INNER JOIN Purc ON PurcDtl.PurcCode=Purc.Code "
        "WHERE Purc.TypeCode='2' AND Purc.Checked<>0 AND Purc.SuppCode=%s AND Purc.Code<>%s AND "
        "PurcDtl.MateCode=%s ",
        "Page(%s) sends back %s of %s, but purchase return %s holds %s of it, and its other "
        "checked return pages sent back %s already.",
        "Purchase return %s sends back %s of %s, but the account shows %s received from supplier "
        "%s, and %s of it is on other returns already. Goods received before the account was "
        "started can go back too. Check the return anyway?",
    };
    return partner == PartnerKind::Customer ? kSale : kPurc;
}
} // namespace

bool TestReturnWithinOrder(const CCheckFrame& frame, PartnerKind partner, const CString& strOrder,
                           const RecordsetPtr& pLines)
{
    const CReturnKind& kind = KindOf(partner);
    for (const auto& [strMate, dQty] : QuantitiesByMaterial(pLines))
    {
        // A material the order does not hold is refused by the line pass,
        // with its own message.
        double dOrdered = 0, dEarlier = 0;
        bool bOnOrder = false;
        // The second read runs only for a material on the order. When either read fails, the 0
        // from FailAlone becomes the false this function returns.
        if (!ReadQty(kind.pszOrderLines, {strOrder, strMate}, dOrdered, &bOnOrder) ||
            (bOnOrder && !ReadQty(kind.pszOtherPages, {strOrder, frame.Code(), strMate}, dEarlier)))
            return frame.FailAlone() != 0;
        if (!bOnOrder) continue;
        // Filling the order exactly is allowed. With 10 ordered and 7 taken back by other pages, a
        // page with 3 passes and one with 4 is refused, as 11 exceeds 10.
        if (!QtyExceeds(dQty + dEarlier, dOrdered)) continue;
        CString strText;
        // The six values must follow the order of the placeholders in pszBeyondOrder: page, its
        // quantity, material, order, ordered quantity, earlier quantity. A translation has to keep
        // that order too.
        strText.Format(TranslateText(kind.pszBeyondOrder), frame.Code().GetString(),
                       QtyText(dQty).GetString(), strMate.GetString(), strOrder.GetString(),
                       QtyText(dOrdered).GetString(), QtyText(dEarlier).GetString());
        frame.Refuse(strText);
        return false;
    }
    return true;
}

bool ConfirmReturnBeyondDelivered(const CCheckFrame& frame, PartnerKind partner,
                                  const RecordsetPtr& pLines)
{
    const CReturnKind& kind = KindOf(partner);
    // The partner comes from the header, because the lines may have been read without a join, as
    // CheckSaleReturn's query does.
    const CString strPartner = frame.HeaderString(kind.pszPartnerField);
    for (const auto& [strMate, dQty] : QuantitiesByMaterial(pLines))
    {
        double dDelivered = 0, dEarlier = 0;
        // No row test is needed here: a material never delivered reads as 0, so any real quantity
        // of it leads to the question.
        if (!ReadQty(kind.pszDelivered, {strPartner, strMate}, dDelivered) ||
            !ReadQty(kind.pszOtherOrders, {strPartner, frame.Code(), strMate}, dEarlier))
            return frame.FailAlone() != 0;
        // With 20 delivered and 15 on other return orders, returning 5 passes silently, while 6
        // makes 21 and asks.
        if (!QtyExceeds(dQty + dEarlier, dDelivered)) continue;
        CString strText;
        // Unlike the page refusal, the delivered quantity comes before the partner code here,
        // matching pszBeyondPartner.
        strText.Format(TranslateText(kind.pszBeyondPartner), frame.Code().GetString(),
                       QtyText(dQty).GetString(), strMate.GetString(),
                       QtyText(dDelivered).GetString(), strPartner.GetString(),
                       QtyText(dEarlier).GetString());
        // Asked once for each material beyond its limit. Yes only moves on to the next material,
        // and any other answer ends the check.
        if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    return true;
}
