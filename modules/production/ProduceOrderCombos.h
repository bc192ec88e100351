// The lookups that point a page at a produce order: CProduceOrderCombo
// offers the checked produce orders (not outsourcing ones),
// one row per order line; CProduceOrderDtlCombo offers the lines of one order and is
// empty until its page sets the order's condition. Both open the produce
// order editor by its class name.
//
// CProdWPCombo offers the steps of one material's routing in step order;
// a designed grid column names it as its cell editor and restricts it to
// the edited row's material through its link field.
#pragma once

#include "grid/DLLookupCombo.h"

#include <vector>

class CProduceOrderCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CProduceOrderCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    // A produce order the list leaves out: finished, stopped or not
    // checked, said in those words.
    CString NotInListReason(const CString& strTyped) const override;

protected:
    // The order states the list offers, as an SQL list of numbers.
    virtual const char* OfferedStates() const { return "1"; }
    // The order kinds (ProduceOrder.TypeCode) the list offers: produce
    // orders; as an SQL list and as the list's type codes.
    virtual const char* OfferedTypes() const { return "0"; }
    virtual std::vector<int> OfferedTypeList() const { return {0}; }
};

// The lookup of the pages that give back to an order or receive from it
// (material returns, produce returns, finished-goods receipts): their
// checks accept a stopped order as well as a checked one.
class CProduceOrderOrStoppedCombo : public CProduceOrderCombo
{
    DECLARE_SERIAL(CProduceOrderOrStoppedCombo)
public:
    // A finished order is said with the way to open it again: unchecking
    // its last receipt.
    CString NotInListReason(const CString& strTyped) const override;

protected:
    const char* OfferedStates() const override { return "1,-1"; }
};

// The lookup of the material return: the unused material of an
// outsourcing order comes back from the outsourcer through it as well, so
// it offers outsourcing orders beside produce orders, checked or stopped.
class CReturnMateOrderCombo : public CProduceOrderOrStoppedCombo
{
    DECLARE_SERIAL(CReturnMateOrderCombo)

protected:
    const char* OfferedTypes() const override { return "0,1"; }
    std::vector<int> OfferedTypeList() const override { return {0, 1}; }
};

// The workroom of the material return: beside the stocks, workrooms and
// departments, the outsourcers of outsourcing orders, from whom the
// unused material of a stopped outsourcing order comes back.
class CReturnMateWorkroomCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CReturnMateWorkroomCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;

protected:
    // The list is read as the combo is made, as the stock lookup's is.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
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
