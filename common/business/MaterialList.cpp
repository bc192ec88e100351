// Material-list rebuilds of produce plans and produce orders.
#include "common/business/MaterialList.h"

#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/business/RequestRow.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "platform/base/MessageBox.h"

#include <atomic>
#include <vector>

namespace
{
// One switch for the whole program, not one for each rebuild: AskMissingBom clears it and
// ResetMissingBomQuestion sets it again. Being atomic, it can be read and written from several
// threads without a data race.
std::atomic<bool> g_bAskMissingBom{true};

void ShowFormatted(const char* pszText, UINT nType, const CString& str1,
                   const CString& str2 = CString())
{
    // The text is translated before it is filled in, so a translation has to keep the same %s
    // places in the same order. str2 is handed over even when the text has a single place.
    CString strText;
    strText.Format(TranslateText(pszText), str1, str2);
    AfxMessageBox(strText, nType);
}

void AskMissingBom(const CString& strProdCode)
{
    if (!g_bAskMissingBom) return;
    CString strText;
    // The answer only decides whether the question comes again; the line being expanded is refused
    // with either answer.
    strText.Format(TranslateText("产成品 %s 的物料清单(BOM)未定义!"), strProdCode);
    if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) != IDYES) g_bAskMissingBom = false;
}

void ShowNoLines(const CString& strPageCode)
{
    ShowFormatted("Page(%s)'s Dtl can't be null.", MB_OK, strPageCode);
}

// The worse of two results.
void Merge(RebuildResult& result, RebuildResult line)
{
    // Done never replaces anything and Failed is never replaced, so the results Done, Refused,
    // Done merge to Refused.
    if (line != RebuildResult::Done && result != RebuildResult::Failed) result = line;
}

// Ends the rebuild's own transaction, if it has one: a failure rolls back.
RebuildResult Finish(CWriteTransaction& transaction, RebuildResult result)
{
    // A refused rebuild is committed too, which keeps the rows of its other lines. When the commit
    // itself fails, even a Done becomes Failed, so the caller does not go on with rows that were
    // not stored.
    if (!transaction.End(result != RebuildResult::Failed)) return RebuildResult::Failed;
    return result;
}

// Adds to the material row that strFind reads (its Total first): the
// update that makeUpdate gives for the stored Total when the row exists,
// else the insert. FALSE when the row cannot be read or written.
template <typename MakeUpdate>
BOOL AddToMaterialRow(const CString& strFind, MakeUpdate makeUpdate, const CString& strInsert)
{
    // The row is looked up first because an update that matches no row is not an error in SQL: the
    // quantity would be lost without a sign.
    RecordsetPtr pSet = OpenSet(strFind);
    if (!pSet) return FALSE;
    const bool bExists = !pSet->IsEOF();
    const double dTotal = bExists ? GetFieldDouble(pSet, "Total") : 0;
    CloseSet(pSet);
    // makeUpdate is called only for a row that exists, so it can rely on the Total it is given.
    return ExecuteSQL(bExists ? makeUpdate(dTotal) : strInsert);
}

// What the expansion needs of a PODtl row. RebuildPOMate copies all lines into these and closes
// its set before the first bill is opened. They are filled by position, so the order of the
// members matters.
struct CPlanLine
{
    CString strSaleCode, strMateCode;
    double dQty = 0;
};

