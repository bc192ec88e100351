// Price histories: one PurcPrice or SalePrice row per checked document line,
// and the material's last purchase (supplier, date, price).
#pragma once

#include "platform/base/String.h"

// With nRecord 0 does nothing and returns 1. Otherwise inserts the
// PurcPrice row and then records the purchase as the material's last one.
// strDate is the page's date text; strNote names the document kind.
// Returns 0 when the insert failed, else whether the material update ran
// (failures shown).
int AddPurcPriceHistory(const CString& strMateCode, const CString& strSuppCode,
                        const CString& strDate, double dQty, double dPrice, const CString& strNote,
                        int nRecord);

// With nRecord 0 does nothing and returns 1; otherwise inserts the
// SalePrice row and returns whether it ran (shown when not).
int AddSalePriceHistory(const CString& strMateCode, const CString& strCustCode,
                        const CString& strDate, double dQty, double dPrice, const CString& strNote,
                        int nRecord);
