#include "testing/stand_ins/MasterDataStandIns.h"

#include "grid/DLTreeListWnd.h"

// A creatable runtime record for a stand-in class under the name of the
// class it stands in for; unlike IMPLEMENT_DYNCREATE it does not register
// the record at start-up.
#define FAB_IMPLEMENT_STAND_IN(class_name, base_class_name, stood_in_name)                        \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    const CRuntimeClass class_name::class##class_name = {                                          \
        stood_in_name, static_cast<int>(sizeof(class_name)), 0xFFFF, class_name::CreateObject,    \
        RUNTIME_CLASS(base_class_name)};                                                           \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                       \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }

// The quoted name is the text a lookup by class name compares, so it must match the layout's
// spelling exactly; the C++ class name can change freely.
FAB_IMPLEMENT_STAND_IN(CSupplierLookupStandIn, CDLLookupCombo, "CSuppCombo")
FAB_IMPLEMENT_STAND_IN(CStockFieldStandIn, CPrintEdit, "CStkNameCombo")

CDLTreeListWnd* CSupplierLookupStandIn::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    // The field is qualified with the table name, so it has to agree with the table that SQLText
    // selects from.
    pWnd->m_sTypeField = "Supp.TypeCode";
    CDLDBGrid& grid = *pWnd->GetListGrid();
    grid.SQLText = "Select * from Supp";
    grid.TableName = "Supp";
    grid.SetTitle("Supplier List");
    // Captions as written, untranslated.
    for (const char* pszField : {"Code", "Name"})
        grid.AddField({.pszField = pszField, .nType = GridFieldString, .nWidth = 75}, pszField);
    // Column numbers follow the order of the loop above: Code is 0 and Name is 1. Reordering or
    // inserting fields there means changing both this key and NameColumn.
    grid.AddKeyField(0);
    grid.NameColumn = 1;
    return pWnd;
}
