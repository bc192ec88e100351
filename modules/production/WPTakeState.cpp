// The two take tests of the work-procedure finish check.
#include "modules/production/WPTakeState.h"

#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/business/RequestRow.h"
#include "common/business/WorkProcedureSeq.h"
#include "common/db/OpenSet.h"
#include "lists/ListViewShared.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "transmit/PageTransmit.h"
#include "transmit/WPLineMarker.h"

namespace
{

// Decides whether the inputs of a progress row's work procedure are already taken on the account's
// stock pages, one test for the previous step's products and one for the step's components. Both
// build a condition over InOutDtl joined to InOut and have it summed twice, over the pages in
// either state and over the checked ones. The taken sum is compared with the need first, so a
// shortage outranks a missing check. The tests share no state and write no rows; what they leave
// behind for the user is at most a message box.
constexpr UINT IDS_WP_NO_MAIN_STOCK = 193;

// The sum of the field over every row of the query (a grouped sum gives a
// row per group); FALSE when the query does not open.
bool SumWPTakeRows(const CString& strSql, double& dSum)
{
    // Cleared before the query opens, so that a failed query leaves 0. SumWPTakenAndChecked
    // ignores the result and relies on this.
    dSum = 0;
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        dSum += GetFieldDouble(pSet, "SumOfQty");
    CloseSet(pSet);
    return true;
}

// The sum over the pages, and over the checked pages, of a condition; a
// query that does not open counts as no row.
void SumWPTakenAndChecked(const CString& strFrom, const CString& strWhere, double& dTaken,
                          double& dChecked)
{
    // The two statements differ only by the Checked condition, so the checked lines are a part of
    // the taken ones. Keep both on the same strWhere, or the comparison of the two sums loses its
    // meaning.
    SumWPTakeRows("SELECT SUM(InOutDtl.Qty) AS SumOfQty " + strFrom + " WHERE " + strWhere, dTaken);
    SumWPTakeRows("SELECT SUM(InOutDtl.Qty) AS SumOfQty " + strFrom +
                      " WHERE InOut.Checked=1 AND " + strWhere,
                  dChecked);
}

constexpr const char* kWPLinesOfPages =
    "FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code";

} // namespace

// The lot only helps to find the previous step. With 10 to produce, 8 taken gives kNotTaken; 10
// taken with 6 of them checked leaves 0 and then 4, so kNotChecked; 10 checked gives kTaken.
int GetWPProdTakeState(const CString& strSaleCode, const CString& strOrderCode,
                       const CString& strTopProdCode, const CString& strParentMateCode,
                       const CString& strMateCode, const CString& strLot, const CString& strWP,
                       int nProduceType, double dToProduceQty)
{
    CString strPrevWP;
    // The failed read is told apart from the first step by the return value, so it must be tested
    // before strPrevWP is looked at: an empty step alone means that nothing comes before.
    if (!ReadPrevWP(strOrderCode, strSaleCode, strTopProdCode, strParentMateCode, strMateCode,
                    strLot, strWP, strPrevWP))
        return WPTakeState::kNotTaken;
    if (strPrevWP.IsEmpty()) return WPTakeState::kTaken;
    const int nKind = nProduceType == 0 ? kTakeMateType : kExtTakeMateType;
    CString strStock;
    if (!GetMateString(strMateCode, "StockCode", strStock))
    {
        CString str;
        str.Format(TranslateText("%s's SotckCode can't set to empty!").GetString(),
                   strMateCode.GetString());
        AfxMessageBox(str, MB_OK);
        return WPTakeState::kNotTaken;
    }
    // The item's own lines, as the take of the previous products writes
    // them; the lot is no condition.
    CString strWhere;
    // The line names the previous step, not strWP, because it is that step's output that is taken.
    // A take out of another stock than the material's own does not count. SqlQuote brings the
    // quotes of the codes, so their places in the format have none.
    strWhere.Format("InOut.TypeCode='%d' AND InOut.PageCode=%s AND InOut.OutStock=%s AND "
                    "InOutDtl.WP=%s AND InOutDtl.SaleCode=%s AND InOutDtl.TopProdCode=%s AND "
                    "InOutDtl.ParentMateCode=%s AND InOutDtl.MateCode=%s",
                    nKind, SqlQuote(strOrderCode).GetString(), SqlQuote(strStock).GetString(),
                    SqlQuote(strPrevWP).GetString(), SqlQuote(strSaleCode).GetString(),
                    SqlQuote(strTopProdCode).GetString(), SqlQuote(strParentMateCode).GetString(),
                    SqlQuote(strMateCode).GetString());
    double dTaken = 0, dChecked = 0;
    SumWPTakenAndChecked(kWPLinesOfPages, strWhere, dTaken, dChecked);
    double dRest = dToProduceQty - dTaken;
    // Rounds the rest in place at the material's decimals, so that a float residue of the
    // subtraction is not read as a shortage.
    RoundByQtyDot(strMateCode, &dRest, 1);
    if (dRest > 0) return WPTakeState::kNotTaken;
    dRest = dToProduceQty - dChecked;
    RoundByQtyDot(strMateCode, &dRest, 1);
    return dRest > 0 ? WPTakeState::kNotChecked : WPTakeState::kTaken;
}

