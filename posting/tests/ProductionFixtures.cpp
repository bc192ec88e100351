// Production rows for the posting tests.
#include "posting/tests/ProductionFixtures.h"

#include "platform/data/SqlQuote.h"

namespace
{
// Returns a temporary whose GetString pointer lives until the end of the full expression. Use it
// inside the Format call, as below, and don't store the pointer.
CString Q(const CString& str)
{
    return SqlQuote(str);
}

// An empty date becomes the bare word NULL, while "2004-01-15" becomes a quoted literal. A spec
// can therefore clear a date by setting it to "".
CString DateOrNull(const CString& strDate)
{
    return strDate.IsEmpty() ? CString("NULL") : SqlQuote(strDate);
}
} // namespace

// The insert methods below all end here. It returns this builder and not the account builder, so a
// chain can go on with production rows.
CProductionBuilder& CProductionBuilder::Row(const CString& strSql)
{
    m_builder.Row(strSql);
    return *this;
}

// The checked state is written straight into the row. No check routine runs, so an order inserted
// as checked has no lots, completion rows or plan progress unless the test adds them.
CProductionBuilder& CProductionBuilder::Order(const CString& strCode, const CProduceOrderSpec& spec)
{
    CString strSql;
    strSql.Format("INSERT INTO ProduceOrder(Code, TypeCode, Checked, BeginDate, EndDate, POCode, "
                  "WorkRoomCode) VALUES(%s, %s, %d, %s, %s, %s, %s)",
                  Q(strCode).GetString(), Q(spec.typeCode).GetString(), spec.checked,
                  DateOrNull(spec.beginDate).GetString(), DateOrNull(spec.endDate).GetString(),
                  Q(spec.poCode).GetString(), Q(spec.supplier).GetString());
    return Row(strSql);
}

// Writes the line as given, with inFactQty as its finished quantity; badQty is not used here.
CProductionBuilder& CProductionBuilder::OrderLine(const CString& strOrderCode,
                                                  const CString& strMateCode,
                                                  const CProductionLineSpec& spec)
{
    // Registers the work procedure before the line that names it. Lines often share the default
    // AllWP, so this call has to accept a name it has seen before.
    m_builder.WorkProcedure(spec.wp);
    CString strSql;
    // %f writes six decimals: 2.5 becomes 2.500000, and anything finer is rounded away.
    strSql.Format("INSERT INTO ProduceOrderDtl(ProduceOrderCode, SaleCode, TopProdCode, "
                  "ParentMateCode, MateCode, Lot, WP, Qty, InfactQty, Price) "
                  "VALUES(%s, %s, %s, %s, %s, %s, %s, %f, %f, %f)",
                  Q(strOrderCode).GetString(), Q(spec.saleCode).GetString(),
                  Q(spec.topProdCode).GetString(), Q(spec.parentMateCode).GetString(),
                  Q(strMateCode).GetString(), Q(spec.lot).GetString(), Q(spec.wp).GetString(),
                  spec.qty, spec.inFactQty, spec.price);
    return Row(strSql);
}

// Takes the total from the caller; no bill of materials is read, so Bom rows and this list agree
// only if the test makes them.
CProductionBuilder& CProductionBuilder::MaterialList(const CString& strOrderCode,
                                                     const CString& strMateCode, double dTotal)
{
    CString strSql;
    strSql.Format("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES(%s, %s, %f)",
                  Q(strOrderCode).GetString(), Q(strMateCode).GetString(), dTotal);
    return Row(strSql);
}

// The begin date is fixed. The default state 1 lets orders name the plan; tests pass 0 or -1 to
// have it refused.
CProductionBuilder& CProductionBuilder::Plan(const CString& strCode, int nChecked)
{
    CString strSql;
    strSql.Format("INSERT INTO PO(Code, BeginDate, Checked, TypeCode) VALUES(%s, '2004-01-10', "
                  "%d, '0')",
                  Q(strCode).GetString(), nChecked);
    return Row(strSql);
}

