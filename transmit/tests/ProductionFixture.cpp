// The planning and production follow-on tests' rows.
#include "transmit/tests/ProductionFixture.h"

// Keeps each opening as one "list|editor|code" string in call order, such as
// "CProduceInView|CProduceInDlg|PRI0001", so comparing the whole vector also shows up an extra,
// missing or swapped opening.
void CMadePageRecorder::OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                                     const CString& strCode)
{
    calls.push_back(std::string(lpszListClass) + "|" + lpszEditorClass + "|" + strCode.str());
}

// Writes the row only: dWaste is stored as the percent it is given in, so 5 means five percent,
// not 0.05.
void ProductionTest::Bom(const CString& strProd, const CString& strWP, const CString& strMate,
                         double dQty, double dWaste)
{
    Build().WorkProcedure(strWP).Row(
        "INSERT INTO BOM(ProdCode, WP, MateCode, Qty, WasteRate) VALUES(?, ?, ?, ?, ?)",
        {_variant_t(strProd), _variant_t(strWP), _variant_t(strMate), _variant_t(dQty),
         _variant_t(dWaste)});
}

// No step number is stored, so call this in the order of the routing's steps.
void ProductionTest::Routing(const CString& strProd, const CString& strWP,
                             const CString& strWorkroom)
{
    Build().WorkProcedure(strWP).Row(
        "INSERT INTO WPListDtl(MateCode, WP, Workroom) VALUES(?, ?, ?)",
        {_variant_t(strProd), _variant_t(strWP), _variant_t(strWorkroom)});
}

// dTotal is stored as given and not worked out from Bom rows, so a test that uses both must keep
// them in agreement.
void ProductionTest::Need(const CString& strOrder, const CString& strMate, double dTotal)
{
    Build().Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES(?, ?, ?)",
                {_variant_t(strOrder), _variant_t(strMate), _variant_t(dTotal)});
}

// Adds a line at each call and leaves the order's head to the test; the same product under two
// lots becomes two lines.
void ProductionTest::OrderLine(const CString& strOrder, const CString& strSale,
                               const CString& strProd, const CString& strWP, double dQty,
                               const CString& strLot)
{
    Build().WorkProcedure(strWP).Row(
        "INSERT INTO ProduceOrderDtl(ProduceOrderCode, SaleCode, MateCode, Lot, WP, Qty) "
        "VALUES(?, ?, ?, ?, ?, ?)",
        {_variant_t(strOrder), _variant_t(strSale), _variant_t(strProd), _variant_t(strLot),
         _variant_t(strWP), _variant_t(dQty)});
}

// The first call for a page code writes its head; later calls add lines only, and their kind,
// source and out stock are ignored. SaleCode is not set, so a test that needs it updates the line
// afterwards.
void ProductionTest::EarlierLine(const CString& strPage, int nTypeCode, const CString& strSource,
                                 const CString& strMate, const CString& strLot, double dQty,
                                 const CString& strNotes, const CString& strWP,
                                 const CString& strOutStock)
{
    CString strType;
    strType.Format("%d", nTypeCode);
    if (Number("SELECT COUNT(*) FROM InOut WHERE Code='" + strPage + "'") == 0)
        Build()
            .StockPage(strPage, {.typeCode = strType, .outStock = strOutStock})
            .Row("UPDATE InOut SET PageCode=? WHERE Code=?",
                 {_variant_t(strSource), _variant_t(strPage)});
    // Outside the test for an existing page, so a second call with the same code still adds its
    // line.
    Build().WorkProcedure(strWP).Row(
        "INSERT INTO InOutDtl(InOutCode, MateCode, Lot, Qty, Notes, WP) VALUES(?, ?, ?, ?, "
        "?, ?)",
        {_variant_t(strPage), _variant_t(strMate), _variant_t(strLot), _variant_t(dQty),
         _variant_t(strNotes), _variant_t(strWP)});
}
