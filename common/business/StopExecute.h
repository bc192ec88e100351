// Stopping a checked order whose rest will not be delivered: the order's
// open quantities are given back to the materials' on-order column and the
// order is marked stopped (Checked -1), all in one transaction.
//
// One routine serves every order kind; a row per kind names its tables,
// the open quantity of a line, the material column the rest is taken from
// and any further step after the lines.
//
//     if (GetCheckedState("Purc", strCode) == 1) StopExecutePurc(strCode);
#pragma once

#include "platform/base/String.h"

// A further step of a kind's stop, run after the lines inside the stop's
// transaction; FALSE fails the stop.
using StopExtraStep = BOOL (*)(const CString& strOrderCode);

struct CStopKind
{
    const char* pszHeader;     // the order table, keyed by Code, with Checked
    const char* pszDetail;     // its lines, with MateCode; null: nothing is given back
    const char* pszLink;       // the lines' column holding the order's Code
    const char* pszOpenExpr;   // a line's open quantity, over the line table
    const char* pszMateColumn; // the Mate column the open quantity is taken from
    StopExtraStep pfnExtra;    // null: none
};

// The purchase order: PurcDtl's Qty - PostedQty given back from OnPurcOrder.
extern const CStopKind kStopPurcOrder;

// The sale order and the stock-up order (both Sale pages): SaleDtl's
// Qty - PostedQty given back from OnSaleOrder.
extern const CStopKind kStopSaleOrder;

// Stops the order: under the order's row lock its state is read again and
// must still be checked (1); each line of a non-virtual material whose open
// quantity, rounded half up to the material's quantity decimals, is above
// 0 lowers the material's column by it (never below 0); the kind's further
// step runs; Checked becomes -1. Everything in one transaction (nested in
// the caller's when there is one): any failed read or statement (shown)
// rolls all of it back. Returns 1 on success, 0 otherwise.
int StopExecutePage(const CStopKind& kind, const CString& strOrderCode);

// The purchase order's stop.
int StopExecutePurc(const CString& strOrderCode);

// The sale order's and the stock-up order's stops.
int StopSaleOrder(const CString& strOrderCode);
int StopExecuteStockUpOrder(const CString& strOrderCode);

// The produce order: only its state becomes -1; its lines, material list
// and progress rows stay as they are.
extern const CStopKind kStopProduceOrder;

// The produce order's stop.
int StopExecuteProduceOrder(const CString& strOrderCode);

// The produce plan: PODtl's Qty - InFactQty given back from OnPOQty, then
// the plan's material rows (POMate) of non-virtual materials: Total from
// OnNeedQty and AllocQty from AllocQty.
extern const CStopKind kStopProducePlan;

// The produce plan's stop.
int StopExecutePO(const CString& strPOCode);
