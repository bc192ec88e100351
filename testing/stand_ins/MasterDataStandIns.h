// Stand-ins for the master-data module's lookups, for the tests of the
// modules whose pages find those lookups by class name and which do not
// link the master-data module. Each is a class of its own name whose
// runtime record carries the name it stands in for, so that the form
// engine creates it where a layout names the real one, while the program's
// class of that name stays a different C++ class.
//
// The records are not registered by themselves: a test registers the ones
// it wants (AfxRegisterClass, or the stand-in list of PagePrintTest), which
// puts them in place of a real class of the same name for the rest of the
// process.
#pragma once

#include "grid/DLLookupCombo.h"
#include "ui/controls/PrintEdit.h"

// For CSuppCombo: the suppliers' codes and names, enough to pick a code,
// narrowed by the supplier types its owner adds as the real lookup is.
class CSupplierLookupStandIn : public CDLLookupCombo
{
    DECLARE_DYNCREATE(CSupplierLookupStandIn)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

// For CStkNameCombo: a plain field in which the stock's code is typed.
class CStockFieldStandIn : public CPrintEdit
{
    DECLARE_DYNCREATE(CStockFieldStandIn)
};