// Qty less inFactQty is what orders can still post: 100 with 50 posted leaves 50 open. The spec's
// lot, wp, price and badQty are not written, so setting them on a plan line has no effect.
CProductionBuilder& CProductionBuilder::PlanLine(const CString& strPOCode,
                                                 const CString& strMateCode,
                                                 const CProductionLineSpec& spec)
{
    CString strSql;
    strSql.Format("INSERT INTO PODtl(POCode, SaleCode, TopProdCode, ParentMateCode, MateCode, "
                  "EndDate, Qty, InFactQty) VALUES(%s, %s, %s, %s, %s, '2004-01-31', %f, %f)",
                  Q(strPOCode).GetString(), Q(spec.saleCode).GetString(),
                  Q(spec.topProdCode).GetString(), Q(spec.parentMateCode).GetString(),
                  Q(strMateCode).GetString(), spec.qty, spec.inFactQty);
    return Row(strSql);
}

// No step number is stored, so the order of the calls is the order of the routing: add W1 before
// W2.
CProductionBuilder& CProductionBuilder::RoutingStep(const CString& strMateCode,
                                                    const CString& strWP, int nProduceType,
                                                    const CString& strWorkroom,
                                                    const CString& strExtSupp)
{
    m_builder.WorkProcedure(strWP);
    CString strSql;
    strSql.Format("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) "
                  "VALUES(%s, %s, %d, %s, %s)",
                  Q(strMateCode).GetString(), Q(strWP).GetString(), nProduceType,
                  Q(strWorkroom).GetString(), Q(strExtSupp).GetString());
    return Row(strSql);
}

// The product comes first, then the material: Bom("M", "A", 2, 5) stores 2 of A for product M with
// waste rate 5. The columns have WP between the two codes, so keep the Format arguments in column
// order.
CProductionBuilder& CProductionBuilder::Bom(const CString& strProdCode, const CString& strMateCode,
                                            double dQty, double dWasteRate, const CString& strWP)
{
    m_builder.WorkProcedure(strWP);
    CString strSql;
    strSql.Format(
        "INSERT INTO BOM(ProdCode, WP, MateCode, Qty, WasteRate) VALUES(%s, %s, %s, %f, %f)",
        Q(strProdCode).GetString(), Q(strWP).GetString(), Q(strMateCode).GetString(), dQty,
        dWasteRate);
    return Row(strSql);
}

// strPageCode is the document this page refers to, such as the order a receipt belongs to, and not
// the page's own code. The fixed date lies within the default period of an order. Nothing is
// posted, even with nChecked at 1.
CProductionBuilder& CProductionBuilder::Page(const CString& strCode, const CString& strTypeCode,
                                             const CString& strInStock, const CString& strOutStock,
                                             const CString& strPageCode, int nChecked)
{
    CString strSql;
    strSql.Format("INSERT INTO InOut(Code, TypeCode, InOutDate, InStock, OutStock, PageCode, "
                  "Checked) VALUES(%s, %s, '2004-01-15', %s, %s, %s, %d)",
                  Q(strCode).GetString(), Q(strTypeCode).GetString(), Q(strInStock).GetString(),
                  Q(strOutStock).GetString(), Q(strPageCode).GetString(), nChecked);
    return Row(strSql);
}

// Here strPageCode is the code of the page that owns the line and goes into InOutCode, unlike the
// parameter of the same name in Page. BadQty is stored, while inFactQty is ignored.
CProductionBuilder& CProductionBuilder::PageLine(const CString& strPageCode,
                                                 const CString& strMateCode,
                                                 const CProductionLineSpec& spec)
{
    m_builder.WorkProcedure(spec.wp);
    CString strSql;
    strSql.Format("INSERT INTO InOutDtl(InOutCode, SaleCode, TopProdCode, ParentMateCode, "
                  "MateCode, Lot, WP, Qty, BadQty, Price) VALUES(%s, %s, %s, %s, %s, %s, %s, %f, "
                  "%f, %f)",
                  Q(strPageCode).GetString(), Q(spec.saleCode).GetString(),
                  Q(spec.topProdCode).GetString(), Q(spec.parentMateCode).GetString(),
                  Q(strMateCode).GetString(), Q(spec.lot).GetString(), Q(spec.wp).GetString(),
                  spec.qty, spec.badQty, spec.price);
    return Row(strSql);
}

// Exempts the one column only, so other differences in the journal still fail a test. Each call
// returns a fresh object that a test can extend with its own exemptions.
CRoundTripExemptions StockJournalBalance()
{
    CRoundTripExemptions ex;
    ex.columns["StockInOutTrans"] = {"Balance"};
    return ex;
}
