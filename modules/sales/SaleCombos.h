// The lookups of sale pages for the stock pages to pick from:
//
// - CSaleCombo, a checked sale order that still has something to deliver:
//   one row per open line, picking gives the order's code;
// - CSaleReturnCombo, the same over the checked sale returns;
// - CSampleSaleCombo, the same over checked sale pages of type 3 (no page
//   kind makes them, so its list stays empty), for layouts that name it;
// - CSaleDtlCombo, the lines of one sale order with their open quantity,
//   picking gives the line's material; empty until the owner names the
//   order (SetSaleCode);
// - CSaleRetDtlCombo, the lines of one sale return, for layouts that name
//   it; empty until a caller sets its condition.
//
// The drop-downs have no Add and Edit and show the bare code.
#pragma once

#include "grid/DLLookupCombo.h"

class CSaleCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CSaleCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CSaleReturnCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CSaleReturnCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CSampleSaleCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CSampleSaleCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CSaleDtlCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CSaleDtlCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    void SetupDropDown() override;

    // The list column of the line's open quantity (ordered less delivered).
    static constexpr int kNotPostedColumn = 6;

    // Lists the lines of that order (the code quoted into the condition)
    // from the next requery on; an empty code lists the lines that carry no
    // order code.
    void SetSaleCode(const CString& strSaleCode);
};

class CSaleRetDtlCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CSaleRetDtlCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    void SetupDropDown() override;
};