// One bill-of-materials level of one plan line into POMate.
RebuildResult ExpandPOLine(const CString& strPOCode, const CString& strSaleCode,
                           const CString& strProdCode, double dLineQty)
{
    // The product is looked up on its own because the bill query starts from BOM and joins Mate
    // for the components only; it would not show that the product itself has no row.
    RecordsetPtr pSet = OpenSet("SELECT Code FROM Mate WHERE Code=" + SqlQuote(strProdCode));
    if (!pSet) return RebuildResult::Failed;
    const bool bMissing = pSet->IsEOF();
    CloseSet(pSet);
    if (bMissing)
    {
        ShowFormatted("Mate(%s) is not exist!", MB_OK | MB_ICONINFORMATION, strProdCode);
        return RebuildResult::Refused;
    }

    // The left join keeps bill rows whose component has no Mate row. Their joined columns are
    // NULL, which the test further down reads as not virtual and bought.
    pSet = OpenSet("Select BOM.*, Mate.IsVirtualMate, Mate.FromType, Mate.QtyDot FROM BOM LEFT "
                   "JOIN Mate ON BOM.MateCode=Mate.Code WHERE ProdCode=" +
                   SqlQuote(strProdCode) + " ");
    if (!pSet) return RebuildResult::Failed;
    // Noted before the loop, because afterwards the set stands at its end for a product with a
    // full bill as well.
    const bool bNoBom = pSet->IsEOF();
    RebuildResult result = RebuildResult::Done;
    for (; result == RebuildResult::Done && !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strMateCode = GetFieldString(pSet, "MateCode");
        // The comparison ignores case, so a100 in the bill of A100 counts as the product itself.
        // Only one level is expanded, so a longer ring of products cannot make this loop endless.
        // Rows written before this one stay.
        if (strMateCode.CompareNoCase(strProdCode) == 0)
        {
            ShowFormatted("成品/半成品(%s)的物料清单出现死循环.", MB_OK, strMateCode);
            result = RebuildResult::Refused;
            break;
        }
        double dQty =
            BomUnitQty(GetFieldDouble(pSet, "Qty"), GetFieldDouble(pSet, "WasteRate")) * dLineQty;
        int nQtyDot = 0;
        // A failed read of the decimals ends the line as Failed, so no quantity is stored that was
        // rounded by a guess.
        if (!ReadQtyDot(strMateCode, nQtyDot))
        {
            result = RebuildResult::Failed;
            break;
        }
        // Rounded up for the whole line, not for each piece: a unit need of 1.05 on a line of 10
        // gives 10.5, which becomes 11 at 0 decimals. Rounding the unit first would have asked for
        // 20.
        RoundToDecimals(&dQty, nQtyDot, 2);
        // Skipped components still belong to the bill: a product whose bill holds nothing else
        // adds no rows, yet it is Done and not refused for a missing bill.
        if (GetFieldBool(pSet, "IsVirtualMate") || GetFieldInt(pSet, "FromType") != 0) continue;
        // These four codes identify a row, so a component that comes up again under them adds to
        // it. Each need is rounded before it is added: 2.3 and 2.3 at 0 decimals give 3 + 3 = 6,
        // not 5.
        const CString strWhere = "(POCode=" + SqlQuote(strPOCode) +
                                 " AND SaleCode=" + SqlQuote(strSaleCode) +
                                 " AND ProdCode=" + SqlQuote(strProdCode) +
                                 " AND MateCode=" + SqlQuote(strMateCode) + ") ";
        CString strInsert;
        strInsert.Format("Insert Into POMate(POCode, SaleCode, ProdCode, MateCode, Total) "
                         "Values(%s, %s, %s, %s, %f) ",
                         SqlQuote(strPOCode), SqlQuote(strSaleCode), SqlQuote(strProdCode),
                         SqlQuote(strMateCode), dQty);
        // dTotal is the Total that AddToMaterialRow has just read, so the new value is computed
        // here and written as a whole.
        auto makeUpdate = [&](double dTotal)
        {
            CString strSql;
            strSql.Format("UPDATE POMate Set Total='%f' WHERE %s", dTotal + dQty, strWhere);
            return strSql;
        };
        if (!AddToMaterialRow("SELECT Total FROM POMate WHERE " + strWhere, makeUpdate, strInsert))
            result = RebuildResult::Failed;
    }
    CloseSet(pSet);
    if (bNoBom)
    {
        AskMissingBom(strProdCode);
        return RebuildResult::Refused;
    }
    return result;
}

// The bill-of-materials rows an order line takes.
enum class BomScope
{
    // A produce order's: those of the line's work procedure ("AllWP" takes
    // all), less those of the steps its routing sends out, which their
    // outsourcing orders list.
    LineWorkProcedure,
    // An outsourcing order's: those of the line's work procedure when it
    // is a step of the product's routing (its half-made goods come by the
    // step's transfer), else the whole bill.
    RoutingStep,
};

// Whether the work procedure is a step of the product's routing.
bool IsRoutingStep(const CString& strProdCode, const CString& strWP, bool& bStep)
{
    CFormRow step;
    // The answer goes into bStep and the return value says only whether the query could be read.
    // Were the two mixed, a failed read would pass for "no step" and the whole bill would be
    // listed.
    if (!step.Open("SELECT WP FROM WPListDtl WHERE MateCode=%s AND WP=%s", {strProdCode, strWP}))
        return false;
    bStep = !step.IsEOF();
    return true;
}

// What the expansion needs of a ProduceOrderDtl row, filled by position in RebuildOrderMaterials.
// strLot is used only in the message about an empty component code.
struct COrderLine
{
    CString strMateCode, strLot, strWP;
    double dQty = 0;
};

