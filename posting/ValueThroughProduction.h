// What the checked stock pages of a produce order carried into production
// and brought out of it, read from their lines as they were posted (each
// line's Qty x Price): the readers that value a receipt at what went into
// it, and that tell when an uncheck would take back value a receipt has
// already carried on.
#pragma once

#include "platform/base/String.h"

#include <vector>

struct CGoodsLine;

// The page kinds that take goods into production (material issues and
// procedure transfers, own and outsourced) and that receive its goods
// (finished-goods receipts, own and outsourced), as quoted type codes.
inline constexpr const char* kTakeKinds = "'128','32768'";
inline constexpr const char* kReceiptKinds = "'16','65536'";

// The quantity and value (Qty x Price) of the order item's lines at the
// work procedure on the order's checked pages of the kinds (a list of
// quoted type codes). False when the sum cannot be read.
bool SumItemLines(const CString& strOrderCode, const CGoodsLine& line, const CString& strWP,
                  const char* pszKinds, double& dQty, double& dValue);

// The work procedures the order item passes, in routing order: its order's
// progress rows, else the product's routing; "AllWP" is none of them.
// False when a row cannot be read.
bool ReadItemSteps(const CString& strOrderCode, const CGoodsLine& line,
                   std::vector<CString>& steps);

// What the order's checked takes carried of the finished material (its
// "AllWP" cells) into production, less what its checked material returns
// brought back: the quantity and the value as the lines were posted.
// False when the sum cannot be read.
bool SumIssuedMaterial(const CString& strOrderCode, const CString& strMateCode, double& dQty,
                       double& dValue);

// The value the order's checked takes carried into production, less what
// its material returns brought back, less what its checked finished-goods
// receipts brought in (produce returns giving back to production): what
// its receipts may still bring in; strLeavingPage (a page being unchecked)
// counts as gone. False when the sum cannot be read.
bool ReadOrderValueLeft(const CString& strOrderCode, const CString& strLeavingPage,
                        double& dLeft);

// The code of the order's latest checked finished-goods receipt, of the
// item at the work procedure when pItem is given (empty when there is
// none). False when it cannot be read.
bool ReadLatestReceipt(const CString& strOrderCode, const CGoodsLine* pItem, const CString& strWP,
                       CString& strCode);
