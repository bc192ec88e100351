// The lookups of purchase pages for other pages to pick from:
//
// - CPurcCombo, a purchase order that still has something to receive: one
//   row per open line of a checked order, picking gives the order's code;
// - CPurcReturnCombo, the same over the checked purchase return orders;
// - CPurcDtlCombo, a line of one purchase order with its open quantity,
//   picking gives the line's material; empty until the order is set;
// - CPurcRetDtlCombo, a line of one purchase return order, for layouts that
//   place it by name; empty until a caller sets the return order.
//
// The drop-downs have no Add and Edit; their editor view is the purchase
// order editor.
#pragma once

#include "grid/DLLookupCombo.h"

class CPurcCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CPurcCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CPurcReturnCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CPurcReturnCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CPurcDtlCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CPurcDtlCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    void SetupDropDown() override;

    // Lists the lines of that order (the code quoted into the condition)
    // from the next requery on.
    void SetPurcCode(const CString& strPurcCode);
};

class CPurcRetDtlCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CPurcRetDtlCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    void SetupDropDown() override;
};