// One bill-of-materials level of one order line into ProduceMate.
RebuildResult ExpandOrderLine(const CString& strOrderCode, const COrderLine& line, BomScope scope,
                              MissingBom missing)
{
    // SentOut counts the steps of the product's routing that have the bill row's work procedure
    // and a ProduceType other than 0. It is a subquery and not a join, because several matching
    // steps would otherwise repeat the bill row and multiply its need.
    CString strSql = "Select BOM.*, Mate.IsVirtualMate, Mate.Price As InFactPrice, Mate.QtyDot, "
                     "(SELECT COUNT(*) FROM WPListDtl WHERE WPListDtl.MateCode=BOM.ProdCode AND "
                     "WPListDtl.WP=BOM.WP AND WPListDtl.ProduceType<>0) AS SentOut "
                     "FROM (BOM Left Join Mate On BOM.MateCode=Mate.Code) Where BOM.ProdCode=" +
                     SqlQuote(line.strMateCode) + " ";
    // Exact comparison: only the very text "AllWP" stands for every procedure.
    bool bOneStep = line.strWP != "AllWP";
    // IsRoutingStep writes its answer into bOneStep, so a work procedure the routing does not name
    // switches the filter off and the whole bill is taken. For "AllWP", or for a produce order,
    // the routing is not asked.
    if (bOneStep && scope == BomScope::RoutingStep &&
        !IsRoutingStep(line.strMateCode, line.strWP, bOneStep))
        return RebuildResult::Failed;
    if (bOneStep) strSql += "AND BOM.WP=" + SqlQuote(line.strWP) + " ";
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return RebuildResult::Failed;
    RebuildResult result = RebuildResult::Done;
    // Counts the bill rows that were gone through, including the virtual and sent-out ones that
    // add nothing. A bill made up of such rows is therefore not mistaken for a missing one.
    int nHandled = 0;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strMateCode = GetFieldString(pSet, "MateCode");
        if (strMateCode.IsEmpty())
        {
            ShowFormatted("Product Or Semi Product(%s %s)'s BOM's Material Code can't be null!",
                          MB_OK, line.strMateCode, line.strLot);
            result = RebuildResult::Refused;
            break;
        }
        double dNeed =
            BomUnitQty(GetFieldDouble(pSet, "Qty"), GetFieldDouble(pSet, "WasteRate")) * line.dQty;
        int nQtyDot = 0;
        if (!ReadQtyDot(strMateCode, nQtyDot))
        {
            result = RebuildResult::Failed;
            break;
        }
        // Mode 2 rounds up but passes over the tiny rests of floating-point arithmetic: at 2
        // decimals 3.331 becomes 3.34, while 3.33001 stays 3.33.
        RoundToDecimals(&dNeed, nQtyDot, 2);
        const bool bSentOut =
            scope == BomScope::LineWorkProcedure && GetFieldInt(pSet, "SentOut") > 0;
        if (!GetFieldBool(pSet, "IsVirtualMate") && !bSentOut)
        {
            // Neither the product nor the work procedure is part of the key, so a material used by
            // several lines of the order shares one row.
            const CString strWhere = "ProduceOrderCode=" + SqlQuote(strOrderCode) +
                                     " AND MateCode=" + SqlQuote(strMateCode);
            CString strInsert;
            strInsert.Format(
                "INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES(%s, %s, %f) ",
                SqlQuote(strOrderCode), SqlQuote(strMateCode), dNeed);
            // The Total read before is ignored and the database does the adding. The row may be
            // one kept from an earlier rebuild; RebuildOrderMaterials has set its Total to 0, so
            // nothing old is counted twice.
            auto makeUpdate = [&](double)
            {
                CString strUpdate;
                strUpdate.Format("UPDATE ProduceMate SET Total=Total+%f WHERE %s", dNeed, strWhere);
                return strUpdate;
            };
            if (!AddToMaterialRow("SELECT * FROM ProduceMate WHERE " + strWhere, makeUpdate,
                                  strInsert))
            {
                result = RebuildResult::Failed;
                break;
            }
        }
        ++nHandled;
    }
    CloseSet(pSet);
    // Reached with a count of 0 when the bill has no rows for this line. A Failed result is left
    // as it is, since turning it into a refusal would commit what has to be rolled back.
    if (nHandled == 0 && result != RebuildResult::Failed)
    {
        if (missing == MissingBom::Ask) AskMissingBom(line.strMateCode);
        result = RebuildResult::Refused;
    }
    return result;
}

