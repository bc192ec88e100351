// The lookups that point a page at a produce order: CProduceOrderCombo
// offers the checked and finished produce orders (not outsourcing ones),
// one row per order line; CProduceOrderDtlCombo offers the lines of one order and is
// empty until its page sets the order's condition. Both open the produce
// order editor by its class name.
//
// CProdWPCombo offers the steps of one material's routing in step order;
// a designed grid column names it as its cell editor and restricts it to
// the edited row's material through its link field.
#pragma once

#include "grid/DLLookupCombo.h"

class CProduceOrderCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CProduceOrderCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CProduceOrderDtlCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CProduceOrderDtlCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    void SetupDropDown() override;
};

class CProdWPCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CProdWPCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};
