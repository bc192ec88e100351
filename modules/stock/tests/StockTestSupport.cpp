#include "StockTest.h"

#include "testing/stand_ins/MasterDataStandIns.h"

void StockTest::SetUpAccount()
{
    AfxRegisterClass(RUNTIME_CLASS(CStockFieldStandIn));
    RegisterStockModule();
    std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
    // The stored layouts of the four stock pages, as a new account holds
    // them.
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_5" || row.strTable == "Form_8" || row.strTable == "Form_31" ||
            row.strTable == "Form_46")
            Exec(row.strInsert);
}
