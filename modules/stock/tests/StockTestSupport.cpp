#include "StockTest.h"

#include "ui/controls/PrintEdit.h"

// Stands in for the master-data module's stock combo, which the stock pages
// find by its class name: a plain field holding the stock code.
class CStkNameCombo : public CPrintEdit
{
    DECLARE_DYNCREATE(CStkNameCombo)
};
IMPLEMENT_DYNCREATE(CStkNameCombo, CPrintEdit)

void StockTest::SetUpAccount()
{
    AfxRegisterClass(RUNTIME_CLASS(CStkNameCombo));
    RegisterStockModule();
    std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
    // The stored layouts of the four stock pages, as a new account holds
    // them.
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_5" || row.strTable == "Form_8" || row.strTable == "Form_31" ||
            row.strTable == "Form_46")
            Exec(row.strInsert);
}
