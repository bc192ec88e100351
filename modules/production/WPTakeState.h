// The two take tests of the work-procedure finish check, on the account's
// pages alone: whether the previous work procedure's products and the
// work procedure's materials were taken for a progress row. The progress
// commands (WPCommands) run them before the completion dialog opens.
#pragma once

#include "platform/base/String.h"

// The take states of the finish check.
namespace WPTakeState
{
enum : int
{
    kNotTaken = 0,   // not (fully) taken, or the test cannot be made
    kNotChecked = 1, // taken, but the checked pages do not cover it
    kTaken = 2       // taken on checked pages, or nothing to take
};
} // namespace WPTakeState

// Whether the products of the work procedure before WP were taken out of
// the product's main stock on this order's take pages (kind 128, or 32768
// for an outsourced row) for the item, up to ToProduceQty. The first work
// procedure gives kTaken. A material that cannot be read shows "%s's
// SotckCode can't set to empty!" and gives kNotTaken.
int GetWPProdTakeState(const CString& strSaleCode, const CString& strOrderCode,
                       const CString& strTopProdCode, const CString& strParentMateCode,
                       const CString& strMateCode, const CString& strLot, const CString& strWP,
                       int nProduceType, double dToProduceQty);

// Whether the product's bill-of-materials components of the work
// procedure were taken for ToProduceQty on this order's take pages,
// counting lines of the row's marker (any language) or of none. A
// component without main stock shows string 193 and gives kNotTaken; the
// first component short decides.
int GetMateTakeState(const CString& strSaleCode, const CString& strOrderCode,
                     const CString& strTopProdCode, const CString& strParentMateCode,
                     const CString& strMateCode, const CString& strLot, const CString& strWP,
                     int nProduceType, double dToProduceQty);
