// Rows of the production side for the posting tests: produce plans and
// produce or outsourcing orders with their sale-tree keys, routings, bills
// of materials and the lines of material and goods pages.
//
//     Production()
//         .Order("E1", {.typeCode = "1", .checked = 1, .supplier = "X"})
//         .OrderLine("E1", "M", {.lot = "L", .qty = 100, .price = 2})
//         .Bom("M", "A", 2, 5);
#pragma once

#include "testing/fixtures/BusinessFixture.h"
#include "testing/posting_harness/PostingHarness.h"

struct CProduceOrderSpec
{
    CString typeCode = "0"; // 0 produce order, 1 outsourcing order
    int checked = 0;
    CString beginDate = "2004-01-15";
    CString endDate = "2004-01-31";
    CString poCode = "";
    CString supplier = ""; // WorkRoomCode
};

// The sale-tree keys, lot and work procedure of an order, plan or page line.
struct CProductionLineSpec
{
    CString saleCode = "";
    CString topProdCode = "";
    CString parentMateCode = "";
    CString lot = "L1";
    CString wp = "AllWP";
    double qty = 0;
    double badQty = 0;
    double price = 0;
    double inFactQty = 0; // order and plan lines
};

class CProductionBuilder
{
public:
    explicit CProductionBuilder(CAccountBuilder builder) : m_builder(std::move(builder)) {}

    CProductionBuilder& Order(const CString& strCode, const CProduceOrderSpec& spec = {});
    CProductionBuilder& OrderLine(const CString& strOrderCode, const CString& strMateCode,
                                  const CProductionLineSpec& spec = {});
    // A row of the order's material list (ProduceMate), as saving the order
    // builds it from the bill: what its issues may send.
    CProductionBuilder& MaterialList(const CString& strOrderCode, const CString& strMateCode,
                                     double dTotal = 0);
    // A produce plan (PO) and a plan line (PODtl).
    CProductionBuilder& Plan(const CString& strCode, int nChecked = 1);
    CProductionBuilder& PlanLine(const CString& strPOCode, const CString& strMateCode,
                                 const CProductionLineSpec& spec = {});
    // One routing step of a material, appended after its earlier steps.
    CProductionBuilder& RoutingStep(const CString& strMateCode, const CString& strWP,
                                    int nProduceType = 0, const CString& strWorkroom = "",
                                    const CString& strExtSupp = "");
    CProductionBuilder& Bom(const CString& strProdCode, const CString& strMateCode, double dQty,
                            double dWasteRate = 0, const CString& strWP = "");
    // A stock page (InOut) and one of its lines (InOutDtl).
    CProductionBuilder& Page(const CString& strCode, const CString& strTypeCode,
                             const CString& strInStock, const CString& strOutStock,
                             const CString& strPageCode = "", int nChecked = 0);
    CProductionBuilder& PageLine(const CString& strPageCode, const CString& strMateCode,
                                 const CProductionLineSpec& spec = {});
    CProductionBuilder& Row(const CString& strSql);

private:
    CAccountBuilder m_builder;
};

// The stock journal's balance is read inside the journal writer, which
// takes an unreadable cell for 0 and goes on: a failure injected there is
// absorbed.
CRoundTripExemptions StockJournalBalance();
