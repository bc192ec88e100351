// The stock pages, one row each (pages/PageKind.h): the transfer between
// stocks (Exchange), the stock check, the opening stock (OnHand Initial)
// and the good/bad exchange. A row holds everything their editors and
// lists differ in.
#pragma once

#include "pages/PageKind.h"

const PageKind& ExchangeKind();
const PageKind& StockCheckKind();
const PageKind& StockInitKind();
const PageKind& GoodBadKind();
