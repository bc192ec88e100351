// The order in which an item passes its work procedures: the rows of
// ProduceFinishDtl of a produce-order item, or the material's WPListDtl
// rows, in the order they were stored (ascending ID).
#pragma once

#include "platform/base/String.h"

// 1 when strWP is the WP of the last ProduceFinishDtl row of the order's
// material and lot (all sales, top products and parents together); an item
// without rows matches only the empty work procedure. 0 otherwise and when
// the query does not open.
int GetLastProduceWP(const CString& strOrderCode, const CString& strMateCode, const CString& strLot,
                     const CString& strWP);
// The same for a caller that must tell a failed read from another work
// procedure: FALSE (shown) when the rows cannot be read, else TRUE with the
// last row's WP (empty without rows) in strLastWP.
BOOL ReadLastProduceWP(const CString& strOrderCode, const CString& strMateCode,
                       const CString& strLot, CString& strLastWP);

// The work procedure before strWP in the item's sequence: the produce
// order's rows of that sale, top product, parent, material and lot, or,
// with an empty order code, the material's WPListDtl rows. Empty for the
// first work procedure and when the query does not open; the last one of
// the sequence when strWP is not in it.
CString GetPrevWP(const CString& strOrderCode, const CString& strSaleCode,
                  const CString& strTopProdCode, const CString& strParentMateCode,
                  const CString& strMateCode, const CString& strLot, const CString& strWP);
// The same for a caller that must tell a failed read from the first work
// procedure: FALSE (shown) when the sequence cannot be read, else TRUE with
// the previous work procedure (empty for the first) in strPrevWP.
BOOL ReadPrevWP(const CString& strOrderCode, const CString& strSaleCode,
                const CString& strTopProdCode, const CString& strParentMateCode,
                const CString& strMateCode, const CString& strLot, const CString& strWP,
                CString& strPrevWP);