// The one body of the produce-order and outsourcing-order rebuilds.
RebuildResult RebuildOrderMaterials(const CString& strOrderCode, BomScope scope,
                                    MissingBom missing = MissingBom::Ask)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK()) return RebuildResult::Failed;
    const CString strCode = SqlQuote(strOrderCode);
    RecordsetPtr pSet =
        OpenSet("Select * from ProduceOrderDtl Where ProduceOrderCode=" + strCode + " ");
    if (!pSet) return Finish(transaction, RebuildResult::Failed);
    std::vector<COrderLine> lines;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        lines.push_back({GetFieldString(pSet, "MateCode"), GetFieldString(pSet, "Lot"),
                         GetFieldString(pSet, "WP"), GetFieldDouble(pSet, "Qty")});
    CloseSet(pSet);
    // Tested before the first write, so a page without lines keeps the list it had.
    if (lines.empty())
    {
        ShowNoLines(strOrderCode);
        return Finish(transaction, RebuildResult::Refused);
    }

    // Total is built again from 0; the posted counters stay on their rows.
    if (!ExecuteSQL("UPDATE ProduceMate SET Total=0 WHERE ProduceOrderCode=" + strCode))
        return Finish(transaction, RebuildResult::Failed);
    RebuildResult result = RebuildResult::Done;
    for (const COrderLine& line : lines)
    {
        Merge(result, ExpandOrderLine(strOrderCode, line, scope, missing));
        // A refusal goes on to the next line; only a failure stops the run, and the rows that were
        // set to 0 come back with the rollback.
        if (result == RebuildResult::Failed) return Finish(transaction, result);
    }
    // This has to follow the expansion, when a Total of 0 means that no line asks for the material
    // any more. If 5 of it were already taken, the row stays with Total 0 and TakeMateQty 5.
    if (!ExecuteSQL("DELETE FROM ProduceMate WHERE ProduceOrderCode=" + strCode +
                    " AND Total=0 AND TakeMateQty=0 AND AddMateQty=0 AND ReturnMateQty=0"))
        return Finish(transaction, RebuildResult::Failed);
    return Finish(transaction, result);
}
} // namespace

RebuildResult RebuildPOMate(const CString& strPOCode)
{
    CWriteTransaction transaction;
    if (!transaction.IsOK()) return RebuildResult::Failed;
    const CString strCode = SqlQuote(strPOCode);
    RecordsetPtr pSet = OpenSet("Select * from PODtl Where POCode=" + strCode + " ");
    if (!pSet) return Finish(transaction, RebuildResult::Failed);
    std::vector<CPlanLine> lines;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        lines.push_back({GetFieldString(pSet, "SaleCode"), GetFieldString(pSet, "MateCode"),
                         GetFieldDouble(pSet, "Qty")});
    CloseSet(pSet);
    if (lines.empty())
    {
        ShowNoLines(strPOCode);
        return Finish(transaction, RebuildResult::Refused);
    }
    // Rows are deleted and inserted anew, so only what ExpandPOLine writes is left in them. The
    // delete comes after the test for lines, so an empty page keeps its old list.
    if (!ExecuteSQL("DELETE FROM POMate WHERE POCode=" + strCode + " OR POCode='' "))
        return Finish(transaction, RebuildResult::Failed);
    RebuildResult result = RebuildResult::Done;
    for (const CPlanLine& line : lines)
    {
        Merge(result, ExpandPOLine(strPOCode, line.strSaleCode, line.strMateCode, line.dQty));
        // Leaves the loop at once, because Finish will roll back whatever further lines could add.
        if (result == RebuildResult::Failed) break;
    }
    return Finish(transaction, result);
}

RebuildResult RebuildProduceMate(const CString& strOrderCode)
{
    return RebuildOrderMaterials(strOrderCode, BomScope::LineWorkProcedure);
}

RebuildResult RebuildExtProduceMate(const CString& strOrderCode, MissingBom missing)
{
    return RebuildOrderMaterials(strOrderCode, BomScope::RoutingStep, missing);
}

RebuildResult BuildEmptyExtProduceMate(const CString& strOrderCode)
{
    CFormRow listed;
    if (!listed.Open("SELECT COUNT(*) AS Listed FROM ProduceMate WHERE ProduceOrderCode=%s",
                     {strOrderCode}))
        return RebuildResult::Failed;
    // Any row counts as a list, also one with a Total of 0 that is kept for its posted quantities.
    // With a row present nothing is rebuilt, even if the bill has changed since.
    if (!listed.IsEOF() && listed.GetDouble("Listed") > 0) return RebuildResult::Done;
    return RebuildExtProduceMate(strOrderCode, MissingBom::Quiet);
}

void ResetMissingBomQuestion()
{
    g_bAskMissingBom = true;
}