int GetMateTakeState(const CString& strSaleCode, const CString& strOrderCode,
                     const CString& strTopProdCode, const CString& strParentMateCode,
                     const CString& strMateCode, const CString& strLot, const CString& strWP,
                     int nProduceType, double dToProduceQty)
{
    // Only whether the query opens matters here; no field of the order is read.
    RecordsetPtr pOrder =
        OpenSet(" Select * from ProduceOrder Where Code=" + SqlQuote(strOrderCode) + " ");
    if (!pOrder) return WPTakeState::kNotTaken;
    CloseSet(pOrder);
    // Grouping adds up a component that stands on several bill lines: with one WPListDtl row for
    // the step, lines of 2 and 3 arrive as one row with SumOfBom 5. The sort order decides which
    // component is tested, and so reported, first.
    RecordsetPtr pBom = OpenSet(
        "Select Bom.MateCode, Bom.WP, WPListDtl.ProduceType, WPListDtl.Workroom, "
        "WPListDtl.Extsupp, Sum(Bom.Qty) As SumOfBom, SUM(Bom.WasteRate) AS SumOfWasteRate, "
        "Mate.FromType, Mate.IsVirtualMate, Mate.StockCode, Mate.QtyDot  from (Bom Left Join Mate "
        "On Bom.MateCode=Mate.Code) LEFT JOIN WPListDtl ON (Bom.ProdCode=WPListDtl.MateCode AND "
        "Bom.WP=WPListDtl.WP) Where Bom.ProdCode=" +
        SqlQuote(strMateCode) + " AND Bom.WP=" + SqlQuote(strWP) +
        " Group By Bom.MateCode, Bom.WP, WPListDtl.ProduceType, WPListDtl.Workroom, "
        "WPListDtl.Extsupp, Mate.FromType, Mate.IsVirtualMate, Mate.StockCode, Mate.WorkroomCode, "
        "Bom.ProdCode, Mate.QtyDot ORDER BY WPListDtl.Workroom, WPListDtl.Extsupp, "
        "WPListDtl.ProduceType, COALESCE(Mate.StockCode, ''), Bom.MateCode ");
    if (!pBom) return WPTakeState::kNotTaken;
    // Built once, since it depends on the progress row and not on the component.
    const CString strMarker =
        WPLineMarkerCondition("InOutDtl.Notes", {strSaleCode, strTopProdCode, strParentMateCode,
                                                 strMateCode, strLot, strWP});
    const int nKind = nProduceType == 1 ? kExtTakeMateType : kTakeMateType;
    int nState = WPTakeState::kTaken;
    // Any state but kTaken ends the loop, so a component taken but unchecked also stops it and the
    // later ones are not looked at. A step without components keeps kTaken.
    for (; nState == WPTakeState::kTaken && !pBom->IsEOF(); pBom->MoveNext())
    {
        const CString strComponent = GetFieldString(pBom, "MateCode");
        if (GetFieldString(pBom, "StockCode").IsEmpty())
        {
            CString str;
            str.Format(ListViewShared::StringText(IDS_WP_NO_MAIN_STOCK,
                                                  "Goods(%s) have no 'Main Stock'. To continue, "
                                                  "setup it in Material input page.")
                           .GetString(),
                       strComponent.GetString());
            AfxMessageBox(str, MB_OK);
            nState = WPTakeState::kNotTaken;
            // Leaves the loop instead of returning, so that the set is still closed below.
            break;
        }
        const int nQtyDot = GetFieldInt(pBom, "QtyDot");
        // The waste rate is part of the unit quantity, so the need can exceed the plain bill
        // quantity times the quantity to produce.
        double dNeed =
            BomUnitQty(GetFieldDouble(pBom, "SumOfBom"), GetFieldDouble(pBom, "SumOfWasteRate")) *
            dToProduceQty;
        RoundToDecimals(&dNeed, nQtyDot, 2);
        CString strWhere;
        // Component lines carry the literal AllWP, so their WP column cannot tell the step; the
        // marker condition on the notes does.
        strWhere.Format("InOut.TypeCode='%d' AND InOut.PageCode=%s AND InOutDtl.MateCode=%s AND "
                        "%s AND InOutDtl.WP='AllWP'",
                        nKind, SqlQuote(strOrderCode).GetString(),
                        SqlQuote(strComponent).GetString(), strMarker.GetString());
        double dTaken = 0, dChecked = 0;
        SumWPTakenAndChecked(kWPLinesOfPages, strWhere, dTaken, dChecked);
        // The stored quantities are compared at the component's decimals,
        // so a sum of several lines cannot miss by a float's last digit.
        double dRest = dNeed - dTaken;
        RoundToDecimals(&dRest, nQtyDot, 1);
        if (dRest > 0)
        {
            nState = WPTakeState::kNotTaken;
            break;
        }
        // With a need of 12, all of it taken but 5 checked, the first rest is 0 and this one 7,
        // which gives kNotChecked.
        dRest = dNeed - dChecked;
        RoundToDecimals(&dRest, nQtyDot, 1);
        if (dRest > 0) nState = WPTakeState::kNotChecked;
    }
    CloseSet(pBom);
    return nState;
}
