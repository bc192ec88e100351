// Check routines of produce orders (ProduceOrder, TypeCode 0) and
// outsourcing orders (TypeCode 1). Checking registers the lines' lots and,
// for a produce order, counts the lines against their produce plan and
// builds the work-procedure completion rows; neither kind moves stock,
// cost or balances.
#pragma once

#include "platform/base/String.h"

int CheckProduceOrder(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// No period test; the header must name the outside supplier (WorkRoomCode).
int CheckExtProduce(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
