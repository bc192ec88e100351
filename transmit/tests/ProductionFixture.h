// The account of the planning and production follow-on tests: the
// follow-on account with rows builders for bills of materials, routings,
// material lists and work-procedure progress, and a recorder of the made
// pages opened.
#pragma once

#include "transmit/PageTransmit.h"
#include "transmit/tests/TransmitFixture.h"

class CMadePageRecorder : public IMadePageOpener
{
public:
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override;
    std::vector<std::string> calls;
};

class ProductionTest : public TransmitTest
{
protected:
    // A bill-of-materials row: dQty of the material per unit of the product
    // at the work procedure, dWaste percent more.
    void Bom(const CString& strProd, const CString& strWP, const CString& strMate, double dQty,
             double dWaste = 0);
    // The next work procedure of the product's routing, in its workroom.
    void Routing(const CString& strProd, const CString& strWP, const CString& strWorkroom = "");
    // A row of the order's material list.
    void Need(const CString& strOrder, const CString& strMate, double dTotal);
    // A line of a produce or outsourcing order with its sale code and work
    // procedure.
    void OrderLine(const CString& strOrder, const CString& strSale, const CString& strProd,
                   const CString& strWP, double dQty, const CString& strLot = "P01");
    // An earlier stock page of the kind made from the source, with one line.
    void EarlierLine(const CString& strPage, int nTypeCode, const CString& strSource,
                     const CString& strMate, const CString& strLot, double dQty,
                     const CString& strNotes = "", const CString& strWP = "AllWP",
                     const CString& strOutStock = "");

    CMadePageRecorder m_opener;
};
